// Index lifecycle policies, component templates and composable index templates.
#include "internal/clients/ferrisk/call.h"
#include "internal/models/index.h"

namespace clients::ferrisk {

namespace {

// The lifecycle policy write: {"policy": {...}}.
struct PolicyBody {
  models::Policy Policy;
};

Diagnostics OneError(const std::string& summary, const std::string& detail) {
  Diagnostics d;
  d.AddError(summary, detail);
  return d;
}

}  // namespace
}  // namespace clients::ferrisk

namespace models {
namespace ferrisk = ::clients::ferrisk;  // the records keep their names in messages
MODELS_RECORD(ferrisk::PolicyBody);
MODELS_FIELDS(ferrisk::PolicyBody, MODELS_FIELD("policy", Policy, kAlways));
}  // namespace models

namespace clients::ferrisk {

Diagnostics PutIlm(const common::Context& ctx, clients::ApiClient& api, const models::Policy& policy) {
  auto body = models::Marshal(PolicyBody{policy});
  if (!body.ok()) return utils::FromErr(body.error());
  return detail::Write(api, "Unable to create or update the ILM policy", [&](ferriskclient::Client& c) {
    using E = ferriskclient::fkapi::ILMPutLifecycle;
    return c.API.ILM.PutLifecycle(policy.Name, E::WithBody(*body), E::WithContext(ctx));
  });
}

Found<models::PolicyDefinition> GetIlm(const common::Context& ctx, clients::ApiClient& api, const std::string& name) {
  const std::string summary = "Unable to fetch ILM policy from the cluster.";
  auto [body, d] = detail::Read(api, summary, true, [&](ferriskclient::Client& c) {
    using E = ferriskclient::fkapi::ILMGetLifecycle;
    return c.API.ILM.GetLifecycle(E::WithPolicy(name), E::WithContext(ctx));
  });
  if (!body) return {std::nullopt, d};
  std::map<std::string, models::PolicyDefinition> policies;
  auto parsed = models::UnmarshalParsed(*body, policies);
  if (!parsed.ok()) return {std::nullopt, utils::FromErr(parsed.error())};
  auto it = policies.find(name);
  if (it == policies.end()) {
    return {std::nullopt, OneError("Unable to find a ILM policy in the cluster",
                                   "Unable to find \"" + name + "\" ILM policy in the cluster")};
  }
  // The server lists a policy's phases, if only as {}: without them it would read as one that does
  // nothing.
  if (auto m = detail::Lacking(parsed->at(name), {"policy.phases"}, name)) {
    return {std::nullopt, detail::HoldsNo(summary, *m)};
  }
  it->second.Policy.Name.clear();
  return {std::move(it->second), Diagnostics{}};
}

Diagnostics DeleteIlm(const common::Context& ctx, clients::ApiClient& api, const std::string& name) {
  return detail::Delete(api, "Unable to delete ILM policy.", [&](ferriskclient::Client& c) {
    return c.API.ILM.DeleteLifecycle(name, ferriskclient::fkapi::ILMDeleteLifecycle::WithContext(ctx));
  });
}

Diagnostics PutComponentTemplate(const common::Context& ctx, clients::ApiClient& api,
                                 const models::ComponentTemplate& tmpl) {
  auto body = models::Marshal(tmpl);
  if (!body.ok()) return utils::FromErr(body.error());
  return detail::Write(api, "Unable to create component template", [&](ferriskclient::Client& c) {
    return c.API.Cluster.PutComponentTemplate(tmpl.Name, *body,
                                              ferriskclient::fkapi::ClusterPutComponentTemplate::WithContext(ctx));
  });
}

Found<models::ComponentTemplateResponse> GetComponentTemplate(const common::Context& ctx, clients::ApiClient& api,
                                                              const std::string& name) {
  const std::string summary = "Unable to request index template.";
  auto [body, d] = detail::Read(api, summary, true, [&](ferriskclient::Client& c) {
    using E = ferriskclient::fkapi::ClusterGetComponentTemplate;
    return c.API.Cluster.GetComponentTemplate(E::WithName(std::vector<std::string>{name}), E::WithContext(ctx));
  });
  if (!body) return {std::nullopt, d};
  models::ComponentTemplatesResponse answer;
  auto parsed = models::UnmarshalParsed(*body, answer);
  if (!parsed.ok()) return {std::nullopt, utils::FromErr(parsed.error())};
  size_t n = answer.ComponentTemplates ? answer.ComponentTemplates->size() : 0;
  if (n != 1) {
    return {std::nullopt,
            OneError("Wrong number of templates returned", "Ferrisk API returned " + std::to_string(n) +
                                                               " when requested '" + name + "' component template.")};
  }
  // A component template is its template; without it (or its name) it would read as a blank one.
  if (auto m = detail::Lacking(detail::ElementOf(*parsed, "component_templates", 0),
                               {"name", "component_template.template"}, "component_templates[0]")) {
    return {std::nullopt, detail::HoldsNo(summary, *m)};
  }
  return {std::move(answer.ComponentTemplates->front()), Diagnostics{}};
}

Diagnostics DeleteComponentTemplate(const common::Context& ctx, clients::ApiClient& api, const std::string& name) {
  return detail::Delete(api, "Unable to delete component template", [&](ferriskclient::Client& c) {
    return c.API.Cluster.DeleteComponentTemplate(
        name, ferriskclient::fkapi::ClusterDeleteComponentTemplate::WithContext(ctx));
  });
}

Diagnostics PutIndexTemplate(const common::Context& ctx, clients::ApiClient& api, const models::IndexTemplate& tmpl) {
  auto body = models::Marshal(tmpl);
  if (!body.ok()) return utils::FromErr(body.error());
  return detail::Write(api, "Unable to create index template", [&](ferriskclient::Client& c) {
    return c.API.Indices.PutIndexTemplate(tmpl.Name, *body,
                                          ferriskclient::fkapi::IndicesPutIndexTemplate::WithContext(ctx));
  });
}

Found<models::IndexTemplateResponse> GetIndexTemplate(const common::Context& ctx, clients::ApiClient& api,
                                                      const std::string& name) {
  const std::string summary = "Unable to request index template.";
  auto [body, d] = detail::Read(api, summary, true, [&](ferriskclient::Client& c) {
    using E = ferriskclient::fkapi::IndicesGetIndexTemplate;
    return c.API.Indices.GetIndexTemplate(E::WithName(name), E::WithContext(ctx));
  });
  if (!body) return {std::nullopt, d};
  models::IndexTemplatesResponse answer;
  auto parsed = models::UnmarshalParsed(*body, answer);
  if (!parsed.ok()) return {std::nullopt, utils::FromErr(parsed.error())};
  size_t n = answer.IndexTemplates ? answer.IndexTemplates->size() : 0;
  if (n != 1) {
    return {std::nullopt,
            OneError("Wrong number of templates returned",
                     "Ferrisk API returned " + std::to_string(n) + " when requested '" + name + "' template.")};
  }
  // An index template is what it matches; without that (or its name) it would read as a blank one.
  if (auto m = detail::Lacking(detail::ElementOf(*parsed, "index_templates", 0),
                               {"name", "index_template.index_patterns"}, "index_templates[0]")) {
    return {std::nullopt, detail::HoldsNo(summary, *m)};
  }
  return {std::move(answer.IndexTemplates->front()), Diagnostics{}};
}

Diagnostics DeleteIndexTemplate(const common::Context& ctx, clients::ApiClient& api, const std::string& name) {
  return detail::Delete(api, "Unable to delete index template", [&](ferriskclient::Client& c) {
    return c.API.Indices.DeleteIndexTemplate(name, ferriskclient::fkapi::IndicesDeleteIndexTemplate::WithContext(ctx));
  });
}

}  // namespace clients::ferrisk
