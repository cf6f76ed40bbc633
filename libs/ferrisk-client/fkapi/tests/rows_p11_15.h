#pragma once
// Shared shape of the row tests for the snapshot, search-variant, shutdown, synonym, task, update,
// async-search, autoscaling, cat-extension, replication, query, graph, migration, machine-learning,
// security, watch-service, SQL, certificate, text-structure and feature-information endpoints: each
// file lists its calls with the request they must produce, and its table rows; rows_p11_15_test.cpp
// runs them.
#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "libs/ferrisk-client/fkapi/tests/support.h"

namespace rows_test {

using namespace std::chrono_literals;
using fkapi::API;
using Result = common::Result<fkapi::Response>;

inline const std::string kBody = R"({"k":"v"})";

// The common options, appended to every all-options call. They add
// error_trace=true, filter_path=a%2Cb, human=true and pretty=true to the query and an "X-Opaque-Id".
#define ROWS_COMMON(E) \
  E::WithErrorTrace(), E::WithFilterPath("a", "b"), E::WithHuman(), E::WithPretty(), E::WithOpaqueID("op-1")
// The query text that ROWS_COMMON adds, for endpoints without own query keys.
inline const std::string kCommonQuery = "error_trace=true&filter_path=a%2Cb&human=true&pretty=true";

struct Case {
  std::string name;
  std::function<Result(API&)> call;
  std::string method;
  std::string path;   // as sent, escaped
  std::string query;  // raw query text, "" for none
  bool body = false;  // kBody is sent with "Content-Type: application/json"
  bool opaque = false;
};

// A call that must be refused before anything is sent.
struct Refusal {
  std::string name;
  std::function<Result(API&)> call;
  std::string message;
};

// One table row: field, endpoint type, operation name, whether its unit belongs to the
// extended-feature bundle, and the positional arguments (field, kind) in call order.
struct Row {
  std::string field;
  std::string type;
  std::string name;
  bool norrin = false;
  std::vector<std::pair<std::string, std::string>> args;
};

inline const std::string S = "string", L = "string list", B = "body stream", I = "optional integer";

std::vector<Case> P11Cases();
std::vector<Refusal> P11Refusals();
std::vector<Row> P11Rows();
std::vector<Case> P12Cases();
std::vector<Refusal> P12Refusals();
std::vector<Row> P12Rows();
std::vector<Case> P14Cases();
std::vector<Refusal> P14Refusals();
std::vector<Row> P14Rows();
std::vector<Case> P15Cases();
std::vector<Refusal> P15Refusals();
std::vector<Row> P15Rows();

}  // namespace rows_test
