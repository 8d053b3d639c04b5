#pragma once
// Callbacks that hold a weak handle to their target: a button or an event that outlives the
// component it calls does nothing instead of following a stale pointer.
#include <functional>
#include <utility>

#include "engine/core/ref.h"

namespace engine {

/// A callable that runs `fn` on the target of `ref` with `bound...` and then the call's own
/// arguments, and does nothing once the target is gone. `fn` is a member function pointer or
/// any callable taking `T&` first.
template <class T, class Fn, class... Bound>
auto bind_weak(Ref<T> ref, Fn fn, Bound... bound) {
  return [ref, fn, bound...](auto&&... args) {
    if (T* target = ref.get())
      std::invoke(fn, *target, bound..., std::forward<decltype(args)>(args)...);
  };
}

}  // namespace engine
