/*
 * Moves sandbox scenes between the open map, numbered entries in the store and plain files. A save
 * captures the map, adds a picture and writes the encoded scene in one put; on the way back, bytes
 * must pass read_scene_file before they are restored, exported or stored. A load for another map
 * parks its scene in pending() and asks for the switch, and restore_on_open picks it up once that
 * map has started. The pending scene, the export folder and the share hooks are process-wide
 * state.
 */
#include "saves/scene_slots.h"

#include <fstream>
#include <optional>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/runtime/runtime.h"
#include "engine/store/store.h"
#include "saves/scene_capture.h"
#include "saves/scene_thumbnail.h"
#include "saves/scenes_page_controller.h"

namespace saves {

namespace {

// A load that switched maps waits here for the map to open.
std::optional<SceneFile>& pending() {
  // Holds one scene at most: a second load made before the map opens replaces the first.
  static std::optional<SceneFile> scene;
  return scene;
}

std::filesystem::path& export_dir_ref() {
  // Empty until set_export_dir runs; the Scenes page takes an empty path to mean there is nowhere
  // to export to.
  static std::filesystem::path dir;
  return dir;
}

// Accepts 1 to 8 and 101 to 103, so 9 or 100 is refused. save_to_slot and import_file ask this
// before they write.
bool valid_slot(int slot) {
  return (slot >= 1 && slot <= kSlots) || (slot >= autosave_slot(1) && slot <= autosave_slot(3));
}

}  // namespace

// A missing entry without a message means Empty, while one with a message means Damaged. Map, date
// and picture are filled in only for Ok, and `out` is left untouched otherwise.
SlotInfo read_slot(int slot, SceneFile* out) {
  SlotInfo info;
  std::string error;
  const std::optional<std::string> bytes = engine::store().scenes().get(slot, &error);
  if (!bytes) {
    if (!error.empty()) {
      info.state = SlotState::Damaged;
      info.error = error;
    }
    return info;
  }
  SceneFile scene;
  if (!read_scene_file(*bytes, scene, info.error)) {
    info.state = SlotState::Damaged;
    return info;
  }
  info.state = SlotState::Ok;
  info.map = scene.map;
  info.saved_at = scene.saved_at;
  info.thumbnail_png = scene.thumbnail_png;
  // Comes last because the move empties the scene that the fields above are copied from.
  if (out) *out = std::move(scene);
  return info;
}

// The put is the only write, so a refusal at an earlier step leaves the slot's previous scene in
// place.
bool save_to_slot(int slot, std::string& error) {
  if (!valid_slot(slot)) {
    error = "there is no slot " + std::to_string(slot);
    return false;
  }
  SceneFile scene;
  if (!capture_scene(scene)) {
    error = "only a sandbox map can be saved";
    return false;
  }
  // May be empty when nothing draws pictures; the save goes on without one.
  scene.thumbnail_png = scene_thumbnail_png();
  if (!engine::store().scenes().put(slot, write_scene_file(scene))) {
    error = "the scene could not be saved";
    return false;
  }
  return true;
}

// True means restored only when the map was already open. After a switch it means the scene is
// waiting, and a later failure is just logged by restore_on_open.
bool load_slot(int slot, std::string& error) {
  SceneFile scene;
  const SlotInfo info = read_slot(slot, &scene);
  if (info.state == SlotState::Empty) {
    error = "slot " + std::to_string(slot) + " is empty";
    return false;
  }
  if (info.state == SlotState::Damaged) {
    error = info.error;
    return false;
  }
  if (loaded_map() == scene.map) return restore_scene(scene, error);
  // Parked before the switch is requested, so it is there whenever the map opens. The local scene
  // is spent after the move, so the next line reads the map from the parked one.
  pending() = std::move(scene);
  engine::load_scene(pending()->map);
  return true;
}

bool erase_slot(int slot, std::string& error) {
  if (!engine::store().scenes().erase(slot)) {
    error = "slot " + std::to_string(slot) + " could not be emptied";
    return false;
  }
  return true;
}

void autosave_loaded_map() {
  const int map = loaded_map();
  // Zero means there is no map to save, which is not an error here.
  if (map == 0) return;
  std::string error;
  if (!save_to_slot(autosave_slot(map), error)) engine::log_error("scene autosave: ", error);
}

void restore_on_open() {
  const int map = loaded_map();
  if (map == 0) return;
  std::string error;
  if (pending() && pending()->map == map) {
    // Taken out and cleared before restoring, so a scene that fails is not tried again at the next
    // opening. The return then keeps the autosave from replacing the scene the player asked for.
    SceneFile scene = std::move(*pending());
    pending().reset();
    if (!restore_scene(scene, error)) engine::log_error("scene load: ", error);
    return;
  }
  // A scene still waiting here was meant for another map; dropping it keeps it from turning up on
  // a later visit.
  pending().reset();
  SceneFile scene;
  const SlotInfo info = read_slot(autosave_slot(map), &scene);
  if (info.state == SlotState::Damaged)
    engine::log_warning("scene autosave of map ", map, " is kept but not loaded: ", info.error);
  // An Empty autosave matches neither test, so the map simply stays as it opened.
  if (info.state == SlotState::Ok && !restore_scene(scene, error))
    engine::log_warning("scene autosave of map ", map, " is kept but not loaded: ", error);
}

bool export_slot(int slot, const std::filesystem::path& file, std::string& error) {
  std::string text_error;
  const std::optional<std::string> bytes = engine::store().scenes().get(slot, &text_error);
  if (!bytes) {
    error = text_error.empty() ? "slot " + std::to_string(slot) + " is empty" : text_error;
    return false;
  }
  SceneFile scene;
  // Decoded only as a check: the file receives the stored bytes unchanged.
  if (!read_scene_file(*bytes, scene, error)) return false;
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  // Written beside and renamed, so a failed export never leaves half a file under the name.
  const std::filesystem::path tmp = file.string() + ".part";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << *bytes;
    // Closed before the test because buffered bytes may fail only when they are flushed.
    out.close();
    if (!out) {
      std::filesystem::remove(tmp, ec);
      error = "cannot write " + file.string();
      return false;
    }
  }
  std::filesystem::rename(tmp, file, ec);
  if (ec) {
    std::filesystem::remove(tmp, ec);
    error = "cannot write " + file.string() + ": " + ec.message();
    return false;
  }
  return true;
}

namespace {

// The file's text, or nothing with a message; a file too large to be a scene is not read.
std::optional<std::string> read_file(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = file.string() + " is not a file";
    return std::nullopt;
  }
  const auto size = std::filesystem::file_size(file, ec);
  // The size is tested before the buffer below is allocated, so an oversized file costs no memory.
  if (ec || size > kMaxSceneBytes) {
    error =
        ec ? "cannot read " + file.string()
           : "the scene file is too large (over " + std::to_string(kMaxSceneBytes >> 20) + " MB)";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::string text(static_cast<std::size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(size));
  // A short read also fails the stream, so a file that shrank after it was measured is refused.
  if (!in) {
    error = "cannot read " + file.string();
    return std::nullopt;
  }
  return text;
}

}  // namespace

// Replaces whatever the slot holds without asking; the page asks for the second tap before it
// calls this.
bool import_file(const std::filesystem::path& file, int slot, std::string& error) {
  if (!valid_slot(slot)) {
    error = "there is no slot " + std::to_string(slot);
    return false;
  }
  const std::optional<std::string> text = read_file(file, error);
  if (!text) return false;
  SceneFile scene;
  if (!read_scene_file(*text, scene, error)) return false;
  // Stored as this build writes it, so what lands in the slot has passed the checks.
  if (!engine::store().scenes().put(slot, write_scene_file(scene))) {
    error = "the scene could not be saved";
    return false;
  }
  return true;
}

int import_text(std::string_view text, std::string& error) {
  SceneFile scene;
  // Decoded before a slot is looked for, so bad text is reported as such even when all slots are
  // full.
  if (!read_scene_file(text, scene, error)) return 0;
  for (int slot = 1; slot <= kSlots; ++slot) {
    // A damaged slot counts as taken, so its bytes are not overwritten. The loop stops at kSlots
    // and leaves the automatic slots alone.
    if (read_slot(slot).state != SlotState::Empty) continue;
    if (!engine::store().scenes().put(slot, write_scene_file(scene))) {
      error = "the scene could not be saved";
      return 0;
    }
    return slot;
  }
  error = "every slot is taken: delete one first";
  return 0;
}

std::string slot_file_name(int slot) {
  return "scene-" + std::to_string(slot) + ".ragyard.json";
}

void set_export_dir(const std::filesystem::path& dir) {
  export_dir_ref() = dir;
}

const std::filesystem::path& export_dir() {
  return export_dir_ref();
}

namespace {
ShareHooks& hooks_ref() {
  // Both functions start out empty, and the page tests each one to choose between the hook and the
  // export folder.
  static ShareHooks h;
  return h;
}
}  // namespace

void set_share_hooks(ShareHooks hooks) {
  hooks_ref() = std::move(hooks);
}

const ShareHooks& share_hooks() {
  return hooks_ref();
}

// The page hears of either outcome, with an empty text standing for success. Without a page, only
// a failure leaves a trace, in the log.
bool import_picked(const std::filesystem::path& file, int slot) {
  std::string error;
  const bool ok = import_file(file, slot, error);
  if (auto* page = engine::find_object_of_type<scenes_page_controller>(true))
    page->imported(slot, ok ? std::string() : error);
  else if (!ok)
    engine::log_error("scene import: ", error);
  return ok;
}

void install(engine::Runtime& rt) {
  // Has to run while the old map is still loaded, since the autosave captures whatever
  // loaded_map() reports.
  rt.on_scene_unloading([] { autosave_loaded_map(); });
}

}  // namespace saves
