// The integration data source.
#include "internal/clients/tavrin/tavrin.h"
#include "internal/tavrin/common.h"
#include "internal/tavrin/integration_ds/integration_ds.h"
#include "internal/utils/utils.h"

namespace integration_ds {

namespace types = framework::types;

namespace fw = framework;
using fw::diag::Diagnostics;

fw::schema::Schema GetSchema() {
  return fw::schema::Schema{
      .Description = "Retrieves the latest version of an integration package in Tavrin.",
      .Attributes =
          {
              {"id", fw::schema::StringAttribute{.Description = "The ID of this resource.", .Computed = true}},
              {"name", fw::schema::StringAttribute{.Description = "The integration package name.", .Required = true}},
              {"prerelease",
               fw::schema::BoolAttribute{.Description = "Include prerelease packages.", .Optional = true}},
              {"version",
               fw::schema::StringAttribute{.Description = "The integration package version.", .Computed = true}},
          },
  };
}

types::String VersionOf(const std::optional<std::vector<pvapi::PackageListItem>>& items, const std::string& name) {
  if (items) {
    for (const auto& item : *items)
      if (item.Name == name) return types::StringValue(item.Version);
  }
  return types::StringNull();
}

void IntegrationDataSource::Metadata(const common::Context&, const fw::datasource::MetadataRequest& req,
                                     fw::datasource::MetadataResponse* resp) {
  resp->TypeName = req.ProviderTypeName + "_tavrin_integration";
}

void IntegrationDataSource::Schema(const common::Context&, const fw::datasource::SchemaRequest&,
                                   fw::datasource::SchemaResponse* resp) {
  resp->Schema = GetSchema();
}

void IntegrationDataSource::Configure(const common::Context&, const fw::datasource::ConfigureRequest& req,
                                      fw::datasource::ConfigureResponse* resp) {
  auto [holder, d] = clients::ConvertProviderData(req.ProviderData);
  resp->Diagnostics.Append(d);
  client_ = holder;
}

void IntegrationDataSource::Read(const common::Context& ctx, const fw::datasource::ReadRequest& req,
                                 fw::datasource::ReadResponse* resp) {
  auto& diags = resp->Diagnostics;
  IntegrationDataSourceModel model;
  diags.Append(req.Config.Get(ctx, &model));
  if (diags.HasError()) return;
  auto [tc, td] = tavrin_common::GetClient(client_);
  diags.Append(td);
  if (diags.HasError()) return;
  auto [items, ld] = tavrin::GetPackages(ctx, *tc, model.Prerelease.ValueBool());
  diags.Append(ld);
  if (diags.HasError()) return;
  if (model.ID.ValueString().empty()) {
    auto id = utils::StringToHash(model.Name.ValueString());
    if (!id.ok()) {
      diags.AddError(id.error().message(), "");
      return;
    }
    model.ID = types::StringValue(*id);
  }
  model.Version = VersionOf(items, model.Name.ValueString());
  diags.Append(resp->State.Set(ctx, model));
}

std::shared_ptr<fw::datasource::DataSource> NewDataSource() { return std::make_shared<IntegrationDataSource>(); }

}  // namespace integration_ds
