#pragma once
// Requests of the clients that are given their server URL (the dashboard-app client): the
// operation's path, with each path parameter as one encoded segment, resolved beneath the server
// URL; query parameters form-exploded from a parameter record; the body as given.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "libs/common/result.h"
#include "libs/openapi/record.h"
#include "libs/quenmar-transport/http.h"

namespace openapi {

// One operation: method and path with one "%s" per path parameter.
struct PathOperation {
  const char* method;
  const char* path;
};

using QueryPairs = std::vector<std::pair<std::string, std::string>>;

// The pairs of a parameter record's JSON form: one per member written, in the record's order;
// texts as they stand, booleans as true or false, numbers as 32-bit floats without exponent.
common::Result<QueryPairs> FormQuery(std::string_view record_json);

template <class P>
common::Result<QueryPairs> QueryOf(const P* params) {
  if (!params) return QueryPairs{};
  auto text = Marshal(*params);
  if (!text.ok()) return text.error();
  return FormQuery(*text);
}

// Resolves "." + path (already escaped) against the server URL: the server's path up to its last
// "/" and then the path, dot segments removed; the server's query and fragment are dropped.
common::Result<quenmartransport::URL> ResolveBeneath(std::string_view server, const std::string& escaped_path);

// Builds the request; the query goes out with its keys ascending. A content type is set only with
// a body.
common::Result<quenmartransport::Request> NewPathRequest(std::string_view server, const PathOperation& op,
                                                         const std::vector<std::string>& path_params,
                                                         const QueryPairs& query,
                                                         std::optional<std::string> content_type = std::nullopt,
                                                         std::optional<std::string> body = std::nullopt);

// The same for a query formed from a parameter record, whose forming may have failed.
common::Result<quenmartransport::Request> BuildPathRequest(std::string_view server, const PathOperation& op,
                                                           const std::vector<std::string>& path_params,
                                                           common::Result<QueryPairs> query,
                                                           std::optional<std::string> content_type = std::nullopt,
                                                           std::optional<std::string> body = std::nullopt);

}  // namespace openapi
