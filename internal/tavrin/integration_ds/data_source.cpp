// The integration data source.
#include "internal/clients/lookup.h"
#include "internal/clients/tavrin/tavrin.h"
#include "internal/tavrin/integration_ds/integration_ds.h"
#include "internal/utils/utils.h"

namespace tavrin::integration_ds {

namespace types = framework::types;

namespace fw = framework;
using fw::diag::Diagnostics;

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
  auto [tc, td] = clients::TavrinClientOf(client_.get());
  diags.Append(td);
  if (diags.HasError()) return;
  auto [items, ld] = clients::tavrin::GetPackages(ctx, *tc, model.Prerelease.ValueBool());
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

}  // namespace tavrin::integration_ds
