#pragma once
// The one fixture of the resource tests: a fake API and the provider configured against it, in this
// process or as the provider binary over gRPC. What differs between suites is given as parameters:
// the fake, the provider block that points at it, the in-process server, and the types the binary
// must serve.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "libs/tfplugin/tflog/tflog.h"
#include "provider/provider.h"
#include "testing/tfharness/harness.h"
#include "testing/tfharness/remote.h"

namespace tfharness {

using ServerFactory = std::function<std::shared_ptr<tfplugin::tfprotov6::ProviderServer>()>;

// The provider as the program serves it, in this process (link orvalis_provider to use it).
inline std::shared_ptr<tfplugin::tfprotov6::ProviderServer> WholeProvider() {
  auto factory = provider::ProtoV6ProviderServerFactory(common::Context::Background(), "test");
  EXPECT_TRUE(factory.ok()) << factory.error().message();
  return factory.ok() ? (*factory)() : nullptr;
}

// The provider blocks that point at the fakes.
inline nlohmann::json FerriskBlock(const std::string& url) {
  using nlohmann::json;
  return json{{"ferrisk", json::array({json{{"endpoints", json::array({url})}}})}};
}
inline nlohmann::json PravineBlock(const std::string& url) {
  using nlohmann::json;
  return json{{"pravine",
               json::array({json{{"endpoints", json::array({url})}, {"username", "admin"}, {"password", "s3cret"}}})}};
}

// What a suite sets.
struct ProviderSetup {
  ServerFactory in_process;  // the server of the in-process run, e.g. WholeProvider
  std::function<nlohmann::json(const std::string& url)> provider_block;
  // The binary must serve these types: one it lacks fails the test rather than skipping it.
  std::vector<std::string> resources = {}, data_sources = {};
};

// The provider as the program serves it, against a fake Pravine: the Pravine and Tavrin suites.
inline ProviderSetup PravineSetup() { return {.in_process = WholeProvider, .provider_block = PravineBlock}; }

// The test chooses where the provider runs (StartProvider); `Fake` is the fake's server class.
template <class Fake>
class ProviderTest : public ::testing::Test {
 protected:
  template <class... FakeArgs>
  explicit ProviderTest(ProviderSetup setup, FakeArgs&&... fake_args)
      : fake(std::forward<FakeArgs>(fake_args)...), setup_(std::move(setup)) {}

  void StartProvider(bool binary) {
    binary_ = binary;
    Start();
  }

  // A fresh provider (process), configured: its holder asks the server for its version afresh.
  void Start() {
    StopProvider();
    if (binary_) {
      auto p = StartServing(setup_.resources, setup_.data_sources);
      ASSERT_TRUE(p.ok()) << p.error().message();
      process = std::move(*p);
      tf = std::make_unique<Terraform>(RemoteServer(process));
    } else {
      auto server = setup_.in_process();
      ASSERT_TRUE(server) << "no in-process server";
      tf = std::make_unique<Terraform>(std::move(server));
      tfplugin::tflog::SetLevel(tfplugin::tflog::Level::Warn);
      tfplugin::tflog::SetSink([this](std::string_view line) {
        std::lock_guard<std::mutex> lock(log_mu_);
        log_.emplace_back(line);
      });
    }
    Reconfigure();
  }

  void Reconfigure() {
    auto d = tf->Configure(setup_.provider_block(fake.Url()));
    ASSERT_FALSE(HasError(d)) << Text(d);
  }

  void StopProvider() {
    if (process) {
      auto st = process->Shutdown();
      EXPECT_TRUE(st.ok()) << st.error().message();
      process.reset();
    }
  }

  void TearDown() override {
    StopProvider();
    tfplugin::tflog::SetSink({});
    tfplugin::tflog::SetLevel(tfplugin::tflog::Level::Off);
  }

  // Whether the provider's log (in process only) has a warning with this message.
  bool Warned(const std::string& message) {
    std::lock_guard<std::mutex> lock(log_mu_);
    for (const auto& l : log_) {
      auto j = nlohmann::json::parse(l, nullptr, false);
      if (j.is_object() && j.value("@level", "") == "warn" && j.value("@message", "") == message) return true;
    }
    return false;
  }
  bool InProcess() const { return !process; }

  // Applies and expects success, then an empty plan for the same configuration.
  void ApplyClean(Instance& inst, const nlohmann::json& cfg, PlanResult* plan = nullptr) {
    auto d = tf->Apply(inst, &cfg, plan);
    ASSERT_FALSE(HasError(d)) << Text(d);
    auto again = tf->Plan(inst, &cfg);
    EXPECT_FALSE(again.changed) << "second plan of " << cfg.dump();
  }

  Fake fake;
  std::shared_ptr<tfplugin::testclient::ProviderProcess> process;
  std::unique_ptr<Terraform> tf;

 private:
  ProviderSetup setup_;
  bool binary_ = false;
  std::mutex log_mu_;
  std::vector<std::string> log_;
};

// Each test twice: parameter false in this process, true against the provider binary.
template <class Fake>
class ProviderTestBothWays : public ProviderTest<Fake>, public ::testing::WithParamInterface<bool> {
 public:
  static std::string Mode(const ::testing::TestParamInfo<bool>& info) { return info.param ? "Binary" : "InProcess"; }

 protected:
  using ProviderTest<Fake>::ProviderTest;
  void SetUp() override { this->StartProvider(GetParam()); }
};

}  // namespace tfharness
