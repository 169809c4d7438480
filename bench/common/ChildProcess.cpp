/*
 * Starts a program with posix_spawn, drains its output if asked, then waits for it and turns its
 * status and resource usage into a Result. A pipe or spawn failure returns early with started
 * still false.
 */
#include "bench/common/ChildProcess.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>

extern char** environ;

namespace kestrel::bench {

ChildProcess::Result ChildProcess::Run(const std::vector<std::string>& argv, bool captureOutput) {
  Result result;
  if (argv.empty()) return result;
  std::vector<char*> args;
  // The pointers borrow the strings in argv; posix_spawn needs the list to end with a null.
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  int pipeFds[2] = {-1, -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (captureOutput) {
    if (pipe(pipeFds) != 0) {
      posix_spawn_file_actions_destroy(&actions);
      return result;
    }
    // In the child, the pipe's write end becomes standard output, then both original descriptors
    // are closed.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
  }

  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While we held the write end open, the read loop below would never see the end of the output.
  if (captureOutput) close(pipeFds[1]);
  if (failed != 0) {
    if (captureOutput) close(pipeFds[0]);
    return result;
  }
  result.started = true;

  if (captureOutput) {
    char buffer[4096];
    // Reading comes before waiting: a child that fills the pipe would block and never exit. An
    // interrupted read is tried again.
    for (;;) {
      const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
      if (n > 0) {
        result.output.append(buffer, size_t(n));
      } else if (n == 0 || errno != EINTR) {
        break;
      }
    }
    close(pipeFds[0]);
  }

  int status = 0;
  rusage usage{};
  // wait4 gives the usage of this one child, where RUSAGE_CHILDREN would mix in earlier ones.
  while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  const auto end = std::chrono::steady_clock::now();
  result.wallMs = std::chrono::duration<double, std::milli>(end - start).count();
  result.maxRssKb = usage.ru_maxrss;
  if (WIFEXITED(status))
    result.exitCode = WEXITSTATUS(status);
  else if (WIFSIGNALED(status))
    result.exitCode = 128 + WTERMSIG(status);
  return result;
}

long ChildProcess::SelfMaxRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

std::string ChildProcess::SelfPath() {
  std::error_code error;
  const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : path.string();
}

}  // namespace kestrel::bench
