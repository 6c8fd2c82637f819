/*
 * Holds the pair of managers behind the facade and the calls that start, track and reset them.
 * Prefab handles made here pass through `track`, which on request counts the load in the resource
 * manager until the handle completes. `__Initialize` sets up the resource manager first, then the
 * group manager with the atlas callback; `__Reset` replaces both.
 */
#include "framework/app/resources/opal_res.h"

#include "platform/scene/scene_manager.h"
#include "platform/text/format.h"

// The managers live for the run; `__Reset` makes them anew.
struct OpalRes::Managers {
  std::unique_ptr<COpalResourceManager> resMgr = std::make_unique<COpalResourceManager>();
  // Built from `*resMgr`, so it must stay declared after it: members are constructed in
  // declaration order and destroyed in reverse.
  std::unique_ptr<COpalResGroupManager> groupMgr = std::make_unique<COpalResGroupManager>(*resMgr);
};

OpalRes::Managers& OpalRes::managers() {
  static Managers m;
  return m;
}

IOpalResGroupManager& OpalRes::GMgr() { return *managers().groupMgr; }
IOpalResourceManager& OpalRes::RMgr() { return *managers().resMgr; }
COpalResourceManager& OpalRes::__RMgrCore() { return *managers().resMgr; }

std::shared_ptr<COpalPrefab> OpalRes::GetPrefab(const std::string& addressKey, bool tracking) {
  return track<COpalPrefab>(std::make_shared<COpalPrefabByStr>(addressKey), tracking);
}

std::shared_ptr<COpalPrefab> OpalRes::GetPrefab(platform::AssetReference& ref, bool tracking) {
  return track<COpalPrefab>(std::make_shared<COpalPrefabByRef>(ref), tracking);
}

void OpalRes::__SetAtlasRequested(AtlasRequested onAtlasRequested) { OnAtlasRequested = std::move(onAtlasRequested); }

void OpalRes::__Initialize() {
  OpalLog::Log("[Opal] ########## COpalRes __Initialized");
  managers().resMgr->_Initialize();
  managers().groupMgr->_Initialize(OnAtlasRequested);
}

void OpalRes::__TrackON_() { managers().resMgr->TrackON(); }
void OpalRes::__TrackOFF_() { managers().resMgr->TrackOFF(); }
void OpalRes::__onTrackCompleted() { managers().resMgr->TrackOFF(); }

void OpalRes::trackLoad(IOpalResource& res) {
  // Switched on before `SetCompleted`, so that a completion which fires at once finds its job
  // already counted.
  managers().resMgr->TrackON();
  // Counted in this run's manager: a reset in between drops the call.
  const std::uint64_t run = m__run;
  res.SetCompleted([run] {
    if (m__run == run) __onTrackCompleted();
  });
}

void OpalRes::checkOwner(const platform::GameObject& owner, const std::string& typeName, const std::string& key) {
  const platform::SceneManager* scenes = platform::SceneManager::Current();
  // With no scene manager, every owner is refused.
  if (scenes != nullptr && scenes->IsValid(owner.Scene())) return;
  OpalLog::Error(platform::Format("[Opal] OpalRes.GetExtraPrefabT<{0}>({1},{2}): Invalid owner.", typeName,
                                  owner.Name(), key));
  throw OpalArgumentError("Invalid owner.");
}

void OpalRes::__Reset() {
  Managers& m = managers();
  m.groupMgr->__DisposeAll();
  m.resMgr->__DisposeAll();
  // Must go before the resource manager is replaced, because it was built on a reference to the
  // old one.
  m.groupMgr.reset();
  m.resMgr = std::make_unique<COpalResourceManager>();
  m.groupMgr = std::make_unique<COpalResGroupManager>(*m.resMgr);
  OnAtlasRequested = nullptr;
  ++m__run;
}
