/*
 * Percent-encodes path segments that consist solely of one or two dots.
 */
#include "libs/common/pathsegment.h"

namespace common {

std::string EscapeDotSegment(std::string_view segment) {
  if (segment == ".") return "%2E";
  if (segment == "..") return "%2E%2E";
  return std::string(segment);
}

}  // namespace common
