#pragma once
// The name of an element type as the framework's log lines print it inside
// "CIndexedContainer<{0}>" and the like: the runtime's names for the
// built-in types ("Int32", "Single", "String"), the pointee of a handle, and
// the printed type name of anything else.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/core/type_name.h"

namespace opal_detail {

template <class T>
struct HandleTarget {
  using type = T;
};
template <class T>
struct HandleTarget<std::shared_ptr<T>> {
  using type = T;
};
template <class T>
struct HandleTarget<std::unique_ptr<T>> {
  using type = T;
};

}  // namespace opal_detail

template <class T>
std::string ElementTypeName() {
  using U = std::remove_cv_t<typename opal_detail::HandleTarget<std::remove_cv_t<T>>::type>;
  if constexpr (std::is_same_v<U, bool>) return "Boolean";
  else if constexpr (std::is_same_v<U, char>) return "Char";
  else if constexpr (std::is_same_v<U, std::int8_t>) return "SByte";
  else if constexpr (std::is_same_v<U, std::uint8_t>) return "Byte";
  else if constexpr (std::is_same_v<U, std::int16_t>) return "Int16";
  else if constexpr (std::is_same_v<U, std::uint16_t>) return "UInt16";
  else if constexpr (std::is_same_v<U, std::int32_t>) return "Int32";
  else if constexpr (std::is_same_v<U, std::uint32_t>) return "UInt32";
  else if constexpr (std::is_same_v<U, std::int64_t>) return "Int64";
  else if constexpr (std::is_same_v<U, std::uint64_t>) return "UInt64";
  else if constexpr (std::is_same_v<U, float>) return "Single";
  else if constexpr (std::is_same_v<U, double>) return "Double";
  else if constexpr (std::is_same_v<U, std::string>) return "String";
  else return platform::TypeName<U>();
}
