// The monitor's schema.
#include "internal/pravine/synthetics/synthetics.h"
#include "internal/utils/typeutils.h"
#include "libs/framework/boolplanmodifier/boolplanmodifier.h"
#include "libs/framework/int64planmodifier/int64planmodifier.h"
#include "libs/framework/int64validator/int64validator.h"
#include "libs/framework/listplanmodifier/listplanmodifier.h"
#include "libs/framework/listvalidator/listvalidator.h"
#include "libs/framework/objectplanmodifier/objectplanmodifier.h"
#include "libs/framework/stringplanmodifier/stringplanmodifier.h"
#include "libs/framework/stringvalidator/stringvalidator.h"

namespace pravine::synthetics {

namespace types = framework::types;

namespace fw = framework;

namespace {

// Builds the description of the monitor that configurations and plans are checked against. Small
// helpers settle what happens to an attribute the configuration leaves out: computed ones keep the
// state's value, plain optional ones plan as null. The per-kind functions assemble the nested
// blocks from these helpers, and GetSchema joins them with the monitor's common attributes. JSON
// attributes also pass through AnsweredFormModifier at plan time. AlertAttrTypes derives its types
// from the same AlertSchema that GetSchema uses, so the model's `alert` object and the schema
// agree.
const char* kJsonSuffix = ". Raw JSON object, use `jsonencode` function to represent JSON";

// After an import the state holds Pravine's answer as it writes it (a check's statuses as texts),
// with no configuration to keep it to as a read after an apply does. A configuration that means
// the same but for those forms plans the state: no change.
class AnsweredFormModifier : public fw::planmodifier::String {
 public:
  explicit AnsweredFormModifier(utils::AnswerRewrites rewrites) : rewrites_(rewrites) {}
  std::string Description(const common::Context&) const override {
    return "Keeps the JSON in state when the configured JSON means the same but for the forms Pravine answers in.";
  }
  // With `{"response":{"status":[200]}}` configured and `{"response":{"status":["200"]}}` in
  // state, rewrites that allow a number as a text let the plan take the state's value. A 500 in
  // state is a real difference: the plan stays as proposed and an update follows.
  void PlanModifyString(const common::Context&, const fw::planmodifier::StringRequest& req,
                        fw::planmodifier::StringResponse* resp) const override {
    if (!utils::IsKnown(req.ConfigValue) || !utils::IsKnown(req.StateValue)) return;
    // The state's value is taken over whole and the configured text is not rewritten, so plan and
    // state are equal and this attribute asks for no update.
    if (utils::SameTextButForRewrites(req.ConfigValue.ValueString(), req.StateValue.ValueString(), rewrites_))
      resp->PlanValue = req.StateValue;
  }
  // No difference of form is left to settle when the state is null (a create), the configuration
  // is null (the member is dropped) or both hold the same value.
  bool Skips(const fw::planmodifier::RawValues& v) const override {
    return v.State.IsNull() || v.Config.IsNull() || v.Config == v.State;
  }

 private:
  utils::AnswerRewrites rewrites_;
};

// Optional but not computed, so a dropped JSON attribute plans as null and an update can clear it.
// The normalized type already ignores spacing and member order; the modifier adds the forms in
// `rewrites`. An attribute answered in forms of its own has to pass them, as `check` does.
fw::schema::StringAttribute JsonAttribute(const std::string& description,
                                          utils::AnswerRewrites rewrites = JsonAnswerForms()) {
  return fw::schema::StringAttribute{.Description = description + kJsonSuffix,
                                     .Optional = true,
                                     .CustomType = fw::jsontypes::NormalizedType{},
                                     .PlanModifiers = {std::make_shared<AnsweredFormModifier>(rewrites)}};
}

// When the configuration leaves the attribute out, the plan first holds unknown, and
// UseStateForUnknown replaces that with the value in state. A create has no state to copy, so the
// value stays unknown until Pravine answers. Dropping a value from the configuration therefore
// keeps the last one; it does not bring back a default.
fw::schema::StringAttribute KeptString(const std::string& description, bool sensitive = false) {
  return fw::schema::StringAttribute{.Description = description,
                                     .Optional = true,
                                     .Computed = true,
                                     .Sensitive = sensitive,
                                     .PlanModifiers = {fw::stringplanmodifier::UseStateForUnknown()}};
}
// Only a user sets these: Pravine fills in nothing, so a value the configuration drops is removed.
fw::schema::StringAttribute UserString(const std::string& description, bool sensitive = false) {
  // Without Computed an omitted value plans as null instead of unknown. That null, against a value
  // in the prior state, is how ToPravineAPIRequest sees what an update has to clear.
  return fw::schema::StringAttribute{.Description = description, .Optional = true, .Sensitive = sensitive};
}
fw::schema::BoolAttribute KeptBool(const std::string& description) {
  return fw::schema::BoolAttribute{.Description = description,
                                   .Optional = true,
                                   .Computed = true,
                                   .PlanModifiers = {fw::boolplanmodifier::UseStateForUnknown()}};
}
// Follows the rule of KeptString and checks no range. A caller that allows a fixed set puts
// validators on the returned attribute, as GetSchema does for `schedule`.
fw::schema::Int64Attribute KeptInt64(const std::string& description) {
  return fw::schema::Int64Attribute{.Description = description,
                                    .Optional = true,
                                    .Computed = true,
                                    .PlanModifiers = {fw::int64planmodifier::UseStateForUnknown()}};
}
// An omitted list plans as null, while a written `[]` is a known, empty list. ToModelV0 keeps the
// two apart in the state.
fw::schema::ListAttribute Strings(const std::string& description) {
  return fw::schema::ListAttribute{.Description = description, .Optional = true, .ElementType = types::StringType};
}

// Adds to the caller's attributes directly, since `http` and `tcp` have no nested `ssl` object.
// The names have to match SYNTHETICS_SSL_FIELDS, which both models use to map them.
void AddSslAttributes(fw::schema::Attributes& a) {
  a.emplace("ssl_verification_mode", KeptString("Controls the verification of server certificates."));
  // Built by hand because Strings gives a list that is not computed; this one keeps the state's
  // list when left out.
  a.emplace("ssl_supported_protocols",
            fw::schema::ListAttribute{.Description = "List of allowed SSL/TLS versions.",
                                      .Optional = true,
                                      .Computed = true,
                                      .ElementType = types::StringType,
                                      .PlanModifiers = {fw::listplanmodifier::UseStateForUnknown()}});
  // From here on the attributes are not computed: leaving one out plans null, and an update then
  // sends an empty list or text for what the state still holds.
  a.emplace("ssl_certificate_authorities", Strings("The list of root certificates for verifications is required."));
  a.emplace("ssl_certificate", UserString("Certificate."));
  a.emplace("ssl_key", UserString("Certificate key.", true));
  a.emplace("ssl_key_passphrase", UserString("Key passphrase.", true));
}

// The block is optional, but `url` is required once it is written. The names pair with the
// TFSDK_FIELD entries of TfHTTPMonitorFieldsV0, so an attribute added here needs a field there.
fw::schema::Attribute HttpMonitorFieldsSchema() {
  fw::schema::Attributes a{
      {"url", fw::schema::StringAttribute{.Description = "URL to monitor.", .Required = true}},
      {"max_redirects", KeptInt64("The maximum number of redirects to follow. Default: `0`")},
      {"mode",
       [] {
         auto s = KeptString(
             "The mode of the monitor. Can be \"all\" or \"any\". If you're using a DNS-load balancer "
             "and want to ping every IP address for the specified hostname, you should use all.");
         s.Validators = {fw::stringvalidator::OneOf({"any", "all"})};
         return s;
       }()},
      {"ipv4", KeptBool("Whether to ping using the ipv4 protocol.")},
      {"ipv6", KeptBool("Whether to ping using the ipv6 protocol.")},
      {"username",
       fw::schema::StringAttribute{.Description = "The username for authenticating with the server. The credentials "
                                                  "are passed with the request.",
                                   .Optional = true}},
      {"password",
       fw::schema::StringAttribute{.Description = "The password for authenticating with the server. The credentials "
                                                  "are passed with the request.",
                                   .Optional = true,
                                   .Sensitive = true}},
      {"proxy_header", JsonAttribute("Additional headers to send to proxies during CONNECT requests.")},
      {"proxy_url", UserString("The URL of the proxy to use for this monitor.")},
      {"response",
       JsonAttribute(
           "Controls the indexing of the HTTP response body contents to the `http.response.body.contents` field.")},
      {"check", JsonAttribute("The check request settings.", CheckAnswerForms())},
  };
  // Has to run before `a` is handed to the nested attribute below, or the block would lack its TLS
  // attributes.
  AddSslAttributes(a);
  return fw::schema::SingleNestedAttribute{
      .Description = "HTTP Monitor specific fields", .Optional = true, .Attributes = a};
}

// An update that drops `check_send`, `check_receive` or `proxy_url` sends an empty text for it,
// because they are not computed. A dropped `proxy_use_local_resolver` keeps the state's value
// instead.
fw::schema::Attribute TcpMonitorFieldsSchema() {
  fw::schema::Attributes a{
      {"host", fw::schema::StringAttribute{.Description =
                                               "The host to monitor; it can be an IP address or a hostname. The host "
                                               "can include the port using a colon (e.g., \"example.com:9200\").",
                                           .Required = true}},
      {"check_send",
       fw::schema::StringAttribute{.Description = "An optional payload string to send to the remote host.",
                                   .Optional = true}},
      {"check_receive", fw::schema::StringAttribute{.Description = "The expected answer.", .Optional = true}},
      {"proxy_url", UserString("The URL of the SOCKS5 proxy to use when connecting to the server. The value must be a "
                               "URL with a scheme of `socks5://`. If the SOCKS5 proxy server requires client "
                               "authentication, then a username and password can be embedded in the URL. When using a "
                               "proxy, hostnames are resolved on the proxy server instead of on the client.")},
      {"proxy_use_local_resolver",
       KeptBool("A Boolean value that determines whether hostnames are resolved locally "
                "instead of being resolved on the proxy server. The default value is false, "
                "which means that name resolution occurs on the proxy server.")},
  };
  AddSslAttributes(a);
  return fw::schema::SingleNestedAttribute{
      .Description = "TCP Monitor specific fields", .Optional = true, .Attributes = a};
}

// `wait` is a number here although the request carries it as a text: 5 goes out as "5".
fw::schema::Attribute IcmpMonitorFieldsSchema() {
  return fw::schema::SingleNestedAttribute{
      .Description = "ICMP Monitor specific fields",
      .Optional = true,
      .Attributes = {
          {"host", fw::schema::StringAttribute{.Description = "Host to ping; it can be an IP address or a hostname.",
                                               .Required = true}},
          {"wait", KeptInt64("Wait time in seconds. Default: `1`")},
      }};
}

// `screenshots` is built ahead of the block because it needs a validator on top of what KeptString
// gives.
fw::schema::Attribute BrowserMonitorFieldsSchema() {
  auto screenshots = KeptString("Controls the behavior of the screenshots feature.");
  screenshots.Validators = {fw::stringvalidator::OneOf({"on", "off", "only-on-failure"})};
  return fw::schema::SingleNestedAttribute{
      .Description = "Browser Monitor specific fields",
      .Optional = true,
      .Attributes = {
          {"inline_script", fw::schema::StringAttribute{.Description = "The inline script.", .Required = true}},
          {"screenshots", screenshots},
          {"synthetics_args", Strings("Synthetics agent CLI arguments.")},
          {"ignore_https_errors", KeptBool("Whether to ignore HTTPS errors.")},
          {"playwright_options", JsonAttribute("Playwright options.")},
      }};
}

// The object is not computed, though `enabled` inside it is. A configuration that writes `alert`
// with `status` alone thus plans a null `tls`.
fw::schema::SingleNestedAttribute StatusConfigSchema(const std::string& description) {
  return fw::schema::SingleNestedAttribute{.Description = description,
                                           .Optional = true,
                                           .Attributes = {{"enabled", KeptBool("Whether the alert is enabled.")}}};
}

// Computed sits on the outer object, so leaving `alert` out altogether keeps the state's object.
fw::schema::SingleNestedAttribute AlertSchema() {
  return fw::schema::SingleNestedAttribute{
      .Description = "Alert configuration. Default: `{ status: { enabled: true }, tls: { enabled: true } }`.",
      .Optional = true,
      .Computed = true,
      .Attributes = {{"status", StatusConfigSchema("Status alert configuration.")},
                     {"tls", StatusConfigSchema("TLS alert configuration.")}},
      .PlanModifiers = {fw::objectplanmodifier::UseStateForUnknown()}};
}

}  // namespace

// Goes through Attribute to reach the object type, which yields `status` and `tls`, each an object
// with a bool `enabled`. Values for TfModelV0::Alert are built with these types, unknown ones
// included.
types::AttrTypes AlertAttrTypes() { return fw::schema::Attribute(AlertSchema()).GetType().AttributeTypes(); }

// The four kind blocks are each optional, so the schema by itself accepts none of them or several.
// ToPravineAPIRequest then takes the first one set and fails when there is none. A new attribute
// also needs a field in TfModelV0.
fw::schema::Schema GetSchema() {
  auto schedule =
      KeptInt64("The monitor's schedule in minutes. Supported values are 1, 3, 5, 10, 15, 30, 60, 120 and 240.");
  // A value such as 2 is refused at validation. The set repeats the one in the description above,
  // so the two have to change together.
  schedule.Validators = {fw::int64validator::OneOf({1, 3, 5, 10, 15, 30, 60, 120, 240})};
  auto locations = Strings(
      "Where to deploy the monitor. Monitors can be deployed in multiple locations so that you can "
      "detect differences in availability and response times across those locations.");
  // The check runs on each element: one name outside the set refuses the attribute.
  // `private_locations` has no such check, its names being the user's own.
  locations.Validators = {fw::listvalidator::ValueStringsAre(
      {fw::stringvalidator::OneOf({"japan", "india", "singapore", "australia_east", "united_kingdom", "germany",
                                   "canada_east", "brazil", "us_east", "us_west"})})};
  // The order of the plan modifiers on `id` and `space_id` matters. UseStateForUnknown first turns
  // an unknown into the state's value, then RequiresReplace compares. The other way round, the
  // unknown would differ from the state and an ordinary update would replace the monitor. Changing
  // `space_id` from `default` to `team-a` does replace it.
  return fw::schema::Schema{
      .Description = "Creates or updates a synthetic monitor (http, tcp, icmp or browser) in a Pravine space.",
      .Attributes =
          {
              {"id",
               fw::schema::StringAttribute{.Description =
                                               "Generated identifier for the monitor: the space and the monitor id, "
                                               "joined by a \"/\".",
                                           .Computed = true,
                                           .PlanModifiers = {fw::stringplanmodifier::UseStateForUnknown(),
                                                             fw::stringplanmodifier::RequiresReplace()}}},
              {"name", fw::schema::StringAttribute{.Description = "The monitor's name.", .Required = true}},
              {"space_id",
               fw::schema::StringAttribute{
                   .Description = "The namespace field should be lowercase and not contain spaces. The "
                                  "namespace must not include any of the following characters: *, \\, /, ?, "
                                  "\", <, >, |, whitespace, ,, #, :, or -. Default: `default`",
                   .Optional = true,
                   .Computed = true,
                   .PlanModifiers = {fw::stringplanmodifier::UseStateForUnknown(),
                                     fw::stringplanmodifier::RequiresReplace()}}},
              {"schedule", schedule},
              {"locations", locations},
              {"private_locations",
               Strings("These private locations refer to locations hosted and managed by you, whereas "
                       "locations are hosted by Pravine. You can specify a private location using the "
                       "location's name.")},
              {"enabled", KeptBool("Whether the monitor is enabled. Default: `true`")},
              {"tags", Strings("An array of tags.")},
              {"alert", AlertSchema()},
              {"service_name", UserString("The application-monitoring service name.")},
              {"timeout",
               KeptInt64("The monitor timeout in seconds, monitor will fail if it doesn't complete within this "
                         "time. Default: `16`")},
              {"params", JsonAttribute("Monitor parameters")},
              {"http", HttpMonitorFieldsSchema()},
              {"tcp", TcpMonitorFieldsSchema()},
              {"icmp", IcmpMonitorFieldsSchema()},
              {"browser", BrowserMonitorFieldsSchema()},
              {"retest_on_failure",
               KeptBool("Enable or disable retesting when a monitor fails. By default, monitors are automatically "
                        "retested if the monitor goes from \"up\" to \"down\". If the result of the retest is also "
                        "\"down\", an error will be created, and if configured, an alert sent. Then the monitor will "
                        "resume running according to the defined schedule. Using retest_on_failure can reduce noise "
                        "related to transient problems. Default: `true`.")},
          },
  };
}

}  // namespace pravine::synthetics
