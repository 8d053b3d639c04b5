// Named painters: each paints once, on the first request, and the cached texture comes back
// after; an unknown name is empty and a second painter for a name is refused.
#include "engine/render/texture_registry.h"

#include <gtest/gtest.h>

#include "engine/render/art.h"

namespace {

namespace art = engine::art;

// A painter that counts its runs and paints a 2x1 texture of one colour.
engine::Painter counting(const std::string& name, int* runs, engine::Color c = {1, 0, 0, 1}) {
  return [name, runs, c] {
    ++*runs;
    return art::finish(art::make_texture(name, 2, 1, c));
  };
}

TEST(TextureRegistry, PaintsOnFirstUseAndReturnsTheCachedTextureAfter) {
  int runs = 0;
  const engine::TextureRegistry reg{{"registry_test_red", counting("registry_test_red", &runs)}};
  EXPECT_TRUE(reg.has("registry_test_red"));
  EXPECT_EQ(runs, 0);  // nothing is painted before it is asked for

  const engine::Texture first = reg.get("registry_test_red");
  ASSERT_TRUE(first);
  EXPECT_EQ(first.name(), "registry_test_red");
  EXPECT_EQ(first.data()->width, 2);
  EXPECT_EQ(art::unpack(first.data()->rgba[0]), (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(engine::find_texture("registry_test_red"), first);

  EXPECT_EQ(reg.get("registry_test_red"), first);
  EXPECT_EQ(runs, 1);
}

TEST(TextureRegistry, UnknownNamesAreEmptyAndANameKeepsItsFirstPainter) {
  int first_runs = 0, second_runs = 0;
  engine::TextureRegistry reg;
  EXPECT_FALSE(reg.get("registry_test_unknown"));
  EXPECT_FALSE(reg.has("registry_test_unknown"));

  EXPECT_TRUE(
      reg.add("registry_test_blue", counting("registry_test_blue", &first_runs, {0, 0, 1, 1})));
  EXPECT_FALSE(
      reg.add("registry_test_blue", counting("registry_test_blue", &second_runs, {0, 1, 0, 1})));
  const engine::Texture t = reg.get("registry_test_blue");
  ASSERT_TRUE(t);
  EXPECT_EQ(art::unpack(t.data()->rgba[0]), (engine::Color{0, 0, 1, 1}));
  EXPECT_EQ(first_runs, 1);
  EXPECT_EQ(second_runs, 0);
}

TEST(TextureRegistry, PaintedRunsThePainterOnlyForAMissingTexture) {
  int runs = 0;
  const engine::Painter paint = counting("registry_test_piece", &runs);
  const engine::Texture made = engine::painted("registry_test_piece", paint);
  ASSERT_TRUE(made);
  EXPECT_EQ(engine::painted("registry_test_piece", paint), made);
  EXPECT_EQ(runs, 1);
  // A texture already in the library is never painted over.
  const engine::TextureRegistry late{{"registry_test_piece", paint}};
  EXPECT_EQ(late.get("registry_test_piece"), made);
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(engine::painted("registry_test_nothing", nullptr));
}

}  // namespace
