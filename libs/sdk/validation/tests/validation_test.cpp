// The stock validators and their exact messages.
#include <gtest/gtest.h>

#include "libs/sdk/validation/validation.h"

namespace sdk::validation {
namespace {

// One table row: a validator, the value given to it and the exact error texts expected. An empty
// list means the value must pass.
struct Case {
  const char* name;
  SchemaValidateFunc f;
  Dyn value;
  std::vector<std::string> errors;
};

// Messages are compared whole, so any change of wording, quoting or number format in a validator
// shows up here. The "all" row expects two errors in validator order, since "bbb" is both too long
// and does not start with a. In the "any passes" row, 1 fails the first validator but fits the
// second, so no error may remain.
TEST(ValidationTest, MessagesTable) {
  // clang-format off
  const std::vector<Case> cases = {
      {"json ok", StringIsJSON, Dyn(R"({"a":1})"), {}},
      {"json empty text", StringIsJSON, Dyn(""), {}},
      {"json not string", StringIsJSON, Dyn(1), {"expected type of k to be string"}},
      {"len ok", StringLenBetween(1, 3), Dyn("abc"), {}},
      {"len long", StringLenBetween(1, 3), Dyn("abcd"), {"expected length of k to be in the range (1 - 3), got abcd"}},
      {"len empty", StringLenBetween(1, 255), Dyn(""), {"expected length of k to be in the range (1 - 255), got "}},
      {"in slice", StringInSlice({"asc", "desc"}, false), Dyn("asc"), {}},
      {"in slice case", StringInSlice({"asc", "desc"}, false), Dyn("ASC"),
       {"expected k to be one of [\"asc\" \"desc\"], got ASC"}},
      {"in slice ignore case", StringInSlice({"asc", "desc"}, true), Dyn("Desc"), {}},
      {"not in slice", StringNotInSlice({".", ".."}, true), Dyn(".."),
       {"expected k to not be any of [\".\" \"..\"], got .."}},
      {"not in slice ok", StringNotInSlice({".", ".."}, true), Dyn("a"), {}},
      {"match message", StringMatch("^[^-_+]", "cannot start with -, _, +"), Dyn("-x"),
       {"invalid value for k (cannot start with -, _, +)"}},
      {"match plain", StringMatch("^a+$", ""), Dyn("b"), {"expected value of k to match regular expression \"^a+$\", got b"}},
      {"match ok", StringMatch("^[a-z0-9!$%&'()+.;=@[\\]^{}~_-]+$", "m"), Dyn("my-stream.1"), {}},
      {"int at least", IntAtLeast(1), Dyn(0), {"expected k to be at least (1), got 0"}},
      {"int at least type", IntAtLeast(1), Dyn("1"), {"expected type of k to be integer"}},
      {"int between", IntBetween(1, 7), Dyn(8), {"expected k to be in the range (1 - 7), got 8"}},
      {"int between ok", IntBetween(1, 7), Dyn(7), {}},
      {"float at least", FloatAtLeast(0.5), Dyn(0.25), {"expected k to be at least (0.500000), got 0.250000"}},
      {"float type", FloatAtLeast(0), Dyn("x"), {"expected type of k to be float"}},
      {"whitespace", StringIsNotWhiteSpace, Dyn(" \t"), {"expected \"k\" to not be an empty string or whitespace"}},
      {"whitespace ok", StringIsNotWhiteSpace, Dyn(" x "), {}},
      {"all", All({StringLenBetween(1, 2), StringMatch("^a", "starts with a")}), Dyn("bbb"),
       {"expected length of k to be in the range (1 - 2), got bbb", "invalid value for k (starts with a)"}},
      {"any passes", Any({IntAtLeast(10), IntBetween(0, 1)}), Dyn(1), {}},
  };
  // clang-format on
  for (const auto& c : cases) {
    // Each row runs under the key "k", and no row may produce a warning. The row's name is printed
    // on failure, as the loop itself does not tell which row it was.
    auto [warnings, errors] = c.f(c.value, "k");
    EXPECT_TRUE(warnings.empty()) << c.name;
    EXPECT_EQ(errors, c.errors) << c.name;
  }
}

TEST(ValidationTest, JsonErrorNamesKey) {
  auto [w, e] = StringIsJSON(Dyn("{broken"), "on_failure.0");
  // ASSERT stops the test here, because the next line reads the first element.
  ASSERT_EQ(e.size(), 1u);
  // Only the start is compared, as the rest is the parser's own wording. Calling rfind with
  // position 0 works as a starts-with test.
  EXPECT_EQ(e[0].rfind("\"on_failure.0\" contains an invalid JSON: ", 0), 0u) << e[0];

  // The 600 brackets are balanced, so the text is refused for its depth and nothing else.
  auto [w2, deep] = StringIsJSON(Dyn(std::string(600, '[') + std::string(600, ']')), "k");
  ASSERT_EQ(deep.size(), 1u);
  EXPECT_EQ(deep[0], "\"k\" contains an invalid JSON: JSON nested deeper than 512 levels");
  // The parser's message quotes the text it stopped in: only a part of it comes back.
  auto [w3, huge] = StringIsJSON(Dyn("\"" + std::string(1 << 20, 'x')), "k");
  // The input is an unclosed string of 1048576 letters, yet the message must stay below 400 bytes.
  ASSERT_EQ(huge.size(), 1u);
  EXPECT_LT(huge[0].size(), 400u) << huge[0].substr(0, 400);
  // A value followed by a raw NUL and more is no JSON, though the parser would stop at the NUL.
  auto [w4, nul] = StringIsJSON(Dyn(std::string("{\"a\":1}\0junk", 12)), "k");
  // The length 12 is given explicitly (7 bytes of JSON, the NUL and 4 of junk), because a string
  // built from the literal alone would end at the NUL.
  ASSERT_EQ(nul.size(), 1u);
  EXPECT_EQ(nul[0], "\"k\" contains an invalid JSON: invalid character NUL (U+0000) in JSON text");
}

// The path steps "days" and 2 must appear in the message as the key "days.2", while the diagnostic
// carries the original path unchanged.
TEST(ValidationTest, ToDiagFuncKeepsPath) {
  auto f = ToDiagFunc(IntAtLeast(0));
  auto path = tfplugin::tftypes::AttributePath().WithAttributeName("days").WithElementKeyInt(2);
  auto diags = f(Dyn(-1), path);
  ASSERT_EQ(diags.size(), 1u);
  EXPECT_EQ(diags[0].summary, "expected days.2 to be at least (0), got -1");
  EXPECT_EQ(diags[0].attribute_path, path);
  EXPECT_EQ(diags[0].severity, diag::Severity::Error);
}

}  // namespace
}  // namespace sdk::validation
