#pragma once
// The proxy of each request, decided from the environment as Terraform's own HTTP clients decide it:
// HTTP_PROXY or http_proxy for http:// addresses, HTTPS_PROXY or https_proxy for https:// ones,
// NO_PROXY or no_proxy for what goes direct, and never a proxy for localhost or a loopback address.
// ALL_PROXY is not read. The round tripper hands the decision to libcurl, whose own reading of the
// environment differs (it ignores HTTP_PROXY, proxies localhost and obeys ALL_PROXY).
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quenmartransport {

// A proxy as libcurl takes it. `url` is scheme://host:port without user-info, the port always given
// (libcurl's default would be 1080 for every scheme); socks5 reads as socks5h, so names resolve on the
// proxy. The credentials are decoded and go as proxy authentication, never into a message.
struct Proxy {
  std::string url;
  std::string username;
  std::string password;
  bool has_credentials = false;

  bool operator==(const Proxy&) const = default;
};

// What the variables say, parsed once.
class ProxyConfig {
 public:
  // Each value is the first non-empty one of its pair (capital name first).
  struct Values {
    std::string http_proxy;
    std::string https_proxy;
    std::string no_proxy;
  };

  ProxyConfig() = default;
  explicit ProxyConfig(const Values& values);
  // Reads the variables through `getenv`-like lookup (null or "" when unset).
  static ProxyConfig FromLookup(const std::function<const char*(const char*)>& lookup);

  // The proxy for a request to `scheme`://`host` (host as in a URL: name, IPv4 or bracketed IPv6,
  // with an optional port); none for a direct connection.
  std::optional<Proxy> For(std::string_view scheme, std::string_view host) const;

  // A proxy value as the variables hold it; none when it cannot be read as one.
  static std::optional<Proxy> ParseProxy(std::string_view value);

 private:
  struct IP {
    std::array<unsigned char, 16> bytes{};
    bool v4 = false;  // IPv4, or IPv6 holding a mapped IPv4 (then in the first 4 bytes)
  };
  static std::optional<IP> ParseIP(std::string_view text);
  bool Direct(const std::string& host, const std::string& port) const;

  struct CIDR {
    IP net;
    int bits = 0;
  };
  struct IPEntry {
    IP ip;
    std::string port;
  };
  struct DomainEntry {
    std::string suffix;  // with its leading dot
    bool matches_itself = false;
    std::string port;
  };

  std::optional<Proxy> http_;
  std::optional<Proxy> https_;
  bool direct_all_ = false;
  std::vector<CIDR> cidrs_;
  std::vector<IPEntry> ips_;
  std::vector<DomainEntry> domains_;
};

// The process environment's, read at the first call (thread-safe) and kept for the process's life.
const std::shared_ptr<const ProxyConfig>& EnvironmentProxy();

}  // namespace quenmartransport
