#pragma once
// Weak handles to objects and components. A Ref reads empty once its target is destroyed,
// so game code never follows a stale pointer.
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace engine {

/// Liveness of every object and component in one dense table: each target owns a slot, and
/// the slot's generation moves on when the target dies. A Ref keeps the slot and the
/// generation it saw, so checking it is one load from a flat array and no reference count.
class LifeTable {
 public:
  /// A free slot for a new target; its current generation is the target's.
  static std::uint32_t acquire();
  /// The target of the slot died: Refs to it read empty from now on.
  static void kill(std::uint32_t slot) { ++gens_[slot]; }
  /// The target's memory goes: the slot may serve a new target.
  static void release(std::uint32_t slot);
  /// The slot's generation now; a target whose own differs is dead.
  [[nodiscard]] static std::uint32_t generation(std::uint32_t slot) { return gens_[slot]; }

 private:
  inline static std::uint32_t* gens_ = nullptr;  // never freed: statics may die after it
  inline static std::uint32_t size_ = 0, capacity_ = 0;
};

/// Base of everything a Ref can point at.
class Tracked {
 public:
  Tracked() : slot_(LifeTable::acquire()), gen_(LifeTable::generation(slot_)) {}
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  virtual ~Tracked() {
    mark_dead();
    LifeTable::release(slot_);
  }

  /// False once the engine destroyed the target (its memory may still be there).
  [[nodiscard]] bool is_alive() const { return LifeTable::generation(slot_) == gen_; }
  /// The target's slot in the LifeTable.
  [[nodiscard]] std::uint32_t life_slot() const { return slot_; }
  /// The generation the slot had when the target was made.
  [[nodiscard]] std::uint32_t life_generation() const { return gen_; }

 protected:
  /// Marks the target dead before its memory goes (end-of-frame destroy).
  void mark_dead() {
    if (is_alive()) LifeTable::kill(slot_);
  }

 private:
  std::uint32_t slot_;
  std::uint32_t gen_;
};

/// Weak handle; empty when never set or when the target has been destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  /// Empty handle.
  Ref(std::nullptr_t) {}
  /// Handle to a target; nullptr or a dead target gives an empty one.
  Ref(T* target) { set(target); }
  /// Handle to a target; a dead one gives an empty handle.
  Ref(T& target) : Ref(&target) {}
  /// Handle to a target of a derived type.
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) { set(other.get()); }

  /// The target, or nullptr when empty or destroyed.
  [[nodiscard]] T* get() const {
    return ptr_ && LifeTable::generation(slot_) == gen_ ? ptr_ : nullptr;
  }
  /// The target, or nullptr when empty.
  T* operator->() const { return get(); }
  /// The target; the handle must not be empty (check it first).
  T& operator*() const { return *get(); }
  /// True while the target lives.
  explicit operator bool() const { return get() != nullptr; }
  /// True when the handle names this target (and it is alive).
  bool operator==(const T* other) const { return get() == other; }
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return get() == other.get();
  }
  /// Empties the handle.
  void reset() { ptr_ = nullptr; }
  /// True when a target was given and not reset, alive or not.
  [[nodiscard]] bool was_set() const { return ptr_ != nullptr; }

 private:
  void set(T* target) {
    ptr_ = target;
    if (!target) return;
    const Tracked& t = *target;
    slot_ = t.life_slot();
    gen_ = t.life_generation();
    if (!t.is_alive()) ptr_ = nullptr;
  }
  T* ptr_ = nullptr;
  std::uint32_t slot_ = 0;
  std::uint32_t gen_ = 0;
};

/// Casts a Ref to a derived type; empty when the target is not a U.
template <class U, class T>
Ref<U> ref_cast(const Ref<T>& r) {
  return Ref<U>(dynamic_cast<U*>(r.get()));
}

}  // namespace engine
