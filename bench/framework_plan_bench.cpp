// Median time of PlanResourceChange for a resource with a set of 1,000 nested objects and for one
// with 200 attributes, through the framework's protocol-6 server (no gRPC). Run by hand on a
// release build.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/bench_util.h"
#include "libs/framework/provider/provider.h"
#include "libs/framework/providerserver/providerserver.h"
#include "libs/framework/stringplanmodifier/stringplanmodifier.h"

namespace {

using namespace framework;  // NOLINT
namespace tft = tfplugin::tftypes;
using V = tft::Value;

// One computed `id` and an optional set of nested objects with a required `name`, an optional
// `value` and a computed `uid`. The planner has to pair the elements of the configured set with
// those of the prior state, which is the work the first measurement is about.
class SetResource : public resource::Resource {
 public:
  void Metadata(const common::Context&, const resource::MetadataRequest& req,
                resource::MetadataResponse* resp) override {
    resp->TypeName = req.ProviderTypeName + "_set";
  }
  void Schema(const common::Context&, const resource::SchemaRequest&, resource::SchemaResponse* resp) override {
    // UseStateForUnknown sits on both computed attributes, at the top level and inside the set
    // elements, so the modifiers run for the nested objects too and not just for the resource
    // itself.
    resp->Schema =
        schema::Schema{.Attributes = {
                           {"id", schema::StringAttribute{.Computed = true,
                                                          .PlanModifiers = {stringplanmodifier::UseStateForUnknown()}}},
                           {"items",
                            schema::SetNestedAttribute{.Optional = true,
                                                       .NestedObject = {.Attributes =
                                                                            {
                                                                                {"name",
                                                                                 schema::StringAttribute{.Required =
                                                                                                             true}},
                                                                                {"value",
                                                                                 schema::StringAttribute{.Optional = true}},
                                                                                {"uid", schema::StringAttribute{.Computed =
                                                                                                                    true,
                                                                                                                .PlanModifiers = {stringplanmodifier::UseStateForUnknown()}}},
                                                                            }}}},
                       }};
  }
  // The benchmark calls PlanResourceChange alone, so the four operations have empty bodies and
  // serve to complete the interface.
  void Create(const common::Context&, const resource::CreateRequest&, resource::CreateResponse*) override {}
  void Read(const common::Context&, const resource::ReadRequest&, resource::ReadResponse*) override {}
  void Update(const common::Context&, const resource::UpdateRequest&, resource::UpdateResponse*) override {}
  void Delete(const common::Context&, const resource::DeleteRequest&, resource::DeleteResponse*) override {}
};

// Flat counterpart of SetResource: `id` plus `a0` to `a198` makes 200 string attributes, with no
// nesting, so the time goes into per-attribute work.
class WideResource : public resource::Resource {
 public:
  void Metadata(const common::Context&, const resource::MetadataRequest& req,
                resource::MetadataResponse* resp) override {
    resp->TypeName = req.ProviderTypeName + "_wide";
  }
  void Schema(const common::Context&, const resource::SchemaRequest&, resource::SchemaResponse* resp) override {
    schema::Schema s;
    s.Attributes.emplace(
        "id", schema::StringAttribute{.Computed = true, .PlanModifiers = {stringplanmodifier::UseStateForUnknown()}});
    // Even numbers are optional and computed (100 of them, `a0` to `a198`), odd ones optional only
    // (99). Each carries two plan modifiers, so one plan has 398 modifiers to consider here
    // besides the one on `id`. The names and the count must match the loops in main that build the
    // values.
    for (int i = 0; i < 199; ++i) {
      s.Attributes.emplace("a" + std::to_string(i),
                           schema::StringAttribute{.Optional = true,
                                                   .Computed = i % 2 == 0,
                                                   .PlanModifiers = {stringplanmodifier::UseStateForUnknown(),
                                                                     stringplanmodifier::RequiresReplace()}});
    }
    resp->Schema = s;
  }
  void Create(const common::Context&, const resource::CreateRequest&, resource::CreateResponse*) override {}
  void Read(const common::Context&, const resource::ReadRequest&, resource::ReadResponse*) override {}
  void Update(const common::Context&, const resource::UpdateRequest&, resource::UpdateResponse*) override {}
  void Delete(const common::Context&, const resource::DeleteRequest&, resource::DeleteResponse*) override {}
};

class Provider : public provider::Provider {
 public:
  void Metadata(const common::Context&, const provider::MetadataRequest&, provider::MetadataResponse* resp) override {
    // The resources append their suffix to this name, which gives the `bench_set` and `bench_wide`
    // that main puts in its requests; change them together.
    resp->TypeName = "bench";
  }
  void Schema(const common::Context&, const provider::SchemaRequest&, provider::SchemaResponse*) override {}
  void Configure(const common::Context&, const provider::ConfigureRequest&, provider::ConfigureResponse*) override {}
  std::vector<datasource::Factory> DataSources(const common::Context&) override { return {}; }
  std::vector<resource::Factory> Resources(const common::Context&) override {
    return {[] { return std::make_shared<SetResource>(); }, [] { return std::make_shared<WideResource>(); }};
  }
};

using benchutil::Median;

// Plans the same request 21 times on one server and returns the median in milliseconds. A slow
// first call, such as one that fills caches, is a single sample and hardly moves the median. A
// diagnostic goes to stderr but does not stop the run, so a figure counts only when stderr stayed
// empty.
double TimePlan(tfplugin::tfprotov6::ProviderServer& server, const ::tfplugin6::PlanResourceChange::Request& req) {
  std::vector<double> ms;
  auto ctx = common::Context::Background();
  // An odd count has a true middle: index 10 of the 21 sorted samples.
  for (int i = 0; i < 21; ++i) {
    ::tfplugin6::PlanResourceChange::Response resp;
    // The response is built before the clock starts and destroyed after the sample is stored, so
    // neither is part of the time.
    auto t0 = std::chrono::steady_clock::now();
    (void)server.PlanResourceChange(ctx, req, &resp);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    if (resp.diagnostics_size() > 0)
      std::fprintf(stderr, "unexpected diagnostic: %s\n", resp.diagnostics(0).summary().c_str());
  }
  return Median(ms);
}

}  // namespace

int main() {
  // NewProtocol6 returns a factory, and the second pair of parentheses calls it. The one server it
  // makes handles both measurements.
  auto server = providerserver::NewProtocol6(std::make_shared<Provider>())();
  // These types have to mirror the attributes of SetResource's schema, since the values below are
  // encoded with them and the server reads them by its schema.
  auto item =
      tft::Type::Object({{"name", tft::Type::String()}, {"value", tft::Type::String()}, {"uid", tft::Type::String()}});
  auto setT = tft::Type::Object({{"id", tft::Type::String()}, {"items", tft::Type::Set(item)}});
  std::vector<V> prior, config;
  for (int i = 0; i < 1000; ++i) {
    std::string n = "item-" + std::to_string(i);
    // A single element differs: `item-500` goes from `v` to `changed`. Set elements have no key or
    // index, so this one equals no prior element, while the other 999 differ from theirs only by
    // the missing `uid`.
    std::string val = i == 500 ? "changed" : "v";
    prior.push_back(V::Object(item, {{"name", V::String(n)}, {"value", V::String("v")}, {"uid", V::String("u" + n)}}));
    // The configuration leaves out `uid`, as a computed attribute is not the user's to set.
    config.push_back(V::Object(item, {{"name", V::String(n)}, {"value", V::String(val)}}));
  }
  auto priorV = V::Object(setT, {{"id", V::String("x")}, {"items", V::Set(item, prior)}});
  auto configV = V::Object(setT, {{"items", V::Set(item, config)}});
  ::tfplugin6::PlanResourceChange::Request req;
  req.set_type_name("bench_set");
  req.mutable_prior_state()->set_msgpack(tft::EncodeMsgpack(priorV));
  req.mutable_config()->set_msgpack(tft::EncodeMsgpack(configV));
  // The proposal keeps the prior uid where the element is otherwise unchanged.
  std::vector<V> proposed;
  // Element 500 comes from the configuration and so has no `uid`, which leaves the plan one nested
  // computed value to settle.
  for (int i = 0; i < 1000; ++i) proposed.push_back(i == 500 ? config[i] : prior[i]);
  req.mutable_proposed_new_state()->set_msgpack(
      tft::EncodeMsgpack(V::Object(setT, {{"id", V::String("x")}, {"items", V::Set(item, proposed)}})));
  std::printf("plan, set of 1000 nested objects: median %.2f ms\n", TimePlan(*server, req));

  std::map<std::string, tft::Type> wideAttrs{{"id", tft::Type::String()}};
  // The same names as in WideResource's schema, `a0` to `a198`, beside `id`.
  for (int i = 0; i < 199; ++i) wideAttrs.emplace("a" + std::to_string(i), tft::Type::String());
  auto wideT = tft::Type::Object(wideAttrs);
  std::map<std::string, V> wp{{"id", V::String("x")}}, wc;
  for (int i = 0; i < 199; ++i) {
    wp.emplace("a" + std::to_string(i), V::String("p"));
    // Only `a7` changes, from `p` to `changed`, so the plan is an update and not a no-op. Its
    // number is odd, so it is an attribute that is optional but not computed, and it carries
    // RequiresReplace.
    wc.emplace("a" + std::to_string(i), V::String(i == 7 ? "changed" : "p"));
  }
  ::tfplugin6::PlanResourceChange::Request wreq;
  wreq.set_type_name("bench_wide");
  wreq.mutable_prior_state()->set_msgpack(tft::EncodeMsgpack(V::Object(wideT, wp)));
  wreq.mutable_config()->set_msgpack(tft::EncodeMsgpack(V::Object(wideT, wc)));
  // The configuration sets everything but `id`, so the proposal is a copy of it plus the prior
  // `id`. The copy leaves `wc` itself without the computed value.
  auto wprop = wc;
  wprop["id"] = V::String("x");
  wreq.mutable_proposed_new_state()->set_msgpack(tft::EncodeMsgpack(V::Object(wideT, wprop)));
  std::printf("plan, 200 attributes: median %.2f ms\n", TimePlan(*server, wreq));
  return 0;
}
