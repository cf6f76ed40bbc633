/*
 * Plays Terraform's part against a provider server: builds typed values from JSON, sends the
 * protocol's requests and checks the answers by Terraform's rules. Configure must come first,
 * since it fetches the schema from which later calls derive their types. Plan validates the
 * configuration, merges it with the prior state into a proposed value and checks the plan; Apply
 * plans, applies and, where needed, replaces by destroy and create. What the provider reports
 * comes back as diagnostics, while broken protocol rules become test failures, or tolerated
 * problems for legacy answers. State, private data and the taint mark live in the caller's
 * Instance.
 */
#include "testing/tfharness/harness.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "libs/tfplugin/tfprotov6/convert.h"

namespace tfharness {

namespace pb = ::tfplugin6;

namespace tft = tfplugin::tftypes;

namespace {

using Block = pb::Schema::Block;
using NB = pb::Schema::NestedBlock;

// Any severity but ERROR counts as a warning. A path that can't be converted leaves `x.path`
// unset, and the diagnostic itself is kept.
Diags FromProto(const google::protobuf::RepeatedPtrField<pb::Diagnostic>& in) {
  Diags out;
  for (const auto& d : in) {
    Diag x;
    x.error = d.severity() == pb::Diagnostic::ERROR;
    x.summary = d.summary();
    x.detail = d.detail();
    if (d.has_attribute()) {
      auto p = tfplugin::tfprotov6::FromProto(d.attribute());
      if (p.ok()) x.path = p->String();
    }
    out.push_back(std::move(x));
  }
  return out;
}

void Append(Diags& to, const Diags& from) { to.insert(to.end(), from.begin(), from.end()); }

pb::DynamicValue Dyn(const tft::Value& v) {
  pb::DynamicValue d;
  d.set_msgpack(tft::EncodeMsgpack(v));
  return d;
}

// An undecodable value is recorded as a non-fatal failure and replaced by a null of the expected
// type, so the caller goes on with something well typed.
tft::Value Decode(const pb::DynamicValue& d, const tft::Type& t) {
  auto v = tft::DecodeDynamicValue(d.msgpack(), d.json(), t);
  if (!v.ok()) {
    ADD_FAILURE() << "undecodable value: " << v.error().message();
    return tft::Value::Null(t);
  }
  return *v;
}

// An attribute carries its type either as nested attributes, handled by recursion, or as a JSON
// type expression. A type that can't be parsed fails the test and becomes dynamic, so that the
// rest of the schema can still be built.
tft::Type AttrType(const pb::Schema::Attribute& a) {
  if (a.has_nested_type()) {
    // A nested attribute: an object of its attributes, nested as the mode says.
    std::map<std::string, tft::Type> attrs;
    for (const auto& n : a.nested_type().attributes()) attrs[n.name()] = AttrType(n);
    tft::Type obj = tft::Type::Object(std::move(attrs));
    switch (a.nested_type().nesting()) {
      case pb::Schema::Object::LIST:
        return tft::Type::List(obj);
      case pb::Schema::Object::SET:
        return tft::Type::Set(obj);
      case pb::Schema::Object::MAP:
        return tft::Type::Map(obj);
      default:
        return obj;
    }
  }
  auto t = tft::Type::FromJSON(a.type());
  if (!t.ok()) {
    ADD_FAILURE() << "attribute " << a.name() << ": " << t.error().message();
    return tft::Type::Dynamic();
  }
  return *t;
}

tft::Type NestedType(const NB& nb) {
  tft::Type obj = BlockType(nb.block());
  switch (nb.nesting()) {
    case NB::LIST:
      return tft::Type::List(obj);
    case NB::SET:
      return tft::Type::Set(obj);
    case NB::MAP:
      return tft::Type::Map(obj);
    default:
      return obj;
  }
}

// An unknown at any depth makes the value not wholly known. Null counts as known and is ruled out
// before the elements are read.
bool WhollyKnown(const tft::Value& v) {
  if (v.IsUnknown()) return false;
  if (v.IsNull()) return true;
  const auto& t = v.Type();
  if (t.IsList() || t.IsSet() || t.IsTuple()) {
    for (const auto& e : v.Elements()) {
      if (!WhollyKnown(e)) return false;
    }
  } else if (t.IsMap()) {
    for (const auto& [_, e] : v.MapElements()) {
      if (!WhollyKnown(e)) return false;
    }
  } else if (t.IsObject()) {
    for (const auto& [_, e] : v.Attributes()) {
      if (!WhollyKnown(e)) return false;
    }
  }
  return true;
}

// Reading through a null or unknown object gives a null of the attribute's type, so callers can
// descend into a prior that doesn't exist. The object must therefore be typed and have the
// attribute, since the type is looked up there and dereferenced.
tft::Value Attribute(const tft::Value& obj, const std::string& name) {
  if (obj.IsNull() || obj.IsUnknown()) return tft::Value::Null(*obj.Type().AttributeType(name));
  return obj.Attributes().at(name);
}

}  // namespace

// Walks the schema, not the JSON: each attribute gets a value, and one that is absent or JSON null
// becomes a typed null. A key the schema lacks is never looked at. With attributes `name` and
// `size`, {"name":"a"} gives name "a" and size null.
tft::Value ConfigFromJson(const Block& b, const nlohmann::json& j) {
  std::map<std::string, tft::Value> attrs;
  for (const auto& a : b.attributes()) {
    tft::Type t = AttrType(a);
    if (j.contains(a.name()) && !j[a.name()].is_null()) {
      auto v = tft::DecodeJSON(j[a.name()].dump(), t);
      if (!v.ok()) {
        ADD_FAILURE() << a.name() << ": " << v.error().message();
        attrs[a.name()] = tft::Value::Null(t);
      } else {
        attrs[a.name()] = *v;
      }
    } else {
      attrs[a.name()] = tft::Value::Null(t);
    }
  }
  for (const auto& nb : b.block_types()) {
    tft::Type obj = BlockType(nb.block());
    std::vector<tft::Value> elems;
    // An absent block type leaves `elems` empty and so becomes an empty collection rather than a
    // null.
    if (j.contains(nb.type_name())) {
      for (const auto& e : j[nb.type_name()]) elems.push_back(ConfigFromJson(nb.block(), e));
    }
    if (nb.nesting() == NB::SET)
      attrs[nb.type_name()] = tft::Value::Set(obj, elems);
    else
      attrs[nb.type_name()] = tft::Value::List(obj, elems);
  }
  return tft::Value::Object(BlockType(b), std::move(attrs));
}

namespace {

// Whether the non-computed attributes of two block elements agree (how Terraform pairs set elements).
bool SameConfigured(const Block& b, const tft::Value& config, const tft::Value& prior) {
  for (const auto& a : b.attributes()) {
    // Computed attributes are skipped, also those that are optional as well: the configuration may
    // leave them null where the prior state has the provider's value.
    if (a.computed()) continue;
    if (!(Attribute(config, a.name()) == Attribute(prior, a.name()))) return false;
  }
  return true;
}

}  // namespace

Diags DiagsFromProto(const google::protobuf::RepeatedPtrField<pb::Diagnostic>& in) { return FromProto(in); }

namespace {

using Attrs = google::protobuf::RepeatedPtrField<pb::Schema::Attribute>;
using NestedObject = pb::Schema::Object;

// Declared ahead because the three functions recurse through each other: attributes to attribute,
// to nested object, and back to attributes.
tft::Value ProposedNewAttribute(const pb::Schema::Attribute& a, const tft::Value& prior, const tft::Value& config);

// The attributes of an object as Terraform proposes them: computed ones left null take the prior value.
std::map<std::string, tft::Value> ProposedNewAttributes(const Attrs& attrs, const tft::Value& prior,
                                                        const tft::Value& config) {
  std::map<std::string, tft::Value> out;
  for (const auto& a : attrs)
    out[a.name()] = ProposedNewAttribute(a, Attribute(prior, a.name()), Attribute(config, a.name()));
  return out;
}

tft::Value ProposedNewObject(const Attrs& attrs, const tft::Value& prior, const tft::Value& config) {
  if (config.IsNull() || !config.IsKnown()) return config;
  return tft::Value::Object(config.Type(), ProposedNewAttributes(attrs, prior, config));
}

// Nested attributes are correlated with the prior value by index (lists) or key (maps).
tft::Value ProposedNewAttribute(const pb::Schema::Attribute& a, const tft::Value& prior, const tft::Value& config) {
  // An unset computed attribute keeps its prior value, while an unset one that is not computed is
  // proposed null, which is how dropping it from the configuration clears it. With prior 7 and
  // nothing configured, the proposal is 7 for a computed attribute and null otherwise.
  if (config.IsNull()) return a.computed() ? prior : config;
  if (!a.has_nested_type() || !config.IsKnown()) return config;
  const NestedObject& nt = a.nested_type();
  const bool priorKnown = !prior.IsNull() && prior.IsKnown();
  switch (nt.nesting()) {
    case NestedObject::SINGLE:
      return ProposedNewObject(nt.attributes(), priorKnown ? prior : tft::Value::Null(config.Type()), config);
    case NestedObject::LIST: {
      std::vector<tft::Value> out;
      const auto& ce = config.Elements();
      for (size_t i = 0; i < ce.size(); ++i) {
        // Elements past the end of the prior list have nothing to merge with: with two prior and
        // three configured elements, the third is proposed as configured.
        if (!priorKnown || i >= prior.Elements().size())
          out.push_back(ce[i]);
        else
          out.push_back(ProposedNewObject(nt.attributes(), prior.Elements()[i], ce[i]));
      }
      return tft::Value::List(config.Type().ElementType(), std::move(out));
    }
    case NestedObject::MAP: {
      std::map<std::string, tft::Value> out;
      for (const auto& [k, e] : config.MapElements()) {
        auto it = priorKnown ? prior.MapElements().find(k) : prior.MapElements().end();
        out[k] =
            (!priorKnown || it == prior.MapElements().end()) ? e : ProposedNewObject(nt.attributes(), it->second, e);
      }
      return tft::Value::Map(config.Type().ElementType(), std::move(out));
    }
    // Sets of nested attributes are proposed as configured; their elements are not paired with
    // prior ones here.
    default:
      return config;
  }
}

}  // namespace

// Merges prior and configuration into the value sent as the proposed new state. A null
// configuration, which means destroy, comes back as it is. Attributes are merged first, then each
// block element is paired with a prior one and merged by recursion; an element without a partner
// merges with a typed null.
tft::Value ProposedNew(const Block& b, const tft::Value& prior, const tft::Value& config) {
  if (config.IsNull() || !config.IsKnown()) return config;
  std::map<std::string, tft::Value> attrs = ProposedNewAttributes(b.attributes(), prior, config);
  for (const auto& nb : b.block_types()) {
    tft::Value c = Attribute(config, nb.type_name());
    tft::Value p = Attribute(prior, nb.type_name());
    tft::Type obj = BlockType(nb.block());
    std::vector<tft::Value> out;
    const auto& ce = c.IsNull() ? std::vector<tft::Value>{} : c.Elements();
    std::vector<tft::Value> pe = (p.IsNull() || p.IsUnknown()) ? std::vector<tft::Value>{} : p.Elements();
    for (size_t i = 0; i < ce.size(); ++i) {
      tft::Value match = tft::Value::Null(obj);
      if (nb.nesting() == NB::SET) {
        // Set elements have no stable index, so they pair by configured attributes, and a match is
        // erased so that no prior element serves twice. With prior {name a, id 1} and {name b, id
        // 2}, where id is computed, a configured {name b} pairs with the second and takes id 2.
        for (auto it = pe.begin(); it != pe.end(); ++it) {
          if (SameConfigured(nb.block(), ce[i], *it)) {
            match = *it;
            pe.erase(it);
            break;
          }
        }
      } else if (i < pe.size()) {
        match = pe[i];
      }
      out.push_back(ProposedNew(nb.block(), match, ce[i]));
    }
    attrs[nb.type_name()] = nb.nesting() == NB::SET ? tft::Value::Set(obj, out) : tft::Value::List(obj, out);
  }
  return tft::Value::Object(BlockType(b), std::move(attrs));
}

namespace {

// Where checks put what they find: test failures, or, for answers flagged with the legacy type
// system (which Terraform then only warns about), a list the caller may inspect.
struct Problems {
  // `Problems` is built by position, so the order of these two fields matters. With `legacy` set
  // and no list, problems are dropped.
  bool legacy = false;
  std::vector<std::string>* tolerated = nullptr;
  void Add(const std::string& text) const {
    if (legacy) {
      if (tolerated) tolerated->push_back(text);
    } else {
      ADD_FAILURE() << text;
    }
  }
};

std::string Str(const tft::Value& v) { return v.DebugString(); }

// Terraform's plan checks.
void CheckPlannedAttributes(const Attrs& attrs, const tft::Value& prior, const tft::Value& config,
                            const tft::Value& planned, const std::string& at, const Problems& pr);

// A nested attribute that differs from its configuration is checked attribute by attribute, as
// Terraform does.
bool CheckPlannedNested(const pb::Schema::Attribute& a, const tft::Value& p, const tft::Value& c, const tft::Value& n,
                        const std::string& where, const Problems& pr) {
  // False means the difference was not settled here and the caller reports the attribute as a
  // whole; true means the nested attributes were checked and any problem is already added.
  if (!a.has_nested_type() || c.IsNull() || n.IsNull() || !c.IsKnown() || !n.IsKnown()) return false;
  const NestedObject& nt = a.nested_type();
  const bool priorKnown = !p.IsNull() && p.IsKnown();
  switch (nt.nesting()) {
    case NestedObject::SINGLE:
      CheckPlannedAttributes(nt.attributes(), priorKnown ? p : tft::Value::Null(c.Type()), c, n, where + ".", pr);
      return true;
    case NestedObject::LIST: {
      if (c.Elements().size() != n.Elements().size()) return false;
      for (size_t i = 0; i < c.Elements().size(); ++i) {
        tft::Value pi =
            priorKnown && i < p.Elements().size() ? p.Elements()[i] : tft::Value::Null(c.Type().ElementType());
        CheckPlannedAttributes(nt.attributes(), pi, c.Elements()[i], n.Elements()[i],
                               where + "[" + std::to_string(i) + "].", pr);
      }
      return true;
    }
    case NestedObject::MAP: {
      if (c.MapElements().size() != n.MapElements().size()) return false;
      for (const auto& [k, ce] : c.MapElements()) {
        auto ni = n.MapElements().find(k);
        if (ni == n.MapElements().end()) return false;
        auto pi = priorKnown ? p.MapElements().find(k) : p.MapElements().end();
        tft::Value pe =
            priorKnown && pi != p.MapElements().end() ? pi->second : tft::Value::Null(c.Type().ElementType());
        CheckPlannedAttributes(nt.attributes(), pe, ce, ni->second, where + "[\"" + k + "\"].", pr);
      }
      return true;
    }
    default:
      return false;
  }
}

void CheckPlannedAttributes(const Attrs& attrs, const tft::Value& prior, const tft::Value& config,
                            const tft::Value& planned, const std::string& at, const Problems& pr) {
  for (const auto& a : attrs) {
    tft::Value c = Attribute(config, a.name()), p = Attribute(prior, a.name()), n = Attribute(planned, a.name());
    const std::string where = at + a.name();
    if (n == c) continue;
    // Keeping the prior value is accepted only while the attribute is still configured, as when a
    // provider treats two spellings as equal. For an optional attribute that is not computed, a
    // prior "x", no configuration and a planned "x" is a problem.
    if (!p.IsNull() && !c.IsNull() && n == p) continue;
    // A provider may plan anything, unknown included, for a computed-only attribute, and by the
    // next line for an optional computed one left unset.
    if (a.computed() && !a.optional()) continue;
    if (c.IsNull() && a.computed()) continue;
    if (CheckPlannedNested(a, p, c, n, where, pr)) continue;
    pr.Add(where + ": planned " + Str(n) + " matches neither the configuration " + Str(c) + " nor the prior value " +
           Str(p));
  }
}

void CheckPlan(const Block& b, const tft::Value& prior, const tft::Value& config, const tft::Value& planned,
               const std::string& at, const Problems& pr) {
  // `at` is the path prefix for messages: empty at the top, then for example "rule[0]." inside a
  // block. An unknown element is reported first, since nothing inside it could be compared.
  if (planned.IsUnknown()) {
    pr.Add(at + ": a planned block element is unknown");
    return;
  }
  CheckPlannedAttributes(b.attributes(), prior, config, planned, at, pr);
  for (const auto& nb : b.block_types()) {
    tft::Value c = Attribute(config, nb.type_name()), p = Attribute(prior, nb.type_name()),
               n = Attribute(planned, nb.type_name());
    const std::string where = at + nb.type_name();
    // Blocks are planned as collections, empty when none is configured; null and unknown are ruled
    // out before Elements() is read.
    if (n.IsNull()) {
      pr.Add(where + ": a nested block is planned null");
      continue;
    }
    if (n.IsUnknown()) {
      pr.Add(where + ": a nested block is planned unknown");
      continue;
    }
    size_t cn = c.IsNull() ? 0 : c.Elements().size();
    if (n.Elements().size() != cn) {
      pr.Add(where + ": " + std::to_string(n.Elements().size()) + " planned blocks for " + std::to_string(cn) +
             " configured");
      continue;
    }
    // List elements are compared by index. For sets only the count is checked, as their elements
    // can't be paired by position.
    if (nb.nesting() == NB::LIST) {
      for (size_t i = 0; i < cn; ++i) {
        tft::Value pi =
            (!p.IsNull() && i < p.Elements().size()) ? p.Elements()[i] : tft::Value::Null(BlockType(nb.block()));
        CheckPlan(nb.block(), pi, c.Elements()[i], n.Elements()[i], where + "[" + std::to_string(i) + "].", pr);
      }
    }
  }
}

// Terraform's apply checks: known planned values come back unchanged, nothing stays unknown.
void CheckApplied(const tft::Value& planned, const tft::Value& actual, const std::string& at, const Problems& pr) {
  // Checked on the whole value, so an unknown is reported once at the outermost level and the
  // recursion below deals with known values.
  if (!WhollyKnown(actual)) {
    pr.Add(at + ": the applied value is not wholly known: " + Str(actual));
    return;
  }
  // An unknown in the plan is a promise of some value; any known one, null included, keeps it.
  if (planned.IsUnknown()) return;
  if (planned.IsNull()) {
    if (!actual.IsNull()) pr.Add(at + ": planned null, got " + Str(actual));
    return;
  }
  if (actual.IsNull()) {
    pr.Add(at + ": planned " + Str(planned) + ", got null");
    return;
  }
  const auto& t = planned.Type();
  if (t.IsObject()) {
    for (const auto& [k, pv] : planned.Attributes()) CheckApplied(pv, actual.Attributes().at(k), at + "." + k, pr);
  } else if (t.IsList()) {
    if (planned.Elements().size() != actual.Elements().size()) {
      pr.Add(at + ": list length changed");
      return;
    }
    for (size_t i = 0; i < planned.Elements().size(); ++i) {
      CheckApplied(planned.Elements()[i], actual.Elements()[i], at + "[" + std::to_string(i) + "]", pr);
    }
  } else if (t.IsSet()) {
    // Set elements have no position to compare by. With unknowns in the plan only growth is
    // reported: elements that were distinct while unknown may turn out equal and merge, so two
    // planned may become one, but not three.
    if (WhollyKnown(planned)) {
      if (!(planned == actual)) pr.Add(at + ": set changed from " + Str(planned) + " to " + Str(actual));
    } else if (actual.Elements().size() > planned.Elements().size()) {
      pr.Add(at + ": set grew");
    }
  } else if (t.IsMap()) {
    // Equal sizes plus every planned key found leave no room for an added key.
    if (planned.MapElements().size() != actual.MapElements().size()) {
      pr.Add(at + ": map keys changed");
      return;
    }
    for (const auto& [k, pv] : planned.MapElements()) {
      auto it = actual.MapElements().find(k);
      if (it == actual.MapElements().end())
        pr.Add(at + ": map key " + k + " vanished");
      else
        CheckApplied(pv, it->second, at + "[\"" + k + "\"]", pr);
    }
  } else if (!(planned == actual)) {
    pr.Add(at + ": planned " + Str(planned) + ", applied " + Str(actual));
  }
}

nlohmann::json ToJson(const tft::Value& v) {
  // Null and unknown both become JSON null and can't be told apart afterwards.
  if (v.IsNull() || v.IsUnknown()) return nullptr;
  const auto& t = v.Type();
  if (t.kind() == tft::Type::Kind::String) return v.AsString();
  if (t.kind() == tft::Type::Kind::Bool) return v.AsBool();
  if (t.kind() == tft::Type::Kind::Number) {
    // Integers are kept exact where they fit in 64 bits; other numbers go through a double, which
    // may round.
    if (v.AsNumber().IsInt64()) return v.AsNumber().ToInt64();
    return v.AsNumber().ToDouble();
  }
  if (t.IsList() || t.IsSet() || t.IsTuple()) {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& e : v.Elements()) a.push_back(ToJson(e));
    return a;
  }
  nlohmann::json o = nlohmann::json::object();
  if (t.IsMap()) {
    for (const auto& [k, e] : v.MapElements()) o[k] = ToJson(e);
  } else {
    for (const auto& [k, e] : v.Attributes()) o[k] = ToJson(e);
  }
  return o;
}

}  // namespace

bool HasError(const Diags& d) {
  for (const auto& x : d) {
    if (x.error) return true;
  }
  return false;
}

Diag FirstError(const Diags& d) {
  for (const auto& x : d) {
    if (x.error) return x;
  }
  return {};
}

// One line for each diagnostic, with detail and path only when present, such as "Error: bad name -
// too long @name".
std::string Text(const Diags& d) {
  std::string out;
  for (const auto& x : d) {
    out += (x.error ? "Error: " : "Warning: ") + x.summary + (x.detail.empty() ? "" : " - " + x.detail) +
           (x.path.empty() ? "" : " @" + x.path) + "\n";
  }
  return out;
}

tft::Type BlockType(const Block& block) {
  std::map<std::string, tft::Type> attrs;
  for (const auto& a : block.attributes()) attrs[a.name()] = AttrType(a);
  for (const auto& nb : block.block_types()) attrs[nb.type_name()] = NestedType(nb);
  return tft::Type::Object(std::move(attrs));
}

nlohmann::json Terraform::Attr(const tft::Value& obj, const std::string& name) {
  if (obj.IsNull()) return nullptr;
  return ToJson(obj.Attributes().at(name));
}

Terraform::Terraform(std::shared_ptr<tfplugin::tfprotov6::ProviderServer> server) : server_(std::move(server)) {}

// The schema is fetched into `schema_` before the configuration is built, because the provider
// block's types come from it. Diagnostics of both calls are returned together.
Diags Terraform::Configure(const nlohmann::json& provider_config) {
  auto st = server_->GetProviderSchema(ctx_, {}, &schema_);
  EXPECT_TRUE(st.ok()) << st.error_message();
  Diags d = FromProto(schema_.diagnostics());
  pb::ConfigureProvider::Request req;
  req.set_terraform_version("1.9.0");
  *req.mutable_config() = Dyn(ConfigFromJson(schema_.provider().block(), provider_config));
  pb::ConfigureProvider::Response resp;
  st = server_->ConfigureProvider(ctx_, req, &resp);
  EXPECT_TRUE(st.ok()) << st.error_message();
  Append(d, FromProto(resp.diagnostics()));
  return d;
}

// The reference points into `schema_`, which Configure writes; don't hold it across that call.
const Block& Terraform::ResourceBlock(const std::string& type) const {
  auto it = schema_.resource_schemas().find(type);
  if (it == schema_.resource_schemas().end()) throw std::runtime_error("no resource type " + type);
  return it->second.block();
}

tft::Value Terraform::ResourceConfig(const std::string& type, const nlohmann::json& config) const {
  return ConfigFromJson(ResourceBlock(type), config);
}

tft::Value Terraform::DataConfig(const std::string& type, const nlohmann::json& config) const {
  return ConfigFromJson(schema_.data_source_schemas().at(type).block(), config);
}

// Null `config_json` plans a destroy: validation and the plan checks are then skipped, and the
// proposed value is null. Diagnostics with an error end the plan early, before `planned` is set.
// `inst` is only read.
PlanResult Terraform::Plan(const Instance& inst, const nlohmann::json* config_json) {
  const Block& b = ResourceBlock(inst.type);
  const tft::Type t = BlockType(b);
  PlanResult out;
  tft::Value config = config_json ? ConfigFromJson(b, *config_json) : tft::Value::Null(t);
  // An Instance may hold a state of dynamic type; a null of the resource's type takes its place,
  // as Attribute looks types up in it.
  tft::Value prior = inst.state.IsKnown() && !inst.state.Type().IsDynamic() ? inst.state : tft::Value::Null(t);
  // A tainted object is planned as a new one (its replacement); only its destroy sees it.
  const bool replace_tainted = inst.tainted && !prior.IsNull() && !config.IsNull();
  if (replace_tainted) prior = tft::Value::Null(t);
  if (!config.IsNull()) {
    pb::ValidateResourceConfig::Request vreq;
    vreq.set_type_name(inst.type);
    *vreq.mutable_config() = Dyn(config);
    pb::ValidateResourceConfig::Response vresp;
    EXPECT_TRUE(server_->ValidateResourceConfig(ctx_, vreq, &vresp).ok());
    out.diags = FromProto(vresp.diagnostics());
    if (HasError(out.diags)) return out;
  }
  tft::Value proposed = ProposedNew(b, prior, config);
  pb::PlanResourceChange::Request req;
  req.set_type_name(inst.type);
  *req.mutable_prior_state() = Dyn(prior);
  *req.mutable_proposed_new_state() = Dyn(proposed);
  *req.mutable_config() = Dyn(config);
  req.set_prior_private(inst.priv);
  pb::PlanResourceChange::Response resp;
  EXPECT_TRUE(server_->PlanResourceChange(ctx_, req, &resp).ok());
  Append(out.diags, FromProto(resp.diagnostics()));
  if (HasError(out.diags)) return out;
  out.planned = Decode(resp.planned_state(), t);
  for (const auto& p : resp.requires_replace()) {
    auto path = tfplugin::tfprotov6::FromProto(p);
    if (path.ok()) out.requires_replace.push_back(path->String());
    // The path must lead into the prior or the planned object.
    if (path.ok() && !path->Steps().empty() && path->Steps()[0].kind() == tft::PathStep::Kind::AttributeName) {
      EXPECT_TRUE(t.AttributeType(path->Steps()[0].Name()) != nullptr) << path->String();
    }
  }
  out.legacy = resp.legacy_type_system();
  if (!config.IsNull()) CheckPlan(b, prior, config, out.planned, "", Problems{out.legacy, &out.tolerated});
  // Planning is deterministic: the same request plans the same value.
  pb::PlanResourceChange::Response again;
  EXPECT_TRUE(server_->PlanResourceChange(ctx_, req, &again).ok());
  EXPECT_EQ(again.planned_state().msgpack(), resp.planned_state().msgpack()) << "planning is not deterministic";
  // Replacing a tainted object counts as a change whatever the planned value; otherwise only a
  // difference from the prior state does.
  out.changed = replace_tainted || !(out.planned == prior);
  return out;
}

// Plans and carries out the plan, updating `inst` only from the provider's answers. A failed
// update or destroy leaves `inst` as it was; a failed create may leave a tainted object in it.
// `plan_out` gets the first plan even when that has errors; in a replacement the create's own plan
// is not handed out.
Diags Terraform::Apply(Instance& inst, const nlohmann::json* config_json, PlanResult* plan_out) {
  const Block& b = ResourceBlock(inst.type);
  const tft::Type t = BlockType(b);
  PlanResult plan = Plan(inst, config_json);
  if (plan_out) *plan_out = plan;
  Diags d = plan.diags;
  if (HasError(d)) return d;

  // Sends one apply request; a false result stops a replacement before its create.
  auto apply = [&](const tft::Value& prior, const tft::Value& planned, const tft::Value& config) -> bool {
    pb::ApplyResourceChange::Request req;
    req.set_type_name(inst.type);
    *req.mutable_prior_state() = Dyn(prior);
    *req.mutable_planned_state() = Dyn(planned);
    *req.mutable_config() = Dyn(config);
    req.set_planned_private(inst.priv);
    pb::ApplyResourceChange::Response resp;
    EXPECT_TRUE(server_->ApplyResourceChange(ctx_, req, &resp).ok());
    Append(d, FromProto(resp.diagnostics()));
    if (HasError(FromProto(resp.diagnostics()))) {
      // A failed create that returns an object: Terraform records it tainted (unknowns in it would
      // be one more error).
      if (prior.IsNull() && !planned.IsNull()) {
        tft::Value made = Decode(resp.new_state(), t);
        if (!made.IsNull()) {
          EXPECT_TRUE(WhollyKnown(made)) << "a failed create returned unknowns: " << made.DebugString();
          inst.state = made;
          inst.priv = resp.private_();
          inst.tainted = true;
        }
      }
      return false;
    }
    tft::Value next = Decode(resp.new_state(), t);
    std::vector<std::string> tolerated;
    if (!planned.IsNull())
      CheckApplied(planned, next, inst.type, Problems{resp.legacy_type_system(), &tolerated});
    else
      EXPECT_TRUE(next.IsNull()) << "a destroy left a state";
    inst.state = next;
    inst.priv = resp.private_();
    inst.tainted = false;
    return true;
  };

  tft::Value config = config_json ? ConfigFromJson(b, *config_json) : tft::Value::Null(t);
  // An empty plan sends no apply request.
  if (!plan.changed) return d;
  // Replacement needs an existing object. A tainted one is replaced only when there is a
  // configuration; without one this is a plain destroy.
  if (((inst.tainted && config_json) || !plan.requires_replace.empty()) && !inst.state.IsNull()) {
    // Destroy, then a create planned from nothing.
    Instance gone = inst;
    PlanResult del = Plan(gone, nullptr);
    Append(d, del.diags);
    if (HasError(del.diags)) return d;
    if (!apply(inst.state, tft::Value::Null(t), tft::Value::Null(t))) return d;
    // The first plan may have been made against the old object, so the create is planned again
    // from a null state and its proposal carries no prior computed values. Should the create fail
    // without returning an object, `inst` keeps what the destroy left.
    Instance fresh{inst.type, tft::Value::Null(t), ""};
    PlanResult create = Plan(fresh, config_json);
    Append(d, create.diags);
    if (HasError(create.diags)) return d;
    EXPECT_TRUE(create.requires_replace.empty());
    apply(tft::Value::Null(t), create.planned, config);
    return d;
  }
  apply(inst.state.IsNull() ? tft::Value::Null(t) : inst.state, plan.planned, config);
  return d;
}

// Works in two steps, each ending the refresh on an error with `inst` untouched: the state goes
// out as JSON through the upgrade, and the upgraded value, not the stored one, is what is read. A
// null answer means that the object is gone and is stored as such.
Diags Terraform::Refresh(Instance& inst) {
  const tft::Type t = BlockType(ResourceBlock(inst.type));
  // Terraform upgrades every stored state before using it, from its JSON form.
  pb::UpgradeResourceState::Request up;
  up.set_type_name(inst.type);
  up.set_version(schema_.resource_schemas().at(inst.type).version());
  auto json = tft::EncodeJSON(inst.state);
  EXPECT_TRUE(json.ok());
  up.mutable_raw_state()->set_json(json.ok() ? *json : "null");
  pb::UpgradeResourceState::Response upr;
  EXPECT_TRUE(server_->UpgradeResourceState(ctx_, up, &upr).ok());
  Diags d = FromProto(upr.diagnostics());
  if (HasError(d)) return d;
  pb::ReadResource::Request req;
  req.set_type_name(inst.type);
  *req.mutable_current_state() = upr.upgraded_state();
  req.set_private_(inst.priv);
  pb::ReadResource::Response resp;
  EXPECT_TRUE(server_->ReadResource(ctx_, req, &resp).ok());
  Append(d, FromProto(resp.diagnostics()));
  if (HasError(d)) return d;
  inst.state = Decode(resp.new_state(), t);
  inst.priv = resp.private_();
  EXPECT_TRUE(WhollyKnown(inst.state)) << "read returned unknowns: " << inst.state.DebugString();
  return d;
}

// An import must return exactly one object; another count fails the test and leaves `out` alone,
// without an error diagnostic. The object is then refreshed, since an import may return little
// more than the id. If that refresh fails, `out` still holds the imported state.
Diags Terraform::Import(const std::string& type, const std::string& id, Instance* out) {
  const tft::Type t = BlockType(ResourceBlock(type));
  pb::ImportResourceState::Request req;
  req.set_type_name(type);
  req.set_id(id);
  pb::ImportResourceState::Response resp;
  EXPECT_TRUE(server_->ImportResourceState(ctx_, req, &resp).ok());
  Diags d = FromProto(resp.diagnostics());
  if (HasError(d)) return d;
  EXPECT_EQ(resp.imported_resources_size(), 1);
  if (resp.imported_resources_size() != 1) return d;
  out->type = type;
  out->state = Decode(resp.imported_resources(0).state(), t);
  out->priv = resp.imported_resources(0).private_();
  Append(d, Refresh(*out));
  return d;
}

// Sends a version and raw JSON of the caller's choice, as a state stored under an older schema
// would hold. `*out` is written only when no error came back.
Diags Terraform::UpgradeState(const std::string& type, int64_t version, const nlohmann::json& raw, tft::Value* out) {
  pb::UpgradeResourceState::Request req;
  req.set_type_name(type);
  req.set_version(version);
  req.mutable_raw_state()->set_json(raw.dump());
  pb::UpgradeResourceState::Response resp;
  EXPECT_TRUE(server_->UpgradeResourceState(ctx_, req, &resp).ok());
  Diags d = FromProto(resp.diagnostics());
  if (!HasError(d)) *out = Decode(resp.upgraded_state(), BlockType(ResourceBlock(type)));
  return d;
}

// Validates, then reads; an error in either gives a null of the data source's type with the
// diagnostics so far. A state that is read must be wholly known.
std::pair<tft::Value, Diags> Terraform::ReadData(const std::string& type, const nlohmann::json& config_json) {
  const Block& b = schema_.data_source_schemas().at(type).block();
  const tft::Type t = BlockType(b);
  tft::Value config = ConfigFromJson(b, config_json);
  pb::ValidateDataResourceConfig::Request vreq;
  vreq.set_type_name(type);
  *vreq.mutable_config() = Dyn(config);
  pb::ValidateDataResourceConfig::Response vresp;
  EXPECT_TRUE(server_->ValidateDataResourceConfig(ctx_, vreq, &vresp).ok());
  Diags d = FromProto(vresp.diagnostics());
  if (HasError(d)) return {tft::Value::Null(t), d};
  pb::ReadDataSource::Request req;
  req.set_type_name(type);
  *req.mutable_config() = Dyn(config);
  pb::ReadDataSource::Response resp;
  EXPECT_TRUE(server_->ReadDataSource(ctx_, req, &resp).ok());
  Append(d, FromProto(resp.diagnostics()));
  if (HasError(d)) return {tft::Value::Null(t), d};
  tft::Value state = Decode(resp.state(), t);
  EXPECT_TRUE(WhollyKnown(state)) << state.DebugString();
  return {state, d};
}

}  // namespace tfharness
