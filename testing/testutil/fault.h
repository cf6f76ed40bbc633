#pragma once
// The JSON description of a fault that a test hands a fake's control endpoint ("PUT /_fake/faults"),
// read into the fake's own fault record.
#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace testutil {

// {"status": N, "method": M, "path": P, "times": T, "body": B, "after": A, "delay_ms": D, "hang": H}:
// all but the status optional (any method, any path, once, the fake's own error document, before the
// request is carried out, at once, not held). "delay_ms" makes the server wait that long before it goes
// on; with it the status may be left out too, and the request is then answered as the server does,
// late; with "after": true the server carries the request out first and waits before it answers (a slow
// server: the object is made at once, the answer comes late). "hang": true holds the request until the
// faults are cleared, then goes on as the rest says.
// Answers what is wrong with the description, "" when `f` now holds it.
template <class Fault>
std::string FaultFromJson(const nlohmann::json& in, Fault& f) {
  if (!in.is_object()) return "a fault is a JSON object";
  if (in.contains("delay_ms") && (!in["delay_ms"].is_number_integer() || in["delay_ms"].template get<int64_t>() < 0))
    return "[delay_ms]: expected milliseconds";
  f.delay = std::chrono::milliseconds(in.value("delay_ms", int64_t{0}));
  if (in.contains("status") || !in.contains("delay_ms")) {
    if (!in.contains("status") || !in["status"].is_number_integer()) return "[status]: expected an integer";
    f.status = in["status"].template get<int>();
    if (f.status < 100 || f.status > 599) return "[status]: expected an HTTP status";
  }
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
