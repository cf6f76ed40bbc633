#pragma once
// The older-style index management types: data streams, index lifecycle policies, component and
// index templates, and the index template data source.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "internal/models/models.h"
#include "internal/utils/diags.h"
#include "libs/sdk/schema/schema.h"

namespace ferrisk::index {

std::shared_ptr<sdk::schema::Resource> ResourceDataStream();
std::shared_ptr<sdk::schema::Resource> ResourceIlm();
std::shared_ptr<sdk::schema::Resource> ResourceComponentTemplate();
std::shared_ptr<sdk::schema::Resource> ResourceTemplate();
std::shared_ptr<sdk::schema::Resource> DataSourceTemplate();

// ---- the template block, shared by both template resources and the data source ----------------

// The `template` value (a list of at most one block): the model, and whether the value held a
// block (an empty block is an empty template).
struct ExpandedTemplate {
  models::Template tmpl;
  bool hasBlock = false;
};
// `written` is the raw configuration of the same value: it tells a written `false` from an unset
// one (null when there is no configuration).
std::pair<ExpandedTemplate, utils::Diagnostics> ExpandTemplate(const sdk::schema::Dyn& value,
                                                               const tfplugin::tftypes::Value& written);
std::pair<std::map<std::string, models::IndexAlias>, utils::Diagnostics> ExpandIndexAliases(
    const sdk::schema::Dyn& aliases, const tfplugin::tftypes::Value& written);
std::pair<models::IndexAlias, utils::Diagnostics> ExpandIndexAlias(const sdk::schema::Map& alias,
                                                                   const tfplugin::tftypes::Value& written);
std::optional<models::LifecycleSettings> ExpandLifecycle(const sdk::schema::Dyn& lifecycle);

// `prior` is the block's current value (plan or state): values that mean what the stored ones mean
// keep their configured text, so a read after apply or refresh shows no difference.
std::pair<sdk::schema::List, utils::Diagnostics> FlattenTemplateData(const models::Template& tmpl,
                                                                     const sdk::schema::Dyn& prior = {});
std::pair<sdk::schema::List, utils::Diagnostics> FlattenIndexAliases(
    const std::map<std::string, models::IndexAlias>& aliases, const sdk::schema::Dyn& prior = {});
std::pair<sdk::schema::Map, utils::Diagnostics> FlattenIndexAlias(const std::string& name,
                                                                  const models::IndexAlias& alias,
                                                                  const sdk::schema::Map* prior = nullptr);

}  // namespace ferrisk::index
