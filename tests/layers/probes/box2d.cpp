// Compiled as a game file: it must not build.
#include <box2d/box2d.h>
