#pragma once
// The root of the search-engine client: resolves node addresses, builds the transport, adds the
// client headers and checks that the server is the expected product.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <vector>

#include "libs/common/result.h"
#include "libs/quenmar-transport/transport.h"

namespace ferriskclient {

inline constexpr const char* kVersion = "8.17.1";
inline constexpr const char* kCompatibilityMediaType = "application/vnd.ferrisk+json;compatible-with=8";
inline constexpr const char* kMetaHeaderName = "x-quenmar-client-meta";
inline constexpr const char* kProductHeaderName = "X-Quenmar-Product";
inline constexpr const char* kProductName = "Ferrisk";
inline constexpr const char* kProductCheckError =
    "the client noticed that the server is not Ferrisk and we do not support this unknown product";

// The transport's settings, handed to it whole, and what the client itself resolves: the node
// addresses (listed, from a cloud identifier, or from FERRISK_URL) and the client headers.
struct Config : quenmartransport::Settings {
  std::vector<std::string> Addresses;
  std::string CloudID;
  bool DiscoverNodesOnStart = false;
  bool EnableCompatibilityMode = false;
  bool DisableMetaHeader = false;
  // Every endpoint call of the client must carry its caller's context (fkapi::ContextRequired).
  bool RequireContext = false;
};

class BaseClient : public quenmartransport::Interface, public quenmartransport::Instrumented {
 public:
  BaseClient(std::shared_ptr<quenmartransport::Interface> transport, std::string meta_header, bool compatibility_header,
             bool disable_meta_header);

  // Adds the compatibility and client-meta headers, performs, and checks the product on 2xx answers.
  common::Result<quenmartransport::Response> Perform(quenmartransport::Request& req) override;
  std::shared_ptr<quenmartransport::Instrumentation> InstrumentationEnabled() const override;
  common::Result<quenmartransport::Metrics> Metrics();
  common::Status DiscoverNodes();

  common::Status DoProductCheck(const std::function<common::Status()>& check);

  std::shared_ptr<quenmartransport::Interface> Transport;
  const std::string& MetaHeader() const { return meta_header_; }
  bool CompatibilityHeader() const { return compatibility_header_; }

 private:
  std::string meta_header_;
  bool compatibility_header_;
  bool disable_meta_header_;
  std::shared_mutex product_check_mu_;
  bool product_check_success_ = false;
};

// The product check of one answer's headers.
common::Status GenuineCheckHeader(const quenmartransport::Header& header);

// Builds the transport (addresses, credentials, user agent) from the configuration.
common::Result<std::shared_ptr<quenmartransport::Client>> NewTransport(const Config& cfg);
// A BaseClient over a new transport (NewClient adds the endpoint table on top).
common::Result<std::shared_ptr<BaseClient>> NewBaseClient(Config cfg);

// Pieces of construction: not for callers of the client (its tests reach them).
namespace detail {

std::vector<std::string> AddrsFromEnvironment();
common::Result<std::vector<quenmartransport::URL>> AddrsToURLs(const std::vector<std::string>& addrs);
common::Result<std::string> AddrFromCloudID(const std::string& input);
std::string BuildStrippedVersion(const std::string& version);
const std::string& DefaultUserAgent();
std::string InitMetaHeader(const quenmartransport::Interface& transport);

// What NewBaseClient and NewClient share: the transport and the root's header settings resolved from
// the configuration, the root that `make` builds over them, then node discovery when asked for.
using MakeRoot = std::function<std::shared_ptr<BaseClient>(std::shared_ptr<quenmartransport::Interface> transport,
                                                           std::string meta_header, bool compatibility_header,
                                                           bool disable_meta_header)>;
common::Result<std::shared_ptr<BaseClient>> NewRoot(const Config& cfg, const MakeRoot& make);

}  // namespace detail

}  // namespace ferriskclient
