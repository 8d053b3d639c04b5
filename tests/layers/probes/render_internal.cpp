// Compiled as a game file: it must not build.
#include "engine/render/renderer_impl.h"
