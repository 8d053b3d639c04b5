/*
 * Adds ready-configured components to objects the caller supplies and returns references, so a
 * template can adjust the result further. Body and collider settings go into a definition before
 * the component is added; the muzzle flash is configured after.
 */
#include "content/template_parts.h"

#include "content/sounds.h"

namespace content {

engine::AudioClip game_clip(const char* name) {
  if (!name) return {};
  // A miss registers the sounds and then looks again. A name that is still unknown goes through
  // registration on each call and returns what the second lookup gives.
  if (engine::find_clip(name).empty()) register_game_sounds();
  return engine::find_clip(name);
}

engine::Rigidbody& stored_body(engine::Object& o, float mass, float angular_damping,
                               float linear_damping) {
  engine::RigidbodyDef def;
  def.type = engine::BodyType::Kinematic;
  def.mass = mass;
  def.linear_damping = linear_damping;
  def.angular_damping = angular_damping;
  return o.add_component<engine::Rigidbody>(def);
}

engine::BoxCollider& stored_box(engine::Object& o, engine::Vec2 size, engine::Vec2 offset,
                                bool trigger, float friction, float restitution) {
  engine::ColliderDef def;
  def.trigger = trigger;
  def.friction = friction;
  def.restitution = restitution;
  auto& c = o.add_component<engine::BoxCollider>(size, offset, def);
  c.set_enabled(false);
  return c;
}

engine::ParticleEmitter& add_muzzle_flash(engine::Object& muzzle, const MuzzleFlash& f) {
  auto& flash = muzzle.add_component<engine::ParticleEmitter>();
  flash.play_on_start = false;
  // With no steady rate and no looping, the burst is the only source of particles, so each play
  // gives one short flash.
  flash.settings.rate = 0.0f;
  flash.settings.loop = false;
  flash.settings.burst = f.burst;
  flash.settings.lifetime = f.lifetime;
  flash.settings.velocity = {0.0f, 0.0f};
  flash.settings.velocity_spread = f.spread;
  flash.settings.size = f.size;
  flash.settings.color = {1.0f, 0.85f, 0.3f, 1.0f};
  flash.settings.gravity = 0.0f;
  flash.settings.area = f.area;
  flash.settings.order = f.order;
  flash.settings.max_particles = f.max_particles;
  return flash;
}

}  // namespace content
