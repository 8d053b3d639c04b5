// Off-screen drawing of sprites, lines, masks and controls, and the PNG screenshot.
#include "engine/render/renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/render/art.h"
#include "engine/render/draw_list.h"
#include "engine/render/png.h"
#include "engine/render/sprite.h"
#include "engine/render/window.h"
#include "ui_test_util.h"

using engine::Color;
using engine::Vec2;
using engine::testing::Harness;

namespace {

// Colours are packed with red in the top byte and alpha in the lowest. The PNG reader below packs
// its pixels the same way, so both kinds of value can be compared with these constants directly.
constexpr std::uint32_t kRed = 0xff0000ffu;
constexpr std::uint32_t kGreen = 0x00ff00ffu;
constexpr std::uint32_t kBlue = 0x0000ffffu;
constexpr std::uint32_t kBlack = 0x000000ffu;
// The fixture's background of 0.5 per channel is 127.5 on a scale of 255 and is expected to read
// back rounded up, as 0x80.
constexpr std::uint32_t kGrey = 0x808080ffu;

// 320 x 180 screen, camera at the origin showing 10 units of height: 18 pixels a unit, the
// world origin at pixel (160, 90).
class OffscreenDraw : public ::testing::Test {
 protected:
  OffscreenDraw() {
    // The runtime's screen size has to agree with the size given to create_offscreen below, since
    // the pixel positions in the tests are worked out from both.
    h.runtime().screen_width = 320;
    h.runtime().screen_height = 180;
    h.add_camera({0.0f, 0.0f}, 5.0f).background = {0.5f, 0.5f, 0.5f, 1.0f};
    std::string err;
    renderer = engine::Renderer::create_offscreen(320, 180, &err);
    // EXPECT, because gtest's ASSERT macros return from the function and cannot be used in a
    // constructor.
    EXPECT_TRUE(renderer) << err;
  }
  // Returns the component, not its object, so that a test can change order, texture or colour
  // between two draws and still reach the object through object().
  engine::Sprite& sprite(const std::string& name, Vec2 pos, Vec2 size, Color c,
                         engine::Object* parent = nullptr) {
    engine::Object& o = h.create(name, parent);
    o.set_position(pos);
    auto& s = o.add_component<engine::Sprite>();
    s.size = size;
    s.color = c;
    return s;
  }
  // Reads from the last draw, with y counting down from the top row. A world point (wx, wy) is
  // therefore at pixel (160 + 18 * wx, 90 - 18 * wy).
  std::uint32_t at(int x, int y) { return renderer->pixel(x, y); }
  void draw() { renderer->draw(h.runtime()); }

  // Members are destroyed in reverse order of declaration, so the renderer goes while the harness
  // and its scene still exist.
  Harness h;
  std::unique_ptr<engine::Renderer> renderer;
};

// Big-endian read of four bytes starting at i; the caller makes sure that they exist. The bytes
// are widened before the shift because a plain uint8_t would be promoted to a signed int, which a
// shift by 24 can overflow. Bytes 00 00 01 40 give 320.
std::uint32_t be32(const std::vector<std::uint8_t>& b, std::size_t i) {
  return (std::uint32_t{b[i]} << 24) | (std::uint32_t{b[i + 1]} << 16) |
         (std::uint32_t{b[i + 2]} << 8) | b[i + 3];
}

// Reads back a PNG made of stored deflate blocks, checking every CRC and the Adler sum.
bool decode_stored_png(const std::vector<std::uint8_t>& f, int& w, int& h,
                       std::vector<std::uint32_t>& rgba) {
  static const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (f.size() < 8 || !std::equal(sig, sig + 8, f.begin())) return false;
  std::vector<std::uint8_t> z;
  // A chunk has 12 bytes around its data: four of length, four of type and, behind the data, four
  // of CRC.
  for (std::size_t i = 8; i + 12 <= f.size();) {
    std::uint32_t len = be32(f, i);
    if (i + 12 + len > f.size()) return false;
    std::string type(f.begin() + static_cast<long>(i) + 4, f.begin() + static_cast<long>(i) + 8);
    // The CRC covers the type and the data but not the length field, hence the start at i + 4 and
    // the count of len + 4.
    if (engine::crc32(&f[i + 4], len + 4) != be32(f, i + 8 + len)) return false;
    const std::uint8_t* d = &f[i + 8];
    if (type == "IHDR") {
      w = static_cast<int>(be32(f, i + 8));
      h = static_cast<int>(be32(f, i + 12));
      // Accepts just 8 bits a channel (d[8]) in colour type 6, RGBA, which the four bytes per
      // pixel in the row arithmetic below depend on.
      if (d[8] != 8 || d[9] != 6) return false;
    } else if (type == "IDAT") {
      // The data of several IDAT chunks forms one zlib stream, and a deflate block may cross from
      // one chunk into the next, so the pieces are joined before they are parsed.
      z.insert(z.end(), d, d + len);
    } else if (type == "IEND") {
      break;
    }
    i += 12 + len;
  }
  // Six bytes are the least a zlib stream needs around its blocks: a two-byte header, skipped by
  // starting p at 2, and the four-byte Adler sum at the end.
  if (z.size() < 6 || z[0] != 0x78) return false;
  std::vector<std::uint8_t> raw;
  std::size_t p = 2;
  for (bool last = false; !last;) {
    if (p + 5 > z.size()) return false;
    // The lowest bit of a block's first byte marks the final block. Length and complement follow
    // with the low byte first, unlike the big-endian fields of the PNG chunks.
    last = z[p] & 1;
    std::uint16_t len = static_cast<std::uint16_t>(z[p + 1] | (z[p + 2] << 8));
    std::uint16_t nlen = static_cast<std::uint16_t>(z[p + 3] | (z[p + 4] << 8));
    // A stored block repeats its length with the bits inverted. The cast back to 16 bits is needed
    // because ~ works on a promoted int: length 0x0140 must pair with 0xfebf, not with 0xfffffebf.
    if (static_cast<std::uint16_t>(~len) != nlen || p + 5 + len > z.size()) return false;
    raw.insert(raw.end(), z.begin() + static_cast<long>(p) + 5,
               z.begin() + static_cast<long>(p) + 5 + len);
    p += 5 + len;
  }
  if (engine::adler32(raw.data(), raw.size()) != be32(z, p)) return false;
  // A row is one filter byte followed by four bytes per pixel, so 320 pixels take 1281 bytes.
  std::size_t stride = 1 + 4 * static_cast<std::size_t>(w);
  if (raw.size() != stride * static_cast<std::size_t>(h)) return false;
  rgba.clear();
  for (int y = 0; y < h; ++y) {
    // Filter 0 leaves the row's bytes as they are. Another filter would need the neighbouring
    // pixels to undo it, so it is refused.
    if (raw[y * stride] != 0) return false;
    for (int x = 0; x < w; ++x) {
      const std::uint8_t* q = &raw[y * stride + 1 + 4 * x];
      rgba.push_back(be32({q[0], q[1], q[2], q[3]}, 0));
    }
  }
  return true;
}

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
  // 4 x 2 units cover 72 x 36 pixels, so each texel is 36 pixels wide and the probes 18 pixels
  // either side of the centre hit the middle of a texel. The white tint leaves the texture's
  // colours unchanged.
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

TEST_F(OffscreenDraw, HigherOrderThenLaterCreationDrawsOnTop) {
  auto& a = sprite("a", {0.0f, 0.0f}, {2.0f, 2.0f}, {1, 0, 0, 1});
  sprite("b", {0.0f, 0.0f}, {2.0f, 2.0f}, {0, 1, 0, 1});
  draw();
  EXPECT_EQ(at(160, 90), kGreen);
  // Raising the order of the sprite created first has to outweigh creation order, which decided
  // between equal orders above.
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
  // The sprite is a child of the object that carries the mask, and that is how the two are
  // connected. It is larger than the mask, so there is something to cut off.
  auto& s = sprite("fill", {0.0f, 0.0f}, {6.0f, 6.0f}, {0, 0, 1, 1}, &holder);
  s.masked = true;
  draw();
  EXPECT_EQ(at(160, 90), kBlue);
  EXPECT_EQ(at(160 + 27, 90), kGrey);  // 1.5 units out: inside the sprite, outside the mask
  // Rotated mask: its corner region is cut off on the diagonal.
  holder.set_rotation(45.0f);
  draw();
  // Turned by 45 degrees, the square reaches 1.41 units, about 25 pixels, along the axes, so 22
  // pixels is inside. The next probe at 17 pixels on both axes would lie in the unturned square,
  // but 0.94 + 0.94 exceeds 1.41.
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
  // The mask is still turned by 180 degrees here, so the opaque right column of the new shape
  // lands on the left of the screen.
  mask.texture = engine::art::finish(flipped);
  draw();
  EXPECT_EQ(at(160 - 18, 90), kBlue);
  EXPECT_EQ(at(160 + 18, 90), kGrey);
  // A sprite's own texture keeps its colours under the mask.
  auto tile = engine::art::make_texture("red_tile", 1, 1);
  tile->rgba = {kRed};
  s.texture = engine::art::finish(tile);
  // Back to white, so that the blue used so far does not tint the red tile.
  s.color = {1, 1, 1, 1};
  draw();
  EXPECT_EQ(at(160 - 18, 90), kRed);
  EXPECT_EQ(at(160 + 18, 90), kGrey);
}

TEST_F(OffscreenDraw, StillFramesDoNotSortAgainButOrderChangesDo) {
  auto& a = sprite("a", {0.0f, 0.0f}, {2.0f, 2.0f}, {1, 0, 0, 1});
  sprite("b", {0.0f, 0.0f}, {2.0f, 2.0f}, {0, 1, 0, 1});
  auto& list = engine::DrawList::instance();
  draw();
  // The draw list is shared by the whole process, so the count is compared with a value taken
  // here, after the first draw has dealt with the two new sprites.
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
    // The sprites are counted as soon as they are added, before a draw; the end of this scope then
    // has to take them out again.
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
  // Half a unit is 9 pixels, 4.5 on either side of the line at pixel row 144, so the probe 8
  // pixels lower sees background. The colour is not set, so the black expected below is the
  // component's default.
  line.width = 0.5f;
  auto& em = h.create("sparks").add_component<engine::ParticleEmitter>();
  // Automatic emission and motion are switched off, which leaves the single particle from emit(1)
  // standing at (3, 3), pixel (214, 36).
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
  // The control's 200 overlay units become 50 pixels, 25 from the centre to the edge, so 30 pixels
  // out shows the world sprite.
  EXPECT_EQ(at(160 + 30, 90), kRed);
  button.interactable = false;
  button.disabled_color = {0, 0, 0, 1};
  draw();
  EXPECT_EQ(at(160, 90), kBlack);
  b.set_active(false);
  draw();
  EXPECT_EQ(at(160, 90), kRed);
}

TEST_F(OffscreenDraw, LabelDrawsTextInsideItsRect) {
  engine::Object& o = h.create("label");
  ui_test::add_control(o, {640.0f, 360.0f}, {800.0f, 200.0f});
  auto& label = o.add_component<engine::ui::Label>();
  label.text = "HELLO";
  label.font_size = 120.0f;
  label.color = {0, 0, 0, 1};
  draw();
  // Checked first, so that a font problem is reported by its own message and not as a label
  // without pixels.
  ASSERT_TRUE(renderer->font_error().empty()) << renderer->font_error();
  int dark = 0, outside = 0;
  for (int y = 0; y < 180; ++y)
    for (int x = 0; x < 320; ++x) {
      // The 800 x 200 rect is 200 x 50 pixels around (160, 90), which gives these half-open
      // bounds. Pixels that differ from the background in any way count, blended glyph edges
      // included.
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
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  // 33 bytes are the 8-byte signature and the complete IHDR chunk, 12 + 13 bytes. With those
  // present, the type at 12, the width at 16 and the height at 20 can be read.
  ASSERT_GT(bytes.size(), 33u);
  EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 16), "IHDR");
  EXPECT_EQ(be32(bytes, 16), 320u);
  EXPECT_EQ(be32(bytes, 20), 180u);
  int w = 0, hh = 0;
  std::vector<std::uint32_t> px;
  ASSERT_TRUE(decode_stored_png(bytes, w, hh, px));
  ASSERT_EQ(px.size(), 320u * 180u);
  EXPECT_EQ(px, renderer->read_pixels());
  EXPECT_EQ(px[90 * 320 + 160], kRed);
  EXPECT_EQ(px[0], kGrey);
  EXPECT_FALSE(renderer->save_png(::testing::TempDir() + "/no/such/dir/x.png"));
}

TEST(Png, EncodesAcrossSeveralStoredBlocksAndRejectsBadSizes) {
  // 200 x 100 RGBA is 80100 raw bytes: two deflate blocks.
  std::vector<std::uint32_t> px(200 * 100);
  // The odd multiplier gives each pixel a different value in the low 32 bits, so lost, repeated or
  // swapped pixels show in the comparison.
  for (std::size_t i = 0; i < px.size(); ++i) px[i] = static_cast<std::uint32_t>(i * 2654435761u);
  std::vector<std::uint8_t> png = engine::encode_png(200, 100, px);
  int w = 0, h = 0;
  std::vector<std::uint32_t> back;
  ASSERT_TRUE(decode_stored_png(png, w, h, back));
  EXPECT_EQ(w, 200);
  EXPECT_EQ(h, 100);
  EXPECT_EQ(back, px);

  EXPECT_TRUE(engine::encode_png(0, 10, {}).empty());
  EXPECT_TRUE(engine::encode_png(10, 10, std::vector<std::uint32_t>(99)).empty());
  // The product of -4 and -25 is 100, the size of the vector, so a check of the pixel count alone
  // would let these sizes pass.
  EXPECT_TRUE(engine::encode_png(-4, -25, std::vector<std::uint32_t>(100)).empty());
}

TEST(Png, ChecksumsMatchKnownValues) {
  const std::string s = "123456789";
  auto* d = reinterpret_cast<const std::uint8_t*>(s.data());
  EXPECT_EQ(engine::crc32(d, s.size()), 0xcbf43926u);
  // The low half of an Adler sum is one plus the byte sum: the nine digits add up to 477, and 478
  // is 0x01de.
  EXPECT_EQ(engine::adler32(d, s.size()), 0x091e01deu);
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
