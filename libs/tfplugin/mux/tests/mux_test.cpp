/*
 * Tests the mux through in-memory servers: a test builds Fakes, joins them with Mux and calls the
 * resulting server directly. A Fake answers with its own name and records the calls it gets, so
 * the answer shows who produced it and Calls() shows who was reached. Provider schemas start from
 * ProviderSchema(), so two Fakes agree until a test edits one. Tests set a Fake's public fields
 * before making the calls that read them.
 */
#include "libs/tfplugin/mux/mux.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace tfplugin::mux {
namespace {

namespace pb6 = ::tfplugin6;

// Builds one list block, "ferrisk", holding one optional string attribute, "password". Every call
// returns a fresh message, so editing one result leaves the others alone.
pb6::Schema ProviderSchema(bool sensitive = true) {
  pb6::Schema s;
  auto* blk = s.mutable_block()->add_block_types();
  blk->set_type_name("ferrisk");
  blk->set_nesting(pb6::Schema::NestedBlock::LIST);
  auto* a = blk->mutable_block()->add_attributes();
  a->set_name("password");
  // The type is JSON text, so the inner quotes belong to the value; the "type spacing" case adds
  // blanks around them.
  a->set_type("\"string\"");
  a->set_optional(true);
  a->set_sensitive(sensitive);
  a->set_description("Password to use.");
  return s;
}

// A provider server that declares some types and records which calls reached it.
class Fake : public tfprotov6::ProviderServer {
 public:
  Fake(std::string name, std::vector<std::string> resources, std::vector<std::string> data_sources = {})
      : name_(std::move(name)), resources_(std::move(resources)), data_sources_(std::move(data_sources)) {
    // All servers start with equal schemas and with these three capabilities on, so a difference
    // or a false flag in a merged answer comes from a test's own edit.
    provider_ = ProviderSchema();
    caps_.set_plan_destroy(true);
    caps_.set_get_provider_schema_optional(true);
    caps_.set_move_resource_state(true);
  }

  // When false, GetMetadata falls through to the base class, and the type names can then be had
  // only from GetProviderSchema.
  bool has_metadata = true;
  // Turns the configure diagnostic from a warning into an error; the gRPC status stays OK either
  // way.
  bool configure_fails = false;
  pb6::Schema provider_;
  // Unset leaves provider_meta out of the response. That is not the same as an empty Schema, which
  // is present but has no block.
  std::optional<pb6::Schema> provider_meta_;
  pb6::ServerCapabilities caps_;
  std::vector<std::string> functions_;
  // Atomic because it is incremented outside mu_, possibly by several threads at once.
  std::atomic<int> metadata_calls{0};
  std::atomic<int> schema_calls{0};

  // Returns a copy made under the lock. Metadata and schema requests are not in it, so the lists
  // that tests expect hold only the routed and provider-level calls.
  std::vector<std::string> Calls() {
    std::lock_guard<std::mutex> l(mu_);
    return calls_;
  }

  grpc::Status GetMetadata(const common::Context&, const pb6::GetMetadata::Request&,
                           pb6::GetMetadata::Response* resp) override {
    if (!has_metadata) return ProviderServer::GetMetadata(common::Context::Background(), {}, resp);
    ++metadata_calls;
    // Slow enough that concurrent first calls overlap.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    for (const auto& r : resources_) resp->add_resources()->set_type_name(r);
    for (const auto& d : data_sources_) resp->add_data_sources()->set_type_name(d);
    for (const auto& f : functions_) resp->add_functions()->set_name(f);
    *resp->mutable_server_capabilities() = caps_;
    return grpc::Status::OK;
  }
  grpc::Status GetProviderSchema(const common::Context&, const pb6::GetProviderSchema::Request&,
                                 pb6::GetProviderSchema::Response* resp) override {
    ++schema_calls;
    *resp->mutable_provider() = provider_;
    if (provider_meta_) *resp->mutable_provider_meta() = *provider_meta_;
    // Only the version is set, so these schemas arrive without a block; SchemasAlwaysHaveBlocks
    // depends on that.
    for (const auto& r : resources_) (*resp->mutable_resource_schemas())[r].set_version(1);
    for (const auto& d : data_sources_) (*resp->mutable_data_source_schemas())[d].set_version(2);
    for (const auto& f : functions_) (*resp->mutable_functions())[f].set_summary(name_);
    *resp->mutable_server_capabilities() = caps_;
    return grpc::Status::OK;
  }
  grpc::Status ConfigureProvider(const common::Context&, const pb6::ConfigureProvider::Request&,
                                 pb6::ConfigureProvider::Response* resp) override {
    Record("configure");
    auto* d = resp->add_diagnostics();
    // A failure is reported as a diagnostic in the response, so the mux has to look at severities
    // and not just at the status to know when to stop.
    d->set_severity(configure_fails ? pb6::Diagnostic::ERROR : pb6::Diagnostic::WARNING);
    d->set_summary(name_);
    return grpc::Status::OK;
  }
  grpc::Status ValidateProviderConfig(const common::Context&, const pb6::ValidateProviderConfig::Request&,
                                      pb6::ValidateProviderConfig::Response* resp) override {
    Record("validate");
    // The severity is left unset, which Summaries prints as "W:".
    resp->add_diagnostics()->set_summary(name_);
    return grpc::Status::OK;
  }
  grpc::Status ReadResource(const common::Context&, const pb6::ReadResource::Request& req,
                            pb6::ReadResource::Response* resp) override {
    // The verb is recorded with the type name, which keeps a resource read apart from a data
    // source read of the same name.
    Record("read " + req.type_name());
    resp->mutable_new_state()->set_json(name_);
    return grpc::Status::OK;
  }
  grpc::Status ReadDataSource(const common::Context&, const pb6::ReadDataSource::Request& req,
                              pb6::ReadDataSource::Response* resp) override {
    Record("data " + req.type_name());
    resp->mutable_state()->set_json(name_);
    return grpc::Status::OK;
  }
  grpc::Status MoveResourceState(const common::Context&, const pb6::MoveResourceState::Request& req,
                                 pb6::MoveResourceState::Response*) override {
    // Records the target type, not the source type, since the routing test expects the target to
    // choose the server.
    Record("move " + req.target_type_name());
    return grpc::Status::OK;
  }
  grpc::Status CallFunction(const common::Context&, const pb6::CallFunction::Request& req,
                            pb6::CallFunction::Response* resp) override {
    Record("call " + req.name());
    resp->mutable_result()->set_json(name_);
    return grpc::Status::OK;
  }
  grpc::Status StopProvider(const common::Context&, const pb6::StopProvider::Request&,
                            pb6::StopProvider::Response* resp) override {
    Record("stop");
    // Only the server named "b" reports a stop error; the others return an empty text, which
    // stands for success.
    resp->set_error(name_ == "b" ? "b failed to stop" : "");
    return grpc::Status::OK;
  }

 private:
  void Record(std::string call) {
    std::lock_guard<std::mutex> l(mu_);
    calls_.push_back(std::move(call));
  }

  std::string name_;
  std::vector<std::string> resources_, data_sources_;
  // Guards calls_ alone; the name and the type lists do not change after construction.
  std::mutex mu_;
  std::vector<std::string> calls_;
};

// Each factory holds its own shared_ptr to the Fake, so the test and the mux work on the same
// object and edits or recorded calls are visible to both. A failed creation is recorded as a test
// failure and gives null. EXPECT is used because ASSERT cannot return from a function with a
// result.
std::shared_ptr<tfprotov6::ProviderServer> Mux(const std::vector<std::shared_ptr<Fake>>& fakes) {
  std::vector<tfprotov6::ProviderServerFactory> factories;
  for (const auto& f : fakes) factories.push_back([f] { return f; });
  auto r = NewMuxServer(common::Context::Background(), std::move(factories));
  EXPECT_TRUE(r.ok());
  return r.ok() ? r.value() : nullptr;
}

// Flattens diagnostics, in order, into one comparable string: a warning from "a" followed by an
// error from "b" gives "W:a|E:b|". Anything that is not ERROR counts as "W:", and no diagnostics
// give an empty string.
std::string Summaries(const google::protobuf::RepeatedPtrField<pb6::Diagnostic>& diags) {
  std::string out;
  for (const auto& d : diags) out += (d.severity() == pb6::Diagnostic::ERROR ? "E:" : "W:") + d.summary() + "|";
  return out;
}

const common::Context bg = common::Context::Background();

// Each factory appends its number, so the one comparison checks both order and count: a second
// call would make the list longer than {1, 2}. The shared Fake declares no types, so using it
// twice creates no duplicates.
TEST(Mux, FactoriesAreCalledOnceInOrder) {
  std::vector<int> order;
  auto a = std::make_shared<Fake>("a", std::vector<std::string>{});
  std::vector<tfprotov6::ProviderServerFactory> factories = {
      [&] {
        order.push_back(1);
        return a;
      },
      [&] {
        order.push_back(2);
        return a;
      },
  };
  auto mux = NewMuxServer(bg, factories);
  ASSERT_TRUE(mux.ok());
  EXPECT_EQ(order, (std::vector<int>{1, 2}));

  // A null server must fail the creation, and so must an empty factory list.
  auto bad = NewMuxServer(bg, {[] { return std::shared_ptr<tfprotov6::ProviderServer>(); }});
  ASSERT_FALSE(bad.ok());
  EXPECT_FALSE(NewMuxServer(bg, {}).ok());
}

// The two servers declare the same two names with the kinds swapped, so a table that mixed
// resources with data sources would send a call to the wrong one. The loop covers both ways of
// learning the names: from metadata, and from the schema when metadata is not implemented.
TEST(Mux, RoutesByTypeNameWithoutPriorSchemaCall) {
  for (bool metadata : {true, false}) {
    SCOPED_TRACE(metadata ? "from metadata" : "from schema");
    auto a =
        std::make_shared<Fake>("a", std::vector<std::string>{"orvalis_one"}, std::vector<std::string>{"orvalis_two"});
    auto b =
        std::make_shared<Fake>("b", std::vector<std::string>{"orvalis_two"}, std::vector<std::string>{"orvalis_one"});
    a->functions_ = {"fa"};
    b->functions_ = {"fb"};
    a->has_metadata = b->has_metadata = metadata;
    auto mux = Mux({a, b});

    pb6::ReadResource::Request rr;
    rr.set_type_name("orvalis_two");
    pb6::ReadResource::Response rresp;
    ASSERT_TRUE(mux->ReadResource(bg, rr, &rresp).ok());
    EXPECT_EQ(rresp.new_state().json(), "b");

    // A data source may share its name with a resource of the other server.
    pb6::ReadDataSource::Request dr;
    dr.set_type_name("orvalis_two");
    pb6::ReadDataSource::Response dresp;
    ASSERT_TRUE(mux->ReadDataSource(bg, dr, &dresp).ok());
    EXPECT_EQ(dresp.state().json(), "a");

    // The source type belongs to a and the target type to b. The call is expected at b, so the
    // target decides.
    pb6::MoveResourceState::Request mr;
    mr.set_source_type_name("orvalis_one");
    mr.set_target_type_name("orvalis_two");
    pb6::MoveResourceState::Response mresp;
    ASSERT_TRUE(mux->MoveResourceState(bg, mr, &mresp).ok());

    pb6::CallFunction::Request cr;
    cr.set_name("fb");
    pb6::CallFunction::Response cresp;
    ASSERT_TRUE(mux->CallFunction(bg, cr, &cresp).ok());
    EXPECT_EQ(cresp.result().json(), "b");

    // Whole lists are compared, so a call that also reached the wrong server would fail here, as
    // would a change of order.
    EXPECT_EQ(a->Calls(), (std::vector<std::string>{"data orvalis_two"}));
    EXPECT_EQ(b->Calls(), (std::vector<std::string>{"read orvalis_two", "move orvalis_two", "call fb"}));
  }
}

// An unknown name is not a transport failure: the status stays OK and the problem is told in the
// response, as a diagnostic for a resource and in the error field for a function. The server
// itself must see neither call.
TEST(Mux, UnknownTypeGivesAnErrorDiagnostic) {
  auto a = std::make_shared<Fake>("a", std::vector<std::string>{"orvalis_one"});
  auto mux = Mux({a});
  pb6::ReadResource::Request rr;
  rr.set_type_name("orvalis_nope");
  pb6::ReadResource::Response rresp;
  ASSERT_TRUE(mux->ReadResource(bg, rr, &rresp).ok());
  ASSERT_EQ(rresp.diagnostics_size(), 1);
  EXPECT_EQ(rresp.diagnostics(0).severity(), pb6::Diagnostic::ERROR);
  EXPECT_NE(rresp.diagnostics(0).detail().find("\"orvalis_nope\""), std::string::npos);

  pb6::CallFunction::Request cr;
  cr.set_name("nope");
  pb6::CallFunction::Response cresp;
  ASSERT_TRUE(mux->CallFunction(bg, cr, &cresp).ok());
  EXPECT_FALSE(cresp.error().text().empty());
  EXPECT_TRUE(a->Calls().empty());
}

// The Fake sends a cleared provider schema, an empty provider_meta and a resource schema with only
// a version. The mux is expected to put a block into each of them.
TEST(Mux, SchemasAlwaysHaveBlocks) {
  auto a = std::make_shared<Fake>("a", std::vector<std::string>{"orvalis_one"});
  a->provider_.Clear();
  a->provider_meta_ = pb6::Schema();
  pb6::GetProviderSchema::Response schema;
  ASSERT_TRUE(Mux({a})->GetProviderSchema(bg, {}, &schema).ok());
  EXPECT_TRUE(schema.provider().has_block());
  EXPECT_TRUE(schema.provider_meta().has_block());
  EXPECT_TRUE(schema.resource_schemas().at("orvalis_one").has_block());
}

TEST(Mux, DuplicateTypeIsReported) {
  auto a = std::make_shared<Fake>("a", std::vector<std::string>{"orvalis_one", "orvalis_dup"});
  auto b = std::make_shared<Fake>("b", std::vector<std::string>{"orvalis_dup"});
  auto mux = Mux({a, b});

  pb6::GetProviderSchema::Response schema;
  ASSERT_TRUE(mux->GetProviderSchema(bg, {}, &schema).ok());
  EXPECT_EQ(Summaries(schema.diagnostics()), "E:Duplicate resource type|");
  EXPECT_NE(schema.diagnostics(0).detail().find("\"orvalis_dup\""), std::string::npos);
  // Three declarations with two distinct names: orvalis_one once and orvalis_dup twice, which
  // leaves two entries.
  EXPECT_EQ(schema.resource_schemas_size(), 2);

  pb6::GetMetadata::Response meta;
  ASSERT_TRUE(mux->GetMetadata(bg, {}, &meta).ok());
  EXPECT_EQ(Summaries(meta.diagnostics()), "E:Duplicate resource type|");
  // Metadata lists types in a repeated field, not a map, so a size of 2 shows that the second
  // orvalis_dup was dropped on purpose and not by key.
  EXPECT_EQ(meta.resources_size(), 2);
}

// Runs three rounds on the same two Fakes, editing their schemas in between. Each round builds a
// new Mux, so nothing learned from the earlier schemas can carry over.
TEST(Mux, DifferingProviderSchemasAreAnError) {
  auto a = std::make_shared<Fake>("a", std::vector<std::string>{"orvalis_one"});
  auto b = std::make_shared<Fake>("b", std::vector<std::string>{"orvalis_two"});
  // Item limits and description kinds may differ; the attribute's sensitive flag may not.
  b->provider_.mutable_block()->mutable_block_types(0)->set_max_items(1);
  b->provider_.mutable_block()->mutable_block_types(0)->mutable_block()->set_description_kind(pb6::MARKDOWN);
  {
    pb6::GetProviderSchema::Response schema;
    ASSERT_TRUE(Mux({a, b})->GetProviderSchema(bg, {}, &schema).ok());
    EXPECT_EQ(Summaries(schema.diagnostics()), "");
    EXPECT_EQ(schema.resource_schemas_size(), 2);
    EXPECT_TRUE(schema.has_provider());
    EXPECT_FALSE(schema.has_provider_meta());  // none declared: must stay absent
  }
  // Replaces the whole schema, which also drops the item limit and description kind set above; the
  // sensitive flag is then the only difference.
  b->provider_ = ProviderSchema(/*sensitive=*/false);
  {
    pb6::GetProviderSchema::Response schema;
    ASSERT_TRUE(Mux({a, b})->GetProviderSchema(bg, {}, &schema).ok());
    EXPECT_EQ(Summaries(schema.diagnostics()), "E:Invalid provider server combination|");
    // The detail must name the place as block name, dot, attribute name.
    EXPECT_NE(schema.diagnostics(0).detail().find("ferrisk.password"), std::string::npos);
  }
  // The provider schemas agree again, so the error can come only from provider_meta: a's has the
  // "ferrisk" block and b's is empty.
  b->provider_ = ProviderSchema();
  a->provider_meta_ = ProviderSchema();
  b->provider_meta_ = pb6::Schema();
  {
    pb6::GetProviderSchema::Response schema;
    ASSERT_TRUE(Mux({a, b})->GetProviderSchema(bg, {}, &schema).ok());
    EXPECT_EQ(Summaries(schema.diagnostics()), "E:Invalid provider server combination|");
    EXPECT_NE(schema.diagnostics(0).detail().find("provider_meta"), std::string::npos);
  }
}

// Each case edits a copy of ProviderSchema() and says whether that counts as a difference. Both
// argument orders are checked, since a comparison that walked only the first schema would miss an
// item present only in the second.
TEST(Mux, SchemaDifferenceIsSemantic) {
  using Edit = std::function<void(pb6::Schema*)>;
  // Finds the "password" attribute: first block type, its block, first attribute. The cases
  // capture this lambda by reference, which holds because both live until the test ends.
  auto attr = [](pb6::Schema* s) {
    return s->mutable_block()->mutable_block_types(0)->mutable_block()->mutable_attributes(0);
  };
  struct Case {
    const char* name;
    Edit edit;
    bool differs;
  };
  const std::vector<Case> cases = {
      {"unchanged", [](pb6::Schema*) {}, false},
      {"max items", [](pb6::Schema* s) { s->mutable_block()->mutable_block_types(0)->set_max_items(1); }, false},
      {"min items", [](pb6::Schema* s) { s->mutable_block()->mutable_block_types(0)->set_min_items(1); }, false},
      {"description kind", [&](pb6::Schema* s) { attr(s)->set_description_kind(pb6::MARKDOWN); }, false},
      {"type spacing", [&](pb6::Schema* s) { attr(s)->set_type(" \"string\" "); }, false},
      {"attribute order",
       [&](pb6::Schema* s) {
         // Copies "password", renames the copy and swaps it to the front, so the edited block
         // lists a_first, password against password alone.
         auto* b = s->mutable_block()->mutable_block_types(0)->mutable_block();
         auto* extra = b->add_attributes();
         *extra = b->attributes(0);
         extra->set_name("a_first");
         b->mutable_attributes()->SwapElements(0, 1);
       },
       true},  // an added attribute is a difference, whatever the order
      {"type", [&](pb6::Schema* s) { attr(s)->set_type("\"number\""); }, true},
      {"required", [&](pb6::Schema* s) { attr(s)->set_required(true); }, true},
      {"optional", [&](pb6::Schema* s) { attr(s)->set_optional(false); }, true},
      {"computed", [&](pb6::Schema* s) { attr(s)->set_computed(true); }, true},
      {"sensitive", [&](pb6::Schema* s) { attr(s)->set_sensitive(false); }, true},
      {"description", [&](pb6::Schema* s) { attr(s)->set_description("Other."); }, true},
      {"attribute name", [&](pb6::Schema* s) { attr(s)->set_name("passwd"); }, true},
      {"block name", [](pb6::Schema* s) { s->mutable_block()->mutable_block_types(0)->set_type_name("x"); }, true},
      {"nesting",
       [](pb6::Schema* s) { s->mutable_block()->mutable_block_types(0)->set_nesting(pb6::Schema::NestedBlock::SET); },
       true},
      {"extra block", [](pb6::Schema* s) { s->mutable_block()->add_block_types()->set_type_name("pravine"); }, true},
      {"nested attributes",
       [&](pb6::Schema* s) { attr(s)->mutable_nested_type()->set_nesting(pb6::Schema::Object::SINGLE); }, true},
  };
  for (const auto& c : cases) {
    // A fresh schema per case keeps one edit from leaking into the next.
    pb6::Schema edited = ProviderSchema();
    c.edit(&edited);
    EXPECT_EQ(!SchemaDifference(ProviderSchema(), edited).empty(), c.differs) << c.name;
    EXPECT_EQ(!SchemaDifference(edited, ProviderSchema()).empty(), c.differs) << c.name << " (reversed)";
  }
}

// With a failing, the answer is "E:a|" and b is never called. With a only warning, the run goes on
// and both warnings come back in server order, "W:a|W:b|".
TEST(Mux, ConfigureStopsAtFirstError) {
  struct Case {
    bool a_fails;
    std::string want_diags;
    bool b_called;
  };
  for (const Case& c : {Case{true, "E:a|", false}, Case{false, "W:a|W:b|", true}}) {
    auto a = std::make_shared<Fake>("a", std::vector<std::string>{});
    auto b = std::make_shared<Fake>("b", std::vector<std::string>{});
    a->configure_fails = c.a_fails;
    pb6::ConfigureProvider::Response resp;
    ASSERT_TRUE(Mux({a, b})->ConfigureProvider(bg, {}, &resp).ok());
    EXPECT_EQ(Summaries(resp.diagnostics()), c.want_diags);
    EXPECT_EQ(a->Calls(), std::vector<std::string>{"configure"});
    EXPECT_EQ(!b->Calls().empty(), c.b_called);
  }
}

// Validation gathers the diagnostics of both servers in order, and stop reaches both of them.
TEST(Mux, ProviderLevelCallsGoToEveryServer) {
  auto a = std::make_shared<Fake>("a", std::vector<std::string>{});
  auto b = std::make_shared<Fake>("b", std::vector<std::string>{});
  auto mux = Mux({a, b});
  pb6::ValidateProviderConfig::Response v;
  ASSERT_TRUE(mux->ValidateProviderConfig(bg, {}, &v).ok());
  EXPECT_EQ(Summaries(v.diagnostics()), "W:a|W:b|");
  pb6::StopProvider::Response s;
  ASSERT_TRUE(mux->StopProvider(bg, {}, &s).ok());
  // a's error is empty and must add nothing, not even a separator, so the text is exactly b's.
  EXPECT_EQ(s.error(), "b failed to stop");
  EXPECT_EQ(a->Calls(), (std::vector<std::string>{"validate", "stop"}));
  EXPECT_EQ(b->Calls(), (std::vector<std::string>{"validate", "stop"}));
}

// Each server clears a different flag: b plan_destroy, a move_resource_state. Copying the
// capabilities of either server alone would leave one of them true, so only a flag-by-flag AND
// passes, for the schema and the metadata answer alike.
TEST(Mux, CapabilitiesAreThoseEveryServerAnnounces) {
  auto a = std::make_shared<Fake>("a", std::vector<std::string>{});
  auto b = std::make_shared<Fake>("b", std::vector<std::string>{});
  b->caps_.set_plan_destroy(false);
  a->caps_.set_move_resource_state(false);
  auto mux = Mux({a, b});
  pb6::GetProviderSchema::Response schema;
  ASSERT_TRUE(mux->GetProviderSchema(bg, {}, &schema).ok());
  pb6::GetMetadata::Response meta;
  ASSERT_TRUE(mux->GetMetadata(bg, {}, &meta).ok());
  for (const auto* caps : {&schema.server_capabilities(), &meta.server_capabilities()}) {
    EXPECT_FALSE(caps->plan_destroy());
    EXPECT_TRUE(caps->get_provider_schema_optional());
    EXPECT_FALSE(caps->move_resource_state());
  }
}

// Ten threads start reading on a mux that has no routes yet; the pause in GetMetadata makes their
// first calls overlap. Each server must still be asked for its metadata exactly once.
TEST(Mux, ConcurrentFirstCallsBuildTheRoutesOnce) {
  auto a = std::make_shared<Fake>("a", std::vector<std::string>{"orvalis_one"});
  auto b = std::make_shared<Fake>("b", std::vector<std::string>{"orvalis_two"});
  auto mux = Mux({a, b});
  std::vector<std::thread> threads;
  std::atomic<int> wrong{0};
  for (int t = 0; t < 10; ++t) {
    // t is captured by value because the loop changes it while threads run. The other captures are
    // references, valid because every thread is joined before the test ends.
    threads.emplace_back([&, t] {
      for (int i = 0; i < 20; ++i) {
        pb6::ReadResource::Request rr;
        // Odd threads read orvalis_one and expect "a"; even threads read orvalis_two and expect
        // "b".
        rr.set_type_name(t % 2 ? "orvalis_one" : "orvalis_two");
        pb6::ReadResource::Response resp;
        if (!mux->ReadResource(bg, rr, &resp).ok() || resp.new_state().json() != (t % 2 ? "a" : "b")) ++wrong;
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(a->metadata_calls.load(), 1);
  EXPECT_EQ(b->metadata_calls.load(), 1);
  // 10 threads times 20 reads make 200 calls, so none was lost or delivered twice.
  EXPECT_EQ(a->Calls().size() + b->Calls().size(), 200u);
}

}  // namespace
}  // namespace tfplugin::mux
