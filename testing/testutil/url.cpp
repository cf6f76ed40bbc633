/*
 * Decodes percent escapes in one pass and matches paths against small patterns by recursive
 * backtracking.
 */
#include "testing/testutil/url.h"

namespace testutil {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string PercentDecode(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // The bounds are tested before the digits are read. A "%" that fails is copied alone and the
    // scan moves one character, so "%%41" gives "%A".
    if (s[i] == '%' && i + 2 < s.size() && HexValue(s[i + 1]) >= 0 && HexValue(s[i + 2]) >= 0) {
      out.push_back(static_cast<char>(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2])));
      i += 2;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

bool PathMatches(std::string_view p, std::string_view s) {
  if (p.empty()) return s.empty();
  if (p[0] == '*') {
    // "*" may match nothing and may cross "/"; the lengths are tried shortest first.
    for (size_t i = 0; i <= s.size(); ++i) {
      if (PathMatches(p.substr(1), s.substr(i))) return true;
    }
    return false;
  }
  if (p[0] == '{') {
    size_t close = p.find('}');
    // Without a closing brace, "{" is an ordinary character.
    if (close != std::string_view::npos) {
      size_t n = 0;
      while (n < s.size() && s[n] != '/') ++n;
      for (size_t k = 1; k <= n; ++k) {
        if (PathMatches(p.substr(close + 1), s.substr(k))) return true;
      }
      return false;
    }
  }
  return !s.empty() && p[0] == s[0] && PathMatches(p.substr(1), s.substr(1));
}

}  // namespace testutil
