#include "content/level_walker.h"

#include <cmath>
#include <string>

#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite.h"
#include "engine/runtime/runtime.h"
#include "level/Movement.h"

namespace content {
namespace {

using engine::Color;
using engine::Vec2;

constexpr float kLegLength = 0.7f;
constexpr float kLegWidth = 0.16f;
constexpr Vec2 kTorso{0.56f, 0.5f};
constexpr Color kMetal{0.86f, 0.6f, 0.2f, 1.0f};
constexpr Color kDark{0.2f, 0.2f, 0.24f, 1.0f};
constexpr Color kEye{0.5f, 0.95f, 1.0f, 1.0f};

engine::Sprite& rect(engine::Object& o, Vec2 size, Color c, int order, Vec2 offset = {}) {
  auto& s = o.add_component<engine::Sprite>();
  s.size = size;
  s.color = c;
  s.order = order;
  s.offset = offset;
  return s;
}

// One leg hinged under the torso; its foot slides a little, so the pushes move it along.
engine::Object& leg(engine::Scene& scene, engine::Object& parent, engine::Rigidbody& torso,
                    const char* name, Vec2 hip, int group) {
  engine::Object& o = scene.create_object(name, &parent);
  o.layer = engine::kIgnoreRaycastLayer;
  o.set_position(hip - Vec2{0.0f, kLegLength * 0.5f});
  engine::RigidbodyDef def;
  def.mass = 0.4f;
  def.linear_damping = 1.5f;
  o.add_component<engine::Rigidbody>(def);
  engine::ColliderDef cd;
  cd.group = group;
  cd.friction = 0.15f;
  o.add_component<engine::BoxCollider>(Vec2{kLegWidth, kLegLength}, Vec2{}, cd);
  rect(o, {kLegWidth, kLegLength}, kDark, -6);
  rect(o, {kLegWidth * 2.0f, 0.1f}, kMetal, -5, {0.04f, -kLegLength * 0.5f + 0.05f});
  auto& hinge = o.add_component<engine::HingeJoint>();
  hinge.connected_body = &torso;
  hinge.anchor = {0.0f, kLegLength * 0.5f};
  hinge.use_limits = true;
  hinge.lower_angle = -35.0f;
  hinge.upper_angle = 35.0f;
  return o;
}

// The looks of the rig's three states: the head turns its eye the way it walks and bobs with
// the steps; at rest it blinks now and then.
void look(engine::Object& head, float dir, float t) {
  head.set_local_position(
      {0.0f, kTorso.y * 0.5f + 0.16f + (dir != 0.0f ? 0.03f * std::sin(t * 12.566f) : 0.0f)});
  auto sprites = head.get_components<engine::Sprite>();
  if (sprites.size() > 1) {
    engine::Sprite* eye = sprites[1];
    eye->offset = {0.09f * dir, 0.02f};
    eye->size = dir == 0.0f && t > 0.9f ? Vec2{0.16f, 0.03f} : Vec2{0.16f, 0.1f};
  }
}

}  // namespace

void add_walker(engine::Scene& scene, const CourseWalker& room, Color earth) {
  const float mid = (room.x0 + room.x1) * 0.5f, width = room.x1 - room.x0;
  // The room: a lit back wall over the earth, a floor and a lamp strip under the ceiling.
  engine::Object& hall = scene.create_object("walker_room");
  hall.set_position({mid, (room.floor + room.ceiling) * 0.5f});
  const float height = room.ceiling - room.floor;
  rect(hall, {width, height},
       {earth.r * 0.55f + 0.2f, earth.g * 0.55f + 0.2f, earth.b * 0.55f + 0.22f, 1.0f}, -7);
  for (float x = room.x0 + 1.0f; x < room.x1; x += 1.0f)
    rect(hall, {0.06f, height},
         {earth.r * 0.5f + 0.15f, earth.g * 0.5f + 0.15f, earth.b * 0.5f + 0.17f, 1.0f}, -7,
         {x - mid, 0.0f});
  rect(hall, {width - 0.4f, 0.08f}, {1.0f, 0.95f, 0.7f, 1.0f}, -7, {0.0f, height * 0.5f - 0.1f});
  engine::Object& floor = scene.create_object("ground", &hall);
  floor.tag = "wall";
  constexpr float kFloorDepth = 3.0f;
  floor.set_position({mid, room.floor - kFloorDepth * 0.5f});
  floor.add_component<engine::BoxCollider>(Vec2{width, kFloorDepth});
  rect(floor, {width, kFloorDepth}, {0.35f, 0.35f, 0.4f, 1.0f}, -7);
  rect(floor, {width, 0.08f}, kMetal, -6, {0.0f, kFloorDepth * 0.5f - 0.04f});
  // Earth on both sides, from below the floor up to the ceiling (drawn by the ground above).
  constexpr float kWall = 2.0f;
  const float wall_low = room.floor - kFloorDepth, wall_h = room.ceiling - wall_low;
  for (float x : {room.x0 - kWall * 0.5f, room.x1 + kWall * 0.5f}) {
    engine::Object& wall = scene.create_object("walker_wall", &hall);
    wall.tag = "wall";
    wall.set_position({x, wall_low + wall_h * 0.5f});
    wall.add_component<engine::BoxCollider>(Vec2{kWall, wall_h});
  }

  // The walker: a torso kept upright, a head, two legs; the rig's own object stays where it
  // was made and its parts move under it, as a ragdoll's do.
  engine::Object& rig = scene.create_object("Walker");
  const float hip_y = room.floor + kLegLength + 0.02f;
  engine::Object& body = scene.create_object("torso", &rig);
  body.layer = engine::kIgnoreRaycastLayer;
  body.set_position({mid, hip_y + kTorso.y * 0.5f});
  engine::RigidbodyDef def;
  def.mass = 0.8f;
  def.linear_damping = 1.5f;
  auto& torso = body.add_component<engine::Rigidbody>(def);
  torso.set_constraints(engine::kFreezeRotation);
  const int group = engine::physics().new_self_group();
  engine::ColliderDef cd;
  cd.group = group;
  body.add_component<engine::BoxCollider>(kTorso, Vec2{}, cd);
  rect(body, kTorso, kMetal, -5);
  rect(body, {kTorso.x - 0.16f, 0.08f}, kDark, -4, {0.0f, -0.08f});
  engine::Object& head = scene.create_object("head", &body);
  rect(head, {0.34f, 0.26f}, kMetal, -4);
  rect(head, {0.16f, 0.1f}, kEye, -3);
  rect(head, {0.04f, 0.18f}, kDark, -4, {0.0f, 0.2f});
  look(head, 0.0f, 0.0f);

  engine::Object& left = leg(scene, rig, torso, "leftLeg", {mid - 0.14f, hip_y}, group);
  engine::Object& right = leg(scene, rig, torso, "rightLeg", {mid + 0.14f, hip_y}, group);

  auto& anim = rig.add_component<engine::Animator>();
  engine::Ref<engine::Object> h;
  h = &head;
  auto looks = [h](float dir) {
    return [h, dir](engine::Object&, float t) {
      if (engine::Object* o = h.get()) look(*o, dir, t);
    };
  };
  // "WalkLeft" plays while the axis points right, "WalkRight" otherwise.
  anim.add_state({"idle", 3.0f, true, looks(0.0f)});
  anim.add_state({"WalkLeft", 0.5f, true, looks(1.0f)});
  anim.add_state({"WalkRight", 0.5f, true, looks(-1.0f)});
  auto& walk = rig.add_component<Movement>();
  walk.leftLeg = &left;
  walk.rightLeg = &right;
  // About a unit a second, and a hop of half its height: a shuffle to watch, not to chase.
  walk.speed = 0.25f;
  walk.jumpHeight = 0.2f;
  walk.legWait = 0.25f;
}

}  // namespace content
