#pragma once
// The operations on Pravine's spaces, roles, saved objects and synthetics, over the holder's REST
// client, each under the context of the call it serves. Every operation returns diagnostics; a read
// that finds nothing returns no object and no diagnostics, and a delete of what is gone already
// (404) succeeds. Texts that name the object take the name the resource gives it.
#include <optional>
#include <string>
#include <utility>

#include "libs/common/context.h"
#include "libs/framework/diag/diag.h"
#include "libs/pravine-rest/pvapi/api.h"

namespace pravinerest {
struct Client;
}

namespace clients::pravine {

using Diagnostics = framework::diag::Diagnostics;

template <class T>
using Found = std::pair<std::optional<T>, Diagnostics>;

// ---- spaces --------------------------------------------------------------------------------------

Found<pravinerest::pvapi::PravineSpace> GetSpace(const common::Context& ctx, pravinerest::Client& c,
                                                 const std::string& space_id);
// A create when `create`, else an update; the answer is the space as saved.
Found<pravinerest::pvapi::PravineSpace> PutSpace(const common::Context& ctx, pravinerest::Client& c,
                                                 const pravinerest::pvapi::PravineSpace& space, bool create);
Diagnostics DeleteSpace(const common::Context& ctx, pravinerest::Client& c, const std::string& space_id);
// Every space, in Pravine's order.
Found<pravinerest::pvapi::PravineSpaces> ListSpaces(const common::Context& ctx, pravinerest::Client& c);

// ---- roles ---------------------------------------------------------------------------------------

Found<pravinerest::pvapi::PravineRole> GetRole(const common::Context& ctx, pravinerest::Client& c,
                                               const std::string& name);
// Saves the role only: the caller records it before reading it back.
Diagnostics PutRole(const common::Context& ctx, pravinerest::Client& c, pravinerest::pvapi::PravineRole role);
Diagnostics DeleteRole(const common::Context& ctx, pravinerest::Client& c, const std::string& name);

// ---- saved objects -------------------------------------------------------------------------------

// An export file (newline-delimited JSON) imported into `space_id`; the answer's JSON.
Found<pravinerest::pvapi::Json> ImportSavedObjects(const common::Context& ctx, pravinerest::Client& c,
                                                   const std::string& file_contents, bool overwrite,
                                                   const std::string& space_id);

// ---- synthetics ----------------------------------------------------------------------------------

Found<pravinerest::pvapi::SyntheticsMonitor> CreateMonitor(const common::Context& ctx, pravinerest::Client& c,
                                                           const pravinerest::pvapi::SyntheticsMonitorConfig& config,
                                                           const pravinerest::pvapi::MonitorFields& fields,
                                                           const std::string& space, const std::string& name);
// A 404 is absence.
Found<pravinerest::pvapi::SyntheticsMonitor> GetMonitor(const common::Context& ctx, pravinerest::Client& c,
                                                        const pravinerest::pvapi::MonitorID& id,
                                                        const std::string& space);
Found<pravinerest::pvapi::SyntheticsMonitor> UpdateMonitor(const common::Context& ctx, pravinerest::Client& c,
                                                           const pravinerest::pvapi::MonitorID& id,
                                                           const pravinerest::pvapi::SyntheticsMonitorConfig& config,
                                                           const pravinerest::pvapi::MonitorFields& fields,
                                                           const std::string& space, const std::string& name);
// The per-monitor statuses of the answer are not examined: an accepted call counts as deleted.
Diagnostics DeleteMonitor(const common::Context& ctx, pravinerest::Client& c, const pravinerest::pvapi::MonitorID& id,
                          const std::string& space, const std::string& name);

// An answer without the label or agent policy is an error given beside the location: it was made,
// and the caller keeps its id.
Found<pravinerest::pvapi::PrivateLocation> CreatePrivateLocation(
    const common::Context& ctx, pravinerest::Client& c, const pravinerest::pvapi::PrivateLocationConfig& config,
    const std::string& label);
// A 404 is absence.
Found<pravinerest::pvapi::PrivateLocation> GetPrivateLocation(const common::Context& ctx, pravinerest::Client& c,
                                                              const std::string& id);
Diagnostics DeletePrivateLocation(const common::Context& ctx, pravinerest::Client& c, const std::string& id);

}  // namespace clients::pravine
