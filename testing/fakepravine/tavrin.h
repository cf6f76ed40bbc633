#pragma once
// What the fake's Tavrin groups share: the query, and the small package registry the fake serves
// (packages with their versions, inputs, streams and default variables).
#include <cctype>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "testing/fakepravine/routes.h"

namespace fakepravine::tavrin {

// The decoded value of a query parameter; "" when absent.
std::string QueryParam(const std::string& query, const std::string& key);

struct RegistryPackage {
  std::string name, title;
  std::vector<std::string> versions;                          // ascending; a "-" marks a prerelease
  Json vars;                                                  // policy-level defaults
  std::map<std::string, std::map<std::string, Json>> inputs;  // input id -> stream id -> default vars
  std::map<std::string, Json> input_vars;                     // input id -> the input's own defaults
  std::vector<std::string> required;                          // policy-level variables without a default
};
const std::vector<RegistryPackage>& Registry();
const RegistryPackage* FindPackage(const std::string& name);
bool HasVersion(const RegistryPackage& p, const std::string& version);

// Variables whose values Tavrin keeps as secrets and answers as references.
bool IsSecretVar(const std::string& name);

// The identifier a create names; a missing, empty or non-text one asks for a new one.
inline std::string GivenOrNewId(State& st, const Json& body) {
  std::string id = body.contains("id") && body["id"].is_string() ? body["id"].get<std::string>() : "";
  return id.empty() ? st.NewId() : id;
}

// Every object of a kind, as one page of Tavrin's list answer.
inline Json ListPage(const State& st, const std::string& kind) {
  Json items = Json::array();
  for (const auto& [k, v] : st.objects)
    if (std::get<0>(k) == kind) items.push_back(v);
  return {{"items", items}, {"total", items.size()}, {"page", 1}, {"perPage", items.size()}};
}

// Only one object of a kind holds each of these flags: `doc` taking one clears it on the others.
inline void KeepOneDefault(State& st, const std::string& kind, const std::string& id, const Json& doc,
                           std::initializer_list<const char*> flags) {
  for (const char* flag : flags) {
    if (!doc.value(flag, false)) continue;
    for (auto& [k, v] : st.objects)
      if (std::get<0>(k) == kind && std::get<2>(k) != id) v[flag] = false;
  }
}

// A host URL as Tavrin stores it: scheme and host in lower case, the scheme's default port written
// out, a lone trailing "/" dropped. What is no URL (a Pipewick "host:port") stays as it came.
inline std::string UrlInServerForm(const std::string& url) {
  const auto sep = url.find("://");
  if (sep == std::string::npos) return url;
  auto lower = [](std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  const std::string scheme = lower(url.substr(0, sep));
  const std::string after = url.substr(sep + 3);
  const auto slash = after.find_first_of("/?#");
  std::string authority = after.substr(0, slash);
  std::string rest = slash == std::string::npos ? "" : after.substr(slash);
  if (rest == "/") rest.clear();
  std::string port;
  const auto bracket = authority.rfind(']');
  const auto colon = authority.rfind(':');
  if (colon != std::string::npos && (bracket == std::string::npos || colon > bracket)) {
    port = authority.substr(colon + 1);
    authority.resize(colon);
  }
  if (port.empty()) port = scheme == "https" ? "443" : scheme == "http" ? "80" : "";
  return scheme + "://" + lower(authority) + (port.empty() ? "" : ":" + port) + rest;
}

// A list of host URLs in Tavrin's form; anything else as it came (the request checks refuse it).
inline Json UrlsInServerForm(Json urls) {
  if (!urls.is_array()) return urls;
  for (auto& u : urls)
    if (u.is_string()) u = UrlInServerForm(u.get<std::string>());
  return urls;
}

}  // namespace fakepravine::tavrin
