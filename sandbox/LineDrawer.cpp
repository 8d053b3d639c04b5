#include "sandbox/LineDrawer.h"

#include <algorithm>
#include <cmath>

#include "bodies/item.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/runtime/runtime.h"
#include "sandbox/cam_controll.h"
#include "sandbox/rope_line.h"

namespace {

bool clamped_pointer(engine::Vec2& out) {
  cam_controll* cc = cam_controll::Instance();
  if (!cc) return false;
  out = cc->get_Clamped_MousePos();
  return true;
}

}  // namespace

void LineDrawer::fixed_update() {
  if (can_draw) draw();
}

void LineDrawer::dump_fields(engine::DumpFields& out) const {
  out.field("minLineDistance", minLineDistance);
  out.field("minLine_StartDistance", minLine_StartDistance);
  out.field("rope_type", rope_type);
  int live = 0;
  for (const auto& r : ropes_) live += r ? 1 : 0;
  out.field("ropes_", live);
  out.field("line_started", line_started);
  out.field("can_draw", can_draw);
  out.field("line_drawing", line_drawing);
}

void LineDrawer::update() {
  // A frame can pass without a physics step; its press must still set the start point, or the
  // next held step would measure from an old one.
  if (!can_draw || !engine::input().pointer_down()) return;
  clamped_pointer(start_Pos);
}

void LineDrawer::draw() {
  const engine::Input& in = engine::input();
  if (in.pointer_down()) {
    clamped_pointer(start_Pos);
  } else if (in.pointer_held()) {
    drawing();
  } else if (in.pointer_up()) {
    drawing_Ended();
  }
}

void LineDrawer::drawing() {
  engine::Vec2 P;
  if (!clamped_pointer(P)) return;
  if (!line_started) {
    if (engine::distance(start_Pos, P) >= minLine_StartDistance) Start_Line(P);
    return;
  }
  if (rope_line* line = selected_line.get()) line->set_point(1, P);
}

void LineDrawer::Start_Line(engine::Vec2 P) {
  const bool first_try = !line_drawing;
  line_drawing = true;
  if (rope_type < 0 || rope_type >= static_cast<int>(lineTemplate.size())) {
    // Tried again every step of the drag: say it once.
    if (first_try) engine::log_error("LineDrawer: no rope template " + std::to_string(rope_type));
    return;
  }
  engine::Scene* scene = object().scene();
  if (!scene) return;
  engine::Object& copy = scene->spawn(lineTemplate[static_cast<std::size_t>(rope_type)],
                                      engine::Vec2{}, 0.0f, &object());
  rope_line* line = copy.get_component<rope_line>();
  if (!line) {
    engine::log_error("LineDrawer: rope template without a rope_line");
    engine::destroy(copy);
    return;
  }
  selected_line = line;
  line_started = true;
  line->set_point(0, P);
  line->set_point(1, P);
}

void LineDrawer::drawing_Ended() {
  rope_line* line = selected_line.get();
  if (!line_started || !line) {
    // A line destroyed by other means leaves nothing to end.
    line_started = false;
    return;
  }
  item* start = tmp_Start_object.get();
  if (start && !start->is_destroying() &&
      engine::distance(line->point(0), line->point(1)) > minLineDistance) {
    finish_rope(*line, *start);
    ropes_.emplace_back(line);
    selected_line.reset();
    line_started = false;
    can_draw = false;
    return;
  }
  line_started = false;
  engine::destroy(line->object());
  selected_line.reset();
}

void LineDrawer::finish_rope(rope_line& rope, item& start) {
  // The rope's object moves to the middle of its line so that it turns about its middle when
  // held. The collider goes on before that move: the physics rebuilds a collider whose object
  // moved at its next step, but one switched on after the move would keep fixtures built
  // against the body's old place.
  if (engine::PolygonCollider* coll = rope.coll.get()) coll->set_enabled(true);
  rope.center_on_points();
  set_PolyColl(rope);
  if (engine::Rigidbody* body = rope.rb.get()) {
    body->set_body_type(engine::BodyType::Dynamic);
    body->set_constraints(engine::kFreezeNone);
  }
  // The joint goes on the object that carries the start item's body, so it has one to hold.
  engine::Object* holder = &start.object();
  if (!holder->get_component<engine::Rigidbody>())
    if (engine::Rigidbody* body = start.rb.get()) holder = &body->object();
  auto& joint = holder->add_component<engine::FixedJoint>();
  rope.set_Connect_Joint(&joint, this);
}

void LineDrawer::End_Draw(item* lastOne) {
  if (lastOne != tmp_Start_object.get()) engine::log_info("could happen yo");
  if (line_drawing) {
    drawing_Ended();
    line_drawing = false;
  }
}

void LineDrawer::Show_Ropes_Remove() {
  remove_shown_ = true;
  for (const auto& r : ropes_)
    if (rope_line* rope = r.get()) rope->show_remove();
}

void LineDrawer::hide_Ropes_remove() {
  remove_shown_ = false;
  for (const auto& r : ropes_)
    if (rope_line* rope = r.get()) rope->hide_remove();
}

void LineDrawer::remove_Rope(rope_line* who) {
  if (!who) return;
  std::erase_if(ropes_, [who](const engine::Ref<rope_line>& r) { return !r || r.get() == who; });
  engine::destroy(who->object());
}

void LineDrawer::Delete_All_ropes() {
  for (auto it = ropes_.rbegin(); it != ropes_.rend(); ++it)
    if (rope_line* rope = it->get()) engine::destroy(rope->object());
  ropes_.clear();
}

void LineDrawer::set_Start_Object(item* that) {
  tmp_Start_object = that;
}

std::array<engine::Vec2, 4> LineDrawer::CalculateColliderPoints(engine::Vec2 p0, engine::Vec2 p1,
                                                                float width) {
  const float h = width * 0.5f;
  // The unit normal with a positive y; the same as (-m, 1) / sqrt(1 + m^2) for the slope m,
  // without dividing by a tiny x difference.
  engine::Vec2 d = (p1 - p0).normalized();
  engine::Vec2 n{-d.y, d.x};
  if (n.y < 0.0f) n = -n;
  if (p1.x == p0.x) n = {-1.0f, 0.0f};
  const engine::Vec2 o = n * h;
  return {p0 + o, p1 + o, p1 - o, p0 - o};
}

void LineDrawer::set_PolyColl(rope_line& rope) {
  engine::PolygonCollider* coll = rope.coll.get();
  engine::Line* lr = rope.lr.get();
  if (!coll || !lr) return;
  const auto corners = CalculateColliderPoints(rope.point(0), rope.point(1), lr->width);
  std::vector<engine::Vec2> path;
  path.reserve(corners.size());
  for (engine::Vec2 c : corners) path.push_back(rope.object().inverse_transform_point(c));
  coll->set_path(std::move(path));
  coll->set_enabled(true);
}
