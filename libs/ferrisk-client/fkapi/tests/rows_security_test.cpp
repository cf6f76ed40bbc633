// Security endpoints: application privileges, service accounts and tokens, access tokens, realm
// caches, user profiles, SAML and OpenID Connect, enrollment and settings.
#include "libs/ferrisk-client/fkapi/tests/rows.h"

namespace fkapi_rows {
namespace {

std::vector<Case> SecurityCases() {
  const std::string& Q = kCommonQuery;
  // clang-format off
  return {
      // ---- Application privileges ----
      {"Security.PutPrivileges", [](API& a) { return a.Security.PutPrivileges(kBody); }, "PUT",
       "/_security/privilege", "", true},
      {"Security.PutPrivileges no body", [](API& a) { return a.Security.PutPrivileges(std::nullopt); }, "PUT",
       "/_security/privilege", ""},
      {"Security.PutPrivileges all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecurityPutPrivileges;
         return a.Security.PutPrivileges(kBody, E::WithRefresh("wait_for"), ROWS_COMMON(E));
       },
       "PUT", "/_security/privilege", Q + "&refresh=wait_for", true, true},
      {"Security.GetPrivileges", [](API& a) { return a.Security.GetPrivileges(); }, "GET", "/_security/privilege",
       ""},
      {"Security.GetPrivileges name only",
       [](API& a) {
         using E = ferriskclient::fkapi::SecurityGetPrivileges;
         return a.Security.GetPrivileges(E::WithApplication(""), E::WithName("read"));
       },
       "GET", "/_security/privilege/read", ""},
      {"Security.GetPrivileges all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecurityGetPrivileges;
         return a.Security.GetPrivileges(E::WithApplication("app1"), E::WithName("read"), ROWS_COMMON(E));
       },
       "GET", "/_security/privilege/app1/read", Q, false, true},
      // The name comes first in the call, the application first in the path.
      {"Security.DeletePrivileges", [](API& a) { return a.Security.DeletePrivileges("read", "app1"); }, "DELETE",
       "/_security/privilege/app1/read", ""},
      {"Security.DeletePrivileges empty", [](API& a) { return a.Security.DeletePrivileges("", ""); }, "DELETE",
       "/_security/privilege//", ""},
      // Only unreserved characters stay as they are.
      {"Security.DeletePrivileges escaped", [](API& a) { return a.Security.DeletePrivileges("a:b@c", "x/y z"); },
       "DELETE", "/_security/privilege/x%2Fy%20z/a%3Ab%40c", ""},
      {"Security.DeletePrivileges all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecurityDeletePrivileges;
         return a.Security.DeletePrivileges("read", "app1", E::WithRefresh("true"), ROWS_COMMON(E));
       },
       "DELETE", "/_security/privilege/app1/read", Q + "&refresh=true", false, true},
      {"Security.GetBuiltinPrivileges", [](API& a) { return a.Security.GetBuiltinPrivileges(); }, "GET",
       "/_security/privilege/_builtin", ""},
      {"Security.GetBuiltinPrivileges all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecurityGetBuiltinPrivileges;
         return a.Security.GetBuiltinPrivileges(ROWS_COMMON(E));
       },
       "GET", "/_security/privilege/_builtin", Q, false, true},
      {"Security.GetUserPrivileges", [](API& a) { return a.Security.GetUserPrivileges(); }, "GET",
       "/_security/user/_privileges", ""},
      {"Security.GetUserPrivileges all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecurityGetUserPrivileges;
         return a.Security.GetUserPrivileges(ROWS_COMMON(E));
       },
       "GET", "/_security/user/_privileges", Q, false, true},
      {"Security.HasPrivileges", [](API& a) { return a.Security.HasPrivileges(kBody); }, "POST",
       "/_security/user/_has_privileges", "", true},
      {"Security.HasPrivileges all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecurityHasPrivileges;
         return a.Security.HasPrivileges(kBody, E::WithUser("user1"), ROWS_COMMON(E));
       },
       "POST", "/_security/user/user1/_has_privileges", Q, true, true},
      {"Security.ClearCachedPrivileges", [](API& a) { return a.Security.ClearCachedPrivileges({"app1", "app2"}); },
       "POST", "/_security/privilege/app1,app2/_clear_cache", ""},
      {"Security.ClearCachedPrivileges one empty", [](API& a) { return a.Security.ClearCachedPrivileges({""}); },
       "POST", "/_security/privilege//_clear_cache", ""},
      {"Security.ClearCachedPrivileges all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecurityClearCachedPrivileges;
         return a.Security.ClearCachedPrivileges({"app1"}, ROWS_COMMON(E));
       },
       "POST", "/_security/privilege/app1/_clear_cache", Q, false, true},

      // ---- Service accounts and tokens ----
      {"Security.GetServiceAccounts", [](API& a) { return a.Security.GetServiceAccounts(); }, "GET",
       "/_security/service", ""},
      {"Security.GetServiceAccounts service only",
       [](API& a) { return a.Security.GetServiceAccounts(ferriskclient::fkapi::SecurityGetServiceAccounts::WithService("s1")); },
       "GET", "/_security/service/s1", ""},
      {"Security.GetServiceAccounts all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecurityGetServiceAccounts;
         return a.Security.GetServiceAccounts(E::WithNamespace("ns"), E::WithService("s1"), ROWS_COMMON(E));
       },
       "GET", "/_security/service/ns/s1", Q, false, true},
      {"Security.GetServiceCredentials", [](API& a) { return a.Security.GetServiceCredentials("ns", "s1"); }, "GET",
       "/_security/service/ns/s1/credential", ""},
      {"Security.GetServiceCredentials empty", [](API& a) { return a.Security.GetServiceCredentials("", ""); },
       "GET", "/_security/service///credential", ""},
      {"Security.GetServiceCredentials all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecurityGetServiceCredentials;
         return a.Security.GetServiceCredentials("ns", "s1", ROWS_COMMON(E));
       },
       "GET", "/_security/service/ns/s1/credential", Q, false, true},
      // Without a token name the method is PUT, with one POST.
      {"Security.CreateServiceToken", [](API& a) { return a.Security.CreateServiceToken("ns", "s1"); }, "PUT",
       "/_security/service/ns/s1/credential/token", ""},
      {"Security.CreateServiceToken empty name",
       [](API& a) { return a.Security.CreateServiceToken("ns", "s1", ferriskclient::fkapi::SecurityCreateServiceToken::WithName("")); },
       "PUT", "/_security/service/ns/s1/credential/token", ""},
      {"Security.CreateServiceToken all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecurityCreateServiceToken;
         return a.Security.CreateServiceToken("ns", "s1", E::WithName("t1"), E::WithRefresh("true"), ROWS_COMMON(E));
       },
       "POST", "/_security/service/ns/s1/credential/token/t1", Q + "&refresh=true", false, true},
      {"Security.DeleteServiceToken", [](API& a) { return a.Security.DeleteServiceToken("t1", "ns", "s1"); },
       "DELETE", "/_security/service/ns/s1/credential/token/t1", ""},
      {"Security.DeleteServiceToken empty name", [](API& a) { return a.Security.DeleteServiceToken("", "ns", "s1"); },
       "DELETE", "/_security/service/ns/s1/credential/token/", ""},
      {"Security.DeleteServiceToken all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecurityDeleteServiceToken;
         return a.Security.DeleteServiceToken("t1", "ns", "s1", E::WithRefresh("true"), ROWS_COMMON(E));
       },
       "DELETE", "/_security/service/ns/s1/credential/token/t1", Q + "&refresh=true", false, true},
      {"Security.ClearCachedServiceTokens",
       [](API& a) { return a.Security.ClearCachedServiceTokens({"t1", "t2"}, "ns", "s1"); }, "POST",
       "/_security/service/ns/s1/credential/token/t1,t2/_clear_cache", ""},
      {"Security.ClearCachedServiceTokens one empty",
       [](API& a) { return a.Security.ClearCachedServiceTokens({""}, "ns", "s1"); }, "POST",
       "/_security/service/ns/s1/credential/token//_clear_cache", ""},
      {"Security.ClearCachedServiceTokens all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecurityClearCachedServiceTokens;
         return a.Security.ClearCachedServiceTokens({"t1"}, "ns", "s1", ROWS_COMMON(E));
       },
       "POST", "/_security/service/ns/s1/credential/token/t1/_clear_cache", Q, false, true},

      // ---- Access tokens, authentication, realm caches ----
      {"Security.GetToken", [](API& a) { return a.Security.GetToken(kBody); }, "POST", "/_security/oauth2/token", "",
       true},
      {"Security.GetToken no body", [](API& a) { return a.Security.GetToken(std::nullopt); }, "POST",
       "/_security/oauth2/token", ""},
      {"Security.GetToken all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecurityGetToken;
         return a.Security.GetToken(kBody, ROWS_COMMON(E));
       },
       "POST", "/_security/oauth2/token", Q, true, true},
      {"Security.InvalidateToken", [](API& a) { return a.Security.InvalidateToken(kBody); }, "DELETE",
       "/_security/oauth2/token", "", true},
      {"Security.InvalidateToken all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecurityInvalidateToken;
         return a.Security.InvalidateToken(kBody, ROWS_COMMON(E));
       },
       "DELETE", "/_security/oauth2/token", Q, true, true},
      {"Security.Authenticate", [](API& a) { return a.Security.Authenticate(); }, "GET", "/_security/_authenticate",
       ""},
      {"Security.Authenticate all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecurityAuthenticate;
         return a.Security.Authenticate(ROWS_COMMON(E));
       },
       "GET", "/_security/_authenticate", Q, false, true},
      {"Security.ClearCachedRealms", [](API& a) { return a.Security.ClearCachedRealms({"r1", "r2"}); }, "POST",
       "/_security/realm/r1,r2/_clear_cache", ""},
      {"Security.ClearCachedRealms one empty", [](API& a) { return a.Security.ClearCachedRealms({""}); }, "POST",
       "/_security/realm//_clear_cache", ""},
      {"Security.ClearCachedRealms no usernames",
       [](API& a) { return a.Security.ClearCachedRealms({"r1"}, ferriskclient::fkapi::SecurityClearCachedRealms::WithUsernames()); },
       "POST", "/_security/realm/r1/_clear_cache", ""},
      {"Security.ClearCachedRealms all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecurityClearCachedRealms;
         return a.Security.ClearCachedRealms({"r1"}, E::WithUsernames("u1", "u2"), ROWS_COMMON(E));
       },
       "POST", "/_security/realm/r1/_clear_cache", Q + "&usernames=u1%2Cu2", false, true},

      // ---- User profiles ----
      {"Security.ActivateUserProfile", [](API& a) { return a.Security.ActivateUserProfile(kBody); }, "POST",
       "/_security/profile/_activate", "", true},
      {"Security.ActivateUserProfile all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecurityActivateUserProfile;
         return a.Security.ActivateUserProfile(kBody, ROWS_COMMON(E));
       },
       "POST", "/_security/profile/_activate", Q, true, true},
      {"Security.GetUserProfile", [](API& a) { return a.Security.GetUserProfile({"u1", "u2"}); }, "GET",
       "/_security/profile/u1,u2", ""},
      {"Security.GetUserProfile one empty", [](API& a) { return a.Security.GetUserProfile({""}); }, "GET",
       "/_security/profile/", ""},
      {"Security.GetUserProfile all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecurityGetUserProfile;
         return a.Security.GetUserProfile({"u1"}, E::WithData("a", "b"), ROWS_COMMON(E));
       },
       "GET", "/_security/profile/u1", "data=a%2Cb&" + Q, false, true},
      // The body comes before the uid.
      {"Security.UpdateUserProfileData", [](API& a) { return a.Security.UpdateUserProfileData(kBody, "u1"); },
       "PUT", "/_security/profile/u1/_data", "", true},
      {"Security.UpdateUserProfileData zero and negative",
       [](API& a) {
         using E = ferriskclient::fkapi::SecurityUpdateUserProfileData;
         return a.Security.UpdateUserProfileData(kBody, "u1", E::WithIfSeqNo(0), E::WithIfPrimaryTerm(-1));
       },
       "PUT", "/_security/profile/u1/_data", "if_primary_term=-1&if_seq_no=0", true},
      {"Security.UpdateUserProfileData all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecurityUpdateUserProfileData;
         return a.Security.UpdateUserProfileData(kBody, "u1", E::WithIfPrimaryTerm(3), E::WithIfSeqNo(12),
                                                 E::WithRefresh("true"), ROWS_COMMON(E));
       },
       "PUT", "/_security/profile/u1/_data",
       "error_trace=true&filter_path=a%2Cb&human=true&if_primary_term=3&if_seq_no=12&pretty=true&refresh=true",
       true, true},
      {"Security.EnableUserProfile", [](API& a) { return a.Security.EnableUserProfile("u1"); }, "PUT",
       "/_security/profile/u1/_enable", ""},
      {"Security.EnableUserProfile empty", [](API& a) { return a.Security.EnableUserProfile(""); }, "PUT",
       "/_security/profile//_enable", ""},
      {"Security.EnableUserProfile empty refresh",
       [](API& a) { return a.Security.EnableUserProfile("u1", ferriskclient::fkapi::SecurityEnableUserProfile::WithRefresh("")); },
       "PUT", "/_security/profile/u1/_enable", ""},
      {"Security.EnableUserProfile all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecurityEnableUserProfile;
         return a.Security.EnableUserProfile("u1", E::WithRefresh("true"), ROWS_COMMON(E));
       },
       "PUT", "/_security/profile/u1/_enable", Q + "&refresh=true", false, true},
      {"Security.DisableUserProfile", [](API& a) { return a.Security.DisableUserProfile(""); }, "PUT",
       "/_security/profile//_disable", ""},
      {"Security.DisableUserProfile all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecurityDisableUserProfile;
         return a.Security.DisableUserProfile("u1", E::WithRefresh("false"), ROWS_COMMON(E));
       },
       "PUT", "/_security/profile/u1/_disable", Q + "&refresh=false", false, true},
      {"Security.SuggestUserProfiles", [](API& a) { return a.Security.SuggestUserProfiles(); }, "POST",
       "/_security/profile/_suggest", ""},
      {"Security.SuggestUserProfiles all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecuritySuggestUserProfiles;
         return a.Security.SuggestUserProfiles(E::WithBody(kBody), E::WithData("a", "b"), ROWS_COMMON(E));
       },
       "POST", "/_security/profile/_suggest", "data=a%2Cb&" + Q, true, true},
      {"Security.HasPrivilegesUserProfile", [](API& a) { return a.Security.HasPrivilegesUserProfile(kBody); },
       "POST", "/_security/profile/_has_privileges", "", true},
      {"Security.HasPrivilegesUserProfile all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecurityHasPrivilegesUserProfile;
         return a.Security.HasPrivilegesUserProfile(kBody, ROWS_COMMON(E));
       },
       "POST", "/_security/profile/_has_privileges", Q, true, true},

      // ---- SAML and OpenID Connect ----
      {"Security.SamlAuthenticate", [](API& a) { return a.Security.SamlAuthenticate(kBody); }, "POST",
       "/_security/saml/authenticate", "", true},
      {"Security.SamlAuthenticate all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecuritySamlAuthenticate;
         return a.Security.SamlAuthenticate(kBody, ROWS_COMMON(E));
       },
       "POST", "/_security/saml/authenticate", Q, true, true},
      {"Security.SamlCompleteLogout", [](API& a) { return a.Security.SamlCompleteLogout(kBody); }, "POST",
       "/_security/saml/complete_logout", "", true},
      {"Security.SamlCompleteLogout all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecuritySamlCompleteLogout;
         return a.Security.SamlCompleteLogout(kBody, ROWS_COMMON(E));
       },
       "POST", "/_security/saml/complete_logout", Q, true, true},
      {"Security.SamlInvalidate", [](API& a) { return a.Security.SamlInvalidate(std::nullopt); }, "POST",
       "/_security/saml/invalidate", ""},
      {"Security.SamlInvalidate pretty and human",
       [](API& a) {
         using E = ferriskclient::fkapi::SecuritySamlInvalidate;
         return a.Security.SamlInvalidate(kBody, E::WithPretty(), E::WithHuman());
       },
       "POST", "/_security/saml/invalidate", "human=true&pretty=true", true},
      {"Security.SamlInvalidate all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecuritySamlInvalidate;
         return a.Security.SamlInvalidate(kBody, ROWS_COMMON(E));
       },
       "POST", "/_security/saml/invalidate", Q, true, true},
      {"Security.SamlLogout", [](API& a) { return a.Security.SamlLogout(kBody); }, "POST", "/_security/saml/logout",
       "", true},
      {"Security.SamlLogout all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecuritySamlLogout;
         return a.Security.SamlLogout(kBody, ROWS_COMMON(E));
       },
       "POST", "/_security/saml/logout", Q, true, true},
      {"Security.SamlPrepareAuthentication", [](API& a) { return a.Security.SamlPrepareAuthentication(kBody); },
       "POST", "/_security/saml/prepare", "", true},
      {"Security.SamlPrepareAuthentication all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecuritySamlPrepareAuthentication;
         return a.Security.SamlPrepareAuthentication(kBody, ROWS_COMMON(E));
       },
       "POST", "/_security/saml/prepare", Q, true, true},
      {"Security.SamlServiceProviderMetadata", [](API& a) { return a.Security.SamlServiceProviderMetadata("r1"); },
       "GET", "/_security/saml/metadata/r1", ""},
      {"Security.SamlServiceProviderMetadata empty",
       [](API& a) { return a.Security.SamlServiceProviderMetadata(""); }, "GET", "/_security/saml/metadata/", ""},
      {"Security.SamlServiceProviderMetadata all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecuritySamlServiceProviderMetadata;
         return a.Security.SamlServiceProviderMetadata("r1", ROWS_COMMON(E));
       },
       "GET", "/_security/saml/metadata/r1", Q, false, true},
      {"Security.OidcAuthenticate", [](API& a) { return a.Security.OidcAuthenticate(kBody); }, "POST",
       "/_security/oidc/authenticate", "", true},
      {"Security.OidcAuthenticate all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecurityOidcAuthenticate;
         return a.Security.OidcAuthenticate(kBody, ROWS_COMMON(E));
       },
       "POST", "/_security/oidc/authenticate", Q, true, true},
      {"Security.OidcLogout", [](API& a) { return a.Security.OidcLogout(kBody); }, "POST", "/_security/oidc/logout",
       "", true},
      {"Security.OidcLogout all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecurityOidcLogout;
         return a.Security.OidcLogout(kBody, ROWS_COMMON(E));
       },
       "POST", "/_security/oidc/logout", Q, true, true},
      {"Security.OidcPrepareAuthentication", [](API& a) { return a.Security.OidcPrepareAuthentication(kBody); },
       "POST", "/_security/oidc/prepare", "", true},
      {"Security.OidcPrepareAuthentication all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecurityOidcPrepareAuthentication;
         return a.Security.OidcPrepareAuthentication(kBody, ROWS_COMMON(E));
       },
       "POST", "/_security/oidc/prepare", Q, true, true},

      // ---- Enrollment and settings ----
      {"Security.EnrollPravine", [](API& a) { return a.Security.EnrollPravine(); }, "GET",
       "/_security/enroll/pravine", ""},
      {"Security.EnrollPravine all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecurityEnrollPravine;
         return a.Security.EnrollPravine(ROWS_COMMON(E));
       },
       "GET", "/_security/enroll/pravine", Q, false, true},
      {"Security.EnrollNode", [](API& a) { return a.Security.EnrollNode(); }, "GET", "/_security/enroll/node", ""},
      {"Security.EnrollNode all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecurityEnrollNode;
         return a.Security.EnrollNode(ROWS_COMMON(E));
       },
       "GET", "/_security/enroll/node", Q, false, true},
      {"Security.GetSettings", [](API& a) { return a.Security.GetSettings(); }, "GET", "/_security/settings", ""},
      {"Security.GetSettings sub-millisecond",
       [](API& a) { return a.Security.GetSettings(ferriskclient::fkapi::SecurityGetSettings::WithMasterTimeout(500us)); }, "GET",
       "/_security/settings", "master_timeout=500000nanos"},
      {"Security.GetSettings all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecurityGetSettings;
         return a.Security.GetSettings(E::WithMasterTimeout(30s), ROWS_COMMON(E));
       },
       "GET", "/_security/settings",
       "error_trace=true&filter_path=a%2Cb&human=true&master_timeout=30000ms&pretty=true", false, true},
      {"Security.UpdateSettings", [](API& a) { return a.Security.UpdateSettings(kBody); }, "PUT",
       "/_security/settings", "", true},
      {"Security.UpdateSettings no body", [](API& a) { return a.Security.UpdateSettings(std::nullopt); }, "PUT",
       "/_security/settings", ""},
      {"Security.UpdateSettings all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecurityUpdateSettings;
         return a.Security.UpdateSettings(kBody, E::WithTimeout(-1s), E::WithMasterTimeout(1s), ROWS_COMMON(E));
       },
       "PUT", "/_security/settings",
       "error_trace=true&filter_path=a%2Cb&human=true&master_timeout=1000ms&pretty=true&timeout=-1000000000nanos",
       true, true},
  };
  // clang-format on
}

std::vector<Refusal> SecurityRefusals() {
  const std::string name = "name is required and cannot be nil or empty";
  return {
      {"Security.ClearCachedPrivileges", [](API& a) { return a.Security.ClearCachedPrivileges({}); },
       "application is required and cannot be nil or empty"},
      {"Security.ClearCachedServiceTokens", [](API& a) { return a.Security.ClearCachedServiceTokens({}, "ns", "s1"); },
       name},
      {"Security.ClearCachedRealms", [](API& a) { return a.Security.ClearCachedRealms({}); },
       "realms is required and cannot be nil or empty"},
      {"Security.GetUserProfile", [](API& a) { return a.Security.GetUserProfile({}); },
       "uid is required and cannot be nil or empty"},
  };
}

std::vector<Row> SecurityRows() {
  auto sec = [](std::string f, std::string name, std::vector<std::pair<std::string, std::string>> args) {
    return Row{"Security." + f, "Security" + f, "security." + name, true, std::move(args)};
  };
  return {
      sec("ActivateUserProfile", "activate_user_profile", {{"Body", B}}),
      sec("Authenticate", "authenticate", {}),
      sec("ClearCachedPrivileges", "clear_cached_privileges", {{"Application", L}}),
      sec("ClearCachedRealms", "clear_cached_realms", {{"Realms", L}}),
      sec("ClearCachedServiceTokens", "clear_cached_service_tokens", {{"Name", L}, {"Namespace", S}, {"Service", S}}),
      sec("CreateServiceToken", "create_service_token", {{"Namespace", S}, {"Service", S}}),
      sec("DeletePrivileges", "delete_privileges", {{"Name", S}, {"Application", S}}),
      sec("DeleteServiceToken", "delete_service_token", {{"Name", S}, {"Namespace", S}, {"Service", S}}),
      sec("DisableUserProfile", "disable_user_profile", {{"UID", S}}),
      sec("EnableUserProfile", "enable_user_profile", {{"UID", S}}),
      sec("EnrollPravine", "enroll_pravine", {}),
      sec("EnrollNode", "enroll_node", {}),
      sec("GetBuiltinPrivileges", "get_builtin_privileges", {}),
      sec("GetPrivileges", "get_privileges", {}),
      sec("GetServiceAccounts", "get_service_accounts", {}),
      sec("GetServiceCredentials", "get_service_credentials", {{"Namespace", S}, {"Service", S}}),
      sec("GetSettings", "get_settings", {}),
      sec("GetToken", "get_token", {{"Body", B}}),
      sec("GetUserPrivileges", "get_user_privileges", {}),
      sec("GetUserProfile", "get_user_profile", {{"UID", L}}),
      sec("HasPrivileges", "has_privileges", {{"Body", B}}),
      sec("HasPrivilegesUserProfile", "has_privileges_user_profile", {{"Body", B}}),
      sec("InvalidateToken", "invalidate_token", {{"Body", B}}),
      sec("OidcAuthenticate", "oidc_authenticate", {{"Body", B}}),
      sec("OidcLogout", "oidc_logout", {{"Body", B}}),
      sec("OidcPrepareAuthentication", "oidc_prepare_authentication", {{"Body", B}}),
      sec("PutPrivileges", "put_privileges", {{"Body", B}}),
      sec("SamlAuthenticate", "saml_authenticate", {{"Body", B}}),
      sec("SamlCompleteLogout", "saml_complete_logout", {{"Body", B}}),
      sec("SamlInvalidate", "saml_invalidate", {{"Body", B}}),
      sec("SamlLogout", "saml_logout", {{"Body", B}}),
      sec("SamlPrepareAuthentication", "saml_prepare_authentication", {{"Body", B}}),
      sec("SamlServiceProviderMetadata", "saml_service_provider_metadata", {{"RealmName", S}}),
      sec("SuggestUserProfiles", "suggest_user_profiles", {}),
      sec("UpdateSettings", "update_settings", {{"Body", B}}),
      sec("UpdateUserProfileData", "update_user_profile_data", {{"Body", B}, {"UID", S}}),
  };
}

}  // namespace

ROWS_SUITE(Security, SecurityCases());

TEST(SecurityRows, EmptyRequiredPartsSendNothing) {
  for (const auto& r : SecurityRefusals()) CheckRefusal(r);
}

TEST(SecurityRows, RowsArePresentWithTheirTypesNamesAndArguments) { CheckRows(SecurityRows()); }

}  // namespace fkapi_rows
