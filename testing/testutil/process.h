#pragma once
// Starting a child process with its output in a file, and waiting for its exit status: how the
// acceptance driver and the CLI benchmark run Terraform and the fakes.
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testutil {

struct SpawnOptions {
  std::vector<std::string> argv = {};  // argv[0] is the program's path
  // Where the child writes standard output and standard error together (truncated first); its
  // standard input is /dev/null.
  std::filesystem::path out = {};
  std::optional<std::filesystem::path> cwd = {};     // none: this process's
  std::optional<std::vector<std::string>> env = {};  // none: this process's environment
};

// Starts the child; answers posix_spawn's error number (0 when started, its id then in `*pid`).
int Spawn(const SpawnOptions& opts, pid_t* pid);

// Waits for the child to end: its exit code, or 128 plus the signal that ended it.
int Wait(pid_t pid);

}  // namespace testutil
