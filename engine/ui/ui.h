#pragma once
// Screen overlay controls. Positions are in overlay units: a reference screen of
// 1280x720 scaled to fit the window, origin at the bottom left, y up. A control is a Rect
// component on an object; its object's active flag shows and hides it.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/screen_layer.h"
#include "engine/render/sprite.h"

namespace engine {
class Scene;
}

namespace engine::ui {

/// A pointer event as a control receives it.
struct PointerEvent {
  Vec2 position;  // screen pixels, top-left origin
  Vec2 delta;     // screen pixels since the last event
  /// -1 for the mouse (or the first touch), else the touch's own id.
  int pointer_id = 0;
  float click_time = 0.0f;  // real time of the event
  /// 1 for a single click, 2 for a double click on the same control, and so on.
  int click_count = 1;
};

/// Local rectangle of a control, relative to its pivot.
struct RectArea {
  /// Lower left corner, overlay units.
  Vec2 min;
  /// Upper right corner, overlay units.
  Vec2 max;
  /// Width and height.
  [[nodiscard]] Vec2 size() const { return max - min; }
};

/// Describe-then-create placement of a control: the fields and defaults of a Rect (see there),
/// which keeps them as its own.
struct RectDef {
  /// Point of the parent rectangle (0..1 each axis) the control hangs from.
  Vec2 anchor{0.5f, 0.5f};
  /// Point of this rectangle (0..1) placed at anchor + offset.
  Vec2 pivot{0.5f, 0.5f};
  Vec2 offset{};
  Vec2 size{100.0f, 100.0f};
  /// Covers the parent control's rectangle whatever its shape.
  bool fill_parent = false;
  /// As tall as the parent's rectangle less height_margin.
  bool fill_height = false;
  /// Overlay units left free when fill_height is set.
  float height_margin = 0.0f;
  /// Receives pointer events.
  bool raycast_target = true;
  /// A press also reaches the scene objects under the pointer.
  bool passes_to_scene = false;
  /// Siblings draw and take presses by this order, higher on top.
  int sorting_order = 0;
  /// Follows the layout settings (mirror, control size) when hung from the screen.
  bool follows_layout = true;
};

/// Placement of a control inside its parent control (or the screen).
class Rect : public Component {
 public:
  Rect() : Rect(RectDef{}) {}
  /// A control placed as described.
  explicit Rect(const RectDef& def);

  /// Point of the parent rectangle (0..1 each axis) the control hangs from.
  Vec2 anchor;
  /// Point of this rectangle (0..1) placed at anchor + offset.
  Vec2 pivot;
  Vec2 offset;
  Vec2 size;
  /// Covers the parent control's rectangle (the whole screen at the top) whatever its shape;
  /// anchor, pivot, offset and size are then not used.
  bool fill_parent;
  /// As tall as the parent's rectangle less height_margin (size.y is not used): a bar that
  /// runs from top to bottom of a screen of any shape or safe area.
  bool fill_height;
  /// Overlay units left free when fill_height is set.
  float height_margin;
  /// Receives pointer events (a transparent scene-area control sets this with no image).
  /// A container that should let presses through to what lies behind it sets this false.
  bool raycast_target;
  /// A press on this control also reaches the scene objects under the pointer (the
  /// transparent scene-area control behind every menu).
  bool passes_to_scene;
  /// Siblings draw, and take presses, by sorting_order (higher on top), then in child order;
  /// top-level controls by sorting_order, then in scene order. A page with a higher order
  /// lies above every sibling tree, whatever their children's orders.
  int sorting_order;
  /// Follows the layout settings when hung from the screen: mirrored when left-handed, grown
  /// with large controls. False keeps this control and every control under it as built (a
  /// menu screen or a page laid out as a whole).
  bool follows_layout;

  /// True for a control hung from the screen itself (no parent control, or only ones that
  /// fill the screen) that follows the layout: the settings (mirror, control size) move and
  /// size it.
  [[nodiscard]] bool screen_placed() const;
  /// The control-size factor this control is drawn at (that of the screen-placed control
  /// it lies in).
  [[nodiscard]] float layout_scale() const;
  /// Rectangle relative to the pivot: min = -pivot * size, max = (1 - pivot) * size.
  [[nodiscard]] RectArea rect() const;
  /// Pivot position relative to the parent's pivot, in overlay units.
  [[nodiscard]] Vec2 local_position() const;
  void set_local_position(Vec2 p);
  /// Pivot position in screen pixels (top-left origin), and placing it there.
  [[nodiscard]] Vec2 screen_position() const;
  void set_screen_position(Vec2 screen);
  /// Overlay-space pivot position.
  [[nodiscard]] Vec2 overlay_position() const;
  /// The rectangle in overlay space (object scales included).
  [[nodiscard]] RectArea overlay_rect() const;
  /// True when the screen point lies inside the rectangle.
  [[nodiscard]] bool contains_screen_point(Vec2 screen) const;
  /// Parent control's Rect, or nullptr at the top.
  [[nodiscard]] Rect* parent_rect() const;
  /// Draw order among siblings follows child order; later children draw on top.

  // The overlay keeps the controls that are on in a list, as they enable and disable.
  ~Rect() override;
  void on_enable() final;
  void on_disable() final;

 private:
  friend class RectList;
  int list_slot_ = -1;
};

/// True when the current runtime's overlay lays controls out for fingers: a page builds its
/// touch layout (larger targets, fewer columns) then.
[[nodiscard]] bool current_touch_layout();

/// Filled rectangle or texture inside its Rect.
class Image : public Component {
 public:
  /// Drawn stretched over the rectangle; empty fills it with `color`.
  Texture texture;
  /// Fill colour, or the texture's tint.
  Color color;
};

/// Panel: an Image that blocks presses behind it.
class Panel : public Image {};

/// Horizontal alignment of a label's text in its rectangle.
enum class TextAlign { Left, Center, Right };

/// Text drawn in its control's rectangle.
class Label : public Component {
 public:
  /// UTF-8; wrapped at the rectangle's width.
  std::string text;
  float font_size = 24.0f;  // overlay units
  /// Colour of the text.
  Color color{0, 0, 0, 1};
  TextAlign align = TextAlign::Center;
};

/// Clicks through to listeners; tints its Image by state.
class Button : public Component {
 public:
  /// A button that is not interactable takes presses but never clicks.
  bool interactable = true;
  /// Tint while idle.
  Color normal_color;
  /// Tint while pressed.
  Color pressed_color{0.8f, 0.8f, 0.8f, 1};
  /// Tint while not interactable.
  Color disabled_color{0.6f, 0.6f, 0.6f, 0.6f};
  /// Called in order on each click; a listener may add listeners or destroy the button.
  std::vector<std::function<void()>> on_click;
  /// Adds a listener to on_click.
  void add_listener(std::function<void()> fn) { on_click.push_back(std::move(fn)); }
  /// Calls every listener (also for a button that is not interactable).
  void click();
  /// True while a press on the button is held.
  [[nodiscard]] bool is_pressed() const { return pressed_; }
  /// Tint for the current state: disabled, pressed or normal.
  [[nodiscard]] Color current_color() const;
  void on_ui_pointer_down(const PointerEvent&) override;
  void on_ui_pointer_up(const PointerEvent&) override;
  void on_ui_click(const PointerEvent&) override;
  void on_disable() override { pressed_ = false; }

 private:
  bool pressed_ = false;
};

/// Forwards the pointer events of its control to callbacks (scene bindings).
class EventTrigger : public Component {
 public:
  /// A handler of one pointer event.
  using Callback = std::function<void(const PointerEvent&)>;
  /// Handlers by event; an empty one ignores its event.
  Callback pointer_down, pointer_up, click, begin_drag, drag, end_drag, pointer_enter, pointer_exit;
  void on_ui_pointer_down(const PointerEvent& e) override { call(pointer_down, e); }
  void on_ui_pointer_up(const PointerEvent& e) override { call(pointer_up, e); }
  void on_ui_click(const PointerEvent& e) override { call(click, e); }
  void on_ui_begin_drag(const PointerEvent& e) override { call(begin_drag, e); }
  void on_ui_drag(const PointerEvent& e) override { call(drag, e); }
  void on_ui_end_drag(const PointerEvent& e) override { call(end_drag, e); }
  void on_ui_pointer_enter(const PointerEvent& e) override { call(pointer_enter, e); }
  void on_ui_pointer_exit(const PointerEvent& e) override { call(pointer_exit, e); }

 private:
  // Runs a copy: a callback may replace itself, which would free the closure that runs.
  static void call(const Callback& fn, const PointerEvent& e) {
    if (!fn) return;
    Callback run = fn;
    run(e);
  }
};

/// Scrolls its content child (the first child) by drag and wheel.
class ScrollView : public Component {
 public:
  /// Scrolls left and right.
  bool horizontal = false;
  /// Scrolls up and down.
  bool vertical = true;
  /// Content offset in overlay units.
  Vec2 scroll;
  /// Overlay units moved per wheel notch.
  float wheel_step = 40.0f;
  /// Moves the content by an overlay-space delta, kept so the content covers the view (or
  /// stays inside it when smaller). Children are drawn and hit only inside the view.
  void scroll_by(Vec2 delta);
  void on_ui_drag(const PointerEvent& e) override;
};

/// Virtual stick: horizontal and vertical in -1..1 while dragged, centre when released.
/// The first child control, when there is one, is the knob and follows the value.
class Joystick : public Component {
 public:
  float radius = 80.0f;  // overlay units
  /// Stick value across, -1 (left) to 1 (right).
  [[nodiscard]] float horizontal() const { return value_.x; }
  /// Stick value up and down, -1 (down) to 1 (up).
  [[nodiscard]] float vertical() const { return value_.y; }
  /// Back to the centre (the knob too).
  void reset();
  void on_ui_pointer_down(const PointerEvent& e) override;
  void on_ui_drag(const PointerEvent& e) override;
  void on_ui_pointer_up(const PointerEvent& e) override;
  void on_disable() override { reset(); }

 private:
  void follow(Vec2 screen);
  void place_knob();
  Vec2 value_;
};

/// The overlay: screen scaling and event routing to controls.
/// An event goes to every component of the nearest control, from the one under the pointer
/// up through its parent controls, that has a component handling that event, so a label
/// inside a button clicks the button and a drag on a card inside a scroll view scrolls it.
class Overlay : public ScreenLayer {
 public:
  /// Overlay units the screen is designed for; the overlay scales them to fit the window.
  Vec2 reference_size{1280.0f, 720.0f};
  /// Pixels the pointer must move while pressed before a drag begins.
  float drag_threshold = 6.0f;
  /// Screen edges that controls keep clear of (a phone's notch and rounded corners), in
  /// screen pixels. Controls that cover the screen still do; what they hold keeps clear.
  struct Insets {
    /// Inset from each edge, screen pixels.
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
  };
  /// Set by the host from the device; zero on a desktop window.
  Insets safe_insets;
  /// No text is set smaller than this many screen pixels (a phone's page asks for 12).
  float min_text_px = 0.0f;
  /// No control placed for fingers is smaller than this many screen pixels (a phone's page
  /// asks for 44); 0 keeps the layout as built, as with a mouse.
  float min_touch_px = 0.0f;
  /// The overlay size of the smallest control a layout for fingers places.
  static constexpr float kTouchUnits = 70.0f;
  /// What the screen's controls grow by for fingers: enough for kTouchUnits to reach
  /// min_touch_px on the current screen, never below 1. The control-size setting multiplies it.
  [[nodiscard]] float touch_scale() const;
  /// True when controls are laid out for fingers (min_touch_px is set).
  [[nodiscard]] bool touch_layout() const { return min_touch_px > 0.0f; }
  /// The screen less the safe insets, in overlay units.
  [[nodiscard]] RectArea safe_area() const;
  /// Pixel size a label's text is set at on the current screen.
  [[nodiscard]] float text_px(const Label& label) const;
  /// Overlay size for the current screen (the reference scaled to fit, then widened or
  /// heightened to cover the whole screen).
  [[nodiscard]] Vec2 size() const;
  /// Overlay units to pixels for the current screen.
  [[nodiscard]] float scale() const;
  /// Overlay point to screen pixels (top-left origin, y down).
  [[nodiscard]] Vec2 overlay_to_screen(Vec2 p) const;
  /// Screen pixels to an overlay point.
  [[nodiscard]] Vec2 screen_to_overlay(Vec2 screen) const;
  /// Topmost active control with raycast_target under the screen point, or nullptr.
  [[nodiscard]] Rect* hit(Vec2 screen) const;
  /// Hit tests run so far (the pointer routing tests only when the pointer changes).
  [[nodiscard]] std::uint64_t hit_count() const { return hits_; }
  /// Routes this frame's pointer to controls; true when a control took the press.
  bool route_pointer();
  /// True while the current press is held on a control (objects get no pointer events).
  [[nodiscard]] bool pointer_captured() const { return captured_; }
  /// Active, enabled controls of the loaded scenes in draw order (bottom first). Kept
  /// between frames; put in order again only when a control comes or goes or moves in the
  /// tree.
  [[nodiscard]] const std::vector<Rect*>& controls() const;
  /// False when the screen point lies outside a scroll view around the control.
  [[nodiscard]] static bool inside_clip(const Rect& r, Vec2 screen);
  /// The controls as the renderer draws them, in draw order.
  void screen_items(std::vector<ScreenItem>& out) const override;

 private:
  struct PointerState {
    int id = 0;
    bool down = false;
    bool dragging = false;
    bool click_ok = false;
    bool passes = false;  // the press also went on to the scene objects
    Ref<Object> press_target, drag_target, hovered;
    // A drag that a scroll view took from an item inside it: the item and the view.
    Ref<Object> item_target;
    Ref<Rect> scroll_rect;
    Vec2 press_pos, last_pos;
    // Last hit test, reused while neither the pointer nor the controls change.
    Ref<Rect> under;
    Vec2 under_pos;
    std::uint64_t under_version = 0;
    bool under_valid = false;
    std::uint64_t seen_frame = 0;  // last routing that found this touch
  };
  Rect* hit_for(PointerState& st, Vec2 pos, bool fresh);
  // Cached control order and what it was built from.
  struct Link {
    Ref<Object> child;
    Ref<Object> parent;  // empty with has_parent false: a root of `scene`
    bool has_parent;
    const Scene* scene;
    int index;
    Ref<Rect> rect;  // the child's control, if it has one, and its sorting order then
    int order = 0;
  };
  mutable std::vector<Rect*> controls_;
  mutable std::vector<Link> links_;
  mutable std::uint64_t list_version_ = ~0ull;
  mutable std::uint64_t order_version_ = 0;  // bumped whenever controls_ is rebuilt
  mutable const Scene* scenes_[2] = {nullptr, nullptr};
  mutable std::uint64_t hits_ = 0;
  [[nodiscard]] bool order_still_valid() const;
  void rebuild_controls() const;
  void process(PointerState& st, Vec2 pos, bool began, bool ended, bool hover_after);
  void take_drag_for_scroll_view(PointerState& st, Vec2 pos);
  void hand_scroll_drag_to_item(PointerState& st, Vec2 pos, const PointerEvent& e);
  bool captured_ = false;
  PointerState primary_;
  std::vector<PointerState> touches_;                 // further touches, in the order they came
  std::unordered_map<int, std::size_t> touch_index_;  // touch id -> index in touches_
  std::uint64_t touch_frame_ = 0;
  Ref<Object> last_click_target_;
  float last_click_time_ = -1.0f;
  int click_count_ = 0;
  bool took_press_ = false;
};

}  // namespace engine::ui
