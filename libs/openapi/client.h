#pragma once
// The table-driven operation executor of the generated alerting and SLO clients.
//
// An operation is one row of data (method, path template, required values, success and error
// models by status); a request builder (`Call`) collects the call context, path parameters,
// "pvn-xsrf", query parameters and body; `Execute` runs the fixed sequence: server selection,
// path filling with each parameter escaped as one path segment, required-value checks (nothing is
// sent when one is missing), headers, credentials from the call context, request preparation,
// sending through the configuration's HTTP doer, and decoding of the answer or of its error model.
//
// Each client instantiates the context keys and credential records with its own tag type, so an
// SLO context entry is never one of the alerting client's.
#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

#include "libs/common/context.h"
#include "libs/common/jsonstring.h"
#include "libs/common/result.h"
#include "libs/openapi/record.h"
#include "libs/quenmar-transport/http.h"
#include "libs/quenmar-transport/roundtrip.h"

namespace openapi {

// The object that sends every request; the project's transport (or a wrapper of it) is one.
using HttpDoer = quenmartransport::RoundTripper;

struct ServerVariable {
  std::string Description;
  std::string DefaultValue;
  std::vector<std::string> EnumValues;  // when not empty, the only values a call may give
};
struct ServerConfiguration {
  std::string URL;  // "{name}" marks a variable
  std::string Description;
  std::map<std::string, ServerVariable> Variables;
};
using ServerConfigurations = std::vector<ServerConfiguration>;

// "index %v out of range %v"; "the variable %s in the server URL has invalid value %v. Must be %v".
common::Result<std::string> ServerURL(const ServerConfigurations& servers, int64_t index,
                                      const std::map<std::string, std::string>* variables);

struct Configuration {
  std::string Host;    // replaces host:port of every request URL when not empty
  std::string Scheme;  // replaces the scheme when not empty
  std::map<std::string, std::string> DefaultHeader;
  std::string UserAgent;
  // Whether exchanges are dumped. The dumps are the doer's business (the holder's doer dumps at
  // DEBUG and TRACE with secrets masked); the flag records the choice.
  bool Debug = false;
  ServerConfigurations Servers;
  std::map<std::string, ServerConfigurations> OperationServers;
  std::shared_ptr<HttpDoer> HTTPClient;

  void AddDefaultHeader(std::string name, std::string value) { DefaultHeader[std::move(name)] = std::move(value); }
};

// Context keys of one client; `Tag` keeps each client's keys apart.
template <class Tag>
struct ContextKey {
  std::string text;
  std::string String() const { return "auth " + text; }
};
template <class Tag>
struct BasicAuthT {
  std::string UserName;
  std::string Password;
};
template <class Tag>
struct APIKeyT {
  std::string Key;
  std::string Prefix;
};

// What the executor reads from a call context, bound to one client's key types.
struct ContextReader {
  std::function<const std::any*(const common::Context&, std::string_view)> lookup;
  // The "apiKeyAuth" entry of the "apiKeys" map, as (key, prefix).
  std::function<std::optional<std::pair<std::string, std::string>>(const std::any&)> api_key;
  std::function<std::optional<std::pair<std::string, std::string>>(const std::any&)> basic;
};

template <class Tag>
ContextReader ReaderFor() {
  ContextReader r;
  r.lookup = [](const common::Context& ctx, std::string_view key) {
    return ctx.Value(ContextKey<Tag>{std::string(key)});
  };
  r.api_key = [](const std::any& v) -> std::optional<std::pair<std::string, std::string>> {
    const auto* m = std::any_cast<std::map<std::string, APIKeyT<Tag>>>(&v);
    if (!m) return std::nullopt;
    auto it = m->find("apiKeyAuth");
    if (it == m->end()) return std::nullopt;
    return std::pair{it->second.Key, it->second.Prefix};
  };
  r.basic = [](const std::any& v) -> std::optional<std::pair<std::string, std::string>> {
    const auto* b = std::any_cast<BasicAuthT<Tag>>(&v);
    if (!b) return std::nullopt;
    return std::pair{b->UserName, b->Password};
  };
  return r;
}

// The server URL for an operation key: OperationServers' list or Servers, the index and the
// variables from the context ("serverOperationIndices", "serverIndex", "serverOperationVariables",
// "serverVariables").
common::Result<std::string> ServerURLWithContext(const Configuration& cfg, const ContextReader& keys,
                                                 const common::Context& ctx, const std::string& operation);

// The error of a failed call. A generic error (the server answered with an error status, an answer
// failed to decode, or no server URL was found) keeps the raw body and the decoded error model.
class Error {
 public:
  static Error Plain(std::string text) { return Error(std::move(text), false); }
  static Error Generic(std::string text, std::string body = {}, std::any model = {}) {
    Error e(std::move(text), true);
    e.body_ = std::move(body);
    e.model_ = std::move(model);
    return e;
  }
  const std::string& Message() const { return text_; }
  const std::string& Body() const { return body_; }
  const std::any& Model() const { return model_; }
  template <class M>
  const M* ModelAs() const {
    return std::any_cast<M>(&model_);
  }
  bool IsGeneric() const { return generic_; }

 private:
  Error(std::string text, bool generic) : text_(std::move(text)), generic_(generic) {}
  std::string text_;
  bool generic_ = false;
  std::string body_;
  std::any model_;
};

struct None {};

// What an execute operation returns: the result (when decoded; none for an empty or null body), the
// HTTP response (whenever one was received; its body is whole and can be read again) and the error.
// For a record, `Missing` names the required members the answer lacked or gave as null
// (MissingRequired), which `Result` holds blank.
template <class T>
struct Outcome {
  std::optional<T> Result;
  std::optional<quenmartransport::Response> Response;
  std::optional<openapi::Error> Err;
  std::vector<std::string> Missing;
  bool ok() const { return !Err; }
};

// A parameter value: none, boolean, integer, float, text, list of texts, or a record's map form.
struct Param {
  std::variant<std::monostate, bool, int64_t, double, std::string, std::vector<std::optional<std::string>>,
               nlohmann::json>
      v;
  Param() = default;
  Param(std::nullptr_t) {}                     // NOLINT
  Param(bool b) : v(b) {}                      // NOLINT
  Param(int32_t i) : v(int64_t(i)) {}          // NOLINT
  Param(int64_t i) : v(i) {}                   // NOLINT
  Param(double d) : v(d) {}                    // NOLINT
  Param(float f) : v(double(f)) {}             // NOLINT
  Param(std::string s) : v(std::move(s)) {}    // NOLINT
  Param(const char* s) : v(std::string(s)) {}  // NOLINT
  Param(std::vector<std::string> l) {          // NOLINT
    std::vector<std::optional<std::string>> o(l.begin(), l.end());
    v = std::move(o);
  }
  Param(std::vector<std::optional<std::string>> l) : v(std::move(l)) {}  // NOLINT
  // A record's map form (its `ToMap`): one parameter per key, named key "[" member "]".
  static Param Map(nlohmann::json m) {
    Param p;
    p.v = std::move(m);
    return p;
  }
};

// Renders a value into a header map (the last text wins) or a query map (each text appended, or
// joined with "," for the "csv" format).
void AddToHeader(std::map<std::string, std::string>& headers, const std::string& key, const Param& value);
void AddToQuery(std::vector<std::pair<std::string, std::string>>& query, const std::string& key, const Param& value,
                std::string_view collection_format = "");
// The float rendering of parameters: rounded to 32 bits, shortest, exponent form below 1e-4 and from 1e6.
std::string FormatParamFloat(double v);

// One path segment: ASCII letters, digits and - . _ ~ $ & + : = @ stay; every other byte is
// percent-encoded, "/" included; a segment that is exactly "." or ".." has its dots encoded.
std::string EscapePathSegment(std::string_view s);
// The query string: keys ascending, values in the order added, form-encoded; square brackets in
// keys restored so that has_reference[id] stays readable while values keep %5B and %5D.
std::string EncodeQuery(const std::vector<std::pair<std::string, std::string>>& pairs);
std::string RestoreKeyBrackets(std::string_view piece);

// Whether a content type is JSON or XML, by the clients' two patterns (case-insensitive, unanchored).
bool IsJSONContentType(std::string_view content_type);
bool IsXMLContentType(std::string_view content_type);

// The decoder of one answer model: fills `out` with a new model decoded from the body.
using ModelDecoder = common::Status (*)(std::string_view body, std::string_view content_type, std::any& out);

// The client core's decode: an empty body leaves the target as it is; a JSON content type reads
// the body into it; anything else is "undefined response type". A record read whole also gives
// the required members the body lacked to `missing`, when asked.
template <class T>
common::Status Decode(std::string_view body, std::string_view content_type, T& target,
                      std::vector<std::string>* missing = nullptr) {
  if (body.empty()) return {};
  // No operation of these APIs answers in XML.
  if (IsXMLContentType(content_type)) return common::Error("xml answers are not supported");
  if (!IsJSONContentType(content_type)) return common::Error("undefined response type");
  if constexpr (std::is_same_v<T, std::string>) {
    target = std::string(body);
    return {};
  } else {
    auto j = ParseJSON(body);
    if (!j.ok()) return j.error();
    auto st = UnmarshalValue(*j, target);
    if constexpr (detail::IsRecord<T>::value) {
      if (st.ok() && missing) *missing = MissingRequired(T::Describe(), *j);
    }
    return st;
  }
}
template <class M>
common::Status DecodeModel(std::string_view body, std::string_view content_type, std::any& out) {
  M model{};
  auto st = Decode(body, content_type, model);
  if (st.ok()) out = std::move(model);
  return st;
}

struct ErrorModel {
  int status;
  ModelDecoder decode;
};

// One operation of a generated client.
struct Operation {
  const char* key;     // "AlertingAPIService.UpdateRule"
  const char* method;  // "PUT"
  const char* path;    // "/s/{spaceId}/api/alerting/rule/{ruleId}"
  bool xsrf;           // has the required "pvn-xsrf" value
  const char* body;    // name of the required body ("updateRuleRequest"), or nullptr
  std::vector<ErrorModel> errors;
};

// The shared part of a client: its configuration and context keys.
struct ClientCore {
  std::shared_ptr<const Configuration> cfg;
  ContextReader keys;
};

// The raw exchange: everything up to the answer, which the typed Execute decodes.
struct Exchange {
  std::optional<quenmartransport::Response> response;
  std::optional<Error> err;
};

struct CallData {
  std::shared_ptr<const ClientCore> core;
  const Operation* op = nullptr;
  common::Context ctx = common::Context::Background();
  std::vector<std::pair<std::string, std::string>> path;  // placeholder name, value
  std::optional<Param> xsrf;
  std::shared_ptr<const std::function<common::Result<std::string>()>> body;  // the body's JSON
  std::vector<std::pair<std::string, Param>> query;
};

// Runs an operation up to the answer; an error status is turned into a generic error with its
// decoded model. Success answers are left to the caller to decode.
Exchange Run(const CallData& call);

// A request builder: a value whose setters return changed copies.
template <class T>
class Call {
 public:
  Call() = default;
  Call(std::shared_ptr<const ClientCore> core, const Operation& op, common::Context ctx,
       std::vector<std::pair<std::string, std::string>> path) {
    d_.core = std::move(core);
    d_.op = &op;
    d_.ctx = std::move(ctx);
    d_.path = std::move(path);
  }

  // The "pvn-xsrf" value (the system always gives "true").
  Call PvnXsrf(Param v) const {
    Call c = *this;
    c.d_.xsrf = std::move(v);
    return c;
  }
  // The body: a copy of the record is kept and sent whole as JSON.
  template <class B>
  Call Body(const B& body) const {
    Call c = *this;
    auto copy = std::make_shared<const B>(body);
    c.d_.body =
        std::make_shared<const std::function<common::Result<std::string>()>>([copy]() { return Marshal(*copy); });
    return c;
  }
  // A query parameter; the parameters go out in the order they were set.
  Call Query(std::string key, Param v) const {
    Call c = *this;
    for (auto& [k, p] : c.d_.query) {
      if (k == key) {
        p = std::move(v);
        return c;
      }
    }
    c.d_.query.emplace_back(std::move(key), std::move(v));
    return c;
  }

  Outcome<T> Execute() const {
    Exchange ex = Run(d_);
    Outcome<T> out;
    out.Response = std::move(ex.response);
    out.Err = std::move(ex.err);
    if constexpr (!std::is_same_v<T, None>) {
      if (!out.Err && out.Response) {
        const auto& resp = *out.Response;
        // JSON null holds no result, as an empty body does: read into T it would be a blank record.
        if (!resp.body.empty() && !common::IsJsonNull(resp.body)) {
          T result{};
          auto st = Decode(resp.body, resp.header.Get("Content-Type"), result, &out.Missing);
          out.Result = std::move(result);
          if (!st.ok()) out.Err = Error::Generic(st.error().message(), resp.body);
        }
      }
    }
    return out;
  }

  const CallData& data() const { return d_; }

 private:
  CallData d_;
};

}  // namespace openapi
