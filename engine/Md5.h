#pragma once

#include <string>
#include <string_view>

namespace engine {

// MD5 of the bytes as 32 lowercase hexadecimal digits. Used for file names
// derived from URLs, never for security. Empty when the digest is unavailable
// (a crypto library without MD5).
std::string Md5Hex(std::string_view bytes);

} // namespace engine
