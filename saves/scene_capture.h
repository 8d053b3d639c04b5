#pragma once
// Taking a sandbox scene apart into a SceneFile and building it again from one, through the
// side menu's controllers and their template lists.
#include <string>
#include <vector>

#include "saves/scene_file.h"

class item;
class Body_Controller;
class Joint_Splat_Controller;

namespace saves {

/// The sandbox map that is loaded, or 0 when none is (the start menu, a level).
[[nodiscard]] int loaded_map();
/// What the loaded sandbox map holds; false when no sandbox map is loaded.
bool capture_scene(SceneFile& out);
/// Empties the loaded map and builds the saved scene in it. The whole file is checked against
/// the map's template lists first: a kind it does not have refuses the load with a message
/// and leaves the scene as it was.
bool restore_scene(const SceneFile& scene, std::string& error);

/// The segments of a body in file order: the limbs, then the chest.
[[nodiscard]] std::vector<item*> segments_of(const Body_Controller& body);
/// The blood on a segment, or nullptr.
[[nodiscard]] Joint_Splat_Controller* splatter_of(item* seg);

}  // namespace saves
