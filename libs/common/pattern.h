#pragma once
// A regular expression (ECMAScript syntax) searched for in texts, as validators do on every call.
#include <bitset>
#include <mutex>
#include <optional>
#include <regex>
#include <string>
#include <string_view>

namespace common {

class Pattern {
 public:
  explicit Pattern(const std::string& pattern);

  // True when the expression matches somewhere in `text` (std::regex_search). Throws
  // std::regex_error for a pattern std::regex refuses. Safe to call from several threads.
  bool Search(std::string_view text) const;

 private:
  // "^[...]" (the first byte is in the set), "^[...]+$" (at least one byte, all in it) and
  // "^[...]*$" (all bytes in it): the usual shapes of a name check, matched without the regex
  // engine, which allocates and backtracks on every search.
  struct ByteClass {
    enum class Form { First, AllNonEmpty, All } form;
    std::bitset<256> bytes;
  };
  static std::optional<ByteClass> Simple(std::string_view pattern);

  const std::regex& Compiled() const;

  std::string source_;
  std::optional<ByteClass> simple_;
  mutable std::once_flag compiled_;
  mutable std::regex re_;  // only for patterns without a simple form
};

}  // namespace common
