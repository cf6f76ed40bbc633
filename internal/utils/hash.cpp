/*
 * Gives the SHA-1 digest of a text as 40 lowercase hex digits, two per byte with the high half
 * first, or an error when the digest call fails.
 */
#include <openssl/evp.h>

#include "internal/utils/utils.h"

namespace utils {

common::Result<std::string> StringToHash(std::string_view text) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (EVP_Digest(text.data(), text.size(), md, &len, EVP_sha1(), nullptr) != 1) {
    return common::Error("sha1 digest failed");
  }
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(len * 2);
  for (unsigned int i = 0; i < len; i++) {
    out.push_back(kHex[md[i] >> 4]);
    out.push_back(kHex[md[i] & 0xF]);
  }
  return out;
}

}  // namespace utils
