// OpenSSL reads a configuration file at its first TLS use (OPENSSL_CONF, or the path built into
// libcrypto), and such a file may name engines or providers to load as shared objects. The installed
// binary is static and runs on systems whose OpenSSL is not the one it links: their modules must
// never be loaded into it. OpenSSL is initialised here, before main and before gRPC or libcurl
// touch it, with the file's loading switched off; later initialisations do not load it either.
#include <openssl/crypto.h>

namespace {

__attribute__((constructor(101))) void InitOpenSSLWithoutConfiguration() {
  OPENSSL_init_crypto(OPENSSL_INIT_NO_LOAD_CONFIG, nullptr);
}

}  // namespace
