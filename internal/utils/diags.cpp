/*
 * Builds diagnostics from plain texts, errors and HTTP replies, and converts them between the
 * framework's and the SDK's form. The status checks share CheckStatus and differ in the code at
 * which failure begins; the delete variants first let a 404 through. An empty result means
 * success.
 */
#include "internal/utils/diags.h"

namespace utils {

Diagnostics Errorf(std::string summary) {
  Diagnostics d;
  d.AddError(std::move(summary), "");
  return d;
}

Diagnostics FromErr(const common::Error& err) { return Errorf(err.message()); }

Diagnostics ErrorText(const std::string& text) {
  Diagnostics d;
  d.AddError(text, text);
  return d;
}

Diagnostics WithTextAsDetail(const Diagnostics& diags) {
  Diagnostics out;
  // Iterates over copies, so the caller's diagnostics keep their empty details.
  for (auto d : diags) {
    if (d.Severity == framework::diag::Severity::Error && d.Detail.empty()) d.Detail = d.Summary;
    out.Append(d);
  }
  return out;
}

// All or nothing: with at least one error the whole list is appended, warnings included. Without
// an error, out is left untouched and the warnings are not passed on.
bool TakeErrors(const Diagnostics& in, Diagnostics* out) {
  if (!in.HasError()) return false;
  out->Append(in);
  return true;
}

sdk::diag::Diagnostics ToSdk(const Diagnostics& diags) {
  sdk::diag::Diagnostics out;
  for (const auto& d : diags) {
    // Whatever is not an error becomes a warning.
    const auto severity =
        d.Severity == framework::diag::Severity::Error ? sdk::diag::Severity::Error : sdk::diag::Severity::Warning;
    out.push_back(sdk::diag::Diagnostic{severity, d.Summary, d.Detail,
                                        d.Path ? d.Path->Raw() : tfplugin::tftypes::AttributePath()});
  }
  return out;
}

SdkCrudFunc SdkCrud(CrudFunc f) {
  // The closure owns f, so the returned function can outlive this call.
  return [f = std::move(f)](const common::Context& ctx, sdk::schema::ResourceData& d, const std::any& meta) {
    return ToSdk(f(ctx, d, meta));
  };
}

Diagnostics CheckStatus(int status_code, int first_failure, const BodyReader& read_body, std::string_view summary) {
  Diagnostics out;
  // The body is read only after a failing status.
  if (status_code < first_failure) return out;
  // An empty reader counts as an empty body. If reading fails, the reader's message is reported in
  // place of the summary.
  auto body = read_body ? read_body() : common::Result<std::string>(std::string());
  if (!body.ok()) return Errorf(body.error().message());
  out.AddError(std::string(summary), "Failed with: " + body.value());
  return out;
}

Diagnostics CheckError(int status_code, std::string_view body, std::string_view summary) {
  // The lambda holds only a view of the body, which is enough because CheckStatus calls it before
  // returning.
  return CheckStatus(
      status_code, kSearchEngineFirstFailure, [body]() -> common::Result<std::string> { return std::string(body); },
      summary);
}

Diagnostics CheckHttpError(int status_code, std::string_view body, std::string_view summary) {
  return CheckStatus(
      status_code, kHttpFirstFailure, [body]() -> common::Result<std::string> { return std::string(body); }, summary);
}

Diagnostics CheckHttpError(const quenmartransport::Response& resp, std::string_view summary) {
  return CheckHttpError(resp.status_code, resp.body, summary);
}

bool AlreadyDeleted(int status_code) { return status_code == 404; }

Diagnostics CheckDeleteError(int status_code, std::string_view body, std::string_view summary) {
  // A 404 means the object is already gone, which is what a delete wants, so deleting twice
  // succeeds.
  if (AlreadyDeleted(status_code)) return {};
  return CheckError(status_code, body, summary);
}

Diagnostics CheckHttpDeleteError(int status_code, std::string_view body, std::string_view summary) {
  if (AlreadyDeleted(status_code)) return {};
  return CheckHttpError(status_code, body, summary);
}

Diagnostics CheckHttpDeleteError(const quenmartransport::Response& resp, std::string_view summary) {
  return CheckHttpDeleteError(resp.status_code, resp.body, summary);
}

Diagnostics ConvertSDKDiagnosticsToFramework(const sdk::diag::Diagnostics& sdk_diags) {
  Diagnostics out;
  for (const auto& d : sdk_diags) {
    if (d.severity == sdk::diag::Severity::Error) {
      out.AddError(d.summary, d.detail);
    } else {
      out.AddWarning(d.summary, d.detail);
    }
  }
  return out;
}

// Errors and warnings are placed at the given path, whatever path they had; other severities are
// passed on unchanged.
Diagnostics ConvertToAttrDiags(const Diagnostics& diags, const framework::path::Path& at) {
  Diagnostics out;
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
