/*
 * Takes away a placed body's balance after ten frames and prints how its head moves and its
 * segments turn as it falls, for reading by eye.
 */
#include "bodies_fixture.h"
using DebugFall = BodiesScene;
TEST_F(DebugFall, Print) {
  add_room();
  Body_Controller& body = place(2.0f);
  h.frame(10);
  body.Body_Lost_Balance();
  printf("head joint %d kin %d type %d\n", (bool)limb(body,0).joint, limb(body,0).rb->is_kinematic(), (int)limb(body,0).rb->body_type());
  for (int i = 0; i < 300; ++i) {
    h.frame();
    // Prints every 25th frame, twelve samples from 0 to 275. The joint is tested before its angle
    // is read, since it may be gone by then.
    if (i % 25 == 0) { printf("rb head (%.3f,%.3f) %.1f  ut obj %.1f rb %.1f awake? ", limb(body,0).rb->position().x, limb(body,0).rb->position().y, limb(body,0).rb->rotation(), limb(body,1).object().rotation(), limb(body,1).rb->rotation()); printf("joint %d angle %.1f ", (bool)limb(body,0).joint, limb(body,0).joint ? limb(body,0).joint->joint_angle() : 0.f);
      printf("t=%d head=(%.3f,%.3f) rot=%.1f chest rot %.1f hips %.1f uleg %.1f lleg %.1f foot %.1f\n", i,
        limb(body,0).object().position().x, limb(body,0).object().position().y,
        limb(body,0).object().rotation(), chest(body).object().rotation(), limb(body,2).object().rotation(),
        limb(body,7).object().rotation(), limb(body,8).object().rotation(), limb(body,11).object().rotation());
    }
  }
}
