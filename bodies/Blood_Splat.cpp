/*
 * Gives decals a random shape and recycles them through a ring of references on their parent.
 * Splat_Pool::of finds or adds the pool; place spawns until the bound, then reuses the slot at
 * next_ and calls pick for a new shape. A decal can be destroyed elsewhere while its slot remains,
 * so readers test for null and is_destroying.
 */
#include "bodies/Blood_Splat.h"

#include <algorithm>

#include "engine/core/random.h"

void Blood_Splat::start() {
  pick();
}

void Blood_Splat::pick() {
  engine::SpriteMask* m = mask.get();
  if (!m || splats.empty()) return;
  m->texture = *engine::random().pick(splats);
}

engine::Object* Splat_Pool::place(const engine::Template& tpl, engine::Vec2 p, float rot) {
  // At least 1, so the ring is never empty when the modulo below runs. Lowering max_splats later
  // doesn't shrink a ring already filled.
  std::size_t bound = static_cast<std::size_t>(std::max(max_splats, 1));
  if (placed_.size() < bound) {
    engine::Object& made = engine::spawn(tpl, p, rot, &object());
    placed_.emplace_back(&made);
    return &made;
  }
  // Full: the oldest goes to the new place; one destroyed by other means is made again.
  next_ %= placed_.size();
  engine::Ref<engine::Object>& slot = placed_[next_];
  // With three slots and next_ at 2, slot 2 is reused and next_ wraps to 0, now the oldest.
  next_ = (next_ + 1) % placed_.size();
  engine::Object* old = slot.get();
  if (!old || old->is_destroying()) {
    engine::Object& made = engine::spawn(tpl, p, rot, &object());
    slot = engine::Ref<engine::Object>(&made);
    return &made;
  }
  old->set_position(p);
  old->set_rotation(rot);
  if (auto* splat = old->get_component<Blood_Splat>()) splat->pick();
  return old;
}

int Splat_Pool::count() const {
  return static_cast<int>(std::count_if(placed_.begin(), placed_.end(), [](const auto& r) {
    return r.get() && !r.get()->is_destroying();
  }));
}

std::vector<const engine::Object*> Splat_Pool::placed() const {
  std::vector<const engine::Object*> out;
  // Once full the ring's oldest is at next_.
  const std::size_t n = placed_.size();
  // Until the first reuse next_ is 0, so insertion order is already age order.
  const std::size_t first = n == 0 ? 0 : next_ % n;
  for (std::size_t k = 0; k < n; ++k) {
    const engine::Object* o = placed_[(first + k) % n].get();
    if (o && !o->is_destroying()) out.push_back(o);
  }
  return out;
}

void Splat_Pool::clear() {
  for (auto& ref : placed_)
    if (engine::Object* o = ref.get(); o && !o->is_destroying()) {
      o->set_active(false);
      engine::destroy(*o);
    }
  placed_.clear();
  next_ = 0;
}

Splat_Pool& Splat_Pool::of(engine::Object& parent) {
  if (auto* pool = parent.get_component<Splat_Pool>()) return *pool;
  return parent.add_component<Splat_Pool>();
}
