/*
 * Builds one JSON snapshot of a Runtime and turns it into text, or writes that text to a file. The
 * objects come from a depth-first walk over the roots of the current and the kept scene, and each
 * visited object becomes one flat entry that carries its path. Components and settings describe
 * themselves through the DumpFields interface, which JsonFields turns into JSON keys. The draw
 * order is collected before the walk, because entries for UI controls look their place up in it.
 */
#include "engine/app/state_dump.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/app/number_text.h"
#include "engine/audio/audio.h"
#include "engine/core/dump_fields.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/settings.h"
#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"
#include "engine/store/store.h"
#include "engine/time/time.h"
#include "engine/ui/ui.h"

namespace engine {

namespace {

using nlohmann::json;

// The shortest text that reads back as the same float, so 0.1f dumps as 0.1; null when
// not finite (JSON has no NaN).
json number(float f) {
  if (!std::isfinite(f)) return nullptr;
  // Widening 0.1f directly would give 0.10000000149011612; going through the text "0.1" gives the
  // double nearest 0.1, which prints short.
  return std::strtod(shortest_float_text(f).c_str(), nullptr);
}

// Doubles need no detour through text, since that is the type the JSON library stores; only NaN
// and infinities are turned into null.
json number(double d) {
  if (!std::isfinite(d)) return nullptr;
  return d;
}

// Writes each reported field as a key of a JSON object owned by the caller, which must outlive
// this adapter. A name reported twice keeps the later value.
class JsonFields : public DumpFields {
 public:
  explicit JsonFields(json& out) : out_(out) {}

 protected:
  void put_bool(std::string_view n, bool v) override { out_[std::string(n)] = v; }
  void put_int(std::string_view n, std::int64_t v) override { out_[std::string(n)] = v; }
  void put_float(std::string_view n, float v) override { out_[std::string(n)] = number(v); }
  void put_double(std::string_view n, double v) override { out_[std::string(n)] = number(v); }
  void put_text(std::string_view n, std::string_view v) override {
    out_[std::string(n)] = std::string(v);
  }

 private:
  json& out_;
};

// Where a control sits on the screen and whether a press can reach it.
// Draw order of the shown controls, bottom first.
using DrawOrder = std::unordered_map<const ui::Rect*, int>;

json control_entry(const Object& o, const ui::Rect& r, const ui::Overlay& overlay,
                   const DrawOrder& order) {
  // The overlay's y axis grows upwards and the screen's downwards, so the top-left corner pairs
  // min.x with max.y. Taking the corners this way keeps the width and height below positive.
  const ui::RectArea a = r.overlay_rect();
  const Vec2 top_left = overlay.overlay_to_screen({a.min.x, a.max.y});
  const Vec2 bottom_right = overlay.overlay_to_screen({a.max.x, a.min.y});
  const bool shown = o.active_in_hierarchy() && r.enabled();
  bool interactable = shown && r.raycast_target;
  // A Button can only take interactability away: a control that is hidden or is no raycast target
  // stays false whatever its button says.
  if (const auto* b = o.get_component<ui::Button>()) interactable = interactable && b->interactable;
  json entry = {{"screen_rect",
                 {{"x", number(top_left.x)},
                  {"y", number(top_left.y)},
                  {"w", number(bottom_right.x - top_left.x)},
                  {"h", number(bottom_right.y - top_left.y)}}},
                {"shown", shown},
                {"interactable", interactable},
                {"screen_placed", r.screen_placed()}};
  // What lies above what: a page covering the screen takes the presses of all below it.
  if (auto it = order.find(&r); it != order.end()) entry["draw_order"] = it->second;
  // The pixel size its text is set at, for a check of what a player can read.
  if (const auto* l = o.get_component<ui::Label>(); l && !l->text.empty())
    entry["text_px"] = number(overlay.text_px(*l) * r.layout_scale());
  return entry;
}

json object_entry(Object& o, const std::string& path, const ui::Overlay& overlay,
                  const DrawOrder& order) {
  const Vec2 p = o.position();
  const Vec2 s = o.lossy_scale();
  json e = {{"path", path},
            {"name", o.name},
            {"tag", o.tag},
            {"active", o.active_self()},
            {"x", number(p.x)},
            {"y", number(p.y)},
            {"rot", number(o.rotation())},
            {"sx", number(s.x)},
            {"sy", number(s.y)}};
  json components = json::array();
  json fields = json::object();
  // Null slots are skipped. Type names are listed once per component, so two components of one
  // type appear twice in the list.
  for (const auto& c : o.components()) {
    if (!c) continue;
    const std::string type = c->type_name();
    components.push_back(type);
    json own = json::object();
    JsonFields out(own);
    c->dump_fields(out);
    // Fields are grouped by type name, and update() merges instead of replacing: a second
    // component of the same type adds its fields to the first one's, winning where names clash.
    // Components that report nothing get no key.
    if (!own.empty()) fields[type].update(own);
  }
  e["components"] = std::move(components);
  if (!fields.empty()) e["fields"] = std::move(fields);
  if (const auto* r = o.get_component<ui::Rect>())
    e["control"] = control_entry(o, *r, overlay, order);
  return e;
}

// Depth first, with an index suffix on siblings of the same name ("Human", "Human#1") so
// every path names one object.
void walk(const std::vector<Object*>& siblings, const std::string& parent_path,
          const ui::Overlay& overlay, const DrawOrder& order, json& out) {
  // Counted per sibling list, so numbering starts afresh under each parent.
  std::map<std::string, int> seen;
  for (Object* o : siblings) {
    // The count before this object: the first "Human" gets 0 and no suffix, the second gets 1 and
    // becomes "Human#1", and its child "Hand" is then "Human#1/Hand".
    const int n = seen[o->name]++;
    std::string path = parent_path.empty() ? o->name : parent_path + "/" + o->name;
    if (n > 0) path += "#" + std::to_string(n);
    // The parent is added before its children, so a reader meets each path after the path it
    // extends.
    out.push_back(object_entry(*o, path, overlay, order));
    std::vector<Object*> children;
    children.reserve(o->children().size());
    for (const auto& c : o->children())
      if (c) children.push_back(c.get());
    walk(children, path, overlay, order, out);
  }
}

}  // namespace

std::string state_dump_json(Runtime& rt) {
  // The library's default object type sorts its keys, so the order of the assignments here does
  // not show in the text.
  json d;
  d["scene"] = rt.scene_index();
  d["frame"] = static_cast<std::int64_t>(rt.time().frame_count());
  d["time"] = number(rt.time().time());
  d["time_scale"] = number(rt.time().time_scale());

  // Roots of both scenes go into one list, so a kept root that shares its name with a root of the
  // current scene still gets its own suffix.
  std::vector<Object*> roots;
  for (Scene* s : {&rt.scene(), &rt.kept_scene()})
    for (const auto& o : s->roots())
      if (o) roots.push_back(o.get());
  // The position in the overlay's control list is the draw order, 0 at the bottom. Controls absent
  // from that list get no draw_order key.
  DrawOrder order;
  const auto& drawn = rt.overlay().controls();
  for (std::size_t i = 0; i < drawn.size(); ++i) order.emplace(drawn[i], static_cast<int>(i));
  json objects = json::array();
  walk(roots, "", rt.overlay(), order, objects);
  d["objects"] = std::move(objects);

  if (const Camera* cam = Camera::main()) {
    const Vec2 p = cam->object().position();
    d["camera"] = {
        {"x", number(p.x)}, {"y", number(p.y)}, {"size", number(cam->orthographic_size)}};
  } else {
    // An explicit null keeps the key present when there is no main camera.
    d["camera"] = nullptr;
  }
  d["screen"] = {{"w", rt.screen_width}, {"h", rt.screen_height}};

  json settings = json::object();
  JsonFields settings_out(settings);
  rt.settings().dump_fields(settings_out);
  d["settings"] = std::move(settings);

  json store = json::object();
  for (const auto& [k, v] : rt.store().all()) store[k] = v;
  d["store"] = std::move(store);

  json log = json::array();
  for (const LogLine& l : rt.log().lines())
    log.push_back({{"level", to_string(l.level)}, {"text", l.text}});
  d["log"] = std::move(log);

  // Covers only the latest plays, as the backend drops the oldest beyond kMaxPlayed. Loop starts
  // are listed like one-shots.
  json sounds = json::array();
  for (const PlayedSound& s : rt.audio().played())
    sounds.push_back({{"clip", s.clip}, {"volume", number(s.volume)}});
  d["sounds"] = std::move(sounds);

  // Names and log lines come from anywhere: bytes that are not UTF-8 become U+FFFD rather
  // than failing the whole dump.
  return d.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

bool write_state_dump(Runtime& rt, const std::filesystem::path& file, std::string* error) {
  // The text is complete before the file is opened, so an existing file is not truncated until
  // there is something to replace it with.
  const std::string text = state_dump_json(rt);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (out) out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Closing flushes the buffered bytes, and a failure there sets the stream's fail state. The
  // check must therefore come after it to notice, for example, a full disk.
  out.close();
  if (!out) {
    if (error) *error = "cannot write the state dump to " + file.string();
    return false;
  }
  return true;
}

}  // namespace engine
