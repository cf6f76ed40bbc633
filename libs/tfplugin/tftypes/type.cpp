/*
 * Builds Terraform type descriptions as shared read-only nodes, compares them, matches them
 * against places, and converts them to and from JSON. Each composite factory fills a fresh node,
 * deriving its hash and dynamic flag from its children, then hands it out as const, so copies of a
 * Type share one node; primitives share one node per kind. Comparison and usability checks walk
 * two such trees side by side, stopping early when both sides hold the same node. Writing JSON
 * recurses over the finished type, while reading parses the text into a JNode tree and rebuilds
 * the type through the same factories.
 */
#include <algorithm>
#include <functional>
#include <stdexcept>

#include "libs/tfplugin/tftypes/internal.h"
#include "libs/tfplugin/tftypes/tftypes.h"

namespace tfplugin::tftypes {

// The shared node behind a Type. It is filled in by a factory and must not change afterwards,
// since any number of Type copies may point at it and its hash and flag are computed only once.
struct Type::Rep {
  Kind kind = Kind::Dynamic;
  std::vector<Type> elems;  // list/set/map: the element type; tuple: the element types
  std::map<std::string, Type> attrs;
  // Takes part in Compare and the hash, but UsableAs ignores it.
  std::set<std::string> optional;
  // The attributes in name order, for lookups by string_view without building a std::string and
  // for access by position.
  std::vector<std::pair<const std::string*, const Type*>> index;
  // Worked out from the children at construction, so HasDynamic() needs no walk of the tree.
  bool has_dynamic = false;
  // Equal types must get equal hashes, because operator== treats differing hashes as proof that
  // the types differ.
  std::size_t hash = 0;
};

namespace {

using Rep = Type::Rep;

// The primitive types are never freed and every value of them holds one: their handles carry no
// reference count, so threads copying them do not all contend on one counter.
std::shared_ptr<const Rep> MakePrimitive(Type::Kind k) {
  auto* r = new Rep();
  r->kind = k;
  r->has_dynamic = k == Type::Kind::Dynamic;
  r->hash = std::hash<int>()(static_cast<int>(k) + 1);
  // The aliasing constructor pairs an empty owner with the raw pointer: get() returns r, but there
  // is no control block, so copying touches no counter and nothing ever deletes r.
  return std::shared_ptr<const Rep>(std::shared_ptr<const Rep>(), r);
}

// Valid only for the first four kinds. The array order must follow the enum, as the kind's number
// is the index: Number is 2 and picks the third entry. A composite kind would read past the end.
const std::shared_ptr<const Rep>& Primitive(Type::Kind k) {
  static const std::shared_ptr<const Rep> reps[] = {MakePrimitive(Type::Kind::Dynamic),
                                                    MakePrimitive(Type::Kind::String),
                                                    MakePrimitive(Type::Kind::Number), MakePrimitive(Type::Kind::Bool)};
  return reps[static_cast<int>(k)];
}

const Type& DynamicType() {
  // Held by pointer and never deleted, so references handed out by ElementType() stay valid even
  // while static objects are destroyed at exit.
  static const Type* t = new Type();
  return *t;
}

// These words are also the JSON spelling, and TypeFromJNode compares against the same ones as
// literals, so a change here needs the same change there.
const char* KindName(Type::Kind k) {
  switch (k) {
    case Type::Kind::Dynamic:
      return "dynamic";
    case Type::Kind::String:
      return "string";
    case Type::Kind::Number:
      return "number";
    case Type::Kind::Bool:
      return "bool";
    case Type::Kind::List:
      return "list";
    case Type::Kind::Set:
      return "set";
    case Type::Kind::Map:
      return "map";
    case Type::Kind::Object:
      return "object";
    case Type::Kind::Tuple:
      return "tuple";
  }
  return "?";
}

}  // namespace

Type::Type() : rep_(Primitive(Kind::Dynamic)) {}
Type Type::Dynamic() { return Type(); }
Type Type::String() { return Type(Primitive(Kind::String)); }
Type Type::Number() { return Type(Primitive(Kind::Number)); }
Type Type::Bool() { return Type(Primitive(Kind::Bool)); }

namespace {
// Returns a mutable node so the factory can fill it; wrapping it in a Type turns the pointer into
// one to const.
std::shared_ptr<Rep> NewComposite(Type::Kind k) {
  auto r = std::make_shared<Rep>();
  r->kind = k;
  return r;
}
std::size_t KindHash(Type::Kind k) { return std::hash<int>()(static_cast<int>(k) + 1); }
}  // namespace

Type Type::List(Type element) {
  auto r = NewComposite(Kind::List);
  r->has_dynamic = element.HasDynamic();
  r->hash = internal::HashCombine(KindHash(Kind::List), element.Hash());
  // The move comes last: it leaves `element` without a node, so calling HasDynamic() or Hash() on
  // it afterwards would dereference null.
  r->elems.push_back(std::move(element));
  return Type(std::move(r));
}

Type Type::Set(Type element) {
  auto r = NewComposite(Kind::Set);
  r->has_dynamic = element.HasDynamic();
  r->hash = internal::HashCombine(KindHash(Kind::Set), element.Hash());
  r->elems.push_back(std::move(element));
  return Type(std::move(r));
}

Type Type::Map(Type element) {
  auto r = NewComposite(Kind::Map);
  r->has_dynamic = element.HasDynamic();
  r->hash = internal::HashCombine(KindHash(Kind::Map), element.Hash());
  r->elems.push_back(std::move(element));
  return Type(std::move(r));
}

// The map iterates in name order, so the hash does not depend on the order in which the caller
// listed the attributes.
Type Type::Object(std::map<std::string, Type> attributes, std::set<std::string> optional) {
  auto r = NewComposite(Kind::Object);
  std::size_t h = KindHash(Kind::Object);
  for (const auto& [name, t] : attributes) {
    r->has_dynamic = r->has_dynamic || t.HasDynamic();
    h = internal::HashCombine(h, std::hash<std::string>()(name));
    h = internal::HashCombine(h, t.Hash());
  }
  for (const auto& name : optional) {
    if (!attributes.count(name)) {
      throw std::invalid_argument("optional attribute \"" + name + "\" is not an attribute of the object type");
    }
    // The + 1 keeps an optional mark from hashing like an attribute name. Mixing the marks in lets
    // operator== usually tell {a} from {a, optional a} without a full Compare.
    h = internal::HashCombine(h, std::hash<std::string>()(name) + 1);
  }
  r->hash = h;
  r->attrs = std::move(attributes);
  r->optional = std::move(optional);
  r->index.reserve(r->attrs.size());
  // Points into the node's own map, whose entries stay put because the map is never modified
  // again. Name order carries over from the map, and AttributeIndex's binary search relies on it.
  for (const auto& [name, t] : r->attrs) r->index.emplace_back(&name, &t);
  return Type(std::move(r));
}

// Order matters in the hash, as it does in Compare. An empty tuple is allowed and hashes to the
// bare kind hash.
Type Type::Tuple(std::vector<Type> elements) {
  auto r = NewComposite(Kind::Tuple);
  std::size_t h = KindHash(Kind::Tuple);
  for (const auto& t : elements) {
    r->has_dynamic = r->has_dynamic || t.HasDynamic();
    h = internal::HashCombine(h, t.Hash());
  }
  r->hash = h;
  r->elems = std::move(elements);
  return Type(std::move(r));
}

Type::Kind Type::kind() const { return rep_->kind; }
bool Type::IsPrimitive() const {
  return rep_->kind == Kind::String || rep_->kind == Kind::Number || rep_->kind == Kind::Bool;
}
bool Type::IsCollection() const {
  return rep_->kind == Kind::List || rep_->kind == Kind::Set || rep_->kind == Kind::Map;
}
bool Type::HasDynamic() const { return rep_->has_dynamic; }

const Type& Type::ElementType() const {
  // The list, set and map factories store exactly one element, so index 0 exists. Tuples use the
  // same vector but may be empty, and fall through to Dynamic.
  if (IsCollection()) return rep_->elems[0];
  return DynamicType();
}
const std::map<std::string, Type>& Type::AttributeTypes() const { return rep_->attrs; }
const std::set<std::string>& Type::OptionalAttributes() const { return rep_->optional; }
// The returned pointer refers into the shared node, so it is valid only while some Type still
// holds that node.
const Type* Type::AttributeType(std::string_view name) const {
  const std::size_t i = AttributeIndex(name);
  return i == npos ? nullptr : rep_->index[i].second;
}
std::size_t Type::AttributeCount() const { return rep_->index.size(); }
// Unchecked: `i` must be below AttributeCount(). The same holds for AttributeTypeAt.
const std::string& Type::AttributeName(std::size_t i) const { return *rep_->index[i].first; }
const Type& Type::AttributeTypeAt(std::size_t i) const { return *rep_->index[i].second; }
std::size_t Type::AttributeIndex(std::string_view name) const {
  const auto& index = rep_->index;
  auto it = std::lower_bound(index.begin(), index.end(), name,
                             [](const auto& entry, std::string_view n) { return std::string_view(*entry.first) < n; });
  // lower_bound stops at the first name not less than the wanted one, so a match must be
  // confirmed. With attributes a and c, looking up "b" stops at c, position 1, and gives npos.
  return it != index.end() && *it->first == name ? static_cast<std::size_t>(it - index.begin()) : npos;
}

const std::vector<Type>& Type::TupleElementTypes() const {
  static const std::vector<Type> empty;
  // Collections keep their element type in the same vector, so the kind check stops a list from
  // looking like a one-element tuple.
  return rep_->kind == Kind::Tuple ? rep_->elems : empty;
}

std::size_t Type::Hash() const { return rep_->hash; }

int Compare(const Type& a, const Type& b) {
  if (a.rep_ == b.rep_) return 0;
  const Rep& x = *a.rep_;
  const Rep& y = *b.rep_;
  // Kinds rank by their position in the enum, so reordering the enum changes how types sort.
  if (x.kind != y.kind) return x.kind < y.kind ? -1 : 1;
  switch (x.kind) {
    case Type::Kind::Dynamic:
    case Type::Kind::String:
    case Type::Kind::Number:
    case Type::Kind::Bool:
      return 0;
    case Type::Kind::List:
    case Type::Kind::Set:
    case Type::Kind::Map:
    case Type::Kind::Tuple: {
      // Lexicographic, with a shorter tuple before a longer one that starts with it: [string]
      // sorts before [string, bool]. Collections have one element each, so the size check never
      // decides for them.
      std::size_t n = std::min(x.elems.size(), y.elems.size());
      for (std::size_t i = 0; i < n; ++i) {
        if (int c = Compare(x.elems[i], y.elems[i])) return c;
      }
      if (x.elems.size() != y.elems.size()) return x.elems.size() < y.elems.size() ? -1 : 1;
      return 0;
    }
    case Type::Kind::Object: {
      auto i = x.attrs.begin();
      auto j = y.attrs.begin();
      for (; i != x.attrs.end() && j != y.attrs.end(); ++i, ++j) {
        // At each position the name decides before the type, so {a: string} sorts before {b: bool}
        // whatever the types are, while {a: number} sorts after {a: string}.
        if (int c = i->first.compare(j->first)) return c < 0 ? -1 : 1;
        if (int c = Compare(i->second, j->second)) return c;
      }
      // Here all shared positions were equal, so the object with attributes left over sorts last.
      if (i != x.attrs.end()) return 1;
      if (j != y.attrs.end()) return -1;
      // Optional marks break the tie last: two objects with the same attributes but different
      // marks are unequal.
      if (x.optional == y.optional) return 0;
      return x.optional < y.optional ? -1 : 1;
    }
  }
  return 0;
}

bool operator==(const Type& a, const Type& b) {
  if (a.rep_ == b.rep_) return true;
  // A differing hash settles inequality cheaply; an equal one may be a collision, so Compare still
  // has to confirm it.
  if (a.rep_->hash != b.rep_->hash) return false;
  return Compare(a, b) == 0;
}

// The test runs one way: list of string fits a place of list of dynamic, but list of dynamic does
// not fit list of string, because the inner kinds Dynamic and String differ.
bool Type::UsableAs(const Type& place) const {
  if (place.IsDynamic() || rep_ == place.rep_) return true;
  if (kind() != place.kind()) return false;
  switch (kind()) {
    case Kind::Dynamic:
    case Kind::String:
    case Kind::Number:
    case Kind::Bool:
      return true;
    case Kind::List:
    case Kind::Set:
    case Kind::Map:
      return rep_->elems[0].UsableAs(place.rep_->elems[0]);
    case Kind::Tuple: {
      if (rep_->elems.size() != place.rep_->elems.size()) return false;
      for (std::size_t i = 0; i < rep_->elems.size(); ++i) {
        if (!rep_->elems[i].UsableAs(place.rep_->elems[i])) return false;
      }
      return true;
    }
    case Kind::Object: {
      if (rep_->attrs.size() != place.rep_->attrs.size()) return false;
      // Both maps are sorted and equally long, so stepping them together pairs up equal names and
      // `j` cannot run past its end. The first differing name means the attribute sets differ.
      for (auto i = rep_->attrs.begin(), j = place.rep_->attrs.begin(); i != rep_->attrs.end(); ++i, ++j) {
        if (i->first != j->first || !i->second.UsableAs(j->second)) return false;
      }
      return true;
    }
  }
  return false;
}

std::string Type::ToJSON() const {
  std::string out;
  internal::AppendTypeJSON(out, *this);
  return out;
}

common::Result<Type> Type::FromJSON(std::string_view json) {
  auto node = internal::ParseJSON(json);
  if (!node.ok()) return common::Wrap("invalid type JSON", node.error());
  auto t = internal::TypeFromJNode(*node);
  if (!t.ok()) return common::Wrap("invalid type JSON", t.error());
  return t;
}

// Only collections spell out what they contain, as in "map of list of number"; objects and tuples
// give just their kind, even when nested.
std::string Type::FriendlyName() const {
  switch (kind()) {
    case Kind::List:
      return "list of " + ElementType().FriendlyName();
    case Kind::Set:
      return "set of " + ElementType().FriendlyName();
    case Kind::Map:
      return "map of " + ElementType().FriendlyName();
    default:
      return KindName(kind());
  }
}

std::ostream& operator<<(std::ostream& os, const Type& t) { return os << t.ToJSON(); }

namespace internal {

// Appends to the caller's buffer, so nested types build one string instead of joining temporaries.
void AppendTypeJSON(std::string& out, const Type& t) {
  switch (t.kind()) {
    case Type::Kind::Dynamic:
    case Type::Kind::String:
    case Type::Kind::Number:
    case Type::Kind::Bool:
      out += '"';
      out += KindName(t.kind());
      out += '"';
      return;
    case Type::Kind::List:
    case Type::Kind::Set:
    case Type::Kind::Map:
      out += "[\"";
      out += KindName(t.kind());
      out += "\",";
      AppendTypeJSON(out, t.ElementType());
      out += ']';
      return;
    case Type::Kind::Tuple: {
      out += "[\"tuple\",[";
      bool first = true;
      for (const auto& e : t.TupleElementTypes()) {
        if (!first) out += ',';
        first = false;
        AppendTypeJSON(out, e);
      }
      out += "]]";
      return;
    }
    case Type::Kind::Object: {
      out += "[\"object\",{";
      bool first = true;
      for (const auto& [name, at] : t.AttributeTypes()) {
        if (!first) out += ',';
        first = false;
        AppendJSONString(out, name);
        out += ':';
        AppendTypeJSON(out, at);
      }
      out += '}';
      // The third array item is written only when there are optional names; TypeFromJNode accepts
      // both forms.
      if (!t.OptionalAttributes().empty()) {
        out += ",[";
        // The attribute loop may have left this false, which would put a comma before the first
        // optional name.
        first = true;
        for (const auto& name : t.OptionalAttributes()) {
          if (!first) out += ',';
          first = false;
          AppendJSONString(out, name);
        }
        out += ']';
      }
      out += ']';
      return;
    }
  }
}

common::Result<Type> TypeFromJNode(const JNode& node, int depth) {
  using K = JNode::Kind;
  // Each nested type is read at depth + 1, so input nested too deeply ends in an error here
  // instead of exhausting the stack.
  if (depth > kMaxDepth) return common::Error("type nesting exceeds " + std::to_string(kMaxDepth) + " levels");
  if (node.kind == K::String) {
    if (node.text == "string") return Type::String();
    if (node.text == "number") return Type::Number();
    if (node.text == "bool") return Type::Bool();
    if (node.text == "dynamic") return Type::Dynamic();
    return common::Error("unsupported primitive type \"" + node.text + "\"");
  }
  if (node.kind != K::Array) {
    return common::Error(std::string("a type must be a string or an array, not ") + JSONKindName(node.kind));
  }
  // The emptiness test must come first, as items[0] does not exist in an empty array.
  if (node.items.empty() || node.items[0].kind != K::String) {
    return common::Error("a type array must start with the type kind string");
  }
  const std::string& kind = node.items[0].text;
  if (kind == "list" || kind == "set" || kind == "map") {
    if (node.items.size() != 2) return common::Error("\"" + kind + "\" type needs exactly one element type");
    auto elem = TypeFromJNode(node.items[1], depth + 1);
    if (!elem.ok()) return elem.error();
    if (kind == "list") return Type::List(std::move(*elem));
    if (kind == "set") return Type::Set(std::move(*elem));
    return Type::Map(std::move(*elem));
  }
  if (kind == "tuple") {
    // The element array is required but may be empty: ["tuple",[]] gives a tuple without elements.
    if (node.items.size() != 2 || node.items[1].kind != K::Array) {
      return common::Error("\"tuple\" type needs an array of element types");
    }
    std::vector<Type> elems;
    for (const auto& item : node.items[1].items) {
      auto e = TypeFromJNode(item, depth + 1);
      if (!e.ok()) return e.error();
      elems.push_back(std::move(*e));
    }
    return Type::Tuple(std::move(elems));
  }
  if (kind == "object") {
    if ((node.items.size() != 2 && node.items.size() != 3) || node.items[1].kind != K::Object) {
      return common::Error("\"object\" type needs an object of attribute types");
    }
    const JNode& attrs = node.items[1];
    std::map<std::string, Type> types;
    // keys and items run in parallel: keys[i] names the attribute whose type is items[i].
    for (std::size_t i = 0; i < attrs.keys.size(); ++i) {
      auto t = TypeFromJNode(attrs.items[i], depth + 1);
      if (!t.ok()) return common::Wrap("attribute \"" + attrs.keys[i] + "\"", t.error());
      // emplace leaves an existing entry alone, so without this check a repeated name would
      // silently keep its first type.
      if (!types.emplace(attrs.keys[i], std::move(*t)).second) {
        return common::Error("duplicate attribute \"" + attrs.keys[i] + "\" in object type");
      }
    }
    std::set<std::string> optional;
    if (node.items.size() == 3) {
      if (node.items[2].kind != K::Array)
        return common::Error("optional attributes of an object type must be an array");
      for (const auto& o : node.items[2].items) {
        if (o.kind != K::String) return common::Error("optional attribute names must be strings");
        // Checked before building the type because Type::Object throws on such a name, whereas bad
        // input must come back as an error.
        if (!types.count(o.text)) {
          return common::Error("optional attribute \"" + o.text + "\" is not an attribute of the object type");
        }
        // A name listed twice is accepted and kept once.
        optional.insert(o.text);
      }
    }
    return Type::Object(std::move(types), std::move(optional));
  }
  return common::Error("unsupported type kind \"" + kind + "\"");
}

}  // namespace internal
}  // namespace tfplugin::tftypes
