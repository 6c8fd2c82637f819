/*
 * Keeps the registered entries in one growing list, with two maps that turn a name or a type into
 * a position in it. Entries are replaced in place and never removed, so positions stay valid, but
 * a pointer from `Find` lasts only until a later `Add` grows the list.
 */
#include "platform/object/component_registry.h"
#include "platform/object/component_types.h"

#include <vector>

namespace platform {
namespace {

struct RegistryState {
  std::uint64_t generation = 1;
  std::vector<ComponentRegistry::Entry> entries;
  std::unordered_map<std::string, std::size_t> byName;
  std::unordered_map<std::type_index, std::size_t> byType;
};

RegistryState& State() {
  static RegistryState state;
  return state;
}

}  // namespace

void ComponentRegistry::Add(Entry entry) {
  RegistryState& s = State();
  if (const auto it = s.byName.find(entry.name); it != s.byName.end()) {
    const ComponentRegistry::Entry& was = s.entries[it->second];
    // Compared before the move below, because `was` refers to the very slot being overwritten;
    // repeating an identical registration leaves the generation alone.
    if (was.type != entry.type || was.create != entry.create) ++s.generation;
    s.entries[it->second] = std::move(entry);
    s.byType.insert_or_assign(s.entries[it->second].type, it->second);
    return;
  }
  const std::size_t index = s.entries.size();
  s.byName.emplace(entry.name, index);
  // A type registered under two names answers with the later one.
  s.byType.insert_or_assign(entry.type, index);
  s.entries.push_back(std::move(entry));
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view name) {
  RegistryState& s = State();
  const auto it = s.byName.find(std::string(name));
  return it == s.byName.end() ? nullptr : &s.entries[it->second];
}

const ComponentRegistry::Entry* ComponentRegistry::Find(const std::type_info& type) {
  RegistryState& s = State();
  const auto it = s.byType.find(std::type_index(type));
  return it == s.byType.end() ? nullptr : &s.entries[it->second];
}

std::uint64_t ComponentTypesGeneration() { return State().generation; }

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
  const Entry* entry = Find(name);
  // An unknown name gives null.
  return entry ? entry->create() : nullptr;
}

}  // namespace platform
