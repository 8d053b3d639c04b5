#pragma once
// Shared helpers of the benchmark programs: a registry of figure lines printed after the
// Google Benchmark runs, medians and spreads over rounds.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace bench {

/// One printed figure: the median over rounds and the lowest and highest round.
struct Figure {
  double median = 0.0;
  double low = 0.0;
  double high = 0.0;
  int rounds = 1;
};

/// Measures one figure (engine time over raw time, say).
struct Reporter {
  std::string label;  // printed as "<label>: R"
  std::function<Figure()> measure;
  // Printed under a ratio below 1; without one such a ratio is flagged as suspect.
  std::string why_below_one;
};

inline std::vector<Reporter>& reporters() {
  static std::vector<Reporter> list;
  return list;
}

/// Static registration from a benchmark file: `static bench::RegisterFigure r{"x", fn};`
struct RegisterFigure {
  RegisterFigure(std::string label, std::function<Figure()> measure,
                 std::string why_below_one = {}) {
    reporters().push_back({std::move(label), std::move(measure), std::move(why_below_one)});
  }
};

/// Work run in a fresh process of the bench program (a clean heap): the program started with
/// RAGYARD_BENCH_CHILD=<name> runs it, prints its value and exits.
struct ChildTask {
  std::string name;
  std::function<double()> run;
};

inline std::vector<ChildTask>& child_tasks() {
  static std::vector<ChildTask> list;
  return list;
}

struct RegisterChild {
  RegisterChild(std::string name, std::function<double()> run) {
    child_tasks().push_back({std::move(name), std::move(run)});
  }
};

/// Runs the named child task in a fresh process; -1 when that fails.
double run_in_fresh_process(const std::string& name);

inline double median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
  std::nth_element(v.begin(), mid, v.end());
  return *mid;
}

/// Median and spread of per-round values.
inline Figure over_rounds(const std::vector<double>& per_round) {
  Figure f;
  if (per_round.empty()) return f;
  f.median = median(per_round);
  f.low = *std::min_element(per_round.begin(), per_round.end());
  f.high = *std::max_element(per_round.begin(), per_round.end());
  f.rounds = static_cast<int>(per_round.size());
  return f;
}

/// Runs `round` n times and takes the median and spread of what it returns.
inline Figure rounds(int n, const std::function<double()>& round) {
  std::vector<double> v;
  for (int i = 0; i < n; ++i) v.push_back(round());
  return over_rounds(v);
}

}  // namespace bench
