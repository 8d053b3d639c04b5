#include "sandbox/LineDrawer.h"

#include "bodies/item.h"

void LineDrawer::End_Draw(item*) {}
void LineDrawer::Show_Ropes_Remove() { remove_shown_ = true; }
void LineDrawer::hide_Ropes_remove() { remove_shown_ = false; }
void LineDrawer::set_Start_Object(item* that) { tmp_Start_object = that; }
