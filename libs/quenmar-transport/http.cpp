/*
 * Implements the header map and the URL type, with the escaping rules they rest on. Header methods
 * turn a key into its canonical form and then search the entries in order by exact match, while
 * the raw methods skip the first step. URL::Parse cuts the text into parts and decodes most of
 * them, and Render and RequestURI put them together again. A single function, ShouldEscape,
 * decides per URL part which bytes may stand unescaped, and Escape, Unescape and ValidEncoded all
 * consult it, so a change there affects parsing and printing alike.
 */
#include "libs/quenmar-transport/http.h"

#include <algorithm>
#include <cctype>

namespace quenmartransport {
namespace {

bool IsTokenByte(unsigned char c) {
  if (std::isalnum(c)) return true;
  switch (c) {
    case '!':
    case '#':
    case '$':
    case '%':
    case '&':
    case '\'':
    case '*':
    case '+':
    case '-':
    case '.':
    case '^':
    case '_':
    case '`':
    case '|':
    case '~':
      return true;
    default:
      return false;
  }
}

// The part of a URL a text belongs to; the same byte can be plain in one part and a delimiter in
// another.
enum class Enc { kPath, kPathSegment, kHost, kZone, kUserPassword, kQueryComponent, kFragment };

// Letters and digits stay plain in each mode, and what no case below lets through is escaped. For
// example '/' stays in kPath but becomes "%2F" in kPathSegment, where it would otherwise start a
// new segment.
bool ShouldEscape(unsigned char c, Enc mode) {
  if (std::isalnum(c)) return false;
  if (mode == Enc::kHost || mode == Enc::kZone) {
    // Colons and brackets must survive in a host, or "[::1]:80" would not print back as it was.
    switch (c) {
      case '!':
      case '$':
      case '&':
      case '\'':
      case '(':
      case ')':
      case '*':
      case '+':
      case ',':
      case ';':
      case '=':
      case ':':
      case '[':
      case ']':
      case '<':
      case '>':
      case '"':
        return false;
      default:
        break;
    }
  }
  switch (c) {
    case '-':
    case '_':
    case '.':
    case '~':
      return false;
    case '$':
    case '&':
    case '+':
    case ',':
    case '/':
    case ':':
    case ';':
    case '=':
    case '?':
    case '@':
      switch (mode) {
        case Enc::kPath:
          return c == '?';
        case Enc::kPathSegment:
          return c == '/' || c == ';' || c == ',' || c == '?';
        case Enc::kUserPassword:
          return c == '@' || c == '/' || c == '?' || c == ':';
        case Enc::kQueryComponent:
          return true;
        case Enc::kFragment:
          return false;
        default:
          break;
      }
      // The host modes get here with '/', '?' or '@', which would end the host, and go on to be
      // escaped.
      break;
    default:
      break;
  }
  if (mode == Enc::kFragment) {
    switch (c) {
      case '!':
      case '(':
      case ')':
      case '*':
        return false;
      default:
        break;
    }
  }
  return true;
}

std::string Escape(std::string_view s, Enc mode) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(s.size());
  // Unsigned bytes keep `c >> 4` within 0 to 15; a negative char would index outside the hex
  // table.
  for (unsigned char c : s) {
    if (ShouldEscape(c, mode)) {
      if (c == ' ' && mode == Enc::kQueryComponent) {
        out.push_back('+');
      } else {
        out.push_back('%');
        out.push_back(hex[c >> 4]);
        out.push_back(hex[c & 15]);
      }
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

int HexVal(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reverses Escape: "%2F" gives 2 * 16 + 15 = 47, which is '/'. A '+' turns into a space only in a
// query component. A '%' without two hex digits after it is an error that quotes up to three bytes
// from that point.
common::Result<std::string> Unescape(std::string_view s, Enc mode) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '%') {
      if (i + 2 >= s.size() || HexVal(s[i + 1]) < 0 || HexVal(s[i + 2]) < 0) {
        std::string bad(s.substr(i, std::min<size_t>(3, s.size() - i)));
        return common::Error("invalid URL escape \"" + bad + "\"");
      }
      out.push_back(static_cast<char>(HexVal(s[i + 1]) * 16 + HexVal(s[i + 2])));
      i += 2;
    } else if (c == '+' && mode == Enc::kQueryComponent) {
      out.push_back(' ');
    } else {
      // Bytes from 0x80 up pass, so a host may hold unescaped UTF-8, but a plain ASCII byte such
      // as a space is refused.
      if ((mode == Enc::kHost || mode == Enc::kZone) && static_cast<unsigned char>(c) < 0x80 &&
          ShouldEscape(static_cast<unsigned char>(c), mode)) {
        return common::Error("invalid character \"" + std::string(1, c) + "\" in host name");
      }
      out.push_back(c);
    }
  }
  return out;
}

// Tells whether a raw path can be sent as it stands. A '%' passes without a look at its digits,
// because EscapedPath goes on to decode the text, which checks them.
bool ValidEncoded(std::string_view s, Enc mode) {
  for (unsigned char c : s) {
    switch (c) {
      case '!':
      case '$':
      case '&':
      case '\'':
      case '(':
      case ')':
      case '*':
      case '+':
      case ',':
      case ';':
      case '=':
      case ':':
      case '@':
      case '[':
      case ']':
        continue;
      case '%':
        continue;
      default:
        if (ShouldEscape(c, mode)) return false;
    }
  }
  return true;
}

// Takes the port with its colon. Nothing at all and a lone ":" both pass; the number's range is
// not checked.
bool ValidOptionalPort(std::string_view port) {
  if (port.empty()) return true;
  if (port[0] != ':') return false;
  for (char c : port.substr(1)) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Runs on the text before decoding, hence '%' is allowed. '@' is allowed because Parse splits at
// the last one, so earlier ones belong to the user-info.
bool ValidUserinfo(std::string_view s) {
  for (unsigned char c : s) {
    if (std::isalnum(c)) continue;
    switch (c) {
      case '-':
      case '.':
      case '_':
      case ':':
      case '~':
      case '!':
      case '$':
      case '&':
      case '\'':
      case '(':
      case ')':
      case '*':
      case '+':
      case ',':
      case ';':
      case '=':
      case '%':
      case '@':
        continue;
      default:
        return false;
    }
  }
  return true;
}

// A control character or DEL; a header value may hold tabs.
bool HasCtl(std::string_view s, bool tab_ok = false) {
  // With signed chars, UTF-8 bytes would be negative and count as control characters.
  for (unsigned char c : s) {
    if ((c < 0x20 && !(tab_ok && c == '\t')) || c == 0x7f) return true;
  }
  return false;
}

// Returns the decoded host with its port and brackets still in place; Hostname and Port separate
// them later. In "[::1]:80" only ":80" after the last ']' is checked as a port, so the colons of
// the address don't matter.
common::Result<std::string> ParseHost(std::string_view host) {
  if (!host.empty() && host[0] == '[') {
    size_t i = host.rfind(']');
    if (i == std::string_view::npos) return common::Error("missing ']' in host");
    std::string_view colon_port = host.substr(i + 1);
    if (!ValidOptionalPort(colon_port)) {
      return common::Error("invalid port \"" + std::string(colon_port) + "\" after host");
    }
    auto h = Unescape(host, Enc::kHost);
    if (!h.ok()) return h.error();
    return h.value();
  }
  size_t i = host.rfind(':');
  if (i != std::string_view::npos) {
    std::string_view colon_port = host.substr(i);
    if (!ValidOptionalPort(colon_port)) {
      return common::Error("invalid port \"" + std::string(colon_port) + "\" after host");
    }
  }
  return Unescape(host, Enc::kHost);
}

}  // namespace

namespace {

// The canonical form of a key, made in a buffer of its own only when it differs from the key:
// lookups with keys already in canonical form (nearly all of them) allocate nothing.
class CanonicalKey {
 public:
  // The first pass only finds out whether a letter has the wrong case, and the second writes the
  // changed copy. `upper` is true at the start and after each '-', so "content-TYPE" becomes
  // "Content-Type". The resulting view points into the caller's key or into this object, so it
  // must not outlive either.
  explicit CanonicalKey(std::string_view key) : view_(key) {
    bool change = false;
    bool upper = true;
    for (unsigned char c : key) {
      if (!IsTokenByte(c)) return;  // kept as it is
      if (upper ? (c >= 'a' && c <= 'z') : (c >= 'A' && c <= 'Z')) change = true;
      upper = c == '-';
    }
    if (!change) return;
    char* out = buf_;
    // Keys of up to 64 bytes are rewritten on the stack; longer ones need the heap string.
    if (key.size() > sizeof buf_) {
      spill_.resize(key.size());
      out = spill_.data();
    }
    upper = true;
    for (size_t i = 0; i < key.size(); ++i) {
      char c = key[i];
      if (upper && c >= 'a' && c <= 'z') {
        c = static_cast<char>(c - 'a' + 'A');
      } else if (!upper && c >= 'A' && c <= 'Z') {
        c = static_cast<char>(c - 'A' + 'a');
      }
      out[i] = c;
      upper = c == '-';
    }
    view_ = std::string_view(out, key.size());
  }
  // A copy's view would still point into the buffer of the object it came from.
  CanonicalKey(const CanonicalKey&) = delete;
  CanonicalKey& operator=(const CanonicalKey&) = delete;

  std::string_view view() const { return view_; }

 private:
  char buf_[64];
  std::string spill_;
  std::string_view view_;
};

}  // namespace

// The copy is needed because the temporary, and maybe the bytes viewed, are gone after this
// statement.
std::string CanonicalHeaderKey(std::string_view key) { return std::string(CanonicalKey(key).view()); }

bool HeaderNameHoldsControl(std::string_view name) { return HasCtl(name); }

bool HeaderValueHoldsControl(std::string_view value) { return HasCtl(value, true); }

// ---- Header ----

std::vector<std::string>* Header::FindRaw(std::string_view exact_key) {
  for (auto& e : entries_) {
    if (e.first == exact_key) return &e.second;
  }
  return nullptr;
}

const std::vector<std::string>* Header::FindRaw(std::string_view exact_key) const {
  for (const auto& e : entries_) {
    if (e.first == exact_key) return &e.second;
  }
  return nullptr;
}

// Finds the key or appends it with no values. The reference is valid only until an entry is added
// or removed, since either can move the entries.
std::vector<std::string>& Header::RawSlot(std::string_view exact_key) {
  if (auto* v = FindRaw(exact_key)) return *v;
  entries_.emplace_back(std::string(exact_key), std::vector<std::string>{});
  return entries_.back().second;
}

// Null covers both an absent key and one whose value list is empty, as RawSlot can leave it. The
// pointer goes into the header and is lost when the header changes.
const std::string* Header::First(std::string_view key) const {
  const auto* v = FindRaw(CanonicalKey(key).view());
  return v && !v->empty() ? &v->front() : nullptr;
}

std::string Header::Get(std::string_view key) const {
  const std::string* v = First(key);
  return v ? *v : std::string();
}

std::vector<std::string> Header::Values(std::string_view key) const {
  const auto* v = FindRaw(CanonicalKey(key).view());
  return v ? *v : std::vector<std::string>{};
}

// True also for a key that is present without values, where First returns null.
bool Header::Has(std::string_view key) const { return FindRaw(CanonicalKey(key).view()) != nullptr; }

void Header::Set(std::string_view key, std::string value) {
  // An existing key keeps its place in the order; only its values are replaced.
  auto& slot = RawSlot(CanonicalKey(key).view());
  slot.clear();
  slot.push_back(std::move(value));
}

void Header::Add(std::string_view key, std::string value) {
  RawSlot(CanonicalKey(key).view()).push_back(std::move(value));
}

void Header::Del(std::string_view key) {
  // Named so that the view it owns lives through the whole search.
  CanonicalKey k(key);
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.first == k.view(); }),
                 entries_.end());
}

// ---- URL ----

std::string PathEscape(std::string_view s) { return Escape(s, Enc::kPathSegment); }
std::string QueryEscape(std::string_view s) { return Escape(s, Enc::kQueryComponent); }
common::Result<std::string> PathUnescape(std::string_view s) { return Unescape(s, Enc::kPathSegment); }
common::Result<std::string> QueryUnescape(std::string_view s) { return Unescape(s, Enc::kQueryComponent); }

// The order of the cuts matters: fragment, scheme, query, authority, then path. Each step removes
// its part from `rest`, so that later searches can't hit a delimiter belonging to another part,
// such as a '?' inside the fragment.
common::Result<URL> URL::Parse(std::string_view text) {
  const std::string quoted = "parse \"" + std::string(text) + "\": ";
  auto fail = [&](const std::string& why) { return common::Error(quoted + why); };

  URL u;
  std::string_view rest = text;
  size_t hash = rest.find('#');
  if (hash != std::string_view::npos) {
    auto frag = Unescape(rest.substr(hash + 1), Enc::kFragment);
    if (!frag.ok()) return fail(frag.error().message());
    u.fragment = frag.value();
    rest = rest.substr(0, hash);
  }
  if (HasCtl(rest)) return fail("net/url: invalid control character in URL");
  // An empty text, or one with just a fragment, is a valid relative reference.
  if (rest.empty()) return u;

  // Scheme.
  for (size_t i = 0; i < rest.size(); ++i) {
    unsigned char c = rest[i];
    if (std::isalpha(c)) continue;
    if (std::isdigit(c) || c == '+' || c == '-' || c == '.') {
      // A scheme must start with a letter. "1a:b" therefore has none, and fails below because of
      // the colon in its first segment.
      if (i == 0) break;
      continue;
    }
    if (c == ':') {
      if (i == 0) return fail("missing protocol scheme");
      u.scheme = std::string(rest.substr(0, i));
      std::transform(u.scheme.begin(), u.scheme.end(), u.scheme.begin(),
                     [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
      rest = rest.substr(i + 1);
    }
    // Any other byte before a colon means there is no scheme: "a/b:c" is a relative path.
    break;
  }

  size_t q = rest.find('?');
  if (q != std::string_view::npos) {
    // A '?' with nothing after it leaves raw_query empty, so the flag is what lets it be printed
    // again.
    if (q == rest.size() - 1) {
      u.force_query = true;
    } else {
      u.raw_query = std::string(rest.substr(q + 1));
    }
    rest = rest.substr(0, q);
  }

  if (rest.empty() || rest[0] != '/') {
    // "mailto:a@b" ends here with opaque "a@b"; host and path stay empty.
    if (!u.scheme.empty()) {
      u.opaque = std::string(rest);
      return u;
    }
    size_t colon = rest.find(':');
    size_t slash = rest.find('/');
    if (colon != std::string_view::npos && (slash == std::string_view::npos || colon < slash)) {
      return fail("first path segment in URL cannot contain colon");
    }
  }

  if ((!u.scheme.empty() || rest.substr(0, 3) != "///") && rest.substr(0, 2) == "//") {
    std::string_view authority = rest.substr(2);
    size_t slash = authority.find('/');
    if (slash != std::string_view::npos) {
      rest = authority.substr(slash);
      authority = authority.substr(0, slash);
    } else {
      rest = {};
    }
    // The last '@' separates the host: "u:p@q@h" gives password "p@q" and host "h".
    size_t at = authority.rfind('@');
    std::string_view hostpart = authority;
    if (at != std::string_view::npos) {
      std::string_view userinfo = authority.substr(0, at);
      hostpart = authority.substr(at + 1);
      if (!ValidUserinfo(userinfo)) return fail("net/url: invalid userinfo");
      u.has_user = true;
      // Split before decoding, so a "%3A" in the user name is not taken for the separator. Later
      // colons belong to the password.
      size_t colon = userinfo.find(':');
      auto user = Unescape(colon == std::string_view::npos ? userinfo : userinfo.substr(0, colon), Enc::kUserPassword);
      if (!user.ok()) return fail(user.error().message());
      u.username = user.value();
      if (colon != std::string_view::npos) {
        auto pw = Unescape(userinfo.substr(colon + 1), Enc::kUserPassword);
        if (!pw.ok()) return fail(pw.error().message());
        u.password = pw.value();
        u.has_password = true;
      }
    }
    auto host = ParseHost(hostpart);
    if (!host.ok()) return fail(host.error().message());
    u.host = host.value();
  }

  auto path = Unescape(rest, Enc::kPath);
  if (!path.ok()) return fail(path.error().message());
  u.path = path.value();
  std::string escaped = Escape(u.path, Enc::kPath);
  // Kept only when escaping the decoded path would not restore the text. "/a%2Fb" decodes to
  // "/a/b", which loses the escaped slash, so the raw form is kept; "/a%20b" comes back unchanged
  // and needs none.
  if (escaped != rest) u.raw_path = std::string(rest);
  return u;
}

// Gives "::1" for "[::1]:80" and "h" for "h:80".
std::string URL::Hostname() const {
  std::string_view h = host;
  if (!h.empty() && h[0] == '[') {
    size_t end = h.find(']');
    return std::string(end == std::string_view::npos ? h.substr(1) : h.substr(1, end - 1));
  }
  size_t colon = h.rfind(':');
  return std::string(colon == std::string_view::npos ? h : h.substr(0, colon));
}

std::string URL::Port() const {
  std::string_view h = host;
  size_t colon = h.rfind(':');
  if (colon == std::string_view::npos) return "";
  if (!h.empty() && h[0] == '[') {
    size_t end = h.find(']');
    // In "[::1]" the last colon lies inside the brackets and is part of the address, not the start
    // of a port.
    if (end == std::string_view::npos || colon < end) return "";
  }
  return std::string(h.substr(colon + 1));
}

std::string URL::EscapedPath() const {
  // raw_path counts only while it still decodes to `path`. After code assigns a new path, the
  // stale raw form is ignored and the new path is escaped.
  if (!raw_path.empty() && ValidEncoded(raw_path, Enc::kPath)) {
    auto p = Unescape(raw_path, Enc::kPath);
    if (p.ok() && p.value() == path) return raw_path;
  }
  // Escape would turn this into "%2A", but a request target of "*" has to be sent literally.
  if (path == "*") return "*";
  return Escape(path, Enc::kPath);
}

std::string URL::RequestURI() const {
  std::string result = opaque;
  if (result.empty()) {
    result = EscapedPath();
    if (result.empty()) result = "/";
  } else if (result.substr(0, 2) == "//") {
    // A leading "//" would read as an authority, so the scheme is put in front. Parse yields no
    // such opaque value; it takes a URL filled in by hand.
    result = scheme + ":" + result;
  }
  if (force_query || !raw_query.empty()) result += "?" + raw_query;
  return result;
}

namespace {
std::string Render(const URL& u, bool with_userinfo) {
  std::string out;
  if (!u.scheme.empty()) out += u.scheme + ":";
  if (!u.opaque.empty()) {
    out += u.opaque;
  } else {
    if (!u.scheme.empty() || !u.host.empty() || u.has_user) {
      if (!u.host.empty() || !u.path.empty() || u.has_user) out += "//";
      // Leaving out user-info drops the name, the password and the "@" together.
      if (u.has_user && with_userinfo) {
        out += Escape(u.username, Enc::kUserPassword);
        if (u.has_password) out += ":" + Escape(u.password, Enc::kUserPassword);
        out += "@";
      }
      out += Escape(u.host, Enc::kHost);
    }
    std::string path = u.EscapedPath();
    // Without this slash a relative path would run into the host: "h" and "x" would print as "hx".
    if (!path.empty() && path[0] != '/' && !u.host.empty()) out += "/";
    out += path;
  }
  if (u.force_query || !u.raw_query.empty()) out += "?" + u.raw_query;
  if (!u.fragment.empty()) out += "#" + Escape(u.fragment, Enc::kFragment);
  return out;
}
}  // namespace

std::string URL::String() const { return Render(*this, true); }
std::string URL::Redacted() const { return Render(*this, false); }

}  // namespace quenmartransport
