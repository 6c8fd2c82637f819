#include "framework/app/core/opal_singleton_mgr.h"

#include "framework/foundation/opal_log.h"
#include "platform/core/type_name.h"

namespace {

std::unique_ptr<COpalSingletonMgrCore>& Slot() {
  static std::unique_ptr<COpalSingletonMgrCore> inst;
  return inst;
}

const char* kTypeName = "COpalSingletonMgrCore";

bool SceneIsValid(platform::SceneHandle scene) {
  const platform::SceneManager* scenes = platform::SceneManager::Current();
  return scenes != nullptr && scenes->IsValid(scene);
}

}  // namespace

COpalSingletonMgrCore& COpalSingletonMgrCore::Inst() {
  if (!Slot()) Slot() = std::make_unique<COpalSingletonMgrCore>();
  return *Slot();
}

void COpalSingletonMgrCore::__Reset() { Slot().reset(); }

void COpalSingletonMgrCore::_Initialize() {
  OpalLog::Log("[Opal] ########## OpalSingletonMgr _Initialized");
  if (auto* scenes = platform::SceneManager::Current()) {
    scenes->SceneUnloaded().Add([](const platform::SceneInfo& s) { Inst().onNativeSceneUnloaded(s); });
  }
  m_instTable.emplace();
}

// The scene by name (its handle when it has none) and the singleton as
// "name (Type)".
std::string COpalSingletonMgrCore::Params(platform::SceneHandle scene, const IOpalSingleton* singleton) const {
  const platform::SceneManager* scenes = platform::SceneManager::Current();
  const platform::SceneInfo* info = scenes ? scenes->Find(scene) : nullptr;
  std::string text = info ? info->name : std::to_string(scene);
  text += ",";
  const auto* object = dynamic_cast<const platform::Component*>(singleton);
  if (singleton == nullptr) {
    text += "null";
  } else if (object != nullptr && !object->IsDestroyed()) {
    text += object->GetGameObject().Name() + " (" + platform::TypeName(typeid(*singleton)) + ")";
  } else {
    text += platform::TypeName(typeid(*singleton));
  }
  return text;
}

bool COpalSingletonMgrCore::RegisterSingleton(platform::SceneHandle scene, IOpalSingleton* singleton) {
  if (!m_instTable) return false;
  if (singleton == nullptr || !SceneIsValid(scene)) {
    OpalLog::Error(std::string("[Opal] ") + kTypeName + ".RegisterSingleton(" + Params(scene, singleton) +
                   "): Reject, Invalid param!");
    return false;
  }
  (*m_instTable)[scene].push_back(platform::Ref<IOpalSingleton>(singleton));
  return true;
}

void COpalSingletonMgrCore::UnregisterSingleton(platform::SceneHandle scene, IOpalSingleton* singleton) {
  if (!m_instTable) return;
  const std::string head = std::string("[Opal] ") + kTypeName + ".UnregisterSingleton(" + Params(scene, singleton) + ")";
  if (singleton == nullptr || !SceneIsValid(scene)) {
    OpalLog::Error(head + ": Reject, Invalid param!");
    return;
  }
  const auto it = m_instTable->find(scene);
  if (it == m_instTable->end()) {
    OpalLog::Error(head + ": Reject, Not found Scene!");
    return;
  }
  const platform::Ref<IOpalSingleton> wanted(singleton);
  List& list = it->second;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].Id() != wanted.Id()) continue;
    list.DelAt(static_cast<int>(i));
    return;
  }
  OpalLog::Error(head + ": Reject, Not found singleton!");
}

std::optional<std::size_t> COpalSingletonMgrCore::CountIn(platform::SceneHandle scene) const {
  if (!m_instTable) return std::nullopt;
  const auto it = m_instTable->find(scene);
  if (it == m_instTable->end()) return std::nullopt;
  return it->second.size();
}

void COpalSingletonMgrCore::onNativeSceneUnloaded(const platform::SceneInfo& scene) {
  if (!m_instTable) return;
  const auto it = m_instTable->find(scene.handle);
  if (it == m_instTable->end()) return;
  const std::string line = std::string("[Opal] ") + kTypeName + ": ### Vanish Singletons ---> " + scene.name + " ### ";
  OpalLog::Log(line + "[[");
  // Taken out first: a singleton's destroy steps may reach the manager.
  const List list = std::move(it->second);
  m_instTable->erase(it);
  for (std::size_t i = list.size(); i-- > 0;) {
    if (IOpalSingleton* singleton = list[i].Get()) singleton->Vanish();
  }
  OpalLog::Log(line + "]]");
}
