#pragma once
// Small string helpers whose exact output messages depend on: quoting, bool texts, splitting,
// trimming and the standard HTTP reason phrases.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// A double-quoted, escaped form of `s` for messages: quote and backslash escaped; \a \b \f \n \r \t
// \v; other ASCII control bytes and bytes outside valid UTF-8 as \xHH; unprintable code points
// (C1 controls, U+00AD, U+2028, U+2029, U+FEFF) as \uHHHH; everything else as it is.
std::string Quote(std::string_view s);
// `["a" "b"]`: each item quoted, separated by one space, in brackets.
std::string QuoteList(const std::vector<std::string>& items);

// "1", "t", "T", "TRUE", "true", "True" and "0", "f", "F", "FALSE", "false", "False"; none for any
// other text (the empty one included).
std::optional<bool> ParseBool(std::string_view text);

// The parts between the separators, empty ones kept: "" gives one empty part, "a,,b" three parts.
std::vector<std::string> Split(std::string_view s, char sep);
// Whether `word` is one of the blank-separated words of `words` ("a b c" holds "b", not "" or "a b").
bool HasWord(std::string_view words, std::string_view word);
// Without leading and trailing spaces, tabs, newlines, carriage returns, vertical tabs and form feeds.
std::string TrimSpace(std::string_view s);

// The standard reason phrase of an HTTP status ("Not Found"); "" for a code without one.
std::string_view StatusText(int code);

}  // namespace common
