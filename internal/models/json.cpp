#include "internal/models/json.h"

#include <cmath>

namespace models {
namespace {

using nlohmann::json;

// Integers of a free value become doubles, in place: a free value holds numbers as every reader
// of decoded JSON sees them.
void IntegersToDoubles(json& v) {
  switch (v.type()) {
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
      // The parser reads a plain 0 as unsigned; a signed integer zero was written "-0".
      v = v.type() == json::value_t::number_integer && v.get<int64_t>() == 0 ? -0.0 : v.get<double>();
      return;
    case json::value_t::array:
    case json::value_t::object:
      for (auto& e : v) IntegersToDoubles(e);
      return;
    default:
      return;
  }
}

// "-0" read into an exact free value: negative zero, written back as it came.
void SignedZerosToDoubles(json& v) {
  if (v.type() == json::value_t::number_integer) {
    if (v.get<int64_t>() == 0) v = -0.0;
  } else if (v.is_structured()) {
    for (auto& e : v) SignedZerosToDoubles(e);
  }
}

bool AllFinite(const json& v) {
  if (v.is_number_float()) return std::isfinite(v.get<double>());
  if (v.is_structured()) {
    for (const auto& e : v) {
      if (!AllFinite(e)) return false;
    }
  }
  return true;
}

}  // namespace

std::string JsonKindName(const json& v) {
  switch (v.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return "bool";
    case json::value_t::string:
      return "string";
    case json::value_t::array:
      return "array";
    case json::value_t::object:
      return "object";
    case json::value_t::number_float:
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
      return "number " + v.dump();
    default:
      return "value";
  }
}

void ThrowWrongKind(const json& v, const std::string& where, std::string_view type) {
  throw JsonError("json: cannot unmarshal " + JsonKindName(v) + " into field " + where + " of type " +
                  std::string(type));
}

void Codec<json>::Write(const json& v, std::string& out, unsigned) {
  if (auto st = utils::AppendFreeValue(out, v); !st) throw JsonError(st.error().message());
}

void Codec<json>::Read(const json& j, json& v, const std::string& where, unsigned flags) {
  if ((flags & kObject) && !j.is_object() && !j.is_null()) ThrowWrongKind(j, where, "object");
  // A whole copy then a walk in place: cheaper than building the value again key by key.
  json out = j;
  if (flags & kExact) {
    SignedZerosToDoubles(out);
  } else {
    IntegersToDoubles(out);
  }
  v = std::move(out);
}

common::Result<json> ParseJson(std::string_view text) {
  if (auto st = common::CheckJsonText(text); !st) return st.error();
  std::string repaired;
  if (!utils::IsValidUtf8(text)) {
    repaired = utils::ReplaceInvalidUtf8(text);
    text = repaired;
  }
  json v;
  try {
    v = json::parse(text.begin(), text.end(), nullptr, true, false);
  } catch (const json::exception& e) {
    std::string msg = e.what();
    if (auto close = msg.find("] "); !msg.empty() && msg[0] == '[' && close != std::string::npos) {
      msg = msg.substr(close + 2);
    }
    return common::Error("json: " + common::Excerpt(msg));
  }
  if (!AllFinite(v)) return common::Error("json: number out of range");
  return v;
}

}  // namespace models
