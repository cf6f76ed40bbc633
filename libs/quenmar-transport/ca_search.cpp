/*
 * Finds the certificate authorities a TLS client verifies servers with. SystemCAs hands the two
 * environment variables and the built-in lists to FindCAs, which settles the file and the
 * directories separately, so overriding one leaves the search for the other running.
 * NoSystemCAsMessage builds its text from the same lists, so the two stay in step.
 */
#include "libs/quenmar-transport/ca_search.h"

#include <sys/stat.h>

#include <cstdlib>

namespace quenmartransport {
namespace {

// stat follows symbolic links, so a link to a bundle counts as a file; a path it fails on counts
// as absent.
bool IsA(const std::string& path, mode_t type) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == type;
}

bool Set(const char* v) { return v != nullptr && *v != '\0'; }

}  // namespace

const CASearchPaths& DefaultCASearchPaths() {
  // The bundles of the common distributions, Debian's and its derivatives' first, and their directories
  // of certificates under hashed names.
  static const CASearchPaths paths{
      {"/etc/ssl/certs/ca-certificates.crt", "/etc/pki/tls/certs/ca-bundle.crt", "/etc/ssl/ca-bundle.pem",
       "/etc/pki/tls/cacert.pem", "/etc/pki/ca-trust/extracted/pem/tls-ca-bundle.pem", "/etc/ssl/cert.pem"},
      {"/etc/ssl/certs", "/etc/pki/tls/certs"},
  };
  return paths;
}

CALocations FindCAs(const char* cert_file_env, const char* cert_dir_env, const CASearchPaths& paths,
                    const std::string& root) {
  CALocations found;
  // An override is taken as it stands, neither checked for existence nor put under `root`.
  if (Set(cert_file_env)) {
    found.file = cert_file_env;
  } else {
    for (const auto& f : paths.files) {
      if (IsA(root + f, S_IFREG)) {
        found.file = root + f;
        break;
      }
    }
  }
  if (Set(cert_dir_env)) {
    found.directories = cert_dir_env;
  } else {
    for (const auto& d : paths.directories) {
      if (!IsA(root + d, S_IFDIR)) continue;
      // With both default directories present the result is "/etc/ssl/certs:/etc/pki/tls/certs".
      if (!found.directories.empty()) found.directories += ':';
      found.directories += root + d;
    }
  }
  return found;
}

CALocations SystemCAs() {
  return FindCAs(std::getenv("SSL_CERT_FILE"), std::getenv("SSL_CERT_DIR"), DefaultCASearchPaths());
}

std::string NoSystemCAsMessage() {
  std::string places;
  const auto& paths = DefaultCASearchPaths();
  for (const auto* list : {&paths.files, &paths.directories}) {
    for (const auto& p : *list) places += (places.empty() ? "" : ", ") + p;
  }
  return "no certificate authorities to verify the server with: SSL_CERT_FILE and SSL_CERT_DIR are not set and "
         "none of " +
         places + " exists; name the certificate authority in the provider configuration";
}

}  // namespace quenmartransport
