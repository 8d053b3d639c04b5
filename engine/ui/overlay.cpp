#include <algorithm>
#include <cmath>

#include "engine/core/stage.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/time/time.h"
#include "engine/ui/ui.h"

namespace engine::ui {

namespace {

enum class Kind { Down, Up, Click, BeginDrag, Drag, EndDrag, Enter, Exit };

constexpr unsigned kDragFamily = kPointerBeginDrag | kPointerDrag | kPointerEndDrag;

unsigned hook_bit(Kind k) {
  switch (k) {
    case Kind::Down:
      return kPointerDown;
    case Kind::Up:
      return kPointerUp;
    case Kind::Click:
      return kPointerClick;
    case Kind::BeginDrag:
      return kPointerBeginDrag;
    case Kind::Drag:
      return kPointerDrag;
    case Kind::EndDrag:
      return kPointerEndDrag;
    case Kind::Enter:
      return kPointerEnter;
    case Kind::Exit:
      return kPointerExit;
  }
  return 0;
}

// Whether a component takes part in an event: it overrides that hook (found when it was
// added). A component that takes any part of a drag is the drag's target for all of it. A
// trigger takes only the events it has a callback for.
bool handles(Component& c, Kind k) {
  unsigned hooks = c.pointer_hooks();
  // process() looks for a drag target with Kind::Drag alone, so a component that overrides only
  // the begin or end hook would be missed without this widening.
  if (hooks & kDragFamily) hooks |= kDragFamily;
  if (!(hooks & hook_bit(k))) return false;
  // The hook bits do not tell whether a callback is set. Refusing an empty one lets the search go
  // on to other components and parent controls.
  if (auto* t = dynamic_cast<EventTrigger*>(&c)) {
    switch (k) {
      case Kind::Down:
        return static_cast<bool>(t->pointer_down);
      case Kind::Up:
        return static_cast<bool>(t->pointer_up);
      case Kind::Click:
        return static_cast<bool>(t->click);
      case Kind::BeginDrag:
      case Kind::Drag:
      case Kind::EndDrag:
        return t->begin_drag || t->drag || t->end_drag;
      case Kind::Enter:
        return static_cast<bool>(t->pointer_enter);
      case Kind::Exit:
        return static_cast<bool>(t->pointer_exit);
    }
  }
  return true;
}

bool object_handles(const Object& o, Kind k) {
  for (const auto& c : o.components())
    if (c->is_active_and_enabled() && handles(*c, k)) return true;
  return false;
}

// Nearest object from the control up through its parent controls that handles the event.
Object* handler(Rect* control, Kind k) {
  for (Rect* r = control; r; r = r->parent_rect())
    if (object_handles(r->object(), k)) return &r->object();
  return nullptr;
}

// The object a press goes to: down handler, else click handler, else up handler.
Object* press_handler(Rect* control) {
  if (Object* o = handler(control, Kind::Down)) return o;
  if (Object* o = handler(control, Kind::Click)) return o;
  return handler(control, Kind::Up);
}

// Calls the hook on each component of the target that is still alive and enabled when its turn
// comes, not just on the one that made handler() pick the object.
void send(Object* target, Kind k, const PointerEvent& e) {
  if (!target) return;
  // A handler may add or destroy components: walk live references.
  std::vector<Ref<Component>> comps;
  for (const auto& c : target->components()) comps.emplace_back(c.get());
  for (auto& ref : comps) {
    Component* c = ref.get();
    if (!c || c->is_destroying() || !c->is_active_and_enabled()) continue;
    switch (k) {
      case Kind::Down:
        c->on_ui_pointer_down(e);
        break;
      case Kind::Up:
        c->on_ui_pointer_up(e);
        break;
      case Kind::Click:
        c->on_ui_click(e);
        break;
      case Kind::BeginDrag:
        c->on_ui_begin_drag(e);
        break;
      case Kind::Drag:
        c->on_ui_drag(e);
        break;
      case Kind::EndDrag:
        c->on_ui_end_drag(e);
        break;
      case Kind::Enter:
        c->on_ui_pointer_enter(e);
        break;
      case Kind::Exit:
        c->on_ui_pointer_exit(e);
        break;
    }
  }
}

// The stage of a live runtime, else nullptr.
Stage* runtime_stage() {
  Stage* st = Stage::current();
  return st && st->runtime ? st : nullptr;
}

Vec2 screen_size() {
  Stage* st = runtime_stage();
  // With no live runtime or no size query, a fixed size keeps the layout arithmetic usable.
  if (!st || !st->queries.screen_size) return {1280.0f, 720.0f};
  return st->queries.screen_size();
}

float real_now() {
  Stage* st = runtime_stage();
  return st ? st->time.real_time() : 0.0f;
}

constexpr float kMultiClickSeconds = 0.35f;

}  // namespace

float Overlay::scale() const {
  Vec2 s = screen_size();
  if (reference_size.x <= 0.0f || reference_size.y <= 0.0f || s.x <= 0.0f || s.y <= 0.0f)
    return 1.0f;
  // The smaller ratio makes the whole reference area fit. A 1000x500 reference on a 2000x750
  // screen gives min(2, 1.5) = 1.5, and size() is then about 1333x500: the spare room shows up as
  // extra overlay width.
  return std::min(s.x / reference_size.x, s.y / reference_size.y);
}

Vec2 Overlay::size() const {
  return screen_size() / scale();
}

float Overlay::touch_scale() const {
  const float unit_px = kTouchUnits * scale();
  if (min_touch_px <= 0.0f || unit_px <= 0.0f) return 1.0f;
  return std::max(1.0f, min_touch_px / unit_px);
}

float Overlay::text_px(const Label& label) const {
  return std::max(label.font_size * scale(), min_text_px);
}

RectArea Overlay::safe_area() const {
  const float s = scale();
  const Vec2 full = size();
  auto inset = [s](float px) { return std::max(0.0f, px) / s; };
  RectArea a{{inset(safe_insets.left), inset(safe_insets.bottom)},
             {full.x - inset(safe_insets.right), full.y - inset(safe_insets.top)}};
  // Insets wider than the screen leave an empty area in the middle, never a reversed one.
  if (a.max.x < a.min.x) a.min.x = a.max.x = (a.min.x + a.max.x) * 0.5f;
  if (a.max.y < a.min.y) a.min.y = a.max.y = (a.min.y + a.max.y) * 0.5f;
  return a;
}

Vec2 Overlay::overlay_to_screen(Vec2 p) const {
  float s = scale();
  // Overlay y starts at the bottom and screen y at the top. At scale 1.5 on a screen 750 high,
  // overlay y 100 lands at 750 - 150 = 600, and screen_to_overlay() turns 600 back into 100.
  return {p.x * s, screen_size().y - p.y * s};
}

Vec2 Overlay::screen_to_overlay(Vec2 screen) const {
  float s = scale();
  return {screen.x / s, (screen_size().y - screen.y) / s};
}

// Every runtime's controls that are on, in no order; each overlay keeps those of its scenes.
class RectList {
 public:
  static RectList& instance() {
    // Never destroyed: controls freed during static teardown still unlist themselves.
    static RectList* list = new RectList;
    return *list;
  }
  void add(Rect& r) {
    // A slot of -1 means not listed, so adding twice or removing twice changes neither the list
    // nor the version.
    if (r.list_slot_ >= 0) return;
    r.list_slot_ = static_cast<int>(rects_.size());
    rects_.push_back(&r);
    ++version_;
  }
  void remove(Rect& r) {
    if (r.list_slot_ < 0) return;
    auto slot = static_cast<std::size_t>(r.list_slot_);
    if (slot < rects_.size() && rects_[slot] == &r) {
      // The last entry fills the gap, which makes removal constant in time but shuffles the list;
      // rebuild_controls() does the ordering.
      rects_[slot] = rects_.back();
      rects_[slot]->list_slot_ = static_cast<int>(slot);
      rects_.pop_back();
    }
    // Must come after the swap: when r is itself the last entry, the swap has just written its old
    // slot back.
    r.list_slot_ = -1;
    ++version_;
  }
  [[nodiscard]] const std::vector<Rect*>& rects() const { return rects_; }
  [[nodiscard]] std::uint64_t version() const { return version_; }

 private:
  std::vector<Rect*> rects_;
  std::uint64_t version_ = 0;
};

Rect::~Rect() {
  // Covers a control that is freed while still listed; after on_disable() this does nothing.
  RectList::instance().remove(*this);
}
void Rect::on_enable() {
  RectList::instance().add(*this);
}
void Rect::on_disable() {
  RectList::instance().remove(*this);
}

namespace {

int index_in(const std::vector<std::unique_ptr<Object>>& list, const Object* o) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == o) return static_cast<int>(i);
  // A link stored with -1 fails order_still_valid(), so the order is built again at the next
  // query.
  return -1;
}

}  // namespace

// The order is depth first through the scenes (the loaded scene before the kept one), where
// siblings go by sorting order, then by index. It holds while every link from a control up
// to its root sits at the same index and no sorting order on the way changed.
bool Overlay::order_still_valid() const {
  if (list_version_ != RectList::instance().version()) return false;
  Stage* st = runtime_stage();
  if (!st) return controls_.empty();
  if (scenes_[0] != st->scene.get() || scenes_[1] != st->kept.get()) return false;
  for (const Link& l : links_) {
    // Links hold weak handles: an object freed since the last build fails the check.
    const Object* child = l.child.get();
    const Object* parent = l.parent.get();
    if (!child || (l.has_parent && !parent)) return false;
    const auto& list = parent ? parent->children() : l.scene->roots();
    if (l.index < 0 || static_cast<std::size_t>(l.index) >= list.size() ||
        list[static_cast<std::size_t>(l.index)].get() != child || child->scene() != l.scene)
      return false;
    if (l.rect.was_set() && (!l.rect || l.rect->sorting_order != l.order)) return false;
  }
  return true;
}

void Overlay::rebuild_controls() const {
  controls_.clear();
  links_.clear();
  list_version_ = RectList::instance().version();
  ++order_version_;
  scenes_[0] = scenes_[1] = nullptr;
  Stage* st = runtime_stage();
  if (!st) return;
  scenes_[0] = st->scene.get();
  scenes_[1] = st->kept.get();
  struct Keyed {
    Rect* rect;
    // Per level from the root down: sorting order, then index (the scene's at the root).
    std::vector<std::pair<int, int>> path;
  };
  std::vector<Keyed> keyed;
  for (Rect* r : RectList::instance().rects()) {
    Object& o = r->object();
    const Scene* sc = o.scene();
    if (sc != scenes_[0] && sc != scenes_[1]) continue;  // another runtime's
    // Only the first Rect of an object is its control.
    if (o.get_component<Rect>() != r) continue;
    Keyed k{r, {}};
    for (Object* c = &o; c; c = c->parent()) {
      Object* p = c->parent();
      int idx = index_in(p ? p->children() : sc->roots(), c);
      Rect* cr = c == &o ? r : c->get_component<Rect>();
      const int order = cr ? cr->sorting_order : 0;
      // At the root the scene comes between the order and the index.
      if (!p) k.path.emplace_back(sc == scenes_[0] ? 0 : 1, idx);
      k.path.emplace_back(order, p ? idx : 0);
      links_.push_back(
          {Ref<Object>(c), Ref<Object>(p), p != nullptr, sc, idx, Ref<Rect>(cr), order});
    }
    std::reverse(k.path.begin(), k.path.end());
    keyed.push_back(std::move(k));
  }
  std::sort(keyed.begin(), keyed.end(),
            [](const Keyed& a, const Keyed& b) { return a.path < b.path; });
  for (const Keyed& k : keyed) controls_.push_back(k.rect);
  // Shared links are checked once.
  std::sort(links_.begin(), links_.end(), [](const Link& a, const Link& b) {
    return std::less<const Object*>{}(a.child.get(), b.child.get());
  });
  links_.erase(std::unique(links_.begin(), links_.end(),
                           [](const Link& a, const Link& b) { return a.child == b.child; }),
               links_.end());
}

// Hands out the cache itself, so a later call may refill the list while an earlier reference is
// still held.
const std::vector<Rect*>& Overlay::controls() const {
  if (!order_still_valid()) rebuild_controls();
  return controls_;
}

bool Overlay::inside_clip(const Rect& r, Vec2 screen) {
  // Starts at the parent, so a scroll view does not clip itself. Each enabled scroll view further
  // up must contain the point, not just the nearest.
  for (Rect* p = r.parent_rect(); p; p = p->parent_rect()) {
    auto* sv = p->get_component<ScrollView>();
    if (sv && sv->enabled() && !p->contains_screen_point(screen)) return false;
  }
  return true;
}

Rect* Overlay::hit(Vec2 screen) const {
  ++hits_;
  const std::vector<Rect*>& list = controls();
  // Runs from topmost to bottommost. A raycast target without any handler still ends the search
  // and so hides the controls below it.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    Rect* r = *it;
    if (r->raycast_target && r->contains_screen_point(screen) && inside_clip(*r, screen) &&
        !r->object().is_destroying())
      return r;
  }
  return nullptr;
}

// The control under a pointer, tested again only when the pointer moved, pressed or let go,
// or the controls changed; an idle pointer costs nothing.
Rect* Overlay::hit_for(PointerState& st, Vec2 pos, bool fresh) {
  (void)controls();  // brings order_version_ up to date
  Rect* cached = st.under.get();
  // under_valid separates "tested, nothing there" from "not tested yet", so an empty result is
  // cached as well. The last condition drops a cached control that has been disabled or is being
  // destroyed.
  if (fresh || !st.under_valid || pos != st.under_pos || st.under_version != order_version_ ||
      (st.under &&
       (!cached || !cached->is_active_and_enabled() || cached->object().is_destroying()))) {
    cached = hit(pos);
    st.under = Ref<Rect>(cached);
    st.under_pos = pos;
    st.under_version = order_version_;
    st.under_valid = true;
  }
  return cached;
}

void Overlay::process(PointerState& st, Vec2 pos, bool began, bool ended, bool hover_after) {
  Rect* under = hit_for(st, pos, began || ended);
  PointerEvent e;
  e.position = pos;
  e.delta = pos - st.last_pos;
  e.pointer_id = st.id;
  e.click_time = real_now();

  // Enter and leave follow the pointer, also while a press is dragged.
  Object* hover = under ? handler(under, Kind::Enter) : nullptr;
  if (st.hovered.get() != hover) {
    Object* old = st.hovered.get();
    st.hovered = Ref<Object>(hover);
    send(old, Kind::Exit, e);
    send(hover, Kind::Enter, e);
  }

  if (began) {
    st.down = false;
    st.dragging = false;
    st.passes = false;
    if (under) {
      st.down = true;
      st.passes = under->passes_to_scene;
      st.click_ok = true;
      st.press_target = Ref<Object>(press_handler(under));
      st.drag_target = Ref<Object>(handler(under, Kind::Drag));
      st.press_pos = pos;
      e.delta = {};
      send(st.press_target.get(), Kind::Down, e);
    }
  } else if (st.down && pos != st.last_pos) {
    if (!st.dragging && st.drag_target && distance(pos, st.press_pos) >= drag_threshold) {
      st.dragging = true;
      take_drag_for_scroll_view(st, pos);
      // A drag taken by another control (a scroll view around a button) cancels the press.
      if (st.press_target.get() != st.drag_target.get()) {
        send(st.press_target.get(), Kind::Up, e);
        st.press_target.reset();
        st.click_ok = false;
      }
      send(st.drag_target.get(), Kind::BeginDrag, e);
    }
    if (st.dragging) {
      hand_scroll_drag_to_item(st, pos, e);
      send(st.drag_target.get(), Kind::Drag, e);
    }
  }
  st.last_pos = pos;

  if (ended && st.down) {
    st.down = false;
    Object* pressed = st.press_target.get();
    send(pressed, Kind::Up, e);
    if (pressed && st.click_ok && under && press_handler(under) == pressed) {
      float now = e.click_time;
      if (last_click_target_.get() == pressed && now - last_click_time_ <= kMultiClickSeconds)
        ++click_count_;
      else
        click_count_ = 1;
      last_click_target_ = Ref<Object>(pressed);
      last_click_time_ = now;
      e.click_count = click_count_;
      send(pressed, Kind::Click, e);
    }
    if (st.dragging) send(st.drag_target.get(), Kind::EndDrag, e);
    st.dragging = false;
    st.press_target.reset();
    st.drag_target.reset();
    st.item_target.reset();
    st.scroll_rect.reset();
    if (!hover_after) {
      Object* old = st.hovered.get();
      st.hovered.reset();
      send(old, Kind::Exit, e);
    }
  }
}

// A drag on an item inside a scroll view that starts along the view's axis scrolls the view
// (a finger cannot reach the view's own background between the items); one that starts
// across it drags the item. The item is kept, to take the drag over if it leaves the view.
void Overlay::take_drag_for_scroll_view(PointerState& st, Vec2 pos) {
  Object* item = st.drag_target.get();
  Rect* item_rect = item ? item->get_component<Rect>() : nullptr;
  if (!item_rect || item->get_component<ScrollView>()) return;
  for (Rect* p = item_rect->parent_rect(); p; p = p->parent_rect()) {
    auto* sv = p->get_component<ScrollView>();
    if (!sv || !sv->is_active_and_enabled()) continue;
    if (sv->vertical == sv->horizontal) return;  // no axis to tell a scroll from a drag out
    const Vec2 d = pos - st.press_pos;
    const bool along =
        sv->vertical ? std::fabs(d.y) > std::fabs(d.x) : std::fabs(d.x) > std::fabs(d.y);
    if (!along) return;
    st.item_target = Ref<Object>(item);
    st.scroll_rect = Ref<Rect>(p);
    st.drag_target = Ref<Object>(&p->object());
    return;
  }
}

// A scroll drag that leaves its view across the axis becomes the item's drag.
void Overlay::hand_scroll_drag_to_item(PointerState& st, Vec2 pos, const PointerEvent& e) {
  Rect* view = st.scroll_rect.get();
  Object* item = st.item_target.get();
  if (!view || !item || item->is_destroying()) return;
  auto* sv = view->get_component<ScrollView>();
  const RectArea a = view->overlay_rect();
  const Vec2 o = screen_to_overlay(pos);
  const bool left =
      sv && sv->vertical ? (o.x < a.min.x || o.x > a.max.x) : (o.y < a.min.y || o.y > a.max.y);
  if (!left) return;
  send(st.drag_target.get(), Kind::EndDrag, e);
  st.drag_target = st.item_target;
  st.item_target.reset();
  st.scroll_rect.reset();
  send(st.drag_target.get(), Kind::BeginDrag, e);
}

bool Overlay::route_pointer() {
  took_press_ = false;
  Stage* st = runtime_stage();
  Input* input = st ? st->service<Input>() : nullptr;
  if (!input) return false;
  Input& in = *input;

  // The pointer (mouse or first touch) keeps its hover after a release.
  primary_.id = -1;
  bool began = in.pointer_down();
  bool ended = in.pointer_up() || (primary_.down && !in.pointer_held() && !began);
  process(primary_, in.pointer_position(), began, ended, true);
  took_press_ = began && primary_.down && !primary_.passes;

  // Further touches by id, found through the index (many fingers cost no search); a touch
  // that disappears counts as lifted where it was last.
  ++touch_frame_;
  for (int i = 1; i < in.touch_count(); ++i) {
    const Touch t = in.touch(i);
    const auto [slot, fresh] = touch_index_.try_emplace(t.id, touches_.size());
    if (fresh) {
      PointerState& added = touches_.emplace_back();
      added.id = t.id;
      added.last_pos = t.position;
    }
    PointerState& st = touches_[slot->second];
    st.seen_frame = touch_frame_;
    process(st, t.position, t.phase == TouchPhase::Began, t.phase == TouchPhase::Ended, false);
  }
  bool gone = false;
  for (auto& st : touches_) {
    if (st.seen_frame == touch_frame_) continue;
    gone = true;
    if (st.down) {
      process(st, st.last_pos, false, true, false);
    } else if (Object* old = st.hovered.get()) {
      PointerEvent e;
      e.position = st.last_pos;
      e.pointer_id = st.id;
      e.click_time = real_now();
      st.hovered.reset();
      send(old, Kind::Exit, e);
    }
  }
  if (gone) {
    std::erase_if(touches_, [&](const PointerState& s) { return s.seen_frame != touch_frame_; });
    touch_index_.clear();
    for (std::size_t i = 0; i < touches_.size(); ++i) touch_index_.emplace(touches_[i].id, i);
  }

  // The wheel scrolls the scroll view under the pointer. A wheel over any control but the
  // scene area stays with that control, so the camera does not zoom behind a menu.
  if (float w = in.scroll_wheel(); w != 0.0f) {
    Rect* under = hit(in.pointer_position());
    if (under && !under->passes_to_scene) in.take_scroll_wheel();
    for (Rect* r = under; r; r = r->parent_rect()) {
      auto* sv = r->get_component<ScrollView>();
      if (sv && sv->is_active_and_enabled()) {
        sv->scroll_by(sv->vertical ? Vec2{0.0f, -w * sv->wheel_step}
                                   : Vec2{w * sv->wheel_step, 0.0f});
        break;
      }
    }
  }

  captured_ = primary_.down && !primary_.passes;
  return took_press_;
}

namespace {
Color multiply(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
}  // namespace

void Overlay::screen_items(std::vector<ScreenItem>& out) const {
  for (Rect* rect : controls()) {
    Object& o = rect->object();
    auto to_screen = [&](const RectArea& a) {
      Vec2 tl = overlay_to_screen({a.min.x, a.max.y});
      Vec2 br = overlay_to_screen({a.max.x, a.min.y});
      return ScreenBox{tl.x, tl.y, br.x - tl.x, br.y - tl.y};
    };
    ScreenItem item;
    for (Rect* p = rect->parent_rect(); p; p = p->parent_rect()) {
      auto* sv = p->get_component<ScrollView>();
      if (!sv || !sv->enabled()) continue;
      ScreenBox c = to_screen(p->overlay_rect());
      if (!item.clipped) {
        item.clip = c;
        item.clipped = true;
      } else {
        ScreenBox& clip = item.clip;
        float x0 = std::max(clip.x, c.x), y0 = std::max(clip.y, c.y);
        float x1 = std::min(clip.x + clip.w, c.x + c.w), y1 = std::min(clip.y + clip.h, c.y + c.h);
        clip = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
      }
    }
    item.box = to_screen(rect->overlay_rect());
    auto* button = o.get_component<Button>();
    if (auto* img = o.get_component<Image>(); img && img->is_active_and_enabled()) {
      item.has_image = true;
      item.texture = img->texture;
      item.image_color = img->color;
      if (button && button->enabled())
        item.image_color = multiply(img->color, button->current_color());
    }
    if (auto* label = o.get_component<Label>();
        label && label->is_active_and_enabled() && !label->text.empty()) {
      item.has_text = true;
      item.text = label->text;
      item.font_px = text_px(*label) * rect->layout_scale();
      item.align = label->align == TextAlign::Left    ? ScreenAlign::Left
                   : label->align == TextAlign::Right ? ScreenAlign::Right
                                                      : ScreenAlign::Center;
      item.text_color = label->color;
    }
    out.push_back(std::move(item));
  }
}

}  // namespace engine::ui
