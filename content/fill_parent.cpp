/*
 * Copies the size of the parent rectangle, or of the overlay at the top level, then centres the
 * control with no offset so that it covers that area exactly. Without a Rect, or with neither a
 * parent nor a running runtime, nothing changes.
 */
#include "content/fill_parent.h"

#include "engine/core/object.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui.h"

namespace content {

void fill_parent::fit() {
  auto* rect = object().get_component<engine::ui::Rect>();
  if (!rect) return;
  if (engine::ui::Rect* parent = rect->parent_rect()) {
    rect->size = parent->size;
  } else if (engine::Runtime::has_current()) {
    rect->size = engine::Runtime::current().overlay().size();
  } else {
    return;
  }
  rect->anchor = {0.5f, 0.5f};
  rect->pivot = {0.5f, 0.5f};
  rect->offset = {};
}

}  // namespace content
