#pragma once
// Saved scenes: opaque blobs by slot number, each replaced in one transaction.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Saved scenes: one opaque blob per numbered slot.
class SceneSlots {
 public:
  virtual ~SceneSlots() = default;
  /// Replaces the slot's blob; false when it could not be made durable (the old blob stays).
  virtual bool put(int slot, std::string_view bytes) = 0;
  /// The slot's blob, or nothing when the slot is empty or cannot be read (`error` says which).
  [[nodiscard]] virtual std::optional<std::string> get(int slot,
                                                       std::string* error = nullptr) const = 0;
  /// The occupied slots, ascending.
  [[nodiscard]] virtual std::vector<int> list() const = 0;
  /// Empties the slot; false when the change could not be made durable.
  virtual bool erase(int slot) = 0;
};

/// Slots in memory, for tests and when no store file could be opened.
class MemorySceneSlots : public SceneSlots {
 public:
  bool put(int slot, std::string_view bytes) override {
    blobs_[slot] = std::string(bytes);
    return true;
  }
  [[nodiscard]] std::optional<std::string> get(int slot, std::string* error) const override {
    auto it = blobs_.find(slot);
    if (it == blobs_.end()) {
      if (error) error->clear();
      return std::nullopt;
    }
    return it->second;
  }
  [[nodiscard]] std::vector<int> list() const override {
    std::vector<int> out;
    for (const auto& [slot, bytes] : blobs_) out.push_back(slot);
    return out;
  }
  bool erase(int slot) override {
    blobs_.erase(slot);
    return true;
  }

 private:
  std::map<int, std::string> blobs_;
};

}  // namespace engine
