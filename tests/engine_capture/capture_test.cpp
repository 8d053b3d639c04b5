// The scene captured without the controls, the ring of recent frames and its bound, the
// animated clip as libwebp's decoder reads it, and where capture files go.
#include "engine/capture/capture.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <webp/demux.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "common/png_read.h"
#include "engine/capture/capture_files.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/runtime/frontend.h"
#include "engine_ui/ui_test_util.h"

using engine::Capture;
using engine::CaptureSettings;
using engine::FrameRing;
using engine::Vec2;
using engine::testing::Harness;

namespace {

using testing_support::read_png;

// Against the fixture's 320 x 180 window, a height of 90 gives ring frames of 160 x 90, exactly
// half on each axis.
CaptureSettings small_capture() {
  CaptureSettings s;
  s.height = 90;
  return s;
}

// A grey scene with a red box, and a bright green control over part of it.
class SceneCapture : public ::testing::Test {
 protected:
  // The renderer must exist before its raw pointer goes to the capture. The closing frame only
  // runs the scene and draws nothing, so each test decides when the first picture is made and can
  // count ring frames from none.
  SceneCapture() {
    h.runtime().screen_width = 320;
    h.runtime().screen_height = 180;
    h.add_camera({0.0f, 0.0f}, 5.0f).background = {0.5f, 0.5f, 0.5f, 1.0f};
    engine::Object& box = h.create("box");
    box.set_position({1.0f, 0.0f});
    auto& s = box.add_component<engine::Sprite>();
    s.size = {3.0f, 3.0f};
    s.color = {1, 0, 0, 1};
    hud = &h.create("hud");
    ui_test::add_control(*hud, {640, 360}, {500, 300});
    hud->add_component<engine::ui::Image>().color = {0, 1, 0, 1};
    std::string err;
    renderer = engine::Renderer::create_offscreen(320, 180, &err);
    EXPECT_TRUE(renderer) << err;
    capture.set_renderer(renderer.get());
    // This stands in for a file writer: it keeps the name and bytes for the test to read. The text
    // it leaves in message ends up in the capture's own message, so "kept" is read back as
    // "Screenshot kept".
    capture.set_sink([this](const std::string& name, const std::vector<std::uint8_t>& bytes,
                            std::string& message) {
      saved_name = name;
      saved = bytes;
      message = "kept";
      return true;
    });
    engine::attach_capture(h.runtime(), &capture);
    h.frame();
  }
  // The body of a destructor runs before the members go, so the runtime lets go of the capture
  // while both still exist.
  ~SceneCapture() override { engine::attach_capture(h.runtime(), nullptr); }

  // The frame as it would look with no control at all.
  std::vector<std::uint32_t> without_hud() {
    // The capture is detached as well as the control hidden, so that this extra draw cannot add a
    // frame to the ring. The pixels are copied out before both are put back, and the caller gets
    // the fixture in the state it had.
    hud->set_active(false);
    engine::attach_capture(h.runtime(), nullptr);
    engine::render_frame(*renderer, h.runtime());
    std::vector<std::uint32_t> px = renderer->read_pixels();
    engine::attach_capture(h.runtime(), &capture);
    hud->set_active(true);
    return px;
  }

  // The order of these members matters because they are destroyed from the last to the first. The
  // capture holds a raw pointer to the renderer and the runtime holds one to the capture, so the
  // capture has to be declared after both.
  Harness h;
  engine::Object* hud = nullptr;
  std::unique_ptr<engine::Renderer> renderer;
  Capture capture{small_capture()};
  std::string saved_name;
  std::vector<std::uint8_t> saved;
};

TEST_F(SceneCapture, ScreenshotIsTheSceneWithoutTheControls) {
  const std::vector<std::uint32_t> reference = without_hud();
  engine::render_frame(*renderer, h.runtime());
  // This read proves that the control really changes the picture. If it were hidden or off screen,
  // the later comparison with the reference would pass without showing anything.
  const std::vector<std::uint32_t> with_hud = renderer->read_pixels();
  ASSERT_NE(with_hud, reference) << "the control must show in a normal frame";

  capture.request_screenshot();
  // The request alone is not enough: it is served by end_frame, and the sink has run by the time
  // that returns.
  capture.end_frame();
  EXPECT_EQ(saved_name.substr(saved_name.size() - 4), ".png");
  EXPECT_EQ(capture.message(), "Screenshot kept");
  int w = 0, hgt = 0;
  std::vector<std::uint32_t> png;
  ASSERT_TRUE(read_png(saved, w, hgt, png));
  EXPECT_EQ(w, 320);
  EXPECT_EQ(hgt, 180);
  EXPECT_EQ(png, reference);
  // The bytes for a thumbnail are the same picture.
  ASSERT_TRUE(read_png(capture.scene_png(), w, hgt, png));
  EXPECT_EQ(png, reference);
}

TEST_F(SceneCapture, RingFramesAreTakenBeforeTheControlsAndDownscaled) {
  const std::vector<std::uint32_t> reference = without_hud();
  std::vector<std::uint8_t> expected(160 * 90 * 3);
  // The expected bytes come from the same scaler the engine offers, so this test is about when the
  // frame is taken, not how it is averaged. The averaging has its own test against a plain
  // definition.
  engine::downscale_to_rgb(reference.data(), 320, 180, 160, 90, expected.data());
  // The ring samples by game time, so time has to move on before the draw that should add its one
  // frame.
  h.frame();
  engine::render_frame(*renderer, h.runtime());  // the normal frame, controls and all
  ASSERT_NE(capture.ring(), nullptr);
  EXPECT_EQ(capture.ring()->width(), 160);
  EXPECT_EQ(capture.ring()->height(), 90);
  ASSERT_EQ(capture.ring()->size(), 1u);
  std::vector<std::uint8_t> rgb;
  ASSERT_TRUE(capture.ring()->unpack(capture.ring()->snapshot().back(), rgb));
  EXPECT_EQ(rgb, expected);
}

// Where reading the window back is dear (a browser's canvas at device pixels), the ring draws
// its frames itself at its own size; a screenshot still has the window's full size.
TEST_F(SceneCapture, SmallRingFramesAreDrawnAtTheRingsSizeWithoutTheControls) {
  CaptureSettings settings = small_capture();
  settings.small_ring_frames = true;
  Capture small(settings);
  small.set_renderer(renderer.get());
  small.set_sink([this](const std::string& name, const std::vector<std::uint8_t>& bytes,
                        std::string& message) {
    saved_name = name;
    saved = bytes;
    message = "kept";
    return true;
  });
  std::string err;
  auto at_ring_size = engine::Renderer::create_offscreen(160, 90, &err);
  ASSERT_TRUE(at_ring_size) << err;
  // The control is hidden only for the reference draw and is back before the small capture is
  // attached. The ring then has something to leave out.
  hud->set_active(false);
  engine::attach_capture(h.runtime(), nullptr);
  // The reference is drawn at 160 x 90 rather than shrunk from 320 x 180, because averaging would
  // blend the edges of the box in a way that a direct draw does not.
  engine::render_frame(*at_ring_size, h.runtime());
  const std::vector<std::uint32_t> reference = at_ring_size->read_pixels();
  hud->set_active(true);
  std::vector<std::uint8_t> expected(160 * 90 * 3);
  // Source and target sizes are equal here, so nothing is averaged. The call only drops the alpha
  // byte and packs the pixels as three bytes each, the layout that unpack gives.
  engine::downscale_to_rgb(reference.data(), 160, 90, 160, 90, expected.data());

  engine::attach_capture(h.runtime(), &small);
  h.frame();
  engine::render_frame(*renderer, h.runtime());  // the window's frame is not read back
  // No ring yet means the window's draw took nothing. With small ring frames on, the sample is
  // made in end_frame instead, which is why the ring appears only after that call.
  EXPECT_EQ(small.ring(), nullptr);
  small.end_frame();
  ASSERT_NE(small.ring(), nullptr);
  EXPECT_EQ(small.ring()->width(), 160);
  EXPECT_EQ(small.ring()->height(), 90);
  ASSERT_EQ(small.ring()->size(), 1u);
  std::vector<std::uint8_t> rgb;
  ASSERT_TRUE(small.ring()->unpack(small.ring()->snapshot().back(), rgb));
  EXPECT_EQ(rgb, expected);

  small.request_screenshot();
  small.end_frame();
  int w = 0, hgt = 0;
  std::vector<std::uint32_t> png;
  ASSERT_TRUE(read_png(saved, w, hgt, png));
  EXPECT_EQ(w, 320);
  EXPECT_EQ(hgt, 180);
  // The local capture dies at the end of this test, so the runtime must stop pointing at it first.
  engine::attach_capture(h.runtime(), &capture);
}

// Sixty frames leave 30 samples, one for every two frames. Drawing twice per frame would give more
// if the ring counted draws instead of time.
TEST_F(SceneCapture, RingSamplesThirtyTimesASecondOnlyWhileTimeRuns) {
  for (int i = 0; i < 60; ++i) {
    h.frame();
    engine::render_frame(*renderer, h.runtime());
    engine::render_frame(*renderer, h.runtime());  // a second draw in one frame adds nothing
  }
  ASSERT_NE(capture.ring(), nullptr);
  EXPECT_EQ(capture.ring()->size(), 30u);
  // With the time scale at zero, frames and draws go on but game time stands still. The size has
  // to stay at 30, so a paused game does not push the recent action out of the ring.
  h.runtime().time().set_time_scale(0.0f);
  for (int i = 0; i < 30; ++i) {
    h.frame();
    engine::render_frame(*renderer, h.runtime());
  }
  EXPECT_EQ(capture.ring()->size(), 30u);
}

TEST(CaptureRate, ThirtyRingFramesASecondWhateverTheFrameRate) {
  struct Case {
    const char* name;
    int fps;
    std::size_t frames;    // ring frames after one second
    std::size_t distinct;  // of which drawn, not repeated
  };
  const Case cases[] = {
      {"60 Hz takes every other frame", 60, 30, 30},
      {"144 Hz", 144, 30, 30},
      {"30 Hz takes each", 30, 30, 30},
      {"20 Hz repeats every other frame", 20, 30, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One step lasts 1/fps seconds, so the loop of fps frames below covers one second in every
    // case. At 20 Hz that is 20 draws for 30 places in the ring, so ten places must repeat a
    // picture.
    Harness h(1.0f / static_cast<float>(c.fps));
    h.runtime().screen_width = 160;
    h.runtime().screen_height = 90;
    h.add_camera({0.0f, 0.0f}, 5.0f);
    std::string err;
    auto renderer = engine::Renderer::create_offscreen(160, 90, &err);
    ASSERT_TRUE(renderer) << err;
    // No renderer or sink is set on this capture: being attached while a frame is drawn is enough
    // to fill the ring.
    Capture capture;
    engine::attach_capture(h.runtime(), &capture);
    for (int i = 0; i < c.fps; ++i) {
      h.frame();
      engine::render_frame(*renderer, h.runtime());
    }
    ASSERT_NE(capture.ring(), nullptr);
    EXPECT_EQ(capture.ring()->size(), c.frames);
    // A repeated frame shares the packed data of the one before it, so counting different pointers
    // counts the frames really drawn. At 20 Hz the snapshot has 30 entries but 20 pointers.
    std::vector<const void*> seen;
    for (const auto& f : capture.ring()->snapshot())
      if (std::find(seen.begin(), seen.end(), f.packed.get()) == seen.end())
        seen.push_back(f.packed.get());
    EXPECT_EQ(seen.size(), c.distinct);
    // The capture is declared after the harness and so is destroyed first; the runtime must not
    // keep its address.
    engine::attach_capture(h.runtime(), nullptr);
  }
}

TEST(Downscale, AveragesTheSourcePixelsEachOutputPixelCovers) {
  // The sizes the ring meets (1.5 and 2 times down, a little, a lot, none) against the
  // plain definition: each output pixel is the rounded mean of the source pixels whose
  // centres lie under it.
  struct Case {
    int sw, sh, dw, dh;
  };
  // The ratios cover whole and broken steps: 90 x 30 shrinks by 4.5 across and 3 down, while 31 x
  // 17 shrinks by 1.55 across and about 1.545 down, so neighbouring output pixels there cover
  // different numbers of source pixels.
  const Case cases[] = {{30, 18, 20, 12}, {40, 20, 20, 10}, {25, 15, 20, 12},
                        {90, 30, 20, 10}, {20, 12, 20, 12}, {31, 17, 20, 11}};
  std::mt19937 rng(11);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sw) + "x" + std::to_string(c.sh) + " to " + std::to_string(c.dw) +
                 "x" + std::to_string(c.dh));
    std::vector<std::uint32_t> src(static_cast<std::size_t>(c.sw) * c.sh);
    // The lowest byte is alpha and is forced to 255. Red, green and blue sit above it, which is
    // why the sum below shifts by 24, 16 and 8.
    for (auto& p : src) p = rng() | 0xffu;
    std::vector<std::uint8_t> got(static_cast<std::size_t>(c.dw) * c.dh * 3);
    engine::downscale_to_rgb(src.data(), c.sw, c.sh, c.dw, c.dh, got.data());
    const double fx = static_cast<double>(c.sw) / c.dw, fy = static_cast<double>(c.sh) / c.dh;
    for (int y = 0; y < c.dh; ++y)
      for (int x = 0; x < c.dw; ++x) {
        // Source pixel i (centre i + 0.5) belongs to output pixel floor((i + 0.5) / f).
        int xa = c.sw, xb = 0, ya = c.sh, yb = 0;
        // At a ratio of 1.5, the centres 0.5, 1.5 and 2.5 divide to 0.33, 1 and 1.67. Output pixel
        // 0 therefore gets source pixel 0 alone, and output pixel 1 gets source pixels 1 and 2.
        // The range found is half open, from xa up to but not including xb.
        for (int i = 0; i < c.sw; ++i)
          if (static_cast<int>((i + 0.5) / fx) == x) xa = std::min(xa, i), xb = i + 1;
        for (int i = 0; i < c.sh; ++i)
          if (static_cast<int>((i + 0.5) / fy) == y) ya = std::min(ya, i), yb = i + 1;
        // An empty range would leave n at zero and make the division below invalid. No case
        // enlarges the picture, so each output pixel has at least one source pixel.
        ASSERT_LT(xa, xb);
        ASSERT_LT(ya, yb);
        for (int ch = 0; ch < 3; ++ch) {
          std::uint32_t sum = 0, n = 0;
          for (int sy = ya; sy < yb; ++sy)
            for (int sx = xa; sx < xb; ++sx, ++n)
              sum += (src[static_cast<std::size_t>(sy) * c.sw + sx] >> (24 - 8 * ch)) & 0xffu;
          // Adding half of n before the whole-number division rounds to the nearest value, with
          // halves going up: a sum of 10 over 4 pixels gives 12 / 4 = 3.
          ASSERT_EQ(got[(static_cast<std::size_t>(y) * c.dw + x) * 3 + ch], (sum + n / 2) / n)
              << x << "," << y << " channel " << ch;
        }
      }
  }
}

// w x h RGB frames: even ones flat with a moving square, odd ones noise.
std::vector<std::vector<std::uint8_t>> frame_pool(int w, int h, int n, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<std::vector<std::uint8_t>> pool;
  for (int f = 0; f < n; ++f) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 3, 90);
    if (f % 2) {
      for (auto& b : px) b = static_cast<std::uint8_t>(rng());
    } else {
      // The square is a quarter of the frame on each side and moves 3 pixels right and 1 down per
      // index, so frame 2 has it at (6, 2). Its offset wraps at half the frame, so it ends by
      // three quarters of each side and never writes outside the buffer. Blue keeps the
      // background's 90.
      for (int y = 0; y < h / 4; ++y)
        for (int x = 0; x < w / 4; ++x) {
          std::size_t i =
              (static_cast<std::size_t>(y + f % (h / 2)) * w + x + (f * 3) % (w / 2)) * 3;
          px[i] = 250;
          px[i + 1] = 40;
        }
    }
    pool.push_back(std::move(px));
  }
  return pool;
}

TEST(FrameRing, StaysUnderItsBoundThroughTenMinutesOfFrames) {
  // 853 x 480 at 30 a second for ten minutes, in the full 64 MB: noise forces the byte
  // bound, flat frames the count.
  const int w = 853, h = 480;
  // One raw frame is 853 * 480 * 3 = 1,228,320 bytes, so the budget would hold only 54 of them
  // unpacked. Reaching the limit of 240 depends on how well the flat frames pack.
  FrameRing ring(w, h, 240);
  ASSERT_EQ(ring.budget(), std::size_t{64} << 20);
  const auto pool = frame_pool(w, h, 12, 7);
  // Long runs of each kind, as play has quiet and busy stretches: ten seconds of flat
  // frames, then ten of noise.
  auto pick = [&pool](int i) -> const std::vector<std::uint8_t>& {
    // Setting the lowest bit selects a noise frame and clearing it a flat one. Frame 5 lies in a
    // flat run and takes pool entry 4; frame 306 lies in a noisy run and takes entry 7.
    const int k = i % 12;
    return pool[static_cast<std::size_t>((i / 300) % 2 ? (k | 1) : (k & ~1))];
  };
  std::size_t most = 0;
  bool hit_count = false, hit_bytes = false;
  for (int i = 0; i < 30 * 600; ++i) {
    ring.push_rgb(pick(i).data());
    // Both limits are checked after every push, because a brief overshoot that the next push cures
    // would otherwise go unseen.
    ASSERT_LE(ring.bytes(), ring.budget()) << "frame " << i;
    ASSERT_LE(ring.size(), 240u);
    most = std::max(most, ring.bytes());
    hit_count |= ring.size() == 240;
    // The byte limit counts as reached when the ring holds fewer than 240 frames and has no room
    // for another frame_bytes().
    hit_bytes |= ring.size() < 240 && ring.bytes() + ring.frame_bytes() > ring.budget();
  }
  EXPECT_TRUE(hit_count);
  EXPECT_TRUE(hit_bytes);
  // A ring that threw away far too much would also stay under its budget. This demands that it
  // really fills at least three quarters of it.
  EXPECT_GT(most, std::size_t{48} << 20);
  // The newest frame is the last one pushed.
  std::vector<std::uint8_t> rgb;
  ASSERT_TRUE(ring.unpack(ring.snapshot().back(), rgb));
  // The last index is 17999, in a noisy run, and 17999 % 12 is 11, so the newest frame must be
  // pool entry 11, bit for bit.
  EXPECT_EQ(rgb, pick(30 * 600 - 1));
}

struct DecodedClip {
  int width = 0, height = 0, frames = 0;
  std::vector<int> timestamps;      // end of each frame, ms
  std::vector<std::uint8_t> first;  // RGBA of the first frame
};

// A clip that the decoder refuses gives zero sizes and empty lists, so the caller's checks fail
// instead of crashing. WebPData only points at the bytes, which must outlive the decoder.
DecodedClip decode(const std::vector<std::uint8_t>& bytes) {
  DecodedClip out;
  WebPData data{bytes.data(), bytes.size()};
  WebPAnimDecoderOptions opt;
  WebPAnimDecoderOptionsInit(&opt);
  opt.color_mode = MODE_RGBA;
  opt.use_threads = 0;
  WebPAnimDecoder* dec = WebPAnimDecoderNew(&data, &opt);
  if (!dec) return out;
  WebPAnimInfo info;
  WebPAnimDecoderGetInfo(dec, &info);
  out.width = static_cast<int>(info.canvas_width);
  out.height = static_cast<int>(info.canvas_height);
  out.frames = static_cast<int>(info.frame_count);
  while (WebPAnimDecoderHasMoreFrames(dec)) {
    std::uint8_t* buf = nullptr;
    int ts = 0;
    if (!WebPAnimDecoderGetNext(dec, &buf, &ts)) break;
    // The buffer belongs to the decoder and is overwritten by the next frame, so the first picture
    // is copied out now. It is the whole canvas at four bytes per pixel, even if the file stores
    // only a changed part.
    if (out.timestamps.empty()) out.first.assign(buf, buf + out.width * out.height * 4);
    out.timestamps.push_back(ts);
  }
  WebPAnimDecoderDelete(dec);
  return out;
}

TEST(ClipEncoder, DecodesWithItsFramesSizeAndTiming) {
  struct Case {
    const char* name;
    int frames;
    bool noise;
    std::size_t max_bytes;
    int expect_frames;  // after the size bound halved the rate, if it had to
    int expect_fps;
  };
  const int w = 320, h = 180;
  const Case cases[] = {
      {"flat frames fit at once", 40, false, std::size_t{6} << 20, 40, 30},
      {"noise past a small bound halves the rate", 40, true, 600000, 20, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrameRing ring(w, h, 240);
    // Flat and noise frames alternate in the pool, so it is made twice as long as the clip.
    // Entries 2i or 2i + 1 then give c.frames pictures of a single kind.
    auto pool = frame_pool(w, h, c.frames * 2, 3);
    for (int i = 0; i < c.frames; ++i)
      ring.push_rgb(pool[static_cast<std::size_t>(2 * i + (c.noise ? 1 : 0))].data());
    engine::ClipSettings settings;
    settings.max_bytes = c.max_bytes;
    engine::ClipEncoder enc(ring, ring.snapshot(), settings);
    int steps = 0;
    while (enc.step()) ++steps;
    ASSERT_TRUE(enc.error().empty()) << enc.error();
    // Work is spread over at least one step per recorded frame, so a caller that takes one step
    // per game frame is not held up by the whole clip.
    EXPECT_GE(steps, c.frames);
    EXPECT_LE(enc.bytes().size(), c.max_bytes);
    EXPECT_EQ(enc.progress(), 1.0f);
    const DecodedClip d = decode(enc.bytes());
    EXPECT_EQ(d.width, w);
    EXPECT_EQ(d.height, h);
    // Halving the rate drops every other frame but keeps the length: 40 frames at 30 a second and
    // 20 at 15 both last 1.33 seconds.
    EXPECT_EQ(d.frames, c.expect_frames);
    ASSERT_EQ(static_cast<int>(d.timestamps.size()), c.expect_frames);
    // The decoder reports when a frame ends, not when it starts, so frame i is compared with the
    // time of frame i + 1.
    for (int i = 0; i < c.expect_frames; ++i)
      EXPECT_EQ(d.timestamps[static_cast<std::size_t>(i)],
                engine::clip_timestamp_ms(i + 1, c.expect_fps))
          << "frame " << i;
    if (!c.noise) {
      // Lossy, but the square's red stays red and the grey stays grey.
      ASSERT_FALSE(d.first.empty());
      // The first frame has its 80 x 45 square in the top left corner. Point (5, 5) is inside it
      // and (315, 175) is plain background, both well away from the edges that lossy coding
      // smears.
      const auto at = [&](int x, int y, int ch) { return d.first[(y * w + x) * 4 + ch]; };
      EXPECT_NEAR(at(5, 5, 0), 250, 20);
      EXPECT_NEAR(at(5, 5, 1), 40, 20);
      EXPECT_NEAR(at(w - 5, h - 5, 0), 90, 12);
      EXPECT_NEAR(at(w - 5, h - 5, 1), 90, 12);
    }
  }
}

TEST(ClipEncoder, AWorkerThreadMakesTheSameBytesAsSlices) {
  FrameRing ring(320, 180, 240);
  for (const auto& f : frame_pool(320, 180, 30, 5)) ring.push_rgb(f.data());
  engine::ClipEncoder sliced(ring, ring.snapshot());
  while (sliced.step()) {
  }
  engine::ClipEncoder threaded(ring, ring.snapshot());
  std::thread worker([&threaded] { threaded.run(); });
  // The join comes before any read of the result, so the worker has finished and its writes are
  // visible here.
  worker.join();
  // Two failed encoders would both hold empty bytes and compare equal, so success is checked
  // first.
  ASSERT_FALSE(sliced.bytes().empty()) << sliced.error();
  EXPECT_EQ(sliced.bytes(), threaded.bytes());
}

TEST(ClipEncoder, NothingRecordedIsAnErrorNotAnEmptyFile) {
  FrameRing ring(16, 16, 10);
  engine::ClipEncoder enc(ring, ring.snapshot());
  // A false step means only that there is no more to do. It is the same answer for a finished clip
  // and a failed one, so callers have to look at error() to tell them apart.
  EXPECT_FALSE(enc.step());
  EXPECT_TRUE(enc.bytes().empty());
  EXPECT_FALSE(enc.error().empty());
}

TEST(CaptureFiles, PicturesFolderFromXdgElseTheDataDirectory) {
  // The process id keeps test runs at the same time out of each other's folders.
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("ragyard_capture_" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  const std::string home = (root / "home").string();
  std::filesystem::create_directories(root / "home/.config");
  std::filesystem::create_directories(root / "cfg");
  struct Case {
    const char* name;
    const char* user_dirs;  // written to the config folder used; nullptr: none
    bool xdg_config;        // XDG_CONFIG_HOME set to root/cfg
    bool pictures_exists;   // ~/Pictures exists
    std::string expect;
  };
  const std::string data = (root / "data").string();
  const Case cases[] = {
      {"user-dirs with $HOME", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", false, false,
       home + "/Bilder/Ragyard"},
      {"user-dirs in XDG_CONFIG_HOME, absolute", "# c\nXDG_PICTURES_DIR=\"/srv/pics\"\n", true,
       false, "/srv/pics/Ragyard"},
      {"folder turned off falls back to ~/Pictures", "XDG_PICTURES_DIR=\"$HOME/\"\n", false, true,
       home + "/Pictures/Ragyard"},
      {"no user-dirs, ~/Pictures", nullptr, false, true, home + "/Pictures/Ragyard"},
      {"nothing: the data directory", nullptr, false, false, data},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with no user-dirs file and no ~/Pictures, since one left by an earlier case
    // could decide the answer for this one.
    std::filesystem::remove(root / "home/.config/user-dirs.dirs");
    std::filesystem::remove(root / "cfg/user-dirs.dirs");
    std::filesystem::remove_all(root / "home/Pictures");
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before capture_folder looks for it.
    if (c.user_dirs)
      std::ofstream(c.xdg_config ? root / "cfg/user-dirs.dirs"
                                 : root / "home/.config/user-dirs.dirs")
          << c.user_dirs;
    if (c.pictures_exists) std::filesystem::create_directories(root / "home/Pictures");
    EXPECT_EQ(
        engine::capture_folder(home, c.xdg_config ? (root / "cfg").string() : "", data).string(),
        c.expect);
  }
  EXPECT_EQ(engine::capture_folder("", "", data).string(), data);

  // The file sink makes the folder and never overwrites a capture taken in the same second.
  auto sink = engine::file_sink(root / "out" / "Ragyard");
  std::string m1, m2;
  ASSERT_TRUE(sink("shot.png", {1, 2, 3}, m1)) << m1;
  // The second call uses the same name but fewer bytes, so the sizes 3 and 2 checked below show
  // that the first file was kept and the second went to shot-2.png.
  ASSERT_TRUE(sink("shot.png", {4, 5}, m2)) << m2;
  EXPECT_NE(m1.find((root / "out/Ragyard/shot.png").string()), std::string::npos) << m1;
  EXPECT_NE(m2.find((root / "out/Ragyard/shot-2.png").string()), std::string::npos) << m2;
  EXPECT_EQ(std::filesystem::file_size(root / "out/Ragyard/shot.png"), 3u);
  EXPECT_EQ(std::filesystem::file_size(root / "out/Ragyard/shot-2.png"), 2u);
  // A plain file stands where a parent folder would be needed, so the target folder cannot be
  // made. The sink must report this through its result and message.
  std::filesystem::create_directories(root / "blocked");
  std::ofstream(root / "blocked/file") << "x";
  std::string m3;
  EXPECT_FALSE(engine::file_sink(root / "blocked/file/sub")("a.png", {1}, m3));
  EXPECT_FALSE(m3.empty());
  std::filesystem::remove_all(root);
}

}  // namespace
