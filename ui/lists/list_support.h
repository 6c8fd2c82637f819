#pragma once
// What every list control shares: the light behaviour's lifecycle wiring,
// piece placement, and flat maps for the handful of pieces on screen.
#include <algorithm>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/app/core/opal_component.h"
#include "platform/object/world.h"
#include "platform/ui/rect_transform.h"
#include "ui/lists/opal_scroll_view.h"

namespace lists_detail {

// An item in a log line.
template <class T>
std::string Describe(const T& value) {
  if constexpr (std::is_arithmetic_v<T>) {
    return std::to_string(value);
  } else if constexpr (std::is_convertible_v<T, std::string>) {
    return std::string(value);
  } else {
    return "item";
  }
}

// Local placement of a piece under the viewport: x, y from the viewport's
// top edge (negative below it).
inline void PlaceLocal(platform::GameObject& object, float x, float y) {
  object.GetTransform().localPosition = {x, y, 0.0f};
  if (auto* rt = object.GetComponent<platform::RectTransform>()) rt->SetAnchoredPosition({x, y});
}

inline glm::vec2 LocalOf(const platform::GameObject& object) {
  if (const auto* rt = object.GetComponent<platform::RectTransform>()) return rt->AnchoredPosition();
  const glm::vec3 p = object.GetTransform().localPosition;
  return {p.x, p.y};
}

// Parents a piece under the viewport keeping its local placement, and shows it.
inline void ShowUnder(platform::GameObject& piece, platform::GameObject& viewport) {
  if (piece.Parent() != &viewport) platform::World::Current()->SetParent(piece, &viewport, false);
  if (!piece.ActiveSelf()) platform::World::Current()->SetActive(piece, true);
}

// A map for the few entries a list keeps on screen: a linear search over
// a reserved vector beats hashing at this size and never allocates once
// warm.
template <class K, class V>
class FlatMap {
 public:
  V* Find(const K& key) {
    for (auto& e : m_entries) {
      if (e.first == key) return &e.second;
    }
    return nullptr;
  }
  void Put(const K& key, V value) {
    if (V* v = Find(key)) {
      *v = std::move(value);
      return;
    }
    m_entries.emplace_back(key, std::move(value));
  }
  bool Erase(const K& key) {
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
      if (!(m_entries[i].first == key)) continue;
      if (i + 1 != m_entries.size()) m_entries[i] = std::move(m_entries.back());
      m_entries.pop_back();
      return true;
    }
    return false;
  }
  void Clear() { m_entries.clear(); }
  void Reserve(std::size_t n) { m_entries.reserve(n); }
  bool Empty() const { return m_entries.empty(); }
  std::size_t Size() const { return m_entries.size(); }
  std::vector<std::pair<K, V>>& Entries() { return m_entries; }

 private:
  std::vector<std::pair<K, V>> m_entries;
};

}  // namespace lists_detail

// The engine's hooks taken over for the light behaviour base: initialise on
// wake, setup and then enable on the first frame, enable and disable passes
// whenever enabled and disabled.
class OpalListBehaviour : public OpalBehaviourBase {
 public:
  OpalListBehaviour() { m_jobFlags = INIT | SETUP; }
  void Awake() override { runInitialize(); }
  void Start() override {
    _procSetup([this] { beforSetup(); });
    if (!IsDestroyed() && IsEnabled() && GetGameObject().ActiveInHierarchy()) runEnable();
  }
  void OnEnable() override { runEnable(); }
  void OnDisable() override {
    _procDisable([this] { beforDisable(); });
  }
  void OnDestroy() override { _procDestroy({}); }

 protected:
  virtual void beforInitialize() {}
  virtual void beforSetup() {}
  virtual void beforEnable() {}
  virtual void beforDisable() {}
  void runInitialize() {
    _procInitialize([this] { beforInitialize(); });
  }
  void runEnable() {
    _procEnable([this] { beforEnable(); });
  }
  const std::string& prefix() const { return m_debugPrefix; }
};
