// The monitor's schema.
#include "internal/pravine/synthetics/synthetics.h"
#include "libs/framework/boolplanmodifier/boolplanmodifier.h"
#include "libs/framework/int64planmodifier/int64planmodifier.h"
#include "libs/framework/int64validator/int64validator.h"
#include "libs/framework/listplanmodifier/listplanmodifier.h"
#include "libs/framework/listvalidator/listvalidator.h"
#include "libs/framework/objectplanmodifier/objectplanmodifier.h"
#include "libs/framework/stringplanmodifier/stringplanmodifier.h"
#include "libs/framework/stringvalidator/stringvalidator.h"

namespace synthetics {

namespace sch = framework::schema;

namespace {

const char* kJsonSuffix = ". Raw JSON object, use `jsonencode` function to represent JSON";

sch::StringAttribute JsonAttribute(const std::string& description) {
  return sch::StringAttribute{.Description = description + kJsonSuffix, .Optional = true,
                              .CustomType = fw::jsontypes::NormalizedType{}};
}

sch::StringAttribute KeptString(const std::string& description, bool sensitive = false) {
  return sch::StringAttribute{.Description = description, .Optional = true, .Computed = true, .Sensitive = sensitive,
                              .PlanModifiers = {fw::stringplanmodifier::UseStateForUnknown()}};
}
sch::BoolAttribute KeptBool(const std::string& description) {
  return sch::BoolAttribute{.Description = description, .Optional = true, .Computed = true,
                            .PlanModifiers = {fw::boolplanmodifier::UseStateForUnknown()}};
}
sch::Int64Attribute KeptInt64(const std::string& description) {
  return sch::Int64Attribute{.Description = description, .Optional = true, .Computed = true,
                             .PlanModifiers = {fw::int64planmodifier::UseStateForUnknown()}};
}
sch::ListAttribute Strings(const std::string& description) {
  return sch::ListAttribute{.Description = description, .Optional = true, .ElementType = types::StringType};
}

void AddSslAttributes(sch::Attributes& a) {
  a.emplace("ssl_verification_mode", KeptString("Controls the verification of server certificates."));
  a.emplace("ssl_supported_protocols",
            sch::ListAttribute{.Description = "List of allowed SSL/TLS versions.", .Optional = true, .Computed = true,
                               .ElementType = types::StringType,
                               .PlanModifiers = {fw::listplanmodifier::UseStateForUnknown()}});
  a.emplace("ssl_certificate_authorities", Strings("The list of root certificates for verifications is required."));
  a.emplace("ssl_certificate", KeptString("Certificate."));
  a.emplace("ssl_key", KeptString("Certificate key.", true));
  a.emplace("ssl_key_passphrase", KeptString("Key passphrase.", true));
}

sch::Attribute httpMonitorFieldsSchema() {
  sch::Attributes a{
      {"url", sch::StringAttribute{.Description = "URL to monitor.", .Required = true}},
      {"max_redirects", KeptInt64("The maximum number of redirects to follow. Default: `0`")},
      {"mode", [] {
         auto s = KeptString("The mode of the monitor. Can be \"all\" or \"any\". If you're using a DNS-load balancer "
                             "and want to ping every IP address for the specified hostname, you should use all.");
         s.Validators = {fw::stringvalidator::OneOf({"any", "all"})};
         return s;
       }()},
      {"ipv4", KeptBool("Whether to ping using the ipv4 protocol.")},
      {"ipv6", KeptBool("Whether to ping using the ipv6 protocol.")},
      {"username", sch::StringAttribute{.Description = "The username for authenticating with the server. The credentials "
                                                       "are passed with the request.",
                                        .Optional = true}},
      {"password", sch::StringAttribute{.Description = "The password for authenticating with the server. The credentials "
                                                       "are passed with the request.",
                                        .Optional = true, .Sensitive = true}},
      {"proxy_header", JsonAttribute("Additional headers to send to proxies during CONNECT requests.")},
      {"proxy_url", KeptString("The URL of the proxy to use for this monitor.")},
      {"response", JsonAttribute("Controls the indexing of the HTTP response body contents to the `http.response.body.contents` field.")},
      {"check", JsonAttribute("The check request settings.")},
  };
  AddSslAttributes(a);
  return sch::SingleNestedAttribute{.Description = "HTTP Monitor specific fields", .Optional = true, .Attributes = a};
}

sch::Attribute tcpMonitorFieldsSchema() {
  sch::Attributes a{
      {"host", sch::StringAttribute{.Description = "The host to monitor; it can be an IP address or a hostname. The host "
                                                   "can include the port using a colon (e.g., \"example.com:9200\").",
                                    .Required = true}},
      {"check_send", sch::StringAttribute{.Description = "An optional payload string to send to the remote host.",
                                          .Optional = true}},
      {"check_receive", sch::StringAttribute{.Description = "The expected answer.", .Optional = true}},
      {"proxy_url", KeptString("The URL of the SOCKS5 proxy to use when connecting to the server. The value must be a "
                               "URL with a scheme of `socks5://`. If the SOCKS5 proxy server requires client "
                               "authentication, then a username and password can be embedded in the URL. When using a "
                               "proxy, hostnames are resolved on the proxy server instead of on the client.")},
      {"proxy_use_local_resolver", KeptBool("A Boolean value that determines whether hostnames are resolved locally "
                                            "instead of being resolved on the proxy server. The default value is false, "
                                            "which means that name resolution occurs on the proxy server.")},
  };
  AddSslAttributes(a);
  return sch::SingleNestedAttribute{.Description = "TCP Monitor specific fields", .Optional = true, .Attributes = a};
}

sch::Attribute icmpMonitorFieldsSchema() {
  return sch::SingleNestedAttribute{
      .Description = "ICMP Monitor specific fields",
      .Optional = true,
      .Attributes = {
          {"host", sch::StringAttribute{.Description = "Host to ping; it can be an IP address or a hostname.",
                                        .Required = true}},
          {"wait", KeptInt64("Wait time in seconds. Default: `1`")},
      }};
}

sch::Attribute browserMonitorFieldsSchema() {
  auto screenshots = KeptString("Controls the behavior of the screenshots feature.");
  screenshots.Validators = {fw::stringvalidator::OneOf({"on", "off", "only-on-failure"})};
  return sch::SingleNestedAttribute{
      .Description = "Browser Monitor specific fields",
      .Optional = true,
      .Attributes = {
          {"inline_script", sch::StringAttribute{.Description = "The inline script.", .Required = true}},
          {"screenshots", screenshots},
          {"synthetics_args", Strings("Synthetics agent CLI arguments.")},
          {"ignore_https_errors", KeptBool("Whether to ignore HTTPS errors.")},
          {"playwright_options", JsonAttribute("Playwright options.")},
      }};
}

sch::SingleNestedAttribute statusConfigSchema(const std::string& description) {
  return sch::SingleNestedAttribute{.Description = description, .Optional = true,
                                    .Attributes = {{"enabled", KeptBool("Whether the alert is enabled.")}}};
}

sch::SingleNestedAttribute alertSchema() {
  return sch::SingleNestedAttribute{
      .Description = "Alert configuration. Default: `{ status: { enabled: true }, tls: { enabled: true } }`.",
      .Optional = true,
      .Computed = true,
      .Attributes = {{"status", statusConfigSchema("Status alert configuration.")},
                     {"tls", statusConfigSchema("TLS alert configuration.")}},
      .PlanModifiers = {fw::objectplanmodifier::UseStateForUnknown()}};
}

}  // namespace

types::AttrTypes alertAttrTypes() { return sch::Attribute(alertSchema()).GetType().AttributeTypes(); }

sch::Schema monitorConfigSchema() {
  auto schedule = KeptInt64("The monitor's schedule in minutes. Supported values are 1, 3, 5, 10, 15, 30, 60, 120 and 240.");
  schedule.Validators = {fw::int64validator::OneOf({1, 3, 5, 10, 15, 30, 60, 120, 240})};
  auto locations = Strings("Where to deploy the monitor. Monitors can be deployed in multiple locations so that you can "
                           "detect differences in availability and response times across those locations.");
  locations.Validators = {fw::listvalidator::ValueStringsAre({fw::stringvalidator::OneOf(
      {"japan", "india", "singapore", "australia_east", "united_kingdom", "germany", "canada_east", "brazil", "us_east",
       "us_west"})})};
  return sch::Schema{
      .Description = "Creates or updates a synthetic monitor (http, tcp, icmp or browser) in a Pravine space.",
      .Attributes = {
          {"id", sch::StringAttribute{.Description = "Generated identifier for the monitor: the space and the monitor id, "
                                                     "joined by a \"/\".",
                                      .Computed = true,
                                      .PlanModifiers = {fw::stringplanmodifier::UseStateForUnknown(),
                                                        fw::stringplanmodifier::RequiresReplace()}}},
          {"name", sch::StringAttribute{.Description = "The monitor's name.", .Required = true}},
          {"space_id",
           sch::StringAttribute{.Description = "The namespace field should be lowercase and not contain spaces. The "
                                               "namespace must not include any of the following characters: *, \\, /, ?, "
                                               "\", <, >, |, whitespace, ,, #, :, or -. Default: `default`",
                                .Optional = true,
                                .Computed = true,
                                .PlanModifiers = {fw::stringplanmodifier::UseStateForUnknown(),
                                                  fw::stringplanmodifier::RequiresReplace()}}},
          {"schedule", schedule},
          {"locations", locations},
          {"private_locations", Strings("These private locations refer to locations hosted and managed by you, whereas "
                                        "locations are hosted by Pravine. You can specify a private location using the "
                                        "location's name.")},
          {"enabled", KeptBool("Whether the monitor is enabled. Default: `true`")},
          {"tags", Strings("An array of tags.")},
          {"alert", alertSchema()},
          {"service_name", KeptString("The application-monitoring service name.")},
          {"timeout", KeptInt64("The monitor timeout in seconds, monitor will fail if it doesn't complete within this "
                                "time. Default: `16`")},
          {"params", JsonAttribute("Monitor parameters")},
          {"http", httpMonitorFieldsSchema()},
          {"tcp", tcpMonitorFieldsSchema()},
          {"icmp", icmpMonitorFieldsSchema()},
          {"browser", browserMonitorFieldsSchema()},
          {"retest_on_failure", sch::BoolAttribute{.Description = "Enable or disable retesting when a monitor fails. "
                                                                  "By default, monitors are automatically retested if "
                                                                  "the monitor goes from \"up\" to \"down\". If the result "
                                                                  "of the retest is also \"down\", an error will be "
                                                                  "created, and if configured, an alert sent. Then the "
                                                                  "monitor will resume running according to the defined "
                                                                  "schedule. Using retest_on_failure can reduce noise "
                                                                  "related to transient problems. Default: `true`.",
                                                   .Optional = true}},
      },
  };
}

}  // namespace synthetics
