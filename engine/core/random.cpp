/*
 * Turns raw 64-bit generator output into floats, ints and container indices; index() builds on the
 * integer range(), and the free random() hands out the generator held by the Stage.
 */
#include "engine/core/random.h"

#include <utility>

#include "engine/core/stage.h"

namespace engine {

float Random::range(float a, float b) {
  if (a > b) std::swap(a, b);
  // 53 random bits onto [0, 1] with both ends reachable.
  double u = static_cast<double>(gen_() >> 11) / static_cast<double>((1ull << 53) - 1);
  float v = static_cast<float>(a + (static_cast<double>(b) - a) * u);
  // Narrowing to float can round past a bound, hence the clamp.
  return v < a ? a : (v > b ? b : v);
}

int Random::range(int min, int max) {
  if (max <= min) return min;
  // Subtracting in 64 bits keeps spans wider than INT_MAX from overflowing.
  auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  // Rejection keeps every value equally likely.
  std::uint64_t limit = ~0ull - (~0ull % span);
  std::uint64_t r;
  do r = gen_();
  while (r >= limit);
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r % span));
}

int Random::index(std::size_t n) {
  if (n == 0) return -1;
  if (n > static_cast<std::size_t>(INT32_MAX)) n = INT32_MAX;
  return range(0, static_cast<int>(n));
}

Random& random() {
  return Stage::checked().random;
}

}  // namespace engine
