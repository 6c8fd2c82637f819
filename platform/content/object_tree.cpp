#include "platform/content/object_tree.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "platform/content/content_cache.h"
#include "platform/core/json_read.h"
#include "platform/object/component_registry.h"
#include "platform/storage/storage.h"

namespace platform {
namespace {

using nlohmann::json;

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

struct PendingRef {
  FieldRef field;
  std::string path;       // object path from the file root
  std::string component;  // type name, empty for any accepted
  const json* node;       // its place in the file, found again for an error
};

class TreeReader {
 public:
  TreeReader(World& world, std::string fileName, const TreeAssets* assets)
      : m_world(world), m_file(std::move(fileName)), m_assets(assets) {}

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
      ReadObject(objects[i], nullptr, Where{} / "objects" / i, 1);
    }
    if (m_error.empty()) ResolveRefs();
    if (!m_error.empty()) {
      for (GameObject* root : m_roots) m_world.DestroyImmediate(*root);
      result.error = m_file + ": " + m_error;
      return result;
    }
    for (GameObject* root : m_roots) m_world.MoveToScene(*root, scene);
    result.ok = true;
    result.roots = m_roots;
    return result;
  }

 private:
  void Fail(const Where& where, const std::string& what) {
    if (m_error.empty()) m_error = where.Text() + ": " + what;
  }
  void Fail(const std::string& where, const std::string& what) {
    if (m_error.empty()) m_error = where + ": " + what;
  }

  void ReadObject(const json& node, GameObject* parent, const Where& at, int depth) {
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
    if (const json* value = JsonMember(node, "tag")) {
      if (!value->is_string()) return Fail(at / "tag", ExpectError("a string", *value));
      object.SetTag(value->get_ref<const std::string&>());
    }
    if (const json* value = JsonMember(node, "layer")) {
      int layer = 0;
      if (std::string bad = JsonInt(*value, layer); !bad.empty()) return Fail(at / "layer", bad);
      object.SetLayer(layer);
    }
    if (const json* value = JsonMember(node, "transform")) ReadTransform(*value, object, at / "transform");
    if (const json* comps = JsonMember(node, "components")) {
      if (!comps->is_array()) return Fail(at / "components", ExpectError("an array", *comps));
      for (std::size_t i = 0; i < comps->size() && m_error.empty(); ++i) {
        ReadComponent((*comps)[i], object, at / "components" / i);
      }
    }
    if (const json* kids = JsonMember(node, "children")) {
      if (!kids->is_array()) return Fail(at / "children", ExpectError("an array", *kids));
      for (std::size_t i = 0; i < kids->size() && m_error.empty(); ++i) {
        ReadObject((*kids)[i], &object, at / "children" / i, depth + 1);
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

  void ReadComponent(const json& node, GameObject& object, const Where& at) {
    const json* typeValue = JsonMember(node, "type");
    if (typeValue == nullptr || !typeValue->is_string()) {
      return Fail(at, "expected an object with a string \"type\"");
    }
    const std::string& type = typeValue->get_ref<const std::string&>();
    std::unique_ptr<Component> made = ComponentRegistry::Create(type);
    if (!made) return Fail(at / "type", "unknown component type \"" + type + "\"");
    Component& c = m_world.AddComponent(object, std::move(made));
    if (const json* enabled = JsonMember(node, "enabled")) {
      if (!enabled->is_boolean()) return Fail(at / "enabled", ExpectError("a boolean", *enabled));
      m_world.SetEnabled(c, enabled->get<bool>());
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
      for (const NamedField& f : collector.fields) {
        if (f.name == it.key()) field = &f.field;
      }
      const Where where = fieldsAt / it.key();
      if (field == nullptr) return Fail(where, "no field \"" + it.key() + "\" in " + type);
      ReadValue(*field, it.value(), where);
    }
  }

  void ReadValue(const FieldRef& field, const json& value, const Where& where) {
    if (field.kind == FieldKind::Ref) return ReadRef(field, value, where);
    if (field.kind == FieldKind::List) {
      if (!value.is_array()) return Fail(where, ExpectError("an array", value));
      field.list->resize(field.ptr, value.size());
      for (std::size_t i = 0; i < value.size() && m_error.empty(); ++i) {
        ReadValue(field.list->element(field.ptr, i), value[i], where / i);
      }
      return;
    }
    if (field.kind == FieldKind::Struct) {
      if (!value.is_object()) return Fail(where, ExpectError("an object", value));
      FieldCollector nested;
      field.visitStruct(field.ptr, nested);
      for (auto it = value.begin(); it != value.end() && m_error.empty(); ++it) {
        const FieldRef* sub = nullptr;
        for (const NamedField& f : nested.fields) {
          if (f.name == it.key()) sub = &f.field;
        }
        if (sub == nullptr) return Fail(where / it.key(), "no such field");
        ReadValue(*sub, it.value(), where / it.key());
      }
      return;
    }
    const std::string error = ReadField(field, value);
    if (!error.empty()) Fail(where, error);
  }

  void ReadRef(const FieldRef& field, const json& value, const Where& where) {
    if (value.is_null()) {
      static_cast<RefBase*>(field.ptr)->Reset();
      return;
    }
    if (value.is_object() && value.contains(kAssetKey)) return ReadAssetRef(field, value[kAssetKey], where);
    if (!value.is_object() || !value.contains("ref") || !value["ref"].is_string()) {
      return Fail(where, "expected null, {\"ref\": \"path\"} or {\"asset\": \"address\"}");
    }
    PendingRef ref{field, value["ref"], {}, &value};
    if (const json* component = JsonMember(value, "component")) {
      if (!component->is_string()) return Fail(where / "component", ExpectError("a string", *component));
      ref.component = component->get<std::string>();
    }
    m_refs.push_back(std::move(ref));
  }

  // An asset the file's loader read with it, by catalogue address.
  void ReadAssetRef(const FieldRef& field, const json& address, const Where& where) {
    if (!address.is_string()) return Fail(where / "asset", ExpectError("a string", address));
    const auto it = m_assets != nullptr ? m_assets->find(address.get<std::string>()) : TreeAssets::const_iterator{};
    if (m_assets == nullptr || it == m_assets->end()) {
      return Fail(where, "asset \"" + address.get<std::string>() + "\" was not loaded with the file");
    }
    if (!field.refAccepts(ResolveObject(it->second))) {
      return Fail(where, "asset \"" + address.get<std::string>() + "\" is no " + TypeName(*field.refType));
    }
    static_cast<RefBase*>(field.ptr)->SetId(it->second);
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
    for (const PendingRef& ref : m_refs) {
      GameObject* target = FindPath(ref.path);
      if (target == nullptr) return Fail(PathTo(*ref.node), "reference \"" + ref.path + "\" does not resolve");
      const Object* chosen = nullptr;
      if (ref.component.empty() && ref.field.refAccepts(target)) {
        chosen = target;
      } else {
        for (Component* c : target->Components()) {
          if (!ref.component.empty() && TypeName(typeid(*c)) != ref.component) continue;
          if (ref.field.refAccepts(c)) {
            chosen = c;
            break;
          }
        }
      }
      if (chosen == nullptr) {
        return Fail(PathTo(*ref.node), "reference \"" + ref.path + "\" has no " +
                                   (ref.component.empty() ? TypeName(*ref.field.refType) : ref.component));
      }
      static_cast<RefBase*>(ref.field.ptr)->SetId(chosen->Id());
    }
  }

  // The JSON path of a value of the file being read (only errors ask).
  std::string PathTo(const json& target) const {
    std::string path;
    return Find(*m_doc, target, path, 0) ? path : std::string("/");
  }
  static bool Find(const json& at, const json& target, std::string& path, int depth) {
    if (&at == &target) return true;
    if (depth > kMaxJsonDepth) return false;
    const std::size_t mark = path.size();
    if (at.is_object()) {
      for (auto it = at.begin(); it != at.end(); ++it) {
        path += "/" + it.key();
        if (Find(it.value(), target, path, depth + 1)) return true;
        path.resize(mark);
      }
    } else if (at.is_array()) {
      for (std::size_t i = 0; i < at.size(); ++i) {
        path += "/" + std::to_string(i);
        if (Find(at[i], target, path, depth + 1)) return true;
        path.resize(mark);
      }
    }
    return false;
  }

  World& m_world;
  const json* m_doc = nullptr;
  std::string m_file;
  const TreeAssets* m_assets;
  std::string m_error;
  std::vector<GameObject*> m_roots;
  std::vector<PendingRef> m_refs;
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
      *static_cast<std::string*>(f.ptr) = value.get<std::string>();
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
  return LoadObjectTree(world, tree->doc, file.string(), scene);
}

}  // namespace platform
