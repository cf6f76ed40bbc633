// The enrollment tokens data source.
#include "internal/clients/lookup.h"
#include "internal/clients/tavrin/tavrin.h"
#include "internal/tavrin/enrollment_tokens/enrollment_tokens.h"
#include "internal/utils/utils.h"

namespace tavrin::enrollment_tokens {

namespace types = framework::types;

namespace fw = framework;

using fw::diag::Diagnostics;

void EnrollmentTokensDataSource::Metadata(const common::Context&, const fw::datasource::MetadataRequest& req,
                                          fw::datasource::MetadataResponse* resp) {
  resp->TypeName = req.ProviderTypeName + "_tavrin_enrollment_tokens";
}

void EnrollmentTokensDataSource::Schema(const common::Context&, const fw::datasource::SchemaRequest&,
                                        fw::datasource::SchemaResponse* resp) {
  resp->Schema = GetSchema();
}

void EnrollmentTokensDataSource::Configure(const common::Context&, const fw::datasource::ConfigureRequest& req,
                                           fw::datasource::ConfigureResponse* resp) {
  auto [holder, d] = clients::ConvertProviderData(req.ProviderData);
  resp->Diagnostics.Append(d);
  client_ = holder;
}

void EnrollmentTokensDataSource::Read(const common::Context& ctx, const fw::datasource::ReadRequest& req,
                                      fw::datasource::ReadResponse* resp) {
  auto& diags = resp->Diagnostics;
  EnrollmentTokensModel model;
  diags.Append(req.Config.Get(ctx, &model));
  if (diags.HasError()) return;
  auto [tc, td] = clients::TavrinClientOf(client_.get());
  diags.Append(td);
  if (diags.HasError()) return;
  const std::string policy = model.PolicyID.ValueString();
  auto [keys, kd] = policy.empty() ? clients::tavrin::GetEnrollmentTokens(ctx, *tc)
                                   : clients::tavrin::GetEnrollmentTokensByPolicy(ctx, *tc, policy);
  diags.Append(kd);
  if (diags.HasError()) return;
  if (!policy.empty()) {
    model.ID = types::StringValue(policy);
  } else {
    auto hash = utils::StringToHash(tc->URL);
    if (!hash.ok()) {
      diags.AddError(hash.error().message(), "");
      return;
    }
    model.ID = types::StringValue(*hash);
  }
  diags.Append(model.PopulateFromAPI(ctx, keys));
  if (diags.HasError()) return;
  diags.Append(resp->State.Set(ctx, model));
}

std::shared_ptr<fw::datasource::DataSource> NewDataSource() { return std::make_shared<EnrollmentTokensDataSource>(); }

}  // namespace tavrin::enrollment_tokens
