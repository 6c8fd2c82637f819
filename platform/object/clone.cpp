#include "platform/object/clone.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/object/component_registry.h"

namespace platform {
namespace {

using Remap = std::unordered_map<std::uint32_t, ObjectId>;

// A copy's source slots and their copies, sorted by slot once the copy is
// built: a template copy has a few dozen objects and components, so a
// sorted list answers faster than a hash map and allocates once.
class FlatRemap {
 public:
  void Reserve(std::size_t n) { m_pairs.reserve(n); }
  void Clear() { m_pairs.clear(); }
  void Add(std::uint32_t from, ObjectId to) { m_pairs.emplace_back(from, to); }
  void Seal() {
    std::sort(m_pairs.begin(), m_pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  }
  const ObjectId* Find(std::uint32_t from) const {
    const auto it = std::lower_bound(m_pairs.begin(), m_pairs.end(), from,
                                     [](const auto& pair, std::uint32_t key) { return pair.first < key; });
    return it != m_pairs.end() && it->first == from ? &it->second : nullptr;
  }

 private:
  std::vector<std::pair<std::uint32_t, ObjectId>> m_pairs;
};

// Both maps answer the copy of a source slot.
const ObjectId* Lookup(const Remap& remap, std::uint32_t from) {
  const auto it = remap.find(from);
  return it != remap.end() ? &it->second : nullptr;
}
const ObjectId* Lookup(const FlatRemap& remap, std::uint32_t from) { return remap.Find(from); }

// The field lists of the structs being copied, one pair a nesting level,
// kept with their room for the whole copy: each struct value (every element
// of a list of them) would otherwise grow two lists of its own. A level's
// lists serve one struct at a time; the struct's own fields copy at the
// level below it.
class StructLists {
 public:
  std::pair<FieldCollector, FieldCollector>& At(std::size_t depth) {
    if (!m_levels) m_levels.emplace();
    // A deque: a level added below keeps the ones above where they are.
    while (m_levels->size() <= depth) m_levels->emplace_back();
    auto& level = (*m_levels)[depth];
    level.first.fields.clear();
    level.second.fields.clear();
    return level;
  }

 private:
  // Made at the first struct: a deque takes two heap blocks as it is made,
  // and most copies (a board unit's, for one) copy no struct at all.
  std::optional<std::deque<std::pair<FieldCollector, FieldCollector>>> m_levels;
};

template <class Map>
void CopyField(const FieldRef& from, const FieldRef& to, const Map& remap, StructLists& lists, std::size_t depth);

template <class Map>
void CopyStruct(const FieldRef& from, const FieldRef& to, const Map& remap, StructLists& lists, std::size_t depth) {
  auto& [a, b] = lists.At(depth);
  from.visitStruct(from.ptr, a);
  to.visitStruct(to.ptr, b);
  for (std::size_t i = 0; i < a.fields.size() && i < b.fields.size(); ++i) {
    CopyField(a.fields[i].field, b.fields[i].field, remap, lists, depth + 1);
  }
}

template <class Map>
void CopyField(const FieldRef& from, const FieldRef& to, const Map& remap, StructLists& lists, std::size_t depth) {
  switch (from.kind) {
    case FieldKind::Bool: *static_cast<bool*>(to.ptr) = *static_cast<const bool*>(from.ptr); break;
    case FieldKind::Int:
    case FieldKind::Enum: to.SetInt(from.GetInt()); break;
    case FieldKind::Float: to.SetFloat(from.GetFloat()); break;
    case FieldKind::String: *static_cast<std::string*>(to.ptr) = *static_cast<const std::string*>(from.ptr); break;
    case FieldKind::Vec2: *static_cast<glm::vec2*>(to.ptr) = *static_cast<const glm::vec2*>(from.ptr); break;
    case FieldKind::Vec3: *static_cast<glm::vec3*>(to.ptr) = *static_cast<const glm::vec3*>(from.ptr); break;
    case FieldKind::Vec4: *static_cast<glm::vec4*>(to.ptr) = *static_cast<const glm::vec4*>(from.ptr); break;
    case FieldKind::Quat: *static_cast<glm::quat*>(to.ptr) = *static_cast<const glm::quat*>(from.ptr); break;
    case FieldKind::Ref: {
      const ObjectId id = static_cast<const RefBase*>(from.ptr)->Id();
      const ObjectId* copy = Lookup(remap, id.index);
      const bool inside = copy != nullptr && ResolveObject(id) != nullptr;
      static_cast<RefBase*>(to.ptr)->SetId(inside ? *copy : id);
      break;
    }
    case FieldKind::List: {
      const std::size_t n = from.list->size(from.ptr);
      to.list->resize(to.ptr, n);
      // The elements copy one after another, so they share a level.
      for (std::size_t i = 0; i < n; ++i) {
        CopyField(from.list->element(from.ptr, i), to.list->element(to.ptr, i), remap, lists, depth);
      }
      break;
    }
    case FieldKind::Struct: CopyStruct(from, to, remap, lists, depth); break;
  }
}

// Copies the fields of one component into another of its type; the
// collectors are the caller's, kept with their room between components.
template <class Map>
void CopyAllFields(Component& from, Component& to, const Map& remap, FieldCollector& a, FieldCollector& b,
                   StructLists& lists) {
  a.fields.clear();
  b.fields.clear();
  from.VisitFields(a);
  to.VisitFields(b);
  for (std::size_t i = 0; i < a.fields.size() && i < b.fields.size(); ++i) {
    CopyField(a.fields[i].field, b.fields[i].field, remap, lists, 0);
  }
}

// What copying a component type takes, learned from its first copy: how a
// new one is made, and where its reflected fields sit from the component's
// start. Every component of one type lists the same members in the same
// order, so after one copy the fields of the next are found by adding
// those places to its address instead of walking its field list (and the
// copy's) by name, twice a component. A type whose fields do not sit at
// the same places in the source and in its copy (a field outside the
// component itself) is walked at every copy, as before.
struct TypeCopy {
  enum class Fields : std::uint8_t { Unknown, Placed, Walked };
  std::unique_ptr<Component> (*create)() = nullptr;
  Fields fields = Fields::Unknown;
  using Placed = FieldPlace;
  std::vector<Placed> placed;
};

std::unordered_map<const std::type_info*, TypeCopy>& TypeCopies() {
  static std::unordered_map<const std::type_info*, TypeCopy> types;
  return types;
}

// Types are kept by the identity of their type information. A registered
// type is always made by its own registration's maker, under whatever name
// it was registered since, so the first answer stays right; a type not
// registered yet is asked again at its next copy.
TypeCopy* FindTypeCopy(const Component& component) {
  std::unordered_map<const std::type_info*, TypeCopy>& types = TypeCopies();
  const std::type_info* type = &typeid(component);
  if (const auto it = types.find(type); it != types.end()) return &it->second;
  const ComponentRegistry::Entry* entry = ComponentRegistry::Find(*type);
  if (entry == nullptr || entry->type != std::type_index(*type)) return nullptr;
  TypeCopy& made = types[type];
  made.create = entry->create;
  return &made;
}

std::uintptr_t StartOf(const Component& component) { return reinterpret_cast<std::uintptr_t>(&component); }
std::ptrdiff_t DistanceFrom(const Component& component, const FieldRef& field) {
  return static_cast<std::ptrdiff_t>(reinterpret_cast<std::uintptr_t>(field.ptr) - StartOf(component));
}

// Whether the fields of two components of one type sit at the same places
// from their starts; if so they are kept as the type's places.
void LearnPlaces(TypeCopy& type, Component& from, const FieldCollector& a, Component& to, const FieldCollector& b) {
  type.fields = TypeCopy::Fields::Walked;
  if (a.fields.size() != b.fields.size()) return;
  std::vector<TypeCopy::Placed> placed;
  placed.reserve(a.fields.size());
  for (std::size_t i = 0; i < a.fields.size(); ++i) {
    const FieldRef& fa = a.fields[i].field;
    const FieldRef& fb = b.fields[i].field;
    const std::ptrdiff_t at = DistanceFrom(from, fa);
    if (at != DistanceFrom(to, fb) || fa.kind != fb.kind || fa.size != fb.size ||
        fa.list != fb.list || fa.visitStruct != fb.visitStruct) {
      return;
    }
    placed.push_back({fa, at});
    placed.back().field.ptr = nullptr;  // each copy's own address is put in
  }
  type.placed = std::move(placed);
  type.fields = TypeCopy::Fields::Placed;
}


struct CopyPair {
  Component* from;
  Component* to;
  TypeCopy* type;
};

// The two lists of a copy, kept from one copy to the next: a stage copies
// its units by the hundred, and each copy made and freed both. A copy made
// while another is being built (a component's constructor may make one)
// takes lists of its own.
struct CopyLists {
  FlatRemap remap;
  std::vector<CopyPair> components;
  bool busy = false;
};

CopyLists& KeptLists() {
  static CopyLists lists;
  return lists;
}

// Holds the kept lists for one copy, or lists of its own when they are
// held already, and empties them when the copy is built: the pairs name
// components that may go later.
class ListsHold {
 public:
  ListsHold() : m_lists(KeptLists().busy ? m_own : KeptLists()) {
    m_lists.busy = true;
    m_lists.remap.Clear();
    m_lists.components.clear();
  }
  ListsHold(const ListsHold&) = delete;
  ListsHold& operator=(const ListsHold&) = delete;
  ~ListsHold() {
    m_lists.remap.Clear();
    m_lists.components.clear();
    m_lists.busy = false;
  }
  CopyLists& Lists() { return m_lists; }

 private:
  CopyLists m_own;
  CopyLists& m_lists;
};

struct Builder {
  World& world;
  FlatRemap& remap;
  std::vector<CopyPair>& components;

  // Sizes the copy's lists once from the source's counts (destroyed ones
  // included: a bound, not the count).
  void Reserve(const GameObject& source) {
    std::size_t objects = 0;
    std::size_t parts = 0;
    CountUnder(source, objects, parts);
    remap.Reserve(objects + parts);
    components.reserve(parts);
  }
  static void CountUnder(const GameObject& source, std::size_t& objects, std::size_t& parts) {
    ++objects;
    parts += source.Components().size();
    for (const GameObject* child : source.Children()) CountUnder(*child, objects, parts);
  }

  GameObject& Build(const GameObject& source, GameObject* parent, bool active) {
    GameObject& copy = active ? world.CreateObject(source.Name(), parent)
                              : world.CreateInactiveObject(source.Name(), parent);
    remap.Add(source.Id().index, copy.Id());
    // The source's counts are the copy's: its lists are sized once.
    World::Reserve(copy, source.ChildCount(), source.Components().size());
    copy.SetTag(source.Tag());
    copy.SetLayer(source.Layer());
    copy.SetHideFlags(source.GetHideFlags());
    copy.GetTransform() = source.GetTransform();
    for (Component* c : source.Components()) {
      if (c->IsDestroyed()) continue;
      TypeCopy* type = FindTypeCopy(*c);
      if (type == nullptr) {
        Log::Error("[Platform] CloneTree(" + source.Name() + "): component " + TypeName(typeid(*c)) +
                   " is not registered and was not copied");
        continue;
      }
      Component& added = world.AddComponent(copy, type->create());
      if (!c->IsEnabled()) world.SetEnabled(added, false);
      remap.Add(c->Id().index, added.Id());
      components.push_back({c, &added, type});
    }
    for (const GameObject* child : source.Children()) {
      if (child->IsDestroyed()) continue;
      Build(*child, &copy, child->ActiveSelf());
    }
    return copy;
  }

  // Copies every component's state: the type's own copy where it has one,
  // else its fields, through the places of its type once they are known.
  void CopyComponents() {
    FieldCollector a;
    FieldCollector b;
    StructLists lists;
    for (const CopyPair& pair : components) {
      if (pair.to->CopyStateFrom(*pair.from)) continue;
      TypeCopy& type = *pair.type;
      if (type.fields == TypeCopy::Fields::Placed) {
        for (const TypeCopy::Placed& placed : type.placed) {
          CopyField(PlacedIn(placed, *pair.from), PlacedIn(placed, *pair.to), remap, lists, 0);
        }
        continue;
      }
      a.fields.clear();
      b.fields.clear();
      pair.from->VisitFields(a);
      pair.to->VisitFields(b);
      if (type.fields == TypeCopy::Fields::Unknown) LearnPlaces(type, *pair.from, a, *pair.to, b);
      for (std::size_t i = 0; i < a.fields.size() && i < b.fields.size(); ++i) {
        CopyField(a.fields[i].field, b.fields[i].field, remap, lists, 0);
      }
    }
  }
};

}  // namespace

void CopyFields(Component& from, Component& to, const Remap& remap) {
  FieldCollector a;
  FieldCollector b;
  StructLists lists;
  CopyAllFields(from, to, remap, a, b, lists);
}

const std::vector<FieldPlace>* FieldPlacesOf(const std::type_info& type) {
  const auto& types = TypeCopies();
  const auto it = types.find(&type);
  return it != types.end() && it->second.fields == TypeCopy::Fields::Placed ? &it->second.placed : nullptr;
}

FieldRef PlacedIn(const FieldPlace& place, Component& component) {
  FieldRef field = place.field;
  field.ptr = reinterpret_cast<void*>(StartOf(component) + static_cast<std::uintptr_t>(place.at));
  return field;
}

GameObject& CloneTree(World& world, const GameObject& source, GameObject* parent) {
  GameObject* root = nullptr;
  {
    ListsHold hold;
    Builder builder{world, hold.Lists().remap, hold.Lists().components};
    builder.Reserve(source);
    // The root is built inactive so that no hook runs on a half-built copy.
    root = &builder.Build(source, parent, false);
    builder.remap.Seal();
    builder.CopyComponents();
  }
  // The copy's hooks run with the lists let go: one of them may copy again.
  world.SetActive(*root, source.ActiveSelf());
  return *root;
}

}  // namespace platform
