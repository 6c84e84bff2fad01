// The trace's cost: a tight loop headless without the trace, with the trace
// written to a file, and with a trace that follows another slot only. The
// difference per command to the untraced loop is the cost of one line.
#include <benchmark/benchmark.h>

#include <fstream>
#include <optional>

#include "host/session.h"
#include "kernel/command_trace.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/stub_font.h"

namespace {

// A CALC and a backward GOTO for ever.
constexpr std::string_view TIGHT_LOOP = "LOOP\r\nCALC\r\nVAR1\r\n+\r\n1\r\nGOTO\r\nloop\r\nREPAIR\r\nEND\r\n";
constexpr double RUN_SECONDS = 10;  // 10 microseconds of machine time per command: a million commands

enum class Tracing { Off, ToFile, OtherSlotOnly };

void runTightLoop(benchmark::State& state, Tracing tracing) {
  kemt::support::ScratchFolder folder("trace-bench");
  folder.write("fontstd.fnt", kemt::support::stubFont());
  folder.write("os.os", TIGHT_LOOP);
  std::int64_t commands = 0;
  std::int64_t bytes = 0;
  for (auto _ : state) {
    kemt::SessionOptions options;
    options.commandTail = "OS.OS";
    options.currentDirectory = folder.path();
    std::optional<kemt::EventScriptError> error;
    options.events = kemt::parseEventScript("0 key SPACE\n", error);
    options.untilSeconds = RUN_SECONDS;
    kemt::Session session(std::move(options));
    std::ofstream file(folder.path() / "trace.txt", std::ios::binary | std::ios::trunc);
    std::optional<kemt::CommandTrace> trace;
    if (tracing != Tracing::Off) {
      trace.emplace(file, kemt::TraceFilter{tracing == Tracing::OtherSlotOnly ? std::optional(2) : std::nullopt});
      session.machine().trace = &*trace;
    }
    session.run();
    trace.reset();
    commands += session.machine().commandsFetched;
    bytes += std::int64_t(file.tellp());
  }
  state.counters["ns_per_command"] = benchmark::Counter(
      double(commands), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["bytes_per_command"] = double(bytes) / double(commands);
}

void BM_TightLoopUntraced(benchmark::State& state) { runTightLoop(state, Tracing::Off); }
void BM_TightLoopTracedToFile(benchmark::State& state) { runTightLoop(state, Tracing::ToFile); }
void BM_TightLoopTracingAnotherSlot(benchmark::State& state) { runTightLoop(state, Tracing::OtherSlotOnly); }

BENCHMARK(BM_TightLoopUntraced)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TightLoopTracedToFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TightLoopTracingAnotherSlot)->Unit(benchmark::kMillisecond);

}  // namespace
