#include <random>

#include "internal/pravine/import_saved_objects/import_saved_objects.h"
#include "libs/framework/stringplanmodifier/stringplanmodifier.h"
#include "libs/tfplugin/tflog/tflog.h"

namespace import_saved_objects {

namespace fw = framework;
namespace tft = tfplugin::tftypes;
namespace types = framework::types;

namespace {

constexpr const char* kTypeName = "orvalis_pravine_import_saved_objects";

fw::schema::Attributes MetaAttributes() {
  return {
      {"icon", fw::schema::StringAttribute{.Description = "The icon of the saved object's type.", .Computed = true}},
      {"title", fw::schema::StringAttribute{.Description = "The title of the saved object.", .Computed = true}}};
}

fw::schema::Schema GetSchema() {
  return fw::
      schema::
          Schema{
              .Description = "Imports saved objects from the referenced file",
              .Attributes =
                  {
                      {"id",
                       fw::schema::StringAttribute{
                           .Description = "Generated ID for the import.",
                           .Computed = true,
                           .PlanModifiers = {framework::stringplanmodifier::UseStateForUnknown()}}},
                      {"space_id",
                       fw::schema::StringAttribute{
                           .Description =
                               "An identifier for the space. If space_id is not provided, the default space is used.",
                           .Optional = true}},
                      {"ignore_import_errors",
                       fw::schema::BoolAttribute{.Description = "If set to true, errors during the import process will "
                                                                "not fail the configuration application",
                                                 .Optional = true}},
                      {"overwrite",
                       fw::schema::BoolAttribute{
                           .Description =
                               "Overwrites saved objects when they already exist. When used, potential conflict errors "
                               "are automatically resolved by overwriting the destination object.",
                           .Optional = true}},
                      {"file_contents",
                       fw::schema::StringAttribute{.Description = "The contents of the exported saved objects file.",
                                                   .Required = true}},
                      {"success",
                       fw::schema::BoolAttribute{
                           .Description = "Indicates when the import was successfully completed. When set to false, "
                                          "some objects may not have been created. For additional information, refer "
                                          "to the errors and success_results properties.",
                           .Computed = true}},
                      {"success_count",
                       fw::schema::Int64Attribute{
                           .Description = "Indicates the number of successfully imported objects.", .Computed = true}},
                      {"errors",
                       fw::schema::ListNestedAttribute{.Description = "The saved objects that failed to import.",
                                                       .Computed = true,
                                                       .NestedObject = fw::schema::NestedAttributeObject{.Attributes =
                                                                                                             {
                                                                                                                 {"id", fw::schema::StringAttribute{.Description =
                                                                                                                                                        "The identifier of the saved object.",
                                                                                                                                                    .Computed = true}},
                                                                                                                 {"typ"
                                                                                                                  "e",
                                                                                                                  fw::schema::StringAttribute{.Description =
                                                                                                                                                  "The type of the saved object.",
                                                                                                                                              .Computed = true}},
                                                                                                                 {"titl"
                                                                                                                  "e",
                                                                                                                  fw::schema::
                                                                                                                      StringAttribute{.Description =
                                                                                                                                          "The title of the saved object.",
                                                                                                                                      .Computed = true}},
                                                                                                                 {"erro"
                                                                                                                  "r",
                                                                                                                  fw::schema::
                                                                                                                      SingleNestedAttribute{.Description = "The failure.", .Computed = true, .Attributes = {{"type", fw::schema::StringAttribute{.Description = "The kind of failure.", .Computed = true}}}}},
                                                                                                                 {"met"
                                                                                                                  "a",
                                                                                                                  fw::schema::SingleNestedAttribute{.Description =
                                                                                                                                                        "Display details of the saved object.",
                                                                                                                                                    .Computed = true,
                                                                                                                                                    .Attributes = MetaAttributes()}},
                                                                                                             }}}},
                      {"success_results", fw::schema::ListNestedAttribute{.Description =
                                                                              "The saved objects that were imported.",
                                                                          .Computed = true,
                                                                          .NestedObject = fw::schema::NestedAttributeObject{.Attributes =
                                                                                                                                {
                                                                                                                                    {"id", fw::schema::StringAttribute{.Description =
                                                                                                                                                                           "The identifier of the saved object.",
                                                                                                                                                                       .Computed = true}},
                                                                                                                                    {"type", fw::schema::StringAttribute{.Description = "The type of the saved object.", .Computed = true}},
                                                                                                                                    {"destination_id",
                                                                                                                                     fw::schema::
                                                                                                                                         StringAttribute{.Description =
                                                                                                                                                             "The identifier the object received in the space.",
                                                                                                                                                         .Computed =
                                                                                                                                                             true}},
                                                                                                                                    {"meta",
                                                                                                                                     fw::schema::SingleNestedAttribute{.Description =
                                                                                                                                                                           "Display details of the saved object.",
                                                                                                                                                                       .Computed = true,
                                                                                                                                                                       .Attributes =
                                                                                                                                                                           MetaAttributes()}},
                                                                                                                                }}}},
                  },
          };
}

// A random (version 4) UUID in its canonical text form.
std::string NewUUID() {
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  unsigned char b[16];
  for (int i = 0; i < 16; i += 8) {
    uint64_t r = rng();
    for (int k = 0; k < 8; ++k) b[i + k] = static_cast<unsigned char>(r >> (8 * k));
  }
  b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);
  b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    out += kHex[b[i] >> 4];
    out += kHex[b[i] & 15];
  }
  return out;
}

common::Error Wrong(const std::string& where, const char* kind) {
  return common::Error("cannot decode " + where + ": expected " + kind);
}

// A text member; absent or null is "".
common::Result<std::string> Text(const nlohmann::json& j, const char* key, const std::string& where) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return std::string();
  if (!it->is_string()) return Wrong(where + "." + key, "a string");
  return it->get<std::string>();
}

common::Result<ImportMeta> Meta(const nlohmann::json& j, const std::string& where) {
  ImportMeta m;
  auto it = j.find("meta");
  if (it == j.end() || it->is_null()) return m;
  if (!it->is_object()) return Wrong(where + ".meta", "an object");
  auto icon = Text(*it, "icon", where + ".meta");
  if (!icon.ok()) return icon.error();
  auto title = Text(*it, "title", where + ".meta");
  if (!title.ok()) return title.error();
  return ImportMeta{*icon, *title};
}

template <class T>
common::Result<std::optional<std::vector<T>>> List(const nlohmann::json& j, const char* key,
                                                   common::Result<T> (*one)(const nlohmann::json&, const std::string&)) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return std::optional<std::vector<T>>();
  if (!it->is_array()) return Wrong(key, "a list");
  std::vector<T> out;
  for (size_t i = 0; i < it->size(); ++i) {
    const std::string where = std::string(key) + "[" + std::to_string(i) + "]";
    if (!(*it)[i].is_object()) return Wrong(where, "an object");
    auto e = one((*it)[i], where);
    if (!e.ok()) return e.error();
    out.push_back(std::move(*e));
  }
  return std::optional<std::vector<T>>(std::move(out));
}

common::Result<ImportError> OneError(const nlohmann::json& j, const std::string& where) {
  ImportError e;
  for (auto [key, field] : {std::pair{"id", &e.ID}, std::pair{"type", &e.Type}, std::pair{"title", &e.Title}}) {
    auto v = Text(j, key, where);
    if (!v.ok()) return v.error();
    *field = *v;
  }
  if (auto err = j.find("error"); err != j.end() && !err->is_null()) {
    if (!err->is_object()) return Wrong(where + ".error", "an object");
    auto t = Text(*err, "type", where + ".error");
    if (!t.ok()) return t.error();
    e.ErrorType = *t;
  }
  auto meta = Meta(j, where);
  if (!meta.ok()) return meta.error();
  e.Meta = *meta;
  return e;
}

common::Result<ImportSuccess> OneSuccess(const nlohmann::json& j, const std::string& where) {
  ImportSuccess s;
  for (auto [key, field] : {std::pair{"id", &s.ID}, std::pair{"type", &s.Type}, std::pair{"destinationId", &s.DestinationID}}) {
    auto v = Text(j, key, where);
    if (!v.ok()) return v.error();
    *field = *v;
  }
  auto meta = Meta(j, where);
  if (!meta.ok()) return meta.error();
  s.Meta = *meta;
  return s;
}

tft::Value MetaValue(const tft::Type& type, const ImportMeta& m) {
  return tft::Value::Object(type, {{"icon", tft::Value::String(m.Icon)}, {"title", tft::Value::String(m.Title)}});
}

}  // namespace

std::string ImportError::String() const {
  return "[" + ErrorType + "] error on [" + Type + "] with ID [" + ID + "] and title [" + (Title.empty() ? Meta.Title : Title) + "]";
}

common::Result<ResponseModel> ResponseModel::FromJson(const nlohmann::json& j) {
  if (!j.is_object()) return Wrong("the import response", "an object");
  ResponseModel r;
  if (auto s = j.find("success"); s != j.end() && !s->is_null()) {
    if (!s->is_boolean()) return Wrong("success", "a boolean");
    r.Success = s->get<bool>();
  }
  if (auto c = j.find("successCount"); c != j.end() && !c->is_null()) {
    if (!c->is_number_integer()) return Wrong("successCount", "an integer");
    r.SuccessCount = c->get<int64_t>();
  }
  auto errors = List<ImportError>(j, "errors", OneError);
  if (!errors.ok()) return errors.error();
  r.Errors = std::move(*errors);
  auto results = List<ImportSuccess>(j, "successResults", OneSuccess);
  if (!results.ok()) return results.error();
  r.SuccessResults = std::move(*results);
  return r;
}

std::string ErrorsDetail(const std::vector<ImportError>& errors) {
  std::string out;
  for (size_t i = 0; i < errors.size(); ++i) out += "import error [" + std::to_string(i) + "]: " + errors[i].String() + "\n";
  return out + "see the `errors` attribute for the full resposne";
}

void ImportSavedObjectsResource::Metadata(const common::Context&, const fw::resource::MetadataRequest& req, fw::resource::MetadataResponse* resp) {
  resp->TypeName = req.ProviderTypeName + "_pravine_import_saved_objects";
}

void ImportSavedObjectsResource::Schema(const common::Context&, const fw::resource::SchemaRequest&, fw::resource::SchemaResponse* resp) {
  resp->Schema = GetSchema();
}

void ImportSavedObjectsResource::Configure(const common::Context&, const fw::resource::ConfigureRequest& req, fw::resource::ConfigureResponse* resp) {
  auto [client, d] = clients::ConvertProviderData(req.ProviderData);
  resp->Diagnostics.Append(d);
  client_ = client;
}

void ImportSavedObjectsResource::ImportObjects(const common::Context&, const fw::tfsdk::Plan& plan, fw::tfsdk::State* state,
                             fw::diag::Diagnostics* diags) {
  const auto& attrs = plan.Raw.Attributes();
  auto text = [&](const char* key) {
    const tft::Value& v = attrs.at(key);
    return v.IsNull() || v.IsUnknown() ? std::string() : v.AsString();
  };
  auto flag = [&](const char* key) {
    const tft::Value& v = attrs.at(key);
    return !v.IsNull() && !v.IsUnknown() && v.AsBool();
  };
  if (!client_) {
    diags->AddError("unable to get pravine client", "pravine client not found");
    return;
  }
  auto rest = client_->GetPravineClient();
  if (!rest.ok()) {
    diags->AddError("unable to get pravine client", "pravine client not found");
    return;
  }
  auto answer = (*rest)->API->PravineSavedObject->Import(text("file_contents"), flag("overwrite"), text("space_id"));
  if (!answer.ok()) {
    diags->AddError("failed to import saved objects", answer.error().message());
    return;
  }
  auto resp = ResponseModel::FromJson(*answer);
  if (!resp.ok()) {
    diags->AddError("failed to decode response", resp.error().message());
    return;
  }

  const tft::Type& type = state->Type.TerraformType();
  std::map<std::string, tft::Value> out = attrs;
  if (!attrs.at("id").IsKnown() || attrs.at("id").IsNull()) out["id"] = tft::Value::String(NewUUID());
  out["success"] = tft::Value::Bool(resp->Success);
  out["success_count"] = tft::Value::Number(tft::Number(resp->SuccessCount));

  const tft::Type errorType = type.AttributeTypes().at("errors").ElementType();
  if (resp->Errors) {
    std::vector<tft::Value> items;
    for (const auto& e : *resp->Errors) {
      items.push_back(tft::Value::Object(
          errorType, {{"id", tft::Value::String(e.ID)},
                      {"type", tft::Value::String(e.Type)},
                      {"title", tft::Value::String(e.Title)},
                      {"error", tft::Value::Object(errorType.AttributeTypes().at("error"), {{"type", tft::Value::String(e.ErrorType)}})},
                      {"meta", MetaValue(errorType.AttributeTypes().at("meta"), e.Meta)}}));
    }
    out["errors"] = tft::Value::List(errorType, std::move(items));
  } else {
    out["errors"] = tft::Value::Null(type.AttributeTypes().at("errors"));
  }
  const tft::Type successType = type.AttributeTypes().at("success_results").ElementType();
  if (resp->SuccessResults) {
    std::vector<tft::Value> items;
    for (const auto& s : *resp->SuccessResults) {
      items.push_back(tft::Value::Object(successType, {{"id", tft::Value::String(s.ID)},
                                                       {"type", tft::Value::String(s.Type)},
                                                       {"destination_id", tft::Value::String(s.DestinationID)},
                                                       {"meta", MetaValue(successType.AttributeTypes().at("meta"), s.Meta)}}));
    }
    out["success_results"] = tft::Value::List(successType, std::move(items));
  } else {
    out["success_results"] = tft::Value::Null(type.AttributeTypes().at("success_results"));
  }
  state->Raw = tft::Value::Object(type, std::move(out));

  if (resp->Success || flag("ignore_import_errors")) return;
  const std::string detail = ErrorsDetail(resp->Errors.value_or(std::vector<ImportError>{}));
  if (resp->SuccessCount <= 0) {
    diags->AddError("no objects imported successfully", detail);
  } else {
    diags->AddWarning("not all objects were imported successfully", detail);
  }
}

void ImportSavedObjectsResource::Create(const common::Context& ctx, const fw::resource::CreateRequest& req, fw::resource::CreateResponse* resp) {
  ImportObjects(ctx, req.Plan, &resp->State, &resp->Diagnostics);
}

void ImportSavedObjectsResource::Update(const common::Context& ctx, const fw::resource::UpdateRequest& req, fw::resource::UpdateResponse* resp) {
  ImportObjects(ctx, req.Plan, &resp->State, &resp->Diagnostics);
}

void ImportSavedObjectsResource::Read(const common::Context& ctx, const fw::resource::ReadRequest&, fw::resource::ReadResponse*) {
  tfplugin::tflog::Info(ctx, std::string("Read isn't supported for ") + kTypeName);
}

void ImportSavedObjectsResource::Delete(const common::Context& ctx, const fw::resource::DeleteRequest&, fw::resource::DeleteResponse*) {
  tfplugin::tflog::Info(ctx, std::string("Delete isn't supported for ") + kTypeName);
}

std::shared_ptr<fw::resource::Resource> NewResource() { return std::make_shared<ImportSavedObjectsResource>(); }

}  // namespace import_saved_objects
