/*
 * Builds a Terraform provider named "tst" with five resources and one data source, whose behaviour
 * is steered through one process-wide World. Provider::Configure hands a shared string to
 * Thing::Configure, and Thing::Create copies it into the World, so a caller can see which provider
 * configuration reached the resource. Thing is the resource that stores data: Create and Update
 * take the plan, let Complete fill in the unknown values and write the state. Create also leaves a
 * private mark that Read turns into a "ver" key, and the plan modifier on `gen` later decides by
 * that key. Order, Sticky, Pair and Nest have empty create, read, update and delete bodies,
 * because what counts in them is their schema, plan modifiers or validators.
 */
#include "libs/framework/tests/testprovider.h"

namespace framework::testprovider {

// The function-local static is built on the first call and lives until the process ends. Settings
// and the create counter therefore carry over from one use to the next unless the caller resets
// them. The flags and counters are atomic but lastClient is a plain string, so it must not be read
// while a Create may be running.
World& TheWorld() {
  static World w;
  return w;
}

namespace {

using namespace framework;  // NOLINT

// One element of `rules`. The quoted names must match the nested attributes in ThingSchema,
// because conversion goes by attribute name.
struct ruleModel {
  types::String Name;
  types::String Uid;
  TFSDK_MODEL(ruleModel, TFSDK_FIELD(Name, "name"), TFSDK_FIELD(Uid, "uid"));
};

// One `conn` block. Framework string types are used instead of std::string so that an unknown
// `kind` survives the conversion and Complete can detect it.
struct connModel {
  types::String Endpoint;
  types::String Kind;
  TFSDK_MODEL(connModel, TFSDK_FIELD(Endpoint, "endpoint"), TFSDK_FIELD(Kind, "kind"));
};

// Mirrors ThingSchema as a whole: attributes and the `conn` block sit side by side, since a block
// is just another member of the Terraform object. An attribute added to the schema needs a field
// and a TFSDK_FIELD entry here too. The wrapper types keep null, unknown and known apart, which
// Complete and Read rely on.
struct thingModel {
  types::String Id;
  types::String Name;
  types::Int64 Size;
  types::String Mode;
  types::String Note;
  types::String Revision;
  types::List Tags;
  jsontypes::Normalized Doc;
  types::String Username;
  types::String Password;
  types::String ApiKey;
  types::String Gen;
  types::Set Rules;
  types::List Conn;
  TFSDK_MODEL(thingModel, TFSDK_FIELD(Id, "id"), TFSDK_FIELD(Name, "name"), TFSDK_FIELD(Size, "size"),
              TFSDK_FIELD(Mode, "mode"), TFSDK_FIELD(Note, "note"), TFSDK_FIELD(Revision, "revision"),
              TFSDK_FIELD(Tags, "tags"), TFSDK_FIELD(Doc, "doc"), TFSDK_FIELD(Username, "username"),
              TFSDK_FIELD(Password, "password"), TFSDK_FIELD(ApiKey, "api_key"), TFSDK_FIELD(Gen, "gen"),
              TFSDK_FIELD(Rules, "rules"), TFSDK_FIELD(Conn, "conn"));
};

// Serves both as the current schema (version 1) and as the base of the version 0 schema in
// UpgradeState, so a change to an attribute here also changes what old state is read as. The
// argument only ends up in the Version field. `size` and `mode` have defaults (3 and "fast"),
// while `note` has neither default nor modifier and so reaches Complete as unknown when not
// configured. `username` needs `password` beside it, and `api_key` excludes both.
schema::Schema ThingSchema(int64_t version) {
  return schema::Schema{
      .MarkdownDescription = "A thing.",
      .Attributes =
          {
              {"id",
               schema::StringAttribute{.Computed = true, .PlanModifiers = {stringplanmodifier::UseStateForUnknown()}}},
              {"name", schema::StringAttribute{.Description = "Name of the thing.",
                                               .Required = true,
                                               .Validators = {stringvalidator::LengthBetween(1, 10),
                                                              stringvalidator::RegexMatches(
                                                                  "^[a-z]+$", "must be lower case letters")},
                                               .PlanModifiers = {stringplanmodifier::RequiresReplace()}}},
              {"size", schema::Int64Attribute{.Optional = true,
                                              .Computed = true,
                                              .Validators = {int64validator::Between(1, 9)},
                                              .Default = int64default::StaticInt64(3)}},
              {"mode", schema::StringAttribute{.Optional = true,
                                               .Computed = true,
                                               .Validators = {stringvalidator::OneOf({"fast", "slow"})},
                                               .Default = stringdefault::StaticString("fast")}},
              {"note", schema::StringAttribute{.Optional = true, .Computed = true}},
              {"revision", schema::StringAttribute{.Computed = true}},
              {"tags",
               schema::ListAttribute{
                   .Optional = true, .ElementType = types::StringType, .Validators = {listvalidator::SizeAtMost(2)}}},
              {"doc", schema::StringAttribute{.Optional = true, .CustomType = jsontypes::NormalizedType{}}},
              {"username",
               schema::StringAttribute{
                   .Optional =
                       true,
                   .Validators = {stringvalidator::AlsoRequires(path::MatchRelative().AtParent().AtName("password"))}}},
              {"password", schema::StringAttribute{.Optional = true, .Sensitive = true}},
              {"api_key", schema::StringAttribute{.Optional = true,
                                                  .Sensitive = true,
                                                  .Validators = {stringvalidator::
                                                                     ConflictsWith(
                                                                         {path::MatchRelative().AtParent().AtName(
                                                                              "username"),
                                                                          path::MatchRelative()
                                                                              .AtParent()
                                                                              .AtName("password")})}}},
              {"gen",
               schema::StringAttribute{.Optional = true,
                                       .PlanModifiers = {stringplanmodifier::
                                                             RequiresReplaceIf(
                                                                 [](const common::Context& ctx, const planmodifier::StringRequest& req, stringplanmodifier::RequiresReplaceIfFuncResponse* resp) {
                                                                   // The "ver" key is written by Thing::Read, so the
                                                                   // answer depends on what the last Read stored and
                                                                   // not on the configuration.
                                                                   auto [v, d] = req.Private.GetKey(ctx, "ver");
                                                                   resp->Diagnostics.Append(d);
                                                                   // Private values are JSON text, so the string old is
                                                                   // stored with its quotes and the comparison has to
                                                                   // include them.
                                                                   resp->RequiresReplace = v == "\"old\"";
                                                                 },
                                                                 "replace on old servers", "replace on old servers")}}},
              {"rules", schema::SetNestedAttribute{.Optional = true,
                                                   .NestedObject = {.Attributes =
                                                                        {
                                                                            {"name", schema::StringAttribute{.Required =
                                                                                                                 true}},
                                                                            {"uid", schema::StringAttribute{.Computed =
                                                                                                                true,
                                                                                                            .PlanModifiers = {stringplanmodifier::
                                                                                                                                  UseStateForUnknown()}}},
                                                                        }}}},
          },
      .Blocks =
          {
              {"conn", schema::ListNestedBlock{.MarkdownDescription = "Connection.",
                                               .DeprecationMessage = "Use the provider block.",
                                               .NestedObject = {.Attributes =
                                                                    {
                                                                        {"endpoint", schema::StringAttribute{.Optional =
                                                                                                                 true}},
                                                                        {"kind",
                                                                         schema::StringAttribute{.Optional = true, .Computed = true, .PlanModifiers = {stringplanmodifier::UseStateForUnknown()}}},
                                                                    }},
                                               .Validators = {listvalidator::SizeAtMost(1)}}},
          },
      .Version = version,
  };
}

// Fills what the server would compute.
diag::Diagnostics Complete(const common::Context& ctx, thingModel* m) {
  // Works in place on a model read from the plan. Apart from the revision, it touches only values
  // that are still unknown, because Terraform rejects a result that differs from a value already
  // known in the plan.
  diag::Diagnostics d;
  // A thing named "abc" gets the id "id-abc". On an update the id normally arrives known through
  // UseStateForUnknown and is kept.
  if (m->Id.IsUnknown()) m->Id = types::StringValue("id-" + m->Name.ValueString());
  if (m->Note.IsUnknown()) m->Note = types::StringValue("n");
  // Set without a check, since `revision` is purely computed and has no modifier to carry it over.
  // Create raises the counter before it calls this, so the first create in a fresh World yields
  // "r1". An update does not raise the counter and reuses the current number.
  m->Revision = types::StringValue("r" + std::to_string(TheWorld().creates.load()));
  std::vector<ruleModel> rules;
  // Elements are copied out, completed and converted back, because changing the vector does not
  // change the set itself.
  d.Append(m->Rules.ElementsAs(ctx, &rules, false));
  // A rule named "x" without a known uid gets "u-x".
  for (auto& r : rules)
    if (r.Uid.IsUnknown()) r.Uid = types::StringValue("u-" + r.Name.ValueString());
  // A null set also yields an empty vector here. Converting that back would turn a planned null
  // into an empty set, which Terraform treats as a different value, so null is left alone.
  if (!m->Rules.IsNull()) {
    auto [set, sd] = types::SetValueFrom(ctx, m->Rules.ElementType(ctx), rules);
    d.Append(sd);
    m->Rules = set;
  }
  // No null check is needed as for the rules: Terraform passes a list block that is not written as
  // an empty list, and an empty vector converts back to the same.
  std::vector<connModel> conns;
  d.Append(m->Conn.ElementsAs(ctx, &conns, false));
  // A kind that was configured, or carried over from state, is kept; only an unknown one becomes
  // "plain".
  for (auto& c : conns)
    if (c.Kind.IsUnknown()) c.Kind = types::StringValue("plain");
  auto [list, ld] = types::ListValueFrom(ctx, m->Conn.ElementType(ctx), conns);
  d.Append(ld);
  m->Conn = list;
  return d;
}

// The one resource here that keeps real state. Configure supplies the client string, Create and
// Update share Complete, and Read refreshes the state and the private "ver" key. The switches in
// TheWorld() make single steps fail on demand.
class Thing : public resource::Resource,
              public resource::ResourceWithConfigure,
              public resource::ResourceWithImportState,
              public resource::ResourceWithUpgradeState {
 public:
  void Metadata(const common::Context&, const resource::MetadataRequest& req,
                resource::MetadataResponse* resp) override {
    // With the provider's type name "tst" this gives "tst_thing".
    resp->TypeName = req.ProviderTypeName + "_thing";
  }
  void Schema(const common::Context&, const resource::SchemaRequest&, resource::SchemaResponse* resp) override {
    // Must stay above the highest key in UpgradeState, which is 0, so that state written under the
    // older version goes through the upgrader.
    resp->Schema = ThingSchema(1);
  }
  void Configure(const common::Context&, const resource::ConfigureRequest& req,
                 resource::ConfigureResponse* resp) override {
    // Without provider data this is not an error: client_ stays null and Create checks for that
    // before using it.
    if (!req.ProviderData.has_value()) return;
    // The pointer form of any_cast returns null on a type mismatch instead of throwing. The type
    // must be exactly the one Provider::Configure stores; a shared_ptr<const std::string>, for
    // instance, would end in the error below.
    auto* p = std::any_cast<std::shared_ptr<std::string>>(&req.ProviderData);
    if (!p) {
      resp->Diagnostics.AddError("Unexpected Provider Data", "wrong type");
      return;
    }
    client_ = *p;
  }
  // The order of the steps matters to callers: the counter and lastClient are updated before any
  // early return, so they record attempts and not only successes.
  void Create(const common::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse* resp) override {
    TheWorld().creates++;
    if (client_) TheWorld().lastClient = *client_;
    // Returns with no diagnostics and no state written, which looks like success without a result.
    if (TheWorld().createLeavesNull) return;
    thingModel m;
    resp->Diagnostics.Append(req.Plan.Get(ctx, &m));
    if (resp->Diagnostics.HasError()) return;
    // Writes the state and reports an error in the same response, as when the object exists but
    // the call failed. Complete is skipped, so computed values the plan left unknown, such as the
    // revision, are still unknown in that state.
    if (TheWorld().createFailsMade) {
      m.Id = types::StringValue("id-made");
      resp->Diagnostics.Append(resp->State.Set(ctx, m));
      resp->Diagnostics.AddError("Made, but answered without its note", "");
      return;
    }
    resp->Diagnostics.Append(Complete(ctx, &m));
    resp->Diagnostics.Append(resp->State.Set(ctx, m));
    // Marks the thing as made by Create. The text is the JSON value true, which Read compares as a
    // string. An imported thing never passes through here and so has no mark from Create.
    resp->Diagnostics.Append(resp->Private.SetKey(ctx, "created", "true"));
  }
  void Read(const common::Context& ctx, const resource::ReadRequest& req, resource::ReadResponse* resp) override {
    // Both throws come before the response is touched. The second throws an int, which a handler
    // for std::exception does not catch; only a handler for int or a catch-all does.
    if (TheWorld().readThrows == 1) throw std::runtime_error("read exploded");
    if (TheWorld().readThrows == 2) throw 42;
    // RemoveResource turns the state into a null object. The early return matters, since the code
    // below would write a state again.
    if (TheWorld().gone) {
      resp->State.RemoveResource(ctx);
      return;
    }
    thingModel m;
    resp->Diagnostics.Append(req.State.Get(ctx, &m));
    if (resp->Diagnostics.HasError()) return;
    // The server hands documents back in its own spelling.
    nlohmann::json doc;
    // Parsing and dumping drops whitespace and sorts the object keys: {"b": 1, "a": 2} comes back
    // as {"a":2,"b":1}. A null document is skipped, and text that does not parse stays as it was,
    // with its parse diagnostics dropped.
    if (!m.Doc.IsNull() && !m.Doc.Unmarshal(&doc).HasError()) m.Doc = jsontypes::NewNormalizedValue(doc.dump());
    // After an import only the id is known, so the required name has to come from here. The value
    // also satisfies the schema's own rules: eight lower case letters, with ten allowed.
    if (m.Name.IsNull()) m.Name = types::StringValue("imported");
    resp->Diagnostics.Append(resp->State.Set(ctx, m));
    // Reads from the request what Create stored and writes the conclusion to the response, where
    // the `gen` modifier finds it at the next plan. A thing with the mark becomes "old" and may
    // need replacement when `gen` changes; one without it, such as an imported thing, becomes
    // "new" and does not.
    auto [created, d] = req.Private.GetKey(ctx, "created");
    resp->Diagnostics.Append(d);
    resp->Diagnostics.Append(resp->Private.SetKey(ctx, "ver", created == "true" ? "\"old\"" : "\"new\""));
  }
  void Update(const common::Context& ctx, const resource::UpdateRequest& req, resource::UpdateResponse* resp) override {
    // Works from the plan alone; the prior state is not consulted.
    thingModel m;
    resp->Diagnostics.Append(req.Plan.Get(ctx, &m));
    if (resp->Diagnostics.HasError()) return;
    // Simulates an update that stops halfway: with a planned size of 5, Confirmed receives just
    // that size, State is not written, and the error follows. Complete is not reached, so no new
    // revision is made up for the failed call.
    if (TheWorld().updateFails) {
      resp->Diagnostics.Append(resp->Confirmed.SetAttribute(ctx, path::Root("size"), m.Size));
      resp->Diagnostics.AddError("Password refused", "");
      return;
    }
    // Since an update does not count as a create, the revision changes only if some Create has run
    // since it was last computed.
    resp->Diagnostics.Append(Complete(ctx, &m));
    resp->Diagnostics.Append(resp->State.Set(ctx, m));
  }
  // Adds no diagnostics, so deletion succeeds. It does not set the `gone` switch; a later Read
  // follows that switch alone.
  void Delete(const common::Context&, const resource::DeleteRequest&, resource::DeleteResponse*) override {}
  void ImportState(const common::Context& ctx, const resource::ImportStateRequest& req,
                   resource::ImportStateResponse* resp) override {
    // Only the id is filled in from the import request; the Read that follows an import supplies
    // the name.
    resource::ImportStatePassthroughID(ctx, path::Root("id"), req, resp);
  }
  // Maps each older schema version to the step that lifts its state to the current one. Only
  // version 0 exists.
  std::map<int64_t, resource::StateUpgrader> UpgradeState(const common::Context&) override {
    // Version 0 differs in one attribute: `doc` was a plain string without the JSON type. The
    // entry is erased first because emplace leaves an existing key unchanged.
    schema::Schema prior = ThingSchema(0);
    prior.Attributes.erase("doc");
    prior.Attributes.emplace("doc", schema::StringAttribute{.Optional = true});
    return {{0, resource::StateUpgrader{
                    .PriorSchema = prior,
                    .StateUpgrader = [](const common::Context& ctx, const resource::UpgradeStateRequest& req,
                                        resource::UpgradeStateResponse* resp) {
                      // The current model can read the old state because the attribute names are
                      // the same in both versions and only the type of `doc` differs.
                      thingModel m;
                      resp->Diagnostics.Append(req.State->Get(ctx, &m));
                      if (resp->Diagnostics.HasError()) return;
                      // An empty string was a legal plain string but is not valid JSON, so it
                      // becomes null before it is stored under the JSON type.
                      if (m.Doc.ValueString().empty()) m.Doc = jsontypes::NewNormalizedNull();
                      resp->Diagnostics.Append(resp->State.Set(ctx, m));
                    }}}};
  }

 private:
  // Shared with the provider that created it. Null until Configure has run with provider data.
  std::shared_ptr<std::string> client_;
};

// Two optional+computed attributes with use-state-for-unknown and requires-replace in both orders.
class Order : public resource::Resource {
 public:
  void Metadata(const common::Context&, const resource::MetadataRequest& req,
                resource::MetadataResponse* resp) override {
    resp->TypeName = req.ProviderTypeName + "_order";
  }
  void Schema(const common::Context&, const resource::SchemaRequest&, resource::SchemaResponse* resp) override {
    // Modifiers run in the listed order, each seeing the plan value left by the one before.
    // Changing `trigger` makes the two unconfigured computed attributes unknown. In the first, the
    // prior value is restored before RequiresReplace compares, so nothing seems changed; in the
    // second, RequiresReplace still sees an unknown value that differs from state and asks for
    // replacement.
    resp->Schema = schema::Schema{
        .Attributes = {
            {"trigger", schema::StringAttribute{.Optional = true}},
            {"keep_then_replace", schema::StringAttribute{.Optional = true,
                                                          .Computed = true,
                                                          .PlanModifiers = {stringplanmodifier::UseStateForUnknown(),
                                                                            stringplanmodifier::RequiresReplace()}}},
            {"replace_then_keep", schema::StringAttribute{.Optional = true,
                                                          .Computed = true,
                                                          .PlanModifiers = {stringplanmodifier::RequiresReplace(),
                                                                            stringplanmodifier::UseStateForUnknown()}}},
        }};
  }
  void Create(const common::Context&, const resource::CreateRequest&, resource::CreateResponse*) override {}
  void Read(const common::Context&, const resource::ReadRequest&, resource::ReadResponse*) override {}
  void Update(const common::Context&, const resource::UpdateRequest&, resource::UpdateResponse*) override {}
  void Delete(const common::Context&, const resource::DeleteRequest&, resource::DeleteResponse*) override {}
};

// `value` keeps its prior value whatever the configuration says (as a modifier that ignores
// removals does); `stamp` is computed by the server on every change.
class KeepPrior : public planmodifier::String {
 public:
  std::string Description(const common::Context&) const override { return "keeps the prior value"; }
  std::string MarkdownDescription(const common::Context& ctx) const override { return Description(ctx); }
  void PlanModifyString(const common::Context&, const planmodifier::StringRequest& req,
                        planmodifier::StringResponse* resp) const override {
    // On creation the state value is null and the plan stands. Afterwards the prior value wins
    // even over a configured one: state "a" with configuration "b" plans "a". UseStateForUnknown,
    // in contrast, acts only on an unknown plan value.
    if (!req.StateValue.IsNull()) resp->PlanValue = req.StateValue;
  }
};

// Pairs an attribute whose plan is forced back to its prior value with `other`, which can be
// changed freely. Changing `other` gives the plan a real difference, so `stamp`, which has no
// modifier, becomes unknown while `value` stays.
class Sticky : public resource::Resource {
 public:
  void Metadata(const common::Context&, const resource::MetadataRequest& req,
                resource::MetadataResponse* resp) override {
    resp->TypeName = req.ProviderTypeName + "_sticky";
  }
  void Schema(const common::Context&, const resource::SchemaRequest&, resource::SchemaResponse* resp) override {
    resp->Schema =
        schema::Schema{.Attributes = {
                           {"value",
                            schema::StringAttribute{
                                .Optional = true, .Computed = true, .PlanModifiers = {std::make_shared<KeepPrior>()}}},
                           {"other", schema::StringAttribute{.Optional = true}},
                           {"stamp", schema::StringAttribute{.Computed = true}},
                       }};
  }
  void Create(const common::Context&, const resource::CreateRequest&, resource::CreateResponse*) override {}
  void Read(const common::Context&, const resource::ReadRequest&, resource::ReadResponse*) override {}
  void Update(const common::Context&, const resource::UpdateRequest&, resource::UpdateResponse*) override {}
  void Delete(const common::Context&, const resource::DeleteRequest&, resource::DeleteResponse*) override {}
};

// Holds a rule that spans two attributes and so cannot be expressed by marking either one as
// required.
class Pair : public resource::Resource, public resource::ResourceWithConfigValidators {
 public:
  void Metadata(const common::Context&, const resource::MetadataRequest& req,
                resource::MetadataResponse* resp) override {
    resp->TypeName = req.ProviderTypeName + "_pair";
  }
  void Schema(const common::Context&, const resource::SchemaRequest&, resource::SchemaResponse* resp) override {
    resp->Schema = schema::Schema{.Attributes = {
                                      {"a", schema::StringAttribute{.Optional = true}},
                                      {"b", schema::StringAttribute{.Optional = true}},
                                  }};
  }
  std::vector<std::shared_ptr<const resource::ConfigValidator>> ConfigValidators(const common::Context&) override {
    // Setting only `a` or only `b` passes; setting both, or neither, is an error.
    return {resourcevalidator::ExactlyOneOf(path::MatchRoot("a"), path::MatchRoot("b"))};
  }
  void Create(const common::Context&, const resource::CreateRequest&, resource::CreateResponse*) override {}
  void Read(const common::Context&, const resource::ReadRequest&, resource::ReadResponse*) override {}
  void Update(const common::Context&, const resource::UpdateRequest&, resource::UpdateResponse*) override {}
  void Delete(const common::Context&, const resource::DeleteRequest&, resource::DeleteResponse*) override {}
};

// Required attributes at every depth a configuration can write them null.
class Nest : public resource::Resource {
 public:
  void Metadata(const common::Context&, const resource::MetadataRequest& req,
                resource::MetadataResponse* resp) override {
    resp->TypeName = req.ProviderTypeName + "_nest";
  }
  void Schema(const common::Context&, const resource::SchemaRequest&, resource::SchemaResponse* resp) override {
    // Returns a fresh attribute map on each call, so every nested object below owns its copy of
    // the same required `key`.
    auto key = [] { return schema::Attributes{{"key", schema::StringAttribute{.Required = true}}}; };
    // Covers a required attribute at the top level, inside single, list, set and map nesting, and
    // inside both block forms. The containers are optional, so a missing `key` matters only where
    // its container is written.
    resp->Schema = schema::Schema{
        .Attributes = {{"name", schema::StringAttribute{.Required = true}},
                       {"single", schema::SingleNestedAttribute{.Optional = true, .Attributes = key()}},
                       {"list", schema::ListNestedAttribute{.Optional = true, .NestedObject = {.Attributes = key()}}},
                       {"set", schema::SetNestedAttribute{.Optional = true, .NestedObject = {.Attributes = key()}}},
                       {"map", schema::MapNestedAttribute{.Optional = true, .NestedObject = {.Attributes = key()}}}},
        .Blocks = {{"block", schema::ListNestedBlock{.NestedObject = {.Attributes = key()}}},
                   {"one", schema::SingleNestedBlock{.Attributes = key()}}}};
  }
  void Create(const common::Context&, const resource::CreateRequest&, resource::CreateResponse*) override {}
  void Read(const common::Context&, const resource::ReadRequest&, resource::ReadResponse*) override {}
  void Update(const common::Context&, const resource::UpdateRequest&, resource::UpdateResponse*) override {}
  void Delete(const common::Context&, const resource::DeleteRequest&, resource::DeleteResponse*) override {}
};

// A data source that derives its output from its configuration alone; it uses neither provider
// data nor the World.
class Echo : public datasource::DataSource {
 public:
  void Metadata(const common::Context&, const datasource::MetadataRequest& req,
                datasource::MetadataResponse* resp) override {
    resp->TypeName = req.ProviderTypeName + "_echo";
  }
  void Schema(const common::Context&, const datasource::SchemaRequest&, datasource::SchemaResponse* resp) override {
    resp->Schema = schema::Schema{.Attributes = {
                                      {"input", schema::StringAttribute{.Required = true}},
                                      {"output", schema::StringAttribute{.Computed = true}},
                                  }};
  }
  void Read(const common::Context& ctx, const datasource::ReadRequest& req, datasource::ReadResponse* resp) override {
    types::String in;
    resp->Diagnostics.Append(req.Config.GetAttribute(ctx, path::Root("input"), &in));
    // An input of "hi" gives "hi!". The value passed is a std::string, while the call below passes
    // a character array, so both source types go through SetAttribute.
    resp->Diagnostics.Append(resp->State.SetAttribute(ctx, path::Root("output"), in.ValueString() + "!"));
    // Overwrites the output just written: the input "literal" ends as "lit", not "literal!".
    if (in.ValueString() == "literal")
      resp->Diagnostics.Append(resp->State.SetAttribute(ctx, path::Root("output"), "lit"));
  }
};

class Provider : public provider::Provider {
 public:
  void Metadata(const common::Context&, const provider::MetadataRequest&, provider::MetadataResponse* resp) override {
    // This name becomes the prefix of each resource and data source type, as in "tst_echo".
    resp->TypeName = "tst";
    resp->Version = "1.2.3";
  }
  void Schema(const common::Context&, const provider::SchemaRequest&, provider::SchemaResponse* resp) override {
    // The block may appear at most once, which is why Configure looks only at the first element.
    resp->Schema = schema::Schema{
        .Blocks = {
            {"endpoint", schema::ListNestedBlock{
                             .MarkdownDescription = "Endpoint block.",
                             .NestedObject = {.Attributes = {{"url", schema::StringAttribute{.Optional = true}}}},
                             .Validators = {listvalidator::SizeAtMost(1)}}}}};
  }
  void Configure(const common::Context& ctx, const provider::ConfigureRequest& req,
                 provider::ConfigureResponse* resp) override {
    // Local to this method because only the `endpoint` block is read, by path, and no model of the
    // whole provider configuration is needed.
    struct endpointModel {
      types::String Url;
      TFSDK_MODEL(endpointModel, TFSDK_FIELD(Url, "url"));
    };
    std::vector<endpointModel> eps;
    resp->Diagnostics.Append(req.Config.GetAttribute(ctx, path::Root("endpoint"), &eps));
    // Without a block the client string is "default"; with one block whose url is "u" it is "u".
    // The empty check must come first, as eps[0] does not exist otherwise.
    auto client = std::make_shared<std::string>(eps.empty() ? "default" : eps[0].Url.ValueString());
    // Stored as std::shared_ptr<std::string>, the exact type Thing::Configure casts to. Changing
    // the type here without changing it there makes Thing report unexpected provider data.
    resp->ResourceData = client;
    resp->DataSourceData = client;
  }
  std::vector<datasource::Factory> DataSources(const common::Context&) override {
    return {[] { return std::make_shared<Echo>(); }};
  }
  // Each factory call makes a new object, so members such as client_ do not carry over between
  // instances. What must outlast one instance belongs in state, private data or the World.
  std::vector<resource::Factory> Resources(const common::Context&) override {
    return {[] { return std::make_shared<Thing>(); }, [] { return std::make_shared<Order>(); },
            [] { return std::make_shared<Sticky>(); }, [] { return std::make_shared<Pair>(); },
            [] { return std::make_shared<Nest>(); }};
  }
};

}  // namespace

// Each call returns a separate provider, but all of them act on the same TheWorld().
std::shared_ptr<provider::Provider> New() { return std::make_shared<Provider>(); }

}  // namespace framework::testprovider
