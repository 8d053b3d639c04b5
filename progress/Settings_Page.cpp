/*
 * Turns button presses into changes of the shared engine settings and writes the captions from
 * what the settings then hold. Step_Volume and Next_Value set a value and refresh at once. For
 * changes made elsewhere, update compares the settings' version with the one last shown and
 * rewrites the captions only when they differ. The page keeps no setting values of its own.
 */
#include "progress/Settings_Page.h"

#include <string>

#include "engine/core/object.h"

namespace {
// Indexed by engine::Settings::Key, so the order must follow that enum.
const char* const kTitles[engine::Settings::kCount] = {"Music",   "Effects",     "Sound",   "Blood",
                                                       "Flashes", "Left-handed", "Controls"};
}  // namespace

void Settings_Page::Open() {
  object().set_active(true);
  refresh();
}

void Settings_Page::Close() {
  object().set_active(false);
}

void Settings_Page::Step_Volume(engine::Settings::Key key, int steps) {
  if (key != engine::Settings::MusicVolume && key != engine::Settings::EffectsVolume) return;
  engine::Settings& s = engine::settings();
  // Steps land on multiples of the step, so a value stored between them rounds first.
  const int step = volume_step > 0 ? volume_step : 10;
  const int now = s.get(key);
  // Going up rounds down first and going down rounds up, so a value between steps moves to the
  // nearest multiple in that direction. With a step of 10, 73 goes up to 70 + 10 = 80 and down to
  // 80 - 10 = 70.
  const int base = steps > 0 ? (now / step) * step : ((now + step - 1) / step) * step;
  s.set(key, base + steps * step);
  refresh();
}

void Settings_Page::Next_Value(engine::Settings::Key key) {
  if (key < 0 || key >= engine::Settings::kCount) return;
  const engine::Settings::Entry& e = engine::Settings::entries()[static_cast<std::size_t>(key)];
  engine::Settings& s = engine::settings();
  const int v = s.get(key);
  // With a range of 0 to 2, repeated presses give 0, 1, 2 and then 0 again; a value above the
  // maximum also returns to the minimum.
  s.set(key, v >= e.max ? e.min : v + 1);
  refresh();
}

std::string Settings_Page::caption(engine::Settings::Key key) {
  if (key < 0 || key >= engine::Settings::kCount) return {};
  const engine::Settings& s = engine::settings();
  const int v = s.get(key);
  const std::string title = kTitles[key];
  switch (key) {
    case engine::Settings::MusicVolume:
    case engine::Settings::EffectsVolume:
      return title + " " + std::to_string(v);
    case engine::Settings::Mute:
      // A nonzero value means silence, so the wording runs opposite to the on/off settings.
      return title + (v ? ": muted" : ": on");
    case engine::Settings::LeftHanded:
      return title + (v ? ": on" : ": off");
    default:
      return title + ": " + std::string(engine::Settings::word(key, v));
  }
}

void Settings_Page::start() {
  refresh();
}

void Settings_Page::update() {
  // The settings may change elsewhere (another page, a script): captions follow them.
  if (engine::settings().version() != shown_version_) refresh();
}

void Settings_Page::refresh() {
  // Remembering the version here is what stops update from refreshing again on the next frame.
  shown_version_ = engine::settings().version();
  for (int k = 0; k < engine::Settings::kCount; ++k)
    if (engine::ui::Label* l = captions[k].get())
      l->text = caption(static_cast<engine::Settings::Key>(k));
}
