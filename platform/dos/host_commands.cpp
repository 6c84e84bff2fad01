#include "platform/dos/host_commands.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace kemt {
namespace {

// More output than a screen can show in many pages is read and dropped.
constexpr std::size_t MAX_OUTPUT_BYTES = 1 << 20;

}  // namespace

HostCommandOutcome runHostCommand(const std::filesystem::path& folder, std::string_view commandLine) {
  HostCommandOutcome outcome;
  if (commandLine.find('\0') != std::string_view::npos) return outcome;
  const std::string line(commandLine);
  const std::string directory = folder.string();
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return outcome;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    return outcome;
  }
  if (child == 0) {
    // Only async-signal-safe calls between fork and exec.
    const int nothing = ::open("/dev/null", O_RDONLY);
    if (nothing >= 0) ::dup2(nothing, STDIN_FILENO);
    ::dup2(pipeEnds[1], STDOUT_FILENO);
    ::dup2(pipeEnds[1], STDERR_FILENO);
    ::close_range(3, ~0U, 0);  // the machine's own files stay its own
    // The interpreter ignores SIGPIPE; the command's own pipelines end as in any shell.
    ::signal(SIGPIPE, SIG_DFL);
    if (::chdir(directory.c_str()) != 0) ::_exit(127);
    ::execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(pipeEnds[1]);
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    if (outcome.output.size() < MAX_OUTPUT_BYTES) outcome.output.append(buffer, std::size_t(got));
  }
  ::close(pipeEnds[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  outcome.start = HostCommandStart::Ran;
  outcome.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

}  // namespace kemt
