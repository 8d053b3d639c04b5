#pragma once
// Integers by string key, written through at once.
#include <map>
#include <string>

#include "engine/store/scene_slots.h"

namespace engine {

class Store {
 public:
  virtual ~Store() = default;
  [[nodiscard]] virtual bool has(const std::string& key) const = 0;
  [[nodiscard]] virtual int get(const std::string& key, int fallback = 0) const = 0;
  /// Writes through; returns false when the write could not be made durable.
  bool set(const std::string& key, int value) { return write_through(key, value); }
  /// Every key and value, sorted by key (state dumps).
  [[nodiscard]] virtual std::map<std::string, int> all() const = 0;
  /// The saved scenes kept beside the values (in memory unless the backend keeps them).
  virtual SceneSlots& scenes() { return memory_scenes_; }

 protected:
  /// The one place every write passes (a platform that must flush after a write, such as
  /// a browser's file system, does it here).
  virtual bool write_through(const std::string& key, int value) = 0;

 private:
  MemorySceneSlots memory_scenes_;
};

/// In-memory store for tests and as the fallback.
class MemoryStore : public Store {
 public:
  [[nodiscard]] bool has(const std::string& key) const override { return values_.count(key) > 0; }
  [[nodiscard]] int get(const std::string& key, int fallback = 0) const override {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
  }
  [[nodiscard]] std::map<std::string, int> all() const override { return values_; }

 protected:
  bool write_through(const std::string& key, int value) override {
    values_[key] = value;
    return true;
  }

 private:
  std::map<std::string, int> values_;
};

}  // namespace engine
