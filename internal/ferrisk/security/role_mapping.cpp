// The role mapping resource and data source. The rule, templates and metadata are JSON texts; the
// schema leaves them unchecked and the put refuses what it cannot decode.
#include "internal/clients/api_client.h"
#include "internal/clients/ferrisk/ferrisk.h"
#include "internal/clients/lookup.h"
#include "internal/connection/connection.h"
#include "internal/ferrisk/jsonattr.h"
#include "internal/ferrisk/security/roles.h"
#include "internal/models/security.h"
#include "internal/utils/answerform.h"
#include "internal/utils/diags.h"
#include "internal/utils/jsontext.h"
#include "internal/utils/sdk_state.h"
#include "internal/utils/utils.h"
#include "libs/tfplugin/tflog/tflog.h"

namespace ferrisk::security {

namespace sch = sdk::schema;
using utils::Diagnostics;

namespace {

bool JsonSuppress(const std::string& key, const std::string& o, const std::string& n, const sch::ResourceData&) {
  return utils::DiffJsonSuppress(key, o, n);
}

// The server writes a field rule matched against one value with that value, not a list of it.
constexpr utils::AnswerRewrite kRuleRewrites[] = {{{}, {}, utils::OneAsList}};
// It keeps a template's script as the JSON text of it, and names the format ("string") when none is.
constexpr utils::AnswerRewrite kTemplateRewrites[] = {
    {"template", {}, utils::JsonAsText},
    utils::FillsIn("*", "format"),
};

Diagnostics ResourceSecurityRoleMappingRead(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [target, diags] = clients::ClientAndId(d, meta);
  if (!target) return diags;
  auto& [api, id] = *target;
  const std::string& name = id.ResourceId;

  auto [mapping, gd] = clients::ferrisk::GetRoleMapping(ctx, *api, name);
  if (!mapping && gd.empty()) {
    tfplugin::tflog::Warn(ctx, "Role mapping \"" + name + "\" not found, removing from state");
    d.SetId("");
    return {};
  }
  if (gd.HasError()) return gd;

  // The server adds nothing to a rule: a member only the answer holds is a change too.
  auto rules = utils::KeepSameText(d.Get("rules").AsString(), mapping->Rules, kRuleRewrites);
  if (!rules.ok()) return utils::FromErr(rules.error());
  // The state holds the server's metadata in the compact form with sorted keys, null when absent.
  common::Result<std::string> metadata = std::string("null");
  if (mapping->Metadata) {
    auto decoded = utils::DecodeExactValue(mapping->Metadata->text);
    if (!decoded.ok()) return utils::FromErr(decoded.error());
    metadata = utils::EncodeFreeValue(*decoded);
    if (!metadata.ok()) return utils::FromErr(metadata.error());
  }

  utils::StateWrites writes = {{"name", mapping->Name}};
  // Roles and templates exclude each other: the one the server no longer holds reads back unset,
  // so that a switch made on the server plans back.
  if (mapping->Roles && !mapping->Roles->empty()) {
    writes.emplace_back("roles", *mapping->Roles);
  } else {
    writes.emplace_back("roles", sch::List{});
  }
  if (mapping->RoleTemplates && !mapping->RoleTemplates->empty()) {
    auto templates = ferrisk::KeptText(d, "role_templates", nlohmann::json(*mapping->RoleTemplates), kTemplateRewrites);
    if (!templates.ok()) return utils::FromErr(templates.error());
    writes.emplace_back("role_templates", *templates);
  } else {
    writes.emplace_back("role_templates", "");
  }
  writes.emplace_back("enabled", mapping->Enabled);
  writes.emplace_back("rules", *rules);
  writes.emplace_back("metadata", *metadata);
  return utils::SetAttributes(d, writes);
}

Diagnostics ResourceSecurityRoleMappingPut(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [api, diags] = clients::NewApiClientFromSDKResource(d, meta);
  if (diags.HasError()) return diags;
  const std::string name = d.Get("name").AsString();
  auto [id, id_diags] = clients::IdToStore(ctx, *api, d.Id(), name);
  if (id_diags.HasError()) return id_diags;

  auto rules = utils::DecodeExactValue(d.Get("rules").AsString());
  if (!rules.ok()) return utils::FromErr(rules.error());
  if (!rules->is_object() && !rules->is_null()) {
    return utils::Errorf("cannot decode a JSON " + std::string(rules->type_name()) + " into an object");
  }

  std::vector<nlohmann::json> templates;
  if (auto [v, ok] = d.GetOk("role_templates"); ok) {
    auto parsed = utils::DecodeExactValue(v.AsString());
    if (!parsed.ok()) return utils::FromErr(parsed.error());
    if (!parsed->is_array() && !parsed->is_null()) {
      return utils::Errorf("cannot decode a JSON " + std::string(parsed->type_name()) + " into a list of objects");
    }
    for (const auto& t : *parsed) {
      if (!t.is_object() && !t.is_null()) {
        return utils::Errorf("cannot decode a JSON " + std::string(t.type_name()) + " into an object");
      }
      templates.push_back(t);
    }
  }

  models::RoleMapping mapping;
  mapping.Name = name;
  mapping.Enabled = d.Get("enabled").AsBool();
  mapping.Roles = d.Get("roles").AsStrings();
  mapping.RoleTemplates = std::move(templates);
  mapping.Rules = *rules;
  // The metadata goes out as the configured text without insignificant white space, so that key
  // order and large integers reach the server unchanged; a text that is not JSON (the empty one
  // included) fails the encoding of the body and nothing is sent.
  mapping.Metadata = models::RawJson{d.Get("metadata").AsString()};

  if (auto pd = clients::ferrisk::PutRoleMapping(ctx, *api, mapping); pd.HasError()) return pd;
  d.SetId(id->String());
  return ResourceSecurityRoleMappingRead(ctx, d, meta);
}

Diagnostics ResourceSecurityRoleMappingDelete(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [target, diags] = clients::ClientAndId(d, meta);
  if (!target) return diags;
  auto& [api, id] = *target;
  const std::string& name = id.ResourceId;
  return clients::ferrisk::DeleteRoleMapping(ctx, *api, name);
}

Diagnostics DataSourceSecurityRoleMappingRead(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [api, diags] = clients::NewApiClientFromSDKResource(d, meta);
  if (diags.HasError()) return diags;
  auto [id, id_diags] = api->ID(ctx, d.Get("name").AsString());
  if (id_diags.HasError()) return id_diags;
  d.SetId(id->String());
  return ResourceSecurityRoleMappingRead(ctx, d, meta);
}

}  // namespace

std::shared_ptr<sch::Resource> ResourceRoleMapping() {
  auto r = std::make_shared<sch::Resource>();
  r->Description = "Manage role mappings.";
  r->Schema = {
      {"id",
       sch::Schema{.Type = sch::TypeString, .Computed = true, .Description = "Internal identifier of the resource."}},
      {"name",
       sch::Schema{.Type = sch::TypeString,
                   .Required = true,
                   .ForceNew = true,
                   .Description = "The distinct name that identifies the role mapping, used solely as an identifier."}},
      {"enabled",
       sch::Schema{
           .Type = sch::TypeBool,
           .Optional = true,
           .Default = true,
           .Description = "Mappings that have `enabled` set to `false` are ignored when role mapping is performed."}},
      {"rules", sch::Schema{.Type = sch::TypeString,
                            .Required = true,
                            .DiffSuppressFunc = ferrisk::SuppressAnswerForms(kRuleRewrites),
                            .Description = "The rules that determine which users should be matched by the mapping."}},
      {"roles", sch::Schema{.Type = sch::TypeSet,
                            .Optional = true,
                            .Description =
                                "A list of role names that are granted to the users that match the role mapping rules.",
                            .Elem = sch::Schema{.Type = sch::TypeString},
                            .ConflictsWith = {"role_templates"},
                            .ExactlyOneOf = {"roles", "role_templates"}}},
      {"role_templates",
       sch::Schema{.Type = sch::TypeString,
                   .Optional = true,
                   .DiffSuppressFunc = ferrisk::SuppressAnswerForms(kTemplateRewrites),
                   .Description = "A list of mustache templates that will be evaluated to determine the "
                                  "roles names that should granted to the users that match the role "
                                  "mapping rules.",
                   .ConflictsWith = {"roles"},
                   .ExactlyOneOf = {"roles", "role_templates"}}},
      {"metadata", sch::Schema{.Type = sch::TypeString,
                               .Optional = true,
                               .DiffSuppressFunc = JsonSuppress,
                               .Default = "{}",
                               .Description = "Additional metadata that helps define which roles are "
                                              "assigned to each user."}},
      {"ferrisk_connection", connection::GetFkConnectionSchema("ferrisk_connection", false)},
  };
  r->CreateContext = utils::SdkCrud(ResourceSecurityRoleMappingPut);
  r->UpdateContext = utils::SdkCrud(ResourceSecurityRoleMappingPut);
  r->ReadContext = utils::SdkCrud(ResourceSecurityRoleMappingRead);
  r->DeleteContext = utils::SdkCrud(ResourceSecurityRoleMappingDelete);
  r->Importer = sch::ImportStatePassthroughContext();
  return r;
}

std::shared_ptr<sch::Resource> DataSourceRoleMapping() {
  auto r = std::make_shared<sch::Resource>();
  r->Description = "Retrieves role mappings.";
  auto computed = [](sch::ValueType t, std::string description) {
    return sch::Schema{.Type = t, .Computed = true, .Description = std::move(description)};
  };
  r->Schema = {
      {"id", computed(sch::TypeString, "Internal identifier of the resource.")},
      {"name",
       sch::Schema{.Type = sch::TypeString,
                   .Required = true,
                   .Description = "The distinct name that identifies the role mapping, used solely as an identifier."}},
      {"enabled", computed(sch::TypeBool,
                           "Mappings that have `enabled` set to `false` are ignored when role mapping is performed.")},
      {"rules", computed(sch::TypeString, "The rules that determine which users should be matched by the mapping.")},
      {"roles", sch::Schema{.Type = sch::TypeSet,
                            .Computed = true,
                            .Description =
                                "A list of role names that are granted to the users that match the role mapping rules.",
                            .Elem = sch::Schema{.Type = sch::TypeString}}},
      {"role_templates", computed(sch::TypeString,
                                  "A list of mustache templates that will be evaluated to determine the "
                                  "roles names that should granted to the users that match the role "
                                  "mapping rules.")},
      {"metadata",
       computed(sch::TypeString, "Additional metadata that helps define which roles are assigned to each user.")},
      {"ferrisk_connection", connection::GetFkConnectionSchema("ferrisk_connection", false)},
  };
  r->ReadContext = utils::SdkCrud(DataSourceSecurityRoleMappingRead);
  return r;
}

}  // namespace ferrisk::security
