// Terraform's msgpack encoding of values, with a small reader of our own so that every length is
// checked against the bytes actually present before anything is allocated.
#include <cmath>
#include <cstring>

#include "libs/tfplugin/tftypes/internal.h"
#include "libs/tfplugin/tftypes/tftypes.h"

namespace tfplugin::tftypes {

namespace {

using K = Type::Kind;

// Extension type of unknown values that carry refinements (a map payload); plain ones use type 0.
constexpr int8_t kExtRefinedUnknown = 12;

// ------------------------------------------------------------------------------------------- Writer

class Writer {
 public:
  std::string out;

  void Nil() { out += '\xc0'; }
  void Bool(bool b) { out += b ? '\xc3' : '\xc2'; }
  // The explicit length is required: the marker holds zero bytes, and a plain C-string append
  // would stop after 0xd4. The three bytes are a one-byte extension, its type 0 and one data byte.
  void Unknown() { out.append("\xd4\x00\x00", 3); }
  // Picks the shortest form that holds v. Non-negative values all go through Uint, so the branches
  // below see only negatives: -32 is the single byte 0xe0, -33 becomes 0xd0 0xdf, and -200 needs
  // 0xd1 with two bytes.
  void Int(int64_t v) {
    if (v >= 0) return Uint(static_cast<uint64_t>(v));
    if (v >= -32) {
      Byte(static_cast<uint8_t>(v));
    } else if (v >= INT8_MIN) {
      Byte(0xd0);
      Byte(static_cast<uint8_t>(v));
    } else if (v >= INT16_MIN) {
      Byte(0xd1);
      BigEndian(static_cast<uint16_t>(v), 2);
    } else if (v >= INT32_MIN) {
      Byte(0xd2);
      BigEndian(static_cast<uint32_t>(v), 4);
    } else {
      Byte(0xd3);
      BigEndian(static_cast<uint64_t>(v), 8);
    }
  }
  // Shortest unsigned form: 127 is one byte, 128 becomes 0xcc 0x80, and 256 becomes 0xcd 0x01
  // 0x00. The bounds must be tested in ascending order, since each branch relies on the smaller
  // ranges being gone.
  void Uint(uint64_t v) {
    if (v < 0x80) {
      Byte(static_cast<uint8_t>(v));
    } else if (v <= 0xff) {
      Byte(0xcc);
      Byte(static_cast<uint8_t>(v));
    } else if (v <= 0xffff) {
      Byte(0xcd);
      BigEndian(v, 2);
    } else if (v <= 0xffffffff) {
      Byte(0xce);
      BigEndian(v, 4);
    } else {
      Byte(0xcf);
      BigEndian(v, 8);
    }
  }
  void Float64(double d) {
    uint64_t bits;
    // Copies the bit pattern rather than converting the value, so infinities and every mantissa
    // bit survive.
    std::memcpy(&bits, &d, 8);
    Byte(0xcb);
    BigEndian(bits, 8);
  }
  // The length goes into the head byte below 32 (5 bytes give 0xa5), then into 1, 2 or 4 bytes
  // after it. The length counts bytes, not characters.
  void Str(std::string_view s) {
    const std::size_t n = s.size();
    if (n < 32) {
      Byte(static_cast<uint8_t>(0xa0 | n));
    } else if (n <= 0xff) {
      Byte(0xd9);
      Byte(static_cast<uint8_t>(n));
    } else if (n <= 0xffff) {
      Byte(0xda);
      BigEndian(n, 2);
    } else {
      Byte(0xdb);
      BigEndian(n, 4);
    }
    out.append(s);
  }
  // Binary data has no form with the length in the head byte, so even an empty payload takes two
  // bytes of header.
  void Bin(std::string_view s) {
    const std::size_t n = s.size();
    if (n <= 0xff) {
      Byte(0xc4);
      Byte(static_cast<uint8_t>(n));
    } else if (n <= 0xffff) {
      Byte(0xc5);
      BigEndian(n, 2);
    } else {
      Byte(0xc6);
      BigEndian(n, 4);
    }
    out.append(s);
  }
  // Writes only the header. The caller must follow it with exactly n encoded values, or a reader
  // will take later data for elements.
  void Array(std::size_t n) {
    if (n < 16) {
      Byte(static_cast<uint8_t>(0x90 | n));
    } else if (n <= 0xffff) {
      Byte(0xdc);
      BigEndian(n, 2);
    } else {
      Byte(0xdd);
      BigEndian(n, 4);
    }
  }
  // Here n counts entries, so the caller owes n keys and n values, alternating, key first.
  void Map(std::size_t n) {
    if (n < 16) {
      Byte(static_cast<uint8_t>(0x80 | n));
    } else if (n <= 0xffff) {
      Byte(0xde);
      BigEndian(n, 2);
    } else {
      Byte(0xdf);
      BigEndian(n, 4);
    }
  }

 private:
  void Byte(uint8_t b) { out += static_cast<char>(b); }
  // Emits the low `bytes` bytes of v, highest first: v = 0x1234 with bytes = 2 shifts by 8 and
  // then 0, giving 0x12 0x34. Higher bits are dropped, which is what lets Int pass negatives cast
  // to the matching unsigned width.
  void BigEndian(uint64_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) Byte(static_cast<uint8_t>(v >> (8 * i)));
  }
};

// Tries the forms from compact to general, and none of them loses precision. 5 goes out as an
// integer, 0.5 as a float, and 0.1, which no double holds exactly, as the string "0.1". 2^63 is
// past int64 but is an exact double, so it becomes a float. Infinities also take the float branch,
// because IsInt64 is false for them.
void EncodeNumber(Writer& w, const Number& n) {
  if (n.IsInt64()) return w.Int(n.ToInt64());
  if (n.IsExactDouble()) return w.Float64(n.ToDouble());
  w.Str(n.ToString());
}

// The value's own type selects the wire form; `place` is the type declared at this position and
// decides where a [type, value] wrapper is needed. Both are walked down together.
void Encode(Writer& w, const Value& v, const Type& place) {
  // This must come before the unknown and null checks: a null or unknown string in a dynamic place
  // is still wrapped, so its type is not lost. The second call passes the value's own type as the
  // place, so the same value is not wrapped twice.
  if (place.IsDynamic() && !v.Type().IsDynamic()) {
    w.Array(2);
    w.Bin(v.Type().ToJSON());
    return Encode(w, v, v.Type());
  }
  if (v.IsUnknown()) return w.Unknown();
  if (v.IsNull()) return w.Nil();
  const Type& t = v.Type();
  switch (t.kind()) {
    case K::Dynamic:
      return w.Nil();
    case K::String:
      return w.Str(v.AsString());
    case K::Number:
      return EncodeNumber(w, v.AsNumber());
    case K::Bool:
      return w.Bool(v.AsBool());
    case K::List:
    case K::Set:
    case K::Tuple: {
      const auto& elems = v.Elements();
      w.Array(elems.size());
      for (std::size_t i = 0; i < elems.size(); ++i) {
        if (t.IsTuple()) {
          const auto& pt = place.TupleElementTypes();
          // If the place has a different number of elements, its types cannot be matched by
          // position, and the value's own element types are used instead.
          Encode(w, elems[i], pt.size() == elems.size() ? pt[i] : t.TupleElementTypes()[i]);
        } else {
          // The place's element type is preferred because it may be dynamic where the value's is
          // concrete, and only then does the nested call add the wrapper.
          Encode(w, elems[i], place.IsCollection() ? place.ElementType() : t.ElementType());
        }
      }
      return;
    }
    case K::Map: {
      w.Map(v.MapElements().size());
      const Type& et = place.IsMap() ? place.ElementType() : t.ElementType();
      for (const auto& [k, e] : v.MapElements()) {
        w.Str(k);
        Encode(w, e, et);
      }
      return;
    }
    case K::Object: {
      const auto& values = v.AttributeValues();
      w.Map(values.size());
      // A place without Dynamic wraps nothing below: each attribute is its own place then, without
      // a lookup by name.
      const bool wraps = place.HasDynamic();
      for (std::size_t i = 0; i < values.size(); ++i) {
        // Names and values run in parallel: values[i] belongs to the attribute that the value's
        // type has at index i.
        const std::string& k = t.AttributeName(i);
        w.Str(k);
        const Type* at = wraps ? place.AttributeType(k) : nullptr;
        // With no place type found, the attribute's own type serves as its place, which adds no
        // wrapper at this level.
        Encode(w, values[i], at ? *at : values[i].Type());
      }
      return;
    }
  }
}

// ------------------------------------------------------------------------------------------- Reader

struct Token {
  // The kind tells which of the fields below is meaningful; the others keep their defaults. Small
  // non-negative integers arrive as Int and the 0xcc to 0xcf forms as Uint, so a consumer of
  // integers has to handle both.
  enum class Kind { Nil, Bool, Int, Uint, Float, Str, Bin, Array, Map, Ext } kind = Kind::Nil;
  bool boolean = false;
  int64_t i = 0;
  uint64_t u = 0;
  double f = 0;
  std::string_view bytes;  // str, bin, ext payload
  uint32_t length = 0;     // array/map entries
  int8_t ext_type = 0;
};

// The names are worded to finish the "... is required, got ..." message that Want builds.
const char* TokenName(Token::Kind k) {
  switch (k) {
    case Token::Kind::Nil:
      return "nil";
    case Token::Kind::Bool:
      return "a bool";
    case Token::Kind::Int:
    case Token::Kind::Uint:
      return "an integer";
    case Token::Kind::Float:
      return "a float";
    case Token::Kind::Str:
      return "a string";
    case Token::Kind::Bin:
      return "binary data";
    case Token::Kind::Array:
      return "an array";
    case Token::Kind::Map:
      return "a map";
    case Token::Kind::Ext:
      return "an extension";
  }
  return "?";
}

// A forward-only cursor over bytes it does not own: the data must outlive the reader and each
// token whose `bytes` points into it. p_ never passes end_, because lengths are compared with
// Remaining() before the cursor moves.
class Reader {
 public:
  explicit Reader(std::string_view data) : p_(reinterpret_cast<const uint8_t*>(data.data())), end_(p_ + data.size()) {}

  bool AtEnd() const { return p_ == end_; }
  std::size_t Remaining() const { return static_cast<std::size_t>(end_ - p_); }

  // Returns one token and moves past its header, plus the payload for strings, binary data and
  // extensions. For arrays and maps only the header is consumed, and the caller reads the entries
  // with further calls. After an error the cursor may stand inside a value, so reading cannot go
  // on from there.
  common::Result<Token> Next() {
    if (p_ == end_) return common::Error("unexpected end of msgpack data");
    const uint8_t c = *p_++;
    Token t;
    if (c <= 0x7f) return Int(t, c);
    // The signed cast turns 0xe0 to 0xff into -32 to -1.
    if (c >= 0xe0) return Int(t, static_cast<int8_t>(c));
    if ((c & 0xf0) == 0x80) return Container(t, Token::Kind::Map, c & 0x0f);
    if ((c & 0xf0) == 0x90) return Container(t, Token::Kind::Array, c & 0x0f);
    if ((c & 0xe0) == 0xa0) return Bytes(t, Token::Kind::Str, c & 0x1f);
    uint64_t n = 0;
    switch (c) {
      case 0xc0:
        return t;
      case 0xc2:
      case 0xc3:
        t.kind = Token::Kind::Bool;
        t.boolean = c == 0xc3;
        return t;
      case 0xc4:
      case 0xc5:
      case 0xc6:
        // The heads of one family are consecutive and their length fields double in width, so the
        // shift yields it: 0xc4 gives 1 byte, 0xc5 gives 2 and 0xc6 gives 4. The extension,
        // integer and string cases below use the same scheme.
        if (!Read(1u << (c - 0xc4), &n)) return Truncated();
        return Bytes(t, Token::Kind::Bin, n);
      case 0xc7:
      case 0xc8:
      case 0xc9:
        if (!Read(1u << (c - 0xc7), &n)) return Truncated();
        return Ext(t, n);
      case 0xca: {
        uint64_t bits;
        if (!Read(4, &bits)) return Truncated();
        float f;
        // The four bytes must be narrowed to 32 bits before the copy, so that the float's bits are
        // taken whatever the host's byte order. Widening to double afterwards is exact.
        uint32_t b32 = static_cast<uint32_t>(bits);
        std::memcpy(&f, &b32, 4);
        t.kind = Token::Kind::Float;
        t.f = f;
        return t;
      }
      case 0xcb: {
        uint64_t bits;
        if (!Read(8, &bits)) return Truncated();
        std::memcpy(&t.f, &bits, 8);
        t.kind = Token::Kind::Float;
        return t;
      }
      case 0xcc:
      case 0xcd:
      case 0xce:
      case 0xcf:
        if (!Read(1u << (c - 0xcc), &n)) return Truncated();
        t.kind = Token::Kind::Uint;
        t.u = n;
        return t;
      case 0xd0:
      case 0xd1:
      case 0xd2:
      case 0xd3: {
        const int w = 1 << (c - 0xd0);
        if (!Read(w, &n)) return Truncated();
        int64_t v;
        // Read fills n without sign extension, so the value has to pass through the signed type of
        // its own width: the byte 0xdf is 223 in n and becomes -33.
        if (w == 1)
          v = static_cast<int8_t>(n);
        else if (w == 2)
          v = static_cast<int16_t>(n);
        else if (w == 4)
          v = static_cast<int32_t>(n);
        else
          v = static_cast<int64_t>(n);
        return Int(t, v);
      }
      case 0xd4:
      case 0xd5:
      case 0xd6:
      case 0xd7:
      case 0xd8:
        // These heads imply the payload size, 1, 2, 4, 8 or 16 bytes, so no length field is read.
        return Ext(t, 1u << (c - 0xd4));
      case 0xd9:
      case 0xda:
      case 0xdb:
        if (!Read(1u << (c - 0xd9), &n)) return Truncated();
        return Bytes(t, Token::Kind::Str, n);
      case 0xdc:
      case 0xdd:
        if (!Read(c == 0xdc ? 2 : 4, &n)) return Truncated();
        return Container(t, Token::Kind::Array, n);
      case 0xde:
      case 0xdf:
        if (!Read(c == 0xde ? 2 : 4, &n)) return Truncated();
        return Container(t, Token::Kind::Map, n);
      default:
        return common::Error("invalid msgpack byte 0xc1");
    }
  }

  // Skips one complete value (used for refinement payloads, which are only checked).
  common::Status Skip(int depth) {
    // Nested containers recurse, so the depth limit is what keeps hostile or broken input from
    // exhausting the stack.
    if (depth > internal::kMaxDepth) return common::Error("msgpack nesting too deep");
    auto t = Next();
    if (!t.ok()) return t.error();
    if (t->kind == Token::Kind::Array || t->kind == Token::Kind::Map) {
      // A map entry is two values, key and value. The product is formed in 64 bits because twice a
      // 32-bit length may not fit in 32.
      const uint64_t n = t->kind == Token::Kind::Map ? 2ull * t->length : t->length;
      for (uint64_t i = 0; i < n; ++i) {
        if (auto s = Skip(depth + 1); !s.ok()) return s;
      }
    }
    return common::Status::Ok();
  }

 private:
  static common::Error Truncated() { return common::Error("unexpected end of msgpack data"); }

  // Reads a big-endian unsigned integer of up to 8 bytes. On short input it returns false and
  // leaves both the cursor and *out untouched.
  bool Read(int bytes, uint64_t* out) {
    if (Remaining() < static_cast<std::size_t>(bytes)) return false;
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | *p_++;
    *out = v;
    return true;
  }
  common::Result<Token> Int(Token& t, int64_t v) {
    t.kind = Token::Kind::Int;
    t.i = v;
    return t;
  }
  // The token gets a view into the input, not a copy. The length is compared before p_ is
  // advanced, so a claimed length of 4 GB with 10 bytes left fails without forming a pointer past
  // the end.
  common::Result<Token> Bytes(Token& t, Token::Kind k, uint64_t n) {
    if (n > Remaining()) return Truncated();
    t.kind = k;
    t.bytes = std::string_view(reinterpret_cast<const char*>(p_), n);
    p_ += n;
    return t;
  }
  common::Result<Token> Ext(Token& t, uint64_t n) {
    // The extra byte is the extension type, which precedes the payload and is not counted in n. n
    // comes from at most a 32-bit field, so adding 1 cannot wrap.
    if (Remaining() < 1 + n) return Truncated();
    t.ext_type = static_cast<int8_t>(*p_++);
    return Bytes(t, Token::Kind::Ext, n).ok() ? common::Result<Token>(Token(t)) : Truncated();
  }
  common::Result<Token> Container(Token& t, Token::Kind k, uint64_t n) {
    // Every entry needs at least one byte per element (two per map entry): refuse lengths the
    // remaining data cannot hold before anything is sized from them.
    const uint64_t need = k == Token::Kind::Map ? 2 * n : n;
    if (need > Remaining()) return Truncated();
    t.kind = k;
    t.length = static_cast<uint32_t>(n);
    return t;
  }

  const uint8_t* p_;
  const uint8_t* end_;
};

// ------------------------------------------------------------------------------------------ Decoder

struct Decoder {
  // Shared by all recursive Decode calls: each one continues where the previous stopped, so a call
  // that succeeds must have consumed exactly its own value.
  Reader r;

  internal::DecodePath path_;

  common::Error Fail(const std::string& msg) { return path_.Fail(msg); }
  // Decodes a child after `path_` got its step; the step stays on failure, for the message.
  common::Result<Value> DecodeChild(const Type& type, int depth) {
    // Callers return at once when this fails, so the steps still on the path spell out the full
    // location of the innermost error.
    auto v = Decode(type, depth);
    if (v.ok()) path_.Pop();
    return v;
  }
  common::Error Want(const char* what, const Token& t) {
    return Fail(std::string(what) + " is required, got " + TokenName(t.kind));
  }

  // Every extension is an unknown value, as in Terraform's own decoder; it writes type 0, or 12 whose
  // payload (the refinements, ignored here) must be a msgpack map.
  common::Result<bool> IsUnknown(const Token& t) {
    if (t.kind != Token::Kind::Ext) return false;
    if (t.ext_type == kExtRefinedUnknown) {
      // The payload is walked twice with separate readers: the first looks only at the head to
      // insist on a map, the second starts over and checks that the map is complete.
      Reader payload(t.bytes);
      auto head = payload.Next();
      if (!head.ok() || head->kind != Token::Kind::Map) return Fail("malformed unknown value refinements");
      Reader all(t.bytes);
      if (auto s = all.Skip(0); !s.ok()) return Fail("malformed unknown value refinements: " + s.error().message());
    }
    return true;
  }

  // Reads one value, with `type` deciding which tokens are acceptable. Unknown and nil are handled
  // before the switch, so each type accepts them and the cases below deal only with known,
  // non-null data.
  common::Result<Value> Decode(const Type& type, int depth) {
    // The limit is needed even though types are finite: a dynamic value brings its own type in the
    // data, which may contain dynamic places again.
    if (depth > internal::kMaxDepth)
      return Fail("value nesting exceeds " + std::to_string(internal::kMaxDepth) + " levels");
    auto tok = r.Next();
    if (!tok.ok()) return Fail(tok.error().message());
    const Token& t = *tok;
    auto unknown = IsUnknown(t);
    if (!unknown.ok()) return unknown.error();
    if (*unknown) return Value::Unknown(type);
    if (t.kind == Token::Kind::Nil) return Value::Null(type);
    switch (type.kind()) {
      case K::Dynamic: {
        if (t.kind != Token::Kind::Array || t.length != 2) {
          return Fail("a dynamically-typed value must be a [type, value] array");
        }
        auto tj = r.Next();
        if (!tj.ok()) return Fail(tj.error().message());
        if (tj->kind != Token::Kind::Bin && tj->kind != Token::Kind::Str) return Want("type JSON", *tj);
        auto ty = Type::FromJSON(tj->bytes);
        if (!ty.ok()) return Fail(ty.error().message());
        if (ty->IsDynamic()) {
          // Only null or unknown can have the dynamic type itself.
          auto inner = Decode(Type::Bool(), depth + 1);
          if (!inner.ok()) return inner;
          if (inner->IsKnown() && !inner->IsNull()) return Fail("a value of type dynamic must be null or unknown");
          return inner->IsNull() ? Value() : Value::Unknown(Type::Dynamic());
        }
        // The wrapper counts as a level of its own but adds no path step, so errors inside it are
        // reported at the place of the dynamic value.
        return Decode(*ty, depth + 1);
      }
      case K::String:
        if (t.kind != Token::Kind::Str && t.kind != Token::Kind::Bin) return Want("a string", t);
        return Value::String(std::string(t.bytes));
      case K::Number:
        switch (t.kind) {
          case Token::Kind::Int:
            return Value::Number(Number(t.i));
          case Token::Kind::Uint:
            return Value::Number(Number::FromUint64(t.u));
          case Token::Kind::Float: {
            // The exact binary value is kept, not the shortest decimal text. A float holding 0.1
            // therefore differs from the string "0.1", which names the decimal itself.
            auto n = Number::FromDoubleExact(t.f);
            if (!n.ok()) return Fail(n.error().message());
            return Value::Number(std::move(*n));
          }
          case Token::Kind::Str: {
            auto n = Number::Parse(t.bytes);
            if (!n.ok()) return Fail(n.error().message());
            return Value::Number(std::move(*n));
          }
          default:
            return Want("a number", t);
        }
      case K::Bool:
        if (t.kind != Token::Kind::Bool) return Want("a bool", t);
        return Value::Bool(t.boolean);
      case K::List:
      case K::Set: {
        if (t.kind != Token::Kind::Array) return Want("an array", t);
        std::vector<Value> elems;
        // Reserving from a length in the data is bounded, because Container refused any length
        // greater than the bytes left.
        elems.reserve(t.length);
        for (uint32_t i = 0; i < t.length; ++i) {
          path_.PushIndex(i);
          auto e = DecodeChild(type.ElementType(), depth + 1);
          if (!e.ok()) return e;
          elems.push_back(std::move(*e));
        }
        auto v = type.IsList() ? ValueBuilder::List(type, std::move(elems)) : ValueBuilder::Set(type, std::move(elems));
        if (!v.ok()) return Fail(v.error().message());
        return v;
      }
      case K::Tuple: {
        if (t.kind != Token::Kind::Array) return Want("an array", t);
        const auto& types = type.TupleElementTypes();
        // Checked before the loop, which indexes `types` with i up to t.length.
        if (t.length != types.size()) {
          return Fail("a tuple of " + std::to_string(types.size()) + " elements is required, got " +
                      std::to_string(t.length));
        }
        std::vector<Value> elems;
        elems.reserve(t.length);
        for (uint32_t i = 0; i < t.length; ++i) {
          path_.PushIndex(i);
          auto e = DecodeChild(types[i], depth + 1);
          if (!e.ok()) return e;
          elems.push_back(std::move(*e));
        }
        auto v = ValueBuilder::Tuple(type, std::move(elems));
        if (!v.ok()) return Fail(v.error().message());
        return v;
      }
      case K::Map: {
        if (t.kind != Token::Kind::Map) return Want("a map", t);
        std::map<std::string, Value> entries;
        for (uint32_t i = 0; i < t.length; ++i) {
          auto kt = r.Next();
          if (!kt.ok()) return Fail(kt.error().message());
          if (kt->kind != Token::Kind::Str) return Want("a string key", *kt);
          // The view points into the input buffer, so it stays valid while the entry's value is
          // being read.
          const std::string_view key = kt->bytes;
          path_.PushKey(key);
          auto e = DecodeChild(type.ElementType(), depth + 1);
          if (!e.ok()) return e;
          if (!internal::EmplaceInOrder(entries, key, std::move(*e))) {
            // DecodeChild has already popped the key's step, so this error is located at the map
            // and has to name the key itself.
            return Fail("duplicate key \"" + std::string(key) + "\"");
          }
        }
        auto v = ValueBuilder::Map(type, std::move(entries));
        if (!v.ok()) return Fail(v.error().message());
        return v;
      }
      case K::Object: {
        if (t.kind != Token::Kind::Map) return Want("a map", t);
        internal::ObjectSlots slots(type);
        for (uint32_t i = 0; i < t.length; ++i) {
          auto kt = r.Next();
          if (!kt.ok()) return Fail(kt.error().message());
          if (kt->kind != Token::Kind::Str) return Want("a string key", *kt);
          const std::string_view key = kt->bytes;
          // The name is resolved before the value is read, because the slot supplies the type to
          // decode with. An unknown name ends decoding, as its value has no type.
          const std::size_t slot = slots.Find(key);
          if (slot == Type::npos) return Fail("unsupported attribute \"" + std::string(key) + "\"");
          path_.PushAttribute(key);
          auto e = DecodeChild(slots.TypeAt(slot), depth + 1);
          if (!e.ok()) return e;
          if (!slots.Fill(slot, std::move(*e))) return Fail("duplicate key \"" + std::string(key) + "\"");
        }
        auto v = ValueBuilder::ObjectInOrder(type, slots.Take());
        if (!v.ok()) return Fail(v.error().message());
        return v;
      }
    }
    return Fail("unsupported type");
  }
};

}  // namespace

// Uses the value's own type as the place, so the outermost value is never wrapped; dynamic places
// inside that type still are.
std::string EncodeMsgpack(const Value& value) { return EncodeMsgpack(value, value.Type()); }

std::string EncodeMsgpack(const Value& value, const Type& place) {
  Writer w;
  Encode(w, value, place);
  // A member of a local is not moved implicitly on return, so without the move the whole buffer
  // would be copied.
  return std::move(w.out);
}

common::Result<Value> DecodeMsgpack(std::string_view data, const Type& type) {
  Decoder d{Reader(data), {}};
  auto v = d.Decode(type, 0);
  if (!v.ok()) return common::Wrap("invalid msgpack value", v.error());
  // The input must hold exactly one value: two nil bytes in a row decode the first and then fail
  // with 1 byte left over.
  if (!d.r.AtEnd())
    return common::Error("invalid msgpack value: " + std::to_string(d.r.Remaining()) + " bytes after the value");
  return v;
}

// Msgpack wins when both encodings are present, and `opts` affects only the JSON path. A null
// value is not empty input, since in msgpack it still takes one byte.
common::Result<Value> DecodeDynamicValue(std::string_view msgpack, std::string_view json, const Type& type,
                                         const JSONDecodeOptions& opts) {
  if (!msgpack.empty()) return DecodeMsgpack(msgpack, type);
  if (!json.empty()) return DecodeJSON(json, type, opts);
  return common::Error("empty DynamicValue: neither msgpack nor JSON is set");
}

}  // namespace tfplugin::tftypes
