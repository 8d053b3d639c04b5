/*
 * Turns a SceneFile into JSON text and turns such text back into a SceneFile. Writing copies the
 * fields into a JSON tree without checking them; reading parses the text and pulls the values out
 * through a Reader, which tests type and range and keeps the first complaint. An `ok` flag runs
 * through the whole read, so once it drops the later lists are skipped. Lists are read in
 * dependency order: props, livings, the props' links into livings, then ropes, which refer to
 * both. The scene is gathered in a local object and handed to the caller only at the end.
 */
#include "saves/scene_file.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace saves {

using nlohmann::json;

namespace {

// A character's place here is its six-bit value, so 'a' stands for 26. from_base64 holds the
// inverse as character ranges, and the two must change together.
constexpr char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Packs three bytes into 24 bits and cuts them into four six-bit digits. A short last group is
// filled with zero bits and '=': "M" is 0x4D, which gives digits 19 and 16, so "TQ==".
std::string to_base64(std::string_view in) {
  std::string out;
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((in.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < in.size(); i += 3) {
    // The cast to an unsigned byte comes before the shift; where char is signed, a byte of 128 or
    // more would otherwise spread its sign over the other bits.
    std::uint32_t n = static_cast<std::uint8_t>(in[i]) << 16;
    if (i + 1 < in.size()) n |= static_cast<std::uint8_t>(in[i + 1]) << 8;
    if (i + 2 < in.size()) n |= static_cast<std::uint8_t>(in[i + 2]);
    out += kB64[(n >> 18) & 63];
    out += kB64[(n >> 12) & 63];
    out += i + 1 < in.size() ? kB64[(n >> 6) & 63] : '=';
    out += i + 2 < in.size() ? kB64[n & 63] : '=';
  }
  return out;
}

// Returns false for a length that is not a multiple of four, a character outside the alphabet or
// misplaced padding. On a failure inside the loop `out` keeps what was decoded so far, so callers
// must drop it. Empty input gives empty output and true.
bool from_base64(std::string_view in, std::string& out) {
  if (in.size() % 4 != 0) return false;
  out.clear();
  out.reserve(in.size() / 4 * 3);
  for (std::size_t i = 0; i < in.size(); i += 4) {
    std::uint32_t n = 0;
    int pad = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const char c = in[i + k];
      int v;
      if (c >= 'A' && c <= 'Z')
        v = c - 'A';
      else if (c >= 'a' && c <= 'z')
        v = c - 'a' + 26;
      else if (c >= '0' && c <= '9')
        v = c - '0' + 52;
      else if (c == '+')
        v = 62;
      else if (c == '/')
        v = 63;
      else if (c == '=' && i + 4 == in.size() && k >= 2)
        v = 0, ++pad;
      else
        return false;
      // '=' is accepted only in the last two places of the last group, and this line stops a digit
      // from following it: "TQ==" passes, "TQ=A" does not.
      if (pad && c != '=') return false;
      n = n << 6 | static_cast<std::uint32_t>(v);
    }
    // Each '=' removes one byte from the group. "TQ==" has pad 2, so only the top byte, 'M', is
    // written.
    out += static_cast<char>(n >> 16);
    if (pad < 2) out += static_cast<char>((n >> 8) & 255);
    if (pad < 1) out += static_cast<char>(n & 255);
  }
  return true;
}

json pose_json(const BodyPose& p) {
  return {{"x", p.x}, {"y", p.y}, {"rot", p.rot}, {"vx", p.vx}, {"vy", p.vy}, {"w", p.w}};
}

// Reads with checks, remembering the first refusal so the caller writes one message.
class Reader {
 public:
  // Empty until the first failure. read_scene_file appends it to its "damaged" message.
  std::string error;

  // Keeps only the first reason, as later ones may merely follow from it. It returns false so that
  // a check can refuse and report in one return statement; the pointer-returning methods use a
  // comma to return nullptr instead.
  bool fail(const std::string& what) {
    if (error.empty()) error = what;
    return false;
  }

  // The object test comes first, so a list entry such as 5 is reported and not searched for keys.
  // The pointer leads into the parsed document and is valid only while that lives unchanged.
  const json* member(const json& o, const char* key, const std::string& where) {
    if (!o.is_object()) return fail(where + " is not an object"), nullptr;
    auto it = o.find(key);
    if (it == o.end()) return fail(where + " has no \"" + key + "\""), nullptr;
    return &*it;
  }

  // `limit` bounds the magnitude and is itself allowed, so a limit of 1 admits -1 to 1; a field
  // that must not be negative needs its own test. `out` is left alone on refusal.
  bool number(const json& o, const char* key, const std::string& where, float& out, float limit) {
    const json* v = member(o, key, where);
    if (!v) return false;
    if (!v->is_number()) return fail(where + "." + key + " is not a number");
    const double d = v->get<double>();
    // Tested as a double, before the narrowing to float.
    if (!std::isfinite(d) || std::fabs(d) > limit)
      return fail(where + "." + key + " is out of range");
    out = static_cast<float>(d);
    return true;
  }

  // Both bounds are inclusive. The comparison is made in 64 bits, so 4294967297 is refused and not
  // cut down to 1. With `hi` below `lo`, as for a place in an empty list, no value passes.
  bool integer(const json& o, const char* key, const std::string& where, int& out, int lo, int hi) {
    const json* v = member(o, key, where);
    if (!v) return false;
    if (!v->is_number_integer()) return fail(where + "." + key + " is not a whole number");
    const auto n = v->get<std::int64_t>();
    if (n < lo || n > hi) return fail(where + "." + key + " is out of range");
    out = static_cast<int>(n);
    return true;
  }

  bool flag(const json& o, const char* key, const std::string& where, bool& out) {
    const json* v = member(o, key, where);
    if (!v) return false;
    if (!v->is_boolean()) return fail(where + "." + key + " is not true or false");
    out = v->get<bool>();
    return true;
  }

  // A list of exactly `max` entries passes. The length is checked before the caller walks the
  // list, which bounds its loop.
  const json* array(const json& o, const char* key, const std::string& where, std::size_t max) {
    const json* v = member(o, key, where);
    if (!v) return nullptr;
    if (!v->is_array()) return fail(where + "." + key + " is not a list"), nullptr;
    if (v->size() > max) return fail(where + "." + key + " has too many entries"), nullptr;
    return v;
  }

  // Stops at the first bad number, so `p` may be half filled when this returns false.
  bool pose(const json& o, const std::string& where, BodyPose& p) {
    return number(o, "x", where, p.x, kMaxCoordinate) &&
           number(o, "y", where, p.y, kMaxCoordinate) && number(o, "rot", where, p.rot, 1.0e6f) &&
           number(o, "vx", where, p.vx, kMaxSpeed) && number(o, "vy", where, p.vy, kMaxSpeed) &&
           number(o, "w", where, p.w, kMaxSpeed);
  }
};

}  // namespace

// Built once on first use. The reader accepts only these names for a prop's list, so a new list
// must be added here before scenes using it can be loaded.
const std::vector<std::string>& prop_list_names() {
  static const std::vector<std::string> names = {"Bombs", "Swords",    "Guns",
                                                 "Misc",  "Machinery", "Clothes"};
  return names;
}

std::string write_scene_file(const SceneFile& s) {
  // json::array() matters for an empty scene: it writes [], where a default json would write null,
  // which Reader::array refuses.
  json props = json::array();
  for (const SavedProp& p : s.props)
    props.push_back({{"list", p.list},
                     {"index", p.index},
                     {"piece", p.piece},
                     {"pose", pose_json(p.pose)},
                     {"facing_left", p.facing_left},
                     {"is_Freezed", p.is_Freezed},
                     {"is_DisableColl", p.is_DisableColl},
                     {"is_Activated", p.is_Activated},
                     {"is_Auto", p.is_Auto},
                     {"fuse_left", p.fuse_left},
                     {"stuck_living", p.stuck_living},
                     {"stuck_segment", p.stuck_segment}});
  json livings = json::array();
  for (const SavedLiving& l : s.livings) {
    json segs = json::array();
    for (const SavedSegment& g : l.segments)
      segs.push_back({{"pose", pose_json(g.pose)},
                      {"torn", g.torn},
                      {"splats", g.splats},
                      {"is_Freezed", g.is_Freezed},
                      {"is_DisableColl", g.is_DisableColl}});
    json clothes = json::array();
    for (const SavedClothe& c : l.clothes)
      clothes.push_back({{"index", c.index}, {"segment", c.segment}});
    livings.push_back({{"index", l.index},
                       {"x", l.x},
                       {"y", l.y},
                       {"facing_left", l.facing_left},
                       {"is_dead", l.is_dead},
                       {"health", l.health},
                       {"segments", segs},
                       {"clothes", clothes}});
  }
  json splats = json::array();
  for (const SavedSplat& p : s.splats)
    splats.push_back({{"x", p.x}, {"y", p.y}, {"rot", p.rot}, {"scale", p.scale}});
  json ropes = json::array();
  for (const SavedRope& r : s.ropes)
    ropes.push_back({{"type", r.type},
                     {"prop", r.prop},
                     {"living", r.living},
                     {"segment", r.segment},
                     {"x0", r.x0},
                     {"y0", r.y0},
                     {"x1", r.x1},
                     {"y1", r.y1},
                     {"rot", r.rot}});
  // The picture goes in as base64 because JSON strings must be valid UTF-8, which raw PNG bytes
  // are not.
  json j = {{"format", s.format},
            {"map", s.map},
            {"saved_at", s.saved_at},
            {"camera", {{"x", s.camera_x}, {"y", s.camera_y}, {"size", s.camera_size}}},
            {"time_scale", s.time_scale},
            {"weather", s.weather},
            {"drops", s.drops},
            {"L_Q_count", s.L_Q_count},
            {"E_Q_count", s.E_Q_count},
            {"props", props},
            {"livings", livings},
            {"ropes", ropes},
            {"splats", splats},
            {"thumbnail_png", to_base64(s.thumbnail_png)}};
  return j.dump(1);
}

bool read_scene_file(std::string_view text, SceneFile& out, std::string& error) {
  // Tested before parsing, so an oversized text costs no parse. The shift turns bytes into
  // megabytes for the message.
  if (text.size() > kMaxSceneBytes) {
    error = "the scene file is too large (over " + std::to_string(kMaxSceneBytes >> 20) + " MB)";
    return false;
  }
  // Depth is bounded by the parser's own callback: nothing we read nests deeper than 5.
  json j = json::parse(
      text, [](int depth, json::parse_event_t, json&) { return depth <= 8; }, false);
  // Exceptions are turned off in the parse call, so a syntax error shows up as a discarded value.
  if (j.is_discarded() || !j.is_object()) {
    error = "the scene file is not readable";
    return false;
  }
  Reader r;
  SceneFile s;
  // The version is settled before the other fields, so a file from a newer game gets its own
  // message and not a complaint about a field that has changed.
  int format = 0;
  if (!r.integer(j, "format", "scene", format, 1, 1 << 30)) {
    error = "the scene file has no readable format version";
    return false;
  }
  if (format > kSceneFormat) {
    error = "the scene was saved by a newer version of the game";
    return false;
  }
  s.format = format;
  const json* cam = r.member(j, "camera", "scene");
  const json* saved_at = r.member(j, "saved_at", "scene");
  if (saved_at && !saved_at->is_number_integer())
    r.fail("scene.saved_at is not a whole number");
  else if (saved_at)
    s.saved_at = saved_at->get<std::int64_t>();
  // The order matters: `cam` must be tested before it is dereferenced, and && stops at the first
  // failure.
  bool ok = saved_at && r.integer(j, "map", "scene", s.map, 1, 3) && cam &&
            r.number(*cam, "x", "camera", s.camera_x, kMaxCoordinate) &&
            r.number(*cam, "y", "camera", s.camera_y, kMaxCoordinate) &&
            r.number(*cam, "size", "camera", s.camera_size, 1000.0f) &&
            r.number(j, "time_scale", "scene", s.time_scale, 1.0f) &&
            r.integer(j, "weather", "scene", s.weather, 0, 2) &&
            r.integer(j, "L_Q_count", "scene", s.L_Q_count, 0, 1 << 20) &&
            r.integer(j, "E_Q_count", "scene", s.E_Q_count, 0, 1 << 20);
  // number() bounds only the magnitude, so -0.5 gets past its limit of 1 and is caught here.
  if (ok && s.time_scale < 0.0f) ok = r.fail("scene.time_scale is out of range");

  // The pattern for the lists below: fetch only while `ok` holds, then clear `ok` if the fetch
  // gave nullptr, so the loop never touches a null list.
  const json* drops = ok ? r.array(j, "drops", "scene", 1u << 16) : nullptr;
  ok = ok && drops;
  for (std::size_t i = 0; ok && i < drops->size(); ++i) {
    const json& d = (*drops)[i];
    if (!d.is_number_integer() || (d.get<std::int64_t>() != 0 && d.get<std::int64_t>() != 1))
      ok = r.fail("scene.drops holds an unknown kind");
    else
      s.drops.push_back(d.get<int>());
  }

  const json* props = ok ? r.array(j, "props", "scene", kMaxSceneObjects) : nullptr;
  ok = ok && props;
  for (std::size_t i = 0; ok && i < props->size(); ++i) {
    const json& p = (*props)[i];
    // Prefix for messages. A bad x in the fourth prop's pose reads "props[3].x is out of range".
    const std::string where = "props[" + std::to_string(i) + "]";
    SavedProp sp;
    const json* list = r.member(p, "list", where);
    const json* pose = r.member(p, "pose", where);
    ok = list && pose;
    if (ok) {
      const auto& names = prop_list_names();
      if (!list->is_string() ||
          std::find(names.begin(), names.end(), list->get<std::string>()) == names.end())
        ok = r.fail(where + ".list is not a kind of prop");
      else
        sp.list = list->get<std::string>();
    }
    // May be empty, for a prop that is not a broken-off piece. The string test must come before
    // get_ref, which needs a string.
    const json* piece = ok ? r.member(p, "piece", where) : nullptr;
    ok = ok && piece;
    if (ok && (!piece->is_string() || piece->get_ref<const std::string&>().size() > 256))
      ok = r.fail(where + ".piece is not a name");
    else if (ok)
      sp.piece = piece->get<std::string>();
    // `index` is only bounded here, as there are no template lists to compare it with. The stuck_
    // pair gets rough bounds too, because the livings have not been read yet; the loop after them
    // does the exact check.
    ok = ok && r.integer(p, "index", where, sp.index, 0, 1 << 16) &&
         r.pose(*pose, where, sp.pose) && r.flag(p, "facing_left", where, sp.facing_left) &&
         r.flag(p, "is_Freezed", where, sp.is_Freezed) &&
         r.flag(p, "is_DisableColl", where, sp.is_DisableColl) &&
         r.flag(p, "is_Activated", where, sp.is_Activated) &&
         r.flag(p, "is_Auto", where, sp.is_Auto) &&
         r.number(p, "fuse_left", where, sp.fuse_left, 1.0e6f) &&
         r.integer(p, "stuck_living", where, sp.stuck_living, -1, 1 << 16) &&
         r.integer(p, "stuck_segment", where, sp.stuck_segment, -1,
                   static_cast<int>(kMaxSegments) - 1);
    if (ok) s.props.push_back(std::move(sp));
  }

  const json* livings = ok ? r.array(j, "livings", "scene", kMaxSceneObjects) : nullptr;
  ok = ok && livings;
  for (std::size_t i = 0; ok && i < livings->size(); ++i) {
    const json& l = (*livings)[i];
    const std::string where = "livings[" + std::to_string(i) + "]";
    SavedLiving sl;
    ok = r.integer(l, "index", where, sl.index, 0, 1 << 16) &&
         r.number(l, "x", where, sl.x, kMaxCoordinate) &&
         r.number(l, "y", where, sl.y, kMaxCoordinate) &&
         r.flag(l, "facing_left", where, sl.facing_left) &&
         r.flag(l, "is_dead", where, sl.is_dead) &&
         r.integer(l, "health", where, sl.health, -(1 << 30), 1 << 30);
    // Segments are read before clothes because a clothing's segment is checked against how many
    // were read.
    const json* segs = ok ? r.array(l, "segments", where, kMaxSegments) : nullptr;
    ok = ok && segs;
    for (std::size_t k = 0; ok && k < segs->size(); ++k) {
      const json& g = (*segs)[k];
      const std::string at = where + ".segments[" + std::to_string(k) + "]";
      SavedSegment sg;
      const json* pose = r.member(g, "pose", at);
      ok = pose && r.pose(*pose, at, sg.pose) && r.flag(g, "torn", at, sg.torn) &&
           r.flag(g, "is_Freezed", at, sg.is_Freezed) &&
           r.flag(g, "is_DisableColl", at, sg.is_DisableColl);
      const json* splats = ok ? r.array(g, "splats", at, 256) : nullptr;
      ok = ok && splats;
      // Spots must lie in 0 to 255. Repeats are kept, and the order stays as in the file.
      for (std::size_t n = 0; ok && n < splats->size(); ++n) {
        const json& v = (*splats)[n];
        if (!v.is_number_integer() || v.get<std::int64_t>() < 0 || v.get<std::int64_t>() > 255)
          ok = r.fail(at + ".splats holds a spot out of range");
        else
          sg.splats.push_back(v.get<int>());
      }
      if (ok) sl.segments.push_back(sg);
    }
    // Files from before clothes were saved have none.
    const json* clothes =
        ok && l.contains("clothes") ? r.array(l, "clothes", where, kMaxSegments) : nullptr;
    for (std::size_t k = 0; ok && clothes && k < clothes->size(); ++k) {
      const std::string at = where + ".clothes[" + std::to_string(k) + "]";
      SavedClothe c;
      // With 10 segments the allowed places are 0 to 9; with none the upper bound is -1, so any
      // clothing is refused.
      ok = r.integer((*clothes)[k], "index", at, c.index, 0, 1 << 16) &&
           r.integer((*clothes)[k], "segment", at, c.segment, 0,
                     static_cast<int>(sl.segments.size()) - 1);
      if (ok) sl.clothes.push_back(c);
    }
    // Tells a missing key, which is fine, from a key that is present but was refused by array();
    // both leave `clothes` null.
    ok = ok && (!l.contains("clothes") || clothes);
    if (ok) s.livings.push_back(std::move(sl));
  }

  // Now that the livings are known, both stuck_ values must be set or both negative, and must
  // point at a segment that exists. With 3 livings, place 2 passes and 3 fails. The living's bound
  // is tested before it is used as an index.
  for (std::size_t i = 0; ok && i < s.props.size(); ++i) {
    const SavedProp& p = s.props[i];
    if ((p.stuck_living < 0) != (p.stuck_segment < 0) ||
        p.stuck_living >= static_cast<int>(s.livings.size()) ||
        (p.stuck_living >= 0 &&
         p.stuck_segment >= static_cast<int>(s.livings[p.stuck_living].segments.size())))
      ok = r.fail("props[" + std::to_string(i) + "] is stuck in a segment that is not there");
  }

  const json* ropes = ok ? r.array(j, "ropes", "scene", kMaxSceneObjects) : nullptr;
  ok = ok && ropes;
  for (std::size_t i = 0; ok && i < ropes->size(); ++i) {
    const json& p = (*ropes)[i];
    const std::string where = "ropes[" + std::to_string(i) + "]";
    // The defaults of -1 mean a rope drawn from a prop, which is what an entry without "living"
    // becomes. An entry that is not an object passes this step and is refused when "type" is read.
    SavedRope sr;
    // Ropes from before livings could hold them have no "living".
    if (p.is_object() && p.contains("living"))
      ok = r.integer(p, "living", where, sr.living, -1, static_cast<int>(s.livings.size()) - 1) &&
           r.integer(p, "segment", where, sr.segment, -1, static_cast<int>(kMaxSegments) - 1);
    if (ok && (sr.living < 0) != (sr.segment < 0)) ok = r.fail(where + ".segment is out of range");
    // kMaxSegments was only the outer bound; the segment must also exist on this particular
    // living.
    if (ok && sr.living >= 0 &&
        sr.segment >=
            static_cast<int>(s.livings[static_cast<std::size_t>(sr.living)].segments.size()))
      ok = r.fail(where + ".segment is out of range");
    // "prop" is read only when no living holds the rope. Otherwise it keeps its default 0 and
    // means nothing, although the writer still puts it in the file.
    ok = ok && r.integer(p, "type", where, sr.type, 0, 64) &&
         (sr.living >= 0 ||
          r.integer(p, "prop", where, sr.prop, 0, static_cast<int>(s.props.size()) - 1)) &&
         r.number(p, "x0", where, sr.x0, kMaxCoordinate) &&
         r.number(p, "y0", where, sr.y0, kMaxCoordinate) &&
         r.number(p, "x1", where, sr.x1, kMaxCoordinate) &&
         r.number(p, "y1", where, sr.y1, kMaxCoordinate) &&
         r.number(p, "rot", where, sr.rot, 1.0e6f);
    if (ok) s.ropes.push_back(sr);
  }
  // Files from before decals were saved have none.
  const json* splats =
      ok && j.contains("splats") ? r.array(j, "splats", "scene", kMaxSplats) : nullptr;
  // As with clothes, a missing key passes and a bad list does not. The loop must therefore test
  // `splats` as well as `ok`.
  ok = ok && (!j.contains("splats") || splats);
  for (std::size_t i = 0; ok && splats && i < splats->size(); ++i) {
    const json& p = (*splats)[i];
    const std::string where = "splats[" + std::to_string(i) + "]";
    SavedSplat sp;
    ok = r.number(p, "x", where, sp.x, kMaxCoordinate) &&
         r.number(p, "y", where, sp.y, kMaxCoordinate) &&
         r.number(p, "rot", where, sp.rot, 1.0e6f) && r.number(p, "scale", where, sp.scale, 10.0f);
    if (ok) s.splats.push_back(sp);
  }

  const json* thumb = ok ? r.member(j, "thumbnail_png", "scene") : nullptr;
  ok = ok && thumb;
  // The size is estimated from the text before decoding, so an oversized picture is never
  // unpacked. Padding counts as bytes, so the estimate can be up to 2 too high: "TQ==" counts as 3
  // but holds 1. An empty string passes and means no picture.
  if (ok && (!thumb->is_string() ||
             thumb->get_ref<const std::string&>().size() / 4 * 3 > kMaxThumbnailBytes ||
             !from_base64(thumb->get_ref<const std::string&>(), s.thumbnail_png)))
    ok = r.fail("scene.thumbnail_png is not a picture");

  if (!ok) {
    error = "the scene file is damaged: " + r.error;
    return false;
  }
  // The only write to `out`, so a refused file leaves the caller's scene as it was. `error` is not
  // cleared on success; go by the return value.
  out = std::move(s);
  return true;
}

}  // namespace saves
