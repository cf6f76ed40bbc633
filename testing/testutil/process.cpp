/*
 * Starts and reaps child processes for a parent, and gives a server child its lifecycle. The child
 * calls StartAsChild before creating threads, may publish its port through WritePortFile, then
 * blocks in WaitForStop, which depends on the signal mask StartAsChild set.
 */
#include "testing/testutil/process.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

extern char** environ;

namespace testutil {

int Spawn(const SpawnOptions& opts, pid_t* pid) {
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 1, opts.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&fa, 1, 2);
  // File actions run in order, so a relative `out` resolves against the caller's directory, but a
  // relative argv[0] against `cwd`.
  if (opts.cwd) posix_spawn_file_actions_addchdir_np(&fa, opts.cwd->c_str());
  std::vector<char*> args, envp;
  for (const auto& a : opts.argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  if (opts.env) {
    for (const auto& e : *opts.env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
  }
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  if (opts.own_group) {
    // Group 0 makes the child lead a new group whose id is its pid.
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
  }
  int rc = posix_spawn(pid, opts.argv[0].c_str(), &fa, &attr, args.data(), opts.env ? envp.data() : environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&fa);
  return rc;
}

int Wait(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Death by signal maps above 128: SIGTERM (15) gives 143.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

namespace {

sigset_t StopSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  return set;
}

}  // namespace

bool StartAsChild() {
  // A killed test leaves no server behind.
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  sigset_t set = StopSignals();
  // Threads started later inherit this mask, so a stop signal stays pending until sigwait takes
  // it.
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  // Writing to a connection the client closed must fail, not end the server.
  signal(SIGPIPE, SIG_IGN);
  // A parent that died before prctl sends no signal; being reparented to pid 1 reveals that.
  return getppid() != 1;
}

std::string WritePortFile(const std::string& path, int port) {
  std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp);
    out << port << "\n";
    if (!out) return "cannot write " + tmp;
  }
  // The stream is closed by now, and rename replaces atomically, so a polling reader never sees a
  // partial port.
  if (std::rename(tmp.c_str(), path.c_str()) != 0) return "cannot write " + path + ": " + std::strerror(errno);
  return "";
}

void WaitForStop() {
  sigset_t set = StopSignals();
  int sig = 0;
  sigwait(&set, &sig);
}

}  // namespace testutil
