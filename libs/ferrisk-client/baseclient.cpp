/*
 * Turns a configuration into a transport with a client root over it, and prepares and checks what
 * is sent through that root. NewTransport settles the node addresses and credentials; NewRoot adds
 * the header settings and lets a callback choose the concrete root type. Perform then sets headers
 * on the request, passes it to the transport and, on a 2xx answer, runs the product check. The
 * first success of that check is remembered for the life of the root, under a mutex shared by
 * concurrent calls.
 */
#include "libs/ferrisk-client/baseclient.h"

#include <cstdlib>
#include <mutex>
#include <regex>
#include <thread>

#include "libs/common/strings.h"

namespace ferriskclient {

namespace qt = quenmartransport;
namespace {

// The runtime the client runs on: the compiler that built it.
std::string RuntimeName() {
#if defined(__clang__)
  return "clang";
#else
  return "gcc";
#endif
}

// Name and version run together, as in "gcc13.2.0"; RuntimeVersion takes the name off again.
std::string RuntimeVersionText() {
#if defined(__clang__)
  return RuntimeName() + std::to_string(__clang_major__) + "." + std::to_string(__clang_minor__) + "." +
         std::to_string(__clang_patchlevel__);
#else
  return RuntimeName() + std::to_string(__GNUC__) + "." + std::to_string(__GNUC_MINOR__) + "." +
         std::to_string(__GNUC_PATCHLEVEL__);
#endif
}

const std::regex& RuntimeVersionPattern() {
  // Compiled once and never deleted, so it stays usable even while other static objects are being
  // destroyed.
  static const std::regex* re = new std::regex(RuntimeName() + "(\\d+\\.\\d+\\..+)");
  return *re;
}
const std::regex& VersionStripPattern() {
  static const std::regex* re = new std::regex("([0-9.]+)(.*)");
  return *re;
}

// "gcc13.2.0" gives "13.2.0". The pattern wants two dots with something after the second; text
// that does not match is returned whole.
std::string RuntimeVersion() {
  std::string text = RuntimeVersionText();
  std::smatch m;
  if (std::regex_search(text, m, RuntimeVersionPattern())) return m[1].str();
  return text;
}

const char* Arch() {
#if defined(__aarch64__)
  return "arm64";
#elif defined(__x86_64__)
  return "amd64";
#else
  return "unknown";
#endif
}

// Standard Base64 with padding; errors name the first offending byte.
common::Result<std::string> DecodeBase64(const std::string& in) {
  auto val = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  auto illegal = [](size_t at) { return common::Error("illegal base64 data at input byte " + std::to_string(at)); };
  std::string out;
  size_t i = 0;
  while (i < in.size()) {
    // Each round reads four symbols of 6 bits into q and writes three bytes. n counts the symbols
    // read before padding or the end of the input.
    int q[4];
    size_t n = 0;
    size_t group_start = i;
    for (; n < 4; ++n) {
      if (i + n >= in.size()) {
        if (n == 0) break;
        // The input ended inside a group, so the error names its length: "QUI" fails at byte 3.
        return illegal(in.size());
      }
      char c = in[i + n];
      if (c == '=') break;
      int v = val(c);
      if (v < 0) return illegal(i + n);
      q[n] = v;
    }
    if (n < 4) {
      // Padding: "xx==" or "xxx=" and nothing after.
      if (n < 2) return illegal(group_start + n);
      size_t pads = 4 - n;
      for (size_t k = 0; k < pads; ++k) {
        // Padding must fill the group: "QQ=" has two symbols and needs two pads, so it fails at
        // byte 3.
        if (i + n + k >= in.size() || in[i + n + k] != '=') return illegal(i + n + k);
      }
      // A padded group must be the last one: "QQ==QQ==" fails at byte 4.
      if (i + 4 != in.size()) return illegal(i + 4);
      // Two symbols carry one byte and three carry two: "QUI=" has the values 16, 20 and 8, which
      // give 65 and 66, "AB".
      out.push_back(static_cast<char>((q[0] << 2) | (q[1] >> 4)));
      if (n == 3) out.push_back(static_cast<char>(((q[1] & 15) << 4) | (q[2] >> 2)));
      return out;
    }
    out.push_back(static_cast<char>((q[0] << 2) | (q[1] >> 4)));
    out.push_back(static_cast<char>(((q[1] & 15) << 4) | (q[2] >> 2)));
    out.push_back(static_cast<char>(((q[2] & 3) << 6) | q[3]));
    i += 4;
  }
  return out;
}

}  // namespace

namespace detail {

// Reduces a version to digits and dots, with "p" marking anything cut off after them: "8.17.1"
// stays as it is and "8.18.0-rc1" becomes "8.18.0p". A text with "devel" in it, or without any
// digit or dot, becomes "0.0p".
std::string BuildStrippedVersion(const std::string& version) {
  std::smatch m;
  if (version.find("devel") != std::string::npos || !std::regex_search(version, m, VersionStripPattern())) {
    return "0.0p";
  }
  if (!m[2].str().empty()) return m[1].str() + "p";
  return m[1].str();
}

const std::string& DefaultUserAgent() {
  static const std::string* ua = new std::string("cpp-ferrisk/" + std::string(kVersion) + " (linux " + Arch() + "; " +
                                                 RuntimeName() + " " + RuntimeVersion() + ")");
  return *ua;
}

std::string InitMetaHeader(const qt::Interface&) {
  std::string rt = BuildStrippedVersion(RuntimeVersion());
  return "fk=" + BuildStrippedVersion(kVersion) + ",cpp=" + rt + ",t=" + BuildStrippedVersion(qt::kVersion) +
         ",hc=" + rt;
}

// An unset or empty variable gives an empty list, which NewTransport later replaces with the local
// default.
std::vector<std::string> AddrsFromEnvironment() {
  std::vector<std::string> out;
  const char* env = std::getenv("FERRISK_URL");
  if (!env || !*env) return out;
  for (auto& piece : common::Split(env, ',')) out.push_back(common::TrimSpace(piece));
  return out;
}

common::Result<std::vector<qt::URL>> AddrsToURLs(const std::vector<std::string>& addrs) {
  std::vector<qt::URL> out;
  for (std::string a : addrs) {
    while (!a.empty() && a.back() == '/') a.pop_back();
    auto u = qt::URL::Parse(a);
    if (!u.ok()) return common::Error("cannot parse url: " + u.error().message(), u.error());
    out.push_back(u.value());
  }
  return out;
}

common::Result<std::string> AddrFromCloudID(const std::string& input) {
  auto parts = common::Split(input, ':');
  if (parts.size() != 2) return common::Error("unexpected format: " + common::Quote(input));
  auto data = DecodeBase64(parts[1]);
  if (!data.ok()) return data.error();
  auto pieces = common::Split(data.value(), '$');
  if (pieces.size() < 2) {
    std::string list = "[";
    for (size_t i = 0; i < pieces.size(); ++i) list += (i ? " " : "") + pieces[i];
    return common::Error("invalid encoded value: " + list + "]");
  }
  return "https://" + pieces[1] + "." + pieces[0];
}

common::Result<std::shared_ptr<BaseClient>> NewRoot(const Config& cfg, const MakeRoot& make) {
  auto tp = NewTransport(cfg);
  if (!tp.ok()) return tp.error();
  bool compat = false;
  // The variable can only switch compatibility on, since it is OR-ed with the setting below; a
  // value that is not a boolean counts as false.
  if (const char* env = std::getenv("QUENMAR_CLIENT_APIVERSIONING")) compat = common::ParseBool(env).value_or(false);
  auto root =
      make(tp.value(), InitMetaHeader(*tp.value()), cfg.EnableCompatibilityMode || compat, cfg.DisableMetaHeader);
  if (cfg.DiscoverNodesOnStart) {
    // The thread holds its own shared_ptr, so the root lives until discovery ends even if the
    // caller drops it. Nothing waits for the thread, and a failed discovery is not reported.
    std::thread([root] { (void)root->DiscoverNodes(); }).detach();
  }
  return root;
}

}  // namespace detail

common::Result<std::shared_ptr<qt::Client>> NewTransport(const Config& cfg) {
  using namespace detail;
  std::vector<std::string> addrs;
  // The environment is read only when the configuration names neither addresses nor a cloud
  // identifier, so explicit settings are never mixed with it.
  if (cfg.Addresses.empty() && cfg.CloudID.empty()) {
    addrs = AddrsFromEnvironment();
  } else if (!cfg.Addresses.empty() && !cfg.CloudID.empty()) {
    return common::Error("cannot create client: both Addresses and CloudID are set");
  } else if (!cfg.CloudID.empty()) {
    auto a = AddrFromCloudID(cfg.CloudID);
    if (!a.ok()) return common::Error("cannot create client: cannot parse CloudID: " + a.error().message(), a.error());
    addrs.push_back(a.value());
  } else {
    addrs = cfg.Addresses;
  }
  auto urls = AddrsToURLs(addrs);
  if (!urls.ok()) return common::Error("cannot create client: " + urls.error().message(), urls.error());
  if (urls->empty()) {
    qt::URL local;
    local.scheme = "http";
    local.host = "localhost:9200";
    urls->push_back(local);
  }
  qt::Config tc;
  // Copies just the Settings part of cfg; the client's own fields, such as CloudID, do not reach
  // the transport.
  static_cast<qt::Settings&>(tc) = cfg;
  // Credentials in the first address win over the configured ones.
  if (urls->front().has_user) {
    tc.Username = urls->front().username;
    tc.Password = urls->front().password;
  }
  tc.UserAgent = DefaultUserAgent();
  // Moves the list away, so the credentials of the first address have to be read before this.
  tc.URLs = std::move(urls.value());
  auto client = qt::New(std::move(tc));
  if (!client.ok()) return common::Error("error creating transport: " + client.error().message(), client.error());
  return client.value();
}

common::Result<std::shared_ptr<BaseClient>> NewBaseClient(Config cfg) {
  return detail::NewRoot(cfg, [](std::shared_ptr<qt::Interface> tp, std::string meta, bool compat, bool no_meta) {
    return std::make_shared<BaseClient>(std::move(tp), std::move(meta), compat, no_meta);
  });
}

BaseClient::BaseClient(std::shared_ptr<qt::Interface> transport, std::string meta_header, bool compatibility_header,
                       bool disable_meta_header)
    : Transport(std::move(transport)),
      meta_header_(std::move(meta_header)),
      compatibility_header_(compatibility_header),
      disable_meta_header_(disable_meta_header) {}

common::Result<qt::Response> BaseClient::Perform(qt::Request& req) {
  if (compatibility_header_) {
    // Content-Type describes a body, so a request without one gets only the Accept header.
    if (req.body) req.header.Set("Content-Type", kCompatibilityMediaType);
    req.header.Set("Accept", kCompatibilityMediaType);
  }
  if (disable_meta_header_) {
    req.header.Del(kMetaHeaderName);
  } else if (std::string existing = req.header.Get(kMetaHeaderName); !existing.empty()) {
    // A value the caller already set is kept behind the client's own, separated by a comma.
    req.header.Set(kMetaHeaderName, meta_header_ + "," + existing);
  } else {
    req.header.Add(kMetaHeaderName, meta_header_);
  }
  auto res = Transport->Perform(req);
  if (!res.ok()) return res.error();
  // Other statuses go back to the caller unchecked. If the check fails, the caller gets its error
  // in place of the answer.
  if (res->status_code >= 200 && res->status_code <= 299) {
    const qt::Header& h = res->header;
    auto st = DoProductCheck([&h] { return GenuineCheckHeader(h); });
    if (!st.ok()) return st.error();
  }
  return res;
}

std::shared_ptr<qt::Instrumentation> BaseClient::InstrumentationEnabled() const {
  // The transport is held by its plain interface, so optional abilities are found by a cast; here
  // a missing one means null, while Metrics and DiscoverNodes return an error.
  if (auto* i = dynamic_cast<qt::Instrumented*>(Transport.get())) return i->InstrumentationEnabled();
  return nullptr;
}

common::Result<qt::Metrics> BaseClient::Metrics() {
  if (auto* m = dynamic_cast<qt::Measurable*>(Transport.get())) return m->Metrics();
  return common::Error("transport is missing method Metrics()");
}

common::Status BaseClient::DiscoverNodes() {
  if (auto* d = dynamic_cast<qt::Discoverable*>(Transport.get())) return d->DiscoverNodes();
  return common::Error("transport is missing method DiscoverNodes()");
}

// After the first success, calls need only the shared lock and `check` is not run again. A failure
// is not stored, so the next call checks anew. `check` runs under the exclusive lock and must not
// call back into this method.
common::Status BaseClient::DoProductCheck(const std::function<common::Status()>& check) {
  {
    std::shared_lock<std::shared_mutex> lock(product_check_mu_);
    if (product_check_success_) return common::Status::Ok();
  }
  std::unique_lock<std::shared_mutex> lock(product_check_mu_);
  // Another thread may have passed the check between the release of the shared lock and this one,
  // so the flag is read again.
  if (product_check_success_) return common::Status::Ok();
  auto st = check();
  if (!st.ok()) return st;
  product_check_success_ = true;
  return common::Status::Ok();
}

common::Status GenuineCheckHeader(const qt::Header& header) {
  if (header.Get(kProductHeaderName) != kProductName) return common::Error(kProductCheckError);
  return common::Status::Ok();
}

}  // namespace ferriskclient
