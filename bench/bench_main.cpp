// Runs the registered Google Benchmarks, then prints every registered figure line.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_util.h"

double bench::run_in_fresh_process(const std::string& name) {
  // The pid is written out because /proc/self would name the shell that popen starts, not this
  // program.
  std::string cmd = "RAGYARD_BENCH_CHILD=" + name + " /proc/" + std::to_string(getpid()) + "/exe";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1.0;
  double v = -1.0;
  if (std::fscanf(p, "%lf", &v) != 1) v = -1.0;
  // A value counts only if the child also exits with 0; a child that fails after printing still
  // gives -1.
  return pclose(p) == 0 ? v : -1.0;
}

int main(int argc, char** argv) {
  // Checked before anything else prints, since the parent reads the first number on the child's
  // output.
  if (const char* child = std::getenv("RAGYARD_BENCH_CHILD")) {
    for (const auto& t : bench::child_tasks())
      if (t.name == child) {
        double v = t.run();
        // 17 significant digits bring a double back unchanged through the text.
        std::printf("%.17g\n", v);
        return 0;
      }
    return 1;
  }
  // --figures-only skips the Google Benchmark runs; --figure=TEXT prints only the figures
  // whose label holds TEXT (quick looks at one line).
  bool figures_only = false;
  std::string only;
  for (int i = 1; i < argc;) {
    std::string a = argv[i];
    // Own flags are taken out here because the library's check below would reject them as
    // unrecognized. The index stays put after a removal, as the next argument has slid into its
    // place.
    if (a == "--figures-only" || a.rfind("--figure=", 0) == 0) {
      if (a == "--figures-only")
        figures_only = true;
      else
        only = a.substr(9);
      for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
      --argc;
    } else {
      ++i;
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (!figures_only) benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  auto list = bench::reporters();
  // Registration order across source files is not fixed by the language, so sorting a copy by
  // label keeps the output order steady.
  std::sort(list.begin(), list.end(),
            [](const auto& a, const auto& b) { return a.label < b.label; });
  for (const auto& r : list) {
    // Filtered before measure() runs, so a skipped figure costs no time.
    if (!only.empty() && r.label.find(only) == std::string::npos) continue;
    bench::Figure f = r.measure();
    if (f.rounds > 1)
      std::printf("%s: %.3f (spread %.3f-%.3f over %d rounds)\n", r.label.c_str(), f.median, f.low,
                  f.high, f.rounds);
    else
      std::printf("%s: %.3f\n", r.label.c_str(), f.median);
    // A layer over the same library calls cannot be cheaper than the calls themselves.
    if (r.label.find("ratio") != std::string::npos && f.median < 1.0) {
      // A registered reason wins; otherwise a median of 0.97 with a highest round of 1.02 is put
      // down to spread, and one whose rounds all stay below 1 is reported as a bug.
      const char* why =
          !r.why_below_one.empty() ? r.why_below_one.c_str()
          : f.high >= 1.0          ? "within the spread of its rounds, which reaches 1: equal costs"
                          : "no reason is known, so the two sides do not do the same work (a bug)";
      std::printf("  below 1: %s\n", why);
    }
    // Shows each line before the next, possibly slow, measurement even when the output is piped.
    std::fflush(stdout);
  }
  return 0;
}
