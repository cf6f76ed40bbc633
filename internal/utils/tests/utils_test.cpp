#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "internal/utils/utils.h"

namespace utils {
namespace {

using nlohmann::json;

TEST(JsonSuppress, ComparesByMeaning) {
  struct Case {
    const char *old_value, *new_value;
    bool equal;
  } cases[] = {
      {R"({"a":1,"b":{"c":[1,2]}})", R"({ "b": {"c": [1.0, 2]}, "a": 1e0 })", true},
      {"[1,2]", "[2,1]", false},
      {R"({"a":null})", "{}", false},
      {"", "{}", false},
      {"{}", "", false},
      {"1", "\"1\"", false},
      {"{broken", "{broken", false},
      // Integers compare digit for digit, beyond 2^53 too.
      {R"({"id":9007199254740993})", R"({"id":9007199254740992})", false},
      {R"({"id":9007199254740993})", R"({ "id": 9007199254740993 })", true},
      {R"({"n":-9223372036854775807})", R"({"n":-9223372036854775806})", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DiffJsonSuppress("k", c.old_value, c.new_value), c.equal) << c.old_value << " vs " << c.new_value;
  }
  auto r = JSONBytesEqual("{}", "{");
  ASSERT_FALSE(r.ok());
  EXPECT_FALSE(r.error().message().empty());
}

TEST(IndexSettingSuppress, NormalisesLayoutAndPrefix) {
  struct Case {
    const char *old_value, *new_value;
    bool equal;
  } cases[] = {
      {"null", "{}", true},
      {R"({"index":{}})", "{}", true},
      {R"({"index":{"number_of_shards":1}})", R"({"number_of_shards":"1"})", true},
      {R"({"index.number_of_shards":1})", R"({"number_of_shards":"1"})", true},
      {R"({"a":true})", R"({"index.a":"true"})", true},
      {R"({"a":[1,2]})", R"({"a":"[1 2]"})", true},
      // The server answers numbers as their text: a number and the text of the same value are
      // one setting, whatever the form of either; a change of one digit is a change.
      {R"({"a":1000000})", R"({"a":"1000000"})", true},
      {R"({"a":1000000})", R"({"a":"1e+06"})", true},
      {R"({"a":1e6})", R"({"a":"1000000"})", true},
      {R"({"a":1.152921504606846976e18})", R"({"a":"1152921504606846976"})", true},
      {R"({"a":1.152921504606846976e18})", R"({"a":"1.152921504606847e+18"})", true},
      {R"({"a":1152921504606846976})", R"({"a":1.152921504606846976e18})", true},
      {R"({"a":1.152921504606846976e18})", R"({"a":"1152921504606847000"})", false},
      {R"({"a":9007199254740993})", R"({"a":"9007199254740993"})", true},
      {R"({"a":9007199254740993})", R"({"a":"9007199254740992"})", false},
      {R"({"a":18446744073709551615})", R"({"a":"18446744073709551615"})", true},
      {R"({"a":1e21})", R"({"a":"1000000000000000000000"})", true},
      {R"({"a":-1.5e-7})", R"({"a":"-0.00000015"})", true},
      {R"({"a":0.1})", R"({"a":"0.10"})", true},
      {R"({"a":-0.0})", R"({"a":"0"})", true},
      {R"({"a":[1e6,2]})", R"({"a":["1000000","2"]})", true},
      // Only a whole text that is one number counts as one.
      {R"({"a":1})", R"({"a":" 1"})", false},
      {R"({"a":1})", R"({"a":"01"})", false},
      {R"({"a":"1e3"})", R"({"a":"1000x"})", false},
      {"[]", "[]", false},
      {"{}", "not json", false},
      {R"({"a":1})", R"({"a":2})", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DiffIndexSettingSuppress("settings", c.old_value, c.new_value), c.equal)
        << c.old_value << " vs " << c.new_value;
  }
}

TEST(Settings, FlattenMapAndNormalise) {
  json in = json::parse(R"({"a":{"b":{"c":1}},"d":[{"e":1}],"empty":{},"x":null})");
  json flat = FlattenMap(in);
  EXPECT_EQ(flat, json::parse(R"({"a.b.c":1,"d":[{"e":1}],"x":null})"));
  auto norm = NormalizeIndexSettings(json::parse(R"({"index.a":1.5,"b":"t","c":null,"d":false})"));
  std::map<std::string, std::string> want = {
      {"index.a", "1.5"}, {"index.b", "t"}, {"index.c", "<nil>"}, {"index.d", "false"}};
  EXPECT_EQ(norm, want);
}

TEST(Settings, ExpandIndividuallyDefinedSettingsTakesOnlySetAttributes) {
  // The get-if-set read of the framework: zero values (false, 0, "") count as not set.
  json attributes = {{"pipeline_batch_size", 125},
                     {"pipeline_workers", 0},
                     {"queue_type", ""},
                     {"pipeline_ecs_compatibility", "v8"},
                     {"pipeline_unsafe_shutdown", false},
                     {"queue_checkpoint_writes", json::array({"a"})}};
  auto get = [&](const std::string& name) -> std::optional<json> {
    if (!attributes.contains(name)) return std::nullopt;
    const json& v = attributes[name];
    if (v == 0 || v == "" || v == false || (v.is_array() && v.empty())) return std::nullopt;
    return v;
  };
  std::vector<std::string> lines;
  json got = ExpandIndividuallyDefinedSettings(
      common::Context::Background(), get,
      {"pipeline.batch.size", "pipeline.workers", "queue.type", "pipeline.ecs_compatibility",
       "pipeline.unsafe_shutdown", "queue.checkpoint.writes", "not.declared"},
      [&](const std::string& line) { lines.push_back(line); });
  EXPECT_EQ(got, json::parse(R"({"pipeline.batch.size":125,"pipeline.ecs_compatibility":"v8",
                                  "queue.checkpoint.writes":["a"]})"));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].rfind("expandIndividuallyDefinedSettings: settingsKey:pipeline.batch.size "
                           "tfFieldKey:pipeline_batch_size value:125, ",
                           0),
            0u)
      << lines[0];
  // The flattened form of the expanded settings is the settings map again.
  EXPECT_EQ(FlattenMap(got), got);

  auto none = ExpandIndividuallyDefinedSettings(common::Context::Background(),
                                                [](const std::string&) { return std::nullopt; }, {"a.b"});
  EXPECT_TRUE(none.is_object() && none.empty());
}

TEST(IsEmpty, Table) {
  struct Case {
    json value;
    bool empty;
  } cases[] = {
      {json(nullptr), true},   {json("   "), true},   {json("\t\xC2\xA0\xE3\x80\x80"), true},
      {json(""), true},        {json("0"), false},    {json(0), true},
      {json(0.0), true},       {json(-1), false},     {json(false), false},
      {json(true), false},     {json::array(), true}, {json::array({nullptr}), false},
      {json::object(), false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsEmpty(c.value), c.empty) << c.value.dump();
}

TEST(StringToHash, Sha1Hex) {
  EXPECT_EQ(*StringToHash(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
  EXPECT_EQ(*StringToHash("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

TEST(ParseDuration, Table) {
  constexpr int64_t kS = 1000000000;
  struct Case {
    const char* in;
    int64_t want;
  } ok[] = {
      {"0", 0},
      {"-0", 0},
      {"+0", 0},
      {"300ms", 300000000},
      {"-1.5h", -5400 * kS},
      {"2h45m", (2 * 3600 + 45 * 60) * kS},
      {"1h30m", 5400 * kS},
      {"1.5us", 1500},
      {"1\xC2\xB5s", 1000},
      {"1\xCE\xBCs", 1000},
      {".5s", kS / 2},
      {"5.s", 5 * kS},
      {"1.0000000001s", kS},
      {"9223372036854775807ns", std::numeric_limits<int64_t>::max()},
      {"-9223372036854775808ns", std::numeric_limits<int64_t>::min()},
  };
  for (const auto& c : ok) {
    auto r = ParseDuration(c.in);
    ASSERT_TRUE(r.ok()) << c.in << ": " << r.error().message();
    EXPECT_EQ(*r, c.want) << c.in;
  }
  struct Bad {
    const char *in, *message;
  } bad[] = {
      {"1", "time: missing unit in duration \"1\""},
      {"1h1", "time: missing unit in duration \"1h1\""},
      {"1d", "time: unknown unit \"d\" in duration \"1d\""},
      {"1h 30m", "time: unknown unit \"h \" in duration \"1h 30m\""},
      {"1\xC2\xB5x", "time: unknown unit \"\\xc2\\xb5x\" in duration \"1\\xc2\\xb5x\""},
      {"", "time: invalid duration \"\""},
      {"-", "time: invalid duration \"-\""},
      {".s", "time: invalid duration \".s\""},
      {"h", "time: invalid duration \"h\""},
      {"00", "time: missing unit in duration \"00\""},
      {"9223372036854775808ns", "time: invalid duration \"9223372036854775808ns\""},
      {"3000000h", "time: invalid duration \"3000000h\""},
      {"99999999999999999999s", "time: invalid duration \"99999999999999999999s\""},
  };
  for (const auto& c : bad) {
    auto r = ParseDuration(c.in);
    ASSERT_FALSE(r.ok()) << c.in;
    EXPECT_EQ(r.error().message(), c.message);
  }
}

TEST(Validators, Messages) {
  using Fn = ValidationResult (*)(const json&, std::string_view);
  struct Case {
    Fn fn;
    json value;
    const char* error;  // "" when accepted
  } cases[] = {
      // clang-format off
      {StringIsDuration, "0", ""},
      {StringIsDuration, "1h30m", ""},
      {StringIsDuration, "1", "\"frequency\" contains an invalid duration: time: missing unit in duration \"1\""},
      {StringIsDuration, "1d", "\"frequency\" contains an invalid duration: time: unknown unit \"d\" in duration \"1d\""},
      {StringIsDuration, "", "\"frequency\" contains an invalid duration: time: invalid duration \"\""},
      {StringIsDuration, 5, "expected type of frequency to be string"},
      {StringIsQuenmarDuration, "1.5h", ""},
      {StringIsQuenmarDuration, "10micros", ""},
      {StringIsQuenmarDuration, "100nanos", ""},
      {StringIsQuenmarDuration, "1d", ""},
      {StringIsQuenmarDuration, "", "\"frequency\" contains an invalid duration: [empty]"},
      {StringIsQuenmarDuration, "1.h", "\"frequency\" contains an invalid duration: not conforming to Quenmar time-units format"},
      {StringIsQuenmarDuration, "-1s", "\"frequency\" contains an invalid duration: not conforming to Quenmar time-units format"},
      {StringIsQuenmarDuration, "1 s", "\"frequency\" contains an invalid duration: not conforming to Quenmar time-units format"},
      {StringIsQuenmarDuration, "1H", "\"frequency\" contains an invalid duration: not conforming to Quenmar time-units format"},
      {StringIsQuenmarDuration, true, "expected type of frequency to be string"},
      {StringIsHours, "9:05", ""},
      {StringIsHours, "00:00", ""},
      {StringIsHours, "23:59", ""},
      {StringIsHours, "24:00", "\"frequency\" string is not a valid time in HH:mm format"},
      {StringIsHours, "9:5", "\"frequency\" string is not a valid time in HH:mm format"},
      {StringIsHours, "09:60", "\"frequency\" string is not a valid time in HH:mm format"},
      {StringIsHours, "009:00", "\"frequency\" string is not a valid time in HH:mm format"},
      {StringIsHours, "", "\"frequency\" string is not a valid time in HH:mm format: [empty]"},
      {StringIsHours, 930, "expected type of frequency to be string"},
      // clang-format on
  };
  for (const auto& c : cases) {
    auto r = c.fn(c.value, "frequency");
    EXPECT_TRUE(r.warnings.empty());
    if (std::string(c.error).empty()) {
      EXPECT_TRUE(r.errors.empty()) << c.value.dump() << ": " << r.errors[0].message();
    } else {
      ASSERT_EQ(r.errors.size(), 1u) << c.value.dump();
      EXPECT_EQ(r.errors[0].message(), c.error);
    }
  }
  // The attribute name is quoted with escapes.
  EXPECT_EQ(StringIsHours("x", "a\"b").errors[0].message(), "\"a\\\"b\" string is not a valid time in HH:mm format");
}

}  // namespace
}  // namespace utils
