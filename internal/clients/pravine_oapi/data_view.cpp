// The data-view calls: the generated operation, then its status turned into a result or one error.
#include "internal/clients/pravine_oapi/pravine_oapi.h"

#include "internal/utils/diags.h"

namespace clients::pravine_oapi {

namespace {

// Wraps one error in a Diagnostics, so that each failing path below returns exactly one entry.
Diagnostics Error(std::string summary, std::string detail = {}) {
  Diagnostics d;
  d.AddError(std::move(summary), std::move(detail));
  return d;
}

// The raw body becomes the detail, which lets the server's own explanation reach the user.
Diagnostics UnexpectedStatus(const openapi::ResponseBase& r) {
  return Error("Unexpected status code from server: got HTTP " + std::to_string(r.StatusCode()), r.Body);
}

// 200: the decoded view (none when the answer was not JSON); `absent_ok`: a 404 is no view.
template <class R>
Found ViewFrom(const common::Result<R>& r, bool absent_ok) {
  // Without an answer there is no status, so the field keeps its default of 0.
  if (!r.ok()) return {std::nullopt, Error(r.error().message())};
  const int64_t code = r->StatusCode();
  // Only 200 counts as success: a 201, even from a create, ends up as an unexpected status.
  if (code == 200) return {r->JSON200, {}, code};
  if (absent_ok && code == 404) return {std::nullopt, {}, code};
  return {std::nullopt, UnexpectedStatus(*r), code};
}

}  // namespace

Found GetDataView(const common::Context& ctx, const Client& client, const std::string& space_id,
                  const std::string& view_id) {
  // Passing true makes a missing view a normal outcome of a read.
  return ViewFrom(client.API->GetDataViewDefaultWithResponse(ctx, space_id, view_id), true);
}

Found CreateDataView(const common::Context& ctx, const Client& client, const std::string& space_id,
                     const pvapi::DataViewsCreateDataViewRequestObject& body) {
  return ViewFrom(client.API->CreateDataViewDefaultwWithResponse(ctx, space_id, body), false);
}

Found UpdateDataView(const common::Context& ctx, const Client& client, const std::string& space_id,
                     const std::string& view_id, const pvapi::DataViewsUpdateDataViewRequestObject& body) {
  // Here a 404 is an error, because an update needs an existing view to change.
  return ViewFrom(client.API->UpdateDataViewDefaultWithResponse(ctx, space_id, view_id, body), false);
}

Diagnostics DeleteDataView(const common::Context& ctx, const Client& client, const std::string& space_id,
                           const std::string& view_id) {
  auto r = client.API->DeleteDataViewDefaultWithResponse(ctx, space_id, view_id);
  if (!r.ok()) return Error(r.error().message());
  const int64_t code = r->StatusCode();
  // Deleting what is already gone has reached its goal, so repeating a delete succeeds; a 403, for
  // example, still fails.
  if (code == 200 || utils::AlreadyDeleted(static_cast<int>(code))) return {};
  return UnexpectedStatus(*r);
}

}  // namespace clients::pravine_oapi
