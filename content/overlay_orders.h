#pragma once
// Sorting orders of the play scenes' overlay.

namespace content {

// Pages lie above every HUD control, the tooltip above everything.
constexpr int kHudOrder = 0;
constexpr int kPageOrder = 10;
constexpr int kTooltipOrder = 20;

}  // namespace content
