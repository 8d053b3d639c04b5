#pragma once
// Integers by string key, written through at once.
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/store/scene_slots.h"

namespace engine {

/// One key and the value to store under it.
using StoreWrite = std::pair<std::string, int>;

/// Integer values by string key, written through at once; backends implement it.
class Store {
 public:
  virtual ~Store() = default;
  /// True when a value is stored under the key.
  [[nodiscard]] virtual bool has(const std::string& key) const = 0;
  /// The stored value, or fallback when the key has none.
  [[nodiscard]] virtual int get(const std::string& key, int fallback = 0) const = 0;
  /// Writes through; returns false when the write could not be made durable.
  bool set(const std::string& key, int value) {
    const StoreWrite one[] = {{key, value}};
    return write_through(one);
  }
  /// Writes every pair as one change, in order (a later pair of the same key wins): all of
  /// them are durable, or none is made and false comes back. An empty list writes nothing.
  bool set_many(const std::vector<StoreWrite>& writes) {
    return writes.empty() || write_through(writes);
  }
  /// Every key and value, sorted by key (state dumps).
  [[nodiscard]] virtual std::map<std::string, int> all() const = 0;
  /// The saved scenes kept beside the values (in memory unless the backend keeps them).
  virtual SceneSlots& scenes() { return memory_scenes_; }

 protected:
  /// The one place every write passes, one change at a time (a platform that must flush
  /// after a write, such as a browser's file system, does it here once per change).
  virtual bool write_through(std::span<const StoreWrite> writes) = 0;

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
  bool write_through(std::span<const StoreWrite> writes) override {
    for (const auto& [key, value] : writes) values_[key] = value;
    return true;
  }

 private:
  std::map<std::string, int> values_;
};

}  // namespace engine
