/*
 * Hashes bytes with OpenSSL's one-shot digest call and spells the 16-byte result as hex text.
 */
#include "engine/Md5.h"

#include <openssl/evp.h>

#include "engine/Log.h"

namespace engine {

std::string Md5Hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1 || length != 16) {
    Log::Error("Md5: the digest is not available");
    return {};
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex(2 * length, '0');
  for (unsigned int i = 0; i < length; ++i) {
    // High half first: byte 0x3f becomes the characters '3' and 'f'.
    hex[2 * i] = kHex[digest[i] >> 4];
    hex[2 * i + 1] = kHex[digest[i] & 0x0f];
  }
  return hex;
}

} // namespace engine
