#include "engine/app/state_dump.h"

#include <fstream>

#include "engine/app/json.h"
#include "engine/core/log.h"
#include "engine/audio/audio.h"
#include "engine/runtime/runtime.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/store/store.h"
#include "engine/time/time.h"

namespace engine {

namespace {

void write_object(json::Writer& w, Object& o) {
  const Vec2 p = o.position();
  const Vec2 s = o.lossy_scale();
  w.begin_object();
  w.key("path").value(o.path());
  w.key("name").value(o.name);
  w.key("tag").value(o.tag);
  w.key("active").value(o.active_self());
  w.key("x").value(p.x);
  w.key("y").value(p.y);
  w.key("rot").value(o.rotation());
  w.key("sx").value(s.x);
  w.key("sy").value(s.y);
  w.key("components").begin_array();
  for (const auto& c : o.components())
    if (c) w.value(c->type_name());
  w.end_array();
  w.end_object();
}

}  // namespace

std::string state_dump_json(Runtime& rt) {
  json::Writer w;
  w.begin_object();
  w.key("scene").value(rt.scene_index());
  w.key("frame").value(static_cast<std::int64_t>(rt.time().frame_count()));
  w.key("time").value(rt.time().time());
  w.key("time_scale").value(rt.time().time_scale());

  w.key("objects").begin_array();
  for_each_object([&](Object& o) { write_object(w, o); });
  w.end_array();

  w.key("camera");
  if (const Camera* cam = Camera::main()) {
    const Vec2 p = cam->object().position();
    w.begin_object();
    w.key("x").value(p.x);
    w.key("y").value(p.y);
    w.key("size").value(cam->orthographic_size);
    w.end_object();
  } else {
    w.null();
  }

  w.key("screen").begin_object();
  w.key("w").value(rt.screen_width);
  w.key("h").value(rt.screen_height);
  w.end_object();

  w.key("store").begin_object();
  for (const auto& [k, v] : rt.store().all()) w.key(k).value(v);
  w.end_object();

  w.key("log").begin_array();
  for (const LogLine& l : rt.log().lines()) {
    w.begin_object();
    w.key("level").value(to_string(l.level));
    w.key("text").value(l.text);
    w.end_object();
  }
  w.end_array();

  w.key("sounds").begin_array();
  for (const PlayedSound& s : rt.audio().played()) {
    w.begin_object();
    w.key("clip").value(s.clip);
    w.key("volume").value(s.volume);
    w.end_object();
  }
  w.end_array();

  w.end_object();
  std::string out = w.str();
  out += '\n';
  return out;
}

bool write_state_dump(Runtime& rt, const std::filesystem::path& file, std::string* error) {
  const std::string text = state_dump_json(rt);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (out) out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  if (!out) {
    if (error) *error = "cannot write the state dump to " + file.string();
    return false;
  }
  return true;
}

}  // namespace engine
