#pragma once
// `orvalis_pravine_import_saved_objects`: imports an export file of saved objects into a space on
// every create and update and keeps the outcome; reading changes nothing, destroying only forgets
// the resource (the imported objects stay in Pravine).
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "internal/clients/api_client.h"
#include "libs/framework/resource/resource.h"

namespace pravine::import_saved_objects {

struct ImportMeta {
  std::string Icon;
  std::string Title;
};
struct ImportError {
  std::string ID;
  std::string Type;
  std::string Title;
  std::string ErrorType;  // "error"."type"
  ImportMeta Meta;
  // "[<error type>] error on [<type>] with ID [<id>] and title [<title, else meta title>]".
  std::string String() const;
};
struct ImportSuccess {
  std::string ID;
  std::string Type;
  std::string DestinationID;
  ImportMeta Meta;
};
struct ResponseModel {
  bool Success = false;
  int64_t SuccessCount = 0;
  std::optional<std::vector<ImportError>> Errors;  // absent: null in state
  std::optional<std::vector<ImportSuccess>> SuccessResults;
  // Members of the wrong kind fail; members not named here are ignored.
  static common::Result<ResponseModel> FromJson(const nlohmann::json& j);
};

framework::schema::Schema GetSchema();

// The detail of an unsuccessful import: one numbered line per error and the closing sentence.
std::string ErrorsDetail(const std::vector<ImportError>& errors);

class ImportSavedObjectsResource : public framework::resource::Resource,
                                   public framework::resource::ResourceWithConfigure {
 public:
  void Metadata(const common::Context& ctx, const framework::resource::MetadataRequest& req,
                framework::resource::MetadataResponse* resp) override;
  void Schema(const common::Context& ctx, const framework::resource::SchemaRequest& req,
              framework::resource::SchemaResponse* resp) override;
  void Configure(const common::Context& ctx, const framework::resource::ConfigureRequest& req,
                 framework::resource::ConfigureResponse* resp) override;
  void Create(const common::Context& ctx, const framework::resource::CreateRequest& req,
              framework::resource::CreateResponse* resp) override;
  void Read(const common::Context& ctx, const framework::resource::ReadRequest& req,
            framework::resource::ReadResponse* resp) override;
  void Update(const common::Context& ctx, const framework::resource::UpdateRequest& req,
              framework::resource::UpdateResponse* resp) override;
  void Delete(const common::Context& ctx, const framework::resource::DeleteRequest& req,
              framework::resource::DeleteResponse* resp) override;

 private:
  void ImportObjects(const common::Context& ctx, const framework::tfsdk::Plan& plan, framework::tfsdk::State* state,
                     framework::diag::Diagnostics* diags);
  clients::ApiClientPtr client_;
};

std::shared_ptr<framework::resource::Resource> NewResource();

}  // namespace pravine::import_saved_objects
