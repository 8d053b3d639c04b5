#pragma once
// The player's settings: volumes, blood, flashes, layout and control size. Every reader asks
// here at the moment it needs a value, so a change shows at once; the runtime loads them from
// the store and writes each change through.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class DumpFields;
class Log;

/// How much blood the game shows: all of it, fewer and smaller splats, or none.
enum class BloodLevel { Full = 0, Less = 1, Off = 2 };
/// Flashes of fire and blasts at full strength, or fainter and shorter.
enum class FlashLevel { Full = 0, Reduced = 1 };
/// Size of the screen controls (Large scales them by Settings::kLargeControls).
enum class ControlSize { Normal = 0, Large = 1 };
/// What a sound source plays, for its volume.
enum class SoundCategory { Effects, Music };

/// The player's settings of one runtime, each an int kept in its range.
class Settings {
 public:
  /// One stored setting: its store key, range and default.
  enum Key { MusicVolume, EffectsVolume, Mute, Blood, Flashes, LeftHanded, Controls, kCount };
  /// Store key, dump name, range and default of one setting.
  struct Entry {
    const char* key;   // store key, under the settings. prefix
    const char* name;  // dump name
    /// Smallest, largest and default value.
    int min, max, fallback;
  };
  /// Every setting's entry, indexed by Key.
  static const std::array<Entry, kCount>& entries();

  /// Large controls are this much bigger than normal ones.
  static constexpr float kLargeControls = 1.25f;

  /// The value, always in the setting's range.
  [[nodiscard]] int get(Key k) const;
  /// Clamps into range, writes through and tells the listener when the value changed.
  void set(Key k, int value);
  /// Reads every setting; a missing or out-of-range value takes its default with one log
  /// line (missing ones are quiet on a first run, when no setting is stored at all).
  void load(const std::function<std::optional<int>(const std::string&)>& read, Log& log);

  /// Music volume, 0 to 100.
  [[nodiscard]] int music_volume() const { return get(MusicVolume); }
  /// Effects volume, 0 to 100.
  [[nodiscard]] int effects_volume() const { return get(EffectsVolume); }
  /// True when every sound is silent.
  [[nodiscard]] bool muted() const { return get(Mute) != 0; }
  /// The blood setting as a level.
  [[nodiscard]] BloodLevel blood() const { return static_cast<BloodLevel>(get(Blood)); }
  /// The flash setting as a level.
  [[nodiscard]] FlashLevel flashes() const { return static_cast<FlashLevel>(get(Flashes)); }
  /// True when the screen controls are mirrored for the left hand.
  [[nodiscard]] bool left_handed() const { return get(LeftHanded) != 0; }
  /// The control-size setting.
  [[nodiscard]] ControlSize control_size() const { return static_cast<ControlSize>(get(Controls)); }

  /// Gain 0..1 of a category, mute included.
  [[nodiscard]] float volume(SoundCategory c) const;
  /// 1 for normal controls, kLargeControls for large ones.
  [[nodiscard]] float control_scale() const;
  /// True when flashes are to be fainter and shorter.
  [[nodiscard]] bool flashes_reduced() const { return flashes() == FlashLevel::Reduced; }
  /// Bumped on every change (readers that keep derived state compare it).
  [[nodiscard]] std::uint64_t version() const { return version_; }

  /// The settings under their dump names; blood, flashes and control size as words.
  void dump_fields(DumpFields& out) const;
  /// The word a value of an enumerated setting dumps as ("full", "less", "off", ...), or
  /// empty for numeric ones.
  [[nodiscard]] static std::string_view word(Key k, int value);

  /// Where a change is written (the store); unset in tests that keep settings in memory.
  std::function<void(const std::string& key, int value)> writer;
  /// Called after a change has been stored (the audio retunes its loops).
  std::function<void()> changed;

 private:
  std::array<int, kCount> values_ = defaults();
  std::uint64_t version_ = 0;
  static std::array<int, kCount> defaults();
};

/// The current stage's settings (defaults with no runtime alive).
Settings& settings();

}  // namespace engine
