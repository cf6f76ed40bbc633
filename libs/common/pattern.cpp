#include "libs/common/pattern.h"

#include <algorithm>
#include <cctype>

namespace common {

// Compiling a std::regex costs up to half a millisecond and the providers' schemas hold dozens of
// these checks, built at every start of the plugin while a run uses a few: each is compiled at its
// first search. std::regex accepts every shape Simple takes, so those are never compiled.
Pattern::Pattern(const std::string& pattern) : source_(pattern), simple_(Simple(pattern)) {}

const std::regex& Pattern::Compiled() const {
  std::call_once(compiled_, [this] { re_.assign(source_, std::regex::ECMAScript); });
  return re_;
}

bool Pattern::Search(std::string_view text) const {
  if (!simple_) return std::regex_search(text.begin(), text.end(), Compiled());
  auto in = [&](char c) { return simple_->bytes[static_cast<unsigned char>(c)]; };
  switch (simple_->form) {
    case ByteClass::Form::First:
      return !text.empty() && in(text.front());
    case ByteClass::Form::AllNonEmpty:
      if (text.empty()) return false;
      [[fallthrough]];
    case ByteClass::Form::All:
      return std::all_of(text.begin(), text.end(), in);
  }
  return false;
}

// Anything beyond plain ASCII members, ranges and escaped punctuation (character class escapes,
// POSIX classes, a leading "]", ranges next to ranges) is left to std::regex.
std::optional<Pattern::ByteClass> Pattern::Simple(std::string_view p) {
  const std::size_t n = p.size();
  if (n < 4 || p[0] != '^' || p[1] != '[') return std::nullopt;
  std::size_t i = 2;
  const bool negate = p[i] == '^';
  if (negate) ++i;
  if (i >= n || p[i] == ']') return std::nullopt;

  // One member at p[i], advancing i past it.
  auto member = [&](unsigned char* out) {
    if (i >= n) return false;
    const auto c = static_cast<unsigned char>(p[i]);
    if (c >= 0x80 || c == ']') return false;
    if (c == '\\') {
      if (i + 1 >= n) return false;
      const auto e = static_cast<unsigned char>(p[i + 1]);
      if (e >= 0x80 || !std::ispunct(e) || e == '_') return false;
      *out = e;
      i += 2;
      return true;
    }
    if (c == '[' && i + 1 < n && (p[i + 1] == ':' || p[i + 1] == '.' || p[i + 1] == '=')) return false;
    *out = c;
    ++i;
    return true;
  };

  ByteClass cls{ByteClass::Form::First, {}};
  while (true) {
    if (i >= n) return std::nullopt;
    if (p[i] == ']') {
      ++i;
      break;
    }
    unsigned char lo = 0;
    if (!member(&lo)) return std::nullopt;
    if (i + 1 < n && p[i] == '-' && p[i + 1] != ']') {
      ++i;
      unsigned char hi = 0;
      if (!member(&hi) || lo > hi) return std::nullopt;
      if (i + 1 < n && p[i] == '-' && p[i + 1] != ']') return std::nullopt;
      for (unsigned c = lo; c <= hi; ++c) cls.bytes.set(c);
    } else {
      cls.bytes.set(lo);
    }
  }
  if (negate) cls.bytes.flip();

  const std::string_view rest = p.substr(i);
  if (rest.empty() || rest == "+") {
    cls.form = ByteClass::Form::First;
  } else if (rest == "+$") {
    cls.form = ByteClass::Form::AllNonEmpty;
  } else if (rest == "*$") {
    cls.form = ByteClass::Form::All;
  } else {
    return std::nullopt;
  }
  return cls;
}

}  // namespace common
