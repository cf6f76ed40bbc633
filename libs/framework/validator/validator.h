#pragma once
// Validators: attribute validators per kind (String with ValidateString, ...) and validators of a
// whole configuration (ConfigValidator). Stock ones live in the <kind>validator namespaces and in
// resourcevalidator.
#include <cstdint>
#include <memory>
#include <string>

#include "libs/framework/tfsdk/tfsdk.h"

namespace framework::validator {

template <class V>
struct Request {
  path::Path Path;
  path::Expression PathExpression;
  tfsdk::Config Config;
  V ConfigValue;
};

struct Response {
  diag::Diagnostics Diagnostics;
};

template <class V>
class Typed {
 public:
  using ValueType = V;
  using RequestT = Request<V>;
  virtual ~Typed() = default;
  virtual std::string Description(const common::Context& ctx) const = 0;
  virtual std::string MarkdownDescription(const common::Context& ctx) const { return Description(ctx); }
  virtual void Validate(const common::Context& ctx, const Request<V>& req, Response* resp) const = 0;
  // True when Validate would report nothing for this value (stock validators pass null and unknown
  // values): the framework then builds no request.
  virtual bool Skips(const tfplugin::tftypes::Value& value) const { return false; }
};

#define FRAMEWORK_VALIDATOR_KIND(Kind)                                                                               \
  using Kind##Request = Request<types::Kind>;                                                                        \
  using Kind##Response = Response;                                                                                   \
  class Kind : public Typed<types::Kind> {                                                                           \
   public:                                                                                                           \
    virtual void Validate##Kind(const common::Context& ctx, const Kind##Request& req, Kind##Response* resp) const {} \
    void Validate(const common::Context& ctx, const Kind##Request& req, Response* resp) const override {             \
      Validate##Kind(ctx, req, resp);                                                                                \
    }                                                                                                                \
  };

FRAMEWORK_VALIDATOR_KIND(String)
FRAMEWORK_VALIDATOR_KIND(Bool)
FRAMEWORK_VALIDATOR_KIND(Int64)
FRAMEWORK_VALIDATOR_KIND(Float64)
FRAMEWORK_VALIDATOR_KIND(Number)
FRAMEWORK_VALIDATOR_KIND(List)
FRAMEWORK_VALIDATOR_KIND(Set)
FRAMEWORK_VALIDATOR_KIND(Map)
FRAMEWORK_VALIDATOR_KIND(Object)
#undef FRAMEWORK_VALIDATOR_KIND

// Validation of a whole resource, data source or provider configuration.
struct ConfigRequest {
  tfsdk::Config Config;
};
struct ConfigResponse {
  diag::Diagnostics Diagnostics;
};
class ConfigValidator {
 public:
  virtual ~ConfigValidator() = default;
  virtual std::string Description(const common::Context& ctx) const = 0;
  virtual std::string MarkdownDescription(const common::Context& ctx) const { return Description(ctx); }
  virtual void ValidateConfig(const common::Context& ctx, const ConfigRequest& req, ConfigResponse* resp) const = 0;
};

// ------------------------------------------------------------- sibling-attribute validators

// Configured values (null and unknown excluded... see `skipUnknown`) of the attributes `exprs`
// match relative to the validated attribute.
struct Matched {
  path::Path Path;
  tfplugin::tftypes::Value Value;
};
std::vector<Matched> MatchSiblings(const path::Expression& base, const path::Path& self, const path::Expressions& exprs,
                                   const tfsdk::Config& config);

void CheckConflictsWith(const path::Path& self, const tfplugin::tftypes::Value& value, const path::Expression& base,
                        const path::Expressions& exprs, const tfsdk::Config& config, diag::Diagnostics* d);
void CheckAlsoRequires(const path::Path& self, const tfplugin::tftypes::Value& value, const path::Expression& base,
                       const path::Expressions& exprs, const tfsdk::Config& config, diag::Diagnostics* d);

template <class I>
class ConflictsWithImpl : public I {
 public:
  explicit ConflictsWithImpl(path::Expressions exprs) : exprs_(std::move(exprs)) {}
  std::string Description(const common::Context&) const override {
    return "Ensure that if an attribute is set, these are not set: " + path::ExpressionsString(exprs_);
  }
  void Validate(const common::Context&, const typename I::RequestT& req, Response* resp) const override {
    CheckConflictsWith(req.Path, req.ConfigValue.ToTerraformValue(), req.PathExpression, exprs_, req.Config,
                       &resp->Diagnostics);
  }
  bool Skips(const tfplugin::tftypes::Value& v) const override { return v.IsNull(); }

 private:
  path::Expressions exprs_;
};

template <class I>
class AlsoRequiresImpl : public I {
 public:
  explicit AlsoRequiresImpl(path::Expressions exprs) : exprs_(std::move(exprs)) {}
  std::string Description(const common::Context&) const override {
    return "Ensure that if an attribute is set, also these are set: " + path::ExpressionsString(exprs_);
  }
  void Validate(const common::Context&, const typename I::RequestT& req, Response* resp) const override {
    CheckAlsoRequires(req.Path, req.ConfigValue.ToTerraformValue(), req.PathExpression, exprs_, req.Config,
                      &resp->Diagnostics);
  }
  bool Skips(const tfplugin::tftypes::Value& v) const override { return v.IsNull(); }

 private:
  path::Expressions exprs_;
};

// Element count of a list, set or map within [min, max]; null and unknown values pass.
void CheckSize(const path::Path& p, const tfplugin::tftypes::Value& value, int64_t min, int64_t max,
               const std::string& description, diag::Diagnostics* d);

template <class I>
class SizeImpl : public I {
 public:
  SizeImpl(std::string description, int64_t min, int64_t max)
      : description_(std::move(description)), min_(min), max_(max) {}
  std::string Description(const common::Context&) const override { return description_; }
  void Validate(const common::Context&, const typename I::RequestT& req, Response* resp) const override {
    CheckSize(req.Path, req.ConfigValue.ToTerraformValue(), min_, max_, description_, &resp->Diagnostics);
  }
  bool Skips(const tfplugin::tftypes::Value& v) const override { return v.IsNull() || v.IsUnknown(); }

 private:
  std::string description_;
  int64_t min_, max_;
};

// The stock size validators of a collection kind; `noun` is "list", "set" or "map".
template <class I>
std::shared_ptr<const I> SizeBetween(const std::string& noun, int64_t min, int64_t max) {
  return std::make_shared<SizeImpl<I>>(noun + " must contain at least " + std::to_string(min) +
                                           " elements and at most " + std::to_string(max) + " elements",
                                       min, max);
}
template <class I>
std::shared_ptr<const I> SizeAtLeast(const std::string& noun, int64_t min) {
  return std::make_shared<SizeImpl<I>>(noun + " must contain at least " + std::to_string(min) + " elements", min,
                                       INT64_MAX);
}
template <class I>
std::shared_ptr<const I> SizeAtMost(const std::string& noun, int64_t max) {
  return std::make_shared<SizeImpl<I>>(noun + " must contain at most " + std::to_string(max) + " elements", 0, max);
}

// "Invalid Attribute Value Match" / "Invalid Attribute Value Length" / "Invalid Attribute Value"
diag::Diagnostic InvalidValueMatch(const path::Path& p, const std::string& description, const std::string& value);
diag::Diagnostic InvalidValueLength(const path::Path& p, const std::string& description, const std::string& value);
diag::Diagnostic InvalidValue(const path::Path& p, const std::string& description, const std::string& value);

}  // namespace framework::validator
