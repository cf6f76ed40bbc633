#pragma once
// The steps every call of the library shares; for the call groups' own source files only.
#include <memory>
#include <string>

#include "libs/pravine-rest/pvapi/api.h"

namespace pravinerest::pvapi::detail {

// The APIError of code 600 for an argument refused before any request.
common::Error Refused(const std::string& message);
// A response below 300, an APIError (status, status line) for any other, or the transport's error.
common::Result<quenmartransport::Response> Checked(common::Result<quenmartransport::Response> resp);
// The body as JSON, or a decoding error (nesting deeper than common::kMaxJsonDepth included).
common::Result<Json> Decode(const std::string& body);
// An answer whose record lacks the member that identifies it (an empty object) holds no record:
// "cannot decode <what>: the answer holds no "<key>"".
common::Status Identified(const std::string& id, const std::string& what, const char* key);
// The body as a JSON object, or a decoding error naming `what`.
common::Result<Json> DecodeObject(const std::string& body, const std::string& what);

// The saved-object, dashboard, Pipewick pipeline and short-URL groups.
void AddSavedObjectCalls(API& api, const std::shared_ptr<RestClient>& client);

}  // namespace pravinerest::pvapi::detail
