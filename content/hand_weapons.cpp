#include "content/hand_weapons.h"

#include <string>

#include "content/template_parts.h"
#include "content/weapon_art.h"
#include "engine/audio/audio.h"
#include "engine/render/sprite.h"
#include "level/hand_weapon.h"

namespace content {
namespace {

using engine::Vec2;

struct HandWeaponDef {
  const char* name;
  const char* texture;
  Vec2 size;
  Vec2 grip;    // in the picture, from its centre (x along the barrel, y up)
  Vec2 muzzle;  // same
  float push;
  int extra_rays;
  float spread;
  const char* shot_sound;
  float flash_size;
};

// Sized for a hand of the human ragdoll; the grips and muzzles follow the weapon pictures.
const HandWeaponDef kDefs[kHandWeaponCount] = {
    {"hand_pistol",
     "pistol",
     {0.5f, 0.33f},
     {-0.15f, -0.07f},
     {0.23f, 0.07f},
     14.0f,
     0,
     0.0f,
     "shot_pistol",
     0.12f},
    {"hand_rifle",
     "rifle",
     {1.1f, 0.28f},
     {-0.12f, -0.1f},
     {0.54f, 0.04f},
     22.0f,
     0,
     0.0f,
     "shot_rifle",
     0.15f},
    {"hand_shotgun",
     "shotgun",
     {1.0f, 0.29f},
     {-0.17f, -0.09f},
     {0.49f, 0.05f},
     10.0f,
     2,
     7.0f,
     "shot_shotgun",
     0.22f},
};

// Where a weapon hangs from the front lower arm: at the hand, barrel along the arm.
constexpr Vec2 kHandPosition{0.0f, -0.17f};
constexpr float kHandRotation = -90.0f;

}  // namespace

bool build_hand_weapon(engine::Object& root, int index) {
  if (index < 0 || index >= kHandWeaponCount) return false;
  const HandWeaponDef& d = kDefs[index];
  root.name = d.name;
  root.set_local_position(kHandPosition);
  root.set_local_rotation(kHandRotation);
  auto& sprite = root.add_component<engine::Sprite>();
  sprite.texture = weapon_texture(d.texture);
  sprite.size = d.size;
  sprite.offset = {-d.grip.x, -d.grip.y};
  sprite.order = 425;  // over the front lower arm and its blood
  engine::Object& muzzle = root.create_child("fire_From");
  muzzle.set_local_position(d.muzzle - d.grip);
  auto& flash =
      add_muzzle_flash(muzzle, {14, 0.08f, {4.0f, 2.5f}, d.flash_size, {0.06f, 0.06f}, 470, 40});
  auto& w = root.add_component<hand_weapon>();
  w.fire_From = &muzzle;
  w.gunShot_sound = game_clip(d.shot_sound);
  w.Weopn_Sprite = sprite.texture;
  w.fire_effect = &flash;
  w.pushForce = d.push;
  w.extra_rays = d.extra_rays;
  w.spread_angle = d.spread;
  // A faint streak along each ray of a shot.
  for (int i = 0; i <= d.extra_rays; ++i) {
    auto& line = root.create_child("tracer_" + std::to_string(i)).add_component<engine::Line>();
    line.width = 0.025f;
    line.color = {1.0f, 0.95f, 0.7f, 0.7f};
    line.order = 460;
    line.set_enabled(false);
    w.tracers.emplace_back(&line);
  }
  return true;
}

std::shared_ptr<const engine::Template> hand_weapon_template(int index) {
  if (index < 0 || index >= kHandWeaponCount) return nullptr;
  return std::make_shared<const engine::Template>(engine::Template{
      kDefs[index].name, [index](engine::Object& root) { build_hand_weapon(root, index); },
      std::nullopt, std::nullopt});
}

}  // namespace content
