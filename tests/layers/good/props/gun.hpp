#pragma once
#include "bodies/item.h"
#include <nlohmann/json.hpp>
