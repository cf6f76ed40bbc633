// Tavrin's integration packages: the registry, one version's information, install and uninstall.
#include <algorithm>

#include "testing/fakepravine/tavrin.h"

namespace fakepravine {
namespace tavrin {

// A parameter that is present but empty looks the same as an absent one, and a repeated key yields
// a single value. The parser comes from httplib's detail namespace, which is internal to that
// library, so an httplib upgrade may change it.
std::string QueryParam(const std::string& query, const std::string& key) {
  std::multimap<std::string, std::string> params;
  httplib::detail::parse_query_text(query, params);
  auto it = params.find(key);
  return it == params.end() ? std::string() : it->second;
}

// Built on the first call and constant from then on, so FindPackage can hand out pointers into it.
// Keep versions ascending: Info takes the last as latestVersion, and the package list picks the
// last that qualifies. The braces follow RegistryPackage's member order, ending with input_vars
// and required.
const std::vector<RegistryPackage>& Registry() {
  // clang-format off
  static const std::vector<RegistryPackage> packages = {
      {"tcp", "Custom TCP Logs", {"1.16.0", "1.17.0"}, Json::object(),
       {{"tcp-tcp", {{"tcp.generic", {{"listen_address", "localhost"}, {"listen_port", 8080}}}}}}, {}, {}},
      {"sql", "SQL Input", {"1.0.0", "1.1.0-beta.1"}, Json{{"hosts", Json::array({"localhost:3306"})}},
       {{"sql-sql/metrics", {{"sql.sql", {{"period", "10s"}, {"driver", "mysql"}}}}}}, {}, {}},
      {"nginx", "Nginx", {"1.19.0", "1.20.0"}, Json::object(),
       {{"nginx-logfile", {{"nginx.access", {{"paths", Json::array({"/var/log/nginx/access.log*"})}}},
                           {"nginx.error", {{"paths", Json::array({"/var/log/nginx/error.log*"})}}}}},
        {"nginx-nginx/metrics", {{"nginx.stubstatus", {{"period", "10s"}}}}}},
       {{"nginx-nginx/metrics", {{"hosts", Json::array({"http://127.0.0.1:80"})}}}}, {}},
      // A policy must give it the token its senders present; every other variable has a default.
      {"webhook", "Webhook Input", {"2.3.0"}, Json{{"listen_address", "localhost"}, {"listen_port", 8383}, {"tls", false}},
       {{"webhook-http", {{"webhook.events", {{"path", "/events"}, {"content_type", "application/json"}}},
                          {"webhook.health", {{"path", "/health"}, {"period", "30s"}}}}}},
       {{"webhook-http", {{"max_body_bytes", 1048576}, {"preserve_original_event", false}}}}, {"secret_token"}},
  };
  // clang-format on
  return packages;
}

const RegistryPackage* FindPackage(const std::string& name) {
  for (const auto& p : Registry())
    if (p.name == name) return &p;
  return nullptr;
}

// Compares the exact text: "1.20" does not find "1.20.0".
bool HasVersion(const RegistryPackage& p, const std::string& version) {
  return std::find(p.versions.begin(), p.versions.end(), version) != p.versions.end();
}

// Exact names only; secret_token is the variable the webhook package requires.
bool IsSecretVar(const std::string& name) { return name == "password" || name == "api_key" || name == "secret_token"; }

}  // namespace tavrin

namespace {

using tavrin::FindPackage;

// The key holds the name without a version, so a package has at most one installed version at a
// time.
auto InstalledKey(const std::string& name) { return std::make_tuple(std::string(kTavrinPackage), std::string(), name); }

// The status is about the given version, while installationInfo appears when any version is
// installed. With nginx 1.19.0 installed, asking for 1.20.0 gives not_installed together with the
// installationInfo of 1.19.0.
Json Info(const State& st, const tavrin::RegistryPackage& p, const std::string& version) {
  auto it = st.objects.find(InstalledKey(p.name));
  const bool installed = it != st.objects.end() && it->second.value("version", "") == version;
  Json info{{"name", p.name},
            {"title", p.title},
            {"version", version},
            {"type", "integration"},
            {"status", installed ? "installed" : "not_installed"},
            {"latestVersion", p.versions.back()}};
  if (it != st.objects.end()) info["installationInfo"] = it->second;
  return info;
}

// Four path segments mean the list and six mean one version, with the name in seg[4] and the
// version in seg[5].
Answer Packages(State& st, const Call& c) {
  const auto& seg = c.seg;
  if (seg.size() == 4) {
    if (c.method != "GET") return NotFound();
    const bool prerelease = tavrin::QueryParam(c.query, "prerelease") == "true";
    Json items = Json::array();
    for (const auto& p : tavrin::Registry()) {
      std::string latest;
      // The last accepted version wins, which is the highest as versions ascend. For sql that is
      // 1.0.0, or 1.1.0-beta.1 when prerelease is "true".
      for (const auto& v : p.versions)
        if (prerelease || v.find('-') == std::string::npos) latest = v;
      // A package with nothing but prereleases is left out unless they were asked for.
      if (latest.empty()) continue;
      Json item = Info(st, p, latest);
      item["id"] = p.name;
      items.push_back(item);
    }
    return {200, {{"items", items}}};
  }
  if (seg.size() != 6) return NotFound();
  const std::string& name = seg[4];
  const std::string& version = seg[5];
  const tavrin::RegistryPackage* p = FindPackage(name);
  // The null test must stay first, as p is dereferenced after it. Both run ahead of the method
  // checks, so an unknown package or version is a 404 whatever the method.
  if (p == nullptr || !tavrin::HasVersion(*p, version)) {
    return {404, ErrorBody(404, "[" + name + "-" + version + "] package not found in registry")};
  }
  auto installed = st.objects.find(InstalledKey(name));
  if (c.method == "GET") return {200, {{"item", Info(st, *p, version)}}};
  if (c.method == "POST") {
    // null passes because installing reads nothing from the body.
    if (!c.body.is_null() && !c.body.is_object()) return {400, ErrorBody(400, "[request body]: expected an object")};
    // Assignment replaces an earlier record: installing nginx 1.20.0 over 1.19.0 leaves just
    // 1.20.0, with no conflict answer.
    st.objects[InstalledKey(name)] = {{"name", name},
                                      {"version", version},
                                      {"install_status", "installed"},
                                      {"install_source", "registry"},
                                      {"updated_at", Now()}};
    return {200,
            {{"_meta", {{"install_source", "registry"}}},
             {"items", Json::array({{{"id", name + "-" + version}, {"type", "index_template"}}})}}};
  }
  if (c.method == "DELETE") {
    if (installed == st.objects.end()) return {400, ErrorBody(400, name + " is not installed")};
    // Only the version in place can be removed: with 1.20.0 installed, deleting 1.19.0 gives 400
    // and changes nothing.
    if (installed->second.value("version", "") != version) {
      return {400, ErrorBody(400, name + "-" + version + " is not installed")};
    }
    st.objects.erase(installed);
    return {200, {{"items", Json::array({{{"id", name + "-" + version}, {"type", "index_template"}}})}}};
  }
  return NotFound();
}

}  // namespace

std::optional<Answer> TavrinPackageRoutes(State& st, const Call& c) {
  const auto& s = c.seg;
  if (!(s.size() >= 4 && s[0] == "api" && s[1] == "tavrin" && s[2] == "zul" && s[3] == "packages")) return std::nullopt;
  return Packages(st, c);
}

}  // namespace fakepravine
