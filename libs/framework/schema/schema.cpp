/*
 * Compiles the public schema structs into the type-erased definitions used by the server's passes.
 * An Attribute or Block builds its definition in its constructor, so nested objects are compiled
 * from the inside out: BuildObject gathers finished child definitions and their types into an
 * object type, and Nested or MakeBlock wraps it as the nesting asks. Validators, modifiers and
 * defaults are bound to the resulting type when they are erased, so that type must be settled
 * first.
 */
#include "libs/framework/schema/schema.h"

namespace framework::schema {

namespace tft = tfplugin::tftypes;

using detail::AttributeDef;
using detail::BlockDef;
using detail::EraseDefault;
using detail::EraseModifier;
using detail::EraseValidator;
using detail::Nesting;
using detail::ObjectDef;

// Null and unknown are rebuilt with the place's type, since they carry no data that could
// mismatch. A known value keeps its own type if UsableAs accepts it; otherwise an error is added
// at p and an unknown of the expected type is returned, so the caller still has a value that fits.
tft::Value detail::ToPlace(const attr::Value& v, const tft::Type& place, const path::Path& p, diag::Diagnostics* d) {
  if (v.Raw.IsNull()) return tft::Value::Null(place);
  if (v.Raw.IsUnknown()) return tft::Value::Unknown(place);
  if (!v.Raw.Type().UsableAs(place)) {
    d->AddAttributeError(
        p, "Value Conversion Error",
        "An unexpected error was encountered while using a value: expected " + place.FriendlyName() + ", got " +
            v.Raw.Type().FriendlyName() +
            ". This is always an error in the provider. Please report this to the provider developer.");
    return tft::Value::Unknown(place);
  }
  return v.Raw;
}

namespace {

// Fills what all attribute kinds share. CustomType, when set, replaces the kind's own type t. The
// code below must read d->Type and not t, which may have been moved from.
template <class A>
std::shared_ptr<AttributeDef> Common(const A& a, attr::Type t) {
  auto d = std::make_shared<AttributeDef>();
  d->Type = a.CustomType ? *a.CustomType : std::move(t);
  d->Description = a.Description;
  d->MarkdownDescription = a.MarkdownDescription;
  d->DeprecationMessage = a.DeprecationMessage;
  d->Required = a.Required;
  d->Optional = a.Optional;
  d->Computed = a.Computed;
  d->Sensitive = a.Sensitive;
  // Asked of the type in effect, custom type included, and stored so that it is worked out once
  // per definition.
  d->ValidatesValue = attr::ValidatesValues(d->Type);
  for (const auto& v : a.Validators) d->Validators.push_back(EraseValidator(v, d->Type));
  for (const auto& m : a.PlanModifiers) d->Modifiers.push_back(EraseModifier(m, d->Type));
  d->Default = EraseDefault(a.Default, d->Type);
  return d;
}

// Attributes and blocks go into one type map because both are members of the same object value. A
// name should appear in only one of them: emplace keeps the first entry, which is the attribute's.
std::shared_ptr<const ObjectDef> BuildObject(const Attributes& attrs, const Blocks& blocks,
                                             const ObjectValidators& validators, const ObjectPlanModifiers& modifiers) {
  auto o = std::make_shared<ObjectDef>();
  std::map<std::string, attr::Type> types;
  for (const auto& [name, a] : attrs) {
    o->Attributes.emplace(name, a.Def());
    types.emplace(name, a.Def()->Type);
  }
  for (const auto& [name, b] : blocks) {
    o->Blocks.emplace(name, b.Def());
    types.emplace(name, b.Def()->Type);
  }
  o->Type = attr::ObjectOf(std::move(types));
  // The hooks capture the object type, so this has to follow the ObjectOf call above.
  for (const auto& v : validators) o->Validators.push_back(EraseValidator(v, o->Type));
  for (const auto& m : modifiers) o->Modifiers.push_back(EraseModifier(m, o->Type));
  return o;
}

// Wraps the element's object type by nesting mode; Single uses the object type as it is. The type
// is read from obj before obj is moved into the definition.
template <class A>
std::shared_ptr<const AttributeDef> Nested(const A& a, Nesting n, std::shared_ptr<const ObjectDef> obj) {
  attr::Type t = n == Nesting::List  ? attr::ListOf(obj->Type)
                 : n == Nesting::Set ? attr::SetOf(obj->Type)
                 : n == Nesting::Map ? attr::MapOf(obj->Type)
                                     : obj->Type;
  // Goes through Common, so a CustomType replaces the wrapped type here too, while Nested still
  // describes the members.
  auto d = Common(a, t);
  d->NestingMode = n;
  d->Nested = std::move(obj);
  return d;
}

// Blocks have no flags, custom type or default, so this does not use Common. A mode other than
// List or Set gives the bare object type.
template <class B>
std::shared_ptr<const BlockDef> MakeBlock(const B& b, Nesting n, std::shared_ptr<const ObjectDef> obj) {
  auto d = std::make_shared<BlockDef>();
  d->Type = n == Nesting::List ? attr::ListOf(obj->Type) : n == Nesting::Set ? attr::SetOf(obj->Type) : obj->Type;
  d->Description = b.Description;
  d->MarkdownDescription = b.MarkdownDescription;
  d->DeprecationMessage = b.DeprecationMessage;
  d->NestingMode = n;
  d->Nested = std::move(obj);
  for (const auto& v : b.Validators) d->Validators.push_back(EraseValidator(v, d->Type));
  for (const auto& m : b.PlanModifiers) d->Modifiers.push_back(EraseModifier(m, d->Type));
  return d;
}

}  // namespace

// The constructors for kinds without nested attributes differ only in the type they hand to
// Common.
Attribute::Attribute(const StringAttribute& a) : def_(Common(a, attr::StringType())) {}
Attribute::Attribute(const BoolAttribute& a) : def_(Common(a, attr::BoolType())) {}
Attribute::Attribute(const Int64Attribute& a) : def_(Common(a, attr::Int64Type())) {}
Attribute::Attribute(const Float64Attribute& a) : def_(Common(a, attr::Float64Type())) {}
Attribute::Attribute(const NumberAttribute& a) : def_(Common(a, attr::NumberType())) {}
Attribute::Attribute(const ListAttribute& a) : def_(Common(a, attr::ListOf(a.ElementType))) {}
Attribute::Attribute(const SetAttribute& a) : def_(Common(a, attr::SetOf(a.ElementType))) {}
Attribute::Attribute(const MapAttribute& a) : def_(Common(a, attr::MapOf(a.ElementType))) {}
Attribute::Attribute(const ObjectAttribute& a) : def_(Common(a, attr::ObjectOf(a.AttributeTypes))) {}
// Nested attributes cannot contain blocks, hence the empty second argument.
Attribute::Attribute(const ListNestedAttribute& a)
    : def_(Nested(
          a, Nesting::List,
          BuildObject(a.NestedObject.Attributes, {}, a.NestedObject.Validators, a.NestedObject.PlanModifiers))) {}
Attribute::Attribute(const SetNestedAttribute& a)
    : def_(Nested(
          a, Nesting::Set,
          BuildObject(a.NestedObject.Attributes, {}, a.NestedObject.Validators, a.NestedObject.PlanModifiers))) {}
Attribute::Attribute(const MapNestedAttribute& a)
    : def_(Nested(
          a, Nesting::Map,
          BuildObject(a.NestedObject.Attributes, {}, a.NestedObject.Validators, a.NestedObject.PlanModifiers))) {}
// With no separate element, the validators and modifiers belong to the attribute itself. Common
// takes them from a, and the object gets none.
Attribute::Attribute(const SingleNestedAttribute& a)
    : def_(Nested(a, Nesting::Single, BuildObject(a.Attributes, {}, {}, {}))) {}

Block::Block(const ListNestedBlock& b)
    : def_(MakeBlock(b, Nesting::List,
                     BuildObject(b.NestedObject.Attributes, b.NestedObject.Blocks, b.NestedObject.Validators,
                                 b.NestedObject.PlanModifiers))) {}
Block::Block(const SetNestedBlock& b)
    : def_(MakeBlock(b, Nesting::Set,
                     BuildObject(b.NestedObject.Attributes, b.NestedObject.Blocks, b.NestedObject.Validators,
                                 b.NestedObject.PlanModifiers))) {}
// As with the single nested attribute, MakeBlock takes the hooks from b, so passing them to
// BuildObject as well would register them twice.
Block::Block(const SingleNestedBlock& b)
    : def_(MakeBlock(b, Nesting::Single, BuildObject(b.Attributes, b.Blocks, {}, {}))) {}

// Hooks do not affect an object's type, so they are left out.
attr::Type NestedAttributeObject::Type() const { return BuildObject(Attributes, {}, {}, {})->Type; }
attr::Type NestedBlockObject::Type() const { return BuildObject(Attributes, Blocks, {}, {})->Type; }

attr::Type Schema::Type() const { return Def()->Type; }
// Builds a new root object on each call, but the child definitions are shared with the attributes
// and blocks, not compiled again.
std::shared_ptr<const ObjectDef> Schema::Def() const { return BuildObject(Attributes, Blocks, {}, {}); }

}  // namespace framework::schema
