#pragma once
// A fake search engine and a configured older-style provider serving the cluster settings, stored
// script, system user, snapshot repository and snapshot lifecycle types: in this process, or as the
// provider binary (which must serve the type under test).
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "internal/clients/api_client.h"
#include "internal/connection/connection.h"
#include "internal/ferrisk/cluster/script.h"
#include "internal/ferrisk/cluster/settings.h"
#include "internal/ferrisk/cluster/slm.h"
#include "internal/ferrisk/cluster/snapshot_repository.h"
#include "internal/ferrisk/security/system_user.h"
#include "internal/ferrisk/tests/harness.h"
#include "internal/ferrisk/tests/remote.h"
#include "libs/sdk/schema/grpc_provider.h"
#include "libs/tfplugin/tf5to6/tf5to6.h"
#include "libs/tfplugin/tflog/tflog.h"
#include "testing/fakeferrisk/fakeferrisk.h"

namespace ferrisk_older {

using nlohmann::json;
using tfharness::Instance;
using tfharness::Terraform;

inline std::shared_ptr<tfplugin::tfprotov6::ProviderServer> NewOlderServer() {
  auto p = std::make_shared<sdk::schema::Provider>();
  p->Schema = {{"ferrisk", connection::GetFkConnectionSchema("ferrisk", true)},
               {"pravine", connection::GetPravineConnectionSchema()},
               {"tavrin", connection::GetTavrinConnectionSchema()}};
  p->ResourcesMap = {{"orvalis_ferrisk_cluster_settings", cluster::ResourceSettings()},
                     {"orvalis_ferrisk_script", cluster::ResourceScript()},
                     {"orvalis_ferrisk_security_system_user", security::ResourceSystemUser()},
                     {"orvalis_ferrisk_snapshot_repository", cluster::ResourceSnapshotRepository()},
                     {"orvalis_ferrisk_snapshot_lifecycle", cluster::ResourceSlm()}};
  p->DataSourcesMap = {{"orvalis_ferrisk_snapshot_repository", cluster::DataSourceSnapshotRespository()}};
  p->ConfigureContextFunc = clients::NewApiClientFuncFromSDK("test");
  return tfplugin::tf5to6::UpgradeServer(sdk::schema::NewGRPCProviderServer(p));
}

using ServerFactory = std::function<std::shared_ptr<tfplugin::tfprotov6::ProviderServer>()>;

// Parameter: false in process, true against the provider binary.
class OlderCluster : public ::testing::TestWithParam<bool> {
 protected:
  explicit OlderCluster(std::string type, ServerFactory in_process = NewOlderServer)
      : type_(std::move(type)), in_process_(std::move(in_process)) {}

  void SetUp() override {
    fake.SetClusterUuid("cluster-1");
    if (GetParam()) {
      auto p = tfharness::StartServing({type_});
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

  fakeferrisk::Server fake;
  std::shared_ptr<tfplugin::testclient::ProviderProcess> process;
  std::unique_ptr<Terraform> tf;

 private:
  std::string type_;
  ServerFactory in_process_;
  std::mutex log_mu_;
  std::vector<std::string> log_;
};

}  // namespace ferrisk_older
