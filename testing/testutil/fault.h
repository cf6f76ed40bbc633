#pragma once
// The JSON description of a fault that a test hands a fake's control endpoint ("PUT /_fake/faults"),
// read into the fake's own fault record.
#include <nlohmann/json.hpp>
#include <string>

namespace testutil {

// {"status": N, "method": M, "path": P, "times": T, "body": B, "after": A}: all but the status
// optional (any method, any path, once, the fake's own error document, before the request is carried
// out). Answers what is wrong with the description, "" when `f` now holds it.
// "hang": true holds the request until the faults are cleared, then goes on as the rest says.
template <class Fault>
std::string FaultFromJson(const nlohmann::json& in, Fault& f) {
  if (!in.is_object()) return "a fault is a JSON object";
  if (!in.contains("status") || !in["status"].is_number_integer()) return "[status]: expected an integer";
  f.status = in["status"].template get<int>();
  if (f.status < 100 || f.status > 599) return "[status]: expected an HTTP status";
  for (const char* key : {"method", "path", "body"}) {
    if (in.contains(key) && !in[key].is_string()) return std::string("[") + key + "]: expected a string";
  }
  f.method = in.value("method", "");
  f.path = in.value("path", "*");
  f.body = in.value("body", "");
  if (in.contains("times") && (!in["times"].is_number_integer() || in["times"].template get<int>() < 0))
    return "[times]: expected a count (0: until cleared)";
  f.times = in.value("times", 1);
  if (in.contains("after") && !in["after"].is_boolean()) return "[after]: expected a boolean";
  f.after = in.value("after", false);
  if (in.contains("hang") && !in["hang"].is_boolean()) return "[hang]: expected a boolean";
  f.hang = in.value("hang", false);
  return "";
}

}  // namespace testutil
