/*
 * Keeps JSON values as text and takes plain HTTP requests from description to answer. The text
 * helpers share one optional string, where an empty optional stands for no JSON at all: they check
 * and store it, write it out, look up one string member or merge a patch into it. On the request
 * side, BuildPlainRequest joins server, path, query, body and headers, and SendPlain takes that
 * result, runs the editors over it and hands it to the doer. The first error there ends the chain,
 * and nothing is sent after it.
 */
#include "libs/openapi/plain.h"

#include "libs/common/jsonstring.h"

namespace openapi {

// Text is the value written anew by the Writer, not the bytes received: white space is gone and
// keys are sorted.
common::Status RawJSON::ReadJSON(const nlohmann::json& data) {
  Writer w;
  w.Json(data);
  Text = w.Take();
  return {};
}

common::Status RawJSON::WriteJSON(Writer& w) const { return detail::WriteText(Text, w); }

namespace detail {

// The result is the writer's overall status, so a failure recorded before this call is returned
// here too.
common::Status WriteText(const std::optional<std::string>& raw, Writer& w) {
  if (!raw) {
    w.Null();
    return {};
  }
  w.RawJSON(*raw);
  return w.status();
}

// Both checks run before the assignment, so refused text leaves the earlier value in place.
// Accepted text is kept byte for byte, with its white space and key order.
common::Status KeepText(std::optional<std::string>& raw, std::string_view text) {
  if (auto deep = common::CheckJsonText(text); !deep.ok()) return deep.error();
  if (!nlohmann::json::accept(text.begin(), text.end())) return common::Error("invalid character in JSON text");
  raw = std::string(text);
  return {};
}

// For the key "type", {"type":null}, {} and a bare null all give "", while {"type":5} and an array
// are errors, as is having no text.
common::Result<std::string> KeyOf(const std::optional<std::string>& raw, const char* key) {
  if (!raw) return common::Error("unexpected end of JSON input");
  auto v = ParseJSON(*raw);
  if (!v.ok()) return v.error();
  if (v->is_null()) return std::string();
  if (!v->is_object()) {
    return common::Error(std::string("json: cannot unmarshal ") + KindName(*v) + " into value of type struct");
  }
  auto it = v->find(key);
  if (it == v->end() || it->is_null()) return std::string();
  if (!it->is_string()) {
    return common::Error("json: cannot unmarshal " + std::string(KindName(*it)) + " into field " + key +
                         " of type string");
  }
  return it->get<std::string>();
}

namespace {
// Merges `patch` into `target` key by key: objects merge recursively, an object in the target is
// not replaced by a value that is no object, other values are replaced, missing keys added.
void MergeInto(nlohmann::ordered_json& target, const nlohmann::ordered_json& patch) {
  // Merging {"a":{"c":2},"d":3} into {"a":{"b":1}} gives {"a":{"b":1,"c":2},"d":3}; merging
  // {"a":3} into it changes nothing.
  for (auto it = patch.begin(); it != patch.end(); ++it) {
    auto found = target.find(it.key());
    if (found == target.end()) {
      target[it.key()] = it.value();
    } else if (found->is_object()) {
      if (it.value().is_object()) MergeInto(*found, it.value());
    } else {
      *found = it.value();
    }
  }
}
}  // namespace

// Absent text starts as an empty object, so the patch supplies every member. The ordered type
// leaves existing keys in place and appends new ones. The error returns clear raw, so the value
// held before the call is lost.
common::Status MergeText(std::optional<std::string>& raw, const std::string& patch) {
  try {
    nlohmann::ordered_json target = raw ? nlohmann::ordered_json::parse(*raw) : nlohmann::ordered_json::object();
    if (!target.is_object()) {
      raw.reset();
      return common::Error("json: cannot merge into a value that is no object");
    }
    MergeInto(target, nlohmann::ordered_json::parse(patch));
    Writer w;
    w.Json(target);
    raw = w.Take();
    return {};
  } catch (const nlohmann::json::exception& e) {
    raw.reset();
    return common::Error(e.what());
  }
}

}  // namespace detail

common::Result<quenmartransport::Request> BuildPlainRequest(const std::string& server, const PlainRequest& r) {
  auto base = quenmartransport::URL::Parse(server);
  if (!base.ok()) return base.error();
  // The path is resolved as "./" + path against the server URL, which ends with "/": the server's
  // own path stays in front; its query and fragment are dropped.
  std::string text = server.substr(0, server.find_first_of("?#"));
  // A server path "/base?x=1" has become "/base" here and gets its slash back. With r.path
  // "/items" the joined path is "/base/items"; substr(1) drops the leading "/" that r.path must
  // have.
  if (text.empty() || text.back() != '/') text += '/';
  auto url = quenmartransport::URL::Parse(text + r.path.substr(1));
  if (!url.ok()) return url.error();
  quenmartransport::Request req;
  req.method = r.method;
  req.url = *url;
  // A present but empty list clears the query that came with r.path; an absent list keeps it.
  if (r.query) {
    std::string encoded;
    for (const auto& [k, v] : *r.query) {
      encoded +=
          (encoded.empty() ? "" : "&") + quenmartransport::QueryEscape(k) + "=" + quenmartransport::QueryEscape(v);
    }
    req.url.raw_query = encoded;
  }
  if (r.body) {
    req.body = r.body->second;
    req.header.Set("Content-Type", r.body->first);
  }
  if (r.xsrf) req.header.Set("pvn-xsrf", *r.xsrf);
  return req;
}

// Call editors run last, so they see the client editors' changes and can override them. Changes
// made before an error stay in req.
common::Status ApplyEditors(const common::Context& ctx, quenmartransport::Request& req,
                            const std::vector<PlainEditor>& client, const std::vector<PlainEditor>& call) {
  for (const auto* editors : {&client, &call}) {
    for (const auto& e : *editors) {
      auto st = e(ctx, req);
      if (!st.ok()) return st;
    }
  }
  return {};
}

// Taking a Result lets callers pass BuildPlainRequest's answer straight in. The context is set
// first, so editors find it in the request as well.
common::Result<quenmartransport::Response> SendPlain(HttpDoer& doer, const common::Context& ctx,
                                                     common::Result<quenmartransport::Request> req,
                                                     const std::vector<PlainEditor>& client,
                                                     const std::vector<PlainEditor>& call) {
  if (!req.ok()) return req.error();
  req->ctx = ctx;
  auto st = ApplyEditors(ctx, *req, client, call);
  if (!st.ok()) return st.error();
  return doer.RoundTrip(*req);
}

void FinishPlainClient(std::string& server, std::shared_ptr<HttpDoer>& doer) {
  // The empty test must come first, because back() on an empty string is undefined. An empty
  // server becomes "/".
  if (server.empty() || server.back() != '/') server += '/';
  if (!doer) doer = quenmartransport::DefaultTransport();
}

}  // namespace openapi
