/*
 * Checks how many of a group of attributes a configuration sets. The four factories build the same
 * validator with different rules; it resolves its path expressions against the raw configuration,
 * counts matched and non-null values in one pass, then applies the rule to the two counts. An
 * instance holds only its rule and expressions, and validation leaves both unchanged.
 */
#include "libs/framework/resourcevalidator/resourcevalidator.h"

namespace framework::resourcevalidator {

namespace tft = tfplugin::tftypes;

namespace {

enum class Rule { ExactlyOne, AtLeastOne, Conflicting, Together };

class Counting : public validator::ConfigValidator {
 public:
  Counting(Rule r, path::Expressions e) : rule_(r), exprs_(std::move(e)) {}
  std::string Description(const common::Context&) const override {
    std::string list = path::ExpressionsString(exprs_);
    switch (rule_) {
      case Rule::ExactlyOne:
        return "Exactly one of these attributes must be configured: " + list;
      case Rule::AtLeastOne:
        return "At least one of these attributes must be configured: " + list;
      case Rule::Conflicting:
        return "These attributes cannot be configured together: " + list;
      case Rule::Together:
        return "These attributes must be configured together: " + list;
    }
    return {};
  }
  void ValidateConfig(const common::Context& ctx, const validator::ConfigRequest& req,
                      validator::ConfigResponse* resp) const override {
    // total counts matched paths with a known value, null included; set counts those that are not
    // null.
    size_t set = 0, total = 0;
    for (const auto& e : exprs_) {
      for (const auto& p : e.Resolve().MatchingPaths(req.Config.Raw)) {
        auto v = tft::ApplyPath(req.Config.Raw, p.Raw());
        // A path that cannot be applied to the configuration enters neither count.
        if (!v.ok()) continue;
        // Leaves the whole check, not just this path: with one value set and one unknown, the
        // final count could be 1 or 2.
        if (v->IsUnknown()) return;  // cannot decide yet
        ++total;
        if (!v->IsNull()) ++set;
      }
    }
    std::string d = Description(ctx);
    switch (rule_) {
      case Rule::ExactlyOne:
        if (set == 0) resp->Diagnostics.AddError("Missing Attribute Configuration", d);
        if (set > 1) resp->Diagnostics.AddError("Invalid Attribute Combination", d);
        break;
      case Rule::AtLeastOne:
        if (set == 0) resp->Diagnostics.AddError("Missing Attribute Configuration", d);
        break;
      case Rule::Conflicting:
        if (set > 1) resp->Diagnostics.AddError("Invalid Attribute Combination", d);
        break;
      case Rule::Together:
        // With three matches, set = 0 or 3 passes, while 1 or 2 is an error. Nulls have to be in
        // total for a missing partner to show.
        if (set > 0 && set < total) resp->Diagnostics.AddError("Invalid Attribute Combination", d);
        break;
    }
  }

 private:
  Rule rule_;
  path::Expressions exprs_;
};

}  // namespace

Ptr ExactlyOneOf(path::Expressions exprs) { return std::make_shared<Counting>(Rule::ExactlyOne, std::move(exprs)); }
Ptr AtLeastOneOf(path::Expressions exprs) { return std::make_shared<Counting>(Rule::AtLeastOne, std::move(exprs)); }
Ptr Conflicting(path::Expressions exprs) { return std::make_shared<Counting>(Rule::Conflicting, std::move(exprs)); }
Ptr RequiredTogether(path::Expressions exprs) { return std::make_shared<Counting>(Rule::Together, std::move(exprs)); }

}  // namespace framework::resourcevalidator
