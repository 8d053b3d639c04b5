/*
 * Follows sound from generated samples to the mixed output. The synth makes signals and turns them
 * into named clips, which are then played through a recorder that only notes what was asked for,
 * through audio sources in a scene, through SDL, and straight through the mixer. Starting a loop
 * gives an integer handle, which is needed to stop it again. The tests check the list of played
 * sounds for what was requested, and the mixer's voices and samples for what is really heard.
 */
#include "engine/audio/audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/audio/mixer.h"
#include "engine/audio/sdl_audio.h"
#include "engine/audio/synth.h"
#include "engine/core/scene.h"
#include "engine/runtime/runtime.h"

namespace {

using engine::AudioClip;
using engine::PlayedSound;
using engine::RecordingAudio;

// Makes a very short tone; the recorder tests look only at the name, so the sound itself does not
// matter.
AudioClip make_clip(const std::string& name) {
  return AudioClip(engine::synth::to_clip(name, engine::synth::tone(440.0f, 0.01f)));
}

TEST(RecordingAudio, RecordsClipsInOrderWithVolumes) {
  RecordingAudio a;
  a.play(make_clip("hit_soft"), 0.25f);
  a.play(make_clip("coin"), 1.0f);
  a.play(AudioClip{}, 1.0f);  // an empty clip plays nothing
  const int h = a.play_loop(make_clip("rain_loop"), 0.5f);
  a.play(make_clip("hit_soft"), 0.75f);

  // Five sounds were asked for, but the empty clip leaves no entry, so the loop is at index 2.
  ASSERT_EQ(a.played().size(), 4u);
  const std::vector<std::pair<std::string, float>> expected{
      {"hit_soft", 0.25f}, {"coin", 1.0f}, {"rain_loop", 0.5f}, {"hit_soft", 0.75f}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(a.played()[i].clip, expected[i].first) << i;
    EXPECT_FLOAT_EQ(a.played()[i].volume, expected[i].second) << i;
  }
  EXPECT_TRUE(a.played()[2].loop);
  EXPECT_FALSE(a.played()[3].loop);

  EXPECT_EQ(a.active_loops(), 1);
  a.stop_loop(h);
  EXPECT_EQ(a.active_loops(), 0);
  a.stop_loop(h + 100);  // an unknown handle changes nothing
  EXPECT_EQ(a.active_loops(), 0);
  // An empty clip starts no loop, and -1 says that there is no handle to stop.
  EXPECT_EQ(a.play_loop(AudioClip{}, 1.0f), -1);
}

TEST(AudioSource, OneShotsScaleByTheSourceVolumeAndLoopsStartAndStop) {
  engine::Runtime rt;
  // Declared after the runtime, so it is destroyed first and never outlives what it refers to.
  engine::Runtime::Bind bind(rt);
  // Casting to a reference throws if the runtime uses another kind of audio, which ends the test
  // before anything is read through a wrong type.
  auto& rec = dynamic_cast<RecordingAudio&>(rt.audio());
  rt.register_scene(0, [](engine::Scene&) {});
  rt.load_scene(0);
  engine::Object& o = rt.scene().create_object("music");
  auto& src = o.add_component<engine::AudioSource>();
  src.volume = 0.5f;
  src.play_one_shot(make_clip("sword"), 0.8f);
  src.play_one_shot(make_clip("gun"));
  src.play_one_shot(AudioClip{});

  src.clip = make_clip("wind_loop");
  src.loop = true;
  src.play();
  EXPECT_TRUE(src.is_playing());
  src.play();  // restarting does not pile up loops
  EXPECT_EQ(rec.active_loops(), 1);
  src.stop();
  EXPECT_FALSE(src.is_playing());
  EXPECT_EQ(rec.active_loops(), 0);

  src.play();
  o.set_active(false);  // a disabled source stops its loop
  EXPECT_EQ(rec.active_loops(), 0);

  // A lower bound, because each play() of the loop may add an entry of its own after the first
  // three.
  ASSERT_GE(rec.played().size(), 3u);
  EXPECT_EQ(rec.played()[0].clip, "sword");
  // The source's volume is multiplied by that of the shot: 0.5 * 0.8 = 0.4. The gun is played
  // without a volume and so gets the source's 0.5.
  EXPECT_FLOAT_EQ(rec.played()[0].volume, 0.4f);
  EXPECT_EQ(rec.played()[1].clip, "gun");
  EXPECT_FLOAT_EQ(rec.played()[1].volume, 0.5f);
  EXPECT_EQ(rec.played()[2].clip, "wind_loop");
}

// A scene's background music starts with the scene, and only the sources asked to; one whose
// object starts hidden plays once it is shown.
TEST(AudioSource, PlayOnStartPlaysWhenTheSourceStarts) {
  engine::Runtime rt;
  engine::Runtime::Bind bind(rt);
  auto& rec = dynamic_cast<RecordingAudio&>(rt.audio());
  // Filled in by the scene function during load_scene; the sources themselves belong to the
  // scene's objects.
  engine::AudioSource* music = nullptr;
  engine::AudioSource* quiet = nullptr;
  engine::AudioSource* later = nullptr;
  rt.register_scene(0, [&](engine::Scene& scene) {
    auto add = [&scene](const char* name, bool on_start) {
      auto& src = scene.create_object(name).add_component<engine::AudioSource>();
      src.clip = make_clip(name);
      src.loop = true;
      src.category = engine::SoundCategory::Music;
      src.play_on_start = on_start;
      return &src;
    };
    music = add("music_loop", true);
    quiet = add("calm_loop", false);
    later = add("wind_loop", true);
    // Hidden before its first frame, so it must not start yet although it asks to play on start.
    later->object().set_active(false);
  });
  rt.load_scene(0);
  EXPECT_FALSE(music->is_playing()) << "nothing plays before the scene's first frame";
  rt.run_frame(0.02f, 0.02f);
  EXPECT_TRUE(music->is_playing());
  EXPECT_FALSE(quiet->is_playing());
  EXPECT_FALSE(later->is_playing());
  // One entry after the first frame: the quiet source did not ask to play, and the hidden one has
  // to wait.
  ASSERT_EQ(rec.played().size(), 1u);
  EXPECT_EQ(rec.played()[0].clip, "music_loop");
  EXPECT_TRUE(rec.played()[0].loop);

  later->object().set_active(true);
  rt.run_frame(0.02f, 0.02f);
  EXPECT_TRUE(later->is_playing());
  rt.run_frame(0.02f, 0.02f);
  EXPECT_EQ(rec.active_loops(), 2) << "a source starts once, so its loop is not started again";
}

TEST(ClipLibrary, FindsRegisteredClipsByName) {
  engine::register_clip(engine::synth::to_clip("test_clip_a", engine::synth::tone(300, 0.02f)));
  EXPECT_EQ(engine::find_clip("test_clip_a").name(), "test_clip_a");
  EXPECT_TRUE(engine::find_clip("no such clip").empty());
  EXPECT_EQ(engine::find_clip("no such clip").name(), "");
  // A new clip under the same name replaces the old one.
  auto before = engine::find_clip("test_clip_a");
  // The handle fetched earlier must differ from the new one although both have the same name, so
  // clips are not compared by name alone.
  engine::register_clip(engine::synth::to_clip("test_clip_a", engine::synth::tone(600, 0.02f)));
  EXPECT_FALSE(engine::find_clip("test_clip_a") == before);
}

TEST(Synth, ShapesHaveTheAskedLengthAndStayInRange) {
  using namespace engine::synth;
  // Half a second at the default rate of 44100 samples a second is 22050 samples; a negative
  // length gives an empty signal.
  EXPECT_EQ(tone(440, 0.5f).size(), 22050u);
  EXPECT_EQ(tone(440, -1.0f).size(), 0u);
  EXPECT_EQ(noise(0.1f, 5), noise(0.1f, 5));  // seeded: repeatable
  EXPECT_NE(noise(0.1f, 5), noise(0.1f, 6));

  // A 441 Hz sine crosses zero upwards 441 times a second.
  const Signal s = tone(441.0f, 1.0f);
  // Each sample is compared with the one before it, so a crossing right at the start or end can be
  // missed. The tolerance of one allows for that.
  int ups = 0;
  for (std::size_t i = 1; i < s.size(); ++i)
    if (s[i - 1] < 0.0f && s[i] >= 0.0f) ++ups;
  EXPECT_NEAR(ups, 441, 1);

  Signal e = tone(200, 0.5f, Wave::Square);
  // A square wave has the same magnitude throughout, so its absolute value shows the envelope
  // directly. The point at 0.25 s lies after the first two stages of 0.1 s each and before the
  // last one, where the level holds at 0.5.
  envelope(e, {0.1f, 0.1f, 0.5f, 0.1f});
  EXPECT_FLOAT_EQ(std::fabs(e[0]), 0.0f);                      // starts silent
  EXPECT_NEAR(std::fabs(e[samples_for(0.25f)]), 0.5f, 1e-3f);  // sustain level
  EXPECT_LT(std::fabs(e.back()), 0.01f);                       // released

  // Values beyond full scale are held at 32767 either way, and 0.5 becomes 16383.5, rounded to
  // 16384. NaN needs its own handling and becomes silence, since converting it to an integer is
  // undefined in C++.
  auto clip = to_clip("c", {2.0f, -2.0f, 0.5f, NAN});
  ASSERT_EQ(clip->samples.size(), 4u);
  EXPECT_EQ(clip->samples[0], 32767);
  EXPECT_EQ(clip->samples[1], -32767);
  EXPECT_EQ(clip->samples[2], 16384);
  EXPECT_EQ(clip->samples[3], 0);
}

// SDL's dummy driver stands in for a sound card, so the mixer path runs anywhere.
class SdlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The text is copied at once, because the pointer from getenv may stop being valid when the
    // tests call setenv.
    const char* old = std::getenv("SDL_AUDIODRIVER");
    had_ = old != nullptr;
    if (old) old_ = old;
  }
  // Puts the variable back as it was, so the driver chosen here does not leak into later tests.
  void TearDown() override {
    if (had_)
      ::setenv("SDL_AUDIODRIVER", old_.c_str(), 1);
    else
      ::unsetenv("SDL_AUDIODRIVER");
  }
  // Tells a variable that was not set from one set to an empty text; the first has to be removed
  // again, not set to nothing.
  bool had_ = false;
  std::string old_;
};

TEST_F(SdlAudioTest, PlaysOneShotsAndLoopsAndRecordsThem) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string error;
  auto audio = engine::create_sdl_audio(&error);
  ASSERT_NE(audio, nullptr) << error;
  // Clips at the mixer's rate and at another one (converted on first play).
  auto a = AudioClip(engine::synth::to_clip("a", engine::synth::tone(440, 0.05f)));
  auto b = AudioClip(engine::synth::to_clip(
      "b", engine::synth::tone(440, 0.05f, engine::synth::Wave::Sine, 22050), 22050));
  audio->play(a, 0.3f);
  audio->play(b, 2.0f);
  audio->play(a, 0.6f);  // cached chunk
  const int loop = audio->play_loop(b, 0.5f);
  EXPECT_GE(loop, 0);
  audio->stop_loop(loop);
  audio->stop_loop(loop);  // twice is harmless
  audio->stop_loop(12345);
  for (int i = 0; i < 40; ++i) audio->play(a, 1.0f);  // more than the mixer's voices
  // Four plays and then forty more make 44. A sound is recorded even when the mixer has no voice
  // left for it.
  ASSERT_EQ(audio->played().size(), 44u);
  EXPECT_EQ(audio->played()[1].clip, "b");
  EXPECT_FLOAT_EQ(audio->played()[2].volume, 0.6f);
  EXPECT_TRUE(audio->played()[3].loop);
  // Short clips may end while the test runs, so only the upper limit can be relied on.
  EXPECT_LE(static_cast<engine::SdlAudio*>(audio.get())->active_voices(),
            engine::Mixer::kMaxVoices);
  // A long session keeps only the latest plays, not one entry per sound since start.
  for (int i = 0; i < 5000; ++i) audio->play(b, 0.1f);
  // After 5000 more plays the list stands at its limit, and its last entry is the newest sound.
  EXPECT_EQ(audio->played().size(), engine::Audio::kMaxPlayed);
  EXPECT_EQ(audio->played().back().clip, "b");
  audio.reset();  // closes the device; a second open works again
  EXPECT_NE(engine::create_sdl_audio(&error), nullptr) << error;
}

TEST_F(SdlAudioTest, NoDeviceGivesNullAndAReason) {
  ::setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  std::string error;
  // A driver name SDL does not know makes opening fail, which must come back as null with a reason
  // rather than as an exception.
  EXPECT_EQ(engine::create_sdl_audio(&error), nullptr);
  EXPECT_FALSE(error.empty());
}

// The hardest wall impact: every limb of a ragdoll strikes within a few milliseconds, each
// playing a loud thud, with splats and the ground sound on top.
TEST(Mixer, ManyLoudSoundsAtOnceAreLimitedNotClipped) {
  using namespace engine::synth;
  // Normalising comes last, as mixing in noise and applying the decay both change the peak. That
  // fixes the thud's peak at 0.85, the figure used for raw_peak below.
  Signal thud = tone(60.0f, 0.3f, Wave::Square);
  mix_into(thud, noise_burst(0.3f, 12.0f, 3), 0.8f);
  exp_decay(thud, 9.0f);
  normalise(thud, 0.85f);
  auto hit = to_clip("hit_hard", thud);
  Signal wet = noise_burst(0.2f, 20.0f, 5);
  normalise(wet, 0.75f);
  auto splat = to_clip("splat", wet);

  engine::Mixer m(44100, 2);
  // One second of stereo sound with left and right interleaved, so frame n starts at index 2 * n.
  std::vector<std::int16_t> out(2 * 44100);
  std::vector<std::int16_t> block(2 * 64);
  int played = 0;
  int frame = 0;
  float raw_peak = 0.0f;
  // 13 segments, two splats and the ground sound, started over the first 20 ms.
  for (int k = 0; k < 16; ++k) {
    // Rounds 0 to 12 play the thud at 0.8, rounds 13 and 14 the splat at 0.35, and round 15 the
    // thud at full volume.
    const auto& clip = k < 13 || k == 15 ? hit : splat;
    const float volume = k == 15 ? 1.0f : k < 13 ? 0.8f : 0.35f;
    played += m.play(clip, volume) ? 1 : 0;
    raw_peak += volume * engine::Mixer::kHeadroom * 0.85f;
    // Mixing 64 frames after each start staggers the sounds: the last one begins 15 * 64 = 960
    // frames, about 22 ms, after the first, while the earlier ones still ring.
    m.mix(block.data(), 64);
    std::copy(block.begin(), block.end(), out.begin() + 2 * frame);
    frame += 64;
  }
  EXPECT_EQ(played, 16);
  EXPECT_GT(raw_peak, 2.0f) << "summed as they are, these sounds would clip";
  // Fills the rest of the second, 44100 - 1024 = 43076 frames, right behind the blocks already
  // copied.
  m.mix(out.data() + 2 * frame, 44100 - frame);

  int clipped = 0;
  int peak = 0;
  for (std::int16_t s : out) {
    // A sample at full scale counts as clipped, since the limiter must hold the peak under its
    // lower ceiling.
    if (s >= 32767 || s <= -32767) ++clipped;
    peak = std::max(peak, std::abs(static_cast<int>(s)));
  }
  EXPECT_EQ(clipped, 0);
  EXPECT_GT(peak, 20000) << "limited, but still a loud hit";
  // The extra 1 leaves room for rounding to whole samples.
  EXPECT_LE(peak, static_cast<int>(engine::Mixer::kCeiling * 32767.0f) + 1);
  EXPECT_EQ(m.active_voices(), 0) << "one-shots end with their clip";
  // After the hit the limiter lets go again.
  std::vector<std::int16_t> later(2 * 44100);
  // A second of silence gives the limiter time to bring its gain back to 1. Without that, one loud
  // hit would leave later sounds too quiet.
  m.mix(later.data(), 44100);
  EXPECT_NEAR(m.limiter_gain(), 1.0f, 1e-3f);
}

TEST(Mixer, OneClipPlaysAtItsVolumeWithHeadroomAndLoopsUntilStopped) {
  auto clip = std::make_shared<engine::ClipData>();
  // A constant level makes the expected output one plain product of sample, volume and headroom.
  clip->samples.assign(100, 10000);
  clip->sample_rate = 22050;  // half the device rate: each sample lasts two frames
  engine::Mixer m(44100, 1);
  ASSERT_TRUE(m.play(clip, 0.5f));
  std::vector<std::int16_t> out(300);
  m.mix(out.data(), 300);
  // Frames 10 and 197 lie near the two ends of the clip's 200 frames, so the level has to hold
  // over its whole length.
  EXPECT_NEAR(out[10], 10000 * 0.5 * engine::Mixer::kHeadroom, 2.0);
  EXPECT_NEAR(out[197], 10000 * 0.5 * engine::Mixer::kHeadroom, 2.0);
  EXPECT_EQ(out[250], 0) << "the clip is over after 200 frames";

  const int loop = m.play_loop(clip, 1.0f);
  ASSERT_GE(loop, 0);
  m.mix(out.data(), 300);
  // Frame 299 lies past the 200 frames of one pass, so only a clip that starts over can still
  // sound there.
  EXPECT_NEAR(out[299], 10000 * engine::Mixer::kHeadroom, 2.0);
  m.stop_loop(loop);
  // Stopping frees the voice at once, with no mix in between. The loop that fills every voice
  // below relies on this.
  EXPECT_EQ(m.active_voices(), 0);
  EXPECT_FALSE(m.play(nullptr, 1.0f));
  for (int i = 0; i < engine::Mixer::kMaxVoices; ++i) ASSERT_TRUE(m.play(clip, 0.1f));
  EXPECT_FALSE(m.play(clip, 0.1f)) << "every voice is busy";
}

}  // namespace
