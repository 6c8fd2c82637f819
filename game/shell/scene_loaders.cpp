/*
 * Drives a scene change as a chain of answers owed to the scene system. The plain loader answers
 * begin at once and brackets the job with the input lock. The screen loader holds begin back until
 * its spawned screen is shown, runs set-up once the scenes have ended loading, and answers done
 * after the screen has hidden. Its coroutines and callbacks share m_loadingUI, which can turn null
 * during a wait, and m_gaveUp, which makes the remaining steps take the short way out.
 */
#include "game/shell/scene_loaders.h"

#include "framework/app/media/opal_sound_manager.h"
#include "framework/app/resources/opal_res.h"
#include "framework/app/spawn/opal_auto_async.h"
#include "framework/app/ui/atlased_sprite_binder.h"
#include "framework/app/ui/modal/msg_box.h"
#include "framework/app/ui/opal_screen_system.h"
#include "framework/foundation/opal_log.h"
#include "game/shell/timeline_loading_ui.h"
#include "platform/object/world.h"

namespace {

void LockInput() {
  if (OpalScreenSystemCore::__IsExist()) OpalScreenSystemCore::FW()->LockInputArea();
}

void UnlockInput() {
  if (OpalScreenSystemCore::__IsExist()) OpalScreenSystemCore::FW()->UnlockInputArea();
}

platform::WaitUntil ResourcesIdle() {
  return platform::WaitUntil{[] { return OpalRes::RMgr().IsDone(); }};
}

}  // namespace

// ---- plain pattern ----------------------------------------------------------------

bool CPomeloPlainSceneLoader::onBegin() {
  LockInput();
  m_locked = true;
  beginSteps();
  return true;
}

void CPomeloPlainSceneLoader::onDone(bool) {
  // The flag pairs this unlock with the lock taken in onBegin, so a done without a begin releases
  // nothing.
  if (m_locked) UnlockInput();
  m_locked = false;
  doneSteps();
}

// ---- screen pattern -------------------------------------------------------------

std::shared_ptr<CPomeloScreenSceneLoader> CPomeloScreenSceneLoader::self() {
  // shared_from_this needs a loader already owned by a shared_ptr, so this cannot be used from a
  // constructor.
  return std::static_pointer_cast<CPomeloScreenSceneLoader>(shared_from_this());
}

bool CPomeloScreenSceneLoader::onBegin() {
  if (stopsMusic() && OpalSoundManagerCore::IsExist()) OpalSoundManagerCore::DInst()->StopAudio(OpalAudioType::Music);
  LockInput();
  m_locked = true;
  spawnScreen();
  // False leaves begin owed until OnShownLoadingUI answers it.
  return false;
}

bool CPomeloScreenSceneLoader::beginBehind(platform::Ref<OpalLoadingUICtrl> screen) {
  LockInput();
  m_locked = true;
  m_loadingUI = screen;
  // From here the screen's callbacks come to this loader; the weak pointer does not prolong its
  // life.
  if (OpalLoadingUICtrl* ui = m_loadingUI.Get()) ui->SetListener(std::weak_ptr<IOpalLoadingUIListener>(self()));
  return true;
}

void CPomeloScreenSceneLoader::spawnScreen() {
  m_loadingUI = {};
  runCo(co_spawnScreen());
}

platform::Routine CPomeloScreenSceneLoader::co_spawnScreen() {
  // Held in the coroutine frame, this keeps the loader alive across the waits below.
  const std::shared_ptr<CPomeloScreenSceneLoader> loader = self();
  auto spawned = std::make_shared<bool>(false);
  const std::string address = loadingUIAddress();
  IOpalAsyncPtr spawn = OpalAutoAsync::SpawnAsyncT<OpalLoadingUICtrl>(
      address, [loader, spawned](OpalLoadingUICtrl* screen) {
        *spawned = true;
        if (screen == nullptr) return;
        loader->m_loadingUI = platform::Ref<OpalLoadingUICtrl>(screen);
        screen->SetListener(std::weak_ptr<IOpalLoadingUIListener>(loader));
        if (OpalScreenSystemCore::__IsExist()) {
          if (platform::RectTransform* root = OpalScreenSystemCore::FW()->RootCanvas()) {
            screen->AttachTo(root->GetGameObject());
          }
        }
      });
  co_yield spawn;
  // Read only after the wait: spawnScreen cleared the Ref, so it is still null if the spawn
  // brought no screen.
  OpalLoadingUICtrl* screen = m_loadingUI.Get();
  if (screen == nullptr) {
    failStep("the loading screen " + address + " could not be spawned", [loader] { loader->spawnScreen(); });
    co_return;
  }
  if (waitsForScreenReady()) {
    const platform::Ref<OpalLoadingUICtrl> ref = m_loadingUI;
    auto* timeline = dynamic_cast<PomeloTimelineLoadingUICtrl*>(screen);
    if (timeline != nullptr && timeline->IsBroken()) {
      failStep("the loading screen " + address + " lacks its tip panels or timelines", [loader] {
        // The broken screen is removed first, since spawnScreen merely drops the reference to it.
        if (OpalLoadingUICtrl* broken = loader->m_loadingUI.Get()) broken->Vanish();
        loader->spawnScreen();
      });
      co_return;
    }
    // A destroyed screen ends the wait too; otherwise it would go on for a ready report that
    // cannot come.
    platform::WaitUntil ready{[ref] { return ref.Get() == nullptr || ref->IsReady(); }};
    co_yield std::move(ready);
    if (ref.Get() == nullptr) co_return;
  }
  if (waitsForScreenSprites()) {
    const platform::Ref<OpalLoadingUICtrl> ref = m_loadingUI;
    if (auto* sprites = screen->GetGameObject().GetComponent<AtlasedSpriteBinderCollector>()) {
      IOpalAsyncPtr ready = sprites->WaitReadyAsync();
      if (ready) co_yield ready;
    }
    if (ref.Get() == nullptr) co_return;
  }
  m_loadingUI->Show();
}

void CPomeloScreenSceneLoader::OnShownLoadingUI() {
  // After a give-up, giveUp has already answered what was owed, so a late callback must not answer
  // begin again.
  if (HasGivenUp()) return;
  if (shownSteps()) notifyBegin();
}

bool CPomeloScreenSceneLoader::onEnd() {
  if (HasGivenUp()) {
    hideOrFinish();
    return false;
  }
  runCo(co_setup());
  return false;
}

platform::Routine CPomeloScreenSceneLoader::setupSteps() { co_return; }
platform::Routine CPomeloScreenSceneLoader::closingSteps() { co_return; }

// Runs set-up, the resource wait and closing strictly in turn, so loads started by setupSteps are
// waited for before closingSteps begins.
platform::Routine CPomeloScreenSceneLoader::co_setup() {
  const std::shared_ptr<CPomeloScreenSceneLoader> loader = self();
  platform::Routine own = setupSteps();
  co_yield std::move(own);
  platform::WaitUntil idle = ResourcesIdle();
  co_yield std::move(idle);
  platform::Routine closing = closingSteps();
  co_yield std::move(closing);
  hideOrFinish();
}

void CPomeloScreenSceneLoader::hideOrFinish() {
  OpalLoadingUICtrl* screen = m_loadingUI.Get();
  // An active screen finishes the job through OnHiddenLoadingUI. With a missing or inactive one
  // there is nothing to hide, so done is answered below, or the job would stay open.
  if (screen != nullptr && screen->GetGameObject().ActiveSelf()) {
    screen->Hide();
    return;
  }
  if (screen != nullptr) screen->Vanish();
  m_loadingUI = {};
  if (Owes(NotiFlags::DONE)) notifyDone();
}

void CPomeloScreenSceneLoader::OnHiddenLoadingUI() {
  if (OpalLoadingUICtrl* screen = m_loadingUI.Get()) screen->Vanish();
  m_loadingUI = {};
  // The runtime keeps no garbage-collected heap: the full collection the
  // screen loaders ask for here has nothing to do.
  if (Owes(NotiFlags::DONE)) notifyDone();
}

void CPomeloScreenSceneLoader::onDone(bool) {
  if (m_locked) UnlockInput();
  m_locked = false;
  doneSteps();
  // The way back comes last, when input is released and doneSteps has run, because it may start
  // another load.
  if (!HasGivenUp()) return;
  if (const GoBack goBack = wayBack()) goBack();
}

void CPomeloScreenSceneLoader::failStep(const std::string& what, std::function<void()> retry) {
  OpalLog::Error("[Pomelo] " + ClassName() + ": " + what);
  // The box's go-back action holds this pointer, so the loader is still there when the player
  // chooses.
  const std::shared_ptr<CPomeloScreenSceneLoader> loader = self();
  MsgBox::Builder()
      .SetMessage("#ID_MSG_LOADING_FAILED")
      .SetActions({[retry] {
                     if (retry) retry();
                   },
                   [loader, what] { loader->giveUp(what); }})
      .Build();
}

void CPomeloScreenSceneLoader::giveUp(const std::string& what) {
  // The text must not be empty, since HasGivenUp tests just that. Example: a spawn fails while
  // begin is owed, notifyBegin lets the job go on, onEnd skips set-up, and hideOrFinish finds no
  // screen and answers done.
  m_gaveUp = what;
  // Whatever is owed now is answered, so the job runs to its end with no
  // further step of this loader; `onEnd` then lets it finish.
  if (Owes(NotiFlags::BEGIN)) {
    notifyBegin();
  } else if (Owes(NotiFlags::PROGRESS)) {
    notifyProgressEnd();
  }
}

// ---- the logo scene ----------------------------------------------------------------

void CCISceneLoader::Load() { std::make_shared<CLoader>()->Load(); }

void CCISceneLoader::CLoader::Load() {
  IOpalSceneJobBuilderPtr job = newJobBuilder();
  job->Single(kScene);
  startLoad(std::move(job));
}
