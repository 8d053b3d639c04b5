#pragma once
// Rewarded videos: initialise, is one ready, show one and report whether it was watched.
#include <functional>

namespace engine {

/// Rewarded-video backend of one runtime; a runtime starts with a FakeAds.
class Ads {
 public:
  virtual ~Ads() = default;
  /// Prepares the backend; the game calls it as it starts, maybe more than once.
  virtual void initialise() = 0;
  /// True when show() would show a video now.
  [[nodiscard]] virtual bool is_ready() const = 0;
  /// Shows a video; `done(true)` when watched to the end, `done(false)` when closed early.
  /// Never calls back when no video is ready.
  virtual void show(std::function<void(bool)> done) = 0;
};

/// Scripted fake for tests: ready or not, watched or declined. Calls back at once.
class FakeAds : public Ads {
 public:
  /// is_ready() answers this.
  bool ready = true;
  /// What done reports: watched to the end, or closed early.
  bool watched = true;
  /// Videos shown so far.
  int shown = 0;
  /// True once initialise() ran.
  bool initialised = false;
  void initialise() override { initialised = true; }
  [[nodiscard]] bool is_ready() const override { return ready; }
  void show(std::function<void(bool)> done) override {
    if (!ready) return;
    ++shown;
    if (done) done(watched);
  }
};

}  // namespace engine
