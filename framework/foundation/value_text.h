#pragma once
// A value's text for log lines: what a format hole prints (numbers, enum
// names, text, anything with `ToString`), the pointee's `ToString` for a
// handle, else the type's name.
#include <string>
#include <type_traits>

#include "framework/foundation/element_type_name.h"
#include "platform/text/format.h"

template <class T>
std::string ValueText(const T& value) {
  if constexpr (platform::Formattable<T>) {
    return platform::Format("{0}", value);
  } else if constexpr (requires { value.operator->(); }) {
    if (!value) return "null";
    return ValueText(*value);
  } else {
    return ElementTypeName<T>();
  }
}
