/*
 * Runs the start-up steps of a scene's automatic components and of those spawned into it.
 * initialize() registers the control with the spawn core and listens for the scene's loaded event;
 * that event starts runBatch(), which moves m_state forward through the initialise and set-up
 * passes. Prepare steps wait for a runner component's Start(). The spawn core enters through
 * _DoAutos() and _DoAuto(), where m_state decides whether newcomers are queued, join the running
 * batch or run at once.
 */
#include "framework/app/spawn/opal_auto_control.h"

#include "framework/app/spawn/opal_auto_core.h"
#include "platform/object/world.h"

namespace {

// Gives null both for an entry whose object is gone and for one that still resolves but is marked
// destroyed.
OpalAutoComponent* Live(const platform::Ref<OpalAutoComponent>& entry) {
  OpalAutoComponent* c = entry.Get();
  return c != nullptr && !c->IsDestroyed() ? c : nullptr;
}

}  // namespace

// --- runners -----------------------------------------------------------------

void OpalAutoControlCore::PrepareInScene::Start() {
  // The owner may have been destroyed since the runner was added. The runner then removes only
  // itself; the control's object stays.
  if (OpalAutoControlCore* owner = m_ownerCtrl.Get()) owner->_procPrepare();
  platform::World::Current()->Destroy(*this);
}

// Entries are resolved one by one just before use, as one prepare step may destroy a later
// component.
void OpalAutoControlCore::PrepareOfAutos::Start() {
  for (std::size_t i = m_autos.size(); i-- > 0;) {
    if (OpalAutoComponent* c = Live(m_autos[i])) c->DoPrepare();
  }
  m_autos.clear();
  platform::World::Current()->Destroy(*this);
}

void OpalAutoControlCore::PrepareOfAuto::Start() {
  if (OpalAutoComponent* c = Live(m_auto)) c->DoPrepare();
  platform::World::Current()->Destroy(*this);
}

// The runner's Start() comes on a later frame, so callers can still hand it its data after this
// returns.
template <class TRunner>
TRunner& OpalAutoControlCore::addRunner() {
  return platform::World::Current()->AddComponent<TRunner>(GetGameObject());
}

// --- the control -------------------------------------------------------------

void OpalAutoControlCore::Tool_SetAutos(OpalAutoList list) {
  m_autos = std::move(list);
  m_hasAutos = true;
}

// Registering before the loaded event lets spawns find this control early; while the state is NONE
// they are queued.
void OpalAutoControlCore::initialize() {
  const platform::SceneManager* scenes = platform::SceneManager::Current();
  const platform::SceneInfo* scene = scenes ? scenes->Find(GetGameObject().Scene()) : nullptr;
  _LOG(": ### READY Autos in scene=[" + (scene ? scene->name : std::string()) +
       "], count=" + std::to_string(m_autos.size()) + " ###");
  m_sceneHashCode = GetGameObject().Scene();
  COpalAutoCore::Inst().RegisterAutoControl(this);
  if (auto* manager = platform::SceneManager::Current()) {
    // The listener holds a Ref instead of this, so an event after the control's destruction does
    // nothing.
    const platform::Ref<OpalAutoControlCore> self(this);
    m_loadedListener = manager->SceneLoaded().Add([self](const platform::SceneInfo& s, platform::LoadSceneMode m) {
      if (OpalAutoControlCore* ctrl = self.Get()) ctrl->onNativeSceneLoaded(s, m);
    });
  }
}

// Once the batch has begun there is nothing to remove: onNativeSceneLoaded() unsubscribes before
// it calls runBatch().
void OpalAutoControlCore::disable() {
  if (m_state == State::NONE) unsubscribe();
}

void OpalAutoControlCore::unsubscribe() {
  // Zero means no listener, so repeated calls do nothing.
  if (m_loadedListener == 0) return;
  if (auto* manager = platform::SceneManager::Current()) manager->SceneLoaded().Remove(m_loadedListener);
  m_loadedListener = 0;
}

void OpalAutoControlCore::onNativeSceneLoaded(const platform::SceneInfo& scene, platform::LoadSceneMode) {
  // The event is raised for other scenes too; only this control's own scene starts the batch.
  if (scene.handle != m_sceneHashCode) return;
  m_sceneHashCode = 0;
  unsubscribe();
  // Kept for _procPrepare(), which runs later without the scene info.
  m_sceneName = scene.name;
  runBatch(scene.name);
}

void OpalAutoControlCore::runBatch(const std::string& sceneName) {
  const std::string in = " Autos in scene[" + sceneName + "]";
  _LOG(": ### BEGIN" + in + " ###");
  if (m_autos.empty()) {
    _LOG(": ### DONE" + in + ": zero ###");
    m_state = State::DONE;
    return;
  }
  _LOG(": ### INITIALIZE" + in + ", count=" + std::to_string(m_autos.size()) + " ###");
  m_state = State::INITIALIZE;
  // Entries appended meanwhile (copies spawned by these steps) are not
  // visited here; the set-up pass takes them.
  for (std::size_t i = m_autos.size(); i-- > 0;) {
    // Indexed afresh on each turn: a step may append to m_autos and reallocate it, which would
    // break iterators.
    OpalAutoComponent* entry = Live(m_autos[i]);
    if (entry == nullptr) {
      // One bad entry must not keep the rest of the scene from starting.
      _ERR(": scene[" + sceneName + "] Invalid Baked[" + std::to_string(i) + "], Please baking.");
      continue;
    }
    // Entries [A, B, C] are pushed as C, B, A, and the prepare pass walks that list backwards too,
    // so prepare runs A, B, C.
    if (entry->HasPrepare()) m_prepareAutos.push_back(entry);
    entry->DoInitialize();
  }
  _LOG(": ### SETUP" + in + ", count=" + std::to_string(m_autos.size()) + " ###");
  // Set before the pass, so copies spawned by set-up steps run their own steps at once instead of
  // growing m_autos.
  m_state = State::SETUP;
  for (std::size_t i = m_autos.size(); i-- > 0;) {
    if (OpalAutoComponent* entry = Live(m_autos[i])) entry->DoSetup();
  }
  if (!m_prepareAutos.empty()) {
    // The state stays SETUP until the runner starts, so copies spawned in between still add their
    // prepare steps to this batch.
    addRunner<PrepareInScene>().SetOwnerCtrl(*this);
    return;
  }
  _LOG(": ### DONE" + in + ", Count=" + std::to_string(m_autos.size()) + " ###");
  m_autos.clear();
  m_hasAutos = false;
  m_state = State::DONE;
}

void OpalAutoControlCore::_procPrepare() {
  const std::string in = " Autos in Scene[" + m_sceneName + "]";
  _LOG(": ### PREPARE" + in + ", count=" + std::to_string(m_prepareAutos.size()) + " ###");
  // From here on newcomers get a runner of their own and leave the list being walked alone.
  m_state = State::PREPARE;
  for (std::size_t i = m_prepareAutos.size(); i-- > 0;) {
    if (OpalAutoComponent* entry = Live(m_prepareAutos[i])) entry->DoPrepare();
  }
  _LOG(": ### PREPARE DONE" + in + " ###");
  m_prepareAutos.clear();
  m_hasPrepareAutos = false;
  m_state = State::DONE;
}

void OpalAutoControlCore::initializeAll(const OpalAutoList& list, OpalAutoList& prepares) {
  for (std::size_t i = list.size(); i-- > 0;) {
    OpalAutoComponent* c = Live(list[i]);
    if (c == nullptr) continue;
    if (c->HasPrepare()) prepares.push_back(c);
    c->DoInitialize();
  }
}

void OpalAutoControlCore::setupAll(const OpalAutoList& list) {
  for (std::size_t i = list.size(); i-- > 0;) {
    if (OpalAutoComponent* c = Live(list[i])) c->DoSetup();
  }
}

// The object is activated after the initialise steps and before set-up, since the first enable
// needs an object active in the hierarchy. A step may destroy the object, hence the Ref.
void OpalAutoControlCore::_DoAutos(platform::GameObject& object, const OpalAutoList& list, bool activated) {
  const platform::Ref<platform::GameObject> target(&object);
  const auto activate = [&] {
    if (platform::GameObject* o = target.Get()) o->SetActive(activated);
  };
  switch (m_state) {
    case State::NONE:
      m_autos.insert(m_autos.end(), list.begin(), list.end());
      activate();
      return;
    case State::INITIALIZE:
      // Set-up is left to the batch: the entries are appended, and the set-up pass, going
      // backwards, reaches them first.
      initializeAll(list, m_prepareAutos);
      activate();
      m_autos.insert(m_autos.end(), list.begin(), list.end());
      return;
    case State::SETUP:
      initializeAll(list, m_prepareAutos);
      activate();
      setupAll(list);
      return;
    case State::PREPARE:
    case State::DONE: {
      // A local list, because m_prepareAutos may be in use by _procPrepare() or already finished
      // with.
      OpalAutoList later;
      initializeAll(list, later);
      activate();
      setupAll(list);
      if (!later.empty()) addRunner<PrepareOfAutos>().SetAutos(std::move(later));
      return;
    }
  }
}

// Each step may destroy the component, so it is looked up again before the
// next one.
void OpalAutoControlCore::_DoAuto(OpalAutoComponent& component) {
  const platform::Ref<OpalAutoComponent> ref(&component);
  const auto step = [&ref](void (OpalAutoComponent::*what)()) {
    if (OpalAutoComponent* c = Live(ref)) (c->*what)();
  };
  switch (m_state) {
    case State::NONE:
      m_autos.push_back(ref);
      return;
    case State::INITIALIZE:
      if (component.HasPrepare()) m_prepareAutos.push_back(ref);
      step(&OpalAutoComponent::DoInitialize);
      m_autos.push_back(ref);
      return;
    case State::SETUP:
      if (component.HasPrepare()) m_prepareAutos.push_back(ref);
      step(&OpalAutoComponent::DoInitialize);
      step(&OpalAutoComponent::DoSetup);
      return;
    case State::PREPARE:
    case State::DONE:
      step(&OpalAutoComponent::DoInitialize);
      step(&OpalAutoComponent::DoSetup);
      // Looked up once more, as set-up may have destroyed the component.
      if (OpalAutoComponent* c = Live(ref); c != nullptr && c->HasPrepare()) addRunner<PrepareOfAuto>().SetAuto(*c);
      return;
  }
}
