#pragma once
// The drawables that are on, kept in draw order as they enable and disable, so a frame
// draws without walking the scene. Engine sources only.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/sprite.h"

namespace engine {

class DrawList {
 public:
  struct Entry {
    DrawItem* item;  // nullptr: removed, dropped at the next sorted()
    int order;
    std::uint64_t serial;
  };
  /// Every runtime's drawables; the renderer keeps those of the scenes it draws.
  static DrawList& instance();

  void add(DrawItem& d);
  void remove(DrawItem& d);
  /// The list by order then creation: holes dropped, and sorted again only when an item
  /// came or an order changed.
  const std::vector<Entry>& sorted();
  [[nodiscard]] std::size_t size() const { return entries_.size() - holes_; }
  /// Times the list was sorted (tests check that a still frame does not sort).
  [[nodiscard]] std::uint64_t sort_count() const { return sorts_; }

 private:
  std::vector<Entry> entries_;
  std::size_t holes_ = 0;
  bool unsorted_ = false;
  std::uint64_t sorts_ = 0;
};

}  // namespace engine
