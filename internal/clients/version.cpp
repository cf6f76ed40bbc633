/*
 * Turns version text into numeric segments, a pre-release and build metadata, and orders two such
 * values. Parse lets one regular expression split the text and pads the numbers to three. Compare
 * walks the segments first and turns to the pre-releases when the segments are equal.
 */
#include "internal/clients/version.h"

#include <regex>

#include "libs/common/strings.h"

namespace clients {
namespace {

const std::regex& Grammar() {
  // Built once, on the first call. Group 1 holds the numbers, group 4 a pre-release that starts
  // with a digit and needs its dash, group 7 one that starts otherwise and may omit it
  // ("1.2beta"), group 10 the metadata. Parse reads groups by number, so a new bracket shifts
  // them.
  static const std::regex re(
      R"(^v?([0-9]+(\.[0-9]+)*?))"
      R"((-([0-9]+[0-9A-Za-z\-~]*(\.[0-9A-Za-z\-~]+)*)|(-?([A-Za-z\-~]+[0-9A-Za-z\-~]*(\.[0-9A-Za-z\-~]+)*)))?)"
      R"((\+([0-9A-Za-z\-~]+(\.[0-9A-Za-z\-~]+)*))?$)");
  return re;
}

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// One dot-separated part of two pre-releases; a missing part sorts first.
int ComparePart(const std::string& a, const std::string& b) {
  if (a == b) return 0;
  if (a.empty()) return b.empty() ? 0 : -1;
  if (b.empty()) return 1;
  bool an = AllDigits(a), bn = AllDigits(b);
  if (an && bn) {
    // Length decides before text, so "9" sorts before "10" with no conversion that could overflow.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a < b ? -1 : 1;
  }
  if (an) return -1;
  if (bn) return 1;
  return a < b ? -1 : 1;
}

int ComparePrerelease(const std::string& a, const std::string& b) {
  if (a == b) return 0;
  if (a.empty()) return 1;
  if (b.empty()) return -1;
  auto pa = common::Split(a, '.'), pb = common::Split(b, '.');
  size_t n = std::max(pa.size(), pb.size());
  for (size_t i = 0; i < n; ++i) {
    int c = ComparePart(i < pa.size() ? pa[i] : std::string(), i < pb.size() ? pb[i] : std::string());
    if (c != 0) return c;
  }
  return 0;
}

}  // namespace

common::Result<Version> Version::Parse(std::string_view text) {
  std::string s(text);
  std::smatch m;
  if (!std::regex_match(s, m, Grammar())) return common::Error("Malformed version: " + s);
  Version v;
  for (const auto& part : common::Split(m[1].str(), '.')) {
    // Overlong numbers do not fit; they are as malformed as any other bad text.
    if (part.size() > 18) return common::Error("Error parsing version: " + s);
    // At most 18 digits get here, which int64_t holds, so std::stoll cannot throw.
    v.segments_.push_back(std::stoll(part));
  }
  while (v.segments_.size() < 3) v.segments_.push_back(0);
  v.pre_ = m[4].matched ? m[4].str() : m[7].str();
  v.meta_ = m[10].str();
  return v;
}

std::string Version::String() const {
  std::string out;
  for (size_t i = 0; i < segments_.size(); ++i) {
    if (i) out += '.';
    out += std::to_string(segments_[i]);
  }
  if (!pre_.empty()) out += "-" + pre_;
  if (!meta_.empty()) out += "+" + meta_;
  return out;
}

int Version::Compare(const Version& o) const {
  size_t n = std::max(segments_.size(), o.segments_.size());
  for (size_t i = 0; i < n; ++i) {
    // A missing segment counts as 0: 1.2.3 equals 1.2.3.0.
    int64_t a = i < segments_.size() ? segments_[i] : 0;
    int64_t b = i < o.segments_.size() ? o.segments_[i] : 0;
    if (a != b) return a < b ? -1 : 1;
  }
  return ComparePrerelease(pre_, o.pre_);
}

}  // namespace clients
