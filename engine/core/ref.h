#pragma once
// Weak handles to objects and components. A Ref reads empty once its target is destroyed,
// so game code never follows a stale pointer.
#include <memory>
#include <type_traits>

namespace engine {

/// Shared liveness flag of one object or component.
struct LifeToken {
  bool alive = true;
};

/// Base of everything a Ref can point at.
class Tracked {
 public:
  Tracked() : token_(std::make_shared<LifeToken>()) {}
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  virtual ~Tracked() { token_->alive = false; }

  /// The liveness token; the engine clears it when the target is destroyed.
  [[nodiscard]] const std::shared_ptr<LifeToken>& life_token() const { return token_; }

 protected:
  /// Marks the target dead before its memory goes (end-of-frame destroy).
  void mark_dead() { token_->alive = false; }

 private:
  std::shared_ptr<LifeToken> token_;
};

/// Weak handle; empty when never set or when the target has been destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target), token_(target ? target->life_token() : nullptr) {}
  Ref(T& target) : Ref(&target) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
      : ptr_(other.get()), token_(other.get() ? other.token() : nullptr) {}

  /// The target, or nullptr when empty or destroyed.
  [[nodiscard]] T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  /// True when the handle names this target (and it is alive).
  bool operator==(const T* other) const { return get() == other; }
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return get() == other.get();
  }
  void reset() {
    ptr_ = nullptr;
    token_.reset();
  }
  [[nodiscard]] const std::shared_ptr<LifeToken>& token() const { return token_; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> token_;
};

/// Casts a Ref to a derived type; empty when the target is not a U.
template <class U, class T>
Ref<U> ref_cast(const Ref<T>& r) {
  return Ref<U>(dynamic_cast<U*>(r.get()));
}

}  // namespace engine
