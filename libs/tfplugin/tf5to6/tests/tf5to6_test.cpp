/*
 * Checks the adapter that lets a protocol-5 provider server answer protocol-6 calls. The layout
 * test compares descriptors of the message pairs that are copied whole, because such a copy is
 * only right while both sides number and type their fields alike. The adapter tests wrap a FakeV5
 * with UpgradeServer, make a protocol-6 call, and then look at both ends: the request the fake
 * recorded and the response that came back. The last test calls CopyByFieldNumber directly, with
 * one text that parses and one that does not.
 */
#include "libs/tfplugin/tf5to6/tf5to6.h"

#include <google/protobuf/descriptor.h>
#include <gtest/gtest.h>

#include <set>

namespace tfplugin::tf5to6 {
namespace {

namespace gpb = google::protobuf;

// Structural equality of two message layouts: field numbers, names, types, labels, oneofs, presence,
// enum values, recursively. Message names may differ (they never reach the wire).
std::string LayoutDifference(const gpb::Descriptor* a, const gpb::Descriptor* b,
                             std::set<std::pair<const gpb::Descriptor*, const gpb::Descriptor*>>* done) {
  // A pair already entered counts as equal, which ends the recursion for types that contain
  // themselves, such as a block holding nested blocks that hold blocks. No difference is lost,
  // because the visit that first entered the pair reports it.
  if (!done->insert({a, b}).second) return {};
  const std::string where = a->full_name() + " / " + b->full_name() + ": ";
  // With equal counts, finding each of a's numbers in b is enough, since numbers are unique within
  // a message. If a has 1 and 2 and b has 1 and 3, the counts agree but the lookup of 2 fails.
  if (a->field_count() != b->field_count()) return where + "field counts differ";
  for (int i = 0; i < a->field_count(); ++i) {
    const gpb::FieldDescriptor* fa = a->field(i);
    // Matched by number and not by index, because the declaration order may differ without any
    // effect on the wire.
    const gpb::FieldDescriptor* fb = b->FindFieldByNumber(fa->number());
    if (fb == nullptr) return where + "no field " + std::to_string(fa->number());
    const std::string at = where + fa->name() + ": ";
    // Names are not on the wire either, but the same number and type under another name would copy
    // without error into a field with another meaning.
    if (fa->name() != fb->name()) return at + "names differ";
    // This is the declared type, which is finer than the C++ type: int32 and sint32 are both
    // 32-bit integers in C++ but are encoded differently.
    if (fa->type() != fb->type()) return at + "types differ";
    if (fa->label() != fb->label()) return at + "labels differ";
    // If only one side tracked presence, a value explicitly set to its default, such as 0, would
    // arrive as unset.
    if (fa->has_presence() != fb->has_presence()) return at + "presence differs";
    // The "real" accessor leaves out the one-field oneofs that protobuf makes up for proto3
    // optional fields; those are covered by the presence check above.
    if ((fa->real_containing_oneof() == nullptr) != (fb->real_containing_oneof() == nullptr)) return at + "oneof";
    if (fa->real_containing_oneof() && fa->real_containing_oneof()->name() != fb->real_containing_oneof()->name()) {
      return at + "oneof names differ";
    }
    // On the wire a map is a repeated message of entries, so the type and label checks alone
    // cannot tell a map from a repeated message.
    if (fa->is_map() != fb->is_map()) return at + "map differs";
    if (fa->type() == gpb::FieldDescriptor::TYPE_MESSAGE) {
      // Well-known types are shared, not copies.
      if (fa->message_type()->file()->package() != b->file()->package() &&
          fa->message_type()->file()->package() != a->file()->package()) {
        // Comparing pointers is enough here, because a descriptor pool holds one descriptor for
        // each type.
        if (fa->message_type() != fb->message_type()) return at + "different shared message types";
        continue;
      }
      // Passes the same visited set down, so a type reached through several fields is compared
      // once. The first difference found anywhere below ends the whole comparison.
      std::string d = LayoutDifference(fa->message_type(), fb->message_type(), done);
      if (!d.empty()) return d;
    }
    if (fa->type() == gpb::FieldDescriptor::TYPE_ENUM) {
      const gpb::EnumDescriptor* ea = fa->enum_type();
      const gpb::EnumDescriptor* eb = fb->enum_type();
      // Enums travel as numbers, so a value renumbered in one version would silently turn into
      // another one. As with fields, the equal count and the lookup by number together cover both
      // sides.
      if (ea->value_count() != eb->value_count()) return at + "enum value counts differ";
      for (int v = 0; v < ea->value_count(); ++v) {
        const gpb::EnumValueDescriptor* vb = eb->FindValueByNumber(ea->value(v)->number());
        if (vb == nullptr || vb->name() != ea->value(v)->name()) return at + "enum values differ";
      }
    }
  }
  return {};
}

// Starts with an empty visited set, so no call depends on an earlier one. Returns an empty string
// for equal layouts, otherwise a text naming the message pair and, where it applies, the field.
std::string LayoutDifference(const gpb::Descriptor* a, const gpb::Descriptor* b) {
  std::set<std::pair<const gpb::Descriptor*, const gpb::Descriptor*>> done;
  return LayoutDifference(a, b, &done);
}

// The adapter copies these pairs field by number; they must have the same layout.
TEST(Tf5to6Layout, CopiedMessagesHaveTheSameLayoutInBothVersions) {
  // The protocol-6 name comes first, the protocol-5 name second. They differ for some calls:
  // ConfigureProvider is Configure in protocol 5, and StopProvider is Stop. A call that the
  // adapter forwards by copying whole messages needs its row here, as nothing else compares the
  // two layouts.
  const std::vector<std::pair<std::string, std::string>> pairs = {
      {"GetMetadata_", "GetMetadata_"},
      {"ValidateResourceConfig", "ValidateResourceTypeConfig"},
      {"ValidateDataResourceConfig", "ValidateDataSourceConfig"},
      {"UpgradeResourceState", "UpgradeResourceState"},
      {"GetResourceIdentitySchemas", "GetResourceIdentitySchemas"},
      {"UpgradeResourceIdentity", "UpgradeResourceIdentity"},
      {"ConfigureProvider", "Configure"},
      {"ReadResource", "ReadResource"},
      {"PlanResourceChange", "PlanResourceChange"},
      {"ApplyResourceChange", "ApplyResourceChange"},
      {"ImportResourceState", "ImportResourceState"},
      {"MoveResourceState", "MoveResourceState"},
      {"ReadDataSource", "ReadDataSource"},
      {"GetFunctions", "GetFunctions"},
      {"CallFunction", "CallFunction"},
      {"ValidateEphemeralResourceConfig", "ValidateEphemeralResourceConfig"},
      {"OpenEphemeralResource", "OpenEphemeralResource"},
      {"RenewEphemeralResource", "RenewEphemeralResource"},
      {"CloseEphemeralResource", "CloseEphemeralResource"},
      {"StopProvider", "Stop"},
      {"Diagnostic", "Diagnostic"},
      {"Function", "Function"},
      {"ServerCapabilities", "ServerCapabilities"},
      {"DynamicValue", "DynamicValue"},
  };
  // The pool knows the message types whose generated code is linked into the test, and returns
  // null for a name it does not have.
  const gpb::DescriptorPool* pool = gpb::DescriptorPool::generated_pool();
  for (const auto& [v6, v5] : pairs) {
    int found = 0;
    // Each name is tried with both nested parts and on its own. ReadResource gives
    // tfplugin6.ReadResource.Request and tfplugin6.ReadResource.Response, while Diagnostic is a
    // plain message and is found only by the empty part.
    for (const char* part : {"Request", "Response", ""}) {
      std::string n6 = "tfplugin6." + v6 + (*part ? std::string(".") + part : "");
      std::string n5 = "tfplugin5." + v5 + (*part ? std::string(".") + part : "");
      const gpb::Descriptor* d6 = pool->FindMessageTypeByName(n6);
      const gpb::Descriptor* d5 = pool->FindMessageTypeByName(n5);
      // A type must exist in both versions or in neither. The assertion ends the test at once,
      // because the comparison below would dereference the null descriptor.
      ASSERT_EQ(d6 == nullptr, d5 == nullptr) << n6 << " / " << n5;
      if (d6 == nullptr) continue;
      ++found;
      EXPECT_EQ(LayoutDifference(d6, d5), "") << n6;
    }
    // A misspelt row would find nothing on either side and pass without comparing anything; this
    // count turns that into a failure.
    EXPECT_GT(found, 0) << v6;
  }
  // The schema does differ, which is why it is converted field by field.
  EXPECT_NE(LayoutDifference(::tfplugin6::Schema::descriptor(), ::tfplugin5::Schema::descriptor()), "");
}

// A protocol-5 server with fixed answers. It keeps copies of some requests in public members, so
// that a test can inspect after the call what the adapter sent. Calls it does not override, such
// as CallFunction, get the answer of the base class, and one test relies on that.
class FakeV5 : public tfprotov5::ProviderServer {
 public:
  ::tfplugin5::GetProviderSchema::Response schema;
  ::tfplugin5::PrepareProviderConfig::Request prepare_req;
  ::tfplugin5::PlanResourceChange::Request plan_req;

  // Hands out a copy of the schema member as it is at the time of the call. The adapter moves the
  // texts out of the response it receives, so a copy keeps the member whole.
  grpc::Status GetSchema(const common::Context&, const ::tfplugin5::GetProviderSchema::Request&,
                         ::tfplugin5::GetProviderSchema::Response* resp) override {
    *resp = schema;
    return grpc::Status::OK;
  }
  // Answers with both a prepared config and a diagnostic, because the adapter has to drop the
  // first and keep the second.
  grpc::Status PrepareProviderConfig(const common::Context&, const ::tfplugin5::PrepareProviderConfig::Request& req,
                                     ::tfplugin5::PrepareProviderConfig::Response* resp) override {
    prepare_req = req;
    resp->mutable_prepared_config()->set_msgpack("prepared");
    auto* d = resp->add_diagnostics();
    d->set_severity(::tfplugin5::Diagnostic::WARNING);
    d->set_summary("careful");
    d->mutable_attribute()->add_steps()->set_attribute_name("endpoint");
    return grpc::Status::OK;
  }
  // Fills fields of many kinds in the response: bytes, a repeated message with a oneof, a bool, an
  // enum, nested messages and an optional number.
  grpc::Status PlanResourceChange(const common::Context&, const ::tfplugin5::PlanResourceChange::Request& req,
                                  ::tfplugin5::PlanResourceChange::Response* resp) override {
    plan_req = req;
    // These bytes are not valid UTF-8, as 0x81 cannot start a character, so the field shows
    // whether binary values arrive unchanged.
    resp->mutable_planned_state()->set_msgpack(std::string("\x81\xa1x\x01", 4));
    auto* path = resp->add_requires_replace();
    // One path uses each of the three selectors in turn. The test reads them back by index, so
    // both their kind and their order must survive.
    path->add_steps()->set_attribute_name("name");
    path->add_steps()->set_element_key_int(3);
    path->add_steps()->set_element_key_string("k");
    resp->set_planned_private("priv");
    resp->set_legacy_type_system(true);
    resp->mutable_deferred()->set_reason(::tfplugin5::Deferred::PROVIDER_CONFIG_UNKNOWN);
    resp->mutable_planned_identity()->mutable_identity_data()->set_msgpack("id");
    auto* d = resp->add_diagnostics();
    d->set_severity(::tfplugin5::Diagnostic::ERROR);
    d->set_summary("bad");
    d->set_detail("worse");
    // Zero is set on purpose: the field has presence, so argument 0 has to arrive as set and not
    // as missing.
    d->set_function_argument(0);
    return grpc::Status::OK;
  }
  grpc::Status OpenEphemeralResource(const common::Context&, const ::tfplugin5::OpenEphemeralResource::Request& req,
                                     ::tfplugin5::OpenEphemeralResource::Response* resp) override {
    resp->mutable_renew_at()->set_seconds(1700000000);
    resp->set_private_(req.type_name() == "with_private" ? "p" : "");
    // Setting a field with presence marks it as present even when the value is empty, so the line
    // above is not enough to leave it unset.
    if (req.type_name() != "with_private") resp->clear_private_();
    resp->mutable_result()->set_json("{}");
    return grpc::Status::OK;
  }
  ::tfplugin5::UpgradeResourceState::Request upgrade_req;
  // Echoes the raw JSON as the upgraded state, so one call shows that the value survives the way
  // in and the way out.
  grpc::Status UpgradeResourceState(const common::Context&, const ::tfplugin5::UpgradeResourceState::Request& req,
                                    ::tfplugin5::UpgradeResourceState::Response* resp) override {
    upgrade_req = req;
    resp->mutable_upgraded_state()->set_json(req.raw_state().json());
    return grpc::Status::OK;
  }
  // Builds two map entries, each with a nested message, so a copy that kept only the last entry or
  // only the scalar fields would be noticed.
  grpc::Status GetFunctions(const common::Context&, const ::tfplugin5::GetFunctions::Request&,
                            ::tfplugin5::GetFunctions::Response* resp) override {
    for (const char* name : {"one", "two"}) {
      auto& fn = (*resp->mutable_functions())[name];
      fn.set_description(name);
      fn.mutable_variadic_parameter()->set_name("rest");
    }
    return grpc::Status::OK;
  }
  // The failure text travels in the response while the status is OK, so the adapter has to carry
  // the message and not just the status.
  grpc::Status Stop(const common::Context&, const ::tfplugin5::Stop::Request&,
                    ::tfplugin5::Stop::Response* resp) override {
    resp->set_error("still busy");
    return grpc::Status::OK;
  }
  // Leaves the response untouched and fails, to show that the status code and its text come
  // through.
  grpc::Status ReadResource(const common::Context&, const ::tfplugin5::ReadResource::Request&,
                            ::tfplugin5::ReadResource::Response*) override {
    return grpc::Status(grpc::StatusCode::INTERNAL, "broken");
  }
};

::tfplugin5::Schema SampleV5Schema() {
  ::tfplugin5::Schema s;
  // A field that the converter forgets reads as its default, so a check only proves something when
  // the value differs from the default: version 3, one minimum item, MARKDOWN, true.
  s.set_version(3);
  auto* b = s.mutable_block();
  b->set_description("top");
  b->set_description_kind(::tfplugin5::MARKDOWN);
  b->set_deprecated(true);
  // The flags are split over two attributes. This one is optional, sensitive and write-only, the
  // next one computed and deprecated, so a flag copied into the other group shows up on one of
  // them.
  auto* a = b->add_attributes();
  a->set_name("password");
  a->set_type("\"string\"");
  a->set_description("secret");
  a->set_optional(true);
  a->set_sensitive(true);
  a->set_write_only(true);
  a->set_description_kind(::tfplugin5::MARKDOWN);
  auto* c = b->add_attributes();
  c->set_name("id");
  c->set_type("\"string\"");
  c->set_computed(true);
  c->set_required(false);
  c->set_deprecated(true);
  // A nested block makes the conversion recurse one level, and its attribute is looked up again in
  // the result.
  auto* nb = b->add_block_types();
  nb->set_type_name("conn");
  nb->set_nesting(::tfplugin5::Schema::NestedBlock::GROUP);
  nb->set_min_items(1);
  nb->set_max_items(2);
  auto* inner = nb->mutable_block()->add_attributes();
  inner->set_name("hosts");
  // The type is itself a JSON text, so the inner quotes must come through unchanged.
  inner->set_type("[\"list\",\"string\"]");
  inner->set_required(true);
  return s;
}

// Puts the same sample into the five schema places of the response. Each is converted by its own
// statement in the adapter, so each has to be checked.
TEST(Tf5to6Adapter, SchemasAreConvertedFieldByField) {
  auto fake = std::make_shared<FakeV5>();
  *fake->schema.mutable_provider() = SampleV5Schema();
  *fake->schema.mutable_provider_meta() = SampleV5Schema();
  (*fake->schema.mutable_resource_schemas())["r"] = SampleV5Schema();
  (*fake->schema.mutable_data_source_schemas())["d"] = SampleV5Schema();
  (*fake->schema.mutable_ephemeral_resource_schemas())["e"] = SampleV5Schema();
  auto& fn = (*fake->schema.mutable_functions())["f"];
  fn.set_summary("sum");
  // The accessor ends in an underscore because the field is called return, a C++ keyword.
  fn.mutable_return_()->set_type("\"number\"");
  fn.add_parameters()->set_allow_unknown_values(true);
  // Only two of the three capabilities are set; the third has to read as false at the end.
  fake->schema.mutable_server_capabilities()->set_plan_destroy(true);
  fake->schema.mutable_server_capabilities()->set_get_provider_schema_optional(true);
  fake->schema.add_diagnostics()->set_summary("hello");

  auto v6 = UpgradeServer(fake);
  ::tfplugin6::GetProviderSchema::Response resp;
  ASSERT_TRUE(v6->GetProviderSchema(common::Context::Background(), {}, &resp).ok());

  // Taking the map entries by name also checks the keys, since the lookup fails hard when a name
  // is missing.
  for (const ::tfplugin6::Schema* s :
       {&resp.provider(), &resp.provider_meta(), &resp.resource_schemas().at("r"), &resp.data_source_schemas().at("d"),
        &resp.ephemeral_resource_schemas().at("e")}) {
    EXPECT_EQ(s->version(), 3);
    const auto& b = s->block();
    EXPECT_EQ(b.description(), "top");
    EXPECT_EQ(b.description_kind(), ::tfplugin6::MARKDOWN);
    EXPECT_TRUE(b.deprecated());
    // The size is asserted before indexing, because reading attribute 1 of a shorter list is not
    // allowed.
    ASSERT_EQ(b.attributes_size(), 2);
    const auto& pw = b.attributes(0);
    EXPECT_EQ(pw.name(), "password");
    EXPECT_EQ(pw.type(), "\"string\"");
    EXPECT_EQ(pw.description(), "secret");
    EXPECT_TRUE(pw.optional() && pw.sensitive() && pw.write_only());
    EXPECT_FALSE(pw.required() || pw.computed() || pw.deprecated());
    // The conversion never sets a nested type, so the attribute must keep describing itself by its
    // type text alone.
    EXPECT_FALSE(pw.has_nested_type());
    EXPECT_EQ(pw.description_kind(), ::tfplugin6::MARKDOWN);
    EXPECT_TRUE(b.attributes(1).computed() && b.attributes(1).deprecated());
    ASSERT_EQ(b.block_types_size(), 1);
    const auto& nb = b.block_types(0);
    EXPECT_EQ(nb.type_name(), "conn");
    EXPECT_EQ(nb.nesting(), ::tfplugin6::Schema::NestedBlock::GROUP);
    EXPECT_EQ(nb.min_items(), 1);
    EXPECT_EQ(nb.max_items(), 2);
    ASSERT_EQ(nb.block().attributes_size(), 1);
    EXPECT_EQ(nb.block().attributes(0).type(), "[\"list\",\"string\"]");
    EXPECT_TRUE(nb.block().attributes(0).required());
  }
  EXPECT_EQ(resp.functions().at("f").summary(), "sum");
  EXPECT_EQ(resp.functions().at("f").return_().type(), "\"number\"");
  EXPECT_TRUE(resp.functions().at("f").parameters(0).allow_unknown_values());
  EXPECT_TRUE(resp.server_capabilities().plan_destroy());
  EXPECT_TRUE(resp.server_capabilities().get_provider_schema_optional());
  EXPECT_FALSE(resp.server_capabilities().move_resource_state());
  ASSERT_EQ(resp.diagnostics_size(), 1);
  EXPECT_EQ(resp.diagnostics(0).summary(), "hello");
}

// Sets one flag per pass. With several flags true at once, two swapped assignments would go
// unnoticed; with only == 1 just get_provider_schema_optional is true, and a swap shows as two
// wrong values.
TEST(Tf5to6Adapter, EachServerCapabilityKeepsItsOwnField) {
  for (int only = 0; only < 3; ++only) {
    auto fake = std::make_shared<FakeV5>();
    auto* caps = fake->schema.mutable_server_capabilities();
    caps->set_plan_destroy(only == 0);
    caps->set_get_provider_schema_optional(only == 1);
    caps->set_move_resource_state(only == 2);
    ::tfplugin6::GetProviderSchema::Response resp;
    ASSERT_TRUE(UpgradeServer(fake)->GetProviderSchema(common::Context::Background(), {}, &resp).ok());
    ASSERT_TRUE(resp.has_server_capabilities());
    EXPECT_EQ(resp.server_capabilities().plan_destroy(), only == 0) << only;
    EXPECT_EQ(resp.server_capabilities().get_provider_schema_optional(), only == 1) << only;
    EXPECT_EQ(resp.server_capabilities().move_resource_state(), only == 2) << only;
  }
}

// The two protocols differ in the name of this call and in the shape of its response, so it cannot
// use the generic copy for the answer.
TEST(Tf5to6Adapter, ValidateProviderConfigGoesThroughPrepareProviderConfig) {
  auto fake = std::make_shared<FakeV5>();
  auto v6 = UpgradeServer(fake);
  ::tfplugin6::ValidateProviderConfig::Request req;
  req.mutable_config()->set_msgpack("cfg");
  ::tfplugin6::ValidateProviderConfig::Response resp;
  ASSERT_TRUE(v6->ValidateProviderConfig(common::Context::Background(), req, &resp).ok());
  // The config has to reach the fake through the protocol-5 request.
  EXPECT_EQ(fake->prepare_req.config().msgpack(), "cfg");
  ASSERT_EQ(resp.diagnostics_size(), 1);
  EXPECT_EQ(resp.diagnostics(0).severity(), ::tfplugin6::Diagnostic::WARNING);
  EXPECT_EQ(resp.diagnostics(0).summary(), "careful");
  EXPECT_EQ(resp.diagnostics(0).attribute().steps(0).attribute_name(), "endpoint");
  // Nothing of the prepared config may leak into the protocol-6 answer.
  EXPECT_TRUE(resp.GetReflection()->GetUnknownFields(resp).empty());
}

// Fills the protocol-6 request, compares it with the protocol-5 request the fake recorded, then
// compares the answer with what the fake wrote.
TEST(Tf5to6Adapter, ResourceCallsCarryEveryField) {
  auto fake = std::make_shared<FakeV5>();
  auto v6 = UpgradeServer(fake);
  ::tfplugin6::PlanResourceChange::Request req;
  req.set_type_name("orvalis_x");
  req.mutable_prior_state()->set_msgpack(std::string("\xc0", 1));
  req.mutable_proposed_new_state()->set_msgpack("p");
  req.mutable_config()->set_json("{\"a\":1}");
  // The length is needed: built from the bare literal, the string would end at the leading zero
  // byte and be empty.
  req.set_prior_private(std::string("\0\xff", 2));
  req.mutable_provider_meta()->set_msgpack("m");
  req.mutable_client_capabilities()->set_deferral_allowed(true);
  req.mutable_client_capabilities()->set_write_only_attributes_allowed(true);
  req.mutable_prior_identity()->mutable_identity_data()->set_msgpack("pid");
  ::tfplugin6::PlanResourceChange::Response resp;
  ASSERT_TRUE(v6->PlanResourceChange(common::Context::Background(), req, &resp).ok());

  // The fake stored its own copy, so this stays valid although the adapter's request is gone by
  // now.
  const auto& got = fake->plan_req;
  EXPECT_EQ(got.type_name(), "orvalis_x");
  EXPECT_EQ(got.prior_state().msgpack(), std::string("\xc0", 1));
  EXPECT_EQ(got.proposed_new_state().msgpack(), "p");
  EXPECT_EQ(got.config().json(), "{\"a\":1}");
  EXPECT_EQ(got.prior_private(), std::string("\0\xff", 2));
  EXPECT_EQ(got.provider_meta().msgpack(), "m");
  EXPECT_TRUE(got.client_capabilities().deferral_allowed());
  EXPECT_TRUE(got.client_capabilities().write_only_attributes_allowed());
  EXPECT_EQ(got.prior_identity().identity_data().msgpack(), "pid");

  EXPECT_EQ(resp.planned_state().msgpack(), std::string("\x81\xa1x\x01", 4));
  ASSERT_EQ(resp.requires_replace_size(), 1);
  const auto& steps = resp.requires_replace(0).steps();
  ASSERT_EQ(steps.size(), 3);
  EXPECT_EQ(steps[0].attribute_name(), "name");
  EXPECT_EQ(steps[1].element_key_int(), 3);
  EXPECT_EQ(steps[2].element_key_string(), "k");
  EXPECT_EQ(resp.planned_private(), "priv");
  EXPECT_TRUE(resp.legacy_type_system());
  EXPECT_EQ(resp.deferred().reason(), ::tfplugin6::Deferred::PROVIDER_CONFIG_UNKNOWN);
  EXPECT_EQ(resp.planned_identity().identity_data().msgpack(), "id");
  ASSERT_EQ(resp.diagnostics_size(), 1);
  EXPECT_EQ(resp.diagnostics(0).severity(), ::tfplugin6::Diagnostic::ERROR);
  EXPECT_EQ(resp.diagnostics(0).detail(), "worse");
  ASSERT_TRUE(resp.diagnostics(0).has_function_argument());  // presence of 0 survives
  EXPECT_EQ(resp.diagnostics(0).function_argument(), 0);
}

// Asks once for a type that has a private value and once for one that has not. One adapter serves
// both calls, so nothing of the first answer may show up in the second.
TEST(Tf5to6Adapter, OptionalFieldsKeepTheirPresence) {
  auto v6 = UpgradeServer(std::make_shared<FakeV5>());
  for (const std::string type : {"with_private", "without"}) {
    ::tfplugin6::OpenEphemeralResource::Request req;
    req.set_type_name(type);
    ::tfplugin6::OpenEphemeralResource::Response resp;
    ASSERT_TRUE(v6->OpenEphemeralResource(common::Context::Background(), req, &resp).ok());
    EXPECT_TRUE(resp.has_renew_at());
    EXPECT_EQ(resp.renew_at().seconds(), 1700000000);
    // Checks presence and not the value, because an unset field and one set to an empty string
    // both read as empty.
    EXPECT_EQ(resp.has_private_(), type == "with_private") << type;
    EXPECT_EQ(resp.result().json(), "{}");
  }
}

// Covers three outcomes: an error text inside an OK answer, a failed status with a message, and a
// call the wrapped server does not override.
TEST(Tf5to6Adapter, StopAndStatusesPassThrough) {
  auto v6 = UpgradeServer(std::make_shared<FakeV5>());
  ::tfplugin6::StopProvider::Response stop;
  ASSERT_TRUE(v6->StopProvider(common::Context::Background(), {}, &stop).ok());
  EXPECT_EQ(stop.error(), "still busy");

  ::tfplugin6::ReadResource::Response read;
  grpc::Status st = v6->ReadResource(common::Context::Background(), {}, &read);
  EXPECT_EQ(st.error_code(), grpc::StatusCode::INTERNAL);
  EXPECT_EQ(st.error_message(), "broken");

  ::tfplugin6::CallFunction::Response call;
  // FakeV5 has no CallFunction of its own, so the base class answers, and the adapter must report
  // that instead of inventing a success.
  EXPECT_EQ(v6->CallFunction(common::Context::Background(), {}, &call).error_code(), grpc::StatusCode::UNIMPLEMENTED);
}

// Covers a map of strings in a request and a map of messages in a response.
TEST(Tf5to6Adapter, MapFieldsAreCopied) {
  auto fake = std::make_shared<FakeV5>();
  auto v6 = UpgradeServer(fake);
  ::tfplugin6::UpgradeResourceState::Request req;
  req.set_type_name("t");
  req.set_version(2);
  (*req.mutable_raw_state()->mutable_flatmap())["a.#"] = "1";
  (*req.mutable_raw_state()->mutable_flatmap())["a.0"] = "x";
  // The flat map and the JSON are separate fields; both are filled, and neither may displace the
  // other.
  req.mutable_raw_state()->set_json("{\"a\":[\"x\"]}");
  ::tfplugin6::UpgradeResourceState::Response resp;
  ASSERT_TRUE(v6->UpgradeResourceState(common::Context::Background(), req, &resp).ok());
  EXPECT_EQ(fake->upgrade_req.version(), 2);
  EXPECT_EQ(fake->upgrade_req.raw_state().flatmap_size(), 2);
  EXPECT_EQ(fake->upgrade_req.raw_state().flatmap().at("a.0"), "x");
  EXPECT_EQ(resp.upgraded_state().json(), "{\"a\":[\"x\"]}");

  ::tfplugin6::GetFunctions::Response fns;
  ASSERT_TRUE(v6->GetFunctions(common::Context::Background(), {}, &fns).ok());
  // Checks the number of entries first, then a field of one entry and a nested message of the
  // other.
  ASSERT_EQ(fns.functions_size(), 2);
  EXPECT_EQ(fns.functions().at("two").description(), "two");
  EXPECT_EQ(fns.functions().at("one").variadic_parameter().name(), "rest");
}

// A server's message may carry bytes that are not UTF-8; they reach Terraform as they were.
TEST(Tf5to6Copy, DiagnosticTextsArriveByteForByte) {
  // The first text goes through the wire format. The second holds 0xff and 0xfe, which occur in no
  // UTF-8 text, so the parse fails and the reflected copy takes over. Both routes have to give the
  // same result.
  for (const std::string& text : {std::string("plain"), std::string("bad \xff\xfe byte")}) {
    ::tfplugin5::Diagnostic in;
    in.set_severity(::tfplugin5::Diagnostic::ERROR);
    in.set_summary(text);
    in.set_detail("d");
    // Puts the text into a nested repeated message too, so the fallback must also recurse and
    // handle a oneof.
    in.mutable_attribute()->add_steps()->set_element_key_string(text);
    ::tfplugin6::Diagnostic out;
    // The target starts with old content, because the copy must replace it and not merge into it.
    out.set_summary("stale");
    CopyByFieldNumber(in, &out);
    EXPECT_EQ(out.severity(), ::tfplugin6::Diagnostic::ERROR);
    EXPECT_EQ(out.summary(), text);
    EXPECT_EQ(out.detail(), "d");
    // Exactly one step: a failed parse may already have added a step to the target, and copying on
    // top of that would give two.
    ASSERT_EQ(out.attribute().steps_size(), 1);
    EXPECT_EQ(out.attribute().steps(0).element_key_string(), text);
  }
}

}  // namespace
}  // namespace tfplugin::tf5to6
