/*
 * Holds each setting as an int in an array indexed by Key and checks it against one static table
 * of store keys, ranges and defaults. load() fills the array through a reader callback, set()
 * changes one value and reports it to the writer and then the listener, and the other getters
 * derive gains, scales and words from the stored ints. Both load() and set() raise the version
 * before calling the listener.
 */
#include "engine/core/settings.h"

#include <algorithm>

#include "engine/core/dump_fields.h"
#include "engine/core/log.h"
#include "engine/core/stage.h"

namespace engine {

const std::array<Settings::Entry, Settings::kCount>& Settings::entries() {
  // Rows must stand in the order of Key, since the index is the only link between a key and its
  // row.
  static const std::array<Entry, kCount> list = {{
      {"settings.music_volume", "music_volume", 0, 100, 70},
      {"settings.effects_volume", "effects_volume", 0, 100, 100},
      {"settings.mute", "mute", 0, 1, 0},
      {"settings.blood", "blood", 0, 2, 0},
      {"settings.flashes", "flashes", 0, 1, 0},
      {"settings.left_handed", "left_handed", 0, 1, 0},
      {"settings.control_size", "control_size", 0, 1, 0},
  }};
  return list;
}

std::array<int, Settings::kCount> Settings::defaults() {
  std::array<int, kCount> v{};
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = entries()[i].fallback;
  return v;
}

int Settings::get(Key k) const {
  if (k < 0 || k >= kCount) return 0;
  return values_[static_cast<std::size_t>(k)];
}

void Settings::set(Key k, int value) {
  if (k < 0 || k >= kCount) return;
  const Entry& e = entries()[static_cast<std::size_t>(k)];
  value = std::clamp(value, e.min, e.max);
  int& slot = values_[static_cast<std::size_t>(k)];
  // Compared after clamping: with 100 stored, set(MusicVolume, 150) is no change, so there is no
  // version bump, write or callback.
  if (slot == value) return;
  slot = value;
  ++version_;
  if (writer) writer(e.key, value);
  if (changed) changed();
}

void Settings::load(const std::function<std::optional<int>(const std::string&)>& read, Log& log) {
  std::array<std::optional<int>, kCount> stored;
  bool any = false;
  for (std::size_t i = 0; i < stored.size(); ++i) {
    stored[i] = read ? read(entries()[i].key) : std::nullopt;
    any = any || stored[i].has_value();
  }
  // A second pass, because a missing setting is worth a warning only if some other one was stored.
  for (std::size_t i = 0; i < stored.size(); ++i) {
    const Entry& e = entries()[i];
    int v = e.fallback;
    // An out-of-range value is replaced, not clamped: a stored music volume of 150 becomes 70,
    // where set() would make it 100.
    if (stored[i] && *stored[i] >= e.min && *stored[i] <= e.max) {
      v = *stored[i];
    } else if (stored[i]) {
      log.write(LogLevel::Warning, detail::concat("setting ", e.key, " = ", *stored[i],
                                                  " is out of range; using ", e.fallback));
    } else if (any) {
      log.write(LogLevel::Warning,
                detail::concat("setting ", e.key, " is missing; using ", e.fallback));
    }
    values_[i] = v;
  }
  // Happens once per load, even if no value differs. The writer is not called, so defaults chosen
  // here do not reach the store.
  ++version_;
  if (changed) changed();
}

float Settings::volume(SoundCategory c) const {
  if (muted()) return 0.0f;
  const int v = c == SoundCategory::Music ? music_volume() : effects_volume();
  return static_cast<float>(v) / 100.0f;
}

float Settings::control_scale() const {
  return control_size() == ControlSize::Large ? kLargeControls : 1.0f;
}

std::string_view Settings::word(Key k, int value) {
  static constexpr std::string_view blood[] = {"full", "less", "off"};
  static constexpr std::string_view flashes[] = {"full", "reduced"};
  static constexpr std::string_view size[] = {"normal", "large"};
  if (value < 0) return {};
  const auto v = static_cast<std::size_t>(value);
  if (k == Blood && v < 3) return blood[v];
  if (k == Flashes && v < 2) return flashes[v];
  if (k == Controls && v < 2) return size[v];
  return {};
}

void Settings::dump_fields(DumpFields& out) const {
  for (std::size_t i = 0; i < values_.size(); ++i) {
    const auto k = static_cast<Key>(i);
    const std::string_view w = word(k, values_[i]);
    // An empty word means the setting has no names for its values: music volume 70 falls through
    // and dumps as a number.
    if (!w.empty())
      out.field(entries()[i].name, w);
    else if (k == Mute || k == LeftHanded)
      out.field(entries()[i].name, values_[i] != 0);
    else
      out.field(entries()[i].name, values_[i]);
  }
}

Settings& settings() {
  return Stage::checked().settings;
}

}  // namespace engine
