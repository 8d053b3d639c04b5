#pragma once
// Colours and the centre anchor that the menu screens and the coin pages share.
#include "engine/core/math.h"

namespace content::palette {

inline constexpr engine::Vec2 kCentre{0.5f, 0.5f};
inline constexpr engine::Color kGreen{0.25f, 0.62f, 0.32f, 1.0f};
inline constexpr engine::Color kBlue{0.25f, 0.45f, 0.75f, 1.0f};
inline constexpr engine::Color kGrey{0.35f, 0.36f, 0.42f, 1.0f};

}  // namespace content::palette
