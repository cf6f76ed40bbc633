// SLOs: the model to and from the generated SLO client's records, and the four operations.
#include "generated/slo/client.h"
#include "internal/clients/api_client.h"
#include "internal/clients/lookup.h"
#include "internal/clients/pravine/pravine.h"
#include "internal/utils/diags.h"

namespace clients::pravine {

// The record read from the server and the one sent to it are different types with matching
// members, so the one member that is set is carried over. The first match wins, and a successful
// result has exactly one member set. CreateSlo and UpdateSlo both call this before sending, so an
// indicator that cannot be written fails without a request.
common::Result<slo::CreateSloRequestIndicator> ResponseIndicatorToCreateSloRequestIndicator(
    const slo::SloResponseIndicator& in) {
  slo::CreateSloRequestIndicator out;
  if (in.IndicatorPropertiesApmAvailability) {
    out.IndicatorPropertiesApmAvailability = in.IndicatorPropertiesApmAvailability;
  } else if (in.IndicatorPropertiesApmLatency) {
    out.IndicatorPropertiesApmLatency = in.IndicatorPropertiesApmLatency;
  } else if (in.IndicatorPropertiesCustomPql) {
    out.IndicatorPropertiesCustomPql = in.IndicatorPropertiesCustomPql;
  } else if (in.IndicatorPropertiesCustomMetric) {
    out.IndicatorPropertiesCustomMetric = in.IndicatorPropertiesCustomMetric;
  } else if (in.IndicatorPropertiesHistogram) {
    out.IndicatorPropertiesHistogram = in.IndicatorPropertiesHistogram;
  } else if (in.IndicatorPropertiesTimesliceMetric) {
    // Time-slice metric indicators are read but never written by this provider.
    return common::Error("unknown indicator type: *slo.IndicatorPropertiesTimesliceMetric");
  } else {
    // Reached when no member is set, as in a model whose indicator was never filled in.
    return common::Error("unknown indicator type: <nil>");
  }
  return out;
}

std::optional<slo::SloResponseGroupBy> TransformGroupBy(const std::optional<std::vector<std::string>>& group_by,
                                                        bool multi_group_by) {
  // No group-by at all stays absent in the request, which differs from an empty list: that one is
  // sent as an empty array.
  if (!group_by) return std::nullopt;
  slo::SloResponseGroupBy out;
  // The empty list takes the array form for older servers too, because front() on an empty vector
  // is undefined. With {"host"}, `multi_group_by` true gives the array ["host"] and false gives
  // the plain string "host".
  if (multi_group_by || group_by->empty()) {
    out.ArrayOfString = *group_by;
  } else {
    out.String = group_by->front();
  }
  return out;
}

// Undoes both forms of TransformGroupBy: the string "host" becomes the list {"host"}, and an array
// comes back as it is. When neither form is set the result is absent, so the model does not depend
// on which form the server used.
std::optional<std::vector<std::string>> TransformGroupByFromResponse(const slo::SloResponseGroupBy& group_by) {
  if (group_by.String) return std::vector<std::string>{*group_by.String};
  return group_by.ArrayOfString;
}

std::optional<models::Slo> SloResponseToModel(const std::string& space_id, const slo::SloResponse* s) {
  // A null record gives no model, so callers can pass a pointer to an answer that may be missing.
  if (!s) return std::nullopt;
  models::Slo m;
  m.SloID = s->Id;
  // The space is taken from the caller's argument, not from the record.
  m.SpaceID = space_id;
  m.Name = s->Name;
  m.Description = s->Description;
  m.BudgetingMethod = s->BudgetingMethod;
  m.Indicator = s->Indicator;
  m.TimeWindow = s->TimeWindow;
  m.Objective = s->Objective;
  m.Settings = s->Settings;
  m.GroupBy = TransformGroupByFromResponse(s->GroupBy);
  // Absent tags become an empty list, so the model does not tell the two apart after a read.
  m.Tags = s->Tags.value_or(std::vector<std::string>{});
  return m;
}

Found<models::Slo> GetSlo(const common::Context& ctx, const clients::ApiClient& api, const std::string& slo_id,
                          const std::string& space_id) {
  // Without a client no request can be made, and the diagnostics that came with it say why.
  auto [client, cd] = clients::SloClientOf(&api);
  if (!client) return {std::nullopt, cd};
  auto out = client->GetSloOp(api.SetSloAuthContext(ctx), space_id, slo_id).PvnXsrf("true").Execute();
  // Has to come before the check of Err: a 404 that the client also reports as an error would
  // otherwise be returned as a failure instead of absence.
  if (out.Response && out.Response->status_code == 404) return {std::nullopt, {}};
  if (out.Err) return {std::nullopt, utils::Errorf(out.Err->Message())};
  // Only a 404 means absence: a success without the SLO (no body, JSON null, no id) is an error,
  // and the state stays as it is.
  if (!out.Result || out.Result->Id.empty()) {
    Diagnostics d;
    d.AddError("Get slo returned an empty response", "The answer with HTTP status code [" +
                                                         std::to_string(out.Response ? out.Response->status_code : 0) +
                                                         "] held no SLO.");
    return {std::nullopt, d};
  }
  return {SloResponseToModel(space_id, &*out.Result), {}};
}

Diagnostics DeleteSlo(const common::Context& ctx, const clients::ApiClient& api, const std::string& space_id,
                      const std::string& slo_id) {
  auto [client, cd] = clients::SloClientOf(&api);
  if (!client) return cd;
  auto out = client->DeleteSloOp(api.SetSloAuthContext(ctx), space_id, slo_id).PvnXsrf("true").Execute();
  // Without a response there is no status to judge, so the client's error is given, or a fixed
  // text if there is none. Once a response exists, its status alone decides and Err is not
  // consulted.
  if (!out.Response) return utils::Errorf(out.Err ? out.Err->Message() : "no response");
  return utils::CheckHttpDeleteError(*out.Response, "Unable to delete slo with ID " + slo_id);
}

Found<models::Slo> CreateSlo(const common::Context& ctx, const clients::ApiClient& api, bool multi_group_by,
                             const models::Slo& s) {
  // This copy becomes the result: on success the caller gets its own model back with only the id
  // replaced, not the server's view of the SLO. UpdateSlo, in contrast, rebuilds the model from
  // the answer.
  models::Slo copy = s;
  auto [client, cd] = clients::SloClientOf(&api);
  if (!client) return {std::nullopt, cd};
  auto sctx = api.SetSloAuthContext(ctx);
  auto indicator = ResponseIndicatorToCreateSloRequestIndicator(s.Indicator);
  if (!indicator.ok()) return {std::nullopt, utils::Errorf(indicator.error().message())};

  slo::CreateSloRequest body;
  // The id is sent only when the model has one; an empty string would otherwise go out as a chosen
  // id.
  if (!s.SloID.empty()) body.Id = s.SloID;
  body.Name = s.Name;
  body.Description = s.Description;
  body.Indicator = *indicator;
  body.TimeWindow = s.TimeWindow;
  body.BudgetingMethod = s.BudgetingMethod;
  body.Objective = s.Objective;
  body.Settings = s.Settings;
  body.GroupBy = TransformGroupBy(s.GroupBy, multi_group_by);
  body.Tags = s.Tags;

  auto out = client->CreateSloOp(sctx, s.SpaceID).PvnXsrf("true").Body(body).Execute();
  if (out.Err) return {std::nullopt, utils::Errorf(out.Err->Message())};
  if (!out.Result || out.Result->Id.empty())
    return {std::nullopt, utils::Errorf("Create slo returned an empty response")};
  // Taken from the answer in every case, since the model may have come without an id.
  copy.SloID = out.Result->Id;
  return {copy, {}};
}

Found<models::Slo> UpdateSlo(const common::Context& ctx, const clients::ApiClient& api, bool multi_group_by,
                             const models::Slo& s) {
  auto [client, cd] = clients::SloClientOf(&api);
  if (!client) return {std::nullopt, cd};
  auto sctx = api.SetSloAuthContext(ctx);
  auto indicator = ResponseIndicatorToCreateSloRequestIndicator(s.Indicator);
  if (!indicator.ok()) return {std::nullopt, utils::Errorf(indicator.error().message())};

  // The body carries no id, because the SLO is named by the request's own argument. The indicator
  // uses the same record type as in a create, which is why both share one conversion.
  slo::UpdateSloRequest body;
  body.Name = s.Name;
  body.Description = s.Description;
  body.Indicator = *indicator;
  body.TimeWindow = s.TimeWindow;
  body.BudgetingMethod = s.BudgetingMethod;
  body.Objective = s.Objective;
  body.Settings = s.Settings;
  body.GroupBy = TransformGroupBy(s.GroupBy, multi_group_by);
  body.Tags = s.Tags;

  auto out = client->UpdateSloOp(sctx, s.SpaceID, s.SloID).PvnXsrf("true").Body(body).Execute();
  if (out.Err) return {std::nullopt, utils::Errorf(out.Err->Message())};
  // An answer without an id is refused even though the call succeeded, as the model built from it
  // would carry an empty SloID.
  if (!out.Result || out.Result->Id.empty())
    return {std::nullopt, utils::Errorf("Update slo returned an empty response")};
  return {SloResponseToModel(s.SpaceID, &*out.Result), {}};
}

}  // namespace clients::pravine
