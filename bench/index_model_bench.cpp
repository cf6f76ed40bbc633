// The index resource's model conversions alone, without HTTP or gRPC: the state object into the
// model (FromObject), the model back into a state object (ToObject), the engine's answer into the
// model (PopulateFromAPI) and the model into the create body (ToAPIModel), on the state and answer of
// one index made through the provider against the fake search engine (two aliases, mappings, a few
// settings). CPU time is the calling thread's own; rounds alternate, medians are reported.
//
//   index_model_bench [calls-per-round] [rounds]

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/bench_util.h"
#include "internal/clients/api_client.h"
#include "internal/clients/ferrisk/ferrisk.h"
#include "internal/ferrisk/index/index/index.h"
#include "internal/ferrisk/tests/testprovider.h"
#include "internal/models/index.h"
#include "testing/fakeferrisk/fakeferrisk.h"
#include "testing/tfharness/harness.h"

namespace {

using nlohmann::json;
namespace fw = framework;

using benchutil::Median;
using benchutil::ThreadCpuSeconds;

}  // namespace

int main(int argc, char** argv) {
  const int per_round = argc > 1 ? std::atoi(argv[1]) : 5000;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  fakeferrisk::Server fake;
  tfharness::Terraform tf(ferrisk_e2e::NewServer());
  if (auto d = tf.Configure(json{{"ferrisk", json::array({json{{"endpoints", json::array({fake.Url()})}}})}});
      tfharness::HasError(d)) {
    std::fprintf(stderr, "configure: %s\n", tfharness::Text(d).c_str());
    return 1;
  }
  const json config = {
      {"name", "bench-model"},
      {"deletion_protection", false},
      {"number_of_shards", 2},
      {"number_of_replicas", 1},
      {"refresh_interval", "5s"},
      {"mappings", R"({"properties":{"msg":{"type":"text"},"at":{"type":"date"},"n":{"type":"long"}}})"},
      {"alias", json::array({json{{"name", "bench-model-current"}, {"is_write_index", true}},
                             json{{"name", "bench-model-old"}, {"routing", "r1"}}})}};
  tfharness::Instance inst{"orvalis_ferrisk_index", {}, {}};
  if (auto d = tf.Apply(inst, &config); tfharness::HasError(d)) {
    std::fprintf(stderr, "apply: %s\n", tfharness::Text(d).c_str());
    return 1;
  }

  auto ctx = common::Context::Background();
  const fw::attr::Type type = ferrisk::index::index::GetSchema().Type();
  // Decoded with the schema's own type, as the provider's server decodes what Terraform sends.
  auto decoded = tfplugin::tftypes::DecodeMsgpack(tfplugin::tftypes::EncodeMsgpack(inst.state), type.TerraformType());
  if (!decoded.ok()) return 1;
  const tfplugin::tftypes::Value state = *decoded;

  clients::config::Client cfg;
  ferriskclient::Config fk;
  fk.Addresses = {fake.Url()};
  cfg.Ferrisk = fk;
  auto api = clients::NewApiClientFromConfig(cfg, "bench");
  if (!api.ok()) return 1;
  // References, not structured bindings: the lambdas below capture them, which clang before 16 refuses
  // for a binding.
  auto got = clients::ferrisk::GetIndex(ctx, **api, "bench-model");
  auto& answer = got.first;
  if (got.second.HasError() || !answer) {
    std::fprintf(stderr, "read: no index\n");
    return 1;
  }

  auto from = ferrisk::index::index::TfModel::FromObject(ctx, type, state);
  auto& model = from.first;
  if (from.second.HasError()) return 1;
  // The round trip must give the state back, or the figures measure something else.
  fw::diag::Diagnostics td;
  if (model.ToObject(ctx, type, &td) != state || td.HasError()) {
    std::fprintf(stderr, "the state does not survive FromObject + ToObject\n");
    return 1;
  }

  long failures = 0;
  auto from_object = [&] { return !ferrisk::index::index::TfModel::FromObject(ctx, type, state).second.HasError(); };
  auto to_object = [&] {
    fw::diag::Diagnostics d;
    return !model.ToObject(ctx, type, &d).IsNull() && !d.HasError();
  };
  auto populate = [&] {
    ferrisk::index::index::TfModel copy = model;
    return !copy.PopulateFromAPI(ctx, "bench-model", *answer).HasError();
  };
  auto to_api = [&] { return !model.ToAPIModel(ctx).second.HasError(); };
  auto read = [&] {
    auto [m, d] = ferrisk::index::index::TfModel::FromObject(ctx, type, state);
    if (d.HasError() || m.PopulateFromAPI(ctx, "bench-model", *answer).HasError()) return false;
    fw::diag::Diagnostics od;
    return !m.ToObject(ctx, type, &od).IsNull() && !od.HasError();
  };
  struct Phase {
    const char* name;
    std::function<bool()> once;
    std::vector<double> us;
  };
  std::vector<Phase> phases = {{"FromObject (state into model)", from_object, {}},
                               {"ToObject (model into state)", to_object, {}},
                               {"PopulateFromAPI (answer into model)", populate, {}},
                               {"ToAPIModel (model into create body)", to_api, {}},
                               {"read conversions (From + Populate + To)", read, {}}};
  for (int r = 0; r < rounds; ++r) {
    for (auto& p : phases) {
      double c0 = ThreadCpuSeconds();
      for (int i = 0; i < per_round; ++i) {
        if (!p.once()) ++failures;
      }
      p.us.push_back((ThreadCpuSeconds() - c0) * 1e6 / per_round);
    }
  }
  std::printf("%-44s %12s\n", "index model conversion", "cpu us/call");
  for (const auto& p : phases) std::printf("%-44s %12.2f\n", p.name, Median(p.us));
  std::printf("failures: %ld\n", failures);
  return failures == 0 ? 0 : 1;
}
