/*
 * Reads and writes a number through a type-erased pointer, with the byte size that MakeFieldRef
 * recorded choosing the type behind it.
 */
#include "platform/object/reflection.h"

#include <cstring>

namespace platform {

std::int64_t FieldRef::GetInt() const {
  switch (size) {
    // Both arms promote to int, so the byte 0xFF reads as -1 when signed and 255 when not.
    case 1: return isSigned ? *static_cast<const std::int8_t*>(ptr) : *static_cast<const std::uint8_t*>(ptr);
    case 2: return isSigned ? *static_cast<const std::int16_t*>(ptr) : *static_cast<const std::uint16_t*>(ptr);
    case 4: return isSigned ? *static_cast<const std::int32_t*>(ptr) : *static_cast<const std::uint32_t*>(ptr);
    default: {
      std::int64_t v = 0;
      std::memcpy(&v, ptr, sizeof v);
      return v;
    }
  }
}

// Keeps the low bytes with no range check, so signedness does not matter: in one byte, 300 becomes
// 44 and -1 becomes 0xFF.
void FieldRef::SetInt(std::int64_t value) const {
  switch (size) {
    case 1: { auto v = static_cast<std::uint8_t>(value); std::memcpy(ptr, &v, 1); break; }
    case 2: { auto v = static_cast<std::uint16_t>(value); std::memcpy(ptr, &v, 2); break; }
    case 4: { auto v = static_cast<std::uint32_t>(value); std::memcpy(ptr, &v, 4); break; }
    default: std::memcpy(ptr, &value, sizeof value); break;
  }
}

double FieldRef::GetFloat() const {
  return size == sizeof(float) ? *static_cast<const float*>(ptr) : *static_cast<const double*>(ptr);
}

void FieldRef::SetFloat(double value) const {
  // A float field rounds the value, so 0.1 does not read back as the same double.
  if (size == sizeof(float)) {
    *static_cast<float*>(ptr) = static_cast<float>(value);
  } else {
    *static_cast<double*>(ptr) = value;
  }
}

}  // namespace platform
