// Off-screen drawing of sprites, lines, masks and controls, and the PNG screenshot.
#include "engine/render/renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "common/png_read.h"
#include "engine/render/art.h"
#include "engine/render/draw_list.h"
#include "engine/render/sprite.h"
#include "engine/render/window.h"
#include "engine/runtime/frontend.h"
#include "tests/engine_ui/ui_test_util.h"

using engine::Color;
using engine::Vec2;
using engine::testing::Harness;
using testing_support::read_png_file;

namespace {

constexpr std::uint32_t kRed = 0xff0000ffu;
constexpr std::uint32_t kGreen = 0x00ff00ffu;
constexpr std::uint32_t kBlue = 0x0000ffffu;
constexpr std::uint32_t kBlack = 0x000000ffu;
constexpr std::uint32_t kGrey = 0x808080ffu;

// 320 x 180 screen, camera at the origin showing 10 units of height: 18 pixels a unit, the
// world origin at pixel (160, 90).
class OffscreenDraw : public ::testing::Test {
 protected:
  OffscreenDraw() {
    h.runtime().screen_width = 320;
    h.runtime().screen_height = 180;
    h.add_camera({0.0f, 0.0f}, 5.0f).background = {0.5f, 0.5f, 0.5f, 1.0f};
    std::string err;
    renderer = engine::Renderer::create_offscreen(320, 180, &err);
    EXPECT_TRUE(renderer) << err;
  }
  engine::Sprite& sprite(const std::string& name, Vec2 pos, Vec2 size, Color c,
                         engine::Object* parent = nullptr) {
    engine::Object& o = h.create(name, parent);
    o.set_position(pos);
    auto& s = o.add_component<engine::Sprite>();
    s.size = size;
    s.color = c;
    return s;
  }
  std::uint32_t at(int x, int y) { return renderer->pixel(x, y); }
  void draw() { engine::render_frame(*renderer, h.runtime()); }

  Harness h;
  std::unique_ptr<engine::Renderer> renderer;
};

}  // namespace

TEST_F(OffscreenDraw, SpriteColourLandsAtItsScreenPosition) {
  sprite("box", {2.0f, 1.0f}, {1.0f, 1.0f}, {1, 0, 0, 1});
  draw();
  EXPECT_EQ(at(196, 72), kRed);  // (160 + 2 * 18, 90 - 18)
  EXPECT_EQ(at(160, 90), kGrey);
  EXPECT_EQ(at(196 + 12, 72), kGrey);  // beyond the half width of 9 px
}

TEST_F(OffscreenDraw, TextureIsMappedAndTurnsWithTheObject) {
  auto tex = engine::art::make_texture("halves", 2, 1);
  tex->rgba = {kGreen, kBlue};
  auto& s = sprite("tile", {0.0f, 0.0f}, {4.0f, 2.0f}, {1, 1, 1, 1});
  s.texture = engine::art::finish(tex);
  draw();
  EXPECT_EQ(at(160 - 18, 90), kGreen);
  EXPECT_EQ(at(160 + 18, 90), kBlue);
  s.object().set_rotation(180.0f);
  draw();
  EXPECT_EQ(at(160 - 18, 90), kBlue);
  EXPECT_EQ(at(160 + 18, 90), kGreen);
  // A negative x scale mirrors as well.
  s.object().set_rotation(0.0f);
  s.object().set_local_scale({-1.0f, 1.0f});
  draw();
  EXPECT_EQ(at(160 - 18, 90), kBlue);
}

// Turned sprites, drawn from turned images, show each half where the turn puts it, tinted,
// at any angle and mirrored; one moved off the screen is left out.
TEST_F(OffscreenDraw, TurnedTexturesLandWhereTheTurnPutsThemAtAnyAngle) {
  auto tex = engine::art::make_texture("turned_halves", 2, 1);
  tex->rgba = {0xffffffffu, kBlack};
  auto& s = sprite("tile", {0.0f, 0.0f}, {4.0f, 2.0f}, {0, 1, 0, 1});
  s.texture = engine::art::finish(tex);
  for (float deg : {10.0f, 33.0f, 100.0f, 215.0f, 301.0f})
    for (float mirror : {1.0f, -1.0f}) {
      SCOPED_TRACE(::testing::Message() << deg << " degrees, x scale " << mirror);
      s.object().set_rotation(deg);
      s.object().set_local_scale({mirror, 1.0f});
      draw();
      // A point 1 unit along the sprite's own x axis lies in its second (black) half.
      const float a = deg * 3.14159265f / 180.0f;
      const int dx = static_cast<int>(std::lround(18.0f * mirror * std::cos(a)));
      const int dy = static_cast<int>(std::lround(-18.0f * mirror * std::sin(a)));
      EXPECT_EQ(at(160 + dx, 90 + dy), kBlack);
      EXPECT_EQ(at(160 - dx, 90 - dy), kGreen) << "white tinted green";
      EXPECT_EQ(at(160, 90 + 60), kGrey);
    }
  s.object().set_position({40.0f, 0.0f});
  draw();
  for (int x = 0; x < 320; x += 8) EXPECT_EQ(at(x, 90), kGrey);
}

TEST_F(OffscreenDraw, HigherOrderThenLaterCreationDrawsOnTop) {
  auto& a = sprite("a", {0.0f, 0.0f}, {2.0f, 2.0f}, {1, 0, 0, 1});
  sprite("b", {0.0f, 0.0f}, {2.0f, 2.0f}, {0, 1, 0, 1});
  draw();
  EXPECT_EQ(at(160, 90), kGreen);
  a.order = 1;
  draw();
  EXPECT_EQ(at(160, 90), kRed);
  a.object().set_active(false);
  draw();
  EXPECT_EQ(at(160, 90), kGreen);
}

TEST_F(OffscreenDraw, MaskedSpriteShowsOnlyInsideTheMask) {
  engine::Object& holder = h.create("holder");
  auto& mask = holder.add_component<engine::SpriteMask>();
  mask.size = {2.0f, 2.0f};
  auto& s = sprite("fill", {0.0f, 0.0f}, {6.0f, 6.0f}, {0, 0, 1, 1}, &holder);
  s.masked = true;
  draw();
  EXPECT_EQ(at(160, 90), kBlue);
  EXPECT_EQ(at(160 + 27, 90), kGrey);  // 1.5 units out: inside the sprite, outside the mask
  // Rotated mask: its corner region is cut off on the diagonal.
  holder.set_rotation(45.0f);
  draw();
  EXPECT_EQ(at(160 + 22, 90), kBlue);  // 1.22 units along x fits the turned square
  EXPECT_EQ(at(160 + 17, 90 - 17), kGrey);
  // Without a mask a masked sprite is hidden.
  mask.set_enabled(false);
  draw();
  EXPECT_EQ(at(160, 90), kGrey);
}

TEST_F(OffscreenDraw, TexturedMaskCutsTheSpriteToItsOpaqueTexels) {
  // Left column opaque, right column clear: only the left half of the sprite shows.
  auto shape = engine::art::make_texture("half_shape", 2, 1);
  shape->rgba = {kBlack, 0x00000000u};
  auto flipped = engine::art::make_texture("other_half_shape", 2, 1);
  flipped->rgba = {0x00000000u, kBlack};
  engine::Object& holder = h.create("holder");
  auto& mask = holder.add_component<engine::SpriteMask>();
  mask.size = {4.0f, 4.0f};
  mask.texture = engine::art::finish(shape);
  auto& s = sprite("fill", {0.0f, 0.0f}, {4.0f, 4.0f}, {0, 0, 1, 1}, &holder);
  s.masked = true;
  draw();
  EXPECT_EQ(at(160 - 18, 90), kBlue);
  EXPECT_EQ(at(160 + 18, 90), kGrey);
  // The shape turns with the mask's object, and a new shape shows at once.
  holder.set_rotation(180.0f);
  draw();
  EXPECT_EQ(at(160 - 18, 90), kGrey);
  EXPECT_EQ(at(160 + 18, 90), kBlue);
  mask.texture = engine::art::finish(flipped);
  draw();
  EXPECT_EQ(at(160 - 18, 90), kBlue);
  EXPECT_EQ(at(160 + 18, 90), kGrey);
  // A sprite's own texture keeps its colours under the mask.
  auto tile = engine::art::make_texture("red_tile", 1, 1);
  tile->rgba = {kRed};
  s.texture = engine::art::finish(tile);
  s.color = {1, 1, 1, 1};
  draw();
  EXPECT_EQ(at(160 - 18, 90), kRed);
  EXPECT_EQ(at(160 + 18, 90), kGrey);
}

TEST_F(OffscreenDraw, TexturedMaskedSpriteTurnsAtAnyAngle) {
  // A splat-like sprite cut by a mask of its own size: turned, its texels go where the turn
  // puts them, and nothing shows past its corners.
  auto shape = engine::art::make_texture("full_shape", 1, 1);
  shape->rgba = {kBlack};
  auto halves = engine::art::make_texture("masked_halves", 2, 1);
  halves->rgba = {kRed, kBlue};
  engine::Object& holder = h.create("holder");
  auto& mask = holder.add_component<engine::SpriteMask>();
  mask.size = {4.0f, 2.0f};
  mask.texture = engine::art::finish(shape);
  auto& s = sprite("splat", {0.0f, 0.0f}, {4.0f, 2.0f}, {1, 1, 1, 1}, &holder);
  s.texture = engine::art::finish(halves);
  s.masked = true;
  for (float deg : {0.0f, 20.0f, 135.0f, 250.0f}) {
    SCOPED_TRACE(::testing::Message() << deg << " degrees");
    holder.set_rotation(deg);
    draw();
    const float a = deg * 3.14159265f / 180.0f;
    const int dx = static_cast<int>(std::lround(18.0f * std::cos(a)));
    const int dy = static_cast<int>(std::lround(-18.0f * std::sin(a)));
    EXPECT_EQ(at(160 + dx, 90 + dy), kBlue);
    EXPECT_EQ(at(160 - dx, 90 - dy), kRed);
    // 1.5 units out across the sprite: past its half height of 1.
    const int nx = static_cast<int>(std::lround(27.0f * std::sin(a)));
    const int ny = static_cast<int>(std::lround(27.0f * std::cos(a)));
    EXPECT_EQ(at(160 + nx, 90 + ny), kGrey);
  }
}

TEST_F(OffscreenDraw, StillScaledBackdropDrawsTheSamePixelsAsAScaledCopy) {
  // An opaque picture scaled up, at a place that is not on whole pixels and runs off the
  // screen, with a sprite over it: every frame the same pixels, the first drawn directly.
  auto tex = engine::art::make_texture("backdrop", 7, 5);
  for (std::size_t i = 0; i < tex->rgba.size(); ++i)
    tex->rgba[i] = (static_cast<std::uint32_t>(i * 37u % 256u) << 24) |
                   (static_cast<std::uint32_t>(i * 91u % 256u) << 16) |
                   (static_cast<std::uint32_t>(i * 53u % 256u) << 8) | 0xffu;
  auto& back = sprite("backdrop", {3.37f, -0.41f}, {24.3f, 12.7f}, {1, 1, 1, 1});
  back.texture = engine::art::finish(tex);
  back.order = -1;
  sprite("over", {1.0f, 0.0f}, {1.0f, 1.0f}, {1, 0, 0, 1});
  draw();
  const std::vector<std::uint32_t> first = renderer->read_pixels();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(at(160 + 18, 90), kRed);
  EXPECT_NE(at(5, 5), kGrey) << "the backdrop covers all but a strip on the left";
  EXPECT_EQ(at(0, 5), kGrey);
  for (int frame = 0; frame < 3; ++frame) {
    draw();
    EXPECT_EQ(renderer->read_pixels(), first) << "frame " << frame;
  }
  // Moved by a fraction of a pixel: the pixels a fresh renderer draws there, at once.
  back.object().set_position({3.4f, -0.43f});
  draw();
  const std::vector<std::uint32_t> moved = renderer->read_pixels();
  auto fresh = engine::Renderer::create_offscreen(320, 180);
  ASSERT_TRUE(fresh);
  engine::render_frame(*fresh, h.runtime());
  EXPECT_EQ(moved, fresh->read_pixels());
  draw();
  draw();
  EXPECT_EQ(renderer->read_pixels(), moved);
  // A tinted backdrop is not taken from the kept copy.
  back.color = {1.0f, 0.5f, 0.5f, 1.0f};
  draw();
  EXPECT_NE(renderer->read_pixels(), moved);
}

TEST_F(OffscreenDraw, StillFramesDoNotSortAgainButOrderChangesDo) {
  auto& a = sprite("a", {0.0f, 0.0f}, {2.0f, 2.0f}, {1, 0, 0, 1});
  sprite("b", {0.0f, 0.0f}, {2.0f, 2.0f}, {0, 1, 0, 1});
  auto& list = engine::DrawList::instance();
  draw();
  auto sorts = list.sort_count();
  draw();
  draw();
  EXPECT_EQ(list.sort_count(), sorts);
  EXPECT_EQ(at(160, 90), kGreen);
  a.order = 3;
  draw();
  EXPECT_EQ(list.sort_count(), sorts + 1);
  EXPECT_EQ(at(160, 90), kRed);
  // A disabled sprite leaves the list; back on, it draws in its place again.
  a.set_enabled(false);
  draw();
  EXPECT_EQ(at(160, 90), kGreen);
  a.set_enabled(true);
  draw();
  EXPECT_EQ(at(160, 90), kRed);
}

TEST_F(OffscreenDraw, SpritesOfAFreedRuntimeLeaveTheList) {
  auto& list = engine::DrawList::instance();
  std::size_t before = list.size();
  {
    Harness other;
    for (int i = 0; i < 3; ++i) other.create("x").add_component<engine::Sprite>();
    EXPECT_EQ(list.size(), before + 3);
  }
  EXPECT_EQ(list.size(), before);
  sprite("box", {0.0f, 0.0f}, {1.0f, 1.0f}, {1, 0, 0, 1});
  draw();
  EXPECT_EQ(at(160, 90), kRed);
}

TEST_F(OffscreenDraw, LineAndParticlesAreDrawn) {
  auto& line = h.create("rope").add_component<engine::Line>();
  line.start = {-3.0f, -3.0f};
  line.end = {3.0f, -3.0f};
  line.width = 0.5f;
  auto& em = h.create("sparks").add_component<engine::ParticleEmitter>();
  em.play_on_start = false;
  em.settings.rate = 0.0f;
  em.settings.velocity = {};
  em.settings.velocity_spread = {};
  em.settings.gravity = 0.0f;
  em.settings.size = 1.0f;
  em.settings.color = {1, 0, 0, 1};
  em.object().set_position({3.0f, 3.0f});
  em.emit(1);
  draw();
  EXPECT_EQ(at(160, 90 + 54), kBlack);
  EXPECT_EQ(at(160, 90 + 54 + 8), kGrey);
  EXPECT_EQ(at(160 + 54, 90 - 54), kRed);
}

TEST_F(OffscreenDraw, OverlayImagesDrawOverTheWorldTintedByTheirButton) {
  sprite("world", {0.0f, 0.0f}, {10.0f, 10.0f}, {1, 0, 0, 1});
  engine::Object& b = h.create("button");
  // 1280 x 720 overlay on a 320 x 180 screen: a quarter of the size.
  ui_test::add_control(b, {640.0f, 360.0f}, {200.0f, 200.0f});
  b.add_component<engine::ui::Image>().color = {0, 1, 0, 1};
  auto& button = b.add_component<engine::ui::Button>();
  draw();
  EXPECT_EQ(at(160, 90), kGreen);
  EXPECT_EQ(at(160 + 30, 90), kRed);
  button.interactable = false;
  button.disabled_color = {0, 0, 0, 1};
  draw();
  EXPECT_EQ(at(160, 90), kBlack);
  b.set_active(false);
  draw();
  EXPECT_EQ(at(160, 90), kRed);
}

TEST_F(OffscreenDraw, OverlayPicturesAreScaledToTheirBoxWithTheirTintAndSeeThroughTexels) {
  sprite("world", {0.0f, 0.0f}, {10.0f, 10.0f}, {1, 0, 0, 1});
  // Left texel white, right texel half see-through black: drawn into a 50 x 25 pixel box.
  auto pic = engine::art::make_texture("icon_halves", 2, 1);
  pic->rgba = {0xffffffffu, 0x00000080u};
  engine::Object& b = h.create("icon");
  auto& rect = ui_test::add_control(b, {640.0f, 360.0f}, {200.0f, 100.0f});
  auto& image = b.add_component<engine::ui::Image>();
  image.color = {0, 0, 1, 1};
  image.texture = engine::art::finish(pic);
  for (int frame = 0; frame < 2; ++frame) {  // made, then kept
    SCOPED_TRACE(frame);
    draw();
    EXPECT_EQ(at(160 - 12, 90), kBlue) << "white tinted blue";
    const std::uint32_t mixed = at(160 + 12, 90);
    EXPECT_NEAR(static_cast<int>(mixed >> 24), 0x7f, 2) << "red under half black";
    EXPECT_EQ((mixed >> 8) & 0xffffu, 0u);
    EXPECT_EQ(at(160 + 30, 90), kRed) << "outside the box";
  }
  // A new picture shows at once; a bigger box takes the picture at its own size.
  auto solid = engine::art::make_texture("icon_solid", 1, 1);
  solid->rgba = {0xffffffffu};
  image.texture = engine::art::finish(solid);
  image.color = {0, 1, 0, 1};
  draw();
  EXPECT_EQ(at(160 + 12, 90), kGreen);
  rect.size = {400.0f, 100.0f};
  draw();
  EXPECT_EQ(at(160 + 40, 90), kGreen);
}

TEST_F(OffscreenDraw, LabelDrawsTextInsideItsRect) {
  engine::Object& o = h.create("label");
  ui_test::add_control(o, {640.0f, 360.0f}, {800.0f, 200.0f});
  auto& label = o.add_component<engine::ui::Label>();
  label.text = "HELLO";
  label.font_size = 120.0f;
  label.color = {0, 0, 0, 1};
  draw();
  ASSERT_TRUE(renderer->font_error().empty()) << renderer->font_error();
  int dark = 0, outside = 0;
  for (int y = 0; y < 180; ++y)
    for (int x = 0; x < 320; ++x) {
      bool inside = x >= 60 && x < 260 && y >= 65 && y < 115;
      if (at(x, y) != kGrey) (inside ? dark : outside)++;
    }
  EXPECT_GT(dark, 100);
  EXPECT_EQ(outside, 0);
}

TEST_F(OffscreenDraw, SavePngWritesTheFrame) {
  sprite("box", {0.0f, 0.0f}, {2.0f, 2.0f}, {1, 0, 0, 1});
  draw();
  std::string path = ::testing::TempDir() + "/ragyard_render_test.png";
  ASSERT_TRUE(renderer->save_png(path));
  int w = 0, hh = 0;
  std::vector<std::uint32_t> px;
  ASSERT_TRUE(read_png_file(path, w, hh, px));
  EXPECT_EQ(w, 320);
  EXPECT_EQ(hh, 180);
  ASSERT_EQ(px.size(), 320u * 180u);
  EXPECT_EQ(px, renderer->read_pixels());
  EXPECT_EQ(px[90 * 320 + 160], kRed);
  EXPECT_EQ(px[0], kGrey);
  EXPECT_FALSE(renderer->save_png(::testing::TempDir() + "/no/such/dir/x.png"));
}

TEST(Offscreen, RejectsBadSizesWithAReason) {
  std::string err;
  EXPECT_EQ(engine::Renderer::create_offscreen(0, 100, &err), nullptr);
  EXPECT_FALSE(err.empty());
}

TEST(WindowWithoutDisplay, ReportsAnErrorInsteadOfCrashing) {
  if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"))
    GTEST_SKIP() << "a display is present";
  unsetenv("SDL_VIDEODRIVER");  // SDL would fall back to a driver that shows nothing
  std::string err;
  auto w = engine::Window::open("test", 320, 200, err);
  EXPECT_EQ(w, nullptr);
  EXPECT_NE(err.find("display"), std::string::npos) << err;
}
