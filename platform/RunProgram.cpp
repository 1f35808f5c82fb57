/*
 * Spawns a child process from an argument vector, drains its standard output through a pipe when a
 * caller wants it, and then waits for it to end. Both public functions share Run and differ only
 * in whether they pass an output string. Setup failures and abnormal ends come back as -1 with a
 * message in `error`.
 */
#include "platform/RunProgram.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace platform {

namespace {

int Run(const std::vector<std::string>& argv, std::string* output, std::string& error) {
  if (argv.empty()) {
    error = "no program given";
    return -1;
  }
  // These pointers borrow the strings in `argv`, which must outlive the spawn. The closing null
  // marks the end of the list for exec.
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  // Close-on-exec drops both original pipe ends in the child, while the copy that dup2 puts on
  // standard output stays open.
  int pipeFds[2] = {-1, -1};
  if (output && pipe2(pipeFds, O_CLOEXEC) != 0) {
    error = argv[0] + ": " + std::strerror(errno);
    return -1;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (output) {
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int started = posix_spawnp(&child, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent closes its write end first, or read would never see end of file. Draining comes
  // before waitpid because a child blocked on a full pipe could not exit.
  if (output) {
    ::close(pipeFds[1]);
    if (started == 0) {
      char buffer[4096];
      for (;;) {
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n > 0) {
          output->append(buffer, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
          break;
        }
      }
    }
    ::close(pipeFds[0]);
  }
  if (started != 0) {
    error = argv[0] + ": " + std::strerror(started);
    return -1;
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      error = argv[0] + ": " + std::strerror(errno);
      return -1;
    }
  }
  if (!WIFEXITED(status)) {
    error = argv[0] + " did not exit normally";
    return -1;
  }
  // posix_spawnp reports a missing program through the child's exit status 127.
  if (WEXITSTATUS(status) == 127) error = argv[0] + ": not found or could not run";
  return WEXITSTATUS(status);
}

}  // namespace

int RunProgram(const std::vector<std::string>& argv, std::string& error) { return Run(argv, nullptr, error); }

int RunProgramForOutput(const std::vector<std::string>& argv, std::string& output, std::string& error) {
  return Run(argv, &output, error);
}

}  // namespace platform
