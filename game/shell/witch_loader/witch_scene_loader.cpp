/*
 * Each call runs one shared CLoader through the hooks of its base loader, with the waiting done in
 * coroutines. Load queues the scenes, onBegin picks whose screen to use, and the atlas routine
 * calls notifyBegin itself once its assets are in. closingSteps refreshes the data and doneSteps
 * runs the open check. Both steps read flags that Load stores, so these are set before startLoad.
 */
#include "game/shell/witch_loader/witch_scene_loader.h"

#include <memory>
#include <optional>

#include "framework/app/resources/opal_res.h"
#include "framework/app/ui/modal/msg_box.h"
#include "framework/foundation/opal_log.h"
#include "game/shell/pomelo_game.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/content/assets.h"

void CWitchSceneLoader::Load(bool useCutScene, bool dirtyData) {
  std::make_shared<CLoader>()->Load(useCutScene, dirtyData, {});
}

void CWitchSceneLoader::Load(platform::Ref<OpalLoadingUICtrl> loadingUI) {
  // Back from a witch-world stage: both scenes, the data brought up to date.
  auto loader = std::make_shared<CLoader>();
  // The cut-scene flag stays false although that scene is loaded too, so doneSteps still runs the
  // open check on this path.
  loader->Load(false, true, loadingUI);
}

void CWitchSceneLoader::CLoader::Load(bool useCutScene, bool dirtyData, platform::Ref<OpalLoadingUICtrl> handedOver) {
  m_useCutScene = useCutScene;
  m_dirtyData = dirtyData;
  m_handedOver = handedOver;
  IOpalSceneJobBuilderPtr job = newJobBuilder();
  job->Additive(kScene);
  if (useCutScene || handedOver) job->Additive(kCutScene);
  startLoad(std::move(job));
}

bool CWitchSceneLoader::CLoader::onBegin() {
  if (m_handedOver) return beginBehind(m_handedOver);
  return CPomeloScreenSceneLoader::onBegin();
}

bool CWitchSceneLoader::CLoader::shownSteps() {
  runCo(co_resourceStep());
  return false;
}

platform::Routine CWitchSceneLoader::CLoader::co_resourceStep() {
  // The shared pointer in the coroutine frame keeps the loader alive across the wait, since the
  // static Load functions drop theirs on return.
  const std::shared_ptr<CPomeloScreenSceneLoader> keep = self();
  OpalRes::GMgr().AdditiveAssetAsyncT<platform::SpriteAtlas>(kResourceSet, kPointIconAtlas);
  platform::WaitUntil loaded{[] { return OpalRes::GMgr().IsDone(); }};
  co_yield std::move(loaded);
  notifyBegin();
}

platform::Routine CWitchSceneLoader::CLoader::co_fetch() {
  const std::shared_ptr<CPomeloScreenSceneLoader> keep = self();
  for (;;) {
    IPomeloProtocol* protocol = PomeloRPC::REQ();
    if (protocol == nullptr) {
      OpalLog::Error("[Pomelo] " + ClassName() + ": no protocol to fetch the witch world's data from.");
      co_return;
    }
    // Shared with the callback so that a late answer still has somewhere to land, and made anew
    // each round so that an earlier refusal is not read as this one's. Still empty after the yield
    // means that no answer came.
    auto answer = std::make_shared<std::optional<PomeloREQError>>();
    const platform::RoutineHandle fetch =
        CPomeloRPCHelper::CallFor(protocol->GetWitchWorldInfo([answer](PomeloREQError e) { *answer = e; }));
    co_yield fetch;
    if (*answer == PomeloREQError::NONE) co_return;
    // An operation that ended without answering has shown its own failure.
    const PomeloREQError error = answer->value_or(PomeloREQError::Unknown);
    auto again = std::make_shared<bool>(false);
    MsgBox::Builder()
        .SetMessage("#ID_MSG_SYSTEM_ERR", LocArgs{LocValue(ToString(error))})
        .SetActions({[again] { *again = true; }})
        .Build();
    platform::WaitUntil pressed{[again] { return *again; }};
    co_yield std::move(pressed);
  }
}

platform::Routine CWitchSceneLoader::CLoader::closingSteps() {
  if (!m_dirtyData) co_return;
  if (!PomeloGame::MyWitchInfo().m_recv) {
    platform::Routine fetch = co_fetch();
    co_yield std::move(fetch);
  }
  // The tables load even when the state had already been received, or when co_fetch gave up for
  // want of a protocol.
  if (!m__initTables) {
    OpalLog::Warning("[Pomelo] " + ClassName() + ": no witch-world table load is installed.");
    co_return;
  }
  platform::Routine tables = m__initTables();
  co_yield std::move(tables);
}

void CWitchSceneLoader::CLoader::doneSteps() {
  // With the cut scene, its own logic opens the world.
  if (m_useCutScene) return;
  if (!m__checkOpen) {
    OpalLog::Warning("[Pomelo] " + ClassName() + ": no witch-world open check is installed.");
    return;
  }
  m__checkOpen();
}
