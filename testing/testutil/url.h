#pragma once
// Percent-decoding of request path segments, as the fakes read them.
#include <string>

namespace testutil {

// Each "%XX" with two hexadecimal digits becomes its byte; anything else, a lone or malformed "%"
// too, stays as it is.
std::string PercentDecode(const std::string& s);

}  // namespace testutil
