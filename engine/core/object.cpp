/*
 * Keeps the scene tree consistent: moves ownership of objects between parents and scene roots,
 * derives world transforms from local ones, and hands activation changes to Stage. Only local
 * values are stored, so a world read walks up the parent chain and a world write is converted
 * through the current parent. Script writes end in on_transform_changed, while the physics
 * write-back bumps a separate version. Stage wakes or refreshes components only on live objects,
 * after the tree and flags are up to date.
 */
#include "engine/core/object.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/stage.h"

namespace engine {

namespace {

using Affine = Object::Affine;

// Scales first, then rotates, then translates. For 90 degrees and scale (2, 1) the x axis maps to
// (0, 2) and the y axis to (-1, 0).
Affine local_matrix(Vec2 p, float deg, Vec2 s) {
  float c = std::cos(deg * kDeg2Rad), n = std::sin(deg * kDeg2Rad);
  return {c * s.x, n * s.x, -n * s.y, c * s.y, p.x, p.y};
}

// The product applies B first and A second, so a parent's matrix goes on the left.
Affine multiply(const Affine& A, const Affine& B) {
  return {A.a * B.a + A.c * B.b, A.b * B.a + A.d * B.b,          A.a * B.c + A.c * B.d,
          A.b * B.c + A.d * B.d, A.a * B.tx + A.c * B.ty + A.tx, A.b * B.tx + A.d * B.ty + A.ty};
}

// A degenerate matrix (zero scale) inverts its translation only, so points stay finite.
Affine inverse(const Affine& m) {
  float det = m.det();
  if (std::fabs(det) < 1e-12f) return {1, 0, 0, 1, -m.tx, -m.ty};
  float inv = 1.0f / det;
  Affine r{m.d * inv, -m.b * inv, -m.c * inv, m.a * inv, 0, 0};
  // Undoes the translation after the linear part is inverted, so that m's origin maps back to (0,
  // 0).
  r.tx = -(r.a * m.tx + r.c * m.ty);
  r.ty = -(r.b * m.tx + r.d * m.ty);
  return r;
}

// Two negative scales amount to a half turn, not a mirror, so only differing signs count; a zero
// scale never flips.
bool flips(Vec2 s) {
  return s.x * s.y < 0.0f;
}

// World rotation follows the picture: under a mirrored parent a child's turn is mirrored too,
// so the drawn shape, its physics shape and the body angle agree.
void world_rotation(const Object* o, float& rot, bool& flipped) {
  if (!o->parent()) {
    rot = o->local_rotation();
    flipped = flips(o->local_scale());
    return;
  }
  float prot;
  bool pflip;
  world_rotation(o->parent(), prot, pflip);
  // Only mirrors above the object reverse its turn; its own scale matters to its children. Under a
  // mirrored parent at 30 degrees, a local 10 gives 20.
  rot = prot + (pflip ? -o->local_rotation() : o->local_rotation());
  flipped = pflip != flips(o->local_scale());
}

std::vector<std::unique_ptr<Object>>* container_of(Object& o, Object* parent, Scene* scene) {
  (void)o;
  if (parent) return const_cast<std::vector<std::unique_ptr<Object>>*>(&parent->children());
  if (scene) return const_cast<std::vector<std::unique_ptr<Object>>*>(&scene->roots());
  return nullptr;
}

}  // namespace

Object::Object(std::string name_) : name(std::move(name_)) {}
Object::~Object() = default;

bool Object::active_in_hierarchy() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

void Object::set_active(bool on) {
  if (active_ == on) return;
  bool was = active_in_hierarchy();
  active_ = on;
  if (!live_) return;
  bool now = active_in_hierarchy();
  // Under an inactive ancestor the flag is stored but nothing changes in effect, so no hooks are
  // due.
  if (was == now) return;
  Stage::UseOf use(*this);
  if (now)
    Stage::make_live(*this);
  else
    Stage::refresh_tree(*this);
}

Object* Object::child(int index) const {
  if (index < 0 || index >= child_count()) return nullptr;
  return children_[static_cast<std::size_t>(index)].get();
}

Object* Object::find_child(const std::string& child_name) const {
  for (const auto& c : children_)
    if (c->name == child_name) return c.get();
  return nullptr;
}

Object& Object::create_child(const std::string& child_name) {
  auto owned = std::make_unique<Object>(child_name);
  Object& ref = *owned;
  ref.parent_ = this;
  ref.scene_ = scene_;
  // No Stage call is needed: the child has no components yet, and attach_component wakes those
  // added later.
  ref.live_ = live_;
  children_.push_back(std::move(owned));
  return ref;
}

void Object::set_parent(Object* new_parent, bool keep_world) {
  if (new_parent == parent_) return;
  for (Object* o = new_parent; o; o = o->parent_)
    if (o == this) return;  // would make a cycle
  auto* from = container_of(*this, parent_, scene_);
  if (!from) return;  // a free-standing object is owned by its creator
  auto it = std::find_if(from->begin(), from->end(),
                         [this](const std::unique_ptr<Object>& p) { return p.get() == this; });
  if (it == from->end()) return;

  // The world pose must be read before parent_ changes, because these getters walk the parent
  // chain.
  Vec2 wpos = position();
  float wrot = rotation();
  Vec2 wscale = lossy_scale();
  bool was_active = active_in_hierarchy();

  Scene* target_scene = new_parent ? new_parent->scene_ : scene_;
  auto* to = container_of(*this, new_parent, target_scene);
  if (!to) return;
  // Ownership is taken out before the erase; erasing a slot that still held the pointer would
  // destroy this object.
  std::unique_ptr<Object> owned = std::move(*it);
  from->erase(it);
  parent_ = new_parent;
  to->push_back(std::move(owned));

  // Scene and liveness follow the new place.
  bool now_live = new_parent ? new_parent->live_ : (target_scene ? target_scene->live_ : false);
  // Saved before the loop, which may overwrite live_; the hook choices below depend on the old
  // value.
  bool was_live = live_;
  std::vector<Object*> stack{this};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    o->scene_ = target_scene;
    if (!was_live) o->live_ = now_live;
    for (auto& c : o->children_) stack.push_back(c.get());
  }

  if (keep_world) {
    // Dividing by the new parent's scale keeps the product: world scale 6 under a parent at 2
    // becomes local 3. An axis where the parent's scale is zero takes the world scale unchanged.
    Vec2 ps = new_parent ? new_parent->lossy_scale() : Vec2{1, 1};
    local_scale_ = {ps.x != 0.0f ? wscale.x / ps.x : wscale.x,
                    ps.y != 0.0f ? wscale.y / ps.y : wscale.y};
    set_position(wpos);
    set_rotation(wrot);
  }
  on_transform_changed();

  if (!live_) return;
  Stage::UseOf use(*this);
  bool now_active = active_in_hierarchy();
  // An object that was already live and whose effective activity is unchanged gets neither call.
  if (!was_live || (now_active && !was_active))
    Stage::make_live(*this);
  else if (was_active && !now_active)
    Stage::refresh_tree(*this);
  if (was_live)
    if (Stage* st = Stage::of(*this); st && st->hooks.reparented) st->hooks.reparented(*this);
}

std::string Object::path() const {
  std::string out = name;
  for (const Object* o = parent_; o; o = o->parent_) {
    out.insert(0, 1, '/');
    out.insert(0, o->name);
  }
  return out;
}

void Object::set_local_position(Vec2 p) {
  local_pos_ = p;
  on_transform_changed();
}
void Object::set_local_rotation(float deg) {
  local_rot_ = deg;
  on_transform_changed();
}
void Object::set_local_scale(Vec2 s) {
  local_scale_ = s;
  on_transform_changed();
}

Object::Affine Object::world_matrix() const {
  Affine m = local_matrix(local_pos_, local_rot_, local_scale_);
  for (const Object* o = parent_; o; o = o->parent_)
    m = multiply(local_matrix(o->local_pos_, o->local_rot_, o->local_scale_), m);
  return m;
}

bool Object::world_flipped() const {
  bool f = false;
  for (const Object* o = this; o; o = o->parent_) f = f != flips(o->local_scale_);
  return f;
}

// The object's own rotation and scale don't move its origin, so the parent's matrix is enough.
Vec2 Object::position() const {
  return parent_ ? parent_->world_matrix().apply(local_pos_) : local_pos_;
}

float Object::rotation() const {
  float r;
  bool f;
  world_rotation(this, r, f);
  return r;
}

// Multiplies per axis and ignores rotation. A child turned 90 degrees under a parent scaled (2, 1)
// reports (2, 1), though its x axis lies along the parent's unstretched y.
Vec2 Object::lossy_scale() const {
  Vec2 s = local_scale_;
  for (const Object* o = parent_; o; o = o->parent_)
    s = {s.x * o->local_scale_.x, s.y * o->local_scale_.y};
  return s;
}

void Object::set_position(Vec2 p) {
  local_pos_ = parent_ ? inverse(parent_->world_matrix()).apply(p) : p;
  on_transform_changed();
}

void Object::set_rotation(float deg) {
  if (parent_) {
    float prot;
    bool pflip;
    world_rotation(parent_, prot, pflip);
    // Solves world_rotation for the local angle: with a mirrored parent at 30, a world angle of 20
    // needs a local 10.
    local_rot_ = pflip ? prot - deg : deg - prot;
  } else {
    local_rot_ = deg;
  }
  on_transform_changed();
}

Object::ParentFrame Object::parent_frame(const Object* parent) {
  ParentFrame f;
  f.parent = parent;
  if (parent) {
    f.inverse = inverse(parent->world_matrix());
    world_rotation(parent, f.rotation, f.flipped);
  }
  return f;
}

// The frame must come from the current parent in its present pose, since it replaces the walk up
// the tree.
void Object::set_world_pose_from_physics(Vec2 p, float deg, const ParentFrame& frame) {
  if (parent_) {
    local_pos_ = frame.inverse.apply(p);
    local_rot_ = frame.flipped ? frame.rotation - deg : deg - frame.rotation;
  } else {
    local_pos_ = p;
    local_rot_ = deg;
  }
  // Not part of this object's own sync_stamp, but stamp_above counts it, so descendants see that
  // they moved.
  ++physics_version_;
}

Vec2 Object::transform_point(Vec2 local) const {
  return world_matrix().apply(local);
}

Vec2 Object::inverse_transform_point(Vec2 world) const {
  return inverse(world_matrix()).apply(world);
}

bool Object::is_destroying() const {
  for (const Object* o = this; o; o = o->parent_)
    if (o->destroying_) return true;
  return false;
}

void Object::on_transform_changed() {
  ++transform_version_;
  ++transform_writes_;
}

void Object::attach_component(std::unique_ptr<Component> c) {
  Component& ref = *c;
  ref.object_ = this;
  // A component added to a dying object is doomed from the start: lookups skip it and it is never
  // woken here.
  if (is_destroying()) ref.destroying_ = true;
  // Stored before awake runs, so the component can already be found through its object.
  components_.push_back(std::move(c));
  if (live_ && !ref.destroying_ && active_in_hierarchy()) {
    Stage::UseOf use(*this);
    Stage::awake(ref);
    Stage::refresh(ref);
  }
}

void Object::set_hooks(Component& c, unsigned mask) {
  c.set_tick_hooks(mask);
}

// Defined here because object.h only forward-declares Component, so its lookup templates can't
// read the flag themselves.
bool Object::is_doomed(const Component& c) {
  return c.destroying_;
}

}  // namespace engine
