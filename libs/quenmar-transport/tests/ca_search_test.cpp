/*
 * Exercises the search for the system's certificate authorities against throwaway directory trees.
 * Each table row creates bundles and directories under a temporary root, calls FindCAs with that
 * root and two environment values, and compares the single chosen bundle and the colon-joined
 * directories. A second test covers symbolic links and the message that lists the searched places.
 * Root and environment are arguments, so the expectations do not rest on the machine's own /etc or
 * variables.
 */
#include "libs/quenmar-transport/ca_search.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "libs/quenmar-transport/tests/testsupport.h"

namespace qt = quenmartransport;

namespace {

// A file system laid out as a distribution keeps its authorities, under a temporary root.
struct Layout {
  // Absolute paths without the root. Creating a file also creates its parent, which the search can
  // then find: "fedora" lists no directories yet expects /etc/pki/tls/certs, the parent of its
  // first bundle.
  std::vector<std::string> files;
  std::vector<std::string> directories;
};

struct Case {
  const char* name;
  Layout layout;
  // Null stands for a variable that is not set; the last row expects an empty string to count the
  // same.
  const char* cert_file_env;
  const char* cert_dir_env;
  // Expected; the places under /etc are under the test's root.
  std::string file;
  // Order matters, because the entries are joined with colons before the comparison.
  // "/opt/a:/opt/b" is one entry that is already joined.
  std::vector<std::string> directories;
};

// Leaves other paths alone: /opt/ca.pem comes from the environment and is expected back verbatim,
// and an empty path, meaning no bundle, must not turn into the bare root.
std::string UnderRoot(const std::string& root, const std::string& path) {
  return path.starts_with("/etc/") ? root + path : path;
}

TEST(CASearch, FirstBundleAndEveryDirectoryOfTheCommonLayouts) {
  const Case cases[] = {
      {"debian",
       {{"/etc/ssl/certs/ca-certificates.crt"}, {"/etc/ssl/certs"}},
       nullptr,
       nullptr,
       "/etc/ssl/certs/ca-certificates.crt",
       {"/etc/ssl/certs"}},
      {"fedora",
       {{"/etc/pki/tls/certs/ca-bundle.crt", "/etc/pki/ca-trust/extracted/pem/tls-ca-bundle.pem"}, {}},
       nullptr,
       nullptr,
       "/etc/pki/tls/certs/ca-bundle.crt",
       {"/etc/pki/tls/certs"}},
      {"opensuse",
       {{"/etc/ssl/ca-bundle.pem"}, {"/etc/ssl/certs"}},
       nullptr,
       nullptr,
       "/etc/ssl/ca-bundle.pem",
       {"/etc/ssl/certs"}},
      {"cacert", {{"/etc/pki/tls/cacert.pem"}, {}}, nullptr, nullptr, "/etc/pki/tls/cacert.pem", {}},
      {"ca-trust only",
       {{"/etc/pki/ca-trust/extracted/pem/tls-ca-bundle.pem"}, {}},
       nullptr,
       nullptr,
       "/etc/pki/ca-trust/extracted/pem/tls-ca-bundle.pem",
       {}},
      {"alpine",
       {{"/etc/ssl/cert.pem"}, {"/etc/ssl/certs"}},
       nullptr,
       nullptr,
       "/etc/ssl/cert.pem",
       {"/etc/ssl/certs"}},
      // The earlier candidate wins over a later one, whatever else exists.
      {"first wins",
       {{"/etc/ssl/cert.pem", "/etc/ssl/ca-bundle.pem", "/etc/pki/tls/certs/ca-bundle.crt"}, {}},
       nullptr,
       nullptr,
       "/etc/pki/tls/certs/ca-bundle.crt",
       {"/etc/pki/tls/certs"}},
      {"both directories",
       {{}, {"/etc/ssl/certs", "/etc/pki/tls/certs"}},
       nullptr,
       nullptr,
       "",
       {"/etc/ssl/certs", "/etc/pki/tls/certs"}},
      // A directory where a bundle is looked for is not a bundle.
      {"directory named like a bundle", {{}, {"/etc/ssl/cert.pem"}}, nullptr, nullptr, "", {}},
      {"nothing", {}, nullptr, nullptr, "", {}},
      // The environment replaces its own half of the search, even when what it names is missing.
      {"SSL_CERT_FILE",
       {{"/etc/ssl/certs/ca-certificates.crt"}, {"/etc/ssl/certs"}},
       "/opt/ca.pem",
       nullptr,
       "/opt/ca.pem",
       {"/etc/ssl/certs"}},
      {"SSL_CERT_DIR",
       {{"/etc/ssl/certs/ca-certificates.crt"}, {"/etc/ssl/certs"}},
       nullptr,
       "/opt/a:/opt/b",
       "/etc/ssl/certs/ca-certificates.crt",
       {"/opt/a:/opt/b"}},
      {"both set", {}, "/opt/ca.pem", "/opt/certs", "/opt/ca.pem", {"/opt/certs"}},
      {"empty values are unset", {{"/etc/ssl/cert.pem"}, {}}, "", "", "/etc/ssl/cert.pem", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new root for each row, so that files of an earlier layout cannot satisfy a later one.
    testsupport::TempDir root;
    for (const auto& d : c.layout.directories) std::filesystem::create_directories(root.path() + d);
    for (const auto& f : c.layout.files) {
      std::filesystem::create_directories(std::filesystem::path(root.path() + f).parent_path());
      // Write takes a path relative to the root, hence the dropped leading slash. The content is
      // only an opening line, so a bundle has to be accepted without holding a complete
      // certificate.
      root.Write(f.substr(1), "-----BEGIN CERTIFICATE-----\n");
    }
    auto found = qt::FindCAs(c.cert_file_env, c.cert_dir_env, qt::DefaultCASearchPaths(), root.path());
    std::string dirs;
    // With root R, "both directories" gives "R/etc/ssl/certs:R/etc/pki/tls/certs"; the colon is
    // added only once something precedes it.
    for (const auto& d : c.directories) dirs += (dirs.empty() ? "" : ":") + UnderRoot(root.path(), d);
    EXPECT_EQ(found.file, UnderRoot(root.path(), c.file));
    EXPECT_EQ(found.directories, dirs);
    // Either half is enough to make the result non-empty: "both directories" has no bundle but
    // still counts as found.
    EXPECT_EQ(found.empty(), c.file.empty() && c.directories.empty());
  }
}

TEST(CASearch, SymlinkedBundleCountsAndNoneFoundSaysWhereItLooked) {
  testsupport::TempDir root;
  std::filesystem::create_directories(root.path() + "/etc/ssl");
  std::filesystem::create_directories(root.path() + "/usr/share/certs");
  root.Write("usr/share/certs/bundle.pem", "-----BEGIN CERTIFICATE-----\n");
  // Alpine's bundle is a link into the package's own directory; a dangling link is no bundle.
  std::filesystem::create_symlink("../../usr/share/certs/bundle.pem", root.path() + "/etc/ssl/cert.pem");
  // Relative targets resolve from the link's own directory, so both links stay inside the
  // temporary root. This one leads to etc/missing.pem, which is never created.
  std::filesystem::create_symlink("../missing.pem", root.path() + "/etc/ssl/ca-bundle.pem");
  auto found = qt::FindCAs(nullptr, nullptr, qt::DefaultCASearchPaths(), root.path());
  EXPECT_EQ(found.file, root.path() + "/etc/ssl/cert.pem");

  const std::string msg = qt::NoSystemCAsMessage();
  // The paths come from the search's own lists, so one added there but left out of the message
  // fails here. Taking these addresses relies on DefaultCASearchPaths() returning a reference to
  // an object that outlives the loop.
  for (const auto* list : {&qt::DefaultCASearchPaths().files, &qt::DefaultCASearchPaths().directories}) {
    for (const auto& p : *list) EXPECT_NE(msg.find(p), std::string::npos) << p;
  }
  EXPECT_NE(msg.find("SSL_CERT_FILE"), std::string::npos);
}

}  // namespace
