#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "app/CommandLine.h"
#include "app/Runner.h"
#include "platform/core/Log.h"

namespace cakery {
namespace {

namespace fs = std::filesystem;

// The game time of the trace's last line: where the run ended.
double LastTraceTime(const fs::path& trace) {
  std::ifstream in(trace);
  std::string line, last;
  while (std::getline(in, line))
    if (!line.empty()) last = line;
  return last.empty() ? 0 : nlohmann::json::parse(last).value("t", 0.0);
}

// The bot plays the whole first cake, start-up included, as `cakery --headless --autoplay 1` does from a fresh
// save. The counter is game seconds per CPU second of the whole process.
void BM_HeadlessFirstCake(benchmark::State& state) {
  Log::SetEcho(false);
  const fs::path scratch = fs::temp_directory_path() / ("cakery-bench-" + std::to_string(std::random_device{}()));
  double gameSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    const std::string data = (scratch / "data").string(), trace = (scratch / "trace.jsonl").string();
    const char* argv[] = {"cakery", "--headless", "--autoplay", "1", "--data-dir", data.c_str(), "--trace",
                          trace.c_str()};
    CommandLineResult parsed = CommandLine::Parse(static_cast<int>(std::size(argv)), argv, CAKERY_BUILD_DIR);
    state.ResumeTiming();
    const int code = Runner(*parsed.options).Run();
    state.PauseTiming();
    if (code != 0) {
      state.SkipWithError("the first cake did not finish");
      break;
    }
    gameSeconds += LastTraceTime(trace);
    state.ResumeTiming();
  }
  fs::remove_all(scratch);
  state.counters["game_seconds_per_cpu_second"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessFirstCake)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cakery
