#pragma once
// Test doubles for the endpoint table: a transport that records what it is asked to send, and an
// instrumentation that records the hooks it sees.
#include <optional>
#include <string>
#include <vector>

#include "libs/ferrisk-client/fkapi/api._.h"

namespace fkapi_test {

class RecordingTransport : public ferriskclient::fkapi::Transport {
 public:
  common::Result<quenmartransport::Response> Perform(quenmartransport::Request& req) override {
    requests.push_back(req);
    if (fail) return *fail;
    quenmartransport::Response resp;
    resp.status_code = status;
    resp.body = body;
    return resp;
  }

  std::vector<quenmartransport::Request> requests;
  int status = 200;
  std::string body = "{}";
  std::optional<common::Error> fail;
};

class RecordingInstrumentation : public ferriskclient::fkapi::Instrumentation {
 public:
  void AfterRequest(const quenmartransport::Request&, std::string_view system, std::string_view endpoint) override {
    events.push_back("AfterRequest " + std::string(system) + " " + std::string(endpoint));
  }
  void AfterResponse(const common::Context&, const quenmartransport::Response&) override {
    events.push_back("AfterResponse");
  }
  void BeforeRequest(const quenmartransport::Request& req, std::string_view endpoint) override {
    events.push_back("BeforeRequest " + std::string(endpoint));
    seen_body = req.body;
  }
  void Close(const common::Context&) override { events.push_back("Close"); }
  void RecordError(const common::Context&, const common::Error& err) override {
    events.push_back("RecordError " + err.message());
  }
  void RecordPathPart(const common::Context&, std::string_view part, std::string_view value) override {
    events.push_back("RecordPathPart " + std::string(part) + "=" + std::string(value));
  }
  std::optional<std::string> RecordRequestBody(const common::Context&, std::string_view endpoint,
                                               const std::optional<std::string>& body) override {
    events.push_back("RecordRequestBody " + std::string(endpoint) + " " + (body ? *body : "<none>"));
    return replace_body;
  }
  common::Context Start(const common::Context& ctx, std::string_view endpoint) override {
    events.push_back("Start " + std::string(endpoint));
    return ctx;
  }

  std::vector<std::string> events;
  std::optional<std::string> replace_body;
  std::optional<std::string> seen_body;
};

class InstrumentedTransport : public RecordingTransport, public ferriskclient::fkapi::Instrumented {
 public:
  std::shared_ptr<ferriskclient::fkapi::Instrumentation> InstrumentationEnabled() const override {
    return instrumentation;
  }
  std::shared_ptr<ferriskclient::fkapi::Instrumentation> instrumentation;
};

}  // namespace fkapi_test
