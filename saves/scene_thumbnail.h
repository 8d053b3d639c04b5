#pragma once
// The picture a save carries: the scene drawn without the controls, as PNG bytes. The app
// sets the source that draws it; without one (tests, no renderer) a save has no picture.
#include <functional>
#include <string>

namespace saves {

using ThumbnailSource = std::function<std::string()>;

void set_thumbnail_source(ThumbnailSource source);
/// PNG bytes of the loaded scene, or empty.
[[nodiscard]] std::string scene_thumbnail_png();

}  // namespace saves
