// Commands per second of the interpreter, headless: one tight loop, the
// same loop in 19 programs side by side, the loop while a wave plays, and
// the loop while --record writes what the machine receives. The loop's label sits near the end
// of a 7000-byte program, so a jump that scanned the text would show.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "host/session.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/stub_font.h"

namespace {

constexpr std::size_t PROGRAM_BYTES = 7000;

// VARIS, CALC, IF>THEN and a backward GOTO, after filler lines that are jumped over.
std::string loopProgram() {
  const std::string head = "GOTO\r\nstart\r\n";
  const std::string tail =
      "START\r\nLOOP\r\nVARIS\r\nVAR2\r\n5\r\nCALC\r\nVAR1\r\n+\r\n1\r\nIF>THEN\r\nVAR1\r\n-1\r\n"
      "ENDIF\r\nGOTO\r\nloop\r\n";
  std::string filler;
  for (int line = 0; head.size() + filler.size() + tail.size() + 8 <= PROGRAM_BYTES; ++line) {
    filler += "FILL" + std::to_string(1000 + line % 9000) + "\r\n";
  }
  const std::string program = head + filler + tail;
  // Empty lines after the loop make up the exact size; they are never reached.
  return program + std::string(PROGRAM_BYTES - program.size(), '\n');
}

// Whether the loop runs while a wave streams to the sound card, so that the
// wave hook before every command has a block to watch for.
enum class Wave { Silent, Playing };

// A scratch folder with the font, the loop and a first program that starts
// the loop in the other programs (and, if asked, a wave longer than the
// run), then runs it itself.
class Workspace : public kemt::support::ScratchFolder {
 public:
  Workspace(int programs, Wave wave) : ScratchFolder("bench-" + std::to_string(programs)) {
    write("fontstd.fnt", kemt::support::stubFont());
    write("loop.os", loopProgram());
    std::string first = "+\r\n";
    for (int i = 1; i < programs; ++i) first += "KEXEXEC\r\nloop.os\r\n";
    if (wave == Wave::Playing) {
      constexpr int WAVE_SECONDS = 25;
      write("long.wav", std::string(44 + 22050 * WAVE_SECONDS, '\x80'));
      first += "WAVEPLAY\r\nlong.wav\r\n";
    }
    first += "-\r\n" + loopProgram();
    write("os.os", first);
  }
};

// Whether the run is recorded for a replay.
enum class Recording { Off, On };

void runLoop(benchmark::State& state, int programs, Wave wave = Wave::Silent,
             Recording recording = Recording::Off) {
  Workspace workspace(programs, wave);
  std::int64_t commands = 0;
  for (auto _ : state) {
    kemt::SessionOptions options;
    options.commandTail = "OS.OS";
    options.currentDirectory = workspace.path();
    std::optional<kemt::EventScriptError> error;
    options.events = kemt::parseEventScript("0 key SPACE\n", error);
    options.untilSeconds = 20;  // 10 microseconds of machine time per command: 2 million commands
    if (recording == Recording::On) options.recordFile = workspace.path() / "loop.rec";
    kemt::SessionError problem;
    const std::unique_ptr<kemt::Session> session = kemt::Session::create(std::move(options), problem);
    session->run();
    commands += session->machine().commandsFetched;
  }
  state.counters["commands_per_second"] =
      benchmark::Counter(double(commands), benchmark::Counter::kIsRate);
}

void BM_OneProgramLoop(benchmark::State& state) { runLoop(state, 1); }
void BM_NineteenProgramsRoundRobin(benchmark::State& state) { runLoop(state, 19); }
void BM_OneProgramLoopWhileAWavePlays(benchmark::State& state) { runLoop(state, 1, Wave::Playing); }
void BM_OneProgramLoopRecorded(benchmark::State& state) {
  runLoop(state, 1, Wave::Silent, Recording::On);
}

BENCHMARK(BM_OneProgramLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NineteenProgramsRoundRobin)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneProgramLoopWhileAWavePlays)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneProgramLoopRecorded)->Unit(benchmark::kMillisecond);

}  // namespace


