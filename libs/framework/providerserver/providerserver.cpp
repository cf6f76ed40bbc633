/*
 * Answers the calls of Terraform's plugin protocol 6 for one provider object: protobuf messages
 * become framework values, the provider's own code runs on them, and the results go back as
 * messages. The first call that needs it runs Init, which collects the provider's schema and its
 * resource and data source types; a type's own schema is built on first use. A call on a type
 * finds its entry, decodes the values by the entry's type, asks the factory for an object and
 * hands it the data that ConfigureProvider stored under a mutex. Problems gather in one
 * diagnostics list that is copied into the response at the end, while the gRPC status stays OK.
 * ConfigureProvider therefore has to come before calls whose objects need the provider's data.
 */
#include "libs/framework/providerserver/providerserver.h"

#include <algorithm>
#include <optional>

#include <nlohmann/json.hpp>

#include "libs/framework/providerserver/engine.h"
#include "libs/tfplugin/tflog/tflog.h"
#include "libs/tfplugin/tfprotov6/convert.h"
#include "libs/tfplugin/tftypes/protopath.h"

namespace framework::providerserver {

namespace tft = tfplugin::tftypes;

using namespace detail;  // the passes of engine.h
namespace tfprotov6 = tfplugin::tfprotov6;
namespace pb = ::tfplugin6;
using Diags = google::protobuf::RepeatedPtrField<pb::Diagnostic>;

namespace {

// ------------------------------------------------------------------------------ protocol helpers

void ToProto(const diag::Diagnostics& ds, Diags* out) {
  for (const auto& d : ds) {
    // A severity that is neither error nor warning is sent as INVALID. A diagnostic without a path
    // is sent with none, so it concerns the whole object and not one attribute.
    tft::AddProtoDiagnostic(out,
                            d.Severity == diag::Severity::Error     ? pb::Diagnostic::ERROR
                            : d.Severity == diag::Severity::Warning ? pb::Diagnostic::WARNING
                                                                    : pb::Diagnostic::INVALID,
                            d.Summary, d.Detail,
                            d.Path ? std::optional<tft::AttributePath>(d.Path->Raw()) : std::nullopt);
  }
}

// Writes *out only on success; on failure it adds an error to *d and returns false, so callers can
// chain several calls with || and stop at the first bad value. The label in `what` serves twice:
// "Prior State" gives the summary "Unable to Convert Prior State" and the detail "... converting
// the prior state ...".
bool Decode(const pb::DynamicValue& dv, const tft::Type& t, const std::string& what, tft::Value* out,
            diag::Diagnostics* d) {
  auto r = tft::DecodeProtoDynamicValue(dv, t);
  if (!r.ok()) {
    std::string lower = what;
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for bytes above 127.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    d->AddError("Unable to Convert " + what,
                "An unexpected error was encountered when converting the " + lower +
                    " from the protocol type. This is always an issue in the provider framework used to implement the "
                    "provider and should be reported to the provider developers.\n\nPlease report this to the provider "
                    "developer:\n\n" +
                    r.error().message());
    return false;
  }
  *out = *r;
  return true;
}

void Encode(const tft::Value& v, pb::DynamicValue* out) { tft::EncodeProtoDynamicValue(v, out); }

// The flag judges only what this parse reported, not errors that *d held before. Warnings are
// passed on to *d and still count as success.
std::pair<privatestate::Data, bool> DecodePrivate(const std::string& bytes, diag::Diagnostics* d) {
  auto [data, pd] = privatestate::Data::FromBytes(bytes);
  d->Append(pd);
  return {data, !pd.HasError()};
}

// ------------------------------------------------------------------------------ schema to proto

void Describe(const std::string& description, const std::string& markdown, std::string* text, pb::StringKind* kind) {
  // Markdown wins when both texts are set, and the plain text is then not sent. With both empty
  // the result is an empty PLAIN description.
  if (!markdown.empty()) {
    *text = markdown;
    *kind = pb::MARKDOWN;
  } else {
    *text = description;
    *kind = pb::PLAIN;
  }
}

// Declared ahead because AttributeToProto and ObjectToProto call each other: an attribute may hold
// an object whose attributes hold further objects.
void AttributeToProto(const std::string& name, const schema::detail::AttributeDef& a, pb::Schema::Attribute* out);

// Recurses through AttributeToProto, so the depth of the message follows the depth of the schema
// and ends at attributes that have no nested object.
void ObjectToProto(const schema::detail::ObjectDef& o, pb::Schema::Object::NestingMode n, pb::Schema::Object* out) {
  out->set_nesting(n);
  for (const auto& [name, a] : o.Attributes) AttributeToProto(name, *a, out->add_attributes());
}

// Sends either a nested object or a plain type, never both: a.Nested decides which, and a.Type is
// not read for a nested attribute.
void AttributeToProto(const std::string& name, const schema::detail::AttributeDef& a, pb::Schema::Attribute* out) {
  out->set_name(name);
  if (a.Nested) {
    // SINGLE is the fallback for whatever is not List, Set or Map, so a new nesting mode would be
    // sent as SINGLE until it gets its own case here.
    auto n = a.NestingMode == schema::detail::Nesting::List  ? pb::Schema::Object::LIST
             : a.NestingMode == schema::detail::Nesting::Set ? pb::Schema::Object::SET
             : a.NestingMode == schema::detail::Nesting::Map ? pb::Schema::Object::MAP
                                                             : pb::Schema::Object::SINGLE;
    ObjectToProto(*a.Nested, n, out->mutable_nested_type());
  } else {
    // The protocol carries a plain type as its JSON form; for example, a list of strings is
    // ["list","string"].
    out->set_type(a.Type.TerraformType().ToJSON());
  }
  std::string text;
  pb::StringKind kind;
  Describe(a.Description, a.MarkdownDescription, &text, &kind);
  out->set_description(text);
  out->set_description_kind(kind);
  out->set_required(a.Required);
  out->set_optional(a.Optional);
  out->set_computed(a.Computed);
  out->set_sensitive(a.Sensitive);
  // Only the fact of the deprecation is sent; the message text itself does not go into the schema.
  out->set_deprecated(!a.DeprecationMessage.empty());
}

// Handles the root of a schema and each nested block alike. The descriptions and the deprecation
// flag come in as arguments because an ObjectDef is read here only for its attributes and blocks,
// while the texts belong to the schema or to the block that holds it.
void BlockToProto(const schema::detail::ObjectDef& o, const std::string& description, const std::string& markdown,
                  bool deprecated, pb::Schema::Block* out) {
  for (const auto& [name, a] : o.Attributes) AttributeToProto(name, *a, out->add_attributes());
  for (const auto& [name, b] : o.Blocks) {
    auto* nb = out->add_block_types();
    nb->set_type_name(name);
    // Blocks have no map case here, unlike nested attributes: what is neither List nor Set is sent
    // as SINGLE.
    nb->set_nesting(b->NestingMode == schema::detail::Nesting::List  ? pb::Schema::NestedBlock::LIST
                    : b->NestingMode == schema::detail::Nesting::Set ? pb::Schema::NestedBlock::SET
                                                                     : pb::Schema::NestedBlock::SINGLE);
    BlockToProto(*b->Nested, b->Description, b->MarkdownDescription, !b->DeprecationMessage.empty(),
                 nb->mutable_block());
  }
  std::string text;
  pb::StringKind kind;
  Describe(description, markdown, &text, &kind);
  out->set_description(text);
  out->set_description_kind(kind);
  out->set_deprecated(deprecated);
}

// Reads both e.Schema and e.Def, so Fill must have run on the entry: through Init for the
// provider, through Built for a resource or data source.
void SchemaToProto(const Server::Entry& e, pb::Schema* out) {
  out->set_version(e.Schema->Version);
  BlockToProto(*e.Def, e.Schema->Description, e.Schema->MarkdownDescription, !e.Schema->DeprecationMessage.empty(),
               out->mutable_block());
}

// These flags are promises that the calls below keep. With plan_destroy Terraform also asks for a
// plan when it destroys, which PlanResourceChange sees as a null proposed state. With
// get_provider_schema_optional it may skip GetProviderSchema, which works because the other calls
// run Init and build the schema they need themselves.
void SetCapabilities(pb::ServerCapabilities* c) {
  c->set_plan_destroy(true);
  c->set_get_provider_schema_optional(true);
  c->set_move_resource_state(false);
}

// Defaults only make sense on computed attributes: Terraform refuses a planned value for a
// non-computed attribute that the configuration leaves null.
void CheckDefaults(const schema::detail::ObjectDef& o, const path::Path& p, diag::Diagnostics* d) {
  for (const auto& [name, a] : o.Attributes) {
    if (a->Default && !a->Computed) {
      d->AddAttributeError(p.AtName(name), "Schema Using Attribute Default For Non-Computed Attribute",
                           "Attribute \"" + p.AtName(name).String() +
                               "\" must be computed when using default. This is an issue with the provider and should "
                               "be reported to the provider developers.");
    }
    // The path names only attributes and blocks, with no list index or map key, because a schema
    // is walked here and not a value: attribute b inside nested attribute a is reported as a.b.
    if (a->Nested) CheckDefaults(*a->Nested, p.AtName(name), d);
  }
  for (const auto& [name, b] : o.Blocks) CheckDefaults(*b->Nested, p.AtName(name), d);
}

// Completes an entry from a Schema response. Def is taken from the stored schema, so the schema is
// set first. Errors from CheckDefaults join those the Schema method reported, and since
// FindResource and FindDataSource refuse an entry with errors, a misplaced default makes its type
// unusable.
template <class E>
void Fill(E* e, schema::Schema s, diag::Diagnostics d) {
  e->Schema = std::make_shared<const schema::Schema>(std::move(s));
  e->Def = e->Schema->Def();
  CheckDefaults(*e->Def, path::Path(), &d);
  e->Diagnostics = std::move(d);
}

void Log(const common::Context& ctx, const std::string& msg, const std::string& type) {
  tfplugin::tflog::Debug(ctx, msg, {{"tf_resource_type", type}});
}

// Dynamic type name of the object `p` points to.
template <class T>
std::string TypeNameOf(const std::shared_ptr<T>& p) {
  if (!p) return "<nil>";
  // typeid on a reference to a polymorphic object yields the type of the real object; applied to
  // the pointer it would name the pointer type instead.
  const T& obj = *p;
  return reflect::TypeName(typeid(obj));
}

// A null object that still has the resource's type. It is the starting state for create, import
// and upgrade, so that a handler which sets nothing can be told by IsNull afterwards.
tfsdk::State NullState(const Server::Entry& e) {
  return tfsdk::State(e.Def->Type, tft::Value::Null(e.Def->Type.TerraformType()));
}

// Returns OK on purpose: the failure travels as a diagnostic, which Terraform shows to the user,
// whereas a failed gRPC status would be reported as a broken call.
grpc::Status Unexpected(Diags* diags, const std::string& what) {
  diag::Diagnostics d;
  d.AddError("Unexpected Provider Error",
             "The provider failed unexpectedly while handling the request. This is always an issue "
             "with the provider and should be reported to the provider developers.\n\nError: " +
                 what);
  ToProto(d, diags);
  return grpc::Status::OK;
}

// A provider fault (an exception from resource code or a value factory) becomes an error
// diagnostic instead of ending the process.
template <class F>
grpc::Status Guard(Diags* diags, F&& fn) {
  // Diagnostics that fn had gathered in its own local list are lost when it throws; the response
  // then carries the exception's text, beside whatever fn had already written into it.
  try {
    return fn();
  } catch (const std::exception& e) {
    return Unexpected(diags, e.what());
  } catch (...) {
    return Unexpected(diags, "unknown exception");
  }
}

// The value with every unknown in it null.
tft::Value UnknownsNull(const tft::Value& v) {
  // For example {id: "x", address: unknown} becomes {id: "x", address: null}, the null keeping the
  // type of the unknown it replaces. If the transformation fails, the value is returned as it
  // came.
  auto out = tft::Transform(v, [](const tft::AttributePath&, const tft::Value& x) -> common::Result<tft::Value> {
    return x.IsKnown() ? x : tft::Value::Null(x.Type());
  });
  return out.ok() ? *out : v;
}

}  // namespace

// Each call of the factory makes a new Server with its own type tables and stored provider data,
// but the servers share the one provider object.
tfprotov6::ProviderServerFactory NewProtocol6(std::shared_ptr<provider::Provider> p) {
  return [p]() -> std::shared_ptr<tfprotov6::ProviderServer> { return std::make_shared<Server>(p); };
}

Server::Server(std::shared_ptr<provider::Provider> p) : provider_(std::move(p)) {}

// call_once makes concurrent first calls wait until one of them has filled the tables. In this
// file nothing adds entries later, so the other methods look types up without a lock. Each caller
// copies the returned list into its own, so an error found here stops every call that works on a
// type.
const diag::Diagnostics& Server::Init(const common::Context& ctx) {
  std::call_once(once_, [&] {
    provider::MetadataResponse meta;
    // Comes before the loops because the provider's type name is handed to the Metadata method of
    // each resource and data source, which by convention puts it in front of its own name.
    provider_->Metadata(ctx, {}, &meta);
    type_name_ = meta.TypeName;
    version_ = meta.Version;
    provider::SchemaResponse ps;
    provider_->Schema(ctx, {}, &ps);
    // Unlike the schemas of the types, the provider's is built at once: the methods that handle
    // the provider's configuration read provider_entry_ directly, without a call to Built.
    Fill(&provider_entry_, std::move(ps.Schema), ps.Diagnostics);
    // Puts the errors of the provider's own schema among the start-up errors, so calls on
    // resources and data sources are refused as well.
    init_diags_.Append(provider_entry_.Diagnostics);

    for (const auto& f : provider_->Resources(ctx)) {
      auto r = f();
      // A factory that returns null is passed over without a diagnostic.
      if (!r) continue;
      resource::MetadataResponse m;
      r->Metadata(ctx, {type_name_}, &m);
      if (m.TypeName.empty()) {
        init_diags_.AddError("Resource Type Name Missing",
                             "The " + TypeNameOf(r) +
                                 " Resource returned an empty string from the Metadata method. This is always an issue "
                                 "with the provider and should be reported to the provider developers.");
        continue;
      }
      // The first resource to claim a name keeps it. The later one is dropped, and the error tells
      // which name was taken twice.
      if (resources_.count(m.TypeName)) {
        init_diags_.AddError("Duplicate Resource Type Defined",
                             "The " + m.TypeName +
                                 " resource type name was returned for multiple resources. Resource type names must be "
                                 "unique. This is always an issue with the provider and should be reported to the "
                                 "provider developers.");
        continue;
      }
      // The entry is constructed inside the map because it holds the once flag that Built uses,
      // and a std::once_flag can be neither copied nor moved.
      auto& e = resources_.try_emplace(m.TypeName).first->second;
      e.Factory = f;
      // The object made to learn the name is kept: Built later asks this same object for its
      // schema. Requests do not run on it but on objects from Factory.
      e.Described = std::move(r);
    }
    // Follows the same steps as the resources but fills its own table, so a resource and a data
    // source may bear the same name.
    for (const auto& f : provider_->DataSources(ctx)) {
      auto ds = f();
      if (!ds) continue;
      datasource::MetadataResponse m;
      ds->Metadata(ctx, {type_name_}, &m);
      if (m.TypeName.empty()) {
        init_diags_.AddError(
            "Data Source Type Name Missing",
            "The " + TypeNameOf(ds) +
                " DataSource returned an empty string from the Metadata method. This is always an issue "
                "with the provider and should be reported to the provider developers.");
        continue;
      }
      if (data_sources_.count(m.TypeName)) {
        init_diags_.AddError(
            "Duplicate Data Source Type Defined",
            "The " + m.TypeName +
                " data source type name was returned for multiple data sources. Data source type names "
                "must be unique. This is always an issue with the provider and should be reported to "
                "the provider developers.");
        continue;
      }
      auto& e = data_sources_.try_emplace(m.TypeName).first->second;
      e.Factory = f;
      e.Described = std::move(ds);
    }
  });
  return init_diags_;
}

// Asked for on a type's first use: a process serves a few of the types, and asking every type's
// Schema method at start cost each process ~3 million instructions.
template <class E, class Response>
const E& Server::Built(const common::Context& ctx, E& e) {
  // Each entry has its own flag, so the first uses of two different types do not wait for each
  // other, while two first uses of the same type do. Diagnostics stay in the entry and are given
  // to every later caller; the schema is not asked for again. If Schema throws, the flag stays
  // unset and the next use tries once more.
  std::call_once(e.Built, [&] {
    Response s;
    e.Described->Schema(ctx, {}, &s);
    Fill(&e, std::move(s.Schema), s.Diagnostics);
  });
  return e;
}

// Needs Init to have run. The result is null if *d holds any error, including one the caller put
// there before, so callers come here only with a list free of errors. Warnings from the schema are
// added to *d on every lookup and do not stop the call.
const Server::ResourceEntry* Server::FindResource(const common::Context& ctx, const std::string& name,
                                                  diag::Diagnostics* d) {
  auto it = resources_.find(name);
  if (it == resources_.end()) {
    d->AddError("Resource Type Not Found", "No resource type named \"" + name + "\" was found in the provider.");
    return nullptr;
  }
  d->Append(Built<ResourceEntry, resource::SchemaResponse>(ctx, it->second).Diagnostics);
  return d->HasError() ? nullptr : &it->second;
}

// The counterpart of FindResource for data sources, with the same rule: a null result means that
// *d explains why.
const Server::DataSourceEntry* Server::FindDataSource(const common::Context& ctx, const std::string& name,
                                                      diag::Diagnostics* d) {
  auto it = data_sources_.find(name);
  if (it == data_sources_.end()) {
    d->AddError("Data Source Type Not Found", "No data source type named \"" + name + "\" was found in the provider.");
    return nullptr;
  }
  d->Append(Built<DataSourceEntry, datasource::SchemaResponse>(ctx, it->second).Diagnostics);
  return d->HasError() ? nullptr : &it->second;
}

// Asks the factory for an object and configures it if its class supports that. The object is
// returned even when Configure reports errors, so the caller must check *d before using it.
std::shared_ptr<resource::Resource> Server::NewResource(const common::Context& ctx, const ResourceEntry& e,
                                                        diag::Diagnostics* d) {
  auto r = e.Factory();
  if (auto* c = dynamic_cast<resource::ResourceWithConfigure*>(r.get())) {
    resource::ConfigureRequest req;
    {
      // The lock covers just the copy. Configure is provider code that may take long, and
      // ConfigureProvider must be able to store new data meanwhile. Validation can come before the
      // provider is configured, so Configure has to cope with data that nobody has set yet.
      std::lock_guard<std::mutex> lock(mu_);
      req.ProviderData = resource_data_;
    }
    resource::ConfigureResponse resp;
    c->Configure(ctx, req, &resp);
    d->Append(resp.Diagnostics);
  }
  return r;
}

std::shared_ptr<datasource::DataSource> Server::NewDataSource(const common::Context& ctx, const DataSourceEntry& e,
                                                              diag::Diagnostics* d) {
  // Works as NewResource does but hands over the data meant for data sources, which the provider
  // sets apart from the resources' data.
  auto ds = e.Factory();
  if (auto* c = dynamic_cast<datasource::DataSourceWithConfigure*>(ds.get())) {
    datasource::ConfigureRequest req;
    {
      std::lock_guard<std::mutex> lock(mu_);
      req.ProviderData = data_source_data_;
    }
    datasource::ConfigureResponse resp;
    c->Configure(ctx, req, &resp);
    d->Append(resp.Diagnostics);
  }
  return ds;
}

// ------------------------------------------------------------------------------------------ RPCs

grpc::Status Server::GetMetadata(const common::Context& ctx, const pb::GetMetadata::Request&,
                                 pb::GetMetadata::Response* resp) {
  return Guard(resp->mutable_diagnostics(), [&]() -> grpc::Status {
    diag::Diagnostics d = Init(ctx);
    SetCapabilities(resp->mutable_server_capabilities());
    // Names come from the tables Init filled, so this call builds no type's schema; that is what
    // keeps it cheap beside GetProviderSchema.
    for (const auto& [name, _] : resources_) resp->add_resources()->set_type_name(name);
    for (const auto& [name, _] : data_sources_) resp->add_data_sources()->set_type_name(name);
    ToProto(d, resp->mutable_diagnostics());
    return grpc::Status::OK;
  });
}

grpc::Status Server::GetProviderSchema(const common::Context& ctx, const pb::GetProviderSchema::Request&,
                                       pb::GetProviderSchema::Response* resp) {
  return Guard(resp->mutable_diagnostics(), [&]() -> grpc::Status {
    diag::Diagnostics d = Init(ctx);
    SetCapabilities(resp->mutable_server_capabilities());
    SchemaToProto(provider_entry_, resp->mutable_provider());
    // Builds the schema of every type, the one call that does so. Errors in one type do not end
    // the loop: its schema is still sent, and its diagnostics join those of the others.
    for (auto& [name, e] : resources_) {
      d.Append(Built<ResourceEntry, resource::SchemaResponse>(ctx, e).Diagnostics);
      SchemaToProto(e, &(*resp->mutable_resource_schemas())[name]);
    }
    for (auto& [name, e] : data_sources_) {
      d.Append(Built<DataSourceEntry, datasource::SchemaResponse>(ctx, e).Diagnostics);
      SchemaToProto(e, &(*resp->mutable_data_source_schemas())[name]);
    }
    ToProto(d, resp->mutable_diagnostics());
    return grpc::Status::OK;
  });
}

namespace {

// Runs three stages: the target's list of validators, its own ValidateConfig method, then the
// checks declared in the schema. The first two run only if the target implements their interface.
// No stage stops the next, so the user sees the problems of all of them in one run.
template <class WithValidators, class WithValidate, class ValidateReq, class ValidateResp, class T>
void ValidateWith(const common::Context& ctx, T* target, const schema::detail::ObjectDef& def,
                  const tfsdk::Config& config, diag::Diagnostics* d) {
  if (auto* v = dynamic_cast<WithValidators*>(target)) {
    for (const auto& cv : v->ConfigValidators(ctx)) {
      validator::ConfigResponse r;
      cv->ValidateConfig(ctx, {config}, &r);
      d->Append(r.Diagnostics);
    }
  }
  if (auto* v = dynamic_cast<WithValidate*>(target)) {
    ValidateReq req{config};
    ValidateResp r;
    v->ValidateConfig(ctx, req, &r);
    d->Append(r.Diagnostics);
  }
  // This is the free function among the engine's passes, not the method of the same name called
  // above.
  ValidateConfig(ctx, def, config, d);
}

}  // namespace

grpc::Status Server::ValidateProviderConfig(const common::Context& ctx, const pb::ValidateProviderConfig::Request& req,
                                            pb::ValidateProviderConfig::Response* resp) {
  return Guard(resp->mutable_diagnostics(), [&]() -> grpc::Status {
    diag::Diagnostics d = Init(ctx);
    tft::Value v;
    // The order of the conditions matters: after a failed Init nothing is decoded, and v is used
    // only if Decode has filled it.
    if (!d.HasError() && Decode(req.config(), provider_entry_.Def->Type.TerraformType(), "Configuration", &v, &d)) {
      tfsdk::Config config(provider_entry_.Def->Type, v);
      ValidateWith<provider::ProviderWithConfigValidators, provider::ProviderWithValidateConfig,
                   provider::ValidateConfigRequest, provider::ValidateConfigResponse>(ctx, provider_.get(),
                                                                                      *provider_entry_.Def, config, &d);
    }
    ToProto(d, resp->mutable_diagnostics());
    return grpc::Status::OK;
  });
}

grpc::Status Server::ValidateResourceConfig(const common::Context& ctx, const pb::ValidateResourceConfig::Request& req,
                                            pb::ValidateResourceConfig::Response* resp) {
  return Guard(resp->mutable_diagnostics(), [&]() -> grpc::Status {
    diag::Diagnostics d = Init(ctx);
    const ResourceEntry* e = d.HasError() ? nullptr : FindResource(ctx, req.type_name(), &d);
    tft::Value v;
    if (e && Decode(req.config(), e->Def->Type.TerraformType(), "Configuration", &v, &d)) {
      // The validators are methods of the resource, so an object is needed even though nothing is
      // read or changed. If configuring it fails, validation is left out and only that failure is
      // reported.
      auto r = NewResource(ctx, *e, &d);
      if (!d.HasError()) {
        tfsdk::Config config(e->Def->Type, v);
        ValidateWith<resource::ResourceWithConfigValidators, resource::ResourceWithValidateConfig,
                     resource::ValidateConfigRequest, resource::ValidateConfigResponse>(ctx, r.get(), *e->Def, config,
                                                                                        &d);
      }
    }
    ToProto(d, resp->mutable_diagnostics());
    return grpc::Status::OK;
  });
}

grpc::Status Server::ValidateDataResourceConfig(const common::Context& ctx,
                                                const pb::ValidateDataResourceConfig::Request& req,
                                                pb::ValidateDataResourceConfig::Response* resp) {
  return Guard(resp->mutable_diagnostics(), [&]() -> grpc::Status {
    diag::Diagnostics d = Init(ctx);
    const DataSourceEntry* e = d.HasError() ? nullptr : FindDataSource(ctx, req.type_name(), &d);
    tft::Value v;
    // Same path as for a resource: decode by the schema's type, make and configure the object,
    // then run the three validation stages.
    if (e && Decode(req.config(), e->Def->Type.TerraformType(), "Configuration", &v, &d)) {
      auto ds = NewDataSource(ctx, *e, &d);
      if (!d.HasError()) {
        tfsdk::Config config(e->Def->Type, v);
        ValidateWith<datasource::DataSourceWithConfigValidators, datasource::DataSourceWithValidateConfig,
                     datasource::ValidateConfigRequest, datasource::ValidateConfigResponse>(ctx, ds.get(), *e->Def,
                                                                                            config, &d);
      }
    }
    ToProto(d, resp->mutable_diagnostics());
    return grpc::Status::OK;
  });
}

// Terraform calls this for stored state even if the version has not changed. A stored version
// equal to the schema's is simply decoded; any other needs an upgrader registered under the stored
// version, which must reach the current schema in one step. With schema version 3 and state of
// version 1, only the upgrader under key 1 runs and has to return the version 3 form; there is no
// chain through 2.
grpc::Status Server::UpgradeResourceState(const common::Context& ctx, const pb::UpgradeResourceState::Request& req,
                                          pb::UpgradeResourceState::Response* resp) {
  return Guard(resp->mutable_diagnostics(), [&]() -> grpc::Status {
    diag::Diagnostics d = Init(ctx);
    // Every way out goes through done, because the diagnostics in d reach the response only there;
    // a bare return would lose them.
    auto done = [&] {
      ToProto(d, resp->mutable_diagnostics());
      return grpc::Status::OK;
    };
    const ResourceEntry* e = d.HasError() ? nullptr : FindResource(ctx, req.type_name(), &d);
    if (!e || !req.has_raw_state()) return done();
    const std::string& raw = req.raw_state().json();
    const tft::Type current = e->Def->Type.TerraformType();
    const int64_t version = e->Schema->Version;

    if (req.version() == version) {
      tft::JSONDecodeOptions opts;
      // Lets an attribute that was dropped from the schema without a new version number vanish
      // from old state instead of making the state unreadable.
      opts.ignore_unknown_attributes = true;
      auto v = tft::DecodeJSON(raw, current, opts);
      if (!v.ok()) {
        d.AddError("Unable to Read Previously Saved State for UpgradeResourceState",
                   "There was an error reading the saved resource state using the current resource schema.\n\nIf you "
                   "manually modified the resource state, you will need to manually modify it to match the current "
                   "resource schema. Otherwise, please report this to the provider developer:\n\n" +
                       v.error().message());
        return done();
      }
      Encode(*v, resp->mutable_upgraded_state());
      return done();
    }

    auto r = NewResource(ctx, *e, &d);
    if (d.HasError()) return done();
    auto* up = dynamic_cast<resource::ResourceWithUpgradeState*>(r.get());
    std::string vs = std::to_string(req.version());
    if (!up) {
      d.AddError("Unable to Upgrade Resource State",
                 "This resource was implemented without an UpgradeState() method, however Terraform was expecting an "
                 "implementation for version " +
                     vs +
                     " upgrade.\n\nThis is always an issue with the Terraform Provider "
                     "and should be reported to the provider developer.");
      return done();
    }
    auto upgraders = up->UpgradeState(ctx);
    auto it = upgraders.find(req.version());
    // An entry whose function is empty counts as missing, since calling an empty std::function
    // would throw.
    if (it == upgraders.end() || !it->second.StateUpgrader) {
      d.AddError("Unable to Upgrade Resource State",
                 "This resource was implemented with an UpgradeState() method, however Terraform was expecting an "
                 "implementation for version " +
                     vs +
                     " upgrade.\n\nThis is always an issue with the Terraform Provider "
                     "and should be reported to the provider developer.");
      return done();
    }
    resource::UpgradeStateRequest ureq;
    // The raw JSON is handed over in any case, so an upgrader without a prior schema can still
    // read the old state itself.
    ureq.RawStateJSON = raw;
    // Declared outside the block below because ureq.State points into it and the upgrader runs
    // after that block has ended.
    std::optional<tfsdk::State> prior;
    if (it->second.PriorSchema) {
      auto def = it->second.PriorSchema->Def();
      auto v = tft::DecodeJSON(raw, def->Type.TerraformType());
      if (!v.ok()) {
        d.AddError("Unable to Read Previously Saved State for UpgradeResourceState",
                   "There was an error reading the saved resource state using the prior resource schema defined for "
                   "version " +
                       vs + " upgrade.\n\nPlease report this to the provider developer:\n\n" + v.error().message());
        return done();
      }
      prior.emplace(def->Type, *v);
      ureq.State = &*prior;
    }
    resource::UpgradeStateResponse uresp;
    // Starts as null so that an upgrader which returns nothing is noticed below, instead of wiping
    // the stored state.
    uresp.State = NullState(*e);
    it->second.StateUpgrader(ctx, ureq, &uresp);
    d.Append(uresp.Diagnostics);
    if (d.HasError()) return done();
    tft::Value out = uresp.State.Raw;
    // A DynamicValue takes precedence over State if the upgrader sets both. It carries no promise
    // about its type, so it is converted to the current one, and a mismatch is an error.
    if (uresp.DynamicValue) {
      auto conv = tft::Convert(*uresp.DynamicValue, current);
      if (!conv.ok()) {
        d.AddError("Unable to Upgrade Resource State",
                   "The upgraded state does not match the current resource schema: " + conv.error().message() +
                       "\n\nThis is always an issue with the Terraform Provider and should be reported to the provider "
                       "developer.");
        return done();
      }
      out = *conv;
    }
    if (out.IsNull()) {
      d.AddError("Missing Upgraded Resource State",
                 "After attempting a resource state upgrade to version " + std::to_string(version) +
                     ", the provider did not return any state data. Preventing the unexpected loss of resource state "
                     "data. This is always an issue with the Terraform Provider and should be reported to the provider "
                     "developer.");
      return done();
    }
    Encode(out, resp->mutable_upgraded_state());
    return done();
  });
}

grpc::Status Server::ConfigureProvider(const common::Context& ctx, const pb::ConfigureProvider::Request& req,
                                       pb::ConfigureProvider::Response* resp) {
  return Guard(resp->mutable_diagnostics(), [&]() -> grpc::Status {
    diag::Diagnostics d = Init(ctx);
    tft::Value v;
    // The checks run from left to right: CheckValueTypes needs the decoded value, and the
    // provider's Configure is reached only when all three hold.
    if (!d.HasError() && Decode(req.config(), provider_entry_.Def->Type.TerraformType(), "Configuration", &v, &d) &&
        CheckValueTypes(*provider_entry_.Def, v, "configuration", &d)) {
      provider::ConfigureRequest creq{req.terraform_version(), tfsdk::Config(provider_entry_.Def->Type, v)};
      provider::ConfigureResponse cresp;
      provider_->Configure(ctx, creq, &cresp);
      d.Append(cresp.Diagnostics);
      // Taken only after Configure has returned, so provider code does not run with mu_ held.
      // Objects made earlier keep the data they were given; the new data reaches those made from
      // now on.
      std::lock_guard<std::mutex> lock(mu_);
      resource_data_ = cresp.ResourceData;
      data_source_data_ = cresp.DataSourceData;
    }
    ToProto(d, resp->mutable_diagnostics());
    return grpc::Status::OK;
  });
}

grpc::Status Server::ReadResource(const common::Context& ctx, const pb::ReadResource::Request& req,
                                  pb::ReadResource::Response* resp) {
  return Guard(resp->mutable_diagnostics(), [&]() -> grpc::Status {
    diag::Diagnostics d = Init(ctx);
    auto done = [&] {
      ToProto(d, resp->mutable_diagnostics());
      return grpc::Status::OK;
    };
    const ResourceEntry* e = d.HasError() ? nullptr : FindResource(ctx, req.type_name(), &d);
    if (!e) return done();
    tft::Value state;
    if (!Decode(req.current_state(), e->Def->Type.TerraformType(), "Current State", &state, &d)) return done();
    auto [priv, ok] = DecodePrivate(req.private_(), &d);
    if (!ok) return done();
    if (state.IsNull()) {  // nothing to refresh
      // A null state goes back as it came, with its private bytes untouched, and the resource's
      // Read is not called.
      Encode(state, resp->mutable_new_state());
      resp->set_private_(req.private_());
      return done();
    }
    auto r = NewResource(ctx, *e, &d);
    if (d.HasError()) return done();
    resource::ReadRequest rreq{tfsdk::State(e->Def->Type, state), priv.Provider};
    // The response starts as a copy of the current state and private data, so a Read that changes
    // nothing reports the object as unchanged. A Read that finds the object gone has to make the
    // state null itself.
    resource::ReadResponse rresp{tfsdk::State(e->Def->Type, state), priv.Provider, {}};
    Log(ctx, "Calling provider defined Resource Read", req.type_name());
    r->Read(ctx, rreq, &rresp);
    d.Append(rresp.Diagnostics);
    // There is no early return after Read: even with errors, the state in the response is sent
    // beside them. The old state is passed in so that a value which only differs in form can keep
    // the form already stored.
    tft::Value out = EmptyNullBlocks(*e->Def, KeepSemanticallyEqual(ctx, *e->Def, state, rresp.State.Raw, &d));
    Encode(out, resp->mutable_new_state());
    // Replaces just the provider's part of the private data; the rest of what was decoded stays in
    // priv.
    priv.Provider = rresp.Private;
    resp->set_private_(priv.Bytes());
    return done();
  });
}

grpc::Status Server::PlanResourceChange(const common::Context& ctx, const pb::PlanResourceChange::Request& req,
                                        pb::PlanResourceChange::Response* resp) {
  // Builds the plan in steps, each working on the result of the one before: defaults, equal
  // values, computed attributes marked unknown, the schema's plan modifiers, the resource's own
  // ModifyPlan, and last the withdrawal of a marking that proved needless. A null proposed state
  // means destroy: it skips the schema steps but still reaches ModifyPlan.
  return Guard(resp->mutable_diagnostics(), [&]() -> grpc::Status {
    diag::Diagnostics d = Init(ctx);
    auto done = [&] {
      ToProto(d, resp->mutable_diagnostics());
      return grpc::Status::OK;
    };
    const ResourceEntry* e = d.HasError() ? nullptr : FindResource(ctx, req.type_name(), &d);
    if (!e) return done();
    const auto& def = *e->Def;
    const tft::Type t = def.Type.TerraformType();
    tft::Value prior, proposed, config;
    if (!Decode(req.prior_state(), t, "Prior State", &prior, &d) ||
        !Decode(req.proposed_new_state(), t, "Proposed New State", &proposed, &d) ||
        !Decode(req.config(), t, "Configuration", &config, &d)) {
      return done();
    }
    // Validation saw unknowns where the plan may now see misfit values.
    if (!CheckValueTypes(def, config, "configuration", &d)) return done();
    auto [priv, ok] = DecodePrivate(req.prior_private(), &d);
    if (!ok) return done();
    auto r = NewResource(ctx, *e, &d);
    if (d.HasError()) return done();

    tft::Value plan = proposed;
    path::Paths replace;
    // Starts from the prior private data, so what no modifier touches is carried over to the
    // planned data.
    privatestate::ProviderData plannedPrivate = priv.Provider;
    // Stays empty for a destroy and for a plan that equals the prior state; only a plan that was
    // marked has something to take back later.
    std::optional<std::pair<tft::Value, tft::Value>> marking;  // (before, after)
    if (!plan.IsNull()) {
      // Defaults and equal values are settled before the comparison with the prior state. If the
      // configuration omits size, its default is 10 and the prior state holds 10, the plan has 10
      // as well and no change is seen; compared earlier, the plan could differ for no reason.
      plan = ApplyDefaults(ctx, def, config, plan, &d);
      plan = KeepSemanticallyEqual(ctx, def, prior, plan, &d);
      // Only a real change may make computed values unknown. Marking an unchanged plan would make
      // it differ from the prior state, and Terraform would propose an update on every run. On
      // create the prior state is null, so the plan differs and is marked.
      if (plan != prior) {
        tft::Value before = plan;
        plan = MarkComputedUnknown(def, config, plan);
        marking.emplace(std::move(before), plan);
      }
      if (d.HasError()) return done();
      tfsdk::Config cfg(def.Type, config);
      tfsdk::Plan pl(def.Type, plan);
      tfsdk::State st(def.Type, prior);
      // The pass holds pointers to these locals, so they must live until ModifyPlan returns. The
      // private data goes in twice: by pointer as the prior data to read, and as a copy that the
      // modifiers may change.
      PlanPass pass{&cfg, &pl, &st, &priv.Provider, priv.Provider, {}, &d};
      plan = ModifyPlan(ctx, def, &pass);
      plannedPrivate = pass.Private;
      replace = std::move(pass.RequiresReplace);
      if (d.HasError()) return done();
    }
    if (auto* mp = dynamic_cast<resource::ResourceWithModifyPlan*>(r.get())) {
      resource::ModifyPlanRequest mreq{tfsdk::Config(def.Type, config), tfsdk::Plan(def.Type, plan),
                                       tfsdk::State(def.Type, prior), priv.Provider};
      // The response starts with the plan, replacement paths and private data reached so far, so a
      // ModifyPlan that sets nothing keeps them. The request still shows the private data from
      // before the plan.
      resource::ModifyPlanResponse mresp{tfsdk::Plan(def.Type, plan), replace, plannedPrivate, {}};
      mp->ModifyPlan(ctx, mreq, &mresp);
      d.Append(mresp.Diagnostics);
      if (d.HasError()) return done();
      plan = mresp.Plan.Raw;
      // The list is taken over, not added to, so the resource can also remove a path that a schema
      // modifier had asked for.
      replace = mresp.RequiresReplace;
      plannedPrivate = mresp.Private;
    }
    // The plan modifiers may have taken back the change that caused the marking: a plan that then
    // differs from the prior state only in what the marking made unknown changes nothing.
    if (marking && !prior.IsNull() && !plan.IsNull() && plan != prior) {
      // Say the prior state is {name: "a", tag: "1"} and the proposal has name "b", so tag was
      // marked unknown. If a modifier sets name back to "a", the plan is {"a", unknown}; restoring
      // gives {"a", "1"}, which equals the prior state and becomes the plan. If any other
      // difference remains, the restored value is dropped and the unknowns stay.
      tft::Value restored = RestoreMarkedUnknowns(plan, marking->second, marking->first);
      if (restored == prior) plan = std::move(restored);
    }
    // std::unique removes only equal neighbours, so the paths are sorted first. A path can occur
    // twice when both a schema modifier and the resource ask for the replacement.
    std::sort(replace.begin(), replace.end());
    replace.erase(std::unique(replace.begin(), replace.end()), replace.end());
    Encode(plan, resp->mutable_planned_state());
    for (const auto& p : replace) *resp->add_requires_replace() = tfprotov6::ToProto(p.Raw());
    priv.Provider = plannedPrivate;
    resp->set_planned_private(priv.Bytes());
    return done();
  });
}

grpc::Status Server::ApplyResourceChange(const common::Context& ctx, const pb::ApplyResourceChange::Request& req,
                                         pb::ApplyResourceChange::Response* resp) {
  // Which operation runs follows from the nulls: no planned state means delete, no prior state
  // means create, and both present means update.
  return Guard(resp->mutable_diagnostics(), [&]() -> grpc::Status {
    diag::Diagnostics d = Init(ctx);
    auto done = [&] {
      ToProto(d, resp->mutable_diagnostics());
      return grpc::Status::OK;
    };
    const ResourceEntry* e = d.HasError() ? nullptr : FindResource(ctx, req.type_name(), &d);
    if (!e) return done();
    const auto& def = *e->Def;
    const tft::Type t = def.Type.TerraformType();
    tft::Value prior, planned, config;
    if (!Decode(req.prior_state(), t, "Prior State", &prior, &d) ||
        !Decode(req.planned_state(), t, "Planned State", &planned, &d) ||
        !Decode(req.config(), t, "Configuration", &config, &d)) {
      return done();
    }
    // Must come before the choice below: with both states null the first branch would call Delete
    // on a resource that does not exist.
    if (planned.IsNull() && prior.IsNull()) {
      d.AddError("Invalid Resource Change",
                 "Terraform asked to apply a change to a resource that has neither a prior state nor a planned state, "
                 "so there is nothing to create, update or delete. This is always an issue in Terraform or the "
                 "provider framework and should be reported to the provider developers.");
      return done();
    }
    auto [priv, ok] = DecodePrivate(req.planned_private(), &d);
    if (!ok) return done();
    auto r = NewResource(ctx, *e, &d);
    if (d.HasError()) return done();

    tft::Value out;
    privatestate::ProviderData outPrivate;
    if (planned.IsNull()) {
      resource::DeleteRequest dreq{tfsdk::State(def.Type, prior), priv.Provider};
      // Starts from the prior state, so if Delete fails without touching it, Terraform goes on
      // tracking the object with its old values and private data.
      resource::DeleteResponse dresp{tfsdk::State(def.Type, prior), priv.Provider, {}};
      Log(ctx, "Calling provider defined Resource Delete", req.type_name());
      r->Delete(ctx, dreq, &dresp);
      d.Append(dresp.Diagnostics);
      // After a delete without errors the result is null whatever the method left in its response;
      // the resource need not clear the state itself.
      out = d.HasError() ? dresp.State.Raw : tft::Value::Null(t);
      outPrivate = d.HasError() ? dresp.Private : privatestate::ProviderData();
    } else if (prior.IsNull()) {
      resource::CreateRequest creq{tfsdk::Config(def.Type, config), tfsdk::Plan(def.Type, planned)};
      // Starts as null and not as the plan, so a Create that forgets to set the state is caught
      // below instead of passing for a finished one.
      resource::CreateResponse cresp{NullState(*e), priv.Provider, {}};
      Log(ctx, "Calling provider defined Resource Create", req.type_name());
      r->Create(ctx, creq, &cresp);
      d.Append(cresp.Diagnostics);
      if (!d.HasError() && cresp.State.Raw.IsNull()) {
        d.AddError("Missing Resource State After Create",
                   "The Terraform Provider unexpectedly returned no resource state after having no errors in the "
                   "resource creation. This is always an issue in the Terraform Provider and should be reported to the "
                   "provider developers.\n\nThe resource may have been successfully created, but Terraform is not "
                   "tracking it. Applying the configuration again with no other action may result in duplicate "
                   "resource errors.");
      }
      // Compares with the planned values, since Terraform expects the state after an apply to
      // agree with the plan. This step can itself add errors, so the check for errors comes after
      // it.
      out = KeepSemanticallyEqual(ctx, def, planned, cresp.State.Raw, &d);
      // A create that fails after the server made the object returns what it knows of it (its id at
      // least) beside the error, and Terraform records the object tainted, to be replaced. What the
      // state still holds unknown was never learned: null, as Terraform would make it after its error.
      if (d.HasError() && !out.IsNull()) out = UnknownsNull(out);
      outPrivate = cresp.Private;
    } else {
      resource::UpdateRequest ureq{tfsdk::Config(def.Type, config), tfsdk::Plan(def.Type, planned),
                                   tfsdk::State(def.Type, prior), priv.Provider};
      // State starts as the plan and Confirmed as the prior state; success returns the first,
      // failure the second. Say size goes from 1 to 2 and name from "a" to "b", and the update
      // fails after size was confirmed: Confirmed is {2, "a"}, so the next plan shows only the
      // change of name.
      resource::UpdateResponse uresp{tfsdk::State(def.Type, planned), priv.Provider, {}, tfsdk::State(def.Type, prior)};
      Log(ctx, "Calling provider defined Resource Update", req.type_name());
      r->Update(ctx, ureq, &uresp);
      d.Append(uresp.Diagnostics);
      if (d.HasError()) {
        // The planned values are not what the server holds: returned, they would hide from the next
        // plan every change that did not happen (a write-only password, anything a plan made without
        // a refresh compares). The prior state with the confirmed steps claims only what it holds.
        out = UnknownsNull(uresp.Confirmed.Raw);
      } else {
        if (uresp.State.Raw.IsNull()) {
          d.AddError("Missing Resource State After Update",
                     "The Terraform Provider unexpectedly returned no resource state after having no errors in the "
                     "resource update. This is always an issue in the Terraform Provider and should be reported to "
                     "the provider developers.");
        }
        out = KeepSemanticallyEqual(ctx, def, planned, uresp.State.Raw, &d);
      }
      // Taken from the response after failure as well, so private data that Update stored before
      // its error is kept.
      outPrivate = uresp.Private;
    }
    Encode(out, resp->mutable_new_state());
    priv.Provider = outPrivate;
    // With no object left, the whole of the private data is dropped, not just the provider's part
    // set on the line before.
    if (out.IsNull()) priv = privatestate::Data();
    resp->set_private_(priv.Bytes());
    return done();
  });
}

grpc::Status Server::ImportResourceState(const common::Context& ctx, const pb::ImportResourceState::Request& req,
                                         pb::ImportResourceState::Response* resp) {
  return Guard(resp->mutable_diagnostics(), [&]() -> grpc::Status {
    diag::Diagnostics d = Init(ctx);
    auto done = [&] {
      ToProto(d, resp->mutable_diagnostics());
      return grpc::Status::OK;
    };
    const ResourceEntry* e = d.HasError() ? nullptr : FindResource(ctx, req.type_name(), &d);
    if (!e) return done();
    auto r = NewResource(ctx, *e, &d);
    if (d.HasError()) return done();
    auto* im = dynamic_cast<resource::ResourceWithImportState*>(r.get());
    // Import is optional: a resource whose class lacks the interface gets this error, and its
    // object is not used further.
    if (!im) {
      d.AddError("Resource Import Not Implemented",
                 "This resource does not support import. Please contact the provider developer for additional "
                 "information.");
      return done();
    }
    // Both state and private data start empty, because Terraform knows only the id at this point.
    // ImportState often fills in no more than that id, and Terraform then calls ReadResource for
    // the rest.
    resource::ImportStateResponse iresp{NullState(*e), {}, {}};
    im->ImportState(ctx, {req.id()}, &iresp);
    d.Append(iresp.Diagnostics);
    if (d.HasError()) return done();
    if (iresp.State.Raw.IsNull()) {
      d.AddError("Missing Resource Import State",
                 "An unexpected error was encountered when importing the resource. This is always a problem with the "
                 "provider. Please give the following information to the provider developer:\n\nResource ImportState "
                 "method returned no State in response. If import is intentionally not supported, remove the Resource "
                 "type ImportState method or return an error.");
      return done();
    }
    auto* out = resp->add_imported_resources();
    out->set_type_name(req.type_name());
    // Passes through EmptyNullBlocks as the result of ReadResource does, so blocks that
    // ImportState left null have the same form in both.
    Encode(EmptyNullBlocks(*e->Def, iresp.State.Raw), out->mutable_state());
    // A new object has no earlier private data to preserve, so it starts from an empty Data and
    // takes only what ImportState returned.
    privatestate::Data priv;
    priv.Provider = iresp.Private;
    out->set_private_(priv.Bytes());
    return done();
  });
}

grpc::Status Server::ReadDataSource(const common::Context& ctx, const pb::ReadDataSource::Request& req,
                                    pb::ReadDataSource::Response* resp) {
  return Guard(resp->mutable_diagnostics(), [&]() -> grpc::Status {
    diag::Diagnostics d = Init(ctx);
    auto done = [&] {
      ToProto(d, resp->mutable_diagnostics());
      return grpc::Status::OK;
    };
    const DataSourceEntry* e = d.HasError() ? nullptr : FindDataSource(ctx, req.type_name(), &d);
    if (!e) return done();
    tft::Value config;
    if (!Decode(req.config(), e->Def->Type.TerraformType(), "Configuration", &config, &d)) return done();
    if (!CheckValueTypes(*e->Def, config, "configuration", &d)) return done();
    auto ds = NewDataSource(ctx, *e, &d);
    if (d.HasError()) return done();
    // The state starts as a copy of the configuration, so Read finds the arguments the user set
    // already in place and has to fill in only what it looks up.
    datasource::ReadResponse rresp{tfsdk::State(e->Def->Type, config), {}};
    Log(ctx, "Calling provider defined DataSource Read", req.type_name());
    ds->Read(ctx, {tfsdk::Config(e->Def->Type, config)}, &rresp);
    d.Append(rresp.Diagnostics);
    // On error no state is sent at all; a data source has no stored object that could be lost,
    // unlike a resource.
    if (d.HasError()) return done();
    // KeepSemanticallyEqual may add to d, so this has to stand before done(), which copies d into
    // the response.
    Encode(KeepSemanticallyEqual(ctx, *e->Def, config, rresp.State.Raw, &d), resp->mutable_state());
    return done();
  });
}

grpc::Status Server::GetResourceIdentitySchemas(const common::Context&, const pb::GetResourceIdentitySchemas::Request&,
                                                pb::GetResourceIdentitySchemas::Response*) {
  return grpc::Status::OK;  // no resource declares an identity
}

grpc::Status Server::GetFunctions(const common::Context&, const pb::GetFunctions::Request&,
                                  pb::GetFunctions::Response*) {
  return grpc::Status::OK;  // no provider functions
}

grpc::Status Server::StopProvider(const common::Context&, const pb::StopProvider::Request&,
                                  pb::StopProvider::Response*) {
  // In-flight calls see their contexts cancelled by the runtime; nothing else to stop here.
  return grpc::Status::OK;
}

}  // namespace framework::providerserver
