/*
 * Implements the value checks with a single class that pairs a predicate with a description. Each
 * factory supplies a lambda owning copies of its limits or values, plus the text that serves both
 * as the description and in the error. ConflictsWith and AlsoRequires use the generic
 * implementations instead.
 */
#include "libs/framework/int64validator/int64validator.h"

#include <functional>

namespace framework::int64validator {

namespace {

class Func : public validator::Int64 {
 public:
  // match picks the wording of the error: OneOf passes true for InvalidValueMatch, the range
  // checks pass false for InvalidValue.
  Func(std::string d, std::function<bool(int64_t)> ok, bool match)
      : d_(std::move(d)), ok_(std::move(ok)), match_(match) {}
  std::string Description(const common::Context&) const override { return d_; }
  void ValidateInt64(const common::Context&, const validator::Int64Request& req,
                     validator::Response* resp) const override {
    // Must come before the predicate runs, as a null or unknown value has no number to test.
    if (req.ConfigValue.IsNull() || req.ConfigValue.IsUnknown()) return;
    if (ok_(req.ConfigValue.ValueInt64())) return;
    std::string got = std::to_string(req.ConfigValue.ValueInt64());
    resp->Diagnostics.Append(match_ ? validator::InvalidValueMatch(req.Path, d_, got)
                                    : validator::InvalidValue(req.Path, d_, got));
  }
  // Must name the same cases as the early return in ValidateInt64; a value skipped here but
  // rejected there could lose its error.
  bool Skips(const tfplugin::tftypes::Value& v) const override { return v.IsNull() || v.IsUnknown(); }

 private:
  std::string d_;
  std::function<bool(int64_t)> ok_;
  bool match_;
};

}  // namespace

// The values 1, 2, 3 give "value must be one of: [1 2 3]". An empty list gives "[]" and rejects
// every known number.
Ptr OneOf(std::vector<int64_t> values) {
  std::string list = "[";
  for (size_t i = 0; i < values.size(); ++i) list += (i ? " " : "") + std::to_string(values[i]);
  list += "]";
  return std::make_shared<Func>(
      "value must be one of: " + list,
      [values](int64_t v) {
        for (auto x : values)
          if (x == v) return true;
        return false;
      },
      true);
}
// Both ends are included: Between(1, 5) accepts 1 and 5 but not 6. With min above max no number
// passes.
Ptr Between(int64_t min, int64_t max) {
  return std::make_shared<Func>(
      "value must be between " + std::to_string(min) + " and " + std::to_string(max),
      [=](int64_t v) { return v >= min && v <= max; }, false);
}
Ptr AtLeast(int64_t min) {
  return std::make_shared<Func>(
      "value must be at least " + std::to_string(min), [=](int64_t v) { return v >= min; }, false);
}
Ptr AtMost(int64_t max) {
  return std::make_shared<Func>(
      "value must be at most " + std::to_string(max), [=](int64_t v) { return v <= max; }, false);
}
Ptr ConflictsWith(path::Expressions exprs) {
  return std::make_shared<validator::ConflictsWithImpl<validator::Int64>>(std::move(exprs));
}
Ptr AlsoRequires(path::Expressions exprs) {
  return std::make_shared<validator::AlsoRequiresImpl<validator::Int64>>(std::move(exprs));
}

}  // namespace framework::int64validator
