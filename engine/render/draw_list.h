#pragma once
// The drawables that are on, kept in draw order as they enable and disable, so a frame
// draws without walking the scene. Engine sources only.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/sprite.h"

namespace engine {

/// The drawables the renderer walks, kept sorted by order then creation between frames.
class DrawList {
 public:
  /// One drawable with the order and serial it sorts by.
  struct Entry {
    DrawItem* item;  // nullptr: removed, dropped at the next sorted()
    /// The item's draw order when it was listed or last sorted.
    int order;
    /// The item's creation number (draw_serial).
    std::uint64_t serial;
  };
  /// Every runtime's drawables; the renderer keeps those of the scenes it draws.
  static DrawList& instance();

  /// Lists a drawable (its on_enable does this).
  void add(DrawItem& d);
  /// Leaves a hole where the drawable was; dropped at the next sorted().
  void remove(DrawItem& d);
  /// The list by order then creation: holes dropped, and sorted again only when an item
  /// came or an order changed.
  const std::vector<Entry>& sorted();
  /// Drawables listed now.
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
