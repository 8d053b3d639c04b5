#pragma once
// Hints a new player sees once over the sandbox, one tap each; remembered through the stored
// tutorial flag.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"

class first_run_guide : public engine::Component {
 public:
  std::vector<std::string> hints;            // scene
  engine::Ref<engine::ui::Label> hint_text;  // scene
  engine::Ref<engine::ui::Label> step_text;  // scene: "1 / 3"
  int step = 0;

  /// The tap: the next hint, or done after the last one.
  void Next_Hint();

  void on_enable() override;
  /// Any tap (a release anywhere) moves on; presses still reach the scene.
  void update() override;
  void dump_fields(engine::DumpFields& out) const override;
  [[nodiscard]] std::string type_name() const override { return "first_run_guide"; }

 private:
  void show_hint();
};
