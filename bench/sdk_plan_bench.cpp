// Plan timing of large collections: a set of 1,000 nested blocks and a list of 1,000 strings.
// Prints the median of repeated plans (create and no-op update) through the protocol-5 server.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/bench_util.h"
#include "libs/sdk/schema/core.h"
#include "libs/sdk/schema/grpc_provider.h"

using namespace sdk::schema;
namespace pb5 = ::tfplugin5;
namespace tft = tfplugin::tftypes;
using tft::Value;

namespace {

using benchutil::Median;

// Values reach the server as msgpack bytes. time_plan calls this before it starts the clock, so
// the encoding done here is not part of the measured time.
pb5::DynamicValue Dv(const Value& v) {
  pb5::DynamicValue d;
  d.set_msgpack(tft::EncodeMsgpack(v));
  return d;
}

}  // namespace

int main() {
  auto res = std::make_shared<Resource>();
  // The block has a default (value) and a computed attribute (uid) beside its plain ones, so
  // planning an element involves more than comparing what the configuration says.
  res->Schema = {
      {"name", Schema{.Type = TypeString, .Required = true, .ForceNew = true}},
      {"strings", Schema{.Type = TypeList, .Optional = true, .Elem = Schema{.Type = TypeString}}},
      {"block",
       Schema{.Type = TypeSet,
              .Optional = true,
              .Elem = Resource{.Schema = {{"key", Schema{.Type = TypeString, .Required = true}},
                                          {"value", Schema{.Type = TypeString, .Optional = true, .Default = "v"}},
                                          {"level", Schema{.Type = TypeInt, .Optional = true}},
                                          {"uid", Schema{.Type = TypeString, .Computed = true}}}}}},
  };
  auto provider = std::make_shared<Provider>();
  provider->ResourcesMap = {{"bench", res}};
  auto server = NewGRPCProviderServer(provider);
  // Values are built, normalized and decoded with this one map and the type derived from it, so a
  // change to the schema above reaches all of them.
  SchemaMap m = res->SchemaWithId();
  tft::Type type = CoreObjectType(m);
  tft::Type elem = type.AttributeType("block")->ElementType();

  std::vector<Value> blocks, strings;
  for (int i = 0; i < 1000; ++i) {
    // Only key and level are given: i = 7 makes key-7 with level 7. The distinct keys keep all
    // 1,000 elements apart, since a set would merge equal ones.
    blocks.push_back(Value::Object(
        elem, {{"key", Value::String("key-" + std::to_string(i))}, {"level", Value::Number(tft::Number(i))}}));
    strings.push_back(Value::String("string-" + std::to_string(i)));
  }
  // Each configuration fills one collection and leaves the other out, so the two timings do not
  // mix.
  Value set_config =
      NormalizeBlocks(Value::Object(type, {{"name", Value::String("n")}, {"block", Value::Set(elem, blocks)}}), m);
  Value list_config = NormalizeBlocks(
      Value::Object(type, {{"name", Value::String("n")}, {"strings", Value::List(tft::Type::String(), strings)}}), m);

  auto ctx = common::Context::Background();
  // Runs the same plan 21 times and returns the median with the state planned by the last pass,
  // which the callers turn into the prior state of their update run.
  auto time_plan = [&](const Value& prior, const Value& config) {
    std::vector<double> ms;
    Value planned;
    for (int i = 0; i < 21; ++i) {
      pb5::PlanResourceChange::Request req;
      pb5::PlanResourceChange::Response resp;
      req.set_type_name("bench");
      *req.mutable_prior_state() = Dv(prior);
      *req.mutable_proposed_new_state() = Dv(config);
      *req.mutable_config() = Dv(config);
      // Building the request lies before this point and decoding the answer after the second clock
      // reading, so only the direct call into the server is timed.
      auto start = std::chrono::steady_clock::now();
      (void)server->PlanResourceChange(ctx, req, &resp);
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      // A plan with diagnostics still counts towards the median, so the figures stand for
      // successful plans only when nothing is printed here.
      if (resp.diagnostics_size() > 0) std::fprintf(stderr, "diag: %s\n", resp.diagnostics(0).summary().c_str());
      planned = tft::DecodeMsgpack(resp.planned_state().msgpack(), type).value();
    }
    return std::make_pair(Median(ms), planned);
  };

  // A null prior state makes the plan a create.
  auto [set_create, set_planned] = time_plan(Value::Null(type), set_config);
  // A prior state with every computed value known, as after apply.
  auto set_prior = tft::Transform(set_planned, [](const tft::AttributePath&, const Value& v) -> common::Result<Value> {
    if (v.IsUnknown()) return Value::String("known");
    return v;
  });
  // The prior state comes from planning this same configuration, which is what makes the update a
  // no-op.
  auto [set_update, ignored1] = time_plan(set_prior.value(), set_config);
  auto [list_create, list_planned] = time_plan(Value::Null(type), list_config);
  auto list_prior =
      tft::Transform(list_planned, [](const tft::AttributePath&, const Value& v) -> common::Result<Value> {
        if (v.IsUnknown()) return Value::String("known");
        return v;
      });
  auto [list_update, ignored2] = time_plan(list_prior.value(), list_config);
  std::printf("plan set of 1000 nested blocks: create %.2f ms, update %.2f ms (median)\n", set_create, set_update);
  std::printf("plan list of 1000 strings:      create %.2f ms, update %.2f ms (median)\n", list_create, list_update);
  return 0;
}
