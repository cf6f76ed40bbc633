#include "internal/clients/config/config.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "internal/utils/debug_logging.h"
#include "libs/common/strings.h"
#include "libs/quenmar-transport/roundtrip.h"

namespace config {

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

  void withEnvironmentOverrides() {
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

  void withEnvironmentOverrides() {
    if (auto v = Lookup("FERRISK_ENDPOINTS")) {
      // Replaces the block's addresses; each without the spaces around it.
      config.Addresses.clear();
      for (const auto& a : common::Split(*v, ',')) config.Addresses.push_back(common::TrimSpace(a));
    }
    if (auto b = LookupBool("FERRISK_INSECURE")) TLS().InsecureSkipVerify = *b;
    OverrideIfNonEmpty("FERRISK_BEARER_TOKEN", &bearerToken);
    OverrideIfNonEmpty("FERRISK_FK_CLIENT_AUTHENTICATION", &fkClientAuthentication);
  }

  ferriskclient::Config toFerriskConfiguration() && {
    if (!bearerToken.empty()) config.Header.Set("Authorization", "Bearer " + bearerToken);
    if (!fkClientAuthentication.empty()) config.Header.Set("FK-Client-Authentication", "SharedSecret " + fkClientAuthentication);
    return std::move(config);
  }
};

FerriskConfig toFerriskConfig(const BaseConfig& base) {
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

std::optional<Failure> ReadCAFile(const std::string& path, bool sdk_style, FerriskConfig* f) {
  auto data = ReadWholeFile(path);
  if (!data.ok()) return Failure{sdk_style ? "Unable to read CA File" : "Unable to read CA file", data.error().message()};
  f->config.CACert = std::move(*data);
  return std::nullopt;
}

std::optional<Failure> ClientCertFromFiles(const std::string& cert_file, const std::string& key_file, FerriskConfig* f) {
  if (key_file.empty()) return Failure{"Unable to read key file", "Path to key file has not been configured or is empty"};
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

// ------------------------------------------------------------------------------- newer style

fwdiag::Diagnostics FwFailure(const Failure& f) {
  fwdiag::Diagnostics d;
  d.AddError(f.summary, f.detail);
  return d;
}

// Strings of a list value; null and unknown give none.
std::vector<std::string> FwStrings(const common::Context& ctx, const types::List& l, fwdiag::Diagnostics* d) {
  std::vector<std::string> out;
  if (l.IsNull() || l.IsUnknown()) return out;
  d->Append(l.ElementsAs(ctx, &out, false));
  return out;
}

BaseConfig newBaseConfigFromFramework(const std::vector<FerriskConnection>& ferrisk, const std::string& version) {
  BaseConfig b = NewBase(version);
  if (!ferrisk.empty()) {
    b.Username = ferrisk[0].Username.ValueString();
    b.Password = ferrisk[0].Password.ValueString();
    b.ApiKey = ferrisk[0].APIKey.ValueString();
  }
  b.withEnvironmentOverrides();
  return b;
}

std::pair<std::optional<FerriskConfig>, fwdiag::Diagnostics> newFerriskConfigFromFramework(
    const common::Context& ctx, const BaseConfig& base, const std::vector<FerriskConnection>& ferrisk) {
  if (ferrisk.empty()) return {std::nullopt, {}};
  FerriskConfig f = toFerriskConfig(base);
  const FerriskConnection& c = ferrisk[0];
  fwdiag::Diagnostics d;
  auto endpoints = FwStrings(ctx, c.Endpoints, &d);
  if (d.HasError()) return {std::nullopt, d};
  if (!endpoints.empty()) f.config.Addresses = endpoints;
  if (!c.BearerToken.ValueString().empty()) {
    f.bearerToken = c.BearerToken.ValueString();
    if (!c.FKClientAuthentication.ValueString().empty()) f.fkClientAuthentication = c.FKClientAuthentication.ValueString();
  }
  if (c.Insecure.ValueBool()) f.TLS().InsecureSkipVerify = true;
  if (!c.CAFile.ValueString().empty()) {
    if (auto fail = ReadCAFile(c.CAFile.ValueString(), false, &f)) return {std::nullopt, FwFailure(*fail)};
  }
  if (!c.CAData.ValueString().empty()) f.config.CACert = c.CAData.ValueString();
  if (!c.CertFile.ValueString().empty()) {
    if (auto fail = ClientCertFromFiles(c.CertFile.ValueString(), c.KeyFile.ValueString(), &f)) {
      return {std::nullopt, FwFailure(*fail)};
    }
  }
  if (!c.CertData.ValueString().empty()) {
    if (auto fail = ClientCertFromData(c.CertData.ValueString(), c.KeyData.ValueString(), &f)) {
      return {std::nullopt, FwFailure(*fail)};
    }
  }
  DebugSwitch(&f);
  f.withEnvironmentOverrides();
  return {std::move(f), d};
}

std::pair<PravineSettings, fwdiag::Diagnostics> PravineFromFramework(const common::Context& ctx, const BaseConfig& base,
                                                                     const std::vector<PravineConnection>& pravine) {
  PravineSettings s = PravineStart(base);
  fwdiag::Diagnostics d;
  if (!pravine.empty()) {
    const PravineConnection& c = pravine[0];
    if (!c.Username.ValueString().empty()) s.Username = c.Username.ValueString();
    if (!c.Password.ValueString().empty()) s.Password = c.Password.ValueString();
    if (!c.ApiKey.ValueString().empty()) s.ApiKey = c.ApiKey.ValueString();
    auto endpoints = FwStrings(ctx, c.Endpoints, &d);
    auto cas = FwStrings(ctx, c.CACerts, &d);
    if (d.HasError()) return {PravineSettings{}, d};
    if (!endpoints.empty()) s.Address = endpoints[0];
    if (!cas.empty()) s.CAs = cas;
    s.Insecure = c.Insecure.ValueBool();
  }
  return {s, d};
}

std::pair<TavrinConfig, fwdiag::Diagnostics> newTavrinConfigFromFramework(const common::Context& ctx,
                                                                        const PravineOapiConfig& inherited,
                                                                        const std::vector<TavrinConnection>& tavrin) {
  TavrinConfig t = inherited;
  fwdiag::Diagnostics d;
  if (!tavrin.empty()) {
    const TavrinConnection& c = tavrin[0];
    if (!c.Username.ValueString().empty()) t.Username = c.Username.ValueString();
    if (!c.Password.ValueString().empty()) t.Password = c.Password.ValueString();
    if (!c.Endpoint.ValueString().empty()) t.URL = c.Endpoint.ValueString();
    if (!c.APIKey.ValueString().empty()) t.APIKey = c.APIKey.ValueString();
    if (!c.Insecure.IsNull() && !c.Insecure.IsUnknown()) t.Insecure = c.Insecure.ValueBool();
    auto cas = FwStrings(ctx, c.CACerts, &d);
    if (d.HasError()) return {TavrinConfig{}, d};
    if (!cas.empty()) t.CACerts = cas;
  }
  TavrinEnv(&t);
  return {t, d};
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

BaseConfig newBaseConfigFromSDK(const sdk::schema::ResourceData& d, const std::string& version, const std::string& key) {
  BaseConfig b = NewBase(version);
  bool values = false;
  auto block = SdkBlock(d, key, &values);
  if (block && values) {
    std::string api_key = Text(*block, "api_key");
    if (!api_key.empty()) {
      b.ApiKey = api_key;
    } else {
      b.Username = Text(*block, "username");
      b.Password = Text(*block, "password");
    }
  }
  b.withEnvironmentOverrides();
  return b;
}

std::pair<std::optional<FerriskConfig>, sdk::diag::Diagnostics> newFerriskConfigFromSDK(
    const sdk::schema::ResourceData& d, const BaseConfig& base, const std::string& key) {
  bool values = false;
  auto block = SdkBlock(d, key, &values);
  if (!block) return {std::nullopt, {}};
  FerriskConfig f = toFerriskConfig(base);
  if (values) {
    const auto& m = *block;
    auto endpoints = Texts(m, "endpoints");
    if (!endpoints.empty()) f.config.Addresses = endpoints;
    if (std::string t = Text(m, "bearer_token"); !t.empty()) f.bearerToken = t;
    if (std::string t = Text(m, "fk_client_authentication"); !t.empty()) f.fkClientAuthentication = t;
    if (Flag(m, "insecure")) f.TLS().InsecureSkipVerify = true;
    if (std::string p = Text(m, "ca_file"); !p.empty()) {
      if (auto fail = ReadCAFile(p, true, &f)) return {std::nullopt, SdkFailure(*fail)};
    }
    if (std::string t = Text(m, "ca_data"); !t.empty()) f.config.CACert = t;
    if (std::string p = Text(m, "cert_file"); !p.empty()) {
      if (auto fail = ClientCertFromFiles(p, Text(m, "key_file"), &f)) return {std::nullopt, SdkFailure(*fail)};
    }
    if (std::string t = Text(m, "cert_data"); !t.empty()) {
      if (auto fail = ClientCertFromData(t, Text(m, "key_data"), &f)) return {std::nullopt, SdkFailure(*fail)};
    }
  }
  DebugSwitch(&f);
  f.withEnvironmentOverrides();
  return {std::move(f), {}};
}

// The Pravine settings of the older style; `block_present` false when there is no `pravine` key,
// in which case the Pravine variables do not apply.
PravineSettings PravineFromSDK(const sdk::schema::ResourceData& d, const BaseConfig& base, bool* block_present) {
  PravineSettings s = PravineStart(base);
  bool values = false;
  auto block = SdkBlock(d, "pravine", &values);
  *block_present = block.has_value();
  if (block && values) {
    const auto& m = *block;
    if (std::string t = Text(m, "username"); !t.empty()) s.Username = t;
    if (std::string t = Text(m, "password"); !t.empty()) s.Password = t;
    if (std::string t = Text(m, "api_key"); !t.empty()) s.ApiKey = t;
    auto endpoints = Texts(m, "endpoints");
    if (!endpoints.empty()) s.Address = endpoints[0];
    s.CAs = Texts(m, "ca_certs");
    if (Flag(m, "insecure")) s.Insecure = true;
  }
  return s;
}

std::pair<TavrinConfig, sdk::diag::Diagnostics> newTavrinConfigFromSDK(const sdk::schema::ResourceData& d,
                                                                     const PravineOapiConfig& inherited) {
  TavrinConfig t = inherited;
  bool values = false;
  auto block = SdkBlock(d, "tavrin", &values);
  if (block) {
    if (!values) {
      return {TavrinConfig{}, SdkFailure({"Unable to parse Tavrin configuration",
                                          "Tavrin configuration data has not been configured correctly or is empty"})};
    }
    const auto& m = *block;
    if (std::string v = Text(m, "endpoint"); !v.empty()) t.URL = v;
    if (std::string v = Text(m, "username"); !v.empty()) t.Username = v;
    if (std::string v = Text(m, "password"); !v.empty()) t.Password = v;
    if (std::string v = Text(m, "api_key"); !v.empty()) t.APIKey = v;
    for (auto& ca : Texts(m, "ca_certs")) t.CACerts.push_back(std::move(ca));
    t.Insecure = Flag(m, "insecure");
  }
  TavrinEnv(&t);
  return {t, {}};
}

}  // namespace

std::pair<Client, fwdiag::Diagnostics> NewFromFramework(const common::Context& ctx,
                                                        const std::vector<FerriskConnection>& ferrisk,
                                                        const std::vector<PravineConnection>& pravine,
                                                        const std::vector<TavrinConnection>& tavrin,
                                                        const std::string& version) {
  BaseConfig base = newBaseConfigFromFramework(ferrisk, version);
  Client out;
  auto [fk, fkd] = newFerriskConfigFromFramework(ctx, base, ferrisk);
  if (fkd.HasError()) return {Client{}, fkd};
  if (fk) out.Ferrisk = std::move(*fk).toFerriskConfiguration();

  auto [pv, pvd] = PravineFromFramework(ctx, base, pravine);
  if (pvd.HasError()) return {Client{}, pvd};
  out.Pravine = ToRest(pv);
  PravineEnv(&out.Pravine);
  out.PravineOapi = ToOapi(pv);
  PravineOapiEnv(&out.PravineOapi);

  auto [tv, tvd] = newTavrinConfigFromFramework(ctx, out.PravineOapi, tavrin);
  if (tvd.HasError()) return {Client{}, tvd};
  out.Tavrin = std::move(tv);
  out.UserAgent = base.UserAgent;
  return {std::move(out), {}};
}

std::pair<Client, sdk::diag::Diagnostics> NewFromSDK(const sdk::schema::ResourceData& d, const std::string& version,
                                                     const std::string& key) {
  BaseConfig base = newBaseConfigFromSDK(d, version, key);
  Client out;
  auto [fk, fkd] = newFerriskConfigFromSDK(d, base, key);
  if (fkd.HasError()) return {Client{}, fkd};
  if (fk) out.Ferrisk = std::move(*fk).toFerriskConfiguration();

  bool pravine_block = false;
  PravineSettings pv = PravineFromSDK(d, base, &pravine_block);
  out.Pravine = ToRest(pv);
  out.PravineOapi = ToOapi(pv);
  if (pravine_block) {
    PravineEnv(&out.Pravine);
    PravineOapiEnv(&out.PravineOapi);
  }

  auto [tv, tvd] = newTavrinConfigFromSDK(d, out.PravineOapi);
  if (tvd.HasError()) return {Client{}, tvd};
  out.Tavrin = std::move(tv);
  out.UserAgent = base.UserAgent;
  return {std::move(out), {}};
}

std::pair<std::optional<Client>, sdk::diag::Diagnostics> NewFromSDKResource(const sdk::schema::ResourceData& d,
                                                                            const std::string& version) {
  auto [v, ok] = d.GetOk("ferrisk_connection");
  if (!ok) return {std::nullopt, {}};
  auto [c, diags] = NewFromSDK(d, version, "ferrisk_connection");
  if (diags.HasError()) return {std::nullopt, diags};
  return {std::move(c), diags};
}

}  // namespace config
