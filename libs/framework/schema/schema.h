/*
 * Describes a schema in two forms: plain structs that are filled in by hand, and erased
 * definitions whose validators, modifiers and defaults are functions over raw values. Attribute
 * and Block join the two: each converts implicitly from a struct and holds a shared, constant
 * definition. The erase templates wrap a typed hook in a function that builds the typed request
 * from raw values, calls the hook and passes on its answer. Modifiers can be run one after another
 * on the same ModifyOut, each starting from the plan left by the one before.
 */
#pragma once
// Schemas of providers, resources and data sources: attributes (with validators, plan modifiers and
// defaults), nested attributes and blocks.
//
// Fields are meant for designated initializers and must be given in declaration order:
//   Description, MarkdownDescription, DeprecationMessage, Required, Optional, Computed, Sensitive,
//   ElementType / AttributeTypes / NestedObject / Attributes (+ Blocks), CustomType, Validators,
//   PlanModifiers, Default.
//
//   schema::Schema{
//       .Attributes = {
//           {"id", schema::StringAttribute{.Computed = true,
//                                          .PlanModifiers = {stringplanmodifier::UseStateForUnknown()}}},
//       },
//       .Blocks = {{"conn", schema::ListNestedBlock{.NestedObject = {...}}}},
//       .Version = 1,
//   };
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "libs/framework/defaults/defaults.h"
#include "libs/framework/planmodifier/planmodifier.h"
#include "libs/framework/validator/validator.h"

namespace framework::schema {

// ------------------------------------------------------------------ erased form used by the server

// Internal: what a schema compiles to for the server's passes (providerserver); resources and
// providers use the public schema below.
namespace detail {

// How a nested object is held: None means there is no nested object, Single is the object itself,
// and the rest are collections of it. Blocks are built with Single, List and Set only.
enum class Nesting { None, Single, List, Set, Map };

// The path of the value a pass is at, built only when a validator, modifier or diagnostic asks for
// it: most attributes of a plan never need theirs.
class PathAt {
 public:
  // Only the address is kept, so the path must outlive this object.
  explicit PathAt(const path::Path& whole) : whole_(&whole) {}
  // Borrows both arguments. A string literal passed as name would create a temporary that is gone
  // by the time a later statement calls Get.
  PathAt(const path::Path& parent, const std::string& name) : parent_(&parent), name_(&name) {}
  PathAt(const PathAt&) = delete;
  PathAt& operator=(const PathAt&) = delete;
  // Returns the whole path if one was given; otherwise appends the name to the parent on the first
  // call and reuses that result. The reference lasts no longer than this object or the borrowed
  // path. The first call writes built_ without a lock, so an instance belongs to one thread.
  const path::Path& Get() const {
    if (whole_) return *whole_;
    if (!built_) built_ = parent_->AtName(*name_);
    return *built_;
  }

 private:
  const path::Path* whole_ = nullptr;
  const path::Path* parent_ = nullptr;
  const std::string* name_ = nullptr;
  mutable std::optional<path::Path> built_;
};

using ErasedValidator = std::function<void(const common::Context&, const PathAt&, const tfplugin::tftypes::Value& value,
                                           const tfsdk::Config&, diag::Diagnostics*)>;
// A borrowed view of one value and its surroundings, to be used only during the call. Config and
// State are the values at Path; the Whole pointers lead to the complete objects. EraseModifier
// dereferences the pointers without a check, so the caller must set them all.
struct ModifyIn {
  const PathAt& Path;
  const tfplugin::tftypes::Value& Config;
  const tfplugin::tftypes::Value& State;
  const tfsdk::Config* WholeConfig;
  const tfsdk::Plan* WholePlan;
  const tfsdk::State* WholeState;
  const privatestate::ProviderData* PriorPrivate;
};
// Input as well as output: Plan must hold the value proposed so far when a modifier is called, and
// is then overwritten with its answer.
struct ModifyOut {
  tfplugin::tftypes::Value Plan;
  // Modifiers can only raise this flag; a later one cannot clear it.
  bool RequiresReplace = false;
  // This pointer and the next have no default, so whoever creates the struct must set both.
  privatestate::ProviderData* Private;
  diag::Diagnostics* Diagnostics;
};
using ErasedModifier = std::function<void(const common::Context&, const ModifyIn&, ModifyOut*)>;
using ErasedDefault =
    std::function<tfplugin::tftypes::Value(const common::Context&, const path::Path&, diag::Diagnostics*)>;

// Declared ahead because attribute and block definitions point to an object, which in turn holds
// attributes and blocks.
struct ObjectDef;

// One compiled attribute, in the same shape for every kind. The erased functions captured Type
// when they were made, so changing Type afterwards would leave them working with the old one.
struct AttributeDef {
  attr::Type Type;  // the value's type (list of object for list-nested attributes)
  std::string Description, MarkdownDescription, DeprecationMessage;
  bool Required = false, Optional = false, Computed = false, Sensitive = false;
  Nesting NestingMode = Nesting::None;
  // Set together with a NestingMode other than None, and null otherwise.
  std::shared_ptr<const ObjectDef> Nested;  // nested attributes
  bool ValidatesValue = true;               // the type's own ValidateValue may report something
  std::vector<ErasedValidator> Validators;
  std::vector<ErasedModifier> Modifiers;
  ErasedDefault Default;  // empty: no default
};

// One compiled block. Unlike an attribute it always has a nested object, and it has no flags or
// default.
struct BlockDef {
  attr::Type Type;
  std::string Description, MarkdownDescription, DeprecationMessage;
  Nesting NestingMode = Nesting::List;
  std::shared_ptr<const ObjectDef> Nested;
  std::vector<ErasedValidator> Validators;
  std::vector<ErasedModifier> Modifiers;
};

// One level of members: the root of a schema, the element of a nested collection, or the content
// of a single nested object. Type has a member for each name in the two maps.
struct ObjectDef {
  attr::Type Type;  // object type
  std::map<std::string, std::shared_ptr<const AttributeDef>> Attributes;
  std::map<std::string, std::shared_ptr<const BlockDef>> Blocks;
  std::vector<ErasedValidator> Validators;  // of the whole object (nested object validators)
  // Like Validators, filled only for elements of collections. The hooks of a single nested object
  // sit on its attribute or block, and the root has none.
  std::vector<ErasedModifier> Modifiers;
};

// Null or unknown values take the place's type; known values must fit it.
tfplugin::tftypes::Value ToPlace(const attr::Value& v, const tfplugin::tftypes::Type& place, const path::Path& p,
                                 diag::Diagnostics* d);

// Turns a typed validator into a function over raw values. The lambda shares ownership of v and
// copies t, so it can outlive the struct it came from. v must not be null.
template <class I>
ErasedValidator EraseValidator(std::shared_ptr<const I> v, attr::Type t) {
  return [v, t](const common::Context& ctx, const PathAt& at, const tfplugin::tftypes::Value& value,
                const tfsdk::Config& cfg, diag::Diagnostics* d) {
    // Asked first because it needs only the raw value: a skipped validator costs no path,
    // expression or typed request.
    if (v->Skips(value)) return;
    const path::Path& p = at.Get();
    typename I::RequestT req{p, p.AsExpression(), cfg, typename I::ValueType(attr::Value{t, value})};
    validator::Response resp;
    v->Validate(ctx, req, &resp);
    d->Append(resp.Diagnostics);
  };
}

// Turns a typed modifier into a function that updates ModifyOut in place. Like a validator, m must
// not be null and is kept alive by the lambda.
template <class I>
ErasedModifier EraseModifier(std::shared_ptr<const I> m, attr::Type t) {
  return [m, t](const common::Context& ctx, const ModifyIn& in, ModifyOut* out) {
    // Looks at out->Plan, so the decision takes into account what earlier modifiers did to the
    // value.
    if (m->Skips({in.Config, out->Plan, in.State, in.WholePlan->Raw, in.WholeState->Raw})) return;
    using V = typename I::ValueType;
    const path::Path& p = in.Path.Get();
    typename I::RequestT req{p,
                             p.AsExpression(),
                             *in.WholeConfig,
                             V(attr::Value{t, in.Config}),
                             *in.WholePlan,
                             V(attr::Value{t, out->Plan}),
                             *in.WholeState,
                             V(attr::Value{t, in.State}),
                             *in.PriorPrivate};
    // The response starts as "no change": the current plan, no replacement and the current private
    // data. A modifier that does nothing therefore leaves the plan as it was. Note that the
    // request carries the prior private data, while the response carries what earlier modifiers
    // may have altered.
    typename I::ResponseT resp{V(attr::Value{t, out->Plan}), false, *out->Private, {}};
    m->Modify(ctx, req, &resp);
    out->Diagnostics->Append(resp.Diagnostics);
    // Brings the answer back to the type the plan value already has. A null or unknown answer is
    // retyped; a known value that does not fit becomes an error and an unknown.
    out->Plan = ToPlace(resp.PlanValue.ToAttrValue(), out->Plan.Type(), p, out->Diagnostics);
    // If one modifier answers true and the next false, the result stays true.
    out->RequiresReplace = out->RequiresReplace || resp.RequiresReplace;
    *out->Private = resp.Private;
  };
}

// Turns a typed default into a function that computes the value anew on each call.
template <class I>
ErasedDefault EraseDefault(std::shared_ptr<const I> def, attr::Type t) {
  // Without this, a lambda around a null pointer would look like a default that exists. The empty
  // function can be tested as false.
  if (!def) return {};
  return [def, t](const common::Context& ctx, const path::Path& p, diag::Diagnostics* d) {
    defaults::Response<typename I::ValueType> resp;
    def->Compute(ctx, defaults::Request{p}, &resp);
    d->Append(resp.Diagnostics);
    // There is no existing value to take the type from here, so it comes from the attribute's
    // type.
    return ToPlace(resp.PlanValue.ToAttrValue(), t.TerraformType(), p, d);
  };
}

}  // namespace detail

// ------------------------------------------------------------------------------- public schema

struct StringAttribute;
// The kinds are only declared here, because the nested ones hold maps of Attribute and Block,
// whose constructors in turn name the kinds.
struct BoolAttribute;
struct Int64Attribute;
struct Float64Attribute;
struct NumberAttribute;
struct ListAttribute;
struct SetAttribute;
struct MapAttribute;
struct ObjectAttribute;
struct ListNestedAttribute;
struct SetNestedAttribute;
struct MapNestedAttribute;
struct SingleNestedAttribute;
struct ListNestedBlock;
struct SetNestedBlock;
struct SingleNestedBlock;

// Any attribute, as it sits in an attribute map.
class Attribute {
 public:
  // Being implicit, these let a map entry be written as a name and a kind struct. There is no
  // default constructor, so an Attributes map cannot be filled through operator[]; use an
  // initializer list or emplace.
  Attribute(const StringAttribute& a);        // NOLINT: implicit by design
  Attribute(const BoolAttribute& a);          // NOLINT
  Attribute(const Int64Attribute& a);         // NOLINT
  Attribute(const Float64Attribute& a);       // NOLINT
  Attribute(const NumberAttribute& a);        // NOLINT
  Attribute(const ListAttribute& a);          // NOLINT
  Attribute(const SetAttribute& a);           // NOLINT
  Attribute(const MapAttribute& a);           // NOLINT
  Attribute(const ObjectAttribute& a);        // NOLINT
  Attribute(const ListNestedAttribute& a);    // NOLINT
  Attribute(const SetNestedAttribute& a);     // NOLINT
  Attribute(const MapNestedAttribute& a);     // NOLINT
  Attribute(const SingleNestedAttribute& a);  // NOLINT

  // The type in effect: CustomType if one was given, otherwise the type of the kind.
  attr::Type GetType() const { return def_->Type; }
  bool IsRequired() const { return def_->Required; }
  bool IsOptional() const { return def_->Optional; }
  bool IsComputed() const { return def_->Computed; }
  bool IsSensitive() const { return def_->Sensitive; }
  const std::string& GetDescription() const { return def_->Description; }
  const std::string& GetMarkdownDescription() const { return def_->MarkdownDescription; }
  const std::string& GetDeprecationMessage() const { return def_->DeprecationMessage; }
  const std::shared_ptr<const detail::AttributeDef>& Def() const { return def_; }

 private:
  // Copying an Attribute copies only this pointer, so all copies share one definition, which is
  // const and stays as compiled.
  std::shared_ptr<const detail::AttributeDef> def_{};
};

// Any block, as it sits in a block map. Like Attribute, it is compiled on construction, so later
// changes to the fields of the source struct do not reach it.
class Block {
 public:
  Block(const ListNestedBlock& b);    // NOLINT: implicit by design
  Block(const SetNestedBlock& b);     // NOLINT
  Block(const SingleNestedBlock& b);  // NOLINT

  // List or set of the element object type, or the object type of a single block.
  attr::Type Type() const { return def_->Type; }
  const std::string& GetDescription() const { return def_->Description; }
  const std::string& GetMarkdownDescription() const { return def_->MarkdownDescription; }
  const std::string& GetDeprecationMessage() const { return def_->DeprecationMessage; }
  const std::shared_ptr<const detail::BlockDef>& Def() const { return def_; }

 private:
  std::shared_ptr<const detail::BlockDef> def_{};
};

using Attributes = std::map<std::string, Attribute>;
using Blocks = std::map<std::string, Block>;
using ObjectValidators = std::vector<std::shared_ptr<const validator::Object>>;
using ObjectPlanModifiers = std::vector<std::shared_ptr<const planmodifier::Object>>;

// The element of a list, set or map nested attribute. Hooks given here receive one object, while
// those on the enclosing attribute receive the whole collection.
struct NestedAttributeObject {
  // The member has the same name as the alias and hides it inside the struct, hence the schema::
  // in front.
  schema::Attributes Attributes{};
  ObjectValidators Validators{};
  ObjectPlanModifiers PlanModifiers{};
  attr::Type Type() const;
};

// The element of a list or set block. It can hold further blocks, so blocks nest to more than one
// level, which nested attributes do only through attributes.
struct NestedBlockObject {
  schema::Attributes Attributes{};
  schema::Blocks Blocks{};
  ObjectValidators Validators{};
  ObjectPlanModifiers PlanModifiers{};
  attr::Type Type() const;
};

// The fields each attribute kind starts with. A base class would not serve here: designated
// initializers cannot name inherited members.
#define FRAMEWORK_ATTRIBUTE_COMMON                           \
  std::string Description{}, MarkdownDescription{};          \
  std::string DeprecationMessage{};                          \
  bool Required = false, Optional = false, Computed = false; \
  bool Sensitive = false;

// Kind selects the matching interfaces: String gives validator::String, planmodifier::String and
// defaults::String. It is expanded after a kind's own fields, which puts these last in the order
// of initializers.
#define FRAMEWORK_ATTRIBUTE_HOOKS(Kind)                                   \
  std::optional<attr::Type> CustomType{};                                 \
  std::vector<std::shared_ptr<const validator::Kind>> Validators{};       \
  std::vector<std::shared_ptr<const planmodifier::Kind>> PlanModifiers{}; \
  std::shared_ptr<const defaults::Kind> Default{};

// The scalar kinds have no type field, since the Attribute constructor supplies the type.
struct StringAttribute {
  FRAMEWORK_ATTRIBUTE_COMMON
  FRAMEWORK_ATTRIBUTE_HOOKS(String)
};
struct BoolAttribute {
  FRAMEWORK_ATTRIBUTE_COMMON
  FRAMEWORK_ATTRIBUTE_HOOKS(Bool)
};
struct Int64Attribute {
  FRAMEWORK_ATTRIBUTE_COMMON
  FRAMEWORK_ATTRIBUTE_HOOKS(Int64)
};
struct Float64Attribute {
  FRAMEWORK_ATTRIBUTE_COMMON
  FRAMEWORK_ATTRIBUTE_HOOKS(Float64)
};
struct NumberAttribute {
  FRAMEWORK_ATTRIBUTE_COMMON
  FRAMEWORK_ATTRIBUTE_HOOKS(Number)
};
// ElementType has to be given for lists, sets and maps, as the Attribute constructor wraps it into
// the collection type. The hooks receive the whole collection.
struct ListAttribute {
  FRAMEWORK_ATTRIBUTE_COMMON
  attr::Type ElementType{};
  FRAMEWORK_ATTRIBUTE_HOOKS(List)
};
struct SetAttribute {
  FRAMEWORK_ATTRIBUTE_COMMON
  attr::Type ElementType{};
  FRAMEWORK_ATTRIBUTE_HOOKS(Set)
};
struct MapAttribute {
  FRAMEWORK_ATTRIBUTE_COMMON
  attr::Type ElementType{};
  FRAMEWORK_ATTRIBUTE_HOOKS(Map)
};
// Members are given as bare types, so they have no flags, hooks or descriptions of their own.
// SingleNestedAttribute gives each member a full Attribute instead.
struct ObjectAttribute {
  FRAMEWORK_ATTRIBUTE_COMMON
  std::map<std::string, attr::Type> AttributeTypes{};
  FRAMEWORK_ATTRIBUTE_HOOKS(Object)
};
struct ListNestedAttribute {
  FRAMEWORK_ATTRIBUTE_COMMON
  NestedAttributeObject NestedObject{};
  FRAMEWORK_ATTRIBUTE_HOOKS(List)
};
struct SetNestedAttribute {
  FRAMEWORK_ATTRIBUTE_COMMON
  NestedAttributeObject NestedObject{};
  FRAMEWORK_ATTRIBUTE_HOOKS(Set)
};
struct MapNestedAttribute {
  FRAMEWORK_ATTRIBUTE_COMMON
  NestedAttributeObject NestedObject{};
  FRAMEWORK_ATTRIBUTE_HOOKS(Map)
};
// Attributes sit directly in the struct, with no NestedObject between, and the Object hooks
// receive the one object.
struct SingleNestedAttribute {
  FRAMEWORK_ATTRIBUTE_COMMON
  schema::Attributes Attributes{};
  FRAMEWORK_ATTRIBUTE_HOOKS(Object)
};

#undef FRAMEWORK_ATTRIBUTE_COMMON
#undef FRAMEWORK_ATTRIBUTE_HOOKS

// Written without the macros because blocks take no flags, custom type or default.
struct ListNestedBlock {
  std::string Description{}, MarkdownDescription{};
  std::string DeprecationMessage{};
  NestedBlockObject NestedObject{};
  std::vector<std::shared_ptr<const validator::List>> Validators{};
  std::vector<std::shared_ptr<const planmodifier::List>> PlanModifiers{};
};
struct SetNestedBlock {
  std::string Description{}, MarkdownDescription{};
  std::string DeprecationMessage{};
  NestedBlockObject NestedObject{};
  std::vector<std::shared_ptr<const validator::Set>> Validators{};
  std::vector<std::shared_ptr<const planmodifier::Set>> PlanModifiers{};
};
// The content sits directly in the block, so there is one set of hooks, typed to the object.
struct SingleNestedBlock {
  std::string Description{}, MarkdownDescription{};
  std::string DeprecationMessage{};
  schema::Attributes Attributes{};
  schema::Blocks Blocks{};
  ObjectValidators Validators{};
  ObjectPlanModifiers PlanModifiers{};
};

// The root of a schema. It compiles to an object as nested levels do, but has no validators or
// modifiers for the object as a whole.
struct Schema {
  std::string Description{}, MarkdownDescription{};
  std::string DeprecationMessage{};
  schema::Attributes Attributes{};
  schema::Blocks Blocks{};
  // The number that the keys of UpgradeState refer to. Def does not carry it, so it must be read
  // from here.
  int64_t Version = 0;

  // The object type of the whole configuration or state.
  attr::Type Type() const;
  // Builds a new object on each call, and Type goes through it too, so keep the pointer if it is
  // needed repeatedly.
  std::shared_ptr<const detail::ObjectDef> Def() const;
};

}  // namespace framework::schema
