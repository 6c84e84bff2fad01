// Pictures and text files, headless: BITMAP of a 640 x 480 picture on the
// direct path (VESA 640 x 480) and through the library (mode 12), SAVEBITMAP
// of the same area, FILEAPP and FILEOUT lines, and FILEINP of the first line
// of a 1 MB file. Each run starts a fresh machine, whose start-up is shared
// by many repetitions in one program. Beside them, the file layer alone: the
// first line of files of growing size, and every line of them, whose cost
// per line must not grow with the file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "host/session.h"
#include "platform/dos/drives.h"
#include "platform/dos/files.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/stub_font.h"

namespace {

constexpr int PICTURE_WIDTH = 640;
constexpr int PICTURE_HEIGHT = 480;
constexpr int HEADER_BYTES = 1078;  // an 8-bit BMP's headers and palette
constexpr int PICTURES_PER_RUN = 100;
constexpr int LINES_PER_RUN = 20000;
constexpr int READS_PER_RUN = 2000;
constexpr int TEXT_LINE_BYTES = 50;

// A program that runs a command `times` times in a counted loop, then ends.
std::string repeatingProgram(const std::string& setup, const std::string& command, int times) {
  return setup + "VARIS\r\nVAR1\r\n0\r\nLOOP\r\n" + command +
         "CALC\r\nVAR1\r\n+\r\n1\r\nIF>THEN\r\nVAR1\r\n" + std::to_string(times - 1) +
         "\r\nEND\r\nENDIF\r\nGOTO\r\nloop\r\n";
}

// A text of lines of 50 bytes, CR LF included, about `bytes` long.
std::string textOfLines(std::int64_t bytes) {
  std::string text;
  const std::string line = "A line of text in a large file, as a log keeps it";
  for (std::int64_t at = 0; at < bytes; at += TEXT_LINE_BYTES) text += line.substr(0, TEXT_LINE_BYTES - 2) + "\r\n";
  return text;
}

// A scratch folder with the font, a 640 x 480 picture and a text of 1 MB.
class Workspace : public kemt::support::ScratchFolder {
 public:
  explicit Workspace(const std::string& name) : ScratchFolder("files-bench-" + name) {
    write("fontstd.fnt", kemt::support::stubFont());
    std::string picture(HEADER_BYTES, 'h');
    for (int i = 0; i < PICTURE_WIDTH * PICTURE_HEIGHT; ++i) picture.push_back(char((i * 7 + i / 640) % 256));
    write("picture.bmp", picture);
    write("big.txt", textOfLines(1 << 20));
  }
};

void runProgram(benchmark::State& state, const std::string& name, const std::string& program,
                int repetitions, const char* counterName) {
  Workspace workspace(name);
  workspace.write("os.os", program);
  std::int64_t done = 0;
  for (auto _ : state) {
    std::filesystem::remove(workspace.path() / "log.txt");
    kemt::SessionOptions options;
    options.commandTail = "OS.OS";
    options.currentDirectory = workspace.path();
    std::optional<kemt::EventScriptError> error;
    options.events = kemt::parseEventScript("0 key SPACE\n", error);
    kemt::Session session(std::move(options));
    if (session.run().reason != kemt::EndReason::End) {
      state.SkipWithError(session.machine().errorContext.text().c_str());
      return;
    }
    done += repetitions;
  }
  state.counters[counterName] = benchmark::Counter(double(done), benchmark::Counter::kIsRate);
}

const std::string DRAW = "BITMAP\r\n1078\r\n0\r\n0\r\n640\r\n480\r\npicture.bmp\r\n";
const std::string SAVE = "SAVEBITMAP\r\npicture.bmp\r\n1078\r\n0\r\n0\r\n639\r\n479\r\nsaved.bmp\r\n";

void BM_BitmapDirect640x480(benchmark::State& state) {
  runProgram(state, "draw-direct", repeatingProgram("INITSCREEN\r\n15\r\n", DRAW, PICTURES_PER_RUN), PICTURES_PER_RUN,
             "pictures_per_second");
}

void BM_BitmapLibrary640x480(benchmark::State& state) {
  runProgram(state, "draw-library", repeatingProgram("INITSCREEN\r\n12\r\n", DRAW, PICTURES_PER_RUN), PICTURES_PER_RUN,
             "pictures_per_second");
}

void BM_SaveBitmapDirect640x480(benchmark::State& state) {
  runProgram(state, "save-direct", repeatingProgram("INITSCREEN\r\n15\r\n", SAVE, PICTURES_PER_RUN), PICTURES_PER_RUN,
             "pictures_per_second");
}

void BM_FileAppLines(benchmark::State& state) {
  runProgram(state, "append",
             repeatingProgram("VARIS\r\nVAR5\r\nA line of text, as a log keeps it\r\n",
                              "FILEAPP\r\nlog.txt\r\nVAR5\r\n", LINES_PER_RUN),
             LINES_PER_RUN, "lines_per_second");
}

// Each FILEOUT replaces the file whole: written beside it, then renamed over it.
void BM_FileOutLines(benchmark::State& state) {
  runProgram(state, "replace",
             repeatingProgram("VARIS\r\nVAR5\r\nA line of text, as a log keeps it\r\n",
                              "FILEOUT\r\nlog.txt\r\nVAR5\r\n", READS_PER_RUN),
             READS_PER_RUN, "lines_per_second");
}

void BM_FileInpFirstLineOf1MB(benchmark::State& state) {
  runProgram(state, "fileinp", repeatingProgram("", "FILEINP\r\nbig.txt\r\n1\r\nVAR5\r\n", READS_PER_RUN),
             READS_PER_RUN, "reads_per_second");
}

// What FILEINP of the first line does in the file layer: open, read one line, close.
void BM_FirstLineOfFile(benchmark::State& state) {
  kemt::support::ScratchFolder folder("files-bench-first-line");
  folder.write("text.txt", textOfLines(state.range(0)));
  kemt::Drives drives(folder.path());
  kemt::DosFiles files(drives);
  for (auto _ : state) {
    files.open(21, "TEXT.TXT", kemt::FileMode::Input);
    benchmark::DoNotOptimize(files.readLine(21));
    files.close(21);
  }
  state.counters["lines_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// Every line of a file, in order.
void BM_EveryLineOfFile(benchmark::State& state) {
  kemt::support::ScratchFolder folder("files-bench-every-line");
  folder.write("text.txt", textOfLines(state.range(0)));
  kemt::Drives drives(folder.path());
  kemt::DosFiles files(drives);
  std::int64_t lines = 0;
  for (auto _ : state) {
    files.open(21, "TEXT.TXT", kemt::FileMode::Input);
    while (const auto line = files.readLine(21)) {
      benchmark::DoNotOptimize(line);
      ++lines;
    }
    files.close(21);
  }
  state.counters["lines_per_second"] = benchmark::Counter(double(lines), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_BitmapDirect640x480)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BitmapLibrary640x480)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveBitmapDirect640x480)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FileAppLines)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FileOutLines)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FileInpFirstLineOf1MB)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FirstLineOfFile)->Arg(64 << 10)->Arg(1 << 20)->Arg(16 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EveryLineOfFile)->Arg(64 << 10)->Arg(1 << 20)->Arg(16 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
