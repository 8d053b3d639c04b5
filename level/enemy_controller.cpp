/*
 * Passes the shared livings_controller to each listed enemy that still exists.
 */
#include "level/enemy_controller.h"

#include "level/enemy_behaviour.h"

void enemy_controller::Set_up_Enemys(livings_controller* liv) {
  for (const auto& ref : enemys)
    if (enemy_behaviour* e = ref.get()) e->Set_Enemy(liv);
}
