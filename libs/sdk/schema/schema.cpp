/*
 * Supplies the defaults, zero values, set hashes and definition checks behind attribute schemas,
 * and keeps the provider data behind a lock. Set hashing is one recursion: an element is
 * serialised to text, descending through nested lists, maps, sets and resources, and the finished
 * text gives the hash code. Zero values feed that recursion, so an unset member of a resource and
 * a written zero produce the same text. The definition checks also recurse, and each level puts
 * its own name in front of the error on the way out.
 */
#include "libs/sdk/schema/schema.h"

#include <algorithm>
#include <cstdlib>

#include "libs/common/strings.h"
#include "libs/sdk/schema/core.h"

namespace sdk::schema {

namespace {
// One value for the whole process, shared by all providers in it; atomic, so a read on another
// thread is no data race.
std::atomic<StringKind> g_description_kind{StringKind::StringPlain};
}

void SetDescriptionKind(StringKind kind) { g_description_kind.store(kind); }
StringKind DescriptionKind() { return g_description_kind.load(); }

// Copies the schema, so later changes to `s` do not reach the element, while copies of this Elem
// share the one object. It is defined here because Schema is still incomplete where Elem is
// declared.
Elem::Elem(const Schema& s) : schema_(std::make_shared<const Schema>(s)) {}
Elem::Elem(const Resource& r) : resource_(std::make_shared<const Resource>(r)) {}

common::Result<Dyn> Schema::DefaultValue() const {
  // A plain Default wins and DefaultFunc is not called. Only nil counts as absent, so a Default of
  // false or 0 is used.
  if (!Default.IsNil()) return Default;
  if (DefaultFunc) return DefaultFunc();
  return Dyn();
}

SchemaSetFunc Schema::SetHash() const {
  // The schema's own function comes first, then one built from the element. With no element at all
  // the members hash as strings.
  if (Set) return Set;
  if (const Resource* r = Elem.resource()) return HashResource(*r);
  if (const schema::Schema* s = Elem.schema()) return HashSchema(*s);
  return HashSchema(schema::Schema{.Type = TypeString});
}

Dyn Schema::ZeroValue() const {
  switch (Type) {
    case TypeBool:
      return Dyn(false);
    case TypeInt:
      return Dyn(0);
    case TypeFloat:
      return Dyn(0.0);
    case TypeString:
      return Dyn(std::string());
    case TypeList:
      return Dyn(List{});
    case TypeMap:
      return Dyn(Map{});
    case TypeSet:
      // Even an empty set needs its hash function, since elements may be added to it later.
      return Dyn(schema::Set(SetHash()));
    default:
      return Dyn();
  }
}

SchemaMap Resource::SchemaWithId() const {
  SchemaMap m = Schema;
  // A resource that declares its own "id" keeps that definition.
  if (!m.count("id")) m["id"] = schema::Schema{.Type = TypeString, .Optional = true, .Computed = true};
  return m;
}

std::shared_ptr<ResourceImporter> ImportStatePassthroughContext() {
  auto imp = std::make_shared<ResourceImporter>();
  imp->StateContext = [](const common::Context&, ResourceData&, const Meta&) { return common::Status::Ok(); };
  return imp;
}

// ----------------------------------------------------------------------------------------- hashes

int64_t HashString(const Dyn& v) { return HashCodeString(v.AsString()); }

namespace {

void SerializeCollectionMember(std::string& buf, const Dyn& v, const Elem& elem) {
  if (const Resource* r = elem.resource()) {
    // The brackets mark where a nested resource begins and ends: one with `key` set to a becomes
    // `<key:a;>;`.
    buf += '<';
    SerializeResourceForHash(buf, v, *r);
    buf += ">;";
  } else if (const Schema* s = elem.schema()) {
    SerializeValueForHash(buf, v, *s);
  } else {
    SerializeValueForHash(buf, v, Schema{.Type = TypeString});
  }
}

void SerializeMapMember(std::string& buf, const Dyn& v) {
  // No schema reaches this function, so the value's own kind picks the format. Booleans are
  // spelled out here, unlike the 1 and 0 of a TypeBool attribute.
  switch (v.kind()) {
    case Dyn::Kind::Int:
      buf += std::to_string(v.AsInt());
      break;
    case Dyn::Kind::Float:
      buf += GoFormatFloat(v.AsFloat());
      break;
    case Dyn::Kind::Bool:
      buf += v.AsBool() ? "true" : "false";
      break;
    default:
      buf += v.AsString();
  }
}

}  // namespace

void SerializeValueForHash(std::string& buf, const Dyn& v, const Schema& s) {
  // Nil gives the same text as an empty string, a lone semicolon.
  if (v.IsNil()) {
    buf += ';';
    return;
  }
  switch (s.Type) {
    case TypeBool:
      buf += v.AsBool() ? '1' : '0';
      break;
    case TypeInt:
      buf += std::to_string(v.AsInt());
      break;
    case TypeFloat:
      buf += GoFormatFloat(v.AsFloat());
      break;
    case TypeString:
      buf += v.AsString();
      break;
    case TypeList:
      buf += '(';
      // Each member ends in its own semicolon, so the strings a and b give `(a;b;);`.
      for (const auto& e : v.AsList()) SerializeCollectionMember(buf, e, s.Elem);
      buf += ')';
      break;
    case TypeMap:
      buf += '[';
      for (const auto& [k, e] : v.AsMap()) {
        // A nil entry hashes like a missing key.
        if (e.IsNil()) continue;
        buf += k;
        buf += ':';
        SerializeMapMember(buf, e);
        buf += ';';
      }
      buf += ']';
      break;
    case TypeSet:
      buf += '{';
      for (const auto& e : v.AsList()) SerializeCollectionMember(buf, e, s.Elem);
      buf += '}';
      break;
    default:
      break;
  }
  buf += ';';
}

void SerializeResourceForHash(std::string& buf, const Dyn& v, const Resource& r) {
  static const Map kEmpty;
  // An element with nothing set (nil) hashes as one whose members all hold their zero values, and
  // an unset member as its zero value: null and zero are one value in the classic state model.
  const Map& m = v.IsNil() ? kEmpty : v.AsMap();
  for (const auto& [k, s] : r.Schema) {  // std::map: keys already sorted
    // Computed-only attributes are not known at plan time, so they do not take part.
    if (!(s.Required || s.Optional)) continue;
    buf += k;
    buf += ':';
    auto it = m.find(k);
    // The zero value is serialised by the same schema, so an unset int `n` gives `n:0;`, just as a
    // written 0 does.
    SerializeValueForHash(buf, it == m.end() || it->second.IsNil() ? s.ZeroValue() : it->second, s);
  }
}

SchemaSetFunc HashSchema(const Schema& s) {
  // The returned function owns a copy of the schema, so it can outlive `s`; copies of the function
  // share it.
  auto sp = std::make_shared<const Schema>(s);
  return [sp](const Dyn& v) {
    std::string buf;
    SerializeValueForHash(buf, v, *sp);
    return HashCodeString(buf);
  };
}

SchemaSetFunc HashResource(const Resource& r) {
  auto rp = std::make_shared<const Resource>(r);
  return [rp](const Dyn& v) {
    std::string buf;
    SerializeResourceForHash(buf, v, *rp);
    return HashCodeString(buf);
  };
}

SchemaDefaultFunc EnvDefaultFunc(std::string key, Dyn dv) {
  return [key = std::move(key), dv = std::move(dv)]() -> common::Result<Dyn> {
    // The variable is read each time the default is asked for, not when the schema is built. The
    // result is text whatever the attribute's type, so the caller has to convert it.
    if (const char* v = std::getenv(key.c_str()); v && *v) return Dyn(std::string(v));
    return dv;
  };
}

SchemaDefaultFunc MultiEnvDefaultFunc(std::vector<std::string> keys, Dyn dv) {
  return [keys = std::move(keys), dv = std::move(dv)]() -> common::Result<Dyn> {
    for (const auto& k : keys) {
      // The first key in the given order with a non-empty value wins.
      if (const char* v = std::getenv(k.c_str()); v && *v) return Dyn(std::string(v));
    }
    return dv;
  };
}

SchemaDefaultFunc EnvBoolDefaultFunc(std::string key, Dyn dv) {
  return [key = std::move(key), dv = std::move(dv)]() -> common::Result<Dyn> {
    if (const char* v = std::getenv(key.c_str())) {
      if (auto b = common::ParseBool(v)) return Dyn(*b);
    }
    return dv;
  };
}

common::Status InternalValidate(const SchemaMap& m, bool top_level) {
  for (const auto& [k, s] : m) {
    // `k` is a structured binding, so it is captured through an initialiser.
    auto fail = [&k = k](const std::string& why) { return common::Status(common::Error(k + ": " + why)); };
    if (s.Type == ValueType::TypeInvalid) return fail("Type must be set");
    if (!s.Required && !s.Optional && !s.Computed) return fail("One of optional, required, or computed must be set");
    if (s.Required && (s.Optional || s.Computed)) return fail("Required cannot be combined with Optional or Computed");
    if (!s.Default.IsNil() && (s.Required || s.Computed))
      return fail("Default cannot be set with Required or Computed");
    if (!s.Default.IsNil() && s.DefaultFunc) return fail("Default and DefaultFunc cannot both be set");
    bool computed_only = s.Computed && !s.Optional;
    if (computed_only &&
        (s.ForceNew || s.ValidateFunc || s.ValidateDiagFunc || s.DiffSuppressFunc || !s.ConflictsWith.empty() ||
         !s.ExactlyOneOf.empty() || !s.AtLeastOneOf.empty() || !s.RequiredWith.empty() || s.MaxItems || s.MinItems)) {
      return fail("a computed-only attribute cannot have ForceNew, validation, diff suppression or item limits");
    }
    if (s.ValidateFunc && s.ValidateDiagFunc) return fail("ValidateFunc and ValidateDiagFunc cannot both be set");
    if ((s.Type == TypeList || s.Type == TypeSet) && s.Elem.empty()) return fail("Elem must be set for lists and sets");
    if ((s.Type == TypeList || s.Type == TypeSet) && (s.ValidateFunc || s.ValidateDiagFunc)) {
      return fail("ValidateFunc and ValidateDiagFunc are not supported on lists or sets");
    }
    if (s.Type != TypeList && s.Type != TypeSet && (s.MaxItems || s.MinItems)) {
      return fail("MaxItems and MinItems are only supported on lists or sets");
    }
    // Only the top level reserves "id"; a nested block may use the name for an ordinary attribute.
    if (top_level && k == "id" && !s.Computed) return fail("id must be computed");
    if (const Resource* r = s.Elem.resource()) {
      // Each level adds its name, so `x: why` inside `block` comes back as `block.x: why`.
      if (auto st = InternalValidate(r->Schema, false); !st.ok()) return common::Error(k + "." + st.error().message());
    }
  }
  return common::Status::Ok();
}

common::Status Provider::InternalValidate() const {
  // The qualified name is needed, because inside this method the plain name finds the method
  // itself.
  if (auto st = schema::InternalValidate(Schema); !st.ok()) return common::Error("provider: " + st.error().message());
  for (const auto* m : {&ResourcesMap, &DataSourcesMap}) {
    for (const auto& [name, r] : *m) {
      if (!r) return common::Error(name + ": no resource");
      if (auto st = schema::InternalValidate(r->Schema); !st.ok())
        return common::Error(name + ": " + st.error().message());
    }
  }
  return common::Status::Ok();
}

Meta Provider::GetMeta() const {
  // The caller gets a copy made under the lock, so a handler keeps its data when SetMeta replaces
  // the stored one.
  std::lock_guard<std::mutex> lock(meta_store->mu);
  return meta_store->meta;
}

void Provider::SetMeta(Meta meta) {
  std::lock_guard<std::mutex> lock(meta_store->mu);
  meta_store->meta = std::move(meta);
}

}  // namespace sdk::schema
