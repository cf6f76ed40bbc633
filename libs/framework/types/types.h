#pragma once
// Typed framework values and their conversion to and from plain C++ data (see reflect.h).
#include "libs/framework/reflect/reflect.h"
#include "libs/framework/types/values.h"

namespace framework::types {

template <class T>
diag::Diagnostics List::ElementsAs(const common::Context& ctx, T* target, bool allowUnhandled) const {
  diag::Diagnostics d;
  reflect::Into(ctx, type_, raw_, target, path::Path(), {allowUnhandled, allowUnhandled}, &d);
  return d;
}
template <class T>
diag::Diagnostics Set::ElementsAs(const common::Context& ctx, T* target, bool allowUnhandled) const {
  diag::Diagnostics d;
  reflect::Into(ctx, type_, raw_, target, path::Path(), {allowUnhandled, allowUnhandled}, &d);
  return d;
}
template <class T>
diag::Diagnostics Map::ElementsAs(const common::Context& ctx, T* target, bool allowUnhandled) const {
  diag::Diagnostics d;
  reflect::Into(ctx, type_, raw_, target, path::Path(), {allowUnhandled, allowUnhandled}, &d);
  return d;
}
template <class T>
diag::Diagnostics Object::As(const common::Context& ctx, T* target, ObjectAsOptions opts) const {
  diag::Diagnostics d;
  reflect::Into(ctx, type_, raw_, target, path::Path(), opts, &d);
  return d;
}

// Builds a list (set, map, object) of the given element type from plain data: a std::vector of
// framework values, plain values or models (a std::map for maps, a model for objects).
template <class T>
std::pair<List, diag::Diagnostics> ListValueFrom(const common::Context& ctx, attr::Type element, const T& src) {
  diag::Diagnostics d;
  attr::Type t = attr::ListOf(std::move(element));
  auto raw = reflect::From(ctx, src, t, path::Path(), &d);
  return {List(attr::Value{t, raw}), d};
}
template <class T>
std::pair<Set, diag::Diagnostics> SetValueFrom(const common::Context& ctx, attr::Type element, const T& src) {
  diag::Diagnostics d;
  attr::Type t = attr::SetOf(std::move(element));
  auto raw = reflect::From(ctx, src, t, path::Path(), &d);
  return {Set(attr::Value{t, raw}), d};
}
template <class T>
std::pair<Map, diag::Diagnostics> MapValueFrom(const common::Context& ctx, attr::Type element, const T& src) {
  diag::Diagnostics d;
  attr::Type t = attr::MapOf(std::move(element));
  auto raw = reflect::From(ctx, src, t, path::Path(), &d);
  return {Map(attr::Value{t, raw}), d};
}
template <class T>
std::pair<Object, diag::Diagnostics> ObjectValueFrom(const common::Context& ctx, AttrTypes attrTypes, const T& src) {
  diag::Diagnostics d;
  attr::Type t = attr::ObjectOf(std::move(attrTypes));
  auto raw = reflect::From(ctx, src, t, path::Path(), &d);
  return {Object(attr::Value{t, raw}), d};
}

}  // namespace framework::types
