#pragma once
// Diagnostics helpers: error statuses of HTTP answers as diagnostics, older-style lists carried into
// newer-style ones, and newer-style diagnostics re-issued at an attribute path.
//
// None of them takes ownership of a response; callers close what they opened.
#include <concepts>
#include <functional>
#include <string>
#include <string_view>

#include "libs/common/result.h"
#include "libs/framework/diag/diag.h"
#include "libs/framework/path/path.h"
#include "libs/quenmar-transport/http.h"
#include "libs/sdk/diag/diag.h"

namespace utils {

// Reads a response body to its end; an error when reading fails.
using BodyReader = std::function<common::Result<std::string>()>;

// The shared rule: a status below `first_failure` is success and the body is not read; otherwise
// one error whose detail is "Failed with: " and the body exactly as received, or, when the body
// cannot be read, one error whose summary is the read error's text.
sdk::diag::Diagnostics CheckStatus(int status_code, int first_failure, const BodyReader& read_body,
                                   std::string_view summary);

// Search-engine answers fail from 300 on.
inline constexpr int kSearchEngineFirstFailure = 300;
// Plain HTTP answers of the generated Pravine clients fail from 400 on.
inline constexpr int kHttpFirstFailure = 400;

sdk::diag::Diagnostics CheckError(int status_code, std::string_view body, std::string_view summary);
sdk::diag::Diagnostics CheckHttpError(int status_code, std::string_view body, std::string_view summary);

// Any endpoint answer with `StatusCode` and `Body` (the search-engine table's Response).
template <class R>
  requires requires(const R& r) {
    { r.StatusCode } -> std::convertible_to<int>;
    { r.Body } -> std::convertible_to<std::string_view>;
  }
sdk::diag::Diagnostics CheckError(const R& resp, std::string_view summary) {
  return CheckError(resp.StatusCode, resp.Body, summary);
}

// A plain HTTP answer of the platform client.
sdk::diag::Diagnostics CheckHttpError(const quenmartransport::Response& resp, std::string_view summary);

// An older-style error stays an error, every other severity becomes a warning; attribute paths
// are dropped and equal diagnostics appear once.
framework::diag::Diagnostics ConvertSDKDiagnosticsToFramework(const sdk::diag::Diagnostics& sdk_diags);
framework::diag::Diagnostics FrameworkDiagsFromSDK(const sdk::diag::Diagnostics& sdk_diags);

// Errors and warnings re-issued at `at` (whatever path they had); other severities unchanged.
framework::diag::Diagnostics ConvertToAttrDiags(const framework::diag::Diagnostics& diags,
                                                const framework::path::Path& at);

}  // namespace utils
