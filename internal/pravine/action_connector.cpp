// The action connector resource and data source. Identifier "<space>/<connector id>".
//
// The server completes `config` with its type's defaults: a read keeps the text last applied (or
// refreshed) wherever the answer means it, so that the defaults plan no change, while a member only
// the answer holds where the type has no defaults is someone's change. A state holding the server's
// completed form (an import, or an earlier release) plans no change either where the type's
// defaults tell that the configuration means it.
// `secrets` is never read back: the state keeps them as last applied (sensitive), which is what
// references to the attribute see.
#include <optional>
#include <string>
#include <string_view>

#include "internal/clients/api_client.h"
#include "internal/clients/lookup.h"
#include "internal/clients/pravine/pravine.h"
#include "internal/pravine/pravine.h"
#include "internal/utils/answerform.h"
#include "internal/utils/diags.h"
#include "internal/utils/jsontext.h"
#include "internal/utils/sdk_state.h"
#include "internal/utils/utils.h"
#include "libs/sdk/validation/validation.h"

namespace pravine {

namespace sch = sdk::schema;
namespace val = sdk::validation;

namespace {

// Secrets of the same meaning are no change. Older releases stored "sha256:<salt>:<digest>" in
// place of the secrets: that is no JSON, so it equals no configuration and the next plan updates
// the connector, which stores the configured secrets.
bool SecretsSuppress(const std::string& key, const std::string& o, const std::string& n, const sch::ResourceData&) {
  return utils::DiffJsonSuppress(key, o, n);
}

models::PravineActionConnector ExpandActionConnector(const sch::ResourceData& d) {
  models::PravineActionConnector c;
  c.SpaceID = d.Get("space_id").AsString();
  c.Name = d.Get("name").AsString();
  c.ConnectorTypeID = d.Get("connector_type_id").AsString();
  c.ConfigJSON = d.Get("config").AsString();
  c.SecretsJSON = d.Get("secrets").AsString();
  return c;
}

// Where the server adds members to a connector's config: a type with defaults (those
// clients::pravine::ConnectorConfigWithDefaults completes) fills them in at the root; any other
// member only the answer holds is someone's change.
struct TypeDefaults {
  std::string_view type_id;
  utils::AnswerRewrite fills;
};
constexpr TypeDefaults kConfigDefaults[] = {
    {".cases-webhook", utils::FillsIn("", "createIncidentMethod hasAuth updateIncidentMethod")},
    {".email", utils::FillsIn("", "hasAuth service")},
    {".index", utils::FillsIn("", "refresh")},
    {".servicenow", utils::FillsIn("", "isOAuth usesTableApi")},
    {".servicenow-itom", utils::FillsIn("", "isOAuth")},
    {".servicenow-sir", utils::FillsIn("", "isOAuth usesTableApi")},
    {".swimlane", utils::FillsIn("", "mappings")},
    {".webhook", utils::FillsIn("", "hasAuth method")},
    {".xmatters", utils::FillsIn("", "usesBasic")},
};

utils::AnswerRewrites ConfigRewrites(std::string_view type_id) {
  for (const auto& t : kConfigDefaults)
    if (t.type_id == type_id) return {&t.fills, 1};
  return {};
}

// The answered configuration kept to `kept` (the text last applied or refreshed) where it means
// it; without one, or for a type without a configuration, the answer as it is.
common::Result<std::string> ConfigToState(const std::string& type_id, const std::string& answered,
                                          std::optional<std::string_view> kept) {
  if (!kept || answered.empty()) return answered;
  auto value = utils::DecodeExactValue(answered);
  if (!value.ok()) return answered;
  return utils::KeepConfiguredText(kept, *value, ConfigRewrites(type_id));
}

utils::Diagnostics FlattenActionConnector(const models::PravineActionConnector& c, sch::ResourceData& d,
                                          std::optional<std::string_view> kept_config) {
  auto config = ConfigToState(c.ConnectorTypeID, c.ConfigJSON, kept_config);
  if (!config.ok()) return utils::FromErr(config.error());
  const utils::StateWrites writes = {
      {"connector_id", c.ConnectorID},
      {"space_id", c.SpaceID},
      {"name", c.Name},
      {"connector_type_id", c.ConnectorTypeID},
      {"config", *config},
      {"is_deprecated", c.IsDeprecated},
      {"is_missing_secrets", c.IsMissingSecrets},
      {"is_preconfigured", c.IsPreconfigured},
  };
  return utils::SetAttributes(d, writes);
}

utils::Diagnostics ResourceConnectorRead(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [target, diags] = clients::ClientAndId(d, meta);
  if (!target) return diags;
  auto& [api, id] = *target;
  auto [connector, gd] = clients::pravine::GetConnector(ctx, *api, id.ResourceId, id.ClusterId);
  if (!connector && gd.empty()) {
    d.SetId("");
    return {};
  }
  if (gd.HasError()) return gd;
  auto [kept, has_kept] = d.GetOk("config");
  return FlattenActionConnector(*connector, d,
                                has_kept ? std::optional<std::string_view>(kept.AsString()) : std::nullopt);
}

using ConnectorCall = std::pair<std::string, utils::Diagnostics> (*)(const common::Context&, const clients::ApiClient&,
                                                                     const models::PravineActionConnector&);

// Create and update: the call, the identifier from its answer, a read. The planned secrets stay in
// state as they are.
utils::Diagnostics WriteConnector(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta,
                                  models::PravineActionConnector c, const clients::ApiClient& api, ConnectorCall call) {
  auto [connector_id, cd] = call(ctx, api, c);
  if (cd.HasError()) return cd;
  d.SetId(c.SpaceID + "/" + connector_id);
  return ResourceConnectorRead(ctx, d, meta);
}

utils::Diagnostics ResourceConnectorCreate(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [api, diags] = clients::NewApiClientFromSDKResource(d, meta);
  if (diags.HasError()) return diags;
  auto c = ExpandActionConnector(d);
  if (auto [id, ok] = d.GetOk("connector_id"); ok) c.ConnectorID = id.AsString();
  return WriteConnector(ctx, d, meta, std::move(c), *api, clients::pravine::CreateConnector);
}

utils::Diagnostics ResourceConnectorUpdate(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [api, diags] = clients::NewApiClientFromSDKResource(d, meta);
  if (diags.HasError()) return diags;
  auto c = ExpandActionConnector(d);
  auto [id, id_diags] = clients::CompositeIdFromStr(d.Id());
  if (id_diags.HasError()) return id_diags;
  c.ConnectorID = id->ResourceId;
  return WriteConnector(ctx, d, meta, std::move(c), *api, clients::pravine::UpdateConnector);
}

utils::Diagnostics ResourceConnectorDelete(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [target, diags] = clients::ClientAndId(d, meta);
  if (!target) return diags;
  auto& [api, id] = *target;
  auto dd = clients::pravine::DeleteConnector(ctx, *api, id.ResourceId, d.Get("space_id").AsString());
  if (dd.HasError()) return dd;
  d.SetId("");
  return {};
}

// A changed `config` of the same type. The state may hold the server's completed form (an import,
// or a state an earlier release wrote) or the configured text: either way, when it is what the next
// read would store after an apply, the plan keeps it. Otherwise the configuration is planned as the
// read will keep it (the type's record drops members it does not know).
common::Status ConnectorCustomizeDiff(const common::Context&, sch::ResourceDiff& d, const sch::Meta&) {
  if (!d.HasChange("config") || !d.NewValueKnown("config")) return common::Status::Ok();
  auto [prior, planned] = d.GetChange("config");
  if (prior == planned) return common::Status::Ok();
  auto [prior_type, planned_type] = d.GetChange("connector_type_id");
  if (prior_type != planned_type) return common::Status::Ok();
  const auto& state = d.GetRawState();
  if (state.IsNull() || state.IsUnknown()) return common::Status::Ok();
  auto stored = state.GetAttr("config");
  if (!stored || stored->IsNull() || stored->IsUnknown()) return common::Status::Ok();
  const std::string& prior_text = prior.AsString();
  const std::string& planned_text = planned.AsString();
  auto answered_text = clients::pravine::ConnectorConfigWithDefaults(planned_type.AsString(), planned_text, prior_text);
  if (!answered_text.ok()) return answered_text.error();
  auto prior_value = utils::DecodeExactValue(prior_text);
  auto answered = utils::DecodeExactValue(*answered_text);
  if (!prior_value.ok() || !answered.ok()) return common::Status::Ok();
  if (utils::DeepEqual(*prior_value, *answered)) return d.SetNew("config", prior);
  auto kept =
      utils::KeepConfiguredText(std::string_view(planned_text), *answered, ConfigRewrites(planned_type.AsString()));
  if (!kept.ok()) return kept.error();
  if (auto kept_value = utils::DecodeExactValue(*kept); kept_value.ok() && utils::DeepEqual(*prior_value, *kept_value))
    return d.SetNew("config", prior);
  if (*kept != planned_text) return d.SetNew("config", *kept);
  return common::Status::Ok();
}

utils::Diagnostics DatasourceConnectorRead(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [api, diags] = clients::NewApiClientFromSDKResource(d, meta);
  if (diags.HasError()) return diags;
  const std::string space = d.Get("space_id").AsString();
  const std::string name = d.Get("name").AsString();
  const std::string type = d.Get("connector_type_id").AsString();
  auto [found, sd] = clients::pravine::SearchConnectors(ctx, *api, name, space, type);
  if (sd.HasError()) return sd;
  const std::string what = "name [" + space + "/" + name + "] and type [" + type + "]";
  if (found.empty()) {
    return utils::Errorf("error while creating orvalis_pravine_action_connector datasource: connector with " + what +
                         " not found");
  }
  if (found.size() > 1) {
    return utils::Errorf("error while creating orvalis_pravine_action_connector datasource: multiple connectors " +
                         ("found with " + what));
  }
  d.SetId(space + "/" + found[0].ConnectorID);
  return FlattenActionConnector(found[0], d, std::nullopt);
}

sch::Schema Flag(std::string description) {
  return sch::Schema{.Type = sch::TypeBool, .Computed = true, .Description = std::move(description)};
}

}  // namespace

std::shared_ptr<sch::Resource> ResourceActionConnector() {
  auto r = std::make_shared<sch::Resource>();
  r->Description = "Creates a Pravine action connector.";
  r->Schema = {
      {"id",
       sch::Schema{.Type = sch::TypeString, .Computed = true, .Description = "Internal identifier of the resource."}},
      {"connector_id", sch::Schema{.Type = sch::TypeString,
                                   .Optional = true,
                                   .Computed = true,
                                   .ForceNew = true,
                                   .Description = "A UUID v1 or v4 to use instead of a randomly generated ID."}},
      {"space_id", sch::Schema{.Type = sch::TypeString,
                               .Optional = true,
                               .ForceNew = true,
                               .Default = "default",
                               .Description = "An identifier for the space. If space_id is not provided, the default "
                                              "space is used."}},
      {"name", sch::Schema{.Type = sch::TypeString,
                           .Required = true,
                           .Description = "The name of the connector. While this name does not have to be "
                                          "unique, a distinctive name can help you identify a connector."}},
      {"connector_type_id", sch::Schema{.Type = sch::TypeString,
                                        .Required = true,
                                        .ForceNew = true,
                                        .Description = "The ID of the connector type, e.g. `.index`."}},
      {"config", sch::Schema{.Type = sch::TypeString,
                             .Optional = true,
                             .Computed = true,
                             .Description = "The configuration for the connector. Configuration properties vary "
                                            "depending on the connector type.",
                             .ValidateFunc = val::StringIsJSON}},
      {"secrets", sch::Schema{.Type = sch::TypeString,
                              .Optional = true,
                              .DiffSuppressFunc = SecretsSuppress,
                              .Description = "The secrets configuration for the connector. Secrets configuration "
                                             "properties vary depending on the connector type.",
                              .ValidateFunc = val::StringIsJSON,
                              .Sensitive = true}},
      {"is_deprecated", Flag("Indicates whether the connector type is deprecated.")},
      {"is_missing_secrets", Flag("Indicates whether secrets are missing for the connector.")},
      {"is_preconfigured", Flag("Indicates whether it is a preconfigured connector.")},
  };
  r->CreateContext = utils::SdkCrud(ResourceConnectorCreate);
  r->ReadContext = utils::SdkCrud(ResourceConnectorRead);
  r->UpdateContext = utils::SdkCrud(ResourceConnectorUpdate);
  r->DeleteContext = utils::SdkCrud(ResourceConnectorDelete);
  r->CustomizeDiff = ConnectorCustomizeDiff;
  r->Importer = sch::ImportStatePassthroughContext();
  return r;
}

std::shared_ptr<sch::Resource> DataSourceConnector() {
  auto r = std::make_shared<sch::Resource>();
  r->Description =
      "Search for a connector by name, space id, and type. Note, that this data source will fail if "
      "more than one connector shares the same name.";
  r->Schema = {
      {"id",
       sch::Schema{
           .Type = sch::TypeString, .Computed = true, .Description = "Internal identifier of the data source."}},
      {"connector_id",
       sch::Schema{.Type = sch::TypeString, .Computed = true, .Description = "An identifier for the connector."}},
      {"space_id", sch::Schema{.Type = sch::TypeString,
                               .Optional = true,
                               .Default = "default",
                               .Description = "An identifier for the space. If space_id is not provided, the default "
                                              "space is used."}},
      {"name", sch::Schema{.Type = sch::TypeString, .Required = true, .Description = "The name of the connector."}},
      {"connector_type_id",
       sch::Schema{
           .Type = sch::TypeString, .Optional = true, .Description = "The ID of the connector type, e.g. `.index`."}},
      {"config",
       sch::Schema{.Type = sch::TypeString, .Computed = true, .Description = "The configuration for the connector."}},
      {"is_deprecated", Flag("Indicates whether the connector type is deprecated.")},
      {"is_missing_secrets", Flag("Indicates whether secrets are missing for the connector.")},
      {"is_preconfigured", Flag("Indicates whether it is a preconfigured connector.")},
  };
  r->ReadContext = utils::SdkCrud(DatasourceConnectorRead);
  return r;
}

}  // namespace pravine
