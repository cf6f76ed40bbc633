/*
 * Makes a key and a self-signed certificate in memory with OpenSSL, and converts certificates and
 * bytes between DER, PEM and base64. GenerateCertificate fills an X509 step by step, signs it once
 * it is complete, and only then encodes it as PEM and DER; the helpers above it return the key and
 * the extensions to it in the forms it needs. Failures come back as error results whose text
 * OpenSslError takes from OpenSSL's per-thread error queue, the one state these functions share.
 * The base64 code is plain arithmetic and leaves that queue alone.
 */
#include "libs/tfplugin/server/certs.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/ec.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string_view>

namespace tfplugin::server {
namespace {

// The free function is a template argument, so the deleter has no state to pass in and each owner
// below releases its object on every early return.
template <class T, void (*F)(T*)>
struct Deleter {
  void operator()(T* p) const { F(p); }
};
using PKey = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using Cert = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using Bio = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;

// Reports the oldest queued error, usually the root cause, and empties the rest so that a later
// failure is not described by a stale entry. With an empty queue the text is `what` alone.
std::string OpenSslError(const std::string& what) {
  unsigned long e = ERR_get_error();
  char buf[256] = {0};
  if (e != 0) ERR_error_string_n(e, buf, sizeof buf);
  ERR_clear_error();
  return e != 0 ? what + ": " + buf : what;
}

// The data pointer leads into the BIO's own buffer, so the bytes are copied out before the BIO is
// freed.
std::string BioText(BIO* bio) {
  char* data = nullptr;
  long n = BIO_get_mem_data(bio, &data);
  return std::string(data, n > 0 ? static_cast<size_t>(n) : 0);
}

bool AddExt(X509* cert, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  // Issuer and subject are the same certificate, as it signs itself; the "hash" key identifier is
  // computed from the subject's public key.
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  if (ext == nullptr) return false;
  // X509_add_ext stores a copy (-1 appends it), so the extension made here is freed whether or not
  // that worked.
  bool ok = X509_add_ext(cert, ext, -1) == 1;
  X509_EXTENSION_free(ext);
  return ok;
}

// The P-256 public key goes into the certificate as its point, the form X509_set_pubkey writes:
// that one runs OpenSSL's encoder machinery, whose first use at start costs most of a millisecond.
bool SetP256PublicKey(X509* cert, EVP_PKEY* key) {
  unsigned char* point = nullptr;
  size_t len = EVP_PKEY_get1_encoded_public_key(key, &point);
  // An uncompressed point is 65 bytes: the 0x04 mark and two 32-byte coordinates. On success the
  // certificate owns `point`; on any failure it is still ours, is freed, and the slower
  // X509_set_pubkey does the work.
  if (len != 65 || point[0] != 0x04 ||
      X509_PUBKEY_set0_param(X509_get_X509_PUBKEY(cert), OBJ_nid2obj(NID_X9_62_id_ecPublicKey), V_ASN1_OBJECT,
                             OBJ_nid2obj(NID_X9_62_prime256v1), point, static_cast<int>(len)) != 1) {
    OPENSSL_free(point);
    return X509_set_pubkey(cert, key) == 1;
  }
  return true;
}

std::string Pem(std::string_view label, std::string_view der) {
  std::string b64 = Base64NoPad(der);
  // Restores the padding: 121 bytes give 162 characters, 162 % 4 is 2, so two "=" make 164,
  // written as lines of 64, 64 and 36.
  b64.append((4 - b64.size() % 4) % 4, '=');
  std::string out = "-----BEGIN " + std::string(label) + "-----\n";
  for (size_t i = 0; i < b64.size(); i += 64) out.append(b64, i, 64).push_back('\n');
  out += "-----END " + std::string(label) + "-----\n";
  return out;
}

// The key as an "EC PRIVATE KEY" block, laid out by hand for the same reason: the private scalar,
// the named curve and the public point, all of fixed size on P-256.
common::Result<std::string> P256PrivateKeyPem(EVP_PKEY* key) {
  BIGNUM* priv = nullptr;
  unsigned char* point = nullptr;
  size_t point_len = EVP_PKEY_get1_encoded_public_key(key, &point);
  // Stays empty when the key's parts cannot be read, which is what the check after the clean-up
  // reports as failure.
  std::string der;
  if (EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_PRIV_KEY, &priv) == 1 && point_len == 65) {
    static constexpr unsigned char kHead[] = {0x30, 0x77, 0x02, 0x01, 0x01, 0x04, 0x20};
    static constexpr unsigned char kCurve[] = {0xa0, 0x0a, 0x06, 0x08, 0x2a, 0x86, 0x48, 0xce, 0x3d,
                                               0x03, 0x01, 0x07, 0xa1, 0x44, 0x03, 0x42, 0x00};
    // 7 + 32 + 17 + 65 = 121 bytes. The constant parts carry lengths that hold only for these
    // sizes, so none of the four can change alone.
    der.resize(sizeof kHead + 32 + sizeof kCurve + 65);
    auto* d = reinterpret_cast<unsigned char*>(der.data());
    std::copy(std::begin(kHead), std::end(kHead), d);
    // Pads with leading zeros to exactly 32 bytes: a scalar that happens to be small would
    // otherwise come out shorter than its slot.
    if (BN_bn2binpad(priv, d + sizeof kHead, 32) != 32) der.clear();
    std::copy(std::begin(kCurve), std::end(kCurve), d + sizeof kHead + 32);
    if (!der.empty()) std::copy(point, point + 65, d + sizeof kHead + 32 + sizeof kCurve);
  }
  BN_clear_free(priv);
  OPENSSL_free(point);
  if (der.empty()) return common::Error(OpenSslError("encode key"));
  std::string pem = Pem("EC PRIVATE KEY", der);
  OPENSSL_cleanse(der.data(), der.size());
  return pem;
}

}  // namespace

common::Result<Certificate> GenerateCertificate() {
  // P-256: Terraform takes any key in the handshake's certificate, and this one is made and used
  // in a fraction of the time a P-521 key takes, which every start of the plugin waits for.
  PKey key(EVP_EC_gen("P-256"));
  if (!key) return common::Error(OpenSslError("generate P-256 key"));

  Cert cert(X509_new());
  if (!cert) return common::Error(OpenSslError("allocate certificate"));
  // The field counts from zero: 2 means X.509 version 3, the one that allows extensions.
  X509_set_version(cert.get(), 2);

  unsigned char serial_bytes[16];
  if (RAND_bytes(serial_bytes, sizeof serial_bytes) != 1) return common::Error(OpenSslError("random serial"));
  // Leaves 127 random bits: a first byte of 0xff becomes 0x7f, so the DER integer needs no extra
  // zero byte in front.
  serial_bytes[0] &= 0x7f;  // positive
  BIGNUM* serial = BN_bin2bn(serial_bytes, sizeof serial_bytes, nullptr);
  // Writes into the certificate's own serial object, so the BIGNUM remains ours to free on both
  // paths.
  if (serial == nullptr || BN_to_ASN1_INTEGER(serial, X509_get_serialNumber(cert.get())) == nullptr) {
    BN_free(serial);
    return common::Error(OpenSslError("set serial"));
  }
  BN_free(serial);

  // Valid from a little in the past so that a client whose clock lags accepts it.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -30);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 365L * 24 * 3600);

  // This is the certificate's internal name, edited in place. The issuer is set from a copy of it,
  // so the CN must be added first for the two to match.
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
  X509_set_issuer_name(cert.get(), name);
  if (!SetP256PublicKey(cert.get(), key.get())) return common::Error(OpenSslError("set public key"));

  // Needs the public key already set, since the subject key identifier is its hash.
  if (!AddExt(cert.get(), NID_basic_constraints, "critical,CA:TRUE") ||
      !AddExt(cert.get(), NID_key_usage, "critical,digitalSignature,keyEncipherment,keyAgreement,keyCertSign") ||
      !AddExt(cert.get(), NID_ext_key_usage, "serverAuth,clientAuth") ||
      !AddExt(cert.get(), NID_subject_key_identifier, "hash") ||
      !AddExt(cert.get(), NID_subject_alt_name, "DNS:localhost")) {
    return common::Error(OpenSslError("add certificate extensions"));
  }
  // The signature covers every field set above: a change after this line would invalidate it. The
  // return value is the signature's size, zero on failure.
  if (X509_sign(cert.get(), key.get(), EVP_sha256()) == 0) return common::Error(OpenSslError("sign certificate"));

  Certificate out;
  {
    Bio bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_X509(bio.get(), cert.get()) != 1)
      return common::Error(OpenSslError("encode certificate"));
    out.cert_pem = BioText(bio.get());
  }
  common::Result<std::string> key_pem = P256PrivateKeyPem(key.get());
  if (!key_pem) return key_pem.error();
  out.key_pem = std::move(*key_pem);
  // The first call only measures; the second writes and moves the pointer it is given, hence the
  // separate `p`.
  int len = i2d_X509(cert.get(), nullptr);
  if (len <= 0) return common::Error(OpenSslError("encode certificate as DER"));
  out.cert_der.resize(static_cast<size_t>(len));
  unsigned char* p = reinterpret_cast<unsigned char*>(out.cert_der.data());
  i2d_X509(cert.get(), &p);
  return out;
}

std::string Base64NoPad(std::string_view data) {
  static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((data.size() + 2) / 3 * 4);
  size_t i = 0;
  // Through unsigned char, since a negative char such as 0xff would sign-extend and overwrite the
  // neighbouring bytes' bits in `v`.
  auto byte = [&](size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(data[k])); };
  for (; i + 3 <= data.size(); i += 3) {
    unsigned v = (byte(i) << 16) | (byte(i + 1) << 8) | byte(i + 2);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  // One byte left gives two characters, two bytes give three: "M" becomes "TQ", "Ma" becomes
  // "TWE", and "Man", a full group, "TWFu".
  size_t rest = data.size() - i;
  if (rest == 1) {
    unsigned v = byte(i) << 16;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
  } else if (rest == 2) {
    unsigned v = (byte(i) << 16) | (byte(i + 1) << 8);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
  }
  return out;
}

// Gathers six bits per character and emits a byte whenever eight are there. For "TQ", 19 and 16
// make 12 bits: the upper eight are 77, "M", and the last four are dropped. Empty text decodes to
// an empty string; line breaks, spaces and "=" before the end are errors.
common::Result<std::string> Base64Decode(std::string_view text) {
  while (!text.empty() && text.back() == '=') text.remove_suffix(1);
  std::string out;
  unsigned acc = 0;
  int bits = 0;
  for (char c : text) {
    int v;
    if (c >= 'A' && c <= 'Z')
      v = c - 'A';
    else if (c >= 'a' && c <= 'z')
      v = c - 'a' + 26;
    else if (c >= '0' && c <= '9')
      v = c - '0' + 52;
    else if (c == '+')
      v = 62;
    else if (c == '/')
      v = 63;
    else
      return common::Error("invalid base64 character");
    // Old bits run off the top of `acc` harmlessly: they have been emitted, and at most the low 12
    // still count.
    acc = (acc << 6) | static_cast<unsigned>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((acc >> bits) & 0xff);
    }
  }
  // Six bits left over mean one lone character after the last full group, as in "TWFuT", too
  // little for a byte. Two or four left over are the normal end of a short group.
  if (bits >= 6) return common::Error("truncated base64 text");
  return out;
}

common::Result<std::string> DerToPem(std::string_view der) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(der.data());
  // d2i_X509 advances the pointer it is given, so it works on the local `p`.
  Cert cert(d2i_X509(nullptr, &p, static_cast<long>(der.size())));
  if (!cert) return common::Error(OpenSslError("parse DER certificate"));
  Bio bio(BIO_new(BIO_s_mem()));
  if (!bio || PEM_write_bio_X509(bio.get(), cert.get()) != 1) return common::Error(OpenSslError("encode certificate"));
  return BioText(bio.get());
}

// Parses the first certificate found and does not look at later ones; empty text is an error. The
// BIO reads the caller's memory without copying it, which is enough as it ends with this call.
common::Status CheckPemCertificates(std::string_view pem) {
  Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  if (!bio) return common::Error(OpenSslError("read certificate"));
  Cert cert(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
  if (!cert) return common::Error(OpenSslError("no PEM certificate found"));
  // Leaves the queue empty on success too, so nothing from the parsing shows up in a later
  // OpenSslError on this thread.
  ERR_clear_error();
  return common::Status::Ok();
}

}  // namespace tfplugin::server
