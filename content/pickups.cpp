/*
 * Makes the templates from which levels spawn weapon, coin and heart pickups. Each builder lambda
 * hangs a trigger box on the root, adds child objects for the pictures and attaches the component
 * that holds the pickup's own data. A pickup_float on the root is given the main picture to move,
 * so the trigger box stays separate from the moving picture. Textures are painted from shapes by
 * name, except the coin face, which comes from progress_texture, and the weapon picture, which is
 * taken from the built weapon itself.
 */
#include "content/pickups.h"

#include <string>

#include "content/hand_weapons.h"
#include "content/progress_art.h"
#include "content/sounds.h"
#include "content/template_parts.h"
#include "engine/audio/audio.h"
#include "engine/physics/collider.h"
#include "engine/render/art.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_registry.h"
#include "level/coin_pickup.h"
#include "level/hand_weapon.h"
#include "level/heart_pickup.h"
#include "level/pickup_float.h"
#include "level/weopon_pickup.h"

namespace content {
namespace {

using engine::Color;
using engine::Vec2;
namespace art = engine::art;

// The pickups stand this high over their spawn point, so a level puts them on the ground.
constexpr float kLift = 0.55f;

engine::Texture pickup_texture(const std::string& name) {
  // Static, so the table of painters is built once, on the first call, and shared by all pickups.
  static const engine::TextureRegistry painters{
      {"pickup_heart",
       [] {
         auto t = art::make_texture("pickup_heart", 64, 64);
         const Color red{0.88f, 0.12f, 0.18f, 1}, dark{0.5f, 0.04f, 0.08f, 1};
         art::fill_circle(*t, {21, 23}, 14, red);
         art::fill_circle(*t, {43, 23}, 14, red);
         art::fill_polygon(*t, {{8, 29}, {56, 29}, {32, 58}}, red);
         art::outline_circle(*t, {21, 23}, 14, 2, dark);
         art::outline_circle(*t, {43, 23}, 14, 2, dark);
         // The outlines of the two lobes cross inside the heart. Filling again with slightly
         // smaller shapes covers those inner arcs and leaves the dark line only along the outer
         // edge.
         art::fill_circle(*t, {21, 23}, 12.5f, red);
         art::fill_circle(*t, {43, 23}, 12.5f, red);
         art::fill_polygon(*t, {{9.5f, 29}, {54.5f, 29}, {32, 56}}, red);
         art::fill_circle(*t, {18, 18}, 4, {1, 0.7f, 0.72f, 1});
         return art::finish(t);
       }},
      {"pickup_glow",
       [] {
         auto t = art::make_texture("pickup_glow", 64, 64);
         // Discs go from radius 31 down to 1, large ones first so that the small ones stay on top.
         // Alpha rises as they shrink, from about 0.063 at radius 31 to about 0.157 at radius 1,
         // which makes the glow strongest in the middle.
         for (int r = 31; r > 0; r -= 2) {
           const float k = 1.0f - static_cast<float>(r) / 32.0f;
           art::fill_circle(*t, {32, 32}, static_cast<float>(r),
                            {1, 0.95f, 0.6f, 0.06f + 0.1f * k});
         }
         return art::finish(t);
       }},
      {"pickup_stand",
       [] {
         auto t = art::make_texture("pickup_stand", 64, 16);
         art::fill_rounded_rect(*t, 2, 2, 60, 12, 5, {0.3f, 0.32f, 0.38f, 1});
         art::fill_rect(*t, 8, 4, 48, 3, {0.5f, 0.53f, 0.6f, 1});
         return art::finish(t);
       }},
  };
  return painters.get(name);
}

// Expects the picture to rest at kLift already: the same height is passed on as lift, so the two
// must change together.
void float_picture(engine::Object& root, engine::Object& picture, bool spin) {
  auto& f = root.add_component<pickup_float>();
  f.picture = &picture;
  f.lift = kLift;
  f.spin = spin;
}

engine::BoxCollider& add_area(engine::Object& root, Vec2 size, Vec2 offset) {
  engine::ColliderDef def;
  def.trigger = true;
  return root.add_component<engine::BoxCollider>(size, offset, def);
}

// An empty texture is accepted here; the weapon pickup starts with one and fills it in later
// through the returned reference.
engine::Sprite& add_picture(engine::Object& o, engine::Texture tex, Vec2 size, int order) {
  auto& s = o.add_component<engine::Sprite>();
  s.texture = std::move(tex);
  s.size = size;
  s.order = order;
  return s;
}

}  // namespace

// The index is captured by value because the builder runs after this call has returned.
std::shared_ptr<const engine::Template> weapon_pickup_template(int weapon_index) {
  return std::make_shared<const engine::Template>(
      engine::Template{"weopon_pickup",
                       [weapon_index](engine::Object& root) {
                         // The box centre lies at 0.55 + 0.1 = 0.65, half of its height of 1.3, so
                         // the area reaches from the ground up to 1.3.
                         add_area(root, {1.0f, 1.3f}, {0.0f, kLift + 0.1f});
                         engine::Object& stand = root.create_child("stand");
                         stand.set_local_position({0.0f, 0.08f});
                         // Negative orders keep the stand and the glow behind the weapon picture
                         // at 5, with the glow at -4 behind the stand at -3.
                         add_picture(stand, pickup_texture("pickup_stand"), {0.8f, 0.2f}, -3);
                         engine::Object& glow = root.create_child("lightEffect");
                         glow.set_local_position({0.0f, kLift});
                         add_picture(glow, pickup_texture("pickup_glow"), {1.4f, 1.4f}, -4);
                         engine::Object& shown = root.create_child("Weopon_sprite");
                         shown.set_local_position({0.0f, kLift});
                         auto& picture = add_picture(shown, {}, {0.8f, 0.35f}, 5);
                         float_picture(root, shown, false);
                         auto& p = root.add_component<weopon_pickup>();
                         p.Weopon_sprite = &picture;
                         p.lightEffect = &glow;
                         p.change_Weapon_Sound = game_clip("weapon_swap");
                         engine::Object& held = root.create_child("hand_weapon");
                         // If the weapon can't be built, the pickup's weapon is not set and the
                         // picture keeps its empty texture. On success the child must carry a
                         // hand_weapon, since it is read straight away.
                         if (build_hand_weapon(held, weapon_index)) {
                           auto* w = held.get_component<hand_weapon>();
                           p.weapon = w;
                           // The size is then scaled to a width of 0.8: a weapon 1.6 by 0.5 in the
                           // hand is shown at 0.8 by 0.25.
                           picture.texture = w->Weopn_Sprite;
                           // The same proportions as in the hand, fitted to the stand.
                           if (const auto* s = held.get_component<engine::Sprite>())
                             picture.size = s->size * (0.8f / s->size.x);
                         }
                         // Done after the texture and size have been read, and outside the
                         // condition, so the child is switched off even when no weapon was built.
                         held.set_active(false);
                       },
                       std::nullopt, std::nullopt});
}

std::shared_ptr<const engine::Template> coin_pickup_template(int amount) {
  return std::make_shared<const engine::Template>(
      engine::Template{"coin_pickup",
                       [amount](engine::Object& root) {
                         // The area is a little larger than the 0.42 picture and spans 0.3 to 0.8
                         // above the spawn point.
                         add_area(root, {0.5f, 0.5f}, {0.0f, kLift});
                         engine::Object& face = root.create_child("coin");
                         face.set_local_position({0.0f, kLift});
                         add_picture(face, progress_texture("coin"), {0.42f, 0.42f}, 5);
                         // The coin is the one pickup here that asks for spin.
                         float_picture(root, face, true);
                         root.add_component<coin_pickup>().amount = amount;
                       },
                       std::nullopt, std::nullopt});
}

std::shared_ptr<const engine::Template> heart_pickup_template(int heal) {
  return std::make_shared<const engine::Template>(
      engine::Template{"heart_pickup",
                       [heal](engine::Object& root) {
                         // Centred on the resting height of the heart, not on its moving picture,
                         // with a small margin around the 0.5 sprite.
                         add_area(root, {0.55f, 0.55f}, {0.0f, kLift});
                         engine::Object& face = root.create_child("heart");
                         face.set_local_position({0.0f, kLift});
                         add_picture(face, pickup_texture("pickup_heart"), {0.5f, 0.5f}, 5);
                         float_picture(root, face, false);
                         auto& h = root.add_component<heart_pickup>();
                         h.Health_heal = heal;
                         h.heal_Sound = game_clip("heal");
                       },
                       std::nullopt, std::nullopt});
}

}  // namespace content
