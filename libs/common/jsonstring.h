#pragma once
// UTF-8 decoding and repair, the JSON string writing shared by the encoders that must agree byte
// for byte, and the checks every reader of JSON text applies first.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "libs/common/result.h"

namespace common {

// Decodes one UTF-8 sequence at s[i]; returns its length, or 0 when the byte there starts no
// valid sequence (overlong forms, surrogates and values above U+10FFFF are invalid).
std::size_t Utf8Len(std::string_view s, std::size_t i, uint32_t* cp);
bool IsValidUtf8(std::string_view text);
// Each byte of `text` that is not part of valid UTF-8 replaced by U+FFFD.
std::string ReplaceInvalidUtf8(std::string_view text);

struct JsonStringStyle {
  bool escape_html = false;             // <, > and & as \u003c, \u003e, \u0026
  bool escape_line_separators = false;  // U+2028 and U+2029 as \u2028, \u2029
  bool escape_invalid = false;          // a byte outside valid UTF-8 as \ufffd, else as U+FFFD itself
};

// The form Go's JSON encoder writes.
inline constexpr JsonStringStyle kGoJsonStyle{true, true, true};

// Appends `s` as a quoted JSON string: quote and backslash escaped, \b \f \n \r \t, other control
// characters as \u00xx, each byte that is not part of valid UTF-8 replaced; `style` adds the rest.
void AppendJsonString(std::string& out, std::string_view s, const JsonStringStyle& style = {});

// Readers of JSON text from a configuration or a server refuse nesting deeper than this before
// parsing: far beyond any real mapping, role or document, and shallow enough that no recursive walk
// of the parsed value depends on the stack size.
inline constexpr int kMaxJsonDepth = 512;
// An error naming the limit when `text` opens more than kMaxJsonDepth arrays or objects at once
// (brackets inside strings do not count), and one for a raw NUL byte, which is never JSON and which
// the parser would take for the end of the text (reading "200\0junk" as 200).
Status CheckJsonText(std::string_view text);

// Whether `text` is JSON null, white space around it allowed. A success answer that is null holds
// no object: read as a blank one, it would write empty values over the state.
bool IsJsonNull(std::string_view text);

// Messages that echo a value given to us (an invalid JSON text, a server's answer) quote at most
// this many bytes of it.
inline constexpr std::size_t kExcerptBytes = 300;
// `text` itself when it fits in `max` bytes; else its first bytes up to `max` (not splitting a
// UTF-8 sequence) followed by "... (N bytes in all)".
std::string Excerpt(std::string_view text, std::size_t max = kExcerptBytes);

}  // namespace common
