#pragma once
// Typed responses of the clients that are given their server URL: the body as read, the HTTP
// response, and one decoded member per listed status, filled only for a JSON content type.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "libs/common/jsonstring.h"
#include "libs/common/result.h"
#include "libs/openapi/record.h"
#include "libs/quenmar-transport/http.h"

namespace openapi {

struct ResponseBase {
  std::string Body;
  std::shared_ptr<const quenmartransport::Response> HTTPResponse;

  // The status line's text ("200 OK"); empty without a response.
  std::string Status() const { return HTTPResponse ? HTTPResponse->status : std::string(); }
  // The status code; 0 without a response.
  int64_t StatusCode() const { return HTTPResponse ? HTTPResponse->status_code : 0; }
};

template <class R, class T>
struct StatusMemberT {
  int status;
  std::optional<T> R::*member;
};
template <class R, class T>
StatusMemberT<R, T> StatusMember(int status, std::optional<T> R::*member) {
  return {status, member};
}

// The body is decoded only when the content type holds "json" (with that case), the status is one
// of those listed and the body is not JSON null; a decoding error is returned as the reader gives
// it, with no record.
template <class R, class... T>
common::Result<R> ParseTyped(quenmartransport::Response rsp, StatusMemberT<R, T>... members) {
  R out;
  out.Body = rsp.body;
  const int code = rsp.status_code;
  const bool json = rsp.header.Get("Content-Type").find("json") != std::string::npos;
  out.HTTPResponse = std::make_shared<const quenmartransport::Response>(std::move(rsp));
  if (!json || common::IsJsonNull(out.Body)) return out;
  common::Status st;
  bool matched = false;
  auto one = [&](auto m) {
    if (matched || code != m.status) return;
    matched = true;
    typename std::remove_reference_t<decltype(out.*(m.member))>::value_type v{};
    st = Unmarshal(out.Body, v);
    if (st.ok()) out.*(m.member) = std::move(v);
  };
  (one(members), ...);
  (void)one;
  if (!st.ok()) return st.error();
  return out;
}

}  // namespace openapi
