#pragma once
// Shared helpers of the benchmark programs: a registry of ratio lines printed after the
// Google Benchmark runs, and a median.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace bench {

/// Measures one ratio (engine time over raw time, say) and returns it.
struct RatioReporter {
  std::string label;  // printed as "<label>: R"
  std::function<double()> measure;
};

inline std::vector<RatioReporter>& ratio_reporters() {
  static std::vector<RatioReporter> list;
  return list;
}

/// Static registration from a benchmark file: `static bench::RegisterRatio r{"x", fn};`
struct RegisterRatio {
  RegisterRatio(std::string label, std::function<double()> measure) {
    ratio_reporters().push_back({std::move(label), std::move(measure)});
  }
};

inline double median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
  std::nth_element(v.begin(), mid, v.end());
  return *mid;
}

}  // namespace bench
