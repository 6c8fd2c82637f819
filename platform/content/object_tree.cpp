#include "platform/content/object_tree.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <limits>
#include <string_view>
#include <typeinfo>
#include <unordered_map>

#include "platform/content/content_cache.h"
#include "platform/core/json_read.h"
#include "platform/object/clone.h"
#include "platform/object/component_registry.h"
#include "platform/object/component_types.h"
#include "platform/storage/storage.h"

namespace platform {

using nlohmann::json;

// What a tree file's reader found, kept so the next build of the same
// document makes its objects straight away: the objects in the order the
// reader made them, each component's maker, each field as its place in the
// type's own field list, each reference by path as the place of its target
// object. Plain values are read from their nodes of the kept document.
struct PlanField;
struct PlanValue {
  FieldKind kind = FieldKind::Int;
  const json* node = nullptr;   // the value in the document
  // A plain value other than a string, as the reader set it: a build sets
  // it without reading and checking its node again.
  union Plain {
    bool b;
    std::int64_t i;
    double d;
    float f[4];
  } plain{};
  bool kept = false;
  bool asset = false;           // Ref: {"asset": "address"}
  int ref = -1;                 // Ref by path: its place in `ObjectTreePlan::refs`
  std::vector<PlanValue> items;  // List
  std::vector<PlanField> fields;  // Struct
};
struct PlanField {
  std::size_t index = 0;
  PlanValue value;
};
struct PlanComponent {
  std::unique_ptr<Component> (*create)() = nullptr;
  int enabled = -1;  // -1: as made
  std::vector<PlanField> fields;
  std::size_t lastField = 0;  // the largest place among `fields`
};
struct PlanObject {
  std::string name;
  int parent = -1;
  bool active = true;
  const std::string* tag = nullptr;
  bool hasLayer = false;
  int layer = 0;
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
  std::size_t children = 0;  // made under it, so its child list is sized once
  std::vector<PlanComponent> components;
};
struct PlanRef {
  int target = -1;
  std::string path;
  std::string component;
  // The type the component name named when it was read: a later build
  // tells that type from the others without writing each one's name out.
  const std::type_info* componentType = nullptr;
  const json* node = nullptr;
};
struct ObjectTreePlan {
  std::vector<PlanObject> objects;
  std::vector<PlanRef> refs;
};

namespace {

// Objects being read live in a scene of their own that is never active, so
// no hook runs before the whole file has been read.
constexpr SceneHandle kStagingScene = -1;

bool ReadNumbers(const json& value, float* out, std::size_t n) {
  if (!value.is_array() || value.size() != n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (!JsonFloat(value[i], out[i]).empty()) return false;
  }
  return true;
}

std::string ExpectError(const char* what, const json& value) {
  return std::string("expected ") + what + ", found " + value.type_name();
}

bool FitsInt(std::int64_t v, const FieldRef& f) {
  if (f.size >= 8) return true;
  const int bits = f.size * 8;
  if (f.isSigned) {
    const std::int64_t lo = -(std::int64_t{1} << (bits - 1));
    const std::int64_t hi = (std::int64_t{1} << (bits - 1)) - 1;
    return v >= lo && v <= hi;
  }
  return v >= 0 && v <= static_cast<std::int64_t>((std::uint64_t{1} << bits) - 1);
}

// A JSON path written out only when an error names it: every level of the
// walk links to its parent, so reading a good file builds no path text.
struct Where {
  const Where* parent = nullptr;
  std::string_view key;
  std::size_t index = kNoIndex;
  static constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);

  Where operator/(std::string_view member) const { return Where{this, member}; }
  Where operator/(std::size_t element) const { return Where{this, {}, element}; }
  std::string Text() const {
    std::string up = parent != nullptr ? parent->Text() : std::string();
    if (index != kNoIndex) return up + "/" + std::to_string(index);
    if (parent != nullptr) return up + "/" + std::string(key);
    return up;
  }
};

// The JSON path of a value of `doc` (only errors ask).
bool FindPath(const json& at, const json& target, std::string& path, int depth) {
  if (&at == &target) return true;
  if (depth > kMaxJsonDepth) return false;
  const std::size_t mark = path.size();
  if (at.is_object()) {
    for (auto it = at.begin(); it != at.end(); ++it) {
      path += "/" + it.key();
      if (FindPath(it.value(), target, path, depth + 1)) return true;
      path.resize(mark);
    }
  } else if (at.is_array()) {
    for (std::size_t i = 0; i < at.size(); ++i) {
      path += "/" + std::to_string(i);
      if (FindPath(at[i], target, path, depth + 1)) return true;
      path.resize(mark);
    }
  }
  return false;
}

std::string PathTo(const json& doc, const json& target) {
  std::string path;
  return FindPath(doc, target, path, 0) ? path : std::string("/");
}

// Sets the field to an asset the file's loader read with it; answers why
// not.
std::string SetAssetRef(const FieldRef& field, const std::string& address, const TreeAssets* assets) {
  const auto it = assets != nullptr ? assets->find(address) : TreeAssets::const_iterator{};
  if (assets == nullptr || it == assets->end()) return "asset \"" + address + "\" was not loaded with the file";
  if (!field.refAccepts(ResolveObject(it->second))) return "asset \"" + address + "\" is no " + TypeName(*field.refType);
  static_cast<RefBase*>(field.ptr)->SetId(it->second);
  return {};
}

// Sets the field to the object a reference names or to its component of
// the named (or any accepted) type; answers why not.
// `named` is the type `component` names, when known.
std::string SetPathRef(const FieldRef& field, const GameObject& target, const std::string& path,
                       const std::string& component, const std::type_info* named = nullptr,
                       const std::type_info** chosenType = nullptr) {
  const Object* chosen = nullptr;
  if (component.empty() && field.refAccepts(&target)) {
    chosen = &target;
  } else {
    for (Component* c : target.Components()) {
      if (!component.empty() && (named != nullptr ? typeid(*c) != *named : TypeName(typeid(*c)) != component)) {
        continue;
      }
      if (field.refAccepts(c)) {
        chosen = c;
        break;
      }
    }
  }
  if (chosen == nullptr) {
    return "reference \"" + path + "\" has no " + (component.empty() ? TypeName(*field.refType) : component);
  }
  static_cast<RefBase*>(field.ptr)->SetId(chosen->Id());
  if (chosenType != nullptr && !component.empty()) *chosenType = &typeid(*chosen);
  return {};
}

// Sizes of the plain values kept by their bytes.
std::size_t VectorBytes(FieldKind kind) {
  switch (kind) {
    case FieldKind::Vec2: return sizeof(glm::vec2);
    case FieldKind::Vec3: return sizeof(glm::vec3);
    case FieldKind::Vec4: return sizeof(glm::vec4);
    case FieldKind::Quat: return sizeof(glm::quat);
    default: return 0;
  }
}

// Keeps a plain field's value as the reader set it; a string is set from
// the document's own text instead.
void KeepPlain(const FieldRef& field, PlanValue& planned) {
  switch (field.kind) {
    case FieldKind::Bool: planned.plain.b = *static_cast<const bool*>(field.ptr); break;
    case FieldKind::Int:
    case FieldKind::Enum: planned.plain.i = field.GetInt(); break;
    case FieldKind::Float: planned.plain.d = field.GetFloat(); break;
    case FieldKind::Vec2:
    case FieldKind::Vec3:
    case FieldKind::Vec4:
    case FieldKind::Quat: std::memcpy(planned.plain.f, field.ptr, VectorBytes(field.kind)); break;
    default: return;
  }
  planned.kept = true;
}

// Sets a field of the plan's type to the value kept for it.
void SetPlain(const FieldRef& field, const PlanValue& value) {
  switch (value.kind) {
    case FieldKind::Bool: *static_cast<bool*>(field.ptr) = value.plain.b; break;
    case FieldKind::Int:
    case FieldKind::Enum: field.SetInt(value.plain.i); break;
    case FieldKind::Float: field.SetFloat(value.plain.d); break;
    default: std::memcpy(field.ptr, value.plain.f, VectorBytes(value.kind)); break;
  }
}

// A type's fields in its own order, found again for each new component.
class FieldList : public FieldVisitor {
 public:
  // Starts a visit that keeps the fields up to place `last` and only counts
  // the ones after it: a component's type lists many more fields than its
  // file sets.
  void Begin(std::size_t last = SIZE_MAX) {
    refs.clear();
    seen = 0;
    keepUpTo = last;
  }
  void Visit(std::string_view, const FieldRef& field) override {
    if (seen++ <= keepUpTo) refs.push_back(field);
  }
  std::vector<FieldRef> refs;
  std::size_t seen = 0;  // every field visited
  std::size_t keepUpTo = SIZE_MAX;
};

// A read or build ends whole or leaves nothing: on an error every object it
// made goes, else its roots move into `scene`.
ObjectTreeResult Finish(World& world, std::vector<GameObject*> roots, const std::string& file,
                        const std::string& error, SceneHandle scene) {
  ObjectTreeResult result;
  if (!error.empty()) {
    for (GameObject* root : roots) world.DestroyImmediate(*root);
    result.error = file + ": " + error;
    return result;
  }
  for (GameObject* root : roots) world.MoveToScene(*root, scene);
  result.ok = true;
  result.roots = std::move(roots);
  return result;
}

struct PendingRef {
  FieldRef field;
  std::string path;       // object path from the file root
  std::string component;  // type name, empty for any accepted
  const json* node;       // its place in the file, found again for an error
};

// Reads a document into new objects; with a plan to fill, also notes what
// it found so the next build needs no reading.
class TreeReader {
 public:
  TreeReader(World& world, std::string fileName, const TreeAssets* assets, ObjectTreePlan* plan = nullptr)
      : m_world(world), m_file(std::move(fileName)), m_assets(assets), m_plan(plan) {}

  ObjectTreeResult Read(const json& doc, SceneHandle scene) {
    ObjectTreeResult result;
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
      result.error = m_file + ": /objects: expected an array of objects";
      return result;
    }
    m_world.SetSceneActive(kStagingScene, false);
    m_doc = &doc;
    const json& objects = doc["objects"];
    for (std::size_t i = 0; i < objects.size() && m_error.empty(); ++i) {
      ReadObject(objects[i], nullptr, -1, Where{} / "objects" / i, 1);
    }
    if (m_error.empty()) ResolveRefs();
    return Finish(m_world, std::move(m_roots), m_file, m_error, scene);
  }

 private:
  void Fail(const Where& where, const std::string& what) {
    if (m_error.empty()) m_error = where.Text() + ": " + what;
  }
  void Fail(const std::string& where, const std::string& what) {
    if (m_error.empty()) m_error = where + ": " + what;
  }

  void ReadObject(const json& node, GameObject* parent, int parentIndex, const Where& at, int depth) {
    if (!node.is_object()) return Fail(at, ExpectError("an object", node));
    if (depth > kMaxObjectTreeDepth) {
      return Fail(at, "nested deeper than " + std::to_string(kMaxObjectTreeDepth) + " objects");
    }
    // Each member is looked up once: a scene's objects are most of its reading.
    std::string_view name = "GameObject";
    if (const json* value = JsonMember(node, "name")) {
      if (!value->is_string()) return Fail(at / "name", ExpectError("a string", *value));
      name = value->get_ref<const std::string&>();
    }
    bool active = true;
    if (const json* value = JsonMember(node, "active")) {
      if (!value->is_boolean()) return Fail(at / "active", ExpectError("a boolean", *value));
      active = value->get<bool>();
    }
    GameObject& object = parent ? m_world.CreateInactiveObject(std::string(name), parent)
                                : m_world.CreateRoot(std::string(name), kStagingScene, false);
    if (parent == nullptr) m_roots.push_back(&object);
    // The staging scene keeps every object inactive; the own flag is set now.
    m_world.SetActive(object, active);
    const int self = m_plan != nullptr ? static_cast<int>(m_plan->objects.size()) : -1;
    if (m_plan != nullptr) {
      m_planned.emplace(&object, self);
      PlanObject& planned = m_plan->objects.emplace_back();
      planned.name = std::string(name);
      planned.parent = parentIndex;
      if (parentIndex >= 0) ++m_plan->objects[static_cast<std::size_t>(parentIndex)].children;
      planned.active = active;
    }
    if (const json* value = JsonMember(node, "tag")) {
      if (!value->is_string()) return Fail(at / "tag", ExpectError("a string", *value));
      object.SetTag(value->get_ref<const std::string&>());
      if (m_plan != nullptr) m_plan->objects[self].tag = &value->get_ref<const std::string&>();
    }
    if (const json* value = JsonMember(node, "layer")) {
      int layer = 0;
      if (std::string bad = JsonInt(*value, layer); !bad.empty()) return Fail(at / "layer", bad);
      object.SetLayer(layer);
      if (m_plan != nullptr) {
        m_plan->objects[self].hasLayer = true;
        m_plan->objects[self].layer = layer;
      }
    }
    if (const json* value = JsonMember(node, "transform")) ReadTransform(*value, object, at / "transform");
    if (m_plan != nullptr) {
      const Transform& t = object.GetTransform();
      m_plan->objects[self].position = t.localPosition;
      m_plan->objects[self].rotation = t.localRotation;
      m_plan->objects[self].scale = t.localScale;
    }
    if (const json* comps = JsonMember(node, "components")) {
      if (!comps->is_array()) return Fail(at / "components", ExpectError("an array", *comps));
      for (std::size_t i = 0; i < comps->size() && m_error.empty(); ++i) {
        ReadComponent((*comps)[i], object, self, at / "components" / i);
      }
    }
    if (const json* kids = JsonMember(node, "children")) {
      if (!kids->is_array()) return Fail(at / "children", ExpectError("an array", *kids));
      for (std::size_t i = 0; i < kids->size() && m_error.empty(); ++i) {
        ReadObject((*kids)[i], &object, self, at / "children" / i, depth + 1);
      }
    }
  }

  void ReadTransform(const json& node, GameObject& object, const Where& at) {
    if (!node.is_object()) return Fail(at, ExpectError("an object", node));
    Transform& t = object.GetTransform();
    const json* position = JsonMember(node, "position");
    if (position != nullptr && !ReadNumbers(*position, &t.localPosition.x, 3)) {
      return Fail(at / "position", "expected 3 numbers");
    }
    if (const json* value = JsonMember(node, "rotation")) {
      float q[4];
      if (!ReadNumbers(*value, q, 4)) return Fail(at / "rotation", "expected 4 numbers (x, y, z, w)");
      t.localRotation = glm::quat(q[3], q[0], q[1], q[2]);
    }
    const json* scale = JsonMember(node, "scale");
    if (scale != nullptr && !ReadNumbers(*scale, &t.localScale.x, 3)) {
      return Fail(at / "scale", "expected 3 numbers");
    }
  }

  void ReadComponent(const json& node, GameObject& object, int self, const Where& at) {
    const json* typeValue = JsonMember(node, "type");
    if (typeValue == nullptr || !typeValue->is_string()) {
      return Fail(at, "expected an object with a string \"type\"");
    }
    const std::string& type = typeValue->get_ref<const std::string&>();
    const ComponentRegistry::Entry* entry = ComponentRegistry::Find(type);
    std::unique_ptr<Component> made = entry != nullptr ? entry->create() : nullptr;
    if (!made) return Fail(at / "type", "unknown component type \"" + type + "\"");
    Component& c = m_world.AddComponent(object, std::move(made));
    PlanComponent* planned = nullptr;
    if (m_plan != nullptr) {
      planned = &m_plan->objects[self].components.emplace_back();
      planned->create = entry->create;
    }
    if (const json* enabled = JsonMember(node, "enabled")) {
      if (!enabled->is_boolean()) return Fail(at / "enabled", ExpectError("a boolean", *enabled));
      m_world.SetEnabled(c, enabled->get<bool>());
      if (planned != nullptr) planned->enabled = enabled->get<bool>() ? 1 : 0;
    }
    const json* fieldsValue = JsonMember(node, "fields");
    if (fieldsValue == nullptr) return;
    const json& fields = *fieldsValue;
    if (!fields.is_object()) return Fail(at / "fields", ExpectError("an object", fields));
    FieldCollector collector;
    c.VisitFields(collector);
    const Where fieldsAt = at / "fields";
    for (auto it = fields.begin(); it != fields.end() && m_error.empty(); ++it) {
      const FieldRef* field = nullptr;
      std::size_t index = 0;
      for (std::size_t i = 0; i < collector.fields.size(); ++i) {
        if (collector.fields[i].name == it.key()) {
          field = &collector.fields[i].field;
          index = i;
        }
      }
      const Where where = fieldsAt / it.key();
      if (field == nullptr) return Fail(where, "no field \"" + it.key() + "\" in " + type);
      PlanValue* value = nullptr;
      if (planned != nullptr) {
        PlanField& f = planned->fields.emplace_back();
        f.index = index;
        planned->lastField = std::max(planned->lastField, index);
        value = &f.value;
      }
      ReadValue(*field, it.value(), where, value);
    }
  }

  void ReadValue(const FieldRef& field, const json& value, const Where& where, PlanValue* planned) {
    if (planned != nullptr) {
      planned->kind = field.kind;
      planned->node = &value;
    }
    if (field.kind == FieldKind::Ref) return ReadRef(field, value, where, planned);
    if (field.kind == FieldKind::List) {
      if (!value.is_array()) return Fail(where, ExpectError("an array", value));
      field.list->resize(field.ptr, value.size());
      if (planned != nullptr) planned->items.resize(value.size());
      for (std::size_t i = 0; i < value.size() && m_error.empty(); ++i) {
        ReadValue(field.list->element(field.ptr, i), value[i], where / i,
                  planned != nullptr ? &planned->items[i] : nullptr);
      }
      return;
    }
    if (field.kind == FieldKind::Struct) {
      if (!value.is_object()) return Fail(where, ExpectError("an object", value));
      FieldCollector nested;
      field.visitStruct(field.ptr, nested);
      for (auto it = value.begin(); it != value.end() && m_error.empty(); ++it) {
        const FieldRef* sub = nullptr;
        std::size_t index = 0;
        for (std::size_t i = 0; i < nested.fields.size(); ++i) {
          if (nested.fields[i].name == it.key()) {
            sub = &nested.fields[i].field;
            index = i;
          }
        }
        if (sub == nullptr) return Fail(where / it.key(), "no such field");
        PlanValue* next = nullptr;
        if (planned != nullptr) {
          PlanField& f = planned->fields.emplace_back();
          f.index = index;
          next = &f.value;
        }
        ReadValue(*sub, it.value(), where / it.key(), next);
      }
      return;
    }
    const std::string error = ReadField(field, value);
    if (!error.empty()) return Fail(where, error);
    if (planned != nullptr) KeepPlain(field, *planned);
  }

  void ReadRef(const FieldRef& field, const json& value, const Where& where, PlanValue* planned) {
    if (value.is_null()) {
      static_cast<RefBase*>(field.ptr)->Reset();
      return;
    }
    if (value.is_object() && value.contains(kAssetKey)) {
      const json& address = value[kAssetKey];
      if (!address.is_string()) return Fail(where / "asset", ExpectError("a string", address));
      if (planned != nullptr) planned->asset = true;
      const std::string bad = SetAssetRef(field, address.get_ref<const std::string&>(), m_assets);
      if (!bad.empty()) Fail(where, bad);
      return;
    }
    if (!value.is_object() || !value.contains("ref") || !value["ref"].is_string()) {
      return Fail(where, "expected null, {\"ref\": \"path\"} or {\"asset\": \"address\"}");
    }
    PendingRef ref{field, value["ref"], {}, &value};
    if (const json* component = JsonMember(value, "component")) {
      if (!component->is_string()) return Fail(where / "component", ExpectError("a string", *component));
      ref.component = component->get<std::string>();
    }
    if (planned != nullptr) {
      planned->ref = static_cast<int>(m_plan->refs.size());
      m_plan->refs.push_back(PlanRef{-1, ref.path, ref.component, nullptr, &value});
    }
    m_refs.push_back(std::move(ref));
  }

  GameObject* FindPath(const std::string& path) const {
    std::size_t start = 0;
    GameObject* current = nullptr;
    while (start <= path.size()) {
      const std::size_t slash = path.find('/', start);
      const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
      GameObject* next = nullptr;
      if (current == nullptr) {
        for (GameObject* root : m_roots) {
          if (root->Name() == part) {
            next = root;
            break;
          }
        }
      } else {
        next = current->FindChild(part);
      }
      if (next == nullptr) return nullptr;
      current = next;
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
    return current;
  }

  void ResolveRefs() {
    for (std::size_t i = 0; i < m_refs.size(); ++i) {
      const PendingRef& ref = m_refs[i];
      GameObject* target = FindPath(ref.path);
      if (target == nullptr) {
        return Fail(PathTo(*m_doc, *ref.node), "reference \"" + ref.path + "\" does not resolve");
      }
      const std::type_info* chosen = nullptr;
      const std::string bad = SetPathRef(ref.field, *target, ref.path, ref.component, nullptr, &chosen);
      if (!bad.empty()) return Fail(PathTo(*m_doc, *ref.node), bad);
      if (m_plan != nullptr) {
        m_plan->refs[i].target = m_planned.at(target);
        m_plan->refs[i].componentType = chosen;
      }
    }
  }

  World& m_world;
  const json* m_doc = nullptr;
  std::string m_file;
  const TreeAssets* m_assets;
  ObjectTreePlan* m_plan;
  std::unordered_map<const GameObject*, int> m_planned;  // object -> its place in the plan
  std::string m_error;
  std::vector<GameObject*> m_roots;
  std::vector<PendingRef> m_refs;
};

// The lists a build from a plan fills, kept between builds so a build makes
// none of them anew. A build's hooks may build another tree inside it, so
// each build in progress takes a room of its own.
struct BuildRoom {
  struct Pending {
    FieldRef field;
    int ref;
  };
  std::vector<GameObject*> made;
  std::vector<Pending> pending;
  FieldList fields;
  // One field list a struct nesting level (a deque: a level added below
  // keeps the ones above, which are being walked, in place).
  std::deque<FieldList> nested;
};

class BuildRoomLease {
 public:
  BuildRoomLease() {
    if (s_inUse == s_rooms.size()) s_rooms.push_back(std::make_unique<BuildRoom>());
    m_room = s_rooms[s_inUse++].get();
    m_room->made.clear();
    m_room->pending.clear();
  }
  ~BuildRoomLease() { --s_inUse; }
  BuildRoomLease(const BuildRoomLease&) = delete;
  BuildRoomLease& operator=(const BuildRoomLease&) = delete;
  BuildRoom& operator*() const { return *m_room; }

 private:
  static inline std::vector<std::unique_ptr<BuildRoom>> s_rooms;
  static inline std::size_t s_inUse = 0;
  BuildRoom* m_room;
};

// Builds a document's objects from the plan its reader left: the same
// objects, values and references as a reading makes, in the same order.
// What depends on the build (the assets loaded with it, the components a
// reference finds) is checked as the reader checks it, with its error.
class TreeBuilder {
 public:
  TreeBuilder(World& world, const json& doc, const std::string& fileName, const TreeAssets* assets,
              const ObjectTreePlan& plan)
      : m_world(world), m_doc(doc), m_file(fileName), m_assets(assets), m_plan(plan), m_room(*m_lease) {}

  ObjectTreeResult Build(SceneHandle scene) {
    m_world.SetSceneActive(kStagingScene, false);
    std::vector<GameObject*>& made = m_room.made;
    made.reserve(m_plan.objects.size());
    for (const PlanObject& o : m_plan.objects) {
      GameObject* parent = o.parent >= 0 ? made[static_cast<std::size_t>(o.parent)] : nullptr;
      GameObject& object =
          parent ? m_world.CreateInactiveObject(o.name, parent) : m_world.CreateRoot(o.name, kStagingScene, false);
      if (parent == nullptr) m_roots.push_back(&object);
      made.push_back(&object);
      // The plan knows how many children and components the object gets.
      m_world.Reserve(object, o.children, o.components.size());
      m_world.SetActive(object, o.active);
      if (o.tag != nullptr) object.SetTag(*o.tag);
      if (o.hasLayer) object.SetLayer(o.layer);
      Transform& t = object.GetTransform();
      t.localPosition = o.position;
      t.localRotation = o.rotation;
      t.localScale = o.scale;
      for (const PlanComponent& planned : o.components) {
        Component& c = m_world.AddComponent(object, planned.create());
        if (planned.enabled >= 0) m_world.SetEnabled(c, planned.enabled != 0);
        if (planned.fields.empty()) continue;
        SetFields(c, planned);
        if (!m_error.empty()) break;
      }
      if (!m_error.empty()) break;
    }
    if (m_error.empty()) ResolveRefs();
    return Finish(m_world, std::move(m_roots), m_file, m_error, scene);
  }

 private:
  void Fail(const std::string& where, const std::string& what) {
    if (m_error.empty()) m_error = where + ": " + what;
  }

  // A type whose fields' places a template copy has learned is set through
  // them, without a walk of its field list; any other is walked up to the
  // last field its file sets.
  void SetFields(Component& c, const PlanComponent& planned) {
    if (const std::vector<FieldPlace>* places = FieldPlacesOf(typeid(c));
        places != nullptr && planned.lastField < places->size()) {
      for (const PlanField& f : planned.fields) Apply(PlacedIn((*places)[f.index], c), f.value, 0);
      return;
    }
    FieldList& fields = m_room.fields;
    fields.Begin(planned.lastField);
    c.VisitFields(fields);
    for (const PlanField& f : planned.fields) {
      if (f.index >= fields.seen) {
        Fail(PathTo(m_doc, *f.value.node), "the type's fields changed");
        return;
      }
      Apply(fields.refs[f.index], f.value, 0);
    }
  }

  // `depth` is the struct nesting of the field, which picks the kept field
  // list its struct value (if it is one) reads its fields into.
  void Apply(const FieldRef& field, const PlanValue& value, std::size_t depth) {
    switch (value.kind) {
      case FieldKind::Ref:
        if (value.asset) {
          const std::string bad =
              SetAssetRef(field, (*value.node)[kAssetKey].get_ref<const std::string&>(), m_assets);
          if (!bad.empty()) Fail(PathTo(m_doc, *value.node), bad);
        } else if (value.ref >= 0) {
          m_room.pending.push_back(BuildRoom::Pending{field, value.ref});
        } else {
          static_cast<RefBase*>(field.ptr)->Reset();
        }
        return;
      case FieldKind::List:
        field.list->resize(field.ptr, value.items.size());
        // The elements are set one after another, so they share a level.
        for (std::size_t i = 0; i < value.items.size() && m_error.empty(); ++i) {
          Apply(field.list->element(field.ptr, i), value.items[i], depth);
        }
        return;
      case FieldKind::Struct: {
        std::deque<FieldList>& levels = m_room.nested;
        while (levels.size() <= depth) levels.emplace_back();
        FieldList& nested = levels[depth];
        nested.Begin();
        field.visitStruct(field.ptr, nested);
        for (const PlanField& f : value.fields) {
          if (f.index >= nested.refs.size() || !m_error.empty()) break;
          Apply(nested.refs[f.index], f.value, depth + 1);
        }
        return;
      }
      default:
        if (value.kept) {
          SetPlain(field, value);
          return;
        }
        if (std::string bad = ReadField(field, *value.node); !bad.empty()) Fail(PathTo(m_doc, *value.node), bad);
        return;
    }
  }

  void ResolveRefs() {
    for (const BuildRoom::Pending& p : m_room.pending) {
      const PlanRef& ref = m_plan.refs[static_cast<std::size_t>(p.ref)];
      const std::string bad = SetPathRef(p.field, *m_room.made[static_cast<std::size_t>(ref.target)], ref.path,
                                         ref.component, ref.componentType);
      if (!bad.empty()) return Fail(PathTo(m_doc, *ref.node), bad);
    }
  }

  World& m_world;
  const json& m_doc;
  const std::string& m_file;
  const TreeAssets* m_assets;
  const ObjectTreePlan& m_plan;
  BuildRoomLease m_lease;
  BuildRoom& m_room;
  std::string m_error;
  std::vector<GameObject*> m_roots;
};

json DumpValue(const FieldRef& f) {
  switch (f.kind) {
    case FieldKind::Bool: return *static_cast<const bool*>(f.ptr);
    case FieldKind::Int:
    case FieldKind::Enum: return f.GetInt();
    case FieldKind::Float: return f.GetFloat();
    case FieldKind::String: return *static_cast<const std::string*>(f.ptr);
    case FieldKind::Vec2: { auto v = *static_cast<const glm::vec2*>(f.ptr); return json::array({v.x, v.y}); }
    case FieldKind::Vec3: { auto v = *static_cast<const glm::vec3*>(f.ptr); return json::array({v.x, v.y, v.z}); }
    case FieldKind::Vec4: { auto v = *static_cast<const glm::vec4*>(f.ptr); return json::array({v.x, v.y, v.z, v.w}); }
    case FieldKind::Quat: { auto q = *static_cast<const glm::quat*>(f.ptr); return json::array({q.x, q.y, q.z, q.w}); }
    case FieldKind::Ref: {
      const Object* o = static_cast<const RefBase*>(f.ptr)->GetObject();
      return o ? json{{"ref", o->Name()}} : json(nullptr);
    }
    case FieldKind::List: {
      json out = json::array();
      for (std::size_t i = 0; i < f.list->size(f.ptr); ++i) out.push_back(DumpValue(f.list->element(f.ptr, i)));
      return out;
    }
    case FieldKind::Struct: {
      FieldCollector nested;
      f.visitStruct(f.ptr, nested);
      json out = json::object();
      for (const NamedField& n : nested.fields) out[std::string(n.name)] = DumpValue(n.field);
      return out;
    }
  }
  return nullptr;
}

}  // namespace

std::string ReadField(const FieldRef& f, const json& value) {
  switch (f.kind) {
    case FieldKind::Bool:
      if (!value.is_boolean()) return ExpectError("a boolean", value);
      *static_cast<bool*>(f.ptr) = value.get<bool>();
      return {};
    case FieldKind::Int:
    case FieldKind::Enum: {
      if (!value.is_number_integer()) return ExpectError("an integer", value);
      if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::numeric_limits<std::int64_t>::max()) {
        return "integer out of range";
      }
      const std::int64_t v = value.get<std::int64_t>();
      if (!FitsInt(v, f)) return "integer " + std::to_string(v) + " out of range";
      f.SetInt(v);
      return {};
    }
    case FieldKind::Float: {
      float v = 0.0f;
      if (std::string bad = JsonFloat(value, v); !bad.empty()) return bad;
      f.SetFloat(v);
      return {};
    }
    case FieldKind::String:
      if (!value.is_string()) return ExpectError("a string", value);
      *static_cast<std::string*>(f.ptr) = value.get_ref<const std::string&>();
      return {};
    case FieldKind::Vec2:
      return ReadNumbers(value, &static_cast<glm::vec2*>(f.ptr)->x, 2) ? std::string{} : "expected 2 numbers";
    case FieldKind::Vec3:
      return ReadNumbers(value, &static_cast<glm::vec3*>(f.ptr)->x, 3) ? std::string{} : "expected 3 numbers";
    case FieldKind::Vec4:
      return ReadNumbers(value, &static_cast<glm::vec4*>(f.ptr)->x, 4) ? std::string{} : "expected 4 numbers";
    case FieldKind::Quat: {
      float q[4];
      if (!ReadNumbers(value, q, 4)) return "expected 4 numbers (x, y, z, w)";
      *static_cast<glm::quat*>(f.ptr) = glm::quat(q[3], q[0], q[1], q[2]);
      return {};
    }
    case FieldKind::Ref:
    case FieldKind::List:
    case FieldKind::Struct:
      return "not a plain field";
  }
  return "unknown field kind";
}

json DumpFields(Component& component) {
  FieldCollector collector;
  component.VisitFields(collector);
  json out = json::object();
  for (const NamedField& f : collector.fields) out[std::string(f.name)] = DumpValue(f.field);
  return out;
}

ObjectTreeResult LoadObjectTree(World& world, const json& doc, const std::string& fileName, SceneHandle scene,
                                const TreeAssets* assets) {
  return TreeReader(world, fileName, assets).Read(doc, scene);
}

ObjectTreeResult LoadObjectTree(World& world, const ObjectTreeDocument& tree, const std::string& fileName,
                                SceneHandle scene, const TreeAssets* assets) {
  // A plan names component makers and field places, which hold while no
  // type registered under one of its names has changed.
  if (tree.plan && tree.planTypes == ComponentTypesGeneration()) {
    return TreeBuilder(world, tree.doc, fileName, assets, *tree.plan).Build(scene);
  }
  auto plan = std::make_shared<ObjectTreePlan>();
  ObjectTreeResult result = TreeReader(world, fileName, assets, plan.get()).Read(tree.doc, scene);
  if (result.ok) {
    tree.plan = std::move(plan);
    tree.planTypes = ComponentTypesGeneration();
  }
  return result;
}

void CollectAssetAddresses(const json& doc, std::vector<std::string>& out, int depth) {
  if (depth > kMaxJsonDepth) return;
  if (doc.is_object()) {
    if (doc.size() == 1 && doc.contains(kAssetKey) && doc[kAssetKey].is_string()) {
      const std::string& address = doc[kAssetKey].get_ref<const std::string&>();
      if (std::find(out.begin(), out.end(), address) == out.end()) out.push_back(address);
      return;
    }
    for (const auto& item : doc.items()) CollectAssetAddresses(item.value(), out, depth + 1);
  } else if (doc.is_array()) {
    for (const json& item : doc) CollectAssetAddresses(item, out, depth + 1);
  }
}

std::string ParseObjectTreeDocument(std::string_view text, ObjectTreeDocument& out) {
  if (std::string bad = ParseJson(text, out.doc); !bad.empty()) return bad;
  CollectAssetAddresses(out.doc, out.assets);
  return {};
}

std::shared_ptr<const ObjectTreeDocument> ReadObjectTreeDocument(const std::filesystem::path& file,
                                                                 std::string* error) {
  return ContentCache::Get<ObjectTreeDocument>(file, ParseObjectTreeDocument, error);
}

ObjectTreeResult LoadObjectTree(World& world, const std::filesystem::path& file, SceneHandle scene) {
  std::string why;
  const std::shared_ptr<const ObjectTreeDocument> tree = ReadObjectTreeDocument(file, &why);
  if (!tree) {
    ObjectTreeResult r;
    r.error = file.string() + ": " + why;
    return r;
  }
  return LoadObjectTree(world, *tree, file.string(), scene);
}

}  // namespace platform
