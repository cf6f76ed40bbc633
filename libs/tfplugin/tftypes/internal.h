#pragma once
// Helpers shared by the implementation files; not part of the public API.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "libs/tfplugin/tftypes/tftypes.h"

namespace tfplugin::tftypes::internal {

// Nesting limit for decoded values and types: deeper input is refused instead of recursing further.
constexpr int kMaxDepth = 256;

// A parsed JSON document that keeps number literals as text (full precision).
struct JNode {
  enum class Kind { Null, Bool, Number, String, Array, Object };
  Kind kind = Kind::Null;
  bool boolean = false;
  std::string text;               // string value or number literal
  std::vector<JNode> items;       // array items, or object member values
  std::vector<std::string> keys;  // object member names (parallel to items)
};

common::Result<JNode> ParseJSON(std::string_view text);
// `text` decoded as `type` without a parsed document; nullopt for anything unusual or faulty (then
// decode through ParseJSON, which says what and where).
std::optional<Value> DecodeJSONDirect(std::string_view text, const Type& type, const JSONDecodeOptions& opts);
const char* JSONKindName(JNode::Kind k);

// Appends `s` as a JSON string literal (invalid UTF-8 is replaced).
void AppendJSONString(std::string& out, std::string_view s);

common::Result<Type> TypeFromJNode(const JNode& node, int depth = 0);
void AppendTypeJSON(std::string& out, const Type& t);

// Where a decoder is, for its error messages only: steps are views into the input, turned into an
// AttributePath only when something fails.
class DecodePath {
 public:
  void PushAttribute(std::string_view name) { steps_.push_back({PathStep::Kind::AttributeName, name, 0}); }
  void PushKey(std::string_view key) { steps_.push_back({PathStep::Kind::ElementKeyString, key, 0}); }
  void PushIndex(int64_t index) { steps_.push_back({PathStep::Kind::ElementKeyInt, {}, index}); }
  void Pop() { steps_.pop_back(); }
  common::Error Fail(const std::string& msg) const;

 private:
  struct Step {
    PathStep::Kind kind;
    std::string_view text;
    int64_t index;
  };
  std::vector<Step> steps_;
};

// An object value being decoded: one slot per attribute of its type, found by name first where the
// last one found ended (Terraform writes objects in name order, so a lookup is needed only for input
// in another order). Attributes never given become null.
class ObjectSlots {
 public:
  explicit ObjectSlots(const Type& object) : type_(object), n_(object.AttributeCount()) {
    values_.resize(n_);
    if (n_ > 64) seen_many_.resize(n_);
  }
  // The slot of attribute `name` and its type; npos when the type has no such attribute.
  std::size_t Find(std::string_view name) {
    if (next_ < n_ && type_.AttributeName(next_) == name) return next_++;
    const std::size_t i = type_.AttributeIndex(name);
    if (i != Type::npos) next_ = i + 1;
    return i;
  }
  const Type& TypeAt(std::size_t i) const { return type_.AttributeTypeAt(i); }
  // False when slot `i` was filled before (a duplicate name).
  bool Fill(std::size_t i, Value v) {
    if (n_ > 64) {
      if (seen_many_[i]) return false;
      seen_many_[i] = true;
    } else {
      const uint64_t bit = uint64_t{1} << i;
      if (seen_ & bit) return false;
      seen_ |= bit;
    }
    ++filled_;
    values_[i] = std::move(v);
    return true;
  }
  // The values in the type's order, with null for every attribute not filled.
  std::vector<Value> Take() {
    if (filled_ != n_) {
      for (std::size_t i = 0; i < n_; ++i) {
        const bool seen = n_ > 64 ? static_cast<bool>(seen_many_[i]) : ((seen_ >> i) & 1) != 0;
        if (!seen) values_[i] = Value::Null(type_.AttributeTypeAt(i));
      }
    }
    return std::move(values_);
  }

 private:
  const Type& type_;
  const std::size_t n_;
  std::size_t next_ = 0;
  std::size_t filled_ = 0;
  uint64_t seen_ = 0;
  std::vector<bool> seen_many_;
  std::vector<Value> values_;
};

// Inserts into a map being filled in key order, as Terraform writes objects and maps: at the end
// when `key` sorts after the last key, otherwise by lookup. False when `key` is already there.
template <class V>
bool EmplaceInOrder(std::map<std::string, V>& m, std::string_view key, V&& value) {
  if (m.empty() || m.rbegin()->first < key) {
    m.emplace_hint(m.end(), key, std::forward<V>(value));
    return true;
  }
  return m.emplace(key, std::forward<V>(value)).second;
}
// The same with a key of its own, moved into the map; left as it is when already there.
template <class V>
bool EmplaceInOrder(std::map<std::string, V>& m, std::string&& key, V&& value) {
  if (m.empty() || m.rbegin()->first < key) {
    m.emplace_hint(m.end(), std::move(key), std::forward<V>(value));
    return true;
  }
  return m.try_emplace(std::move(key), std::forward<V>(value)).second;
}

inline std::size_t HashCombine(std::size_t seed, std::size_t v) {
  return seed ^ (v + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

}  // namespace tfplugin::tftypes::internal

namespace tfplugin::tftypes {

// Non-throwing constructors used by the decoders, Transform and Convert.
struct ValueBuilder {
  // `type` is the list/set/map type itself (reusing it keeps type comparisons pointer-fast).
  static common::Result<Value> List(Type type, std::vector<Value> elements);
  static common::Result<Value> Set(Type type, std::vector<Value> elements);
  static common::Result<Value> Map(Type type, std::map<std::string, Value> elements);
  // `known_names`: every key is known to be an attribute of `type` (a decoder looked each up).
  static common::Result<Value> Object(Type type, std::map<std::string, Value> attributes, bool known_names = false);
  // One value per attribute of `type`, in its attribute order.
  static common::Result<Value> ObjectInOrder(Type type, std::vector<Value> values);
  static common::Result<Value> Tuple(Type type, std::vector<Value> elements);
};

}  // namespace tfplugin::tftypes
