#pragma once
// The line every static accessor writes for a missing or destroyed instance:
// "[Opal] <type>.<accessor>: instance is NULL.". Accessors are asked for from
// frame loops, so the line is built only when a sink takes it.
#include <string>
#include <string_view>

namespace opal_detail {
void LogMissingInstance(const std::string& typeName, std::string_view accessor);
}  // namespace opal_detail
