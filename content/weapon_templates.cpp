/*
 * Builds the templates for swords, guns, explosives and the two blast effects, and hands the
 * effects and the room's edges to props_controller. A maker function copies one row of numbers
 * into a closure; when the closure is run on a root object it adds the body, the controller, the
 * boxes, the child objects and the sounds, and stores pointers to those parts in the controller.
 * The lists and effects are function statics, so they are built on first use and shared
 * afterwards. Effects are animated here by functions of a time t that runs from 0 to 1.
 */
#include "content/weapon_templates.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/sounds.h"
#include "content/template_parts.h"
#include "content/weapon_art.h"
#include "engine/audio/audio.h"
#include "engine/core/settings.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite.h"
#include "props/VFX_controller.h"
#include "props/gun_controller.h"
#include "props/props_controller.h"
#include "props/sword_part.h"
#include "props/swords_controller.h"

namespace content {
namespace {

using engine::Color;
using engine::Vec2;

// The first map's room: inner faces of the floor, ceiling and side walls.
constexpr float kFloorY = -4.0f, kCeilingY = 16.0f, kLeftX = -4.0f, kRightX = 38.0f;
// The atomic cloud rises a little right of the opening view's centre; its flash covers the
// whole room from there.
constexpr float kAtomicX = 7.0f;

// Every weapon's body and its boxes, unless a part says otherwise.
constexpr float kAngularDamping = 0.3f;
// Two parts differ: a sword's blade uses 0.3 and a bomb's solid box 0.7.
constexpr float kBoxFriction = 0.5f;

engine::Sprite& add_sprite(engine::Object& o, const char* texture, Vec2 size, int order) {
  auto& s = o.add_component<engine::Sprite>();
  s.texture = weapon_texture(texture);
  s.size = size;
  s.order = order;
  return s;
}

// ---- swords --------------------------------------------------------------------------

struct SwordDef {
  const char* name;
  const char* texture;
  Vec2 size;
  float mass;
  // Centres are offsets from the middle of the picture, with y upwards, so a blade pointing down
  // has a negative y. The knife's blade covers -0.2 plus or minus 0.3, from -0.5 to 0.1, and its
  // hilt starts just above at 0.13; the two boxes of a sword do not overlap.
  Vec2 blade_center, blade_size;
  Vec2 hilt_center, hilt_size;
  const char* cut_sound;
};

// The definition is captured by value because the rows passed in are temporaries, gone long before
// the closure is run to make an object.
std::shared_ptr<const engine::Template> sword(const SwordDef& d) {
  return std::make_shared<const engine::Template>(
      engine::Template{d.name,
                       [d](engine::Object& root) {
                         // Comes first because the controller's rb is looked up on the root right
                         // after it.
                         stored_body(root, d.mass, kAngularDamping);
                         auto& sc = root.add_component<swords_controller>();
                         sc.rb = root.get_component<engine::Rigidbody>();
                         // The whole sword as a pick area; the blade and hilt are the solid parts.
                         sc.coll = &stored_box(root, d.size, {}, true, kBoxFriction);
                         add_sprite(root, d.texture, d.size, 30);
                         engine::Object& blade = root.create_child("blade");
                         blade.tag = "sword";
                         blade.set_local_position(d.blade_center);
                         sc.swordColl = &stored_box(blade, d.blade_size, {}, false, 0.3f);
                         auto& part = blade.add_component<sword_part>();
                         // A link back from the blade to the controller on the root, since the
                         // blade is a separate child with its own box and tag. The hilt gets no
                         // such part.
                         part.controller = &sc;
                         engine::Object& hilt = root.create_child("hilt");
                         hilt.tag = "hilt";
                         hilt.set_local_position(d.hilt_center);
                         sc.HiltColl = &stored_box(hilt, d.hilt_size, {}, false, kBoxFriction);
                         sc.BodyCut_Sound = game_clip(d.cut_sound);
                         sc.Ground_Sound = game_clip("clank_gun");
                         sc.OtherSword_Sound = game_clip("clank_sword");
                         sc.OthersTouch = game_clip("clank_ground");
                       },
                       std::nullopt, std::nullopt});
}

// ---- guns ----------------------------------------------------------------------------

struct GunDef {
  const char* name;
  const char* texture;
  Vec2 size;
  float mass;
  Vec2 body_center, body_size;
  // Measured from the picture's middle and placed slightly past its right edge, so shots start
  // clear of the gun's own solid box. The pistol is 0.75 wide, which puts its edge at 0.375 and
  // its muzzle at 0.42.
  Vec2 muzzle;
  float push;
  float auto_every;
  const char* shot_sound;
  float flash_size;
};

std::shared_ptr<const engine::Template> gun(const GunDef& d) {
  return std::make_shared<const engine::Template>(engine::Template{
      d.name,
      [d](engine::Object& root) {
        stored_body(root, d.mass, kAngularDamping);
        auto& g = root.add_component<gun_controller>();
        g.rb = root.get_component<engine::Rigidbody>();
        // Both boxes sit on the root, so a lookup by type could not tell them apart; the
        // references are kept as they are made. The first is the pick area over the whole picture,
        // the second a smaller solid body.
        g.coll = &stored_box(root, d.size, {}, true, kBoxFriction);
        g.sprite_Coll = &stored_box(root, d.body_size, d.body_center, false, kBoxFriction);
        add_sprite(root, d.texture, d.size, 30);
        engine::Object& muzzle = root.create_child("fire_From");
        muzzle.set_local_position(d.muzzle);
        g.fire_From = &muzzle;
        g.fire_effect = &add_muzzle_flash(
            muzzle, {18, 0.09f, {5.0f, 3.0f}, d.flash_size, {0.08f, 0.08f}, 70, 60});
        g.pushForce = d.push;
        g.Auto_Fire_Evry = d.auto_every;
        g.Gun_Touched = game_clip("clank_gun");
        g.gunShot_sound = game_clip(d.shot_sound);
      },
      std::nullopt, std::nullopt});
}

// ---- explosives ----------------------------------------------------------------------

struct BombDef {
  const char* name;
  const char* texture;
  Vec2 size;
  float mass;
  int type;
  float radius;
  float fuse;
  const char* blast_sound;
  // Smaller than the reach: dynamite's ball ends 3.6 * 1.15 = 4.1 wide, about 2.1 from its middle,
  // against a radius of 3.0. Tune the two separately.
  float fireball;  // diameter of the fireball
  float anim_length;
};

// The fireball: swells fast, then fades as it rises a little.
void animate_fireball(engine::Object& vfx, float t, float diameter) {
  auto* s = vfx.get_component<engine::Sprite>();
  if (!s) return;
  // A cubic ease that is finished at t = 0.3. Halfway there, at 0.15, it is already 1 - 0.5^3 =
  // 0.875, so the ball has about 93% of its diameter. Without the min the cube would turn negative
  // and the ball would go on swelling past full size.
  const float grow = 1.0f - std::pow(1.0f - std::min(1.0f, t / 0.3f), 3.0f);
  const float d = diameter * (0.25f + 0.75f * grow) * (1.0f + 0.15f * t);
  s->size = {d, d};
  s->offset = {0.0f, 0.6f * t * t};
  // Opaque until t = 0.4, then linear: half gone at 0.7, clear at 1.
  const float fade = t < 0.4f ? 1.0f : 1.0f - (t - 0.4f) / 0.6f;
  s->color = {1.0f, 1.0f - 0.5f * t, 1.0f - 0.9f * t, std::max(0.0f, fade)};
}

void add_burst(engine::Object& o, int count, float life, Vec2 spread, float size, Color color,
               float gravity, int order) {
  auto& fx = o.add_component<engine::ParticleEmitter>();
  // With no steady rate and no loop, the emitter gives a single burst. The particle limit below is
  // set ten above the count so that it cannot cut the burst short. Separate calls on one object
  // add separate emitters.
  fx.settings.rate = 0.0f;
  fx.settings.loop = false;
  fx.settings.burst = count;
  fx.settings.lifetime = life;
  fx.settings.velocity = {0.0f, 1.0f};
  fx.settings.velocity_spread = spread;
  fx.settings.size = size;
  fx.settings.color = color;
  fx.settings.gravity = gravity;
  fx.settings.order = order;
  fx.settings.max_particles = count + 10;
}

std::shared_ptr<const engine::Template> explosive(const BombDef& d) {
  return std::make_shared<const engine::Template>(engine::Template{
      d.name,
      [d](engine::Object& root) {
        root.tag = "bomb";
        stored_body(root, d.mass, kAngularDamping);
        auto& v = root.add_component<VFX_controller>();
        v.rb = root.get_component<engine::Rigidbody>();
        // The pick area is larger than the picture and the solid box smaller: for dynamite, 0.6
        // wide, they are 0.69 and 0.55.
        v.coll = &stored_box(root, d.size * 1.15f, {}, true, kBoxFriction);
        v.propColl = &stored_box(root, d.size * 0.92f, {}, false, 0.7f);
        engine::Object& look = root.create_child("sprite");
        add_sprite(look, d.texture, d.size, 30);
        v.sprite = &look;

        engine::Object& vfx = root.create_child("VFX_object");
        add_sprite(vfx, "fireball", {d.fireball, d.fireball}, 80);
        add_burst(vfx, 70, 0.9f, {9.0f, 8.0f}, 0.12f, {1.0f, 0.55f, 0.1f, 1.0f}, 0.6f, 81);
        add_burst(vfx, 40, 1.4f, {3.0f, 3.0f}, 0.22f, {0.25f, 0.23f, 0.22f, 0.5f}, -0.15f, 79);
        add_burst(vfx, 30, 1.2f, {6.0f, 7.0f}, 0.07f, {1.0f, 0.95f, 0.6f, 1.0f}, 1.0f, 82);
        auto& anim = vfx.add_component<engine::Animator>();
        const float diameter = d.fireball;
        anim.add_state({"explode", d.anim_length, false, [diameter](engine::Object& o, float t) {
                          animate_fireball(o, t, diameter);
                        }});
        anim.play("explode");
        // The state is chosen in advance but left stopped, and the child itself is made inactive
        // once complete. Both have to be switched on for the blast to run; otherwise the bursts
        // would go off as soon as the bomb appears.
        anim.set_enabled(false);
        // The callback keeps a Ref and tests it, because the controller may be gone by the time
        // the animation ends; a plain pointer would then dangle.
        engine::Ref<VFX_controller> owner(&v);
        anim.on_end = [owner](const std::string&) {
          if (VFX_controller* c = owner.get()) c->Anim_Ended_();
        };
        v.VFX_Anim = &anim;
        v.VFX_object = &vfx;
        vfx.set_active(false);

        v.ground_Touch_Sound = game_clip("hit_soft");
        v.Explosion_Sound = game_clip(d.blast_sound);
        v.touchOther_Sound = game_clip("bomb_touch");
        v.activate_Sound = game_clip("fuse");
        v.activate_Delay = d.fuse;
        v.bomb_Type = d.type;
        v.Kill_Raduis = d.radius;
      },
      std::nullopt, std::nullopt});
}

}  // namespace

const TemplateList& sword_templates() {
  // Rows fill SwordDef by position, here and likewise for the guns and bombs. Swapping two
  // neighbouring fields of the same type in a struct would still compile and quietly mix up the
  // values.
  static const TemplateList list = {
      sword({"Knife",
             "knife",
             {0.25f, 1.0f},
             0.5f,
             {0.0f, -0.2f},
             {0.1f, 0.6f},
             {0.0f, 0.3f},
             {0.14f, 0.34f},
             "stab"}),
      sword({"Long_Sword",
             "long_sword",
             {0.375f, 2.0f},
             1.4f,
             {0.0f, -0.24f},
             {0.11f, 1.5f},
             {0.0f, 0.76f},
             {0.34f, 0.46f},
             "cut"}),
      sword({"Axe",
             "axe",
             {0.75f, 1.5f},
             2.2f,
             {0.13f, -0.38f},
             {0.45f, 0.6f},
             {0.0f, 0.34f},
             {0.1f, 0.8f},
             "cut_heavy"}),
  };
  return list;
}

const TemplateList& gun_templates() {
  static const TemplateList list = {
      gun({"Pistol",
           "pistol",
           {0.75f, 0.5f},
           1.0f,
           {0.0f, 0.05f},
           {0.68f, 0.36f},
           {0.42f, 0.12f},
           40.0f,
           0.45f,
           "shot_pistol",
           0.15f}),
      gun({"Rifle",
           "rifle",
           {2.0f, 0.5f},
           3.0f,
           {0.0f, 0.03f},
           {1.96f, 0.3f},
           {1.04f, 0.08f},
           50.0f,
           0.12f,
           "shot_rifle",
           0.18f}),
      gun({"Shotgun",
           "shotgun",
           {1.75f, 0.5f},
           3.2f,
           {0.0f, 0.03f},
           {1.7f, 0.32f},
           {0.92f, 0.09f},
           250.0f,
           0.8f,
           "shot_shotgun",
           0.26f}),
  };
  return list;
}

const TemplateList& explosive_templates() {
  // Mass, radius, fuse, fireball and animation length all rise from row to row. The type runs from
  // 0 to 3, with -1 for the atomic bomb.
  static const TemplateList list = {
      explosive(
          {"Dynamite", "bomb_0", {0.6f, 0.75f}, 0.8f, 0, 3.0f, 1.0f, "blast_small", 3.6f, 0.8f}),
      explosive({"Bomb", "bomb_1", {0.7f, 0.88f}, 1.5f, 1, 4.0f, 1.5f, "blast_small", 4.6f, 0.9f}),
      explosive({"TNT", "bomb_2", {0.8f, 1.0f}, 2.0f, 2, 5.0f, 2.0f, "blast_big", 5.6f, 1.0f}),
      explosive(
          {"Mega_Bomb", "bomb_3", {0.9f, 1.12f}, 3.0f, 3, 6.5f, 2.5f, "blast_big", 7.0f, 1.1f}),
      explosive({"Atomic_Bomb",
                 "atomic_bomb",
                 {1.4f, 0.7f},
                 5.0f,
                 -1,
                 10.0f,
                 3.0f,
                 "blast_atomic",
                 9.0f,
                 1.4f}),
  };
  return list;
}

std::shared_ptr<const engine::Template> blast_mark_template() {
  static const auto tpl = std::make_shared<const engine::Template>(engine::Template{
      "blast_mark",
      [](engine::Object& root) {
        // The surface runs through the object; the soot rises away from it.
        auto& s = add_sprite(root, "blast_mark", {3.4f, 1.2f}, -6);
        // The picture is 1.2 high, so it spans -0.1 to 1.1 and dips slightly into the surface,
        // leaving no gap along the edge.
        s.offset = {0.0f, 0.5f};
        engine::Object& fire = root.create_child("embers");
        fire.set_local_position({0.0f, 0.15f});
        add_burst(fire, 36, 1.4f, {2.5f, 2.0f}, 0.09f, {1.0f, 0.45f, 0.08f, 1.0f}, 0.3f, 40);
        add_burst(fire, 24, 2.2f, {1.2f, 1.0f}, 0.3f, {0.18f, 0.17f, 0.16f, 0.7f}, -0.2f, 39);
      },
      std::nullopt, std::nullopt});
  return tpl;
}

std::shared_ptr<const engine::Template> atomic_effect_template() {
  static const auto tpl = std::make_shared<const engine::Template>(engine::Template{
      "atomic_blast",
      [](engine::Object& root) {
        engine::Object& flash = root.create_child("flash");
        // Centred at x = 7, y = 6, it reaches from -38 to 52 across and from -24 to 36 in height,
        // well beyond the walls, floor and ceiling.
        auto& fs = add_sprite(flash, "", {90.0f, 60.0f}, 200);
        fs.color = {1.0f, 1.0f, 0.95f, 1.0f};
        engine::Object& cloud = root.create_child("mushroom");
        auto& cs = add_sprite(cloud, "mushroom", {9.0f, 9.0f}, 85);
        // Starts invisible, so the full-sized cloud does not show before the animation first sets
        // its size and alpha.
        cs.color = {1, 1, 1, 0};
        engine::Object& embers = root.create_child("embers");
        embers.set_local_position({0.0f, -8.0f});
        add_burst(embers, 200, 3.0f, {18.0f, 12.0f}, 0.2f, {1.0f, 0.5f, 0.1f, 1.0f}, 0.4f, 86);
        add_burst(embers, 90, 3.5f, {9.0f, 5.0f}, 0.28f, {0.3f, 0.26f, 0.24f, 0.45f}, -0.1f, 84);
        auto& anim = root.add_component<engine::Animator>();
        anim.add_state({"atomic", 6.0f, false, [](engine::Object& o, float t) {
                          // t is a fraction of the state, so this factor has to equal the length
                          // of 6.0 given above; change them together.
                          const float secs = t * 6.0f;
                          if (engine::Object* f = o.find_child("flash"))
                            if (auto* s = f->get_component<engine::Sprite>()) {
                              // White-out, then a hot orange wash that clears; reduced
                              // flashes skip the white-out and give a faint, short wash.
                              const bool reduced = engine::settings().flashes_reduced();
                              const float peak = reduced ? 0.3f : 1.0f;
                              const float hold = reduced ? 0.0f : 0.25f;
                              const float fade = reduced ? 0.8f : 2.2f;
                              const float a =
                                  secs < hold ? peak
                                              : peak * std::max(0.0f, 1.0f - (secs - hold) / fade);
                              const float warm = reduced ? 1.0f : std::min(1.0f, secs);
                              s->color = {1.0f, 1.0f - 0.4f * warm, 0.95f - 0.8f * warm, a};
                              if (a <= 0.0f) f->set_active(false);
                            }
                          if (engine::Object* c = o.find_child("mushroom"))
                            if (auto* s = c->get_component<engine::Sprite>()) {
                              const float grow = std::min(1.0f, secs / 2.0f);
                              const float sz = 9.0f * (0.3f + 0.7f * grow);
                              s->size = {sz, sz};
                              // The root is at y = 6, so the lower edge stays at 6 - 10 = -4, the
                              // floor, while the cloud grows from 2.7 to 9 units. A change to the
                              // floor or ceiling height needs a new offset here.
                              s->offset = {0.0f, -10.0f + sz * 0.5f};  // stands on the floor
                              // Fades in over 0.2 seconds, holds until 4 and is clear at 6,
                              // exactly when the state ends.
                              const float a = secs < 0.2f ? secs / 0.2f
                                              : secs > 4.0f
                                                  ? std::max(0.0f, 1.0f - (secs - 4.0f) / 2.0f)
                                                  : 1.0f;
                              s->color = {1, 1, 1, a * 0.95f};
                            }
                        }});
        anim.play("atomic");
      },
      Vec2{kAtomicX, (kFloorY + kCeilingY) * 0.5f}, 0.0f});
  return tpl;
}

void set_up_blast(props_controller& props) {
  // The edges come from the same constants that place the atomic cloud, so marks and cloud agree
  // on where the room is. They describe one room; another map needs its own numbers.
  props.BombEffect = blast_mark_template();
  props.AtomicBomb_Effect = atomic_effect_template();
  props.bombEffect_ground_Y = kFloorY;
  props.bombEffect_Top_Y = kCeilingY;
  props.bombEffect_Left_X = kLeftX;
  props.bombEffect_Right_X = kRightX;
}

}  // namespace content
