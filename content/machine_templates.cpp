/*
 * Each template pairs a name with a callback that assembles one machine on the root object handed
 * to it, so asking for the templates builds no machine yet. A callback first adds the machine's
 * control component, then a body, boxes, pictures and sounds. Along the way it stores pointers to
 * these parts in the control component: the main body in rb, solid shapes in sprite_Coll, the pick
 * area in coll and wheel bodies in otherRB. A part left out of these lists is out of reach for
 * code that works through them. The two carts share one build, while the propeller and thruster
 * are put together in their own callbacks.
 */
#include "content/machine_templates.h"

#include <cmath>
#include <string>

#include "content/machine_art.h"
#include "content/sounds.h"
#include "content/template_parts.h"
#include "engine/audio/audio.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite.h"
#include "props/gear_controller.h"
#include "props/gear_motorized_controll.h"
#include "props/gear_propeller_controll.h"
#include "props/gear_thruster_controll.h"
#include "props/propeller_look.h"

namespace content {
namespace {

using engine::Vec2;

// The machines' boxes, solid and pick areas alike.
constexpr float kBoxFriction = 0.5f;

// An unknown texture name gives an empty texture and no error here, so a misspelt name shows up
// only as a missing picture. The orders used below stack wheels and flame at 31, machine bodies at
// 32 and the rotor at 33.
engine::Sprite& add_sprite(engine::Object& o, const char* texture, Vec2 size, int order,
                           Vec2 offset = {}) {
  auto& s = o.add_component<engine::Sprite>();
  s.texture = machine_texture(texture);
  s.size = size;
  s.order = order;
  s.offset = offset;
  return s;
}

// Only sets the source up, with no call to play it. Callers keep the address of the returned
// component, so the machine's own components can control the sound.
engine::AudioSource& looping_sound(engine::Object& o, const char* name, float volume) {
  auto& s = o.add_component<engine::AudioSource>();
  s.clip = game_clip(name);
  s.loop = true;
  s.volume = volume;
  return s;
}

// The whole machine as its pick area, so it can be grabbed with its collisions off; the
// machine's picture sits on the same object and above its wheels, so a press anywhere on it
// reaches the machine.
void pick_area(gear_controller& g, Vec2 size, Vec2 offset) {
  // The flag is true here and false for the solid boxes, and the box goes into coll instead of
  // sprite_Coll, which keeps grabbing and colliding separate.
  g.coll.emplace_back(&stored_box(g.object(), size, offset, true, kBoxFriction));
}

// A free wheel on a hinge under the machine's main body.
void add_wheel(gear_controller& g, engine::Rigidbody& chassis, const char* name, Vec2 at,
               float radius, float mass) {
  engine::Object& w = g.object().create_child(name);
  w.set_local_position(at);
  auto& body = stored_body(w, mass, 0.2f);
  engine::ColliderDef def;
  def.friction = 0.9f;
  auto& c = w.add_component<engine::CircleCollider>(radius, Vec2{}, def);
  // The wheel starts with its collisions off. The pointer put in sprite_Coll below is how they can
  // be switched on later, together with the body's box.
  c.set_enabled(false);
  add_sprite(w, "wheel", {radius * 2.0f, radius * 2.0f}, 31);
  engine::HingeJointDef hinge;
  // The joint sits on the wheel and names the chassis as its other end, so the chassis body has to
  // exist before a wheel is added.
  hinge.connected_body = &chassis;
  w.add_component<engine::HingeJoint>(hinge);
  g.otherRB.emplace_back(&body);
  g.sprite_Coll.emplace_back(&c);
}

// A cart body on two wheels: the trolley's and the motor cart's shared build.
struct CartDef {
  const char* texture;
  Vec2 size;      // picture
  Vec2 body;      // solid box of the main body
  Vec2 body_at;   // its centre
  float wheel_x;  // wheels at +-wheel_x
  float wheel_y;
  float wheel_r;
  float mass;
  float damping;  // rolling drag: a driven cart keeps a sane top speed
};

// The controller must already be on the root. It is taken by its base type, so the plain trolley
// and the motorized cart fill the same lists.
engine::Rigidbody& build_cart(gear_controller& g, const CartDef& d) {
  engine::Object& root = g.object();
  auto& chassis = stored_body(root, d.mass, 0.3f, d.damping);
  g.rb = &chassis;
  g.sprite_Coll.emplace_back(&stored_box(root, d.body, d.body_at, false, kBoxFriction));
  add_sprite(root, d.texture, d.size, 32);
  add_wheel(g, chassis, "wheel_back", {-d.wheel_x, d.wheel_y}, d.wheel_r, 0.3f);
  add_wheel(g, chassis, "wheel_front", {d.wheel_x, d.wheel_y}, d.wheel_r, 0.3f);
  // The pick area runs from the bottom of the wheels to the top of the picture. For the trolley
  // that is -0.3 - 0.22 = -0.52 up to 0.32, a box 0.84 high centred at -0.1.
  const float bottom = d.wheel_y - d.wheel_r, top = d.size.y * 0.5f;
  pick_area(g, {d.size.x, top - bottom}, {0.0f, (top + bottom) * 0.5f});
  g.touch_Sound = game_clip("clank_gun");
  return chassis;
}

// Values follow the field order of CartDef, so a field inserted there shifts everything after it.
// The body's underside is at -0.05 - 0.14 = -0.19 and the wheels reach -0.52, leaving 0.33 of
// clearance.
const CartDef kTrolley{"trolley", {1.6f, 0.64f}, {1.4f, 0.28f}, {0.0f, -0.05f}, 0.5f, -0.3f,
                       0.22f,     1.5f,          0.2f};
const CartDef kMotorCart{
    "motor_cart", {1.8f, 0.72f}, {1.64f, 0.38f}, {0.0f, -0.08f}, 0.58f, -0.34f, 0.26f, 2.5f, 0.8f};

std::shared_ptr<const engine::Template> trolley() {
  return std::make_shared<const engine::Template>(engine::Template{
      "Trolley",
      [](engine::Object& root) { build_cart(root.add_component<gear_controller>(), kTrolley); },
      std::nullopt, std::nullopt});
}

std::shared_ptr<const engine::Template> motor_cart() {
  return std::make_shared<const engine::Template>(
      engine::Template{"Motor_Cart",
                       [](engine::Object& root) {
                         auto& m = root.add_component<gear_motorized_controll>();
                         build_cart(m, kMotorCart);
                         m.Move_Speed = 22.0f;
                         m.Motor_Sound = &looping_sound(root, "motor_loop", 0.5f);
                       },
                       std::nullopt, std::nullopt});
}

// The rotor, seen from the side, spins as its width swings between full and edge-on.
void spin_rotor(engine::Object& rotor, float t) {
  // One unit of t is a full turn: the width is 2.2 at t = 0, 0.264 at 0.25 and 2.2 again at 0.5,
  // now in the darker tint of the far half. It is computed from the fixed 2.2, not the current
  // width, so repeated calls don't shrink the rotor.
  auto* s = rotor.get_component<engine::Sprite>();
  if (!s) return;
  const float swing = std::cos(t * 2.0f * engine::kPi);
  s->size.x = 2.2f * (0.12f + 0.88f * std::fabs(swing));
  s->color = swing >= 0.0f ? engine::Color{1, 1, 1, 1} : engine::Color{0.8f, 0.8f, 0.85f, 1};
}

// The point is captured by value because the callback outlives this call; all propellers built
// from one template share it.
std::shared_ptr<const engine::Template> propeller(Vec2 pull_to) {
  return std::make_shared<const engine::Template>(engine::Template{
      "Propeller",
      [pull_to](engine::Object& root) {
        auto& p = root.add_component<gear_propeller_controll>();
        // Air drag settles the spring's swing, so the machine hovers at its point.
        auto& body = stored_body(root, 1.2f, 2.0f, 1.6f);
        p.rb = &body;
        add_sprite(root, "propeller_pod", {1.2f, 0.75f}, 32);
        auto& pod = stored_box(root, {1.0f, 0.48f}, {0.0f, -0.1f}, false, kBoxFriction);
        p.sprite_Coll.emplace_back(&pod);
        // The rotor is solid too, so a propeller tipped over rests on it, not through the floor.
        p.sprite_Coll.emplace_back(
            &stored_box(root, {2.1f, 0.1f}, {0.0f, 0.42f}, false, kBoxFriction));
        // Spans -0.425 to 0.525 in height, from below the pod to above the rotor's bar, but the
        // rotor's tips at +-1.05 stick out past its sides at +-0.65.
        pick_area(p, {1.3f, 0.95f}, {0.0f, 0.05f});
        engine::Object& rotor = root.create_child("rotor");
        rotor.set_local_position({0.0f, 0.42f});
        add_sprite(rotor, "rotor", {2.2f, 0.2f}, 33);
        auto& anim = rotor.add_component<engine::Animator>();
        anim.add_state({"spin", 0.12f, true, spin_rotor});
        anim.play("spin");
        // The spin state is chosen first and the animator then disabled, so the rotor starts at
        // rest. propeller_look receives the animator below.
        anim.set_enabled(false);
        auto& look = root.add_component<propeller_look>();
        look.propeller = &p;
        look.rotor = &anim;
        look.whirr = &looping_sound(root, "propeller_loop", 0.45f);
        p.Move_Speed = 9.0f;
        p.turnArround_Pos = pull_to;
        p.touch_Sound = game_clip("clank_gun");
      },
      std::nullopt, std::nullopt});
}

std::shared_ptr<const engine::Template> thruster() {
  return std::make_shared<const engine::Template>(
      engine::Template{"Thruster",
                       [](engine::Object& root) {
                         auto& th = root.add_component<gear_thruster_controll>();
                         auto& body = stored_body(root, 1.5f, 0.5f, 1.0f);
                         th.rb = &body;
                         add_sprite(root, "thruster", {1.8f, 0.6f}, 32);
                         auto& casing = stored_box(root, {1.7f, 0.36f}, {}, false, kBoxFriction);
                         th.sprite_Coll.emplace_back(&casing);
                         pick_area(th, {1.8f, 0.62f}, {});
                         engine::Object& nozzle = root.create_child("flame");
                         // Just behind the picture's rear edge at -0.9, with particles blown
                         // towards -x, opposite to the thrust.
                         nozzle.set_local_position({-0.92f, 0.0f});
                         auto& flame = nozzle.add_component<engine::ParticleEmitter>();
                         flame.play_on_start = false;
                         // With a lifetime of 0.2 about 48 particles are alive at once, well under
                         // the cap of 120, and at speed 8 the flame is about 1.6 long.
                         flame.settings.rate = 240.0f;
                         flame.settings.lifetime = 0.2f;
                         flame.settings.velocity = {-8.0f, 0.0f};
                         flame.settings.velocity_spread = {1.5f, 0.9f};
                         flame.settings.size = 0.16f;
                         flame.settings.color = {1.0f, 0.78f, 0.25f, 1.0f};
                         flame.settings.gravity = -0.1f;
                         flame.settings.area = {0.05f, 0.22f};
                         flame.settings.order = 31;
                         flame.settings.max_particles = 120;
                         th.FireEffect = &flame;
                         th.thruster_Sound = &looping_sound(root, "thruster_loop", 0.55f);
                         th.Thruster_Speed = 30.0f;
                         th.touch_Sound = game_clip("clank_gun");
                       },
                       std::nullopt, std::nullopt});
}

}  // namespace

TemplateList machine_templates(Vec2 pull_to) {
  register_machine_icons();
  return {trolley(), motor_cart(), propeller(pull_to), thruster()};
}

}  // namespace content
