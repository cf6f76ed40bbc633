#pragma once
// A fake search engine and a configured provider: in this process (a server the test names), or as
// the provider binary, which must serve the types under test.
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "libs/tfplugin/tflog/tflog.h"
#include "testing/fakeferrisk/fakeferrisk.h"
#include "testing/tfharness/harness.h"
#include "testing/tfharness/remote.h"

namespace ferrisk_case {

using nlohmann::json;
using tfharness::Instance;
using tfharness::Terraform;

using ServerFactory = std::function<std::shared_ptr<tfplugin::tfprotov6::ProviderServer>()>;

// Parameter: false in process, true against the provider binary.
class ProviderCase : public ::testing::TestWithParam<bool> {
 protected:
  // `in_process` builds the server of the in-process run; the binary must serve the named types.
  ProviderCase(ServerFactory in_process, std::vector<std::string> resources, std::vector<std::string> data_sources)
      : in_process_(std::move(in_process)), resources_(std::move(resources)), data_sources_(std::move(data_sources)) {}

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
      auto p = tfharness::StartServing(resources_, data_sources_);
      ASSERT_TRUE(p.ok()) << p.error().message();
      process = std::move(*p);
      tf = std::make_unique<Terraform>(tfharness::RemoteServer(process));
    } else {
      tf = std::make_unique<Terraform>(in_process_());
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
  ServerFactory in_process_;
  std::vector<std::string> resources_, data_sources_;
  std::mutex log_mu_;
  std::vector<std::string> log_;
};

}  // namespace ferrisk_case
