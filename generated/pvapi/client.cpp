/*
 * Turns typed calls on a set of HTTP endpoints into requests, sends them, and sorts the replies
 * into typed results. Each endpoint has a free builder function, which ends in Build, and a Client
 * method, which hands the builder's Result to Send. Send applies the request editors and passes
 * the request to the transport in Doer. ClientWithResponses sits on top: it calls the Client
 * method and runs the reply through the matching Parse function. Clients should come from
 * NewClient, because Send relies on the Server and Doer values set there. Failures travel back as
 * Result errors at each layer.
 */
#include "generated/pvapi/client.h"

#include <utility>

#include "libs/openapi/request.h"

namespace pvapi {
namespace {

// Each entry pairs an HTTP method with a path template. The number of %s marks must equal the
// number of strings that the matching builder passes to Build: none here, one for an id, two for a
// package name and version. The compiler does not check this, so a template and its builder have
// to change together.
constexpr openapi::PathOperation kGetTavrinAgentPolicies{"GET", "/api/tavrin/agent_policies"};
// Shares its path with the GET entry above, so the method alone tells the two operations apart.
constexpr openapi::PathOperation kPostTavrinAgentPolicies{"POST", "/api/tavrin/agent_policies"};
// Deletion is a POST on a fixed path, not a DELETE on an id template. With no slot in the path,
// what to delete can only travel in the request body.
constexpr openapi::PathOperation kPostTavrinAgentPoliciesDelete{"POST", "/api/tavrin/agent_policies/delete"};
constexpr openapi::PathOperation kGetTavrinAgentPoliciesAgentpolicyid{"GET", "/api/tavrin/agent_policies/%s"};
constexpr openapi::PathOperation kPutTavrinAgentPoliciesAgentpolicyid{"PUT", "/api/tavrin/agent_policies/%s"};
constexpr openapi::PathOperation kGetTavrinEnrollmentApiKeys{"GET", "/api/tavrin/enrollment_api_keys"};
constexpr openapi::PathOperation kGetTavrinZulPackages{"GET", "/api/tavrin/zul/packages"};
constexpr openapi::PathOperation kPostTavrinZulPackages{"POST", "/api/tavrin/zul/packages"};
// The two slots take the package name and then the version: "abc" and "1.2.0" give
// /api/tavrin/zul/packages/abc/1.2.0. The GET and POST entries below use the same template and so
// depend on the same order.
constexpr openapi::PathOperation kDeleteTavrinZulPackagesPkgnamePkgversion{"DELETE", "/api/tavrin/zul/packages/%s/%s"};
constexpr openapi::PathOperation kGetTavrinZulPackagesPkgnamePkgversion{"GET", "/api/tavrin/zul/packages/%s/%s"};
constexpr openapi::PathOperation kPostTavrinZulPackagesPkgnamePkgversion{"POST", "/api/tavrin/zul/packages/%s/%s"};
// The repeated word belongs to the route: it appears once as the API prefix and once inside the
// tavrin_server_hosts segment.
constexpr openapi::PathOperation kGetTavrinTavrinServerHosts{"GET", "/api/tavrin/tavrin_server_hosts"};
constexpr openapi::PathOperation kPostTavrinTavrinServerHosts{"POST", "/api/tavrin/tavrin_server_hosts"};
constexpr openapi::PathOperation kDeleteTavrinTavrinServerHostsItemid{"DELETE", "/api/tavrin/tavrin_server_hosts/%s"};
constexpr openapi::PathOperation kGetTavrinTavrinServerHostsItemid{"GET", "/api/tavrin/tavrin_server_hosts/%s"};
constexpr openapi::PathOperation kPutTavrinTavrinServerHostsItemid{"PUT", "/api/tavrin/tavrin_server_hosts/%s"};
constexpr openapi::PathOperation kGetTavrinOutputs{"GET", "/api/tavrin/outputs"};
constexpr openapi::PathOperation kPostTavrinOutputs{"POST", "/api/tavrin/outputs"};
constexpr openapi::PathOperation kDeleteTavrinOutputsOutputid{"DELETE", "/api/tavrin/outputs/%s"};
constexpr openapi::PathOperation kGetTavrinOutputsOutputid{"GET", "/api/tavrin/outputs/%s"};
constexpr openapi::PathOperation kPutTavrinOutputsOutputid{"PUT", "/api/tavrin/outputs/%s"};
constexpr openapi::PathOperation kGetTavrinPackagePolicies{"GET", "/api/tavrin/package_policies"};
constexpr openapi::PathOperation kPostTavrinPackagePolicies{"POST", "/api/tavrin/package_policies"};
constexpr openapi::PathOperation kDeleteTavrinPackagePoliciesPackagepolicyid{"DELETE", "/api/tavrin/package_policies/%s"};
constexpr openapi::PathOperation kGetTavrinPackagePoliciesPackagepolicyid{"GET", "/api/tavrin/package_policies/%s"};
constexpr openapi::PathOperation kPutTavrinPackagePoliciesPackagepolicyid{"PUT", "/api/tavrin/package_policies/%s"};
// From here on the templates begin with /s/%s, so the first string given to Build is a space id. A
// view id, where the template has a second slot, comes after it.
constexpr openapi::PathOperation kGetAllDataViewsDefault{"GET", "/s/%s/api/data_views"};
// Operations on a single view sit under data_views/data_view, one segment deeper than the list
// path above. The list template plus an id would therefore not reach a view.
constexpr openapi::PathOperation kCreateDataViewDefaultw{"POST", "/s/%s/api/data_views/data_view"};
constexpr openapi::PathOperation kDeleteDataViewDefault{"DELETE", "/s/%s/api/data_views/data_view/%s"};
constexpr openapi::PathOperation kGetDataViewDefault{"GET", "/s/%s/api/data_views/data_view/%s"};
// Updating a view is a POST, unlike the PUT entries above. Creation is a POST too, so only the
// trailing id separates an update from a create.
constexpr openapi::PathOperation kUpdateDataViewDefault{"POST", "/s/%s/api/data_views/data_view/%s"};

// The builders meet here. The query arrives as a Result so that a caller can hand over
// QueryOf(params) without checking it first. Leaving content_type and body at nullopt marks a
// request without a body; an empty string is still a body that is present, and std::optional keeps
// the two cases apart.
common::Result<Request> Build(const std::string& server, const openapi::PathOperation& op,
                              const std::vector<std::string>& path, common::Result<openapi::QueryPairs> query,
                              std::optional<std::string> content_type = std::nullopt,
                              std::optional<std::string> body = std::nullopt) {
  // Has to come before *query is read below, since a failed Result holds no value. A query that
  // cannot be encoded ends here and no request is formed.
  if (!query.ok()) return query.error();
  // content_type and body are Build's own copies and are not read again, so they can be moved.
  // server, op and path refer to the caller's values and are passed on unmoved.
  return openapi::NewPathRequest(server, op, path, *query, std::move(content_type), std::move(body));
}

}  // namespace

// The empty braces match a template without %s. A failure in QueryOf is not looked at here; it
// rides along in the Result until Build returns it.
common::Result<Request> NewGetTavrinAgentPoliciesRequest(const std::string& server, const GetTavrinAgentPoliciesParams* params) {
  return Build(server, kGetTavrinAgentPolicies, {}, openapi::QueryOf(params));
}

// body is taken by value so that a caller can move a large text in, and it is then moved on
// instead of copied. contentType is passed through unchecked, so the caller must make sure it
// describes the body.
common::Result<Request> NewPostTavrinAgentPoliciesRequestWithBody(const std::string& server, const PostTavrinAgentPoliciesParams* params, const std::string& contentType, std::string body) {
  return Build(server, kPostTavrinAgentPolicies, {}, openapi::QueryOf(params), contentType, std::move(body));
}

// Serializes the typed body and then delegates to the WithBody form. Method, path and query are
// thus decided in one place, and the two forms cannot drift apart.
common::Result<Request> NewPostTavrinAgentPoliciesRequest(const std::string& server, const PostTavrinAgentPoliciesParams* params, const PostTavrinAgentPoliciesJSONRequestBody& body) {
  auto text = openapi::Marshal(body);
  // Must precede the use of *text, because a failed Marshal leaves no text to move. The query has
  // not been encoded yet at this point, so a body error is reported ahead of a query error.
  if (!text.ok()) return text.error();
  // The content type is fixed because the text comes from Marshal and not from the caller. text is
  // a local that is not read again, so its string can be moved out.
  return NewPostTavrinAgentPoliciesRequestWithBody(server, params, "application/json", std::move(*text));
}

// This operation has no params argument. An empty QueryPairs converts to a successful Result, so
// the query check in Build passes and the request goes on with no query pairs.
common::Result<Request> NewPostTavrinAgentPoliciesDeleteRequestWithBody(const std::string& server, const std::string& contentType, std::string body) {
  return Build(server, kPostTavrinAgentPoliciesDelete, {}, openapi::QueryPairs{}, contentType, std::move(body));
}

// A body that fails to encode returns early, so it never becomes a delete request with missing
// content.
common::Result<Request> NewPostTavrinAgentPoliciesDeleteRequest(const std::string& server, const PostTavrinAgentPoliciesDeleteJSONRequestBody& body) {
  auto text = openapi::Marshal(body);
  if (!text.ok()) return text.error();
  return NewPostTavrinAgentPoliciesDeleteRequestWithBody(server, "application/json", std::move(*text));
}

// agentPolicyId fills the one slot in the template: "p1" gives /api/tavrin/agent_policies/p1. An
// empty id is handed on as it is, so the caller must supply a real one.
common::Result<Request> NewGetTavrinAgentPoliciesAgentpolicyidRequest(const std::string& server, const std::string& agentPolicyId, const GetTavrinAgentPoliciesAgentpolicyidParams* params) {
  return Build(server, kGetTavrinAgentPoliciesAgentpolicyid, {agentPolicyId}, openapi::QueryOf(params));
}

// Uses the three places a request can carry data: the id goes into the path, params into the
// query, and body into the content. Nothing here compares the id in the path with an id that the
// body may hold.
common::Result<Request> NewPutTavrinAgentPoliciesAgentpolicyidRequestWithBody(const std::string& server, const std::string& agentPolicyId, const PutTavrinAgentPoliciesAgentpolicyidParams* params, const std::string& contentType, std::string body) {
  return Build(server, kPutTavrinAgentPoliciesAgentpolicyid, {agentPolicyId}, openapi::QueryOf(params), contentType, std::move(body));
}

// Only the body changes form on the way to the WithBody builder; the id and params are forwarded
// untouched, so a query error still surfaces from Build.
common::Result<Request> NewPutTavrinAgentPoliciesAgentpolicyidRequest(const std::string& server, const std::string& agentPolicyId, const PutTavrinAgentPoliciesAgentpolicyidParams* params, const PutTavrinAgentPoliciesAgentpolicyidJSONRequestBody& body) {
  auto text = openapi::Marshal(body);
  if (!text.ok()) return text.error();
  return NewPutTavrinAgentPoliciesAgentpolicyidRequestWithBody(server, agentPolicyId, params, "application/json", std::move(*text));
}

// With no path slot and no body, params is the only input besides server that can shape this
// request.
common::Result<Request> NewGetTavrinEnrollmentApiKeysRequest(const std::string& server, const GetTavrinEnrollmentApiKeysParams* params) {
  return Build(server, kGetTavrinEnrollmentApiKeys, {}, openapi::QueryOf(params));
}

common::Result<Request> NewGetTavrinZulPackagesRequest(const std::string& server, const GetTavrinZulPackagesParams* params) {
  return Build(server, kGetTavrinZulPackages, {}, openapi::QueryOf(params));
}

// The caller has to produce the text and name its content type, since no JSON form is built on top
// of this one here.
common::Result<Request> NewPostTavrinZulPackagesRequestWithBody(const std::string& server, const PostTavrinZulPackagesParams* params, const std::string& contentType, std::string body) {
  return Build(server, kPostTavrinZulPackages, {}, openapi::QueryOf(params), contentType, std::move(body));
}

// pkgName and pkgVersion have the same type, so swapping them would compile and put the version
// where the name belongs. The order inside the braces must stay that of the template.
common::Result<Request> NewDeleteTavrinZulPackagesPkgnamePkgversionRequest(const std::string& server, const std::string& pkgName, const std::string& pkgVersion, const DeleteTavrinZulPackagesPkgnamePkgversionParams* params) {
  return Build(server, kDeleteTavrinZulPackagesPkgnamePkgversion, {pkgName, pkgVersion}, openapi::QueryOf(params));
}

// Its path is the same as that of the DELETE builder above. The operation constant decides whether
// the call reads or deletes, so take care when copying one of these functions to make another.
common::Result<Request> NewGetTavrinZulPackagesPkgnamePkgversionRequest(const std::string& server, const std::string& pkgName, const std::string& pkgVersion, const GetTavrinZulPackagesPkgnamePkgversionParams* params) {
  return Build(server, kGetTavrinZulPackagesPkgnamePkgversion, {pkgName, pkgVersion}, openapi::QueryOf(params));
}

// The braces copy both strings into a temporary vector that lives until Build has returned, so a
// reference to it stays valid for the whole call. Only body is moved, because pkgName and
// pkgVersion are const references.
common::Result<Request> NewPostTavrinZulPackagesPkgnamePkgversionRequestWithBody(const std::string& server, const std::string& pkgName, const std::string& pkgVersion, const PostTavrinZulPackagesPkgnamePkgversionParams* params, const std::string& contentType, std::string body) {
  return Build(server, kPostTavrinZulPackagesPkgnamePkgversion, {pkgName, pkgVersion}, openapi::QueryOf(params), contentType, std::move(body));
}

// Name and version are forwarded in the order in which they arrived. The WithBody form lists them
// the same way, and a mix-up between the two strings would go unnoticed by the compiler.
common::Result<Request> NewPostTavrinZulPackagesPkgnamePkgversionRequest(const std::string& server, const std::string& pkgName, const std::string& pkgVersion, const PostTavrinZulPackagesPkgnamePkgversionParams* params, const PostTavrinZulPackagesPkgnamePkgversionJSONRequestBody& body) {
  auto text = openapi::Marshal(body);
  if (!text.ok()) return text.error();
  return NewPostTavrinZulPackagesPkgnamePkgversionRequestWithBody(server, pkgName, pkgVersion, params, "application/json", std::move(*text));
}

// The request depends on server alone: no slot, no query and no body. Whatever sets one call apart
// from another, such as a header, has to be added later by an editor.
common::Result<Request> NewGetTavrinTavrinServerHostsRequest(const std::string& server) {
  return Build(server, kGetTavrinTavrinServerHosts, {}, openapi::QueryPairs{});
}

// Creating a host entry takes no query options, so the signature goes straight from server to the
// content type. Both are strings, so check their order when calling this directly.
common::Result<Request> NewPostTavrinTavrinServerHostsRequestWithBody(const std::string& server, const std::string& contentType, std::string body) {
  return Build(server, kPostTavrinTavrinServerHosts, {}, openapi::QueryPairs{}, contentType, std::move(body));
}

// Encoding comes first, so a body that cannot be marshalled is reported before a request exists.
common::Result<Request> NewPostTavrinTavrinServerHostsRequest(const std::string& server, const PostTavrinTavrinServerHostsJSONRequestBody& body) {
  auto text = openapi::Marshal(body);
  if (!text.ok()) return text.error();
  return NewPostTavrinTavrinServerHostsRequestWithBody(server, "application/json", std::move(*text));
}

// The id in the path is the whole input. content_type and body stay at their nullopt defaults, so
// this DELETE is built without a body.
common::Result<Request> NewDeleteTavrinTavrinServerHostsItemidRequest(const std::string& server, const std::string& itemId) {
  return Build(server, kDeleteTavrinTavrinServerHostsItemid, {itemId}, openapi::QueryPairs{});
}

common::Result<Request> NewGetTavrinTavrinServerHostsItemidRequest(const std::string& server, const std::string& itemId) {
  return Build(server, kGetTavrinTavrinServerHostsItemid, {itemId}, openapi::QueryPairs{});
}

// Three const strings follow one another here: server, itemId and contentType. The compiler cannot
// tell them apart, so a call must keep exactly this order.
common::Result<Request> NewPutTavrinTavrinServerHostsItemidRequestWithBody(const std::string& server, const std::string& itemId, const std::string& contentType, std::string body) {
  return Build(server, kPutTavrinTavrinServerHostsItemid, {itemId}, openapi::QueryPairs{}, contentType, std::move(body));
}

// The id is not part of the marshalled text unless the body type holds it as well; the path is
// where this function puts it.
common::Result<Request> NewPutTavrinTavrinServerHostsItemidRequest(const std::string& server, const std::string& itemId, const PutTavrinTavrinServerHostsItemidJSONRequestBody& body) {
  auto text = openapi::Marshal(body);
  if (!text.ok()) return text.error();
  return NewPutTavrinTavrinServerHostsItemidRequestWithBody(server, itemId, "application/json", std::move(*text));
}

common::Result<Request> NewGetTavrinOutputsRequest(const std::string& server) {
  return Build(server, kGetTavrinOutputs, {}, openapi::QueryPairs{});
}

// Takes ready-made text, so a caller can send an output description that the typed form below does
// not cover. In return, nothing here checks that text.
common::Result<Request> NewPostTavrinOutputsRequestWithBody(const std::string& server, const std::string& contentType, std::string body) {
  return Build(server, kPostTavrinOutputs, {}, openapi::QueryPairs{}, contentType, std::move(body));
}

// The body is a union type. Which alternative it holds is left to Marshal, and this function
// treats them alike, so a new alternative needs no change here as long as Marshal accepts it.
common::Result<Request> NewPostTavrinOutputsRequest(const std::string& server, const NewOutputUnion& body) {
  auto text = openapi::Marshal(body);
  if (!text.ok()) return text.error();
  return NewPostTavrinOutputsRequestWithBody(server, "application/json", std::move(*text));
}

// outputId "o1" gives /api/tavrin/outputs/o1. The GET and PUT builders for a single output aim at
// the same path.
common::Result<Request> NewDeleteTavrinOutputsOutputidRequest(const std::string& server, const std::string& outputId) {
  return Build(server, kDeleteTavrinOutputsOutputid, {outputId}, openapi::QueryPairs{});
}

common::Result<Request> NewGetTavrinOutputsOutputidRequest(const std::string& server, const std::string& outputId) {
  return Build(server, kGetTavrinOutputsOutputid, {outputId}, openapi::QueryPairs{});
}

common::Result<Request> NewPutTavrinOutputsOutputidRequestWithBody(const std::string& server, const std::string& outputId, const std::string& contentType, std::string body) {
  return Build(server, kPutTavrinOutputsOutputid, {outputId}, openapi::QueryPairs{}, contentType, std::move(body));
}

// Updates take UpdateOutputUnion, while creation takes NewOutputUnion. A field added to one does
// not appear in the other by way of this code, so consider both when the body changes.
common::Result<Request> NewPutTavrinOutputsOutputidRequest(const std::string& server, const std::string& outputId, const UpdateOutputUnion& body) {
  auto text = openapi::Marshal(body);
  if (!text.ok()) return text.error();
  return NewPutTavrinOutputsOutputidRequestWithBody(server, outputId, "application/json", std::move(*text));
}

common::Result<Request> NewGetTavrinPackagePoliciesRequest(const std::string& server, const GetTavrinPackagePoliciesParams* params) {
  return Build(server, kGetTavrinPackagePolicies, {}, openapi::QueryOf(params));
}

// Takes params as well as a body, so this call can fail on the query even when the text is fine.
// In that case Build returns the query error and the moved body is dropped.
common::Result<Request> NewPostTavrinPackagePoliciesRequestWithBody(const std::string& server, const PostTavrinPackagePoliciesParams* params, const std::string& contentType, std::string body) {
  return Build(server, kPostTavrinPackagePolicies, {}, openapi::QueryOf(params), contentType, std::move(body));
}

// PackagePolicyRequest is the body type for creating and for updating, so a change to how it is
// marshalled affects this builder and the PUT builder below.
common::Result<Request> NewPostTavrinPackagePoliciesRequest(const std::string& server, const PostTavrinPackagePoliciesParams* params, const PackagePolicyRequest& body) {
  auto text = openapi::Marshal(body);
  if (!text.ok()) return text.error();
  return NewPostTavrinPackagePoliciesRequestWithBody(server, params, "application/json", std::move(*text));
}

// packagePolicyId picks the policy through the path, while params carries options in the query. An
// error in those options stops the DELETE from being built at all.
common::Result<Request> NewDeleteTavrinPackagePoliciesPackagepolicyidRequest(const std::string& server, const std::string& packagePolicyId, const DeleteTavrinPackagePoliciesPackagepolicyidParams* params) {
  return Build(server, kDeleteTavrinPackagePoliciesPackagepolicyid, {packagePolicyId}, openapi::QueryOf(params));
}

common::Result<Request> NewGetTavrinPackagePoliciesPackagepolicyidRequest(const std::string& server, const std::string& packagePolicyId, const GetTavrinPackagePoliciesPackagepolicyidParams* params) {
  return Build(server, kGetTavrinPackagePoliciesPackagepolicyid, {packagePolicyId}, openapi::QueryOf(params));
}

// By the time the query is checked in Build, body has already been moved there. A caller that may
// want to retry after an error should therefore keep its own copy of the text.
common::Result<Request> NewPutTavrinPackagePoliciesPackagepolicyidRequestWithBody(const std::string& server, const std::string& packagePolicyId, const PutTavrinPackagePoliciesPackagepolicyidParams* params, const std::string& contentType, std::string body) {
  return Build(server, kPutTavrinPackagePoliciesPackagepolicyid, {packagePolicyId}, openapi::QueryOf(params), contentType, std::move(body));
}

// Differs from the create form by the id, which ends up in the path. Passing the same
// PackagePolicyRequest to both is possible because the type is shared.
common::Result<Request> NewPutTavrinPackagePoliciesPackagepolicyidRequest(const std::string& server, const std::string& packagePolicyId, const PutTavrinPackagePoliciesPackagepolicyidParams* params, const PackagePolicyRequest& body) {
  auto text = openapi::Marshal(body);
  if (!text.ok()) return text.error();
  return NewPutTavrinPackagePoliciesPackagepolicyidRequestWithBody(server, packagePolicyId, params, "application/json", std::move(*text));
}

// The name ends in Default, yet no default space is filled in: the caller's spaceId is what lands
// after /s/. With "ops" the path becomes /s/ops/api/data_views.
common::Result<Request> NewGetAllDataViewsDefaultRequest(const std::string& server, const std::string& spaceId) {
  return Build(server, kGetAllDataViewsDefault, {spaceId}, openapi::QueryPairs{});
}

// Only the space id goes into the path, because the create template has a single slot. An id for
// the new view, if one is wanted, would have to be part of the body.
common::Result<Request> NewCreateDataViewDefaultwRequestWithBody(const std::string& server, const std::string& spaceId, const std::string& contentType, std::string body) {
  return Build(server, kCreateDataViewDefaultw, {spaceId}, openapi::QueryPairs{}, contentType, std::move(body));
}

common::Result<Request> NewCreateDataViewDefaultwRequest(const std::string& server, const std::string& spaceId, const DataViewsCreateDataViewRequestObject& body) {
  auto text = openapi::Marshal(body);
  if (!text.ok()) return text.error();
  return NewCreateDataViewDefaultwRequestWithBody(server, spaceId, "application/json", std::move(*text));
}

// Space first, then view: "ops" and "v7" give /s/ops/api/data_views/data_view/v7. Both arguments
// are plain strings, so reversing them compiles and addresses something else.
common::Result<Request> NewDeleteDataViewDefaultRequest(const std::string& server, const std::string& spaceId, const std::string& viewId) {
  return Build(server, kDeleteDataViewDefault, {spaceId, viewId}, openapi::QueryPairs{});
}

common::Result<Request> NewGetDataViewDefaultRequest(const std::string& server, const std::string& spaceId, const std::string& viewId) {
  return Build(server, kGetDataViewDefault, {spaceId, viewId}, openapi::QueryPairs{});
}

// Supplies both slots and a body. Leaving viewId out of the list would leave the second %s without
// a value, and the compiler would not object.
common::Result<Request> NewUpdateDataViewDefaultRequestWithBody(const std::string& server, const std::string& spaceId, const std::string& viewId, const std::string& contentType, std::string body) {
  return Build(server, kUpdateDataViewDefault, {spaceId, viewId}, openapi::QueryPairs{}, contentType, std::move(body));
}

// The body type is separate from the one used for creation, so the two requests can accept
// different fields. The ids are forwarded as space and then view.
common::Result<Request> NewUpdateDataViewDefaultRequest(const std::string& server, const std::string& spaceId, const std::string& viewId, const DataViewsUpdateDataViewRequestObject& body) {
  auto text = openapi::Marshal(body);
  if (!text.ok()) return text.error();
  return NewUpdateDataViewDefaultRequestWithBody(server, spaceId, viewId, "application/json", std::move(*text));
}

// Returns a callable that NewClient runs later; nothing changes at the time of this call. The
// lambda holds its own shared_ptr copy, so the transport stays alive as long as the option does,
// and clients built with the same option share one transport.
ClientOption WithHTTPClient(std::shared_ptr<HttpRequestDoer> doer) {
  return [doer](Client& c) -> common::Status {
    // Overwrites whatever was set before, so with two of these options the later one wins. A null
    // doer leaves the pointer empty, and NewClient then installs its default.
    c.Doer = doer;
    return {};
  };
}

// Builds a client in a fixed order: store the server text, run the options, then fill in what is
// still lacking. The last two steps rely on the options having finished.
common::Result<std::shared_ptr<Client>> NewClient(std::string server, const std::vector<ClientOption>& opts) {
  auto c = std::make_shared<Client>();
  c->Server = std::move(server);
  // Options run in list order on the same object, so each one sees what the earlier ones changed.
  for (const auto& opt : opts) {
    auto st = opt(*c);
    // The first failing option ends construction. Later options do not run, and the
    // half-configured client is dropped instead of being returned.
    if (!st.ok()) return st.error();
  }
  // Placed after the options so that a Server changed by one of them gets its trailing slash too.
  // "base" becomes "base/", "base/" is left alone, and an empty string becomes "/". The empty()
  // test must come first, because calling back() on an empty string is undefined.
  if (c->Server.empty() || c->Server.back() != '/') c->Server += '/';
  // Tested after the options so that a transport set by WithHTTPClient is kept and the default is
  // requested only when none was given. Send calls through Doer without a null check and depends
  // on this line.
  if (!c->Doer) c->Doer = quenmartransport::DefaultTransport();
  return c;
}

// Leaves the set-up to NewClient, so the rules for option order, the trailing slash and the
// default transport hold here as well. An option error comes back unchanged.
common::Result<ClientWithResponses> NewClientWithResponses(std::string server, const std::vector<ClientOption>& opts) {
  auto c = NewClient(std::move(server), opts);
  if (!c.ok()) return c.error();
  ClientWithResponses w;
  // Copies the shared pointer, not the client, so the Client outlives the local c and stays alive
  // for as long as w holds it.
  w.ClientInterface = *c;
  return w;
}

// The common path for the endpoint methods. It takes the request as a Result by value, which lets
// those methods pass a builder's output without a check and gives this function its own request to
// modify.
common::Result<HTTPResponse> Client::Send(const common::Context& ctx, common::Result<Request> req, const Editors& editors) {
  // A bad body, query or path ends the call here, before an editor or the transport has seen
  // anything.
  if (!req.ok()) return req.error();
  // Set before the editors run, so one that looks at the request finds the context of this call.
  // RoundTrip receives only the request, which makes this field the way ctx gets to the transport.
  req->ctx = ctx;
  // The client's own editors run first and the per-call ones second, so a per-call editor has the
  // last word on a value that both set. The cast gives both pointers one type; a braced list that
  // mixed const and non-const pointers would leave the loop unable to deduce its element type.
  for (const Editors* list : {static_cast<const Editors*>(&RequestEditors), &editors}) {
    for (const auto& edit : *list) {
      // Editors work on the request in place, so each one receives the changes made by those
      // before it. An editor that depends on the final request, for example to compute something
      // over it, has to be last.
      auto st = edit(ctx, *req);
      // One failure cancels the send. If the second of three editors fails, the first has already
      // run, the third is skipped and RoundTrip is not reached.
      if (!st.ok()) return st.error();
    }
  }
  // The reply is returned as the transport gave it. The status code is not examined, so a 404 or
  // 500 reply is not turned into an error here; callers of the plain Client methods have to check
  // it themselves.
  return Doer->RoundTrip(*req);
}

// The builder is an argument of Send, so it has finished before Send begins. Its error, if there
// is one, is inside the Result, which is why the endpoint methods contain no check of their own.
common::Result<HTTPResponse> Client::GetTavrinAgentPolicies(const common::Context& ctx, const GetTavrinAgentPoliciesParams* params, const Editors& reqEditors) {
  return Send(ctx, NewGetTavrinAgentPoliciesRequest(Server, params), reqEditors);
}

// The text is moved from this parameter into the builder, and from there into Build. Once the
// builder has been called, body must not be read here again.
common::Result<HTTPResponse> Client::PostTavrinAgentPoliciesWithBody(const common::Context& ctx, const PostTavrinAgentPoliciesParams* params, const std::string& contentType, std::string body, const Editors& reqEditors) {
  return Send(ctx, NewPostTavrinAgentPoliciesRequestWithBody(Server, params, contentType, std::move(body)), reqEditors);
}

// The typed body is borrowed by reference and turned into text while the request is being built,
// before Send is entered. Editors therefore see the encoded text and not the object.
common::Result<HTTPResponse> Client::PostTavrinAgentPolicies(const common::Context& ctx, const PostTavrinAgentPoliciesParams* params, const PostTavrinAgentPoliciesJSONRequestBody& body, const Editors& reqEditors) {
  return Send(ctx, NewPostTavrinAgentPoliciesRequest(Server, params, body), reqEditors);
}

// Sends the caller's text as the description of what to delete. The text is not parsed here, so a
// mistake in it shows up only in the server's reply.
common::Result<HTTPResponse> Client::PostTavrinAgentPoliciesDeleteWithBody(const common::Context& ctx, const std::string& contentType, std::string body, const Editors& reqEditors) {
  return Send(ctx, NewPostTavrinAgentPoliciesDeleteRequestWithBody(Server, contentType, std::move(body)), reqEditors);
}

common::Result<HTTPResponse> Client::PostTavrinAgentPoliciesDelete(const common::Context& ctx, const PostTavrinAgentPoliciesDeleteJSONRequestBody& body, const Editors& reqEditors) {
  return Send(ctx, NewPostTavrinAgentPoliciesDeleteRequest(Server, body), reqEditors);
}

// reqEditors applies to this one call; editors meant for each request of the client belong in
// RequestEditors. Both lists are walked by Send.
common::Result<HTTPResponse> Client::GetTavrinAgentPoliciesAgentpolicyid(const common::Context& ctx, const std::string& agentPolicyId, const GetTavrinAgentPoliciesAgentpolicyidParams* params, const Editors& reqEditors) {
  return Send(ctx, NewGetTavrinAgentPoliciesAgentpolicyidRequest(Server, agentPolicyId, params), reqEditors);
}

// contentType goes to the builder and not to Send, so it is part of the request before the editors
// run, and an editor could still change it.
common::Result<HTTPResponse> Client::PutTavrinAgentPoliciesAgentpolicyidWithBody(const common::Context& ctx, const std::string& agentPolicyId, const PutTavrinAgentPoliciesAgentpolicyidParams* params, const std::string& contentType, std::string body, const Editors& reqEditors) {
  return Send(ctx, NewPutTavrinAgentPoliciesAgentpolicyidRequestWithBody(Server, agentPolicyId, params, contentType, std::move(body)), reqEditors);
}

// Server is read at the time of the call, so changing that member on the client affects later
// calls, but not a request that has already been built.
common::Result<HTTPResponse> Client::PutTavrinAgentPoliciesAgentpolicyid(const common::Context& ctx, const std::string& agentPolicyId, const PutTavrinAgentPoliciesAgentpolicyidParams* params, const PutTavrinAgentPoliciesAgentpolicyidJSONRequestBody& body, const Editors& reqEditors) {
  return Send(ctx, NewPutTavrinAgentPoliciesAgentpolicyidRequest(Server, agentPolicyId, params, body), reqEditors);
}

common::Result<HTTPResponse> Client::GetTavrinEnrollmentApiKeys(const common::Context& ctx, const GetTavrinEnrollmentApiKeysParams* params, const Editors& reqEditors) {
  return Send(ctx, NewGetTavrinEnrollmentApiKeysRequest(Server, params), reqEditors);
}

// params is handed over as a pointer and not kept by this method, so it has to stay valid only for
// the length of the call.
common::Result<HTTPResponse> Client::GetTavrinZulPackages(const common::Context& ctx, const GetTavrinZulPackagesParams* params, const Editors& reqEditors) {
  return Send(ctx, NewGetTavrinZulPackagesRequest(Server, params), reqEditors);
}

common::Result<HTTPResponse> Client::PostTavrinZulPackagesWithBody(const common::Context& ctx, const PostTavrinZulPackagesParams* params, const std::string& contentType, std::string body, const Editors& reqEditors) {
  return Send(ctx, NewPostTavrinZulPackagesRequestWithBody(Server, params, contentType, std::move(body)), reqEditors);
}

// Both path strings are forwarded in template order. The return value describes the HTTP exchange,
// so a refused deletion arrives as a reply with its status and not as a Result error from this
// method.
common::Result<HTTPResponse> Client::DeleteTavrinZulPackagesPkgnamePkgversion(const common::Context& ctx, const std::string& pkgName, const std::string& pkgVersion, const DeleteTavrinZulPackagesPkgnamePkgversionParams* params, const Editors& reqEditors) {
  return Send(ctx, NewDeleteTavrinZulPackagesPkgnamePkgversionRequest(Server, pkgName, pkgVersion, params), reqEditors);
}

common::Result<HTTPResponse> Client::GetTavrinZulPackagesPkgnamePkgversion(const common::Context& ctx, const std::string& pkgName, const std::string& pkgVersion, const GetTavrinZulPackagesPkgnamePkgversionParams* params, const Editors& reqEditors) {
  return Send(ctx, NewGetTavrinZulPackagesPkgnamePkgversionRequest(Server, pkgName, pkgVersion, params), reqEditors);
}

// Carries raw text for a specific package version, whereas PostTavrinZulPackagesWithBody posts to
// the collection path without a name or version.
common::Result<HTTPResponse> Client::PostTavrinZulPackagesPkgnamePkgversionWithBody(const common::Context& ctx, const std::string& pkgName, const std::string& pkgVersion, const PostTavrinZulPackagesPkgnamePkgversionParams* params, const std::string& contentType, std::string body, const Editors& reqEditors) {
  return Send(ctx, NewPostTavrinZulPackagesPkgnamePkgversionRequestWithBody(Server, pkgName, pkgVersion, params, contentType, std::move(body)), reqEditors);
}

// Marshalling, query encoding and sending can each fail, in that order. The caller gets the first
// error and cannot tell from the type alone which step produced it.
common::Result<HTTPResponse> Client::PostTavrinZulPackagesPkgnamePkgversion(const common::Context& ctx, const std::string& pkgName, const std::string& pkgVersion, const PostTavrinZulPackagesPkgnamePkgversionParams* params, const PostTavrinZulPackagesPkgnamePkgversionJSONRequestBody& body, const Editors& reqEditors) {
  return Send(ctx, NewPostTavrinZulPackagesPkgnamePkgversionRequest(Server, pkgName, pkgVersion, params, body), reqEditors);
}

// No arguments beyond the context and the editors, so a filter on the result would have to be
// applied by the caller or added to the request by an editor.
common::Result<HTTPResponse> Client::GetTavrinTavrinServerHosts(const common::Context& ctx, const Editors& reqEditors) {
  return Send(ctx, NewGetTavrinTavrinServerHostsRequest(Server), reqEditors);
}

common::Result<HTTPResponse> Client::PostTavrinTavrinServerHostsWithBody(const common::Context& ctx, const std::string& contentType, std::string body, const Editors& reqEditors) {
  return Send(ctx, NewPostTavrinTavrinServerHostsRequestWithBody(Server, contentType, std::move(body)), reqEditors);
}

common::Result<HTTPResponse> Client::PostTavrinTavrinServerHosts(const common::Context& ctx, const PostTavrinTavrinServerHostsJSONRequestBody& body, const Editors& reqEditors) {
  return Send(ctx, NewPostTavrinTavrinServerHostsRequest(Server, body), reqEditors);
}

// Returns the raw reply, so the caller has to inspect the status to learn whether the entry is
// gone. The WithResponse counterpart sorts the 200 and 400 bodies instead.
common::Result<HTTPResponse> Client::DeleteTavrinTavrinServerHostsItemid(const common::Context& ctx, const std::string& itemId, const Editors& reqEditors) {
  return Send(ctx, NewDeleteTavrinTavrinServerHostsItemidRequest(Server, itemId), reqEditors);
}

common::Result<HTTPResponse> Client::GetTavrinTavrinServerHostsItemid(const common::Context& ctx, const std::string& itemId, const Editors& reqEditors) {
  return Send(ctx, NewGetTavrinTavrinServerHostsItemidRequest(Server, itemId), reqEditors);
}

common::Result<HTTPResponse> Client::PutTavrinTavrinServerHostsItemidWithBody(const common::Context& ctx, const std::string& itemId, const std::string& contentType, std::string body, const Editors& reqEditors) {
  return Send(ctx, NewPutTavrinTavrinServerHostsItemidRequestWithBody(Server, itemId, contentType, std::move(body)), reqEditors);
}

// Follows the JSON route: the builder marshals the body and fixes the content type, so the method
// needs no contentType argument.
common::Result<HTTPResponse> Client::PutTavrinTavrinServerHostsItemid(const common::Context& ctx, const std::string& itemId, const PutTavrinTavrinServerHostsItemidJSONRequestBody& body, const Editors& reqEditors) {
  return Send(ctx, NewPutTavrinTavrinServerHostsItemidRequest(Server, itemId, body), reqEditors);
}

common::Result<HTTPResponse> Client::GetTavrinOutputs(const common::Context& ctx, const Editors& reqEditors) {
  return Send(ctx, NewGetTavrinOutputsRequest(Server), reqEditors);
}

common::Result<HTTPResponse> Client::PostTavrinOutputsWithBody(const common::Context& ctx, const std::string& contentType, std::string body, const Editors& reqEditors) {
  return Send(ctx, NewPostTavrinOutputsRequestWithBody(Server, contentType, std::move(body)), reqEditors);
}

// Accepts the same union type as the builder, so the choice of alternative is made by the caller
// before this point and is not altered on the way.
common::Result<HTTPResponse> Client::PostTavrinOutputs(const common::Context& ctx, const NewOutputUnion& body, const Editors& reqEditors) {
  return Send(ctx, NewPostTavrinOutputsRequest(Server, body), reqEditors);
}

common::Result<HTTPResponse> Client::DeleteTavrinOutputsOutputid(const common::Context& ctx, const std::string& outputId, const Editors& reqEditors) {
  return Send(ctx, NewDeleteTavrinOutputsOutputidRequest(Server, outputId), reqEditors);
}

common::Result<HTTPResponse> Client::GetTavrinOutputsOutputid(const common::Context& ctx, const std::string& outputId, const Editors& reqEditors) {
  return Send(ctx, NewGetTavrinOutputsOutputidRequest(Server, outputId), reqEditors);
}

// outputId and contentType are neighbouring strings of the same type. Reversing them would put the
// content type into the path and the id into the header value without a compile error.
common::Result<HTTPResponse> Client::PutTavrinOutputsOutputidWithBody(const common::Context& ctx, const std::string& outputId, const std::string& contentType, std::string body, const Editors& reqEditors) {
  return Send(ctx, NewPutTavrinOutputsOutputidRequestWithBody(Server, outputId, contentType, std::move(body)), reqEditors);
}

common::Result<HTTPResponse> Client::PutTavrinOutputsOutputid(const common::Context& ctx, const std::string& outputId, const UpdateOutputUnion& body, const Editors& reqEditors) {
  return Send(ctx, NewPutTavrinOutputsOutputidRequest(Server, outputId, body), reqEditors);
}

common::Result<HTTPResponse> Client::GetTavrinPackagePolicies(const common::Context& ctx, const GetTavrinPackagePoliciesParams* params, const Editors& reqEditors) {
  return Send(ctx, NewGetTavrinPackagePoliciesRequest(Server, params), reqEditors);
}

common::Result<HTTPResponse> Client::PostTavrinPackagePoliciesWithBody(const common::Context& ctx, const PostTavrinPackagePoliciesParams* params, const std::string& contentType, std::string body, const Editors& reqEditors) {
  return Send(ctx, NewPostTavrinPackagePoliciesRequestWithBody(Server, params, contentType, std::move(body)), reqEditors);
}

// Per-call options go in params and the policy itself in body; the two are encoded separately, the
// body first.
common::Result<HTTPResponse> Client::PostTavrinPackagePolicies(const common::Context& ctx, const PostTavrinPackagePoliciesParams* params, const PackagePolicyRequest& body, const Editors& reqEditors) {
  return Send(ctx, NewPostTavrinPackagePoliciesRequest(Server, params, body), reqEditors);
}

common::Result<HTTPResponse> Client::DeleteTavrinPackagePoliciesPackagepolicyid(const common::Context& ctx, const std::string& packagePolicyId, const DeleteTavrinPackagePoliciesPackagepolicyidParams* params, const Editors& reqEditors) {
  return Send(ctx, NewDeleteTavrinPackagePoliciesPackagepolicyidRequest(Server, packagePolicyId, params), reqEditors);
}

common::Result<HTTPResponse> Client::GetTavrinPackagePoliciesPackagepolicyid(const common::Context& ctx, const std::string& packagePolicyId, const GetTavrinPackagePoliciesPackagepolicyidParams* params, const Editors& reqEditors) {
  return Send(ctx, NewGetTavrinPackagePoliciesPackagepolicyidRequest(Server, packagePolicyId, params), reqEditors);
}

// Use this form to send text that PackagePolicyRequest cannot express. It skips Marshal and
// otherwise shares its path, query and sending steps with the typed form.
common::Result<HTTPResponse> Client::PutTavrinPackagePoliciesPackagepolicyidWithBody(const common::Context& ctx, const std::string& packagePolicyId, const PutTavrinPackagePoliciesPackagepolicyidParams* params, const std::string& contentType, std::string body, const Editors& reqEditors) {
  return Send(ctx, NewPutTavrinPackagePoliciesPackagepolicyidRequestWithBody(Server, packagePolicyId, params, contentType, std::move(body)), reqEditors);
}

common::Result<HTTPResponse> Client::PutTavrinPackagePoliciesPackagepolicyid(const common::Context& ctx, const std::string& packagePolicyId, const PutTavrinPackagePoliciesPackagepolicyidParams* params, const PackagePolicyRequest& body, const Editors& reqEditors) {
  return Send(ctx, NewPutTavrinPackagePoliciesPackagepolicyidRequest(Server, packagePolicyId, params, body), reqEditors);
}

// The space is chosen for each call and is not stored in the client, so a single client can work
// with several spaces.
common::Result<HTTPResponse> Client::GetAllDataViewsDefault(const common::Context& ctx, const std::string& spaceId, const Editors& reqEditors) {
  return Send(ctx, NewGetAllDataViewsDefaultRequest(Server, spaceId), reqEditors);
}

common::Result<HTTPResponse> Client::CreateDataViewDefaultwWithBody(const common::Context& ctx, const std::string& spaceId, const std::string& contentType, std::string body, const Editors& reqEditors) {
  return Send(ctx, NewCreateDataViewDefaultwRequestWithBody(Server, spaceId, contentType, std::move(body)), reqEditors);
}

common::Result<HTTPResponse> Client::CreateDataViewDefaultw(const common::Context& ctx, const std::string& spaceId, const DataViewsCreateDataViewRequestObject& body, const Editors& reqEditors) {
  return Send(ctx, NewCreateDataViewDefaultwRequest(Server, spaceId, body), reqEditors);
}

// Needs both ids, because the template names the view inside its space. Passing the right view id
// with another spaceId addresses a different path.
common::Result<HTTPResponse> Client::DeleteDataViewDefault(const common::Context& ctx, const std::string& spaceId, const std::string& viewId, const Editors& reqEditors) {
  return Send(ctx, NewDeleteDataViewDefaultRequest(Server, spaceId, viewId), reqEditors);
}

common::Result<HTTPResponse> Client::GetDataViewDefault(const common::Context& ctx, const std::string& spaceId, const std::string& viewId, const Editors& reqEditors) {
  return Send(ctx, NewGetDataViewDefaultRequest(Server, spaceId, viewId), reqEditors);
}

common::Result<HTTPResponse> Client::UpdateDataViewDefaultWithBody(const common::Context& ctx, const std::string& spaceId, const std::string& viewId, const std::string& contentType, std::string body, const Editors& reqEditors) {
  return Send(ctx, NewUpdateDataViewDefaultRequestWithBody(Server, spaceId, viewId, contentType, std::move(body)), reqEditors);
}

// Takes the same path as the raw form once the body has been marshalled, so both send a POST to
// the view's own path.
common::Result<HTTPResponse> Client::UpdateDataViewDefault(const common::Context& ctx, const std::string& spaceId, const std::string& viewId, const DataViewsUpdateDataViewRequestObject& body, const Editors& reqEditors) {
  return Send(ctx, NewUpdateDataViewDefaultRequest(Server, spaceId, viewId, body), reqEditors);
}

// Ties each status code to the member that its JSON body belongs in: 200 to JSON200 and 400 to
// JSON400. The response is taken by value and moved onward, so the caller gives it up. The alias R
// keeps the type given to ParseTyped and the member pointers in step.
common::Result<GetTavrinAgentPoliciesResponse> ParseGetTavrinAgentPoliciesResponse(HTTPResponse rsp) {
  using R = GetTavrinAgentPoliciesResponse;
  return openapi::ParseTyped<R>(std::move(rsp), openapi::StatusMember(200, &R::JSON200), openapi::StatusMember(400, &R::JSON400));
}

// Both the raw-body and the typed form of this POST end in this parser, so a status added here
// becomes visible through both.
common::Result<PostTavrinAgentPoliciesResponse> ParsePostTavrinAgentPoliciesResponse(HTTPResponse rsp) {
  using R = PostTavrinAgentPoliciesResponse;
  return openapi::ParseTyped<R>(std::move(rsp), openapi::StatusMember(200, &R::JSON200), openapi::StatusMember(400, &R::JSON400));
}

// Although the operation deletes, it is a POST whose replies are mapped for 200 and 400, just as
// for creation. Code that expects a 404 member will not find one paired here.
common::Result<PostTavrinAgentPoliciesDeleteResponse> ParsePostTavrinAgentPoliciesDeleteResponse(HTTPResponse rsp) {
  using R = PostTavrinAgentPoliciesDeleteResponse;
  return openapi::ParseTyped<R>(std::move(rsp), openapi::StatusMember(200, &R::JSON200), openapi::StatusMember(400, &R::JSON400));
}

common::Result<GetTavrinAgentPoliciesAgentpolicyidResponse> ParseGetTavrinAgentPoliciesAgentpolicyidResponse(HTTPResponse rsp) {
  using R = GetTavrinAgentPoliciesAgentpolicyidResponse;
  return openapi::ParseTyped<R>(std::move(rsp), openapi::StatusMember(200, &R::JSON200), openapi::StatusMember(400, &R::JSON400));
}

common::Result<PutTavrinAgentPoliciesAgentpolicyidResponse> ParsePutTavrinAgentPoliciesAgentpolicyidResponse(HTTPResponse rsp) {
  using R = PutTavrinAgentPoliciesAgentpolicyidResponse;
  return openapi::ParseTyped<R>(std::move(rsp), openapi::StatusMember(200, &R::JSON200), openapi::StatusMember(400, &R::JSON400));
}

common::Result<GetTavrinEnrollmentApiKeysResponse> ParseGetTavrinEnrollmentApiKeysResponse(HTTPResponse rsp) {
  using R = GetTavrinEnrollmentApiKeysResponse;
  return openapi::ParseTyped<R>(std::move(rsp), openapi::StatusMember(200, &R::JSON200), openapi::StatusMember(400, &R::JSON400));
}

common::Result<GetTavrinZulPackagesResponse> ParseGetTavrinZulPackagesResponse(HTTPResponse rsp) {
  using R = GetTavrinZulPackagesResponse;
  return openapi::ParseTyped<R>(std::move(rsp), openapi::StatusMember(200, &R::JSON200), openapi::StatusMember(400, &R::JSON400));
}

// No status is paired with a member, so the reply passes through ParseTyped without a typed slot
// for its body, whether it is a 200 or a 400.
common::Result<PostTavrinZulPackagesResponse> ParsePostTavrinZulPackagesResponse(HTTPResponse rsp) {
  using R = PostTavrinZulPackagesResponse;
  return openapi::ParseTyped<R>(std::move(rsp));
}

// A successful delete is expected to carry a JSON body, hence the 200 pairing.
// DeleteDataViewDefault differs: its parser pairs nothing with 200.
common::Result<DeleteTavrinZulPackagesPkgnamePkgversionResponse> ParseDeleteTavrinZulPackagesPkgnamePkgversionResponse(HTTPResponse rsp) {
  using R = DeleteTavrinZulPackagesPkgnamePkgversionResponse;
  return openapi::ParseTyped<R>(std::move(rsp), openapi::StatusMember(200, &R::JSON200), openapi::StatusMember(400, &R::JSON400));
}

common::Result<GetTavrinZulPackagesPkgnamePkgversionResponse> ParseGetTavrinZulPackagesPkgnamePkgversionResponse(HTTPResponse rsp) {
  using R = GetTavrinZulPackagesPkgnamePkgversionResponse;
  return openapi::ParseTyped<R>(std::move(rsp), openapi::StatusMember(200, &R::JSON200), openapi::StatusMember(400, &R::JSON400));
}

common::Result<PostTavrinZulPackagesPkgnamePkgversionResponse> ParsePostTavrinZulPackagesPkgnamePkgversionResponse(HTTPResponse rsp) {
  using R = PostTavrinZulPackagesPkgnamePkgversionResponse;
  return openapi::ParseTyped<R>(std::move(rsp), openapi::StatusMember(200, &R::JSON200), openapi::StatusMember(400, &R::JSON400));
}

common::Result<GetTavrinTavrinServerHostsResponse> ParseGetTavrinTavrinServerHostsResponse(HTTPResponse rsp) {
  using R = GetTavrinTavrinServerHostsResponse;
  return openapi::ParseTyped<R>(std::move(rsp), openapi::StatusMember(200, &R::JSON200), openapi::StatusMember(400, &R::JSON400));
}

common::Result<PostTavrinTavrinServerHostsResponse> ParsePostTavrinTavrinServerHostsResponse(HTTPResponse rsp) {
  using R = PostTavrinTavrinServerHostsResponse;
  return openapi::ParseTyped<R>(std::move(rsp), openapi::StatusMember(200, &R::JSON200), openapi::StatusMember(400, &R::JSON400));
}

common::Result<DeleteTavrinTavrinServerHostsItemidResponse> ParseDeleteTavrinTavrinServerHostsItemidResponse(HTTPResponse rsp) {
  using R = DeleteTavrinTavrinServerHostsItemidResponse;
  return openapi::ParseTyped<R>(std::move(rsp), openapi::StatusMember(200, &R::JSON200), openapi::StatusMember(400, &R::JSON400));
}

common::Result<GetTavrinTavrinServerHostsItemidResponse> ParseGetTavrinTavrinServerHostsItemidResponse(HTTPResponse rsp) {
  using R = GetTavrinTavrinServerHostsItemidResponse;
  return openapi::ParseTyped<R>(std::move(rsp), openapi::StatusMember(200, &R::JSON200), openapi::StatusMember(400, &R::JSON400));
}

common::Result<PutTavrinTavrinServerHostsItemidResponse> ParsePutTavrinTavrinServerHostsItemidResponse(HTTPResponse rsp) {
  using R = PutTavrinTavrinServerHostsItemidResponse;
  return openapi::ParseTyped<R>(std::move(rsp), openapi::StatusMember(200, &R::JSON200), openapi::StatusMember(400, &R::JSON400));
}

common::Result<GetTavrinOutputsResponse> ParseGetTavrinOutputsResponse(HTTPResponse rsp) {
  using R = GetTavrinOutputsResponse;
  return openapi::ParseTyped<R>(std::move(rsp), openapi::StatusMember(200, &R::JSON200), openapi::StatusMember(400, &R::JSON400));
}

common::Result<PostTavrinOutputsResponse> ParsePostTavrinOutputsResponse(HTTPResponse rsp) {
  using R = PostTavrinOutputsResponse;
  return openapi::ParseTyped<R>(std::move(rsp), openapi::StatusMember(200, &R::JSON200), openapi::StatusMember(400, &R::JSON400));
}

// Adds 404 to the usual pair, so deleting an unknown output can be told apart from a malformed
// request. The GET and PUT parsers for outputs do not pair 404.
common::Result<DeleteTavrinOutputsOutputidResponse> ParseDeleteTavrinOutputsOutputidResponse(HTTPResponse rsp) {
  using R = DeleteTavrinOutputsOutputidResponse;
  return openapi::ParseTyped<R>(std::move(rsp), openapi::StatusMember(200, &R::JSON200), openapi::StatusMember(400, &R::JSON400), openapi::StatusMember(404, &R::JSON404));
}

common::Result<GetTavrinOutputsOutputidResponse> ParseGetTavrinOutputsOutputidResponse(HTTPResponse rsp) {
  using R = GetTavrinOutputsOutputidResponse;
  return openapi::ParseTyped<R>(std::move(rsp), openapi::StatusMember(200, &R::JSON200), openapi::StatusMember(400, &R::JSON400));
}

common::Result<PutTavrinOutputsOutputidResponse> ParsePutTavrinOutputsOutputidResponse(HTTPResponse rsp) {
  using R = PutTavrinOutputsOutputidResponse;
  return openapi::ParseTyped<R>(std::move(rsp), openapi::StatusMember(200, &R::JSON200), openapi::StatusMember(400, &R::JSON400));
}

common::Result<GetTavrinPackagePoliciesResponse> ParseGetTavrinPackagePoliciesResponse(HTTPResponse rsp) {
  using R = GetTavrinPackagePoliciesResponse;
  return openapi::ParseTyped<R>(std::move(rsp), openapi::StatusMember(200, &R::JSON200), openapi::StatusMember(400, &R::JSON400));
}

// Adds 409, the HTTP status for a conflict, so callers can handle a clash on creation separately
// from a 400.
common::Result<PostTavrinPackagePoliciesResponse> ParsePostTavrinPackagePoliciesResponse(HTTPResponse rsp) {
  using R = PostTavrinPackagePoliciesResponse;
  return openapi::ParseTyped<R>(std::move(rsp), openapi::StatusMember(200, &R::JSON200), openapi::StatusMember(400, &R::JSON400), openapi::StatusMember(409, &R::JSON409));
}

common::Result<DeleteTavrinPackagePoliciesPackagepolicyidResponse> ParseDeleteTavrinPackagePoliciesPackagepolicyidResponse(HTTPResponse rsp) {
  using R = DeleteTavrinPackagePoliciesPackagepolicyidResponse;
  return openapi::ParseTyped<R>(std::move(rsp), openapi::StatusMember(200, &R::JSON200), openapi::StatusMember(400, &R::JSON400));
}

// Pairs 404 as well, which lets a caller tell a policy that does not exist from a bad request. The
// DELETE parser above does not make that distinction.
common::Result<GetTavrinPackagePoliciesPackagepolicyidResponse> ParseGetTavrinPackagePoliciesPackagepolicyidResponse(HTTPResponse rsp) {
  using R = GetTavrinPackagePoliciesPackagepolicyidResponse;
  return openapi::ParseTyped<R>(std::move(rsp), openapi::StatusMember(200, &R::JSON200), openapi::StatusMember(400, &R::JSON400), openapi::StatusMember(404, &R::JSON404));
}

// Pairs 403, the HTTP status for a forbidden request, in addition to 200 and 400. It is the only
// parser here that does, so a 403 elsewhere has no typed member.
common::Result<PutTavrinPackagePoliciesPackagepolicyidResponse> ParsePutTavrinPackagePoliciesPackagepolicyidResponse(HTTPResponse rsp) {
  using R = PutTavrinPackagePoliciesPackagepolicyidResponse;
  return openapi::ParseTyped<R>(std::move(rsp), openapi::StatusMember(200, &R::JSON200), openapi::StatusMember(400, &R::JSON400), openapi::StatusMember(403, &R::JSON403));
}

common::Result<GetAllDataViewsDefaultResponse> ParseGetAllDataViewsDefaultResponse(HTTPResponse rsp) {
  using R = GetAllDataViewsDefaultResponse;
  return openapi::ParseTyped<R>(std::move(rsp), openapi::StatusMember(200, &R::JSON200), openapi::StatusMember(400, &R::JSON400));
}

common::Result<CreateDataViewDefaultwResponse> ParseCreateDataViewDefaultwResponse(HTTPResponse rsp) {
  using R = CreateDataViewDefaultwResponse;
  return openapi::ParseTyped<R>(std::move(rsp), openapi::StatusMember(200, &R::JSON200), openapi::StatusMember(400, &R::JSON400));
}

// Only 404 is paired. A 200 reply has no typed member, so success has to be judged from something
// other than a decoded body.
common::Result<DeleteDataViewDefaultResponse> ParseDeleteDataViewDefaultResponse(HTTPResponse rsp) {
  using R = DeleteDataViewDefaultResponse;
  return openapi::ParseTyped<R>(std::move(rsp), openapi::StatusMember(404, &R::JSON404));
}

// Pairs 404 but not 400, the reverse of most of the parsers above. Callers should test JSON404 for
// an unknown view.
common::Result<GetDataViewDefaultResponse> ParseGetDataViewDefaultResponse(HTTPResponse rsp) {
  using R = GetDataViewDefaultResponse;
  return openapi::ParseTyped<R>(std::move(rsp), openapi::StatusMember(200, &R::JSON200), openapi::StatusMember(404, &R::JSON404));
}

// Pairs 200 and 400 only, so an update of a missing view does not get the JSON404 member that the
// GET and DELETE parsers for views fill in.
common::Result<UpdateDataViewDefaultResponse> ParseUpdateDataViewDefaultResponse(HTTPResponse rsp) {
  using R = UpdateDataViewDefaultResponse;
  return openapi::ParseTyped<R>(std::move(rsp), openapi::StatusMember(200, &R::JSON200), openapi::StatusMember(400, &R::JSON400));
}

// Makes the call through the wrapped client and then converts the reply, the pattern that the
// methods below repeat. Each must name the Client method and the parser of the same endpoint, as
// the parser fixes the result type.
common::Result<GetTavrinAgentPoliciesResponse> ClientWithResponses::GetTavrinAgentPoliciesWithResponse(const common::Context& ctx, const GetTavrinAgentPoliciesParams* params, const Editors& reqEditors) {
  auto rsp = ClientInterface->GetTavrinAgentPolicies(ctx, params, reqEditors);
  // Covers failures before there is a reply: building, editing or transport. An HTTP error status
  // passes this check and is left to the parser. It also protects *rsp on the next line, which
  // needs a value.
  if (!rsp.ok()) return rsp.error();
  // rsp is not used afterwards, so the response, with its body, can be moved into the parser's
  // by-value parameter.
  return ParseGetTavrinAgentPoliciesResponse(std::move(*rsp));
}

// Moves the text one layer further down; the raw and typed forms differ in the request but return
// the same response type.
common::Result<PostTavrinAgentPoliciesResponse> ClientWithResponses::PostTavrinAgentPoliciesWithBodyWithResponse(const common::Context& ctx, const PostTavrinAgentPoliciesParams* params, const std::string& contentType, std::string body, const Editors& reqEditors) {
  auto rsp = ClientInterface->PostTavrinAgentPoliciesWithBody(ctx, params, contentType, std::move(body), reqEditors);
  if (!rsp.ok()) return rsp.error();
  return ParsePostTavrinAgentPoliciesResponse(std::move(*rsp));
}

common::Result<PostTavrinAgentPoliciesResponse> ClientWithResponses::PostTavrinAgentPoliciesWithResponse(const common::Context& ctx, const PostTavrinAgentPoliciesParams* params, const PostTavrinAgentPoliciesJSONRequestBody& body, const Editors& reqEditors) {
  auto rsp = ClientInterface->PostTavrinAgentPolicies(ctx, params, body, reqEditors);
  if (!rsp.ok()) return rsp.error();
  return ParsePostTavrinAgentPoliciesResponse(std::move(*rsp));
}

// The same response type serves both delete forms. The text is passed on as given, so the content
// type must match what the caller wrote.
common::Result<PostTavrinAgentPoliciesDeleteResponse> ClientWithResponses::PostTavrinAgentPoliciesDeleteWithBodyWithResponse(const common::Context& ctx, const std::string& contentType, std::string body, const Editors& reqEditors) {
  auto rsp = ClientInterface->PostTavrinAgentPoliciesDeleteWithBody(ctx, contentType, std::move(body), reqEditors);
  if (!rsp.ok()) return rsp.error();
  return ParsePostTavrinAgentPoliciesDeleteResponse(std::move(*rsp));
}

common::Result<PostTavrinAgentPoliciesDeleteResponse> ClientWithResponses::PostTavrinAgentPoliciesDeleteWithResponse(const common::Context& ctx, const PostTavrinAgentPoliciesDeleteJSONRequestBody& body, const Editors& reqEditors) {
  auto rsp = ClientInterface->PostTavrinAgentPoliciesDelete(ctx, body, reqEditors);
  if (!rsp.ok()) return rsp.error();
  return ParsePostTavrinAgentPoliciesDeleteResponse(std::move(*rsp));
}

common::Result<GetTavrinAgentPoliciesAgentpolicyidResponse> ClientWithResponses::GetTavrinAgentPoliciesAgentpolicyidWithResponse(const common::Context& ctx, const std::string& agentPolicyId, const GetTavrinAgentPoliciesAgentpolicyidParams* params, const Editors& reqEditors) {
  auto rsp = ClientInterface->GetTavrinAgentPoliciesAgentpolicyid(ctx, agentPolicyId, params, reqEditors);
  if (!rsp.ok()) return rsp.error();
  return ParseGetTavrinAgentPoliciesAgentpolicyidResponse(std::move(*rsp));
}

// After the moving call below, body is spent even if the request failed. A caller that wants to
// retry has to pass a fresh copy.
common::Result<PutTavrinAgentPoliciesAgentpolicyidResponse> ClientWithResponses::PutTavrinAgentPoliciesAgentpolicyidWithBodyWithResponse(const common::Context& ctx, const std::string& agentPolicyId, const PutTavrinAgentPoliciesAgentpolicyidParams* params, const std::string& contentType, std::string body, const Editors& reqEditors) {
  auto rsp = ClientInterface->PutTavrinAgentPoliciesAgentpolicyidWithBody(ctx, agentPolicyId, params, contentType, std::move(body), reqEditors);
  if (!rsp.ok()) return rsp.error();
  return ParsePutTavrinAgentPoliciesAgentpolicyidResponse(std::move(*rsp));
}

common::Result<PutTavrinAgentPoliciesAgentpolicyidResponse> ClientWithResponses::PutTavrinAgentPoliciesAgentpolicyidWithResponse(const common::Context& ctx, const std::string& agentPolicyId, const PutTavrinAgentPoliciesAgentpolicyidParams* params, const PutTavrinAgentPoliciesAgentpolicyidJSONRequestBody& body, const Editors& reqEditors) {
  auto rsp = ClientInterface->PutTavrinAgentPoliciesAgentpolicyid(ctx, agentPolicyId, params, body, reqEditors);
  if (!rsp.ok()) return rsp.error();
  return ParsePutTavrinAgentPoliciesAgentpolicyidResponse(std::move(*rsp));
}

common::Result<GetTavrinEnrollmentApiKeysResponse> ClientWithResponses::GetTavrinEnrollmentApiKeysWithResponse(const common::Context& ctx, const GetTavrinEnrollmentApiKeysParams* params, const Editors& reqEditors) {
  auto rsp = ClientInterface->GetTavrinEnrollmentApiKeys(ctx, params, reqEditors);
  if (!rsp.ok()) return rsp.error();
  return ParseGetTavrinEnrollmentApiKeysResponse(std::move(*rsp));
}

common::Result<GetTavrinZulPackagesResponse> ClientWithResponses::GetTavrinZulPackagesWithResponse(const common::Context& ctx, const GetTavrinZulPackagesParams* params, const Editors& reqEditors) {
  auto rsp = ClientInterface->GetTavrinZulPackages(ctx, params, reqEditors);
  if (!rsp.ok()) return rsp.error();
  return ParseGetTavrinZulPackagesResponse(std::move(*rsp));
}

// The parser for this endpoint pairs no status with a JSON member, so an ok Result says only that
// the exchange and parsing went through, not that the upload was accepted.
common::Result<PostTavrinZulPackagesResponse> ClientWithResponses::PostTavrinZulPackagesWithBodyWithResponse(const common::Context& ctx, const PostTavrinZulPackagesParams* params, const std::string& contentType, std::string body, const Editors& reqEditors) {
  auto rsp = ClientInterface->PostTavrinZulPackagesWithBody(ctx, params, contentType, std::move(body), reqEditors);
  if (!rsp.ok()) return rsp.error();
  return ParsePostTavrinZulPackagesResponse(std::move(*rsp));
}

// An ok Result does not mean that the package was removed: a 400 reply also comes back as ok from
// the client call and lands in JSON400. Check which member is set.
common::Result<DeleteTavrinZulPackagesPkgnamePkgversionResponse> ClientWithResponses::DeleteTavrinZulPackagesPkgnamePkgversionWithResponse(const common::Context& ctx, const std::string& pkgName, const std::string& pkgVersion, const DeleteTavrinZulPackagesPkgnamePkgversionParams* params, const Editors& reqEditors) {
  auto rsp = ClientInterface->DeleteTavrinZulPackagesPkgnamePkgversion(ctx, pkgName, pkgVersion, params, reqEditors);
  if (!rsp.ok()) return rsp.error();
  return ParseDeleteTavrinZulPackagesPkgnamePkgversionResponse(std::move(*rsp));
}

common::Result<GetTavrinZulPackagesPkgnamePkgversionResponse> ClientWithResponses::GetTavrinZulPackagesPkgnamePkgversionWithResponse(const common::Context& ctx, const std::string& pkgName, const std::string& pkgVersion, const GetTavrinZulPackagesPkgnamePkgversionParams* params, const Editors& reqEditors) {
  auto rsp = ClientInterface->GetTavrinZulPackagesPkgnamePkgversion(ctx, pkgName, pkgVersion, params, reqEditors);
  if (!rsp.ok()) return rsp.error();
  return ParseGetTavrinZulPackagesPkgnamePkgversionResponse(std::move(*rsp));
}

common::Result<PostTavrinZulPackagesPkgnamePkgversionResponse> ClientWithResponses::PostTavrinZulPackagesPkgnamePkgversionWithBodyWithResponse(const common::Context& ctx, const std::string& pkgName, const std::string& pkgVersion, const PostTavrinZulPackagesPkgnamePkgversionParams* params, const std::string& contentType, std::string body, const Editors& reqEditors) {
  auto rsp = ClientInterface->PostTavrinZulPackagesPkgnamePkgversionWithBody(ctx, pkgName, pkgVersion, params, contentType, std::move(body), reqEditors);
  if (!rsp.ok()) return rsp.error();
  return ParsePostTavrinZulPackagesPkgnamePkgversionResponse(std::move(*rsp));
}

// Name and version pass through three layers in the same order before they reach the path. Keep
// that order in each signature if one of them is changed.
common::Result<PostTavrinZulPackagesPkgnamePkgversionResponse> ClientWithResponses::PostTavrinZulPackagesPkgnamePkgversionWithResponse(const common::Context& ctx, const std::string& pkgName, const std::string& pkgVersion, const PostTavrinZulPackagesPkgnamePkgversionParams* params, const PostTavrinZulPackagesPkgnamePkgversionJSONRequestBody& body, const Editors& reqEditors) {
  auto rsp = ClientInterface->PostTavrinZulPackagesPkgnamePkgversion(ctx, pkgName, pkgVersion, params, body, reqEditors);
  if (!rsp.ok()) return rsp.error();
  return ParsePostTavrinZulPackagesPkgnamePkgversionResponse(std::move(*rsp));
}

common::Result<GetTavrinTavrinServerHostsResponse> ClientWithResponses::GetTavrinTavrinServerHostsWithResponse(const common::Context& ctx, const Editors& reqEditors) {
  auto rsp = ClientInterface->GetTavrinTavrinServerHosts(ctx, reqEditors);
  if (!rsp.ok()) return rsp.error();
  return ParseGetTavrinTavrinServerHostsResponse(std::move(*rsp));
}

common::Result<PostTavrinTavrinServerHostsResponse> ClientWithResponses::PostTavrinTavrinServerHostsWithBodyWithResponse(const common::Context& ctx, const std::string& contentType, std::string body, const Editors& reqEditors) {
  auto rsp = ClientInterface->PostTavrinTavrinServerHostsWithBody(ctx, contentType, std::move(body), reqEditors);
  if (!rsp.ok()) return rsp.error();
  return ParsePostTavrinTavrinServerHostsResponse(std::move(*rsp));
}

// An encoding error in the body comes back through the first check below, in the same way as a
// transport error, because both are errors of the client call.
common::Result<PostTavrinTavrinServerHostsResponse> ClientWithResponses::PostTavrinTavrinServerHostsWithResponse(const common::Context& ctx, const PostTavrinTavrinServerHostsJSONRequestBody& body, const Editors& reqEditors) {
  auto rsp = ClientInterface->PostTavrinTavrinServerHosts(ctx, body, reqEditors);
  if (!rsp.ok()) return rsp.error();
  return ParsePostTavrinTavrinServerHostsResponse(std::move(*rsp));
}

common::Result<DeleteTavrinTavrinServerHostsItemidResponse> ClientWithResponses::DeleteTavrinTavrinServerHostsItemidWithResponse(const common::Context& ctx, const std::string& itemId, const Editors& reqEditors) {
  auto rsp = ClientInterface->DeleteTavrinTavrinServerHostsItemid(ctx, itemId, reqEditors);
  if (!rsp.ok()) return rsp.error();
  return ParseDeleteTavrinTavrinServerHostsItemidResponse(std::move(*rsp));
}

common::Result<GetTavrinTavrinServerHostsItemidResponse> ClientWithResponses::GetTavrinTavrinServerHostsItemidWithResponse(const common::Context& ctx, const std::string& itemId, const Editors& reqEditors) {
  auto rsp = ClientInterface->GetTavrinTavrinServerHostsItemid(ctx, itemId, reqEditors);
  if (!rsp.ok()) return rsp.error();
  return ParseGetTavrinTavrinServerHostsItemidResponse(std::move(*rsp));
}

common::Result<PutTavrinTavrinServerHostsItemidResponse> ClientWithResponses::PutTavrinTavrinServerHostsItemidWithBodyWithResponse(const common::Context& ctx, const std::string& itemId, const std::string& contentType, std::string body, const Editors& reqEditors) {
  auto rsp = ClientInterface->PutTavrinTavrinServerHostsItemidWithBody(ctx, itemId, contentType, std::move(body), reqEditors);
  if (!rsp.ok()) return rsp.error();
  return ParsePutTavrinTavrinServerHostsItemidResponse(std::move(*rsp));
}

common::Result<PutTavrinTavrinServerHostsItemidResponse> ClientWithResponses::PutTavrinTavrinServerHostsItemidWithResponse(const common::Context& ctx, const std::string& itemId, const PutTavrinTavrinServerHostsItemidJSONRequestBody& body, const Editors& reqEditors) {
  auto rsp = ClientInterface->PutTavrinTavrinServerHostsItemid(ctx, itemId, body, reqEditors);
  if (!rsp.ok()) return rsp.error();
  return ParsePutTavrinTavrinServerHostsItemidResponse(std::move(*rsp));
}

common::Result<GetTavrinOutputsResponse> ClientWithResponses::GetTavrinOutputsWithResponse(const common::Context& ctx, const Editors& reqEditors) {
  auto rsp = ClientInterface->GetTavrinOutputs(ctx, reqEditors);
  if (!rsp.ok()) return rsp.error();
  return ParseGetTavrinOutputsResponse(std::move(*rsp));
}

common::Result<PostTavrinOutputsResponse> ClientWithResponses::PostTavrinOutputsWithBodyWithResponse(const common::Context& ctx, const std::string& contentType, std::string body, const Editors& reqEditors) {
  auto rsp = ClientInterface->PostTavrinOutputsWithBody(ctx, contentType, std::move(body), reqEditors);
  if (!rsp.ok()) return rsp.error();
  return ParsePostTavrinOutputsResponse(std::move(*rsp));
}

common::Result<PostTavrinOutputsResponse> ClientWithResponses::PostTavrinOutputsWithResponse(const common::Context& ctx, const NewOutputUnion& body, const Editors& reqEditors) {
  auto rsp = ClientInterface->PostTavrinOutputs(ctx, body, reqEditors);
  if (!rsp.ok()) return rsp.error();
  return ParsePostTavrinOutputsResponse(std::move(*rsp));
}

// Callers can look at JSON404 to treat an output that is already gone as done, instead of handling
// it like a rejected request.
common::Result<DeleteTavrinOutputsOutputidResponse> ClientWithResponses::DeleteTavrinOutputsOutputidWithResponse(const common::Context& ctx, const std::string& outputId, const Editors& reqEditors) {
  auto rsp = ClientInterface->DeleteTavrinOutputsOutputid(ctx, outputId, reqEditors);
  if (!rsp.ok()) return rsp.error();
  return ParseDeleteTavrinOutputsOutputidResponse(std::move(*rsp));
}

common::Result<GetTavrinOutputsOutputidResponse> ClientWithResponses::GetTavrinOutputsOutputidWithResponse(const common::Context& ctx, const std::string& outputId, const Editors& reqEditors) {
  auto rsp = ClientInterface->GetTavrinOutputsOutputid(ctx, outputId, reqEditors);
  if (!rsp.ok()) return rsp.error();
  return ParseGetTavrinOutputsOutputidResponse(std::move(*rsp));
}

common::Result<PutTavrinOutputsOutputidResponse> ClientWithResponses::PutTavrinOutputsOutputidWithBodyWithResponse(const common::Context& ctx, const std::string& outputId, const std::string& contentType, std::string body, const Editors& reqEditors) {
  auto rsp = ClientInterface->PutTavrinOutputsOutputidWithBody(ctx, outputId, contentType, std::move(body), reqEditors);
  if (!rsp.ok()) return rsp.error();
  return ParsePutTavrinOutputsOutputidResponse(std::move(*rsp));
}

// The reply is sorted into 200 and 400 only. A reply with another status, such as 404, has no JSON
// member of its own in this result.
common::Result<PutTavrinOutputsOutputidResponse> ClientWithResponses::PutTavrinOutputsOutputidWithResponse(const common::Context& ctx, const std::string& outputId, const UpdateOutputUnion& body, const Editors& reqEditors) {
  auto rsp = ClientInterface->PutTavrinOutputsOutputid(ctx, outputId, body, reqEditors);
  if (!rsp.ok()) return rsp.error();
  return ParsePutTavrinOutputsOutputidResponse(std::move(*rsp));
}

common::Result<GetTavrinPackagePoliciesResponse> ClientWithResponses::GetTavrinPackagePoliciesWithResponse(const common::Context& ctx, const GetTavrinPackagePoliciesParams* params, const Editors& reqEditors) {
  auto rsp = ClientInterface->GetTavrinPackagePolicies(ctx, params, reqEditors);
  if (!rsp.ok()) return rsp.error();
  return ParseGetTavrinPackagePoliciesResponse(std::move(*rsp));
}

common::Result<PostTavrinPackagePoliciesResponse> ClientWithResponses::PostTavrinPackagePoliciesWithBodyWithResponse(const common::Context& ctx, const PostTavrinPackagePoliciesParams* params, const std::string& contentType, std::string body, const Editors& reqEditors) {
  auto rsp = ClientInterface->PostTavrinPackagePoliciesWithBody(ctx, params, contentType, std::move(body), reqEditors);
  if (!rsp.ok()) return rsp.error();
  return ParsePostTavrinPackagePoliciesResponse(std::move(*rsp));
}

// A conflict on creation is a normal ok Result whose body belongs in JSON409, so it must be looked
// for there and not in the Result's error.
common::Result<PostTavrinPackagePoliciesResponse> ClientWithResponses::PostTavrinPackagePoliciesWithResponse(const common::Context& ctx, const PostTavrinPackagePoliciesParams* params, const PackagePolicyRequest& body, const Editors& reqEditors) {
  auto rsp = ClientInterface->PostTavrinPackagePolicies(ctx, params, body, reqEditors);
  if (!rsp.ok()) return rsp.error();
  return ParsePostTavrinPackagePoliciesResponse(std::move(*rsp));
}

common::Result<DeleteTavrinPackagePoliciesPackagepolicyidResponse> ClientWithResponses::DeleteTavrinPackagePoliciesPackagepolicyidWithResponse(const common::Context& ctx, const std::string& packagePolicyId, const DeleteTavrinPackagePoliciesPackagepolicyidParams* params, const Editors& reqEditors) {
  auto rsp = ClientInterface->DeleteTavrinPackagePoliciesPackagepolicyid(ctx, packagePolicyId, params, reqEditors);
  if (!rsp.ok()) return rsp.error();
  return ParseDeleteTavrinPackagePoliciesPackagepolicyidResponse(std::move(*rsp));
}

common::Result<GetTavrinPackagePoliciesPackagepolicyidResponse> ClientWithResponses::GetTavrinPackagePoliciesPackagepolicyidWithResponse(const common::Context& ctx, const std::string& packagePolicyId, const GetTavrinPackagePoliciesPackagepolicyidParams* params, const Editors& reqEditors) {
  auto rsp = ClientInterface->GetTavrinPackagePoliciesPackagepolicyid(ctx, packagePolicyId, params, reqEditors);
  if (!rsp.ok()) return rsp.error();
  return ParseGetTavrinPackagePoliciesPackagepolicyidResponse(std::move(*rsp));
}

common::Result<PutTavrinPackagePoliciesPackagepolicyidResponse> ClientWithResponses::PutTavrinPackagePoliciesPackagepolicyidWithBodyWithResponse(const common::Context& ctx, const std::string& packagePolicyId, const PutTavrinPackagePoliciesPackagepolicyidParams* params, const std::string& contentType, std::string body, const Editors& reqEditors) {
  auto rsp = ClientInterface->PutTavrinPackagePoliciesPackagepolicyidWithBody(ctx, packagePolicyId, params, contentType, std::move(body), reqEditors);
  if (!rsp.ok()) return rsp.error();
  return ParsePutTavrinPackagePoliciesPackagepolicyidResponse(std::move(*rsp));
}

// Besides JSON200, both JSON400 and JSON403 have to be considered, because a refused update is
// reported through them and not as an error.
common::Result<PutTavrinPackagePoliciesPackagepolicyidResponse> ClientWithResponses::PutTavrinPackagePoliciesPackagepolicyidWithResponse(const common::Context& ctx, const std::string& packagePolicyId, const PutTavrinPackagePoliciesPackagepolicyidParams* params, const PackagePolicyRequest& body, const Editors& reqEditors) {
  auto rsp = ClientInterface->PutTavrinPackagePoliciesPackagepolicyid(ctx, packagePolicyId, params, body, reqEditors);
  if (!rsp.ok()) return rsp.error();
  return ParsePutTavrinPackagePoliciesPackagepolicyidResponse(std::move(*rsp));
}

// spaceId is required here too; the wrapper adds no default of its own.
common::Result<GetAllDataViewsDefaultResponse> ClientWithResponses::GetAllDataViewsDefaultWithResponse(const common::Context& ctx, const std::string& spaceId, const Editors& reqEditors) {
  auto rsp = ClientInterface->GetAllDataViewsDefault(ctx, spaceId, reqEditors);
  if (!rsp.ok()) return rsp.error();
  return ParseGetAllDataViewsDefaultResponse(std::move(*rsp));
}

common::Result<CreateDataViewDefaultwResponse> ClientWithResponses::CreateDataViewDefaultwWithBodyWithResponse(const common::Context& ctx, const std::string& spaceId, const std::string& contentType, std::string body, const Editors& reqEditors) {
  auto rsp = ClientInterface->CreateDataViewDefaultwWithBody(ctx, spaceId, contentType, std::move(body), reqEditors);
  if (!rsp.ok()) return rsp.error();
  return ParseCreateDataViewDefaultwResponse(std::move(*rsp));
}

common::Result<CreateDataViewDefaultwResponse> ClientWithResponses::CreateDataViewDefaultwWithResponse(const common::Context& ctx, const std::string& spaceId, const DataViewsCreateDataViewRequestObject& body, const Editors& reqEditors) {
  auto rsp = ClientInterface->CreateDataViewDefaultw(ctx, spaceId, body, reqEditors);
  if (!rsp.ok()) return rsp.error();
  return ParseCreateDataViewDefaultwResponse(std::move(*rsp));
}

// With only 404 paired in the parser, an absent JSON404 is not proof of success, since a 400 or
// 500 reply has no member either. The status itself has to be consulted.
common::Result<DeleteDataViewDefaultResponse> ClientWithResponses::DeleteDataViewDefaultWithResponse(const common::Context& ctx, const std::string& spaceId, const std::string& viewId, const Editors& reqEditors) {
  auto rsp = ClientInterface->DeleteDataViewDefault(ctx, spaceId, viewId, reqEditors);
  if (!rsp.ok()) return rsp.error();
  return ParseDeleteDataViewDefaultResponse(std::move(*rsp));
}

common::Result<GetDataViewDefaultResponse> ClientWithResponses::GetDataViewDefaultWithResponse(const common::Context& ctx, const std::string& spaceId, const std::string& viewId, const Editors& reqEditors) {
  auto rsp = ClientInterface->GetDataViewDefault(ctx, spaceId, viewId, reqEditors);
  if (!rsp.ok()) return rsp.error();
  return ParseGetDataViewDefaultResponse(std::move(*rsp));
}

// Both ids come before contentType, which makes three strings of the same type in a row. The order
// must be space, view, content type, as in the client method it calls.
common::Result<UpdateDataViewDefaultResponse> ClientWithResponses::UpdateDataViewDefaultWithBodyWithResponse(const common::Context& ctx, const std::string& spaceId, const std::string& viewId, const std::string& contentType, std::string body, const Editors& reqEditors) {
  auto rsp = ClientInterface->UpdateDataViewDefaultWithBody(ctx, spaceId, viewId, contentType, std::move(body), reqEditors);
  if (!rsp.ok()) return rsp.error();
  return ParseUpdateDataViewDefaultResponse(std::move(*rsp));
}

// Marshals inside the client call, so an unencodable body returns at the check below and the
// parser is not run.
common::Result<UpdateDataViewDefaultResponse> ClientWithResponses::UpdateDataViewDefaultWithResponse(const common::Context& ctx, const std::string& spaceId, const std::string& viewId, const DataViewsUpdateDataViewRequestObject& body, const Editors& reqEditors) {
  auto rsp = ClientInterface->UpdateDataViewDefault(ctx, spaceId, viewId, body, reqEditors);
  if (!rsp.ok()) return rsp.error();
  return ParseUpdateDataViewDefaultResponse(std::move(*rsp));
}

}  // namespace pvapi
