// Runs the registered Google Benchmarks, then prints every registered figure line.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "bench/bench_util.h"

int main(int argc, char** argv) {
  // --figures-only skips the Google Benchmark runs (quick looks at the ratio lines).
  bool figures_only = false;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--figures-only") == 0) {
      figures_only = true;
      for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
      --argc;
      break;
    }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (!figures_only) benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  auto list = bench::reporters();
  std::sort(list.begin(), list.end(),
            [](const auto& a, const auto& b) { return a.label < b.label; });
  for (const auto& r : list) {
    bench::Figure f = r.measure();
    if (f.rounds > 1)
      std::printf("%s: %.3f (spread %.3f-%.3f over %d rounds)\n", r.label.c_str(), f.median, f.low,
                  f.high, f.rounds);
    else
      std::printf("%s: %.3f\n", r.label.c_str(), f.median);
    std::fflush(stdout);
  }
  return 0;
}
