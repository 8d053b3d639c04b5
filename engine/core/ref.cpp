/*
 * Hands out and recycles the slots behind Refs: acquire() prefers a released slot and otherwise
 * extends the generation array, doubling it from 1024 entries when full.
 */
#include "engine/core/ref.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace engine {

namespace {
// Never freed, like the table itself: a static target may die after every other static.
std::vector<std::uint32_t>& free_slots() {
  static auto* list = new std::vector<std::uint32_t>();
  return *list;
}
}  // namespace

std::uint32_t LifeTable::acquire() {
  auto& free = free_slots();
  if (!free.empty()) {
    // The reused slot keeps its generation, which kill() already moved on, so a Ref to the former
    // owner stays empty.
    std::uint32_t slot = free.back();
    free.pop_back();
    return slot;
  }
  if (size_ == capacity_) {
    std::uint32_t grown = capacity_ ? capacity_ * 2 : 1024;
    auto* bigger = static_cast<std::uint32_t*>(std::malloc(sizeof(std::uint32_t) * grown));
    if (!bigger) throw std::bad_alloc();
    if (gens_) std::memcpy(bigger, gens_, sizeof(std::uint32_t) * size_);
    std::free(gens_);
    gens_ = bigger;
    capacity_ = grown;
  }
  gens_[size_] = 0;
  return size_++;
}

void LifeTable::release(std::uint32_t slot) {
  free_slots().push_back(slot);
}

}  // namespace engine
