#pragma once
// Component types by name, for content files and clones. Registration is an
// explicit call made at start-up (never a static initialiser) and may be
// repeated.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "platform/core/type_name.h"
#include "platform/object/world.h"

namespace platform {

class ComponentRegistry {
 public:
  struct Entry {
    std::string name;
    std::type_index type;
    std::unique_ptr<Component> (*create)();
  };

  template <class T>
  static void Register(std::string name = {}) {
    if (name.empty()) name = TypeName<T>();
    Add(Entry{std::move(name), std::type_index(typeid(T)), [] {
                std::unique_ptr<Component> c = std::make_unique<T>();
                World::SetHookMask(*c, HookMaskOf<T>());
                return c;
              }});
  }

  static const Entry* Find(std::string_view name);
  static const Entry* Find(const std::type_info& type);
  static std::unique_ptr<Component> Create(std::string_view name);

 private:
  static void Add(Entry entry);
};

}  // namespace platform
