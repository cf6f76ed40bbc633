#pragma once
// Where the system's certificate authorities are found when a configuration names none. One
// executable runs on every common distribution, and each keeps its bundle in a place of its own:
// the search knows them all instead of the one a build machine's libcurl was configured with.
#include <string>
#include <vector>

namespace quenmartransport {

// What a TLS client is given to verify servers with.
struct CALocations {
  // A PEM bundle; empty when none was found.
  std::string file;
  // Directories of hashed certificate names, ':'-separated; empty when none was found.
  std::string directories;
  bool empty() const { return file.empty() && directories.empty(); }
};

// The places looked at, in order.
struct CASearchPaths {
  std::vector<std::string> files;
  std::vector<std::string> directories;
};

// The bundles and directories of the common distributions.
const CASearchPaths& DefaultCASearchPaths();

// SSL_CERT_FILE (`cert_file_env`) names the file and SSL_CERT_DIR (`cert_dir_env`) the directories
// when set and not empty, each in place of its half of the search; otherwise the file is the first
// of `paths.files` that is a file, and the directories those of `paths.directories` that exist.
// Paths are looked up under `root` ("" is the file system's own root) and returned with it.
CALocations FindCAs(const char* cert_file_env, const char* cert_dir_env, const CASearchPaths& paths,
                    const std::string& root = "");

// The search of this process's environment over the default paths.
CALocations SystemCAs();

// What a failed search says: where it looked.
std::string NoSystemCAsMessage();

}  // namespace quenmartransport
