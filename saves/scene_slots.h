#pragma once
// The saved-scene slots in the store: the player's slots, one automatic slot per map, and
// files to share. All reads go through read_scene_file, so a damaged or newer slot is shown as
// such and never loaded half.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "saves/scene_file.h"

namespace engine {
class Runtime;
}

namespace saves {

/// The player's slots are 1 to kSlots.
constexpr int kSlots = 8;
/// The automatic slot of a map.
[[nodiscard]] constexpr int autosave_slot(int map) {
  return 100 + map;
}

enum class SlotState { Empty, Ok, Damaged };

struct SlotInfo {
  SlotState state = SlotState::Empty;
  int map = 0;
  std::int64_t saved_at = 0;
  std::string error;  // why a damaged slot cannot be read
  std::string thumbnail_png;
};

/// What a slot holds; `out` gets the scene when it can be read.
SlotInfo read_slot(int slot, SceneFile* out = nullptr);
/// Saves the loaded sandbox map to a slot in one write; false with a message.
bool save_to_slot(int slot, std::string& error);
/// Loads a slot: at once when its map is loaded, else after switching to its map.
bool load_slot(int slot, std::string& error);
bool erase_slot(int slot, std::string& error);
/// Saves the loaded sandbox map to its automatic slot (leaving the map, quitting, hiding).
void autosave_loaded_map();
/// Restores, into a map that has just opened, the scene waiting for it (a load that switched
/// maps) or else the map's automatic slot.
void restore_on_open();

/// Writes a slot's file; false with a message.
bool export_slot(int slot, const std::filesystem::path& file, std::string& error);
/// Reads a file (checked whole) into a slot; false with a message.
bool import_file(const std::filesystem::path& file, int slot, std::string& error);
/// Reads a file's text into the first empty slot; the slot, or 0 with a message.
int import_text(std::string_view text, std::string& error);
/// The file name Export writes and Import reads for a slot.
[[nodiscard]] std::string slot_file_name(int slot);

/// Where the Scenes page exports to and imports from (the data directory's scenes folder).
void set_export_dir(const std::filesystem::path& dir);
[[nodiscard]] const std::filesystem::path& export_dir();

/// How a platform without a file chooser shares files (a browser): `exported` hands on a file
/// Export wrote; `pick` asks the player for a file to import into a slot, which arrives later
/// through import_picked().
struct ShareHooks {
  std::function<void(const std::filesystem::path& file)> exported;
  std::function<void(int slot)> pick;
};
void set_share_hooks(ShareHooks hooks);
[[nodiscard]] const ShareHooks& share_hooks();
/// A file the player picked for a slot: imported, and the Scenes page shows the outcome.
bool import_picked(const std::filesystem::path& file, int slot);

/// Saves the map being left to its automatic slot whenever a scene unloads.
void install(engine::Runtime& rt);

}  // namespace saves
