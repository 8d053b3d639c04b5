#pragma once
#include "../content/scenes.h"
