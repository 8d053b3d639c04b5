/*
 * Keeps the enabled drawables in one shared list. Enabling appends an item and records its slot in
 * it, disabling blanks that slot, and sorted() closes the gaps and restores the order when the
 * list is read. A changed draw order is noticed only there.
 */
#include "engine/render/draw_list.h"

#include <algorithm>

namespace engine {

DrawList& DrawList::instance() {
  // Never destroyed: components freed during static teardown still unlist themselves.
  static DrawList* list = new DrawList;
  return *list;
}

void DrawList::add(DrawItem& d) {
  if (d.draw_slot_ >= 0) return;
  d.draw_slot_ = static_cast<int>(entries_.size());
  // Newest serial: appending keeps the order unless an earlier entry has a higher order.
  if (!entries_.empty() && !unsorted_) {
    const Entry& last = entries_.back();
    if (last.item && last.order > d.draw_order()) unsorted_ = true;
    // A blanked tail gives no live item to compare with, so a sort is forced.
    if (!last.item) unsorted_ = true;
  }
  entries_.push_back({&d, d.draw_order(), d.draw_serial()});
}

void DrawList::remove(DrawItem& d) {
  if (d.draw_slot_ < 0) return;
  auto slot = static_cast<std::size_t>(d.draw_slot_);
  if (slot < entries_.size() && entries_[slot].item == &d) {
    // Blanking instead of erasing keeps the slots of the other items valid.
    entries_[slot].item = nullptr;
    ++holes_;
  }
  d.draw_slot_ = -1;
}

const std::vector<DrawList::Entry>& DrawList::sorted() {
  for (Entry& e : entries_)
    if (e.item && e.item->draw_order() != e.order) {
      e.order = e.item->draw_order();
      unsorted_ = true;
    }
  if (holes_ > 0) {
    // Holes go before the sort, because the renumbering after it dereferences each item.
    std::erase_if(entries_, [](const Entry& e) { return e.item == nullptr; });
    holes_ = 0;
    if (!unsorted_)
      for (std::size_t i = 0; i < entries_.size(); ++i)
        entries_[i].item->draw_slot_ = static_cast<int>(i);
  }
  if (unsorted_) {
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
      // The serial breaks ties, so equal orders keep a steady sequence.
      return a.order != b.order ? a.order < b.order : a.serial < b.serial;
    });
    for (std::size_t i = 0; i < entries_.size(); ++i)
      entries_[i].item->draw_slot_ = static_cast<int>(i);
    unsorted_ = false;
    ++sorts_;
  }
  return entries_;
}

DrawItem::~DrawItem() {
  DrawList::instance().remove(*this);
}

void DrawItem::on_enable() {
  DrawList::instance().add(*this);
}

void DrawItem::on_disable() {
  DrawList::instance().remove(*this);
}

}  // namespace engine
