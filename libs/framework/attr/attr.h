#pragma once
// Framework attribute types and values. A framework value is a Terraform value together with the
// framework type of its place, so custom types (normalized JSON, durations, ...) keep their identity
// while everything underneath stays a tftypes value.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "libs/common/context.h"
#include "libs/tfplugin/tftypes/tftypes.h"

namespace framework::diag {
class Diagnostics;
}
namespace framework::path {
class Path;
}

namespace framework::attr {

enum class TypeKind { String, Bool, Int64, Float64, Number, List, Set, Map, Object, Dynamic };

class Type;

// Implementation of a type. Custom types derive from one of the stock implementations below and
// override String/Equal plus the hooks they need.
class TypeImpl {
 public:
  virtual ~TypeImpl() = default;
  virtual TypeKind Kind() const = 0;
  virtual tfplugin::tftypes::Type TerraformType() const = 0;
  // Display name, e.g. "types.StringType" or "types.ListType[types.StringType]".
  virtual std::string String() const = 0;
  virtual bool Equal(const TypeImpl& other) const;
  virtual const Type* ElementType() const { return nullptr; }
  virtual const std::map<std::string, Type>* AttributeTypes() const { return nullptr; }
  // Why a known Terraform value cannot be held by this type (e.g. 1.5 for Int64); nullopt when fine.
  virtual std::optional<std::string> CheckValue(const tfplugin::tftypes::Value& v) const;

  // Validation of the value itself, run while the configuration is validated.
  virtual void ValidateValue(const common::Context& ctx, const tfplugin::tftypes::Value& value, const path::Path& at,
                             diag::Diagnostics* diags) const {}
  // Semantic equality: when `proposed` means the same as `prior`, the framework keeps `prior`.
  virtual bool HasSemanticEquals() const { return false; }
  virtual bool SemanticEquals(const common::Context& ctx, const tfplugin::tftypes::Value& prior,
                              const tfplugin::tftypes::Value& proposed, diag::Diagnostics* diags) const {
    return false;
  }
};

// A type: a cheap handle on an immutable implementation.
class Type {
 public:
  Type();  // dynamic
  explicit Type(std::shared_ptr<const TypeImpl> impl) : impl_(std::move(impl)) {}

  TypeKind Kind() const { return impl_->Kind(); }
  tfplugin::tftypes::Type TerraformType() const { return impl_->TerraformType(); }
  std::string String() const { return impl_->String(); }
  // Element type of a list, set or map (dynamic otherwise).
  Type ElementType() const;
  // Attribute types of an object (empty otherwise).
  const std::map<std::string, Type>& AttributeTypes() const;
  bool Equal(const Type& other) const { return impl_->Equal(*other.impl_); }
  const TypeImpl& Impl() const { return *impl_; }
  template <class T>
  const T* As() const {
    return dynamic_cast<const T*>(impl_.get());
  }

  friend bool operator==(const Type& a, const Type& b) { return a.Equal(b); }
  friend bool operator!=(const Type& a, const Type& b) { return !a.Equal(b); }

 private:
  std::shared_ptr<const TypeImpl> impl_;
};

// Stock implementations (custom types derive from these).
class PrimitiveTypeImpl : public TypeImpl {
 public:
  explicit PrimitiveTypeImpl(TypeKind kind) : kind_(kind) {}
  TypeKind Kind() const override { return kind_; }
  tfplugin::tftypes::Type TerraformType() const override;
  std::string String() const override;
  std::optional<std::string> CheckValue(const tfplugin::tftypes::Value& v) const override;

 private:
  TypeKind kind_;
};

class StringTypeImpl : public PrimitiveTypeImpl {
 public:
  StringTypeImpl() : PrimitiveTypeImpl(TypeKind::String) {}
};

// Composite types build their Terraform type once: every request decodes and checks values against
// it, and values decoded with the same type share it (equal at a pointer comparison).
class CollectionTypeImpl : public TypeImpl {
 public:
  CollectionTypeImpl(TypeKind kind, Type element);
  TypeKind Kind() const override { return kind_; }
  tfplugin::tftypes::Type TerraformType() const override { return terraform_; }
  std::string String() const override;
  bool Equal(const TypeImpl& other) const override;
  const Type* ElementType() const override { return &element_; }

 private:
  TypeKind kind_;
  Type element_;
  tfplugin::tftypes::Type terraform_;
};

class ObjectTypeImpl : public TypeImpl {
 public:
  explicit ObjectTypeImpl(std::map<std::string, Type> attrs);
  TypeKind Kind() const override { return TypeKind::Object; }
  tfplugin::tftypes::Type TerraformType() const override { return terraform_; }
  std::string String() const override;
  bool Equal(const TypeImpl& other) const override;
  const std::map<std::string, Type>* AttributeTypes() const override { return &attrs_; }

 private:
  std::map<std::string, Type> attrs_;
  tfplugin::tftypes::Type terraform_;
};

// Built-in types.
Type StringType();
Type BoolType();
Type Int64Type();
Type Float64Type();
Type NumberType();
Type DynamicType();
Type ListOf(Type element);
Type SetOf(Type element);
Type MapOf(Type element);
Type ObjectOf(std::map<std::string, Type> attributes);

// The framework type that plainly mirrors a Terraform type (no custom types).
Type FromTerraformType(const tfplugin::tftypes::Type& t);

// False when `t` is one of the stock implementations above, whose ValidateValue reports nothing.
bool ValidatesValues(const Type& t);

// A framework value: the Terraform value and the framework type of its place.
struct Value {
  attr::Type Type;
  tfplugin::tftypes::Value Raw;

  bool IsNull() const { return Raw.IsNull(); }
  bool IsUnknown() const { return Raw.IsUnknown(); }
  bool Equal(const Value& o) const { return Type == o.Type && Raw == o.Raw; }
  std::string String() const { return Raw.DebugString(); }
  // The typed view, e.g. v.As<types::String>().
  template <class V>
  V As() const {
    return V(*this);
  }
};

}  // namespace framework::attr
