// Percent-decoding as the fakes read paths, a child started with its output in a file, and the
// meeting point of requests held until a group waits together.
#include <gtest/gtest.h>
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

}  // namespace
