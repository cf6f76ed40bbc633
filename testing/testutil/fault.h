#pragma once
// The JSON description of a fault that a test hands a fake's control endpoint ("PUT /_fake/faults"),
// read into the fake's own fault record.
#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace testutil {

// How long a gathered request waits for its group unless the fault says.
inline constexpr std::chrono::milliseconds kGatherDeadline{20000};

// {"status": N, "method": M, "path": P, "times": T, "body": B, "after": A, "delay_ms": D, "hang": H,
// "gather": G, "gather_ms": W}: all but the status optional (any method, any path, once, the fake's own
// error document, before the request is carried out, at once, not held, not gathered). "delay_ms" makes
// the server wait that long before it goes on; with it (or "gather") the status may be left out too,
// and the request is then answered as the server does, late; with "after": true the server carries the request out
// first and waits before it answers (a slow server: the object is made at once, the answer comes late). "hang": true
// holds the request until the faults are cleared, then goes on as the rest says. "gather": G holds each request first
// until G of them wait together, then that group goes on as the rest says; one still waiting after W ms (default
// 20000), or when the faults are cleared or the server stops, is answered 503 and not carried out.
// Answers what is wrong with the description, "" when `f` now holds it.
template <class Fault>
std::string FaultFromJson(const nlohmann::json& in, Fault& f) {
  if (!in.is_object()) return "a fault is a JSON object";
  if (in.contains("delay_ms") && (!in["delay_ms"].is_number_integer() || in["delay_ms"].template get<int64_t>() < 0))
    return "[delay_ms]: expected milliseconds";
  f.delay = std::chrono::milliseconds(in.value("delay_ms", int64_t{0}));
  if (in.contains("gather") && (!in["gather"].is_number_integer() || in["gather"].template get<int64_t>() < 1 ||
                                in["gather"].template get<int64_t>() > 100000))
    return "[gather]: expected a count of requests";
  f.gather = static_cast<size_t>(in.value("gather", int64_t{0}));
  if (in.contains("gather_ms") && !in.contains("gather")) return "[gather_ms]: only with gather";
  if (in.contains("gather_ms") && (!in["gather_ms"].is_number_integer() || in["gather_ms"].template get<int64_t>() < 0))
    return "[gather_ms]: expected milliseconds";
  f.gather_deadline = std::chrono::milliseconds(in.value("gather_ms", kGatherDeadline.count()));
  if (in.contains("status") || !(in.contains("delay_ms") || in.contains("gather"))) {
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
