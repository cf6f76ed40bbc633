#pragma once
// Client settings from the connection blocks and the environment. Two front doors (the newer-style
// typed model and the older-style resource data) run the same steps: base credentials, search
// engine, Pravine REST, Pravine OpenAPI, Tavrin; each step ends with its environment overrides.
//
// Precedence of the environment: a credential or address variable wins whenever it is present
// (even empty), a token variable only when non-empty, a boolean variable only when its text is a
// boolean. Pravine inherits the search-engine credentials, Tavrin the Pravine OpenAPI settings.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "libs/common/context.h"
#include "libs/ferrisk-client/baseclient.h"
#include "libs/framework/diag/diag.h"
#include "libs/framework/reflect/reflect.h"
#include "libs/framework/types/types.h"
#include "libs/sdk/diag/diag.h"
#include "libs/sdk/schema/schema.h"

namespace clients::config {

// Settings of the Pravine REST client.
struct PravineRestConfig {
  std::string Address;
  std::string Username;
  std::string Password;
  std::string ApiKey;
  bool DisableVerifySSL = false;
  std::vector<std::string> CAs;  // paths of certificate-authority files
  bool operator==(const PravineRestConfig&) const = default;
};

// Settings of the generated Pravine client's holder; the Tavrin client takes the same six.
struct PravineOapiConfig {
  std::string URL;
  std::string Username;
  std::string Password;
  std::string APIKey;
  bool Insecure = false;
  std::vector<std::string> CACerts;  // paths
  bool operator==(const PravineOapiConfig&) const = default;
};
using TavrinConfig = PravineOapiConfig;

struct Client {
  std::string UserAgent;
  PravineRestConfig Pravine;
  PravineOapiConfig PravineOapi;
  std::optional<ferriskclient::Config> Ferrisk;  // only with a search-engine block
  TavrinConfig Tavrin;
};

// Newer-style connection models, one per block element.
struct FerriskConnection {
  framework::types::String Username, Password, APIKey, BearerToken, FKClientAuthentication;
  framework::types::List Endpoints;
  framework::types::Bool Insecure;
  framework::types::String CAFile, CAData, CertFile, KeyFile, CertData, KeyData;
  TFSDK_MODEL(FerriskConnection, TFSDK_FIELD(Username, "username"), TFSDK_FIELD(Password, "password"),
              TFSDK_FIELD(APIKey, "api_key"), TFSDK_FIELD(BearerToken, "bearer_token"),
              TFSDK_FIELD(FKClientAuthentication, "fk_client_authentication"), TFSDK_FIELD(Endpoints, "endpoints"),
              TFSDK_FIELD(Insecure, "insecure"), TFSDK_FIELD(CAFile, "ca_file"), TFSDK_FIELD(CAData, "ca_data"),
              TFSDK_FIELD(CertFile, "cert_file"), TFSDK_FIELD(KeyFile, "key_file"), TFSDK_FIELD(CertData, "cert_data"),
              TFSDK_FIELD(KeyData, "key_data"));
};

struct PravineConnection {
  framework::types::String Username, Password, ApiKey;
  framework::types::List Endpoints;
  framework::types::Bool Insecure;
  framework::types::List CACerts;
  TFSDK_MODEL(PravineConnection, TFSDK_FIELD(Username, "username"), TFSDK_FIELD(Password, "password"),
              TFSDK_FIELD(ApiKey, "api_key"), TFSDK_FIELD(Endpoints, "endpoints"), TFSDK_FIELD(Insecure, "insecure"),
              TFSDK_FIELD(CACerts, "ca_certs"));
};

struct TavrinConnection {
  framework::types::String Username, Password, APIKey, Endpoint;
  framework::types::Bool Insecure;
  framework::types::List CACerts;
  TFSDK_MODEL(TavrinConnection, TFSDK_FIELD(Username, "username"), TFSDK_FIELD(Password, "password"),
              TFSDK_FIELD(APIKey, "api_key"), TFSDK_FIELD(Endpoint, "endpoint"), TFSDK_FIELD(Insecure, "insecure"),
              TFSDK_FIELD(CACerts, "ca_certs"));
};

// The newer-style provider block.
struct ProviderConfiguration {
  std::vector<FerriskConnection> Ferrisk;
  std::vector<PravineConnection> Pravine;
  std::vector<TavrinConnection> Tavrin;
  TFSDK_MODEL(ProviderConfiguration, TFSDK_FIELD(Ferrisk, "ferrisk"), TFSDK_FIELD(Pravine, "pravine"),
              TFSDK_FIELD(Tavrin, "tavrin"));
};

std::pair<Client, framework::diag::Diagnostics> NewFromFramework(const common::Context& ctx,
                                                                 const std::vector<FerriskConnection>& ferrisk,
                                                                 const std::vector<PravineConnection>& pravine,
                                                                 const std::vector<TavrinConnection>& tavrin,
                                                                 const std::string& version);

// Older style; `key` names the search-engine block ("ferrisk" for the provider).
std::pair<Client, sdk::diag::Diagnostics> NewFromSDK(const sdk::schema::ResourceData& d, const std::string& version,
                                                     const std::string& key);

// A resource's own `ferrisk_connection`: none (and no diagnostics) when the resource has no
// non-empty block.
std::pair<std::optional<Client>, sdk::diag::Diagnostics> NewFromSDKResource(const sdk::schema::ResourceData& d,
                                                                            const std::string& version);

}  // namespace clients::config
