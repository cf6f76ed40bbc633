/*
 * Decodes UTF-8 one sequence at a time and builds validation, repair and JSON quoting on that one
 * decoder, so they agree on which bytes are invalid. A decoded length of 0 marks a single bad
 * byte: validation stops there, while repair and quoting write a replacement and move on by one.
 * The excerpt, the null test and the nesting check look at raw bytes and do not decode.
 */
#include "libs/common/jsonstring.h"

#include <cstring>

namespace common {

// `i` must be below s.size(), since the lead byte is read unchecked. `*cp` is written only on
// success.
std::size_t Utf8Len(std::string_view s, std::size_t i, uint32_t* cp) {
  auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
  std::size_t n = s.size() - i;
  unsigned char c = b(0);
  if (c < 0x80) {
    *cp = c;
    return 1;
  }
  // The length test comes before the read, so a sequence cut off by the end of `s` is refused
  // without reading past it.
  auto cont = [&](std::size_t k) { return k < n && (b(k) & 0xC0) == 0x80; };
  // 0xC0 and 0xC1 could only encode values below 0x80, so they fall through to the final 0. C3 A9
  // gives (3 << 6) | 0x29 = 0xE9.
  if (c >= 0xC2 && c <= 0xDF) {
    if (!cont(1)) return 0;
    *cp = ((c & 0x1Fu) << 6) | (b(1) & 0x3Fu);
    return 2;
  }
  if (c >= 0xE0 && c <= 0xEF) {
    if (n < 2) return 0;
    unsigned char lo = 0x80, hi = 0xBF;
    // After E0 a second byte below A0 would be an overlong form; after ED one above 9F would
    // encode a surrogate, D800 to DFFF.
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
    if (b(1) < lo || b(1) > hi || !cont(2)) return 0;
    *cp = ((c & 0x0Fu) << 12) | ((b(1) & 0x3Fu) << 6) | (b(2) & 0x3Fu);
    return 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (n < 2) return 0;
    unsigned char lo = 0x80, hi = 0xBF;
    // F0 with a second byte below 90 would encode less than U+10000, and F4 with one above 8F more
    // than U+10FFFF.
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
    if (b(1) < lo || b(1) > hi || !cont(2) || !cont(3)) return 0;
    *cp = ((c & 0x07u) << 18) | ((b(1) & 0x3Fu) << 12) | ((b(2) & 0x3Fu) << 6) | (b(3) & 0x3Fu);
    return 4;
  }
  return 0;
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    // Runs of ASCII, nearly all of any text, are passed over eight bytes at a time.
    uint64_t word;
    if (i + sizeof word <= text.size()) {
      // Copied because the text need not be aligned for a 64-bit read. The mask tests the top bit
      // of all eight bytes at once, so byte order does not matter.
      std::memcpy(&word, text.data() + i, sizeof word);
      if ((word & 0x8080808080808080ULL) == 0) {
        i += sizeof word;
        continue;
      }
    }
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    uint32_t cp = 0;
    std::size_t n = Utf8Len(text, i, &cp);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string ReplaceInvalidUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    uint32_t cp = 0;
    std::size_t n = Utf8Len(text, i, &cp);
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      // Only one byte is skipped, so a truncated E2 82 becomes two replacement characters.
      i++;
    } else {
      out.append(text.substr(i, n));
      i += n;
    }
  }
  return out;
}

void AppendJsonString(std::string& out, std::string_view s, const JsonStringStyle& style) {
  static const char hex[] = "0123456789abcdef";
  out.push_back('"');
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      switch (c) {
        case '"':
          out += "\\\"";
          break;
        case '\\':
          out += "\\\\";
          break;
        case '\b':
          out += "\\b";
          break;
        case '\f':
          out += "\\f";
          break;
        case '\n':
          out += "\\n";
          break;
        case '\r':
          out += "\\r";
          break;
        case '\t':
          out += "\\t";
          break;
        default:
          if (c < 0x20 || (style.escape_html && (c == '<' || c == '>' || c == '&'))) {
            out += "\\u00";
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0xF]);
          } else {
            out.push_back(static_cast<char>(c));
          }
      }
      i++;
      continue;
    }
    uint32_t cp = 0;
    std::size_t n = Utf8Len(s, i, &cp);
    if (n == 0) {
      out += style.escape_invalid ? "\\ufffd" : "\xEF\xBF\xBD";
      i++;
      continue;
    }
    if (style.escape_line_separators && (cp == 0x2028 || cp == 0x2029)) {
      out += cp == 0x2028 ? "\\u2028" : "\\u2029";
    } else {
      out.append(s.substr(i, n));
    }
    i += n;
  }
  out.push_back('"');
}

std::string Excerpt(std::string_view text, std::size_t max) {
  if (text.size() <= max) return std::string(text);
  // text[cut] is in range because the text is longer than `max`. With max 2, "h" followed by C3 A9
  // is cut back to "h".
  std::size_t cut = max;
  // Step back over continuation bytes so the cut does not split a sequence.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes in all)";
}

bool IsJsonNull(std::string_view text) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text == "null";
}

Status CheckJsonText(std::string_view text) {
  if (text.find('\0') != std::string_view::npos) return Error("invalid character NUL (U+0000) in JSON text");
  int depth = 0;
  bool in_string = false, escaped = false;
  for (char c : text) {
    if (in_string) {
      if (escaped) {
        // Whatever follows a backslash is passed over, so \" does not close the string.
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      // Depth counts brackets open at once, so siblings do not add up: the 513th open level fails.
      if (++depth > kMaxJsonDepth) {
        return Error("JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
      }
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return Status::Ok();
}

}  // namespace common
