// A plugin for the server's own tests: its provider blocks, throws and measures on request.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "libs/tfplugin/server/serve.h"
#include "libs/tfplugin/tflog/tflog.h"
#include "testing/testutil/gathering.h"

namespace {

using namespace tfplugin;

// The server runs these handlers on several threads at once. Only the gatherings are shared
// between calls, and the mutex guards them. The log messages are part of the contract with the
// tests, which search stderr for their exact text.
class TestProvider final : public tfprotov6::ProviderServer {
 public:
  grpc::Status GetProviderSchema(const common::Context&, const ::tfplugin6::GetProviderSchema::Request&,
                                 ::tfplugin6::GetProviderSchema::Response* resp) override {
    // Touching the block is enough to make the provider schema present in the answer, though
    // empty.
    resp->mutable_provider()->mutable_block();
    return grpc::Status::OK;
  }
  // Waits for its ctx to end and says how it ended.
  grpc::Status ReadResource(const common::Context& ctx, const ::tfplugin6::ReadResource::Request& req,
                            ::tfplugin6::ReadResource::Response* resp) override {
    tflog::Warn(ctx, "read started", {{"type", req.type_name()}});
    // Returns when the ctx ends or after 20 s, whichever is first. Err() then tells which: it is
    // empty if the ctx is still live.
    ctx.WaitFor(std::chrono::seconds(20));
    tflog::Warn(ctx, "read finished", {{"type", req.type_name()}, {"ctx_err", ctx.Err()}});
    resp->add_diagnostics()->set_summary(ctx.Err().empty() ? "not cancelled" : ctx.Err());
    return grpc::Status::OK;
  }
  // A change that takes as long as its type name says (milliseconds), or until its ctx ends; says
  // how it ended.
  grpc::Status ApplyResourceChange(const common::Context& ctx, const ::tfplugin6::ApplyResourceChange::Request& req,
                                   ::tfplugin6::ApplyResourceChange::Response* resp) override {
    tflog::Warn(ctx, "apply started", {{"type", req.type_name()}});
    // "700" waits 700 ms; a type name that is not a number parses as 0.
    ctx.WaitFor(std::chrono::milliseconds(std::atoll(req.type_name().c_str())));
    resp->add_diagnostics()->set_summary(ctx.Err().empty() ? "finished" : ctx.Err());
    return grpc::Status::OK;
  }
  // Returns only once as many such reads as its type name says wait together: "gathered", or
  // "alone" when they did not all come within 30 s.
  grpc::Status ReadDataSource(const common::Context&, const ::tfplugin6::ReadDataSource::Request& req,
                              ::tfplugin6::ReadDataSource::Response* resp) override {
    testutil::Gathering* g = nullptr;
    {
      // The lock covers only finding or creating the gathering. Arrive blocks for up to 30 s, and
      // holding the mutex meanwhile would keep out the very calls it waits for.
      std::lock_guard<std::mutex> l(mu_);
      auto& slot = gatherings_[req.type_name()];
      // The first read with a given name fixes the size: "64" makes a gathering of 64.
      if (!slot) slot = std::make_unique<testutil::Gathering>(std::strtoull(req.type_name().c_str(), nullptr, 10));
      // Stays valid after the lock is released, because the map owns the object by pointer and no
      // handler removes an entry.
      g = slot.get();
    }
    resp->add_diagnostics()->set_summary(g->Arrive(std::chrono::seconds(30)) ? "gathered" : "alone");
    return grpc::Status::OK;
  }
  grpc::Status PlanResourceChange(const common::Context&, const ::tfplugin6::PlanResourceChange::Request&,
                                  ::tfplugin6::PlanResourceChange::Response*) override {
    // Left uncaught on purpose of the test: the server has to turn it into an error status.
    throw std::runtime_error("planner exploded");
  }
  grpc::Status ValidateResourceConfig(const common::Context&, const ::tfplugin6::ValidateResourceConfig::Request& req,
                                      ::tfplugin6::ValidateResourceConfig::Response* resp) override {
    // Sends back the size instead of the content, so a message of many megabytes gets a short
    // answer.
    resp->add_diagnostics()->set_summary(std::to_string(req.config().msgpack().size()));
    return grpc::Status::OK;
  }
  grpc::Status StopProvider(const common::Context& ctx, const ::tfplugin6::StopProvider::Request&,
                            ::tfplugin6::StopProvider::Response*) override {
    tflog::Warn(ctx, "provider stop forwarded");
    return grpc::Status::OK;
  }

 private:
  std::mutex mu_;
  // Keyed by the type name as sent. Entries live as long as the provider, so a name used again
  // meets its old gathering.
  std::map<std::string, std::unique_ptr<testutil::Gathering>> gatherings_;
};

}  // namespace

int main(int argc, char** argv) {
  server::ServeOptions opts;
  // Recognised only as the first argument.
  opts.debug = argc > 1 && std::string(argv[1]) == "-debug";
  // Each variable overrides one option only when it is set; otherwise the default of ServeOptions
  // stays. A grace of "1500" becomes 1500 ms.
  if (const char* grace = std::getenv("TESTPLUGIN_CHANGE_GRACE_MS"))
    opts.change_grace = std::chrono::milliseconds(std::atoll(grace));
  if (const char* idle = std::getenv("TESTPLUGIN_CALL_IDLE_MS"))
    opts.call_idle = std::chrono::milliseconds(std::atoll(idle));
  if (const char* reserve = std::getenv("TESTPLUGIN_CALL_RESERVE"))
    opts.call_reserve = std::strtoull(reserve, nullptr, 10);
  auto st = server::Serve(
      "registry.terraform.io/quenmar/orvalis", [] { return std::make_shared<TestProvider>(); }, opts);
  // Reached only when Serve comes back, with or without an error. The exit code is 1 in both
  // cases, so the reason has to be read from stderr.
  std::fprintf(stderr, "serve: %s\n", st.ok() ? "returned" : st.error().message().c_str());
  return 1;
}
