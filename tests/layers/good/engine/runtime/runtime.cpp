#include "engine/runtime/runtime_impl.h"
