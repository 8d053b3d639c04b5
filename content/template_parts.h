#pragma once
// Small building blocks the prop templates share: a held copy's body and boxes, the game's
// sound clips and a gun's muzzle flash. Internal to content/.

#include "engine/audio/audio.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite.h"

namespace content {

/// The named game sound, registering the game's sounds first when it is not there yet; empty
/// for a null name.
engine::AudioClip game_clip(const char* name);

/// A kinematic body for a held copy: it only follows the pointer until the prop is placed.
engine::Rigidbody& stored_body(engine::Object& o, float mass, float angular_damping,
                               float linear_damping = 0.0f);

/// A box collider that starts disabled, as a held copy's colliders do.
engine::BoxCollider& stored_box(engine::Object& o, engine::Vec2 size, engine::Vec2 offset,
                                bool trigger, float friction, float restitution = 0.0f);

/// What differs between the guns' muzzle flashes; the rest (a still, weightless, yellow burst
/// played on each shot) is the same for all of them.
struct MuzzleFlash {
  int burst;
  float lifetime;
  engine::Vec2 spread;
  float size;
  engine::Vec2 area;
  int order;
  int max_particles;
};

/// A muzzle flash on the muzzle object, waiting for the first shot.
engine::ParticleEmitter& add_muzzle_flash(engine::Object& muzzle, const MuzzleFlash& f);

}  // namespace content
