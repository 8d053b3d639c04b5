#pragma once
// A short message on an overlay label that says what a tap did, shown for a few seconds of
// real time (it keeps counting while the game is stopped) and then hidden.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"

class toast : public engine::Component {
 public:
  engine::Ref<engine::ui::Label> label;  // scene: inside the control this hides and shows
  float seconds = 2.0f;

  /// Shows the text for `seconds` from now.
  void show(const std::string& text);
  /// Hides it now.
  void hide();
  [[nodiscard]] bool showing() const { return until_ >= 0.0f; }
  [[nodiscard]] const std::string& text() const;
  void start() override;
  void update() override;
  void dump_fields(engine::DumpFields& out) const override;

 private:
  float until_ = -1.0f;
};

/// The scene's toasts: the message under the top row, and the note by the coin counter.
toast* message_toast();
toast* coin_toast();
