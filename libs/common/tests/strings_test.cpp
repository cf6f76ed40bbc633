// Quoting, bool texts, splitting, trimming and reason phrases: the exact forms messages carry.
#include "libs/common/strings.h"

#include <gtest/gtest.h>

namespace common {
namespace {

TEST(Strings, Quote) {
  const std::pair<std::string, std::string> cases[] = {
      {"name", R"("name")"},
      {"", R"("")"},
      {"a\"b\\c\n\x01\x7f", R"("a\"b\\c\n\x01\x7f")"},
      {"a\"b\\c\n\x01\xC3\xA9", "\"a\\\"b\\\\c\\n\\x01\xC3\xA9\""},  // valid UTF-8 stays as it is
      {"h\xC3\xA9\xFF", "\"h\xC3\xA9\\xff\""},                       // a stray byte as \x
      {"\a\b\f\r\t\v", R"("\a\b\f\r\t\v")"},
      {"\xC2\x85|\xC2\xAD|\xE2\x80\xA8|\xEF\xBB\xBF", R"("\u0085|\u00ad|\u2028|\ufeff")"},
      {"\xC0\xAF", R"("\xc0\xaf")"},          // overlong form
      {"\xED\xA0\x80", R"("\xed\xa0\x80")"},  // surrogate
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(Quote(in), want) << want;
  EXPECT_EQ(QuoteList({"asc", "desc"}), R"(["asc" "desc"])");
  // An empty list still gets its brackets.
  EXPECT_EQ(QuoteList({}), "[]");
}

TEST(Strings, ParseBool) {
  // An empty `{}` stands for no value, which is not the same as false. "tRUE" and " true" show
  // that case is not folded and blanks are not trimmed.
  const std::pair<const char*, std::optional<bool>> cases[] = {
      {"1", true},  {"t", true},  {"T", true},  {"TRUE", true},   {"true", true},   {"True", true},
      {"0", false}, {"f", false}, {"F", false}, {"FALSE", false}, {"false", false}, {"False", false},
      {"yes", {}},  {"", {}},     {"tRUE", {}}, {" true", {}},    {"2", {}}};
  for (auto [in, want] : cases) EXPECT_EQ(ParseBool(in), want) << in;
}

TEST(Strings, SplitAndTrim) {
  using V = std::vector<std::string>;
  // Splitting an empty text gives one empty part, not an empty vector.
  EXPECT_EQ(Split("", ','), V{""});
  EXPECT_EQ(Split("a", ','), V{"a"});
  // Three separators give four parts, the last one empty. The parentheses keep the commas in the
  // braces from being read as macro argument separators.
  EXPECT_EQ(Split("a,,b,", ','), (V{"a", "", "b", ""}));
  EXPECT_EQ(Split("1.2.3", '.'), (V{"1", "2", "3"}));
  // Only the ends are trimmed; the space between "a" and "b" stays.
  EXPECT_EQ(TrimSpace(" \t\n a b \r\v\f"), "a b");
  EXPECT_EQ(TrimSpace(" \t "), "");
  EXPECT_EQ(TrimSpace(""), "");
  EXPECT_TRUE(HasWord("a bc d", "bc"));
  EXPECT_TRUE(HasWord("a bc d", "d"));
  // "b" is a prefix of the word "bc", which is not enough for a match.
  EXPECT_FALSE(HasWord("a bc d", "b"));
  EXPECT_FALSE(HasWord("a bc d", "a bc"));
  // With no words the loop is never entered, so even an empty word is not found.
  EXPECT_FALSE(HasWord("", ""));
}

TEST(Strings, StatusText) {
  // 299 lies in the success range but has no phrase, so it shows that no class-wide text is
  // substituted.
  const std::pair<int, const char*> cases[] = {{200, "OK"},
                                               {204, "No Content"},
                                               {301, "Moved Permanently"},
                                               {404, "Not Found"},
                                               {413, "Request Entity Too Large"},
                                               {418, "I'm a teapot"},
                                               {422, "Unprocessable Entity"},
                                               {503, "Service Unavailable"},
                                               {299, ""},
                                               {0, ""}};
  // StatusText returns a string_view, so this compares characters and not pointers.
  for (auto [code, want] : cases) EXPECT_EQ(StatusText(code), want) << code;
}

}  // namespace
}  // namespace common
