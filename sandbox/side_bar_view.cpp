/*
 * Polls the scene once a frame and adjusts controls that were registered beforehand through the
 * add methods. Tabs take their colour from the side menu's page, icons swap their picture by the
 * sign of their scale, and a hint box follows a resting pointer. The hint part runs last: it
 * decides which label applies and passes it, or null, to show(), which alone switches the box on
 * and off.
 */
#include "sandbox/side_bar_view.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/runtime/runtime.h"
#include "engine/time/time.h"
#include "sandbox/SideMenu_Controller.h"

void side_bar_view::add_hint(engine::Object& control, std::string text) {
  hints_.push_back({engine::Ref<engine::Object>(&control), std::move(text)});
}

void side_bar_view::add_facing(engine::Object& icon, engine::ui::Image& picture,
                               engine::Texture normal, engine::Texture mirrored) {
  facings_.push_back({engine::Ref<engine::Object>(&icon), engine::Ref<engine::ui::Image>(&picture),
                      std::move(normal), std::move(mirrored)});
}

void side_bar_view::add_tab(engine::ui::Button& tab, int page) {
  tabs_.push_back({engine::Ref<engine::ui::Button>(&tab), page});
}

void side_bar_view::update() {
  if (SideMenu_Controller* m = menu.get()) {
    for (const Tab& t : tabs_) {
      engine::ui::Button* b = t.button.get();
      if (!b) continue;
      const engine::Color c = t.page == m->selected ? tab_selected_color : tab_color;
      // The button's normal colour and its picture are both set, so the two agree on the tab's
      // tint.
      b->normal_color = c;
      if (auto* img = b->get_component<engine::ui::Image>()) img->color = c;
    }
  }
  for (const Facing& f : facings_) {
    engine::Object* icon = f.icon.get();
    engine::ui::Image* pic = f.picture.get();
    if (!icon || !pic) continue;
    const engine::Texture& want = icon->local_scale().x < 0.0f ? f.mirrored : f.normal;
    // Assigns only when the texture data differs, so an unchanged icon costs one comparison a
    // frame.
    if (!(pic->texture.data() == want.data())) pic->texture = want;
  }
  update_hint();
}

void side_bar_view::update_hint() {
  if (!engine::Runtime::has_current()) return;
  engine::Runtime& rt = engine::Runtime::current();
  const engine::Input& in = engine::input();
  const float now = rt.time().real_time();
  const engine::Vec2 p = in.pointer_position();
  // A finger shows a label by holding a control; a tap leaves none behind.
  if (in.touch_screen && !in.pointer_held() && !in.pointer_up()) {
    show(nullptr);
    return;
  }
  // A moving pointer or a drag in progress hides the label until the pointer rests again.
  if (engine::distance(p, last_pointer_) > 3.0f || in.pointer_down() || in.pointer_up()) {
    last_pointer_ = p;
    rest_since_ = now;
    show(nullptr);
    return;
  }
  if (now - rest_since_ < hint_delay) return;
  const Hint* found = nullptr;
  if (engine::ui::Rect* under = rt.overlay().hit(p)) {
    // Climbs from the control that was hit to its parents, so a button's label also shows when a
    // picture inside it is hit; the innermost control with a hint wins.
    for (engine::ui::Rect* r = under; r && !found; r = r->parent_rect()) {
      auto it = std::find_if(hints_.begin(), hints_.end(),
                             [&](const Hint& h) { return h.control.get() == &r->object(); });
      if (it != hints_.end()) found = &*it;
    }
  }
  show(found);
}

void side_bar_view::show(const Hint* h) {
  engine::ui::Rect* box = hint_box.get();
  engine::ui::Label* label = hint_label.get();
  if (!box || !label) return;
  if (!h) {
    // A non-empty shown_ means the box is up, so repeated null calls do nothing.
    if (!shown_.empty()) {
      shown_.clear();
      box->object().set_active(false);
    }
    return;
  }
  if (shown_ == h->text && box->object().active_self()) return;
  shown_ = h->text;
  label->text = h->text;
  // Width is estimated from the text's length in bytes: 10 characters give 24 + 110 = 134.
  box->size.x = 24.0f + 11.0f * static_cast<float>(h->text.size());
  // Beside the control, on the side with room, kept inside the screen.
  engine::ui::Rect* control = h->control->get_component<engine::ui::Rect>();
  engine::Runtime& rt = engine::Runtime::current();
  const engine::Vec2 screen = rt.overlay().size();
  engine::Vec2 at = last_pointer_;
  if (control) {
    engine::ui::RectArea a = control->overlay_rect();
    const float cx = (a.min.x + a.max.x) * 0.5f;
    // Controls in the upper half get the label below, others above. On a screen 720 high, a
    // control from 600 to 680 and a box 40 high put the centre at 600 - 20 - 8 = 572.
    const bool below = a.max.y > screen.y * 0.5f;
    at = rt.overlay().overlay_to_screen(
        {cx, below ? a.min.y - box->size.y * 0.5f - 8.0f : a.max.y + box->size.y * 0.5f + 8.0f});
  }
  box->object().set_active(true);
  box->set_screen_position(at);
  // Inside the screen.
  engine::ui::RectArea r = box->overlay_rect();
  engine::Vec2 shift;
  if (r.min.x < 4.0f) shift.x = 4.0f - r.min.x;
  if (r.max.x > screen.x - 4.0f) shift.x = screen.x - 4.0f - r.max.x;
  box->offset += shift;
}
