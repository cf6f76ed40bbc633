/*
 * Serves a provider over version 5 of the Terraform plugin protocol, turning schema maps into
 * protobuf blocks and remote calls into planning, validation and the resources' own functions. A
 * typical call finds the resource by type name, decodes the protobuf values against its object
 * type, wraps them in a ResourceData for the resource's function, and encodes the resulting state.
 * Failures travel as diagnostics inside the response, not as a failed gRPC status. Configure
 * stores the meta value that later calls hand to those functions. Schemas and object types are
 * built on demand and then shared by later calls, so handlers reach them through the lookup that
 * builds them.
 */
#include "libs/sdk/schema/grpc_provider.h"

#include <exception>
#include <mutex>
#include <nlohmann/json.hpp>

#include "libs/common/jsonstring.h"
#include "libs/sdk/schema/core.h"
#include "libs/tfplugin/tfprotov5/convert.h"
#include "libs/tfplugin/tftypes/protopath.h"

namespace sdk::schema {

namespace tft = tfplugin::tftypes;

namespace pb5 = ::tfplugin5;
using Diags = google::protobuf::RepeatedPtrField<pb5::Diagnostic>;

namespace {

// ------------------------------------------------------------------------------------ schema

void SetDescription(const std::string& text, std::string* out, pb5::StringKind* kind) {
  *out = text;
  *kind = (!text.empty() && DescriptionKind() == StringKind::StringMarkdown) ? pb5::MARKDOWN : pb5::PLAIN;
}

// Recurses into the element resource of each block, so nesting in the schema map becomes nesting
// in the message. Everything IsBlock rejects is sent as an attribute with its full type. Whatever
// IsBlock accepts must have a resource as Elem, because the recursion dereferences it without a
// check.
void ToBlock(const SchemaMap& m, const std::string& description, bool deprecated, pb5::Schema::Block* block) {
  pb5::StringKind kind;
  SetDescription(description, block->mutable_description(), &kind);
  block->set_description_kind(kind);
  block->set_deprecated(deprecated);
  for (const auto& [name, s] : m) {
    if (IsBlock(s)) {
      auto* nb = block->add_block_types();
      nb->set_type_name(name);
      nb->set_nesting(s.Type == TypeList ? pb5::Schema::NestedBlock::LIST : pb5::Schema::NestedBlock::SET);
      int64_t min = s.MinItems, max = s.MaxItems;
      // The limits follow the flags as well as the numbers: a required block with MinItems 0 is
      // sent with minimum 1, and an optional one with MinItems 2 is sent with minimum 0, so
      // Terraform accepts a configuration that leaves it out. A maximum of 0 means no limit in the
      // protocol.
      if (s.Required && min == 0) min = 1;
      if (s.Optional && min > 0) min = 0;
      if (s.Computed && !s.Optional) min = max = 0;
      nb->set_min_items(min);
      nb->set_max_items(max);
      ToBlock(s.Elem.resource()->Schema, s.Description, !s.Deprecated.empty(), nb->mutable_block());
      continue;
    }
    auto* a = block->add_attributes();
    a->set_name(name);
    a->set_type(CoreType(s).ToJSON());
    bool required = s.Required, optional = s.Optional;
    // The default function runs while the schema is being answered. If it yields a value, the
    // attribute is announced as optional, since Terraform would otherwise demand a setting the
    // provider can fill in itself. An error from it counts the same way; only a nil result leaves
    // the flags as declared.
    if (s.DefaultFunc) {
      auto v = s.DefaultFunc();
      if (!v.ok() || !v->IsNil()) {
        required = false;
        optional = true;
      }
    }
    a->set_required(required);
    a->set_optional(optional);
    a->set_computed(s.Computed);
    a->set_sensitive(s.Sensitive);
    a->set_deprecated(!s.Deprecated.empty());
    SetDescription(s.Description, a->mutable_description(), &kind);
    a->set_description_kind(kind);
  }
}

// ------------------------------------------------------------------------------------ values

void AddDiags(Diags* out, const diag::Diagnostics& diags) {
  // Anything that is not an Error severity is sent as a warning. The attribute path goes along so
  // that Terraform can point at the setting concerned.
  for (const auto& d : diags) {
    tft::AddProtoDiagnostic(out,
                            d.severity == diag::Severity::Error ? pb5::Diagnostic::ERROR : pb5::Diagnostic::WARNING,
                            d.summary, d.detail, d.attribute_path);
  }
}

void AddError(Diags* out, std::string summary, std::string detail = {}) {
  tft::AddProtoDiagnostic(out, pb5::Diagnostic::ERROR, std::move(summary), std::move(detail));
}

// On failure it has already added the error, with `what` completing the summary, and leaves `out`
// untouched. Callers therefore just return when it gives false.
bool Decode(const pb5::DynamicValue& dv, const tft::Type& type, const char* what, tft::Value* out, Diags* diags) {
  auto r = tft::DecodeProtoDynamicValue(dv, type);
  if (!r.ok()) {
    AddError(diags, std::string("Invalid ") + what, r.error().message());
    return false;
  }
  *out = std::move(r.value());
  return true;
}

void Encode(const tft::Value& v, pb5::DynamicValue* out) { tft::EncodeProtoDynamicValue(v, out); }

// The version is stored as text, not as a number: SchemaVersion 2 gives {"schema_version":"2"}.
std::string PrivateFor(const Resource& r) {
  return nlohmann::json{{"schema_version", std::to_string(r.SchemaVersion)}}.dump();
}

// Runs an RPC body; an exception becomes an error diagnostic instead of ending the process.
template <class F>
grpc::Status Guard(Diags* diags, F&& body) {
  // What the body wrote to the response before throwing stays there, beside the error added here.
  try {
    body();
  } catch (const std::exception& e) {
    AddError(diags, "Internal error in the provider", e.what());
  } catch (...) {
    AddError(diags, "Internal error in the provider", "unknown exception");
  }
  // The status is OK even after an exception, because gRPC does not deliver the response message
  // with a failed status and the diagnostics would be lost.
  return grpc::Status::OK;
}

common::Result<tft::Value> FromJSON(const nlohmann::json& j, const Schema& s, const std::string& key);

// Walks the schema, not the JSON: an attribute missing from the JSON becomes a null of its type,
// and a JSON key the schema does not know is dropped without an error. The first attribute that
// cannot be converted ends the whole conversion.
common::Result<tft::Value> ObjectFromJSON(const nlohmann::json& j, const SchemaMap& m, const std::string& key) {
  tft::Type type = CoreObjectType(m);
  if (j.is_null()) return tft::Value::Null(type);
  if (!j.is_object()) return common::Error(key + ": expected an object");
  std::map<std::string, tft::Value> attrs;
  for (const auto& [name, s] : m) {
    auto it = j.find(name);
    if (it == j.end()) {
      attrs[name] = tft::Value::Null(CoreType(s));
      continue;
    }
    // The key grows on the way down and serves only error messages: "rule.0" and "port" give
    // "rule.0.port", while the empty top-level key gives just "port".
    auto v = FromJSON(*it, s, key.empty() ? name : key + "." + name);
    if (!v.ok()) return v.error();
    attrs[name] = std::move(v.value());
  }
  // Blocks absent from the JSON were set to null above; nested blocks must be empty collections
  // instead, so they are normalized before the object leaves.
  return NormalizeBlocks(tft::Value::Object(type, std::move(attrs)), m);
}

// Converts by the schema's type and tolerates a different primitive form in the stored state: the
// number 80 becomes "80" for a string attribute, and the text "80" becomes a number for a numeric
// one. Null is accepted for every type and stays a typed null.
common::Result<tft::Value> FromJSON(const nlohmann::json& j, const Schema& s, const std::string& key) {
  tft::Type type = CoreType(s);
  if (j.is_null()) return tft::Value::Null(type);
  auto bad = [&]() {
    return common::Error(key + ": cannot use " + std::string(j.type_name()) + " as " + type.FriendlyName());
  };
  switch (s.Type) {
    case TypeString:
      if (j.is_string()) return tft::Value::String(j.get<std::string>());
      if (j.is_number()) return tft::Value::String(j.dump());
      if (j.is_boolean()) return tft::Value::String(j.get<bool>() ? "true" : "false");
      return bad();
    case TypeInt:
    case TypeFloat: {
      // Numbers and numeric texts take the same route through text, so one parser decides what is
      // valid for both.
      std::string text;
      if (j.is_number())
        text = j.dump();
      else if (j.is_string())
        text = j.get<std::string>();
      else
        return bad();
      auto n = tft::Number::Parse(text);
      if (!n.ok()) return bad();
      return tft::Value::Number(n.value());
    }
    case TypeBool:
      if (j.is_boolean()) return tft::Value::Bool(j.get<bool>());
      // Only these exact words are accepted as text; "1" or "TRUE" is an error.
      if (j.is_string() && (j == "true" || j == "false")) return tft::Value::Bool(j == "true");
      return bad();
    case TypeList:
    case TypeSet: {
      if (!j.is_array()) return bad();
      std::vector<tft::Value> elems;
      const Resource* r = s.Elem.resource();
      // Stands in when Elem has neither a schema nor a resource: the elements are then read as
      // strings.
      Schema str{.Type = TypeString};
      for (size_t i = 0; i < j.size(); ++i) {
        // Sets have no index in Terraform, so for them this number is just the position in the
        // JSON array, which is enough to find the element in an error.
        std::string ekey = key + "." + std::to_string(i);
        auto v =
            r ? ObjectFromJSON(j[i], r->Schema, ekey) : FromJSON(j[i], s.Elem.schema() ? *s.Elem.schema() : str, ekey);
        if (!v.ok()) return v.error();
        // A JSON null in a list of nested resources came back as a null object; it is replaced by
        // an object whose attributes are null and whose blocks are empty, so no block element is
        // itself null.
        if (r && v->IsNull()) v = EmptyObject(r->Schema);
        elems.push_back(std::move(v.value()));
      }
      if (s.Type == TypeList) return tft::Value::List(type.ElementType(), std::move(elems));
      return tft::Value::Set(type.ElementType(), std::move(elems));
    }
    case TypeMap: {
      if (!j.is_object()) return bad();
      Schema str{.Type = TypeString};
      const Schema& es = s.Elem.schema() ? *s.Elem.schema() : str;
      std::map<std::string, tft::Value> elems;
      for (auto it = j.begin(); it != j.end(); ++it) {
        // An error in a map element names its key, as in "tags.env".
        auto v = FromJSON(it.value(), es, key + "." + it.key());
        if (!v.ok()) return v.error();
        elems[it.key()] = std::move(v.value());
      }
      return tft::Value::Map(type.ElementType(), std::move(elems));
    }
    default:
      return bad();
  }
}

// ------------------------------------------------------------------------------------ server

// The schema with "id" and its object type are built on the first call that needs the type: a process
// serves a few of the types, and building them all at start cost every process ~2 million instructions.
struct Kind {
  explicit Kind(std::shared_ptr<Resource> r) : resource(std::move(r)) {}
  std::shared_ptr<Resource> resource;
  // Null until SchemaOf has run, and `type` is not usable until Build has run; Find returns only
  // entries where both are done.
  std::shared_ptr<const SchemaMap> schema;  // with "id"
  tft::Type type;
  std::once_flag schema_built, type_built;  // the schema answer needs no object type
};

// The two maps get their entries in the constructor and keep them for the server's lifetime.
// Afterwards only the lazily built fields of an entry change, each under its once flag, so
// concurrent calls can share the entries and pointers to them stay valid.
class Server : public tfplugin::tfprotov5::ProviderServer {
 public:
  explicit Server(std::shared_ptr<Provider> p) : p_(std::move(p)) {
    // Unlike resources and data sources, the provider's schema gets no "id". It and its type are
    // built at once, as there is only one.
    provider_schema_ = std::make_shared<const SchemaMap>(p_->Schema);
    provider_type_ = CoreObjectType(*provider_schema_);
    // Entries are constructed in place because a once flag can be neither copied nor moved.
    for (const auto& [name, r] : p_->ResourcesMap) resources_.try_emplace(name, r);
    for (const auto& [name, r] : p_->DataSourcesMap) data_sources_.try_emplace(name, r);
  }

  grpc::Status GetMetadata(const common::Context&, const pb5::GetMetadata::Request&,
                           pb5::GetMetadata::Response* resp) override {
    return Guard(resp->mutable_diagnostics(), [&] {
      Capabilities(resp->mutable_server_capabilities());
      // Only names are sent, so this call builds no schema.
      for (const auto& [name, k] : resources_) resp->add_resources()->set_type_name(name);
      for (const auto& [name, k] : data_sources_) resp->add_data_sources()->set_type_name(name);
    });
  }

  grpc::Status GetSchema(const common::Context&, const pb5::GetProviderSchema::Request&,
                         pb5::GetProviderSchema::Response* resp) override {
    return Guard(resp->mutable_diagnostics(), [&] {
      Capabilities(resp->mutable_server_capabilities());
      resp->mutable_provider()->set_version(0);
      ToBlock(*provider_schema_, "", false, resp->mutable_provider()->mutable_block());
      for (auto& [name, k] : resources_) {
        auto& s = (*resp->mutable_resource_schemas())[name];
        s.set_version(k.resource->SchemaVersion);
        // Uses SchemaOf, not Find, so that listing every resource does not also build every object
        // type.
        ToBlock(SchemaOf(k), k.resource->Description, !k.resource->DeprecationMessage.empty(), s.mutable_block());
      }
      for (auto& [name, k] : data_sources_) {
        auto& s = (*resp->mutable_data_source_schemas())[name];
        s.set_version(k.resource->SchemaVersion);
        ToBlock(SchemaOf(k), k.resource->Description, !k.resource->DeprecationMessage.empty(), s.mutable_block());
      }
    });
  }

  grpc::Status PrepareProviderConfig(const common::Context&, const pb5::PrepareProviderConfig::Request& req,
                                     pb5::PrepareProviderConfig::Response* resp) override {
    return Guard(resp->mutable_diagnostics(), [&] {
      tft::Value config;
      if (!Decode(req.config(), provider_type_, "provider configuration", &config, resp->mutable_diagnostics())) return;
      AddDiags(resp->mutable_diagnostics(), ValidateConfig(*provider_schema_, config));
      // The configuration goes back as it was received, even when validation found errors.
      // Defaults are not filled in here; Configure applies them for itself.
      Encode(config, resp->mutable_prepared_config());
    });
  }

  grpc::Status ValidateResourceTypeConfig(const common::Context&, const pb5::ValidateResourceTypeConfig::Request& req,
                                          pb5::ValidateResourceTypeConfig::Response* resp) override {
    return Guard(resp->mutable_diagnostics(), [&] {
      const Kind* k = Find(resources_, req.type_name(), "resource", resp->mutable_diagnostics());
      tft::Value config;
      // The order of the test matters: when the type is unknown, k is null and must not be used
      // for its type. Both failures have already added their diagnostics.
      if (!k || !Decode(req.config(), k->type, "configuration", &config, resp->mutable_diagnostics())) return;
      AddDiags(resp->mutable_diagnostics(), ValidateConfig(*k->schema, config));
    });
  }

  grpc::Status ValidateDataSourceConfig(const common::Context&, const pb5::ValidateDataSourceConfig::Request& req,
                                        pb5::ValidateDataSourceConfig::Response* resp) override {
    return Guard(resp->mutable_diagnostics(), [&] {
      const Kind* k = Find(data_sources_, req.type_name(), "data source", resp->mutable_diagnostics());
      tft::Value config;
      if (!k || !Decode(req.config(), k->type, "configuration", &config, resp->mutable_diagnostics())) return;
      AddDiags(resp->mutable_diagnostics(), ValidateConfig(*k->schema, config));
    });
  }

  // Brings stored state to the current schema: the JSON text is checked and parsed, run through
  // the upgraders that apply, and then converted by the current schema. States already at the
  // current version take the same path, just without an upgrader.
  grpc::Status UpgradeResourceState(const common::Context& ctx, const pb5::UpgradeResourceState::Request& req,
                                    pb5::UpgradeResourceState::Response* resp) override {
    return Guard(resp->mutable_diagnostics(), [&] {
      auto* diags = resp->mutable_diagnostics();
      const Kind* k = Find(resources_, req.type_name(), "resource", diags);
      if (!k) return;
      if (req.raw_state().json().empty()) {
        if (!req.raw_state().flatmap().empty()) {
          AddError(diags, "Unsupported state format", "State in the legacy flatmap format cannot be upgraded.");
          return;
        }
        // With neither JSON nor flatmap there is nothing stored, which is answered with a null
        // state, not an error.
        Encode(tft::Value::Null(k->type), resp->mutable_upgraded_state());
        return;
      }
      // Runs on the raw text before the parser sees it. The message is placed inside a sentence,
      // so it has to read on from "The stored state is".
      if (auto deep = common::CheckJsonText(req.raw_state().json()); !deep) {
        AddError(diags, "Invalid resource state", "The stored state is " + deep.error().message() + ".");
        return;
      }
      // Parsing with exceptions turned off yields a discarded value for malformed text, which the
      // next test catches together with non-objects.
      auto j = nlohmann::json::parse(req.raw_state().json(), nullptr, false);
      if (j.is_discarded() || !j.is_object()) {
        AddError(diags, "Invalid resource state", "The stored state is not a JSON object.");
        return;
      }
      int64_t version = req.version();
      std::vector<const StateUpgrader*> upgraders;
      for (const auto& u : k->resource->StateUpgraders) upgraders.push_back(&u);
      // Sorting pointers lets upgraders be registered in any order while the provider's own list
      // stays as it is.
      std::sort(upgraders.begin(), upgraders.end(), [](auto* a, auto* b) { return a->Version < b->Version; });
      Meta meta = p_->GetMeta();
      for (const auto* u : upgraders) {
        // An upgrader runs only when the state has reached exactly its version. With SchemaVersion
        // 2 and a state at 0, the upgrader for 0 raises it to 1 and the one for 1 raises it to 2.
        // Of two upgraders for the same version only one runs, since the version has then moved
        // on. A version without an upgrader stops the chain, and the state goes on as it is.
        if (u->Version != version || version >= k->resource->SchemaVersion || !u->Upgrade) continue;
        auto r = u->Upgrade(ctx, std::move(j), meta);
        if (!r.ok()) {
          AddError(diags, r.error().message());
          return;
        }
        j = std::move(r.value());
        // A null result has to be stopped here: the conversion below would accept it as a null
        // object, and Terraform would take the resource as gone.
        if (!j.is_object()) {
          AddError(diags, "Invalid resource state", "The state upgrader returned no object.");
          return;
        }
        ++version;
      }
      auto v = StateFromJSON(j, *k->schema);
      if (!v.ok()) {
        AddError(diags, "Invalid resource state", v.error().message());
        return;
      }
      Encode(v.value(), resp->mutable_upgraded_state());
    });
  }

  grpc::Status Configure(const common::Context& ctx, const pb5::Configure::Request& req,
                         pb5::Configure::Response* resp) override {
    return Guard(resp->mutable_diagnostics(), [&] {
      auto* diags = resp->mutable_diagnostics();
      tft::Value config;
      if (!Decode(req.config(), provider_type_, "provider configuration", &config, diags)) return;
      diag::Diagnostics d;
      // Functions of the provider see the configuration through this plan, with defaults applied.
      tft::Value planned = PlanFromConfig(provider_schema_, config, d);
      AddDiags(diags, d);
      // A provider without a configure function keeps whatever meta it already has.
      if (d.HasError() || !p_->ConfigureContextFunc) return;
      ResourceData data(provider_schema_, tft::Value::Null(provider_type_), config, planned);
      auto [meta, cdiags] = p_->ConfigureContextFunc(ctx, data);
      AddDiags(diags, cdiags);
      // The meta is replaced only after success; a failed configure leaves the earlier one in
      // place.
      if (!cdiags.HasError()) p_->SetMeta(std::move(meta));
    });
  }

  grpc::Status ReadResource(const common::Context& ctx, const pb5::ReadResource::Request& req,
                            pb5::ReadResource::Response* resp) override {
    return Guard(resp->mutable_diagnostics(), [&] {
      auto* diags = resp->mutable_diagnostics();
      // Set first, so the private data is handed back unchanged on every path, including the
      // failing ones.
      resp->set_private_(req.private_());
      const Kind* k = Find(resources_, req.type_name(), "resource", diags);
      tft::Value state;
      if (!k || !Decode(req.current_state(), k->type, "current state", &state, diags)) return;
      // A null state has nothing to refresh, and a resource without a read function is taken to be
      // as stored.
      if (state.IsNull() || !k->resource->ReadContext) {
        Encode(state, resp->mutable_new_state());
        return;
      }
      // A refresh has neither configuration nor plan, so both are null and the function works from
      // the stored state alone.
      ResourceData d(k->schema, state, tft::Value::Null(k->type), tft::Value::Null(k->type));
      auto rd = k->resource->ReadContext(ctx, d, p_->GetMeta());
      AddDiags(diags, rd);
      if (rd.HasError()) {
        // A failed read returns the old state, dropping any changes the function made before it
        // failed, so Terraform keeps tracking the resource.
        Encode(state, resp->mutable_new_state());
        return;
      }
      Encode(d.State(), resp->mutable_new_state());
    });
  }

  grpc::Status PlanResourceChange(const common::Context& ctx, const pb5::PlanResourceChange::Request& req,
                                  pb5::PlanResourceChange::Response* resp) override {
    return Guard(resp->mutable_diagnostics(), [&] {
      auto* diags = resp->mutable_diagnostics();
      // Tells Terraform to tolerate small differences between configuration, plan and result that
      // it would otherwise report as provider errors.
      resp->set_legacy_type_system(true);
      const Kind* k = Find(resources_, req.type_name(), "resource", diags);
      tft::Value prior, proposed, config;
      if (!k || !Decode(req.prior_state(), k->type, "prior state", &prior, diags) ||
          !Decode(req.proposed_new_state(), k->type, "proposed new state", &proposed, diags) ||
          !Decode(req.config(), k->type, "configuration", &config, diags)) {
        return;
      }
      // Checked before any planning, because a value that was unknown during validation may be
      // known by now.
      if (auto whole = CheckWholeNumbers(*k->schema, config); whole.HasError()) {
        AddDiags(diags, whole);
        return;
      }
      // On create there is no private data yet, so the schema version is recorded; otherwise the
      // existing data is carried along unchanged.
      resp->set_planned_private(req.prior_private().empty() ? PrivateFor(*k->resource) : req.prior_private());
      // The proposed state serves only to recognize a destroy. For create and update the plan is
      // computed from the prior state and the configuration, not from Terraform's proposal.
      if (proposed.IsNull()) {  // destroy
        Encode(proposed, resp->mutable_planned_state());
        return;
      }
      PlanResult plan = PlanResource(ctx, *k->resource, k->schema, prior, config, p_->GetMeta());
      AddDiags(diags, plan.diags);
      // After an error no planned state is set, so a partly computed plan does not reach
      // Terraform.
      if (plan.diags.HasError()) return;
      Encode(plan.planned, resp->mutable_planned_state());
      for (const auto& path : plan.requires_replace) {
        *resp->add_requires_replace() = tfplugin::tfprotov5::ToProto(path);
      }
    });
  }

  // The null values choose the action: a null planned state means delete, a null prior state means
  // create, and anything else is an update.
  grpc::Status ApplyResourceChange(const common::Context& ctx, const pb5::ApplyResourceChange::Request& req,
                                   pb5::ApplyResourceChange::Response* resp) override {
    return Guard(resp->mutable_diagnostics(), [&] {
      auto* diags = resp->mutable_diagnostics();
      resp->set_legacy_type_system(true);
      const Kind* k = Find(resources_, req.type_name(), "resource", diags);
      tft::Value prior, planned, config;
      if (!k || !Decode(req.prior_state(), k->type, "prior state", &prior, diags) ||
          !Decode(req.planned_state(), k->type, "planned state", &planned, diags) ||
          !Decode(req.config(), k->type, "configuration", &config, diags)) {
        return;
      }
      const Resource& r = *k->resource;
      // Written before the action runs, so the current schema version accompanies the new state
      // even if the action fails.
      resp->set_private_(PrivateFor(r));
      Meta meta = p_->GetMeta();
      if (planned.IsNull()) {
        ResourceData d(k->schema, prior, config, tft::Value::Null(k->type));
        diag::Diagnostics dd;
        // Without a delete function, or with nothing stored, the resource simply leaves the state.
        if (r.DeleteContext && !prior.IsNull()) dd = r.DeleteContext(ctx, d, meta);
        AddDiags(diags, dd);
        // If the delete failed, the prior state is returned so that Terraform still knows the
        // resource and can try again; a null state would make it forget a resource that may still
        // exist.
        Encode(dd.HasError() ? prior : tft::Value::Null(k->type), resp->mutable_new_state());
        return;
      }
      ResourceData d(k->schema, prior, config, planned);
      diag::Diagnostics ad;
      if (prior.IsNull()) {
        // Creation starts with an empty identifier, so the create function has to set the real
        // one.
        d.SetId("");
        d.MarkNewResource();
        if (r.CreateContext)
          ad = r.CreateContext(ctx, d, meta);
        else
          ad.AddError("Resource does not support create");
      } else if (r.UpdateContext) {
        // Without an update function nothing is called and no error is raised; the state is then
        // taken directly from the planned data.
        ad = r.UpdateContext(ctx, d, meta);
      }
      AddDiags(diags, ad);
      // A failed update claims only what the server is known to hold; a failed create keeps what its
      // identifier names, which Terraform then replaces.
      Encode(ad.HasError() && !prior.IsNull() ? d.FailedUpdateState() : d.State(), resp->mutable_new_state());
    });
  }

  grpc::Status ImportResourceState(const common::Context& ctx, const pb5::ImportResourceState::Request& req,
                                   pb5::ImportResourceState::Response* resp) override {
    return Guard(resp->mutable_diagnostics(), [&] {
      auto* diags = resp->mutable_diagnostics();
      const Kind* k = Find(resources_, req.type_name(), "resource", diags);
      if (!k) return;
      const Resource& r = *k->resource;
      if (!r.Importer || !r.Importer->StateContext) {
        AddError(diags, "resource " + req.type_name() + " doesn't support import");
        return;
      }
      // The identifier is validated before the importer runs, so a malformed one is refused
      // without calling it.
      if (r.Importer->ValidateID) {
        diag::Diagnostics vd = r.Importer->ValidateID(req.id());
        AddDiags(diags, vd);
        if (vd.HasError()) return;
      }
      // Import knows nothing but the identifier, so state, configuration and plan all start as
      // null.
      ResourceData d(k->schema, tft::Value::Null(k->type), tft::Value::Null(k->type), tft::Value::Null(k->type));
      d.SetId(req.id());
      // The importer works on `d` in place. Its result is used only to tell success from failure;
      // the imported state is read from `d` below.
      auto st = r.Importer->StateContext(ctx, d, p_->GetMeta());
      if (!st.ok()) {
        AddError(diags, st.error().message());
        return;
      }
      // The importer may change or clear the identifier, so it is tested again after the call. An
      // empty one would leave Terraform with a resource it cannot refer to.
      if (d.Id().empty()) {
        AddError(diags, "Import returned no identifier",
                 "The provider returned a resource missing an identifier during ImportResourceState.");
        return;
      }
      auto* imported = resp->add_imported_resources();
      imported->set_type_name(req.type_name());
      Encode(d.State(), imported->mutable_state());
      imported->set_private_(PrivateFor(r));
    });
  }

  grpc::Status ReadDataSource(const common::Context& ctx, const pb5::ReadDataSource::Request& req,
                              pb5::ReadDataSource::Response* resp) override {
    return Guard(resp->mutable_diagnostics(), [&] {
      auto* diags = resp->mutable_diagnostics();
      const Kind* k = Find(data_sources_, req.type_name(), "data source", diags);
      tft::Value config;
      if (!k || !Decode(req.config(), k->type, "configuration", &config, diags)) return;
      diag::Diagnostics pd;
      // A data source has no prior state: its plan comes from the configuration alone, with
      // defaults applied and computed values unknown until the read function sets them.
      tft::Value planned = PlanFromConfig(k->schema, config, pd);
      AddDiags(diags, pd);
      if (pd.HasError()) return;
      ResourceData d(k->schema, tft::Value::Null(k->type), config, planned);
      diag::Diagnostics rd;
      if (k->resource->ReadContext) rd = k->resource->ReadContext(ctx, d, p_->GetMeta());
      AddDiags(diags, rd);
      // Encoded even when the read reported errors; the diagnostics added above still tell
      // Terraform that it failed.
      Encode(d.StateObject(), resp->mutable_state());
    });
  }

  grpc::Status Stop(const common::Context&, const pb5::Stop::Request&, pb5::Stop::Response*) override {
    // In-flight calls watch their own contexts, which the runtime cancels before forwarding Stop.
    return grpc::Status::OK;
  }

 private:
  static const SchemaMap& SchemaOf(Kind& k) {
    // Concurrent first calls wait for one another here, and exactly one result is kept. If
    // building throws, the flag stays unset, so the exception reaches Guard and the next call
    // tries again.
    std::call_once(k.schema_built, [&k] { k.schema = std::make_shared<const SchemaMap>(k.resource->SchemaWithId()); });
    return *k.schema;
  }
  static const Kind& Build(Kind& k) {
    // The schema must come first, because the object type is derived from it.
    SchemaOf(k);
    std::call_once(k.type_built, [&k] { k.type = CoreObjectType(*k.schema); });
    return k;
  }

  static void Capabilities(pb5::ServerCapabilities* c) {
    // Asks Terraform to send destroys through PlanResourceChange as well, which answers them in
    // its branch for a null proposed state.
    c->set_plan_destroy(true);
    // Allows Terraform to skip the schema call in this process. Other handlers therefore cannot
    // rely on GetSchema having run, and Find builds what they need.
    c->set_get_provider_schema_optional(true);
  }

  // Returns null after adding an error when the type is unknown. Otherwise the entry is fully
  // built, and the pointer stays valid as long as the server does.
  static const Kind* Find(std::map<std::string, Kind>& m, const std::string& name, const char* what, Diags* diags) {
    auto it = m.find(name);
    if (it == m.end()) {
      AddError(diags, std::string("Unknown ") + what + " type",
               std::string("The provider has no ") + what + " type \"" + name + "\".");
      return nullptr;
    }
    return &Build(it->second);
  }

  std::shared_ptr<Provider> p_;
  std::shared_ptr<const SchemaMap> provider_schema_;
  tft::Type provider_type_;
  std::map<std::string, Kind> resources_, data_sources_;
};

}  // namespace

// Starts with an empty key, so error messages begin at the attribute name. The map decides which
// attributes survive: pass the one with "id" if the identifier is to be kept.
common::Result<tft::Value> StateFromJSON(const nlohmann::json& state, const SchemaMap& m) {
  return ObjectFromJSON(state, m, "");
}

// Register all resources and data sources before calling this: the server reads the provider's
// maps once, during construction, and does not see types added later.
std::shared_ptr<tfplugin::tfprotov5::ProviderServer> NewGRPCProviderServer(std::shared_ptr<Provider> provider) {
  return std::make_shared<Server>(std::move(provider));
}

}  // namespace sdk::schema
