// The classic-style framework driven through its protocol-5 server with msgpack values, as
// Terraform drives it: schema, validation, plans, applies, reads, imports and state upgrades.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "libs/sdk/schema/core.h"
#include "libs/sdk/schema/grpc_provider.h"
#include "libs/sdk/validation/validation.h"
#include "libs/tfplugin/tfprotov5/convert.h"

namespace sdk::schema {

namespace tft = tfplugin::tftypes;
namespace {

namespace pb5 = ::tfplugin5;
using tft::Value;

Value S(const std::string& s) { return Value::String(s); }
Value N(int64_t n) { return Value::Number(tft::Number(n)); }
// The element type is passed separately, so an empty vector still gives a properly typed list of
// strings.
Value StrList(const std::vector<std::string>& v) {
  std::vector<Value> e;
  for (const auto& s : v) e.push_back(S(s));
  return Value::List(tft::Type::String(), e);
}
// Set counterpart of StrList. Tests pass the same members in different orders and expect equal
// values.
Value StrSet(const std::vector<std::string>& v) {
  std::vector<Value> e;
  for (const auto& s : v) e.push_back(S(s));
  return Value::Set(tft::Type::String(), e);
}

// Compares two texts as JSON, so spacing and the order of object keys do not matter.
bool JsonEqual(const std::string& a, const std::string& b) {
  // The third argument turns exceptions off: a text that does not parse becomes a discarded value.
  // Such a text equals nothing here, not even itself, so the suppression built on this function
  // lets a change to or from invalid JSON through.
  auto ja = nlohmann::json::parse(a, nullptr, false), jb = nlohmann::json::parse(b, nullptr, false);
  return !ja.is_discarded() && !jb.is_discarded() && ja == jb;
}

// The remote objects the test resource manages.
struct Backend {
  // The handlers read and write this map directly, so a test can clear it to play an object
  // deleted outside Terraform.
  std::map<std::string, std::string> objects;  // id -> name
};

// Stores the computed parts of the nested blocks after create and update.
diag::Diagnostics FillComputed(ResourceData& d) {
  // Set writes whole top-level attributes, so one member inside a block cannot be written alone.
  // The list is rebuilt instead: each element is copied, which keeps the configured members, and
  // the computed one is added.
  List settings;
  for (const auto& e : d.Get("settings").AsList()) {
    Map m = e.AsMap();
    m["note"] = "n";
    settings.push_back(m);
  }
  List rules;
  // `rule` is a set, but it is read as a list and written back from one; Set converts it by the
  // schema.
  for (const auto& e : d.Get("rule").AsList()) {
    Map m = e.AsMap();
    // Derived from the key, so `k1` gets `r-k1`. Each element has its own computed value, and a
    // mix-up between elements would show.
    m["rid"] = "r-" + m["key"].AsString();
    rules.push_back(m);
  }
  // The first write that fails ends the function and its error becomes the diagnostic, so a wrong
  // test value is not lost.
  if (auto st = d.Set("settings", settings); !st.ok()) return diag::FromErr(st.error());
  if (auto st = d.Set("rule", rules); !st.ok()) return diag::FromErr(st.error());
  return {};
}

// The main test resource. Its handlers capture `backend` as a plain pointer, so the Backend must
// outlive the resource.
std::shared_ptr<Resource> ThingResource(Backend* backend) {
  auto r = std::make_shared<Resource>();
  r->Description = "A *test* thing.";
  r->SchemaVersion = 1;
  // Covers the kinds of attribute the planner treats differently: plain and environment defaults,
  // suppressed changes, optional and computed together, a list block with a forcing, a defaulted
  // and a computed member, and a set block with a computed member. `flag` is a boolean whose
  // environment default is text, and the suppression for `items` sits on the element schema rather
  // than on the list.
  r->Schema = {
      {"name", Schema{.Type = TypeString, .Required = true, .ForceNew = true, .Description = "The name."}},
      {"description", Schema{.Type = TypeString, .Optional = true}},
      {"metadata", Schema{.Type = TypeString,
                          .Optional = true,
                          .DiffSuppressFunc = [](const std::string&, const std::string& o, const std::string& n,
                                                 const ResourceData&) { return JsonEqual(o, n); },
                          .ValidateFunc = validation::StringIsJSON}},
      {"size", Schema{.Type = TypeInt, .Optional = true, .Default = 3}},
      {"offset", Schema{.Type = TypeInt, .Optional = true, .Default = -1}},
      {"settings_json", Schema{.Type = TypeString, .Optional = true, .Default = "{}"}},
      {"env_value",
       Schema{.Type = TypeString, .Optional = true, .DefaultFunc = EnvDefaultFunc("SDK_TEST_ENV_VALUE", "fallback")}},
      {"flag", Schema{.Type = TypeBool, .Optional = true, .DefaultFunc = EnvDefaultFunc("SDK_TEST_FLAG", false)}},
      {"opt_comp", Schema{.Type = TypeString, .Optional = true, .Computed = true}},
      {"computed_attr", Schema{.Type = TypeString, .Computed = true}},
      {"tags", Schema{.Type = TypeSet, .Optional = true, .Elem = Schema{.Type = TypeString}}},
      {"items", Schema{.Type = TypeList,
                       .Optional = true,
                       .Elem = Schema{.Type = TypeString,
                                      .DiffSuppressFunc =
                                          [](const std::string&, const std::string& o, const std::string& n,
                                             const ResourceData&) {
                                            // Works on copies, since the texts arrive as const
                                            // references. One and ONE compare equal; two and three
                                            // do not.
                                            std::string lo = o, ln = n;
                                            for (auto& c : lo) c = static_cast<char>(std::tolower(c));
                                            for (auto& c : ln) c = static_cast<char>(std::tolower(c));
                                            return lo == ln;
                                          }}}},
      {"settings",
       Schema{.Type = TypeList,
              .Optional = true,
              .Elem = Resource{.Schema = {{"mode", Schema{.Type = TypeString, .Optional = true, .ForceNew = true}},
                                          {"level", Schema{.Type = TypeInt, .Optional = true, .Default = 1}},
                                          {"note", Schema{.Type = TypeString, .Computed = true}}}},
              .MaxItems = 1}},
      {"rule", Schema{.Type = TypeSet,
                      .Optional = true,
                      .Elem = Resource{.Schema = {{"key", Schema{.Type = TypeString, .Required = true}},
                                                  {"value", Schema{.Type = TypeString, .Optional = true}},
                                                  {"rid", Schema{.Type = TypeString, .Computed = true}}}}}},
      {"labels", Schema{.Type = TypeMap, .Optional = true, .Elem = Schema{.Type = TypeString}}},
  };
  // Create ends by calling this handler too. The IsNewResource condition is there so that a read
  // of that kind does not write "" over a description planned as null, which CheckApply would
  // report as a mismatch.
  r->ReadContext = [backend](const common::Context&, ResourceData& d, const Meta&) -> diag::Diagnostics {
    // An object that is gone is no error: clearing the identifier takes the resource out of the
    // state, and the empty diagnostics let the refresh succeed.
    if (!backend->objects.count(d.Id())) {
      d.SetId("");
      return {};
    }
    // Like many APIs, a refresh reports absent texts as empty ones.
    if (!d.IsNewResource() && !d.GetOk("description").second) (void)d.Set("description", "");
    return {};
  };
  Resource* self = r.get();  // not the shared pointer: the resource would own itself
  r->CreateContext = [backend, self](const common::Context& ctx, ResourceData& d, const Meta& meta) {
    std::string name = d.Get("name").AsString();
    // The identifier is set before anything that can fail, so an error further down still leaves
    // the created object in the state.
    d.SetId("id-" + name);
    backend->objects[d.Id()] = name;
    // The prefix differs from the `c2-` that update writes, so a test can tell which handler
    // produced the value.
    if (auto st = d.Set("computed_attr", "c-" + name); !st.ok()) return diag::FromErr(st.error());
    // `opt_comp` is filled only when the configuration left it out; a configured value has to come
    // back as planned.
    if (!d.GetOk("opt_comp").second) {
      // The pointer form of any_cast gives null instead of throwing when the provider was never
      // configured or holds another type. The attribute then reads `oc@none`.
      const auto* endpoint = std::any_cast<std::string>(&meta);
      (void)d.Set("opt_comp", "oc@" + (endpoint ? *endpoint : std::string("none")));
    }
    auto diags = FillComputed(d);
    // Stops before the read, so the diagnostics of the failed write are the ones returned.
    if (diags.HasError()) return diags;
    return self->ReadContext(ctx, d, meta);
  };
  r->UpdateContext = [backend](const common::Context&, ResourceData& d, const Meta&) {
    // This write must go with the CustomizeDiff below, which marks `computed_attr` unknown under
    // the same condition. Without that mark the plan would promise the prior `c-a`, the apply
    // would return `c2-a`, and CheckApply would fail.
    if (d.HasChange("description")) (void)d.Set("computed_attr", "c2-" + d.Get("name").AsString());
    backend->objects[d.Id()] = d.Get("name").AsString();
    return FillComputed(d);
  };
  r->DeleteContext = [backend](const common::Context&, ResourceData& d, const Meta&) -> diag::Diagnostics {
    // Erasing an identifier that is not in the map does nothing, so deleting twice succeeds.
    backend->objects.erase(d.Id());
    return {};
  };
  r->CustomizeDiff = [](const common::Context&, ResourceDiff& d, const Meta&) -> common::Status {
    // An empty identifier means there is no object yet, and a create plan already has the computed
    // attributes unknown. Only a changed description on an existing object needs the mark.
    if (!d.Id().empty() && d.HasChange("description")) return d.SetNewComputed("computed_attr");
    return common::Status::Ok();
  };
  r->Importer = ImportStatePassthroughContext();
  // One step from version 0 to version 1 is enough, as SchemaVersion is 1.
  r->StateUpgraders = {
      {.Version = 0,
       .Upgrade = [](const common::Context&, nlohmann::json raw, const Meta&) -> common::Result<nlohmann::json> {
         // Moves the value to its new key and drops the old one. State without `old_name` passes
         // through unchanged.
         if (raw.contains("old_name")) {
           raw["name"] = raw["old_name"];
           raw.erase("old_name");
         }
         return raw;
       }}};
  return r;
}

// A resource used for validation alone, so it has no handlers. `a` and `b` carry two overlapping
// rules, which lets a test see which one reports. `c` lists `d`, but `d` does not list `c`, so a
// missing pair gives one diagnostic rather than two. Inside `block`, the other argument is named
// by its full flat key, `block.0.y`.
std::shared_ptr<Resource> ComboResource() {
  auto r = std::make_shared<Resource>();
  r->Schema = {
      {"a", Schema{.Type = TypeString, .Optional = true, .ConflictsWith = {"b"}, .ExactlyOneOf = {"a", "b"}}},
      {"b", Schema{.Type = TypeString, .Optional = true, .ConflictsWith = {"a"}, .ExactlyOneOf = {"a", "b"}}},
      {"c", Schema{.Type = TypeString, .Optional = true, .AtLeastOneOf = {"c", "d"}}},
      {"d", Schema{.Type = TypeString, .Optional = true, .RequiredWith = {"e"}}},
      {"e", Schema{.Type = TypeString, .Optional = true}},
      {"req", Schema{.Type = TypeString, .Required = true}},
      {"comp", Schema{.Type = TypeString, .Computed = true}},
      {"old", Schema{.Type = TypeString, .Optional = true, .Deprecated = "use new"}},
      {"strs", Schema{.Type = TypeList,
                      .Optional = true,
                      .Elem = Schema{.Type = TypeString, .ValidateFunc = validation::StringIsJSON}}},
      {"block",
       Schema{
           .Type = TypeList,
           .Optional = true,
           .Elem =
               Resource{
                   .Schema = {{"x", Schema{.Type = TypeString, .Optional = true, .RequiredWith = {"block.0.y"}}},
                              {"y", Schema{.Type = TypeString, .Optional = true}},
                              {"n",
                               Schema{.Type = TypeInt, .Optional = true, .ValidateFunc = validation::IntAtLeast(1)}}}},
           .MaxItems = 1}},
  };
  return r;
}

// Four levels of blocks: list, list, set, list.
std::shared_ptr<Resource> DeepResource() {
  auto r = std::make_shared<Resource>();
  // Built from the innermost level outwards, because an Elem copies the resource it is given: a
  // member added to `l4` after `l3` was built would not reach it.
  Resource l4{.Schema = {{"leaf", Schema{.Type = TypeString, .Optional = true}},
                         {"forced", Schema{.Type = TypeString, .Optional = true, .ForceNew = true}},
                         {"comp", Schema{.Type = TypeString, .Computed = true}}}};
  Resource l3{.Schema = {{"key", Schema{.Type = TypeString, .Required = true}},
                         {"l4", Schema{.Type = TypeList, .Optional = true, .Elem = l4}}}};
  Resource l2{.Schema = {{"l3", Schema{.Type = TypeSet, .Optional = true, .Elem = l3}}}};
  Resource l1{.Schema = {{"l2", Schema{.Type = TypeList, .Optional = true, .Elem = l2}}}};
  r->Schema = {{"l1", Schema{.Type = TypeList, .Optional = true, .Elem = l1}}};
  r->CreateContext = [](const common::Context&, ResourceData& d, const Meta&) -> diag::Diagnostics {
    d.SetId("deep");
    // Rebuild the whole tree, filling the computed leaf at the fourth level.
    List l1;
    // Each level gets a fresh list, filled from the matching level of the planned data. The calls
    // to `at` throw if an element map lacks the nested block, so the loop relies on each block
    // being present, even if empty.
    for (const auto& e1 : d.Get("l1").AsList()) {
      List l2;
      for (const auto& e2 : e1.AsMap().at("l2").AsList()) {
        List l3;
        for (const auto& e3 : e2.AsMap().at("l3").AsList()) {
          List l4;
          for (const auto& e4 : e3.AsMap().at("l4").AsList()) {
            // The copy carries `leaf` and `forced` over unchanged. Only `comp` is new, so a leaf
            // of x gives `c-x`.
            Map m = e4.AsMap();
            m["comp"] = "c-" + m["leaf"].AsString();
            l4.push_back(m);
          }
          // Copied rather than built anew, because this level also has a `key` that must survive.
          // The levels above hold nothing but their nested block and can be created from scratch.
          Map m3 = e3.AsMap();
          m3["l4"] = l4;
          l3.push_back(m3);
        }
        l2.push_back(Map{{"l3", l3}});
      }
      l1.push_back(Map{{"l2", l2}});
    }
    // Set takes a top-level attribute, so the four levels are written in one call.
    if (auto st = d.Set("l1", l1); !st.ok()) return diag::FromErr(st.error());
    return {};
  };
  r->ReadContext = [](const common::Context&, ResourceData&, const Meta&) { return diag::Diagnostics{}; };
  // The handler types are aliases of one function type, so the empty read handler serves for
  // update and delete as well.
  r->UpdateContext = r->ReadContext;
  r->DeleteContext = r->ReadContext;
  return r;
}

// Nested blocks whose optional members a refresh reports as zero values when the configuration
// leaves them unset, as many APIs do.
std::shared_ptr<Resource> ZeroResource() {
  // `sub` is a list block inside the set block `entry`, so zero values are tried two levels down,
  // and `item` repeats the question for a plain list block.
  auto r = std::make_shared<Resource>();
  Resource sub{.Schema = {{"grant", Schema{.Type = TypeSet, .Optional = true, .Elem = Schema{.Type = TypeString}}},
                          {"except", Schema{.Type = TypeSet, .Optional = true, .Elem = Schema{.Type = TypeString}}}}};
  Resource entry{.Schema = {{"key", Schema{.Type = TypeString, .Required = true}},
                            {"query", Schema{.Type = TypeString, .Optional = true}},
                            {"flag", Schema{.Type = TypeBool, .Optional = true}},
                            {"n", Schema{.Type = TypeInt, .Optional = true}},
                            {"fields", Schema{.Type = TypeSet, .Optional = true, .Elem = Schema{.Type = TypeString}}},
                            {"sub", Schema{.Type = TypeList, .Optional = true, .Elem = sub, .MaxItems = 1}}}};
  Resource item{.Schema = {{"v", Schema{.Type = TypeString, .Optional = true}},
                           {"w", Schema{.Type = TypeInt, .Optional = true}}}};
  r->Schema = {{"other", Schema{.Type = TypeString, .Optional = true}},
               {"entry", Schema{.Type = TypeSet, .Optional = true, .Elem = entry}},
               {"item", Schema{.Type = TypeList, .Optional = true, .Elem = item}}};
  r->CreateContext = [](const common::Context&, ResourceData& d, const Meta&) -> diag::Diagnostics {
    // Writes nothing but the identifier, so the first state holds the planned values; the zero
    // values appear only with a later read.
    d.SetId("zero");
    return {};
  };
  r->ReadContext = [](const common::Context&, ResourceData& d, const Meta&) -> diag::Diagnostics {
    // Leaves a newly created object alone, as zero values written now would differ from the nulls
    // in the plan.
    if (d.IsNewResource()) return {};
    List entries;
    for (const auto& e : d.Get("entry").AsList()) {
      // Only `sub` is rewritten by hand. The zero values that the test later finds in `query`,
      // `flag`, `n` and `fields` come out of this trip through Get and Set.
      Map m = e.AsMap();
      List subs;
      for (const auto& se : m["sub"].AsList()) {
        // A block written with nothing inside can arrive as nil, which is treated as a map without
        // members. Either way both lists are written, empty where they were unset.
        Map sm = se.IsNil() ? Map{} : se.AsMap();
        subs.push_back(Map{{"grant", sm.count("grant") ? sm["grant"] : Dyn(List{})},
                           {"except", sm.count("except") ? sm["except"] : Dyn(List{})}});
      }
      m["sub"] = subs;
      entries.push_back(m);
    }
    List items;
    for (const auto& e : d.Get("item").AsList()) {
      // A nil element becomes one whose members are spelled out as zero values; other elements go
      // back as they were read.
      items.push_back(e.IsNil() ? Dyn(Map{{"v", ""}, {"w", 0}}) : e);
    }
    if (auto st = d.Set("entry", entries); !st.ok()) return diag::FromErr(st.error());
    if (auto st = d.Set("item", items); !st.ok()) return diag::FromErr(st.error());
    return {};
  };
  r->UpdateContext = [](const common::Context&, ResourceData&, const Meta&) { return diag::Diagnostics{}; };
  r->DeleteContext = r->UpdateContext;
  return r;
}

// Blocks that force replacement by their own flag (`list`, `set`) and through a forcing attribute
// inside (`inner_list`, `inner_set`).
std::shared_ptr<Resource> ForcedResource() {
  auto r = std::make_shared<Resource>();
  // `plain` has no forcing member, so a replacement in `list` or `set` can come only from the
  // block's own flag. Its `n` has a default, so elements also carry a value that the configuration
  // did not write.
  Resource plain{.Schema = {{"a", Schema{.Type = TypeString, .Optional = true}},
                            {"n", Schema{.Type = TypeInt, .Optional = true, .Default = 1}}}};
  // The opposite arrangement: the blocks using `marked` have no flag themselves, and only a
  // changed `mode` may force a replacement.
  Resource marked{.Schema = {{"mode", Schema{.Type = TypeString, .Optional = true, .ForceNew = true}},
                             {"a", Schema{.Type = TypeString, .Optional = true}}}};
  r->Schema = {{"list", Schema{.Type = TypeList, .Optional = true, .ForceNew = true, .Elem = plain}},
               {"set", Schema{.Type = TypeSet, .Optional = true, .ForceNew = true, .Elem = plain}},
               {"inner_list", Schema{.Type = TypeList, .Optional = true, .Elem = marked}},
               {"inner_set", Schema{.Type = TypeSet, .Optional = true, .Elem = marked}}};
  // Sets only an identifier, so the applied state is the planned one with the unknown identifier
  // filled in.
  r->CreateContext = [](const common::Context&, ResourceData& d, const Meta&) -> diag::Diagnostics {
    d.SetId("forced");
    return {};
  };
  r->ReadContext = [](const common::Context&, ResourceData&, const Meta&) { return diag::Diagnostics{}; };
  r->UpdateContext = r->ReadContext;
  r->DeleteContext = r->ReadContext;
  return r;
}

// Optional texts, numbers and flags, at top level and in list block elements, that the server
// keeps as written.
std::shared_ptr<Resource> WrittenResource() {
  auto r = std::make_shared<Resource>();
  // One map serves for the top level and for the block, so a test can use the same attribute names
  // at both depths.
  SchemaMap plain{{"s", Schema{.Type = TypeString, .Optional = true}},
                  {"n", Schema{.Type = TypeInt, .Optional = true}},
                  {"b", Schema{.Type = TypeBool, .Optional = true}}};
  plain["forced"] = Schema{.Type = TypeString, .Optional = true, .ForceNew = true};
  // This is a copy, so adding `blk` on the next line leaves `plain` as it was, and the block does
  // not contain itself.
  r->Schema = plain;
  r->Schema["blk"] = Schema{.Type = TypeList, .Optional = true, .Elem = Resource{.Schema = plain}};
  r->CreateContext = [](const common::Context&, ResourceData& d, const Meta&) -> diag::Diagnostics {
    d.SetId("written");
    return {};
  };
  // Reads back exactly what is in state. A difference in a later plan therefore comes from
  // planning, not from a refresh.
  r->ReadContext = [](const common::Context&, ResourceData&, const Meta&) { return diag::Diagnostics{}; };
  r->UpdateContext = r->ReadContext;
  r->DeleteContext = r->ReadContext;
  return r;
}

// A thing updated in two steps, each of which can fail: `a` is sent first (and confirmed), then `b`
// and the write-only `secret`; `rev` is what the server answers. Its name says where it fails.
std::shared_ptr<Resource> StepsResource() {
  auto r = std::make_shared<Resource>();
  r->Schema = {{"name", Schema{.Type = TypeString, .Required = true}},
               {"a", Schema{.Type = TypeString, .Optional = true}},
               {"b", Schema{.Type = TypeString, .Optional = true}},
               {"secret", Schema{.Type = TypeString, .Optional = true, .Sensitive = true}},
               {"rev", Schema{.Type = TypeString, .Computed = true}}};
  r->CreateContext = [](const common::Context&, ResourceData& d, const Meta&) -> diag::Diagnostics {
    const std::string name = d.Get("name").AsString();
    // Returns before SetId, so the identifier stays empty and there is nothing to store.
    if (name == "refused") return diag::Errorf("refused before the server made it");
    d.SetId("s-" + name);
    // Each create of this resource ends in an error; what differs is whether an identifier was set
    // before it. Tests of updates therefore need a prior state built by hand.
    return diag::Errorf("failed after the server made it");
  };
  r->ReadContext = [](const common::Context&, ResourceData&, const Meta&) { return diag::Diagnostics{}; };
  // `rev` is written but not confirmed, and `a` is confirmed but not written. After the error the
  // state should keep the prior `rev` and take `a` from the plan, which separates the two
  // mechanisms.
  r->UpdateContext = [](const common::Context&, ResourceData& d, const Meta&) -> diag::Diagnostics {
    const std::string name = d.Get("name").AsString();
    if (name == "renamed") d.SetId("s-renamed");  // the server gave a new identifier
    (void)d.Set("rev", "2");
    // Confirmed before the failure is reported. `b` and `secret` are not named here, so they have
    // to fall back to their prior values.
    d.Confirm("a");
    return diag::Errorf("second step failed");
  };
  r->DeleteContext = r->ReadContext;
  return r;
}

std::shared_ptr<Resource> InfoDataSource() {
  auto r = std::make_shared<Resource>();
  r->Schema = {
      {"name", Schema{.Type = TypeString, .Required = true}},
      {"result", Schema{.Type = TypeString, .Computed = true}},
      {"entries", Schema{.Type = TypeList,
                         .Computed = true,
                         .Elem = Resource{.Schema = {{"a", Schema{.Type = TypeString, .Computed = true}},
                                                     {"n", Schema{.Type = TypeInt, .Computed = true}}}}}},
  };
  r->ReadContext = [](const common::Context&, ResourceData& d, const Meta&) -> diag::Diagnostics {
    std::string name = d.Get("name").AsString();
    // Returns neither an identifier nor a diagnostic, the way a lookup that finds nothing ends.
    if (name == "gone") return {};
    d.SetId(name);
    if (name == "bad") {
      // Writes an int to a string attribute on purpose. If Set accepted it, the empty diagnostics
      // would make the test's count of one fail.
      auto st = d.Set("result", 5);
      return st.ok() ? diag::Diagnostics{} : diag::FromErr(st.error());
    }
    (void)d.Set("result", "r-" + name);
    // The data needs converting: 2.0 has to become an int, and `extra` is not in the schema and
    // has to be dropped.
    auto entries = Dyn::FromJSON(nlohmann::json::parse(R"([{"a":"x","n":2.0,"extra":true},{"a":"y","n":3}])"));
    if (auto st = d.Set("entries", entries); !st.ok()) return diag::FromErr(st.error());
    return {};
  };
  return r;
}

// ------------------------------------------------------------------------------ consistency checks

tft::Value AttrOf(const Value& obj, const std::string& k) {
  // A null or unknown object yields a null value for any name, so callers can walk a missing prior
  // state without a special case. Otherwise `k` must be an attribute of the object's type, since
  // the result is dereferenced.
  if (obj.IsNull() || obj.IsUnknown()) return Value();
  return *obj.GetAttr(k);
}

// Terraform's plan rules, strictly (attributes with defaults are the legacy exception).
void CheckPlan(const SchemaMap& m, const Value& prior, const Value& config, const Value& planned,
               const std::string& where, std::vector<std::string>& errs) {
  // Goes by the schema rather than by the values, comparing the configured, prior and planned
  // value of each attribute. A check that is satisfied continues to the next attribute; what falls
  // through to the end is reported.
  for (const auto& [k, s] : m) {
    Value c = AttrOf(config, k), p = AttrOf(prior, k), n = AttrOf(planned, k);
    // Errors carry the flat path, built up through the recursion, such as `settings.0.mode`.
    std::string at = where + k;
    if (IsBlock(s)) {
      if (n.IsUnknown() && c.IsUnknown()) continue;  // as a dynamic block with unknown elements
      // Apart from that case a block is never null: one that is not configured has to be planned
      // as an empty collection.
      if (n.IsNull() || n.IsUnknown()) {
        errs.push_back(at + ": block planned null or unknown");
        continue;
      }
      // Computed members may be added to a block's elements, but the number of elements is up to
      // the configuration.
      if (n.Length() != c.Length()) errs.push_back(at + ": block count differs from config");
      for (size_t i = 0; i < n.Elements().size(); ++i) {
        if (n.Elements()[i].IsUnknown()) errs.push_back(at + ": unknown block element");
        // Only list elements can be paired by position. In a set, a changed member can move an
        // element, so index `i` may mean different elements in the plan and the configuration.
        if (s.Type != TypeList || i >= c.Elements().size()) continue;
        // An element past the end of the prior list is new and is compared against a null prior.
        Value pe = (!p.IsNull() && i < p.Elements().size()) ? p.Elements()[i] : Value();
        CheckPlan(s.Elem.resource()->Schema, pe, c.Elements()[i], n.Elements()[i], at + "." + std::to_string(i) + ".",
                  errs);
      }
      continue;
    }
    // With nothing configured, the provider may plan what it likes for a computed attribute or one
    // with a default.
    if (c.IsNull() && (s.Computed || s.HasDefault())) continue;
    // The other legacy exception: a prior zero value kept for a null config value (no change in
    // the classic state model, where "" and null are one value).
    if (c.IsNull() && n == p &&
        (p.IsNull() || FlatString(p).empty() || p.Length() == 0 || p == N(0) || p == Value::Bool(false))) {
      continue;
    }
    // The ordinary case, where the plan repeats the configuration.
    if (n == c) continue;
    // Keeping the prior value in place of a different configured one is allowed, as that is how a
    // suppressed change looks. JSON texts that differ only in spacing end here.
    if (!p.IsNull() && !c.IsNull() && n == p) continue;
    // A forcing attribute's null kept for a written zero value, as the classic rule has it.
    if (s.ForceNew && p.IsNull() && n.IsNull() && (FlatString(c).empty() || c == N(0) || c == Value::Bool(false)))
      continue;
    errs.push_back(at + ": planned " + n.DebugString() + " for config " + c.DebugString());
  }
}

// Terraform's apply rules: known planned values come back unchanged, nothing stays unknown.
void CheckApply(const Value& planned, const Value& applied, std::vector<std::string>& errs) {
  // Checked once for the whole value, and covers the parts that were unknown in the plan and are
  // skipped below.
  if (!applied.IsWhollyKnown()) errs.push_back("applied state has unknown values");
  // The callback returns true to descend into a value and false when it has been dealt with.
  tft::Walk(planned, [&](const tft::AttributePath& path, const Value& v) {
    // An unknown planned value may turn into anything, so there is nothing to compare.
    if (v.IsUnknown()) return false;
    // Sets are compared whole, because their elements are found by value and not by a position
    // that would match in both trees.
    bool leaf = v.IsNull() || v.Type().IsPrimitive() || v.Type().IsSet();
    if (!leaf) return true;
    // A set with unknown parts cannot be compared for equality. Elements may turn out equal once
    // their values are known and merge, so the set may shrink; it must not gain elements.
    if (v.Type().IsSet() && !v.IsWhollyKnown()) {
      auto got = tft::ApplyPath(applied, path);
      if (!got.ok() || got->Length() > v.Length()) errs.push_back(path.String() + ": set grew");
      return false;
    }
    // A path that is missing from the applied value counts as a mismatch, and the message then
    // carries the lookup error in place of the value.
    auto got = tft::ApplyPath(applied, path);
    if (!got.ok() || !(got.value() == v))
      errs.push_back(path.String() + ": planned " + v.DebugString() + " applied " +
                     (got.ok() ? got->DebugString() : got.error().message()));
    return false;
  });
}

// ------------------------------------------------------------------------------------- fixture

struct PlanOut {
  // Stays null when the response has no planned state, as well as for a planned destroy; `diags`
  // tells the two apart.
  Value planned;
  std::vector<tft::AttributePath> replace;
  // In the format of DiagStrings.
  std::vector<std::string> diags;
  bool legacy = false;
};

std::vector<std::string> DiagStrings(const google::protobuf::RepeatedPtrField<pb5::Diagnostic>& diags) {
  // Flattens each diagnostic into one comparable line of severity, summary, detail and path, such
  // as `W|Argument is deprecated|use new @old`.
  std::vector<std::string> out;
  for (const auto& d : diags) {
    std::string path;
    if (d.has_attribute()) {
      auto p = tfplugin::tfprotov5::FromProto(d.attribute());
      // The path is added only when it converts, so a line without an @ part means that there was
      // none or that it could not be read.
      if (p.ok()) path = " @" + p->String();
    }
    // Whatever is not an error is shown as a warning.
    out.push_back(std::string(d.severity() == pb5::Diagnostic::ERROR ? "E|" : "W|") + d.summary() + "|" + d.detail() +
                  path);
  }
  // Sorted, so expected lists do not depend on the order in which the server finds problems. They
  // have to be written in sorted order themselves.
  std::sort(out.begin(), out.end());
  return out;
}

// Fills only the msgpack form and leaves the JSON form empty; the few tests that need JSON set it
// themselves.
pb5::DynamicValue Dv(const Value& v) {
  pb5::DynamicValue d;
  d.set_msgpack(tft::EncodeMsgpack(v));
  return d;
}

// Gives each test its own provider, server and remote objects. The helpers wrap the protocol calls
// and run the consistency checks as they go, so a test that plans or applies also verifies
// Terraform's rules without asking for it.
class ProviderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // This setting belongs to the process and not to the provider, so it is made before the server
    // exists and outlasts the test.
    SetDescriptionKind(StringKind::StringMarkdown);
    provider = std::make_shared<Provider>();
    provider->Schema = {{"endpoint", Schema{.Type = TypeString, .Optional = true, .Description = "Where to go."}}};
    provider->ResourcesMap = {{"test_thing", ThingResource(&backend)}, {"test_combo", ComboResource()},
                              {"test_deep", DeepResource()},           {"test_zero", ZeroResource()},
                              {"test_forced", ForcedResource()},       {"test_written", WrittenResource()},
                              {"test_steps", StepsResource()}};
    provider->DataSourcesMap = {{"test_info", InfoDataSource()}};
    provider->ConfigureContextFunc = [](const common::Context&, ResourceData& d) {
      // The endpoint text becomes the provider data that create reads back. Tests that skip
      // Configure leave it empty.
      return std::pair<Meta, diag::Diagnostics>(Meta(d.Get("endpoint").AsString()), {});
    };
    server = NewGRPCProviderServer(provider);
  }

  // Resources are searched first, then data sources. A name found in neither makes `at` throw,
  // which fails the test at once. The result includes the implicit "id", as the values on the wire
  // do.
  SchemaMap SchemaOf(const std::string& type) {
    auto it = provider->ResourcesMap.find(type);
    if (it != provider->ResourcesMap.end()) return it->second->SchemaWithId();
    return provider->DataSourcesMap.at(type)->SchemaWithId();
  }
  tft::Type TypeOf(const std::string& type) { return CoreObjectType(SchemaOf(type)); }
  // Attributes that are not given are null. NormalizeBlocks then settles the form of the blocks,
  // because CheckPlan compares the element counts of configured and planned blocks, including
  // those left out.
  Value Config(const std::string& type, std::map<std::string, Value> attrs) {
    return NormalizeBlocks(Value::Object(TypeOf(type), std::move(attrs)), SchemaOf(type));
  }
  Value Null(const std::string& type) { return Value::Null(TypeOf(type)); }
  // Hands over both encodings, so the response may use either.
  Value Decode(const std::string& type, const pb5::DynamicValue& dv) {
    auto v = tft::DecodeDynamicValue(dv.msgpack(), dv.json(), TypeOf(type));
    // Records the failure and carries on with a null value, so a test reports what went wrong
    // rather than ending on a missing result.
    EXPECT_TRUE(v.ok()) << (v.ok() ? "" : v.error().message());
    return v.ok() ? v.value() : Value();
  }

  std::vector<std::string> Validate(const std::string& type, const Value& config) {
    pb5::ValidateResourceTypeConfig::Request req;
    pb5::ValidateResourceTypeConfig::Response resp;
    req.set_type_name(type);
    *req.mutable_config() = Dv(config);
    // The call itself succeeds even for a bad configuration; what is wrong with it travels in the
    // diagnostics.
    EXPECT_TRUE(server->ValidateResourceTypeConfig(ctx, req, &resp).ok());
    return DiagStrings(resp.diagnostics());
  }

  // Runs one plan and checks the result. The configuration also stands in for the proposed new
  // state, so prior values that appear in a plan, such as the identifier, must have been taken
  // from the prior state by the server.
  PlanOut Plan(const Value& prior, const Value& config, const std::string& type = "test_thing") {
    pb5::PlanResourceChange::Request req;
    pb5::PlanResourceChange::Response resp;
    req.set_type_name(type);
    *req.mutable_prior_state() = Dv(prior);
    *req.mutable_proposed_new_state() = Dv(config);
    *req.mutable_config() = Dv(config);
    EXPECT_TRUE(server->PlanResourceChange(ctx, req, &resp).ok());
    PlanOut out;
    out.diags = DiagStrings(resp.diagnostics());
    out.legacy = resp.legacy_type_system();
    // A response to a refused plan may carry no state, and `planned` then remains null.
    if (resp.has_planned_state()) out.planned = Decode(type, resp.planned_state());
    for (const auto& p : resp.requires_replace()) out.replace.push_back(tfplugin::tfprotov5::FromProto(p).value());
    std::vector<std::string> errs;
    // A plan with diagnostics and a planned destroy have nothing to hold against the
    // configuration, so the check is left out for both.
    if (out.diags.empty() && !out.planned.IsNull()) CheckPlan(SchemaOf(type), prior, config, out.planned, "", errs);
    EXPECT_TRUE(errs.empty()) << ::testing::PrintToString(errs);
    return out;
  }

  // With `diags` null the apply has to be free of diagnostics; otherwise they are handed to the
  // caller, which is how tests accept an expected failure.
  Value Apply(const Value& prior, const Value& planned, const Value& config, std::vector<std::string>* diags = nullptr,
              const std::string& type = "test_thing") {
    pb5::ApplyResourceChange::Request req;
    pb5::ApplyResourceChange::Response resp;
    req.set_type_name(type);
    *req.mutable_prior_state() = Dv(prior);
    *req.mutable_planned_state() = Dv(planned);
    *req.mutable_config() = Dv(config);
    EXPECT_TRUE(server->ApplyResourceChange(ctx, req, &resp).ok());
    EXPECT_TRUE(resp.legacy_type_system());
    if (diags)
      *diags = DiagStrings(resp.diagnostics());
    else
      EXPECT_EQ(resp.diagnostics_size(), 0) << ::testing::PrintToString(DiagStrings(resp.diagnostics()));
    // Decoded after a failed apply as well, since the state stored then is just what some tests
    // look at.
    Value state = Decode(type, resp.new_state());
    std::vector<std::string> errs;
    // Terraform checks a result against its plan only when the apply succeeded.
    if (!planned.IsNull() && !tfplugin::tfprotov5::HasError(resp.diagnostics())) CheckApply(planned, state, errs);
    EXPECT_TRUE(errs.empty()) << ::testing::PrintToString(errs);
    return state;
  }

  // Refreshes a state and insists on no diagnostics. The result is null when the handler cleared
  // the identifier.
  Value Read(const Value& state, const std::string& type = "test_thing") {
    pb5::ReadResource::Request req;
    pb5::ReadResource::Response resp;
    req.set_type_name(type);
    *req.mutable_current_state() = Dv(state);
    EXPECT_TRUE(server->ReadResource(ctx, req, &resp).ok());
    EXPECT_EQ(resp.diagnostics_size(), 0);
    return Decode(type, resp.new_state());
  }

  // Creates a thing from config and returns its state.
  Value Create(const Value& config) {
    // Takes the same two steps as Terraform: a plan from a null prior state, then an apply of
    // exactly that plan.
    auto plan = Plan(Null("test_thing"), config);
    // Checked here, because a refused plan would otherwise surface as a confusing failure of the
    // apply.
    EXPECT_TRUE(plan.diags.empty()) << ::testing::PrintToString(plan.diags);
    return Apply(Null("test_thing"), plan.planned, config);
  }

  Value Rule(const std::string& key, const std::string& value) {
    // The object type comes from the served schema, so the helper follows changes to it. `rid` is
    // left out and stays null, as in a real configuration.
    auto t = TypeOf("test_thing").AttributeType("rule")->ElementType();
    return Value::Object(t, {{"key", S(key)}, {"value", S(value)}});
  }
  Value Rules(std::vector<Value> rules) {
    return Value::Set(TypeOf("test_thing").AttributeType("rule")->ElementType(), std::move(rules));
  }
  // Always one element. Without a mode the block is written but empty, which is not the same as no
  // block at all.
  Value Settings(std::optional<std::string> mode) {
    auto t = TypeOf("test_thing").AttributeType("settings")->ElementType();
    std::map<std::string, Value> attrs;
    if (mode) attrs["mode"] = S(*mode);
    return Value::List(t, {Value::Object(t, attrs)});
  }

  common::Context ctx = common::Context::Background();
  // Declared before the provider, and so destroyed after it: the handlers inside the provider hold
  // a plain pointer to this member.
  Backend backend;
  std::shared_ptr<Provider> provider;
  std::shared_ptr<tfplugin::tfprotov5::ProviderServer> server;
};

// ----------------------------------------------------------------------------------------- tests

TEST_F(ProviderTest, InternalValidate) {
  // Shows first that the fixture is valid, so the error below can come only from the resource
  // added next.
  EXPECT_TRUE(provider->InternalValidate().ok());
  auto bad = std::make_shared<Resource>();
  // The contradiction sits inside a block, so the check must recurse to find it.
  bad->Schema = {
      {"block",
       Schema{.Type = TypeList,
              .Optional = true,
              .Elem = Resource{.Schema = {{"x", Schema{.Type = TypeString, .Required = true, .Optional = true}}}}}}};
  provider->ResourcesMap["test_bad"] = bad;
  auto st = provider->InternalValidate();
  ASSERT_FALSE(st.ok());
  // The message is put together on the way out: `x: ...`, then `block.x: ...`, then the resource
  // name in front.
  EXPECT_EQ(st.error().message(), "test_bad: block.x: Required cannot be combined with Optional or Computed");
}

TEST_F(ProviderTest, SchemaShape) {
  pb5::GetProviderSchema::Request req;
  pb5::GetProviderSchema::Response resp;
  // Reads the schema as Terraform would receive it, rather than from the C++ structures.
  ASSERT_TRUE(server->GetSchema(ctx, req, &resp).ok());
  EXPECT_TRUE(resp.server_capabilities().get_provider_schema_optional());
  EXPECT_EQ(resp.provider().block().attributes(0).description_kind(), pb5::MARKDOWN);

  const auto& thing = resp.resource_schemas().at("test_thing");
  EXPECT_EQ(thing.version(), 1);
  EXPECT_EQ(thing.block().description(), "A *test* thing.");
  EXPECT_EQ(thing.block().description_kind(), pb5::MARKDOWN);
  // Indexed by name, so the assertions do not depend on the order in which attributes are served.
  std::map<std::string, pb5::Schema::Attribute> attrs;
  for (const auto& a : thing.block().attributes()) attrs[a.name()] = a;
  std::map<std::string, pb5::Schema::NestedBlock> blocks;
  for (const auto& b : thing.block().block_types()) blocks[b.type_name()] = b;

  EXPECT_TRUE(attrs.at("name").required());
  // Types travel as JSON, so a primitive type is a quoted string and a collection is an array.
  EXPECT_EQ(attrs.at("name").type(), "\"string\"");
  EXPECT_EQ(attrs.at("name").description_kind(), pb5::MARKDOWN);
  EXPECT_EQ(attrs.at("description").description_kind(), pb5::PLAIN);  // no text, no kind
  EXPECT_TRUE(attrs.at("id").optional() && attrs.at("id").computed());
  EXPECT_TRUE(attrs.at("opt_comp").optional() && attrs.at("opt_comp").computed());
  EXPECT_TRUE(attrs.at("computed_attr").computed() && !attrs.at("computed_attr").optional());
  EXPECT_EQ(attrs.at("size").type(), "\"number\"");
  EXPECT_EQ(attrs.at("tags").type(), "[\"set\",\"string\"]");
  EXPECT_EQ(attrs.at("labels").type(), "[\"map\",\"string\"]");
  // A block must appear in one list only; serving it as an attribute too would declare the name
  // twice.
  EXPECT_EQ(attrs.count("settings"), 0u);
  EXPECT_EQ(blocks.at("settings").nesting(), pb5::Schema::NestedBlock::LIST);
  EXPECT_EQ(blocks.at("settings").max_items(), 1);
  EXPECT_EQ(blocks.at("rule").nesting(), pb5::Schema::NestedBlock::SET);
  // `key`, `value` and `rid`. The implicit "id" is added to the resource itself, not to its
  // blocks.
  EXPECT_EQ(blocks.at("rule").block().attributes_size(), 3);

  // A computed-only nested list is an attribute of list-of-object type.
  const auto& info = resp.data_source_schemas().at("test_info");
  // Without this flag the loop would pass silently if the attribute were missing.
  bool found = false;
  for (const auto& a : info.block().attributes()) {
    if (a.name() != "entries") continue;
    found = true;
    EXPECT_EQ(a.type(), R"(["list",["object",{"a":"string","n":"number"}]])");
    EXPECT_TRUE(a.computed());
  }
  EXPECT_TRUE(found);
  // The other half of the rule: the nested list must not be served as a block as well.
  EXPECT_EQ(info.block().block_types_size(), 0);
}

TEST_F(ProviderTest, ValidationMessages) {
  // Starts from a configuration that breaks no rule, so each case shows just the problem it adds.
  // `drop` runs after `extra` and has the last word.
  auto base = [&](std::map<std::string, Value> extra, std::vector<std::string> drop = {}) {
    std::map<std::string, Value> attrs{{"req", S("r")}, {"a", S("x")}, {"c", S("y")}};
    for (auto& [k, v] : extra) attrs[k] = v;
    for (const auto& k : drop) attrs.erase(k);
    return Config("test_combo", attrs);
  };
  auto block_t = TypeOf("test_combo").AttributeType("block")->ElementType();
  auto block = [&](std::map<std::string, Value> a) { return Value::Object(block_t, a); };
  struct Case {
    const char* name;
    Value config;
    std::vector<std::string> want;
  };
  // Some expectations are easy to misread. A written "" counts as specified, so `a` with an empty
  // `b` breaks the exactly-one rule. An unknown value may still satisfy a rule, so it gives no
  // diagnostic. And 9223372036854775808 is one more than the largest 64-bit signed integer, so it
  // is refused although it is whole.
  const std::string combo = "Invalid combination of arguments";
  // clang-format off
  std::vector<Case> cases = {
      {"valid", base({}), {}},
      {"neither of exactly one",
       base({}, {"a"}),
       {"E|" + combo + "|\"a\": one of `a,b` must be specified @a", "E|" + combo + "|\"b\": one of `a,b` must be specified @b"}},
      {"both of exactly one, no conflict diagnostics",
       base({{"b", S("")}}),
       {"E|" + combo + "|\"a\": only one of `a,b` can be specified, but `a,b` were specified. @a",
        "E|" + combo + "|\"b\": only one of `a,b` can be specified, but `a,b` were specified. @b"}},
      {"unknown does not count", base({{"a", Value::Unknown(tft::Type::String())}}), {}},
      {"at least one", base({}, {"c"}), {"E|" + combo + "|\"c\": one of `c,d` must be specified @c"}},
      {"required with", base({{"d", S("v")}}), {"E|Missing required argument|\"d\": all of `d,e` must be specified @d"}},
      {"required", base({}, {"req"}),
       {"E|Missing required argument|The argument \"req\" is required, but no definition was found. @req"}},
      {"computed only", base({{"comp", S("v")}}),
       {"E|Value for unconfigurable attribute|Can't configure a value for \"comp\": its value will be decided "
        "automatically based on the result of applying this configuration. @comp"}},
      {"deprecated", base({{"old", S("v")}}), {"W|Argument is deprecated|use new @old"}},
      {"nested required with",
       base({{"block", Value::List(block_t, {block({{"x", S("1")}})})}}),
       {"E|Missing required argument|\"block.0.x\": all of `block.0.x,block.0.y` must be specified @block[0].x"}},
      {"max items", base({{"block", Value::List(block_t, {block({}), block({})})}}),
       {"E|Too many list items|Attribute supports 1 item maximum, but config has 2 declared. @block"}},
      {"nested validator", base({{"block", Value::List(block_t, {block({{"n", N(0)}})})}}),
       {"E|expected block.0.n to be at least (1), got 0| @block[0].n"}},
      {"whole numbers", base({{"block", Value::List(block_t, {block({{"n", Value::Number(tft::Number::Parse("1.5").value())}})})}}),
       {"E|Attribute must be a whole number|Expected a whole number, got 1.5 @block[0].n"}},
      {"beyond int64", base({{"block", Value::List(block_t, {block({{"n", Value::Number(tft::Number::Parse("9223372036854775808").value())}})})}}),
       {"E|Attribute must be a whole number|Expected a whole number within the 64-bit integer range, got "
        "9223372036854775808 @block[0].n"}},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(Validate("test_combo", c.config), c.want) << c.name;

  // Element validators name the element.
  auto d = Validate("test_combo", base({{"strs", StrList({"{}", "not json"})}}));
  ASSERT_EQ(d.size(), 1u);
  // Compares just the beginning, because the JSON parser's own wording follows it.
  EXPECT_EQ(d[0].rfind("E|\"strs.1\" contains an invalid JSON: ", 0), 0u) << d[0];
}

// A value unknown during validation may arrive at plan time as a number an int cannot hold: planning
// refuses it rather than cutting it to a whole number.
TEST_F(ProviderTest, PlanRefusesIntsThatAreNotWholeInt64s) {
  // A small fraction, a fraction behind many digits, and a whole number one below the smallest
  // 64-bit signed integer. The numbers are parsed from text so that they reach the server exactly.
  for (const char* text : {"2.5", "1234565167890123.25", "-9223372036854775809"}) {
    auto config = Config("test_thing", {{"name", S("a")}, {"size", Value::Number(tft::Number::Parse(text).value())}});
    auto plan = Plan(Null("test_thing"), config);
    // One diagnostic and no more; a refused value must not set off others.
    ASSERT_EQ(plan.diags.size(), 1u) << text;
    EXPECT_EQ(plan.diags[0].rfind("E|Attribute must be a whole number|Expected a whole number", 0), 0u)
        << plan.diags[0];
    // The number appears with all its digits and is followed by the attribute's path.
    EXPECT_NE(plan.diags[0].find(std::string(text) + " @size"), std::string::npos) << plan.diags[0];
  }
}

TEST_F(ProviderTest, CreatePlanAppliesDefaultsAndMarksComputedUnknown) {
  // Set before the plan, because the default functions read the environment when they are called.
  setenv("SDK_TEST_ENV_VALUE", "from-env", 1);
  setenv("SDK_TEST_FLAG", "true", 1);
  auto config = Config("test_thing", {{"name", S("a")}, {"settings", Settings(std::nullopt)}});
  auto plan = Plan(Null("test_thing"), config);
  // Cleared straight after the plan and before the first assertion, which could leave the test
  // early and pass the variables on to others.
  unsetenv("SDK_TEST_ENV_VALUE");
  unsetenv("SDK_TEST_FLAG");
  ASSERT_TRUE(plan.diags.empty()) << ::testing::PrintToString(plan.diags);
  // The flag that makes Terraform tolerate the legacy exceptions listed in CheckPlan.
  EXPECT_TRUE(plan.legacy);
  const Value& p = plan.planned;
  // Defaults appear in the plan as values and not as something known only after apply.
  EXPECT_EQ(AttrOf(p, "size"), N(3));
  EXPECT_EQ(AttrOf(p, "offset"), N(-1));
  EXPECT_EQ(AttrOf(p, "settings_json"), S("{}"));
  EXPECT_EQ(AttrOf(p, "env_value"), S("from-env"));
  EXPECT_EQ(AttrOf(p, "flag"), Value::Bool(true));  // environment text into a bool
  // On a create there is no prior value to keep, so computed attributes that are not configured
  // are unknown.
  EXPECT_TRUE(AttrOf(p, "id").IsUnknown());
  EXPECT_TRUE(AttrOf(p, "opt_comp").IsUnknown());
  EXPECT_TRUE(AttrOf(p, "computed_attr").IsUnknown());
  // Unset without a default stays null; it is not turned into an empty text.
  EXPECT_TRUE(AttrOf(p, "description").IsNull());
  EXPECT_EQ(AttrOf(p, "rule").Length(), 0u);
  // An empty block is one element with its defaults.
  Value settings = AttrOf(p, "settings");
  ASSERT_EQ(settings.Length(), 1u);
  EXPECT_EQ(AttrOf(settings.Elements()[0], "level"), N(1));
  EXPECT_TRUE(AttrOf(settings.Elements()[0], "mode").IsNull());
  EXPECT_TRUE(AttrOf(settings.Elements()[0], "note").IsUnknown());

  // Without the variables the fallbacks apply.
  auto fallback = Plan(Null("test_thing"), config).planned;
  EXPECT_EQ(AttrOf(fallback, "env_value"), S("fallback"));
  EXPECT_EQ(AttrOf(fallback, "flag"), Value::Bool(false));
}

TEST_F(ProviderTest, ApplyReadAndNoOpPlanRoundTrip) {
  // Configure comes first, because create takes the endpoint from the provider data it leaves
  // behind.
  pb5::Configure::Request creq;
  pb5::Configure::Response cresp;
  *creq.mutable_config() = Dv(Value::Object(CoreObjectType(provider->Schema), {{"endpoint", S("http://x")}}));
  ASSERT_TRUE(server->Configure(ctx, creq, &cresp).ok());
  ASSERT_EQ(cresp.diagnostics_size(), 0);

  auto config = Config("test_thing", {{"name", S("a")},
                                      {"tags", StrSet({"z", "x"})},
                                      {"settings", Settings("fast")},
                                      {"rule", Rules({Rule("k1", "v1"), Rule("k2", "v2")})},
                                      {"labels", Value::Map(tft::Type::String(), {{"l", S("1")}})}});
  Value state = Create(config);
  EXPECT_EQ(AttrOf(state, "id"), S("id-a"));
  EXPECT_EQ(AttrOf(state, "computed_attr"), S("c-a"));
  // Shows that the endpoint went from Configure through the provider data into the create handler.
  EXPECT_EQ(AttrOf(state, "opt_comp"), S("oc@http://x"));
  EXPECT_EQ(AttrOf(AttrOf(state, "settings").Elements()[0], "note"), S("n"));
  // Checked through each element's own key, as the order of a set's elements is not given.
  for (const auto& r : AttrOf(state, "rule").Elements())
    EXPECT_EQ(AttrOf(r, "rid"), S("r-" + AttrOf(r, "key").AsString()));
  EXPECT_EQ(backend.objects.at("id-a"), "a");

  Value read = Read(state);
  // The state now holds "" where the configuration has nothing. This sets up the plan below, which
  // must not take it for a change.
  EXPECT_EQ(AttrOf(read, "description"), S(""));
  EXPECT_EQ(AttrOf(read, "computed_attr"), AttrOf(state, "computed_attr"));
  state = read;

  // Same configuration (set elements in another order, description still unset while the state
  // holds ""): no change at all.
  auto same = Config("test_thing", {{"name", S("a")},
                                    {"tags", StrSet({"x", "z"})},
                                    {"settings", Settings("fast")},
                                    {"rule", Rules({Rule("k2", "v2"), Rule("k1", "v1")})},
                                    {"labels", Value::Map(tft::Type::String(), {{"l", S("1")}})}});
  auto plan = Plan(state, same);
  EXPECT_TRUE(plan.diags.empty());
  // Checked apart from the equality below, as a replacement would be the costliest way to get this
  // wrong.
  EXPECT_TRUE(plan.replace.empty());
  // Compares everything, computed members of set elements included, so one value lost or made
  // unknown would show.
  EXPECT_EQ(plan.planned, state) << plan.planned.DebugString() << "\n" << state.DebugString();

  // A removed remote object leaves the state.
  backend.objects.clear();
  EXPECT_TRUE(Read(state).IsNull());
}

TEST_F(ProviderTest, UpdatePlansSuppressionsAndNewComputed) {
  // The attributes are kept in a map, so each step below changes a copy and is measured against
  // the same state.
  auto attrs = std::map<std::string, Value>{{"name", S("a")},
                                            {"metadata", S(R"({"a": 1, "b": [1, 2]})")},
                                            {"items", StrList({"One", "two"})},
                                            {"rule", Rules({Rule("k1", "v1")})}};
  Value state = Create(Config("test_thing", attrs));

  // JSON-equal metadata and case-only list changes keep the prior values: nothing changes.
  auto same = attrs;
  // The same document with other spacing and key order, which JsonEqual treats as no change.
  same["metadata"] = S(R"({"b":[1,2],"a":1})");
  // Both elements differ from the state in letter case only.
  same["items"] = StrList({"ONE", "Two"});
  auto plan = Plan(state, Config("test_thing", same));
  EXPECT_EQ(plan.planned, state);

  // A real change of one element plans the configured list.
  same["items"] = StrList({"ONE", "three"});
  // One real change makes the whole list count. The first element is planned as the configured
  // ONE, although by itself it would have been kept as One.
  EXPECT_EQ(AttrOf(Plan(state, Config("test_thing", same)).planned, "items"), StrList({"ONE", "three"}));

  // A description change: in place, the computed attribute becomes unknown, the rest stays.
  auto changed = attrs;
  changed["description"] = S("new");
  plan = Plan(state, Config("test_thing", changed));
  EXPECT_TRUE(plan.replace.empty());
  // Comes from CustomizeDiff, which reacts to the changed description.
  EXPECT_TRUE(AttrOf(plan.planned, "computed_attr").IsUnknown());
  EXPECT_EQ(AttrOf(plan.planned, "id"), S("id-a"));
  // An optional and computed attribute that is not configured keeps its prior value when something
  // else changes.
  EXPECT_EQ(AttrOf(plan.planned, "opt_comp"), AttrOf(state, "opt_comp"));
  EXPECT_EQ(AttrOf(plan.planned, "rule"), AttrOf(state, "rule"));  // computed rid kept by hash
  Value updated = Apply(state, plan.planned, Config("test_thing", changed));
  // The value written by the update handler, permitted because the plan had left it unknown.
  EXPECT_EQ(AttrOf(updated, "computed_attr"), S("c2-a"));
  EXPECT_EQ(AttrOf(updated, "description"), S("new"));

  // Unknown configuration values are planned unknown.
  changed["description"] = Value::Unknown(tft::Type::String());
  // Here the prior description is set, so an unknown configured value must win over it rather than
  // keep it.
  EXPECT_TRUE(AttrOf(Plan(updated, Config("test_thing", changed)).planned, "description").IsUnknown());

  // Destroy.
  auto destroy = Plan(updated, Null("test_thing"));
  // A null configuration asks for a destroy, and the plan for it is null as well.
  EXPECT_TRUE(destroy.planned.IsNull());
  EXPECT_TRUE(Apply(updated, Null("test_thing"), Null("test_thing")).IsNull());
  // Shows that the delete handler ran, since a null state alone would not prove it.
  EXPECT_TRUE(backend.objects.empty());
}

TEST_F(ProviderTest, ForceNewRequiresReplace) {
  auto attrs = std::map<std::string, Value>{{"name", S("a")}, {"settings", Settings("fast")}};
  Value state = Create(Config("test_thing", attrs));

  // `want` is the exact path to report, down to the member inside the block element for the nested
  // case.
  struct Case {
    const char* name;
    std::string attr;
    Value value;
    tft::AttributePath want;
  };
  std::vector<Case> cases = {
      {"top level", "name", S("b"), tft::AttributePath().WithAttributeName("name")},
      {"nested", "settings", Settings("slow"),
       tft::AttributePath().WithAttributeName("settings").WithElementKeyInt(0).WithAttributeName("mode")},
  };
  for (const auto& c : cases) {
    // Each case changes one attribute of the same starting configuration, so exactly one path can
    // be expected.
    auto changed = attrs;
    changed[c.attr] = c.value;
    auto config = Config("test_thing", changed);
    auto plan = Plan(state, config);
    ASSERT_EQ(plan.replace.size(), 1u) << c.name;
    EXPECT_EQ(plan.replace[0], c.want) << c.name;
    // The replacement is a new object, so even the identifier, which an update would keep, becomes
    // unknown.
    EXPECT_TRUE(AttrOf(plan.planned, "id").IsUnknown()) << c.name;
    EXPECT_TRUE(AttrOf(plan.planned, "computed_attr").IsUnknown()) << c.name;
    // Terraform then plans the replacement as a create.
    auto create = Plan(Null("test_thing"), config);
    EXPECT_TRUE(create.diags.empty() && create.replace.empty()) << c.name;
    // The two plans must agree, since the create plan is the one carried out after the first was
    // announced.
    EXPECT_EQ(create.planned, plan.planned) << c.name;
  }

  // Changing a level (not forcing) is in place.
  auto changed = attrs;
  // The mode is repeated as it was, so `level` is the only difference and no forcing attribute
  // changes.
  auto t = TypeOf("test_thing").AttributeType("settings")->ElementType();
  changed["settings"] = Value::List(t, {Value::Object(t, {{"mode", S("fast")}, {"level", N(5)}})});
  EXPECT_TRUE(Plan(state, Config("test_thing", changed)).replace.empty());
}

// A block's own forcing flag replaces only when its number of elements changes (or may, while
// unknown); a change inside elements replaces only through a forcing attribute inside, in lists and
// sets alike, and is otherwise an update in place.
TEST_F(ProviderTest, ForcingBlocksReplaceOnCountAndMarkedAttributesOnly) {
  const std::string type = "test_forced";
  using Elems = std::vector<std::map<std::string, Value>>;
  // Builds a block value of either nesting from plain member maps, taking the types from the
  // schema. A missing list of elements gives an unknown block, like one whose content depends on
  // another resource.
  auto block = [&](const std::string& attr, const std::optional<Elems>& elems) {
    tft::Type bt = *TypeOf(type).AttributeType(attr);
    if (!elems) return Value::Unknown(bt);
    std::vector<Value> v;
    for (const auto& e : *elems) v.push_back(Value::Object(bt.ElementType(), e));
    return bt.IsSet() ? Value::Set(bt.ElementType(), v) : Value::List(bt.ElementType(), v);
  };
  auto at = [](const std::string& attr) { return tft::AttributePath().WithAttributeName(attr); };
  // Only usable for list blocks, as it names the element by its position.
  auto mode_at = [&](const std::string& attr, int64_t i) {
    return at(attr).WithElementKeyInt(i).WithAttributeName("mode");
  };
  const std::map<std::string, Value> x{{"a", S("x")}}, y{{"a", S("y")}}, z{{"a", S("z")}};
  // An empty argument leaves the member out rather than writing "", so an element without forcing
  // values can be expressed.
  auto marked = [](const char* mode, const char* a) {
    std::map<std::string, Value> e;
    if (*mode) e["mode"] = S(mode);
    if (*a) e["a"] = S(a);
    return e;
  };
  // `before` is applied to get a real state and `after` is planned on top of it. An empty `want`
  // means an update in place.
  struct Case {
    const char* name;
    std::string attr;
    Elems before;
    std::optional<Elems> after;  // nullopt: unknown
    std::vector<tft::AttributePath> want;
  };
  // Three points decide the expected paths. A block's own flag reports the block and looks only at
  // the count, so swapping y for z in a set is no replacement. An added or removed list element
  // with a `mode` reports that member at its index, even when the index exists on one side only.
  // For a set the report is the set itself, and exchanging plain values keeps both modes, so it
  // forces nothing.
  const std::vector<Case> cases = {
      {"element added to a forcing list", "list", {x}, Elems{x, y}, {at("list")}},
      {"element removed from a forcing list", "list", {x, y}, Elems{x}, {at("list")}},
      {"last element removed from a forcing list", "list", {x}, Elems{}, {at("list")}},
      {"nested change in a forcing list", "list", {x, y}, Elems{{{"a", S("w")}, {"n", N(5)}}, y}, {}},
      {"element changed in a forcing set", "set", {x, y}, Elems{x, z}, {}},
      {"element added to a forcing set", "set", {x}, Elems{x, y}, {at("set")}},
      {"element removed from a forcing set", "set", {x, y}, Elems{y}, {at("set")}},
      {"forcing list unknown", "list", {x}, std::nullopt, {at("list")}},
      {"nested forcing attribute changed",
       "inner_list",
       {marked("m1", "x")},
       Elems{marked("m2", "x")},
       {mode_at("inner_list", 0)}},
      {"nested plain attribute changed", "inner_list", {marked("m1", "x")}, Elems{marked("m1", "y")}, {}},
      {"element with a forcing value added",
       "inner_list",
       {marked("m1", "")},
       Elems{marked("m1", ""), marked("m2", "")},
       {mode_at("inner_list", 1)}},
      {"element with a forcing value removed",
       "inner_list",
       {marked("m1", ""), marked("m2", "")},
       Elems{marked("m1", "")},
       {mode_at("inner_list", 1)}},
      {"element without forcing values added",
       "inner_list",
       {marked("m1", "")},
       Elems{marked("m1", ""), marked("", "x")},
       {}},
      {"plain attribute changed in a set element",
       "inner_set",
       {marked("m1", "x"), marked("m2", "y")},
       Elems{marked("m1", "x"), marked("m2", "z")},
       {}},
      {"set elements exchanging plain values",
       "inner_set",
       {marked("m1", "x"), marked("m2", "y")},
       Elems{marked("m1", "y"), marked("m2", "x")},
       {}},
      {"forcing attribute changed in a set element",
       "inner_set",
       {marked("m1", "x")},
       Elems{marked("m2", "x")},
       {at("inner_set")}},
      {"list with forcing attributes unknown", "inner_list", {marked("m1", "")}, std::nullopt, {at("inner_list")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Value before = Config(type, {{c.attr, block(c.attr, c.before)}});
    auto create = Plan(Null(type), before, type);
    ASSERT_TRUE(create.diags.empty()) << ::testing::PrintToString(create.diags);
    // A real apply fills in the identifier and the defaults, so the second plan starts from a
    // state such as Terraform would store.
    Value state = Apply(Null(type), create.planned, before, nullptr, type);

    Value after = Config(type, {{c.attr, block(c.attr, c.after)}});
    auto plan = Plan(state, after, type);
    ASSERT_TRUE(plan.diags.empty()) << ::testing::PrintToString(plan.diags);
    // Compares the full list, so an additional path fails as well as a missing one.
    EXPECT_EQ(plan.replace, c.want);
    // Terraform refuses paths that are in neither the prior nor the planned value.
    for (const auto& p : plan.replace) {
      // For a removed element the path exists only in the state, for an added one only in the
      // plan, so either is enough.
      EXPECT_TRUE(tft::ApplyPath(state, p).ok() || tft::ApplyPath(plan.planned, p).ok()) << p.String();
    }
    if (!c.want.empty()) {
      EXPECT_TRUE(AttrOf(plan.planned, "id").IsUnknown());
      // As with other replacements, the plan must match one made for a new object.
      EXPECT_EQ(plan.planned, Plan(Null(type), after, type).planned);
      continue;
    }
    // In place: the identifier stays, the change is planned and applies as planned.
    EXPECT_EQ(AttrOf(plan.planned, "id"), AttrOf(state, "id"));
    // Proves that the change was planned; a plan that ignored it would also show no replacement.
    EXPECT_NE(AttrOf(plan.planned, c.attr), AttrOf(state, c.attr));
    Value updated = Apply(state, plan.planned, after, nullptr, type);
    // After the update, the same configuration must not ask for a replacement either.
    EXPECT_TRUE(Plan(updated, after, type).replace.empty());
  }
}

TEST_F(ProviderTest, FourLevelsOfBlocks) {
  // Each level's type is taken from the one above, since an object value needs the exact type of
  // its block.
  tft::Type t1 = TypeOf("test_deep").AttributeType("l1")->ElementType();
  tft::Type t2 = t1.AttributeType("l2")->ElementType();
  tft::Type t3 = t2.AttributeType("l3")->ElementType();
  tft::Type t4 = t3.AttributeType("l4")->ElementType();
  // Only the forcing attribute at the fourth level varies; everything else stays the same between
  // the plans.
  auto config_with = [&](const std::string& forced) {
    auto l4 = Value::List(t4, {Value::Object(t4, {{"leaf", S("x")}, {"forced", S(forced)}})});
    auto l3 = Value::Set(t3, {Value::Object(t3, {{"key", S("k")}, {"l4", l4}})});
    auto l2 = Value::List(t2, {Value::Object(t2, {{"l3", l3}})});
    return Config("test_deep", {{"l1", Value::List(t1, {Value::Object(t1, {{"l2", l2}})})}});
  };
  // Follows the first element at each level, which is enough because the configuration has one of
  // each.
  auto leaf = [](const Value& v) {
    auto e1 = AttrOf(v, "l1").Elements()[0];
    auto e2 = AttrOf(e1, "l2").Elements()[0];
    auto e3 = AttrOf(e2, "l3").Elements()[0];
    return AttrOf(e3, "l4").Elements()[0];
  };
  auto config = config_with("f1");
  auto plan = Plan(Null("test_deep"), config, "test_deep");
  ASSERT_TRUE(plan.diags.empty()) << ::testing::PrintToString(plan.diags);
  // The computed mark has to reach the leaf through lists and a set alike.
  EXPECT_TRUE(AttrOf(leaf(plan.planned), "comp").IsUnknown());
  Value state = Apply(Null("test_deep"), plan.planned, config, nullptr, "test_deep");
  // Written by the create handler from the leaf value x.
  EXPECT_EQ(AttrOf(leaf(state), "comp"), S("c-x"));

  EXPECT_EQ(Plan(state, config, "test_deep").planned, state);  // no change, computed leaf kept
  // The change lies below a set, yet it must still be found and reported.
  auto replace = Plan(state, config_with("f2"), "test_deep");
  ASSERT_EQ(replace.replace.size(), 1u);
  // Inside a set the path stops at the set.
  EXPECT_EQ(replace.replace[0], tft::AttributePath()
                                    .WithAttributeName("l1")
                                    .WithElementKeyInt(0)
                                    .WithAttributeName("l2")
                                    .WithElementKeyInt(0)
                                    .WithAttributeName("l3"));
}

// A refresh that writes zero values for members the configuration leaves unset plans no change,
// in set and list elements alike, also when something else in the resource changes.
TEST_F(ProviderTest, UnsetMembersOfBlockElementsMatchZeroValuesInState) {
  tft::Type te = TypeOf("test_zero").AttributeType("entry")->ElementType();
  tft::Type ts = te.AttributeType("sub")->ElementType();
  tft::Type ti = TypeOf("test_zero").AttributeType("item")->ElementType();
  // A missing `query` is left out of the object, so it is null and not "". `sub` is always passed,
  // possibly with no elements.
  auto entry = [&](const std::string& key, std::optional<std::string> query, std::vector<Value> sub) {
    std::map<std::string, Value> attrs{{"key", S(key)}, {"sub", Value::List(ts, std::move(sub))}};
    if (query) attrs["query"] = S(*query);
    return Value::Object(te, std::move(attrs));
  };
  auto config = [&](const std::string& other, std::optional<std::string> query_a) {
    // Three shapes of the nested block: `a` has none, `b` has one with only `grant` set, and `c`
    // has one with nothing in it. The items likewise mix an empty element with a partly filled
    // one.
    auto entries = Value::Set(
        te, {entry("a", query_a, {}), entry("b", R"({"q":1})", {Value::Object(ts, {{"grant", StrSet({"f"})}})}),
             entry("c", std::nullopt, {Value::Object(ts, {})})});
    return Config("test_zero", {{"other", S(other)},
                                {"entry", entries},
                                {"item", Value::List(ti, {Value::Object(ti, {}), Value::Object(ti, {{"w", N(2)}})})}});
  };
  auto cfg = config("o1", std::nullopt);
  auto create = Plan(Null("test_zero"), cfg, "test_zero");
  ASSERT_TRUE(create.diags.empty()) << ::testing::PrintToString(create.diags);
  // The read after the apply is what brings the zero values into state, as the create leaves unset
  // members null.
  Value state = Read(Apply(Null("test_zero"), create.planned, cfg, nullptr, "test_zero"), "test_zero");
  // Had null and zero counted as different, elements could have doubled or merged.
  ASSERT_EQ(AttrOf(state, "entry").Length(), 3u);
  for (const auto& e : AttrOf(state, "entry").Elements()) {
    // Found by key, because the order of a set's elements is not to be relied on.
    if (AttrOf(e, "key") != S("a")) continue;
    EXPECT_EQ(AttrOf(e, "query"), S(""));
    EXPECT_EQ(AttrOf(e, "flag"), Value::Bool(false));
    EXPECT_EQ(AttrOf(e, "n"), N(0));
    EXPECT_EQ(AttrOf(e, "fields"), StrSet({}));
  }

  auto same = Plan(state, cfg, "test_zero");
  EXPECT_TRUE(same.replace.empty());
  // The configuration still has nulls where the state has zeros, and the plan must take the
  // state's side throughout.
  EXPECT_EQ(same.planned, state) << same.planned.DebugString() << "\n" << state.DebugString();

  // Another attribute changes: the elements still plan as they are in state.
  auto other = Plan(state, config("o2", std::nullopt), "test_zero");
  EXPECT_EQ(AttrOf(other.planned, "other"), S("o2"));
  EXPECT_EQ(AttrOf(other.planned, "entry"), AttrOf(state, "entry"));
  EXPECT_EQ(AttrOf(other.planned, "item"), AttrOf(state, "item"));

  // A configured member still wins over the prior zero value.
  auto changed = Plan(state, config("o1", "{}"), "test_zero");
  int matched = 0;
  for (const auto& e : AttrOf(changed.planned, "entry").Elements()) {
    if (AttrOf(e, "key") != S("a")) continue;
    ++matched;
    EXPECT_EQ(AttrOf(e, "query"), S("{}"));
  }
  // Guards the loop: without it, a plan that lost the element would pass unnoticed.
  EXPECT_EQ(matched, 1);
  EXPECT_NE(changed.planned, state);
}

// A false, 0 or "" the configuration writes where the prior state holds null is a change, planned
// as written, and settles after the apply; a zero value in state that the configuration leaves
// unset, or writes alike, is no change; a forcing attribute keeps null and "" as one value rather
// than replace the object. At top level and inside a block element alike.
TEST_F(ProviderTest, WrittenZeroValuesOverNullPlanAsWritten) {
  const std::string type = "test_written";
  tft::Type te = TypeOf(type).AttributeType("blk")->ElementType();
  // `zero` is the zero value in the attribute's own type, since "", 0 and false are handled as
  // different kinds of value.
  struct Case {
    std::string attr;
    Value zero;
  };
  const std::vector<Case> kinds = {{"s", S("")}, {"n", N(0)}, {"b", Value::Bool(false)}, {"forced", S("")}};
  struct Row {
    std::string name;
    bool prior_zero, config_zero, change;
  };
  // The names give the prior state first and then the configuration. Only the first row is a
  // change, and the `forced` attribute is exempt from that as well.
  const std::vector<Row> rows = {{"prior null, written zero", false, true, true},
                                 {"prior zero, unset", true, false, false},
                                 {"prior zero, written zero", true, true, false}};
  // Two depths, four attributes and three rows make 24 combinations; the trace names the one that
  // failed.
  for (bool in_block : {false, true}) {
    for (const auto& k : kinds) {
      for (const auto& row : rows) {
        SCOPED_TRACE(row.name + " at " + (in_block ? "blk.0." : "") + k.attr);
        // Builds either a state or a configuration. The prior state is written by hand rather than
        // applied, so that it holds exactly null or exactly zero.
        auto object = [&](bool zero, bool state) {
          std::map<std::string, Value> attrs;
          if (zero) attrs[k.attr] = k.zero;
          // Wraps the members before the identifier is added, so "id" stays at the top level and
          // does not end up in the block.
          if (in_block) attrs = {{"blk", Value::List(te, {Value::Object(te, std::move(attrs))})}};
          if (state) attrs["id"] = S("written");
          return Config(type, std::move(attrs));
        };
        Value prior = object(row.prior_zero, true), config = object(row.config_zero, false);
        auto plan = Plan(prior, config, type);
        ASSERT_TRUE(plan.diags.empty()) << ::testing::PrintToString(plan.diags);
        // Applies to the `forced` attribute above all, where "" over null must not replace the
        // object.
        EXPECT_TRUE(plan.replace.empty());
        if (!row.change || k.attr == "forced") {
          // Without a change the plan is the prior state itself. For the first row of `forced`
          // this means that the null is kept although "" was written.
          EXPECT_EQ(plan.planned, prior) << plan.planned.DebugString();
          continue;
        }
        Value at = in_block ? AttrOf(AttrOf(plan.planned, "blk").Elements()[0], k.attr) : AttrOf(plan.planned, k.attr);
        EXPECT_EQ(at, k.zero) << plan.planned.DebugString();
        // Planning the same input again must give the same answer.
        EXPECT_EQ(Plan(prior, config, type).planned, plan.planned);
        Value state = Apply(prior, plan.planned, config, nullptr, type);
        // After the apply and a refresh nothing may be left to change, or Terraform would show the
        // same difference on each run.
        EXPECT_EQ(Plan(Read(state, type), config, type).planned, state);
      }
    }
  }
}

TEST_F(ProviderTest, ImportAndUpgrade) {
  pb5::ImportResourceState::Request ireq;
  pb5::ImportResourceState::Response iresp;
  ireq.set_type_name("test_thing");
  // The slash shows that the identifier is passed through whole and not taken apart.
  ireq.set_id("cluster/abc");
  ASSERT_TRUE(server->ImportResourceState(ctx, ireq, &iresp).ok());
  ASSERT_EQ(iresp.imported_resources_size(), 1);
  Value imported = Decode("test_thing", iresp.imported_resources(0).state());
  EXPECT_EQ(AttrOf(imported, "id"), S("cluster/abc"));
  // An import knows only the identifier; the other attributes wait for the read that follows.
  EXPECT_TRUE(AttrOf(imported, "name").IsNull());
  // Blocks are the exception, being empty collections rather than null even now.
  EXPECT_EQ(AttrOf(imported, "rule").Length(), 0u);

  struct Case {
    const char* name;
    int version;
    std::string json;
    std::map<std::string, Value> want;
  };
  // The first case goes through the upgrader, which renames `old_name`. It also stores the size as
  // text, to be read as the number 5, has a key the schema does not know, and a null block. The
  // second is already current, so only the unknown key has to be dropped.
  std::vector<Case> cases = {
      {"from version 0",
       0,
       R"({"id":"i","old_name":"n","size":"5","gone":1,"settings":null})",
       {{"id", S("i")}, {"name", S("n")}, {"size", N(5)}}},
      {"current version drops unknown attributes",
       1,
       R"({"id":"i","name":"n","removed":{"x":1},"tags":["b","a"]})",
       {{"id", S("i")}, {"name", S("n")}, {"tags", StrSet({"a", "b"})}}},
  };
  for (const auto& c : cases) {
    pb5::UpgradeResourceState::Request req;
    pb5::UpgradeResourceState::Response resp;
    req.set_type_name("test_thing");
    req.set_version(c.version);
    req.mutable_raw_state()->set_json(c.json);
    ASSERT_TRUE(server->UpgradeResourceState(ctx, req, &resp).ok());
    EXPECT_EQ(resp.diagnostics_size(), 0) << c.name << ::testing::PrintToString(DiagStrings(resp.diagnostics()));
    // Both sides are full objects, so attributes not listed in `want` are checked to be null and
    // blocks to be empty.
    EXPECT_EQ(Decode("test_thing", resp.upgraded_state()), Config("test_thing", c.want)) << c.name;
  }
}

TEST_F(ProviderTest, DataSourceReadAndFailedSet) {
  // Returns the state and passes the diagnostics back separately, as one of the reads is meant to
  // fail.
  auto read = [&](const std::string& name, std::vector<std::string>* diags) {
    pb5::ReadDataSource::Request req;
    pb5::ReadDataSource::Response resp;
    req.set_type_name("test_info");
    *req.mutable_config() = Dv(Config("test_info", {{"name", S(name)}}));
    EXPECT_TRUE(server->ReadDataSource(ctx, req, &resp).ok());
    *diags = DiagStrings(resp.diagnostics());
    // A response without a state gives a null value instead of a decoding error.
    return resp.has_state() ? Decode("test_info", resp.state()) : Value();
  };
  std::vector<std::string> diags;
  Value v = read("x", &diags);
  EXPECT_TRUE(diags.empty()) << ::testing::PrintToString(diags);
  // A data source has no later apply to settle unknown values, so none may remain.
  EXPECT_TRUE(v.IsWhollyKnown());
  EXPECT_EQ(AttrOf(v, "id"), S("x"));
  EXPECT_EQ(AttrOf(v, "result"), S("r-x"));
  auto entries = AttrOf(v, "entries");
  // Asserted and not just expected, because the next lines index into the elements.
  ASSERT_EQ(entries.Length(), 2u);
  EXPECT_EQ(AttrOf(entries.Elements()[0], "n"), N(2));  // 2.0 from JSON, an int attribute
  EXPECT_EQ(AttrOf(entries.Elements()[1], "a"), S("y"));

  v = read("gone", &diags);
  EXPECT_TRUE(diags.empty());
  // The object itself comes back with its attributes, and only the missing identifier shows that
  // nothing was found.
  EXPECT_TRUE(AttrOf(v, "id").IsNull());

  read("bad", &diags);
  ASSERT_EQ(diags.size(), 1u);
  // The message names the attribute, both types and the value. The trailing bar is there because
  // the detail is empty, and no path follows it.
  EXPECT_EQ(diags[0], "E|result: '' expected type 'string', got unconvertible type 'int', value: '5'|");
}

TEST_F(ProviderTest, FailedApplyClaimsOnlyWhatTheServerHolds) {
  const std::string type = "test_steps";
  // The name selects where the handlers fail; the other arguments are the values to trace through
  // the failure.
  auto config = [&](const std::string& name, const std::string& a, const std::string& b, const std::string& secret) {
    return Config(type, {{"name", S(name)}, {"a", S(a)}, {"b", S(b)}, {"secret", S(secret)}});
  };
  std::vector<std::string> diags;
  // A create refused before the server acted stores nothing.
  auto cfg = config("refused", "a1", "b1", "p1");
  auto plan = Plan(Null(type), cfg, type);
  Value state = Apply(Null(type), plan.planned, cfg, &diags, type);
  EXPECT_EQ(diags.size(), 1u);
  // No identifier was set, so the planned values must not be recorded as an existing object.
  EXPECT_TRUE(state.IsNull());
  // One that failed after the server made the object keeps it, with nothing unknown.
  cfg = config("made", "a1", "b1", "p1");
  plan = Plan(Null(type), cfg, type);
  state = Apply(Null(type), plan.planned, cfg, &diags, type);
  EXPECT_EQ(diags.size(), 1u);
  EXPECT_EQ(AttrOf(state, "id"), S("s-made"));
  // The plan had unknown values that no handler filled. They have to become null, because a state
  // cannot store unknowns.
  EXPECT_TRUE(state.IsWhollyKnown());
  // Computed and never written by the create, so there is nothing to record.
  EXPECT_TRUE(AttrOf(state, "rev").IsNull());

  struct Case {
    std::string name, id;
  };
  // The names reach the two paths of the update handler: one keeps the identifier, the other is
  // given a new one.
  for (const Case& c : {Case{"made", "s-made"}, Case{"renamed", "s-renamed"}}) {
    // Written by hand because a create of this resource always reports an error. The name already
    // equals the configured one, so it is not part of the change.
    Value prior = Value::Object(TypeOf(type), {{"id", S("s-made")},
                                               {"name", S(c.name)},
                                               {"a", S("a1")},
                                               {"b", S("b1")},
                                               {"secret", S("p1")},
                                               {"rev", S("1")}});
    cfg = config(c.name, "a2", "b2", "p2");
    plan = Plan(prior, cfg, type);
    state = Apply(prior, plan.planned, cfg, &diags, type);
    ASSERT_EQ(diags.size(), 1u) << c.name;
    // The confirmed step and the identifier the server gave; the rest as before the update.
    EXPECT_EQ(AttrOf(state, "id"), S(c.id)) << c.name;
    // Confirmed but never written by the handler, so the new value comes from the plan.
    EXPECT_EQ(AttrOf(state, "a"), S("a2")) << c.name;
    // Planned as b2 but not confirmed. Keeping b1 makes the next plan show the change again.
    EXPECT_EQ(AttrOf(state, "b"), S("b1")) << c.name;
    EXPECT_EQ(AttrOf(state, "secret"), S("p1")) << c.name;
    // The handler wrote 2 before failing. Without a confirmation the write is dropped and the
    // prior 1 stays.
    EXPECT_EQ(AttrOf(state, "rev"), S("1")) << c.name;
  }
}

TEST_F(ProviderTest, GarbageGivesDiagnostics) {
  pb5::DynamicValue garbage;
  // The length is given because the bytes include a zero, at which a plain C string would end.
  garbage.set_msgpack(std::string("\xc1\xff\x00garbage", 10));
  {
    pb5::PlanResourceChange::Request req;
    pb5::PlanResourceChange::Response resp;
    req.set_type_name("test_thing");
    *req.mutable_prior_state() = garbage;
    *req.mutable_proposed_new_state() = garbage;
    *req.mutable_config() = garbage;
    // Bad input is reported in the diagnostics, while the call itself stays OK. The blocks below
    // all follow this pattern.
    ASSERT_TRUE(server->PlanResourceChange(ctx, req, &resp).ok());
    EXPECT_TRUE(tfplugin::tfprotov5::HasError(resp.diagnostics()));
  }
  {
    pb5::ApplyResourceChange::Request req;
    pb5::ApplyResourceChange::Response resp;
    req.set_type_name("test_thing");
    *req.mutable_planned_state() = garbage;
    ASSERT_TRUE(server->ApplyResourceChange(ctx, req, &resp).ok());
    EXPECT_TRUE(tfplugin::tfprotov5::HasError(resp.diagnostics()));
  }
  {
    pb5::ValidateResourceTypeConfig::Request req;
    pb5::ValidateResourceTypeConfig::Response resp;
    // The type name is looked up before the configuration can mean anything, so none is sent.
    req.set_type_name("no_such_type");
    ASSERT_TRUE(server->ValidateResourceTypeConfig(ctx, req, &resp).ok());
    EXPECT_TRUE(tfplugin::tfprotov5::HasError(resp.diagnostics()));
  }
  // Three stages of wrong: text that is not JSON, JSON that is not an object, and an object whose
  // member does not fit its attribute's type.
  for (std::string json : {"{not json", "[1,2]", R"({"size":{"nested":true}})"}) {
    pb5::UpgradeResourceState::Request req;
    pb5::UpgradeResourceState::Response resp;
    req.set_type_name("test_thing");
    // The current version, so no upgrader runs and the error comes from reading the state.
    req.set_version(1);
    req.mutable_raw_state()->set_json(json);
    ASSERT_TRUE(server->UpgradeResourceState(ctx, req, &resp).ok());
    EXPECT_TRUE(tfplugin::tfprotov5::HasError(resp.diagnostics())) << json;
  }
  {
    pb5::ReadDataSource::Request req;
    pb5::ReadDataSource::Response resp;
    req.set_type_name("test_info");
    // Uses the JSON form of the value, with a list where the schema has a string.
    req.mutable_config()->set_json("{\"name\": [1]}");
    ASSERT_TRUE(server->ReadDataSource(ctx, req, &resp).ok());
    EXPECT_TRUE(tfplugin::tfprotov5::HasError(resp.diagnostics()));
  }
  // Random bytes, deterministic: never a crash, never a non-OK status.
  uint32_t seed = 12345;
  for (int i = 0; i < 300; ++i) {
    std::string bytes;
    // Lengths run from 1 to 40 bytes and start over, so short and cut-off values are covered as
    // well.
    for (int j = 0; j < 1 + i % 40; ++j) {
      // A linear congruential generator; the unsigned arithmetic wraps, which is well defined.
      seed = seed * 1103515245 + 12345;
      // Takes bits 16 to 23, as the lowest bits of such a generator repeat after a short cycle.
      bytes.push_back(static_cast<char>(seed >> 16));
    }
    pb5::PlanResourceChange::Request req;
    pb5::PlanResourceChange::Response resp;
    req.set_type_name("test_thing");
    req.mutable_prior_state()->set_msgpack(bytes);
    req.mutable_proposed_new_state()->set_msgpack(bytes);
    req.mutable_config()->set_msgpack(bytes);
    // Only the status is checked, because some random bytes may happen to decode.
    ASSERT_TRUE(server->PlanResourceChange(ctx, req, &resp).ok());
    pb5::ValidateResourceTypeConfig::Request vreq;
    pb5::ValidateResourceTypeConfig::Response vresp;
    vreq.set_type_name("test_combo");
    vreq.mutable_config()->set_msgpack(bytes);
    ASSERT_TRUE(server->ValidateResourceTypeConfig(ctx, vreq, &vresp).ok());
  }
  {
    pb5::ReadResource::Request req;
    pb5::ReadResource::Response resp;
    req.set_type_name("test_thing");
    *req.mutable_current_state() = garbage;
    ASSERT_TRUE(server->ReadResource(ctx, req, &resp).ok());
    // A state that cannot be decoded must give an error and not look like an object that has gone.
    EXPECT_TRUE(tfplugin::tfprotov5::HasError(resp.diagnostics()));
  }
}

}  // namespace
}  // namespace sdk::schema
