#pragma once
// A saved sandbox scene as plain data, and its file form: JSON with a format version and the
// thumbnail as PNG bytes. Reading never trusts the text: every kind, count and number is
// checked, and a file that fails any check is refused whole.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace saves {

/// The file format this build writes; a newer one is refused.
constexpr int kSceneFormat = 1;
/// The largest file that is read at all.
constexpr std::size_t kMaxSceneBytes = 8u << 20;
/// Bounds that keep a hostile file from asking for unbounded work.
constexpr std::size_t kMaxSceneObjects = 2000;
constexpr std::size_t kMaxSegments = 32;
constexpr std::size_t kMaxSplats = 4096;
constexpr std::size_t kMaxThumbnailBytes = 2u << 20;
/// Positions and speeds beyond these are not of any scene we make.
constexpr float kMaxCoordinate = 10000.0f;
constexpr float kMaxSpeed = 100000.0f;

/// Where a body is and how it moves.
struct BodyPose {
  float x = 0, y = 0, rot = 0;
  float vx = 0, vy = 0, w = 0;
};

/// One prop: which template list and entry it was spawned from, and its state.
struct SavedProp {
  std::string list;  // "Bombs", "Swords", "Guns", "Misc", "Machinery" or "Clothes"
  int index = 0;
  std::string piece;  // a piece of a broken prop: its object's name in the template, else ""
  BodyPose pose;
  bool facing_left = false;  // mirrored by a negative x scale
  bool is_Freezed = false;
  bool is_DisableColl = false;
  bool is_Activated = false;
  bool is_Auto = false;
  float fuse_left = -1.0f;  // a lit explosive: seconds of game time to its blast; else -1
  // A sword stuck in a body: the living's place in `livings` and the segment's; else -1.
  int stuck_living = -1;
  int stuck_segment = -1;
};

/// One segment of a living (the chest is the last).
struct SavedSegment {
  BodyPose pose;
  bool torn = false;        // its joint to the body is gone
  std::vector<int> splats;  // the blood spots shown on it, by index
  bool is_Freezed = false;
  bool is_DisableColl = false;
};

/// A clothing put on a living: its place in the Clothes list and the segment it went on.
struct SavedClothe {
  int index = 0;
  int segment = 0;
};

struct SavedLiving {
  int index = 0;
  float x = 0, y = 0;  // the body's own object; its segments move under it
  bool facing_left = false;
  bool is_dead = false;
  int health = 0;
  std::vector<SavedSegment> segments;
  std::vector<SavedClothe> clothes;  // in the order they were put on
};

/// A rope: what it was drawn from (a prop by its place in `props`, or a living's segment) and
/// its two ends.
struct SavedRope {
  int type = 0;
  int prop = 0;
  int living = -1;  // when it hangs from a living: its place in `livings`, and the segment's
  int segment = -1;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float rot = 0;  // the rope object's own turn, about which its line is drawn
};

/// A blood decal on a wall or the floor.
struct SavedSplat {
  float x = 0, y = 0, rot = 0, scale = 1;
};

struct SceneFile {
  int format = kSceneFormat;
  int map = 1;
  std::int64_t saved_at = 0;  // seconds since 1970, for the slot's date
  float camera_x = 0, camera_y = 0, camera_size = 5;
  float time_scale = 1;
  int weather = 0;
  std::vector<int> drops;  // the drop record, oldest first
  int L_Q_count = 0;
  int E_Q_count = 0;
  std::vector<SavedProp> props;
  std::vector<SavedLiving> livings;
  std::vector<SavedRope> ropes;
  std::vector<SavedSplat> splats;  // oldest first
  std::string thumbnail_png;       // may be empty
};

/// The names of the prop template lists, in file order.
const std::vector<std::string>& prop_list_names();

/// The file's text.
[[nodiscard]] std::string write_scene_file(const SceneFile& scene);
/// Reads a file; false with a message for the player when it is refused.
[[nodiscard]] bool read_scene_file(std::string_view text, SceneFile& out, std::string& error);

}  // namespace saves
