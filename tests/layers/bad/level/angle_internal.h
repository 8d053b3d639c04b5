#pragma once
#include <engine/render/renderer_impl.h>
