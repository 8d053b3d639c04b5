#include "content/crate_item.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace content {

void crate_item::item_Delete() {
  item::item_Delete();
  engine::destroy(object());
}

}  // namespace content
