/*
 * Turns the proxy variables into a parsed rule set and answers, for each request, which proxy to
 * use or none. Parsing happens once, in the constructor: the two proxy values become ready-made
 * Proxy records, and the exclusion list is sorted into address ranges, single addresses and domain
 * suffixes. A lookup picks the record by scheme, normalises host and port, then tests them against
 * those lists. Both sides are lower-cased and all addresses pass through the same parser, so plain
 * comparisons suffice. Lookups are const and change nothing.
 */
#include "libs/quenmar-transport/proxy.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "libs/quenmar-transport/http.h"

namespace quenmartransport {
namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  // The lambda takes unsigned char because std::tolower is undefined for negative char values.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::string_view TrimSpace(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

const char* DefaultPort(std::string_view scheme) {
  if (scheme == "https") return "443";
  if (scheme == "socks5") return "1080";
  return "80";
}

// "host", "host:port", "[v6]", "[v6]:port"; a bare IPv6 (more than one colon) is all host.
void SplitHostPort(std::string_view text, std::string* host, std::string* port) {
  host->clear();
  port->clear();
  if (!text.empty() && text.front() == '[') {
    const size_t close = text.find(']');
    if (close == std::string_view::npos) {
      // Without a closing bracket the whole text stays the host, bracket included, and the port
      // stays empty.
      host->assign(text);
      return;
    }
    host->assign(text.substr(1, close - 1));
    std::string_view rest = text.substr(close + 1);
    if (!rest.empty() && rest.front() == ':') port->assign(rest.substr(1));
    return;
  }
  const size_t colon = text.find(':');
  if (colon != std::string_view::npos && text.find(':', colon + 1) == std::string_view::npos) {
    host->assign(text.substr(0, colon));
    port->assign(text.substr(colon + 1));
    return;
  }
  host->assign(text);
}

}  // namespace

std::optional<ProxyConfig::IP> ProxyConfig::ParseIP(std::string_view text) {
  const std::string s(text);
  IP ip;
  // IPv4 fills only the first 4 bytes; the rest keep their zeros, which lets Direct compare whole
  // arrays.
  if (inet_pton(AF_INET, s.c_str(), ip.bytes.data()) == 1) {
    ip.v4 = true;
    return ip;
  }
  if (inet_pton(AF_INET6, s.c_str(), ip.bytes.data()) != 1) return std::nullopt;
  static constexpr unsigned char kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
  if (std::memcmp(ip.bytes.data(), kMapped, 12) == 0) {
    std::memmove(ip.bytes.data(), ip.bytes.data() + 12, 4);
    std::fill(ip.bytes.begin() + 4, ip.bytes.end(), 0);
    ip.v4 = true;
  }
  return ip;
}

std::optional<Proxy> ProxyConfig::ParseProxy(std::string_view value) {
  if (value.empty()) return std::nullopt;
  auto taken = [](const common::Result<URL>& u) {
    return u.ok() && (u.value().scheme == "http" || u.value().scheme == "https" || u.value().scheme == "socks5");
  };
  // Parse errors quote the value, credentials and all: they are dropped, never passed on.
  common::Result<URL> u = URL::Parse(value);
  // A value that does not parse with one of the three schemes gets a second try as an http
  // address, which is how a bare host:port is read.
  if (!taken(u)) u = URL::Parse("http://" + std::string(value));
  if (!taken(u)) return std::nullopt;
  const URL& url = u.value();
  const std::string host = url.Hostname();
  if (host.empty()) return std::nullopt;
  std::string port = url.Port();
  if (port.empty()) port = DefaultPort(url.scheme);
  Proxy p;
  p.url = (url.scheme == "socks5" ? std::string("socks5h") : url.scheme) + "://" +
          (host.find(':') != std::string::npos ? "[" + host + "]" : host) + ":" + port;
  if (url.has_user) {
    p.has_credentials = true;
    p.username = url.username;
    p.password = url.password;
  }
  return p;
}

ProxyConfig::ProxyConfig(const Values& values)
    : http_(ParseProxy(values.http_proxy)), https_(ParseProxy(values.https_proxy)) {
  std::string_view list = values.no_proxy;
  while (!list.empty()) {
    const size_t comma = list.find(',');
    // With no comma left, the npos length takes the whole remainder, and the next line then
    // empties the list to end the loop.
    const std::string entry = Lower(TrimSpace(list.substr(0, comma)));
    list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    if (entry.empty()) continue;
    if (entry == "*") {
      direct_all_ = true;
      continue;
    }
    if (const size_t slash = entry.find('/'); slash != std::string::npos) {
      auto ip = ParseIP(entry.substr(0, slash));
      const std::string bits_text = entry.substr(slash + 1);
      // A malformed range is dropped, not kept as a domain. The limit of three digits also keeps
      // atoi within int.
      if (!ip || bits_text.empty() || bits_text.size() > 3 ||
          !std::all_of(bits_text.begin(), bits_text.end(), [](unsigned char c) { return std::isdigit(c); })) {
        continue;
      }
      int bits = std::atoi(bits_text.c_str());
      const bool v6_text = entry.substr(0, slash).find(':') != std::string::npos;
      if (v6_text && ip->v4) bits -= 96;  // a mapped IPv4 range written as IPv6
      if (bits < 0 || bits > (ip->v4 ? 32 : 128)) continue;
      cidrs_.push_back({*ip, bits});
      continue;
    }
    std::string host, port;
    SplitHostPort(entry, &host, &port);
    if (host.empty()) continue;
    if (auto ip = ParseIP(host)) {
      ips_.push_back({*ip, port});
      continue;
    }
    // "*.example.com" becomes ".example.com", which covers subdomains only; "example.com" covers
    // itself as well. Both store the suffix ".example.com" and differ in matches_itself.
    if (host.rfind("*.", 0) == 0) host.erase(0, 1);
    DomainEntry d;
    d.matches_itself = host.front() != '.';
    d.suffix = d.matches_itself ? "." + host : host;
    d.port = port;
    // A lone dot, left by "*." or ".", names no domain and is skipped.
    if (d.suffix.size() > 1) domains_.push_back(std::move(d));
  }
}

ProxyConfig ProxyConfig::FromLookup(const std::function<const char*(const char*)>& lookup) {
  auto first = [&](const char* capital, const char* small) {
    const char* v = lookup(capital);
    // A variable that is set but empty counts as unset, so the small name still gets its turn.
    if (!v || !*v) v = lookup(small);
    return std::string(v ? v : "");
  };
  Values values;
  values.http_proxy = first("HTTP_PROXY", "http_proxy");
  values.https_proxy = first("HTTPS_PROXY", "https_proxy");
  values.no_proxy = first("NO_PROXY", "no_proxy");
  return ProxyConfig(values);
}

// Expects what For prepares: a lower-case host without brackets and a port that is filled in.
bool ProxyConfig::Direct(const std::string& host, const std::string& port) const {
  if (host == "localhost") return true;
  const auto ip = ParseIP(host);
  if (ip) {
    static constexpr unsigned char kV6Loopback[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    if (ip->v4 ? ip->bytes[0] == 127 : std::memcmp(ip->bytes.data(), kV6Loopback, 16) == 0) return true;
  }
  if (direct_all_) return true;
  if (ip) {
    for (const CIDR& c : cidrs_) {
      // Families never mix: the first 4 bytes of an IPv6 address would otherwise be compared with
      // an IPv4 network.
      if (c.net.v4 != ip->v4) continue;
      int left = c.bits;
      bool inside = true;
      for (size_t i = 0; left > 0 && inside; ++i, left -= 8) {
        // For a /20 the masks are 0xff, 0xff, then 0xf0 with 4 bits left. A /0 skips the loop and
        // matches its whole family.
        const unsigned mask = left >= 8 ? 0xffu : (0xffu << (8 - left)) & 0xffu;
        inside = (ip->bytes[i] & mask) == (c.net.bytes[i] & mask);
      }
      if (inside) return true;
    }
    for (const IPEntry& e : ips_) {
      if (e.ip.v4 == ip->v4 && e.ip.bytes == ip->bytes && (e.port.empty() || e.port == port)) return true;
    }
    return false;
  }
  for (const DomainEntry& d : domains_) {
    // The suffix keeps its dot, so "badexample.com" does not match ".example.com"; the strict size
    // test demands something before the dot.
    const bool under =
        host.size() > d.suffix.size() && host.compare(host.size() - d.suffix.size(), d.suffix.size(), d.suffix) == 0;
    const bool itself = d.matches_itself && host == std::string_view(d.suffix).substr(1);
    if ((under || itself) && (d.port.empty() || d.port == port)) return true;
  }
  return false;
}

std::optional<Proxy> ProxyConfig::For(std::string_view scheme, std::string_view host) const {
  const std::optional<Proxy>* proxy = scheme == "http" ? &http_ : scheme == "https" ? &https_ : nullptr;
  if (!proxy || !*proxy) return std::nullopt;
  std::string name, port;
  SplitHostPort(host, &name, &port);
  name = Lower(name);
  // An exclusion entry with a port, such as example.com:443, thus also matches an https address
  // that names no port.
  if (port.empty()) port = DefaultPort(scheme);
  if (Direct(name, port)) return std::nullopt;
  return *proxy;
}

const std::shared_ptr<const ProxyConfig>& EnvironmentProxy() {
  static const std::shared_ptr<const ProxyConfig> config =
      std::make_shared<const ProxyConfig>(ProxyConfig::FromLookup([](const char* name) { return std::getenv(name); }));
  return config;
}

}  // namespace quenmartransport
