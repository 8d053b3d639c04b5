// What capture costs in play: one ring frame taken from a 1280x720 frame of the sandbox
// (read back, area-downscaled to 853x480 and LZ4-packed), and the eight seconds of a replay
// encoded to an animated WebP. Counters give the ring's bytes and the clip's size.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/scenes.h"
#include "engine/app/host.h"
#include "engine/app/replay.h"
#include "engine/capture/capture.h"
#include "engine/render/renderer.h"
#include "engine/runtime/frontend.h"
#include "engine/runtime/runtime.h"

namespace {

// Nine seconds of the capture replay (a blast among ragdolls) drawn at 1280x720 with its
// controls, the ring filled as a window fills it.
struct Recorded {
  engine::Runtime rt;
  std::unique_ptr<engine::Renderer> renderer;
  engine::Capture capture;
  std::vector<std::uint32_t> last_frame;

  Recorded() {
    std::vector<engine::ReplayEvent> events;
    std::string error;
    engine::load_replay(
        std::filesystem::path(RAGYARD_SOURCE_DIR) / "content/replays/capture_clip.replay", events,
        error);
    content::register_scenes(rt);
    rt.load_scene(1);
    renderer = engine::Renderer::create_offscreen(1280, 720, &error);
    capture.set_renderer(renderer.get());
    engine::attach_capture(rt, &capture);
    engine::Options opt;
    opt.headless = true;
    opt.frames = 540;  // just before the replay presses the clip button
    engine::HostFrontend fe;
    fe.end_frame = [this](engine::Runtime& r) { engine::render_frame(*renderer, r); };
    engine::Host host(rt, opt, std::move(events), fe);
    host.run();
    last_frame = renderer->read_pixels();
  }
  ~Recorded() { engine::attach_capture(rt, nullptr); }
};

Recorded& recorded() {
  static Recorded r;
  return r;
}

void BM_CaptureRingFrame(benchmark::State& state) {
  Recorded& r = recorded();
  engine::FrameRing ring(853, 480, 240);
  std::vector<std::uint8_t> rgb(ring.frame_bytes());
  for (auto _ : state) {
    engine::downscale_to_rgb(r.last_frame.data(), 1280, 720, 853, 480, rgb.data());
    ring.push_rgb(rgb.data());
    benchmark::DoNotOptimize(ring.bytes());
  }
  state.counters["frame_KB"] =
      static_cast<double>(ring.bytes()) / 1024.0 / static_cast<double>(ring.size());
}
BENCHMARK(BM_CaptureRingFrame)->Unit(benchmark::kMillisecond);

// The two halves of a ring frame.
void BM_CaptureDownscale(benchmark::State& state) {
  Recorded& r = recorded();
  std::vector<std::uint8_t> rgb(853 * 480 * 3);
  for (auto _ : state) {
    engine::downscale_to_rgb(r.last_frame.data(), 1280, 720, 853, 480, rgb.data());
    benchmark::DoNotOptimize(rgb.data());
  }
}
BENCHMARK(BM_CaptureDownscale)->Unit(benchmark::kMillisecond);

void BM_CapturePack(benchmark::State& state) {
  Recorded& r = recorded();
  engine::FrameRing ring(853, 480, 240);
  std::vector<std::uint8_t> rgb(ring.frame_bytes());
  engine::downscale_to_rgb(r.last_frame.data(), 1280, 720, 853, 480, rgb.data());
  for (auto _ : state) {
    ring.push_rgb(rgb.data());
    benchmark::DoNotOptimize(ring.bytes());
  }
}
BENCHMARK(BM_CapturePack)->Unit(benchmark::kMillisecond);

void BM_CaptureReadBack(benchmark::State& state) {
  Recorded& r = recorded();
  for (auto _ : state) benchmark::DoNotOptimize(r.renderer->read_pixels());
}
BENCHMARK(BM_CaptureReadBack)->Unit(benchmark::kMillisecond);

void BM_CaptureClipEncode(benchmark::State& state) {
  Recorded& r = recorded();
  const engine::FrameRing& ring = *r.capture.ring();
  std::size_t bytes = 0;
  for (auto _ : state) {
    engine::ClipEncoder enc(ring, ring.snapshot());
    enc.run();
    bytes = enc.bytes().size();
  }
  state.counters["ring_frames"] = static_cast<double>(ring.size());
  state.counters["ring_MB"] = static_cast<double>(ring.bytes()) / (1024.0 * 1024.0);
  state.counters["clip_KB"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_CaptureClipEncode)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

}  // namespace
