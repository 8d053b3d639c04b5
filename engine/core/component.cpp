/*
 * Keeps a component's enabled flag and reports whether it is in effect; Stage::refresh acts on a
 * change once the component is awake on a live object.
 */
#include "engine/core/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/stage.h"

namespace engine {

void Component::set_enabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Before that point only the flag is stored.
  if (object_ && object_->live_ && awoken_) {
    Stage::UseOf use(*object_);
    Stage::refresh(*this);
  }
}

bool Component::is_active_and_enabled() const {
  return enabled_ && awoken_ && !destroying_ && object_ && object_->live_ &&
         object_->active_in_hierarchy();
}

std::string Component::type_name() const {
  const char* raw = typeid(*this).name();
  int status = 0;
  // __cxa_demangle returns malloc'd memory, hence free as the deleter.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(raw, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : raw;
  // Eight is the length of the "engine::" prefix.
  if (name.rfind("engine::", 0) == 0) name = name.substr(8);
  return name;
}

}  // namespace engine
