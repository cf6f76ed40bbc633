// The framework driven through its protocol-6 server, with values built and read with tftypes.
#include <gtest/gtest.h>

#include <chrono>

#include "libs/framework/tests/testprovider.h"
#include "libs/tfplugin/tfprotov6/convert.h"

namespace {

using namespace framework;  // NOLINT
namespace tft = tfplugin::tftypes;
namespace pb = ::tfplugin6;
using V = tft::Value;

// ------------------------------------------------------------------------------------- helpers

tft::Type BlockType(const pb::Schema::Block& b);

// Rebuilds the wire type from the schema the server sent, so values are encoded and decoded
// against what was announced. A plain attribute carries its type as JSON. A nested one recurses
// over its members to form an object type, which the nesting mode then wraps: rules, with SET
// nesting, becomes a set of objects.
tft::Type AttrType(const pb::Schema::Attribute& a) {
  if (!a.has_nested_type()) return *tft::Type::FromJSON(a.type());
  std::map<std::string, tft::Type> m;
  for (const auto& na : a.nested_type().attributes()) m.emplace(na.name(), AttrType(na));
  auto obj = tft::Type::Object(m);
  switch (a.nested_type().nesting()) {
    case pb::Schema::Object::LIST:
      return tft::Type::List(obj);
    case pb::Schema::Object::SET:
      return tft::Type::Set(obj);
    case pb::Schema::Object::MAP:
      return tft::Type::Map(obj);
    // Single nesting ends up here and stays a bare object.
    default:
      return obj;
  }
}

// Attributes and nested blocks become members of one object type, blocks under their type name.
// LIST and SET blocks are wrapped as collections; other nesting modes keep the bare object type,
// which suits a single block such as "one" in tst_nest.
tft::Type BlockType(const pb::Schema::Block& b) {
  std::map<std::string, tft::Type> m;
  for (const auto& a : b.attributes()) m.emplace(a.name(), AttrType(a));
  for (const auto& nb : b.block_types()) {
    auto t = BlockType(nb.block());
    m.emplace(nb.type_name(), nb.nesting() == pb::Schema::NestedBlock::LIST  ? tft::Type::List(t)
                              : nb.nesting() == pb::Schema::NestedBlock::SET ? tft::Type::Set(t)
                                                                             : t);
  }
  return tft::Type::Object(m);
}

// Values travel as msgpack in these tests, and the answers are decoded from the msgpack field too.
pb::DynamicValue DV(const V& v) {
  pb::DynamicValue d;
  d.set_msgpack(tft::EncodeMsgpack(v));
  return d;
}

// A diagnostic reduced to plain values that can be compared and printed. The severity is the
// protocol's enum number, 1 for an error and 2 for a warning.
struct Diag {
  int severity;
  std::string summary, detail, path;
};
// Accepts any response message that has a diagnostics list and keeps its order, which several
// tests compare. A path that cannot be converted becomes "?", so it shows up as a mismatch in the
// test instead of a failed dereference.
template <class R>
std::vector<Diag> Diags(const R& resp) {
  std::vector<Diag> out;
  for (const auto& d : resp.diagnostics()) {
    auto p = tfplugin::tfprotov6::FromProto(d.attribute());
    out.push_back({d.severity(), d.summary(), d.detail(), p.ok() ? p->String() : "?"});
  }
  return out;
}
// Meant to be streamed into an assertion, so that a failure shows what the server complained
// about, one diagnostic per line.
template <class R>
std::string DiagText(const R& resp) {
  std::string s;
  for (const auto& d : Diags(resp))
    s += std::to_string(d.severity) + " " + d.summary + ": " + d.detail + " @" + d.path + "\n";
  return s;
}

// What Terraform proposes: the configuration, with computed attributes it leaves null taken from the prior state.
V Proposed(const pb::Schema::Block& b, const V& prior, const V& config);

// The prior is null on a create and also when the state holds null for this attribute. Either way
// a typed null is proposed, not an unknown, so marking computed values unknown is left to the
// server being tested.
V ProposedAttr(const pb::Schema::Attribute& a, const V& prior, const V& config) {
  if (a.computed() && config.IsNull()) return prior.IsNull() ? V::Null(config.Type()) : prior;
  return config;
}

// Edits a copy of the configuration's attributes in three steps: each attribute as a whole, then
// the members of set-nested attributes, then list blocks by recursion. Members inside attributes
// with another nesting, and blocks that are not lists, keep what the configuration gave them.
V Proposed(const pb::Schema::Block& b, const V& prior, const V& config) {
  // A destroy has a null configuration, and an unknown object has no members to merge; both are
  // proposed as they are.
  if (config.IsNull() || !config.IsKnown()) return config;
  auto attrs = config.Attributes().ToMap();
  for (const auto& a : b.attributes()) {
    // With no prior object there is nothing to look up, so each attribute gets a null prior of its
    // own type.
    auto pv = prior.IsNull() ? V::Null(attrs[a.name()].Type()) : *prior.GetAttr(a.name());
    attrs[a.name()] = ProposedAttr(a, pv, attrs[a.name()]);
    if (a.has_nested_type() && a.nested_type().nesting() == pb::Schema::Object::SET && !attrs[a.name()].IsNull() &&
        !pv.IsNull()) {
      // Take computed members from the prior element with the same non-computed members.
      std::vector<V> elems;
      // Set elements have neither index nor key to pair them by. With a prior element {name a, uid
      // u-a}, a configured {name a, uid null} is proposed as {a, u-a}, while a new name c matches
      // nothing and keeps its null uid.
      for (const auto& ce : attrs[a.name()].Elements()) {
        V merged = ce;
        for (const auto& pe : pv.Elements()) {
          // Members that are both optional and computed are left out of this comparison too, since
          // computed() is true for them.
          bool same = true;
          for (const auto& na : a.nested_type().attributes())
            if (!na.computed() && *pe.GetAttr(na.name()) != *ce.GetAttr(na.name())) same = false;
          if (!same) continue;
          auto m = ce.Attributes().ToMap();
          for (const auto& na : a.nested_type().attributes())
            if (na.computed() && ce.GetAttr(na.name())->IsNull()) m[na.name()] = *pe.GetAttr(na.name());
          // Each match starts again from the configured element, so if several prior elements
          // match, the last one decides.
          merged = V::Object(ce.Type(), m);
        }
        elems.push_back(merged);
      }
      attrs[a.name()] = V::Set(attrs[a.name()].Type().ElementType(), elems);
    }
  }
  for (const auto& nb : b.block_types()) {
    // A reference into the map: assigning to cv below replaces the block inside attrs.
    auto& cv = attrs[nb.type_name()];
    auto pv = prior.IsNull() ? V::Null(cv.Type()) : *prior.GetAttr(nb.type_name());
    if (nb.nesting() == pb::Schema::NestedBlock::LIST && !cv.IsNull()) {
      std::vector<V> elems;
      for (size_t i = 0; i < cv.Elements().size(); ++i) {
        // List blocks are paired by index. With one prior element and two configured ones, index 1
        // gets a null prior and is proposed like a new block.
        V pe = !pv.IsNull() && i < pv.Elements().size() ? pv.Elements()[i] : V::Null(cv.Type().ElementType());
        elems.push_back(Proposed(nb.block(), pe, cv.Elements()[i]));
      }
      cv = V::List(cv.Type().ElementType(), elems);
    }
  }
  return V::Object(config.Type(), attrs);
}

// Terraform's checks of a planned value against configuration and prior state.
void CheckPlan(const pb::Schema::Block& b, const V& prior, const V& config, const V& planned, const std::string& at,
               std::vector<std::string>* errs) {
  // A destroy or an unknown object leaves no attributes to compare. From here on problems are
  // collected in errs rather than asserted, so one failing plan shows its mismatches together,
  // each prefixed with where it was found.
  if (planned.IsNull() || !planned.IsKnown() || config.IsNull()) return;
  for (const auto& a : b.attributes()) {
    V c = *config.GetAttr(a.name()), p = *planned.GetAttr(a.name());
    V pr = prior.IsNull() ? V::Null(p.Type()) : *prior.GetAttr(a.name());
    std::string where = at + a.name();
    // The exits below run from the plainest reason to the most lenient, and what passes none of
    // them is an error.
    if (p == c) continue;
    // A plan may keep the prior value against a different configuration, as it does for JSON text
    // that was merely respelled. The configuration must be set for this: dropping an optional
    // attribute and still planning its old value falls through to the error below.
    if (p == pr && !pr.IsNull() && !c.IsNull()) continue;
    // The configuration has no say over an attribute that is computed and not optional, so
    // whatever is planned is accepted.
    if (a.computed() && !a.optional()) continue;
    // An optional and computed attribute that was left out may be filled by the provider, for
    // example size with its default of 3.
    if (c.IsNull() && a.computed()) continue;
    // Computed attributes have left the loop body by now, so a value here was planned for
    // something the user left out and the provider may not fill.
    if (c.IsNull() && !p.IsNull()) {
      errs->push_back(where + ": planned value for a non-computed attribute");
      continue;
    }
    if (a.has_nested_type() && c.IsKnown()) {
      // Nested attributes are checked member by member; here only their shape.
      if (p.IsNull() || !p.IsKnown() || p.Length() != c.Length())
        errs->push_back(where + ": nested count differs from config");
      continue;
    }
    errs->push_back(where + ": planned " + p.DebugString() + " does not match config " + c.DebugString() +
                    " nor prior " + pr.DebugString());
  }
  for (const auto& nb : b.block_types()) {
    V c = *config.GetAttr(nb.type_name()), p = *planned.GetAttr(nb.type_name());
    std::string where = at + nb.type_name();
    // An absent collection block is sent as an empty collection, so null is wrong here, and the
    // number of blocks must be known while planning.
    if (p.IsNull()) errs->push_back(where + ": block planned null");
    if (p.IsUnknown()) errs->push_back(where + ": block planned unknown");
    if (p.IsNull() || p.IsUnknown() || c.IsNull()) continue;
    if (p.Length() != c.Length()) errs->push_back(where + ": block count differs from config");
    // Only list blocks are descended into, because their elements can be paired by index. Errors
    // from inside then carry a prefix such as "conn[0].".
    if (nb.nesting() != pb::Schema::NestedBlock::LIST) continue;
    V pr = prior.IsNull() ? V::Null(p.Type()) : *prior.GetAttr(nb.type_name());
    // The loop is bounded by both lengths because a differing count was recorded above without
    // returning.
    for (size_t i = 0; i < p.Elements().size() && i < c.Elements().size(); ++i) {
      if (!p.Elements()[i].IsKnown()) errs->push_back(where + ": element unknown");
      V pe = !pr.IsNull() && i < pr.Elements().size() ? pr.Elements()[i] : V::Null(p.Type().ElementType());
      CheckPlan(nb.block(), pe, c.Elements()[i], p.Elements()[i], where + "[" + std::to_string(i) + "].", errs);
    }
  }
}

// Terraform's checks of an applied value against the plan.
void CheckApply(const V& planned, const V& applied, std::vector<std::string>* errs) {
  // Unknown values are placeholders for planning time; an apply has to settle them.
  if (!applied.IsWhollyKnown()) errs->push_back("applied value has unknowns");
  // Visits the planned value and looks up the same path in the applied one. The callback returns
  // false where nothing further down can be compared.
  tft::Walk(planned, [&](const tft::AttributePath& p, const V& v) {
    auto a = tft::ApplyPath(applied, p);
    // Reported for instance when a planned list element has no counterpart in the result. There is
    // no applied value to hold the children against, so the visit ends here.
    if (!a.ok()) {
      errs->push_back(p.String() + ": missing after apply");
      return false;
    }
    // A null in the plan is a firm statement, unlike an unknown, so the apply may not fill it.
    if (v.IsNull() && !a->IsNull()) errs->push_back(p.String() + ": null became " + a->DebugString());
    // A set element is addressed by its own value, and filling in an unknown changes that value,
    // so planned elements cannot be found again in the result. Only the size is compared.
    // Shrinking is accepted, since two elements may turn out equal once their unknowns are
    // settled.
    if (v.Type().IsSet()) {
      if (a->Length() > v.Length()) errs->push_back(p.String() + ": set grew");
      return false;
    }
    // Objects, lists and maps are passed over because their members are visited on their own. A
    // leaf the plan knew must come back unchanged, while an unknown leaf may become anything.
    if (v.IsWhollyKnown() && !v.Type().IsObject() && !v.Type().IsList() && !v.Type().IsMap() && v != *a) {
      errs->push_back(p.String() + ": planned " + v.DebugString() + " became " + a->DebugString());
    }
    return true;
  });
}

// Gives each test its own server and the schema read from it. Tests then go round as Terraform
// does: Plan turns a configuration into a Planned, Apply takes its state and private bytes, and
// the resulting state and private bytes, perhaps refreshed by Read, are the prior side of the next
// Plan. The switches that make the test provider misbehave are global, reached through TheWorld().
class FrameworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // TheWorld() outlives a single test, so switches that an earlier test turned on are cleared
    // before the new server is used.
    testprovider::TheWorld().gone = false;
    testprovider::TheWorld().createLeavesNull = false;
    testprovider::TheWorld().createFailsMade = false;
    testprovider::TheWorld().readThrows = 0;
    server = providerserver::NewProtocol6(testprovider::New())();
    pb::GetProviderSchema::Response s;
    // The helpers take their types from this schema. A failed ASSERT in SetUp also keeps the test
    // body from running.
    ASSERT_TRUE(server->GetProviderSchema(ctx, {}, &s).ok());
    schemas = s;
    // Config, Apply and Read encode or decode with this type, which ties them to tst_thing; Plan
    // and Validate take the resource type as a parameter.
    thing = BlockType(s.resource_schemas().at("tst_thing").block());
  }
  const pb::Schema::Block& ThingBlock() const { return schemas.resource_schemas().at("tst_thing").block(); }

  // Adds an empty conn list when the caller gives none, as a block that was not written arrives
  // empty rather than null. Other attributes can simply be left out and are then null.
  V Config(std::map<std::string, V> attrs) {
    if (!attrs.count("conn")) attrs["conn"] = V::List(thing.AttributeType("conn")->ElementType(), {});
    return V::Object(thing, attrs);
  }
  V Conn(std::map<std::string, V> attrs) { return V::Object(thing.AttributeType("conn")->ElementType(), attrs); }

  // The plan response in the form tests need. The replace list holds paths as text, such as
  // "name", priv is handed on to Apply unread, and resp keeps the original message for its
  // diagnostics.
  struct Planned {
    V state;
    std::string priv;
    std::vector<std::string> replace;
    pb::PlanResourceChange::Response resp;
  };
  // Sends one plan request with the proposed state worked out by Proposed. A null prior makes it a
  // create and a null config a destroy. With check on, the answer is held against Terraform's
  // rules and the same request is sent a second time, so planning must not depend on state that
  // the first call changed.
  Planned Plan(const std::string& type, const V& prior, const V& config, const std::string& priv = "",
               bool check = true) {
    pb::PlanResourceChange::Request req;
    req.set_type_name(type);
    *req.mutable_prior_state() = DV(prior);
    *req.mutable_config() = DV(config);
    *req.mutable_proposed_new_state() = DV(config.IsNull() ? config : Proposed(ThingBlockFor(type), prior, config));
    req.set_prior_private(priv);
    Planned out;
    EXPECT_TRUE(server->PlanResourceChange(ctx, req, &out.resp).ok());
    tft::Type t = TypeFor(type);
    out.state = *tft::DecodeMsgpack(out.resp.planned_state().msgpack(), t);
    out.priv = out.resp.planned_private();
    for (const auto& p : out.resp.requires_replace())
      out.replace.push_back(tfplugin::tfprotov6::FromProto(p)->String());
    if (check) {
      std::vector<std::string> errs;
      CheckPlan(ThingBlockFor(type), prior, config, out.state, "", &errs);
      // A replace path must exist on at least one side: a value being dropped may be found only in
      // the prior state, a newly added one only in the plan.
      for (const auto& p : out.resp.requires_replace()) {
        auto rp = tfplugin::tfprotov6::FromProto(p);
        if (!tft::ApplyPath(prior, *rp).ok() && !tft::ApplyPath(out.state, *rp).ok())
          errs.push_back("replace path missing");
      }
      EXPECT_TRUE(errs.empty()) << ::testing::PrintToString(errs);
      // Planning again from the same inputs gives the same answer.
      pb::PlanResourceChange::Response again;
      EXPECT_TRUE(server->PlanResourceChange(ctx, req, &again).ok());
      // Encoded bytes are compared, not decoded values, so the encoding has to be repeatable as
      // well.
      EXPECT_EQ(again.planned_state().msgpack(), out.resp.planned_state().msgpack());
    }
    return out;
  }
  const pb::Schema::Block& ThingBlockFor(const std::string& type) const {
    return schemas.resource_schemas().at(type).block();
  }
  tft::Type TypeFor(const std::string& type) const { return BlockType(ThingBlockFor(type)); }

  // The decoded result of an apply. Its state and priv are what a later Plan or Read takes as the
  // prior side.
  struct Applied {
    V state;
    std::string priv;
    pb::ApplyResourceChange::Response resp;
  };
  // Returns the plan's state and private bytes to the server together with the same prior state
  // and configuration. A null planned state makes this a delete, whose null result is not compared
  // with the plan.
  Applied Apply(const V& prior, const Planned& plan, const V& config) {
    pb::ApplyResourceChange::Request req;
    req.set_type_name("tst_thing");
    *req.mutable_prior_state() = DV(prior);
    *req.mutable_planned_state() = DV(plan.state);
    *req.mutable_config() = DV(config);
    req.set_planned_private(plan.priv);
    Applied out;
    EXPECT_TRUE(server->ApplyResourceChange(ctx, req, &out.resp).ok());
    out.state = *tft::DecodeMsgpack(out.resp.new_state().msgpack(), thing);
    out.priv = out.resp.private_();
    // Terraform checks a result against its plan only when the apply succeeded.
    if (!out.state.IsNull() && !tfplugin::tfprotov6::HasError(out.resp.diagnostics())) {
      std::vector<std::string> errs;
      CheckApply(plan.state, out.state, &errs);
      EXPECT_TRUE(errs.empty()) << ::testing::PrintToString(errs);
    }
    return out;
  }
  // Refreshes a tst_thing state. Callers take the new private bytes from the returned response,
  // since a read may change them.
  std::pair<V, pb::ReadResource::Response> Read(const V& state, const std::string& priv) {
    pb::ReadResource::Request req;
    req.set_type_name("tst_thing");
    *req.mutable_current_state() = DV(state);
    // The trailing underscore comes from protobuf, because the field is called private and that is
    // a C++ keyword.
    req.set_private_(priv);
    pb::ReadResource::Response resp;
    EXPECT_TRUE(server->ReadResource(ctx, req, &resp).ok());
    return {*tft::DecodeMsgpack(resp.new_state().msgpack(), thing), resp};
  }
  // Expects only that the call itself succeeds. An invalid configuration is still answered with an
  // OK status, and the caller inspects the diagnostics.
  pb::ValidateResourceConfig::Response Validate(const std::string& type, const V& config) {
    pb::ValidateResourceConfig::Request req;
    req.set_type_name(type);
    *req.mutable_config() = DV(config);
    pb::ValidateResourceConfig::Response resp;
    EXPECT_TRUE(server->ValidateResourceConfig(ctx, req, &resp).ok());
    return resp;
  }
  // For names the object's type is known to have, as the lookup result is dereferenced directly.
  V Attr(const V& obj, const std::string& name) { return *obj.GetAttr(name); }

  common::Context ctx = common::Context::Background();
  std::shared_ptr<tfplugin::tfprotov6::ProviderServer> server;
  pb::GetProviderSchema::Response schemas;
  tft::Type thing;
};

V S(const std::string& s) { return V::String(s); }
V N(int64_t n) { return V::Number(tft::Number(n)); }

// ---------------------------------------------------------------------------------------- tests

TEST_F(FrameworkTest, SchemaAndMetadata) {
  // With this capability announced Terraform also asks for a plan before a delete, which the
  // destroy case in RequiresReplaceAndModifierOrder goes through.
  EXPECT_TRUE(schemas.server_capabilities().plan_destroy());
  EXPECT_TRUE(schemas.server_capabilities().get_provider_schema_optional());
  EXPECT_EQ(schemas.provider().block().block_types(0).type_name(), "endpoint");
  const auto& s = schemas.resource_schemas().at("tst_thing");
  EXPECT_EQ(s.version(), 1);
  EXPECT_EQ(s.block().description(), "A thing.");
  EXPECT_EQ(s.block().description_kind(), pb::MARKDOWN);
  // The pointers refer into the schema response kept by the fixture, so they stay valid for the
  // whole test.
  std::map<std::string, const pb::Schema::Attribute*> attrs;
  for (const auto& a : s.block().attributes()) attrs[a.name()] = &a;
  EXPECT_TRUE(attrs["id"]->computed() && !attrs["id"]->optional());
  EXPECT_TRUE(attrs["name"]->required());
  EXPECT_EQ(attrs["name"]->description(), "Name of the thing.");
  EXPECT_EQ(attrs["name"]->description_kind(), pb::PLAIN);
  EXPECT_TRUE(attrs["password"]->sensitive());
  // Types travel as JSON text, so the expected string has to match it byte for byte.
  EXPECT_EQ(attrs["tags"]->type(), "[\"list\",\"string\"]");
  // The framework checks doc as JSON, yet on the wire it is an ordinary string, and Terraform
  // knows nothing of the special type.
  EXPECT_EQ(attrs["doc"]->type(), "\"string\"");
  EXPECT_EQ(attrs["rules"]->nested_type().nesting(), pb::Schema::Object::SET);
  ASSERT_EQ(s.block().block_types_size(), 1);
  EXPECT_EQ(s.block().block_types(0).nesting(), pb::Schema::NestedBlock::LIST);
  EXPECT_TRUE(s.block().block_types(0).block().deprecated());

  pb::GetMetadata::Response m;
  ASSERT_TRUE(server->GetMetadata(ctx, {}, &m).ok());
  std::vector<std::string> names;
  for (const auto& r : m.resources()) names.push_back(r.type_name());
  // The match is exact and the names are in alphabetical order, so a resource added to the test
  // provider has to be entered here in its place.
  EXPECT_EQ(names, (std::vector<std::string>{"tst_nest", "tst_order", "tst_pair", "tst_sticky", "tst_thing"}));
  EXPECT_EQ(m.data_sources(0).type_name(), "tst_echo");
}

// Each case lists the complete set of diagnostics in order, so a surplus or reordered message
// fails just like a wrong one. An empty list means the configuration must pass without even a
// warning.
TEST_F(FrameworkTest, ValidatorsReportTheirMessages) {
  // One level deeper than the limit of 512, and otherwise well-formed JSON, so depth alone is the
  // reason for refusal. The message quotes the first 300 of its 513 + 513 = 1026 bytes.
  const std::string deep = std::string(513, '[') + std::string(513, ']');
  // One brace and 1000 letters make 1001 bytes. The 300 quoted ones are therefore the brace and
  // 299 letters.
  const std::string long_bad = "{" + std::string(1000, 'x');
  struct Case {
    std::map<std::string, V> attrs;
    std::vector<std::string> want;  // "summary|detail|path"
  };
  const std::vector<Case> cases = {
      {{{"name", S("ok")}}, {}},
      {{{"name", S("")}},
       {"Invalid Attribute Value Length|Attribute name string length must be between 1 and 10, got: 0|name",
        "Invalid Attribute Value Match|Attribute name must be lower case letters, got: \"\"|name"}},
      {{{"name", S("Abc")}},
       {"Invalid Attribute Value Match|Attribute name must be lower case letters, got: \"Abc\"|name"}},
      {{{"name", S("a")}, {"size", N(12)}},
       {"Invalid Attribute Value|Attribute size value must be between 1 and 9, got: 12|size"}},
      {{{"name", S("a")}, {"mode", S("warp")}},
       {"Invalid Attribute Value Match|Attribute mode value must be one of: [\"fast\" \"slow\"], got: \"warp\"|mode"}},
      {{{"name", S("a")}, {"tags", V::List(tft::Type::String(), {S("x"), S("y"), S("z")})}},
       {"Invalid Attribute Value|Attribute tags list must contain at most 2 elements, got: 3|tags"}},
      {{{"name", S("a")}, {"username", S("u")}},
       {"Invalid Attribute Combination|Attribute \"password\" must be specified when \"username\" is "
        "specified|username"}},
      {{{"name", S("a")}, {"api_key", S("k")}, {"password", S("p")}},
       {"Invalid Attribute Combination|Attribute \"password\" cannot be specified when \"api_key\" is "
        "specified|api_key"}},
      {{{"name", S("a")}, {"doc", S("{nope")}},
       {"Invalid JSON String Value|A string value was provided that is not valid JSON string format (RFC "
        "7159).\n\nGiven "
        "Value: {nope\n|doc"}},
      // Too deep to walk safely; long values are quoted in part.
      {{{"name", S("a")}, {"doc", S(deep)}},
       {"Invalid JSON String Value|A string value was provided that is JSON nested deeper than 512 levels.\n\nGiven "
        "Value: " +
        std::string(300, '[') + "... (1026 bytes in all)\n|doc"}},
      {{{"name", S("a")}, {"doc", S(long_bad)}},
       {"Invalid JSON String Value|A string value was provided that is not valid JSON string format (RFC "
        "7159).\n\nGiven "
        "Value: {" +
        std::string(299, 'x') + "... (1001 bytes in all)\n|doc"}},
      // An Int64 attribute given a number it cannot hold: no validator sees it as 0.
      {{{"name", S("a")}, {"size", V::Number(tft::Number::Parse("2.5").value())}},
       {"Value Conversion Error|The configuration holds a value this attribute's type (types.Int64Type) cannot hold: "
        "Value 2.5 is not an integer.|size"}},
      {{{"name", V::Unknown(tft::Type::String())}, {"size", V::Unknown(tft::Type::Number())}}, {}},
  };
  for (const auto& c : cases) {
    auto resp = Validate("tst_thing", Config(c.attrs));
    std::vector<std::string> got;
    for (const auto& d : Diags(resp)) got.push_back(d.summary + "|" + d.detail + "|" + d.path);
    EXPECT_EQ(got, c.want) << DiagText(resp);
  }

  // Blocks: the size validator and the deprecation warning (once per block).
  auto two =
      Config({{"name", S("a")},
              {"conn", V::List(thing.AttributeType("conn")->ElementType(), {Conn({}), Conn({{"endpoint", S("e")}})})}});
  // Both elements sit in one conn list, which is why a single warning is expected. It comes ahead
  // of the size error, and the indexes below depend on that order.
  auto diags = Diags(Validate("tst_thing", two));
  ASSERT_EQ(diags.size(), 2u);
  EXPECT_EQ(diags[0].severity, 2);
  EXPECT_EQ(diags[0].summary, "Block Deprecated");
  EXPECT_EQ(diags[0].detail, "Use the provider block.");
  EXPECT_EQ(diags[1].detail, "Attribute conn list must contain at most 1 elements, got: 2");

  // Config validators.
  tft::Type pair = TypeFor("tst_pair");
  // The rule can be broken in two ways with different summaries: with neither a nor b it reports
  // missing configuration, with both an invalid combination.
  auto none = Diags(Validate("tst_pair", V::Object(pair, {})));
  ASSERT_EQ(none.size(), 1u);
  EXPECT_EQ(none[0].summary, "Missing Attribute Configuration");
  EXPECT_EQ(none[0].detail, "Exactly one of these attributes must be configured: [a,b]");
  auto both = Diags(Validate("tst_pair", V::Object(pair, {{"a", S("1")}, {"b", S("2")}})));
  ASSERT_EQ(both.size(), 1u);
  EXPECT_EQ(both[0].summary, "Invalid Attribute Combination");
  EXPECT_TRUE(Diags(Validate("tst_pair", V::Object(pair, {{"a", S("1")}}))).empty());
}

// Puts a null into the required key at each kind of nesting and expects the error to name the full
// path to it. An unknown value passes because it may still turn out to be set, and a null or
// unknown parent has no members that could be demanded.
TEST_F(FrameworkTest, RequiredAttributesWrittenNullAreRefused) {
  const tft::Type t = TypeFor("tst_nest");
  const tft::Type elem = *t.AttributeType("single");  // every nested object is {key}
  auto obj = [&](const V& key) { return V::Object(elem, {{"key", key}}); };
  const V null_key = obj(V::Null(tft::Type::String())), key = obj(S("k"));
  auto list = [&](std::vector<V> e) { return V::List(elem, std::move(e)); };
  struct Case {
    const char* name;
    std::map<std::string, V> attrs;
    std::vector<std::string> want;  // the paths the errors name
  };
  // The message is split around the attribute's path, so that the loop below can cut the path out
  // and compare it alone.
  const std::string head = "Must set a configuration value for the ",
                    tail =
                        " attribute as the provider has marked it as required.\n\nRefer to the provider documentation "
                        "or contact the provider developers for additional information about configurable attributes "
                        "that are required.";
  const std::vector<Case> cases = {
      {"all written", {{"single", key}, {"list", list({key})}, {"block", list({key})}, {"one", key}}, {}},
      {"top level", {{"name", V::Null(tft::Type::String())}}, {"name"}},
      {"unknown is not null",
       {{"name", V::Unknown(tft::Type::String())}, {"single", obj(V::Unknown(tft::Type::String()))}},
       {}},
      {"single nested", {{"single", null_key}}, {"single.key"}},
      {"list nested", {{"list", list({key, null_key})}}, {"list[1].key"}},
      {"set nested", {{"set", V::Set(elem, {null_key})}}, {"set[...].key"}},
      {"map nested", {{"map", V::Map(elem, {{"x", null_key}, {"y", key}})}}, {"map[\"x\"].key"}},
      {"list block", {{"block", list({key, null_key})}}, {"block[1].key"}},
      {"single block", {{"one", null_key}}, {"one.key"}},
      {"null parents",
       {{"single", V::Null(elem)}, {"list", V::Null(tft::Type::List(elem))}, {"one", V::Null(elem)}},
       {}},
      {"unknown parents", {{"single", V::Unknown(elem)}, {"list", V::Unknown(tft::Type::List(elem))}}, {}},
      {"one error each",
       {{"name", V::Null(tft::Type::String())}, {"single", null_key}, {"block", list({null_key})}},
       {"name", "single.key", "block[0].key"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto attrs = c.attrs;
    // emplace adds a value only where the case has none, so a case that sets name to null on
    // purpose keeps its null.
    attrs.emplace("name", S("n"));
    // Like conn in the other resource, block must be a list even when nothing was written.
    attrs.emplace("block", list({}));
    auto resp = Validate("tst_nest", V::Object(t, attrs));
    std::vector<std::string> got;
    for (const auto& d : Diags(resp)) {
      EXPECT_EQ(d.summary, "Missing Configuration for Required Attribute");
      // The substring below subtracts both lengths, so head and tail have to be present before it
      // is taken; ASSERT makes sure of that.
      ASSERT_TRUE(d.detail.starts_with(head) && d.detail.ends_with(tail)) << d.detail;
      std::string named = d.detail.substr(head.size(), d.detail.size() - head.size() - tail.size());
      // The wire path stops before a set element, which it cannot name.
      EXPECT_TRUE(named.starts_with(d.path)) << named << " @" << d.path;
      got.push_back(named);
    }
    EXPECT_EQ(got, c.want) << DiagText(resp);
  }

  // Data sources are validated the same way.
  tft::Type echo = BlockType(schemas.data_source_schemas().at("tst_echo").block());
  pb::ValidateDataResourceConfig::Request req;
  req.set_type_name("tst_echo");
  *req.mutable_config() = DV(V::Object(echo, {}));
  pb::ValidateDataResourceConfig::Response resp;
  ASSERT_TRUE(server->ValidateDataResourceConfig(ctx, req, &resp).ok());
  auto diags = Diags(resp);
  // The object was built without any attributes, which leaves the required input null and should
  // give exactly this one error.
  ASSERT_EQ(diags.size(), 1u) << DiagText(resp);
  EXPECT_EQ(diags[0].path, "input");
}

// Follows one object from provider configuration through create, a plan without changes and an
// update. Each step uses the state and private bytes of the step before it.
TEST_F(FrameworkTest, CreatePlansDefaultsAndUnknownsThenApplies) {
  // The provider is configured first because the url "u1" has to reach the resource during the
  // create; lastClient is compared with it further down.
  pb::ConfigureProvider::Request creq;
  tft::Type pt = BlockType(schemas.provider().block());
  *creq.mutable_config() = DV(V::Object(
      pt, {{"endpoint", V::List(pt.AttributeType("endpoint")->ElementType(),
                                {V::Object(pt.AttributeType("endpoint")->ElementType(), {{"url", S("u1")}})})}}));
  pb::ConfigureProvider::Response cresp;
  ASSERT_TRUE(server->ConfigureProvider(ctx, creq, &cresp).ok());
  ASSERT_EQ(cresp.diagnostics_size(), 0) << DiagText(cresp);

  V config = Config({{"name", S("abc")},
                     {"conn", V::List(thing.AttributeType("conn")->ElementType(), {Conn({{"endpoint", S("e")}})})}});
  V null = V::Null(thing);
  auto plan = Plan("tst_thing", null, config);
  ASSERT_EQ(plan.resp.diagnostics_size(), 0) << DiagText(plan.resp);
  // Computed attributes without a default can be known only after the apply, so a create plans
  // them unknown.
  EXPECT_TRUE(Attr(plan.state, "id").IsUnknown());
  EXPECT_TRUE(Attr(plan.state, "revision").IsUnknown());
  EXPECT_TRUE(Attr(plan.state, "note").IsUnknown());
  EXPECT_EQ(Attr(plan.state, "size"), N(3));       // default, not unknown
  EXPECT_EQ(Attr(plan.state, "mode"), S("fast"));  // default
  EXPECT_TRUE(Attr(plan.state, "tags").IsNull());  // optional only: stays null
  // Marking also reaches computed members inside block elements, not just top-level attributes.
  EXPECT_TRUE(Attr(Attr(plan.state, "conn").Elements()[0], "kind").IsUnknown());
  EXPECT_TRUE(plan.replace.empty());  // nothing to replace on create

  auto applied = Apply(null, plan, config);
  ASSERT_EQ(applied.resp.diagnostics_size(), 0) << DiagText(applied.resp);
  // The test provider derives the id from the name, abc giving id-abc, so this also shows that the
  // planned name arrived.
  EXPECT_EQ(Attr(applied.state, "id"), S("id-abc"));
  EXPECT_EQ(Attr(Attr(applied.state, "conn").Elements()[0], "kind"), S("plain"));
  EXPECT_EQ(testprovider::TheWorld().lastClient, "u1");  // provider data reached the resource
  // Decoding yields the data together with its diagnostics. Values are stored as JSON text, which
  // is why the flag is compared with the string "true".
  auto [priv, pd] = privatestate::Data::FromBytes(applied.priv);
  EXPECT_FALSE(pd.HasError());
  EXPECT_EQ(priv.Provider.GetKey(ctx, "created").first, "true");

  // A plan without changes keeps everything as it is (no unknowns): plan == prior.
  auto again = Plan("tst_thing", applied.state, config, applied.priv);
  // Comparing the whole object also proves that revision and note were not marked unknown when
  // nothing else differed.
  EXPECT_EQ(again.state, applied.state);
  EXPECT_TRUE(again.replace.empty());

  // A change: computed values without use-state-for-unknown become unknown, the others keep state.
  V changed = Config({{"name", S("abc")},
                      {"size", N(5)},
                      {"conn", V::List(thing.AttributeType("conn")->ElementType(), {Conn({{"endpoint", S("e")}})})}});
  // The size goes from its default 3 to 5, and this one difference is enough for revision and note
  // to be marked.
  auto upd = Plan("tst_thing", applied.state, changed, applied.priv);
  EXPECT_EQ(Attr(upd.state, "id"), S("id-abc"));
  EXPECT_TRUE(Attr(upd.state, "revision").IsUnknown());
  EXPECT_TRUE(Attr(upd.state, "note").IsUnknown());
  EXPECT_EQ(Attr(Attr(upd.state, "conn").Elements()[0], "kind"), S("plain"));
  auto updated = Apply(applied.state, upd, changed);
  EXPECT_EQ(Attr(updated.state, "size"), N(5));
  // Private state passes through the update untouched.
  EXPECT_EQ(privatestate::Data::FromBytes(updated.priv).first.Provider.GetKey(ctx, "created").first, "true");
}

TEST_F(FrameworkTest, RequiresReplaceAndModifierOrder) {
  V null = V::Null(thing);
  V config = Config({{"name", S("abc")}, {"gen", S("g1")}});
  // Create plan and apply in one go; the tests below start from objects made this way.
  auto created = Apply(null, Plan("tst_thing", null, config), config);

  V renamed = Config({{"name", S("xyz")}, {"gen", S("g1")}});
  auto plan = Plan("tst_thing", created.state, renamed, created.priv);
  // Only the attribute that forces the replacement is listed, though the rename also leaves other
  // computed values open.
  EXPECT_EQ(plan.replace, (std::vector<std::string>{"name"}));

  // The conditional replacement reads private state: only after a read recorded an old version.
  V regen = Config({{"name", S("abc")}, {"gen", S("g2")}});
  // With the private bytes of the create, the step from g1 to g2 is an ordinary update.
  EXPECT_TRUE(Plan("tst_thing", created.state, regen, created.priv).replace.empty());
  auto [read, rresp] = Read(created.state, created.priv);
  // The private bytes must come from the read response. With those of the create the condition
  // would again find no old version and ask for no replacement.
  auto afterRead = Plan("tst_thing", read, regen, rresp.private_());
  EXPECT_EQ(afterRead.replace, (std::vector<std::string>{"gen"}));
  EXPECT_EQ(afterRead.priv, rresp.private_());  // prior private becomes planned private

  // Order: use-state-for-unknown then requires-replace keeps the state and replaces nothing; the
  // reverse sees the unknown first and replaces.
  tft::Type ot = TypeFor("tst_order");
  // The trigger moves from 1 to 2 so that the plan differs from the prior state. That difference
  // turns the two attributes left out of cfg unknown before their modifiers run; without it both
  // orders would behave alike.
  V prior = V::Object(ot, {{"trigger", S("1")}, {"keep_then_replace", S("x")}, {"replace_then_keep", S("y")}});
  V cfg = V::Object(ot, {{"trigger", S("2")}});
  auto order = Plan("tst_order", prior, cfg);
  EXPECT_EQ(Attr(order.state, "keep_then_replace"), S("x"));
  EXPECT_EQ(Attr(order.state, "replace_then_keep"), S("y"));
  // Both attributes end with their prior value, yet one still asks for replacement: a request once
  // made stays, even when a later modifier restores the value.
  EXPECT_EQ(order.replace, (std::vector<std::string>{"replace_then_keep"}));

  // Replacement's second plan (null prior) is a valid create plan; destroy plans null.
  auto createPlan = Plan("tst_thing", null, renamed);
  // A replacement makes a new object, so the id of the old one must not leak into this plan.
  EXPECT_TRUE(Attr(createPlan.state, "id").IsUnknown());
  // A null configuration also makes the proposed state null, which is how a destroy is requested.
  auto destroy = Plan("tst_thing", created.state, V::Null(thing), created.priv);
  EXPECT_TRUE(destroy.state.IsNull());
  auto deleted = Apply(created.state, destroy, V::Null(thing));
  EXPECT_TRUE(deleted.state.IsNull());
  // Private data goes away together with the object.
  EXPECT_TRUE(deleted.priv.empty());
}

// Computed attributes become unknown because the proposed value differs from the prior state; when
// the plan modifiers then take that difference back, the plan is the prior state again.
TEST_F(FrameworkTest, APlanThatChangesNothingIsEmpty) {
  tft::Type st = TypeFor("tst_sticky");
  V prior = V::Object(st, {{"value", S("a")}, {"other", S("o")}, {"stamp", S("s1")}});

  // The configured b is taken back to a by the resource's modifier, and other stays o. With no
  // difference left, stamp must return to s1 instead of remaining unknown.
  auto taken_back = Plan("tst_sticky", prior, V::Object(st, {{"value", S("b")}, {"other", S("o")}}));
  ASSERT_EQ(taken_back.resp.diagnostics_size(), 0) << DiagText(taken_back.resp);
  EXPECT_EQ(taken_back.state, prior);

  // Left out of the configuration, the optional+computed value is proposed as its prior value.
  auto same = Plan("tst_sticky", prior, V::Object(st, {{"other", S("o")}}));
  EXPECT_EQ(same.state, prior);

  // A change that remains keeps the marking.
  auto changed = Plan("tst_sticky", prior, V::Object(st, {{"value", S("b")}, {"other", S("p")}}));
  // The value is held at a once more, but other really moves from o to p, so stamp stays unknown
  // this time.
  EXPECT_EQ(Attr(changed.state, "value"), S("a"));
  EXPECT_EQ(Attr(changed.state, "other"), S("p"));
  EXPECT_TRUE(Attr(changed.state, "stamp").IsUnknown());
}

TEST_F(FrameworkTest, SetElementsKeepTheirComputedValues) {
  tft::Type rule = thing.AttributeType("rules")->ElementType();
  // Builds elements as a configuration would write them: the name is set and the computed uid is
  // left null.
  auto rules = [&](std::vector<std::string> names) {
    std::vector<V> e;
    for (const auto& n : names) e.push_back(V::Object(rule, {{"name", S(n)}}));
    return V::Set(rule, e);
  };
  // Creates the object with rules a and b, so that the later plan has prior elements with settled
  // uids to match against.
  V null = V::Null(thing);
  V config = Config({{"name", S("abc")}, {"rules", rules({"a", "b"})}});
  auto created = Apply(null, Plan("tst_thing", null, config), config);
  ASSERT_EQ(Attr(created.state, "rules").Length(), 2u);

  V more = Config({{"name", S("abc")}, {"rules", rules({"a", "b", "c"})}});
  auto plan = Plan("tst_thing", created.state, more, created.priv);
  // Elements are checked by name as they come, since a set promises no useful order. Only the new
  // c may have an open uid.
  int unknown = 0;
  for (const auto& e : Attr(plan.state, "rules").Elements()) {
    if (Attr(e, "uid").IsUnknown()) {
      ++unknown;
      EXPECT_EQ(Attr(e, "name"), S("c"));
    } else {
      // The test provider forms the uid from the name, so a must still carry u-a and b must carry
      // u-b. A uid attached to the wrong element would fail here.
      EXPECT_EQ(Attr(e, "uid"), S("u-" + Attr(e, "name").AsString()));
    }
  }
  EXPECT_EQ(unknown, 1);
  auto applied = Apply(created.state, plan, more);
  // The uid of c is settled by the apply, and the set must neither lose nor gain an element on the
  // way.
  EXPECT_EQ(Attr(applied.state, "rules").Length(), 3u);
}

TEST_F(FrameworkTest, ReadKeepsSemanticallyEqualTextAndRemovesGoneObjects) {
  V null = V::Null(thing);
  // The odd spacing and key order are deliberate: they make the user's spelling differ from the
  // compact text the resource reads back.
  V config = Config({{"name", S("abc")}, {"doc", S("{ \"b\": 1,  \"a\": [1, 2] }")}});
  auto created = Apply(null, Plan("tst_thing", null, config), config);
  auto [read, resp] = Read(created.state, created.priv);
  EXPECT_EQ(resp.diagnostics_size(), 0) << DiagText(resp);
  // The answer means the same as the prior text, so the prior spelling is kept and the refresh
  // reports no drift.
  EXPECT_EQ(Attr(read, "doc"), S("{ \"b\": 1,  \"a\": [1, 2] }"));  // the resource answered {"a":[1,2],"b":1}

  // A configuration that differs only in spelling plans no change.
  V respelled = Config({{"name", S("abc")}, {"doc", S("{\"a\":[1,2],\"b\":1}")}});
  auto plan = Plan("tst_thing", read, respelled, resp.private_());
  // The plan holds the prior text although the configuration is spelled differently. CheckPlan
  // permits this because a planned value may equal a non-null prior one.
  EXPECT_EQ(plan.state, read);

  // From here the resource reports its object as missing. A null state without any diagnostic is
  // how Terraform learns that the object is gone.
  testprovider::TheWorld().gone = true;
  auto [gone, gresp] = Read(created.state, created.priv);
  EXPECT_TRUE(gone.IsNull());
  EXPECT_EQ(gresp.diagnostics_size(), 0);
}

// An exception from resource code, standard or not, answers with an error diagnostic.
TEST_F(FrameworkTest, AThrowingResourceGivesAnErrorDiagnostic) {
  V config = Config({{"name", S("abc")}});
  auto created = Apply(V::Null(thing), Plan("tst_thing", V::Null(thing), config), config);
  // Kind 1 must surface the text of the exception. Kind 2 has no text to pass on, so a general
  // phrase is expected.
  for (auto [kind, detail] : {std::pair{1, "read exploded"}, std::pair{2, "unknown exception"}}) {
    testprovider::TheWorld().readThrows = kind;
    // The request is written out here because the Read helper would go on to decode a new state,
    // and only the diagnostics matter in this case.
    pb::ReadResource::Request req;
    req.set_type_name("tst_thing");
    *req.mutable_current_state() = DV(created.state);
    pb::ReadResource::Response resp;
    // The call still ends with an OK status: the exception becomes a diagnostic, not a failed RPC.
    EXPECT_TRUE(server->ReadResource(ctx, req, &resp).ok());
    auto d = Diags(resp);
    ASSERT_EQ(d.size(), 1u) << kind;
    EXPECT_EQ(d[0].summary, "Unexpected Provider Error");
    EXPECT_NE(d[0].detail.find(detail), std::string::npos) << d[0].detail;
  }
  // Later calls in this process should read normally again; the loop left the switch at 2.
  testprovider::TheWorld().readThrows = 0;
}

TEST_F(FrameworkTest, CreateWithoutStateIsAnError) {
  // Lets the create finish without setting a state. The server has to turn that into an error, as
  // Terraform would otherwise receive nothing for an object it asked to have created.
  testprovider::TheWorld().createLeavesNull = true;
  V config = Config({{"name", S("abc")}});
  auto applied = Apply(V::Null(thing), Plan("tst_thing", V::Null(thing), config), config);
  auto d = Diags(applied.resp);
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].summary, "Missing Resource State After Create");
}

// A create that fails after the object was made returns its state beside the error, for Terraform
// to record it tainted: what the plan left unknown is null there, as nothing may come back unknown.
TEST_F(FrameworkTest, FailedCreateReturnsTheMadeObjectWithoutUnknowns) {
  testprovider::TheWorld().createFailsMade = true;
  V config = Config({{"name", S("abc")}});
  auto plan = Plan("tst_thing", V::Null(thing), config);
  // A precondition: if note were already known in the plan, the null expected at the end would
  // prove nothing.
  ASSERT_TRUE(Attr(plan.state, "note").IsUnknown());
  auto applied = Apply(V::Null(thing), plan, config);
  auto d = Diags(applied.resp);
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].summary, "Made, but answered without its note");
  ASSERT_FALSE(applied.state.IsNull());
  // A regular create would give id-abc, so this id shows that the state comes from the failing
  // path.
  EXPECT_EQ(Attr(applied.state, "id"), S("id-made"));
  EXPECT_EQ(Attr(applied.state, "name"), S("abc"));
  EXPECT_TRUE(Attr(applied.state, "note").IsNull());
  bool known = true;
  // The walk covers nested values as well, where a leftover unknown would escape the checks of
  // single attributes above.
  tft::Walk(applied.state, [&](const tft::AttributePath&, const V& v) {
    known = known && v.IsKnown();
    return true;
  });
  EXPECT_TRUE(known) << applied.state.DebugString();
}

// A failed update returns the prior state with only what a step the server confirmed changed:
// the planned password, which was refused, and the unknown revision must not reach the state.
TEST_F(FrameworkTest, FailedUpdateReturnsThePriorStateAndTheConfirmedSteps) {
  // Size and password are both set and both change in the update, so one can be confirmed and the
  // other refused.
  V config = Config({{"name", S("abc")}, {"size", N(4)}, {"password", S("p1")}});
  auto created = Apply(V::Null(thing), Plan("tst_thing", V::Null(thing), config), config);
  ASSERT_EQ(created.resp.diagnostics_size(), 0) << DiagText(created.resp);
  V changed = Config({{"name", S("abc")}, {"size", N(5)}, {"password", S("p2")}});
  auto plan = Plan("tst_thing", created.state, changed);
  // Ensures that the plan really offers an unknown revision that could slip into the returned
  // state.
  ASSERT_TRUE(Attr(plan.state, "revision").IsUnknown());
  testprovider::TheWorld().updateFails = true;
  auto applied = Apply(created.state, plan, changed);
  // SetUp does not clear this switch, so it is turned off before an ASSERT below can leave the
  // test.
  testprovider::TheWorld().updateFails = false;
  auto d = Diags(applied.resp);
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].summary, "Password refused");
  // The step from 4 to 5 was confirmed before the failure, so the new size is kept while the
  // password stays at p1.
  EXPECT_EQ(Attr(applied.state, "size"), N(5));
  EXPECT_EQ(Attr(applied.state, "password"), S("p1"));
  EXPECT_EQ(Attr(applied.state, "revision"), Attr(created.state, "revision"));
  EXPECT_EQ(Attr(applied.state, "id"), Attr(created.state, "id"));
  // Unlike the failed create, nothing has to be nulled here: the prior state already holds known
  // values to fall back on.
  EXPECT_TRUE(applied.state.IsWhollyKnown()) << applied.state.DebugString();
}

TEST_F(FrameworkTest, UpgradeFromVersionZeroWithPriorSchema) {
  pb::UpgradeResourceState::Request req;
  req.set_type_name("tst_thing");
  req.set_version(0);
  // State as version 0 stored it, with doc as empty text and without most of the present
  // attributes. It is read with the schema of that version, not the current one.
  req.mutable_raw_state()->set_json(R"({"id":"id-a","name":"a","doc":"","size":4,"conn":[]})");
  pb::UpgradeResourceState::Response resp;
  ASSERT_TRUE(server->UpgradeResourceState(ctx, req, &resp).ok());
  ASSERT_EQ(resp.diagnostics_size(), 0) << DiagText(resp);
  V v = *tft::DecodeMsgpack(resp.upgraded_state().msgpack(), thing);
  // The upgrade turns the old empty text into null, and the other values are carried over
  // unchanged.
  EXPECT_TRUE(Attr(v, "doc").IsNull());
  EXPECT_EQ(Attr(v, "size"), N(4));
  EXPECT_EQ(Attr(v, "id"), S("id-a"));

  // The current version: attributes no longer in the schema are dropped.
  req.set_version(1);
  // Version 1 is the schema's own version, so no upgrade step applies, and the extra member must
  // not make the decoding fail.
  req.mutable_raw_state()->set_json(R"({"id":"id-a","name":"a","removed":true,"conn":[]})");
  pb::UpgradeResourceState::Response same;
  ASSERT_TRUE(server->UpgradeResourceState(ctx, req, &same).ok());
  EXPECT_EQ(same.diagnostics_size(), 0) << DiagText(same);
  EXPECT_EQ(Attr(*tft::DecodeMsgpack(same.upgraded_state().msgpack(), thing), "name"), S("a"));

  // The resource is at version 1 and offers no way up from 7. The answer is a diagnostic, and the
  // call itself still succeeds.
  req.set_version(7);
  pb::UpgradeResourceState::Response missing;
  ASSERT_TRUE(server->UpgradeResourceState(ctx, req, &missing).ok());
  ASSERT_EQ(missing.diagnostics_size(), 1);
  EXPECT_EQ(missing.diagnostics(0).summary(), "Unable to Upgrade Resource State");
}

TEST_F(FrameworkTest, ImportPassesTheIdentifierThrough) {
  pb::ImportResourceState::Request req;
  req.set_type_name("tst_thing");
  // The slash shows that the identifier is stored as given and not split.
  req.set_id("cluster/idx");
  pb::ImportResourceState::Response resp;
  ASSERT_TRUE(server->ImportResourceState(ctx, req, &resp).ok());
  ASSERT_EQ(resp.imported_resources_size(), 1) << DiagText(resp);
  V v = *tft::DecodeMsgpack(resp.imported_resources(0).state().msgpack(), thing);
  EXPECT_EQ(Attr(v, "id"), S("cluster/idx"));
  // An import only supplies the identifier; the other values stay open until the read that
  // follows.
  EXPECT_TRUE(Attr(v, "name").IsNull());
  // Blocks are never null on the wire, also when import starts from nothing.
  EXPECT_FALSE(Attr(v, "conn").IsNull());
  EXPECT_TRUE(Attr(v, "conn").Elements().empty());
  // Reads with the private bytes of the import answer, as Terraform does right after importing,
  // and the remaining attributes are filled in.
  auto [read, rresp] = Read(v, resp.imported_resources(0).private_());
  EXPECT_EQ(Attr(read, "name"), S("imported"));
  EXPECT_FALSE(Attr(read, "conn").IsNull());

  // The request is reused with a resource that offers no import.
  req.set_type_name("tst_order");
  pb::ImportResourceState::Response none;
  ASSERT_TRUE(server->ImportResourceState(ctx, req, &none).ok());
  EXPECT_EQ(none.diagnostics(0).summary(), "Resource Import Not Implemented");
}

TEST_F(FrameworkTest, DataSourceReadsConfigIntoState) {
  pb::ReadDataSource::Request req;
  req.set_type_name("tst_echo");
  tft::Type t = BlockType(schemas.data_source_schemas().at("tst_echo").block());
  *req.mutable_config() = DV(V::Object(t, {{"input", S("hi")}}));
  pb::ReadDataSource::Response resp;
  ASSERT_TRUE(server->ReadDataSource(ctx, req, &resp).ok());
  // The test data source appends an exclamation mark, so "hi" becomes "hi!".
  EXPECT_EQ(Attr(*tft::DecodeMsgpack(resp.state().msgpack(), t), "output"), S("hi!"));
  *req.mutable_config() = DV(V::Object(t, {{"input", S("literal")}}));
  pb::ReadDataSource::Response lit;
  ASSERT_TRUE(server->ReadDataSource(ctx, req, &lit).ok());
  // This input does not follow the appending rule, which would give "literal!".
  EXPECT_EQ(Attr(*tft::DecodeMsgpack(lit.state().msgpack(), t), "output"), S("lit"));
}

// Sends malformed input at several entry points. The calls must end with an OK status and describe
// the problem in a diagnostic, so that Terraform can show it to the user.
TEST_F(FrameworkTest, GarbageGivesDiagnostics) {
  pb::PlanResourceChange::Request req;
  req.set_type_name("tst_thing");
  // These bytes are not valid msgpack, so the request fails while its configuration is converted,
  // before any planning.
  req.mutable_config()->set_msgpack("\xc1\xff garbage");
  pb::PlanResourceChange::Response resp;
  ASSERT_TRUE(server->PlanResourceChange(ctx, req, &resp).ok());
  ASSERT_GE(resp.diagnostics_size(), 1);
  EXPECT_EQ(resp.diagnostics(0).summary(), "Unable to Convert Configuration");

  pb::ReadResource::Request rreq;
  rreq.set_type_name("tst_thing");
  *rreq.mutable_current_state() = DV(Config({{"name", S("a")}}));
  // The state in this request is well formed, so the error can only come from the private bytes.
  rreq.set_private_("{not json");
  pb::ReadResource::Response rresp;
  ASSERT_TRUE(server->ReadResource(ctx, rreq, &rresp).ok());
  EXPECT_EQ(rresp.diagnostics(0).summary(), "Error Decoding Private State");

  // The broken private bytes are still in the request, yet the unknown type is the first thing
  // reported: the type is looked up before private data is decoded.
  rreq.set_type_name("tst_nope");
  pb::ReadResource::Response nresp;
  ASSERT_TRUE(server->ReadResource(ctx, rreq, &nresp).ok());
  EXPECT_EQ(nresp.diagnostics(0).summary(), "Resource Type Not Found");

  pb::UpgradeResourceState::Request ureq;
  ureq.set_type_name("tst_thing");
  ureq.set_version(1);
  // Cut off in the middle of an array. The version is the current one, so the text fails to parse
  // without any upgrade step being involved.
  ureq.mutable_raw_state()->set_json("[1,");
  pb::UpgradeResourceState::Response uresp;
  ASSERT_TRUE(server->UpgradeResourceState(ctx, ureq, &uresp).ok());
  EXPECT_EQ(uresp.diagnostics(0).summary(), "Unable to Read Previously Saved State for UpgradeResourceState");
}

// ------------------------------------------------------------------- conversions and private state

struct innerModel {
  types::String Name;
  std::optional<int64_t> Count;
  TFSDK_MODEL(innerModel, TFSDK_FIELD(Name, "name"), TFSDK_FIELD(Count, "count"));
};

// Attributes not declared with TFSDK_FIELD are collected in Generated under their attribute names,
// each with its framework type beside the raw value.
struct tableModel {
  types::String Name;
  std::map<std::string, attr::Value> Generated;
  TFSDK_MODEL_WITH_REST(tableModel, Generated, TFSDK_FIELD(Name, "name"));
};

// Attributes generated from a table live in one map; declared fields still must be present.
TEST(Conversions, ModelWithRestHoldsUndeclaredAttributes) {
  auto ctx = common::Context::Background();
  attr::Type t = types::ObjectType{{{"name", types::StringType}, {"a_b", types::Int64Type}, {"c", types::BoolType}}};
  V raw = V::Object(t.TerraformType(),
                    {{"name", V::String("n")}, {"a_b", V::Number(tft::Number(2))}, {"c", V::Null(tft::Type::Bool())}});
  tableModel m;
  diag::Diagnostics d;
  // Name goes to its declared field, a_b and c go to the map.
  reflect::Into(ctx, t, raw, &m, path::Path(), {}, &d);
  ASSERT_FALSE(d.HasError());
  EXPECT_EQ(m.Name.ValueString(), "n");
  // The null c has an entry as well. The map thus mirrors the object completely, which writing
  // back depends on.
  ASSERT_EQ(m.Generated.size(), 2u);
  EXPECT_EQ(m.Generated.at("a_b").Raw, V::Number(tft::Number(2)));
  EXPECT_TRUE(m.Generated.at("c").Raw.IsNull());

  // Only the raw value is replaced and the type in the entry stays, so the new value has to be a
  // bool too.
  m.Generated.at("c").Raw = V::Bool(true);
  V back = reflect::From(ctx, m, t, path::Path(), &d);
  ASSERT_FALSE(d.HasError());
  EXPECT_EQ(back, V::Object(t.TerraformType(),
                            {{"name", V::String("n")}, {"a_b", V::Number(tft::Number(2))}, {"c", V::Bool(true)}}));

  // Writing needs a value for every attribute; reading needs every declared field.
  m.Generated.erase("c");
  // d holds no error up to this point, so the one found next is due to the missing c.
  reflect::From(ctx, m, t, path::Path(), &d);
  EXPECT_TRUE(d.HasError());
  attr::Type without_name = types::ObjectType{{{"c", types::BoolType}}};
  // A fresh list is needed, because d already holds an error from the step before.
  diag::Diagnostics d2;
  reflect::Into(ctx, without_name, V::Object(without_name.TerraformType(), {{"c", V::Bool(false)}}), &m, path::Path(),
                {}, &d2);
  ASSERT_TRUE(d2.HasError());
  EXPECT_NE(d2[0].Detail.find("Struct defines fields not found in object: name."), std::string::npos);
}

// Both directions name what each side lacks, also when the names agree in number but not in kind.
TEST(Conversions, ModelAndObjectMismatchNamesEachSide) {
  auto ctx = common::Context::Background();
  const std::string head = "mismatch between struct and object:";
  struct Case {
    types::AttrTypes attrs;
    std::string want;
  };
  const Case cases[] = {
      {{{"name", types::StringType}}, head + " Struct defines fields not found in object: count."},
      {{{"name", types::StringType}, {"count", types::Int64Type}, {"extra", types::BoolType}},
       head + " Object defines fields not found in struct: extra."},
      {{{"name", types::StringType}, {"extra", types::Int64Type}},
       head + " Struct defines fields not found in object: count. Object defines fields not found in struct: extra."},
  };
  for (const auto& c : cases) {
    attr::Type t = types::ObjectType{c.attrs};
    std::map<std::string, V> values;
    // Null suits both fields of innerModel, so the values themselves cannot cause an error and the
    // names are the only possible complaint.
    for (const auto& [k, at] : c.attrs) values.emplace(k, V::Null(at.TerraformType()));
    innerModel m;
    diag::Diagnostics in;
    reflect::Into(ctx, t, V::Object(t.TerraformType(), values), &m, path::Path(), {}, &in);
    // One diagnostic names both sides. The last case would otherwise give two: the object has
    // extra and lacks count, with two names on either side.
    ASSERT_EQ(in.size(), 1u) << c.want;
    EXPECT_TRUE(in[0].Detail.ends_with("\n\n" + c.want)) << in[0].Detail;
    diag::Diagnostics out;
    // The model is empty on purpose; the names are compared whatever the fields contain.
    reflect::From(ctx, innerModel{}, t, path::Path(), &out);
    ASSERT_EQ(out.size(), 1u) << c.want;
    EXPECT_TRUE(out[0].Detail.ends_with("\n\n" + c.want)) << out[0].Detail;
  }
}

TEST(Conversions, RecordsAndValuesByAttributeName) {
  auto ctx = common::Context::Background();
  types::AttrTypes at = {{"name", types::StringType}, {"count", types::Int64Type}};
  // The second record is null in both fields, to show that an empty optional and a null framework
  // string survive the round trip.
  std::vector<innerModel> in = {{types::StringValue("a"), 1}, {types::StringNull(), std::nullopt}};
  auto [list, d] = types::ListValueFrom(ctx, types::ObjectType{at}, in);
  ASSERT_FALSE(d.HasError());
  EXPECT_EQ(list.Elements().size(), 2u);
  std::vector<innerModel> back;
  // False asks for an error when a null or unknown has no place in the target. Both fields of
  // innerModel can hold null, so the second record still passes.
  ASSERT_FALSE(list.ElementsAs(ctx, &back, false).HasError());
  EXPECT_EQ(back[0].Name.ValueString(), "a");
  EXPECT_EQ(back[0].Count, 1);
  EXPECT_TRUE(back[1].Name.IsNull());
  EXPECT_FALSE(back[1].Count.has_value());

  // A null element cannot go into a plain string: the error names the element.
  auto strs = types::ListValueMust(types::StringType,
                                   {types::StringValue("x").ToAttrValue(), types::StringNull().ToAttrValue()});
  std::vector<std::string> plain;
  auto nd = strs.ElementsAs(ctx, &plain, false);
  ASSERT_EQ(nd.size(), 1u);
  EXPECT_EQ(nd[0].Summary, "Value Conversion Error");
  // The path starts at the list itself, so the second element is simply [1].
  EXPECT_EQ(nd[0].Path->String(), "[1]");
  EXPECT_NE(nd[0].Detail.find("Received null value"), std::string::npos);
  EXPECT_FALSE(strs.ElementsAs(ctx, &plain, true).HasError());  // unhandled nulls allowed

  // Fields and attributes must match.
  auto [obj, od] = types::ObjectValue({{"name", types::StringType}}, {{"name", types::StringValue("n").ToAttrValue()}});
  ASSERT_FALSE(od.HasError());
  innerModel m;
  auto md = obj.As(ctx, &m, {});
  ASSERT_EQ(md.size(), 1u);
  EXPECT_NE(md[0].Detail.find("Struct defines fields not found in object: count."), std::string::npos);

  // A framework value of the wrong kind is refused, not read as empty.
  types::String wrong;
  auto wd = obj.As(ctx, &wrong, {});
  ASSERT_EQ(wd.size(), 1u);
  EXPECT_NE(wd[0].Detail.find("can't convert object into framework::types::String"), std::string::npos) << wd[0].Detail;

  // A whole state: diagnostics carry the attribute path.
  tfsdk::State st(
      attr::ObjectOf({{"inner", attr::ListOf(types::ObjectType{at})}}),
      tft::Value::Null(tft::Type::Object(
          {{"inner",
            tft::Type::List(tft::Type::Object({{"name", tft::Type::String()}, {"count", tft::Type::Number()}}))}})));
  struct outer {
    std::vector<innerModel> Inner;
    TFSDK_MODEL(outer, TFSDK_FIELD(Inner, "inner"));
  };
  // The state starts out as a null object, so Set has to build it whole, including the list and
  // its one element.
  ASSERT_FALSE(st.Set(ctx, outer{{{types::StringValue("z"), 2}}}).HasError());
  // The unknown goes into a copy, so st keeps its count of 2 for the read at the end.
  auto st2 = st;
  ASSERT_FALSE(
      st2.SetAttribute(ctx, path::Root("inner").AtListIndex(0).AtName("count"), types::Int64Unknown()).HasError());
  outer o;
  auto gd = st2.Get(ctx, &o);
  // The optional integer cannot hold an unknown. The error must lead to the exact member, not
  // merely to the list.
  ASSERT_EQ(gd.size(), 1u);
  EXPECT_EQ(gd[0].Path->String(), "inner[0].count");
  // Reads a single value by path without any model, here from the untouched state.
  types::Int64 count;
  ASSERT_FALSE(st.GetAttribute(ctx, path::Root("inner").AtListIndex(0).AtName("count"), &count).HasError());
  EXPECT_EQ(count.ValueInt64(), 2);
}

// ---------------------------------------------------------------------------- skipped requests

// Where a stock modifier or validator says the framework may skip it, running it on a full request
// must indeed change and report nothing; the cases mark where skipping is expected, so the fast path
// is known to apply to a create and to an unchanged update.
TEST(Skips, StockModifiersAndValidatorsSkipOnlyWhatChangesNothing) {
  const auto ctx = common::Context::Background();
  const tft::Type objT = tft::Type::Object({{"a", tft::Type::String()}});
  const attr::Type objA = attr::ObjectOf({{"a", attr::StringType()}});
  const V s = V::String("s"), t = V::String("t"), unk = V::Unknown(tft::Type::String()),
          nul = V::Null(tft::Type::String());
  const V wholeNull = V::Null(objT), wholeSet = V::Object(objT, {{"a", s}});
  // The fields config, plan and state are the values of one attribute. The whole objects matter
  // for their nullness: a null wholeState means a create, a null wholePlan a destroy.
  struct Case {
    const char* name;
    std::shared_ptr<const planmodifier::String> m;
    V config, plan, state, wholePlan, wholeState;
    bool skips;
  };
  const auto keep = stringplanmodifier::UseStateForUnknown();
  const auto replace = stringplanmodifier::RequiresReplace();
  // Only three cases may not be skipped. Keeping state replaces an unknown plan with t when the
  // configuration is null, and replacement is due when s becomes t or becomes unknown. An unknown
  // configuration blocks the keeping, because the prior value might not be the one the user ends
  // up with.
  const std::vector<Case> cases = {
      {"keep: create", keep, nul, unk, nul, wholeSet, wholeNull, true},
      {"keep: known plan", keep, s, s, t, wholeSet, wholeSet, true},
      {"keep: unknown config", keep, unk, unk, t, wholeSet, wholeSet, true},
      {"keep: unknown plan over state", keep, nul, unk, t, wholeSet, wholeSet, false},
      {"replace: create", replace, s, s, nul, wholeSet, wholeNull, true},
      {"replace: destroy", replace, nul, nul, s, wholeNull, wholeSet, true},
      {"replace: unchanged", replace, s, s, s, wholeSet, wholeSet, true},
      {"replace: changed", replace, t, t, s, wholeSet, wholeSet, false},
      {"replace: becomes unknown", replace, unk, unk, s, wholeSet, wholeSet, false},
  };
  for (const auto& c : cases) {
    // Skips judges the raw values, so the framework can ask before it builds the much larger
    // request below.
    EXPECT_EQ(c.m->Skips({c.config, c.plan, c.state, c.wholePlan, c.wholeState}), c.skips) << c.name;
    const path::Path p = path::Root("a");
    // Wraps a raw value in the framework's string type, so that Modify sees the same input Skips
    // was asked about.
    const auto sv = [&](const V& v) { return types::String(attr::Value{attr::StringType(), v}); };
    // A case has no separate configuration object, so the request's configuration is given the
    // same object as its plan.
    planmodifier::StringRequest req{p,
                                    p.AsExpression(),
                                    tfsdk::Config(objA, c.wholePlan),
                                    sv(c.config),
                                    tfsdk::Plan(objA, c.wholePlan),
                                    sv(c.plan),
                                    tfsdk::State(objA, c.wholeState),
                                    sv(c.state),
                                    {}};
    // The response starts with the planned value, so a modifier that does nothing leaves the plan
    // as it was.
    planmodifier::StringResponse resp{sv(c.plan), false, {}, {}};
    c.m->Modify(ctx, req, &resp);
    const bool unchanged = resp.PlanValue == sv(c.plan) && !resp.RequiresReplace && resp.Diagnostics.empty();
    // Compared for equality, not just implication: a modifier that does nothing but declines to be
    // skipped fails as well.
    EXPECT_EQ(unchanged, c.skips) << c.name;
  }

  const std::vector<std::pair<std::shared_ptr<const validator::String>, const char*>> validators = {
      {stringvalidator::OneOf({"x"}), "one of"},
      {stringvalidator::LengthAtLeast(5), "length"},
      {stringvalidator::ConflictsWith(path::MatchRoot("a")), "conflicts"},
  };
  for (const auto& [v, name] : validators) {
    EXPECT_TRUE(v->Skips(nul)) << name;
    EXPECT_FALSE(v->Skips(s)) << name;
    // The value belongs to b and is null, while the configuration sets a. ConflictsWith would have
    // something to object to if it did not first pass its own null.
    const path::Path p = path::Root("b");
    validator::Response resp;
    v->Validate(
        ctx, {p, p.AsExpression(), tfsdk::Config(objA, wholeSet), types::String(attr::Value{attr::StringType(), nul})},
        &resp);
    EXPECT_TRUE(resp.Diagnostics.empty()) << name;
  }
  // Unknown values are skipped too, since the check could not judge them yet.
  EXPECT_TRUE(stringvalidator::OneOf({"x"})->Skips(unk));
}

// Normalized JSON compares numbers by value without rounding, as the older-style JSON attributes
// do: one value in any form is equal, neighbouring integers beyond 2^53 are not, and an integer is
// not equal to a double that is only its nearest.
TEST(JsonTypes, NormalizedComparesNumbersByValue) {
  // Both spellings 1.152921504606846976e18 and 1.152921504606847e+18 give the double 2^60, so they
  // are equal, while the integer 1152921504606847000 lies 24 above it. Likewise
  // 18446744073709551615 is 2^64 - 1, one below the double 1.8446744073709552e19. The last case
  // also changes the member order, which must not matter.
  const struct {
    const char *a, *b;
    bool equal;
  } cases[] = {
      {R"({"n":1.152921504606846976e18})", R"({"n":1152921504606846976})", true},
      {R"({"n":1.152921504606846976e18})", R"({"n":1.152921504606847e+18})", true},
      {R"({"n":1.152921504606846976e18})", R"({"n":1152921504606847000})", false},
      {R"({"n":1e21})", R"({"n":1000000000000000000000})", true},
      {R"({"n":1e21})", R"({"n":1.0e21})", true},
      {R"({"n":9007199254740993})", R"({"n":9007199254740992})", false},
      {R"({"n":9007199254740993})", R"({"n":9007199254740992.0})", false},
      {R"({"n":9007199254740992})", R"({"n":9007199254740992.0})", true},
      {R"({"n":18446744073709551615})", R"({"n":1.8446744073709552e19})", false},
      {R"({"n":-0.0})", R"({"n":0})", true},
      {R"({"n":0.1, "m":[1, 1.5e-7]})", R"({"m":[1.0, 0.00000015], "n":1e-1})", true},
  };
  for (const auto& c : cases) {
    // Each pair is tried both ways round, as equality must not depend on which side is the prior
    // value.
    for (auto [x, y] : {std::pair{c.a, c.b}, std::pair{c.b, c.a}}) {
      auto [equal, d] = jsontypes::NewNormalizedValue(x).StringSemanticEquals(common::Context::Background(),
                                                                              jsontypes::NewNormalizedValue(y));
      EXPECT_FALSE(d.HasError()) << x;
      EXPECT_EQ(equal, c.equal) << x << " vs " << y;
    }
  }
}

TEST(PrivateState, KeysAndEncoding) {
  auto ctx = common::Context::Background();
  privatestate::Data data;
  // Empty data encodes to no bytes at all, so a resource that stores nothing sends nothing.
  EXPECT_TRUE(data.Bytes().empty());
  EXPECT_FALSE(data.Provider.SetKey(ctx, "k", "{\"v\":1}").HasError());
  // Keys with a leading dot are reserved for the framework, and the provider's side refuses them.
  EXPECT_EQ(data.Provider.SetKey(ctx, ".k", "1")[0].Summary, "Restricted Resource Private State Key");
  EXPECT_EQ(data.Provider.SetKey(ctx, "k2", "not json")[0].Summary, "Invalid Private State Value");
  // The framework's map is written directly and so does not pass the checks of SetKey.
  data.Framework[".fw"] = "true";
  // Both parts share one encoding, and decoding has to put each key back on its own side.
  auto [back, d] = privatestate::Data::FromBytes(data.Bytes());
  ASSERT_FALSE(d.HasError());
  EXPECT_EQ(back.Provider.GetKey(ctx, "k").first, "{\"v\":1}");
  EXPECT_EQ(back.Framework.at(".fw"), "true");
  // A key that is not there reads as empty text, with no stored value that could be confused with
  // it, as empty text is not valid JSON.
  EXPECT_TRUE(back.Provider.GetKey(ctx, "missing").first.empty());
  // Setting empty text removes the key. It was the provider's only one, so that side is empty
  // afterwards while the framework's key remains.
  EXPECT_FALSE(back.Provider.SetKey(ctx, "k", "").HasError());
  EXPECT_TRUE(back.Provider.Empty());
}

TEST(Diagnostics, EqualOnesAppearOnce) {
  diag::Diagnostics d;
  d.AddError("s", "d");
  d.AddError("s", "d");
  d.AddAttributeError(path::Root("a"), "s", "d");
  d.AddAttributeError(path::Root("b"), "s", "d");
  d.AddWarning("s", "d");
  // Five are added and four remain. The second error equals the first and is dropped; the others
  // share its text but differ in path or severity, so they count separately.
  EXPECT_EQ(d.size(), 4u);
  EXPECT_EQ(d.ErrorsCount(), 3u);
  // The warning was added last and sits at the end, so the order of adding is kept.
  EXPECT_EQ(static_cast<int>(d[3].Severity), 2);
}

}  // namespace
