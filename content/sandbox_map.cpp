/*
 * Builds a complete playable scene from a map layout. A layout holds the walls, bounds, splat
 * bands and an optional background painter; one for the enclosed room is made here, and the same
 * builder accepts others. Building goes from camera and walls to controllers, props, overlay and
 * side bar, and the order matters because later steps receive pointers to objects made earlier or
 * look up controls by name. Button callbacks hold weak references to the controllers and check
 * them before use.
 */
#include "content/sandbox_map.h"

#include <algorithm>
#include <memory>
#include <string>

#include "content/breakable_templates.h"
#include "content/coins_content.h"
#include "content/edge_markers_content.h"
#include "content/livings_content.h"
#include "content/machine_templates.h"
#include "content/map_layout.h"
#include "content/overlay_orders.h"
#include "content/rope_content.h"
#include "content/sandbox_art.h"
#include "content/side_bar.h"
#include "content/start_menu.h"
#include "content/toasts_content.h"
#include "content/weapon_art.h"
#include "content/weapon_templates.h"
#include "content/weather_content.h"
#include "engine/core/weak_bind.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/ui/builder.h"
#include "engine/ui/ui.h"
#include "props/livings_controller.h"
#include "props/props_controller.h"
#include "sandbox/LineDrawer.h"
#include "sandbox/SideMenu_Controller.h"
#include "sandbox/Weather_Controller.h"
#include "sandbox/cam_controll.h"
#include "sandbox/item_menu.h"
#include "sandbox/side_bar_view.h"
#include "sandbox/toggle_looks.h"
#include "sandbox/toolMenu_Controller.h"

namespace content {

namespace ui = engine::ui;

namespace {

using engine::Vec2;

// Inner faces of the room; the map's splat bands hug them.
constexpr float kFloorTop = -4.0f;
constexpr float kLeftFace = -4.0f;
// With the floor at -4 and the ceiling at 16, the free space is 42 units wide and 20 high.
constexpr float kRightFace = 38.0f;
constexpr float kCeiling = 16.0f;
constexpr float kThick = 8.0f;  // walls reach past the widest view

// Collider and sprite take the same size and offset, so what is seen matches what is solid. An
// invisible wall returns early with its collider alone, and the "wall" tag is set just for walls
// that bleed.
engine::Object& add_wall(engine::Scene& scene, const MapWall& w) {
  engine::Object& wall = scene.create_object(w.name);
  if (w.bleeds) wall.tag = "wall";
  wall.set_position(w.position);
  wall.add_component<engine::BoxCollider>(w.size, w.offset);
  if (!w.visible) return wall;
  auto& sprite = wall.add_component<engine::Sprite>();
  sprite.color = w.color;
  sprite.size = w.size;
  sprite.offset = w.offset;
  // A negative order keeps the wall behind sprites with the default order.
  sprite.order = -10;
  return wall;
}

}  // namespace

// Creates a picture without a collider, so nothing can bump into it. The order decides what it
// covers.
engine::Object& add_scenery(engine::Scene& scene, const std::string& name, engine::Texture tex,
                            Vec2 centre, Vec2 size, int order) {
  engine::Object& o = scene.create_object(name);
  o.set_position(centre);
  auto& sprite = o.add_component<engine::Sprite>();
  sprite.texture = std::move(tex);
  sprite.size = size;
  sprite.order = order;
  return o;
}

std::shared_ptr<const Walls_Data> splat_bands(float ground, float up, float left, float right) {
  // Each band reaches 0.2 either side of its face; the first bound is the one inside the map.
  auto d = std::make_shared<Walls_Data>();
  d->splat_Rot_Bounds = 25.0f;
  // Min and Max here mean inner and outer, not smaller and larger. For a floor at -4, Min_Y is
  // -3.8 and Max_Y is -4.2, while a ceiling at 16 gives 15.8 and 16.2. Code that draws a value
  // between them must accept either direction.
  d->splat_Min_Y = ground + 0.2f;
  d->splat_Max_Y = ground - 0.2f;
  d->splat_Left_Min_X = left + 0.2f;
  d->splat_Left_Max_X = left - 0.2f;
  d->splat_Up_Min_Y = up - 0.2f;
  d->splat_Up_Max_Y = up + 0.2f;
  d->splat_Right_Min_X = right - 0.2f;
  d->splat_Right_Max_X = right + 0.2f;
  return d;
}

// Turns the inner faces into wall centres and sizes. Each wall is pushed outwards by half its
// thickness: the ground's centre lies at y -8, so its top is exactly the floor at -4.
MapLayout room_layout() {
  MapLayout m;
  // The extra thickness on both ends makes the walls overlap at the corners and leaves no gap
  // there. The width comes to 42 + 16 = 58 and the height to 20 + 16 = 36.
  const float width = kRightFace - kLeftFace + 2.0f * kThick;
  const float mid_x = (kLeftFace + kRightFace) * 0.5f;
  const float height = kCeiling - kFloorTop + 2.0f * kThick;
  const float mid_y = (kFloorTop + kCeiling) * 0.5f;
  const engine::Color floor{0.36f, 0.31f, 0.27f, 1.0f};
  // Horizontal surfaces first, then the vertical ones.
  m.walls = {
      {"ground", {mid_x, kFloorTop - kThick * 0.5f}, {width, kThick}, {}, floor},
      {"up", {mid_x, kCeiling + kThick * 0.5f}, {width, kThick}, {}},
      {"left", {kLeftFace - kThick * 0.5f, mid_y}, {kThick, height}, {}},
      {"right", {kRightFace + kThick * 0.5f, mid_y}, {kThick, height}, {}},
  };
  m.left = kLeftFace;
  m.right = kRightFace;
  m.down = kFloorTop;
  m.up = kCeiling;
  // Zoomed all the way out, the whole room is on screen, floor and ceiling.
  m.zoom_max = (kCeiling - kFloorTop) * 0.5f + 1.0f;
  // The faces for blast marks are separate fields from the map bounds, so a layout may place them
  // elsewhere; in this room they coincide. The bottom one also serves as the ground on which the
  // weather settles.
  m.bomb_ground = kFloorTop;
  m.bomb_top = kCeiling;
  m.bomb_left = kLeftFace;
  m.bomb_right = kRightFace;
  m.splats = splat_bands(kFloorTop, kCeiling, kLeftFace, kRightFace);
  // Stored as a function, not called here; build_map runs it once the camera exists.
  m.background = warehouse_scenery;
  return m;
}

void build_sandbox_map(engine::Scene& scene) {
  build_map(scene, room_layout());
}

// Creates every object of the map in dependency order. Keep the controllers ahead of the overlay,
// the basic tools ahead of the rope tools, and the side bar ahead of the hints and the button
// plates that are looked up by name near the end.
void build_map(engine::Scene& scene, const MapLayout& layout) {
  // Camera.
  engine::Object& cam_obj = scene.create_object("Main Camera");
  cam_obj.tag = "MainCamera";
  cam_obj.set_position(layout.camera_start);
  auto& camera = cam_obj.add_component<engine::Camera>();
  camera.orthographic_size = layout.camera_size;
  camera.background = layout.sky;
  // A layout without a background painter just shows the sky colour.
  if (layout.background) layout.background(scene);

  // Collects the walls flagged as listed, in layout order, for the livings set up further down.
  // The pointers refer to objects owned by the scene.
  std::vector<engine::Object*> listed;
  for (const MapWall& w : layout.walls) {
    engine::Object& wall = add_wall(scene, w);
    if (w.listed) listed.push_back(&wall);
  }

  // Pointer bounds: half a unit inside the side walls.
  engine::Object& min_marker = scene.create_object("MinX");
  min_marker.set_position({layout.left + 0.5f, 0.0f});
  engine::Object& max_marker = scene.create_object("MaxX");
  max_marker.set_position({layout.right - 0.5f, 0.0f});

  // Controllers.
  engine::Object& controllers = scene.create_object("Controllers");
  auto& drawer = scene.create_object("LineDrawer", &controllers).add_component<LineDrawer>();
  // Drawing starts switched off. The templates are ordered by rope type, rope first and steel
  // cable second, so their order must not change.
  drawer.can_draw = false;
  drawer.lineTemplate = rope_templates();
  engine::Object& sound = scene.create_object("Music", &controllers);
  auto& music = sound.add_component<engine::AudioSource>();
  auto& cc = scene.create_object("cam_controll", &controllers).add_component<cam_controll>();
  // The markers give the horizontal pointer limits as objects, while the vertical limits are plain
  // numbers set below.
  cc.MinX_object = &min_marker;
  cc.MaxX_object = &max_marker;
  // The view follows the walls at every zoom; these only keep a pan from running away.
  cc.x_border_offset = {-20.0f, 20.0f};
  // Twenty units beyond the floor and the ceiling; for the room this gives -24 and 36.
  cc.borderDown = layout.down - 20.0f;
  cc.borderUp = layout.up + 20.0f;
  cc.wall_Left = layout.left;
  cc.wall_Right = layout.right;
  cc.wall_Down = layout.down;
  cc.wall_Up = layout.up;
  cc.view_margin = 1.0f;
  cc.ZoomMaxBound = layout.zoom_max;
  // The same half unit margin as the side markers, so a pointer in the room stays between y -3.5
  // and 15.5.
  cc.Min_Y = layout.down + 0.5f;
  cc.Max_Y = layout.up - 0.5f;
  // Rain and snow fall across the map and settle on its main ground.
  Weather_Controller& weather = add_weather(scene, controllers, cam_obj, music, layout.left,
                                            layout.right, layout.bomb_ground);
  // No snow lies over a pit or a shaft: pictures there are cut back to the ground's edge.
  for (const engine::Ref<engine::Sprite>& ref : weather.snowImg) {
    // The reference may be empty, in which case there is nothing to trim.
    engine::Sprite* sprite = ref.get();
    if (!sprite) continue;
    engine::Object& o = sprite->object();
    // a and b are the picture's left and right edges in world units. They are narrowed by one
    // opening after another, so a later opening sees the range that earlier ones left.
    float a = o.position().x - sprite->size.x * 0.5f, b = o.position().x + sprite->size.x * 0.5f;
    for (const auto& [lo, hi] : layout.openings) {
      // A picture wholly inside an opening shrinks to nothing.
      if (a >= lo && b <= hi) {
        a = b;
      } else if (a < lo && b > lo) {
        // The picture starts on ground left of the opening, so its right edge moves back to where
        // the opening begins. A picture from 10 to 20 with an opening from 18 to 25 becomes 10 to
        // 18.
        b = lo;
      } else if (a < hi && b > hi) {
        // The picture starts within the opening and ends beyond it, so its left edge moves to the
        // opening's far side.
        a = hi;
      }
    }
    // The sprite is centred on its object, so a new width needs a new centre as well: 10 to 18
    // gives width 8 and centre 14. With no width left the object stays where it was.
    sprite->size.x = std::max(0.0f, b - a);
    if (b > a) o.set_position({(a + b) * 0.5f, o.position().y});
  }

  // Props: what the side bar drags in hangs under the props controller.
  auto& props = scene.create_object("Props").add_component<props_controller>();
  // Breakables and clothing.
  props.Misc_Templates = misc_templates();
  props.Clothes_Templates = clothes_templates();
  register_breakable_icons();
  props.Bombs_Templates = explosive_templates();
  props.Swords_Templates = sword_templates();
  props.Guns_Templates = gun_templates();
  // The propeller hovers a little above the floor in the opening view.
  props.Machinery_Templates = machine_templates(layout.camera_start + Vec2{3.0f, 2.0f});
  // Must come before the block below, which dereferences AtomicBomb_Effect.
  set_up_blast(props);
  {
    // Works on a copy, so the template that was set before keeps its own position and this map's
    // place for the effect stays local to it.
    auto atomic = std::make_shared<engine::Template>(*props.AtomicBomb_Effect);
    atomic->position = layout.atomic_at;
    props.AtomicBomb_Effect = std::move(atomic);
  }
  register_weapon_icons();
  // Blast marks go on this map's own faces.
  props.bombEffect_ground_Y = layout.bomb_ground;
  props.bombEffect_Top_Y = layout.bomb_top;
  props.bombEffect_Left_X = layout.bomb_left;
  props.bombEffect_Right_X = layout.bomb_right;

  // Overlay. The scene area comes first so that every other control lies above it.
  engine::Object& canvas = scene.create_object("Canvas");
  // The whole screen, whatever its shape.
  auto& canvas_rect = canvas.add_component<engine::ui::Rect>(
      engine::ui::RectDef{.fill_parent = true, .raycast_target = false});

  // The size given here is a starting value; fill_parent, set just below, makes the area follow
  // the canvas.
  engine::Object& area = ui::create_control(scene, &canvas,
                                            {.name = "SceneArea",
                                             .anchor = {0.5f, 0.5f},
                                             .pivot = {0.5f, 0.5f},
                                             .offset = {},
                                             .size = {1280.0f, 720.0f}});
  // Presses on the open scene reach both this control and the item under the pointer.
  area.get_component<engine::ui::Rect>()->fill_parent = true;
  area.get_component<engine::ui::Rect>()->passes_to_scene = true;
  auto& trigger = area.add_component<engine::ui::EventTrigger>();
  // The handlers capture this reference by value instead of the controller itself, and do nothing
  // once it is empty.
  engine::Ref<cam_controll> cc_ref(&cc);
  trigger.pointer_down = [cc_ref](const engine::ui::PointerEvent& e) {
    if (cc_ref) cc_ref->OnPointerDown(e);
  };
  trigger.pointer_up = [cc_ref](const engine::ui::PointerEvent& e) {
    if (cc_ref) cc_ref->OnPointerUp(e);
  };
  trigger.click = [cc_ref](const engine::ui::PointerEvent& e) {
    if (cc_ref) cc_ref->OnPointerClick(e);
  };

  // Tool menu: the main button at the top right, the fold-out row below it.
  auto& tools =
      scene.create_object("ToolMenu_Controller", &controllers).add_component<toolMenu_Controller>();
  // Used as both anchor and pivot, so controls hang from the screen's corner and negative offsets
  // move them inwards.
  const Vec2 top_right{1.0f, 1.0f};
  auto& main_btn = ui::create_button(scene, canvas,
                                     {.name = "ToolButton",
                                      .anchor = top_right,
                                      .pivot = top_right,
                                      .offset = {-20.0f, -20.0f},
                                      .size = {90.0f, 90.0f}},
                                     {.color = {1, 1, 1, 1}});
  auto& main_img = *main_btn.object().get_component<engine::ui::Image>();
  main_img.texture = sandbox_texture("tool_move");
  // The main button ends 110 units below the top edge, so starting at 120 leaves a gap of 10. The
  // height holds three rows: 5 + 3 * 95 = 290. add_rope_tools later widens the panel to 180 for a
  // second column and places the buttons anew.
  engine::Object& fold = ui::create_control(scene, &canvas,
                                            {.name = "ToolMenu",
                                             .anchor = top_right,
                                             .pivot = top_right,
                                             .offset = {-20.0f, -120.0f},
                                             .size = {90.0f, 290.0f}});
  fold.add_component<engine::ui::Panel>().color = {0.1f, 0.1f, 0.14f, 0.6f};
  tools.ToolMenu = &fold;
  // The menu keeps the button's image, not the button.
  tools.mainBtn = &main_img;
  engine::Ref<toolMenu_Controller> tools_ref(&tools);
  main_btn.add_listener([tools_ref] {
    if (tools_ref) tools_ref->Toggle_ToolMenu();
  });
  // These names serve three times: as object names, as texture names and, further down, as keys
  // for finding the buttons to label. The position in the array is the tool index.
  const char* tool_names[] = {"tool_move", "tool_power", "tool_remove"};
  for (int i = 0; i < 3; ++i) {
    auto& btn = ui::create_button(scene, fold,
                                  {.name = tool_names[i],
                                   .anchor = {0.5f, 1.0f},
                                   .pivot = {0.5f, 1.0f},
                                   .offset = {0.0f, -5.0f - 95.0f * static_cast<float>(i)},
                                   .size = {80.0f, 80.0f}},
                                  {.color = {1, 1, 1, 1}});
    auto& img = *btn.object().get_component<engine::ui::Image>();
    img.texture = sandbox_texture(tool_names[i]);
    // The position in tool_btns has to equal the index passed to Tool_Select_ and
    // Change_Game_State. The rope tools take the current count as their first index, so they
    // continue at 3.
    tools.tool_btns.emplace_back(&img);
    btn.add_listener([tools_ref, cc_ref, i] {
      if (tools_ref) tools_ref->Tool_Select_(i);
      if (cc_ref) cc_ref->Change_Game_State(i);
    });
  }
  add_rope_tools(scene, fold, tools, cc);

  // Item menu, hidden until a double click on an item.
  // For fingers its rows are a finger tall.
  const bool item_touch = engine::ui::current_touch_layout();
  // Row spacing for the six entries. With touch the last button ends at 10 + 5 * 73 + 70 = 445
  // inside a height of 451; otherwise at 10 + 5 * 53 + 45 = 320 inside 330. Changing the number of
  // rows means changing both heights. The layout is read once, while the map is built.
  const float item_step = item_touch ? 73.0f : 53.0f;
  engine::Object& menu_obj = ui::create_control(scene, &canvas,
                                                {.name = "ItemMenu",
                                                 .anchor = {0.5f, 0.5f},
                                                 .pivot = {0.0f, 1.0f},
                                                 .offset = {},
                                                 .size = {240.0f, item_touch ? 451.0f : 330.0f}});
  menu_obj.get_component<engine::ui::Rect>()->sorting_order = kPageOrder;
  menu_obj.add_component<engine::ui::Panel>().color = {0.1f, 0.1f, 0.14f, 0.85f};
  auto& menu = menu_obj.add_component<item_menu>();
  menu.rect = menu_obj.get_component<engine::ui::Rect>();
  struct Action {
    const char* name;
    const char* text;
    void (cam_controll::*fn)();
  };
  // The order sets the rows from top to bottom, and the label indices used after the loop depend
  // on it.
  const Action actions[] = {
      {"Delete", "Delete", &cam_controll::item_Delete},
      {"Freeze", "Freeze", &cam_controll::item_Freeze},
      {"Collision", "Disable Collision", &cam_controll::item_DisableColl},
      {"Activate", "Activate", &cam_controll::item_Activate},
      {"Auto", "Auto", &cam_controll::item_Auto},
      {"Walk", "Walk", &cam_controll::item_walk},
  };
  engine::ui::Label* labels[6] = {};
  for (int i = 0; i < 6; ++i) {
    auto& btn = ui::create_button(scene, menu_obj,
                                  {.name = actions[i].name,
                                   .anchor = {0.5f, 1.0f},
                                   .pivot = {0.5f, 1.0f},
                                   .offset = {0.0f, -10.0f - item_step * static_cast<float>(i)},
                                   .size = {220.0f, item_touch ? 70.0f : 45.0f}},
                                  {.color = {0.85f, 0.85f, 0.9f, 1.0f}});
    // The label is kept because the menu needs some of the texts later; it fills the button it
    // belongs to.
    labels[i] = &ui::create_label(
        scene, btn.object(), ui::filling(btn.object(), "Text"),
        {.text = actions[i].text, .font_size = 22.0f, .color = {0.1f, 0.1f, 0.12f, 1}});
    auto fn = actions[i].fn;
    btn.add_listener(engine::bind_weak(cc_ref, fn));
  }
  // Rows 1 to 4 are handed to the menu by position. Delete and Walk, rows 0 and 5, keep their
  // labels unlinked. Moving an entry in the actions array means adjusting these indices.
  menu.Freeze_Text = labels[1];
  menu.DisableColl_Text = labels[2];
  menu.Activate_Text = labels[3];
  menu.Auto_Text = labels[4];
  menu_obj.set_active(false);
  cc.itemMenu = &menu;
  // The menu is a child of the canvas, so its parent rectangle is the one that fills the screen.
  cc.menuParent = &canvas_rect;

  // Needs the listed walls and the splat bands, and has to exist before the side bar, the edge
  // markers and the props link on the next line.
  livings_controller& livings = add_livings_to_map(scene, listed, layout.splats);
  props.livings = &livings;

  // Bundles pointers to objects built above; the side bar takes its canvas, controllers and sound
  // from here, so each field must be set before the call.
  SideBarParts parts;
  parts.canvas = &canvas;
  parts.controllers = &controllers;
  parts.music = &music;
  parts.cam = &cc;
  parts.drawer = &drawer;
  parts.livings = &livings;
  parts.props = &props;
  SideMenu_Controller& side_menu = build_side_bar(scene, parts);
  side_menu.weather = &weather;
  // The view is looked up by name. Without it the tool hints and the weather buttons are both left
  // out, and the rest of the map is still built.
  if (engine::Object* v = scene.find("side_bar_view")) {
    auto* view = v->get_component<side_bar_view>();
    view->add_hint(main_btn.object(), "Tools");
    const char* tool_hints[] = {"Move: grab, drag and throw", "Power: activate",
                                "Remove: tap to delete"};
    // A button that cannot be found under the panel is skipped, so its hint is simply missing.
    for (int i = 0; i < 3; ++i)
      if (engine::Object* b = fold.find_child(tool_names[i])) view->add_hint(*b, tool_hints[i]);
    add_rope_hints(fold, *view);
    add_weather_buttons(scene, canvas, side_menu, *view);
  }
  auto& looks = scene.create_object("toggle_looks", &controllers).add_component<toggle_looks>();
  looks.menu = &side_menu;
  looks.weather = &weather;
  // Finds a button on the canvas by name and returns its image, or null when there is no such
  // button. The buttons must already have been created when this is called.
  auto plate = [&canvas](const char* name) -> engine::ui::Image* {
    engine::Object* b = canvas.find_child(name);
    if (!b) return nullptr;
    // The plate's own colour says on or off: the button's tint leaves it as it is.
    if (auto* button = b->get_component<engine::ui::Button>()) button->normal_color = {1, 1, 1, 1};
    return b->get_component<engine::ui::Image>();
  };
  looks.slow_plate = plate("Slow");
  looks.clear_plate = plate("ClearAll");
  // The order is normal, snow, rain. A button that is not found still adds an empty entry, so the
  // positions of the others do not shift.
  for (const char* name : {"Weather_Normal", "Weather_Snow", "Weather_Rain"})
    looks.weather_plates.emplace_back(plate(name));
  // These last parts attach to the finished overlay: the markers need the livings and the camera
  // controller, and the shop needs the side menu.
  add_edge_markers(scene, canvas, controllers, livings, cc);
  add_coins_and_shop(scene, canvas, &music, side_menu);
  add_toasts(scene, canvas);
  add_progress_objects(scene);
}

}  // namespace content
