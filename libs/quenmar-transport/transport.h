#pragma once
// The search-engine HTTP transport: node selection, request decoration, retries, compression,
// metrics and node discovery over a RoundTripper.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "libs/common/result.h"
#include "libs/quenmar-transport/connection.h"
#include "libs/quenmar-transport/gzip.h"
#include "libs/quenmar-transport/http.h"
#include "libs/quenmar-transport/logger.h"
#include "libs/quenmar-transport/roundtrip.h"

namespace quenmartransport {

inline constexpr const char* kVersion = "8.6.1";

using RetryOnErrorFunc = std::function<bool(const Request&, const common::Error&)>;
using RetryBackoffFunc = std::function<std::chrono::nanoseconds(int attempt)>;
using ConnectionPoolFunc =
    std::function<std::shared_ptr<ConnectionPool>(std::vector<ConnectionPtr>, std::shared_ptr<Selector>)>;

// What a caller chooses about the transport. A product client extends it with its own settings and
// hands it on whole; the addresses and the user agent it resolves itself (Config).
struct Settings {
  std::string Username;
  std::string Password;
  std::string APIKey;
  std::string ServiceToken;
  ::quenmartransport::Header Header;
  // Present (even empty) means these authorities replace the trusted ones.
  std::optional<std::string> CACert;
  bool DisableRetry = false;
  std::vector<int> RetryOnStatus;
  RetryOnErrorFunc RetryOnError;
  int MaxRetries = 0;
  RetryBackoffFunc RetryBackoff;
  bool CompressRequestBody = false;
  int CompressRequestBodyLevel = 0;
  bool PoolCompressor = false;
  bool EnableMetrics = false;
  bool EnableDebugLogger = false;
  std::shared_ptr<::quenmartransport::Instrumentation> Instrumentation;
  std::chrono::nanoseconds DiscoverNodesInterval{0};
  std::shared_ptr<RoundTripper> Transport;
  std::shared_ptr<::quenmartransport::Logger> Logger;
  std::shared_ptr<::quenmartransport::Selector> Selector;
  ::quenmartransport::ConnectionPoolFunc ConnectionPoolFunc;
  std::string CertificateFingerprint;
  // Timers for resurrection and discovery; absent means DefaultTimers(). Tests inject their own.
  std::shared_ptr<::quenmartransport::Timers> Timers;
};

struct Config : Settings {
  std::string UserAgent;
  std::vector<URL> URLs;
};

struct ConnectionMetric {
  std::string URL;
  int64_t Failures = 0;
  bool IsDead = false;
  std::optional<std::chrono::system_clock::time_point> DeadSince;
  struct {
    std::string ID;
    std::string Name;
    std::optional<std::vector<std::string>> Roles;
  } Meta;
  std::string String() const;
  nlohmann::json ToJSON() const;
};

struct Metrics {
  int64_t Requests = 0;
  int64_t Failures = 0;
  std::map<int, int64_t> Responses;
  std::vector<ConnectionMetric> Connections;
  std::string String() const;
  nlohmann::json ToJSON() const;
};

class Measurable {
 public:
  virtual ~Measurable() = default;
  virtual common::Result<::quenmartransport::Metrics> Metrics() = 0;
};

class Discoverable {
 public:
  virtual ~Discoverable() = default;
  virtual common::Status DiscoverNodes() = 0;
};

struct NodeInfo {
  std::string ID;
  std::string Name;
  struct URL URL;
  std::vector<std::string> Roles;
  std::map<std::string, nlohmann::json> Attributes;
  struct {
    std::string PublishAddress;
  } HTTP;
};

class Client : public Interface,
               public Instrumented,
               public Measurable,
               public Discoverable,
               public std::enable_shared_from_this<Client> {
 public:
  // Use New.
  explicit Client(const Config& cfg);

  common::Result<Response> Perform(Request& req) override;
  std::shared_ptr<Instrumentation> InstrumentationEnabled() const override { return instrumentation_; }
  // The addresses of the live nodes.
  std::vector<URL> URLs();
  common::Result<::quenmartransport::Metrics> Metrics() override;
  common::Status DiscoverNodes() override;

  // Request decoration (also used by discovery).
  Request& SetReqURL(const URL& u, Request& req) const;
  Request& SetReqAuth(const URL& u, Request& req) const;
  Request& SetReqUserAgent(Request& req) const;
  Request& SetReqGlobalHeader(Request& req) const;

  common::Result<std::vector<NodeInfo>> GetNodesInfo();
  URL GetNodeURL(const NodeInfo& node, const std::string& scheme) const;

  // Accessors for inspection.
  std::shared_ptr<ConnectionPool> pool();
  std::shared_ptr<RoundTripper> transport() const { return transport_; }
  int MaxRetries() const { return max_retries_; }
  int CompressRequestBodyLevel() const { return compress_request_body_level_; }
  const std::vector<int>& RetryOnStatus() const { return retry_on_status_; }

 private:
  friend common::Result<std::shared_ptr<Client>> New(Config cfg);
  void ScheduleDiscoverNodes(std::chrono::nanoseconds interval);
  void LogRoundTripOf(const Request& req, const Response* resp, const common::Error* err,
                      std::chrono::system_clock::time_point start, std::chrono::nanoseconds dur) const;

  struct MetricsState {
    std::shared_mutex mu;
    int64_t requests = 0;
    int64_t failures = 0;
    std::map<int, int64_t> responses;
  };

  std::mutex mu_;  // guards pool_ and every call into it
  std::string user_agent_;
  std::string user_agent_value_;  // the global header's user agent, else user_agent_
  std::string auth_value_;        // from the API key, the service token or the user name and password
  std::vector<URL> urls_;
  std::string username_, password_, apikey_, servicetoken_;
  Header header_;
  std::vector<int> retry_on_status_;
  bool disable_retry_ = false;
  int max_retries_ = 0;
  RetryOnErrorFunc retry_on_error_;
  RetryBackoffFunc retry_backoff_;
  [[maybe_unused]] std::chrono::nanoseconds discover_nodes_interval_{
      0};  // the timer set up in New uses the config's copy
  bool compress_request_body_ = false;
  int compress_request_body_level_ = 0;
  std::shared_ptr<GzipCompressor> gzip_compressor_;
  std::shared_ptr<Instrumentation> instrumentation_;
  std::unique_ptr<MetricsState> metrics_;
  std::shared_ptr<RoundTripper> transport_;
  std::shared_ptr<Logger> logger_;
  std::shared_ptr<Selector> selector_;
  std::shared_ptr<ConnectionPool> pool_;
  ConnectionPoolFunc pool_func_;
  std::shared_ptr<Timers> timers_;
};

common::Result<std::shared_ptr<Client>> New(Config cfg);

}  // namespace quenmartransport
