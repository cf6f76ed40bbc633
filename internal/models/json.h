#pragma once
// JSON reading and writing of the model records.
//
// Each record lists its members once, in a field table (key, member, flags) defined next to the
// record's other tables in a .cpp file; one generic reader and writer walk the tables. Writing
// keeps the table order, leaves out empty `kOmitEmpty` members, sorts map keys and free-object
// keys bytewise, and escapes texts and formats numbers in the fixed forms of utils/jsontext.h.
// Reading ignores unknown members (a key that matches no field exactly may match one case-
// insensitively) and fails the whole read on a member of the wrong kind.
//
// Member types: std::string, bool, integers, double, nlohmann::json (a free value, or a free
// object with kObject; its integers kept with kExact), std::optional<T> (absent -> null),
// std::vector<T> and std::map<std::string, T> (usually inside std::optional, so that absent and
// empty differ), records, and the special types of types.h.
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "internal/utils/jsontext.h"
#include "libs/common/result.h"

namespace models {

// Field flags.
inline constexpr unsigned kAlways = 0;
inline constexpr unsigned kOmitEmpty = 1;  // left out when empty
inline constexpr unsigned kObject = 2;     // free values of this member must be JSON objects (or null)
// Free values of this member keep the integers they were read with (as utils::DecodeExactValue):
// JSON a user writes that comes back from the server keeps its digits. Without it, free values
// read hold doubles.
inline constexpr unsigned kExact = 4;
// An empty free object of this member counts as a value, not as empty: only null is left out.
inline constexpr unsigned kEmptyObjectIsValue = 8;

// Thrown inside the codec; the public entry points turn it into common::Error.
struct JsonError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A list or map that may be absent: absent is written as null, present-but-empty as [] or {}.
template <class T>
using List = std::optional<std::vector<T>>;
template <class T>
using Map = std::optional<std::map<std::string, T>>;

template <class R>
struct FieldDesc {
  std::string key;
  unsigned flags = 0;
  int depth = 0;  // 0 for own fields, +1 per level of embedding
  std::function<void(const R&, std::string&)> write;
  std::function<bool(const R&)> empty;
  std::function<void(R&, const nlohmann::json&, const std::string& where)> read;
  std::vector<FieldDesc<R>> embedded;  // set for an embedding entry only
};

template <class R>
using FieldList = std::vector<FieldDesc<R>>;

// Specialised for each record by MODELS_RECORD in the header that declares it.
template <class T>
struct JsonRecord;

template <class T>
concept Record = requires {
  JsonRecord<T>::Fields();
};

std::string JsonKindName(const nlohmann::json& v);
[[noreturn]] void ThrowWrongKind(const nlohmann::json& v, const std::string& where, std::string_view type);

template <class T, class Enable = void>
struct Codec;

// ---- scalars ----------------------------------------------------------------------------------

template <>
struct Codec<std::string> {
  static void Write(const std::string& v, std::string& out, unsigned) { utils::AppendJsonString(out, v); }
  static bool Empty(const std::string& v, unsigned) { return v.empty(); }
  static void Read(const nlohmann::json& j, std::string& v, const std::string& where, unsigned) {
    if (j.is_null()) return;
    if (!j.is_string()) ThrowWrongKind(j, where, "string");
    v = j.get<std::string>();
  }
};

template <>
struct Codec<bool> {
  static void Write(bool v, std::string& out, unsigned) { out += v ? "true" : "false"; }
  static bool Empty(bool v, unsigned) { return !v; }
  static void Read(const nlohmann::json& j, bool& v, const std::string& where, unsigned) {
    if (j.is_null()) return;
    if (!j.is_boolean()) ThrowWrongKind(j, where, "bool");
    v = j.get<bool>();
  }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static void Write(T v, std::string& out, unsigned) {
    if constexpr (std::is_signed_v<T>) {
      utils::AppendJsonInt(out, v);
    } else {
      utils::AppendJsonUint(out, v);
    }
  }
  static bool Empty(T v, unsigned) { return v == 0; }
  static void Read(const nlohmann::json& j, T& v, const std::string& where, unsigned) {
    if (j.is_null()) return;
    constexpr std::string_view type = std::is_signed_v<T> ? "integer" : "unsigned integer";
    if (j.is_number_unsigned()) {
      uint64_t u = j.get<uint64_t>();
      if (u > static_cast<uint64_t>(std::numeric_limits<T>::max())) ThrowWrongKind(j, where, type);
      v = static_cast<T>(u);
    } else if (j.is_number_integer()) {
      int64_t i = j.get<int64_t>();
      if constexpr (std::is_unsigned_v<T>) {
        if (i < 0) ThrowWrongKind(j, where, type);
      } else if (i < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
                 i > static_cast<int64_t>(std::numeric_limits<T>::max())) {
        ThrowWrongKind(j, where, type);
      }
      v = static_cast<T>(i);
    } else {
      // Fractions and exponent forms included: an integer member takes only integer literals.
      ThrowWrongKind(j, where, type);
    }
  }
};

template <>
struct Codec<double> {
  static void Write(double v, std::string& out, unsigned) {
    if (!utils::AppendJsonDouble(out, v)) {
      throw JsonError("json: unsupported value: " + utils::FormatFloatShortest(v));
    }
  }
  static bool Empty(double v, unsigned) { return v == 0; }
  static void Read(const nlohmann::json& j, double& v, const std::string& where, unsigned) {
    if (j.is_null()) return;
    if (!j.is_number()) ThrowWrongKind(j, where, "number");
    v = j.get<double>();
  }
};

// Free values (kObject: free objects).
template <>
struct Codec<nlohmann::json> {
  static void Write(const nlohmann::json& v, std::string& out, unsigned);
  static bool Empty(const nlohmann::json& v, unsigned flags) {
    if (v.is_null()) return true;
    return (flags & kObject) && !(flags & kEmptyObjectIsValue) && v.is_object() && v.empty();
  }
  static void Read(const nlohmann::json& j, nlohmann::json& v, const std::string& where, unsigned flags);
};

// ---- containers -------------------------------------------------------------------------------

template <class T>
struct Codec<std::vector<T>> {
  static void Write(const std::vector<T>& v, std::string& out, unsigned flags) {
    out.push_back('[');
    for (size_t i = 0; i < v.size(); i++) {
      if (i) out.push_back(',');
      Codec<T>::Write(v[i], out, flags);
    }
    out.push_back(']');
  }
  static bool Empty(const std::vector<T>& v, unsigned) { return v.empty(); }
  static void Read(const nlohmann::json& j, std::vector<T>& v, const std::string& where, unsigned flags) {
    if (j.is_null()) {
      v.clear();
      return;
    }
    if (!j.is_array()) ThrowWrongKind(j, where, "array");
    std::vector<T> items(j.size());
    for (size_t i = 0; i < j.size(); i++) Codec<T>::Read(j[i], items[i], where, flags);
    v = std::move(items);
  }
};

template <class T>
struct Codec<std::map<std::string, T>> {
  static void Write(const std::map<std::string, T>& v, std::string& out, unsigned flags) {
    out.push_back('{');
    bool first = true;
    for (const auto& [k, e] : v) {  // std::map orders keys bytewise
      if (!first) out.push_back(',');
      first = false;
      utils::AppendJsonString(out, k);
      out.push_back(':');
      Codec<T>::Write(e, out, flags);
    }
    out.push_back('}');
  }
  static bool Empty(const std::map<std::string, T>& v, unsigned) { return v.empty(); }
  static void Read(const nlohmann::json& j, std::map<std::string, T>& v, const std::string& where, unsigned flags) {
    if (j.is_null()) {
      v.clear();
      return;
    }
    if (!j.is_object()) ThrowWrongKind(j, where, "object");
    for (auto it = j.begin(); it != j.end(); ++it) {
      T item{};
      Codec<T>::Read(it.value(), item, where, flags);
      v[it.key()] = std::move(item);
    }
  }
};

template <class T>
struct Codec<std::optional<T>> {
  static void Write(const std::optional<T>& v, std::string& out, unsigned flags) {
    if (!v) {
      out += "null";
    } else {
      Codec<T>::Write(*v, out, flags);
    }
  }
  // An absent reference is empty; a present list or map is empty when it has no entries,
  // while a present scalar or record is never empty.
  static bool Empty(const std::optional<T>& v, unsigned flags) {
    if (!v) return true;
    if constexpr (requires { v->empty(); } && !std::is_same_v<T, std::string>) {
      return Codec<T>::Empty(*v, flags);
    }
    return false;
  }
  static void Read(const nlohmann::json& j, std::optional<T>& v, const std::string& where, unsigned flags) {
    if (j.is_null()) {
      v.reset();
      return;
    }
    if (!v) v.emplace();
    Codec<T>::Read(j, *v, where, flags);
  }
};

// ---- records ----------------------------------------------------------------------------------

template <Record R>
struct Codec<R> {
  static void Write(const R& v, std::string& out, unsigned) {
    out.push_back('{');
    bool first = true;
    for (const auto& f : JsonRecord<R>::Fields()) {
      if ((f.flags & kOmitEmpty) && f.empty(v)) continue;
      if (!first) out.push_back(',');
      first = false;
      utils::AppendJsonString(out, f.key);
      out.push_back(':');
      f.write(v, out);
    }
    out.push_back('}');
  }
  static bool Empty(const R&, unsigned) { return false; }  // a nested record is never empty
  static void Read(const nlohmann::json& j, R& v, const std::string& where, unsigned) {
    if (j.is_null()) return;
    const std::string name(JsonRecord<R>::kName);
    if (!j.is_object()) ThrowWrongKind(j, where.empty() ? name : where, name);
    const auto& fields = JsonRecord<R>::Fields();
    for (auto it = j.begin(); it != j.end(); ++it) {
      const FieldDesc<R>* match = nullptr;
      for (const auto& f : fields) {
        if (f.key == it.key()) {
          match = &f;
          break;
        }
      }
      if (!match) {
        for (const auto& f : fields) {
          if (EqualFold(f.key, it.key())) {
            match = &f;
            break;
          }
        }
      }
      if (match) match->read(v, it.value(), name + "." + match->key);
    }
  }

 private:
  static bool EqualFold(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); i++) {
      char x = a[i], y = b[i];
      if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
      if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
      if (x != y) return false;
    }
    return true;
  }
};

// ---- building field tables --------------------------------------------------------------------

template <class R, auto M>
FieldDesc<R> MakeField(std::string key, unsigned flags) {
  using T = std::remove_cvref_t<decltype(std::declval<R&>().*M)>;
  FieldDesc<R> f;
  f.key = std::move(key);
  f.flags = flags;
  f.write = [flags](const R& r, std::string& out) { Codec<T>::Write(r.*M, out, flags); };
  f.empty = [flags](const R& r) { return Codec<T>::Empty(r.*M, flags); };
  f.read = [flags](R& r, const nlohmann::json& j, const std::string& where) { Codec<T>::Read(j, r.*M, where, flags); };
  return f;
}

// The fields of an embedded record B, at the embedding's place in R's table.
template <class R, class B>
FieldDesc<R> EmbedFields() {
  FieldDesc<R> holder;
  for (const auto& fb : JsonRecord<B>::Fields()) {
    FieldDesc<R> f;
    f.key = fb.key;
    f.flags = fb.flags;
    f.depth = fb.depth + 1;
    f.write = [w = fb.write](const R& r, std::string& out) { w(static_cast<const B&>(r), out); };
    f.empty = [e = fb.empty](const R& r) { return e(static_cast<const B&>(r)); };
    f.read = [rd = fb.read](R& r, const nlohmann::json& j, const std::string& where) {
      rd(static_cast<B&>(r), j, where);
    };
    holder.embedded.push_back(std::move(f));
  }
  return holder;
}

// Flattens embeddings and keeps, for each key, the least deeply embedded field; fields that tie
// at that depth cancel each other out.
template <class R>
FieldList<R> BuildFields(std::vector<FieldDesc<R>> entries) {
  FieldList<R> flat;
  for (auto& e : entries) {
    if (!e.embedded.empty()) {
      for (auto& sub : e.embedded) flat.push_back(std::move(sub));
    } else if (e.write) {
      flat.push_back(std::move(e));
    }
  }
  FieldList<R> out;
  for (size_t i = 0; i < flat.size(); i++) {
    int best = flat[i].depth;
    int at_best = 0;
    for (const auto& g : flat) {
      if (g.key != flat[i].key) continue;
      if (g.depth < best) {
        best = g.depth;
        at_best = 0;
      }
      if (g.depth == best) at_best++;
    }
    if (flat[i].depth == best && at_best == 1) out.push_back(flat[i]);
  }
  return out;
}

// ---- entry points -----------------------------------------------------------------------------

template <class T>
common::Result<std::string> Marshal(const T& v) {
  std::string out;
  try {
    Codec<T>::Write(v, out, kAlways);
  } catch (const JsonError& e) {
    return common::Error(e.what());
  }
  return out;
}

// The indented form: members and elements one per line, `indent` once per nesting level.
template <class T>
common::Result<std::string> MarshalIndent(const T& v, std::string_view prefix, std::string_view indent) {
  auto compact = Marshal(v);
  if (!compact.ok()) return compact.error();
  return utils::IndentJson(*compact, prefix, indent);
}

// Reads an already parsed JSON value into `out`.
template <class T>
common::Status FromJson(const nlohmann::json& j, T& out) {
  try {
    Codec<T>::Read(j, out, "", kAlways);
  } catch (const JsonError& e) {
    return common::Error(e.what());
  }
  return {};
}

common::Result<nlohmann::json> ParseJson(std::string_view text);

// Reads JSON text into `out`; unknown members are ignored, a member of the wrong kind fails.
template <class T>
common::Status Unmarshal(std::string_view text, T& out) {
  auto parsed = ParseJson(text);
  if (!parsed.ok()) return parsed.error();
  return FromJson(*parsed, out);
}

// As Unmarshal, answering the parsed text too: for checks of what the answer holds beyond `out`.
template <class T>
common::Result<nlohmann::json> UnmarshalParsed(std::string_view text, T& out) {
  auto parsed = ParseJson(text);
  if (!parsed.ok()) return parsed;
  if (auto st = FromJson(*parsed, out); !st.ok()) return st.error();
  return parsed;
}

}  // namespace models

// Declares the field table of a record; place after the record's definition, inside namespace models.
#define MODELS_RECORD(T)                                           \
  template <>                                                      \
  struct JsonRecord<T> {                                           \
    [[maybe_unused]] static constexpr std::string_view kName = #T; \
    static const FieldList<T>& Fields();                           \
  }

// Defines the field table (in a .cpp file, inside namespace models), using MODELS_FIELD and MODELS_EMBED.
#define MODELS_FIELDS(T, ...)                                                             \
  const FieldList<T>& JsonRecord<T>::Fields() {                                           \
    using Self = T;                                                                       \
    static const ::models::FieldList<T> fields = ::models::BuildFields<T>({__VA_ARGS__}); \
    return fields;                                                                        \
  }
#define MODELS_FIELD(key, member, flags) ::models::MakeField<Self, &Self::member>(key, flags)
#define MODELS_EMBED(Base) ::models::EmbedFields<Self, Base>()
