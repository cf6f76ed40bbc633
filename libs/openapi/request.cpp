/*
 * Turns a parameter record and an operation's path template into an HTTP request for a given
 * server URL. FormQuery flattens the record's JSON into text pairs, and BuildPathRequest hands
 * these to NewPathRequest or returns their error before any URL work. NewPathRequest fills the
 * template, has ResolveBeneath join it to the server's path, and then sets the query; that order
 * matters because resolving clears the query. Failures come back as Result errors, and no state is
 * kept between calls.
 */
#include "libs/openapi/request.h"

#include <algorithm>

#include "libs/common/jsonstring.h"
#include "libs/openapi/client.h"

namespace openapi {

common::Result<QueryPairs> FormQuery(std::string_view record_json) {
  if (auto deep = common::CheckJsonText(record_json); !deep.ok()) return deep.error();
  nlohmann::ordered_json j;
  try {
    j = nlohmann::ordered_json::parse(record_json.begin(), record_json.end());
  } catch (const nlohmann::json::exception& e) {
    return common::Error(e.what());
  }
  QueryPairs out;
  // JSON that parses but is no object, such as null, gives an empty list and not an error.
  if (!j.is_object()) return out;
  for (const auto& [k, v] : j.items()) {
    if (v.is_null()) continue;
    // A string is taken by value because dump would add quotes and JSON escapes. URL escaping
    // waits until NewPathRequest.
    if (v.is_string())
      out.emplace_back(k, v.get<std::string>());
    else if (v.is_boolean())
      out.emplace_back(k, v.get<bool>() ? "true" : "false");
    else if (v.is_number_float())
      out.emplace_back(k, FormatFloat32Plain(static_cast<float>(v.get<double>())));
    else if (v.is_number())
      out.emplace_back(k, v.dump());
    else
      out.emplace_back(k, v.dump());
  }
  return out;
}

namespace {
// RFC 3986 section 5.2.4 on an escaped path.
std::string RemoveDotSegments(std::string in) {
  std::string out;
  while (!in.empty()) {
    if (in.rfind("../", 0) == 0)
      in.erase(0, 3);
    else if (in.rfind("./", 0) == 0)
      in.erase(0, 2);
    else if (in.rfind("/./", 0) == 0)
      in.erase(0, 2);
    else if (in == "/.")
      in = "/";
    else if (in.rfind("/../", 0) == 0 || in == "/..") {
      in = in == "/.." ? "/" : in.substr(3);
      // Going up drops the last segment together with its slash: for "/a/b/../c", out shrinks from
      // "/a/b" to "/a" and ends as "/a/c". With out already empty there is nothing to drop.
      auto slash = out.rfind('/');
      out.erase(slash == std::string::npos ? 0 : slash);
    } else if (in == "." || in == "..")
      in.clear();
    else {
      // The search starts behind a leading slash, so "/a/b" moves "/a" to out and leaves "/b" for
      // the next pass.
      size_t start = in[0] == '/' ? 1 : 0;
      size_t next = in.find('/', start);
      if (next == std::string::npos) next = in.size();
      out += in.substr(0, next);
      in.erase(0, next);
    }
  }
  return out;
}
}  // namespace

common::Result<quenmartransport::URL> ResolveBeneath(std::string_view server, const std::string& escaped_path) {
  auto base = quenmartransport::URL::Parse(server);
  if (!base.ok()) return base.error();
  quenmartransport::URL u = *base;
  // Without its leading slash the path is relative, so "/api/x" on a server path "/base/" gives
  // "/base/api/x". On "/base" it gives "/api/x", since what follows the last slash is replaced.
  std::string ref = escaped_path[0] == '/' ? escaped_path.substr(1) : escaped_path;
  std::string bp = u.EscapedPath();
  std::string merged;
  if (bp.empty() && !u.host.empty())
    merged = "/" + ref;
  else
    merged = bp.substr(0, bp.rfind('/') == std::string::npos ? 0 : bp.rfind('/') + 1) + ref;
  merged = RemoveDotSegments(merged);
  auto decoded = quenmartransport::PathUnescape(merged);
  if (!decoded.ok()) return decoded.error();
  // Both forms are kept: an escaped slash, %2F, decodes to "/" in path and stays distinct from a
  // separator only in raw_path.
  u.path = *decoded;
  u.raw_path = merged;
  u.raw_query.clear();
  u.force_query = false;
  u.fragment.clear();
  return u;
}

common::Result<quenmartransport::Request> NewPathRequest(std::string_view server, const PathOperation& op,
                                                         const std::vector<std::string>& path_params,
                                                         const QueryPairs& query,
                                                         std::optional<std::string> content_type,
                                                         std::optional<std::string> body) {
  std::string path;
  size_t next = 0;
  for (const char* p = op.path; *p; ++p) {
    if (p[0] == '%' && p[1] == 's') {
      // Parameters are used in template order; a placeholder beyond the end of the list is filled
      // from an empty string.
      path += EscapePathSegment(next < path_params.size() ? path_params[next] : std::string());
      ++next;
      ++p;
    } else {
      path += *p;
    }
  }
  auto url = ResolveBeneath(server, path);
  if (!url.ok()) return url.error();
  std::vector<std::pair<std::string, std::string>> sorted = query;
  // The sort is stable, so pairs with equal keys keep the order in which the caller gave them.
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string q;
  for (const auto& [k, v] : sorted) {
    if (!q.empty()) q += '&';
    q += quenmartransport::QueryEscape(k) + "=" + quenmartransport::QueryEscape(v);
  }
  url->raw_query = q;
  quenmartransport::Request req;
  req.method = op.method;
  req.url = std::move(*url);
  if (body) {
    req.body = std::move(body);
    if (content_type) req.header.Set("Content-Type", *content_type);
  }
  return req;
}

common::Result<quenmartransport::Request> BuildPathRequest(std::string_view server, const PathOperation& op,
                                                           const std::vector<std::string>& path_params,
                                                           common::Result<QueryPairs> query,
                                                           std::optional<std::string> content_type,
                                                           std::optional<std::string> body) {
  if (!query.ok()) return query.error();
  return NewPathRequest(server, op, path_params, *query, std::move(content_type), std::move(body));
}

}  // namespace openapi
