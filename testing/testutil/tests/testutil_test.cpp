// Percent-decoding as the fakes read paths, a child started with its output in a file, and the
// meeting point of requests held until a group waits together, with the server built on it.
#include <gtest/gtest.h>
#include <httplib.h>
#include <stdlib.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "testing/testutil/gathering.h"
#include "testing/testutil/gathering_server.h"
#include "testing/testutil/process.h"
#include "testing/testutil/url.h"

namespace {

namespace fs = std::filesystem;

TEST(PercentDecode, Table) {
  struct Case {
    std::string in, want;
  } cases[] = {
      {"plain", "plain"},
      {"a%2Fb", "a/b"},
      {"%2e%2E", ".."},
      {"%41%4a%4A", "AJJ"},
      {"100%", "100%"},      // lone at the end
      {"%4", "%4"},          // one digit
      {"%zz%4g", "%zz%4g"},  // not hexadecimal
      {"%%41", "%A"},
      {"%00x", std::string("\0x", 2)},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(testutil::PercentDecode(c.in), c.want) << c.in;
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class SpawnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/testutil-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

// Both streams go to the file, the directory and the environment are the ones given, standard
// input is empty.
TEST_F(SpawnTest, OutputDirectoryAndEnvironment) {
  const fs::path out = dir_ / "out.txt";
  std::ofstream(out) << "left from before\n";
  pid_t pid = -1;
  ASSERT_EQ(testutil::Spawn({.argv = {"/bin/sh", "-c",
                                      "echo out; echo err >&2; pwd; echo \"$ONLY\" \"${HOME:-none}\"; "
                                      "cat; exit 3"},
                             .out = out,
                             .cwd = dir_,
                             .env = std::vector<std::string>{"ONLY=given"}},
                            &pid),
            0);
  EXPECT_EQ(testutil::Wait(pid), 3);
  EXPECT_EQ(ReadFile(out), "out\nerr\n" + fs::canonical(dir_).string() + "\ngiven none\n");
}

TEST_F(SpawnTest, InheritsWhatIsNotGiven) {
  const fs::path out = dir_ / "out.txt";
  ASSERT_EQ(setenv("TESTUTIL_INHERITED", "yes", 1), 0);
  pid_t pid = -1;
  ASSERT_EQ(testutil::Spawn({.argv = {"/bin/sh", "-c", "echo \"$TESTUTIL_INHERITED\"; pwd"}, .out = out}, &pid), 0);
  EXPECT_EQ(testutil::Wait(pid), 0);
  unsetenv("TESTUTIL_INHERITED");
  EXPECT_EQ(ReadFile(out), "yes\n" + fs::current_path().string() + "\n");
}

TEST_F(SpawnTest, SignalAndMissingProgram) {
  pid_t pid = -1;
  ASSERT_EQ(testutil::Spawn({.argv = {"/bin/sh", "-c", "kill -KILL $$"}, .out = dir_ / "out.txt"}, &pid), 0);
  EXPECT_EQ(testutil::Wait(pid), 128 + 9);
  EXPECT_EQ(testutil::Spawn({.argv = {(dir_ / "no-such-program").string()}, .out = dir_ / "out.txt"}, &pid), ENOENT);
}

}  // namespace

namespace {

using namespace std::chrono_literals;

// Groups go on whole; one short of a group gives up at its deadline and leaves the count right for
// the next group.
TEST(Gathering, GroupsGoOnTogetherAndStragglersGiveUp) {
  testutil::Gathering g(3);
  std::vector<std::thread> ts;
  std::atomic<int> through{0};
  for (int i = 0; i < 6; ++i) ts.emplace_back([&] { through += g.Arrive(10s) ? 1 : 0; });
  for (auto& t : ts) t.join();
  EXPECT_EQ(through.load(), 6);
  EXPECT_EQ(g.Groups(), 2u);

  EXPECT_FALSE(g.Arrive(50ms));
  EXPECT_EQ(g.Waiting(), 0u);
  EXPECT_EQ(g.GaveUp(), 1u);

  std::thread late([&] { EXPECT_FALSE(g.Arrive(10s)); });
  while (g.Waiting() == 0) std::this_thread::sleep_for(1ms);
  g.Stop();
  late.join();
  EXPECT_EQ(g.GaveUp(), 2u);
}

// The server answers a whole group, counts its connections and the ones still open on the client
// side; a request left alone fails at its deadline and every request after it fails at once.
TEST(GatheringServer, AnswersAGroupTogetherThenRefusesOnceOneGaveUp) {
  testutil::GatheringServer srv(
      3,
      [](const testutil::HeldRequest& r) {
        return testutil::HeldAnswer{200, R"({"path":")" + r.path + R"("})"};
      },
      200ms);
  std::vector<std::unique_ptr<httplib::Client>> clients;
  for (int i = 0; i < 3; ++i) {
    clients.push_back(std::make_unique<httplib::Client>("127.0.0.1", srv.Port()));
    clients.back()->set_keep_alive(i == 0);
  }
  auto failures = testutil::CallFromThreads(3, [&](size_t i) -> std::string {
    auto res = clients[i]->Get("/x");
    if (!res) return "no answer";
    return res->status == 200 && res->body == R"({"path":"/x"})" ? "" : std::to_string(res->status) + " " + res->body;
  });
  EXPECT_TRUE(failures.empty()) << failures[0];
  EXPECT_EQ(srv.gathering().Groups(), 1u);
  EXPECT_EQ(srv.Connections(), 3u);
  EXPECT_EQ(srv.OpenClientConnections(), 1u) << "only the keep-alive client holds its connection";
  clients.clear();
  EXPECT_EQ(srv.OpenClientConnections(), 0u);

  httplib::Client late("127.0.0.1", srv.Port());
  for (int i = 0; i < 2; ++i) {
    auto res = late.Get("/x");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 503);
  }
  EXPECT_EQ(srv.gathering().GaveUp(), 1u) << "the second was refused without waiting";
  EXPECT_EQ(srv.Requests(), 5u);
}

}  // namespace
