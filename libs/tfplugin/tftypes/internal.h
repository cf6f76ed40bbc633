#pragma once
// Helpers shared by the implementation files; not part of the public API.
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
  std::string text;                // string value or number literal
  std::vector<JNode> items;        // array items, or object member values
  std::vector<std::string> keys;   // object member names (parallel to items)
};

common::Result<JNode> ParseJSON(std::string_view text);
const char* JSONKindName(JNode::Kind k);

// Appends `s` as a JSON string literal (invalid UTF-8 is replaced).
void AppendJSONString(std::string& out, std::string_view s);

common::Result<Type> TypeFromJNode(const JNode& node, int depth = 0);
void AppendTypeJSON(std::string& out, const Type& t);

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
  static common::Result<Value> Object(Type type, std::map<std::string, Value> attributes);
  static common::Result<Value> Tuple(Type type, std::vector<Value> elements);
};

}  // namespace tfplugin::tftypes
