#pragma once
// A small Terraform for tests: drives a protocol-6 provider server as Terraform core does (proposed
// new state, plan, replacement, apply, refresh, import) and checks every answer against the rules
// Terraform enforces, reporting violations as test failures.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "libs/tfplugin/proto/tfplugin6.pb.h"
#include "libs/tfplugin/tfprotov6/server.h"
#include "libs/tfplugin/tftypes/tftypes.h"

namespace tfharness {

struct Diag {
  bool error = true;
  std::string summary, detail;
  std::string path;
};
using Diags = std::vector<Diag>;
bool HasError(const Diags& d);
std::string Text(const Diags& d);
// The first error (summary, detail, path); an empty one when there is none.
Diag FirstError(const Diags& d);
// The diagnostics of a raw protocol answer (for tests that send requests themselves).
Diags DiagsFromProto(const google::protobuf::RepeatedPtrField<::tfplugin6::Diagnostic>& in);

struct PlanResult {
  tfplugin::tftypes::Value planned;
  std::vector<std::string> requires_replace;  // paths as text
  Diags diags;
  bool changed = false;
  bool legacy = false;                 // the legacy type system flag: Terraform only warns
  std::vector<std::string> tolerated;  // plan-check findings Terraform would only warn about
};

// A resource instance as Terraform keeps it.
struct Instance {
  std::string type;
  tfplugin::tftypes::Value state;  // null: none
  std::string priv;
  // A create failed after the provider returned a state: Terraform keeps that object tainted, and
  // the next apply replaces it (destroy, then create).
  bool tainted = false;
};

class Terraform {
 public:
  explicit Terraform(std::shared_ptr<tfplugin::tfprotov6::ProviderServer> server);

  // GetProviderSchema; ConfigureProvider with the provider block given as JSON (blocks as arrays).
  Diags Configure(const nlohmann::json& provider_config);

  // The configuration object of a resource or data source type from JSON: absent attributes are
  // null, absent blocks empty.
  tfplugin::tftypes::Value ResourceConfig(const std::string& type, const nlohmann::json& config) const;
  tfplugin::tftypes::Value DataConfig(const std::string& type, const nlohmann::json& config) const;

  PlanResult Plan(const Instance& inst, const nlohmann::json* config);
  // Plan and apply, replacing (destroy, then create) when the plan asks for it or the instance is
  // tainted. `config` null destroys. Returns the diagnostics of every step.
  Diags Apply(Instance& inst, const nlohmann::json* config, PlanResult* plan_out = nullptr);
  Diags Refresh(Instance& inst);
  Diags Import(const std::string& type, const std::string& id, Instance* out);
  // UpgradeResourceState of a state of schema `version` stored as `raw`: the upgraded state in `out`.
  Diags UpgradeState(const std::string& type, int64_t version, const nlohmann::json& raw,
                     tfplugin::tftypes::Value* out);
  std::pair<tfplugin::tftypes::Value, Diags> ReadData(const std::string& type, const nlohmann::json& config);

  // Attribute of a state object as JSON (strings, numbers, bools; null; lists and sets as arrays).
  static nlohmann::json Attr(const tfplugin::tftypes::Value& obj, const std::string& name);

  tfplugin::tfprotov6::ProviderServer& server() { return *server_; }

 private:
  const ::tfplugin6::Schema::Block& ResourceBlock(const std::string& type) const;

  std::shared_ptr<tfplugin::tfprotov6::ProviderServer> server_;
  ::tfplugin6::GetProviderSchema::Response schema_;
  common::Context ctx_ = common::Context::Background();
};

// The Terraform object type of a schema block.
tfplugin::tftypes::Type BlockType(const ::tfplugin6::Schema::Block& block);
// A configuration object from JSON: absent attributes null, absent blocks empty.
tfplugin::tftypes::Value ConfigFromJson(const ::tfplugin6::Schema::Block& block, const nlohmann::json& j);
// Terraform's proposed new state: the configuration, with computed attributes it leaves null taken
// from the prior state.
tfplugin::tftypes::Value ProposedNew(const ::tfplugin6::Schema::Block& block, const tfplugin::tftypes::Value& prior,
                                     const tfplugin::tftypes::Value& config);

}  // namespace tfharness
