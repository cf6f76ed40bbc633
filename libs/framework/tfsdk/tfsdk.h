#pragma once
// Configuration, plan and state of one resource, data source or provider: the whole Terraform object
// and its framework type. Get/Set convert to and from models by attribute name.
#include "libs/framework/types/types.h"

namespace framework::tfsdk {

class Data {
 public:
  Data() = default;
  Data(attr::Type objectType, tfplugin::tftypes::Value raw) : Type(std::move(objectType)), Raw(std::move(raw)) {}

  attr::Type Type;               // the schema's object type
  tfplugin::tftypes::Value Raw;  // the whole object

  // Whole object into a model.
  template <class T>
  diag::Diagnostics Get(const common::Context& ctx, T* target) const {
    diag::Diagnostics d;
    reflect::Into(ctx, Type, Raw, target, path::Path(), {}, &d);
    return d;
  }
  // One attribute (any framework value, plain type or model) into `target`.
  template <class T>
  diag::Diagnostics GetAttribute(const common::Context& ctx, const path::Path& p, T* target) const {
    diag::Diagnostics d;
    attr::Type t;
    tfplugin::tftypes::Value v;
    if (!Locate(p, &t, &v, &d)) return d;
    reflect::Into(ctx, t, v, target, p, {}, &d);
    return d;
  }
  // The framework value at `p`.
  std::pair<attr::Value, diag::Diagnostics> ValueAtPath(const path::Path& p) const;

 protected:
  template <class T>
  diag::Diagnostics SetWhole(const common::Context& ctx, const T& src) {
    diag::Diagnostics d;
    auto v = reflect::From(ctx, src, Type, path::Path(), &d);
    if (!d.HasError()) Raw = std::move(v);
    return d;
  }
  template <class T>
  diag::Diagnostics SetAt(const common::Context& ctx, const path::Path& p, const T& src) {
    diag::Diagnostics d;
    attr::Type t = TypeAtPath(p, &d);
    if (d.HasError()) return d;
    auto v = reflect::From(ctx, src, t, p, &d);
    if (!d.HasError()) Replace(p, v, &d);
    return d;
  }

 private:
  bool Locate(const path::Path& p, attr::Type* t, tfplugin::tftypes::Value* v, diag::Diagnostics* d) const;
  attr::Type TypeAtPath(const path::Path& p, diag::Diagnostics* d) const;
  // Writes `v` at `p`, creating null parents on the way.
  void Replace(const path::Path& p, const tfplugin::tftypes::Value& v, diag::Diagnostics* d);
};

class Config : public Data {
 public:
  using Data::Data;
};

class Plan : public Data {
 public:
  using Data::Data;
  template <class T>
  diag::Diagnostics Set(const common::Context& ctx, const T& src) {
    return SetWhole(ctx, src);
  }
  template <class T>
  diag::Diagnostics SetAttribute(const common::Context& ctx, const path::Path& p, const T& src) {
    return SetAt(ctx, p, src);
  }
};

class State : public Data {
 public:
  using Data::Data;
  template <class T>
  diag::Diagnostics Set(const common::Context& ctx, const T& src) {
    return SetWhole(ctx, src);
  }
  template <class T>
  diag::Diagnostics SetAttribute(const common::Context& ctx, const path::Path& p, const T& src) {
    return SetAt(ctx, p, src);
  }
  // Marks the resource as gone: the state becomes null.
  void RemoveResource(const common::Context& ctx) { Raw = tfplugin::tftypes::Value::Null(Type.TerraformType()); }
};

}  // namespace framework::tfsdk
