// A cancelled exchange whose name lookup waits on a name server that never answers returns at once.
// The lookup needs a resolver configuration of its own: the test runs again as a child process in
// mount and network namespaces of its own (a user namespace too when it is not root), where
// /etc/resolv.conf names a server on the namespace's loopback that takes queries and never answers.
#include <gtest/gtest.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <arpa/inet.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "libs/quenmar-transport/roundtrip.h"
#include "testing/testutil/silent_server.h"

extern char** environ;

namespace {

namespace qt = quenmartransport;

// Set in the child's environment ("<name>=1").
constexpr const char* kChildVariable = "QUENMAR_TEST_HUNG_NAME_LOOKUP";
char kChildSetting[] = "QUENMAR_TEST_HUNG_NAME_LOOKUP=1";
constexpr int kUnavailable = 77;

bool WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path);
  out << text;
  return static_cast<bool>(out.flush());
}

// The namespaces, the resolver configuration and the silent name server; false when this machine
// does not allow them.
bool EnterHungResolver() {
  const uid_t uid = geteuid();
  const gid_t gid = getegid();
  const int flags = CLONE_NEWNS | CLONE_NEWNET | (uid == 0 ? 0 : CLONE_NEWUSER);
  if (unshare(flags) != 0) return false;
  if (uid != 0 && !(WriteFile("/proc/self/setgroups", "deny") &&
                    WriteFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
                    WriteFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")))
    return false;
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  char dir[] = "/tmp/hung-resolver-XXXXXX";
  if (!mkdtemp(dir)) return false;
  const std::string conf = std::string(dir) + "/resolv.conf";
  if (!WriteFile(conf, "nameserver 127.0.0.1\noptions timeout:30 attempts:1\n")) return false;
  const bool mounted = mount(conf.c_str(), "/etc/resolv.conf", nullptr, MS_BIND, nullptr) == 0;
  // The mount holds the file; nothing is left in /tmp.
  unlink(conf.c_str());
  rmdir(dir);
  if (!mounted) return false;
  // The new network namespace holds only a loopback device, down.
  int s = socket(AF_INET, SOCK_DGRAM, 0);
  ifreq lo{};
  std::snprintf(lo.ifr_name, sizeof lo.ifr_name, "lo");
  if (s < 0 || ioctl(s, SIOCGIFFLAGS, &lo) != 0) return false;
  lo.ifr_flags |= IFF_UP;
  if (ioctl(s, SIOCSIFFLAGS, &lo) != 0) return false;
  // Bound and never read: queries are taken and never answered (no port-unreachable either).
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(53);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
}

// The child's whole run: 0 when the cancellation ended the exchange at once.
int RunHungLookup() {
  if (!EnterHungResolver()) return kUnavailable;
  auto transport = qt::DefaultTransport();
  const auto start = std::chrono::steady_clock::now();
  testutil::CancelledAfter stop(std::chrono::milliseconds(200));
  qt::Request req;
  req.method = "GET";
  req.url = qt::URL::Parse("http://hung.example.test:9200/").value();
  req.ctx = stop.ctx();
  auto res = transport->RoundTrip(req);
  const auto took = std::chrono::steady_clock::now() - start;
  const std::string what = res.ok() ? "an answer" : res.error().message();
  std::fprintf(stderr, "after %lld ms: %s\n",
               static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()),
               what.c_str());
  return !res.ok() && what.find("context canceled") != std::string::npos && took < std::chrono::seconds(5) ? 0 : 1;
}

// Before main, while the child is still one thread (a user namespace takes no other).
[[maybe_unused]] const bool kChild = [] {
  if (std::getenv(kChildVariable)) std::_Exit(RunHungLookup());
  return false;
}();

TEST(RoundTrip, CancellationEndsANameLookupThatNeverEnds) {
  std::vector<char*> env;
  for (char** e = environ; *e; ++e) env.push_back(*e);
  env.push_back(kChildSetting);
  env.push_back(nullptr);
  char self[] = "/proc/self/exe";
  char* argv[] = {self, nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, self, nullptr, nullptr, argv, env.data()), 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == kUnavailable) GTEST_SKIP() << "no mount and network namespaces here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the cancellation waited for the name lookup (the child's line above)";
}

}  // namespace
