#pragma once
// The holder of the generated dashboard-app client and its data-view calls. Every request passes a
// decorator that adds "pvn-xsrf" to changing requests and the configured credentials; beneath it
// sits the provider's shared Pravine HTTP client, or a transport of the holder's own.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "generated/pvapi/client.h"
#include "internal/clients/config/config.h"
#include "libs/common/context.h"
#include "libs/common/result.h"
#include "libs/framework/diag/diag.h"
#include "libs/quenmar-transport/roundtrip.h"

namespace clients::pravine_oapi {

using Config = config::PravineOapiConfig;
using Diagnostics = framework::diag::Diagnostics;

struct Client {
  std::string URL;  // as configured, no slash added
  std::shared_ptr<quenmartransport::RoundTripper> HTTP;
  std::shared_ptr<pvapi::ClientWithResponses> API;
};

// The request decorator: "pvn-xsrf: true" unless the method is GET or HEAD, and one Authorization
// value: "ApiKey <key>" when an API key is set, else basic credentials when a user name is set.
class Transport : public quenmartransport::RoundTripper {
 public:
  Transport(Config cfg, std::shared_ptr<quenmartransport::RoundTripper> next)
      : cfg_(std::move(cfg)), next_(std::move(next)) {}
  common::Result<quenmartransport::Response> RoundTrip(quenmartransport::Request& req) override;
  std::string TypeName() const override { return "*pravine_oapi.transport"; }

 private:
  const Config cfg_;
  const std::shared_ptr<quenmartransport::RoundTripper> next_;
};

// `http`: the HTTP client to send through (the provider passes its one Pravine HTTP client, whose
// TLS settings and dumps come from the same Pravine settings). Without one the holder builds its
// own from the configuration's certificate authorities and verification switch.
common::Result<std::shared_ptr<Client>> NewClient(const Config& cfg,
                                                  std::shared_ptr<quenmartransport::RoundTripper> http = nullptr);

using DataView = pvapi::DataViewsDataViewResponseObject;
// The view (none for a 404, or for a 200 answer that is not JSON), the diagnostics, and the answer's
// status (0 without one) so that callers can tell those two apart.
struct Found {
  std::optional<DataView> view;
  Diagnostics diags;
  int64_t status = 0;
};

// A 404 is no view and no diagnostics; so is a 200 answer that is not JSON.
Found GetDataView(const common::Context& ctx, const Client& client, const std::string& space_id,
                  const std::string& view_id);
Found CreateDataView(const common::Context& ctx, const Client& client, const std::string& space_id,
                     const pvapi::DataViewsCreateDataViewRequestObject& body);
Found UpdateDataView(const common::Context& ctx, const Client& client, const std::string& space_id,
                     const std::string& view_id, const pvapi::DataViewsUpdateDataViewRequestObject& body);
// A 404 counts as deleted.
Diagnostics DeleteDataView(const common::Context& ctx, const Client& client, const std::string& space_id,
                           const std::string& view_id);

}  // namespace clients::pravine_oapi
