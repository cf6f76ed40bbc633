#pragma once
// Plan modifiers: run per attribute, in declared order, after defaults, while a resource change is
// planned. Each kind has its interface (String with PlanModifyString, ...); stock modifiers in the
// <kind>planmodifier namespaces.
#include <functional>
#include <memory>
#include <string>

#include "libs/framework/privatestate/privatestate.h"
#include "libs/framework/tfsdk/tfsdk.h"

namespace framework::planmodifier {

template <class V>
struct Request {
  path::Path Path;
  path::Expression PathExpression;
  tfsdk::Config Config;
  V ConfigValue;
  tfsdk::Plan Plan;
  V PlanValue;
  tfsdk::State State;
  V StateValue;
  privatestate::ProviderData Private;  // prior private state
};

template <class V>
struct Response {
  V PlanValue;
  bool RequiresReplace = false;
  privatestate::ProviderData Private;
  diag::Diagnostics Diagnostics;
};

// What the framework knows before it builds a request: the attribute's configuration, plan and prior
// state values, and the whole plan and prior state.
struct RawValues {
  const tfplugin::tftypes::Value& Config;
  const tfplugin::tftypes::Value& Plan;
  const tfplugin::tftypes::Value& State;
  const tfplugin::tftypes::Value& WholePlan;
  const tfplugin::tftypes::Value& WholeState;
};

template <class V>
class Typed {
 public:
  using ValueType = V;
  using RequestT = Request<V>;
  using ResponseT = Response<V>;
  virtual ~Typed() = default;
  virtual std::string Description(const common::Context& ctx) const = 0;
  virtual std::string MarkdownDescription(const common::Context& ctx) const { return Description(ctx); }
  // What the framework calls; the kind's interface forwards it to PlanModify<Kind>.
  virtual void Modify(const common::Context& ctx, const Request<V>& req, Response<V>* resp) const = 0;
  // True when Modify would change nothing (plan value, replacement, private state, diagnostics) for
  // these values: the framework then builds no request. A plan of many resources asks this of
  // every modifier of every attribute.
  virtual bool Skips(const RawValues& values) const { return false; }
};

#define FRAMEWORK_PLANMODIFIER_KIND(Kind)                                                                              \
  using Kind##Request = Request<types::Kind>;                                                                          \
  using Kind##Response = Response<types::Kind>;                                                                        \
  class Kind : public Typed<types::Kind> {                                                                             \
   public:                                                                                                             \
    virtual void PlanModify##Kind(const common::Context& ctx, const Kind##Request& req, Kind##Response* resp) const {} \
    void Modify(const common::Context& ctx, const Kind##Request& req, Kind##Response* resp) const override {           \
      PlanModify##Kind(ctx, req, resp);                                                                                \
    }                                                                                                                  \
  };

FRAMEWORK_PLANMODIFIER_KIND(String)
FRAMEWORK_PLANMODIFIER_KIND(Bool)
FRAMEWORK_PLANMODIFIER_KIND(Int64)
FRAMEWORK_PLANMODIFIER_KIND(Float64)
FRAMEWORK_PLANMODIFIER_KIND(Number)
FRAMEWORK_PLANMODIFIER_KIND(List)
FRAMEWORK_PLANMODIFIER_KIND(Set)
FRAMEWORK_PLANMODIFIER_KIND(Map)
FRAMEWORK_PLANMODIFIER_KIND(Object)
#undef FRAMEWORK_PLANMODIFIER_KIND

// ---------------------------------------------------------------------------- stock modifiers

struct RequiresReplaceIfFuncResponse {
  diag::Diagnostics Diagnostics;
  bool RequiresReplace = false;
};
template <class I>
using RequiresReplaceIfFunc =
    std::function<void(const common::Context&, const typename I::RequestT&, RequiresReplaceIfFuncResponse*)>;

// Keeps the prior state's value when the plan would be unknown.
template <class I>
class UseStateForUnknownImpl : public I {
 public:
  std::string Description(const common::Context&) const override {
    return "Once set, the value of this attribute in state will not change.";
  }
  void Modify(const common::Context&, const typename I::RequestT& req, typename I::ResponseT* resp) const override {
    if (req.StateValue.IsNull()) return;
    if (!req.PlanValue.IsUnknown()) return;
    if (req.ConfigValue.IsUnknown()) return;
    resp->PlanValue = req.StateValue;
  }
  bool Skips(const RawValues& v) const override {
    return v.State.IsNull() || !v.Plan.IsUnknown() || v.Config.IsUnknown();
  }
};

// Replacement when the value changes on an existing resource and `fn` says so.
template <class I>
class RequiresReplaceIfImpl : public I {
 public:
  RequiresReplaceIfImpl(RequiresReplaceIfFunc<I> fn, std::string description, std::string markdown)
      : fn_(std::move(fn)), description_(std::move(description)), markdown_(std::move(markdown)) {}
  std::string Description(const common::Context&) const override { return description_; }
  std::string MarkdownDescription(const common::Context&) const override { return markdown_; }
  void Modify(const common::Context& ctx, const typename I::RequestT& req, typename I::ResponseT* resp) const override {
    if (req.State.Raw.IsNull()) return;  // creating
    if (req.Plan.Raw.IsNull()) return;   // destroying
    if (req.PlanValue.Equal(req.StateValue)) return;
    RequiresReplaceIfFuncResponse r;
    fn_(ctx, req, &r);
    resp->Diagnostics.Append(r.Diagnostics);
    resp->RequiresReplace = r.RequiresReplace;
  }
  // Equal values are equal framework values too; the framework's equality may hold for more.
  bool Skips(const RawValues& v) const override {
    return v.WholeState.IsNull() || v.WholePlan.IsNull() || v.Plan == v.State;
  }

 private:
  RequiresReplaceIfFunc<I> fn_;
  std::string description_, markdown_;
};

template <class I>
std::shared_ptr<const I> MakeUseStateForUnknown() {
  return std::make_shared<UseStateForUnknownImpl<I>>();
}
template <class I>
std::shared_ptr<const I> MakeRequiresReplace() {
  const char* d = "If the value of this attribute changes, Terraform will destroy and recreate the resource.";
  return std::make_shared<RequiresReplaceIfImpl<I>>([](const common::Context&, const typename I::RequestT&,
                                                       RequiresReplaceIfFuncResponse* r) { r->RequiresReplace = true; },
                                                    d, d);
}
template <class I>
std::shared_ptr<const I> MakeRequiresReplaceIfConfigured() {
  const char* d =
      "If the value of this attribute is configured and changes, Terraform will destroy and recreate the resource.";
  return std::make_shared<RequiresReplaceIfImpl<I>>(
      [](const common::Context&, const typename I::RequestT& req, RequiresReplaceIfFuncResponse* r) {
        if (!req.ConfigValue.IsNull()) r->RequiresReplace = true;
      },
      d, d);
}
template <class I>
std::shared_ptr<const I> MakeRequiresReplaceIf(RequiresReplaceIfFunc<I> fn, std::string description,
                                               std::string markdown) {
  return std::make_shared<RequiresReplaceIfImpl<I>>(std::move(fn), std::move(description), std::move(markdown));
}

}  // namespace framework::planmodifier
