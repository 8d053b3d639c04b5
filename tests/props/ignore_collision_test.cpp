// IgnoreCollision: an object's own colliders pass through each other; "Player" objects
// stop colliding with it after their first contact.
#include "props/IgnoreCollision.h"
#include "weapons_fixture.h"

using engine::Vec2;

class IgnoreCollisionScene : public WeaponsScene {};

TEST_F(IgnoreCollisionScene, OwnActiveCollidersIgnoreEachOtherAndPlayersAfterContact) {
  engine::Object& root = h.create("rig");
  root.add_component<engine::Rigidbody>();
  auto& a = root.add_component<engine::BoxCollider>(Vec2{0.5f, 0.5f});
  engine::Object& c1 = h.create("c1", &root);
  auto& b = c1.add_component<engine::BoxCollider>(Vec2{0.5f, 0.5f});
  engine::Object& c2 = h.create("c2", &root);
  auto& c = c2.add_component<engine::BoxCollider>(Vec2{0.5f, 0.5f});
  engine::Object& off = h.create("off", &root);
  auto& d = off.add_component<engine::BoxCollider>(Vec2{0.5f, 0.5f});
  // Switched off before the first frame, so this collider isn't among those paired up and still
  // collides with the others.
  off.set_active(false);
  auto& ig = root.add_component<IgnoreCollision>();
  // The component does its pairing as the frame runs, so the checks must come after it.
  h.frame();
  engine::Physics& ph = h.runtime().physics();
  EXPECT_TRUE(ph.is_ignoring(a, b));
  EXPECT_TRUE(ph.is_ignoring(a, c));
  EXPECT_TRUE(ph.is_ignoring(b, c));
  EXPECT_FALSE(ph.is_ignoring(a, d));

  engine::Object& player = h.create("player");
  player.tag = "Player";
  auto& pcoll = player.add_component<engine::BoxCollider>(Vec2{1.0f, 1.0f});
  engine::Object& stranger = h.create("stranger");
  auto& scoll = stranger.add_component<engine::BoxCollider>(Vec2{1.0f, 1.0f});
  // The contact is handed over directly, without physics. Without the "Player" tag it changes
  // nothing.
  ig.on_collision_enter(contact(scoll));
  EXPECT_FALSE(ph.is_ignoring(a, scoll));
  ig.on_collision_enter(contact(pcoll));
  // The same kind of contact with the tag makes the pair ignored, which shows that the tag decides
  // and not the contact alone.
  EXPECT_TRUE(ph.is_ignoring(a, pcoll));
}
