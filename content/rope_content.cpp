#include "content/rope_content.h"

#include <algorithm>
#include <string>

#include "content/rope_weather_art.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui.h"
#include "sandbox/cam_controll.h"
#include "sandbox/rope_build.h"
#include "sandbox/rope_line.h"
#include "sandbox/side_bar_view.h"
#include "sandbox/toolMenu_Controller.h"

namespace content {
namespace {

using engine::Vec2;

// The icon string is at once the texture name, the button object's name and the key for finding
// that button again, so it must be known to rope_weather_texture.
struct RopeKind {
  const char* name;
  const char* icon;
  const char* hint;
  float width;
  float mass;
  engine::Color color;
};

// Light enough that a crate stays upright under a rope drawn sideways, heavy enough to swing.
const RopeKind kKinds[] = {
    {"rope", "tool_rope", "Rope: drag from an item", 0.12f, 0.15f, {0.72f, 0.55f, 0.32f, 1.0f}},
    {"cable",
     "tool_cable",
     "Steel cable: drag from an item",
     0.18f,
     0.45f,
     {0.42f, 0.46f, 0.52f, 1.0f}},
};

void build_kind(engine::Object& root, const RopeKind& kind) {
  RopeDef def;
  def.body.mass = kind.mass;
  def.body.angular_damping = 0.1f;
  def.collider.friction = 0.5f;
  def.width = kind.width;
  def.color = kind.color;
  def.order = 1;
  def.remove_texture = rope_weather_texture("rope_remove");
  def.remove_size = {0.5f, 0.5f};
  def.remove_order = 30;
  // A press on the button reaches the rope it belongs to, which removes itself in the remove
  // state; the trigger makes the whole picture pressable, not only the thin rope under it.
  def.remove_radius = 0.25f;
  build_rope(root, def);
}

}  // namespace

std::vector<engine::Template> rope_templates() {
  std::vector<engine::Template> out;
  for (const RopeKind& kind : kKinds)
    out.push_back({kind.name, [&kind](engine::Object& root) { build_kind(root, kind); }, {}, {}});
  return out;
}

void add_rope_tools(engine::Scene& scene, engine::Object& fold, toolMenu_Controller& tools,
                    cam_controll& cc) {
  // The rope tools get a column of their own left of the others, so the panel grows sideways
  // and leaves the scene below it free.
  constexpr float kStep = 95.0f;
  constexpr float kSide = 80.0f;
  constexpr float kPad = 5.0f;
  engine::Ref<toolMenu_Controller> tools_ref(&tools);
  engine::Ref<cam_controll> cc_ref(&cc);
  // With three tools already listed, the rope kinds get indices 3 and 4.
  const int first = static_cast<int>(tools.tool_btns.size());
  int index = first;
  for (const RopeKind& kind : kKinds) {
    engine::Object& obj = scene.create_object(kind.icon, &fold);
    obj.add_component<engine::ui::Rect>();
    auto& img = obj.add_component<engine::ui::Image>();
    img.texture = rope_weather_texture(kind.icon);
    auto& btn = obj.add_component<engine::ui::Button>();
    btn.normal_color = img.color;
    tools.tool_btns.emplace_back(&img);
    // The index is captured by value because the loop goes on counting. Both controllers must get
    // the same number, or the highlighted tool and the active one would differ.
    btn.add_listener([tools_ref, cc_ref, index] {
      if (tools_ref) tools_ref->Tool_Select_(index);
      if (cc_ref) cc_ref->Change_Game_State(index);
    });
    ++index;
  }
  // Lays out the earlier buttons again too, since they move to the right-hand column of the wider
  // panel.
  for (int i = 0; i < index; ++i) {
    engine::ui::Image* img = tools.tool_btns[static_cast<std::size_t>(i)].get();
    auto* rect = img ? img->object().get_component<engine::ui::Rect>() : nullptr;
    if (!rect) continue;
    const bool rope = i >= first;
    const int row = rope ? i - first : i;
    rect->anchor = {1.0f, 1.0f};
    rect->pivot = {1.0f, 1.0f};
    // Offsets run from the panel's top right corner: ordinary tools end at -5 and reach -85, ropes
    // end at -95 and reach -175, which leaves 5 of the 180 width.
    rect->offset = {rope ? -2.0f * kPad - kSide - kPad : -kPad,
                    -kPad - kStep * static_cast<float>(row)};
    rect->size = {kSide, kSide};
  }
  if (auto* rect = fold.get_component<engine::ui::Rect>()) {
    // The taller column decides the height: with 3 tools and 2 ropes that is 3 rows, 5 + 3 * 95 =
    // 290.
    const int rows = std::max(first, index - first);
    rect->size = {kSide * 2.0f + kPad * 4.0f, kPad + kStep * static_cast<float>(rows)};
  }
}

void add_rope_hints(engine::Object& fold, side_bar_view& view) {
  for (const RopeKind& kind : kKinds)
    if (engine::Object* b = fold.find_child(kind.icon)) view.add_hint(*b, kind.hint);
}

}  // namespace content
