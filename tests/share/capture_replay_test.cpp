// The capture buttons in the headless game: a replay presses the clip and the screenshot
// buttons and checks the toast and the ring through its dumps; the game run headless with
// --clip makes the same bytes on every run.
#include <gtest/gtest.h>
#include <webp/demux.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/replay_fixture.h"
#include "engine/capture/capture.h"
#include "engine/render/renderer.h"

using nlohmann::json;

namespace {

struct Saved {
  std::string name;
  std::vector<std::uint8_t> bytes;
};

class CaptureReplay : public testing_support::ReplayFixture {
 protected:
  struct Run {
    std::vector<Saved> saved;           // what the buttons saved, in order
    std::vector<std::uint8_t> at_exit;  // --clip's bytes
  };

  // Plays the replay in scene 1 with a capture drawn headless at 853 x 480.
  Run play_with_capture(const std::string& name) {
    Run run;
    std::vector<engine::ReplayEvent> events = testing_support::replay_events(name, dir);
    engine::testing::Harness h;
    testing_support::open_scene(h, 1);
    engine::CaptureSettings settings;
    settings.worker_thread = false;
    settings.slice_seconds = 0.0;  // one frame a slice, whatever the machine
    engine::Capture capture(settings);
    std::string error;
    auto renderer = engine::Renderer::create_offscreen(853, 480, &error);
    EXPECT_TRUE(renderer) << error;
    capture.set_renderer(renderer.get());
    capture.draws_own_frames = true;
    capture.set_sink([&run](const std::string& file, const std::vector<std::uint8_t>& bytes,
                            std::string& message) {
      run.saved.push_back({file, bytes});
      message = "saved to /pictures/" + file;
      return true;
    });
    engine::attach_capture(h.runtime(), &capture);
    engine::HostFrontend fe;
    fe.end_frame = [&capture](engine::Runtime&) { capture.end_frame(); };
    testing_support::run_headless(h, std::move(events), std::move(fe));
    run.at_exit = capture.encode_clip_now(error);
    EXPECT_FALSE(run.at_exit.empty()) << error;
    engine::attach_capture(h.runtime(), nullptr);
    return run;
  }

  static json bar(const json& d) {
    const json* o = object(d, "capture_bar");
    return o ? (*o)["fields"]["capture_bar"] : json();
  }
};

struct Clip {
  int width = 0, height = 0, frames = 0, end_ms = 0;
};

Clip read_clip(const std::vector<std::uint8_t>& bytes) {
  Clip c;
  WebPData data{bytes.data(), bytes.size()};
  WebPAnimDecoderOptions opt;
  WebPAnimDecoderOptionsInit(&opt);
  WebPAnimDecoder* dec = WebPAnimDecoderNew(&data, &opt);
  if (!dec) return c;
  WebPAnimInfo info;
  WebPAnimDecoderGetInfo(dec, &info);
  c.width = static_cast<int>(info.canvas_width);
  c.height = static_cast<int>(info.canvas_height);
  c.frames = static_cast<int>(info.frame_count);
  std::uint8_t* buf = nullptr;
  while (WebPAnimDecoderHasMoreFrames(dec) && WebPAnimDecoderGetNext(dec, &buf, &c.end_ms)) {
  }
  WebPAnimDecoderDelete(dec);
  return c;
}

TEST_F(CaptureReplay, ButtonsSaveAClipThenAScreenshotAndSaySo) {
  const Run run = play_with_capture("capture_clip");

  const json saving_dump = dump("capture_clip_saving.json");
  const json saving = bar(saving_dump);
  EXPECT_EQ(saving["busy"], true);
  EXPECT_GT(saving["progress"].get<double>(), 0.0);
  EXPECT_LT(saving["progress"].get<double>(), 1.0);
  const json* ring = object(saving_dump, "Canvas/SaveClip/ClipProgress");
  ASSERT_NE(ring, nullptr);
  EXPECT_EQ((*ring)["active"], true);

  const json saved = bar(dump("capture_clip_saved.json"));
  EXPECT_EQ(saved["busy"], false);
  const std::string toast = saved["toast"];
  EXPECT_EQ(toast.rfind("Clip saved to /pictures/ragyard-", 0), 0u) << toast;
  EXPECT_EQ(bar(dump("capture_clip_shot.json"))["toast"].get<std::string>().rfind(
                "Screenshot saved to /pictures/ragyard-", 0),
            0u);

  ASSERT_EQ(run.saved.size(), 2u);
  EXPECT_EQ(run.saved[0].name.substr(run.saved[0].name.size() - 5), ".webp");
  EXPECT_EQ(run.saved[1].name.substr(run.saved[1].name.size() - 4), ".png");
  // The clip pressed at 9 s holds the 8 s before it, at full size and under 6 MB.
  const Clip c = read_clip(run.saved[0].bytes);
  EXPECT_EQ(c.width, 853);
  EXPECT_EQ(c.height, 480);
  EXPECT_GT(c.frames, 100);
  EXPECT_EQ(c.end_ms, 8000);
  EXPECT_LE(run.saved[0].bytes.size(), std::size_t{6} << 20);
}

// Runs the game headless through the replay with --clip, HOME in `dir` (no pictures folder,
// so the buttons save into the data directory); false when it did not exit cleanly.
bool run_game(const std::filesystem::path& dir, const std::string& replay) {
  std::filesystem::create_directories(dir / "home");
  const std::string cmd =
      "cd '" + dir.string() + "' && HOME='" + (dir / "home").string() +
      "' XDG_CONFIG_HOME= '" RAGYARD_APP "' --headless --scene 1 --replay '" +
      (std::filesystem::path(RAGYARD_SOURCE_DIR) / "content/replays" / (replay + ".replay"))
          .string() +
      "' --data-dir data --clip clip.webp >log.txt 2>&1";
  return std::system(cmd.c_str()) == 0;
}

std::vector<std::uint8_t> read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string text(const std::vector<std::uint8_t>& b) {
  return {b.begin(), b.end()};
}

// The clip the button saved in a run's data directory.
std::vector<std::uint8_t> button_clip(const std::filesystem::path& dir) {
  for (const auto& e : std::filesystem::directory_iterator(dir / "data"))
    if (e.path().extension() == ".webp") return read_file(e.path());
  return {};
}

TEST_F(CaptureReplay, AClipOfAReplayIsTheSameBytesOnEveryRun) {
  ASSERT_TRUE(run_game(dir / "a", "capture_clip")) << text(read_file(dir / "a/log.txt"));
  ASSERT_TRUE(run_game(dir / "b", "capture_clip"));
  const std::vector<std::uint8_t> clip = read_file(dir / "a/clip.webp");
  ASSERT_FALSE(clip.empty());
  EXPECT_EQ(clip, read_file(dir / "b/clip.webp")) << "--clip's file";
  const Clip c = read_clip(clip);
  EXPECT_EQ(c.width, 853);
  EXPECT_EQ(c.height, 480);
  EXPECT_EQ(c.end_ms, 8000);
  const std::vector<std::uint8_t> pressed = button_clip(dir / "a");
  ASSERT_FALSE(pressed.empty());
  EXPECT_EQ(pressed, button_clip(dir / "b")) << "the button's clip";
  EXPECT_NE(pressed, clip) << "two different stretches of play";
}

}  // namespace
