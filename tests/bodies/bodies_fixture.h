#pragma once
// Scenes for the ragdoll tests: a room with named walls and a livings controller, the real
// human templates, and a small hand-built body without physics joints.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bodies/Balance.h"
#include "bodies/Body_Controller.h"
#include "bodies/JointBehaviour.h"
#include "bodies/Joint_Splat_Controller.h"
#include "bodies/mid_chest_Joint.h"
#include "content/ragdoll_templates.h"
#include "engine/audio/audio.h"
#include "engine/core/scene.h"
#include "engine/physics/physics.h"
#include "engine/testing/harness.h"
#include "props/livings_controller.h"

class BodiesScene : public ::testing::Test {
 public:
  // One physics step per frame.
  engine::testing::Harness h{0.02f};
  livings_controller* lc = nullptr;
  engine::Object* splats = nullptr;
  std::shared_ptr<Walls_Data> walls_data = std::make_shared<Walls_Data>();

  static constexpr float kFloor = -4.0f;
  static constexpr float kLeft = -4.0f;
  static constexpr float kRight = 38.0f;
  static constexpr float kCeiling = 16.0f;

  void SetUp() override {
    engine::Object& root = h.create("livings_controller");
    lc = &root.add_component<livings_controller>();
    lc->music = &h.create("music", &root).add_component<engine::AudioSource>();
    splats = &h.create("Splat_Parents");
    lc->Splat_Parents = splats;
    walls_data->splat_Right_Min_X = 37.8f;
    walls_data->splat_Right_Max_X = 38.2f;
    walls_data->splat_Up_Min_Y = 15.8f;
    walls_data->splat_Up_Max_Y = 16.2f;
    lc->Livings_Templates = {content::human_ragdoll_template(walls_data),
                             content::footless_ragdoll_template(walls_data)};
  }

  /// The four walls of the room, in the controller's order (floor, ceiling, left, right).
  void add_room() {
    const float t = 8.0f, w = kRight - kLeft + 2 * t, hgt = kCeiling - kFloor + 2 * t;
    const float mx = (kLeft + kRight) / 2, my = (kFloor + kCeiling) / 2;
    lc->Walls = {&wall("ground", {mx, kFloor - t / 2}, {w, t}),
                 &wall("up", {mx, kCeiling + t / 2}, {w, t}),
                 &wall("left", {kLeft - t / 2, my}, {t, hgt}),
                 &wall("right", {kRight + t / 2, my}, {t, hgt})};
  }

  engine::Object& wall(const std::string& name, engine::Vec2 center, engine::Vec2 size) {
    engine::Object& o = h.create(name);
    o.tag = "wall";
    o.set_position(center);
    o.add_component<engine::BoxCollider>(size);
    return o;
  }

  /// A living from the controller's templates (0 human, 1 without feet), standing on the
  /// floor at x, set up and registered.
  Body_Controller& place(float x, int index = 0) {
    float sole = index == 0 ? content::kHumanSoleDepth : content::kFootlessSoleDepth;
    engine::Object& o = h.scene().spawn(*lc->Livings_Templates[static_cast<std::size_t>(index)],
                                        {x, kFloor + sole + 0.01f}, 0.0f, &lc->object());
    Body_Controller* body = o.get_component<Body_Controller>();
    lc->Livings.emplace_back(body);
    body->Set_Up_Body(lc);
    return *body;
  }

  static JointBehaviour& limb(Body_Controller& b, std::size_t i) { return *b.Body_Joints[i]; }
  static mid_chest_Joint& chest(Body_Controller& b) { return *b.chest_Joint; }

  /// Plays of a clip or of one of its variants ("hit_hard", "hit_hard_2", ...).
  [[nodiscard]] int played(const std::string& clip) {
    int n = 0;
    for (const auto& s : h.audio().played()) {
      const std::string& c = s.clip;
      const bool variant = c.size() > clip.size() + 1 && c.compare(0, clip.size(), clip) == 0 &&
                           c[clip.size()] == '_' &&
                           c.find_first_not_of("0123456789", clip.size() + 1) == std::string::npos;
      if (c == clip || variant) ++n;
    }
    return n;
  }
  [[nodiscard]] int splat_count() const { return splats->child_count(); }
};

#include "bodies/health_bar_controller.h"

/// A health bar whose moving part runs from x 0 (empty) to x 2 (full) over 0.2 s.
inline health_bar_controller& add_health_bar(engine::testing::Harness& h, Body_Controller& body) {
  engine::Object& bar_obj = h.create("HealthBar", &body.object());
  auto& bar = bar_obj.add_component<health_bar_controller>();
  engine::Object& gap = h.create("MouvingGap", &bar_obj);
  gap.set_local_position({2.0f, 0.25f});
  bar.MouvingGap = &gap;
  bar.Full_X = 2.0f;
  bar.Empty_X = 0.0f;
  bar.GaPmove_Time = 0.2f;
  body.healthBar = &bar;
  return bar;
}
