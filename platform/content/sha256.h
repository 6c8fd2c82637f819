#pragma once
// SHA-256 of a byte string, as the catalogue writes its hashes: 64
// lowercase hex digits.
#include <string>
#include <string_view>

namespace platform {

std::string Sha256Hex(std::string_view bytes);

}  // namespace platform
