/*
 * Keeps one table of named operations and runs a scene's bound calls against it. Types add entries
 * through RegisterMethod, and Invoke looks up each call by its name and by whether the entry
 * accepts the target. Registration must come before Invoke, or the name is logged as unknown.
 */
#include "story/cutscene/scene_event.h"

#include <utility>

#include "platform/core/log.h"
#include "platform/core/type_name.h"
#include "story/cutscene/cut_scene_mgr.h"
#include "story/cutscene/timeline_pauser.h"

namespace {

struct Method {
  std::type_index type;
  std::string name;
  std::function<void(platform::Component&)> call;
  bool (*accepts)(const platform::Component&);
};

// A function-local static is built on first use, so registering works however early it happens.
std::vector<Method>& Methods() {
  static std::vector<Method> methods;
  return methods;
}

const Method* Find(const platform::Component& target, const std::string& name) {
  for (const Method& m : Methods()) {
    // The test is a dynamic cast, so an entry for a base type also serves derived components.
    // Where two entries fit, the one registered first wins.
    if (m.name == name && m.accepts(target)) return &m;
  }
  return nullptr;
}

}  // namespace

void SceneEventList::registerMethod(std::type_index type, const std::string& method,
                                    std::function<void(platform::Component&)> call,
                                    bool (*accepts)(const platform::Component&)) {
  for (Method& m : Methods()) {
    if (m.type == type && m.name == method) {
      // Registering the same type and name again swaps the call in place, so the table holds no
      // duplicates and keeps its order.
      m.call = std::move(call);
      return;
    }
  }
  Methods().push_back(Method{type, method, std::move(call), accepts});
}

void SceneEventList::Add(platform::Component& target, std::string method) {
  m_calls.push_back(SceneCall{platform::Ref<platform::Component>(&target), std::move(method)});
}

void SceneEventList::Invoke() const {
  // A call may destroy later targets or rebind this list: walk a copy.
  const std::vector<SceneCall> calls = m_calls;
  for (const SceneCall& c : calls) {
    // Resolved at its own turn, not up front, so a target destroyed by an earlier call is noticed
    // here.
    platform::Component* target = c.m_target.Get();
    if (target == nullptr || target->IsDestroyed()) {
      platform::Log::Error("[CutScene] a scene event's target has gone; \"" + c.m_method + "\" skipped");
      continue;
    }
    const Method* m = Find(*target, c.m_method);
    if (m == nullptr) {
      platform::Log::Error("[CutScene] no scene operation \"" + c.m_method + "\" on " +
                           platform::TypeName(typeid(*target)));
      continue;
    }
    m->call(*target);
  }
}

void RegisterSceneEventMethods() {
  SceneEventList::RegisterMethod<TimelinePauser>("DoNextButton", [](TimelinePauser& p) { p.DoNextButton(); });
  SceneEventList::RegisterMethod<CutSceneCtrl>("PlayCutScene", [](CutSceneCtrl& c) { c.PlayCutScene(); });
}
