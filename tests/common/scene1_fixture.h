// The first sandbox map, built and run one frame, for tests that play on the real map.
#pragma once

#include <gtest/gtest.h>

#include "bodies/Body_Controller.h"
#include "content/ragdoll_templates.h"
#include "content/sandbox_map.h"
#include "engine/runtime/runtime.h"
#include "engine/testing/harness.h"
#include "props/livings_controller.h"

namespace testing_support {

class Scene1Fixture : public ::testing::Test {
 public:
  engine::testing::Harness h;
  livings_controller* lc = nullptr;

  void SetUp() override {
    h.runtime().register_scene(1, content::build_sandbox_map);
    h.runtime().load_scene(1);
    h.frame();
    lc = engine::find_object_of_type<livings_controller>();
    ASSERT_NE(lc, nullptr);
  }

  /// Drops a human with its soles on the floor at x, as the side bar does; the body dropped.
  Body_Controller* drop_human(float x) {
    h.pointer_to_world({x, -4.0f + content::kHumanSoleDepth + 0.05f});
    h.frame();
    lc->new_Living_Drag_Begin(0);
    Body_Controller* b = lc->on_Hold_Living.get();
    lc->living_Drag_Released();
    return b;
  }
  /// Blood splats on the map's walls and floor.
  int splats() { return lc->Splat_Parents->child_count(); }
};

}  // namespace testing_support
