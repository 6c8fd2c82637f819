/*
 * Turns a `type_info` into its printed name in three steps: demangle, drop the outer qualifiers,
 * replace the template arguments by their count. The result is cached per type, so the work is
 * done once for each.
 */
#include "platform/core/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace platform {
namespace {

std::string Demangle(const char* mangled) {
  int status = 0;
  // __cxa_demangle allocates the text with malloc, so it must be released with free, not delete.
  std::unique_ptr<char, void (*)(void*)> text(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && text ? std::string(text.get()) : std::string(mangled);
}

// Strips "a::b::" qualifiers that stand at nesting depth 0.
std::string StripQualifiers(const std::string& name) {
  std::size_t start = 0;
  int depth = 0;
  for (std::size_t i = 0; i + 1 < name.size(); ++i) {
    const char c = name[i];
    if (c == '<' || c == '(') ++depth;
    if (c == '>' || c == ')') --depth;
    // Only separators outside brackets move the start: "a::B<c::D>" becomes "B<c::D>".
    if (depth == 0 && c == ':' && name[i + 1] == ':') start = i + 2;
  }
  return name.substr(start);
}

}  // namespace

std::string PrintedTypeName(const std::string& demangled) {
  const std::string last = StripQualifiers(demangled);
  const std::size_t open = last.find('<');
  if (open == std::string::npos) return last;
  int depth = 0;
  // One parameter plus one for each comma at depth 1; deeper commas belong to nested arguments.
  // "Foo<std::map<int, int>, bool>" has one such comma and gives "Foo`2".
  int arity = 1;
  for (std::size_t i = open; i < last.size(); ++i) {
    const char c = last[i];
    if (c == '<' || c == '(') ++depth;
    else if (c == '>' || c == ')') --depth;
    else if (c == ',' && depth == 1) ++arity;
  }
  return last.substr(0, open) + "`" + std::to_string(arity);
}

const std::string& TypeName(const std::type_info& type) {
  // References handed out stay valid as the cache grows: unordered_map does not move its elements
  // on a rehash.
  static std::unordered_map<std::type_index, std::string> cache;
  auto it = cache.find(type);
  if (it == cache.end()) it = cache.emplace(type, PrintedTypeName(Demangle(type.name()))).first;
  return it->second;
}

}  // namespace platform
