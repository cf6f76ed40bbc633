#pragma once
// The operations of a client that sends through a pluggable doer: request builders
// New<Op>Request[WithBody], a Client behind ClientInterface, and ClientWithResponses with a typed
// response per operation. openapigen writes them as client.h and client.cpp for a description
// made of `call` statements.
#include <string>
#include <utility>
#include <vector>

namespace openapigen {

struct DoerCall {
  std::vector<std::string> comments;
  std::string name;
  std::string method;
  std::string path;                                    // with %s where a path parameter goes
  std::vector<std::string> args;                       // the path parameters, in call order
  std::string params;                                  // the query parameter record, if any
  std::string body;                                    // "" none, "raw" only the WithBody form, else the typed body
  std::vector<std::pair<int, std::string>> responses;  // status -> the record its JSON decodes into
};

// Reads the rest of a `call` line into `out`; returns what is wrong with it, or "".
std::string ParseDoerCall(std::string rest, DoerCall* out);

struct DoerClient {
  std::string banner;
  std::string ns;
  std::vector<std::string> doc;  // the top comment of client.h
  std::string models;            // the header the records come from
  std::vector<DoerCall> calls;
};

std::string DoerClientHeader(const DoerClient& c);
std::string DoerClientSource(const DoerClient& c);

}  // namespace openapigen
