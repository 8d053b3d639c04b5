#include "content/ragdoll_templates.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "bodies/Balance.h"
#include "bodies/Blood_Splat.h"
#include "bodies/Body_Controller.h"
#include "bodies/JointBehaviour.h"
#include "bodies/Joint_Splat_Controller.h"
#include "bodies/health_bar_controller.h"
#include "bodies/mid_chest_Joint.h"
#include "content/hand_weapons.h"
#include "content/sounds.h"
#include "content/template_parts.h"
#include "engine/audio/audio.h"
#include "engine/physics/physics.h"
#include "engine/render/art.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_registry.h"
#include "level/enemy_behaviour.h"
#include "level/hand_weapon.h"
#include "props/IgnoreCollision.h"

namespace content {
namespace {

using engine::Color;
using engine::Vec2;

constexpr int kChest = -1;
constexpr std::size_t kFrontLowerArmIndex =
    4;  // holds the level weapon  // parent index of the segments hinged to the chest

// One segment in the template's space (origin at the chest's centre, facing +x).
struct SegmentDef {
  const char* name;
  int parent;  // limb index of the parent segment, or kChest
  Vec2 center;
  Vec2 size;
  Vec2 pivot;          // hinge point to the parent
  float lower, upper;  // hinge limits, degrees
  float mass;
  float balance_force;
  float break_force;
  float hit_force, blooded_force;
  const char* texture;
  int order;
  int splat_count;
};

// Wall impacts bleed from about 9 m/s; a drenched limb bleeds from 4 m/s, a drenched chest
// from 3. A limp fall from standing hits at about 6 m/s. The head carries a single splat, so
// the first hard knock on it drenches it and the body goes limp.
constexpr float kLimbHit = 9.0f, kLimbBlooded = 4.0f;
// Lower legs and feet meet the floor at every step: a brisk walk slams them down at up to
// about 10 m/s, which must not bleed, even once they are drenched.
constexpr float kStepHit = 20.0f, kStepBlooded = 14.0f;
// Carrying a body by one hand round wide circles at a turn a second pulls up to about 4200
// on the arm; a 30 m/s yank about 5000, a swing twice as fast about 9000. A throw at a wall
// pulls tens of thousands on the limbs that lead and far less on the rest. So an arm tears
// in a yank, a violent swing or a hard throw, a leg in a harder one, and head and torso
// hold: a throw tears a limb or two, not the whole body.
constexpr float kArmBreak = 4600.0f, kLegBreak = 16000.0f, kHeadBreak = 11000.0f,
                kTorsoBreak = 60000.0f;

// Body_Joints order.
// clang-format off
const std::array<SegmentDef, 13> kLimbs = {{
  // name               parent  centre            size            pivot           limits     mass bal. break        hit       blooded       texture            ord splats
  {"head",              1,      {0.02f, 0.80f},   {0.34f, 0.38f}, {0.0f, 0.60f},  -35, 35,   1.0f, 20, kHeadBreak,  8.0f,     4.0f,         "rag_head",        22, 1},
  {"upper_torso",       kChest, {0.0f, 0.43f},    {0.40f, 0.30f}, {0.0f, 0.28f},  -15, 15,   1.6f, 50, kTorsoBreak, kLimbHit, kLimbBlooded, "rag_shirt",       20, 3},
  {"lower_torso",       kChest, {0.0f, -0.13f},   {0.36f, 0.26f}, {0.0f, 0.0f},   -15, 15,   1.6f, 50, kTorsoBreak, kLimbHit, kLimbBlooded, "rag_pants",       20, 3},
  {"front_upper_arm",   1,      {0.0f, 0.36f},    {0.12f, 0.34f}, {0.0f, 0.52f},  -170, 170, 0.5f, 8,  kArmBreak, kLimbHit, kLimbBlooded, "rag_sleeve",      40, 3},
  {"front_lower_arm",   3,      {0.0f, 0.05f},    {0.11f, 0.32f}, {0.0f, 0.20f},  -10, 140,  0.4f, 8,  kArmBreak, kLimbHit, kLimbBlooded, "rag_skin",        41, 2},
  {"back_upper_arm",    1,      {0.0f, 0.36f},    {0.12f, 0.34f}, {0.0f, 0.52f},  -170, 170, 0.5f, 8,  kArmBreak, kLimbHit, kLimbBlooded, "rag_sleeve_back", 10, 3},
  {"back_lower_arm",    5,      {0.0f, 0.05f},    {0.11f, 0.32f}, {0.0f, 0.20f},  -10, 140,  0.4f, 8,  kArmBreak, kLimbHit, kLimbBlooded, "rag_skin_back",   11, 2},
  {"first_upper_leg",   2,      {0.0f, -0.44f},   {0.15f, 0.42f}, {0.0f, -0.24f}, -60, 110,  1.0f, 40, kLegBreak, kLimbHit, kLimbBlooded, "rag_pants",       30, 3},
  {"first_lower_leg",   7,      {0.0f, -0.84f},   {0.13f, 0.40f}, {0.0f, -0.64f}, -120, 60,  0.8f, 40, kLegBreak, kStepHit, kStepBlooded, "rag_pants",       31, 3},
  {"second_upper_leg",  2,      {0.0f, -0.44f},   {0.15f, 0.42f}, {0.0f, -0.24f}, -60, 110,  1.0f, 40, kLegBreak, kLimbHit, kLimbBlooded, "rag_pants_back",  12, 3},
  {"second_lower_leg",  9,      {0.0f, -0.84f},   {0.13f, 0.40f}, {0.0f, -0.64f}, -120, 60,  0.8f, 40, kLegBreak, kStepHit, kStepBlooded, "rag_pants_back",  13, 3},
  {"first_foot",        8,      {0.07f, -1.08f},  {0.28f, 0.08f}, {0.0f, -1.03f}, -30, 30,   0.3f, 25, kLegBreak, kStepHit, kStepBlooded, "rag_shoe",        32, 2},
  {"second_foot",       10,     {0.07f, -1.08f},  {0.28f, 0.08f}, {0.0f, -1.03f}, -30, 30,   0.3f, 25, kLegBreak, kStepHit, kStepBlooded, "rag_shoe_back",   14, 2},
}};

const SegmentDef kChestDef =
  {"chest",             kChest, {0.0f, 0.14f},    {0.38f, 0.28f}, {},             0, 0,      1.8f, 50, 0,           10.0f,    3.0f,         "rag_shirt",       21, 3};
// clang-format on

// ---- art -----------------------------------------------------------------------------

// Shirt and trouser colours of the body looks, matching their side bar icons: "" the plain
// human, "footless_", "heavy_" and "small_" the others.
struct Look {
  Color shirt, shirt_back;
  Color pants{0.25f, 0.25f, 0.32f, 1}, pants_back{0.19f, 0.19f, 0.25f, 1};
};
Look look_of(const std::string& prefix) {
  if (prefix == "footless_")
    return {{0.3f, 0.62f, 0.36f, 1},
            {0.24f, 0.5f, 0.29f, 1},
            {0.3f, 0.26f, 0.2f, 1},
            {0.23f, 0.2f, 0.15f, 1}};
  if (prefix == "heavy_") return {{0.72f, 0.24f, 0.2f, 1}, {0.6f, 0.19f, 0.16f, 1}};
  if (prefix == "small_") return {{0.85f, 0.6f, 0.15f, 1}, {0.72f, 0.5f, 0.12f, 1}};
  if (prefix == "enemy_") return {{0.3f, 0.4f, 0.2f, 1}, {0.24f, 0.32f, 0.16f, 1}};
  return {{0.25f, 0.45f, 0.8f, 1}, {0.2f, 0.36f, 0.66f, 1}};
}

engine::Texture paint_texture(const std::string& full_name) {
  namespace art = engine::art;
  std::string prefix, name = full_name;
  for (const char* p : {"footless_", "heavy_", "small_", "enemy_"})
    if (full_name.rfind(p, 0) == 0) {
      prefix = p;
      name = full_name.substr(prefix.size());
    }
  auto part = [&](Color fill, Color edge) {
    auto t = art::make_texture(full_name, 32, 64);
    art::fill_rounded_rect(*t, 1, 1, 30, 62, 8, fill);
    art::outline_rounded_rect(*t, 1, 1, 30, 62, 8, 2, edge);
    return art::finish(t);
  };
  const Color skin{0.96f, 0.78f, 0.62f, 1}, skin_back{0.84f, 0.66f, 0.52f, 1};
  const Color shirt = look_of(prefix).shirt, shirt_back = look_of(prefix).shirt_back;
  const Color pants = look_of(prefix).pants, pants_back = look_of(prefix).pants_back;
  const Color shoe{0.35f, 0.22f, 0.12f, 1}, shoe_back{0.27f, 0.17f, 0.09f, 1};
  const Color edge{0.1f, 0.1f, 0.12f, 1};
  const Color blood{0.62f, 0.02f, 0.04f, 0.95f};
  if (name == "rag_head") {
    auto t = art::make_texture(full_name, 64, 64);
    art::fill_rounded_rect(*t, 2, 2, 60, 60, 22, skin);
    art::outline_rounded_rect(*t, 2, 2, 60, 60, 22, 2.5f, edge);
    art::fill_circle(*t, {46, 24}, 4.5f, edge);  // the eye looks along +x
    art::line(*t, {40, 46}, {54, 44}, 3, edge);
    return art::finish(t);
  }
  if (name == "rag_skin") return part(skin, edge);
  if (name == "rag_skin_back") return part(skin_back, edge);
  if (name == "rag_shirt") return part(shirt, edge);
  if (name == "rag_sleeve") return part(shirt, edge);
  if (name == "rag_sleeve_back") return part(shirt_back, edge);
  if (name == "rag_pants") return part(pants, edge);
  if (name == "rag_pants_back") return part(pants_back, edge);
  if (name == "rag_shoe") return part(shoe, edge);
  if (name == "rag_shoe_back") return part(shoe_back, edge);
  if (name == "blood_drop") {
    auto t = art::make_texture(full_name, 32, 32);
    art::fill_circle(*t, {16, 17}, 11, blood);
    art::fill_circle(*t, {9, 10}, 5, blood);
    art::fill_circle(*t, {24, 23}, 4, blood);
    return art::finish(t);
  }
  if (name.rfind("blood_splat_", 0) == 0) {
    int variant = name.back() - '0';
    auto t = art::make_texture(full_name, 64, 64);
    art::fill_circle(*t, {32, 40}, 14.0f + 2.0f * static_cast<float>(variant), blood);
    for (int i = 0; i < 6; ++i) {
      float a = static_cast<float>(i * 60 + variant * 25) * engine::kDeg2Rad;
      Vec2 c{32 + std::cos(a) * 20.0f, 40 - std::fabs(std::sin(a)) * 22.0f};
      art::fill_circle(*t, c, 4.0f + static_cast<float>((i + variant) % 3), blood);
    }
    return art::finish(t);
  }
  return {};
}

engine::Texture texture(const std::string& full_name) {
  return engine::painted(full_name, [&] { return paint_texture(full_name); });
}

// ---- effects -------------------------------------------------------------------------

std::shared_ptr<const engine::Template> wall_splat_template() {
  static const auto tpl = std::make_shared<const engine::Template>(
      engine::Template{"blood_splat",
                       [](engine::Object& root) {
                         auto& mask = root.add_component<engine::SpriteMask>();
                         mask.size = {0.7f, 0.7f};
                         auto& sprite = root.add_component<engine::Sprite>();
                         // Plain blood shown only where the mask Blood_Splat picks is opaque.
                         sprite.color = {0.62f, 0.02f, 0.04f, 1.0f};  // the mask carries the alpha
                         sprite.size = {0.7f, 0.7f};
                         sprite.order = -5;  // on the wall, behind the bodies
                         sprite.masked = true;
                         auto& splat = root.add_component<Blood_Splat>();
                         splat.mask = &mask;
                         splat.splats = {texture("blood_splat_0"), texture("blood_splat_1"),
                                         texture("blood_splat_2")};
                       },
                       std::nullopt, std::nullopt});
  return tpl;
}

std::shared_ptr<const engine::Template> tear_effect_template() {
  static const auto tpl = std::make_shared<const engine::Template>(
      engine::Template{"tear_blood",
                       [](engine::Object& root) {
                         auto& fx = root.add_component<engine::ParticleEmitter>();
                         fx.settings.rate = 0.0f;
                         fx.settings.burst = 24;
                         fx.settings.loop = false;
                         fx.settings.lifetime = 0.7f;
                         fx.settings.velocity = {0.0f, 1.2f};
                         fx.settings.velocity_spread = {1.6f, 1.2f};
                         fx.settings.size = 0.06f;
                         fx.settings.color = {0.7f, 0.02f, 0.04f, 1.0f};
                         fx.settings.gravity = 1.0f;
                         fx.settings.order = 60;
                         fx.settings.max_particles = 40;
                       },
                       std::nullopt, std::nullopt});
  return tpl;
}

// ---- segments ------------------------------------------------------------------------

// The hidden splats of one segment, spread along its long side.
Joint_Splat_Controller& add_splats(engine::Object& segment, const SegmentDef& s) {
  // On the segment itself: its splats are made as the segment's children when first shown.
  auto& splatter = segment.add_component<Joint_Splat_Controller>();
  bool tall = s.size.y >= s.size.x;
  float along = tall ? s.size.y : s.size.x;
  float across = tall ? s.size.x : s.size.y;
  float side = std::min(across * 0.9f, along * 0.6f);
  splatter.spots.reserve(static_cast<std::size_t>(std::max(s.splat_count, 0)));
  for (int i = 0; i < s.splat_count; ++i) {
    float k =
        s.splat_count == 1
            ? 0.0f
            : (static_cast<float>(i) / static_cast<float>(s.splat_count - 1) - 0.5f) * along * 0.6f;
    // Made on the first hit that shows them: most segments never bleed.
    splatter.spots.push_back({tall ? Vec2{0.0f, k} : Vec2{k, 0.0f},
                              {side, side},
                              texture("blood_drop"),
                              s.order * 10 + 5});
  }
  return splatter;
}

struct Built {
  engine::Rigidbody* body;
  engine::Object* object;
};

// A kinematic segment with its collider off, as every template stores them.
// Size, weight and clothes of a body built from the segment table.
struct Variant {
  float scale = 1.0f;
  float mass = 1.0f;
  std::string look;
};

// The size is the root's scale, not the table's: a worn piece hangs at its own scale under
// a segment, so only a scaled segment makes it fit. Weight goes into the table.
SegmentDef scaled(SegmentDef s, const Variant& v) {
  s.mass *= v.mass;
  s.balance_force *= v.mass;
  s.break_force *= v.mass;
  return s;
}

template <class Segment>
Segment& add_segment(engine::Object& root, const SegmentDef& s, Built& out, const std::string& look,
                     const std::string& tag) {
  engine::Object& obj = root.create_child(s.name);
  obj.tag = tag;
  obj.set_local_position(s.center);
  auto& body = stored_body(obj, s.mass, 0.05f);
  stored_box(obj, s.size, {}, false, 0.7f);
  auto& sprite = obj.add_component<engine::Sprite>();
  sprite.texture = texture(look + s.texture);
  sprite.size = s.size;
  sprite.order = s.order * 10;
  auto& balance = obj.add_component<Balance>();
  balance.targetRotation = 0.0f;
  balance.force = s.balance_force;
  auto& seg = obj.add_component<Segment>();
  seg.Hit_Force = s.hit_force;
  seg.Blooded_Force = s.blooded_force;
  seg.Joint_splatter = &add_splats(obj, s);
  out = {&body, &obj};
  return seg;
}

// A bar over the head: the green part slides out to the left, clipped by the frame, as the
// health drops. Hidden until the first hit or heal.
void add_health_bar(engine::Object& chest, Body_Controller& body) {
  constexpr Vec2 kSize{0.8f, 0.1f};
  engine::Object& bar_obj = chest.create_child("HealthBar");
  bar_obj.set_local_position({0.0f, 1.02f});
  auto& frame = bar_obj.add_component<engine::SpriteMask>();
  frame.size = kSize;
  auto& back = bar_obj.add_component<engine::Sprite>();
  back.color = {0.12f, 0.1f, 0.1f, 0.85f};
  back.size = kSize + Vec2{0.04f, 0.04f};
  back.order = 600;
  engine::Object& gap = bar_obj.create_child("MouvingGap");
  auto& fill = gap.add_component<engine::Sprite>();
  fill.color = {0.3f, 0.85f, 0.3f, 1.0f};
  fill.size = kSize;
  fill.order = 601;
  fill.masked = true;
  auto& bar = bar_obj.add_component<health_bar_controller>();
  bar.MouvingGap = &gap;
  bar.Full_X = 0.0f;
  bar.Empty_X = -kSize.x;
  bar.GaPmove_Time = 0.35f;
  body.healthBar = &bar;
  bar_obj.set_active(false);
}

void build_body(engine::Object& root, const std::shared_ptr<const Walls_Data>& walls, bool feet,
                const Variant& v = {}, const RagdollRole& role = {}) {
  auto& body = root.add_component<Body_Controller>();
  root.add_component<IgnoreCollision>();
  if (v.scale != 1.0f) root.set_local_scale({v.scale, v.scale});

  Built chest_built{};
  const SegmentDef chest_def = scaled(kChestDef, v);
  auto& chest = add_segment<mid_chest_Joint>(root, chest_def, chest_built, v.look, role.tag);
  chest.controller = &body;
  body.chest_Joint = &chest;

  std::size_t count = feet ? kLimbs.size() : 11;
  std::array<Built, 13> built{};
  for (std::size_t i = 0; i < count; ++i) {
    auto& limb =
        add_segment<JointBehaviour>(root, scaled(kLimbs[i], v), built[i], v.look, role.tag);
    limb.controller = &body;
    body.Body_Joints.emplace_back(&limb);
  }
  // Hinges once every segment exists: the head hangs from a torso built after it.
  for (std::size_t i = 0; i < count; ++i) {
    const SegmentDef s = scaled(kLimbs[i], v);
    const Built& parent =
        s.parent == kChest ? chest_built : built[static_cast<std::size_t>(s.parent)];
    engine::HingeJointDef hinge;
    hinge.connected_body = parent.body;
    hinge.anchor = s.pivot - s.center;
    hinge.use_limits = true;
    hinge.lower_angle = s.lower;
    hinge.upper_angle = s.upper;
    hinge.break_force = s.break_force;
    built[i].object->add_component<engine::HingeJoint>(hinge);
  }

  body.Brake_Sounds = {game_clip("tear")};
  body.explosive_Tocuh_Sound = engine::find_clip("bomb_touch");
  body.Wall_Hit_Sounds = clip_variants("hit_hard");
  body.Hit_ground_Sounds = clip_variants("hit_soft");
  body.Splat_Sounds = clip_variants("splat");
  body.Bullet_Hit_Sound = engine::find_clip("bullet_hit");
  body.Bullet_on_Shield = engine::find_clip("shield_hit");
  body.Brake_Effects = {tear_effect_template()};
  body.splatTemplate = wall_splat_template();
  body.data = walls;
  body.min_sound = 0.5f;
  if (role.health_bar) add_health_bar(*chest_built.object, body);
}

// The jump rays of a level body start just above its soles (inside the feet, which the rays
// pass) and reach a little below them; the jump speed suits its weight.
void set_up_jump(Body_Controller& body) {
  body.Jump_Offset = {0.0f, -0.26f};
  body.ray_MaxDist = 0.12f;
  body.jumpForce = 30.0f;
  // The aiming arm holds its angle firmly enough that a level weapon does not droop.
  for (std::size_t i : {std::size_t{3}, kFrontLowerArmIndex})
    if (Balance* b = body.Body_Joints[i]->object().get_component<Balance>()) b->force = 30.0f;
}

}  // namespace

std::shared_ptr<const engine::Template> wall_blood_template() {
  return wall_splat_template();
}

std::shared_ptr<const engine::Template> human_ragdoll_template(
    std::shared_ptr<const Walls_Data> walls, const RagdollRole& role) {
  return std::make_shared<const engine::Template>(
      engine::Template{"Human",
                       [walls = std::move(walls), role](engine::Object& root) {
                         build_body(root, walls, true, {}, role);
                       },
                       std::nullopt, std::nullopt});
}

std::shared_ptr<const engine::Template> footless_ragdoll_template(
    std::shared_ptr<const Walls_Data> walls) {
  return std::make_shared<const engine::Template>(
      engine::Template{"Footless",
                       [walls = std::move(walls)](engine::Object& root) {
                         build_body(root, walls, false, {1.0f, 1.0f, "footless_"});
                       },
                       std::nullopt, std::nullopt});
}

std::shared_ptr<const engine::Template> heavy_ragdoll_template(
    std::shared_ptr<const Walls_Data> walls) {
  return std::make_shared<const engine::Template>(
      engine::Template{"Heavy",
                       [walls = std::move(walls)](engine::Object& root) {
                         build_body(root, walls, true, {kHeavyScale, 1.8f, "heavy_"});
                       },
                       std::nullopt, std::nullopt});
}

std::shared_ptr<const engine::Template> small_ragdoll_template(
    std::shared_ptr<const Walls_Data> walls) {
  return std::make_shared<const engine::Template>(
      engine::Template{"Small",
                       [walls = std::move(walls)](engine::Object& root) {
                         build_body(root, walls, true, {kSmallScale, 0.45f, "small_"});
                       },
                       std::nullopt, std::nullopt});
}

std::shared_ptr<const engine::Template> level_player_template(
    std::shared_ptr<const Walls_Data> walls) {
  return std::make_shared<const engine::Template>(
      engine::Template{"Player",
                       [walls = std::move(walls)](engine::Object& root) {
                         build_body(root, walls, true, {}, {"body", true});
                         set_up_jump(*root.get_component<Body_Controller>());
                       },
                       std::nullopt, std::nullopt});
}

std::shared_ptr<const engine::Template> enemy_ragdoll_template(
    std::shared_ptr<const Walls_Data> walls, int weapon_index, engine::Vec2 detect_size) {
  return std::make_shared<const engine::Template>(
      engine::Template{"Enemy",
                       [walls = std::move(walls), weapon_index, detect_size](engine::Object& root) {
                         build_body(root, walls, true, {1.0f, 1.0f, "enemy_"}, {"enemy", true});
                         root.set_local_scale({-1.0f, 1.0f});
                         auto& body = *root.get_component<Body_Controller>();
                         set_up_jump(body);
                         JointBehaviour* hand = body.Body_Joints[kFrontLowerArmIndex].get();
                         if (hand && weapon_index >= 0 && weapon_index < kHandWeaponCount) {
                           engine::Object& w = hand->object().create_child("hand_weapon");
                           build_hand_weapon(w, weapon_index);
                           auto* held = w.get_component<hand_weapon>();
                           held->avoidBody = &body;
                           body.weapon = held;
                         }
                         auto& enemy = root.add_component<enemy_behaviour>();
                         enemy.body = &body;
                         enemy.speed = 1.6f;
                         enemy.min_dist_player = 2.5f;
                         enemy.min_attack_dist = 7.0f;
                         enemy.attack_delay = 1.2f;
                         enemy.aim_at_player_delay = 0.2f;
                         enemy.plusAngle = 100.0f;
                         mid_chest_Joint* chest = body.chest_Joint.get();
                         chest->enemyBehaviour = &enemy;
                         // The area in which the enemy notices the player, carried by its chest.
                         engine::Object& area = chest->object().create_child("detect_area");
                         engine::ColliderDef def;
                         def.trigger = true;
                         area.add_component<engine::BoxCollider>(detect_size, Vec2{}, def);
                       },
                       std::nullopt, std::nullopt});
}

}  // namespace content
