// Runs the registered Google Benchmarks, then prints every registered ratio line.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

#include "bench/bench_util.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  auto reporters = bench::ratio_reporters();
  std::sort(reporters.begin(), reporters.end(),
            [](const auto& a, const auto& b) { return a.label < b.label; });
  for (const auto& r : reporters) std::printf("%s: %.3f\n", r.label.c_str(), r.measure());
  return 0;
}
