/*
 * Implements the import case where the identifier alone is enough: it is stored as one attribute
 * of the response state.
 */
#include "libs/framework/resource/resource.h"

namespace framework::resource {

void ImportStatePassthroughID(const common::Context& ctx, const path::Path& attrPath, const ImportStateRequest& req,
                              ImportStateResponse* resp) {
  // An empty path names no attribute, so the import stops with an error before the state is
  // touched.
  if (attrPath.Empty()) {
    resp->Diagnostics.AddError("Resource Import Passthrough Missing Attribute Path",
                               "This is always an error in the provider. Please report the following to the provider "
                               "developer:\n\nResource ImportState path must be set to a valid attribute path that can "
                               "accept a string value.");
    return;
  }
  resp->Diagnostics.Append(resp->State.SetAttribute(ctx, attrPath, req.ID));
}

}  // namespace framework::resource
