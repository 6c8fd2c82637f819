#include "platform/object/clone.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/object/component_registry.h"

namespace platform {
namespace {

using Remap = std::unordered_map<std::uint32_t, ObjectId>;

void CopyField(const FieldRef& from, const FieldRef& to, const Remap& remap);

void CopyStruct(const FieldRef& from, const FieldRef& to, const Remap& remap) {
  FieldCollector a;
  FieldCollector b;
  from.visitStruct(from.ptr, a);
  to.visitStruct(to.ptr, b);
  for (std::size_t i = 0; i < a.fields.size() && i < b.fields.size(); ++i) {
    CopyField(a.fields[i].field, b.fields[i].field, remap);
  }
}

void CopyField(const FieldRef& from, const FieldRef& to, const Remap& remap) {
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
      const auto it = remap.find(id.index);
      const bool inside = it != remap.end() && ResolveObject(id) != nullptr;
      static_cast<RefBase*>(to.ptr)->SetId(inside ? it->second : id);
      break;
    }
    case FieldKind::List: {
      const std::size_t n = from.list->size(from.ptr);
      to.list->resize(to.ptr, n);
      for (std::size_t i = 0; i < n; ++i) {
        CopyField(from.list->element(from.ptr, i), to.list->element(to.ptr, i), remap);
      }
      break;
    }
    case FieldKind::Struct: CopyStruct(from, to, remap); break;
  }
}

struct Builder {
  World& world;
  Remap remap;
  std::vector<std::pair<Component*, Component*>> components;

  GameObject& Build(const GameObject& source, GameObject* parent, bool active) {
    GameObject& copy = active ? world.CreateObject(source.Name(), parent)
                              : world.CreateInactiveObject(source.Name(), parent);
    remap.emplace(source.Id().index, copy.Id());
    copy.SetTag(source.Tag());
    copy.SetLayer(source.Layer());
    copy.SetHideFlags(source.GetHideFlags());
    copy.GetTransform() = source.GetTransform();
    for (Component* c : source.Components()) {
      if (c->IsDestroyed()) continue;
      const ComponentRegistry::Entry* entry = ComponentRegistry::Find(typeid(*c));
      if (entry == nullptr) {
        Log::Error("[Platform] CloneTree(" + source.Name() + "): component " + TypeName(typeid(*c)) +
                   " is not registered and was not copied");
        continue;
      }
      std::unique_ptr<Component> made = entry->create();
      Component& added = world.AddComponent(copy, std::move(made));
      if (!c->IsEnabled()) world.SetEnabled(added, false);
      remap.emplace(c->Id().index, added.Id());
      components.emplace_back(c, &added);
    }
    for (const GameObject* child : source.Children()) {
      if (child->IsDestroyed()) continue;
      Build(*child, &copy, child->ActiveSelf());
    }
    return copy;
  }
};

}  // namespace

void CopyFields(Component& from, Component& to, const Remap& remap) {
  FieldCollector a;
  FieldCollector b;
  from.VisitFields(a);
  to.VisitFields(b);
  for (std::size_t i = 0; i < a.fields.size() && i < b.fields.size(); ++i) {
    CopyField(a.fields[i].field, b.fields[i].field, remap);
  }
}

GameObject& CloneTree(World& world, const GameObject& source, GameObject* parent) {
  Builder builder{world, {}, {}};
  // The root is built inactive so that no hook runs on a half-built copy.
  GameObject& root = builder.Build(source, parent, false);
  for (auto& [from, to] : builder.components) CopyFields(*from, *to, builder.remap);
  world.SetActive(root, source.ActiveSelf());
  return root;
}

}  // namespace platform
