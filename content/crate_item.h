#pragma once
// A plain prop of the first map (crate or ball): the remove tool and the delete button
// take it out of the scene.
#include "bodies/item.h"

namespace content {

class crate_item : public item {
 public:
  void item_Delete() override;
};

}  // namespace content
