/*
 * Computes default values through one typed interface. A caller passes the attribute's path to
 * Compute and reads the planned value and diagnostics from the response. The classes made by the
 * macro forward Compute to a hook named after their kind, which custom defaults override, while
 * StaticImpl overrides Compute itself and hands out a stored value.
 */
#pragma once
// Defaults: the value planned for an attribute that the configuration leaves null. Stock static
// defaults live in the <kind>default namespaces.
#include <memory>
#include <string>

#include "libs/framework/types/types.h"

namespace framework::defaults {

struct Request {
  path::Path Path;
};
template <class V>
struct Response {
  V PlanValue;
  diag::Diagnostics Diagnostics;
};

// ValueType is what lets StaticImpl work out the value and response types from the interface it is
// given.
template <class V>
class Typed {
 public:
  using ValueType = V;
  virtual ~Typed() = default;
  virtual std::string Description(const common::Context& ctx) const = 0;
  virtual std::string MarkdownDescription(const common::Context& ctx) const { return Description(ctx); }
  virtual void Compute(const common::Context& ctx, const Request& req, Response<V>* resp) const = 0;
};

// For Bool this makes BoolRequest, BoolResponse and a class Bool whose Compute calls DefaultBool.
// The hook has an empty body instead of being pure so that StaticImpl, which bypasses it, can
// still be instantiated; a class that overrides neither leaves the response as it came in.
// Description stays pure, so the kind classes remain abstract.
#define FRAMEWORK_DEFAULT_KIND(Kind)                                                                          \
  using Kind##Request = Request;                                                                              \
  using Kind##Response = Response<types::Kind>;                                                               \
  class Kind : public Typed<types::Kind> {                                                                    \
   public:                                                                                                    \
    virtual void Default##Kind(const common::Context& ctx, const Request& req, Kind##Response* resp) const {} \
    void Compute(const common::Context& ctx, const Request& req, Kind##Response* resp) const override {       \
      Default##Kind(ctx, req, resp);                                                                          \
    }                                                                                                         \
  };

FRAMEWORK_DEFAULT_KIND(String)
FRAMEWORK_DEFAULT_KIND(Bool)
FRAMEWORK_DEFAULT_KIND(Int64)
FRAMEWORK_DEFAULT_KIND(Float64)
FRAMEWORK_DEFAULT_KIND(Number)
FRAMEWORK_DEFAULT_KIND(List)
FRAMEWORK_DEFAULT_KIND(Set)
FRAMEWORK_DEFAULT_KIND(Map)
FRAMEWORK_DEFAULT_KIND(Object)
#undef FRAMEWORK_DEFAULT_KIND

template <class I>
class StaticImpl : public I {
 public:
  StaticImpl(typename I::ValueType v, std::string description)
      : v_(std::move(v)), description_(std::move(description)) {}
  std::string Description(const common::Context&) const override { return description_; }
  // Copies the value instead of moving it, since one const instance may be asked many times.
  // Diagnostics are left alone.
  void Compute(const common::Context&, const Request&, Response<typename I::ValueType>* resp) const override {
    resp->PlanValue = v_;
  }

 private:
  typename I::ValueType v_;
  std::string description_;
};

}  // namespace framework::defaults
