/*
 * Builds the connection blocks for three servers, one function per server and framework style, out
 * of small helpers that make optional attributes. The newer-style functions attach the rules
 * between attributes as validators with relative paths; the older-style ones write full paths such
 * as "ferrisk.0.password" into RequiredWith and ConflictsWith. The description constants serve
 * both styles, so one edit reaches both. The rules are written out separately per style, and a
 * change to one has to be made by hand in the other.
 */
#include "internal/connection/connection.h"

#include <vector>

#include "libs/framework/listvalidator/listvalidator.h"
#include "libs/framework/path/path.h"
#include "libs/framework/stringvalidator/stringvalidator.h"
#include "libs/framework/types/values.h"

namespace connection {
namespace {

namespace fw = framework;
namespace sv = framework::stringvalidator;
namespace sch = sdk::schema;
using framework::path::Expression;
using framework::path::MatchRelative;

// The sibling `name` of the attribute a validator sits on.
Expression Sibling(const char* name) { return MatchRelative().AtParent().AtName(name); }

// Strings made here are optional, so what a user must set together is expressed by the validators
// alone. Leaving them out gives an attribute without rules, as for Tavrin's endpoint.
fw::schema::StringAttribute FwString(const char* description, bool sensitive,
                                     std::vector<std::shared_ptr<const framework::validator::String>> validators = {}) {
  return fw::schema::StringAttribute{.MarkdownDescription = description,
                                     .Optional = true,
                                     .Sensitive = sensitive,
                                     .Validators = std::move(validators)};
}

fw::schema::ListAttribute FwStringList(const char* description, bool sensitive) {
  return fw::schema::ListAttribute{.MarkdownDescription = description,
                                   .Optional = true,
                                   .Sensitive = sensitive,
                                   .ElementType = framework::types::StringType};
}

// No default is set, so an absent value stays null in this style, while the older style's provider
// blocks fall back to false.
fw::schema::BoolAttribute FwBool(const char* description) {
  return fw::schema::BoolAttribute{.MarkdownDescription = description, .Optional = true};
}

// Descriptions shared by both styles.
constexpr const char* kFkUsername = "Username to use for API authentication to Ferrisk.";
constexpr const char* kFkPassword = "Password to use for API authentication to Ferrisk.";
constexpr const char* kFkApiKey = "API Key to use for authentication to Ferrisk";
constexpr const char* kFkBearer = "Bearer Token to use for authentication to Ferrisk";
constexpr const char* kFkClientAuth = "FK Client Authentication field to be used with the JWT token";
constexpr const char* kFkEndpoints =
    "A list of endpoints where the terraform provider will point to, this must include the http(s) schema and port "
    "number.";
constexpr const char* kInsecure = "Disable TLS certificate validation";
constexpr const char* kCaFile = "Path to a custom Certificate Authority certificate";
constexpr const char* kCaData = "PEM-encoded custom Certificate Authority certificate";
constexpr const char* kCertFile = "Path to a file containing the PEM encoded certificate for client auth";
constexpr const char* kKeyFile = "Path to a file containing the PEM encoded private key for client auth";
constexpr const char* kCertData = "PEM encoded certificate for client auth";
constexpr const char* kKeyData = "PEM encoded private key for client auth";
// The trailing space separates this text from the deprecation sentence that GetFkConnectionSchema
// appends. Both styles use the constant as it is at provider level, so trimming it in one of them
// would make the descriptions differ.
constexpr const char* kFkBlock = "Ferrisk connection configuration block. ";

constexpr const char* kPvUsername = "Username to use for API authentication to Pravine.";
constexpr const char* kPvPassword = "Password to use for API authentication to Pravine.";
constexpr const char* kPvApiKey = "API Key to use for authentication to Pravine";
constexpr const char* kPvEndpoints =
    "A comma-separated list of endpoints where the terraform provider will point to, this must include the http(s) "
    "schema and port number.";
constexpr const char* kPvCaCerts =
    "A list of paths to CA certificates to validate the certificate presented by the Pravine server.";
constexpr const char* kPvBlock = "Pravine connection configuration block.";

constexpr const char* kTvUsername = "Username to use for API authentication to Tavrin.";
constexpr const char* kTvPassword = "Password to use for API authentication to Tavrin.";
constexpr const char* kTvApiKey = "API Key to use for authentication to Tavrin.";
constexpr const char* kTvEndpoint =
    "The Tavrin server where the terraform provider will point to, this must include the http(s) schema and port "
    "number.";
constexpr const char* kTvCaCerts =
    "A list of paths to CA certificates to validate the certificate presented by the Tavrin server.";
constexpr const char* kTvBlock = "Tavrin connection configuration block.";

sch::Schema SdkString(const char* description, bool sensitive) {
  return sch::Schema{.Type = sch::TypeString, .Optional = true, .Description = description, .Sensitive = sensitive};
}

// max_items goes straight to MaxItems, where 0 means no limit. The one caller that passes a value
// is Pravine's endpoints, with 1.
sch::Schema SdkStringList(const char* description, bool sensitive, int max_items = 0) {
  return sch::Schema{.Type = sch::TypeList,
                     .Optional = true,
                     .Description = description,
                     .Elem = sch::Schema{.Type = sch::TypeString},
                     .MaxItems = max_items,
                     .Sensitive = sensitive};
}

}  // namespace

// The rules allow at most one way to log in: username with password, api_key, or bearer_token, to
// which fk_client_authentication may be added. A pair is declared on both halves because a
// validator has no complaint when its own attribute is absent; with the rule on username alone, a
// lone password would pass. Certificates come as cert_file with key_file or cert_data with
// key_data, so cert_file with key_data breaks two rules of cert_file: the missing key_file and the
// conflict.
fw::schema::ListNestedBlock GetFkFWConnectionBlock(const std::string& /*key*/, bool provider_level) {
  fw::schema::Attributes attrs = {
      {"username", FwString(kFkUsername, false, {sv::AlsoRequires(Sibling("password"))})},
      {"password", FwString(kFkPassword, true, {sv::AlsoRequires(Sibling("username"))})},
      {"api_key", FwString(kFkApiKey, true,
                           {sv::ConflictsWith(Sibling("username"), Sibling("password"), Sibling("bearer_token"))})},
      {"bearer_token",
       FwString(kFkBearer, true, {sv::ConflictsWith(Sibling("username"), Sibling("password"), Sibling("api_key"))})},
      {"fk_client_authentication",
       FwString(kFkClientAuth, true,
                {sv::ConflictsWith(Sibling("username"), Sibling("password"), Sibling("api_key")),
                 sv::AlsoRequires(Sibling("bearer_token"))})},
      {"endpoints", FwStringList(kFkEndpoints, true)},
      {"insecure", FwBool(kInsecure)},
      {"ca_file", FwString(kCaFile, false, {sv::ConflictsWith(Sibling("ca_data"))})},
      {"ca_data", FwString(kCaData, false, {sv::ConflictsWith(Sibling("ca_file"))})},
      {"cert_file",
       FwString(kCertFile, false,
                {sv::AlsoRequires(Sibling("key_file")), sv::ConflictsWith(Sibling("cert_data"), Sibling("key_data"))})},
      {"key_file", FwString(kKeyFile, false,
                            {sv::AlsoRequires(Sibling("cert_file")),
                             sv::ConflictsWith(Sibling("cert_data"), Sibling("key_data"))})},
      {"cert_data",
       FwString(kCertData, false,
                {sv::AlsoRequires(Sibling("key_data")), sv::ConflictsWith(Sibling("cert_file"), Sibling("key_file"))})},
      {"key_data", FwString(kKeyData, true,
                            {sv::AlsoRequires(Sibling("cert_data")),
                             sv::ConflictsWith(Sibling("cert_file"), Sibling("key_file"))})},
  };
  // Two elements are a legal value of the list type, so the limit of one has to come from the
  // validator. provider_level changes the deprecation message and nothing else.
  return fw::schema::ListNestedBlock{
      .Description = kFkBlock,
      .MarkdownDescription = kFkBlock,
      .DeprecationMessage = provider_level ? std::string() : std::string(kFerriskConnectionDeprecation),
      .NestedObject = {.Attributes = std::move(attrs)},
      .Validators = {framework::listvalidator::SizeAtMost(1)}};
}

// Username and password need each other, and api_key excludes both. Declaring the conflict on
// api_key alone is enough, since the key is present in each combination it forbids. endpoints
// accept several entries here, whereas the older style stops at one.
fw::schema::ListNestedBlock GetPvFWConnectionBlock() {
  fw::schema::Attributes attrs = {
      {"username", FwString(kPvUsername, false, {sv::AlsoRequires(Sibling("password"))})},
      {"password", FwString(kPvPassword, true, {sv::AlsoRequires(Sibling("username"))})},
      {"api_key", FwString(kPvApiKey, true, {sv::ConflictsWith(Sibling("username"), Sibling("password"))})},
      {"endpoints", FwStringList(kPvEndpoints, true)},
      {"insecure", FwBool(kInsecure)},
      {"ca_certs", FwStringList(kPvCaCerts, false)},
  };
  return fw::schema::ListNestedBlock{.MarkdownDescription = kPvBlock,
                                     .NestedObject = {.Attributes = std::move(attrs)},
                                     .Validators = {framework::listvalidator::SizeAtMost(1)}};
}

// Here endpoint is a single string, not a list. The api_key conflicts are two validators with one
// path each, so username and password are checked against the key separately.
fw::schema::ListNestedBlock GetTavrinFWConnectionBlock() {
  fw::schema::Attributes attrs = {
      {"username", FwString(kTvUsername, false, {sv::AlsoRequires(Sibling("password"))})},
      {"password", FwString(kTvPassword, true, {sv::AlsoRequires(Sibling("username"))})},
      {"api_key",
       FwString(kTvApiKey, true, {sv::ConflictsWith(Sibling("username")), sv::ConflictsWith(Sibling("password"))})},
      {"endpoint", FwString(kTvEndpoint, true)},
      {"insecure", FwBool(kInsecure)},
      {"ca_certs", FwStringList(kTvCaCerts, false)},
  };
  return fw::schema::ListNestedBlock{.MarkdownDescription = kTvBlock,
                                     .NestedObject = {.Attributes = std::move(attrs)},
                                     .Validators = {framework::listvalidator::SizeAtMost(1)}};
}

// Builds the attributes as locals, adds their rules, then copies them into the element. With
// provider_level true, the login attributes and insecure get environment defaults; with false,
// username and password are paired and the block is deprecated.
sch::Schema GetFkConnectionSchema(const std::string& key, bool provider_level) {
  // The rules name full paths, so key must be the name under which the caller registers the block:
  // "ferrisk_connection" and "password" give "ferrisk_connection.0.password". Index 0 is enough
  // because MaxItems is 1.
  auto p = [&key](const char* attr) { return key + ".0." + attr; };
  // Environment defaults exist at the provider level only; a resource's attribute has none at all.
  // A boolean one ignores a text that is no boolean, as the configuration builder does.
  auto env = [provider_level](sch::Schema s, const char* var, sch::Dyn fallback = {}) {
    if (!provider_level) return s;
    // The choice looks at s.Type, so the type has to be set before the schema is passed in. The
    // string attributes give no fallback; insecure passes false.
    s.DefaultFunc = s.Type == sch::TypeBool ? sch::EnvBoolDefaultFunc(var, std::move(fallback))
                                            : sch::EnvDefaultFunc(var, std::move(fallback));
    return s;
  };
  sch::Schema username = env(SdkString(kFkUsername, false), "FERRISK_USERNAME");
  sch::Schema password = env(SdkString(kFkPassword, true), "FERRISK_PASSWORD");
  // At provider level either half may come from its environment variable, so a block that names
  // just one is accepted. A resource has no such source, and a lone username is refused there.
  if (!provider_level) {
    username.RequiredWith = {p("password")};
    password.RequiredWith = {p("username")};
  }
  sch::Schema api_key = env(SdkString(kFkApiKey, true), "FERRISK_API_KEY");
  api_key.ConflictsWith = {p("username"), p("password"), p("bearer_token")};
  sch::Schema bearer = env(SdkString(kFkBearer, true), "FERRISK_BEARER_TOKEN");
  bearer.ConflictsWith = {p("username"), p("password"), p("api_key")};
  // Has no sibling rules in this style: the value is accepted without a bearer_token, which the
  // newer style refuses.
  sch::Schema client_auth = env(SdkString(kFkClientAuth, true), "FERRISK_FK_CLIENT_AUTHENTICATION");
  sch::Schema insecure =
      env(sch::Schema{.Type = sch::TypeBool, .Optional = true, .Description = kInsecure}, "FERRISK_INSECURE", false);
  sch::Schema ca_file = SdkString(kCaFile, false);
  ca_file.ConflictsWith = {p("ca_data")};
  sch::Schema ca_data = SdkString(kCaData, false);
  ca_data.ConflictsWith = {p("ca_file")};
  // Each of the four certificate attributes requires its partner and excludes both members of the
  // other pair, as in the newer style.
  sch::Schema cert_file = SdkString(kCertFile, false);
  cert_file.RequiredWith = {p("key_file")};
  cert_file.ConflictsWith = {p("cert_data"), p("key_data")};
  sch::Schema key_file = SdkString(kKeyFile, false);
  key_file.RequiredWith = {p("cert_file")};
  key_file.ConflictsWith = {p("cert_data"), p("key_data")};
  sch::Schema cert_data = SdkString(kCertData, false);
  cert_data.RequiredWith = {p("key_data")};
  cert_data.ConflictsWith = {p("cert_file"), p("key_file")};
  sch::Schema key_data = SdkString(kKeyData, true);
  key_data.RequiredWith = {p("cert_data")};
  key_data.ConflictsWith = {p("cert_file"), p("key_file")};

  // The map holds copies, so a rule added to one of the locals after this point would not reach
  // the block.
  sch::Resource elem{.Schema = {
                         {"username", username},
                         {"password", password},
                         {"api_key", api_key},
                         {"bearer_token", bearer},
                         {"fk_client_authentication", client_auth},
                         {"endpoints", SdkStringList(kFkEndpoints, true)},
                         {"insecure", insecure},
                         {"ca_file", ca_file},
                         {"ca_data", ca_data},
                         {"cert_file", cert_file},
                         {"key_file", key_file},
                         {"cert_data", cert_data},
                         {"key_data", key_data},
                     }};
  const std::string deprecation = provider_level ? std::string() : std::string(kFerriskConnectionDeprecation);
  // The deprecation is used twice: Deprecated produces the warning, and the description shows the
  // text to readers of the schema. At provider level the string is empty, which leaves the block
  // undeprecated.
  return sch::Schema{.Type = sch::TypeList,
                     .Optional = true,
                     .Description = std::string(kFkBlock) + deprecation,
                     .Elem = elem,
                     .MaxItems = 1,
                     .Deprecated = deprecation};
}

// Takes no key because the paths below spell out "pravine"; registered under another name, the
// block would have rules that point at nothing. No attribute has an environment default, so
// username and password are paired without condition.
sch::Schema GetPravineConnectionSchema() {
  sch::Schema username = SdkString(kPvUsername, false);
  username.RequiredWith = {"pravine.0.password"};
  sch::Schema password = SdkString(kPvPassword, true);
  password.RequiredWith = {"pravine.0.username"};
  sch::Schema api_key = SdkString(kPvApiKey, true);
  api_key.ConflictsWith = {"pravine.0.password", "pravine.0.username"};
  sch::Resource elem{
      .Schema = {
          {"username", username},
          {"password", password},
          {"api_key", api_key},
          {"endpoints", SdkStringList(kPvEndpoints, true, 1)},
          {"insecure",
           sch::Schema{.Type = sch::TypeBool, .Optional = true, .Default = false, .Description = kInsecure}},
          {"ca_certs", SdkStringList(kPvCaCerts, false)},
      }};
  return sch::Schema{.Type = sch::TypeList, .Optional = true, .Description = kPvBlock, .Elem = elem, .MaxItems = 1};
}

// Follows the Pravine block with fixed "tavrin" paths, but has one endpoint string and an api_key
// without rules. A key next to username and password is therefore accepted here and refused by the
// newer style.
sch::Schema GetTavrinConnectionSchema() {
  sch::Schema username = SdkString(kTvUsername, false);
  username.RequiredWith = {"tavrin.0.password"};
  sch::Schema password = SdkString(kTvPassword, true);
  password.RequiredWith = {"tavrin.0.username"};
  sch::Resource elem{
      .Schema = {
          {"username", username},
          {"password", password},
          {"api_key", SdkString(kTvApiKey, true)},
          {"endpoint", SdkString(kTvEndpoint, true)},
          {"insecure",
           sch::Schema{.Type = sch::TypeBool, .Optional = true, .Default = false, .Description = kInsecure}},
          {"ca_certs", SdkStringList(kTvCaCerts, false)},
      }};
  return sch::Schema{.Type = sch::TypeList, .Optional = true, .Description = kTvBlock, .Elem = elem, .MaxItems = 1};
}

}  // namespace connection
