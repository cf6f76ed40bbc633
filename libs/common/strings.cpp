/*
 * Turns values into message text and takes simple texts apart, without locale or shared mutable
 * state. Quoting walks the input byte by byte for ASCII and hands anything higher to the shared
 * UTF-8 decoder, so it judges invalid bytes as the JSON writers do; list quoting applies it to
 * each item. The parsing and splitting helpers compare bytes exactly, with no case folding.
 */
#include "libs/common/strings.h"

#include <cstdint>
#include <cstdio>

#include "libs/common/jsonstring.h"

namespace common {

namespace {
constexpr char kHex[] = "0123456789abcdef";
constexpr const char* kSpace = " \t\n\r\v\f";
}  // namespace

// The escapes differ from those of JSON (\a, \v and \xHH are not valid there), so the result is
// for people to read and not for a JSON parser.
std::string Quote(std::string_view s) {
  std::string out = "\"";
  auto hex_byte = [&](unsigned char c) {
    out += "\\x";
    out.push_back(kHex[c >> 4]);
    out.push_back(kHex[c & 0xF]);
  };
  size_t i = 0;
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
        case '\a':
          out += "\\a";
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
        case '\v':
          out += "\\v";
          break;
        default:
          // DEL (0x7F) is the one ASCII control above 0x1F, hence the separate test. Byte 0x01
          // comes out as \x01.
          if (c < 0x20 || c == 0x7F) {
            hex_byte(c);
          } else {
            out.push_back(static_cast<char>(c));
          }
      }
      i++;
      continue;
    }
    uint32_t cp = 0;
    size_t n = Utf8Len(s, i, &cp);
    // The original byte is shown, not a replacement character, so the message still tells what the
    // input held. Advancing by one lets a valid character right after a bad byte be decoded
    // normally.
    if (n == 0) {
      hex_byte(c);
      i++;
      continue;
    }
    // These code points are valid but would be invisible or break the line in a message. The
    // highest is U+FEFF, so four hex digits are enough for each of them.
    bool unprintable = (cp >= 0x80 && cp < 0xA0) || cp == 0xAD || cp == 0x2028 || cp == 0x2029 || cp == 0xFEFF;
    if (unprintable) {
      // The escape takes six characters and the terminator one, which fits in eight. Adding code
      // points above U+FFFF to the test would need a larger buffer.
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(cp));
      out += buf;
    } else {
      out.append(s.substr(i, n));
    }
    i += n;
  }
  out.push_back('"');
  return out;
}

std::string QuoteList(const std::vector<std::string>& items) {
  std::string out = "[";
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) out += " ";
    out += Quote(items[i]);
  }
  return out + "]";
}

std::optional<bool> ParseBool(std::string_view t) {
  if (t == "1" || t == "t" || t == "T" || t == "TRUE" || t == "true" || t == "True") return true;
  if (t == "0" || t == "f" || t == "F" || t == "FALSE" || t == "false" || t == "False") return false;
  return std::nullopt;
}

bool HasWord(std::string_view words, std::string_view word) {
  while (!words.empty()) {
    const auto blank = words.find(' ');
    // With no blank left, `blank` is npos and substr takes the whole rest, so the last word is
    // compared before the loop ends. Whole words are compared: "b" is not found in "a bc d".
    if (words.substr(0, blank) == word) return true;
    if (blank == std::string_view::npos) break;
    words.remove_prefix(blank + 1);
  }
  return false;
}

std::vector<std::string> Split(std::string_view s, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t pos = s.find(sep, start);
    // The text after the last separator is added even when empty, so n separators give n + 1
    // parts. For "b," `start` equals the size by then, which substr accepts and answers with an
    // empty view.
    if (pos == std::string_view::npos) {
      out.emplace_back(s.substr(start));
      return out;
    }
    out.emplace_back(s.substr(start, pos - start));
    start = pos + 1;
  }
}

std::string TrimSpace(std::string_view s) {
  size_t b = s.find_first_not_of(kSpace);
  if (b == std::string_view::npos) return "";
  // Needs no npos check: a character outside kSpace was found above, so the search from the end
  // finds one too, at `b` or later. For " a b " b is 1 and e is 3, and the length 3 keeps the
  // inner space.
  size_t e = s.find_last_not_of(kSpace);
  return std::string(s.substr(b, e - b + 1));
}

// The views point at string literals, so they stay valid after the call. Codes not listed, such as
// 299 or 306, give an empty view that callers can test for.
std::string_view StatusText(int code) {
  switch (code) {
    case 100:
      return "Continue";
    case 101:
      return "Switching Protocols";
    case 102:
      return "Processing";
    case 103:
      return "Early Hints";
    case 200:
      return "OK";
    case 201:
      return "Created";
    case 202:
      return "Accepted";
    case 203:
      return "Non-Authoritative Information";
    case 204:
      return "No Content";
    case 205:
      return "Reset Content";
    case 206:
      return "Partial Content";
    case 207:
      return "Multi-Status";
    case 208:
      return "Already Reported";
    case 226:
      return "IM Used";
    case 300:
      return "Multiple Choices";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 303:
      return "See Other";
    case 304:
      return "Not Modified";
    case 305:
      return "Use Proxy";
    case 307:
      return "Temporary Redirect";
    case 308:
      return "Permanent Redirect";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 402:
      return "Payment Required";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 406:
      return "Not Acceptable";
    case 407:
      return "Proxy Authentication Required";
    case 408:
      return "Request Timeout";
    case 409:
      return "Conflict";
    case 410:
      return "Gone";
    case 411:
      return "Length Required";
    case 412:
      return "Precondition Failed";
    // 413, 414 and 416 keep an older wording than the current HTTP standard; the 413 text is
    // pinned by a test, and messages that carry these phrases would change with them.
    case 413:
      return "Request Entity Too Large";
    case 414:
      return "Request URI Too Long";
    case 415:
      return "Unsupported Media Type";
    case 416:
      return "Requested Range Not Satisfiable";
    case 417:
      return "Expectation Failed";
    case 418:
      return "I'm a teapot";
    case 421:
      return "Misdirected Request";
    case 422:
      return "Unprocessable Entity";
    case 423:
      return "Locked";
    case 424:
      return "Failed Dependency";
    case 425:
      return "Too Early";
    case 426:
      return "Upgrade Required";
    case 428:
      return "Precondition Required";
    case 429:
      return "Too Many Requests";
    case 431:
      return "Request Header Fields Too Large";
    case 451:
      return "Unavailable For Legal Reasons";
    case 500:
      return "Internal Server Error";
    case 501:
      return "Not Implemented";
    case 502:
      return "Bad Gateway";
    case 503:
      return "Service Unavailable";
    case 504:
      return "Gateway Timeout";
    case 505:
      return "HTTP Version Not Supported";
    case 506:
      return "Variant Also Negotiates";
    case 507:
      return "Insufficient Storage";
    case 508:
      return "Loop Detected";
    case 510:
      return "Not Extended";
    case 511:
      return "Network Authentication Required";
    default:
      return "";
  }
}

}  // namespace common
