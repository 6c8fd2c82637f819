#include "framework/app/core/opal_singleton.h"

#include "framework/app/core/opal_component.h"
#include "platform/core/log.h"

// --- OpalSingletonCommon -----------------------------------------------------

void OpalSingletonCommon::_debugLogInit() { m_debugPrefix = OpalDebugPrefix(*this); }

void OpalSingletonCommon::_awakeError(const std::string& verdict) const {
  OpalLog::Error(m_debugPrefix + ".Awake(): " + verdict);
}

std::string OpalSingletonCommon::SceneName() const {
  const platform::SceneManager* scenes = platform::SceneManager::Current();
  const platform::SceneInfo* info = scenes ? scenes->Find(GetGameObject().Scene()) : nullptr;
  return info ? info->name : std::string();
}

bool OpalSingletonCommon::InValidScene() const {
  const platform::SceneManager* scenes = platform::SceneManager::Current();
  return scenes != nullptr && scenes->IsValid(GetGameObject().Scene());
}

// No job bits: setup runs once because the first-frame hook does, and
// enable runs at every enabling.
void OpalSingletonCommon::_procSetup() {
  if (!OpalApp::__Quit) setup();
}

void OpalSingletonCommon::_procEnable() {
  if (!OpalApp::__Quit) enable();
}

void OpalSingletonCommon::_procDisable() {
  if (!OpalApp::__Quit) disable();
}

void OpalSingletonCommon::_procDestroy() {
  onCleanup();
  if (OpalApp::__Quit) {
    onQuit();
  } else {
    onDestroy();
  }
}

void OpalSingletonCommon::_ERR(const std::string& log) const { OpalLog::Error(m_debugPrefix + log); }
void OpalSingletonCommon::_WARN(const std::string& log) const { OpalLog::Warning(m_debugPrefix + log); }
void OpalSingletonCommon::_LOG(const std::string& log) const {
  if (platform::Log::IsOn(platform::LogLevel::Info)) OpalLog::Log(m_debugPrefix + log);
}
void OpalSingletonCommon::_LOG_1(const std::string& log) const {
  if (platform::Log::IsOn(platform::LogLevel::Info)) OpalLog::Log(m_debugPrefix + log);
}

// --- OpalSingletonBase -------------------------------------------------------

void OpalSingletonBase::Suicide() {
  if (!IsDestroyed()) platform::World::Current()->DestroyImmediate(GetGameObject());
}

void OpalSingletonBase::_procInitialize() {
  if (OpalApp::__Quit) return;
  const auto all = GetGameObject().GetComponents<OpalSingletonBase>();
  if (all.size() > 1) {
    _ERR("._procInitialize(): duplicated OpalSingleton!");
    for (const OpalSingletonBase* s : all) _ERR("---- " + platform::TypeName(typeid(*s)) + "!");
  }
  initialize();
}

bool OpalSingletonBase::_admit(const std::string& invalidVerdict, bool duplicate, const std::string& duplicateVerdict) {
  _debugLogInit();
  platform::World& world = *platform::World::Current();
  if (!InValidScene()) {
    _awakeError(invalidVerdict + SceneName() + "!");
    world.DestroyImmediate(GetGameObject());
    return false;
  }
  if (duplicate) {
    _awakeError(duplicateVerdict);
    world.DestroyImmediate(GetGameObject());
    return false;
  }
  return true;
}

void OpalSingletonBase::_keepAcrossLoads(bool toRoot) {
  const platform::Ref<platform::GameObject> object(&GetGameObject());
  platform::World::Current()->RunWhenWalkEnds([object, toRoot] {
    platform::GameObject* o = object.Get();
    platform::World* world = platform::World::Current();
    if (o == nullptr || o->IsDestroyed() || world == nullptr) return;
    if (toRoot && o->Parent() != nullptr) world->SetParent(*o, nullptr, true);
    world->DontDestroyOnLoad(*o);
  });
}

// --- OpalSingletonBehaviourBase ----------------------------------------------

void OpalSingletonBehaviourBase::_procInitialize() {
  if (OpalApp::__Quit) return;
  if (GetGameObject().GetComponent<OpalSingletonBase>() == nullptr) {
    _ERR("._procInitialize(): Need OpalSingleton!");
    return;
  }
  initialize();
}
