// The indices data source's operations.
#include "internal/ferrisk/index/indices/indices.h"

#include "internal/clients/ferrisk/ferrisk.h"
#include "internal/models/index.h"

namespace ferrisk::index::indices {

namespace fw = framework;
namespace tft = tfplugin::tftypes;
using fw::diag::Diagnostics;

// Reads the indices that a target expression matches and writes them to state as one list.
// Configure must have stored a client before Read runs, since Read turns a missing one into an
// error. Read asks the API once for all matches, passes each to PopulateFromAPI and sets the state
// only after every index has converted, so a failure leaves the response's state as it was.
void IndicesDataSource::Metadata(const common::Context&, const fw::datasource::MetadataRequest& req,
                                 fw::datasource::MetadataResponse* resp) {
  resp->TypeName = req.ProviderTypeName + "_ferrisk_indices";
}

void IndicesDataSource::Schema(const common::Context&, const fw::datasource::SchemaRequest&,
                               fw::datasource::SchemaResponse* resp) {
  resp->Schema = GetSchema();
}

void IndicesDataSource::Configure(const common::Context&, const fw::datasource::ConfigureRequest& req,
                                  fw::datasource::ConfigureResponse* resp) {
  // Without provider data client_ stays null and no error is raised here; Read reports it instead.
  if (!req.ProviderData.has_value()) return;
  auto [client, d] = clients::ConvertProviderData(req.ProviderData);
  resp->Diagnostics.Append(d);
  if (d.HasError()) return;
  client_ = client;
}

void IndicesDataSource::Read(const common::Context& ctx, const fw::datasource::ReadRequest& req,
                             fw::datasource::ReadResponse* resp) {
  auto& diags = resp->Diagnostics;
  const tft::Value& config = req.Config.Raw;
  const tft::Value& target = config.Attributes().at("target");
  // An omitted target reads every index, as the description promises.
  const std::string expr = target.IsNull() || target.IsUnknown() ? "_all" : target.AsString();
  if (!client_) {
    diags.AddError("ferrisk client not found", "ferrisk client not found");
    return;
  }
  auto [indices, gd] = clients::ferrisk::GetIndices(ctx, *client_, expr);
  diags.Append(gd);
  if (diags.HasError()) return;
  std::vector<tft::Value> list;
  // The map yields indices in name order, so the list is sorted by name; an answer with no value
  // gives an empty list.
  for (const auto& [name, index] : indices.value_or(std::map<std::string, models::Index>{})) {
    auto [v, pd] = PopulateFromAPI(name, index);
    diags.Append(pd);
    if (diags.HasError()) return;
    list.push_back(std::move(v));
  }
  const tft::Type& stateType = resp->State.Type.TerraformType();
  // With target omitted, id becomes "_all" while target keeps the null from the configuration.
  std::map<std::string, tft::Value> state = {
      {"id", tft::Value::String(expr)},
      {"target", target},
      {"indices", tft::Value::List(IndicesElementType().TerraformType(), std::move(list))},
  };
  resp->State.Raw = tft::Value::Object(stateType, std::move(state));
}

std::shared_ptr<fw::datasource::DataSource> NewDataSource() { return std::make_shared<IndicesDataSource>(); }

}  // namespace ferrisk::index::indices
