// Compiled as a game file: it must not build.
#include <SDL2/SDL.h>
