#include "internal/utils/diags.h"

namespace utils {

sdk::diag::Diagnostics CheckStatus(int status_code, int first_failure, const BodyReader& read_body,
                                   std::string_view summary) {
  sdk::diag::Diagnostics out;
  if (status_code < first_failure) return out;
  auto body = read_body ? read_body() : common::Result<std::string>(std::string());
  if (!body.ok()) {
    out.push_back(sdk::diag::Error(body.error().message()));
    return out;
  }
  out.push_back(sdk::diag::Error(std::string(summary), "Failed with: " + body.value()));
  return out;
}

sdk::diag::Diagnostics CheckError(int status_code, std::string_view body, std::string_view summary) {
  return CheckStatus(status_code, kSearchEngineFirstFailure,
                     [body]() -> common::Result<std::string> { return std::string(body); }, summary);
}

sdk::diag::Diagnostics CheckHttpError(int status_code, std::string_view body, std::string_view summary) {
  return CheckStatus(status_code, kHttpFirstFailure,
                     [body]() -> common::Result<std::string> { return std::string(body); }, summary);
}

sdk::diag::Diagnostics CheckHttpError(const quenmartransport::Response& resp, std::string_view summary) {
  return CheckHttpError(resp.status_code, resp.body, summary);
}

framework::diag::Diagnostics ConvertSDKDiagnosticsToFramework(const sdk::diag::Diagnostics& sdk_diags) {
  framework::diag::Diagnostics out;
  for (const auto& d : sdk_diags) {
    if (d.severity == sdk::diag::Severity::Error) {
      out.AddError(d.summary, d.detail);
    } else {
      out.AddWarning(d.summary, d.detail);
    }
  }
  return out;
}

framework::diag::Diagnostics FrameworkDiagsFromSDK(const sdk::diag::Diagnostics& sdk_diags) {
  return ConvertSDKDiagnosticsToFramework(sdk_diags);
}

framework::diag::Diagnostics ConvertToAttrDiags(const framework::diag::Diagnostics& diags,
                                                const framework::path::Path& at) {
  framework::diag::Diagnostics out;
  for (const auto& d : diags) {
    switch (d.Severity) {
      case framework::diag::Severity::Error:
        out.AddAttributeError(at, d.Summary, d.Detail);
        break;
      case framework::diag::Severity::Warning:
        out.AddAttributeWarning(at, d.Summary, d.Detail);
        break;
      default:
        out.Append(d);
    }
  }
  return out;
}

}  // namespace utils
