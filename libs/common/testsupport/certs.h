/*
 * MakeCert builds a key and a signed certificate and keeps them both as OpenSSL handles and as PEM
 * text; passing one result as the issuer of the next call builds a chain. A KeyCert does not free
 * its handles itself: a CertsFreed declared after it in the same scope does that. TempDir turns
 * PEM text into files for code that takes paths, and removes them with the directory.
 */
#pragma once
// Test certificates made at test time (P-256, one day valid) and a temporary directory for their
// PEM files. Header-only; link OpenSSL::Crypto.
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace common::testsupport {

// Copying a KeyCert copies the raw pointers, so the copies share one key and one certificate, and
// only one of them may be freed.
struct KeyCert {
  EVP_PKEY* key = nullptr;
  X509* cert = nullptr;
  std::string key_pem, cert_pem;
};

inline std::string PemOf(X509* c) {
  BIO* b = BIO_new(BIO_s_mem());
  PEM_write_bio_X509(b, c);
  char* d;
  long n = BIO_get_mem_data(b, &d);
  // The data belongs to the BIO and has no terminating zero, so it is copied by length before
  // BIO_free.
  std::string s(d, static_cast<size_t>(n));
  BIO_free(b);
  return s;
}

inline std::string PemOf(EVP_PKEY* k) {
  BIO* b = BIO_new(BIO_s_mem());
  // With no cipher and no passphrase callback the key is written unencrypted, so it loads without
  // a password.
  PEM_write_bio_PrivateKey(b, k, nullptr, nullptr, 0, nullptr, nullptr);
  char* d;
  long n = BIO_get_mem_data(b, &d);
  std::string s(d, static_cast<size_t>(n));
  BIO_free(b);
  return s;
}

inline std::string Sha256Hex(X509* c) {
  unsigned char* der = nullptr;
  // Given a null pointer, i2d_X509 allocates the buffer itself, which is why OPENSSL_free releases
  // it below. The digest is over the DER form, the usual certificate fingerprint.
  int len = i2d_X509(c, &der);
  unsigned char md[32];
  unsigned int n = 0;
  EVP_Digest(der, static_cast<size_t>(len), md, &n, EVP_sha256(), nullptr);
  OPENSSL_free(der);
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned char b : md) {
    // High half first: byte 0xaf gives "a" and then "f", so the 32 bytes become 64 lower-case
    // characters.
    out.push_back(hex[b >> 4]);
    out.push_back(hex[b & 15]);
  }
  return out;
}

inline void AddExt(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  // X509_add_ext stores a copy (-1 appends it), so the extension made here still has to be freed.
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

// A certificate for `cn`, signed by `issuer` (self-signed when null). CA certificates may sign others;
// the others are for the names in `san`.
inline KeyCert MakeCert(const std::string& cn, const KeyCert* issuer, bool is_ca, long serial,
                        const char* san = "IP:127.0.0.1,DNS:localhost") {
  KeyCert kc;
  kc.key = EVP_EC_gen("P-256");
  kc.cert = X509_new();
  // The field counts from zero: 2 means X.509 v3, the version that allows extensions.
  X509_set_version(kc.cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(kc.cert), serial);
  // Starting an hour in the past keeps the certificate valid for a peer whose clock runs a little
  // behind.
  X509_gmtime_adj(X509_getm_notBefore(kc.cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(kc.cert), 86400);
  X509_set_pubkey(kc.cert, kc.key);
  X509_NAME* name = X509_get_subject_name(kc.cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn.c_str()), -1, -1, 0);
  X509* issuer_cert = issuer ? issuer->cert : kc.cert;
  // The subject must be filled in by now: for a self-signed certificate the issuer name is copied
  // from it.
  X509_set_issuer_name(kc.cert, X509_get_subject_name(issuer_cert));
  if (is_ca) {
    AddExt(kc.cert, issuer_cert, NID_basic_constraints, "critical,CA:TRUE");
    AddExt(kc.cert, issuer_cert, NID_key_usage, "critical,keyCertSign,cRLSign,digitalSignature");
  } else {
    AddExt(kc.cert, issuer_cert, NID_basic_constraints, "critical,CA:FALSE");
    AddExt(kc.cert, issuer_cert, NID_subject_alt_name, san);
    AddExt(kc.cert, issuer_cert, NID_ext_key_usage, "serverAuth,clientAuth");
  }
  // The signature covers the names, dates, key and extensions, so signing comes after all of them
  // and before the PEM text is taken.
  X509_sign(kc.cert, issuer ? issuer->key : kc.key, EVP_sha256());
  kc.key_pem = PemOf(kc.key);
  kc.cert_pem = PemOf(kc.cert);
  return kc;
}

// Frees what MakeCert made for the names given, when the scope ends.
class CertsFreed {
 public:
  // Keeps pointers and reads them only at destruction, so the KeyCerts must outlive this object
  // and each may be listed once. One that was never filled holds nulls, which the OpenSSL free
  // functions ignore.
  CertsFreed(std::initializer_list<KeyCert*> certs) : certs_(certs) {}
  ~CertsFreed() {
    for (KeyCert* kc : certs_) {
      X509_free(kc->cert);
      EVP_PKEY_free(kc->key);
    }
  }
  CertsFreed(const CertsFreed&) = delete;
  CertsFreed& operator=(const CertsFreed&) = delete;

 private:
  std::vector<KeyCert*> certs_;
};

class TempDir {
 public:
  TempDir() {
    // mkdtemp replaces the X's in place, so the template has to be a writable array and not a
    // string literal.
    char tmpl[] = "/tmp/orvalis-test-XXXXXX";
    path_ = mkdtemp(tmpl);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  std::string Write(const std::string& name, const std::string& content) const {
    std::string p = path_ + "/" + name;
    // The temporary stream is closed at the end of this statement, so the content is written out
    // before the path is returned.
    std::ofstream(p) << content;
    return p;
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace common::testsupport
