// The saved-objects import resource's operations.
#include <random>

#include "internal/clients/lookup.h"
#include "internal/clients/pravine/rest.h"
#include "internal/pravine/import_saved_objects/import_saved_objects.h"
#include "libs/tfplugin/tflog/tflog.h"

namespace pravine::import_saved_objects {

namespace fw = framework;
namespace tft = tfplugin::tftypes;
namespace types = framework::types;

namespace {

// Sends the export file to Pravine on create and update and records the outcome as state. Both
// operations go through ImportObjects, which reads the raw plan, decodes the answer into
// ResponseModel and builds the new state from the plan plus the results. The state is written
// before the outcome is judged, so an import that ends in an error still leaves its results there.
// Read and Delete only log, using this name.
constexpr const char* kTypeName = "orvalis_pravine_import_saved_objects";

// A random (version 4) UUID in its canonical text form.
std::string NewUUID() {
  // One generator per thread, seeded on the thread's first call, so no lock is needed.
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  unsigned char b[16];
  // Two 64-bit draws fill the 16 bytes, lowest byte of each draw first.
  for (int i = 0; i < 16; i += 8) {
    uint64_t r = rng();
    for (int k = 0; k < 8; ++k) b[i + k] = static_cast<unsigned char>(r >> (8 * k));
  }
  // Sets the version and variant bits and keeps the other random ones: 0xab in byte 6 becomes
  // 0x4b, and 0xff in byte 8 becomes 0xbf.
  b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);
  b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < 16; ++i) {
    // Dashes before bytes 4, 6, 8 and 10 give the usual groups of 8, 4, 4, 4 and 12 digits.
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    out += kHex[b[i] >> 4];
    out += kHex[b[i] & 15];
  }
  return out;
}

tft::Value MetaValue(const tft::Type& type, const ImportMeta& m) {
  return tft::Value::Object(type, {{"icon", tft::Value::String(m.Icon)}, {"title", tft::Value::String(m.Title)}});
}

}  // namespace

void ImportSavedObjectsResource::Metadata(const common::Context&, const fw::resource::MetadataRequest& req,
                                          fw::resource::MetadataResponse* resp) {
  resp->TypeName = req.ProviderTypeName + "_pravine_import_saved_objects";
}

void ImportSavedObjectsResource::Schema(const common::Context&, const fw::resource::SchemaRequest&,
                                        fw::resource::SchemaResponse* resp) {
  resp->Schema = GetSchema();
}

void ImportSavedObjectsResource::Configure(const common::Context&, const fw::resource::ConfigureRequest& req,
                                           fw::resource::ConfigureResponse* resp) {
  auto [client, d] = clients::ConvertProviderData(req.ProviderData);
  resp->Diagnostics.Append(d);
  client_ = client;
}

// Returns early, with the state untouched, when there is no client, no answer or an answer that
// does not decode.
void ImportSavedObjectsResource::ImportObjects(const common::Context& ctx, const fw::tfsdk::Plan& plan,
                                               fw::tfsdk::State* state, fw::diag::Diagnostics* diags) {
  const auto& attrs = plan.Raw.Attributes();
  // Null and unknown values have no string to read, so they are turned into "" first; the flag
  // helper below gives false for them in the same way.
  auto text = [&](const char* key) {
    const tft::Value& v = attrs.at(key);
    return v.IsNull() || v.IsUnknown() ? std::string() : v.AsString();
  };
  auto flag = [&](const char* key) {
    const tft::Value& v = attrs.at(key);
    return !v.IsNull() && !v.IsUnknown() && v.AsBool();
  };
  auto [rest, rd] = clients::PravineClientOf(
      client_.get(), {.summary = "unable to get pravine client", .detail = "pravine client not found"});
  diags->Append(rd);
  if (!rest) return;
  auto [answer, ad] =
      clients::pravine::ImportSavedObjects(ctx, *rest, text("file_contents"), flag("overwrite"), text("space_id"));
  diags->Append(ad);
  if (!answer) return;
  auto resp = ResponseModel::FromJson(*answer);
  if (!resp.ok()) {
    diags->AddError("failed to decode response", resp.error().message());
    return;
  }

  const tft::Type& type = state->Type.TerraformType();
  // Starts from the plan's attributes because Terraform expects configured values back unchanged;
  // only the results, and a missing id, are written over the copy.
  std::map<std::string, tft::Value> out = attrs;
  // An id the plan already holds is kept, so the resource keeps its identity; only an unknown or
  // null one gets a new UUID.
  if (!attrs.at("id").IsKnown() || attrs.at("id").IsNull()) out["id"] = tft::Value::String(NewUUID());
  out["success"] = tft::Value::Bool(resp->Success);
  out["success_count"] = tft::Value::Number(tft::Number(resp->SuccessCount));

  // Element types are taken from the state's own schema type, so the objects built below must have
  // exactly the attributes declared there.
  const tft::Type errorType = type.AttributeTypes().at("errors").ElementType();
  if (resp->Errors) {
    std::vector<tft::Value> items;
    for (const auto& e : *resp->Errors) {
      items.push_back(
          tft::Value::Object(errorType, {{"id", tft::Value::String(e.ID)},
                                         {"type", tft::Value::String(e.Type)},
                                         {"title", tft::Value::String(e.Title)},
                                         {"error", tft::Value::Object(errorType.AttributeTypes().at("error"),
                                                                      {{"type", tft::Value::String(e.ErrorType)}})},
                                         {"meta", MetaValue(errorType.AttributeTypes().at("meta"), e.Meta)}}));
    }
    out["errors"] = tft::Value::List(errorType, std::move(items));
  } else {
    // A null still needs its type, here that of the list and not of its element.
    out["errors"] = tft::Value::Null(type.AttributeTypes().at("errors"));
  }
  const tft::Type successType = type.AttributeTypes().at("success_results").ElementType();
  if (resp->SuccessResults) {
    std::vector<tft::Value> items;
    for (const auto& s : *resp->SuccessResults) {
      items.push_back(
          tft::Value::Object(successType, {{"id", tft::Value::String(s.ID)},
                                           {"type", tft::Value::String(s.Type)},
                                           {"destination_id", tft::Value::String(s.DestinationID)},
                                           {"meta", MetaValue(successType.AttributeTypes().at("meta"), s.Meta)}}));
    }
    out["success_results"] = tft::Value::List(successType, std::move(items));
  } else {
    out["success_results"] = tft::Value::Null(type.AttributeTypes().at("success_results"));
  }
  // Stored before the checks below so that the error details can be looked up in the state. The
  // map is moved from and must not be used after this.
  state->Raw = tft::Value::Object(type, std::move(out));

  // With ignore_import_errors set, an unsuccessful import gives no diagnostic; it shows only in
  // the success, count and errors attributes.
  if (resp->Success || flag("ignore_import_errors")) return;
  const std::string detail = ErrorsDetail(resp->Errors.value_or(std::vector<ImportError>{}));
  // Without success, a count of 0 is an error and fails the apply, while a count of 3 gives only a
  // warning and the apply goes on.
  if (resp->SuccessCount <= 0) {
    diags->AddError("no objects imported successfully", detail);
  } else {
    diags->AddWarning("not all objects were imported successfully", detail);
  }
}

void ImportSavedObjectsResource::Create(const common::Context& ctx, const fw::resource::CreateRequest& req,
                                        fw::resource::CreateResponse* resp) {
  ImportObjects(ctx, req.Plan, &resp->State, &resp->Diagnostics);
}

void ImportSavedObjectsResource::Update(const common::Context& ctx, const fw::resource::UpdateRequest& req,
                                        fw::resource::UpdateResponse* resp) {
  // Takes the same path as Create without looking at the prior state, so any change to the
  // resource sends the file again.
  ImportObjects(ctx, req.Plan, &resp->State, &resp->Diagnostics);
}

void ImportSavedObjectsResource::Read(const common::Context& ctx, const fw::resource::ReadRequest&,
                                      fw::resource::ReadResponse*) {
  // The response is left as it came, so the refresh keeps the stored outcome and does not notice
  // changes made in Pravine.
  tfplugin::tflog::Info(ctx, std::string("Read isn't supported for ") + kTypeName);
}

void ImportSavedObjectsResource::Delete(const common::Context& ctx, const fw::resource::DeleteRequest&,
                                        fw::resource::DeleteResponse*) {
  // Returning without an error is enough for the framework to drop the resource from the state.
  tfplugin::tflog::Info(ctx, std::string("Delete isn't supported for ") + kTypeName);
}

std::shared_ptr<fw::resource::Resource> NewResource() { return std::make_shared<ImportSavedObjectsResource>(); }

}  // namespace pravine::import_saved_objects
