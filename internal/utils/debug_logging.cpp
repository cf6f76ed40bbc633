/*
 * Turns HTTP requests and responses into readable text, hides the secrets in it and writes it to
 * Terraform's debug log. DumpRequest and DumpResponse build the wire form; apart from the
 * request's query their output still holds secrets, so it has to go through PrettyPrintJSONLines
 * before it is logged, as FramedRequest and FramedResponse do. PrettyPrintJSONLines runs
 * MaskSecrets over the whole text first and then works line by line, starring credential headers
 * and indenting JSON. MaskSecrets and AppendStringValue call each other, so JSON encoded inside
 * strings is masked too. NewDebugTransport reads the log level and decides whether a transport
 * gets wrapped at all.
 */
#include "internal/utils/debug_logging.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include <nlohmann/json.hpp>

#include "internal/utils/jsontext.h"
#include "libs/common/strings.h"
#include "libs/quenmar-transport/gzip.h"
#include "libs/tfplugin/tflog/tflog.h"

namespace utils {

namespace qt = quenmartransport;

namespace {

// The quotes belong to the mask: a masked number, list or object turns into a JSON string, so the
// line still parses and can be indented.
constexpr std::string_view kMask = "\"********\"";
constexpr std::string_view kPlainMask = "********";
constexpr std::string_view kRule = "-----------------------------------------------------";

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast matters for bytes above 0x7F: std::tolower is undefined for negative values, which a
  // plain char may hold.
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool EndsWith(std::string_view s, std::string_view suffix) {
  // The size test comes first because the subtraction would wrap around for a name shorter than
  // the suffix.
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Standard log line: "2006/01/02 15:04:05 text".
void StandardLog(const std::string& text) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y/%m/%d %H:%M:%S", &tm);
  std::fprintf(stderr, "%s %s\n", stamp, text.c_str());
}

// ---- scanning JSON-ish text ------------------------------------------------------------------

// End (index of the closing quote) of the string literal opening at `i`, or npos when it is not
// closed on its line: JSON strings never hold a raw line break, so a stray quote spoils one line
// at most.
size_t StringEnd(std::string_view s, size_t i) {
  size_t j = i + 1;
  while (j < s.size() && s[j] != '"' && s[j] != '\n') j += s[j] == '\\' ? 2 : 1;
  // An escape moves j by two, so a text ending in a backslash can leave j past the end; the size
  // is tested before s[j] is read.
  if (j >= s.size() || s[j] != '"') return std::string_view::npos;
  return j;
}

// The content of a string literal with the simple escapes resolved (enough to match names).
std::string Unescape(std::string_view lit) {
  std::string out;
  for (size_t i = 0; i < lit.size(); ++i) {
    char c = lit[i];
    // A backslash that is the last character has nothing to escape and is kept as it is.
    if (c != '\\' || i + 1 >= lit.size()) {
      out.push_back(c);
      continue;
    }
    char e = lit[++i];
    // Here i stands on the 'u', so the four digits are at i + 1 to i + 4 and all of them must lie
    // inside the literal.
    if (e == 'u' && i + 4 < lit.size()) {
      unsigned v = 0;
      bool ok = true;
      for (size_t k = 1; ok && k <= 4; ++k) {
        char h = lit[i + k];
        v <<= 4;
        if (h >= '0' && h <= '9')
          v |= static_cast<unsigned>(h - '0');
        else if (h >= 'a' && h <= 'f')
          v |= static_cast<unsigned>(h - 'a' + 10);
        else if (h >= 'A' && h <= 'F')
          v |= static_cast<unsigned>(h - 'A' + 10);
        else
          ok = false;
      }
      if (ok) {
        out.push_back(v < 0x80 ? static_cast<char>(v) : '?');
        i += 4;
        continue;
      }
    }
    out.push_back(e);
  }
  return out;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Declared ahead because MaskSecrets calls it and it calls MaskSecrets; the body is in the second
// unnamed namespace, which is the same one within this source file.
void AppendStringValue(std::string_view quoted, std::string& out);

// End (one past) of the JSON value starting at `i`, for an object or array: the matching
// bracket, or the end of the text when it never closes.
size_t CompositeEnd(std::string_view s, size_t i) {
  // Braces and brackets share one counter, so the kinds are not checked against each other. The
  // caller passes the index of an opening bracket, which makes the depth 1 after the first step.
  int depth = 0;
  for (size_t j = i; j < s.size(); ++j) {
    char c = s[j];
    if (c == '"') {
      // Strings are jumped over whole, so a bracket inside one does not count: in {"a":"}"} the
      // object ends at the last brace.
      size_t e = StringEnd(s, j);
      if (e == std::string_view::npos) {
        while (j + 1 < s.size() && s[j + 1] != '\n') ++j;
        continue;
      }
      j = e;
    } else if (c == '{' || c == '[') {
      ++depth;
    } else if (c == '}' || c == ']') {
      if (--depth == 0) return j + 1;
    }
  }
  return s.size();
}

// Writes the masked form of the value at `i` and returns the index after it.
size_t MaskValue(std::string_view s, size_t i, std::string& out) {
  if (i >= s.size()) return i;
  char c = s[i];
  if (c == '"') {
    size_t e = StringEnd(s, i);
    if (e == std::string_view::npos) {
      // With no closing quote the value is taken to run to the end of its line. A CR before the
      // line break is left out of the masked range, so the CRLF survives.
      e = s.find('\n', i);
      if (e == std::string_view::npos) e = s.size();
      if (e > i && s[e - 1] == '\r') --e;
      out += kMask;
      return e;
    }
    out += kMask;
    return e + 1;
  }
  if (c == '{' || c == '[') {
    // The whole object or list collapses into a single mask, so not even its member names or its
    // length show.
    out += kMask;
    return CompositeEnd(s, i);
  }
  for (std::string_view lit : {"null", "true", "false"}) {
    // Returning i without writing anything leaves the literal to the loop in MaskSecrets, which
    // copies it.
    if (s.substr(i, lit.size()) == lit) return i;  // copied as it is: shows nothing
  }
  // What remains is a bare value such as a number: in {"pin_token":1234,"a":1} the scan covers
  // 1234 and stops at the comma.
  size_t j = i;
  while (j < s.size() && !IsSpace(s[j]) && s[j] != ',' && s[j] != '}' && s[j] != ']') ++j;
  // When a delimiter stands where the value should be, nothing is written and the index stays put;
  // the caller then copies the delimiter and moves on.
  if (j > i) out += kMask;
  return j;
}

// Replaces the password of every "scheme://user:password@" in the text by "xxxxx".
std::string MaskUrlPasswords(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t pos = 0;
  while (true) {
    size_t sep = s.find("://", pos);
    if (sep == std::string_view::npos) break;
    size_t start = sep + 3;
    size_t j = start;
    size_t colon = std::string_view::npos;
    while (j < s.size()) {
      char c = s[j];
      if (c == '@' || c == '/' || c == '?' || c == '#' || c == '"' || c == '\'' || c == '<' || c == '>' || IsSpace(c)) {
        break;
      }
      if (c == ':' && colon == std::string_view::npos) colon = j;
      ++j;
    }
    if (j < s.size() && s[j] == '@' && colon != std::string_view::npos) {
      out.append(s.substr(pos, colon + 1 - pos));
      out += "xxxxx";
      pos = j;  // from the '@'
    } else {
      out.append(s.substr(pos, start - pos));
      // Moving past the "://" just handled guarantees that the next search finds a later one.
      pos = start;
    }
  }
  out.append(s.substr(pos));
  return out;
}

// Masks secret-named parameters of a raw query ("a=1&password=x" -> "a=1&password=********").
std::string MaskQuery(std::string_view q) {
  std::string out;
  size_t pos = 0;
  // The comparison includes q.size() so that the empty part after a trailing '&' gets its turn;
  // amp + 1 then exceeds the size and ends the loop. An empty query takes one pass and gives an
  // empty text.
  while (pos <= q.size()) {
    size_t amp = q.find('&', pos);
    if (amp == std::string_view::npos) amp = q.size();
    std::string_view part = q.substr(pos, amp - pos);
    size_t eq = part.find('=');
    std::string_view key = part.substr(0, eq);
    // The name is decoded before the test, so "pass%77ord=x" is caught as well. If decoding fails,
    // the raw name is tested instead. The output keeps the name as it was written.
    auto name = qt::QueryUnescape(key);
    if (eq != std::string_view::npos && IsSecretName(name.ok() ? name.value() : std::string(key))) {
      out.append(part.substr(0, eq + 1));
      out += kPlainMask;
    } else {
      out.append(part);
    }
    if (amp < q.size()) out.push_back('&');
    pos = amp + 1;
  }
  return out;
}

// "Name: value" with a token-character name.
bool HeaderName(std::string_view line, std::string_view* name) {
  // The name must be followed by a colon and a blank and may hold no quotes, which keeps indented
  // JSON members from passing as headers.
  size_t colon = line.find(": ");
  if (colon == std::string_view::npos || colon == 0) return false;
  for (char c : line.substr(0, colon)) {
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.')) return false;
  }
  *name = line.substr(0, colon);
  return true;
}

// The two authentication names are searched for anywhere in the line, so a prefixed form such as
// "Proxy-Authorization: " is found too. The other names must form a proper header name;
// "X-Api-Key" reaches IsSecretName as "x-api-key" and matches there through "apikey".
bool IsCredentialHeaderLine(std::string_view line) {
  std::string lower = Lower(line);
  if (lower.find(": ") == std::string::npos) return false;
  if (lower.find("authorization:") != std::string::npos) return true;
  if (lower.find("fk-client-authentication:") != std::string::npos) return true;
  std::string_view name;
  if (!HeaderName(line, &name)) return false;
  std::string n = Lower(name);
  return n == "cookie" || n == "set-cookie" || IsSecretName(n);
}

std::string IndentLine(std::string_view line) {
  // Trailing blanks, above all the CR of a CRLF line, are set aside before indenting and put back
  // afterwards, so line ends stay as they were.
  size_t end = line.size();
  while (end > 0 && IsSpace(line[end - 1])) --end;
  return IndentJson(line.substr(0, end), "", " ") + std::string(line.substr(end));
}

std::string ErrorValue(const common::Error* err) {
  if (err == nullptr) return "<nil>";
  return "&common.Error{msg:" + common::Quote(err->message()) + "}";
}

std::string FramedRequest(const std::string& name, const std::string& dump) {
  return name + " API Request Details:\n---[ REQUEST ]---------------------------------------\n" +
         PrettyPrintJSONLines(dump) + "\n" + std::string(kRule);
}

// Only the dump is masked here. The title is written as given, so a caller that puts a URL into it
// must redact it first, as LogRoundTrip does.
std::string FramedResponse(const std::string& title, const std::string& dump) {
  return title + "\n---[ RESPONSE ]--------------------------------------\n" + PrettyPrintJSONLines(dump) + "\n" +
         std::string(kRule);
}

// A name or value holding a control character (a request the transport refuses unsent) is shown
// quoted: written raw it would spread over lines, and those after the first escape the masking of
// a credential header's line.
void AppendHeader(std::string& out, const std::string& key, const std::string& value) {
  out += qt::HeaderNameHoldsControl(key) ? common::Quote(key) : key;
  out += ": ";
  out += qt::HeaderValueHoldsControl(value) ? common::Quote(value) : value;
  out += "\r\n";
}

// A multipart form with each part's contents replaced by their size: an uploaded file (a whole
// saved-objects export, say) has no place in a log.
std::string ElideMultipartParts(const std::string& content_type, const std::string& body) {
  // The lower-case copy serves only to find the parameter; the boundary is cut from the original
  // because boundaries are case-sensitive. Lower keeps the length, so the offset fits both texts,
  // and 9 is the length of "boundary=".
  const std::string lower = Lower(content_type);
  size_t at = lower.find("boundary=");
  if (lower.rfind("multipart/", 0) != 0 || at == std::string::npos) return body;
  std::string boundary = content_type.substr(at + 9);
  if (size_t semi = boundary.find(';'); semi != std::string::npos) boundary.resize(semi);
  if (boundary.size() >= 2 && boundary.front() == '"' && boundary.back() == '"')
    boundary = boundary.substr(1, boundary.size() - 2);
  if (boundary.empty()) return "[" + std::to_string(body.size()) + " bytes of multipart data]";
  const std::string delimiter = "--" + boundary;
  std::string out;
  size_t pos = body.find(delimiter);
  // Without a usable boundary, or when it does not occur in the body, the parts cannot be told
  // apart, so only the total size is shown.
  if (pos == std::string::npos) return "[" + std::to_string(body.size()) + " bytes of multipart data]";
  out = body.substr(0, pos);
  while (pos != std::string::npos) {
    // The search starts behind the current delimiter, otherwise it could not advance. Each part
    // runs from its own delimiter up to the CRLF before the next one.
    size_t next = body.find("\r\n" + delimiter, pos + delimiter.size());
    std::string part = body.substr(pos, next == std::string::npos ? std::string::npos : next - pos);
    size_t headers_end = part.find("\r\n\r\n");
    // A part with no blank line has no contents to replace. The closing "--boundary--" normally
    // ends up here and is copied whole.
    if (headers_end == std::string::npos) {
      out += part;
    } else {
      // The headers and their blank line (4 bytes) stay, the rest is counted: a part whose
      // contents are "hello" shows "[5 bytes]".
      out += part.substr(0, headers_end + 4) + "[" + std::to_string(part.size() - headers_end - 4) + " bytes]";
    }
    if (next == std::string::npos) break;
    out += "\r\n";
    // Skips the CRLF already written, so pos stands on the next delimiter again.
    pos = next + 2;
  }
  return out;
}

}  // namespace

// ---- level --------------------------------------------------------------------------------------

std::string TerraformLogLevel() {
  const char* raw = std::getenv("TF_LOG");
  if (raw == nullptr || *raw == '\0') return "";
  std::string upper(raw);
  for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const char* level : {"TRACE", "DEBUG", "INFO", "WARN", "ERROR"}) {
    if (upper == level) return upper;
  }
  StandardLog("[WARN] Invalid log level: " + common::Quote(raw) +
              ". Defaulting to level: TRACE. Valid levels are: [TRACE DEBUG INFO WARN ERROR]");
  return "TRACE";
}

// The environment is read on each call, so an invalid TF_LOG value also repeats its warning on
// each call.
bool DebugDumpsEnabled() {
  std::string level = TerraformLogLevel();
  return level == "DEBUG" || level == "TRACE";
}

// ---- masking ------------------------------------------------------------------------------------

bool IsSecretName(std::string_view name) {
  // Case and separators are dropped first, so "api_key", "Api-Key" and "apiKey" all become
  // "apikey" and the lists below need one spelling each.
  std::string n;
  for (char c : name) {
    if (c == '_' || c == '-' || c == '.' || c == ' ') continue;
    n.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  if (n.empty()) return false;
  // Identifiers of secrets name them without holding them.
  if (EndsWith(n, "id") || EndsWith(n, "ids")) return false;
  // These match only as a whole name: "key" is a secret while "keyword" is not. The test has to
  // precede the plural rule, which would let "credentials", "vars" and "params" through.
  for (std::string_view exact :
       {"encoded", "key", "sslkey", "pass", "pwd", "secrets", "credentials", "cookie", "setcookie",
        // Integration variables: which of them are secrets only the package knows.
        "vars",
        // An output's advanced settings may hold credentials of its destination.
        "configyaml",
        // A synthetics monitor's parameters feed its script: passwords and tokens, under any name.
        "params"}) {
    if (n == exact) return true;
  }
  // Lists of keys, tokens and the like: their members are masked one by one.
  if (EndsWith(n, "s") && !EndsWith(n, "pass")) return false;
  for (std::string_view part : {"password", "passwd", "passphrase", "secret", "token", "apikey", "privatekey",
                                "credential", "authorization", "cookie"}) {
    // A match anywhere in the name is enough: "access_token" is a secret, whereas "api_key_id" and
    // "tokens" have already been ruled out above.
    if (n.find(part) != std::string::npos) return true;
  }
  return false;
}

std::string MaskSecrets(std::string_view text) {
  // URL passwords are replaced over the whole text first, so the scan below works on s, not on the
  // argument; lit and quoted point into s, which must not change while they are in use.
  std::string s = MaskUrlPasswords(text);
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    if (s[i] != '"') {
      out.push_back(s[i++]);
      continue;
    }
    size_t e = StringEnd(s, i);
    if (e == std::string_view::npos) {
      size_t nl = s.find('\n', i);
      if (nl == std::string::npos) nl = s.size();
      out.append(s, i, nl - i);
      i = nl;
      continue;
    }
    std::string_view lit(s.data() + i + 1, e - i - 1);
    const std::string_view quoted(s.data() + i, e + 1 - i);
    i = e + 1;
    size_t k = i;
    while (k < s.size() && IsSpace(s[k])) ++k;
    // A string followed by a colon is a member name; any other string is a value and may hold
    // encoded JSON. Line breaks count as blanks, so the colon may be on a later line.
    if (k >= s.size() || s[k] != ':') {
      AppendStringValue(quoted, out);
      continue;
    }
    out.append(quoted);
    // The value of an ordinary member is not skipped: the loop goes on right behind the name, so
    // secrets nested deeper are still found.
    if (!IsSecretName(Unescape(lit))) continue;
    ++k;
    while (k < s.size() && IsSpace(s[k])) ++k;
    // The colon and the blanks around it are copied unchanged, then MaskValue takes over at the
    // first character of the value.
    out.append(s, i, k - i);
    i = MaskValue(s, k, out);
  }
  return out;
}

namespace {

// Appends a string value; one that holds JSON text of its own (a monitor's parameters sent as
// encoded JSON, an object kept as text inside another) with its secrets masked too.
void AppendStringValue(std::string_view quoted, std::string& out) {
  // Cheap test first: the text, past blanks and escaped line breaks, opens an object or a list.
  size_t first = 1;
  while (first + 2 < quoted.size()) {
    if (quoted[first] == ' ') {
      ++first;
    } else if (quoted[first] == '\\' &&
               (quoted[first + 1] == 'n' || quoted[first + 1] == 'r' || quoted[first + 1] == 't')) {
      first += 2;
    } else {
      break;
    }
  }
  if (quoted[first] == '{' || quoted[first] == '[') {
    // Parsing the literal with its quotes resolves the escapes. Exceptions are off, so a malformed
    // literal gives a discarded value, fails is_string and is copied as written.
    auto value = nlohmann::json::parse(quoted, nullptr, false);
    if (value.is_string()) {
      const std::string& text = value.get_ref<const std::string&>();
      // The decoded text goes through the full masking again, which handles JSON encoded several
      // times over, one level per call.
      std::string masked = MaskSecrets(text);
      // The value is encoded anew only if something was masked; otherwise the original literal is
      // kept with its escapes as written.
      if (masked != text) {
        out += nlohmann::json(masked).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        return;
      }
    }
  }
  out.append(quoted);
}

}  // namespace

std::string RedactURL(const qt::URL& url) {
  // Works on a copy, since the caller still needs the real URL for the request.
  qt::URL u = url;
  u.raw_query = MaskQuery(u.raw_query);
  std::string text = u.String();
  return MaskUrlPasswords(text);
}

std::string PrettyPrintJSONLines(std::string_view dump) {
  // Masking needs the text as a whole: a secret's value may be on a line below its name, which a
  // line-by-line pass would miss.
  const std::string masked = MaskSecrets(dump);
  std::string out;
  out.reserve(masked.size() + masked.size() / 4);
  size_t pos = 0;
  bool first = true;
  while (true) {
    size_t nl = masked.find('\n', pos);
    std::string_view line(masked.data() + pos, (nl == std::string::npos ? masked.size() : nl) - pos);
    if (!first) out.push_back('\n');
    first = false;
    if (IsCredentialHeaderLine(line)) {
      // The name stays readable and everything behind the first ": " is starred. The CR at the end
      // of a CRLF line counts too, so "Authorization: abc" shows four asterisks.
      size_t at = line.find(": ") + 2;
      out.append(line.substr(0, at));
      out.append(line.size() - at, '*');
    } else if (!line.empty() && common::CheckJsonText(line).ok() && nlohmann::json::accept(line)) {
      // Only text within the nesting limit is laid out: indenting deeper text would grow the dump with
      // the square of its depth.
      out += IndentLine(line);
    } else {
      out.append(line);
    }
    if (nl == std::string::npos) break;
    pos = nl + 1;
  }
  return out;
}

// ---- dumps --------------------------------------------------------------------------------------

std::string DumpRequest(const qt::Request& req) {
  const std::string method = req.method.empty() ? "GET" : req.method;
  qt::URL shown = req.url;
  shown.raw_query = MaskQuery(shown.raw_query);
  std::string out = method + " " + shown.RequestURI() + " HTTP/1.1\r\n";
  std::string host = req.header.Get("Host");
  // A Host header set on the request takes precedence over the host of the URL.
  AppendHeader(out, "Host", host.empty() ? req.url.host : host);
  if (req.header.Has("User-Agent")) {
    for (const auto& v : req.header.Values("User-Agent")) {
      if (!v.empty()) AppendHeader(out, "User-Agent", v);  // an empty value means none is sent
    }
  }
  const bool wants_length = method == "POST" || method == "PUT" || method == "PATCH";
  // POST, PUT and PATCH show a length even without a body; a length set by the caller is listed
  // with the other headers instead.
  if ((req.body || wants_length) && !req.header.Has("Content-Length")) {
    AppendHeader(out, "Content-Length", std::to_string(req.ContentLength()));
  }
  // Pointers avoid copying the values and stay valid because the request is not changed here.
  // Sorting gives dumps a stable header order, while the values of one header keep theirs.
  std::vector<const qt::Header::Entry*> entries;
  for (const auto& e : req.header.Entries()) {
    if (e.first == "Host" || e.first == "User-Agent") continue;
    entries.push_back(&e);
  }
  std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
  for (const auto* e : entries) {
    for (const auto& v : e->second) AppendHeader(out, e->first, v);
  }
  if (!req.header.Has("Accept-Encoding") && method != "HEAD") AppendHeader(out, "Accept-Encoding", "gzip");
  out += "\r\n";
  if (req.body) {
    if (req.header.Get("Content-Encoding") == "gzip") {
      // If inflating fails, only the size is written, which keeps binary data out of the log.
      auto plain = qt::GunzipForTest(*req.body);
      if (plain.ok())
        out += plain.value();
      else
        out += "[" + std::to_string(req.body->size()) + " bytes of gzip data]";
    } else {
      out += ElideMultipartParts(req.header.Get("Content-Type"), *req.body);
    }
  }
  return out;
}

std::string DumpResponse(const qt::Response& resp) {
  std::string status = resp.status;
  if (status.empty()) {
    status = std::to_string(resp.status_code);
    std::string_view reason = common::StatusText(resp.status_code);
    if (!reason.empty()) status += " " + std::string(reason);
  }
  std::string out = "HTTP/1.1 " + status + "\r\n";
  std::vector<const qt::Header::Entry*> entries;
  for (const auto& e : resp.header.Entries()) entries.push_back(&e);
  std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
  // A response with Transfer-Encoding gets no Content-Length, as the two exclude each other in
  // HTTP/1.1.
  bool has_length = resp.header.Has("Content-Length") || resp.header.Has("Transfer-Encoding");
  for (const auto* e : entries) {
    // The added header goes in front of the first name that sorts after it, which keeps the list
    // ordered. If there is no such name, the line behind the loop adds it at the end.
    if (!has_length && e->first > "Content-Length") {
      AppendHeader(out, "Content-Length", std::to_string(resp.body.size()));
      has_length = true;
    }
    for (const auto& v : e->second) AppendHeader(out, e->first, v);
  }
  if (!has_length) AppendHeader(out, "Content-Length", std::to_string(resp.body.size()));
  out += "\r\n";
  out += resp.body;
  return out;
}

// ---- the two loggers ----------------------------------------------------------------------------

common::Status DebugLogger::LogRoundTrip(const qt::Request& req, const qt::Response& resp, const common::Error* err,
                                         std::chrono::system_clock::time_point, std::chrono::nanoseconds duration) {
  const common::Context& ctx = req.ctx;
  const std::string call = (req.method.empty() ? std::string("GET") : req.method) + " " + RedactURL(req.url);
  // The finished message is masked once more because the error text may quote a URL or JSON of its
  // own.
  tfplugin::tflog::Debug(ctx, MaskSecrets(Name + " request [" + call + "] executed. Took " +
                                          qt::FormatDuration(duration) + ". " + ErrorValue(err)));
  if (req.HasBody()) tfplugin::tflog::Debug(ctx, FramedRequest(Name, DumpRequest(req)));
  // An exchange that failed before any answer has status 0 and an empty body, so it produces no
  // response message.
  if (resp.status_code != 0 || !resp.body.empty()) {
    tfplugin::tflog::Debug(ctx, FramedResponse(Name + " API Response for [" + call + "] Details:", DumpResponse(resp)));
  }
  return {};
}

common::Result<qt::Response> DebugRoundTripper::RoundTrip(qt::Request& req) {
  // Logged before sending, so the request is on record even when the transport fails; in that case
  // no response dump follows.
  tfplugin::tflog::Debug(req.ctx, FramedRequest(name_, DumpRequest(req)));
  auto result = transport_->RoundTrip(req);
  if (!result.ok()) return result;
  tfplugin::tflog::Debug(req.ctx, FramedResponse(name_ + " API Response Details:", DumpResponse(result.value())));
  return result;
}

std::shared_ptr<qt::RoundTripper> NewDebugTransport(std::string name, std::shared_ptr<qt::RoundTripper> inner) {
  if (!DebugDumpsEnabled()) return inner;
  return std::make_shared<DebugRoundTripper>(std::move(name), std::move(inner));
}

}  // namespace utils
