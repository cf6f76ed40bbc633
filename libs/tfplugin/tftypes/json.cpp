
/*
 * Turns JSON text into typed values and typed values back into JSON. DecodeJSON first tries
 * DirectDecoder, which builds the value in one pass over the text; on nullopt it starts again from
 * the beginning, parses a JNode document and lets JSONDecoder walk it, which yields either the
 * value or an error with its place. Both decoders share the Parser scanning code and have to agree
 * on the conversions they accept, or a result would depend on the way taken. Encoding is a
 * recursion over the value and the type declared for its place, which decides where a value is
 * wrapped together with its type.
 */
#include "libs/tfplugin/tftypes/internal.h"
#include "libs/tfplugin/tftypes/tftypes.h"

#include "libs/common/jsonstring.h"

namespace tfplugin::tftypes {

namespace internal {

namespace {

// A strict JSON parser (RFC 8259) that keeps number literals as text: general-purpose parsers turn
// numbers into doubles and refuse or round those beyond double range.
class Parser {
 public:
  explicit Parser(std::string_view text) : s_(text) {}
  virtual ~Parser() = default;

  // Whitespace is allowed on both sides of the single value; anything else after it, as in "1 2",
  // is refused.
  common::Result<JNode> ParseDocument() {
    JNode root;
    SkipSpace();
    if (auto st = ParseValue(root, 0); !st.ok()) return st.error();
    SkipSpace();
    if (i_ != s_.size()) return Error("unexpected data after the JSON value");
    return root;
  }

 protected:
  // The offset is where the cursor stands when the error is made, so it can lie a little past the
  // character that caused it.
  common::Error Error(const std::string& msg) const { return common::Error(msg + " at offset " + std::to_string(i_)); }
  void SkipSpace() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) ++i_;
  }
  // Moves the cursor only on a match. What follows the word is not looked at: in "nullx" the x is
  // refused by the caller, which expects a ',', a closer or the end.
  bool Literal(std::string_view word) {
    if (s_.substr(i_, word.size()) != word) return false;
    i_ += word.size();
    return true;
  }

  // Expects the cursor on the first character of the value, with whitespace already skipped, and a
  // fresh `out`: null leaves `out` untouched, and members are appended to what is there.
  common::Status ParseValue(JNode& out, int depth) {
    if (i_ >= s_.size()) return Error("unexpected end of JSON");
    const char c = s_[i_];
    switch (c) {
      case '{':
      case '[': {
        // The root has depth 0, so 256 containers can be nested and the 257th is refused. Scalars
        // are not checked, as they do not recurse.
        if (depth >= kMaxDepth) return Error("JSON nesting exceeds " + std::to_string(kMaxDepth) + " levels");
        const bool obj = c == '{';
        out.kind = obj ? JNode::Kind::Object : JNode::Kind::Array;
        ++i_;
        SkipSpace();
        // The empty container is settled before the loop. Inside the loop an item must follow,
        // which is how the trailing comma of "[1,]" is refused.
        if (i_ < s_.size() && s_[i_] == (obj ? '}' : ']')) {
          ++i_;
          return common::Status::Ok();
        }
        while (true) {
          SkipSpace();
          if (obj) {
            if (i_ >= s_.size() || s_[i_] != '"') return Error("expected an object key");
            std::string key;
            if (auto st = ParseString(key); !st.ok()) return st;
            SkipSpace();
            if (i_ >= s_.size() || s_[i_] != ':') return Error("expected ':'");
            ++i_;
            SkipSpace();
            // One key is pushed for each item, which keeps keys and items parallel. Repeated names
            // are kept here; the decoders that walk the document deal with them.
            out.keys.push_back(std::move(key));
          }
          // The reference to the new item stays valid during the recursion, since the recursion
          // grows only the item's own vectors and not out.items.
          out.items.emplace_back();
          if (auto st = ParseValue(out.items.back(), depth + 1); !st.ok()) return st;
          SkipSpace();
          if (i_ >= s_.size()) return Error("unexpected end of JSON");
          if (s_[i_] == ',') {
            ++i_;
            continue;
          }
          if (s_[i_] == (obj ? '}' : ']')) {
            ++i_;
            return common::Status::Ok();
          }
          return Error(obj ? "expected ',' or '}'" : "expected ',' or ']'");
        }
      }
      case '"':
        out.kind = JNode::Kind::String;
        return ParseString(out.text);
      case 't':
      case 'f':
        if (Literal("true") || Literal("false")) {
          out.kind = JNode::Kind::Bool;
          out.boolean = c == 't';
          return common::Status::Ok();
        }
        return Error("invalid literal");
      case 'n':
        // A fresh node has kind Null already, so there is nothing to set.
        if (Literal("null")) return common::Status::Ok();
        return Error("invalid literal");
      default:
        if (c == '-' || (c >= '0' && c <= '9')) return ParseNumber(out);
        return Error("unexpected character");
    }
  }

  common::Status ParseNumber(JNode& out) {
    std::string_view text;
    if (auto st = ScanNumber(&text); !st.ok()) return st;
    out.kind = JNode::Kind::Number;
    // Copied, so the node does not depend on the input text after parsing.
    out.text.assign(text);
    return common::Status::Ok();
  }

  // Needs a character at the cursor, as the first read is not checked against the end. On success
  // `text` is a view of the literal exactly as written, so "-1.50e+3" keeps its zero and its
  // exponent; on failure the cursor stays where the scan stopped.
  common::Status ScanNumber(std::string_view* text) {
    const std::size_t start = i_;
    auto digits = [&]() {
      std::size_t n = 0;
      while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') ++i_, ++n;
      return n;
    };
    if (s_[i_] == '-') ++i_;
    // A leading zero stands alone: of "012" only "0" is taken, and the caller then refuses the
    // "1".
    if (i_ < s_.size() && s_[i_] == '0') {
      ++i_;
    } else if (digits() == 0) {
      return Error("invalid number");
    }
    if (i_ < s_.size() && s_[i_] == '.') {
      ++i_;
      if (digits() == 0) return Error("invalid number");
    }
    if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E')) {
      ++i_;
      if (i_ < s_.size() && (s_[i_] == '+' || s_[i_] == '-')) ++i_;
      if (digits() == 0) return Error("invalid number");
    }
    *text = s_.substr(start, i_ - start);
    return common::Status::Ok();
  }

  // Code points are split into groups of six bits from the low end, with the rest in the lead
  // byte. U+00E9 takes two bytes: 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9. Surrogates must be
  // replaced by the caller, since this would encode them like any other value.
  static void AppendUTF8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  // Reads exactly four hex digits in either case. The cursor moves only when all four are good.
  bool Hex4(uint32_t* out) {
    if (s_.size() - i_ < 4) return false;
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k) {
      const char h = s_[i_ + k];
      v <<= 4;
      if (h >= '0' && h <= '9')
        v |= static_cast<uint32_t>(h - '0');
      else if (h >= 'a' && h <= 'f')
        v |= static_cast<uint32_t>(h - 'a' + 10);
      else if (h >= 'A' && h <= 'F')
        v |= static_cast<uint32_t>(h - 'A' + 10);
      else
        return false;
    }
    i_ += 4;
    *out = v;
    return true;
  }

  // Length of the well-formed UTF-8 sequence at i_, 0 when malformed.
  std::size_t UTF8Length() const {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s_[i_ + k]); };
    const unsigned char c = b(0);
    // 0x80 to 0xBF cannot start a sequence, and 0xC0 and 0xC1 could only start overlong ones, so
    // all of these give 0.
    const std::size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
    // The length test has to come before b(k) is read for the bytes after the first.
    if (len == 0 || c > 0xF4 || s_.size() - i_ < len) return 0;
    for (std::size_t k = 1; k < len; ++k) {
      if ((b(k) & 0xC0) != 0x80) return 0;
    }
    // 0xE0 with a second byte below 0xA0 is an overlong form, and 0xED with one from 0xA0 up would
    // encode a surrogate (U+D800 to U+DFFF).
    if (len == 3 && ((c == 0xE0 && b(1) < 0xA0) || (c == 0xED && b(1) >= 0xA0))) return 0;
    // 0xF0 with a second byte below 0x90 is overlong, and 0xF4 with one from 0x90 up lies beyond
    // U+10FFFF.
    if (len == 4 && ((c == 0xF0 && b(1) < 0x90) || (c == 0xF4 && b(1) >= 0x90))) return 0;
    return len;
  }

  // Starts on the opening quote and ends after the closing one. The text is appended to `out`, so
  // callers pass an empty string; after an error `out` may hold the part read so far.
  common::Status ParseString(std::string& out) {
    ++i_;  // opening quote
    while (true) {
      if (i_ >= s_.size()) return Error("unterminated string");
      const unsigned char c = static_cast<unsigned char>(s_[i_]);
      if (c == '"') {
        ++i_;
        return common::Status::Ok();
      }
      if (c < 0x20) return Error("control character in string");
      if (c == '\\') {
        if (++i_ >= s_.size()) return Error("unterminated string");
        const char e = s_[i_++];
        switch (e) {
          case '"':
            out += '"';
            break;
          case '\\':
            out += '\\';
            break;
          case '/':
            out += '/';
            break;
          case 'b':
            out += '\b';
            break;
          case 'f':
            out += '\f';
            break;
          case 'n':
            out += '\n';
            break;
          case 'r':
            out += '\r';
            break;
          case 't':
            out += '\t';
            break;
          case 'u': {
            uint32_t cp;
            if (!Hex4(&cp)) return Error("invalid \\u escape");
            if (cp >= 0xD800 && cp <= 0xDBFF) {
              uint32_t lo;
              if (s_.substr(i_, 2) == "\\u") {
                i_ += 2;
                if (!Hex4(&lo)) return Error("invalid \\u escape");
                if (lo >= 0xDC00 && lo <= 0xDFFF) {
                  cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                  AppendUTF8(out, cp);
                } else {
                  AppendUTF8(out, 0xFFFD);
                  AppendUTF8(out, lo >= 0xD800 && lo <= 0xDFFF ? 0xFFFD : lo);
                }
              } else {
                // No escape follows, so nothing more was consumed and the loop goes on with the
                // next character.
                AppendUTF8(out, 0xFFFD);
              }
            } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
              AppendUTF8(out, 0xFFFD);
            } else {
              AppendUTF8(out, cp);
            }
            break;
          }
          default:
            return Error("invalid escape in string");
        }
        continue;
      }
      if (c < 0x80) {
        // A run of plain characters is appended at once.
        std::size_t end = i_ + 1;
        // Stops at whatever the outer loop treats specially: a quote, a backslash, a control
        // character or the start of a multi-byte sequence.
        while (end < s_.size()) {
          const unsigned char p = static_cast<unsigned char>(s_[end]);
          if (p == '"' || p == '\\' || p < 0x20 || p >= 0x80) break;
          ++end;
        }
        out.append(s_.substr(i_, end - i_));
        i_ = end;
        continue;
      }
      // Unlike a lone surrogate escape, malformed raw bytes are an error.
      const std::size_t len = UTF8Length();
      if (len == 0) return Error("invalid UTF-8 in string");
      out.append(s_.substr(i_, len));
      i_ += len;
    }
  }

  std::string_view s_;
  // Never goes past s_.size(); substr() and the unsigned subtractions s_.size() - i_ rely on that.
  std::size_t i_ = 0;
};

// A state decoded straight from its text, without a parsed document in between: the common case of
// UpgradeResourceState for every resource of a plan. Anything it does not take (a dynamic place, a
// fault of any kind) gives nullopt, and the caller decodes through the document, which reports the
// fault with its place.
class DirectDecoder : Parser {
  using K = Type::Kind;

 public:
  DirectDecoder(std::string_view text, const JSONDecodeOptions& opts) : Parser(text), opts_(opts) {}

  std::optional<Value> Document(const Type& t) {
    SkipSpace();
    auto v = Decode(t, 0);
    if (!v) return std::nullopt;
    SkipSpace();
    if (i_ != s_.size()) return std::nullopt;
    return v;
  }

 private:
  // Skips whitespace even when it returns false, so the cursor then stands on the next token.
  bool Next(char c) {
    SkipSpace();
    if (i_ < s_.size() && s_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  // After '[' or '{': true at once for an empty one, with the closer taken.
  bool Closes(char close) { return Next(close); }
  // After an item: true when another follows (a ',' taken), false at the closer (taken); `bad` on anything else.
  bool More(char close, bool* bad) {
    SkipSpace();
    if (i_ < s_.size() && s_[i_] == ',') {
      ++i_;
      return true;
    }
    if (i_ < s_.size() && s_[i_] == close) {
      ++i_;
      return false;
    }
    *bad = true;
    return false;
  }
  // Takes the ':' along with the name. `key` must be empty on entry, because ParseString appends.
  bool Key(std::string* key) {
    SkipSpace();
    if (i_ >= s_.size() || s_[i_] != '"' || !ParseString(*key).ok()) return false;
    return Next(':');
  }

  std::optional<Value> Decode(const Type& t, int depth) {
    // Deep input is left to the document decoder and its limits.
    if (depth >= kMaxDepth - 1) return std::nullopt;
    SkipSpace();
    if (i_ >= s_.size()) return std::nullopt;
    const char c = s_[i_];
    // Tested before the type, so null is accepted for every type, a dynamic one included.
    if (c == 'n') return Literal("null") ? std::optional<Value>(Value::Null(t)) : std::nullopt;
    switch (t.kind()) {
      case K::Dynamic:
        // "value" may come before "type", as it does in what EncodeJSONTo writes, so a single
        // forward pass would meet the value without knowing its type.
        return std::nullopt;
      case K::String: {
        if (c == '"') {
          std::string text;
          if (!ParseString(text).ok()) return std::nullopt;
          return Value::String(std::move(text));
        }
        // Bools and numbers are accepted as strings, as in JSONDecoder. A number keeps its
        // spelling: 1.50 becomes "1.50".
        if (c == 't' || c == 'f') {
          if (!Literal(c == 't' ? "true" : "false")) return std::nullopt;
          return Value::String(c == 't' ? "true" : "false");
        }
        std::string_view number;
        // Also turns away '[' and '{', on which the scan finds no digit.
        if (!ScanNumber(&number).ok()) return std::nullopt;
        return Value::String(std::string(number));
      }
      case K::Number: {
        // Declared out here because `text` is a view into it until Number::Parse has run.
        std::string quoted;
        std::string_view text;
        if (c == '"') {
          if (!ParseString(quoted).ok()) return std::nullopt;
          text = quoted;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
          if (!ScanNumber(&text).ok()) return std::nullopt;
        } else {
          return std::nullopt;
        }
        auto n = Number::Parse(text);
        if (!n.ok()) return std::nullopt;
        return Value::Number(std::move(*n));
      }
      case K::Bool: {
        if (c == '"') {
          std::string text;
          if (!ParseString(text).ok() || (text != "true" && text != "false")) return std::nullopt;
          return Value::Bool(text == "true");
        }
        if (Literal("true")) return Value::Bool(true);
        if (Literal("false")) return Value::Bool(false);
        return std::nullopt;
      }
      case K::List:
      case K::Set:
      case K::Tuple: {
        if (c != '[') return std::nullopt;
        ++i_;
        std::vector<Value> elems;
        const auto& types = t.TupleElementTypes();
        bool bad = false;
        if (!Closes(']')) {
          do {
            // Has to precede the types[elems.size()] lookup, which would otherwise run past the
            // end on a surplus element.
            if (t.IsTuple() && elems.size() == types.size()) return std::nullopt;
            auto e = Decode(t.IsTuple() ? types[elems.size()] : t.ElementType(), depth + 1);
            if (!e) return std::nullopt;
            elems.push_back(std::move(*e));
          } while (More(']', &bad));
          if (bad) return std::nullopt;
        }
        // Catches a tuple that ended too early, including "[]" for a type with elements.
        if (t.IsTuple() && elems.size() != types.size()) return std::nullopt;
        auto r = t.IsList()  ? ValueBuilder::List(t, std::move(elems))
                 : t.IsSet() ? ValueBuilder::Set(t, std::move(elems))
                             : ValueBuilder::Tuple(t, std::move(elems));
        if (!r.ok()) return std::nullopt;
        return std::move(*r);
      }
      case K::Map: {
        if (c != '{') return std::nullopt;
        ++i_;
        std::map<std::string, Value> elems;
        bool bad = false;
        if (!Closes('}')) {
          do {
            std::string key;
            if (!Key(&key)) return std::nullopt;
            auto e = Decode(t.ElementType(), depth + 1);
            // A duplicate key ends the direct way too; JSONDecoder then names it in its message.
            if (!e || !internal::EmplaceInOrder(elems, std::move(key), std::move(*e))) return std::nullopt;
          } while (More('}', &bad));
          if (bad) return std::nullopt;
        }
        auto r = ValueBuilder::Map(t, std::move(elems));
        if (!r.ok()) return std::nullopt;
        return std::move(*r);
      }
      case K::Object: {
        if (c != '{') return std::nullopt;
        ++i_;
        internal::ObjectSlots slots(t);
        bool bad = false;
        if (!Closes('}')) {
          // One buffer serves all the names of the object, hence the clear() on each round.
          std::string key;
          do {
            key.clear();
            if (!Key(&key)) return std::nullopt;
            const std::size_t slot = slots.Find(key);
            if (slot == Type::npos) {
              // An attribute the schema no longer has: read through and dropped.
              JNode skipped;
              // ParseValue does not skip leading whitespace itself. The dropped value must still
              // be well-formed JSON and stays under the nesting limit.
              SkipSpace();
              if (!opts_.ignore_unknown_attributes || !ParseValue(skipped, depth + 1).ok()) return std::nullopt;
              // In a do-while loop `continue` goes to the condition, so More() still takes the ','
              // or '}' after the dropped value.
              continue;
            }
            auto e = Decode(slots.TypeAt(slot), depth + 1);
            if (!e || !slots.Fill(slot, std::move(*e))) return std::nullopt;
          } while (More('}', &bad));
          if (bad) return std::nullopt;
        }
        // Take() supplies a typed null for each attribute the text did not give, so the builder
        // gets one value per attribute.
        auto r = ValueBuilder::ObjectInOrder(t, slots.Take());
        if (!r.ok()) return std::nullopt;
        return std::move(*r);
      }
    }
    return std::nullopt;
  }

  // A reference only: the options have to outlive the decoder, as they do in DecodeJSONDirect.
  const JSONDecodeOptions& opts_;
};

}  // namespace

common::Result<JNode> ParseJSON(std::string_view text) { return Parser(text).ParseDocument(); }

std::optional<Value> DecodeJSONDirect(std::string_view text, const Type& type, const JSONDecodeOptions& opts) {
  return DirectDecoder(text, opts).Document(type);
}

// The wording, article included, is made to end the "... is required, got ..." message of
// JSONDecoder::Want.
const char* JSONKindName(JNode::Kind k) {
  switch (k) {
    case JNode::Kind::Null:
      return "null";
    case JNode::Kind::Bool:
      return "a bool";
    case JNode::Kind::Number:
      return "a number";
    case JNode::Kind::String:
      return "a string";
    case JNode::Kind::Array:
      return "an array";
    case JNode::Kind::Object:
      return "an object";
  }
  return "?";
}

void AppendJSONString(std::string& out, std::string_view s) { common::AppendJsonString(out, s); }

}  // namespace internal

// ------------------------------------------------------------------------------------------- Decode

namespace {

using internal::JNode;
using K = Type::Kind;

// Decodes one document. After a failure path_ still holds the steps down to the fault, so an
// instance is not fit for a second document.
struct JSONDecoder {
  const JSONDecodeOptions& opts;

  internal::DecodePath path_;

  common::Error Fail(const std::string& msg) { return path_.Fail(msg); }
  // Decodes a child after `path_` got its step; the step stays on failure, for the message.
  common::Result<Value> DecodeChild(JNode& n, const Type& type, int depth) {
    // Each level pops only after success, so an error deep down leaves the whole chain of steps in
    // place while it is passed up.
    auto v = Decode(n, type, depth);
    if (v.ok()) path_.Pop();
    return v;
  }
  common::Error Want(const char* what, const JNode& n) {
    return Fail(std::string(what) + " is required, got " + internal::JSONKindName(n.kind));
  }

  // The parsed document is the decoder's own: strings and keys are moved out of it, not copied.
  common::Result<Value> Decode(JNode& n, const Type& t, int depth) {
    if (depth > internal::kMaxDepth) return Fail("value nesting too deep");
    if (n.kind == JNode::Kind::Null) return Value::Null(t);
    switch (t.kind()) {
      case K::Dynamic: {
        if (n.kind != JNode::Kind::Object) return Want("an object with \"value\" and \"type\"", n);
        JNode* value = nullptr;
        const JNode* type = nullptr;
        // The two keys may come in either order. A second "value" or "type" fails its `!` test and
        // is reported as an invalid key, like any foreign name.
        for (std::size_t i = 0; i < n.keys.size(); ++i) {
          if (n.keys[i] == "value" && !value) {
            value = &n.items[i];
          } else if (n.keys[i] == "type" && !type) {
            type = &n.items[i];
          } else {
            return Fail("invalid key \"" + n.keys[i] + "\" in dynamically-typed value");
          }
        }
        if (!value || !type) return Fail("a dynamically-typed value needs both \"value\" and \"type\"");
        auto ty = internal::TypeFromJNode(*type, depth);
        if (!ty.ok()) return Fail("invalid type: " + ty.error().message());
        // With no concrete type named there is nothing to decode a value as, so only null is
        // accepted.
        if (ty->IsDynamic()) {
          if (value->kind != JNode::Kind::Null) return Fail("a value of type dynamic must be null");
          return Value();
        }
        // The result carries the concrete type and not the dynamic one. No step is pushed for
        // "value", so errors name the dynamic place itself.
        return Decode(*value, *ty, depth + 1);
      }
      case K::String:
        if (n.kind == JNode::Kind::String || n.kind == JNode::Kind::Number) return Value::String(std::move(n.text));
        if (n.kind == JNode::Kind::Bool) return Value::String(n.boolean ? "true" : "false");
        return Want("a string", n);
      case K::Number: {
        if (n.kind != JNode::Kind::Number && n.kind != JNode::Kind::String) return Want("a number", n);
        // Number and string nodes both keep their characters in `text`, so 5 and "5" take the same
        // way.
        auto num = Number::Parse(n.text);
        if (!num.ok()) return Fail(num.error().message());
        return Value::Number(std::move(*num));
      }
      case K::Bool:
        if (n.kind == JNode::Kind::Bool) return Value::Bool(n.boolean);
        if (n.kind == JNode::Kind::String && (n.text == "true" || n.text == "false"))
          return Value::Bool(n.text == "true");
        return Want("a bool", n);
      case K::List:
      case K::Set: {
        if (n.kind != JNode::Kind::Array) return Want("an array", n);
        std::vector<Value> elems;
        elems.reserve(n.items.size());
        for (std::size_t i = 0; i < n.items.size(); ++i) {
          path_.PushIndex(static_cast<int64_t>(i));
          auto e = DecodeChild(n.items[i], t.ElementType(), depth + 1);
          if (!e.ok()) return e;
          elems.push_back(std::move(*e));
        }
        auto r = t.IsList() ? ValueBuilder::List(t, std::move(elems)) : ValueBuilder::Set(t, std::move(elems));
        // The children's steps are popped by now, so the builder's message is reported at the
        // collection itself.
        if (!r.ok()) return Fail(r.error().message());
        return r;
      }
      case K::Tuple: {
        if (n.kind != JNode::Kind::Array) return Want("an array", n);
        const auto& types = t.TupleElementTypes();
        // Checked before the loop, so types[i] is in range for each item and the message can give
        // both counts.
        if (n.items.size() != types.size()) {
          return Fail("a tuple of " + std::to_string(types.size()) + " elements is required, got " +
                      std::to_string(n.items.size()));
        }
        std::vector<Value> elems;
        for (std::size_t i = 0; i < n.items.size(); ++i) {
          path_.PushIndex(static_cast<int64_t>(i));
          auto e = DecodeChild(n.items[i], types[i], depth + 1);
          if (!e.ok()) return e;
          elems.push_back(std::move(*e));
        }
        auto r = ValueBuilder::Tuple(t, std::move(elems));
        if (!r.ok()) return Fail(r.error().message());
        return r;
      }
      case K::Map: {
        if (n.kind != JNode::Kind::Object) return Want("an object", n);
        std::map<std::string, Value> elems;
        for (std::size_t i = 0; i < n.keys.size(); ++i) {
          // The step is a view of n.keys[i], so the key may be moved away only once DecodeChild
          // has succeeded and popped the step.
          path_.PushKey(n.keys[i]);
          auto e = DecodeChild(n.items[i], t.ElementType(), depth + 1);
          if (!e.ok()) return e;
          // A refused insertion leaves the key unmoved, which is why the message below can still
          // quote it.
          if (!internal::EmplaceInOrder(elems, std::move(n.keys[i]), std::move(*e))) {
            return Fail("duplicate key \"" + n.keys[i] + "\"");
          }
        }
        auto r = ValueBuilder::Map(t, std::move(elems));
        if (!r.ok()) return Fail(r.error().message());
        return r;
      }
      case K::Object: {
        if (n.kind != JNode::Kind::Object) return Want("an object", n);
        internal::ObjectSlots slots(t);
        for (std::size_t i = 0; i < n.keys.size(); ++i) {
          const std::size_t slot = slots.Find(n.keys[i]);
          if (slot == Type::npos) {
            // The subtree is passed over without being decoded, so its content cannot cause an
            // error here.
            if (opts.ignore_unknown_attributes) continue;
            return Fail("unsupported attribute \"" + n.keys[i] + "\"");
          }
          // The name is not moved afterwards as map keys are: the slot number identifies the
          // attribute, and the name is still needed for the duplicate message.
          path_.PushAttribute(n.keys[i]);
          auto e = DecodeChild(n.items[i], slots.TypeAt(slot), depth + 1);
          if (!e.ok()) return e;
          if (!slots.Fill(slot, std::move(*e))) return Fail("duplicate attribute \"" + n.keys[i] + "\"");
        }
        auto r = ValueBuilder::ObjectInOrder(t, slots.Take());
        if (!r.ok()) return Fail(r.error().message());
        return r;
      }
    }
    return Fail("unsupported type");
  }
};

// ------------------------------------------------------------------------------------------- Encode

common::Status EncodeJSONTo(std::string& out, const Value& v, const Type& place, const AttributePath& path) {
  auto fail = [&](const std::string& msg) {
    return common::Status(common::Error(path.Empty() ? msg : path.String() + ": " + msg));
  };
  // Comes before the null test, so a typed null in a dynamic place is wrapped as well and keeps
  // its type. The inner call gets the value's own type as its place, so the wrapper is written
  // once and the recursion ends.
  if (place.IsDynamic() && !v.Type().IsDynamic()) {
    out += "{\"value\":";
    if (auto s = EncodeJSONTo(out, v, v.Type(), path); !s.ok()) return s;
    out += ",\"type\":";
    internal::AppendTypeJSON(out, v.Type());
    out += '}';
    return common::Status::Ok();
  }
  if (v.IsNull()) {
    out += "null";
    return common::Status::Ok();
  }
  // JSON has no form for an unknown value, so one unknown anywhere inside fails the whole
  // encoding.
  if (v.IsUnknown()) return fail("value is not known");
  const Type& t = v.Type();
  switch (t.kind()) {
    case K::Dynamic:
      out += "null";
      return common::Status::Ok();
    case K::String:
      internal::AppendJSONString(out, v.AsString());
      return common::Status::Ok();
    case K::Number:
      // JSON number literals cannot express infinity.
      if (v.AsNumber().IsInfinite()) return fail("cannot encode an infinite number in JSON");
      out += v.AsNumber().ToString();
      return common::Status::Ok();
    case K::Bool:
      out += v.AsBool() ? "true" : "false";
      return common::Status::Ok();
    case K::List:
    case K::Set:
    case K::Tuple: {
      out += '[';
      const auto& elems = v.Elements();
      for (std::size_t i = 0; i < elems.size(); ++i) {
        if (i) out += ',';
        // The place's element type comes first, because only it tells that an element stands in a
        // dynamic place: strings in a list declared with dynamic elements are each wrapped with
        // their type. The value's own type is used when the place is no collection or, for a
        // tuple, has another number of elements.
        const Type& et = t.IsTuple() ? place.TupleElementTypes().size() == elems.size() ? place.TupleElementTypes()[i]
                                                                                        : t.TupleElementTypes()[i]
                                     : (place.IsCollection() ? place.ElementType() : t.ElementType());
        // Set elements have no index, so the path names them by value.
        auto s = EncodeJSONTo(
            out, elems[i], et,
            t.IsSet() ? path.WithElementKeyValue(elems[i]) : path.WithElementKeyInt(static_cast<int64_t>(i)));
        if (!s.ok()) return s;
      }
      out += ']';
      return common::Status::Ok();
    }
    case K::Map: {
      out += '{';
      bool first = true;
      const Type& et = place.IsMap() ? place.ElementType() : t.ElementType();
      for (const auto& [k, e] : v.MapElements()) {
        if (!first) out += ',';
        first = false;
        internal::AppendJSONString(out, k);
        out += ':';
        auto s = EncodeJSONTo(out, e, et, path.WithElementKeyString(k));
        if (!s.ok()) return s;
      }
      out += '}';
      return common::Status::Ok();
    }
    case K::Object: {
      out += '{';
      bool first = true;
      for (const auto& [k, e] : v.Attributes()) {
        if (!first) out += ',';
        first = false;
        internal::AppendJSONString(out, k);
        out += ':';
        // The declared attribute type comes first for the sake of dynamic places. An attribute the
        // place does not know falls back to the value's own type, which must name every attribute
        // the value holds, as *et is used without a further test.
        const Type* et = place.AttributeType(k);
        if (!et) et = t.AttributeType(k);
        auto s = EncodeJSONTo(out, e, *et, path.WithAttributeName(k));
        if (!s.ok()) return s;
      }
      out += '}';
      return common::Status::Ok();
    }
  }
  return fail("unsupported type");
}

}  // namespace

common::Result<Value> DecodeJSON(std::string_view data, const Type& type, const JSONDecodeOptions& opts) {
  // Nullopt means "not taken", not "invalid": a dynamic value ends up here as well as faulty text,
  // and both are then read a second time from the start.
  if (auto v = internal::DecodeJSONDirect(data, type, opts)) return std::move(*v);
  auto node = internal::ParseJSON(data);
  if (!node.ok()) return common::Wrap("invalid JSON value", node.error());
  JSONDecoder d{opts, {}};
  // Moves strings and keys out of the document, so `node` must not be used after this call.
  return d.Decode(*node, type, 0);
}

// With the value's own type as the place, the outermost value is never wrapped.
common::Result<std::string> EncodeJSON(const Value& value) { return EncodeJSON(value, value.Type()); }

common::Result<std::string> EncodeJSON(const Value& value, const Type& place) {
  std::string out;
  auto s = EncodeJSONTo(out, value, place, AttributePath());
  // The partial text in `out` is dropped with the error, so callers get either complete JSON or
  // none.
  if (!s.ok()) return s.error();
  return out;
}

}  // namespace tfplugin::tftypes
