// Data-processing operations: ingest and Pipewick pipelines, enrich policies, transforms and watches.
#include "internal/clients/ferrisk/call.h"
#include "internal/clients/version.h"
#include "internal/models/ingest.h"
#include "internal/models/objects.h"
#include "internal/utils/jsontext.h"
#include "libs/tfplugin/tflog/tflog.h"

namespace clients::ferrisk {

namespace {

// One typed policy of the enrich policy answer.
struct EnrichPolicyResponse {
  // The name as the server reports it; GetEnrichPolicy hands this one out, not the name it was
  // asked for.
  std::string Name;
  // A list may be absent, which is not the same as empty; GetEnrichPolicy insists on both lists
  // before it uses the record.
  models::List<std::string> Indices;
  std::string MatchField;
  models::List<std::string> EnrichFields;
  // Kept as free JSON because a query has no fixed shape here. Left untouched it is a JSON null,
  // which GetEnrichPolicy encodes as the text "null".
  nlohmann::json Query;
};

// The key of the map is the policy type and the value its definition, as in {"config": {"match":
// {"name": ..., "indices": ...}}}. The type therefore stands nowhere inside the definition and has
// to be found by looking at the keys.
struct EnrichPolicyEntry {
  std::map<std::string, EnrichPolicyResponse> Config;
};

// The outermost object of the policy read. GetEnrichPolicy uses only the first element, and takes
// an empty list for a policy that is gone.
struct EnrichPoliciesResponse {
  std::vector<EnrichPolicyEntry> Policies;
};

// With ExecuteStatus this models the answer {"status": {"phase": "COMPLETE"}}, the only phase
// ExecuteEnrichPolicy accepts.
struct ExecutePhase {
  std::string Phase;
};

struct ExecuteStatus {
  ExecutePhase Status;
};

}  // namespace
}  // namespace clients::ferrisk

namespace models {
namespace ferrisk = ::clients::ferrisk;  // the records keep their names in messages
MODELS_RECORD(ferrisk::EnrichPolicyResponse);
MODELS_RECORD(ferrisk::EnrichPolicyEntry);
MODELS_RECORD(ferrisk::EnrichPoliciesResponse);
MODELS_RECORD(ferrisk::ExecutePhase);
MODELS_RECORD(ferrisk::ExecuteStatus);
// These JSON keys are spelled out a second time in the paths GetEnrichPolicy checks, such as
// "config.match.match_field". A key changed here must be changed there as well, or the check and
// the decoding look at different members.
MODELS_FIELDS(ferrisk::EnrichPolicyResponse, MODELS_FIELD("name", Name, kAlways),
              MODELS_FIELD("indices", Indices, kAlways), MODELS_FIELD("match_field", MatchField, kAlways),
              MODELS_FIELD("enrich_fields", EnrichFields, kAlways), MODELS_FIELD("query", Query, kOmitEmpty | kObject));
MODELS_FIELDS(ferrisk::EnrichPolicyEntry, MODELS_FIELD("config", Config, kAlways));
MODELS_FIELDS(ferrisk::EnrichPoliciesResponse, MODELS_FIELD("policies", Policies, kAlways));
MODELS_FIELDS(ferrisk::ExecutePhase, MODELS_FIELD("phase", Phase, kAlways));
MODELS_FIELDS(ferrisk::ExecuteStatus, MODELS_FIELD("status", Status, kAlways));
}  // namespace models

namespace clients::ferrisk {

// ---- ingest pipelines ---------------------------------------------------------------------------

Diagnostics PutIngestPipeline(const common::Context& ctx, clients::ApiClient& api,
                              const models::IngestPipeline& pipeline) {
  auto body = models::Marshal(pipeline);
  if (!body.ok()) return utils::FromErr(body.error());
  return detail::Write(api, "Unable to create or update ingest pipeline: " + pipeline.Name,
                       [&](ferriskclient::Client& c) {
                         return c.API.Ingest.PutPipeline(pipeline.Name, *body,
                                                         ferriskclient::fkapi::IngestPutPipeline::WithContext(ctx));
                       });
}

// Reads the answer twice over: as typed records for the result, and as a JSON tree to see which
// members were really sent. The records alone cannot tell a missing member from an empty one.
Found<models::IngestPipeline> GetIngestPipeline(const common::Context& ctx, clients::ApiClient& api,
                                                const std::string& name) {
  const std::string summary = "Unable to get requested ingest pipeline: " + name;
  // The true makes a 404 count as absence; GetTransformStats passes false to have it reported as
  // an error.
  auto [body, d] = detail::Read(api, summary, true, [&](ferriskclient::Client& c) {
    return c.API.Ingest.GetPipeline(ferriskclient::fkapi::IngestGetPipeline::WithPipelineID(name),
                                    ferriskclient::fkapi::IngestGetPipeline::WithContext(ctx));
  });
  // No body has two meanings, told apart by d: with no errors in it the object is absent,
  // otherwise the read failed. Passing d on unchanged keeps that difference for the caller.
  if (!body) return {std::nullopt, d};
  // The answer is an object keyed by pipeline name, so one pipeline "p1" arrives as {"p1":
  // {"processors": [...]}}.
  std::map<std::string, models::IngestPipeline> found;
  auto parsed = models::UnmarshalParsed(*body, found);
  if (!parsed.ok()) return {std::nullopt, utils::FromErr(parsed.error())};
  // A pipeline that is gone is a 404. A success without it, or without its processors (which every
  // pipeline has, if only []), would read as a pipeline emptied on the server.
  const nlohmann::json* entry = detail::MemberOf(*parsed, name);
  if (!entry) return {std::nullopt, detail::HoldsNo(summary, name)};
  if (auto m = detail::Lacking(*entry, {"processors"}, name)) return {std::nullopt, detail::HoldsNo(summary, *m)};
  // operator[] would quietly insert a blank pipeline for an unknown name. The entry check above
  // rules that out and has to stay ahead of this line.
  models::IngestPipeline p = std::move(found[name]);
  // The name is the key of the answer's object, so it is filled in from the argument.
  p.Name = name;
  return {std::move(p), Diagnostics{}};
}

Diagnostics DeleteIngestPipeline(const common::Context& ctx, clients::ApiClient& api, const std::string& name) {
  return detail::Delete(api, "Unable to delete ingest pipeline: " + name, [&](ferriskclient::Client& c) {
    return c.API.Ingest.DeletePipeline(name, ferriskclient::fkapi::IngestDeletePipeline::WithContext(ctx));
  });
}

// ---- Pipewick pipelines -------------------------------------------------------------------------

Diagnostics PutPipewickPipeline(const common::Context& ctx, clients::ApiClient& api,
                                const models::PipewickPipeline& pipeline) {
  auto body = models::Marshal(pipeline);
  if (!body.ok()) return utils::FromErr(body.error());
  return detail::Write(api, "Unable to create or update pipewick pipeline", [&](ferriskclient::Client& c) {
    return c.API.PipewickPutPipeline(pipeline.PipelineID, *body,
                                     ferriskclient::fkapi::PipewickPutPipeline::WithContext(ctx));
  });
}

// Works like GetIngestPipeline, but looks the id up in the typed map and gives a miss its own
// error text instead of the one for a lacking member.
Found<models::PipewickPipeline> GetPipewickPipeline(const common::Context& ctx, clients::ApiClient& api,
                                                    const std::string& id) {
  const std::string summary = "Unable to find pipewick pipeline on cluster.";
  auto [body, d] = detail::Read(api, summary, true, [&](ferriskclient::Client& c) {
    return c.API.PipewickGetPipeline(ferriskclient::fkapi::PipewickGetPipeline::WithDocumentID(id),
                                     ferriskclient::fkapi::PipewickGetPipeline::WithContext(ctx));
  });
  if (!body) return {std::nullopt, d};
  std::map<std::string, models::PipewickPipeline> found;
  auto parsed = models::UnmarshalParsed(*body, found);
  if (!parsed.ok()) return {std::nullopt, utils::FromErr(parsed.error())};
  auto it = found.find(id);
  // A 404 has already been returned as absence, so this is a successful answer that holds other
  // ids or none. It is an error, so that the caller does not take the pipeline for deleted.
  if (it == found.end()) {
    Diagnostics miss;
    miss.AddError("Unable to find pipewick pipeline in the cluster",
                  "Unable to find \"" + id + "\" pipewick pipeline in the cluster");
    return {std::nullopt, miss};
  }
  // The configuration text is what a Pipewick pipeline is; an entry without it is no pipeline.
  if (auto m = detail::Lacking(parsed->at(id), {"pipeline"}, id)) return {std::nullopt, detail::HoldsNo(summary, *m)};
  // The id is only the key of the entry, so the record gets it here. The move on the next line
  // empties the map's element, which is fine because the map is local and not read again.
  it->second.PipelineID = id;
  return {std::move(it->second), Diagnostics{}};
}

Diagnostics DeletePipewickPipeline(const common::Context& ctx, clients::ApiClient& api, const std::string& id) {
  return detail::Delete(api, "Unable to delete pipewick pipeline", [&](ferriskclient::Client& c) {
    return c.API.PipewickDeletePipeline(id, ferriskclient::fkapi::PipewickDeletePipeline::WithContext(ctx));
  });
}

// ---- enrich policies ----------------------------------------------------------------------------

namespace {

// The order decides: GetEnrichPolicy takes the first of these it finds, so a config with both
// "range" and "match" would be read as "range". A type that is not listed ends the read with an
// error.
const char* const kPolicyTypes[] = {"range", "match", "geo_match"};

// The decoded value of a JSON text, or none (an empty text included).
std::optional<nlohmann::json> TryJSONUnmarshalString(const std::string& text) {
  auto v = utils::DecodeFreeValue(text);
  // The reason for the failure is dropped here. PutEnrichPolicy tells an empty text from a
  // malformed one by looking at the text itself.
  if (!v.ok()) return std::nullopt;
  return std::move(*v);
}

}  // namespace

// Finds the policy's type among the config keys, checks the raw JSON for the members that type
// must have, and only then flattens the nested answer into one record.
Found<models::EnrichPolicy> GetEnrichPolicy(const common::Context& ctx, clients::ApiClient& api,
                                            const std::string& name) {
  const std::string summary = "Unable to get requested EnrichPolicy: " + name;
  auto [body, d] = detail::Read(api, summary, true, [&](ferriskclient::Client& c) {
    return c.API.EnrichGetPolicy(ferriskclient::fkapi::EnrichGetPolicy::WithName(std::vector<std::string>{name}),
                                 ferriskclient::fkapi::EnrichGetPolicy::WithContext(ctx));
  });
  if (!body) return {std::nullopt, d};
  EnrichPoliciesResponse resp;
  auto parsed = models::UnmarshalParsed(*body, resp);
  if (!parsed.ok()) return {std::nullopt, utils::FromErr(parsed.error())};
  // An empty list is how the server says the policy is gone; an answer without the list says nothing.
  if (auto m = detail::Lacking(*parsed, {"policies"})) return {std::nullopt, detail::HoldsNo(summary, *m)};
  // This test must follow the check for the list: a missing list would also leave Policies empty
  // and would then pass for a policy that is gone.
  if (resp.Policies.empty()) return {std::nullopt, {}};
  // More than one policy is logged but does not fail the read; the first one is used and the rest
  // are ignored.
  if (resp.Policies.size() > 1)
    tfplugin::tflog::Warn(ctx, "Somehow found more than one policy for policy named " + name);
  // A reference into resp, as is p further down, so resp has to stay alive and unchanged until the
  // result is filled.
  const auto& config = resp.Policies.front().Config;
  std::string type;
  // Looks for the known types in the order of kPolicyTypes and stops at the first hit. With
  // {"config": {"geo_match": {...}}} the first two tests fail and type becomes "geo_match".
  for (const char* t : kPolicyTypes) {
    if (config.count(t)) {
      type = t;
      break;
    }
  }
  // An unknown type is an error and not absence: the policy exists but cannot be described.
  if (type.empty()) return {std::nullopt, utils::Errorf("Did not find expected policy type.")};
  // Every policy has these; without them it would be read as one with no source, fields or match.
  if (auto m = detail::Lacking(detail::ElementOf(*parsed, "policies", 0),
                               {"config." + type + ".name", "config." + type + ".indices",
                                "config." + type + ".match_field", "config." + type + ".enrich_fields"},
                               "policies[0]")) {
    return {std::nullopt, detail::HoldsNo(summary, *m)};
  }
  // at() throws for a missing key, but type was taken from a key found in this same map.
  const EnrichPolicyResponse& p = config.at(type);
  auto query = utils::EncodeFreeValue(p.Query);
  if (!query.ok()) return {std::nullopt, utils::FromErr(query.error())};
  models::EnrichPolicy out;
  out.Type = type;
  out.Name = p.Name;
  out.Indices = p.Indices;
  out.MatchField = p.MatchField;
  out.EnrichFields = p.EnrichFields;
  out.Query = *query;  // "null" without a query
  return {std::move(out), Diagnostics{}};
}

// Builds {"<type>": {"indices": ..., "enrich_fields": ..., "match_field": ...}} with an optional
// "query". The policy's name goes only into the call, not into the body.
Diagnostics PutEnrichPolicy(const common::Context& ctx, clients::ApiClient& api, const models::EnrichPolicy& policy) {
  // An absent list is sent as JSON null and an empty one as [], so the server sees the difference.
  auto list = [](const models::List<std::string>& l) { return l ? nlohmann::json(*l) : nlohmann::json(nullptr); };
  // A braced list made only of pairs that begin with a string becomes a JSON object in
  // nlohmann::json, not an array of arrays. Each element must keep that form, or the whole value
  // turns into an array.
  nlohmann::json inner = {{"indices", list(policy.Indices)},
                          {"enrich_fields", list(policy.EnrichFields)},
                          {"match_field", policy.MatchField}};
  // The decoded value goes in, so the query is nested as JSON and not as a quoted string. The text
  // "null" decodes as well and is sent as a null query.
  if (auto q = TryJSONUnmarshalString(policy.Query)) {
    inner["query"] = std::move(*q);
  } else if (!policy.Query.empty()) {
    // Reached only for text that is present but does not decode. The put goes on without the query
    // and returns no diagnostic for it, so the log line is the only sign; an empty text is skipped
    // without a log.
    tfplugin::tflog::Error(ctx, "query did not unmarshall " + policy.Query);
  }
  nlohmann::json outer = nlohmann::json::object();
  // The type becomes the key, the mirror image of how GetEnrichPolicy reads it: type "match" gives
  // {"match": {...}}.
  outer[policy.Type] = std::move(inner);
  auto body = utils::EncodeFreeValue(outer);
  if (!body.ok()) return utils::FromErr(body.error());
  return detail::Write(api, "Unable to create enrich policy", [&](ferriskclient::Client& c) {
    return c.API.EnrichPutPolicy(policy.Name, *body, ferriskclient::fkapi::EnrichPutPolicy::WithContext(ctx));
  });
}

Diagnostics DeleteEnrichPolicy(const common::Context& ctx, clients::ApiClient& api, const std::string& name) {
  return detail::Delete(api, "Unable to delete enrich policy: " + name, [&](ferriskclient::Client& c) {
    return c.API.EnrichDeletePolicy(name, ferriskclient::fkapi::EnrichDeletePolicy::WithContext(ctx));
  });
}

// Uses Send directly because success depends on the answer's content as well as its status: the
// status must be exactly 200 and the phase must be "COMPLETE".
Diagnostics ExecuteEnrichPolicy(const common::Context& ctx, clients::ApiClient& api, const std::string& name) {
  detail::Answer a = detail::Send(api, [&](ferriskclient::Client& c) {
    // Waiting matters for the check below, which accepts only a finished run.
    return c.API.EnrichExecutePolicy(name, ferriskclient::fkapi::EnrichExecutePolicy::WithContext(ctx),
                                     ferriskclient::fkapi::EnrichExecutePolicy::WithWaitForCompletion(true));
  });
  if (!a.resp) return a.diags;
  // Stricter than a check for error statuses: a 202, for example, fails here too. The message
  // carries the status code but not the body.
  if (a.resp->StatusCode != 200) {
    return utils::Errorf("Executing policy \"" + name + "\" failed with http status " +
                         std::to_string(a.resp->StatusCode));
  }
  ExecuteStatus st;
  if (auto s = models::Unmarshal(a.resp->Body, st); !s.ok()) return utils::FromErr(s.error());
  // The comparison is exact, case included. An empty phase fails as well, and the message then
  // ends after the colon.
  if (st.Status.Phase != "COMPLETE") {
    return utils::Errorf("Unexpected response to executing enrich policy: " + st.Status.Phase);
  }
  return {};
}

// ---- transforms ---------------------------------------------------------------------------------

namespace {

// Takes the client itself and not the holder, so the start goes through the same client as the
// write before it.
Diagnostics StartTransform(const common::Context& ctx, ferriskclient::Client& c, const std::string& name,
                           std::chrono::nanoseconds timeout) {
  // A timeout of zero or less is left out of the request. PrepareTransformWrite hands over zero
  // for servers below MinSupportedTimeoutVersion, so those never get the parameter from here.
  auto r = timeout > std::chrono::nanoseconds::zero()
               ? c.API.TransformStartTransform(name, ferriskclient::fkapi::TransformStartTransform::WithContext(ctx),
                                               ferriskclient::fkapi::TransformStartTransform::WithTimeout(timeout))
               : c.API.TransformStartTransform(name, ferriskclient::fkapi::TransformStartTransform::WithContext(ctx));
  // Two kinds of failure are kept apart: here the call gave no response at all, while CheckError
  // on the next line looks at the status of one that arrived.
  if (!r.ok()) return utils::FromErr(r.error());
  return utils::CheckError(*r, "Unable to start transform: " + name);
}

// The counterpart of StartTransform, with the same rule for the timeout; UpdateTransform calls it
// when the transform should not run.
Diagnostics StopTransform(const common::Context& ctx, ferriskclient::Client& c, const std::string& name,
                          std::chrono::nanoseconds timeout) {
  auto r = timeout > std::chrono::nanoseconds::zero()
               ? c.API.TransformStopTransform(name, ferriskclient::fkapi::TransformStopTransform::WithContext(ctx),
                                              ferriskclient::fkapi::TransformStopTransform::WithTimeout(timeout))
               : c.API.TransformStopTransform(name, ferriskclient::fkapi::TransformStopTransform::WithContext(ctx));
  if (!r.ok()) return utils::FromErr(r.error());
  return utils::CheckError(*r, "Unable to stop transform: " + name);
}

// Serialises, takes the client and checks the server version; the timeout comes back zeroed when
// the server does not take it.
struct TransformWrite {
  std::string body;
  // Shared ownership keeps the client alive for the write and for the start or stop that may
  // follow it.
  std::shared_ptr<ferriskclient::Client> client;
  std::chrono::nanoseconds timeout{0};
};

// Does the steps put and update have in common. Without a result nothing has been written, and the
// caller returns the diagnostics as they are; with one, the body, client and timeout are ready to
// use.
std::pair<std::optional<TransformWrite>, Diagnostics> PrepareTransformWrite(const common::Context& ctx,
                                                                            clients::ApiClient& api,
                                                                            const models::Transform& t,
                                                                            std::chrono::nanoseconds timeout) {
  auto body = models::Marshal(t);
  if (!body.ok()) return {std::nullopt, utils::FromErr(body.error())};
  auto [c, cd] = clients::FerriskClientOf(&api);
  if (!c) return {std::nullopt, cd};
  auto [version, vd] = api.ServerVersion(ctx);
  if (vd.HasError() || !version) return {std::nullopt, vd};
  // Only versions strictly below the minimum are refused; a server of exactly that version passes.
  if (*version < MinSupportedTransformVersion()) {
    vd.AddError("Transforms not supported", "Transform feature requires a minimum Ferrisk version of \"" +
                                                MinSupportedTransformVersion().String() + "\"");
    return {std::nullopt, vd};
  }
  // A timeout of 30 s stays 30 s from MinSupportedTimeoutVersion on and becomes 0 below it.
  // Callers must go on with this value and not with the one in their parameters.
  TransformWrite w{std::move(*body), c,
                   *version >= MinSupportedTimeoutVersion() ? timeout : std::chrono::nanoseconds(0)};
  return {std::move(w), Diagnostics{}};
}

}  // namespace

Diagnostics PutTransform(const common::Context& ctx, clients::ApiClient& api, const models::Transform& t,
                         const PutTransformParams& params) {
  auto [w, d] = PrepareTransformWrite(ctx, api, t, params.Timeout);
  if (!w) return d;
  // The body comes first and the name second, the other way round from the pipeline and policy
  // calls. Both are strings, so a swap is easy to overlook.
  auto r = w->client->API.TransformPutTransform(
      w->body, t.Name, ferriskclient::fkapi::TransformPutTransform::WithContext(ctx),
      ferriskclient::fkapi::TransformPutTransform::WithDeferValidation(params.DeferValidation),
      ferriskclient::fkapi::TransformPutTransform::WithTimeout(w->timeout));
  if (!r.ok()) return utils::FromErr(r.error());
  if (auto cd = utils::CheckError(*r, "Unable to create transform: " + t.Name); cd.HasError()) return cd;
  if (params.Enabled) return StartTransform(ctx, *w->client, t.Name, w->timeout);
  return {};
}

// Works in three steps: prepare the body, send the update, then start or stop the transform if
// asked. Each step runs only when the one before it succeeded.
Diagnostics UpdateTransform(const common::Context& ctx, clients::ApiClient& api, const models::Transform& t,
                            const UpdateTransformParams& params) {
  auto [w, d] = PrepareTransformWrite(ctx, api, t, params.Timeout);
  if (!w) return d;
  // The callback edits the serialised body as JSON, because the typed record cannot name what the
  // configuration no longer holds. An error in decoding, in the callback or in encoding returns
  // before the update is sent, so the transform on the server stays as it was.
  if (params.ClearDropped) {
    auto body = utils::DecodeExactValue(w->body);
    if (!body.ok()) return utils::FromErr(body.error());
    if (auto cd = params.ClearDropped(*body); cd.HasError()) return cd;
    auto text = utils::EncodeFreeValue(*body);
    if (!text.ok()) return utils::FromErr(text.error());
    w->body = std::move(*text);
  }
  auto r = w->client->API.TransformUpdateTransform(
      w->body, t.Name, ferriskclient::fkapi::TransformUpdateTransform::WithContext(ctx),
      ferriskclient::fkapi::TransformUpdateTransform::WithDeferValidation(params.DeferValidation),
      ferriskclient::fkapi::TransformUpdateTransform::WithTimeout(w->timeout));
  if (!r.ok()) return utils::FromErr(r.error());
  // A refused update returns here, so the transform is neither started nor stopped on a definition
  // the server did not take.
  if (auto cd = utils::CheckError(*r, "Unable to update transform: " + t.Name); cd.HasError()) return cd;
  // Without ApplyEnabled the value of Enabled is ignored and the transform keeps running or stays
  // stopped as it was.
  if (!params.ApplyEnabled) return {};
  // The update has already been accepted at this point. An error from here means that only the
  // start or stop failed, not that the old definition is still in place.
  return params.Enabled ? StartTransform(ctx, *w->client, t.Name, w->timeout)
                        : StopTransform(ctx, *w->client, t.Name, w->timeout);
}

// Searches the answer's list for the exact id instead of trusting its position. The same index i
// serves the typed list and the JSON tree, so both must be walked in the answer's own order.
Found<models::Transform> GetTransform(const common::Context& ctx, clients::ApiClient& api, const std::string& name) {
  const std::string summary = "Unable to get requested transform: " + name;
  auto [body, d] = detail::Read(api, summary, true, [&](ferriskclient::Client& c) {
    return c.API.TransformGetTransform(ferriskclient::fkapi::TransformGetTransform::WithTransformID(name),
                                       ferriskclient::fkapi::TransformGetTransform::WithContext(ctx));
  });
  if (!body) return {std::nullopt, d};
  models::GetTransformResponse resp;
  auto parsed = models::UnmarshalParsed(*body, resp);
  if (!parsed.ok()) return {std::nullopt, utils::FromErr(parsed.error())};
  if (resp.Transforms) {
    for (size_t i = 0; i < resp.Transforms->size(); ++i) {
      const auto& t = (*resp.Transforms)[i];
      // The requested name must equal the id in full; a transform with any other id is passed
      // over, even if it is the only one listed.
      if (t.Id != name) continue;
      // Every transform reads from a source into a destination.
      if (auto m = detail::Lacking(detail::ElementOf(*parsed, "transforms", i), {"source", "dest"},
                                   "transforms[" + std::to_string(i) + "]")) {
        return {std::nullopt, detail::HoldsNo(summary, *m)};
      }
      // A copy, because t is a const reference into resp and the name still has to be set.
      models::Transform out = t;
      out.Name = name;
      return {std::move(out), Diagnostics{}};
    }
  }
  // Reached when the list is absent, empty or has no such id. That is an error, while a 404 was
  // already returned above as absence.
  Diagnostics miss;
  miss.AddError("Unable to find the transform in the cluster",
                "Unable to find \"" + name + "\" transform in the cluster");
  return {std::nullopt, miss};
}

// The same search as in GetTransform, except that there is no absent outcome: the caller gets
// either the stats or diagnostics that say why not.
Found<models::TransformStats> GetTransformStats(const common::Context& ctx, clients::ApiClient& api,
                                                const std::string& name) {
  const std::string summary = "Unable to get transform stats: " + name;
  // The false makes a 404 an error: stats are asked for a transform that is expected to exist.
  auto [body, d] = detail::Read(api, summary, false, [&](ferriskclient::Client& c) {
    return c.API.TransformGetTransformStats(name, ferriskclient::fkapi::TransformGetTransformStats::WithContext(ctx));
  });
  if (!body) return {std::nullopt, d};
  models::GetTransformStatsResponse resp;
  auto parsed = models::UnmarshalParsed(*body, resp);
  if (!parsed.ok()) return {std::nullopt, utils::FromErr(parsed.error())};
  if (resp.TransformStats) {
    for (size_t i = 0; i < resp.TransformStats->size(); ++i) {
      const auto& s = (*resp.TransformStats)[i];
      if (s.Id != name) continue;
      // Without its state a transform would pass for one that is not running.
      if (auto m = detail::Lacking(detail::ElementOf(*parsed, "transforms", i), {"state"},
                                   "transforms[" + std::to_string(i) + "]")) {
        return {std::nullopt, detail::HoldsNo(summary, *m)};
      }
      // Returns a copy of the entry, since s refers into the local resp.
      return {s, {}};
    }
  }
  Diagnostics miss;
  miss.AddError("Unable to find the transform stats in the cluster",
                "Unable to find \"" + name + "\" transform stats in the cluster");
  return {std::nullopt, miss};
}

Diagnostics DeleteTransform(const common::Context& ctx, clients::ApiClient& api, const std::string& name) {
  return detail::Delete(api, "Unable to delete transform: " + name, [&](ferriskclient::Client& c) {
    return c.API.TransformDeleteTransform(name, ferriskclient::fkapi::TransformDeleteTransform::WithForce(true),
                                          ferriskclient::fkapi::TransformDeleteTransform::WithContext(ctx));
  });
}

// ---- watches ------------------------------------------------------------------------------------

Diagnostics PutWatch(const common::Context& ctx, clients::ApiClient& api, const models::Watch& watch) {
  // Only the definition is serialised. The id and the active flag travel beside it in the call
  // below, so a change to either never shows in this text.
  auto body = models::Marshal(watch.Body);
  if (!body.ok()) return utils::FromErr(body.error());
  return detail::Write(api, "Unable to create or update watch", [&](ferriskclient::Client& c) {
    return c.API.Watcher.PutWatch(watch.WatchID,
                                  ferriskclient::fkapi::WatcherPutWatch::WithActive(watch.Status.State.Active),
                                  ferriskclient::fkapi::WatcherPutWatch::WithBody(*body),
                                  ferriskclient::fkapi::WatcherPutWatch::WithContext(ctx));
  });
}

// Decodes the definition and the status from one answer, and refuses it when a member is missing
// that would otherwise take a misleading default.
Found<models::Watch> GetWatch(const common::Context& ctx, clients::ApiClient& api, const std::string& id) {
  const std::string summary = "Unable to find watch on cluster.";
  auto [body, d] = detail::Read(api, summary, true, [&](ferriskclient::Client& c) {
    return c.API.Watcher.GetWatch(id, ferriskclient::fkapi::WatcherGetWatch::WithContext(ctx));
  });
  if (!body) return {std::nullopt, d};
  models::Watch w;
  auto parsed = models::UnmarshalParsed(*body, w);
  if (!parsed.ok()) return {std::nullopt, utils::FromErr(parsed.error())};
  // Every watch has a trigger, and its status says whether it is active: without the flag it would
  // read as an inactive watch.
  if (auto m = detail::Lacking(*parsed, {"watch.trigger", "status.state.active"})) {
    return {std::nullopt, detail::HoldsNo(summary, *m)};
  }
  // Taken from the argument, so the record carries the id the caller asked for, whatever the
  // answer says.
  w.WatchID = id;
  return {std::move(w), Diagnostics{}};
}

Diagnostics DeleteWatch(const common::Context& ctx, clients::ApiClient& api, const std::string& id) {
  return detail::Delete(api, "Unable to delete watch", [&](ferriskclient::Client& c) {
    return c.API.Watcher.DeleteWatch(id, ferriskclient::fkapi::WatcherDeleteWatch::WithContext(ctx));
  });
}

}  // namespace clients::ferrisk
