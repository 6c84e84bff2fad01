// Commands per second of a tight loop on the window's paced clock, without
// SDL: a stand-in front end follows the host's time as the window does,
// without and with the recorder in front, as without and with --record.
// Each run lasts half a second of host time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "host/session_recorder.h"
#include "kernel/base/machine.h"
#include "kernel/startup.h"
#include "platform/pc.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/stub_font.h"

namespace {

constexpr std::int64_t SERVICE_INTERVAL_MICROS = 2'000;  // as the window's
constexpr std::uint64_t PACED_SERVICE_TURNS = 128;
constexpr auto PACED_SERVICE_INTERVAL = std::chrono::milliseconds(2);
constexpr auto RUN_TIME = std::chrono::milliseconds(500);

// The window's turns without a window: a key to pass the start delay, the
// clock brought toward the host's, and the end once the run time is over.
class StandInWindow final : public kemt::HostLink {
 public:
  std::int64_t service(kemt::Pc& pc) override {
    pc.serviceAtTurn(pc.turns() + PACED_SERVICE_TURNS);
    const auto now = std::chrono::steady_clock::now();
    if (pc.clock.nowMicros() < dueMicros_ && now - lastService_ < PACED_SERVICE_INTERVAL) return dueMicros_;
    lastService_ = now;
    pc.clock.followHost(kemt::MachineActivity::Running);
    if (!keyGiven_) {
      pc.input.pressKey({' ', 0x39});
      keyGiven_ = true;
    }
    if (now - started_ >= RUN_TIME) throw kemt::Halt{kemt::EndReason::Until};
    dueMicros_ = pc.clock.nowMicros() + SERVICE_INTERVAL_MICROS;
    return dueMicros_;
  }
  std::int64_t idle(kemt::Pc& pc, std::int64_t, kemt::WakeOn) override { return service(pc); }
  void report(std::string_view) override {}
  bool canWaitForUser() const override { return true; }
  bool endsRunWithoutInput(const kemt::Pc&) const override { return false; }

 private:
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point lastService_;
  std::int64_t dueMicros_ = 0;
  bool keyGiven_ = false;
};

// Whether the run is recorded.
enum class Recording { Off, On };

void runWindowLoop(benchmark::State& state, Recording recording) {
  kemt::support::ScratchFolder folder("bench-window-clock");
  folder.write("fontstd.fnt", kemt::support::stubFont());
  // A counter that goes round: one that stood still would let the machine fall idle.
  folder.write("os.os",
               "LOOP\r\nCALC\r\nVAR1\r\n+\r\n1\r\nIF>THEN\r\nVAR1\r\n1000000\r\nVARIS\r\nVAR1\r\n0\r\n"
               "ENDIF\r\nGOTO\r\nloop\r\n");
  std::int64_t commands = 0;
  for (auto _ : state) {
    StandInWindow window;
    const kemt::ClockMode mode = kemt::ClockMode::Paced;
    std::string error;
    std::unique_ptr<kemt::SessionRecorder> recorder;
    if (recording == Recording::On) {
      kemt::RecordingHeader header;
      header.clockMode = mode;
      recorder = kemt::SessionRecorder::create(folder.path() / "window.rec", header, error);
    }
    kemt::HostLink& frontEnd = recorder ? static_cast<kemt::HostLink&>(*recorder) : window;
    kemt::Pc pc(frontEnd, kemt::Clock(mode, 0, {}), folder.path());
    if (recorder) recorder->attach(pc, window);
    kemt::Machine machine(pc);
    const kemt::EndReason reason = kemt::runMachine(machine, "OS.OS");
    if (recorder) recorder->finish(pc, reason);
    commands += machine.commandsFetched;
  }
  state.counters["commands_per_second"] = benchmark::Counter(double(commands), benchmark::Counter::kIsRate);
}

void BM_WindowClockLoop(benchmark::State& state) { runWindowLoop(state, Recording::Off); }
void BM_WindowClockLoopRecorded(benchmark::State& state) { runWindowLoop(state, Recording::On); }

BENCHMARK(BM_WindowClockLoop)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowClockLoopRecorded)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
