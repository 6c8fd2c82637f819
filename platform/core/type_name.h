#pragma once
// Run-time type names as the log lines print them: the bare class name
// without namespaces, and a class template as its name, a grave accent and
// its number of type parameters ("CSaveGame`1").
#include <string>
#include <typeinfo>

namespace platform {

const std::string& TypeName(const std::type_info& type);

template <class T>
const std::string& TypeName() {
  return TypeName(typeid(T));
}

// Exposed for tests: turns a demangled C++ name into the printed form.
std::string PrintedTypeName(const std::string& demangled);

}  // namespace platform
