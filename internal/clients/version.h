#pragma once
// Server versions as the resources compare them: the lenient grammar (optional "v", one or more
// dot-separated numbers with missing ones counting as 0, optional pre-release, optional "+build").
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "libs/common/result.h"

namespace clients {

class Version {
 public:
  // "Malformed version: <text>" when the text does not fit the grammar.
  static common::Result<Version> Parse(std::string_view text);

  const std::vector<int64_t>& Segments() const { return segments_; }  // at least three
  const std::string& Prerelease() const { return pre_; }
  const std::string& Metadata() const { return meta_; }
  // "1.2.3", "1.2.3-beta1", "1.2.3+b" with the segments padded to three.
  std::string String() const;

  // -1, 0 or 1. Build metadata is ignored; a release is greater than its pre-releases.
  int Compare(const Version& o) const;
  friend bool operator==(const Version& a, const Version& b) { return a.Compare(b) == 0; }
  friend bool operator<(const Version& a, const Version& b) { return a.Compare(b) < 0; }
  friend bool operator<=(const Version& a, const Version& b) { return a.Compare(b) <= 0; }
  friend bool operator>(const Version& a, const Version& b) { return a.Compare(b) > 0; }
  friend bool operator>=(const Version& a, const Version& b) { return a.Compare(b) >= 0; }

 private:
  std::vector<int64_t> segments_;
  std::string pre_, meta_;
};

}  // namespace clients
