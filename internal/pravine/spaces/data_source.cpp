// The spaces data source's operations.
#include "internal/pravine/spaces/spaces.h"

#include "internal/clients/lookup.h"
#include "internal/clients/pravine/rest.h"

namespace pravine::spaces {

namespace fw = framework;
namespace tft = tfplugin::tftypes;

namespace {

// Shared by Configure, for a failed client lookup, and by Read, for a client that was never set,
// so both report the same error.
const clients::Missing kRestClientMissing{.summary = "unable to get Pravine client",
                                          .detail = "pravine client not found"};

}  // namespace

void SpacesDataSource::Metadata(const common::Context&, const fw::datasource::MetadataRequest& req,
                                fw::datasource::MetadataResponse* resp) {
  // The provider's type name is the prefix: "orvalis" gives "orvalis_pravine_spaces".
  resp->TypeName = req.ProviderTypeName + "_pravine_spaces";
}

void SpacesDataSource::Schema(const common::Context&, const fw::datasource::SchemaRequest&,
                              fw::datasource::SchemaResponse* resp) {
  resp->Schema = GetSchema();
}

// Turns the provider's data into the REST client that Read uses. Diagnostics are appended before
// each result is tested, so warnings are kept even when the lookup goes on.
void SpacesDataSource::Configure(const common::Context&, const fw::datasource::ConfigureRequest& req,
                                 fw::datasource::ConfigureResponse* resp) {
  // The framework may call this before the provider is configured, for instance while validating.
  // That is no error: `client_` stays empty and Read reports it if it is still missing then.
  if (!req.ProviderData.has_value()) return;
  auto [holder, d] = clients::ConvertProviderData(req.ProviderData);
  resp->Diagnostics.Append(d);
  if (d.HasError() || !holder) return;
  auto [rest, rd] = clients::PravineClientOf(holder.get(), kRestClientMissing);
  resp->Diagnostics.Append(rd);
  client_ = rest;
}

// Lists the spaces and replaces the whole state with them. It takes nothing from the
// configuration, and state is written only at the end, so an early return leaves it untouched.
void SpacesDataSource::Read(const common::Context& ctx, const fw::datasource::ReadRequest&,
                            fw::datasource::ReadResponse* resp) {
  auto& diags = resp->Diagnostics;
  if (!client_) {
    diags.AddError(kRestClientMissing.summary, kRestClientMissing.detail);
    return;
  }
  auto [list, ld] = clients::pravine::ListSpaces(ctx, *client_);
  diags.Append(ld);
  if (!list) return;
  // The value types come from the schema already attached to the response, so they can't drift
  // from GetSchema. The attribute names looked up here still have to match it.
  const tft::Type& stateType = resp->State.Type.TerraformType();
  const tft::Type elementType = stateType.AttributeTypes().at("spaces").ElementType();
  const tft::Type featuresType = elementType.AttributeTypes().at("disabled_features");
  std::vector<tft::Value> elements;
  for (const auto& s : *list) {
    // Keeps two cases apart: a space answered without disabled features gets null, one answered
    // with an empty list gets an empty list.
    tft::Value features = tft::Value::Null(featuresType);
    if (s.HasDisabledFeatures) {
      std::vector<tft::Value> items;
      for (const auto& f : s.DisabledFeatures) items.push_back(tft::Value::String(f));
      features = tft::Value::List(tft::Type::String(), std::move(items));
    }
    // An object value must give every attribute of its type, so an attribute added to the nested
    // object in GetSchema has to be added here too.
    elements.push_back(tft::Value::Object(elementType, {{"id", tft::Value::String(s.ID)},
                                                        {"name", tft::Value::String(s.Name)},
                                                        {"description", tft::Value::String(s.Description)},
                                                        {"disabled_features", features},
                                                        {"initials", tft::Value::String(s.Initials)},
                                                        {"color", tft::Value::String(s.Color)},
                                                        {"image_url", tft::Value::String(s.ImageURL)}}));
  }
  // The id is a constant, as the result stands for the full listing and not for one object. With
  // no spaces, `spaces` is an empty list, not null, so expressions over it still work.
  resp->State.Raw = tft::Value::Object(stateType, {{"id", tft::Value::String("spaces")},
                                                   {"spaces", tft::Value::List(elementType, std::move(elements))}});
}

std::shared_ptr<fw::datasource::DataSource> NewDataSource() { return std::make_shared<SpacesDataSource>(); }

}  // namespace pravine::spaces
