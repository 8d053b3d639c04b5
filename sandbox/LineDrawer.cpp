#include "sandbox/LineDrawer.h"

#include "bodies/item.h"
#include "engine/core/log.h"

void LineDrawer::End_Draw(item* lastOne) {
  if (lastOne != tmp_Start_object.get()) engine::log_info("could happen yo");
  if (line_drawing) {
    // No ropes yet: a line in progress is dropped.
    line_started = false;
    line_drawing = false;
  }
}

void LineDrawer::Show_Ropes_Remove() {
  remove_shown_ = true;
}

void LineDrawer::hide_Ropes_remove() {
  remove_shown_ = false;
}

void LineDrawer::set_Start_Object(item* that) {
  tmp_Start_object = that;
}
