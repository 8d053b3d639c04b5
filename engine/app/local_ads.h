#pragma once
// Local stand-in for rewarded videos: a full-screen "Sponsored break" panel that counts down
// a few seconds of real time, with a close button.
#include <functional>
#include <string>

#include "engine/ads/ads.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {

class Runtime;
namespace ui {
class Label;
}

/// Behaviour of the shown panel: counts down, then reports watched; the close button
/// reports closed early. Reports exactly once.
class SponsoredBreak : public Component {
 public:
  float duration = 5.0f;    // real seconds
  float started_at = 0.0f;  // real time when shown
  /// Called once with true (counted down) or false (closed early).
  std::function<void(bool)> done;
  /// Label showing the seconds left; may be empty.
  Ref<ui::Label> countdown;

  void update() override;
  /// Ends the break: hides the panel and reports `watched` (only the first call counts).
  void finish(bool watched);
  /// True once the break reported.
  [[nodiscard]] bool finished() const { return finished_; }
  /// Whole seconds left, rounded up (what the countdown label shows).
  [[nodiscard]] int seconds_left() const;
  [[nodiscard]] std::string type_name() const override { return "SponsoredBreak"; }

 private:
  bool finished_ = false;
};

/// The stand-in the game uses for rewarded videos: a panel over whatever scene is loaded.
class LocalAds : public Ads {
 public:
  /// Stand-in that shows its panel in rt; rt must outlive it.
  explicit LocalAds(Runtime& rt) : rt_(rt) {}
  /// How long a break lasts, in real seconds.
  float duration = 5.0f;

  void initialise() override { initialised_ = true; }
  /// Ready once initialised and while no break is showing.
  [[nodiscard]] bool is_ready() const override;
  /// Shows the panel in the runtime's kept scene, so a scene load does not drop it.
  void show(std::function<void(bool)> done) override;
  /// True while a panel is up.
  [[nodiscard]] bool showing() const;
  /// The panel being shown, or nullptr.
  [[nodiscard]] SponsoredBreak* current() const { return panel_.get(); }

 private:
  Runtime& rt_;
  bool initialised_ = false;
  Ref<SponsoredBreak> panel_;
};

}  // namespace engine
