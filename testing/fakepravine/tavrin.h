#pragma once
// What the fake's Tavrin groups share: the query, and the small package registry the fake serves
// (packages with their versions, inputs, streams and default variables).
#include <map>
#include <string>
#include <vector>

#include "testing/fakepravine/routes.h"

namespace fakepravine::tavrin {

// The decoded value of a query parameter; "" when absent.
std::string QueryParam(const std::string& query, const std::string& key);

struct RegistryPackage {
  std::string name, title;
  std::vector<std::string> versions;  // ascending; a "-" marks a prerelease
  Json vars;                          // policy-level defaults
  std::map<std::string, std::map<std::string, Json>> inputs;  // input id -> stream id -> default vars
};
const std::vector<RegistryPackage>& Registry();
const RegistryPackage* FindPackage(const std::string& name);
bool HasVersion(const RegistryPackage& p, const std::string& version);

// Variables whose values Tavrin keeps as secrets and answers as references.
bool IsSecretVar(const std::string& name);

}  // namespace fakepravine::tavrin
