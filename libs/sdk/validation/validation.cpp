/*
 * Supplies ready-made checks for attribute values, either as plain functions or as factories that
 * return a function with its limits stored inside. Each check takes a value and its key and
 * returns warnings and errors; two empty lists mean the value passes. The basic checks test the
 * value's kind first, because reading a value as the wrong kind would quietly give zero or an
 * empty string. All and Any combine checks into one, and ToDiagFunc turns a check into the form
 * that reports diagnostics with a path.
 */
#include "libs/sdk/validation/validation.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <regex>

#include <nlohmann/json.hpp>

#include "libs/common/jsonstring.h"
#include "libs/common/pattern.h"
#include "libs/common/strings.h"

namespace sdk::validation {

namespace {

// Always six decimals, so 0.5 appears in messages as "0.500000".
std::string F(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%f", v);
  return buf;
}

// Compares byte by byte, so letters that take several bytes are not folded as characters. The cast
// to unsigned char is needed because std::tolower is undefined for negative values.
bool EqualFold(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// In a Result the first list holds warnings and the second errors. These three put the key in the
// message without quotes.
Result NotString(const std::string& k) { return {{}, {"expected type of " + k + " to be string"}}; }
Result NotInt(const std::string& k) { return {{}, {"expected type of " + k + " to be integer"}}; }
Result NotFloat(const std::string& k) { return {{}, {"expected type of " + k + " to be float"}}; }

bool IsSpace(const std::string& s) {
  // all_of is true for an empty range, so an empty string counts as whitespace too.
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}

}  // namespace

Result StringIsJSON(const Dyn& v, const std::string& k) {
  if (v.kind() != Dyn::Kind::String) return NotString(k);
  // The empty text passes, as an attribute left empty does; its reader decides what it means.
  if (v.AsString().empty()) return {};
  // Runs before the parser so that text nested too deeply or holding a NUL is refused without
  // being parsed.
  if (auto deep = common::CheckJsonText(v.AsString()); !deep) {
    return {{}, {common::Quote(k) + " contains an invalid JSON: " + deep.error().message()}};
  }
  try {
    // Only whether parsing throws matters; the parsed value is dropped.
    auto parsed = nlohmann::json::parse(v.AsString());
    (void)parsed;
  } catch (const nlohmann::json::exception& e) {
    return {{}, {common::Quote(k) + " contains an invalid JSON: " + common::Excerpt(e.what())}};
  }
  return {};
}

// Quotes the key in the type error as well, which is why NotString is not used here.
Result StringIsNotWhiteSpace(const Dyn& v, const std::string& k) {
  if (v.kind() != Dyn::Kind::String) return {{}, {"expected type of " + common::Quote(k) + " to be string"}};
  if (IsSpace(v.AsString())) return {{}, {"expected " + common::Quote(k) + " to not be an empty string or whitespace"}};
  return {};
}

// Rejects only the empty string; " " passes here but fails StringIsNotWhiteSpace.
Result StringIsNotEmpty(const Dyn& v, const std::string& k) {
  if (v.kind() != Dyn::Kind::String) return {{}, {"expected type of " + common::Quote(k) + " to be string"}};
  if (v.AsString().empty())
    return {{}, {"expected " + common::Quote(k) + " to not be an empty string, got " + v.AsString()}};
  return {};
}

Result StringIsValidRegExp(const Dyn& v, const std::string& k) {
  if (v.kind() != Dyn::Kind::String) return NotString(k);
  try {
    // Building the regex is the whole test: the constructor throws on a malformed pattern. The
    // syntax is the ECMAScript form that std::regex uses by default.
    std::regex re(v.AsString());
  } catch (const std::regex_error& e) {
    return {{}, {common::Quote(k) + ": " + e.what()}};
  }
  return {};
}

SchemaValidateFunc StringLenBetween(int min, int max) {
  return [=](const Dyn& v, const std::string& k) -> Result {
    if (v.kind() != Dyn::Kind::String) return NotString(k);
    // Length is counted in bytes, so a two-byte UTF-8 letter counts as 2. Both bounds are allowed
    // values.
    int n = static_cast<int>(v.AsString().size());
    if (n < min || n > max) {
      return {{},
              {"expected length of " + k + " to be in the range (" + std::to_string(min) + " - " + std::to_string(max) +
               "), got " + v.AsString()}};
    }
    return {};
  };
}

// The returned function owns the list, so it stays usable after the caller's copy is gone. An
// empty list rejects every string.
SchemaValidateFunc StringInSlice(std::vector<std::string> valid, bool ignore_case) {
  return [valid = std::move(valid), ignore_case](const Dyn& v, const std::string& k) -> Result {
    if (v.kind() != Dyn::Kind::String) return NotString(k);
    for (const auto& s : valid) {
      if (v.AsString() == s || (ignore_case && EqualFold(v.AsString(), s))) return {};
    }
    return {{}, {"expected " + k + " to be one of " + common::QuoteList(valid) + ", got " + v.AsString()}};
  };
}

// The reverse of StringInSlice: the first match fails the value, and an empty list lets every
// string pass.
SchemaValidateFunc StringNotInSlice(std::vector<std::string> invalid, bool ignore_case) {
  return [invalid = std::move(invalid), ignore_case](const Dyn& v, const std::string& k) -> Result {
    if (v.kind() != Dyn::Kind::String) return NotString(k);
    for (const auto& s : invalid) {
      if (v.AsString() == s || (ignore_case && EqualFold(v.AsString(), s))) {
        return {{}, {"expected " + k + " to not be any of " + common::QuoteList(invalid) + ", got " + v.AsString()}};
      }
    }
    return {};
  };
}

SchemaValidateFunc StringMatch(const std::string& pattern, std::string message) {
  // The pattern is compiled once, when the schema is built, and not on each check. Sharing it by
  // pointer lets copies of the returned function use the same compiled pattern.
  auto re = std::make_shared<const common::Pattern>(pattern);
  return [re, pattern, message = std::move(message)](const Dyn& v, const std::string& k) -> Result {
    if (v.kind() != Dyn::Kind::String) return NotString(k);
    if (re->Search(v.AsString())) return {};
    // A custom message replaces the default one entirely, so neither the pattern nor the value is
    // shown.
    if (!message.empty()) return {{}, {"invalid value for " + k + " (" + message + ")"}};
    return {{},
            {"expected value of " + k + " to match regular expression " + common::Quote(pattern) + ", got " +
             v.AsString()}};
  };
}

SchemaValidateFunc StringDoesNotMatch(const std::string& pattern, std::string message) {
  auto re = std::make_shared<const common::Pattern>(pattern);
  return [re, pattern, message = std::move(message)](const Dyn& v, const std::string& k) -> Result {
    if (v.kind() != Dyn::Kind::String) return NotString(k);
    // Same set-up as StringMatch with the test turned round: finding the pattern is the failure.
    if (!re->Search(v.AsString())) return {};
    if (!message.empty()) return {{}, {"invalid value for " + k + " (" + message + ")"}};
    return {{},
            {"expected value of " + k + " to not match regular expression " + common::Quote(pattern) + ", got " +
             v.AsString()}};
  };
}

SchemaValidateFunc IntAtLeast(int64_t min) {
  return [=](const Dyn& v, const std::string& k) -> Result {
    // Only the int kind is accepted: the string "1" and the float 1.0 are both type errors. The
    // limit itself passes.
    if (v.kind() != Dyn::Kind::Int) return NotInt(k);
    if (v.AsInt() < min) {
      return {{},
              {"expected " + k + " to be at least (" + std::to_string(min) + "), got " + std::to_string(v.AsInt())}};
    }
    return {};
  };
}

SchemaValidateFunc IntAtMost(int64_t max) {
  return [=](const Dyn& v, const std::string& k) -> Result {
    if (v.kind() != Dyn::Kind::Int) return NotInt(k);
    // The limit itself passes, so with max 5 the value 5 is fine and 6 fails.
    if (v.AsInt() > max) {
      return {{}, {"expected " + k + " to be at most (" + std::to_string(max) + "), got " + std::to_string(v.AsInt())}};
    }
    return {};
  };
}

SchemaValidateFunc IntBetween(int64_t min, int64_t max) {
  return [=](const Dyn& v, const std::string& k) -> Result {
    if (v.kind() != Dyn::Kind::Int) return NotInt(k);
    // Both ends are allowed. If min is above max, every integer fails.
    if (v.AsInt() < min || v.AsInt() > max) {
      return {{},
              {"expected " + k + " to be in the range (" + std::to_string(min) + " - " + std::to_string(max) +
               "), got " + std::to_string(v.AsInt())}};
    }
    return {};
  };
}

SchemaValidateFunc IntInSlice(std::vector<int64_t> valid) {
  return [valid = std::move(valid)](const Dyn& v, const std::string& k) -> Result {
    if (v.kind() != Dyn::Kind::Int) return NotInt(k);
    if (std::find(valid.begin(), valid.end(), v.AsInt()) != valid.end()) return {};
    std::string list = "[";
    // Builds the list as "[1 2 3" with a space before all but the first number; the closing
    // bracket is added in the message.
    for (size_t i = 0; i < valid.size(); ++i) list += (i ? " " : "") + std::to_string(valid[i]);
    return {{}, {"expected " + k + " to be one of " + list + "], got " + std::to_string(v.AsInt())}};
  };
}

SchemaValidateFunc FloatAtLeast(double min) {
  return [=](const Dyn& v, const std::string& k) -> Result {
    // Ints are accepted too, since AsFloat converts them: 3 against a minimum of 3.5 is reported
    // as 3.000000.
    if (v.kind() != Dyn::Kind::Float && v.kind() != Dyn::Kind::Int) return NotFloat(k);
    if (v.AsFloat() < min) return {{}, {"expected " + k + " to be at least (" + F(min) + "), got " + F(v.AsFloat())}};
    return {};
  };
}

SchemaValidateFunc FloatAtMost(double max) {
  return [=](const Dyn& v, const std::string& k) -> Result {
    if (v.kind() != Dyn::Kind::Float && v.kind() != Dyn::Kind::Int) return NotFloat(k);
    // The limit itself passes, and both numbers are shown with six decimals.
    if (v.AsFloat() > max) return {{}, {"expected " + k + " to be at most (" + F(max) + "), got " + F(v.AsFloat())}};
    return {};
  };
}

SchemaValidateFunc FloatBetween(double min, double max) {
  return [=](const Dyn& v, const std::string& k) -> Result {
    if (v.kind() != Dyn::Kind::Float && v.kind() != Dyn::Kind::Int) return NotFloat(k);
    // Both ends belong to the range.
    if (v.AsFloat() < min || v.AsFloat() > max) {
      return {{}, {"expected " + k + " to be in the range (" + F(min) + " - " + F(max) + "), got " + F(v.AsFloat())}};
    }
    return {};
  };
}

SchemaValidateFunc All(std::vector<SchemaValidateFunc> validators) {
  return [validators = std::move(validators)](const Dyn& v, const std::string& k) -> Result {
    Result out;
    // Does not stop at the first failure, so the user sees all errors at once, in the order the
    // validators were given. An empty list passes.
    for (const auto& f : validators) {
      auto [w, e] = f(v, k);
      out.first.insert(out.first.end(), w.begin(), w.end());
      out.second.insert(out.second.end(), e.begin(), e.end());
    }
    return out;
  };
}

SchemaValidateFunc Any(std::vector<SchemaValidateFunc> validators) {
  return [validators = std::move(validators)](const Dyn& v, const std::string& k) -> Result {
    Result out;
    for (const auto& f : validators) {
      auto [w, e] = f(v, k);
      // The first validator without errors decides: what earlier ones reported is thrown away,
      // warnings included, and only its own warnings are returned. If none passes, the errors of
      // all are returned together. With no validators the value passes.
      if (e.empty()) return {w, {}};
      out.first.insert(out.first.end(), w.begin(), w.end());
      out.second.insert(out.second.end(), e.begin(), e.end());
    }
    return out;
  };
}

// Lets a plain check be used where a diagnostics function is expected.
SchemaValidateDiagFunc ToDiagFunc(SchemaValidateFunc f) {
  return [f = std::move(f)](const Dyn& v, const tfplugin::tftypes::AttributePath& path) {
    diag::Diagnostics out;
    std::string key;
    for (const auto& step : path.Steps()) {
      // Rebuilds the dotted key from the path: the steps "rule", 0 and "days" give "rule.0.days".
      // No dot is put before the first step.
      if (!key.empty()) key += ".";
      key +=
          step.kind() == tfplugin::tftypes::PathStep::Kind::ElementKeyInt ? std::to_string(step.Index()) : step.Name();
    }
    auto [w, e] = f(v, key);
    // Each message becomes the summary with an empty detail, and all carry the path they were
    // checked at. Warnings come before errors.
    for (const auto& s : w) out.push_back(diag::Warning(s, "", path));
    for (const auto& s : e) out.push_back(diag::Error(s, "", path));
    return out;
  };
}

}  // namespace sdk::validation
