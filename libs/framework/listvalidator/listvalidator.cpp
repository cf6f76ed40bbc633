/*
 * Builds list validators and returns them as shared const objects. The size and path-based checks
 * are the generic validator templates instantiated for lists. The element check uses a local class
 * that wraps each element in a string request and passes it to the given string validators, all of
 * which report into the caller's single response.
 */
#include "libs/framework/listvalidator/listvalidator.h"

namespace framework::listvalidator {

namespace {

class ValueStringsAreImpl : public validator::List {
 public:
  explicit ValueStringsAreImpl(std::vector<std::shared_ptr<const validator::String>> v) : validators_(std::move(v)) {}
  std::string Description(const common::Context& ctx) const override {
    std::string d = "element value must satisfy all validations:";
    // The first description follows a space and later ones " + ", so a and b end the text as
    // "validations: a + b".
    for (size_t i = 0; i < validators_.size(); ++i) d += (i ? " + " : " ") + validators_[i]->Description(ctx);
    return d;
  }
  void ValidateList(const common::Context& ctx, const validator::ListRequest& req,
                    validator::Response* resp) const override {
    if (req.ConfigValue.IsNull() || req.ConfigValue.IsUnknown()) return;
    auto elems = req.ConfigValue.Elements();
    for (size_t i = 0; i < elems.size(); ++i) {
      validator::StringRequest er;
      er.Path = req.Path.AtListIndex(static_cast<int64_t>(i));
      er.PathExpression = req.PathExpression.AtListIndex(static_cast<int64_t>(i));
      er.Config = req.Config;
      er.ConfigValue = types::String(elems[i]);
      // There is no early exit: later validators and elements still run after one has reported an
      // error.
      for (const auto& v : validators_) v->Validate(ctx, er, resp);
    }
  }
  // Tests the same two cases as the guard in ValidateList, so skipping loses no diagnostics;
  // change both together.
  bool Skips(const tfplugin::tftypes::Value& v) const override { return v.IsNull() || v.IsUnknown(); }

 private:
  std::vector<std::shared_ptr<const validator::String>> validators_;
};

}  // namespace

Ptr ValueStringsAre(std::vector<std::shared_ptr<const validator::String>> validators) {
  return std::make_shared<ValueStringsAreImpl>(std::move(validators));
}

Ptr SizeBetween(int64_t min, int64_t max) { return validator::SizeBetween<validator::List>("list", min, max); }
Ptr SizeAtLeast(int64_t min) { return validator::SizeAtLeast<validator::List>("list", min); }
Ptr SizeAtMost(int64_t max) { return validator::SizeAtMost<validator::List>("list", max); }
Ptr ConflictsWith(path::Expressions exprs) {
  return std::make_shared<validator::ConflictsWithImpl<validator::List>>(std::move(exprs));
}
Ptr AlsoRequires(path::Expressions exprs) {
  return std::make_shared<validator::AlsoRequiresImpl<validator::List>>(std::move(exprs));
}

}  // namespace framework::listvalidator
