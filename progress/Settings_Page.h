#pragma once
// The settings page: volume steps, mute, blood, flashes, left-handed layout and control size.
// Each button changes the setting at once; the captions follow the settings as they stand.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/settings.h"
#include "engine/ui/ui.h"

class Settings_Page : public engine::Component {
 public:
  /// Step of a volume button, in percent.
  int volume_step = 10;
  /// Captions per setting, in the order of engine::Settings::Key (scene).
  engine::Ref<engine::ui::Label> captions[engine::Settings::kCount];

  void Open();
  void Close();
  /// Music or effects volume up or down by one step.
  void Step_Volume(engine::Settings::Key key, int steps);
  /// The next value of an on/off or listed setting, wrapping round.
  void Next_Value(engine::Settings::Key key);
  /// The caption of a setting as it stands ("Music 70", "Blood: off").
  [[nodiscard]] static std::string caption(engine::Settings::Key key);

  void start() override;
  void update() override;
  [[nodiscard]] std::string type_name() const override { return "Settings_Page"; }

 private:
  void refresh();
  std::uint64_t shown_version_ = ~0ull;
};
