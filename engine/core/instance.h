#pragma once
// Access to the one component of a kind in the loaded scenes (a controller, a registry).
#include "engine/core/ref.h"
#include "engine/core/scene.h"

namespace engine {

class Stage;
/// The stage of the calling code (stage.cpp); nullptr when none is alive.
Stage* current_stage();
/// The stage an object's scene belongs to, or nullptr.
Stage* stage_of(const Object& o);

/// Holds the instance once found; looks it up again by type when it is gone (destroyed, or
/// unloaded with its scene) or belongs to another runtime than the calling code's.
template <class T>
class SingleInstance {
 public:
  /// The instance in the calling runtime's scenes, or nullptr when there is none.
  [[nodiscard]] T* get() {
    T* t = ref_.get();
    if (!t || t->is_destroying() || !t->has_object() || stage_of(t->object()) != current_stage()) {
      ref_ = Ref<T>(find_object_of_type<T>());
      t = ref_.get();
    }
    return t;
  }
  /// Forgets the instance (its own on_destroy may call this).
  void reset() { ref_.reset(); }

 private:
  Ref<T> ref_;
};

}  // namespace engine
