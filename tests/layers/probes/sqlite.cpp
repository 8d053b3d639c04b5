// Compiled as a game file: it must not build.
#include <sqlite3.h>
