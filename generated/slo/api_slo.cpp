#include "generated/slo/client.h"

namespace slo {
namespace {

using openapi::DecodeModel;
using openapi::ErrorModel;
using openapi::Operation;

const ErrorModel k400{400, DecodeModel<Model400Response>};
const ErrorModel k401{401, DecodeModel<Model401Response>};
const ErrorModel k403{403, DecodeModel<Model403Response>};
const ErrorModel k404{404, DecodeModel<Model404Response>};
const ErrorModel k409{409, DecodeModel<Model409Response>};

// key, method, path, requires "pvn-xsrf" (all of them, reads included), required body, error models.
const Operation kCreate{"SloAPIService.CreateSloOp", "POST", "/s/{spaceId}/api/observability/slos", true,
                        "createSloRequest", {k400, k401, k403, k409}};
const Operation kDeleteInstances{"SloAPIService.DeleteSloInstancesOp", "POST",
                                 "/s/{spaceId}/api/observability/slos/_delete_instances", true,
                                 "deleteSloInstancesRequest", {k400, k401, k403}};
const Operation kDelete{"SloAPIService.DeleteSloOp", "DELETE", "/s/{spaceId}/api/observability/slos/{sloId}", true,
                        nullptr, {k400, k401, k403, k404}};
const Operation kDisable{"SloAPIService.DisableSloOp", "POST", "/s/{spaceId}/api/observability/slos/{sloId}/disable",
                         true, nullptr, {k400, k401, k403, k404}};
const Operation kEnable{"SloAPIService.EnableSloOp", "POST", "/s/{spaceId}/api/observability/slos/{sloId}/enable", true,
                        nullptr, {k400, k401, k403, k404}};
const Operation kFind{"SloAPIService.FindSlosOp", "GET", "/s/{spaceId}/api/observability/slos", true, nullptr,
                      {k400, k401, k403, k404}};
const Operation kGet{"SloAPIService.GetSloOp", "GET", "/s/{spaceId}/api/observability/slos/{sloId}", true, nullptr,
                     {k400, k401, k403, k404}};
const Operation kHistorical{"SloAPIService.HistoricalSummaryOp", "POST",
                            "/s/{spaceId}/internal/observability/slos/_historical_summary", true,
                            "historicalSummaryRequest", {k400, k401, k403}};
const Operation kUpdate{"SloAPIService.UpdateSloOp", "PUT", "/s/{spaceId}/api/observability/slos/{sloId}", true,
                        "updateSloRequest", {k400, k401, k403, k404}};

using Path = std::vector<std::pair<std::string, std::string>>;

}  // namespace

ApiCreateSloOpRequest SloAPI::CreateSloOp(Ctx ctx, S spaceId) const { return {core_, kCreate, ctx, Path{{"spaceId", spaceId}}}; }
ApiDeleteSloInstancesOpRequest SloAPI::DeleteSloInstancesOp(Ctx ctx, S spaceId) const {
  return {core_, kDeleteInstances, ctx, Path{{"spaceId", spaceId}}};
}
ApiDeleteSloOpRequest SloAPI::DeleteSloOp(Ctx ctx, S spaceId, S sloId) const {
  return {core_, kDelete, ctx, Path{{"spaceId", spaceId}, {"sloId", sloId}}};
}
ApiDisableSloOpRequest SloAPI::DisableSloOp(Ctx ctx, S spaceId, S sloId) const {
  return {core_, kDisable, ctx, Path{{"spaceId", spaceId}, {"sloId", sloId}}};
}
ApiEnableSloOpRequest SloAPI::EnableSloOp(Ctx ctx, S spaceId, S sloId) const {
  return {core_, kEnable, ctx, Path{{"spaceId", spaceId}, {"sloId", sloId}}};
}
ApiFindSlosOpRequest SloAPI::FindSlosOp(Ctx ctx, S spaceId) const { return {core_, kFind, ctx, Path{{"spaceId", spaceId}}}; }
ApiGetSloOpRequest SloAPI::GetSloOp(Ctx ctx, S spaceId, S sloId) const {
  return {core_, kGet, ctx, Path{{"spaceId", spaceId}, {"sloId", sloId}}};
}
ApiHistoricalSummaryOpRequest SloAPI::HistoricalSummaryOp(Ctx ctx, S spaceId) const {
  return {core_, kHistorical, ctx, Path{{"spaceId", spaceId}}};
}
ApiUpdateSloOpRequest SloAPI::UpdateSloOp(Ctx ctx, S spaceId, S sloId) const {
  return {core_, kUpdate, ctx, Path{{"spaceId", spaceId}, {"sloId", sloId}}};
}

APIClient NewAPIClient(Configuration cfg) {
  if (!cfg.HTTPClient) cfg.HTTPClient = quenmartransport::DefaultTransport();
  auto core = std::make_shared<openapi::ClientCore>();
  core->cfg = std::make_shared<const Configuration>(std::move(cfg));
  core->keys = openapi::ReaderFor<Tag>();
  APIClient client;
  client.cfg = core->cfg;
  client.SloAPI = std::make_shared<slo::SloAPI>(core);
  return client;
}

}  // namespace slo
