#pragma once
// Seedable random numbers in the three forms the game uses.
#include <cstdint>
#include <random>
#include <vector>

namespace engine {

/// Seeded random numbers (mt19937_64): the same seed gives the same draws.
class Random {
 public:
  /// Generator started from a seed.
  explicit Random(std::uint64_t seed = 1) : gen_(seed) {}
  /// Starts the draws over from a seed.
  void seed(std::uint64_t s) { gen_.seed(s); }
  /// Float in [a, b], both ends included; the bounds may come in either order.
  float range(float a, float b);
  /// Int in [min, max); returns min when max <= min.
  int range(int min, int max);
  /// Index of a uniformly chosen entry of a container of n entries; -1 when n is 0.
  int index(std::size_t n);
  /// Uniformly chosen entry; the container must not be empty (returns nullptr then).
  template <class C>
  auto* pick(C& container) {
    int i = index(container.size());
    return i < 0 ? nullptr : &container[static_cast<std::size_t>(i)];
  }

 private:
  std::mt19937_64 gen_;
};

/// The current runtime's generator.
Random& random();

}  // namespace engine
