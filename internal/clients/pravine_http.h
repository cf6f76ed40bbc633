#pragma once
// The HTTP doer of the Pravine clients: the project's libcurl transport with the Pravine TLS
// settings (certificate authorities, verification switch), wrapped in the masking debug round
// tripper named "Pravine" while Terraform's log level is DEBUG or TRACE, with one cookie jar. The
// Pravine REST client and the generated alerting, SLO, connectors and dashboard-app clients share it.
#include <memory>
#include <optional>
#include <string>

#include "internal/clients/config/config.h"
#include "libs/common/result.h"
#include "libs/quenmar-transport/roundtrip.h"

namespace clients {

common::Result<std::shared_ptr<quenmartransport::RoundTripper>> NewPravineHTTPClient(
    const config::PravineRestConfig& cfg);

// The same stack for a client that reads its own CA files: a fresh libcurl transport (proxies from
// the environment) trusting only `roots` when given, dumped under `name` at DEBUG and TRACE, keeping
// cookies when `cookie_jar` is set.
std::shared_ptr<quenmartransport::RoundTripper> NewPravineTransport(const std::string& name, bool insecure,
                                                                    std::optional<std::string> roots,
                                                                    bool cookie_jar = false);

}  // namespace clients
