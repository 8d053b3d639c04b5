#include "content/level_scenes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "bodies/Body_Controller.h"
#include "content/coins_content.h"
#include "content/hand_weapons.h"
#include "content/level_art.h"
#include "content/level_livings.h"
#include "content/level_ui.h"
#include "content/livings_content.h"
#include "content/map_layout.h"
#include "content/pickups.h"
#include "content/ragdoll_templates.h"
#include "content/start_menu.h"
#include "engine/audio/audio.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/ui/ui.h"
#include "level/dead_zone.h"
#include "level/enemy_behaviour.h"
#include "level/enemy_controller.h"
#include "level/followplayer.h"
#include "level/level_setup.h"
#include "level/level_stage_controller.h"
#include "level/mouving_bar.h"
#include "props/livings_controller.h"
#include "sandbox/SideMenu_Controller.h"
#include "sandbox/cam_controll.h"

namespace content {
namespace {

using engine::Color;
using engine::Vec2;

constexpr float kGrassDepth = 0.18f;
constexpr float kFinishHeight = 3.2f;
constexpr float kZoneBelowGround = 0.6f;
constexpr int kEnemyHealth = 6;
// Seconds between the player's shots while attack is held: a pistol fight lasts a few seconds.
constexpr float kPlayerAttackDelay = 0.5f;
// The camera's aim below the player's chest: the ground it stands on runs at mid-screen, above
// the sticks and buttons.
const Vec2 kCameraOffset{0.0f, -1.8f};
constexpr float kEndWall = 3.0f;  // thickness of the walls that close both ends
// How near the walls' faces the player's walk may take its chest.
constexpr float kWallMargin = 0.6f;

Color shade(Color c, float f) {
  return {c.r * f, c.g * f, c.b * f, c.a};
}

engine::Object& add_block(engine::Scene& scene, const LevelCourse& c, const CourseBlock& b) {
  // Named as a floor so that blood lands on its top.
  engine::Object& o = scene.create_object("ground");
  o.tag = "wall";
  o.set_position(b.centre);
  o.add_component<engine::BoxCollider>(b.size);
  // The earth is drawn down to below the pits' floor, however deep the block reaches, so the
  // view's bottom edge shows no sky.
  const float top = b.centre.y + b.size.y * 0.5f, earth = top - (c.floor - 4.0f);
  auto& body = o.add_component<engine::Sprite>();
  body.color = c.ground;
  body.size = {b.size.x, earth};
  body.offset = {0.0f, b.size.y * 0.5f - earth * 0.5f};
  body.order = -10;
  auto& edge = o.add_component<engine::Sprite>();
  edge.color = shade(c.ground, 0.75f);
  edge.size = {b.size.x, 0.12f};
  edge.offset = {0.0f, b.size.y * 0.5f - earth + 0.06f};
  edge.order = -9;
  auto& grass = o.add_component<engine::Sprite>();
  grass.color = c.grass;
  grass.size = {b.size.x, kGrassDepth};
  grass.offset = {0.0f, b.size.y * 0.5f - kGrassDepth * 0.5f};
  grass.order = -8;
  return o;
}

void add_gap(engine::Scene& scene, const LevelCourse& c, const CourseGap& g, int i) {
  engine::Object& zone = scene.create_object("dead_zone_" + std::to_string(i));
  // Fills the pit from its floor to just below the ground, so a body that drops in is lost
  // before it strikes the pit's side, and one left hanging at the far edge by a short jump
  // is lost too rather than stuck there; a body standing at the edge stays out of it.
  const float low = c.floor - 4.0f, high = g.top - kZoneBelowGround;
  zone.set_position({(g.x0 + g.x1) * 0.5f, (low + high) * 0.5f});
  engine::ColliderDef trig;
  trig.trigger = true;
  zone.add_component<engine::BoxCollider>(Vec2{g.x1 - g.x0, high - low}, Vec2{}, trig);
  engine::Object& at = scene.create_object("respawn", &zone);
  at.set_position(g.respawn);
  zone.add_component<dead_zone>().respawn_position = &at;
  // The pit's dark shaft, from its floor up to just under the ground's surface.
  engine::Object& pit = scene.create_object("pit_" + std::to_string(i));
  const float top = g.top - 0.05f;
  pit.set_position({(g.x0 + g.x1) * 0.5f, (top + low) * 0.5f});
  auto& s = pit.add_component<engine::Sprite>();
  s.color = shade(c.ground, 0.35f);
  s.size = {g.x1 - g.x0, top - low};
  s.order = -12;
}

void add_bar(engine::Scene& scene, const CourseBar& b, int i) {
  engine::Object& o = scene.create_object("mouving_bar_" + std::to_string(i));
  o.tag = "wall";
  o.set_position(b.centre);
  auto& rb = o.add_component<engine::Rigidbody>();
  rb.set_kinematic(true);
  o.add_component<engine::BoxCollider>(b.size);
  auto& s = o.add_component<engine::Sprite>();
  s.texture = level_texture("bar");
  s.size = b.size;
  s.order = -5;
  auto& hub = o.add_component<engine::Sprite>();
  hub.color = {0.2f, 0.2f, 0.24f, 1.0f};
  hub.size = {b.size.y * 1.3f, b.size.y * 1.3f};
  hub.order = -4;
  auto& bar = o.add_component<mouving_bar>();
  bar.rb = &rb;
  bar.Rot_Speed = b.rot_speed;
}

void add_finish(engine::Scene& scene, const LevelCourse& c, level_setup& setup) {
  engine::Object& o = scene.create_object("Finish");
  o.set_position({c.finish_x, c.finish_ground + kFinishHeight * 0.5f});
  engine::ColliderDef trig;
  trig.trigger = true;
  // The line reaches far above the flag: a high jump over it still finishes the level.
  constexpr float kLineHeight = 20.0f;
  o.add_component<engine::BoxCollider>(Vec2{0.6f, kLineHeight},
                                       Vec2{0.0f, (kLineHeight - kFinishHeight) * 0.5f}, trig);
  auto& flag = o.add_component<engine::Sprite>();
  flag.texture = level_texture("finish_flag");
  flag.size = {kFinishHeight * 0.5f, kFinishHeight};
  flag.offset = {kFinishHeight * 0.25f - 0.1f, 0.0f};
  flag.order = -6;
  o.add_component<level_stage_controller>().controll = &setup;
}

void add_scenery(engine::Scene& scene, const LevelCourse& c, float left, float right) {
  // Hills along the horizon and a few clouds: far behind everything else.
  const Color hill = {c.sky.r * 0.7f, c.sky.g * 0.8f, c.sky.b * 0.75f, 1.0f};
  for (float x = left; x < right; x += 16.0f) {
    engine::Object& h = scene.create_object("hills");
    h.set_position({x + 8.0f, c.finish_ground + 0.8f});
    auto& s = h.add_component<engine::Sprite>();
    s.texture = level_texture("hills");
    s.color = hill;
    s.size = {16.0f, 4.0f};
    s.order = -40;
  }
  // The level's own scenery, standing behind the course.
  const engine::Texture prop = level_texture(c.scenery);
  const Vec2 prop_size = std::string(c.scenery) == "battlement" ? Vec2{6.0f, 4.5f}
                         : std::string(c.scenery) == "rock"     ? Vec2{3.6f, 2.4f}
                         : std::string(c.scenery) == "tower"    ? Vec2{2.4f, 6.0f}
                                                                : Vec2{1.6f, 3.2f};
  for (float x = left + 2.0f; x < right; x += 7.0f + std::fmod(x * 0.61f, 3.0f)) {
    engine::Object& p = scene.create_object("scenery");
    p.set_position({x, c.finish_ground + prop_size.y * 0.5f - 0.1f});
    auto& s = p.add_component<engine::Sprite>();
    s.texture = prop;
    s.color = c.scenery_tint;
    s.size = prop_size;
    s.order = -30;
  }
  for (float x = left + 3.0f; x < right; x += 11.0f) {
    engine::Object& cl = scene.create_object("cloud");
    const float y = c.finish_ground + 5.0f + std::fmod(x * 0.37f, 2.5f);
    cl.set_position({x, y});
    auto& s = cl.add_component<engine::Sprite>();
    s.texture = level_texture("cloud");
    s.size = {3.2f, 1.6f};
    s.order = -39;
  }
}

}  // namespace

void build_level(engine::Scene& scene, const LevelCourse& c) {
  float left = c.player_start.x, right = c.finish_x;
  for (const CourseBlock& b : c.blocks) {
    left = std::min(left, b.centre.x - b.size.x * 0.5f);
    right = std::max(right, b.centre.x + b.size.x * 0.5f);
  }

  // Camera: the follow camera glides after the player's chest.
  engine::Object& cam_obj = scene.create_object("Main Camera");
  cam_obj.tag = "MainCamera";
  cam_obj.set_position(c.player_start + Vec2{3.0f, kCameraOffset.y});
  auto& camera = cam_obj.add_component<engine::Camera>();
  camera.orthographic_size = 5.5f;
  camera.background = c.sky;
  auto& follow = cam_obj.add_component<followplayer>();
  follow.smoothSpeed = 0.12f;
  // The player a third in from the back edge and the ground above the controls.
  follow.lead = 1.0f / 3.0f;
  follow.offset = kCameraOffset;
  // A jump goes far higher than a body stands: the view rises only for the part above this, so
  // the ground where the jump lands stays in sight, above the controls.
  follow.rise_window = 2.5f;

  add_scenery(scene, c, left - 10.0f, right + 10.0f);

  std::vector<engine::Object*> walls;
  for (const CourseBlock& b : c.blocks) walls.push_back(&add_block(scene, c, b));
  // The ground goes on beyond both ends, so the view past a wall shows land, not a hole.
  if (!c.blocks.empty()) {
    auto top_of = [](const CourseBlock& b) { return b.centre.y + b.size.y * 0.5f; };
    const float lt = top_of(c.blocks.front()), rt = top_of(c.blocks.back());
    add_block(scene, c, {{left - 12.0f, lt - 3.0f}, {24.0f, 6.0f}});
    add_block(scene, c, {{right + 12.0f, rt - 3.0f}, {24.0f, 6.0f}});
  }
  // Thick rock walls at both ends, far higher than a jump: the world ends where the course
  // does.
  for (float x : {left - kEndWall * 0.5f, right + kEndWall * 0.5f}) {
    engine::Object& end = scene.create_object(x < c.player_start.x ? "left" : "right");
    end.tag = "wall";
    end.set_position({x, c.finish_ground + 5.0f});
    end.add_component<engine::BoxCollider>(Vec2{kEndWall, 40.0f});
    auto& rock = end.add_component<engine::Sprite>();
    rock.color = shade(c.ground, 0.8f);
    rock.size = {kEndWall, 40.0f};
    rock.order = -9;
  }
  // One floor under the whole course, at the bottom of the pits: it catches what falls in,
  // takes its blood, and holds a body pushed through a pit's side.
  engine::Object& bottom = scene.create_object("Hole_ground");
  bottom.tag = "wall";
  bottom.set_position({(left + right) * 0.5f, c.floor - 6.0f});
  bottom.add_component<engine::BoxCollider>(Vec2{right - left + 2.0f * kEndWall, 4.0f});
  for (std::size_t i = 0; i < c.gaps.size(); ++i) add_gap(scene, c, c.gaps[i], static_cast<int>(i));
  for (std::size_t i = 0; i < c.bars.size(); ++i) add_bar(scene, c.bars[i], static_cast<int>(i));
  if (c.walker) add_walker(scene, *c.walker, c.ground);

  // Controllers.
  engine::Object& controllers = scene.create_object("Controllers");
  auto& music = scene.create_object("Music", &controllers).add_component<engine::AudioSource>();
  engine::Object& tune = scene.create_object("LevelMusic", &controllers);
  auto& loop = tune.add_component<engine::AudioSource>();
  loop.clip = engine::find_clip("music_loop");
  loop.loop = true;
  loop.category = engine::SoundCategory::Music;
  loop.volume = 0.35f;
  loop.play_on_start = true;
  auto& cc = scene.create_object("cam_controll", &controllers).add_component<cam_controll>();
  cc.cam = &camera;
  cc.can_Move = false;
  cc.can_zoom = false;

  const std::shared_ptr<const Walls_Data> splats =
      splat_bands(c.finish_ground, c.finish_ground + 20.0f, left, right);
  livings_controller& livings = add_livings_to_map(scene, walls, splats);
  livings.is_Level_Mode = true;
  // The player's template comes first: the level puts its body first in the list and a
  // revive spawns the same kind.
  livings.Livings_Templates[0] = course_player_template(splats);
  engine::Object& player_obj =
      scene.spawn(*livings.Livings_Templates[0], c.player_start, 0.0f, &livings.object());
  player_obj.name = "Player";
  Body_Controller* player = player_obj.get_component<Body_Controller>();
  livings.Livings.emplace_back(player);

  auto& enemies =
      scene.create_object("enemy_controller", &controllers).add_component<enemy_controller>();
  for (std::size_t i = 0; i < c.enemies.size(); ++i) {
    const CourseEnemy& e = c.enemies[i];
    engine::Object& o =
        scene.spawn(*enemy_ragdoll_template(splats, e.weapon), e.at, 0.0f, &livings.object());
    o.name = "Enemy_" + std::to_string(i + 1);
    // Their gun arm shields them from most shots: full health made every fight a long stand-off.
    if (auto* body = o.get_component<Body_Controller>())
      body->StartHealth = body->health = kEnemyHealth;
    if (auto* b = o.get_component<enemy_behaviour>()) enemies.enemys.emplace_back(b);
  }
  engine::Object& pickups = scene.create_object("Pickups");
  for (const CoursePickup& p : c.pickups) {
    std::shared_ptr<const engine::Template> tpl =
        p.kind == PickupKind::Weapon ? weapon_pickup_template(p.weapon)
        : p.kind == PickupKind::Coin ? coin_pickup_template(1)
                                     : heart_pickup_template(3);
    if (tpl) scene.spawn(*tpl, p.at, 0.0f, &pickups);
  }

  auto& setup = scene.create_object("level_setup", &controllers).add_component<level_setup>();
  setup.Living_Type = 0;
  setup.cam_Follow = &follow;
  setup.Level_Living = player;
  setup.speed = c.player_speed;
  setup.attack_delay = kPlayerAttackDelay;
  setup.living_controll = &livings;
  setup.Lose_Sound = engine::find_clip("level_lose");
  setup.Win_Sound = engine::find_clip("level_win");
  setup.enemyControlls = &enemies;
  setup.walk_min_x = left + kWallMargin;
  setup.walk_max_x = right - kWallMargin;
  if (player) follow.followTransform = player->get_Chest_Joint();

  add_finish(scene, c, setup);

  // Overlay.
  engine::Object& canvas = scene.create_object("Canvas");
  auto& canvas_rect = canvas.add_component<engine::ui::Rect>();
  canvas_rect.fill_parent = true;
  canvas_rect.raycast_target = false;
  auto& menu =
      scene.create_object("SideMenu_Controller", &controllers).add_component<SideMenu_Controller>();
  menu.music = &music;
  menu.livingsController = &livings;
  menu.cam = &cc;
  menu.level_controlls = &setup;
  add_level_controls(scene, canvas, menu, c.number);
  add_coins_and_shop(scene, canvas, &music, menu);
  // The sandbox's first-run hints have nothing to say here; the counter needs no side bar room.
  if (engine::Object* guide = scene.find("FirstRunGuide")) guide->set_active(false);
  if (engine::Object* counter = scene.find("CoinCounter"))
    if (auto* r = counter->get_component<engine::ui::Rect>()) r->offset = {24.0f, -18.0f};
  // The shop button beside the counter, clear of the level's title; for fingers the counter
  // is larger and the shop sits a row lower in the sandbox, so it moves to the counter's row.
  if (engine::Object* shop = scene.find("ShopButton"))
    if (auto* r = shop->get_component<engine::ui::Rect>()) {
      r->offset.x = 300.0f;
      if (engine::ui::current_touch_layout()) r->offset = {327.0f, -58.0f};
    }
  add_progress_objects(scene);
}

void build_level_1(engine::Scene& scene) {
  build_level(scene, level_course(0));
}
void build_level_2(engine::Scene& scene) {
  build_level(scene, level_course(1));
}
void build_level_3(engine::Scene& scene) {
  build_level(scene, level_course(2));
}
void build_level_4(engine::Scene& scene) {
  build_level(scene, level_course(3));
}
void build_level_5(engine::Scene& scene) {
  build_level(scene, level_course(4));
}

}  // namespace content
