#pragma once
// Rewarded videos: initialise, is one ready, show one and report whether it was watched.
#include <functional>

namespace engine {

class Ads {
 public:
  virtual ~Ads() = default;
  virtual void initialise() = 0;
  [[nodiscard]] virtual bool is_ready() const = 0;
  /// Shows a video; `done(true)` when watched to the end, `done(false)` when closed early.
  /// Never calls back when no video is ready.
  virtual void show(std::function<void(bool)> done) = 0;
};

/// Scripted fake for tests: ready or not, watched or declined. Calls back at once.
class FakeAds : public Ads {
 public:
  bool ready = true;
  bool watched = true;
  int shown = 0;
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
