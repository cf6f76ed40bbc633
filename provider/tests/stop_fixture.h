#pragma once
// The provider binary driven as Terraform drives it, and Terraform's Ctrl-C: StopProvider sent
// while a call waits on a server that never answers (testutil::SilentServer), or on a fake that
// holds or delays its answer. Reads end with the stop; a change in flight goes on for
// tfplugin::server::kChangeGrace after it, so that what the server made reaches the state.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "libs/tfplugin/tfprotov6/forwarding.h"
#include "testing/testutil/silent_server.h"
#include "testing/tfharness/harness.h"
#include "testing/tfharness/remote.h"

namespace stop_case {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using nlohmann::json;
using tfharness::Diags;
using tfharness::Instance;

// The binary as the harness sees it, noting when ApplyResourceChange went out. With
// `exit_is_error`, a change the provider's exit cut off answers an error, as Terraform reports a
// plugin that went away, rather than failing the harness's check of the call.
class Watched final : public tfplugin::tfprotov6::ForwardingServer {
 public:
  Watched(std::shared_ptr<tfplugin::tfprotov6::ProviderServer> inner, bool exit_is_error)
      : ForwardingServer(std::move(inner)), exit_is_error_(exit_is_error) {}

  grpc::Status ApplyResourceChange(const common::Context& ctx, const tfplugin6::ApplyResourceChange::Request& req,
                                   tfplugin6::ApplyResourceChange::Response* resp) override {
    {
      std::lock_guard<std::mutex> lock(mu_);
      apply_sent_ = Clock::now();
    }
    grpc::Status st = inner().ApplyResourceChange(ctx, req, resp);
    if (st.ok() || !exit_is_error_) return st;
    resp->mutable_new_state()->set_msgpack(std::string(1, '\xc0'));  // null
    auto* d = resp->add_diagnostics();
    d->set_severity(tfplugin6::Diagnostic::ERROR);
    d->set_summary("Plugin did not respond");
    d->set_detail(st.error_message());
    return grpc::Status::OK;
  }

  std::optional<Clock::time_point> ApplySent() const {
    std::lock_guard<std::mutex> lock(mu_);
    return apply_sent_;
  }

 private:
  const bool exit_is_error_;
  mutable std::mutex mu_;
  std::optional<Clock::time_point> apply_sent_;
};

struct SessionOptions {
  // The deadline of each call; a change that outlives a stop by the grace needs more than it.
  std::chrono::milliseconds call_timeout = tfplugin::testclient::kDefaultCallTimeout;
  // Started through this launcher (StartOptions::launcher): the provider's parent is then not this
  // process.
  std::vector<std::string> launcher = {};
  bool exit_is_error = false;  // see Watched
};

// A provider process of its own, configured, with a silent server of its own: sessions run side by
// side without one's traffic counting for another's.
class Session {
 public:
  Session() = default;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  ~Session() { Stop(); }

  // Starts the binary serving these types, configured with the provider block `block` (blocks as
  // arrays).
  void Start(const json& block, const std::vector<std::string>& resources,
             const std::vector<std::string>& data_sources = {}, SessionOptions o = {}) {
    Stop();
    if (o.launcher.empty()) {
      auto p = tfharness::StartServing(resources, data_sources);
      ASSERT_TRUE(p.ok()) << p.error().message();
      process = std::move(*p);
    } else {
      tfplugin::testclient::StartOptions so;
      so.launcher = o.launcher;
      auto p = tfplugin::testclient::ProviderProcess::Start(so);
      ASSERT_TRUE(p.ok()) << p.error().message();
      process = std::move(*p);
    }
    watched = std::make_shared<Watched>(tfharness::RemoteServer(process, o.call_timeout), o.exit_is_error);
    tf = std::make_unique<tfharness::Terraform>(watched);
    auto d = tf->Configure(block);
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  }

  // Shuts the process down, unless the test ended it (`ended`).
  void Stop() {
    if (!process) return;
    if (!ended) {
      auto st = process->Shutdown();
      EXPECT_TRUE(st.ok()) << st.error().message();
    }
    process.reset();
  }

  void StopProvider() {
    auto stopped = process->Invoke(&tfplugin6::Provider::Stub::StopProvider, tfplugin6::StopProvider::Request());
    EXPECT_TRUE(stopped.ok()) << stopped.error().message();
  }

  // From now on, whether the silent server took a connection and a request more than it had.
  std::function<bool()> SilentReached() {
    const int connections = silent.Accepted();
    const size_t bytes = silent.Received();
    return [this, connections, bytes] { return silent.Accepted() > connections && silent.Received() > bytes; };
  }
  // Whether ApplyResourceChange went out at least `ago` before.
  std::function<bool()> ApplyingFor(Clock::duration ago) {
    return [this, ago] {
      auto sent = watched->ApplySent();
      return sent && Clock::now() - *sent >= ago;
    };
  }

  testutil::SilentServer silent;
  std::shared_ptr<tfplugin::testclient::ProviderProcess> process;
  std::shared_ptr<Watched> watched;
  std::unique_ptr<tfharness::Terraform> tf;
  bool ended = false;
};

// `call` started on a thread of its own, once `in_flight` (asked every few milliseconds: has the
// call reached its server?) holds; a failure and an invalid future when it never does or the call
// returns before.
inline std::future<Diags> InFlight(const std::function<bool()>& in_flight, std::function<Diags()> call) {
  auto running = std::async(std::launch::async, std::move(call));
  const auto give_up = Clock::now() + 10s;
  while (!in_flight()) {
    if (running.wait_for(5ms) == std::future_status::ready) {
      ADD_FAILURE() << "the call returned before it reached its server: " << tfharness::Text(running.get());
      return {};
    }
    if (Clock::now() > give_up) {
      ADD_FAILURE() << "the call never reached its server";
      break;
    }
  }
  return running;
}

// A call stopped in flight: its diagnostics, and how long after the stop it returned.
struct Stopped {
  Diags diags;
  Clock::duration after_stop{};
};

// Runs `call` in `s`; once `in_flight` holds, sends StopProvider as Terraform does on Ctrl-C. A
// call that has not returned `within` after the stop is a failure (the process is killed then).
inline Stopped StopWhen(Session& s, const std::function<bool()>& in_flight, std::function<Diags()> call,
                        std::chrono::milliseconds within = 2s) {
  std::future<Diags> running = InFlight(in_flight, std::move(call));
  if (!running.valid()) return {};
  s.StopProvider();
  const auto stopped_at = Clock::now();
  if (running.wait_for(within) != std::future_status::ready) {
    ADD_FAILURE() << "the call did not return within " << within.count() << " ms of StopProvider";
    s.process->Kill();
    s.ended = true;
  }
  Diags d = running.get();
  return {std::move(d), Clock::now() - stopped_at};
}

// Each run on a thread of its own, so that a group of calls each waiting out the grace costs one
// grace.
inline std::vector<Stopped> SideBySide(const std::vector<std::function<Stopped()>>& runs) {
  std::vector<std::future<Stopped>> running;
  for (const auto& r : runs) running.push_back(std::async(std::launch::async, r));
  std::vector<Stopped> out;
  for (auto& r : running) out.push_back(r.get());
  return out;
}

// The object made by a session of its own against a fake: the state a later call starts from.
inline Instance Made(const json& block, const std::string& type, const json& cfg) {
  Session s;
  s.Start(block, {type});
  Instance inst{type, {}, ""};
  if (!s.tf) return inst;
  Diags d = s.tf->Apply(inst, &cfg);
  EXPECT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_FALSE(inst.state.IsNull());
  return inst;
}

inline bool Has(const Diags& d, const std::string& text) { return tfharness::Text(d).find(text) != std::string::npos; }

// An error whose text names the cancellation.
inline void ExpectCancelled(const Diags& d) {
  EXPECT_TRUE(tfharness::HasError(d));
  EXPECT_TRUE(Has(d, "context canceled")) << tfharness::Text(d);
}

inline json FerriskAt(const std::string& url) { return {{"ferrisk", json::array({{{"endpoints", {url}}}})}}; }
inline json PravineAt(const std::string& url) {
  return {{"pravine", json::array({{{"endpoints", {url}}, {"username", "admin"}, {"password", "s3cret"}}})}};
}

}  // namespace stop_case
