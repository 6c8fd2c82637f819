/*
 * Escapes an account id byte by byte, so "a_b" becomes "a_5Fb" and an empty id gives an empty
 * name.
 */
#include "game/shell/save_file_name.h"

namespace {

bool PassesUnchanged(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

}  // namespace

std::string SaveFileNameOf(std::string_view accountId) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string name;
  name.reserve(accountId.size());
  for (const char c : accountId) {
    if (PassesUnchanged(c)) {
      name += c;
      continue;
    }
    // Where char is signed, a byte such as 0xE9 is negative and would index outside kHex;
    // unsigned, it gives "_E9".
    const auto byte = static_cast<unsigned char>(c);
    name += '_';
    name += kHex[byte >> 4];
    name += kHex[byte & 0x0F];
  }
  return name;
}
