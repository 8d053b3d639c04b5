#pragma once
// Integers by string key, written through at once.
#include <map>
#include <string>

namespace engine {

class Store {
 public:
  virtual ~Store() = default;
  [[nodiscard]] virtual bool has(const std::string& key) const = 0;
  [[nodiscard]] virtual int get(const std::string& key, int fallback = 0) const = 0;
  /// Writes through; returns false when the write could not be made durable.
  virtual bool set(const std::string& key, int value) = 0;
  /// Every key and value, sorted by key (state dumps).
  [[nodiscard]] virtual std::map<std::string, int> all() const = 0;
};

/// In-memory store for tests and as the fallback.
class MemoryStore : public Store {
 public:
  [[nodiscard]] bool has(const std::string& key) const override { return values_.count(key) > 0; }
  [[nodiscard]] int get(const std::string& key, int fallback = 0) const override {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
  }
  bool set(const std::string& key, int value) override {
    values_[key] = value;
    return true;
  }
  [[nodiscard]] std::map<std::string, int> all() const override { return values_; }

 private:
  std::map<std::string, int> values_;
};

}  // namespace engine
