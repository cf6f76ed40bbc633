/*
 * Turns typed C++ calls into HTTP requests against one server and turns the replies back into
 * typed structs. A call on ClientWithResponses goes to the ClientInterface it holds; Client passes
 * the result of the matching New...Request builder to Send, and the typed calls then run the raw
 * response through the matching Parse...Response function. Settings shared by all calls live in
 * Client's public fields. The layers run in parallel by name and argument order, so a new
 * operation needs a builder, an interface method, a Client override, a response struct with its
 * parser, and both forms in ClientWithResponses.
 */
#pragma once
// The generated client of Pravine's main API for Tavrin objects and data views: request builders
// for the 31 operations, the client that sends them through a pluggable doer after the request
// editors, and typed responses whose JSON members are filled by status code.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "generated/pvapi/params.h"
#include "libs/common/context.h"
#include "libs/openapi/response.h"
#include "libs/quenmar-transport/roundtrip.h"

namespace pvapi {

using Request = quenmartransport::Request;
using HTTPResponse = quenmartransport::Response;
// Sends one request and returns the response; an HTTP error status is a response.
using HttpRequestDoer = quenmartransport::RoundTripper;
// Runs on every request before it is sent; an error stops the operation.
using RequestEditorFn = std::function<common::Status(const common::Context&, Request&)>;
using Editors = std::vector<RequestEditorFn>;

// ----------------------------------------------------------------------------- request builders

common::Result<Request> NewGetTavrinAgentPoliciesRequest(const std::string& server, const GetTavrinAgentPoliciesParams* params);
// A WithBody builder takes bytes that are already encoded, plus the content type that describes
// them, so it can carry a body the typed struct cannot express. The body is taken by value: a
// caller that no longer needs it can std::move it in and save a copy. contentType comes before
// body, and both are strings, so the compiler will not notice if they are swapped.
common::Result<Request> NewPostTavrinAgentPoliciesRequestWithBody(const std::string& server, const PostTavrinAgentPoliciesParams* params, const std::string& contentType, std::string body);
// The typed twin of the builder above takes the body as a struct by const reference and has no
// contentType argument, because the JSON body type already settles the format. The Result return
// type lets a failure to build the request be reported before anything is sent.
common::Result<Request> NewPostTavrinAgentPoliciesRequest(const std::string& server, const PostTavrinAgentPoliciesParams* params, const PostTavrinAgentPoliciesJSONRequestBody& body);
// Removal of an agent policy is a POST with a body, not a DELETE on a path. That is why no
// agentPolicyId appears in the signature: the policy to remove has to be named inside the body.
common::Result<Request> NewPostTavrinAgentPoliciesDeleteRequestWithBody(const std::string& server, const std::string& contentType, std::string body);
common::Result<Request> NewPostTavrinAgentPoliciesDeleteRequest(const std::string& server, const PostTavrinAgentPoliciesDeleteJSONRequestBody& body);
// The id is an argument of its own and not a field of params, since the operation makes no sense
// without it. server and agentPolicyId have the same type and sit next to each other, so their
// order matters and the compiler cannot check it.
common::Result<Request> NewGetTavrinAgentPoliciesAgentpolicyidRequest(const std::string& server, const std::string& agentPolicyId, const GetTavrinAgentPoliciesAgentpolicyidParams* params);
// The policy to change is chosen by agentPolicyId, while the new content comes only from the body.
// With server, agentPolicyId, contentType and body there are four strings in this signature, and
// only the params pointer between them gives the compiler something to check.
common::Result<Request> NewPutTavrinAgentPoliciesAgentpolicyidRequestWithBody(const std::string& server, const std::string& agentPolicyId, const PutTavrinAgentPoliciesAgentpolicyidParams* params, const std::string& contentType, std::string body);
common::Result<Request> NewPutTavrinAgentPoliciesAgentpolicyidRequest(const std::string& server, const std::string& agentPolicyId, const PutTavrinAgentPoliciesAgentpolicyidParams* params, const PutTavrinAgentPoliciesAgentpolicyidJSONRequestBody& body);
// Enrollment keys can only be listed through this client; there is no builder here to create,
// fetch or remove a single key.
common::Result<Request> NewGetTavrinEnrollmentApiKeysRequest(const std::string& server, const GetTavrinEnrollmentApiKeysParams* params);
// Covers the whole package list, so the signature has no name or version. The builders that take
// pkgName and pkgVersion address one version of one package instead.
common::Result<Request> NewGetTavrinZulPackagesRequest(const std::string& server, const GetTavrinZulPackagesParams* params);
// This is the one operation with a body that has no typed twin. The caller has to produce the
// bytes and name their content type itself, and the matching response struct has no JSON members
// either.
common::Result<Request> NewPostTavrinZulPackagesRequestWithBody(const std::string& server, const PostTavrinZulPackagesParams* params, const std::string& contentType, std::string body);
// A package is addressed by name and version together, in that order. Both are plain strings: for
// package "abc" at "1.2.0" the call passes "abc" first, and swapping the two would still compile
// but ask for a package called "1.2.0" at version "abc".
common::Result<Request> NewDeleteTavrinZulPackagesPkgnamePkgversionRequest(const std::string& server, const std::string& pkgName, const std::string& pkgVersion, const DeleteTavrinZulPackagesPkgnamePkgversionParams* params);
common::Result<Request> NewGetTavrinZulPackagesPkgnamePkgversionRequest(const std::string& server, const std::string& pkgName, const std::string& pkgVersion, const GetTavrinZulPackagesPkgnamePkgversionParams* params);
common::Result<Request> NewPostTavrinZulPackagesPkgnamePkgversionRequestWithBody(const std::string& server, const std::string& pkgName, const std::string& pkgVersion, const PostTavrinZulPackagesPkgnamePkgversionParams* params, const std::string& contentType, std::string body);
// Unlike the POST without a name and version, this one has a typed JSON body as well as the raw
// form, because the package is already identified by pkgName and pkgVersion and the body only
// carries further settings.
common::Result<Request> NewPostTavrinZulPackagesPkgnamePkgversionRequest(const std::string& server, const std::string& pkgName, const std::string& pkgVersion, const PostTavrinZulPackagesPkgnamePkgversionParams* params, const PostTavrinZulPackagesPkgnamePkgversionJSONRequestBody& body);
// The server host and output builders take no params pointer, so a caller who needs an extra
// header or query value on these requests has to add it with a request editor, which receives the
// finished Request by reference.
common::Result<Request> NewGetTavrinTavrinServerHostsRequest(const std::string& server);
common::Result<Request> NewPostTavrinTavrinServerHostsRequestWithBody(const std::string& server, const std::string& contentType, std::string body);
// The body type here is separate from the one the PUT builder takes, so a field added for creating
// a host does not become available for updating one, or the other way round.
common::Result<Request> NewPostTavrinTavrinServerHostsRequest(const std::string& server, const PostTavrinTavrinServerHostsJSONRequestBody& body);
common::Result<Request> NewDeleteTavrinTavrinServerHostsItemidRequest(const std::string& server, const std::string& itemId);
common::Result<Request> NewGetTavrinTavrinServerHostsItemidRequest(const std::string& server, const std::string& itemId);
// itemId selects the host and is not read from the body. In this signature server, itemId,
// contentType and body are four strings in a row, so the argument order is the only thing that
// keeps them apart.
common::Result<Request> NewPutTavrinTavrinServerHostsItemidRequestWithBody(const std::string& server, const std::string& itemId, const std::string& contentType, std::string body);
common::Result<Request> NewPutTavrinTavrinServerHostsItemidRequest(const std::string& server, const std::string& itemId, const PutTavrinTavrinServerHostsItemidJSONRequestBody& body);
common::Result<Request> NewGetTavrinOutputsRequest(const std::string& server);
common::Result<Request> NewPostTavrinOutputsRequestWithBody(const std::string& server, const std::string& contentType, std::string body);
// Creating an output takes NewOutputUnion, updating one takes UpdateOutputUnion, and replies carry
// OutputUnion. These are three distinct types, so an output that was read back cannot be handed
// straight to the create or update call; it has to be converted first.
common::Result<Request> NewPostTavrinOutputsRequest(const std::string& server, const NewOutputUnion& body);
common::Result<Request> NewDeleteTavrinOutputsOutputidRequest(const std::string& server, const std::string& outputId);
common::Result<Request> NewGetTavrinOutputsOutputidRequest(const std::string& server, const std::string& outputId);
common::Result<Request> NewPutTavrinOutputsOutputidRequestWithBody(const std::string& server, const std::string& outputId, const std::string& contentType, std::string body);
// The update union differs from the one used for creation, so code that builds output bodies needs
// a separate path for each of the two operations.
common::Result<Request> NewPutTavrinOutputsOutputidRequest(const std::string& server, const std::string& outputId, const UpdateOutputUnion& body);
common::Result<Request> NewGetTavrinPackagePoliciesRequest(const std::string& server, const GetTavrinPackagePoliciesParams* params);
common::Result<Request> NewPostTavrinPackagePoliciesRequestWithBody(const std::string& server, const PostTavrinPackagePoliciesParams* params, const std::string& contentType, std::string body);
// PackagePolicyRequest is shared with the PUT builder for package policies. A change to that type
// therefore alters both the create and the update request.
common::Result<Request> NewPostTavrinPackagePoliciesRequest(const std::string& server, const PostTavrinPackagePoliciesParams* params, const PackagePolicyRequest& body);
// packagePolicyId names the policy to remove and params carries the remaining settings. Agent
// policies go another way: they are removed by a POST with a body.
common::Result<Request> NewDeleteTavrinPackagePoliciesPackagepolicyidRequest(const std::string& server, const std::string& packagePolicyId, const DeleteTavrinPackagePoliciesPackagepolicyidParams* params);
common::Result<Request> NewGetTavrinPackagePoliciesPackagepolicyidRequest(const std::string& server, const std::string& packagePolicyId, const GetTavrinPackagePoliciesPackagepolicyidParams* params);
common::Result<Request> NewPutTavrinPackagePoliciesPackagepolicyidRequestWithBody(const std::string& server, const std::string& packagePolicyId, const PutTavrinPackagePoliciesPackagepolicyidParams* params, const std::string& contentType, std::string body);
// Takes the same body type as the create call, but the policy it applies to comes from
// packagePolicyId and not from the body.
common::Result<Request> NewPutTavrinPackagePoliciesPackagepolicyidRequest(const std::string& server, const std::string& packagePolicyId, const PutTavrinPackagePoliciesPackagepolicyidParams* params, const PackagePolicyRequest& body);
// The data view builders take a spaceId where the other groups take a params pointer or nothing.
// It comes directly after server, and both are strings, so the two must not be swapped.
common::Result<Request> NewGetAllDataViewsDefaultRequest(const std::string& server, const std::string& spaceId);
common::Result<Request> NewCreateDataViewDefaultwRequestWithBody(const std::string& server, const std::string& spaceId, const std::string& contentType, std::string body);
common::Result<Request> NewCreateDataViewDefaultwRequest(const std::string& server, const std::string& spaceId, const DataViewsCreateDataViewRequestObject& body);
// spaceId comes before viewId throughout the data view group. Both are strings, so a call with the
// two reversed compiles and asks for a view named after the space in a space named after the view.
common::Result<Request> NewDeleteDataViewDefaultRequest(const std::string& server, const std::string& spaceId, const std::string& viewId);
common::Result<Request> NewGetDataViewDefaultRequest(const std::string& server, const std::string& spaceId, const std::string& viewId);
common::Result<Request> NewUpdateDataViewDefaultRequestWithBody(const std::string& server, const std::string& spaceId, const std::string& viewId, const std::string& contentType, std::string body);
// Create and update have their own request types, DataViewsCreateDataViewRequestObject and
// DataViewsUpdateDataViewRequestObject, though both operations answer with the same response
// object on success.
common::Result<Request> NewUpdateDataViewDefaultRequest(const std::string& server, const std::string& spaceId, const std::string& viewId, const DataViewsUpdateDataViewRequestObject& body);

// ----------------------------------------------------------------------------- client

class ClientInterface {
 public:
  // The interface is meant to be held through a pointer to the base, as ClientWithResponses does.
  // The virtual destructor makes it valid to delete an implementation through such a pointer.
  virtual ~ClientInterface() = default;
  // All operations are pure virtual, so adding one here breaks every implementation until it is
  // written there too, test doubles included. The default for reqEditors is chosen by the static
  // type of the object, not the real one: a call through ClientInterface uses the {} written here,
  // and a call through Client uses Client's own. The two must stay equal, or the same call would
  // behave differently depending on the pointer type.
  virtual common::Result<HTTPResponse> GetTavrinAgentPolicies(const common::Context& ctx, const GetTavrinAgentPoliciesParams* params, const Editors& reqEditors = {}) = 0;
  // The raw and typed forms have different names and are not overloads, so a string passed as a
  // body can never be mistaken for a typed one, and a test double can override the two
  // independently.
  virtual common::Result<HTTPResponse> PostTavrinAgentPoliciesWithBody(const common::Context& ctx, const PostTavrinAgentPoliciesParams* params, const std::string& contentType, std::string body, const Editors& reqEditors = {}) = 0;
  virtual common::Result<HTTPResponse> PostTavrinAgentPolicies(const common::Context& ctx, const PostTavrinAgentPoliciesParams* params, const PostTavrinAgentPoliciesJSONRequestBody& body, const Editors& reqEditors = {}) = 0;
  // An implementation gets the body as its own copy and may move it on into the request. The
  // caller's string is unaffected unless the caller moved it in.
  virtual common::Result<HTTPResponse> PostTavrinAgentPoliciesDeleteWithBody(const common::Context& ctx, const std::string& contentType, std::string body, const Editors& reqEditors = {}) = 0;
  virtual common::Result<HTTPResponse> PostTavrinAgentPoliciesDelete(const common::Context& ctx, const PostTavrinAgentPoliciesDeleteJSONRequestBody& body, const Editors& reqEditors = {}) = 0;
  // The Result holds an error only when no response was obtained, for example when an editor
  // refused the request. A reply with status 400 or 404 is a successful Result, so callers of the
  // plain operations have to look at the status themselves.
  virtual common::Result<HTTPResponse> GetTavrinAgentPoliciesAgentpolicyid(const common::Context& ctx, const std::string& agentPolicyId, const GetTavrinAgentPoliciesAgentpolicyidParams* params, const Editors& reqEditors = {}) = 0;
  virtual common::Result<HTTPResponse> PutTavrinAgentPoliciesAgentpolicyidWithBody(const common::Context& ctx, const std::string& agentPolicyId, const PutTavrinAgentPoliciesAgentpolicyidParams* params, const std::string& contentType, std::string body, const Editors& reqEditors = {}) = 0;
  virtual common::Result<HTTPResponse> PutTavrinAgentPoliciesAgentpolicyid(const common::Context& ctx, const std::string& agentPolicyId, const PutTavrinAgentPoliciesAgentpolicyidParams* params, const PutTavrinAgentPoliciesAgentpolicyidJSONRequestBody& body, const Editors& reqEditors = {}) = 0;
  virtual common::Result<HTTPResponse> GetTavrinEnrollmentApiKeys(const common::Context& ctx, const GetTavrinEnrollmentApiKeysParams* params, const Editors& reqEditors = {}) = 0;
  virtual common::Result<HTTPResponse> GetTavrinZulPackages(const common::Context& ctx, const GetTavrinZulPackagesParams* params, const Editors& reqEditors = {}) = 0;
  // An implementation has no typed form to provide for this operation, so a test double only needs
  // this one method to cover it.
  virtual common::Result<HTTPResponse> PostTavrinZulPackagesWithBody(const common::Context& ctx, const PostTavrinZulPackagesParams* params, const std::string& contentType, std::string body, const Editors& reqEditors = {}) = 0;
  virtual common::Result<HTTPResponse> DeleteTavrinZulPackagesPkgnamePkgversion(const common::Context& ctx, const std::string& pkgName, const std::string& pkgVersion, const DeleteTavrinZulPackagesPkgnamePkgversionParams* params, const Editors& reqEditors = {}) = 0;
  virtual common::Result<HTTPResponse> GetTavrinZulPackagesPkgnamePkgversion(const common::Context& ctx, const std::string& pkgName, const std::string& pkgVersion, const GetTavrinZulPackagesPkgnamePkgversionParams* params, const Editors& reqEditors = {}) = 0;
  virtual common::Result<HTTPResponse> PostTavrinZulPackagesPkgnamePkgversionWithBody(const common::Context& ctx, const std::string& pkgName, const std::string& pkgVersion, const PostTavrinZulPackagesPkgnamePkgversionParams* params, const std::string& contentType, std::string body, const Editors& reqEditors = {}) = 0;
  virtual common::Result<HTTPResponse> PostTavrinZulPackagesPkgnamePkgversion(const common::Context& ctx, const std::string& pkgName, const std::string& pkgVersion, const PostTavrinZulPackagesPkgnamePkgversionParams* params, const PostTavrinZulPackagesPkgnamePkgversionJSONRequestBody& body, const Editors& reqEditors = {}) = 0;
  // With no params and no body, the only way to vary this call is through reqEditors.
  virtual common::Result<HTTPResponse> GetTavrinTavrinServerHosts(const common::Context& ctx, const Editors& reqEditors = {}) = 0;
  virtual common::Result<HTTPResponse> PostTavrinTavrinServerHostsWithBody(const common::Context& ctx, const std::string& contentType, std::string body, const Editors& reqEditors = {}) = 0;
  virtual common::Result<HTTPResponse> PostTavrinTavrinServerHosts(const common::Context& ctx, const PostTavrinTavrinServerHostsJSONRequestBody& body, const Editors& reqEditors = {}) = 0;
  virtual common::Result<HTTPResponse> DeleteTavrinTavrinServerHostsItemid(const common::Context& ctx, const std::string& itemId, const Editors& reqEditors = {}) = 0;
  virtual common::Result<HTTPResponse> GetTavrinTavrinServerHostsItemid(const common::Context& ctx, const std::string& itemId, const Editors& reqEditors = {}) = 0;
  virtual common::Result<HTTPResponse> PutTavrinTavrinServerHostsItemidWithBody(const common::Context& ctx, const std::string& itemId, const std::string& contentType, std::string body, const Editors& reqEditors = {}) = 0;
  virtual common::Result<HTTPResponse> PutTavrinTavrinServerHostsItemid(const common::Context& ctx, const std::string& itemId, const PutTavrinTavrinServerHostsItemidJSONRequestBody& body, const Editors& reqEditors = {}) = 0;
  // Returns the raw response for the whole list. Decoding into OutputUnion values happens later,
  // in ParseGetTavrinOutputsResponse, so an implementation of this interface does not need to know
  // the shape of the reply.
  virtual common::Result<HTTPResponse> GetTavrinOutputs(const common::Context& ctx, const Editors& reqEditors = {}) = 0;
  virtual common::Result<HTTPResponse> PostTavrinOutputsWithBody(const common::Context& ctx, const std::string& contentType, std::string body, const Editors& reqEditors = {}) = 0;
  virtual common::Result<HTTPResponse> PostTavrinOutputs(const common::Context& ctx, const NewOutputUnion& body, const Editors& reqEditors = {}) = 0;
  virtual common::Result<HTTPResponse> DeleteTavrinOutputsOutputid(const common::Context& ctx, const std::string& outputId, const Editors& reqEditors = {}) = 0;
  virtual common::Result<HTTPResponse> GetTavrinOutputsOutputid(const common::Context& ctx, const std::string& outputId, const Editors& reqEditors = {}) = 0;
  virtual common::Result<HTTPResponse> PutTavrinOutputsOutputidWithBody(const common::Context& ctx, const std::string& outputId, const std::string& contentType, std::string body, const Editors& reqEditors = {}) = 0;
  // Implementations receive the union as a typed value and are responsible for encoding it. A test
  // double can therefore inspect the body without decoding JSON.
  virtual common::Result<HTTPResponse> PutTavrinOutputsOutputid(const common::Context& ctx, const std::string& outputId, const UpdateOutputUnion& body, const Editors& reqEditors = {}) = 0;
  virtual common::Result<HTTPResponse> GetTavrinPackagePolicies(const common::Context& ctx, const GetTavrinPackagePoliciesParams* params, const Editors& reqEditors = {}) = 0;
  virtual common::Result<HTTPResponse> PostTavrinPackagePoliciesWithBody(const common::Context& ctx, const PostTavrinPackagePoliciesParams* params, const std::string& contentType, std::string body, const Editors& reqEditors = {}) = 0;
  virtual common::Result<HTTPResponse> PostTavrinPackagePolicies(const common::Context& ctx, const PostTavrinPackagePoliciesParams* params, const PackagePolicyRequest& body, const Editors& reqEditors = {}) = 0;
  virtual common::Result<HTTPResponse> DeleteTavrinPackagePoliciesPackagepolicyid(const common::Context& ctx, const std::string& packagePolicyId, const DeleteTavrinPackagePoliciesPackagepolicyidParams* params, const Editors& reqEditors = {}) = 0;
  virtual common::Result<HTTPResponse> GetTavrinPackagePoliciesPackagepolicyid(const common::Context& ctx, const std::string& packagePolicyId, const GetTavrinPackagePoliciesPackagepolicyidParams* params, const Editors& reqEditors = {}) = 0;
  virtual common::Result<HTTPResponse> PutTavrinPackagePoliciesPackagepolicyidWithBody(const common::Context& ctx, const std::string& packagePolicyId, const PutTavrinPackagePoliciesPackagepolicyidParams* params, const std::string& contentType, std::string body, const Editors& reqEditors = {}) = 0;
  virtual common::Result<HTTPResponse> PutTavrinPackagePoliciesPackagepolicyid(const common::Context& ctx, const std::string& packagePolicyId, const PutTavrinPackagePoliciesPackagepolicyidParams* params, const PackagePolicyRequest& body, const Editors& reqEditors = {}) = 0;
  // The space is passed on each call and is not a setting of the client, so one client can serve
  // several spaces.
  virtual common::Result<HTTPResponse> GetAllDataViewsDefault(const common::Context& ctx, const std::string& spaceId, const Editors& reqEditors = {}) = 0;
  virtual common::Result<HTTPResponse> CreateDataViewDefaultwWithBody(const common::Context& ctx, const std::string& spaceId, const std::string& contentType, std::string body, const Editors& reqEditors = {}) = 0;
  virtual common::Result<HTTPResponse> CreateDataViewDefaultw(const common::Context& ctx, const std::string& spaceId, const DataViewsCreateDataViewRequestObject& body, const Editors& reqEditors = {}) = 0;
  virtual common::Result<HTTPResponse> DeleteDataViewDefault(const common::Context& ctx, const std::string& spaceId, const std::string& viewId, const Editors& reqEditors = {}) = 0;
  virtual common::Result<HTTPResponse> GetDataViewDefault(const common::Context& ctx, const std::string& spaceId, const std::string& viewId, const Editors& reqEditors = {}) = 0;
  // Four strings follow ctx here: spaceId, viewId, contentType and body. An implementation has to
  // keep this order, and since the types are equal, an override with two of the names swapped
  // would still compile.
  virtual common::Result<HTTPResponse> UpdateDataViewDefaultWithBody(const common::Context& ctx, const std::string& spaceId, const std::string& viewId, const std::string& contentType, std::string body, const Editors& reqEditors = {}) = 0;
  virtual common::Result<HTTPResponse> UpdateDataViewDefault(const common::Context& ctx, const std::string& spaceId, const std::string& viewId, const DataViewsUpdateDataViewRequestObject& body, const Editors& reqEditors = {}) = 0;
};

// ClientOption takes a Client& and is declared before the class, so the name has to be known here.
// A reference to an incomplete type is enough for the std::function signature.
class Client;
using ClientOption = std::function<common::Status(Client&)>;

// The implementation of ClientInterface that really sends requests. Its fields are public so that
// a ClientOption, which gets the client by reference, can set them; they can also be changed
// later, and the change then applies to the calls that follow. Doer is a shared_ptr, so several
// clients can use the same sender. Copying a Client copies Server and the editor list but shares
// the Doer.
class Client : public ClientInterface {
 public:
  // Pravine's base URL, ending with "/".
  std::string Server;
  // Sends the requests.
  std::shared_ptr<HttpRequestDoer> Doer;
  // Run on every request of this client, in order, before the per-call editors.
  Editors RequestEditors;

  // override makes the compiler reject this line if the signature drifts from the one in
  // ClientInterface. It does not compare default arguments, so the {} has to be kept in step by
  // hand. The temporary list made by the default lives until the full expression with the call
  // ends, which is long enough because the result is returned by value.
  common::Result<HTTPResponse> GetTavrinAgentPolicies(const common::Context& ctx, const GetTavrinAgentPoliciesParams* params, const Editors& reqEditors = {}) override;
  common::Result<HTTPResponse> PostTavrinAgentPoliciesWithBody(const common::Context& ctx, const PostTavrinAgentPoliciesParams* params, const std::string& contentType, std::string body, const Editors& reqEditors = {}) override;
  // Takes the same route as the raw form; the difference lies in the builder, which has to encode
  // the struct first. An encoding failure thus surfaces as an error of this call, with no request
  // sent.
  common::Result<HTTPResponse> PostTavrinAgentPolicies(const common::Context& ctx, const PostTavrinAgentPoliciesParams* params, const PostTavrinAgentPoliciesJSONRequestBody& body, const Editors& reqEditors = {}) override;
  common::Result<HTTPResponse> PostTavrinAgentPoliciesDeleteWithBody(const common::Context& ctx, const std::string& contentType, std::string body, const Editors& reqEditors = {}) override;
  // No agentPolicyId is passed, as the body carries it. Callers used to the other remove
  // operations, which take an id argument, have to fill in the struct here.
  common::Result<HTTPResponse> PostTavrinAgentPoliciesDelete(const common::Context& ctx, const PostTavrinAgentPoliciesDeleteJSONRequestBody& body, const Editors& reqEditors = {}) override;
  common::Result<HTTPResponse> GetTavrinAgentPoliciesAgentpolicyid(const common::Context& ctx, const std::string& agentPolicyId, const GetTavrinAgentPoliciesAgentpolicyidParams* params, const Editors& reqEditors = {}) override;
  common::Result<HTTPResponse> PutTavrinAgentPoliciesAgentpolicyidWithBody(const common::Context& ctx, const std::string& agentPolicyId, const PutTavrinAgentPoliciesAgentpolicyidParams* params, const std::string& contentType, std::string body, const Editors& reqEditors = {}) override;
  // The three arguments after ctx match the builder's arguments after server, so the operation
  // adds only the server and the editors to what the builder needs. The other operations follow
  // the same pattern.
  common::Result<HTTPResponse> PutTavrinAgentPoliciesAgentpolicyid(const common::Context& ctx, const std::string& agentPolicyId, const PutTavrinAgentPoliciesAgentpolicyidParams* params, const PutTavrinAgentPoliciesAgentpolicyidJSONRequestBody& body, const Editors& reqEditors = {}) override;
  common::Result<HTTPResponse> GetTavrinEnrollmentApiKeys(const common::Context& ctx, const GetTavrinEnrollmentApiKeysParams* params, const Editors& reqEditors = {}) override;
  common::Result<HTTPResponse> GetTavrinZulPackages(const common::Context& ctx, const GetTavrinZulPackagesParams* params, const Editors& reqEditors = {}) override;
  // contentType has to describe the bytes in body exactly, since no typed form exists from which
  // it could be derived.
  common::Result<HTTPResponse> PostTavrinZulPackagesWithBody(const common::Context& ctx, const PostTavrinZulPackagesParams* params, const std::string& contentType, std::string body, const Editors& reqEditors = {}) override;
  common::Result<HTTPResponse> DeleteTavrinZulPackagesPkgnamePkgversion(const common::Context& ctx, const std::string& pkgName, const std::string& pkgVersion, const DeleteTavrinZulPackagesPkgnamePkgversionParams* params, const Editors& reqEditors = {}) override;
  common::Result<HTTPResponse> GetTavrinZulPackagesPkgnamePkgversion(const common::Context& ctx, const std::string& pkgName, const std::string& pkgVersion, const GetTavrinZulPackagesPkgnamePkgversionParams* params, const Editors& reqEditors = {}) override;
  common::Result<HTTPResponse> PostTavrinZulPackagesPkgnamePkgversionWithBody(const common::Context& ctx, const std::string& pkgName, const std::string& pkgVersion, const PostTavrinZulPackagesPkgnamePkgversionParams* params, const std::string& contentType, std::string body, const Editors& reqEditors = {}) override;
  common::Result<HTTPResponse> PostTavrinZulPackagesPkgnamePkgversion(const common::Context& ctx, const std::string& pkgName, const std::string& pkgVersion, const PostTavrinZulPackagesPkgnamePkgversionParams* params, const PostTavrinZulPackagesPkgnamePkgversionJSONRequestBody& body, const Editors& reqEditors = {}) override;
  // The operations are not const, so a caller needs a non-const Client even for a plain read such
  // as this.
  common::Result<HTTPResponse> GetTavrinTavrinServerHosts(const common::Context& ctx, const Editors& reqEditors = {}) override;
  common::Result<HTTPResponse> PostTavrinTavrinServerHostsWithBody(const common::Context& ctx, const std::string& contentType, std::string body, const Editors& reqEditors = {}) override;
  common::Result<HTTPResponse> PostTavrinTavrinServerHosts(const common::Context& ctx, const PostTavrinTavrinServerHostsJSONRequestBody& body, const Editors& reqEditors = {}) override;
  common::Result<HTTPResponse> DeleteTavrinTavrinServerHostsItemid(const common::Context& ctx, const std::string& itemId, const Editors& reqEditors = {}) override;
  common::Result<HTTPResponse> GetTavrinTavrinServerHostsItemid(const common::Context& ctx, const std::string& itemId, const Editors& reqEditors = {}) override;
  common::Result<HTTPResponse> PutTavrinTavrinServerHostsItemidWithBody(const common::Context& ctx, const std::string& itemId, const std::string& contentType, std::string body, const Editors& reqEditors = {}) override;
  common::Result<HTTPResponse> PutTavrinTavrinServerHostsItemid(const common::Context& ctx, const std::string& itemId, const PutTavrinTavrinServerHostsItemidJSONRequestBody& body, const Editors& reqEditors = {}) override;
  common::Result<HTTPResponse> GetTavrinOutputs(const common::Context& ctx, const Editors& reqEditors = {}) override;
  common::Result<HTTPResponse> PostTavrinOutputsWithBody(const common::Context& ctx, const std::string& contentType, std::string body, const Editors& reqEditors = {}) override;
  // Has the same route as the other typed POST operations, with a union in place of a struct: the
  // body has to hold one of the output variants before it is passed in.
  common::Result<HTTPResponse> PostTavrinOutputs(const common::Context& ctx, const NewOutputUnion& body, const Editors& reqEditors = {}) override;
  common::Result<HTTPResponse> DeleteTavrinOutputsOutputid(const common::Context& ctx, const std::string& outputId, const Editors& reqEditors = {}) override;
  common::Result<HTTPResponse> GetTavrinOutputsOutputid(const common::Context& ctx, const std::string& outputId, const Editors& reqEditors = {}) override;
  common::Result<HTTPResponse> PutTavrinOutputsOutputidWithBody(const common::Context& ctx, const std::string& outputId, const std::string& contentType, std::string body, const Editors& reqEditors = {}) override;
  common::Result<HTTPResponse> PutTavrinOutputsOutputid(const common::Context& ctx, const std::string& outputId, const UpdateOutputUnion& body, const Editors& reqEditors = {}) override;
  common::Result<HTTPResponse> GetTavrinPackagePolicies(const common::Context& ctx, const GetTavrinPackagePoliciesParams* params, const Editors& reqEditors = {}) override;
  common::Result<HTTPResponse> PostTavrinPackagePoliciesWithBody(const common::Context& ctx, const PostTavrinPackagePoliciesParams* params, const std::string& contentType, std::string body, const Editors& reqEditors = {}) override;
  // A conflict reply is not an error of this call. It comes back as an ordinary response with
  // status 409, which the typed form then exposes as JSON409.
  common::Result<HTTPResponse> PostTavrinPackagePolicies(const common::Context& ctx, const PostTavrinPackagePoliciesParams* params, const PackagePolicyRequest& body, const Editors& reqEditors = {}) override;
  common::Result<HTTPResponse> DeleteTavrinPackagePoliciesPackagepolicyid(const common::Context& ctx, const std::string& packagePolicyId, const DeleteTavrinPackagePoliciesPackagepolicyidParams* params, const Editors& reqEditors = {}) override;
  common::Result<HTTPResponse> GetTavrinPackagePoliciesPackagepolicyid(const common::Context& ctx, const std::string& packagePolicyId, const GetTavrinPackagePoliciesPackagepolicyidParams* params, const Editors& reqEditors = {}) override;
  common::Result<HTTPResponse> PutTavrinPackagePoliciesPackagepolicyidWithBody(const common::Context& ctx, const std::string& packagePolicyId, const PutTavrinPackagePoliciesPackagepolicyidParams* params, const std::string& contentType, std::string body, const Editors& reqEditors = {}) override;
  common::Result<HTTPResponse> PutTavrinPackagePoliciesPackagepolicyid(const common::Context& ctx, const std::string& packagePolicyId, const PutTavrinPackagePoliciesPackagepolicyidParams* params, const PackagePolicyRequest& body, const Editors& reqEditors = {}) override;
  // spaceId is only read while the request is built, and the method returns by value, so the
  // caller's string has to live no longer than the call.
  common::Result<HTTPResponse> GetAllDataViewsDefault(const common::Context& ctx, const std::string& spaceId, const Editors& reqEditors = {}) override;
  common::Result<HTTPResponse> CreateDataViewDefaultwWithBody(const common::Context& ctx, const std::string& spaceId, const std::string& contentType, std::string body, const Editors& reqEditors = {}) override;
  common::Result<HTTPResponse> CreateDataViewDefaultw(const common::Context& ctx, const std::string& spaceId, const DataViewsCreateDataViewRequestObject& body, const Editors& reqEditors = {}) override;
  // Success shows only in the status of the returned response: the typed counterpart has no member
  // for a 200 body.
  common::Result<HTTPResponse> DeleteDataViewDefault(const common::Context& ctx, const std::string& spaceId, const std::string& viewId, const Editors& reqEditors = {}) override;
  common::Result<HTTPResponse> GetDataViewDefault(const common::Context& ctx, const std::string& spaceId, const std::string& viewId, const Editors& reqEditors = {}) override;
  common::Result<HTTPResponse> UpdateDataViewDefaultWithBody(const common::Context& ctx, const std::string& spaceId, const std::string& viewId, const std::string& contentType, std::string body, const Editors& reqEditors = {}) override;
  common::Result<HTTPResponse> UpdateDataViewDefault(const common::Context& ctx, const std::string& spaceId, const std::string& viewId, const DataViewsUpdateDataViewRequestObject& body, const Editors& reqEditors = {}) override;

 private:
  // The shared last step of the operations. It takes the builder's Result and not a bare Request,
  // so an operation can pass the builder's return value straight in and a failed build needs no
  // separate check in each method. The request is received by value because editors change it
  // through a reference. The editors argument holds only those of the current call; the client's
  // own come from RequestEditors, and they run first, so a per-call editor sees their changes and
  // can override them.
  common::Result<HTTPResponse> Send(const common::Context& ctx, common::Result<Request> req, const Editors& editors);
};

// The option that makes the client send through `doer`.
ClientOption WithHTTPClient(std::shared_ptr<HttpRequestDoer> doer);
// Returns a shared_ptr, so the client can be stored directly as the ClientInterface of a
// ClientWithResponses. Each option returns a Status, which gives it a way to reject a bad setting,
// and the Result return type gives the function a way to pass that on. Options receive the same
// Client, so when two set the same field, such as two WithHTTPClient options, their order in opts
// matters.
common::Result<std::shared_ptr<Client>> NewClient(std::string server, const std::vector<ClientOption>& opts = {});

// ----------------------------------------------------------------------------- typed responses

using ResponseBase = openapi::ResponseBase;

// Pattern for the response structs below: each JSON member belongs to one status code and is empty
// otherwise. A 200 reply can fill JSON200 and leaves JSON400 empty, a 400 does the reverse, and a
// 500 fills neither, as no member exists for it. Callers have to test a member before reading it,
// since dereferencing an empty optional is undefined, and must fall back on what ResponseBase
// holds when both are empty.
struct GetTavrinAgentPoliciesResponse : ResponseBase {
  // PageOf wraps a list reply, while the create, fetch and update replies of this group use
  // ItemOf. The element type AgentPolicy is the same in both, so code that handles one policy
  // works on either.
  std::optional<PageOf<AgentPolicy>> JSON200;
  std::optional<ErrorBody> JSON400;
};

// The response is taken by value, so a caller can move it in, and the parser can keep its parts in
// the result without copying. An error here means the reply could not be turned into the struct; a
// 400 status is not an error but a filled JSON400.
common::Result<GetTavrinAgentPoliciesResponse> ParseGetTavrinAgentPoliciesResponse(HTTPResponse rsp);

// Has the same two member types as the fetch and update responses for a single agent policy. The
// structs are still separate types, so a function that should accept all three has to take the
// inner ItemOf<AgentPolicy>.
struct PostTavrinAgentPoliciesResponse : ResponseBase {
  std::optional<ItemOf<AgentPolicy>> JSON200;
  std::optional<ErrorBody> JSON400;
};

common::Result<PostTavrinAgentPoliciesResponse> ParsePostTavrinAgentPoliciesResponse(HTTPResponse rsp);

// The success body is RemovedAgentPolicy and not RemovedId, which the remove operations for server
// hosts, outputs and package policies use. Code shared between the remove operations has to treat
// agent policies separately.
struct PostTavrinAgentPoliciesDeleteResponse : ResponseBase {
  std::optional<RemovedAgentPolicy> JSON200;
  std::optional<ErrorBody> JSON400;
};

// Serves both the raw and the typed form of the request, because the reply does not depend on how
// the body was built. The other operations with two forms share one parser in the same way.
common::Result<PostTavrinAgentPoliciesDeleteResponse> ParsePostTavrinAgentPoliciesDeleteResponse(HTTPResponse rsp);

struct GetTavrinAgentPoliciesAgentpolicyidResponse : ResponseBase {
  std::optional<ItemOf<AgentPolicy>> JSON200;
  std::optional<ErrorBody> JSON400;
};

common::Result<GetTavrinAgentPoliciesAgentpolicyidResponse> ParseGetTavrinAgentPoliciesAgentpolicyidResponse(HTTPResponse rsp);

// There is no JSON404 member, so an update of a policy that the server answers with 404 leaves
// both members empty. The status has to be checked to tell this from other failures.
struct PutTavrinAgentPoliciesAgentpolicyidResponse : ResponseBase {
  std::optional<ItemOf<AgentPolicy>> JSON200;
  std::optional<ErrorBody> JSON400;
};

common::Result<PutTavrinAgentPoliciesAgentpolicyidResponse> ParsePutTavrinAgentPoliciesAgentpolicyidResponse(HTTPResponse rsp);

// The list comes in a type of its own, EnrollmentApiKeysPage, and not in PageOf, so generic code
// written for PageOf does not accept it.
struct GetTavrinEnrollmentApiKeysResponse : ResponseBase {
  std::optional<EnrollmentApiKeysPage> JSON200;
  std::optional<ErrorBody> JSON400;
};

common::Result<GetTavrinEnrollmentApiKeysResponse> ParseGetTavrinEnrollmentApiKeysResponse(HTTPResponse rsp);

// Packages are listed through ItemsOf, unlike agent policies, server hosts, outputs and package
// policies, which use PageOf. Helpers that read paging fields from PageOf cannot be used on it.
struct GetTavrinZulPackagesResponse : ResponseBase {
  std::optional<ItemsOf<PackageListItem>> JSON200;
  std::optional<ErrorBody> JSON400;
};

common::Result<GetTavrinZulPackagesResponse> ParseGetTavrinZulPackagesResponse(HTTPResponse rsp);

// Adds nothing to ResponseBase, so no body is decoded for any status and callers have to judge the
// outcome from the base part. The type exists so that this operation has the same shape as the
// others: a plain call, a parser and a typed call.
struct PostTavrinZulPackagesResponse : ResponseBase {
};

common::Result<PostTavrinZulPackagesResponse> ParsePostTavrinZulPackagesResponse(HTTPResponse rsp);

// Success yields a list of items even though one package version was addressed, so a caller has to
// loop over the result and not expect a single id as in the other remove operations. The element
// type belongs to this operation alone.
struct DeleteTavrinZulPackagesPkgnamePkgversionResponse : ResponseBase {
  std::optional<ItemsOf<DeleteTavrinZulPackagesPkgnamePkgversion_200_Items_Item>> JSON200;
  std::optional<ErrorBody> JSON400;
};

common::Result<DeleteTavrinZulPackagesPkgnamePkgversionResponse> ParseDeleteTavrinZulPackagesPkgnamePkgversionResponse(HTTPResponse rsp);

// The success type PackageVersionBody differs from the PackageInstallBody that the POST on the
// same name and version returns. Code that installs a package and then needs its details has to
// make this second call.
struct GetTavrinZulPackagesPkgnamePkgversionResponse : ResponseBase {
  std::optional<PackageVersionBody> JSON200;
  std::optional<ErrorBody> JSON400;
};

common::Result<GetTavrinZulPackagesPkgnamePkgversionResponse> ParseGetTavrinZulPackagesPkgnamePkgversionResponse(HTTPResponse rsp);

// A 200 gives PackageInstallBody, which describes the result of the POST and is not
// interchangeable with the body of the GET on the same package version.
struct PostTavrinZulPackagesPkgnamePkgversionResponse : ResponseBase {
  std::optional<PackageInstallBody> JSON200;
  std::optional<ErrorBody> JSON400;
};

common::Result<PostTavrinZulPackagesPkgnamePkgversionResponse> ParsePostTavrinZulPackagesPkgnamePkgversionResponse(HTTPResponse rsp);

// Follows the paged form used for agent policies, here with ServerHost as the element type, which
// the create, fetch and update replies wrap in ItemOf.
struct GetTavrinTavrinServerHostsResponse : ResponseBase {
  std::optional<PageOf<ServerHost>> JSON200;
  std::optional<ErrorBody> JSON400;
};

common::Result<GetTavrinTavrinServerHostsResponse> ParseGetTavrinTavrinServerHostsResponse(HTTPResponse rsp);

struct PostTavrinTavrinServerHostsResponse : ResponseBase {
  std::optional<ItemOf<ServerHost>> JSON200;
  std::optional<ErrorBody> JSON400;
};

common::Result<PostTavrinTavrinServerHostsResponse> ParsePostTavrinTavrinServerHostsResponse(HTTPResponse rsp);

// RemovedId is shared with the remove responses for outputs and package policies, so a change to
// it reaches all three.
struct DeleteTavrinTavrinServerHostsItemidResponse : ResponseBase {
  std::optional<RemovedId> JSON200;
  std::optional<ErrorBody> JSON400;
};

common::Result<DeleteTavrinTavrinServerHostsItemidResponse> ParseDeleteTavrinTavrinServerHostsItemidResponse(HTTPResponse rsp);

// A host that does not exist has no member of its own here: a 404 leaves JSON200 and JSON400
// empty, and only the status tells the caller that the host is missing.
struct GetTavrinTavrinServerHostsItemidResponse : ResponseBase {
  std::optional<ItemOf<ServerHost>> JSON200;
  std::optional<ErrorBody> JSON400;
};

common::Result<GetTavrinTavrinServerHostsItemidResponse> ParseGetTavrinTavrinServerHostsItemidResponse(HTTPResponse rsp);

struct PutTavrinTavrinServerHostsItemidResponse : ResponseBase {
  std::optional<ItemOf<ServerHost>> JSON200;
  std::optional<ErrorBody> JSON400;
};

common::Result<PutTavrinTavrinServerHostsItemidResponse> ParsePutTavrinTavrinServerHostsItemidResponse(HTTPResponse rsp);

// The list elements are unions, so each one has to be examined for its variant before its fields
// are read; one page may mix several kinds of output.
struct GetTavrinOutputsResponse : ResponseBase {
  std::optional<PageOf<OutputUnion>> JSON200;
  std::optional<ErrorBody> JSON400;
};

common::Result<GetTavrinOutputsResponse> ParseGetTavrinOutputsResponse(HTTPResponse rsp);

// The reply holds OutputUnion, not the NewOutputUnion that was sent, so values the server filled
// in can be read from here but the object cannot be posted again as it is.
struct PostTavrinOutputsResponse : ResponseBase {
  std::optional<ItemOf<OutputUnion>> JSON200;
  std::optional<ErrorBody> JSON400;
};

common::Result<PostTavrinOutputsResponse> ParsePostTavrinOutputsResponse(HTTPResponse rsp);

// Has a member for 404 in addition to the usual two. A caller that removes an output can thus
// treat one that is already gone separately: 200 fills JSON200, 400 fills JSON400, 404 fills
// JSON404.
struct DeleteTavrinOutputsOutputidResponse : ResponseBase {
  std::optional<RemovedId> JSON200;
  std::optional<ErrorBody> JSON400;
  // Uses the same ErrorBody type as JSON400, so both can be passed to one error formatter once the
  // caller knows which of them is set.
  std::optional<ErrorBody> JSON404;
};

common::Result<DeleteTavrinOutputsOutputidResponse> ParseDeleteTavrinOutputsOutputidResponse(HTTPResponse rsp);

// Lacks the JSON404 that the remove response for outputs has. To detect a missing output with this
// operation, a caller has to compare the status and cannot rely on a member being set.
struct GetTavrinOutputsOutputidResponse : ResponseBase {
  std::optional<ItemOf<OutputUnion>> JSON200;
  std::optional<ErrorBody> JSON400;
};

common::Result<GetTavrinOutputsOutputidResponse> ParseGetTavrinOutputsOutputidResponse(HTTPResponse rsp);

struct PutTavrinOutputsOutputidResponse : ResponseBase {
  std::optional<ItemOf<OutputUnion>> JSON200;
  std::optional<ErrorBody> JSON400;
};

common::Result<PutTavrinOutputsOutputidResponse> ParsePutTavrinOutputsOutputidResponse(HTTPResponse rsp);

// PackagePolicy is the type that comes back, while PackagePolicyRequest is the type that is sent,
// so changing a listed policy means copying its fields into a request.
struct GetTavrinPackagePoliciesResponse : ResponseBase {
  std::optional<PageOf<PackagePolicy>> JSON200;
  std::optional<ErrorBody> JSON400;
};

common::Result<GetTavrinPackagePoliciesResponse> ParseGetTavrinPackagePoliciesResponse(HTTPResponse rsp);

// Besides the usual two members this one can carry a 409, the HTTP status for a conflict. Checking
// only JSON200 and JSON400 would make a conflict look like an unknown failure.
struct PostTavrinPackagePoliciesResponse : ResponseBase {
  std::optional<ItemOf<PackagePolicy>> JSON200;
  std::optional<ErrorBody> JSON400;
  // Only the create response for package policies has this member. For other operations a 409
  // leaves all JSON members empty.
  std::optional<ErrorBody> JSON409;
};

common::Result<PostTavrinPackagePoliciesResponse> ParsePostTavrinPackagePoliciesResponse(HTTPResponse rsp);

// Unlike the remove response for outputs, there is no JSON404 here: a 404 leaves both members
// empty, so a caller that accepts an already removed policy has to test the status.
struct DeleteTavrinPackagePoliciesPackagepolicyidResponse : ResponseBase {
  std::optional<RemovedId> JSON200;
  std::optional<ErrorBody> JSON400;
};

common::Result<DeleteTavrinPackagePoliciesPackagepolicyidResponse> ParseDeleteTavrinPackagePoliciesPackagepolicyidResponse(HTTPResponse rsp);

struct GetTavrinPackagePoliciesPackagepolicyidResponse : ResponseBase {
  std::optional<ItemOf<PackagePolicy>> JSON200;
  std::optional<ErrorBody> JSON400;
  // The 404 body is a MessageBody and not the ErrorBody used for 400, so error handling cannot
  // pass both members to the same function without converting one of them.
  std::optional<MessageBody> JSON404;
};

common::Result<GetTavrinPackagePoliciesPackagepolicyidResponse> ParseGetTavrinPackagePoliciesPackagepolicyidResponse(HTTPResponse rsp);

struct PutTavrinPackagePoliciesPackagepolicyidResponse : ResponseBase {
  std::optional<ItemOf<PackagePolicy>> JSON200;
  std::optional<ErrorBody> JSON400;
  // A 403 means the server refused the change, as distinct from the 400 for a bad request. The
  // create response has a 409 in this place, so error handling for create and update cannot be
  // shared as it stands.
  std::optional<ErrorBody> JSON403;
};

common::Result<PutTavrinPackagePoliciesPackagepolicyidResponse> ParsePutTavrinPackagePoliciesPackagepolicyidResponse(HTTPResponse rsp);

// The data view group has its own error types, DataViews400Response and DataViews404Response, in
// place of ErrorBody. Error code written for the Tavrin operations does not fit these structs.
struct GetAllDataViewsDefaultResponse : ResponseBase {
  std::optional<DataViewList> JSON200;
  std::optional<DataViews400Response> JSON400;
};

common::Result<GetAllDataViewsDefaultResponse> ParseGetAllDataViewsDefaultResponse(HTTPResponse rsp);

// DataViewsDataViewResponseObject is also the success type of the fetch and update operations, so
// one conversion function can serve all three.
struct CreateDataViewDefaultwResponse : ResponseBase {
  std::optional<DataViewsDataViewResponseObject> JSON200;
  std::optional<DataViews400Response> JSON400;
};

common::Result<CreateDataViewDefaultwResponse> ParseCreateDataViewDefaultwResponse(HTTPResponse rsp);

// Only a 404 has a decoded body. A successful removal leaves JSON404 empty, but so does a 400 or a
// 500, so an empty JSON404 does not prove success; the status has to be checked.
struct DeleteDataViewDefaultResponse : ResponseBase {
  std::optional<DataViews404Response> JSON404;
};

common::Result<DeleteDataViewDefaultResponse> ParseDeleteDataViewDefaultResponse(HTTPResponse rsp);

// Here the failure member is JSON404 and there is no JSON400, the opposite of the create and
// update responses in this group. A missing view can be recognised from the member, but a 400
// leaves both empty.
struct GetDataViewDefaultResponse : ResponseBase {
  std::optional<DataViewsDataViewResponseObject> JSON200;
  std::optional<DataViews404Response> JSON404;
};

common::Result<GetDataViewDefaultResponse> ParseGetDataViewDefaultResponse(HTTPResponse rsp);

// Carries a 400 but no 404, so updating a view that does not exist shows up only in the status,
// although fetching the same view would fill JSON404.
struct UpdateDataViewDefaultResponse : ResponseBase {
  std::optional<DataViewsDataViewResponseObject> JSON200;
  std::optional<DataViews400Response> JSON400;
};

common::Result<UpdateDataViewDefaultResponse> ParseUpdateDataViewDefaultResponse(HTTPResponse rsp);

// Offers each operation twice: as a plain call forwarded to the held client, and as a WithResponse
// call that also decodes the reply. It holds a ClientInterface and does not derive from it, so it
// cannot be passed where a ClientInterface is expected, and new interface methods do not appear
// here by themselves. The member has the same name as its type, which is why the type is written
// pvapi::ClientInterface: inside the class the bare name means the member. Copies share one
// client.
class ClientWithResponses {
 public:
  // The client the operations go through.
  std::shared_ptr<pvapi::ClientInterface> ClientInterface;

  // The plain operations, forwarded.
  common::Result<HTTPResponse> GetTavrinAgentPolicies(const common::Context& ctx, const GetTavrinAgentPoliciesParams* params, const Editors& reqEditors = {}) {
    // The pointer has to be set before any operation is called; in a default-constructed object it
    // is null. The call is virtual, so a replacement implementation receives it. reqEditors is
    // always passed on explicitly, which means the default written in ClientInterface plays no
    // part here.
    return ClientInterface->GetTavrinAgentPolicies(ctx, params, reqEditors);
  }
  common::Result<HTTPResponse> PostTavrinAgentPoliciesWithBody(const common::Context& ctx, const PostTavrinAgentPoliciesParams* params, const std::string& contentType, std::string body, const Editors& reqEditors = {}) {
    // body is a named parameter and so an lvalue; without std::move it would be copied a second
    // time on its way into the next by-value parameter. It must not be used after this call, which
    // holds as the statement is the last one. The other WithBody forwarders rely on the same step.
    return ClientInterface->PostTavrinAgentPoliciesWithBody(ctx, params, contentType, std::move(body), reqEditors);
  }
  common::Result<HTTPResponse> PostTavrinAgentPolicies(const common::Context& ctx, const PostTavrinAgentPoliciesParams* params, const PostTavrinAgentPoliciesJSONRequestBody& body, const Editors& reqEditors = {}) {
    // The struct is passed on untouched; encoding happens behind the interface. An implementation
    // that replaces the client therefore sees the typed body and not JSON text.
    return ClientInterface->PostTavrinAgentPolicies(ctx, params, body, reqEditors);
  }
  common::Result<HTTPResponse> PostTavrinAgentPoliciesDeleteWithBody(const common::Context& ctx, const std::string& contentType, std::string body, const Editors& reqEditors = {}) {
    return ClientInterface->PostTavrinAgentPoliciesDeleteWithBody(ctx, contentType, std::move(body), reqEditors);
  }
  common::Result<HTTPResponse> PostTavrinAgentPoliciesDelete(const common::Context& ctx, const PostTavrinAgentPoliciesDeleteJSONRequestBody& body, const Editors& reqEditors = {}) {
    return ClientInterface->PostTavrinAgentPoliciesDelete(ctx, body, reqEditors);
  }
  common::Result<HTTPResponse> GetTavrinAgentPoliciesAgentpolicyid(const common::Context& ctx, const std::string& agentPolicyId, const GetTavrinAgentPoliciesAgentpolicyidParams* params, const Editors& reqEditors = {}) {
    return ClientInterface->GetTavrinAgentPoliciesAgentpolicyid(ctx, agentPolicyId, params, reqEditors);
  }
  common::Result<HTTPResponse> PutTavrinAgentPoliciesAgentpolicyidWithBody(const common::Context& ctx, const std::string& agentPolicyId, const PutTavrinAgentPoliciesAgentpolicyidParams* params, const std::string& contentType, std::string body, const Editors& reqEditors = {}) {
    // Only body is moved. agentPolicyId and contentType are const references to the caller's
    // strings, so moving them would have no effect and the caller may go on using them.
    return ClientInterface->PutTavrinAgentPoliciesAgentpolicyidWithBody(ctx, agentPolicyId, params, contentType, std::move(body), reqEditors);
  }
  common::Result<HTTPResponse> PutTavrinAgentPoliciesAgentpolicyid(const common::Context& ctx, const std::string& agentPolicyId, const PutTavrinAgentPoliciesAgentpolicyidParams* params, const PutTavrinAgentPoliciesAgentpolicyidJSONRequestBody& body, const Editors& reqEditors = {}) {
    return ClientInterface->PutTavrinAgentPoliciesAgentpolicyid(ctx, agentPolicyId, params, body, reqEditors);
  }
  common::Result<HTTPResponse> GetTavrinEnrollmentApiKeys(const common::Context& ctx, const GetTavrinEnrollmentApiKeysParams* params, const Editors& reqEditors = {}) {
    return ClientInterface->GetTavrinEnrollmentApiKeys(ctx, params, reqEditors);
  }
  common::Result<HTTPResponse> GetTavrinZulPackages(const common::Context& ctx, const GetTavrinZulPackagesParams* params, const Editors& reqEditors = {}) {
    return ClientInterface->GetTavrinZulPackages(ctx, params, reqEditors);
  }
  common::Result<HTTPResponse> PostTavrinZulPackagesWithBody(const common::Context& ctx, const PostTavrinZulPackagesParams* params, const std::string& contentType, std::string body, const Editors& reqEditors = {}) {
    return ClientInterface->PostTavrinZulPackagesWithBody(ctx, params, contentType, std::move(body), reqEditors);
  }
  common::Result<HTTPResponse> DeleteTavrinZulPackagesPkgnamePkgversion(const common::Context& ctx, const std::string& pkgName, const std::string& pkgVersion, const DeleteTavrinZulPackagesPkgnamePkgversionParams* params, const Editors& reqEditors = {}) {
    // pkgName and pkgVersion have to be passed on in the order in which they arrive, since a swap
    // would not be caught by the compiler.
    return ClientInterface->DeleteTavrinZulPackagesPkgnamePkgversion(ctx, pkgName, pkgVersion, params, reqEditors);
  }
  common::Result<HTTPResponse> GetTavrinZulPackagesPkgnamePkgversion(const common::Context& ctx, const std::string& pkgName, const std::string& pkgVersion, const GetTavrinZulPackagesPkgnamePkgversionParams* params, const Editors& reqEditors = {}) {
    return ClientInterface->GetTavrinZulPackagesPkgnamePkgversion(ctx, pkgName, pkgVersion, params, reqEditors);
  }
  common::Result<HTTPResponse> PostTavrinZulPackagesPkgnamePkgversionWithBody(const common::Context& ctx, const std::string& pkgName, const std::string& pkgVersion, const PostTavrinZulPackagesPkgnamePkgversionParams* params, const std::string& contentType, std::string body, const Editors& reqEditors = {}) {
    return ClientInterface->PostTavrinZulPackagesPkgnamePkgversionWithBody(ctx, pkgName, pkgVersion, params, contentType, std::move(body), reqEditors);
  }
  common::Result<HTTPResponse> PostTavrinZulPackagesPkgnamePkgversion(const common::Context& ctx, const std::string& pkgName, const std::string& pkgVersion, const PostTavrinZulPackagesPkgnamePkgversionParams* params, const PostTavrinZulPackagesPkgnamePkgversionJSONRequestBody& body, const Editors& reqEditors = {}) {
    return ClientInterface->PostTavrinZulPackagesPkgnamePkgversion(ctx, pkgName, pkgVersion, params, body, reqEditors);
  }
  common::Result<HTTPResponse> GetTavrinTavrinServerHosts(const common::Context& ctx, const Editors& reqEditors = {}) {
    // Errors are handed back unchanged. Nothing is retried, logged or translated in the
    // forwarders, so a caller sees exactly what the held client returned.
    return ClientInterface->GetTavrinTavrinServerHosts(ctx, reqEditors);
  }
  common::Result<HTTPResponse> PostTavrinTavrinServerHostsWithBody(const common::Context& ctx, const std::string& contentType, std::string body, const Editors& reqEditors = {}) {
    return ClientInterface->PostTavrinTavrinServerHostsWithBody(ctx, contentType, std::move(body), reqEditors);
  }
  common::Result<HTTPResponse> PostTavrinTavrinServerHosts(const common::Context& ctx, const PostTavrinTavrinServerHostsJSONRequestBody& body, const Editors& reqEditors = {}) {
    return ClientInterface->PostTavrinTavrinServerHosts(ctx, body, reqEditors);
  }
  common::Result<HTTPResponse> DeleteTavrinTavrinServerHostsItemid(const common::Context& ctx, const std::string& itemId, const Editors& reqEditors = {}) {
    return ClientInterface->DeleteTavrinTavrinServerHostsItemid(ctx, itemId, reqEditors);
  }
  common::Result<HTTPResponse> GetTavrinTavrinServerHostsItemid(const common::Context& ctx, const std::string& itemId, const Editors& reqEditors = {}) {
    return ClientInterface->GetTavrinTavrinServerHostsItemid(ctx, itemId, reqEditors);
  }
  common::Result<HTTPResponse> PutTavrinTavrinServerHostsItemidWithBody(const common::Context& ctx, const std::string& itemId, const std::string& contentType, std::string body, const Editors& reqEditors = {}) {
    return ClientInterface->PutTavrinTavrinServerHostsItemidWithBody(ctx, itemId, contentType, std::move(body), reqEditors);
  }
  common::Result<HTTPResponse> PutTavrinTavrinServerHostsItemid(const common::Context& ctx, const std::string& itemId, const PutTavrinTavrinServerHostsItemidJSONRequestBody& body, const Editors& reqEditors = {}) {
    return ClientInterface->PutTavrinTavrinServerHostsItemid(ctx, itemId, body, reqEditors);
  }
  common::Result<HTTPResponse> GetTavrinOutputs(const common::Context& ctx, const Editors& reqEditors = {}) {
    return ClientInterface->GetTavrinOutputs(ctx, reqEditors);
  }
  common::Result<HTTPResponse> PostTavrinOutputsWithBody(const common::Context& ctx, const std::string& contentType, std::string body, const Editors& reqEditors = {}) {
    return ClientInterface->PostTavrinOutputsWithBody(ctx, contentType, std::move(body), reqEditors);
  }
  common::Result<HTTPResponse> PostTavrinOutputs(const common::Context& ctx, const NewOutputUnion& body, const Editors& reqEditors = {}) {
    // Calls the typed method of the interface and not the raw one, so the two forms stay separate
    // all the way down and a replacement client has to implement both.
    return ClientInterface->PostTavrinOutputs(ctx, body, reqEditors);
  }
  common::Result<HTTPResponse> DeleteTavrinOutputsOutputid(const common::Context& ctx, const std::string& outputId, const Editors& reqEditors = {}) {
    return ClientInterface->DeleteTavrinOutputsOutputid(ctx, outputId, reqEditors);
  }
  common::Result<HTTPResponse> GetTavrinOutputsOutputid(const common::Context& ctx, const std::string& outputId, const Editors& reqEditors = {}) {
    return ClientInterface->GetTavrinOutputsOutputid(ctx, outputId, reqEditors);
  }
  common::Result<HTTPResponse> PutTavrinOutputsOutputidWithBody(const common::Context& ctx, const std::string& outputId, const std::string& contentType, std::string body, const Editors& reqEditors = {}) {
    return ClientInterface->PutTavrinOutputsOutputidWithBody(ctx, outputId, contentType, std::move(body), reqEditors);
  }
  common::Result<HTTPResponse> PutTavrinOutputsOutputid(const common::Context& ctx, const std::string& outputId, const UpdateOutputUnion& body, const Editors& reqEditors = {}) {
    return ClientInterface->PutTavrinOutputsOutputid(ctx, outputId, body, reqEditors);
  }
  common::Result<HTTPResponse> GetTavrinPackagePolicies(const common::Context& ctx, const GetTavrinPackagePoliciesParams* params, const Editors& reqEditors = {}) {
    return ClientInterface->GetTavrinPackagePolicies(ctx, params, reqEditors);
  }
  common::Result<HTTPResponse> PostTavrinPackagePoliciesWithBody(const common::Context& ctx, const PostTavrinPackagePoliciesParams* params, const std::string& contentType, std::string body, const Editors& reqEditors = {}) {
    return ClientInterface->PostTavrinPackagePoliciesWithBody(ctx, params, contentType, std::move(body), reqEditors);
  }
  common::Result<HTTPResponse> PostTavrinPackagePolicies(const common::Context& ctx, const PostTavrinPackagePoliciesParams* params, const PackagePolicyRequest& body, const Editors& reqEditors = {}) {
    // The response comes back undecoded even though the body was typed. For a decoded reply,
    // including the 409 case, PostTavrinPackagePoliciesWithResponse is the call to use.
    return ClientInterface->PostTavrinPackagePolicies(ctx, params, body, reqEditors);
  }
  common::Result<HTTPResponse> DeleteTavrinPackagePoliciesPackagepolicyid(const common::Context& ctx, const std::string& packagePolicyId, const DeleteTavrinPackagePoliciesPackagepolicyidParams* params, const Editors& reqEditors = {}) {
    return ClientInterface->DeleteTavrinPackagePoliciesPackagepolicyid(ctx, packagePolicyId, params, reqEditors);
  }
  common::Result<HTTPResponse> GetTavrinPackagePoliciesPackagepolicyid(const common::Context& ctx, const std::string& packagePolicyId, const GetTavrinPackagePoliciesPackagepolicyidParams* params, const Editors& reqEditors = {}) {
    return ClientInterface->GetTavrinPackagePoliciesPackagepolicyid(ctx, packagePolicyId, params, reqEditors);
  }
  common::Result<HTTPResponse> PutTavrinPackagePoliciesPackagepolicyidWithBody(const common::Context& ctx, const std::string& packagePolicyId, const PutTavrinPackagePoliciesPackagepolicyidParams* params, const std::string& contentType, std::string body, const Editors& reqEditors = {}) {
    return ClientInterface->PutTavrinPackagePoliciesPackagepolicyidWithBody(ctx, packagePolicyId, params, contentType, std::move(body), reqEditors);
  }
  common::Result<HTTPResponse> PutTavrinPackagePoliciesPackagepolicyid(const common::Context& ctx, const std::string& packagePolicyId, const PutTavrinPackagePoliciesPackagepolicyidParams* params, const PackagePolicyRequest& body, const Editors& reqEditors = {}) {
    return ClientInterface->PutTavrinPackagePoliciesPackagepolicyid(ctx, packagePolicyId, params, body, reqEditors);
  }
  common::Result<HTTPResponse> GetAllDataViewsDefault(const common::Context& ctx, const std::string& spaceId, const Editors& reqEditors = {}) {
    return ClientInterface->GetAllDataViewsDefault(ctx, spaceId, reqEditors);
  }
  common::Result<HTTPResponse> CreateDataViewDefaultwWithBody(const common::Context& ctx, const std::string& spaceId, const std::string& contentType, std::string body, const Editors& reqEditors = {}) {
    return ClientInterface->CreateDataViewDefaultwWithBody(ctx, spaceId, contentType, std::move(body), reqEditors);
  }
  common::Result<HTTPResponse> CreateDataViewDefaultw(const common::Context& ctx, const std::string& spaceId, const DataViewsCreateDataViewRequestObject& body, const Editors& reqEditors = {}) {
    return ClientInterface->CreateDataViewDefaultw(ctx, spaceId, body, reqEditors);
  }
  common::Result<HTTPResponse> DeleteDataViewDefault(const common::Context& ctx, const std::string& spaceId, const std::string& viewId, const Editors& reqEditors = {}) {
    // spaceId and viewId go through in the same order as in the interface and the builder. That
    // shared order is what makes these one-line forwarders easy to check against each other.
    return ClientInterface->DeleteDataViewDefault(ctx, spaceId, viewId, reqEditors);
  }
  common::Result<HTTPResponse> GetDataViewDefault(const common::Context& ctx, const std::string& spaceId, const std::string& viewId, const Editors& reqEditors = {}) {
    return ClientInterface->GetDataViewDefault(ctx, spaceId, viewId, reqEditors);
  }
  common::Result<HTTPResponse> UpdateDataViewDefaultWithBody(const common::Context& ctx, const std::string& spaceId, const std::string& viewId, const std::string& contentType, std::string body, const Editors& reqEditors = {}) {
    return ClientInterface->UpdateDataViewDefaultWithBody(ctx, spaceId, viewId, contentType, std::move(body), reqEditors);
  }
  common::Result<HTTPResponse> UpdateDataViewDefault(const common::Context& ctx, const std::string& spaceId, const std::string& viewId, const DataViewsUpdateDataViewRequestObject& body, const Editors& reqEditors = {}) {
    return ClientInterface->UpdateDataViewDefault(ctx, spaceId, viewId, body, reqEditors);
  }

  // The typed operations: the plain operation, then its parse function.

  common::Result<GetTavrinAgentPoliciesResponse> GetTavrinAgentPoliciesWithResponse(const common::Context& ctx, const GetTavrinAgentPoliciesParams* params, const Editors& reqEditors = {});
  // The name joins two independent choices: WithBody means the request is raw bytes, and
  // WithResponse means the reply is decoded. The result type is the same as for the typed-body
  // form below. An error in the Result can come from either step, sending or parsing, while a
  // reply with status 400 is a value with JSON400 set.
  common::Result<PostTavrinAgentPoliciesResponse> PostTavrinAgentPoliciesWithBodyWithResponse(const common::Context& ctx, const PostTavrinAgentPoliciesParams* params, const std::string& contentType, std::string body, const Editors& reqEditors = {});
  common::Result<PostTavrinAgentPoliciesResponse> PostTavrinAgentPoliciesWithResponse(const common::Context& ctx, const PostTavrinAgentPoliciesParams* params, const PostTavrinAgentPoliciesJSONRequestBody& body, const Editors& reqEditors = {});
  // When the plain call fails there is no response to parse, so the error has to reach the caller
  // as it is. A value is returned only when both steps succeeded, which still says nothing about
  // the HTTP status.
  common::Result<PostTavrinAgentPoliciesDeleteResponse> PostTavrinAgentPoliciesDeleteWithBodyWithResponse(const common::Context& ctx, const std::string& contentType, std::string body, const Editors& reqEditors = {});
  common::Result<PostTavrinAgentPoliciesDeleteResponse> PostTavrinAgentPoliciesDeleteWithResponse(const common::Context& ctx, const PostTavrinAgentPoliciesDeleteJSONRequestBody& body, const Editors& reqEditors = {});
  common::Result<GetTavrinAgentPoliciesAgentpolicyidResponse> GetTavrinAgentPoliciesAgentpolicyidWithResponse(const common::Context& ctx, const std::string& agentPolicyId, const GetTavrinAgentPoliciesAgentpolicyidParams* params, const Editors& reqEditors = {});
  common::Result<PutTavrinAgentPoliciesAgentpolicyidResponse> PutTavrinAgentPoliciesAgentpolicyidWithBodyWithResponse(const common::Context& ctx, const std::string& agentPolicyId, const PutTavrinAgentPoliciesAgentpolicyidParams* params, const std::string& contentType, std::string body, const Editors& reqEditors = {});
  common::Result<PutTavrinAgentPoliciesAgentpolicyidResponse> PutTavrinAgentPoliciesAgentpolicyidWithResponse(const common::Context& ctx, const std::string& agentPolicyId, const PutTavrinAgentPoliciesAgentpolicyidParams* params, const PutTavrinAgentPoliciesAgentpolicyidJSONRequestBody& body, const Editors& reqEditors = {});
  common::Result<GetTavrinEnrollmentApiKeysResponse> GetTavrinEnrollmentApiKeysWithResponse(const common::Context& ctx, const GetTavrinEnrollmentApiKeysParams* params, const Editors& reqEditors = {});
  common::Result<GetTavrinZulPackagesResponse> GetTavrinZulPackagesWithResponse(const common::Context& ctx, const GetTavrinZulPackagesParams* params, const Editors& reqEditors = {});
  // The struct returned here has no JSON members, so the gain over the plain call is only the
  // uniform shape and the contents of ResponseBase.
  common::Result<PostTavrinZulPackagesResponse> PostTavrinZulPackagesWithBodyWithResponse(const common::Context& ctx, const PostTavrinZulPackagesParams* params, const std::string& contentType, std::string body, const Editors& reqEditors = {});
  // On a 200, the result is a list in JSON200, so a caller has to expect several removed items or
  // none, and not one id.
  common::Result<DeleteTavrinZulPackagesPkgnamePkgversionResponse> DeleteTavrinZulPackagesPkgnamePkgversionWithResponse(const common::Context& ctx, const std::string& pkgName, const std::string& pkgVersion, const DeleteTavrinZulPackagesPkgnamePkgversionParams* params, const Editors& reqEditors = {});
  common::Result<GetTavrinZulPackagesPkgnamePkgversionResponse> GetTavrinZulPackagesPkgnamePkgversionWithResponse(const common::Context& ctx, const std::string& pkgName, const std::string& pkgVersion, const GetTavrinZulPackagesPkgnamePkgversionParams* params, const Editors& reqEditors = {});
  common::Result<PostTavrinZulPackagesPkgnamePkgversionResponse> PostTavrinZulPackagesPkgnamePkgversionWithBodyWithResponse(const common::Context& ctx, const std::string& pkgName, const std::string& pkgVersion, const PostTavrinZulPackagesPkgnamePkgversionParams* params, const std::string& contentType, std::string body, const Editors& reqEditors = {});
  common::Result<PostTavrinZulPackagesPkgnamePkgversionResponse> PostTavrinZulPackagesPkgnamePkgversionWithResponse(const common::Context& ctx, const std::string& pkgName, const std::string& pkgVersion, const PostTavrinZulPackagesPkgnamePkgversionParams* params, const PostTavrinZulPackagesPkgnamePkgversionJSONRequestBody& body, const Editors& reqEditors = {});
  // Without params or a body, the optional editors are the only argument besides the context. They
  // are the per-call ones, so they run after the client's own RequestEditors.
  common::Result<GetTavrinTavrinServerHostsResponse> GetTavrinTavrinServerHostsWithResponse(const common::Context& ctx, const Editors& reqEditors = {});
  common::Result<PostTavrinTavrinServerHostsResponse> PostTavrinTavrinServerHostsWithBodyWithResponse(const common::Context& ctx, const std::string& contentType, std::string body, const Editors& reqEditors = {});
  common::Result<PostTavrinTavrinServerHostsResponse> PostTavrinTavrinServerHostsWithResponse(const common::Context& ctx, const PostTavrinTavrinServerHostsJSONRequestBody& body, const Editors& reqEditors = {});
  common::Result<DeleteTavrinTavrinServerHostsItemidResponse> DeleteTavrinTavrinServerHostsItemidWithResponse(const common::Context& ctx, const std::string& itemId, const Editors& reqEditors = {});
  common::Result<GetTavrinTavrinServerHostsItemidResponse> GetTavrinTavrinServerHostsItemidWithResponse(const common::Context& ctx, const std::string& itemId, const Editors& reqEditors = {});
  common::Result<PutTavrinTavrinServerHostsItemidResponse> PutTavrinTavrinServerHostsItemidWithBodyWithResponse(const common::Context& ctx, const std::string& itemId, const std::string& contentType, std::string body, const Editors& reqEditors = {});
  common::Result<PutTavrinTavrinServerHostsItemidResponse> PutTavrinTavrinServerHostsItemidWithResponse(const common::Context& ctx, const std::string& itemId, const PutTavrinTavrinServerHostsItemidJSONRequestBody& body, const Editors& reqEditors = {});
  common::Result<GetTavrinOutputsResponse> GetTavrinOutputsWithResponse(const common::Context& ctx, const Editors& reqEditors = {});
  common::Result<PostTavrinOutputsResponse> PostTavrinOutputsWithBodyWithResponse(const common::Context& ctx, const std::string& contentType, std::string body, const Editors& reqEditors = {});
  common::Result<PostTavrinOutputsResponse> PostTavrinOutputsWithResponse(const common::Context& ctx, const NewOutputUnion& body, const Editors& reqEditors = {});
  // A caller that wants removal to succeed when the output is already gone can accept either
  // JSON200 or JSON404 here. The same approach does not work for server hosts or package policies,
  // whose structs have no 404 member.
  common::Result<DeleteTavrinOutputsOutputidResponse> DeleteTavrinOutputsOutputidWithResponse(const common::Context& ctx, const std::string& outputId, const Editors& reqEditors = {});
  common::Result<GetTavrinOutputsOutputidResponse> GetTavrinOutputsOutputidWithResponse(const common::Context& ctx, const std::string& outputId, const Editors& reqEditors = {});
  common::Result<PutTavrinOutputsOutputidResponse> PutTavrinOutputsOutputidWithBodyWithResponse(const common::Context& ctx, const std::string& outputId, const std::string& contentType, std::string body, const Editors& reqEditors = {});
  common::Result<PutTavrinOutputsOutputidResponse> PutTavrinOutputsOutputidWithResponse(const common::Context& ctx, const std::string& outputId, const UpdateOutputUnion& body, const Editors& reqEditors = {});
  common::Result<GetTavrinPackagePoliciesResponse> GetTavrinPackagePoliciesWithResponse(const common::Context& ctx, const GetTavrinPackagePoliciesParams* params, const Editors& reqEditors = {});
  common::Result<PostTavrinPackagePoliciesResponse> PostTavrinPackagePoliciesWithBodyWithResponse(const common::Context& ctx, const PostTavrinPackagePoliciesParams* params, const std::string& contentType, std::string body, const Editors& reqEditors = {});
  // Check JSON409 as well as JSON400 on failure. With a 409 reply the Result is still a value,
  // JSON200 and JSON400 are empty, and the explanation is in JSON409.
  common::Result<PostTavrinPackagePoliciesResponse> PostTavrinPackagePoliciesWithResponse(const common::Context& ctx, const PostTavrinPackagePoliciesParams* params, const PackagePolicyRequest& body, const Editors& reqEditors = {});
  common::Result<DeleteTavrinPackagePoliciesPackagepolicyidResponse> DeleteTavrinPackagePoliciesPackagepolicyidWithResponse(const common::Context& ctx, const std::string& packagePolicyId, const DeleteTavrinPackagePoliciesPackagepolicyidParams* params, const Editors& reqEditors = {});
  // A missing policy is reported as a value with JSON404 set, so code that tests whether a policy
  // exists can use this call without comparing status codes.
  common::Result<GetTavrinPackagePoliciesPackagepolicyidResponse> GetTavrinPackagePoliciesPackagepolicyidWithResponse(const common::Context& ctx, const std::string& packagePolicyId, const GetTavrinPackagePoliciesPackagepolicyidParams* params, const Editors& reqEditors = {});
  common::Result<PutTavrinPackagePoliciesPackagepolicyidResponse> PutTavrinPackagePoliciesPackagepolicyidWithBodyWithResponse(const common::Context& ctx, const std::string& packagePolicyId, const PutTavrinPackagePoliciesPackagepolicyidParams* params, const std::string& contentType, std::string body, const Editors& reqEditors = {});
  common::Result<PutTavrinPackagePoliciesPackagepolicyidResponse> PutTavrinPackagePoliciesPackagepolicyidWithResponse(const common::Context& ctx, const std::string& packagePolicyId, const PutTavrinPackagePoliciesPackagepolicyidParams* params, const PackagePolicyRequest& body, const Editors& reqEditors = {});
  common::Result<GetAllDataViewsDefaultResponse> GetAllDataViewsDefaultWithResponse(const common::Context& ctx, const std::string& spaceId, const Editors& reqEditors = {});
  common::Result<CreateDataViewDefaultwResponse> CreateDataViewDefaultwWithBodyWithResponse(const common::Context& ctx, const std::string& spaceId, const std::string& contentType, std::string body, const Editors& reqEditors = {});
  common::Result<CreateDataViewDefaultwResponse> CreateDataViewDefaultwWithResponse(const common::Context& ctx, const std::string& spaceId, const DataViewsCreateDataViewRequestObject& body, const Editors& reqEditors = {});
  // A value in the Result does not mean the view was removed. JSON404 covers a missing view, and
  // any other outcome has to be read from the status.
  common::Result<DeleteDataViewDefaultResponse> DeleteDataViewDefaultWithResponse(const common::Context& ctx, const std::string& spaceId, const std::string& viewId, const Editors& reqEditors = {});
  common::Result<GetDataViewDefaultResponse> GetDataViewDefaultWithResponse(const common::Context& ctx, const std::string& spaceId, const std::string& viewId, const Editors& reqEditors = {});
  common::Result<UpdateDataViewDefaultResponse> UpdateDataViewDefaultWithBodyWithResponse(const common::Context& ctx, const std::string& spaceId, const std::string& viewId, const std::string& contentType, std::string body, const Editors& reqEditors = {});
  // Returns the updated view in JSON200 in the same type as the fetch call, so a caller can
  // refresh its copy from this reply without a second request.
  common::Result<UpdateDataViewDefaultResponse> UpdateDataViewDefaultWithResponse(const common::Context& ctx, const std::string& spaceId, const std::string& viewId, const DataViewsUpdateDataViewRequestObject& body, const Editors& reqEditors = {});
};

// Takes the same arguments as NewClient, so the same options configure both. This one returns the
// object by value and not through a shared_ptr: it is cheap to copy, as it holds only the pointer
// to the client, and all copies send through that one client with its shared editors.
common::Result<ClientWithResponses> NewClientWithResponses(std::string server, const std::vector<ClientOption>& opts = {});

}  // namespace pvapi
