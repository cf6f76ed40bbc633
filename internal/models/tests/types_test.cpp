/*
 * Table-driven checks of how the member types read and write JSON. Dates and string lists are fed
 * raw JSON bytes through UnmarshalJSON, starting from a value that is already set, so a row also
 * shows whether a failed or ignored input leaves the target alone. Number literals are tested
 * against the grammar check alone. Raw JSON goes through Marshal and Unmarshal, first on its own
 * and then as an optional member of a record.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "internal/models/security.h"
#include "internal/models/types.h"

namespace models {
namespace {

TEST(BuildDate, Reading) {
  struct Case {
    const char* raw;
    bool ok;
    int64_t unix_seconds;
    int32_t nanos;
    const char* formatted;
  } cases[] = {
      {R"("2024-01-11T10:05:27.953830042Z")", true, 1704967527, 953830042, "2024-01-11T10:05:27.953830042Z"},
      {R"("2024-01-11T10:05:27.5Z")", true, 1704967527, 500000000, "2024-01-11T10:05:27.5Z"},
      {R"("2024-01-11T10:05:27.1234567891Z")", true, 1704967527, 123456789, "2024-01-11T10:05:27.123456789Z"},
      {R"("2024-01-11T12:05:27+02:00")", true, 1704967527, 0, "2024-01-11T12:05:27+02:00"},
      {R"("2024-01-11")", true, 1704931200, 0, "2024-01-11T00:00:00Z"},
      {R"(""2024-01-11"")", true, 1704931200, 0, "2024-01-11T00:00:00Z"},
      {"null", true, BuildDate::kZeroUnixSeconds, 0, "0001-01-01T00:00:00Z"},
      {R"("null")", true, BuildDate::kZeroUnixSeconds, 0, "0001-01-01T00:00:00Z"},
      {R"("")", false, 0, 0, ""},
      {"20240111", false, 0, 0, ""},
      {R"("2024-02-30")", false, 0, 0, ""},
      {R"("2024-01-11 10:05:27Z")", false, 0, 0, ""},
      {R"("2024-01-11T10:05:27")", false, 0, 0, ""},
  };
  for (const auto& c : cases) {
    BuildDate d;
    // A value no row expects, so a null row has to overwrite it and a failing row has to leave it.
    d.unix_seconds = 42;
    auto st = d.UnmarshalJSON(c.raw);
    EXPECT_EQ(st.ok(), c.ok) << c.raw;
    if (!c.ok) {
      EXPECT_EQ(d.unix_seconds, 42) << "unchanged on failure";
      continue;
    }
    EXPECT_EQ(d.unix_seconds, c.unix_seconds) << c.raw;
    EXPECT_EQ(d.nanos, c.nanos) << c.raw;
    // Formatting uses the offset that was read, so 12:05:27+02:00 comes back as written although
    // unix_seconds holds 10:05:27 UTC.
    EXPECT_EQ(*d.Format(), c.formatted);
  }
}

TEST(StringSliceOrCSV, Reading) {
  using V = std::vector<std::string>;
  struct Case {
    const char* raw;
    bool ok;
    V want;
  } cases[] = {
      {R"(["a","b"])", true, V{"a", "b"}},
      {R"("a,b")", true, V{"a", "b"}},
      {R"("a, b")", true, V{"a", " b"}},
      {R"("a,,b")", true, V{"a", "", "b"}},
      {R"("a")", true, V{"a"}},
      {"null", true, V{"old"}},
      {R"("")", true, V{"old"}},
      {"[]", true, V{}},
      {"1", false, V{"old"}},
      {"[1]", false, V{"old"}},
      {"{}", false, V{"old"}},
  };
  for (const auto& c : cases) {
    // The old item tells an untouched list from an emptied one: null and "" keep it, while []
    // succeeds and leaves nothing.
    StringSliceOrCSV v{"old"};
    auto st = v.UnmarshalJSON(c.raw);
    EXPECT_EQ(st.ok(), c.ok) << c.raw;
    if (!c.ok) {
      EXPECT_EQ(st.error().message(), "expected array of strings, or a csv string");
    }
    EXPECT_EQ(static_cast<const V&>(v), c.want) << c.raw;
  }
}

TEST(JsonNumber, Literals) {
  for (const char* ok : {"0", "-1", "12", "1.5", "1e9", "-0.5E-3"}) EXPECT_TRUE(IsValidNumberLiteral(ok)) << ok;
  for (const char* bad : {"", "-", "01", "1.", ".5", "1e", "abc", "+1", " 1"})
    EXPECT_FALSE(IsValidNumberLiteral(bad)) << bad;
}

TEST(RawJson, WrittenAsGivenWithoutWhiteSpace) {
  struct Case {
    std::string text;
    std::optional<std::string> written;  // nullopt: the write fails
  };
  const std::vector<Case> cases = {
      {"{ \"b\" : 1,\n  \"a\" : [ 1 , 2 ] }", R"({"b":1,"a":[1,2]})"},
      {R"({"n": 9007199254740993, "f": 1.50e+3, "z": -0})", R"({"n":9007199254740993,"f":1.50e+3,"z":-0})"},
      {R"({"s": " a \"b\" \\ c ", "t": "\u00e9<"})", R"({"s":" a \"b\" \\ c ","t":"\u00e9<"})"},
      {R"({"a": 1, "a": 2})", R"({"a":1,"a":2})"},
      {"\r\n\t{ }\n", "{}"},
      {"null", "null"},
      {"", std::nullopt},
      {"{not json", std::nullopt},
      {"{} {}", std::nullopt},
      {"[1,]", std::nullopt},
  };
  for (const auto& c : cases) {
    auto r = Marshal(RawJson{c.text});
    // ASSERT ends the test here on a mismatch, since *c.written below must not be read from an
    // empty optional.
    ASSERT_EQ(r.ok(), c.written.has_value()) << c.text;
    if (r.ok()) {
      EXPECT_EQ(*r, *c.written) << c.text;
    }
  }

  // Absent from a record: null; read back: the value's compact text.
  RoleMapping m;
  EXPECT_EQ(*Marshal(m), R"({"enabled":false,"rules":null,"metadata":null})");
  // Reading goes through a parsed value, so the keys come out sorted, unlike in the direct writes
  // above. The number is 2^53 + 1, which a double cannot hold, so its last digit shows that it
  // stayed an integer.
  ASSERT_TRUE(Unmarshal(R"({"metadata": {"b": 1, "a": 9007199254740993}})", m).ok());
  ASSERT_TRUE(m.Metadata);
  EXPECT_EQ(m.Metadata->text, R"({"a":9007199254740993,"b":1})");
  // Needs the metadata set by the read before it, to show that null clears a filled optional.
  ASSERT_TRUE(Unmarshal(R"({"metadata": null})", m).ok());
  EXPECT_FALSE(m.Metadata);
}

}  // namespace
}  // namespace models
