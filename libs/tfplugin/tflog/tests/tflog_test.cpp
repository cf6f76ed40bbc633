/*
 * Checks the logger from outside: level parsing, the environment lookup, and the JSON text of the
 * lines that are written. The fixture swaps the process-wide sink for one that stores lines in a
 * vector, so a test logs through the free functions or a Logger and then parses what arrived.
 * Level and sink are globals, which is why the fixture puts them back after each test that uses
 * it.
 */
#include "libs/tfplugin/tflog/tflog.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

namespace tfplugin::tflog {
namespace {

// The sink captures `this`, so it must be removed before the fixture is destroyed; TearDown does
// that and also undoes any SetLevel the test made.
class CaptureLog : public ::testing::Test {
 protected:
  void SetUp() override {
    SetSink([this](std::string_view line) { lines_.emplace_back(line); });
    SetModule("provider");
  }
  void TearDown() override {
    SetSink(nullptr);
    SetLevel(LevelFromEnv());
  }
  std::vector<std::string> lines_;
};

TEST(ParseLevel, TerraformValues) {
  struct Case {
    const char* in;
    Level want;
  } cases[] = {
      {nullptr, Level::Off},   {"", Level::Off},          {"TRACE", Level::Trace}, {"trace", Level::Trace},
      {"Debug", Level::Debug}, {"INFO", Level::Info},     {"warn", Level::Warn},   {"ERROR", Level::Error},
      {"JSON", Level::Trace},  {"verbose", Level::Trace}, {"off", Level::Trace},   {" debug", Level::Trace},
  };
  // A null `in` stands for an unset variable and cannot be streamed as a string, hence the
  // substitute text.
  for (const auto& c : cases) EXPECT_EQ(ParseLevel(c.in), c.want) << (c.in ? c.in : "(unset)");
}

TEST(LevelFromEnv, ProviderVariableWinsWhenNonEmpty) {
  setenv("TF_LOG", "ERROR", 1);
  setenv("TF_LOG_PROVIDER", "debug", 1);
  EXPECT_EQ(LevelFromEnv(), Level::Debug);
  // Set but empty counts as absent, so TF_LOG's ERROR applies again.
  setenv("TF_LOG_PROVIDER", "", 1);
  EXPECT_EQ(LevelFromEnv(), Level::Error);
  unsetenv("TF_LOG_PROVIDER");
  unsetenv("TF_LOG");
  EXPECT_EQ(LevelFromEnv(), Level::Off);
}

TEST_F(CaptureLog, LineIsGoHclogJsonWithFieldsInOrder) {
  SetLevel(Level::Trace);
  Info(common::Context::Background(), "configured \"ferrisk\"\n",
       {{"zeta", 1}, {"alpha", "x"}, {"nested", nlohmann::json{{"a", true}}}});
  ASSERT_EQ(lines_.size(), 1u);
  const std::string& line = lines_[0];
  ASSERT_EQ(line.back(), '\n');
  // The message itself ends in a newline, which must appear escaped inside the JSON string; the
  // only raw newline is the terminator.
  ASSERT_EQ(line.find('\n'), line.size() - 1) << "one entry is one line";
  auto j = nlohmann::json::parse(line);
  EXPECT_EQ(j["@level"], "info");
  EXPECT_EQ(j["@message"], "configured \"ferrisk\"\n");
  EXPECT_EQ(j["@module"], "provider");
  EXPECT_EQ(j["zeta"], 1);
  EXPECT_EQ(j["nested"]["a"], true);
  // Reserved keys first, then the fields as given.
  EXPECT_LT(line.find("\"@timestamp\""), line.find("\"zeta\""));
  // Order is checked on the raw text because the parsed object sorts its keys. "zeta" is passed
  // before "alpha" so that sorted output would fail.
  EXPECT_LT(line.find("\"zeta\""), line.find("\"alpha\""));
  std::regex ts(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{6}(Z|[+-]\d\d:\d\d))");
  EXPECT_TRUE(std::regex_match(j["@timestamp"].get<std::string>(), ts)) << j["@timestamp"];
}

TEST_F(CaptureLog, LevelFiltering) {
  struct Case {
    Level set;
    std::vector<std::string> want;
  } cases[] = {
      {Level::Trace, {"trace", "debug", "info", "warn", "error"}},
      {Level::Info, {"info", "warn", "error"}},
      {Level::Error, {"error"}},
      {Level::Off, {}},
  };
  auto ctx = common::Context::Background();
  for (const auto& c : cases) {
    lines_.clear();
    SetLevel(c.set);
    Trace(ctx, "m");
    Debug(ctx, "m");
    Info(ctx, "m");
    Warn(ctx, "m");
    Error(ctx, "m");
    std::vector<std::string> got;
    for (const auto& l : lines_) got.push_back(nlohmann::json::parse(l)["@level"]);
    EXPECT_EQ(got, c.want) << static_cast<int>(c.set);
  }
}

TEST_F(CaptureLog, SubLoggerModuleAndFixedFields) {
  SetLevel(Level::Debug);
  Logger sdk = Logger().Named("sdk").With({{"tf_rpc", "PlanResourceChange"}});
  sdk.Debug("planned", {{"tf_resource_type", "orvalis_ferrisk_index"}});
  // Trace (0) is below the set level Debug (1), so only the first entry reaches the sink.
  sdk.Trace("dropped");
  ASSERT_EQ(lines_.size(), 1u);
  auto j = nlohmann::json::parse(lines_[0]);
  EXPECT_EQ(j["@module"], "provider.sdk");
  EXPECT_EQ(j["tf_rpc"], "PlanResourceChange");
  EXPECT_EQ(j["tf_resource_type"], "orvalis_ferrisk_index");
  EXPECT_LT(lines_[0].find("tf_rpc"), lines_[0].find("tf_resource_type"));
}

TEST_F(CaptureLog, InvalidUtf8IsReplacedNotThrown) {
  SetLevel(Level::Trace);
  // 0xff never occurs in UTF-8 and 0xc3 lacks its continuation byte; one goes through the message,
  // the other through a field value.
  Warn(common::Context::Background(), std::string("bad \xff byte"), {{"v", std::string("\xc3")}});
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_TRUE(nlohmann::json::accept(lines_[0]));
}

}  // namespace
}  // namespace tfplugin::tflog
