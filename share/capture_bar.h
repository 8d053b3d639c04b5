#pragma once
// The screenshot and clip buttons: asks the engine's capture for a picture of the scene or
// for the last seconds as a clip, shows a ring on the clip button while it is being saved,
// and a short toast saying where the file went.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui.h"

class capture_bar : public engine::Component {
 public:
  engine::Ref<engine::Object> toast;           // scene: the toast's plate, hidden at start
  engine::Ref<engine::ui::Label> toast_label;  // scene
  engine::Ref<engine::ui::Image> clip_ring;    // scene: drawn over the clip button
  /// Ring pictures from empty to full; the clip's progress picks one.
  std::vector<engine::Texture> ring_steps;  // scene
  /// Seconds of real time a toast stays.
  float toast_seconds = 3.5f;

  void Take_Screenshot();
  void Save_Clip();

  /// The toast shown now, or empty.
  [[nodiscard]] const std::string& shown_toast() const { return shown_; }

  void start() override;
  void update() override;
  void dump_fields(engine::DumpFields& out) const override;

 private:
  void show(const std::string& text);
  int seen_serial_ = 0;
  float toast_until_ = -1.0f;
  std::string shown_;
  bool busy_ = false;
  float progress_ = 0.0f;
};
