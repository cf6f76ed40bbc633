#pragma once
// Percent-decoding of request path segments, as the fakes read them, and the path patterns their
// faults and records are selected by.
#include <string>
#include <string_view>

namespace testutil {

// Each "%XX" with two hexadecimal digits becomes its byte; anything else, a lone or malformed "%"
// too, stays as it is.
std::string PercentDecode(const std::string& s);

// "*" matches any text, "{x}" one non-empty path segment; the whole path must match.
bool PathMatches(std::string_view pattern, std::string_view path);

}  // namespace testutil
