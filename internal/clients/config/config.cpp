#include "internal/clients/config/config.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "internal/utils/debug_logging.h"
#include "libs/common/strings.h"
#include "libs/quenmar-transport/roundtrip.h"

namespace clients::config {

namespace types = framework::types;
namespace {

namespace qt = quenmartransport;
namespace fwdiag = framework::diag;
using sdk::schema::Dyn;

// ------------------------------------------------------------------------------- environment

std::optional<std::string> Lookup(const char* name) {
  const char* v = std::getenv(name);
  if (v == nullptr) return std::nullopt;
  return std::string(v);
}

// Present, even with the empty value.
void OverrideIfPresent(const char* name, std::string* target) {
  if (auto v = Lookup(name)) *target = *v;
}

void OverrideIfNonEmpty(const char* name, std::string* target) {
  if (auto v = Lookup(name); v && !v->empty()) *target = *v;
}

std::optional<bool> LookupBool(const char* name) {
  auto v = Lookup(name);
  if (!v) return std::nullopt;
  return common::ParseBool(*v);
}

// ------------------------------------------------------------------------------- working records

struct Failure {
  std::string summary, detail;
};

struct BaseConfig {
  std::string Username, Password, ApiKey, UserAgent;
  qt::Header Header;

  void WithEnvironmentOverrides() {
    OverrideIfPresent("FERRISK_USERNAME", &Username);
    OverrideIfPresent("FERRISK_PASSWORD", &Password);
    OverrideIfPresent("FERRISK_API_KEY", &ApiKey);
  }
};

BaseConfig NewBase(const std::string& version) {
  BaseConfig b;
  b.UserAgent = "orvalis-terraform-provider/" + version;
  b.Header.Set("User-Agent", b.UserAgent);
  return b;
}

struct FerriskConfig {
  ferriskclient::Config config;
  std::string bearerToken, fkClientAuthentication;
  std::shared_ptr<qt::HTTPTransport> transport;  // own copy, made on the first TLS change

  // The TLS settings of this connection's own transport.
  qt::TLSConfig& TLS() {
    if (!transport) {
      transport = qt::DefaultTransport();
      config.Transport = transport;
    }
    if (!transport->TLS) transport->TLS = qt::TLSConfig{};
    return *transport->TLS;
  }

  // The addresses' variable is applied with the block's addresses (FerriskAddresses).
  void WithEnvironmentOverrides() {
    if (auto b = LookupBool("FERRISK_INSECURE")) TLS().InsecureSkipVerify = *b;
    OverrideIfNonEmpty("FERRISK_BEARER_TOKEN", &bearerToken);
    OverrideIfNonEmpty("FERRISK_FK_CLIENT_AUTHENTICATION", &fkClientAuthentication);
  }

  ferriskclient::Config ToFerriskConfiguration() && {
    if (!bearerToken.empty()) config.Header.Set("Authorization", "Bearer " + bearerToken);
    if (!fkClientAuthentication.empty())
      config.Header.Set("FK-Client-Authentication", "SharedSecret " + fkClientAuthentication);
    return std::move(config);
  }
};

FerriskConfig ToFerriskConfig(const BaseConfig& base) {
  FerriskConfig f;
  f.config.Header = base.Header;
  f.config.Username = base.Username;
  f.config.Password = base.Password;
  f.config.APIKey = base.ApiKey;
  return f;
}

// The whole file, or the error text of opening or reading it.
common::Result<std::string> ReadWholeFile(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return common::Error("open " + path + ": " + std::strerror(errno));
  std::string data;
  char buf[8192];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
  bool failed = std::ferror(f) != 0;
  int err = errno;
  std::fclose(f);
  if (failed) return common::Error("read " + path + ": " + std::strerror(err));
  return data;
}

// The two front doors word this summary differently; each keeps its own.
std::optional<Failure> ReadCAFile(const std::string& path, bool sdk_style, FerriskConfig* f) {
  auto data = ReadWholeFile(path);
  if (!data.ok())
    return Failure{sdk_style ? "Unable to read CA File" : "Unable to read CA file", data.error().message()};
  f->config.CACert = std::move(*data);
  return std::nullopt;
}

std::optional<Failure> ClientCertFromFiles(const std::string& cert_file, const std::string& key_file,
                                           FerriskConfig* f) {
  if (key_file.empty())
    return Failure{"Unable to read key file", "Path to key file has not been configured or is empty"};
  auto pair = qt::LoadX509KeyPair(cert_file, key_file);
  if (!pair.ok()) return Failure{"Unable to read certificate or key file", pair.error().message()};
  f->TLS().ClientCertificate = *pair;
  return std::nullopt;
}

std::optional<Failure> ClientCertFromData(const std::string& cert, const std::string& key, FerriskConfig* f) {
  if (key.empty()) return Failure{"Unable to parse key", "Key data has not been configured or is empty"};
  auto pair = qt::X509KeyPair(cert, key);
  if (!pair.ok()) return Failure{"Unable to parse certificate or key", pair.error().message()};
  f->TLS().ClientCertificate = *pair;
  return std::nullopt;
}

void DebugSwitch(FerriskConfig* f) {
  if (utils::DebugDumpsEnabled()) {
    f->config.EnableDebugLogger = true;
    f->config.Logger = std::make_shared<utils::DebugLogger>("ferrisk");
  }
}

void PravineEnv(PravineRestConfig* c) {
  OverrideIfPresent("PRAVINE_USERNAME", &c->Username);
  OverrideIfPresent("PRAVINE_PASSWORD", &c->Password);
  OverrideIfPresent("PRAVINE_API_KEY", &c->ApiKey);
  OverrideIfPresent("PRAVINE_ENDPOINT", &c->Address);
  if (auto v = Lookup("PRAVINE_CA_CERTS")) c->CAs = common::Split(*v, ',');
  if (auto b = LookupBool("PRAVINE_INSECURE")) c->DisableVerifySSL = *b;
}

void PravineOapiEnv(PravineOapiConfig* c) {
  OverrideIfPresent("PRAVINE_USERNAME", &c->Username);
  OverrideIfPresent("PRAVINE_PASSWORD", &c->Password);
  OverrideIfPresent("PRAVINE_API_KEY", &c->APIKey);
  OverrideIfPresent("PRAVINE_ENDPOINT", &c->URL);
  if (auto v = Lookup("PRAVINE_CA_CERTS")) c->CACerts = common::Split(*v, ',');
  if (auto b = LookupBool("PRAVINE_INSECURE")) c->Insecure = *b;
}

void TavrinEnv(TavrinConfig* c) {
  OverrideIfPresent("TAVRIN_ENDPOINT", &c->URL);
  OverrideIfPresent("TAVRIN_USERNAME", &c->Username);
  OverrideIfPresent("TAVRIN_PASSWORD", &c->Password);
  OverrideIfPresent("TAVRIN_API_KEY", &c->APIKey);
  if (auto v = Lookup("TAVRIN_CA_CERTS")) c->CACerts = common::Split(*v, ',');
}

// The Pravine settings as the two Pravine configurations share them.
struct PravineSettings {
  std::string Address, Username, Password, ApiKey;
  bool Insecure = false;
  std::vector<std::string> CAs;
};

PravineRestConfig ToRest(const PravineSettings& s) {
  return PravineRestConfig{s.Address, s.Username, s.Password, s.ApiKey, s.Insecure, s.CAs};
}
PravineOapiConfig ToOapi(const PravineSettings& s) {
  return PravineOapiConfig{s.Address, s.Username, s.Password, s.ApiKey, s.Insecure, s.CAs};
}

PravineSettings PravineStart(const BaseConfig& base) {
  PravineSettings s;
  s.Username = base.Username;
  s.Password = base.Password;
  s.ApiKey = base.ApiKey;
  return s;
}

// ------------------------------------------------------------------------------- the neutral record

// What the provider's blocks say, read by either front door, before the environment. Texts are
// empty when unset. The doors differ in a few points; each is noted where the door decides it.
enum class Door { kFramework, kSdk };

struct FerriskBlock {
  std::string Username, Password, APIKey, BearerToken, FKClientAuthentication;
  std::vector<std::string> Endpoints;
  bool Insecure = false;
  std::string CAFile, CAData, CertFile, KeyFile, CertData, KeyData;
};

struct PravineBlock {
  std::string Username, Password, ApiKey;
  std::vector<std::string> Endpoints, CACerts;
  bool Insecure = false;
};

struct TavrinBlock {
  std::string Endpoint, Username, Password, APIKey;
  std::optional<bool> Insecure;  // none: keep the inherited setting
  std::vector<std::string> CACerts;
};

struct Blocks {
  Door door = Door::kFramework;
  std::optional<FerriskBlock> Ferrisk;  // none: no search-engine client
  std::optional<PravineBlock> Pravine;  // none: the Pravine variables do not apply either
  std::optional<TavrinBlock> Tavrin;
};

// ------------------------------------------------------------------------------- the builder

// Where the search-engine client connects, the first that applies:
//   1. FERRISK_ENDPOINTS when present (comma-separated, spaces trimmed; present but empty falls to 3),
//   2. the block's `endpoints`,
//   3. FERRISK_URL, then 4. http://localhost:9200: the client library's own fallbacks when it is
//      handed no address (ferriskclient::NewTransport).
std::vector<std::string> FerriskAddresses(const std::vector<std::string>& block_endpoints) {
  if (auto v = Lookup("FERRISK_ENDPOINTS")) {
    std::vector<std::string> out;
    for (const auto& a : common::Split(*v, ',')) out.push_back(common::TrimSpace(a));
    return out;
  }
  return block_endpoints;
}

std::optional<Failure> ApplyFerriskBlock(const FerriskBlock& c, Door door, FerriskConfig* f) {
  f->config.Addresses = FerriskAddresses(c.Endpoints);
  if (!c.BearerToken.empty()) f->bearerToken = c.BearerToken;
  if (!c.FKClientAuthentication.empty()) f->fkClientAuthentication = c.FKClientAuthentication;
  if (c.Insecure) f->TLS().InsecureSkipVerify = true;
  if (!c.CAFile.empty()) {
    if (auto fail = ReadCAFile(c.CAFile, door == Door::kSdk, f)) return fail;
  }
  if (!c.CAData.empty()) f->config.CACert = c.CAData;
  if (!c.CertFile.empty()) {
    if (auto fail = ClientCertFromFiles(c.CertFile, c.KeyFile, f)) return fail;
  }
  if (!c.CertData.empty()) {
    if (auto fail = ClientCertFromData(c.CertData, c.KeyData, f)) return fail;
  }
  DebugSwitch(f);
  f->WithEnvironmentOverrides();
  return std::nullopt;
}

std::pair<Client, std::optional<Failure>> Build(const Blocks& b, const std::string& version) {
  BaseConfig base = NewBase(version);
  if (b.Ferrisk) {
    base.Username = b.Ferrisk->Username;
    base.Password = b.Ferrisk->Password;
    base.ApiKey = b.Ferrisk->APIKey;
  }
  base.WithEnvironmentOverrides();

  Client out;
  if (b.Ferrisk) {
    FerriskConfig f = ToFerriskConfig(base);
    if (auto fail = ApplyFerriskBlock(*b.Ferrisk, b.door, &f)) return {Client{}, fail};
    out.Ferrisk = std::move(f).ToFerriskConfiguration();
  }

  PravineSettings s = PravineStart(base);
  if (b.Pravine) {
    const PravineBlock& c = *b.Pravine;
    if (!c.Username.empty()) s.Username = c.Username;
    if (!c.Password.empty()) s.Password = c.Password;
    if (!c.ApiKey.empty()) s.ApiKey = c.ApiKey;
    if (!c.Endpoints.empty()) s.Address = c.Endpoints[0];
    if (!c.CACerts.empty()) s.CAs = c.CACerts;
    s.Insecure = c.Insecure;
  }
  out.Pravine = ToRest(s);
  out.PravineOapi = ToOapi(s);
  if (b.Pravine) {
    PravineEnv(&out.Pravine);
    PravineOapiEnv(&out.PravineOapi);
  }

  // Tavrin starts from the Pravine client settings.
  TavrinConfig t = out.PravineOapi;
  if (b.Tavrin) {
    const TavrinBlock& c = *b.Tavrin;
    if (!c.Username.empty()) t.Username = c.Username;
    if (!c.Password.empty()) t.Password = c.Password;
    if (!c.Endpoint.empty()) t.URL = c.Endpoint;
    if (!c.APIKey.empty()) t.APIKey = c.APIKey;
    if (c.Insecure) t.Insecure = *c.Insecure;
    if (b.door == Door::kSdk) {
      // The older door adds the block's authorities to the inherited ones.
      t.CACerts.insert(t.CACerts.end(), c.CACerts.begin(), c.CACerts.end());
    } else if (!c.CACerts.empty()) {
      t.CACerts = c.CACerts;
    }
  }
  TavrinEnv(&t);
  out.Tavrin = std::move(t);
  out.UserAgent = base.UserAgent;
  return {std::move(out), std::nullopt};
}

// ------------------------------------------------------------------------------- newer style

fwdiag::Diagnostics FwFailure(const Failure& f) {
  fwdiag::Diagnostics d;
  d.AddError(f.summary, f.detail);
  return d;
}

// Strings of a list value; null and unknown give none. A list with an element not yet known (an
// address from a resource that planning has not made) counts as unknown as a whole: Terraform
// configures the provider again with every value known before anything is applied. A null element
// (a variable left at null) names nothing and is left out, as the older door does.
std::vector<std::string> FwStrings(const common::Context& ctx, const types::List& l, fwdiag::Diagnostics* d) {
  std::vector<std::string> out;
  if (l.IsNull() || l.IsUnknown()) return out;
  std::vector<types::String> elements;
  d->Append(l.ElementsAs(ctx, &elements, false));
  if (d->HasError()) return out;
  for (const auto& e : elements) {
    if (e.IsUnknown()) return {};
    if (!e.IsNull()) out.push_back(e.ValueString());
  }
  return out;
}

std::pair<Blocks, fwdiag::Diagnostics> ReadFramework(const common::Context& ctx,
                                                     const std::vector<FerriskConnection>& ferrisk,
                                                     const std::vector<PravineConnection>& pravine,
                                                     const std::vector<TavrinConnection>& tavrin) {
  Blocks b;
  b.door = Door::kFramework;
  fwdiag::Diagnostics d;
  if (!ferrisk.empty()) {
    const FerriskConnection& c = ferrisk[0];
    FerriskBlock f;
    f.Username = c.Username.ValueString();
    f.Password = c.Password.ValueString();
    f.APIKey = c.APIKey.ValueString();
    f.BearerToken = c.BearerToken.ValueString();
    // This door takes the client authentication only together with a bearer token.
    if (!f.BearerToken.empty()) f.FKClientAuthentication = c.FKClientAuthentication.ValueString();
    f.Endpoints = FwStrings(ctx, c.Endpoints, &d);
    if (d.HasError()) return {Blocks{}, d};
    f.Insecure = c.Insecure.ValueBool();
    f.CAFile = c.CAFile.ValueString();
    f.CAData = c.CAData.ValueString();
    f.CertFile = c.CertFile.ValueString();
    f.KeyFile = c.KeyFile.ValueString();
    f.CertData = c.CertData.ValueString();
    f.KeyData = c.KeyData.ValueString();
    b.Ferrisk = std::move(f);
  }
  // This door applies the Pravine variables with or without a block.
  b.Pravine = PravineBlock{};
  if (!pravine.empty()) {
    const PravineConnection& c = pravine[0];
    PravineBlock& p = *b.Pravine;
    p.Username = c.Username.ValueString();
    p.Password = c.Password.ValueString();
    p.ApiKey = c.ApiKey.ValueString();
    p.Endpoints = FwStrings(ctx, c.Endpoints, &d);
    p.CACerts = FwStrings(ctx, c.CACerts, &d);
    if (d.HasError()) return {Blocks{}, d};
    p.Insecure = c.Insecure.ValueBool();
  }
  if (!tavrin.empty()) {
    const TavrinConnection& c = tavrin[0];
    TavrinBlock t;
    t.Endpoint = c.Endpoint.ValueString();
    t.Username = c.Username.ValueString();
    t.Password = c.Password.ValueString();
    t.APIKey = c.APIKey.ValueString();
    if (!c.Insecure.IsNull() && !c.Insecure.IsUnknown()) t.Insecure = c.Insecure.ValueBool();
    t.CACerts = FwStrings(ctx, c.CACerts, &d);
    if (d.HasError()) return {Blocks{}, d};
    b.Tavrin = std::move(t);
  }
  return {std::move(b), d};
}

// ------------------------------------------------------------------------------- older style

sdk::diag::Diagnostics SdkFailure(const Failure& f) {
  sdk::diag::Diagnostics d;
  d.AddError(f.summary, f.detail);
  return d;
}

// Element 0 of a block as a map; nullopt when the key has no value. `*values` tells whether the
// element holds values.
std::optional<sdk::schema::Map> SdkBlock(const sdk::schema::ResourceData& d, const std::string& key, bool* values) {
  auto [v, ok] = d.GetOk(key);
  *values = false;
  if (!ok) return std::nullopt;
  const auto& list = v.AsList();
  if (list.empty()) return std::nullopt;
  if (list[0].kind() != Dyn::Kind::Map) return sdk::schema::Map{};
  *values = true;
  return list[0].AsMap();
}

std::string Text(const sdk::schema::Map& m, const char* name) {
  auto it = m.find(name);
  return it == m.end() ? std::string() : it->second.AsString();
}
bool Flag(const sdk::schema::Map& m, const char* name) {
  auto it = m.find(name);
  return it != m.end() && it->second.AsBool();
}
std::vector<std::string> Texts(const sdk::schema::Map& m, const char* name) {
  auto it = m.find(name);
  return it == m.end() ? std::vector<std::string>() : it->second.AsStrings();
}

// `key` names the search-engine block.
std::pair<Blocks, std::optional<Failure>> ReadSdk(const sdk::schema::ResourceData& d, const std::string& key) {
  Blocks b;
  b.door = Door::kSdk;
  bool values = false;
  if (auto block = SdkBlock(d, key, &values)) {
    FerriskBlock f;
    if (values) {
      const auto& m = *block;
      // This door takes either the API key or the username and password.
      f.APIKey = Text(m, "api_key");
      if (f.APIKey.empty()) {
        f.Username = Text(m, "username");
        f.Password = Text(m, "password");
      }
      f.BearerToken = Text(m, "bearer_token");
      f.FKClientAuthentication = Text(m, "fk_client_authentication");
      f.Endpoints = Texts(m, "endpoints");
      f.Insecure = Flag(m, "insecure");
      f.CAFile = Text(m, "ca_file");
      f.CAData = Text(m, "ca_data");
      f.CertFile = Text(m, "cert_file");
      f.KeyFile = Text(m, "key_file");
      f.CertData = Text(m, "cert_data");
      f.KeyData = Text(m, "key_data");
    }
    b.Ferrisk = std::move(f);
  }
  // This door applies the Pravine variables only with a `pravine` key.
  if (auto block = SdkBlock(d, "pravine", &values)) {
    PravineBlock p;
    if (values) {
      const auto& m = *block;
      p.Username = Text(m, "username");
      p.Password = Text(m, "password");
      p.ApiKey = Text(m, "api_key");
      p.Endpoints = Texts(m, "endpoints");
      p.CACerts = Texts(m, "ca_certs");
      p.Insecure = Flag(m, "insecure");
    }
    b.Pravine = std::move(p);
  }
  if (auto block = SdkBlock(d, "tavrin", &values)) {
    if (!values) {
      return {Blocks{}, Failure{"Unable to parse Tavrin configuration",
                                "Tavrin configuration data has not been configured correctly or is empty"}};
    }
    const auto& m = *block;
    b.Tavrin = TavrinBlock{.Endpoint = Text(m, "endpoint"),
                           .Username = Text(m, "username"),
                           .Password = Text(m, "password"),
                           .APIKey = Text(m, "api_key"),
                           .Insecure = Flag(m, "insecure"),
                           .CACerts = Texts(m, "ca_certs")};
  }
  return {std::move(b), std::nullopt};
}

}  // namespace

std::pair<Client, fwdiag::Diagnostics> NewFromFramework(const common::Context& ctx,
                                                        const std::vector<FerriskConnection>& ferrisk,
                                                        const std::vector<PravineConnection>& pravine,
                                                        const std::vector<TavrinConnection>& tavrin,
                                                        const std::string& version) {
  auto [blocks, d] = ReadFramework(ctx, ferrisk, pravine, tavrin);
  if (d.HasError()) return {Client{}, d};
  auto [client, fail] = Build(blocks, version);
  if (fail) return {Client{}, FwFailure(*fail)};
  return {std::move(client), fwdiag::Diagnostics{}};
}

std::pair<Client, sdk::diag::Diagnostics> NewFromSDK(const sdk::schema::ResourceData& d, const std::string& version,
                                                     const std::string& key) {
  auto [blocks, read_fail] = ReadSdk(d, key);
  if (read_fail) return {Client{}, SdkFailure(*read_fail)};
  auto [client, fail] = Build(blocks, version);
  if (fail) return {Client{}, SdkFailure(*fail)};
  return {std::move(client), sdk::diag::Diagnostics{}};
}

std::pair<std::optional<Client>, sdk::diag::Diagnostics> NewFromSDKResource(const sdk::schema::ResourceData& d,
                                                                            const std::string& version) {
  auto [v, ok] = d.GetOk("ferrisk_connection");
  if (!ok) return {std::nullopt, {}};
  auto [c, diags] = NewFromSDK(d, version, "ferrisk_connection");
  if (diags.HasError()) return {std::nullopt, diags};
  return {std::move(c), diags};
}

}  // namespace clients::config
