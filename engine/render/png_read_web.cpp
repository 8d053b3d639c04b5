// The browser build's stb library holds only the PNG writer (tools/web-deps.sh); the reader
// the saved-scene pictures need is compiled here. Natively Debian's libstb has both.
#ifdef __EMSCRIPTEN__
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
#endif
