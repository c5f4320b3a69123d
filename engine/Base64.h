#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Standard Base64 (RFC 4648: "+", "/", "=" padding, no line breaks).
std::string Base64Encode(std::string_view bytes);
// nullopt for text that is not padded Base64 of that alphabet.
std::optional<std::string> Base64Decode(std::string_view text);

} // namespace engine
