#pragma once
// HTTP messages exchanged between the search-engine endpoint layer, the client root and the transport,
// plus the interfaces the transport offers its users.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "libs/common/context.h"
#include "libs/common/result.h"

namespace quenmartransport {

// The canonical form of a MIME header key ("content-type" -> "Content-Type"). A key holding a byte
// that is not a token character is returned unchanged.
std::string CanonicalHeaderKey(std::string_view key);

// Whether a header name or value holds a byte that would end or split its line on the wire: a
// control character (a value may hold tabs) or DEL. Bytes from 0x80 up are text (UTF-8) to both.
// The transport refuses a request with such a header before sending anything.
bool HeaderNameHoldsControl(std::string_view name);
bool HeaderValueHoldsControl(std::string_view value);

// Multi-valued header map with canonical keys. Keys keep the order in which they were first added.
class Header {
 public:
  using Entry = std::pair<std::string, std::vector<std::string>>;

  // First value of the key, or "" when absent.
  std::string Get(std::string_view key) const;
  // First value of the key, or null when it has none: Get without the copy.
  const std::string* First(std::string_view key) const;
  // Every value of the key (empty when absent).
  std::vector<std::string> Values(std::string_view key) const;
  bool Has(std::string_view key) const;
  // Replaces every value of the key with `value`.
  void Set(std::string_view key, std::string value);
  // Appends `value` to the key's values.
  void Add(std::string_view key, std::string value);
  void Del(std::string_view key);

  // Access without canonicalisation (for keys already in canonical form or deliberately not).
  std::vector<std::string>* FindRaw(std::string_view exact_key);
  const std::vector<std::string>* FindRaw(std::string_view exact_key) const;
  std::vector<std::string>& RawSlot(std::string_view exact_key);

  const std::vector<Entry>& Entries() const { return entries_; }
  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }
  void clear() { entries_.clear(); }

  bool operator==(const Header&) const = default;

 private:
  std::vector<Entry> entries_;
};

// A parsed URL: scheme://[user[:password]@]host[:port]/path[?query][#fragment].
struct URL {
  std::string scheme;     // lower case
  std::string opaque;     // for "scheme:opaque" forms without "//"
  std::string username;   // decoded
  std::string password;   // decoded
  bool has_user = false;  // user-info present ("u@", "u:p@", ":p@")
  bool has_password = false;
  std::string host;       // host or host:port; IPv6 literals in brackets
  std::string path;       // decoded path
  std::string raw_path;   // the escaped path when it differs from the default escaping of `path`
  std::string raw_query;  // query without '?', kept encoded
  bool force_query = false;
  std::string fragment;  // decoded

  // Parses an absolute or relative URL (RFC 3986); errors read `parse "<text>": <reason>`.
  static common::Result<URL> Parse(std::string_view text);

  std::string Hostname() const;  // host without port and brackets
  std::string Port() const;      // port digits or ""
  std::string EscapedPath() const;
  // path?query as sent on the request line ("/" when the path is empty).
  std::string RequestURI() const;
  std::string String() const;
  // String() without any user-info: safe to log.
  std::string Redacted() const;
  bool operator==(const URL&) const = default;
};

// Escaping helpers with the RFC 3986 character classes.
std::string PathEscape(std::string_view s);   // one path segment
std::string QueryEscape(std::string_view s);  // one query component ("+" for space)
common::Result<std::string> PathUnescape(std::string_view s);
common::Result<std::string> QueryUnescape(std::string_view s);

struct Request {
  std::string method = "GET";
  URL url;
  Header header;
  // Absent means no body; present (even empty) is sent as the body.
  std::optional<std::string> body;
  // The request's cancellation context: cancelling it ends the exchange in flight.
  common::Context ctx = common::Context::Background();

  bool HasBody() const { return body.has_value(); }
  int64_t ContentLength() const { return body ? static_cast<int64_t>(body->size()) : 0; }
};

struct Response {
  int status_code = 0;
  std::string status;  // "200 OK"
  Header header;
  std::string body;
};

// Sets "Authorization" to the Basic scheme of the user name and password.
void SetBasicAuth(Request& req, const std::string& user, const std::string& pass);

class Instrumentation;

// Performs one request.
class Interface {
 public:
  virtual ~Interface() = default;
  virtual common::Result<Response> Perform(Request& req) = 0;
};

// Gives access to the tracing hooks a transport carries.
class Instrumented {
 public:
  virtual ~Instrumented() = default;
  virtual std::shared_ptr<Instrumentation> InstrumentationEnabled() const = 0;
};

// Optional tracing hooks. The endpoint layer calls all but AfterResponse, which the transport calls
// after every attempt that produced a response.
class Instrumentation {
 public:
  virtual ~Instrumentation() = default;
  virtual void AfterRequest(const Request& req, std::string_view system, std::string_view endpoint) = 0;
  virtual void AfterResponse(const common::Context& ctx, const Response& resp) = 0;
  virtual void BeforeRequest(const Request& req, std::string_view endpoint) = 0;
  virtual void Close(const common::Context& ctx) = 0;
  virtual void RecordError(const common::Context& ctx, const common::Error& err) = 0;
  virtual void RecordPathPart(const common::Context& ctx, std::string_view part, std::string_view value) = 0;
  // A result that is present replaces the request body.
  virtual std::optional<std::string> RecordRequestBody(const common::Context& ctx, std::string_view endpoint,
                                                       const std::optional<std::string>& body) = 0;
  virtual common::Context Start(const common::Context& ctx, std::string_view endpoint) = 0;
};

}  // namespace quenmartransport
