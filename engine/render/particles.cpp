/*
 * Simulates a capped set of short-lived particles in world space. play resets the emission clock
 * and fires the burst; update then moves and ages the particles, removes expired ones and emits
 * new ones at the set rate. Burst and rate both go through emit, which enforces the cap.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/stage.h"
#include "engine/render/sprite.h"
#include "engine/time/time.h"

namespace engine {

float ParticleEmitter::next_random() {
  // xorshift32: cheap and seeded per emitter, so effects never shift the game's own draws.
  if (rng_ == 0) rng_ = 0x9e3779b9u;
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, so the result stays below 1.
  return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

ParticleEmitter::Particle ParticleEmitter::spawn_one() {
  const ParticleSettings& s = settings;
  Vec2 local{(next_random() - 0.5f) * s.area.x, (next_random() - 0.5f) * s.area.y};
  Vec2 vel = s.velocity + Vec2{(next_random() * 2.0f - 1.0f) * s.velocity_spread.x,
                               (next_random() * 2.0f - 1.0f) * s.velocity_spread.y};
  float rot = object().rotation();
  Particle p;
  // Position and velocity are fixed in world space here, so later movement of the object does not
  // drag the particle along.
  p.pos = object().position() + rotate(local, rot);
  p.vel = rotate(vel, rot);
  p.age = 0.0f;
  p.life = std::max(s.lifetime, 0.0f) * strength_;
  p.alpha = strength_;
  return p;
}

void ParticleEmitter::play() {
  play(1.0f);
}

void ParticleEmitter::play(float strength) {
  strength_ = std::clamp(strength, 0.0f, 1.0f);
  playing_ = true;
  elapsed_ = 0.0f;
  carry_ = 0.0f;
  // Rounds up: a burst of 5 at strength 0.3 gives 2.
  emit(static_cast<int>(std::ceil(static_cast<float>(settings.burst) * strength_)));
}

void ParticleEmitter::stop() {
  playing_ = false;
}

void ParticleEmitter::emit(int count) {
  // Room is negative if the cap was lowered below the live count; the loop then adds nothing.
  int room = std::max(settings.max_particles, 0) - particle_count();
  count = std::min(count, room);
  for (int i = 0; i < count; ++i) particles_.push_back(spawn_one());
}

void ParticleEmitter::start() {
  if (play_on_start) play();
}

void ParticleEmitter::update() {
  Stage& st = Stage::checked();
  float dt = st.time.delta_time();
  if (dt <= 0.0f) return;
  Vec2 g = st.queries.gravity ? st.queries.gravity() * settings.gravity : Vec2{};
  for (Particle& p : particles_) {
    p.vel += g * dt;
    p.pos += p.vel * dt;
    p.age += dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });

  // Checked after the motion above, so particles already out live on after stop.
  if (!playing_) return;
  elapsed_ += dt;
  carry_ += std::max(settings.rate, 0.0f) * dt;
  // Never more than the cap in one go: a huge rate must not overflow the count.
  carry_ =
      std::min(carry_, static_cast<float>(std::clamp(settings.max_particles, 0, 1 << 24)) + 1.0f);
  // The fraction carries over: 0.8 per frame emits 0, then 1 with 0.6 left.
  int n = static_cast<int>(carry_);
  carry_ -= static_cast<float>(n);
  emit(n);
  if (!settings.loop && elapsed_ >= settings.lifetime) playing_ = false;
}

}  // namespace engine
