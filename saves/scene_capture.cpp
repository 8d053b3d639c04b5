/*
 * Turns a running sandbox map into a SceneFile and builds the scene again from one. Objects are
 * identified by the name of the template they were spawned from, and links between them (a sword
 * in a segment, a rope on an item) are stored as positions in the saved lists. Both directions
 * therefore work in the same order: livings, then props, then ropes, each stage looking up entries
 * of the earlier ones. Restoring checks the kinds first, then clears the scene and spawns copies;
 * what must wait until a living's segments have started is left to restored_body.
 */
#include "saves/scene_capture.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <map>

#include "bodies/Balance.h"
#include "bodies/Blood_Splat.h"
#include "bodies/Body_Controller.h"
#include "bodies/JointBehaviour.h"
#include "bodies/Joint_Splat_Controller.h"
#include "bodies/body_segment.h"
#include "bodies/item.h"
#include "bodies/mid_chest_Joint.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"
#include "engine/time/time.h"
#include "props/VFX_controller.h"
#include "props/livings_controller.h"
#include "props/props_controller.h"
#include "props/sword_part.h"
#include "props/swords_controller.h"
#include "sandbox/LineDrawer.h"
#include "sandbox/SideMenu_Controller.h"
#include "sandbox/Weather_Controller.h"
#include "sandbox/cam_controll.h"
#include "sandbox/rope_line.h"
#include "saves/restored_body.h"

namespace saves {

namespace {

using TemplateList = props_controller::TemplateList;

// The side menu of a sandbox map with the controllers a scene needs, or nullptr.
SideMenu_Controller* sandbox_menu() {
  SideMenu_Controller* menu = SideMenu_Controller::Instance();
  if (!menu || menu->level_controlls || !menu->propsController || !menu->livingsController)
    return nullptr;
  return menu;
}

const TemplateList* prop_list(props_controller& pc, const std::string& name) {
  // The order of this array must follow prop_list_names(), since the position of the matching name
  // picks the list.
  const TemplateList* lists[] = {&pc.Bombs_Templates,     &pc.Swords_Templates,
                                 &pc.Guns_Templates,      &pc.Misc_Templates,
                                 &pc.Machinery_Templates, &pc.Clothes_Templates};
  const auto& names = prop_list_names();
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return lists[i];
  return nullptr;
}

// Spawned copies carry their template's name: that names their kind.
int template_index(const TemplateList& list, const std::string& name) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i] && list[i]->name == name) return static_cast<int>(i);
  return -1;
}

BodyPose pose_of(const engine::Object& o, const engine::Rigidbody* rb) {
  BodyPose p;
  const engine::Vec2 pos = o.position();
  p.x = pos.x;
  p.y = pos.y;
  p.rot = o.rotation();
  // Without a rigidbody the velocities keep the defaults of BodyPose.
  if (rb) {
    const engine::Vec2 v = rb->velocity();
    p.vx = v.x;
    p.vy = v.y;
    p.w = rb->angular_velocity();
  }
  return p;
}

void place(engine::Object& o, engine::Rigidbody* rb, const BodyPose& p) {
  o.set_position({p.x, p.y});
  o.set_rotation(p.rot);
  if (rb) {
    rb->set_velocity({p.vx, p.vy});
    rb->set_angular_velocity(p.w);
  }
}

void face(engine::Object& o, bool left) {
  const engine::Vec2 s = o.local_scale();
  // The sign is set from the absolute value, so the result does not depend on the present facing:
  // 0.8 and -0.8 both become -0.8 for left.
  o.set_local_scale({left ? -std::fabs(s.x) : std::fabs(s.x), s.y});
}

}  // namespace

// The chest comes last and null entries are kept, so an index means the same segment when saving
// and when loading. With 9 entries in Body_Joints the chest is index 9.
std::vector<item*> segments_of(const Body_Controller& body) {
  std::vector<item*> out;
  for (const auto& ref : body.Body_Joints) out.push_back(ref.get());
  out.push_back(body.chest_Joint.get());
  return out;
}

Joint_Splat_Controller* splatter_of(item* seg) {
  auto* part = dynamic_cast<body_segment*>(seg);
  return part ? part->Joint_splatter.get() : nullptr;
}

namespace {

// A limb answers from its own joint reference, other segments from a joint component on their
// object; null counts as having none. capture_scene records a segment without a joint as torn.
bool has_joint(item* seg) {
  if (auto* limb = dynamic_cast<JointBehaviour*>(seg)) return static_cast<bool>(limb->joint);
  return seg && seg->object().get_component<engine::Joint>() != nullptr;
}

// The item calls serve as toggles, so each is made only where the item's present flag differs from
// the wanted one.
void set_flags(item& it, bool frozen, bool coll_off, bool activated, bool automatic) {
  if (it.is_Freezed != frozen) it.item_Freeze();
  if (it.is_DisableColl != coll_off) it.item_DisableColl();
  if (it.is_Activated != activated) it.item_Activate();
  if (it.is_Auto != automatic) it.item_Auto();
}

// Sticks a loaded sword into its segment again, as its blade does when it goes in (the blow
// itself is not struck again).
void stick(item& it, const std::vector<std::vector<item*>>& restored, const SavedProp& p) {
  auto* sword = dynamic_cast<swords_controller*>(&it);
  sword_part* part = sword ? sword->object().get_component_in_children<sword_part>(true) : nullptr;
  // A living that failed to spawn has an empty list here, so the segment check below also covers
  // that case.
  const auto& segs = restored[static_cast<std::size_t>(p.stuck_living)];
  if (!part || static_cast<std::size_t>(p.stuck_segment) >= segs.size()) return;
  item* seg = segs[static_cast<std::size_t>(p.stuck_segment)];
  if (!seg) return;
  part->tmp_coll = seg->object().get_component<engine::Collider>();
  sword->Fix_Joint(&seg->object());
  part->is_Fixed = true;
  // The link is recorded on both sides: the blade knows it is fixed, and the segment knows which
  // blade it holds.
  if (auto* segment = dynamic_cast<body_segment*>(seg)) {
    segment->fixed_sword = part;
    segment->some_Sword_fixed = true;
  }
}

}  // namespace

// Returns the scene index for maps 1 to 3, and 0 when there is no usable side menu or another
// scene is loaded.
int loaded_map() {
  if (!sandbox_menu()) return 0;
  const int index = engine::runtime().scene_index();
  return index >= 1 && index <= 3 ? index : 0;
}

// Everything is gathered in a local SceneFile and moved to `out` at the end, so a false return
// leaves the caller's data as it was.
bool capture_scene(SceneFile& out) {
  SideMenu_Controller* menu = sandbox_menu();
  const int map = loaded_map();
  if (!menu || map == 0) return false;
  props_controller& pc = *menu->propsController;
  livings_controller& lc = *menu->livingsController;
  SceneFile s;
  s.map = map;
  s.saved_at = static_cast<std::int64_t>(std::time(nullptr));
  if (cam_controll* cc = cam_controll::Instance())
    if (engine::Camera* cam = cc->cam.get()) {
      s.camera_x = cam->object().position().x;
      s.camera_y = cam->object().position().y;
      s.camera_size = cam->orthographic_size;
    }
  s.time_scale = engine::time().time_scale();
  if (Weather_Controller* w = menu->weather.get()) s.weather = w->selected;
  s.drops = menu->game_Queue_Data;
  s.L_Q_count = menu->L_Q_count;
  s.E_Q_count = menu->E_Q_count;

  // Segments by object, for the swords stuck in them.
  std::map<const engine::Object*, std::pair<int, int>> segment_at;
  for (const engine::Ref<Body_Controller>& ref : lc.Livings) {
    Body_Controller* body = ref.get();
    if (!body || body->is_destroying()) continue;
    SavedLiving l;
    l.index = -1;
    for (std::size_t i = 0; i < lc.Livings_Templates.size(); ++i)
      if (lc.Livings_Templates[i] && lc.Livings_Templates[i]->name == body->object().name)
        l.index = static_cast<int>(i);
    // A living without a template is dropped before its segments are registered, so no sword or
    // rope can refer to it.
    if (l.index < 0) continue;
    l.x = body->object().position().x;
    l.y = body->object().position().y;
    l.facing_left = body->object().local_scale().x < 0.0f;
    l.is_dead = body->is_dead;
    l.health = body->health;
    for (item* seg : segments_of(*body)) {
      SavedSegment g;
      if (seg) {
        // Both sizes are read before the push, so they are the indices these entries are about to
        // get: the third segment of the first living is stored as {0, 2}.
        segment_at[&seg->object()] = {static_cast<int>(s.livings.size()),
                                      static_cast<int>(l.segments.size())};
        g.pose = pose_of(seg->object(), seg->rb.get());
        g.torn = !has_joint(seg);
        if (Joint_Splat_Controller* js = splatter_of(seg))
          for (std::size_t k = 0; k < js->spots.size(); ++k)
            if (js->spots[k].made) g.splats.push_back(static_cast<int>(k));
        g.is_Freezed = seg->is_Freezed;
        g.is_DisableColl = seg->is_DisableColl;
      }
      // Pushed even for a null segment, so that the saved indices stay lined up with
      // segments_of().
      l.segments.push_back(g);
    }
    for (const Body_Controller::Worn_Clothe& w : body->worn_Clothes) {
      const int index = template_index(pc.Clothes_Templates, w.kind);
      if (index >= 0 && w.segment < static_cast<int>(l.segments.size()))
        l.clothes.push_back({index, w.segment});
    }
    s.livings.push_back(std::move(l));
  }
  // Registry entries that cannot be saved (a dead one, a piece of a broken prop) leave a
  // gap; the drop record is counted against the saved entries.
  std::vector<const engine::Object*> prop_objects;
  for (const engine::Ref<item>& ref : pc.props) {
    item* it = ref.get();
    if (!it || it->is_destroying()) continue;
    SavedProp p;
    // An exact template name is tried first, and the first list that has it wins.
    for (const std::string& name : prop_list_names()) {
      const int index = template_index(*prop_list(pc, name), it->object().name);
      if (index >= 0) {
        p.list = name;
        p.index = index;
        break;
      }
    }
    // A piece of a broken prop keeps the name it had in its prop's template, which starts
    // with the template's name.
    for (const std::string& name : prop_list_names()) {
      if (!p.list.empty()) break;
      const TemplateList& list = *prop_list(pc, name);
      std::size_t best = 0;
      for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string& t = list[i] ? list[i]->name : std::string();
        // The longest matching template name wins within a list: for "Box_Big_lid", "Box" matches
        // with length 3 and "Box_Big" replaces it with length 7. The added underscore keeps "Box"
        // from matching "Boxer_lid".
        if (!t.empty() && t.size() > best && it->object().name.rfind(t + "_", 0) == 0) {
          best = t.size();
          p.list = name;
          p.index = static_cast<int>(i);
          p.piece = it->object().name;
        }
      }
    }
    if (p.list.empty()) {
      engine::log_info("scene save: skipped ", it->object().name, ", which has no template");
      continue;
    }
    p.pose = pose_of(it->object(), it->rb.get());
    p.facing_left = it->object().local_scale().x < 0.0f;
    p.is_Freezed = it->is_Freezed;
    p.is_DisableColl = it->is_DisableColl;
    p.is_Activated = it->is_Activated;
    p.is_Auto = it->is_Auto;
    if (auto* bomb = dynamic_cast<VFX_controller*>(it)) {
      // One that has gone off is leaving the scene with its blast.
      if (bomb->is_Activated && !bomb->bomb_timer) continue;
      // The fuse is saved as time left, because the game clock will read differently on loading: a
      // deadline of 42.5 at time 40 is stored as 2.5.
      if (bomb->bomb_timer) p.fuse_left = std::max(0.0f, bomb->tmp_timer - engine::time().time());
    }
    // A sword that is stuck hangs under its segment's object, so the parent leads to the living
    // and segment indices. Livings had to be captured before this loop for the lookup to work.
    if (auto* sword = dynamic_cast<swords_controller*>(it))
      if (sword_part* part = sword->object().get_component_in_children<sword_part>(true);
          part && part->is_Fixed && sword->object().parent()) {
        auto at = segment_at.find(sword->object().parent());
        if (at != segment_at.end()) {
          p.stuck_living = at->second.first;
          p.stuck_segment = at->second.second;
        }
      }
    // The two lists grow together and only for saved props, so a position in prop_objects is also
    // the prop's index in the file.
    s.props.push_back(p);
    prop_objects.push_back(&it->object());
  }
  if (LineDrawer* ld = menu->line_Controll.get()) {
    for (const engine::Ref<rope_line>& ref : ld->ropes_) {
      rope_line* rope = ref.get();
      // The joint sits on the item the rope was drawn from, so its object tells what the rope
      // hangs on. A rope without a joint is left out.
      engine::FixedJoint* joint = rope ? rope->connected_Joint.get() : nullptr;
      if (!joint) continue;
      SavedRope r;
      auto at = std::find(prop_objects.begin(), prop_objects.end(), &joint->object());
      if (at != prop_objects.end()) {
        r.prop = static_cast<int>(at - prop_objects.begin());
      } else if (auto seg = segment_at.find(&joint->object()); seg != segment_at.end()) {
        r.living = seg->second.first;
        r.segment = seg->second.second;
      } else {
        engine::log_info("scene save: skipped a rope that hangs from nothing saved");
        continue;
      }
      for (std::size_t t = 0; t < ld->lineTemplate.size(); ++t)
        if (ld->lineTemplate[t].name == rope->object().name) r.type = static_cast<int>(t);
      r.x0 = rope->point(0).x;
      r.y0 = rope->point(0).y;
      r.x1 = rope->point(1).x;
      r.y1 = rope->point(1).y;
      r.rot = rope->object().rotation();
      s.ropes.push_back(r);
    }
  }
  // One scale value is enough, as restore_scene applies it to both axes.
  if (engine::Object* parent = lc.Splat_Parents.get())
    if (const auto* pool = parent->get_component<Splat_Pool>())
      for (const engine::Object* o : pool->placed())
        s.splats.push_back({o->position().x, o->position().y, o->rotation(), o->local_scale().x});
  out = std::move(s);
  return true;
}

// Fails only before the scene is touched, with the reason in `error`; once clearing begins it runs
// to the end and returns true. Livings are spawned before props because stuck swords need their
// segments, and ropes come last because they may hang on either.
bool restore_scene(const SceneFile& s, std::string& error) {
  SideMenu_Controller* menu = sandbox_menu();
  if (!menu || loaded_map() != s.map) {
    error = "the scene's map is not loaded";
    return false;
  }
  props_controller& pc = *menu->propsController;
  livings_controller& lc = *menu->livingsController;
  LineDrawer* ld = menu->line_Controll.get();

  // Every kind is checked before anything changes, so a refused file leaves the scene alone.
  for (const SavedProp& p : s.props) {
    const TemplateList* list = prop_list(pc, p.list);
    if (!list || p.index >= static_cast<int>(list->size()) || !(*list)[p.index]) {
      error = "the scene holds a " + p.list + " kind " + std::to_string(p.index) +
              " that this map does not have";
      return false;
    }
  }
  for (const SavedLiving& l : s.livings)
    if (l.index >= static_cast<int>(lc.Livings_Templates.size()) ||
        !lc.Livings_Templates[l.index]) {
      error = "the scene holds a living kind " + std::to_string(l.index) +
              " that this map does not have";
      return false;
    }
  for (const SavedLiving& l : s.livings)
    for (const SavedClothe& c : l.clothes)
      if (c.index >= static_cast<int>(pc.Clothes_Templates.size()) ||
          !pc.Clothes_Templates[c.index]) {
        error = "the scene holds a clothes kind " + std::to_string(c.index) +
                " that this map does not have";
        return false;
      }
  // A map without a rope drawer is accepted as long as the file holds no ropes.
  for (const SavedRope& r : s.ropes)
    if (!ld || r.type >= static_cast<int>(ld->lineTemplate.size())) {
      error =
          "the scene holds a rope kind " + std::to_string(r.type) + " that this map does not have";
      return false;
    }

  engine::Object* splat_parent = lc.Splat_Parents.get();
  const engine::Template* splat = lc.Splat_Template.get();
  if (!s.splats.empty() && (!splat_parent || !splat)) {
    error = "the scene holds blood splats that this map cannot show";
    return false;
  }

  lc.living_Drag_Canceled();
  pc.prop_Drag_Canceled();
  // What goes leaves the world now: the new copies take the same places, and overlapping the
  // old ones until the end of the frame would throw both apart.
  for (const auto& ref : lc.Livings)
    if (Body_Controller* b = ref.get()) b->object().set_active(false);
  for (const auto& ref : pc.props)
    if (item* it = ref.get()) it->object().set_active(false);
  if (ld)
    for (const auto& ref : ld->ropes_)
      if (rope_line* r = ref.get()) r->object().set_active(false);
  lc.Destroy_All();
  pc.Destroy_All();
  if (ld) ld->Delete_All_ropes();

  // Gets one entry for each saved living, an empty one where spawning gave no body, since swords
  // and ropes address livings by their place in the file.
  std::vector<std::vector<item*>> restored;  // each living's segments, in file order
  for (const SavedLiving& l : s.livings) {
    engine::Object& copy =
        engine::spawn(*lc.Livings_Templates[l.index], {l.x, l.y}, 0.0f, &lc.object());
    Body_Controller* body = copy.get_component<Body_Controller>();
    if (!body) {
      engine::destroy(copy);
      restored.emplace_back();
      continue;
    }
    face(copy, l.facing_left);
    restored.push_back(segments_of(*body));
    lc.Livings.emplace_back(body);
    body->Set_Up_Body(&lc);
    // Written after Set_Up_Body, so the saved health is the value that stays.
    body->health = l.health;
    const std::vector<item*> segs = segments_of(*body);
    for (std::size_t i = 0; i < segs.size() && i < l.segments.size(); ++i) {
      item* seg = segs[i];
      const SavedSegment& g = l.segments[i];
      if (!seg) continue;
      // Comes after the copy was mirrored and set up, so the saved pose of each segment has the
      // last word.
      place(seg->object(), seg->rb.get(), g.pose);
      // Passing the segment's own activated and auto flags makes those two comparisons equal, so
      // only freezing and collision can change here.
      set_flags(*seg, g.is_Freezed, g.is_DisableColl, seg->is_Activated, seg->is_Auto);
      // A dead body's balance is gone before any step: holding the segments upright for a
      // frame would throw the heap about.
      if (l.is_dead)
        if (Balance* b = seg->object().get_component<Balance>()) b->set_enabled(false);
    }
    // Clothes, splats, torn joints and death are applied in this component's start(). It pairs
    // saved.clothes[i] with clothes[i], so the templates must be added in the saved order.
    restored_body& later = copy.add_component<restored_body>();
    later.saved = l;
    for (const SavedClothe& c : l.clothes) later.clothes.push_back(pc.Clothes_Templates[c.index]);
  }
  std::vector<item*> spawned;
  for (const SavedProp& p : s.props) {
    const TemplateList& list = *prop_list(pc, p.list);
    engine::Object& copy =
        engine::spawn(*list[p.index], {p.pose.x, p.pose.y}, p.pose.rot, &pc.object());
    item* it = copy.get_component<item>();
    if (!it) {
      engine::destroy(copy);
      // The null entry keeps this list aligned with s.props, which the ropes index.
      spawned.push_back(nullptr);
      continue;
    }
    face(copy, p.facing_left);
    pc.props.emplace_back(it);
    it->set_Prop(&pc);
    place(copy, it->rb.get(), p.pose);
    set_flags(*it, p.is_Freezed, p.is_DisableColl, p.is_Activated, p.is_Auto);
    // Turns the time left back into a deadline on the present clock: 2.5 left at time 10 gives
    // 12.5. It follows set_flags so that the saved fuse is the final value.
    if (auto* bomb = dynamic_cast<VFX_controller*>(it); bomb && bomb->bomb_timer)
      bomb->tmp_timer = engine::time().time() + std::max(0.0f, p.fuse_left);
    if (p.stuck_living >= 0) stick(*it, restored, p);
    spawned.push_back(it);
  }
  if (ld) {
    // Ropes are rebuilt through the drawer's own drawing steps, which change its kind and start
    // item; the player's rope kind and drawing switch are kept here and put back after the loop.
    const int type = ld->rope_type;
    const bool can_draw = ld->can_draw;
    for (const SavedRope& r : s.ropes) {
      // A negative living index means the rope hangs on a prop. If the start item could not be
      // spawned, the rope is skipped.
      item* start = nullptr;
      if (r.living < 0)
        start = spawned[static_cast<std::size_t>(r.prop)];
      else if (const auto& segs = restored[static_cast<std::size_t>(r.living)];
               static_cast<std::size_t>(r.segment) < segs.size())
        start = segs[static_cast<std::size_t>(r.segment)];
      if (!start) continue;
      ld->set_up_rope_state(r.type);
      ld->set_Start_Object(start);
      ld->Start_Line({r.x0, r.y0});
      if (rope_line* line = ld->selected_line.get()) {
        // Rotation goes before the points: they are kept in the rope's own space, so turning it
        // afterwards would swing them away from their saved world positions.
        line->object().set_rotation(r.rot);
        line->set_point(0, {r.x0, r.y0});
        line->set_point(1, {r.x1, r.y1});
      }
      ld->drawing_Ended();
      ld->line_drawing = false;
    }
    ld->set_up_rope_state(type);
    ld->set_Start_Object(nullptr);
    ld->can_draw = can_draw;
  }

  // Through the pool, so its bound holds and the oldest are reused first as before.
  Splat_Pool* pool = splat_parent ? splat_parent->get_component<Splat_Pool>() : nullptr;
  // Runs even when the file holds no splats, so those of the former scene do not stay behind.
  if (pool) pool->clear();
  if (!s.splats.empty()) {
    pool = &Splat_Pool::of(*splat_parent);
    for (const SavedSplat& p : s.splats)
      if (engine::Object* made = pool->place(*splat, {p.x, p.y}, p.rot))
        made->set_local_scale({p.scale, p.scale});
  }

  // Set after all spawning, so the drop record is the file's, whatever the steps above did to it.
  menu->game_Queue_Data = s.drops;
  menu->L_Q_count = s.L_Q_count;
  menu->E_Q_count = s.E_Q_count;
  if (Weather_Controller* w = menu->weather.get())
    if (w->selected != s.weather) w->ChangeWeather(s.weather);
  if (cam_controll* cc = cam_controll::Instance())
    if (engine::Camera* cam = cc->cam.get()) {
      cam->object().set_position({s.camera_x, s.camera_y});
      // The zoom is held to this map's bounds: a saved size of 12 with an upper bound of 10
      // becomes 10.
      cam->orthographic_size = std::clamp(s.camera_size, cc->ZoomMinBound, cc->ZoomMaxBound);
    }
  engine::time().set_time_scale(s.time_scale);
  // The menu's flag and button picture are derived from the restored scale, so that they match it:
  // a scale of zero shows the play picture, others the pause picture.
  menu->is_Normal_Sprite = s.time_scale != 0.0f;
  if (engine::ui::Image* img = menu->Speed_Pause_btn.get())
    img->texture = s.time_scale == 0.0f ? menu->play_img : menu->pause_img;
  return true;
}

}  // namespace saves
