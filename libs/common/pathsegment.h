#pragma once
// Path values that would read as dot segments.
#include <string>
#include <string_view>

namespace common {

// A path segment that is exactly "." or ".." names the current or the parent directory to every
// server or proxy that normalises paths, so a user, role or document named ".." would address a
// different resource. Escaped as "%2E" and "%2E%2E" it stays a name (servers decode it after
// routing). `segment` is the segment as it goes on the wire (already escaped); any other text is
// returned unchanged. Every builder of request paths from values calls this for each value.
std::string EscapeDotSegment(std::string_view segment);

}  // namespace common
