#pragma once
// The HTTP doer of the Pravine clients: the project's libcurl transport with the Pravine TLS
// settings (certificate authorities, verification switch), wrapped in the masking debug round
// tripper named "Pravine" while Terraform's log level is DEBUG or TRACE, with one cookie jar. The
// Pravine REST client and the generated alerting, SLO, connectors and dashboard-app clients share it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "internal/clients/config/config.h"
#include "libs/common/result.h"
#include "libs/quenmar-transport/roundtrip.h"

namespace clients {

common::Result<std::shared_ptr<quenmartransport::RoundTripper>> NewPravineHTTPClient(
    const config::PravineRestConfig& cfg);

// How a holder words a CA file it cannot use: `unopened` makes the error for a file that does not
// open (from its path and the system's reason); `unparsed` the one for a file without certificates,
// or, when unset, such a file adds no authority and is no error.
struct CAFileErrors {
  std::function<common::Error(const std::string& path, const std::string& reason)> unopened = {};
  std::function<common::Error(const std::string& path, const common::Error& parse)> unparsed = {};
};

// The REST and dashboard-app holders' error for a CA file that does not open, the open failure
// attached as its cause.
common::Error CAFileOpenError(const std::string& path, const std::string& reason);

// The certificates of the CA files at `paths`, in order, as one PEM text: the only authorities to
// trust. None when no file is named (the system's authorities then); the first unusable file's error.
common::Result<std::optional<std::string>> ReadCAFiles(const std::vector<std::string>& paths,
                                                       const CAFileErrors& errors);

// The same stack for a client that reads its own CA files: a fresh libcurl transport (proxies from
// the environment) trusting only `roots` when given, dumped under `name` at DEBUG and TRACE, keeping
// cookies when `cookie_jar` is set.
std::shared_ptr<quenmartransport::RoundTripper> NewPravineTransport(const std::string& name, bool insecure,
                                                                    std::optional<std::string> roots,
                                                                    bool cookie_jar = false);

}  // namespace clients
