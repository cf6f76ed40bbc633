/*
 * Runs the calls on spaces, roles, saved objects, monitors and private locations through the API
 * object of the REST client passed in, and turns each result into an optional object plus
 * diagnostics. A call that fails becomes either the bare error through utils::FromErr or a summary
 * naming the object, built by Failed. The reads of monitors and private locations use IsNotFound
 * to report a 404 as absence, and the deletes use GoneAlready to count a vanished object as
 * deleted. Answers for private locations also pass through Incomplete before they are accepted.
 * Nothing is kept between calls.
 */
#include "internal/clients/pravine/rest.h"

#include "internal/utils/diags.h"
#include "libs/pravine-rest/client.h"

namespace clients::pravine {

namespace {

// The summary says what was attempted, and the client's own message becomes the detail, so the
// cause survives the wrapping.
Diagnostics Failed(const std::string& summary, const common::Error& err) {
  Diagnostics d;
  d.AddError(summary, err.message());
  return d;
}

// An error that carries no API status, such as one raised before an answer came, gives a null
// `api` and so is not taken for absence. Only a real 404 may lead a reader to conclude that the
// object is gone.
bool IsNotFound(const common::Error& err) {
  auto api = pravinerest::pvapi::AsAPIError(err);
  return api && api->Code == 404;
}

// A delete's error that says the object is gone already: success, as utils::AlreadyDeleted says.
bool GoneAlready(const common::Error& err) {
  // As in IsNotFound, an error without an API status stays a failure: nothing then shows that the
  // object is gone.
  auto api = pravinerest::pvapi::AsAPIError(err);
  return api && utils::AlreadyDeleted(api->Code);
}

// A location answered without its label or agent policy (missing, null or empty) holds no
// location: those texts would reach the state empty. The client checks the id already.
Diagnostics Incomplete(const std::string& summary, const pravinerest::pvapi::PrivateLocation& l) {
  // Collects the quoted names of the empty fields; it doubles as the verdict, since an empty
  // string at the end means that nothing is lacking.
  std::string keys;
  // The pairs hold pointers to the location's own fields, so the texts are not copied. The
  // separator depends on what was collected before: with both fields empty the result is "label",
  // "agentPolicyId", and with only the policy empty it is "agentPolicyId" without a leading comma.
  for (const auto& [key, value] : {std::pair{"label", &l.Label}, std::pair{"agentPolicyId", &l.AgentPolicyId}})
    if (value->empty()) keys += std::string(keys.empty() ? "\"" : ", \"") + key + "\"";
  // Empty diagnostics mean a complete answer; the callers test this with HasError().
  if (keys.empty()) return {};
  Diagnostics d;
  d.AddError(summary, "cannot decode private location: the answer holds no " + keys);
  return d;
}

}  // namespace

Found<pravinerest::pvapi::PravineSpace> GetSpace(const common::Context& ctx, pravinerest::Client& c,
                                                 const std::string& space_id) {
  // The result is held by value, so the space can be moved out of it once ok() is known;
  // dereferencing it before that check would read a value that a failed call does not have.
  auto space = c.API->PravineSpaces->Get(ctx, space_id);
  if (!space.ok()) return {std::nullopt, utils::FromErr(space.error())};
  return {std::move(*space), {}};
}

Found<pravinerest::pvapi::PravineSpace> PutSpace(const common::Context& ctx, pravinerest::Client& c,
                                                 const pravinerest::pvapi::PravineSpace& space, bool create) {
  // Both calls give the same result type, so one error check below serves create and update alike.
  // The space is passed by address and has to outlive only this call.
  auto saved = create ? c.API->PravineSpaces->Create(ctx, &space) : c.API->PravineSpaces->Update(ctx, &space);
  if (!saved.ok()) return {std::nullopt, utils::FromErr(saved.error())};
  return {std::move(*saved), {}};
}

Diagnostics DeleteSpace(const common::Context& ctx, pravinerest::Client& c, const std::string& space_id) {
  // The order of the conditions matters: error() is read only after ok() has turned out false. A
  // space that is already gone falls through to the empty diagnostics, so repeating a delete
  // succeeds.
  if (auto st = c.API->PravineSpaces->Delete(ctx, space_id); !st.ok() && !GoneAlready(st.error()))
    return utils::FromErr(st.error());
  return {};
}

Found<pravinerest::pvapi::PravineSpaces> ListSpaces(const common::Context& ctx, pravinerest::Client& c) {
  auto list = c.API->PravineSpaces->List(ctx);
  // A list has no object that could be absent, so every error is a failure here, a 404 included.
  if (!list.ok()) return {std::nullopt, Failed("unable to list spaces", list.error())};
  return {std::move(*list), {}};
}

Found<pravinerest::pvapi::PravineRole> GetRole(const common::Context& ctx, pravinerest::Client& c,
                                               const std::string& name) {
  auto role = c.API->PravineRoles->Get(ctx, name);
  if (!role.ok()) return {std::nullopt, utils::FromErr(role.error())};
  return {std::move(*role), {}};
}

Diagnostics PutRole(const common::Context& ctx, pravinerest::Client& c, pravinerest::pvapi::PravineRole role) {
  // The role was taken by value, so the address handed to the client is that of this function's
  // own copy and not of the caller's object.
  if (auto st = c.API->PravineRoles->Put(ctx, &role); !st.ok()) return utils::FromErr(st.error());
  return {};
}

Diagnostics DeleteRole(const common::Context& ctx, pravinerest::Client& c, const std::string& name) {
  // Same rule as DeleteSpace: only an error other than "already gone" is reported.
  if (auto st = c.API->PravineRoles->Delete(ctx, name); !st.ok() && !GoneAlready(st.error()))
    return utils::FromErr(st.error());
  return {};
}

Found<pravinerest::pvapi::Json> ImportSavedObjects(const common::Context& ctx, pravinerest::Client& c,
                                                   const std::string& file_contents, bool overwrite,
                                                   const std::string& space_id) {
  // A successful call hands back the answer as it came. Its content is not inspected here, so a
  // caller that needs to know how single objects fared has to read the JSON.
  auto answer = c.API->PravineSavedObject->Import(ctx, file_contents, overwrite, space_id);
  if (!answer.ok()) return {std::nullopt, Failed("failed to import saved objects", answer.error())};
  return {std::move(*answer), {}};
}

Found<pravinerest::pvapi::SyntheticsMonitor> CreateMonitor(const common::Context& ctx, pravinerest::Client& c,
                                                           const pravinerest::pvapi::SyntheticsMonitorConfig& config,
                                                           const pravinerest::pvapi::MonitorFields& fields,
                                                           const std::string& space, const std::string& name) {
  // `name` does not go into the request as an argument of its own; it serves the error text,
  // because a monitor that was not created has no id to show.
  auto monitor = c.API->PravineSynthetics->Monitor->Add(ctx, config, fields, space);
  if (!monitor.ok()) {
    return {std::nullopt,
            Failed("Failed to create Pravine monitor `" + name + "`, namespace " + space, monitor.error())};
  }
  return {std::move(*monitor), {}};
}

Found<pravinerest::pvapi::SyntheticsMonitor> GetMonitor(const common::Context& ctx, pravinerest::Client& c,
                                                        const pravinerest::pvapi::MonitorID& id,
                                                        const std::string& space) {
  auto monitor = c.API->PravineSynthetics->Monitor->Get(ctx, id, space);
  if (!monitor.ok()) {
    // Absence has to be told apart before Failed is built: no object with no diagnostics means
    // gone, while no object with an error means unknown.
    if (IsNotFound(monitor.error())) return {std::nullopt, {}};
    return {std::nullopt, Failed("Failed to get monitor `" + id + "`, namespace " + space, monitor.error())};
  }
  return {std::move(*monitor), {}};
}

Found<pravinerest::pvapi::SyntheticsMonitor> UpdateMonitor(const common::Context& ctx, pravinerest::Client& c,
                                                           const pravinerest::pvapi::MonitorID& id,
                                                           const pravinerest::pvapi::SyntheticsMonitorConfig& config,
                                                           const pravinerest::pvapi::MonitorFields& fields,
                                                           const std::string& space, const std::string& name) {
  // The monitor is addressed by `id`, while the error text shows `name`. A 404 is an error here,
  // since an update needs an existing monitor.
  auto monitor = c.API->PravineSynthetics->Monitor->Update(ctx, id, config, fields, space);
  if (!monitor.ok()) {
    return {std::nullopt,
            Failed("Failed to update Pravine monitor `" + name + "`, namespace " + space, monitor.error())};
  }
  return {std::move(*monitor), {}};
}

Diagnostics DeleteMonitor(const common::Context& ctx, pravinerest::Client& c, const pravinerest::pvapi::MonitorID& id,
                          const std::string& space, const std::string& name) {
  // The client takes a list of ids, so the single id is wrapped in one.
  auto statuses = c.API->PravineSynthetics->Monitor->Delete(ctx, space, {id});
  if (!statuses.ok() && !GoneAlready(statuses.error()))
    return Failed("Failed to delete monitor `" + name + "`, namespace " + space, statuses.error());
  return {};
}

Found<pravinerest::pvapi::PrivateLocation> CreatePrivateLocation(
    const common::Context& ctx, pravinerest::Client& c, const pravinerest::pvapi::PrivateLocationConfig& config,
    const std::string& label) {
  // Built before the call because two failures share it: a refused request and an answer that
  // lacks fields.
  const std::string summary = "Failed to create private location `" + label + "`";
  auto created = c.API->PravineSynthetics->PrivateLocation->Create(ctx, config);
  if (!created.ok()) return {std::nullopt, Failed(summary, created.error())};
  // Made, whatever its answer lacks: the location comes beside the error for its id.
  if (auto d = Incomplete(summary, *created); d.HasError()) return {std::move(*created), d};
  return {std::move(*created), {}};
}

Found<pravinerest::pvapi::PrivateLocation> GetPrivateLocation(const common::Context& ctx, pravinerest::Client& c,
                                                              const std::string& id) {
  const std::string summary = "Failed to get private location `" + id + "`";
  auto location = c.API->PravineSynthetics->PrivateLocation->Get(ctx, id);
  if (!location.ok()) {
    if (IsNotFound(location.error())) return {std::nullopt, {}};
    return {std::nullopt, Failed(summary, location.error())};
  }
  // Unlike in CreatePrivateLocation, the location is withheld: it existed before this read, so no
  // new id would be lost, and half-empty data does not reach the caller.
  if (auto d = Incomplete(summary, *location); d.HasError()) return {std::nullopt, d};
  return {std::move(*location), {}};
}

Diagnostics DeletePrivateLocation(const common::Context& ctx, pravinerest::Client& c, const std::string& id) {
  auto st = c.API->PravineSynthetics->PrivateLocation->Delete(ctx, id);
  // The delete's answer is only a status, so no completeness check is needed as in the create and
  // the read.
  if (!st.ok() && !GoneAlready(st.error())) return Failed("Failed to delete private location `" + id + "`", st.error());
  return {};
}

}  // namespace clients::pravine
