// Pattern searches give what std::regex_search gives, on the shapes matched without the regex engine
// and on the ones left to it.
#include "libs/common/pattern.h"

#include <gtest/gtest.h>

namespace common {
namespace {

// The index name checks.
constexpr const char* kNameStart = "^[^-_+]";
// Exercises the class parser: "[" is a plain member because no ":", "." or "=" follows it, "\]" is
// an escaped member and not the end, and the last "-" is literal because "]" comes next. The
// backslash itself is not in the set.
constexpr const char* kNameChars = "^[a-z0-9!$%&'()+.;=@[\\]^{}~_-]+$";

TEST(Pattern, SearchAgreesWithRegex) {
  struct Case {
    const char* pattern;
    std::string text;
    bool want;
  };
  // In "^[a-c-e]+$" a second "-" follows a range, so the shortcut gives up and std::regex decides.
  const Case cases[] = {
      {kNameStart, "logs", true},
      {kNameStart, "-logs", false},
      {kNameStart, "_logs", false},
      {kNameStart, "+logs", false},
      {kNameStart, "", false},
      {kNameStart, "\xC3\xA9t\xC3\xA9", true},  // a byte above 0x7f is outside the negated set
      {kNameStart, "\nlogs", true},
      {kNameChars, "logs-2024.01_a", true},
      {kNameChars, "a[b]c^d{e}~f!$%&'()+;=@", true},
      {kNameChars, "Logs", false},
      {kNameChars, "lo gs", false},
      {kNameChars, "logs\\x", false},
      {kNameChars, "logs/x", false},
      {kNameChars, "", false},
      {kNameChars, "logs\n", false},
      {kNameChars, "h\xC3\xA9", false},
      {"^[a-z]*$", "", true},
      {"^[a-z]*$", "abc", true},
      {"^[a-z]*$", "abC", false},
      {"^[0-9a-fA-F]+", "f00d!", true},
      {"^[0-9a-fA-F]+", "!f00d", false},
      {"^[-a]+$", "a-a", true},
      {"^[a\\-z]+$", "a-z", true},
      {"^[a\\-z]+$", "b", false},
      {"^[^\\]]*$", "ab]", false},
      {"^[^\\]]*$", "ab", true},
      // Shapes left to std::regex.
      {"^[\\d]+$", "123", true},
      {"^[\\w-]+$", "a_b-c", true},
      {"^[[:alpha:]]+$", "abc", true},
      {"^[[:alpha:]]+$", "ab1", false},
      {"[a-z]+", "12ab", true},
      {"^[a-z]+$|^$", "", true},
      {"^[a-z]{2}$", "ab", true},
      {"^[a-z]{2}$", "abc", false},
      {"^[a-c-e]+$", "-", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " on \"" + c.text + "\"");
    EXPECT_EQ(Pattern(c.pattern).Search(c.text), c.want);
    // The same expectation is put to std::regex directly: a wrong `want` fails here too, a wrong
    // shortcut only in the line above.
    EXPECT_EQ(std::regex_search(c.text, std::regex(c.pattern)), c.want);
  }
}

TEST(Pattern, RefusesWhatRegexRefuses) {
  for (const char* p : {"^[z-a]+$", "^[a-z+$", "^[a-z]+$)", "(^[a-z]"}) {
    // Construction must not throw, since compiling waits for the first search. None of these
    // patterns may get a simple form, or the search would answer instead of throwing: "z-a" is a
    // reversed range, for example.
    Pattern pattern{p};
    EXPECT_THROW(pattern.Search("a"), std::regex_error) << p;
  }
}

}  // namespace
}  // namespace common
