/*
 * Shows the hints one after another, each pointer release moving to the next. On enabling, the
 * guide switches itself off if the stored flag is set or there are no hints. After the last hint,
 * Next_Hint stores the flag and deactivates the object.
 */
#include "progress/first_run_guide.h"

#include "engine/core/dump_fields.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/runtime/runtime.h"
#include "progress/SaveDataController.h"

void first_run_guide::on_enable() {
  if (SaveDataController::Get_Is_TuTo_Done_Data() || hints.empty()) {
    object().set_active(false);
    return;
  }
  // The step is not reset, so a guide disabled midway resumes at the same hint when enabled again.
  show_hint();
}

void first_run_guide::update() {
  if (engine::input().pointer_up()) Next_Hint();
}

void first_run_guide::show_hint() {
  if (step < 0 || static_cast<std::size_t>(step) >= hints.size()) return;
  if (auto* t = hint_text.get()) t->text = hints[static_cast<std::size_t>(step)];
  if (auto* t = step_text.get())
    t->text = std::to_string(step + 1) + " / " + std::to_string(hints.size());
}

void first_run_guide::Next_Hint() {
  ++step;
  // The step counts from 0 and its label from 1: with three hints, step 0 reads "1 / 3", and the
  // third tap makes the step 3, which ends the guide.
  if (static_cast<std::size_t>(step) < hints.size()) {
    show_hint();
    return;
  }
  // Seen to the end: a failed write only means the guide comes back next run.
  if (!SaveDataController::Set_Is_TuTo_Done_Data(true))
    engine::log_error("first_run_guide: the tutorial flag could not be stored");
  object().set_active(false);
}

void first_run_guide::dump_fields(engine::DumpFields& out) const {
  out.field("step", step);
}
