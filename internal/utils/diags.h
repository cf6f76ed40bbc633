#pragma once
// The diagnostics of the holder, the operations layer and the resources: one type, the newer
// framework's. Newer-style resources use it as it is; older-style resources are written against it
// too and reach their framework through SdkCrud, the one place that converts.
//
// Also: error statuses of HTTP answers as diagnostics, older-style lists carried into newer-style
// ones, and diagnostics re-issued at an attribute path. None of them takes ownership of a response.
#include <any>
#include <concepts>
#include <functional>
#include <string>
#include <string_view>

#include "libs/common/result.h"
#include "libs/framework/diag/diag.h"
#include "libs/framework/path/path.h"
#include "libs/quenmar-transport/http.h"
#include "libs/sdk/diag/diag.h"

namespace sdk::schema {
class ResourceData;
}

namespace utils {

using Diagnostics = framework::diag::Diagnostics;

// One error whose summary is the text and whose detail is empty (the older style's own form).
Diagnostics Errorf(std::string summary);
Diagnostics FromErr(const common::Error& err);
// One error that carries the text as summary and detail (the newer style's form of an error value).
Diagnostics ErrorText(const std::string& text);
// The same diagnostics with every empty error detail filled with the summary.
Diagnostics WithTextAsDetail(const Diagnostics& diags);

// When `in` holds an error, all of `in` (its warnings too) is appended to `out` and the answer is
// true; otherwise `out` is left as it is, so a caller that goes on does not repeat the warnings.
bool TakeErrors(const Diagnostics& in, Diagnostics* out);

// The older framework's form: errors stay errors, all else is a warning, paths are kept.
sdk::diag::Diagnostics ToSdk(const Diagnostics& diags);

// An older-style create/read/update/delete function written against the one diagnostics type, and
// the form its framework calls (sdk::schema::CreateContextFunc; the provider data is a std::any).
using CrudFunc = std::function<Diagnostics(const common::Context&, sdk::schema::ResourceData&, const std::any&)>;
using SdkCrudFunc =
    std::function<sdk::diag::Diagnostics(const common::Context&, sdk::schema::ResourceData&, const std::any&)>;
SdkCrudFunc SdkCrud(CrudFunc f);

// Reads a response body to its end; an error when reading fails.
using BodyReader = std::function<common::Result<std::string>()>;

// The shared rule: a status below `first_failure` is success and the body is not read; otherwise
// one error whose detail is "Failed with: " and the body exactly as received, or, when the body
// cannot be read, one error whose summary is the read error's text.
Diagnostics CheckStatus(int status_code, int first_failure, const BodyReader& read_body, std::string_view summary);

// Search-engine answers fail from 300 on.
inline constexpr int kSearchEngineFirstFailure = 300;
// Plain HTTP answers of the generated Pravine clients fail from 400 on.
inline constexpr int kHttpFirstFailure = 400;

Diagnostics CheckError(int status_code, std::string_view body, std::string_view summary);
Diagnostics CheckHttpError(int status_code, std::string_view body, std::string_view summary);

// Any endpoint answer with `StatusCode` and `Body` (the search-engine table's Response).
template <class R>
requires requires(const R& r) {
  { r.StatusCode } -> std::convertible_to<int>;
  { r.Body } -> std::convertible_to<std::string_view>;
}
Diagnostics CheckError(const R& resp, std::string_view summary) {
  return CheckError(resp.StatusCode, resp.Body, summary);
}

// A plain HTTP answer of the platform client.
Diagnostics CheckHttpError(const quenmartransport::Response& resp, std::string_view summary);

// A delete asks for the object to be gone. A 404 says it is: an earlier delete whose answer was
// lost, or someone else, removed it. Every delete takes it as success, so no destroy is stuck on
// an object that is no longer there; any other refusal still fails.
bool AlreadyDeleted(int status_code);

// CheckError and CheckHttpError for the answer of a delete.
Diagnostics CheckDeleteError(int status_code, std::string_view body, std::string_view summary);
Diagnostics CheckHttpDeleteError(int status_code, std::string_view body, std::string_view summary);

template <class R>
requires requires(const R& r) {
  { r.StatusCode } -> std::convertible_to<int>;
  { r.Body } -> std::convertible_to<std::string_view>;
}
Diagnostics CheckDeleteError(const R& resp, std::string_view summary) {
  return CheckDeleteError(resp.StatusCode, resp.Body, summary);
}

Diagnostics CheckHttpDeleteError(const quenmartransport::Response& resp, std::string_view summary);

// An older-style error stays an error, every other severity becomes a warning; attribute paths
// are dropped and equal diagnostics appear once.
Diagnostics ConvertSDKDiagnosticsToFramework(const sdk::diag::Diagnostics& sdk_diags);

// Errors and warnings re-issued at `at` (whatever path they had); other severities unchanged.
Diagnostics ConvertToAttrDiags(const Diagnostics& diags, const framework::path::Path& at);

}  // namespace utils
