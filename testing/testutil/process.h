#pragma once
// Starting a child process with its output in a file, and waiting for its exit status: how the
// acceptance driver and the CLI benchmark run Terraform and the fakes. And the other side: a test
// server run as such a child.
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
  // The child leads a process group of its own, which `kill(-pid, sig)` signals: the child and what
  // it starts, as a terminal signals its foreground job, and not this process.
  bool own_group = false;
};

// Starts the child; answers posix_spawn's error number (0 when started, its id then in `*pid`).
int Spawn(const SpawnOptions& opts, pid_t* pid);

// Waits for the child to end: its exit code, or 128 plus the signal that ended it.
int Wait(pid_t pid);

// A test server run as a child process, in this order: StartAsChild before any thread starts (it
// ends with its parent, and SIGTERM and SIGINT are blocked in every thread, so that WaitForStop
// receives them; false when the parent is gone already), then WritePortFile, then WaitForStop.
bool StartAsChild();
// Writes `port` under another name and renames it to `path`: a reader never sees half a number.
// Empty when written, else the error.
std::string WritePortFile(const std::string& path, int port);
// Until SIGTERM or SIGINT.
void WaitForStop();

}  // namespace testutil
