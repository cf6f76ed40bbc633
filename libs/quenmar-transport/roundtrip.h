#pragma once
// One HTTP exchange per call, on libcurl. `HTTPTransport` is the standard transport kind: the client
// may change its TLS settings (certificate authorities, client certificate, verification, pinning).
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "libs/common/result.h"
#include "libs/quenmar-transport/http.h"
#include "libs/quenmar-transport/proxy.h"

namespace quenmartransport {

class RoundTripper {
 public:
  virtual ~RoundTripper() = default;
  // Performs exactly one exchange: no redirects, no retries (only a GET, HEAD, OPTIONS or TRACE goes
  // once more when a reused connection closes before any answer). An HTTP error status is a response.
  virtual common::Result<Response> RoundTrip(Request& req) = 0;
  // Name of the concrete type, for messages.
  virtual std::string TypeName() const = 0;
};

// A client certificate with its private key, both PEM.
struct Certificate {
  std::string CertificatePEM;
  std::string PrivateKeyPEM;
};

// Checks that both parse and that the key belongs to the certificate.
common::Result<Certificate> X509KeyPair(std::string_view cert_pem, std::string_view key_pem);
// Reads both files, then as X509KeyPair.
common::Result<Certificate> LoadX509KeyPair(const std::string& cert_file, const std::string& key_file);

// Normalises a PEM text to its certificates only; fails when it holds none.
common::Result<std::string> ParseCertificatesPEM(std::string_view pem, int* count = nullptr);

struct TLSConfig {
  // PEM of the only certificate authorities to trust; absent means the system's.
  std::optional<std::string> RootCAs;
  std::optional<Certificate> ClientCertificate;
  bool InsecureSkipVerify = false;
};

// The kind of the error of a request refused before anything is sent because a header name or value
// holds a control character: sending it again, or to another node, fails the same way.
inline constexpr const char* kInvalidHeaderKind = "invalid_header";

// Answers whose (decompressed) body would exceed this are refused with an error naming the limit.
inline constexpr size_t kMaxResponseBodyBytes = size_t{256} << 20;

// The idle handles a transport keeps unless told otherwise.
inline constexpr size_t kDefaultMaxIdleHandles = 64;

class HTTPTransport : public RoundTripper {
 public:
  HTTPTransport();
  ~HTTPTransport() override;

  // A transport with the same settings and a connection pool of its own.
  std::shared_ptr<HTTPTransport> Clone() const;

  common::Result<Response> RoundTrip(Request& req) override;
  std::string TypeName() const override { return "*quenmartransport.HTTPTransport"; }

  // Settings: change them only before the first exchange.
  std::optional<TLSConfig> TLS;
  // Hexadecimal SHA-256 of a certificate to pin; non-empty replaces the TLS checks of every TLS
  // connection (see the fingerprint check in roundtrip.cpp).
  std::string CertificateFingerprint;
  std::chrono::milliseconds ConnectTimeout{30000};
  std::chrono::seconds IdleConnTimeout{90};
  // Idle easy handles (each with its own keep-alive connections) kept for reuse. Only what stays
  // idle is bounded: every exchange in flight has a handle of its own.
  size_t MaxIdleHandles = kDefaultMaxIdleHandles;
  // Largest response body accepted, counted after decompression.
  size_t MaxResponseBodyBytes = kMaxResponseBodyBytes;
  // Keeps the cookies servers set (in memory, by domain and path) and sends them back on every handle.
  bool CookieJar = false;
  // Which requests go through which proxy; null is the process environment's (EnvironmentProxy()).
  // An https:// proxy is verified as the servers are: the same authorities, switch and pin.
  std::shared_ptr<const ProxyConfig> Proxies;

  // Counts of handles made so far (for tests and benchmarks).
  size_t HandlesCreated() const;

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

// The transport that a client gets when its configuration brings none: a fresh HTTPTransport.
std::shared_ptr<HTTPTransport> DefaultTransport();

// Bytes of a hexadecimal fingerprint: pairs of digits up to the first non-digit or unpaired one.
std::string DecodeFingerprint(std::string_view hex);

}  // namespace quenmartransport
