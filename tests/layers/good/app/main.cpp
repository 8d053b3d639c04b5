#include "../content/scene.h"
#include "content/scene.h"
