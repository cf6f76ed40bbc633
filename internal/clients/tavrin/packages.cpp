// Integration packages: one version's information, install, uninstall, and the list.
#include "internal/clients/tavrin/call.h"

namespace clients::tavrin {

// Looks up, installs, uninstalls and lists integration packages. Unlike the reads of other
// objects, a missing package is an error with a fixed summary, so the 404 is caught here before
// detail::Item sees it; a transport failure or another status still goes on to Item.
Found<pvapi::PackageInfo> GetPackage(const common::Context& ctx, const Client& c, const std::string& name,
                                     const std::string& version) {
  pvapi::GetTavrinZulPackagesPkgnamePkgversionParams params;
  auto r = c.API->GetTavrinZulPackagesPkgnamePkgversionWithResponse(ctx, name, version, &params);
  if (r.ok() && r->StatusCode() == 404) {
    Diagnostics d;
    d.AddError(kPackageNotFound, "");
    return {std::nullopt, d};
  }
  return detail::Item(r, false, "the package read");
}

Diagnostics InstallPackage(const common::Context& ctx, const Client& c, const std::string& name,
                           const std::string& version, bool force) {
  pvapi::PostTavrinZulPackagesPkgnamePkgversionParams params;
  pvapi::PostTavrinZulPackagesPkgnamePkgversionJSONRequestBody body;
  body.Force = force;
  // No 404 is forgiven here: a package the server does not know cannot count as installed.
  return detail::Done(c.API->PostTavrinZulPackagesPkgnamePkgversionWithResponse(ctx, name, version, &params, body),
                      false);
}

Diagnostics Uninstall(const common::Context& ctx, const Client& c, const std::string& name, const std::string& version,
                      bool force) {
  pvapi::DeleteTavrinZulPackagesPkgnamePkgversionParams params;
  params.Force = force;
  auto r = c.API->DeleteTavrinZulPackagesPkgnamePkgversionWithResponse(ctx, name, version, &params);
  // The whole message must match: for the name nginx, only "nginx is not installed" is success. A
  // 400 with another message, or one that was not decoded, falls through to Done and is reported
  // with its body.
  if (r.ok() && r->StatusCode() == 400 && r->JSON400 && r->JSON400->Message == name + " is not installed") return {};
  // A 404 also counts as uninstalled.
  return detail::Done(r, true);
}

Found<std::vector<pvapi::PackageListItem>> GetPackages(const common::Context& ctx, const Client& c, bool prerelease) {
  pvapi::GetTavrinZulPackagesParams params;
  params.Prerelease = prerelease;
  // An answer without items gives an empty list, not an absent one.
  return detail::Items(c.API->GetTavrinZulPackagesWithResponse(ctx, &params), "the package list");
}

}  // namespace clients::tavrin
