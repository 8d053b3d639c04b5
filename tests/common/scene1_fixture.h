// The first sandbox map, built and run one frame, for tests that play on the real map.
#pragma once

#include <gtest/gtest.h>

#include "content/sandbox_map.h"
#include "engine/runtime/runtime.h"
#include "engine/testing/harness.h"

namespace testing_support {

class Scene1Fixture : public ::testing::Test {
 public:
  engine::testing::Harness h;

  void SetUp() override {
    h.runtime().register_scene(1, content::build_sandbox_map);
    h.runtime().load_scene(1);
    h.frame();
  }
};

}  // namespace testing_support
