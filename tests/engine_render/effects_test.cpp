// Particle emitters, animation players and the shape painter used for content art.
#include <gtest/gtest.h>

#include "engine/render/art.h"
#include "engine/render/sprite.h"
#include "engine/testing/harness.h"

using engine::Color;
using engine::Vec2;
using engine::testing::Harness;

TEST(ParticleEmitter, BurstLivesItsLifetimeThenAOneShotStops) {
  Harness h(0.05f);
  auto& em = h.create("blood").add_component<engine::ParticleEmitter>();
  em.settings.burst = 10;
  em.settings.rate = 0.0f;
  em.settings.loop = false;
  em.settings.lifetime = 0.5f;
  // Below the burst of 10 on purpose: the cap must hold within a single burst.
  em.settings.max_particles = 6;
  h.frame();
  EXPECT_TRUE(em.is_playing());
  EXPECT_EQ(em.particle_count(), 6);  // capped
  // 0.6 s outlasts the 0.5 s lifetime. With no rate and no loop nothing replaces the dead
  // particles, so the emitter must also report that it has stopped.
  h.run_for(0.6f);
  EXPECT_EQ(em.particle_count(), 0);
  EXPECT_FALSE(em.is_playing());
}

TEST(ParticleEmitter, RateEmitsOverTimeAndGravityPulls) {
  Harness h(0.02f);
  auto& em = h.create("rain").add_component<engine::ParticleEmitter>();
  em.settings.rate = 50.0f;
  em.settings.lifetime = 10.0f;
  em.settings.velocity = {0.0f, 0.0f};
  em.settings.velocity_spread = {0.0f, 0.0f};
  em.settings.gravity = 1.0f;
  // 50 steps of 0.02 s at 50 a second make about one particle a step. The 10 s lifetime keeps any
  // from dying, so the count equals the number emitted, within 2 for rounding at the ends.
  h.run_for(1.0f);
  EXPECT_NEAR(em.particle_count(), 50, 2);
  // The oldest particle has fallen for about a second under world gravity.
  EXPECT_NEAR(em.particles().front().vel.y, -9.81f, 0.5f);
  // Falling from rest for 1 s covers about 9.81 / 2 = 4.9 units; -4 leaves room for the step size.
  EXPECT_LT(em.particles().front().pos.y, -4.0f);
  // Stopping ends emission only. Particles already out stay, so the count must neither grow nor
  // drop to zero.
  em.stop();
  int n = em.particle_count();
  h.frame(5);
  EXPECT_EQ(em.particle_count(), n);
}

TEST(ParticleEmitter, TimeScaleZeroFreezesParticles) {
  Harness h;
  auto& em = h.create("snow").add_component<engine::ParticleEmitter>();
  // Far shorter than the second run below, so particles that aged on unscaled time would die and
  // change the count.
  em.settings.lifetime = 0.2f;
  h.frame(3);
  int n = em.particle_count();
  ASSERT_GT(n, 0);
  h.runtime().time().set_time_scale(0.0f);
  h.run_for(1.0f);
  EXPECT_EQ(em.particle_count(), n);
}

TEST(ParticleEmitter, AHugeRateFillsUpToTheCap) {
  Harness h(0.02f);
  auto& em = h.create("spray").add_component<engine::ParticleEmitter>();
  // 1e12 * 0.02 asks for 2e10 particles in one frame, more than a 32-bit int can hold. The cap has
  // to limit the number before it is converted or looped over.
  em.settings.rate = 1e12f;
  em.settings.max_particles = 40;
  h.frame(3);
  EXPECT_EQ(em.particle_count(), 40);
}

TEST(Animator, NonLoopingStateEndsOnceWithItsName) {
  Harness h(0.1f);
  auto& an = h.create("coin").add_component<engine::Animator>();
  std::vector<float> progress;
  an.add_state({"fly", 0.5f, false, [&](engine::Object&, float t) { progress.push_back(t); }});
  an.add_state({"spin", 0.3f, true, nullptr});
  std::vector<std::string> ended;
  // The callback starts another state while the animator is still finishing the first, so "spin"
  // must not be overwritten when the callback returns.
  an.on_end = [&](const std::string& name) {
    ended.push_back(name);
    an.play("spin");  // chaining from the callback
  };
  // An unknown name is ignored and leaves no current state.
  an.play("nope");
  EXPECT_TRUE(an.current().empty());
  an.play("fly");
  h.run_for(1.0f);
  ASSERT_EQ(ended, std::vector<std::string>{"fly"});
  ASSERT_FALSE(progress.empty());
  EXPECT_FLOAT_EQ(progress.back(), 1.0f);
  EXPECT_LT(progress.front(), 0.5f);
  EXPECT_EQ(an.current(), "spin");
  h.run_for(2.0f);
  EXPECT_EQ(ended.size(), 1u);  // a looping state never ends
  EXPECT_TRUE(an.is_playing());

  an.play("fly");
  // 0.3 s of 0.5 s stops "fly" midway, before on_end could switch to "spin". After the restart one
  // frame gives 0.1 / 0.5 = 0.2; without a rewind it would be about 0.8.
  h.run_for(0.3f);
  progress.clear();
  an.restart();
  h.frame();
  ASSERT_EQ(progress.size(), 1u);
  EXPECT_NEAR(progress[0], 0.2f, 1e-4f);
}

TEST(Animator, EndCallbackMayReplaceItself) {
  Harness h(0.1f);
  auto& an = h.create("a").add_component<engine::Animator>();
  an.add_state({"pop", 0.1f, false, nullptr});
  std::string seen;
  const std::string tag(40, 'x');  // held on the heap: a freed capture shows
  an.on_end = [&an, &seen, tag](const std::string& name) {
    // Assigning on_end destroys the function stored there. The animator must therefore keep the
    // running one alive until it returns, or tag would be read after it was freed. It must not put
    // the old one back either: the second "pop" has to reach the replacement, which adds "!".
    an.on_end = [&seen](const std::string&) { seen += "!"; };
    seen = tag + name;  // the capture is read after its closure was replaced
  };
  an.play("pop");
  h.frame(2);
  EXPECT_EQ(seen, tag + "pop");
  an.play("pop");
  h.frame(2);
  EXPECT_EQ(seen, tag + "pop!");
}

TEST(Animator, UnscaledRunsWhileTheGameIsStopped) {
  Harness h(0.1f);
  h.runtime().time().set_time_scale(0.0f);
  auto& game = h.create("a").add_component<engine::Animator>();
  auto& menu = h.create("b").add_component<engine::Animator>();
  // Both animators see the same frames, but only this one counts real frame time; at time scale 0
  // the other never reaches its 0.2 s.
  menu.unscaled_time = true;
  int game_end = 0, menu_end = 0;
  game.add_state({"pop", 0.2f, false, nullptr});
  menu.add_state({"pop", 0.2f, false, nullptr});
  game.on_end = [&](const std::string&) { ++game_end; };
  menu.on_end = [&](const std::string&) { ++menu_end; };
  game.play("pop");
  menu.play("pop");
  h.run_for(0.5f);
  EXPECT_EQ(game_end, 0);
  EXPECT_EQ(menu_end, 1);
}

TEST(Art, ShapesCoverTheirPixelsWithSmoothedEdges) {
  namespace art = engine::art;
  const Color red{1, 0, 0, 1};
  auto t = art::make_texture("t", 20, 20);
  art::fill_circle(*t, {10, 10}, 8, red);
  auto px = [&](int x, int y) {
    // Pixels are stored row by row, so the index is y * width + x.
    return art::unpack(t->rgba[static_cast<std::size_t>(y) * 20 + x]);
  };
  EXPECT_EQ(px(10, 10), red);
  EXPECT_EQ(px(0, 0).a, 0.0f);
  // A pixel the edge cuts through is partly covered.
  float edge = px(17, 10).a;  // centre at 17.5, the rim at 18
  EXPECT_GT(edge, 0.2f);
  EXPECT_LT(px(18, 4).a, 1.0f);

  // Half-transparent blue over red mixes; over nothing it keeps its own colour.
  art::fill_rect(*t, 0, 0, 20, 20, {0, 0, 1, 0.5f});
  // Half blue over opaque red gives 0.5 of each and stays opaque. Over an empty pixel alpha is 0.5
  // but blue stays near 1: the clear pixel's black must not darken it.
  Color mixed = px(10, 10);
  EXPECT_NEAR(mixed.r, 0.5f, 0.01f);
  EXPECT_NEAR(mixed.b, 0.5f, 0.01f);
  EXPECT_FLOAT_EQ(mixed.a, 1.0f);
  EXPECT_NEAR(px(0, 0).b, 1.0f, 0.01f);
  EXPECT_NEAR(px(0, 0).a, 0.5f, 0.01f);

  auto r = art::make_texture("r", 20, 10);
  art::fill_rounded_rect(*r, 0, 0, 20, 10, 4, red);
  // The low byte of a pixel is its alpha.
  EXPECT_EQ(r->rgba[0] & 0xff, 0u);      // the corner is cut
  EXPECT_EQ(r->rgba[10] & 0xff, 0xffu);  // the middle of the top edge is not
  art::outline_polygon(*r, {{2, 2}, {18, 2}, {10, 9}}, 1.0f, {0, 1, 0, 1});
  // Row 2, column 10. The polygon's top edge runs along y = 2, the border between two pixel rows,
  // so this row gets only part of the stroke; hence the loose limit.
  EXPECT_GT(art::unpack(r->rgba[2 * 20 + 10]).g, 0.3f);

  auto p = art::make_texture("p", 10, 10);
  art::fill_polygon(*p, {{0, 0}, {10, 0}, {0, 10}}, red);
  // Pixel (1, 1) lies wholly inside the slanted side x + y = 10, so it must be exactly red with no
  // smoothing; (9, 9) lies wholly beyond it.
  EXPECT_EQ(p->rgba[1 * 10 + 1], art::pack(red));
  EXPECT_EQ(p->rgba[9 * 10 + 9] & 0xff, 0u);
  // Shapes reaching outside the texture are cut, not written out of bounds.
  art::fill_circle(*p, {-50, 5}, 100, red);
  art::line(*p, {-100, -100}, {200, 200}, 3, red);
  EXPECT_EQ(p->rgba.size(), 100u);
}

TEST(Art, FinishRegistersByName) {
  // Lookup goes by name alone, so the name has to be one that no other texture uses.
  auto t = engine::art::make_texture("art_test_tex", 4, 4, {1, 1, 1, 1});
  engine::Texture tex = engine::art::finish(t);
  EXPECT_EQ(engine::find_texture("art_test_tex"), tex);
  EXPECT_EQ(tex.name(), "art_test_tex");
  EXPECT_TRUE(engine::find_texture("missing_tex").empty());
}
