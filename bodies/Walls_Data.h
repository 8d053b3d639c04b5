#pragma once
// Bounds within which wall splats are placed; one asset shared by every body of a map.

struct Walls_Data {
  float splat_Rot_Bounds = 0.0f;
  float splat_Min_Y = -3.8f;
  float splat_Max_Y = -4.3f;
  float splat_Left_Min_X = -3.8f;
  float splat_Left_Max_X = -4.3f;
  float splat_Up_Min_Y = -3.8f;
  float splat_Up_Max_Y = -4.3f;
  float splat_Right_Min_X = -3.8f;
  float splat_Right_Max_X = -4.3f;
};
