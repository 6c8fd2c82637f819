#pragma once
// An event list bound in a scene: each call names a component of the scene
// and one of the operations a cut scene may ask of it (advance a timeline,
// play a cut scene, the tutorial steps' scripted actions). The operations
// are a fixed table registered by the types that offer them, so a scene
// file can only reach what is meant to be reached from a timeline; a call
// naming anything else is logged once, when it is raised, and skipped.
#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/object/object.h"
#include "platform/object/reflection.h"
#include "platform/object/ref.h"

struct SceneCall {
  platform::Ref<platform::Component> m_target;
  std::string m_method;
  FIELDS(m_target, m_method)
};

class SceneEventList {
 public:
  std::vector<SceneCall> m_calls;
  FIELDS(m_calls)

  bool IsBound() const { return !m_calls.empty(); }
  // Calls every bound operation in order; a call whose target has gone or
  // whose operation is unknown logs one line and is skipped.
  void Invoke() const;
  // Binds an operation in code (tests, steps made at run time).
  void Add(platform::Component& target, std::string method);

  // Offers `method` on components of type T.
  template <class T>
  static void RegisterMethod(const std::string& method, std::function<void(T&)> call) {
    registerMethod(typeid(T), method, [call = std::move(call)](platform::Component& c) {
      if (auto* t = dynamic_cast<T*>(&c)) call(*t);
    }, [](const platform::Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
  }

 private:
  static void registerMethod(std::type_index type, const std::string& method,
                             std::function<void(platform::Component&)> call,
                             bool (*accepts)(const platform::Component&));
};

// The operations of the cut-scene types (the pauser's next action, a
// trigger's play).
void RegisterSceneEventMethods();
