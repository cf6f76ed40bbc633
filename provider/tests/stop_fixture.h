#pragma once
// The provider binary against a server that takes connections and never answers, and Terraform's
// Ctrl-C: StopProvider sent while a call waits on that server must end the call at once.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "testing/testutil/silent_server.h"
#include "testing/tfharness/harness.h"
#include "testing/tfharness/remote.h"

namespace stop_case {

using nlohmann::json;
using tfharness::Diags;
using tfharness::Instance;

class StopCase : public ::testing::Test {
 protected:
  // A fresh binary serving these types, configured with the provider block `block` (blocks as arrays).
  void Start(const json& block, const std::vector<std::string>& resources,
             const std::vector<std::string>& data_sources = {}) {
    Stop();
    auto p = tfharness::StartServing(resources, data_sources);
    ASSERT_TRUE(p.ok()) << p.error().message();
    process = std::move(*p);
    tf = std::make_unique<tfharness::Terraform>(tfharness::RemoteServer(process, call_timeout));
    auto d = tf->Configure(block);
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  }

  // Runs `call` on a thread of its own; once the silent server has taken a connection and a request
  // more than before the call, sends StopProvider as Terraform does on Ctrl-C. The call's
  // diagnostics; a failure when it has not returned `within` after the stop (the process is killed
  // then).
  Diags StopWhileHanging(std::function<Diags()> call, std::chrono::milliseconds within = std::chrono::seconds(2)) {
    const int connections = silent.Accepted();
    const size_t bytes = silent.Received();
    return StopWhen(
        std::move(call), [&] { return silent.Accepted() > connections && silent.Received() > bytes; }, within);
  }

  // The same, the stop sent once `in_flight` (asked every few milliseconds: has the call reached its
  // server?) holds.
  Diags StopWhen(std::function<Diags()> call, const std::function<bool()>& in_flight,
                 std::chrono::milliseconds within = std::chrono::seconds(2)) {
    auto running = std::async(std::launch::async, std::move(call));
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!in_flight()) {
      if (running.wait_for(std::chrono::milliseconds(5)) == std::future_status::ready) {
        Diags d = running.get();
        ADD_FAILURE() << "the call returned before it reached its server: " << tfharness::Text(d);
        return d;
      }
      if (std::chrono::steady_clock::now() > give_up) {
        ADD_FAILURE() << "the call never reached its server (the silent server took " << silent.Accepted()
                      << " connections, " << silent.Received() << " bytes)";
        break;
      }
    }
    auto stopped = process->Invoke(&tfplugin6::Provider::Stub::StopProvider, tfplugin6::StopProvider::Request());
    EXPECT_TRUE(stopped.ok()) << stopped.error().message();
    stopped_at = std::chrono::steady_clock::now();
    if (running.wait_for(within) != std::future_status::ready) {
      ADD_FAILURE() << "the call did not return within " << within.count() << " ms of StopProvider";
      process->Kill();
    }
    return running.get();
  }

  void Stop() {
    if (!process) return;
    auto st = process->Shutdown();
    EXPECT_TRUE(st.ok()) << st.error().message();
    process.reset();
  }
  void TearDown() override { Stop(); }

  testutil::SilentServer silent;
  std::shared_ptr<tfplugin::testclient::ProviderProcess> process;
  std::unique_ptr<tfharness::Terraform> tf;
  std::chrono::steady_clock::time_point stopped_at;
  // The deadline of each call Start's instance sends; a call that waits longer needs more.
  std::chrono::milliseconds call_timeout = tfplugin::testclient::kDefaultCallTimeout;
};

// An error whose text names the cancellation.
inline void ExpectCancelled(const Diags& d) {
  EXPECT_TRUE(tfharness::HasError(d));
  EXPECT_NE(tfharness::Text(d).find("context canceled"), std::string::npos) << tfharness::Text(d);
}

inline json FerriskAt(const std::string& url) { return {{"ferrisk", json::array({{{"endpoints", {url}}}})}}; }
inline json PravineAt(const std::string& url) {
  return {{"pravine", json::array({{{"endpoints", {url}}, {"username", "admin"}, {"password", "s3cret"}}})}};
}

}  // namespace stop_case
