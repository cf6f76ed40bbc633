#pragma once
// The runtime of a plain client: methods that build a request, run request editors over it and
// send it through an HTTP doer; parse functions that decode an answer into the field of its
// status; raw JSON bodies; and a value of several record types kept as raw JSON text and read by
// the string member that names its type.
#include <any>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "libs/common/context.h"
#include "libs/common/result.h"
#include "libs/openapi/client.h"
#include "libs/openapi/json.h"
#include "libs/openapi/record.h"

namespace openapi {

// Raw JSON text of one record: written as that text (through the writer), null when none.
struct RawJSON {
  std::optional<std::string> Text;
  common::Status ReadJSON(const nlohmann::json& data);
  common::Status WriteJSON(Writer& w) const;
};

namespace detail {
common::Status WriteText(const std::optional<std::string>& raw, Writer& w);
common::Status KeepText(std::optional<std::string>& raw, std::string_view text);
common::Result<std::string> KeyOf(const std::optional<std::string>& raw, const char* key);
common::Status MergeText(std::optional<std::string>& raw, const std::string& patch);
}  // namespace detail

// One value of any of the record types D::Shapes (a std::tuple), kept as raw JSON text. The string
// member D::kKey names the type; each shape T says its value in T::kTypeId, and D::SetKey(v)
// stores it in a record before it is written.
template <class D>
class RawKeyed {
 public:
  common::Status ReadJSON(const nlohmann::json& data) {
    RawJSON r;
    auto st = r.ReadJSON(data);
    raw_ = std::move(r.Text);
    return st;
  }
  common::Status WriteJSON(Writer& w) const { return detail::WriteText(raw_, w); }
  common::Status UnmarshalJSON(std::string_view text) { return detail::KeepText(raw_, text); }  // once well-formed
  common::Result<std::string> MarshalJSON() const { return raw_ ? *raw_ : "null"; }             // null when none

  // The kept object's key member ("" when missing or null).
  common::Result<std::string> Discriminator() const { return detail::KeyOf(raw_, D::kKey); }
  // The typed record for the key, in a std::any; "unknown discriminator value: <id>" otherwise.
  common::Result<std::any> ValueByDiscriminator() const {
    auto id = Discriminator();
    if (!id.ok()) return id.error();
    return ByKey(*id, static_cast<typename D::Shapes*>(nullptr));
  }

  // The kept text decoded as one shape, whatever its key: every value that could be decoded, and
  // the decoding error.
  template <class T>
  std::pair<T, common::Status> As() const {
    T v{};
    if (!raw_) return {v, common::Error("unexpected end of JSON input")};
    auto st = Unmarshal(*raw_, v);
    return {std::move(v), st};
  }
  // Replaces the kept text with the record, its key set to the shape's value.
  template <class T>
  common::Status From(T v) {
    D::SetKey(v);
    auto text = Marshal(v);
    if (!text.ok()) {
      raw_.reset();
      return text.error();
    }
    raw_ = std::move(*text);
    return {};
  }
  // Merges the record (its key set) into the kept object.
  template <class T>
  common::Status Merge(T v) {
    D::SetKey(v);
    auto text = Marshal(v);
    if (!text.ok()) return text.error();
    return detail::MergeText(raw_, *text);
  }

  const std::optional<std::string>& Raw() const { return raw_; }

 private:
  template <class... T>
  common::Result<std::any> ByKey(const std::string& id, std::tuple<T...>*) const {
    common::Result<std::any> out = common::Error("unknown discriminator value: " + id);
    auto one = [&](auto* shape) {
      using S = std::remove_pointer_t<decltype(shape)>;
      if (id != S::kTypeId) return false;
      auto [v, st] = As<S>();
      if (st.ok())
        out = std::any(std::move(v));
      else
        out = st.error();
      return true;
    };
    (one(static_cast<T*>(nullptr)) || ...);
    return out;
  }

  std::optional<std::string> raw_;
};

// Decodes the body into the field of its status when the content type says JSON.
template <class Rsp, class T>
common::Status FillJSON(const Rsp& rsp, int status, std::optional<T>& field) {
  if (rsp.status_code != status) return {};
  if (rsp.header.Get("Content-Type").find("json") == std::string::npos) return {};
  T v{};
  common::Status st;
  if constexpr (requires { v.UnmarshalJSON(std::string_view()); })
    st = v.UnmarshalJSON(rsp.body);
  else
    st = Unmarshal(rsp.body, v);
  if (!st.ok()) return st;
  field = std::move(v);
  return {};
}

// One request of a plain client. `path` starts with "/" and has its parameters in place; `query`,
// when present, replaces the URL's query (keys in the order given).
struct PlainRequest {
  std::string method;
  std::string path;
  std::optional<std::string> xsrf;
  std::optional<std::pair<std::string, std::string>> body;  // content type, bytes
  std::optional<std::vector<std::pair<std::string, std::string>>> query;
};
common::Result<quenmartransport::Request> BuildPlainRequest(const std::string& server, const PlainRequest& r);

using PlainEditor = std::function<common::Status(const common::Context&, quenmartransport::Request&)>;
// Runs the client's editors, then the call's; the first error stops the run.
common::Status ApplyEditors(const common::Context& ctx, quenmartransport::Request& req,
                            const std::vector<PlainEditor>& client, const std::vector<PlainEditor>& call);
// Gives the request the context, runs the editors and sends it.
common::Result<quenmartransport::Response> SendPlain(HttpDoer& doer, const common::Context& ctx,
                                                     common::Result<quenmartransport::Request> req,
                                                     const std::vector<PlainEditor>& client,
                                                     const std::vector<PlainEditor>& call);
// The server of a new client ends with "/" and a client without a doer gets the default transport.
void FinishPlainClient(std::string& server, std::shared_ptr<HttpDoer>& doer);

}  // namespace openapi
