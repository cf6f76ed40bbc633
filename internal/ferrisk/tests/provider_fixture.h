#pragma once
// A fake search engine and the provider's own joined server, configured: in this process, or as the
// provider binary once it serves the types under test.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "internal/ferrisk/tests/harness.h"
#include "internal/ferrisk/tests/remote.h"
#include "libs/tfplugin/tflog/tflog.h"
#include "provider/provider.h"
#include "testing/fakeferrisk/fakeferrisk.h"

namespace ferrisk_provider {

using nlohmann::json;
using tfharness::Instance;
using tfharness::Terraform;

// Parameter: false in process, true against the provider binary.
class ProviderCase : public ::testing::TestWithParam<bool> {
 protected:
  // Resource and data source types the test needs the binary to serve.
  explicit ProviderCase(std::vector<std::string> resources, std::vector<std::string> data_sources = {})
      : resources_(std::move(resources)), data_sources_(std::move(data_sources)) {}

  void SetUp() override {
    fake.SetClusterUuid("cluster-1");
    Start();
  }

  // A fresh provider (process), configured: its holder asks the server for its version afresh.
  void Start() {
    if (process) {
      EXPECT_TRUE(process->Shutdown().ok());
      process.reset();
    }
    if (GetParam()) {
      auto p = tfplugin::testclient::ProviderProcess::Start();
      if (!p.ok()) GTEST_SKIP() << "provider binary: " << p.error().message();
      process = std::move(*p);
      auto schema = process->GetProviderSchema();
      ASSERT_TRUE(schema.ok());
      for (const auto& t : resources_) {
        if (!schema->resource_schemas().count(t)) GTEST_SKIP() << "the provider binary does not serve " << t << " yet";
      }
      for (const auto& t : data_sources_) {
        if (!schema->data_source_schemas().count(t)) GTEST_SKIP() << "the provider binary does not serve " << t << " yet";
      }
      tf = std::make_unique<Terraform>(tfharness::RemoteServer(process));
    } else {
      auto factory = provider::ProtoV6ProviderServerFactory(common::Context::Background(), "test");
      ASSERT_TRUE(factory.ok()) << factory.error().message();
      tf = std::make_unique<Terraform>((*factory)());
      tfplugin::tflog::SetLevel(tfplugin::tflog::Level::Warn);
      tfplugin::tflog::SetSink([this](std::string_view line) {
        std::lock_guard<std::mutex> lock(log_mu_);
        log_.emplace_back(line);
      });
    }
    Reconfigure();
  }

  void Reconfigure() {
    auto d = tf->Configure(json{{"ferrisk", json::array({json{{"endpoints", json::array({fake.Url()})}}})}});
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  }

  void TearDown() override {
    if (process) {
      EXPECT_TRUE(process->Shutdown().ok());
    } else {
      tfplugin::tflog::SetSink({});
      tfplugin::tflog::SetLevel(tfplugin::tflog::Level::Off);
    }
  }

  // Whether the provider's log (in process only) has a warning with this message.
  bool Warned(const std::string& message) {
    std::lock_guard<std::mutex> lock(log_mu_);
    for (const auto& l : log_) {
      auto j = json::parse(l, nullptr, false);
      if (j.is_object() && j.value("@level", "") == "warn" && j.value("@message", "") == message) return true;
    }
    return false;
  }
  bool InProcess() const { return !process; }

  static tfharness::Diag FirstError(const tfharness::Diags& d) {
    for (const auto& x : d) {
      if (x.error) return x;
    }
    return {};
  }

  // Applies and expects success, then an empty plan for the same configuration.
  void ApplyClean(Instance& inst, const json& cfg, tfharness::PlanResult* plan = nullptr) {
    auto d = tf->Apply(inst, &cfg, plan);
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
    auto again = tf->Plan(inst, &cfg);
    EXPECT_FALSE(again.changed) << "second plan of " << cfg.dump();
  }

  fakeferrisk::Server fake;
  std::shared_ptr<tfplugin::testclient::ProviderProcess> process;
  std::unique_ptr<Terraform> tf;

 private:
  std::vector<std::string> resources_, data_sources_;
  std::mutex log_mu_;
  std::vector<std::string> log_;
};

}  // namespace ferrisk_provider
