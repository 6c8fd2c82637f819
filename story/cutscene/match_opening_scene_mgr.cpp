/*
 * Carries a stage's opening from hand-over to unloading. setup() hides the camera and light and
 * offers the manager to the start view, which calls Play with a callback for the end. Play shows
 * the scene and starts the timeline. The skip button and the timeline's stop both lead to Close,
 * whose work is done once: it detaches, hides, calls back and then unloads the scene the manager
 * lives in.
 */
#include "story/cutscene/match_opening_scene_mgr.h"

#include "framework/app/core/opal_app.h"
#include "framework/foundation/opal_log.h"
#include "framework/app/resources/opal_res.h"
#include "framework/app/scene/opal_scene_sys.h"
#include "game/shell/sound_manager.h"
#include "platform/object/component_registry.h"
#include "platform/scene/scene_manager.h"

void MatchOpeningSceneMgr::setup() {
  show(false);
  if (platform::Button* skip = SkipBtn.Get()) {
    const platform::Ref<MatchOpeningSceneMgr> self(this);
    m_skipId = skip->OnClick().AddListener([self] {
      if (auto* s = self.Get()) s->Close();
    });
  }
  if (!__RegisterWithStartView || !__RegisterWithStartView(*this)) {
    // Only the regular, witch and weekly stages have an opening: a scene
    // loaded with any other stage goes at once, so the stage is not held.
    OpalLog::Error("[Opal] MatchOpeningSceneMgr.setup(): this stage's view has no opening; the opening scene closes");
    Close();
    return;
  }
  if (SoundManager* sound = SoundManager::DInst(); sound != nullptr && !BGMName.empty()) sound->PreLoadBGM(BGMName);
}

void MatchOpeningSceneMgr::show(bool on) {
  if (platform::Camera* camera = m_camera.Get()) camera->GetGameObject().SetActive(on);
  if (platform::GameObject* light = m_light.Get()) light->SetActive(on);
}

void MatchOpeningSceneMgr::Play(VoidDelegate<> onClosed) {
  m_onClosed = std::move(onClosed);
  show(true);
  if (SoundManager* sound = SoundManager::DInst(); sound != nullptr && !BGMName.empty()) sound->PlayBGMAsync(BGMName);
  platform::PlayableDirector* director = m_playPD.Get();
  // With no timeline there is no stop to wait for, so the opening closes here and onClosed runs
  // before Play returns.
  if (director == nullptr) {
    Close();
    return;
  }
  const platform::Ref<MatchOpeningSceneMgr> self(this);
  m_stopId = director->Stopped().Add([self](platform::PlayableDirector&) {
    // A stop made by the application quitting ends nothing.
    if (OpalApp::__Quit) return;
    if (auto* s = self.Get()) s->Close();
  });
  m_listening = true;
  director->Play();
}

void MatchOpeningSceneMgr::stopListening() {
  if (!m_listening) return;
  m_listening = false;
  if (platform::PlayableDirector* director = m_playPD.Get()) director->Stopped().Remove(m_stopId);
}

void MatchOpeningSceneMgr::Close() {
  if (m_closed) return;
  // Set before anything else, so a Close that comes back in through the callback or a stop event
  // returns at once.
  m_closed = true;
  stopListening();
  show(false);
  if (SoundManager* sound = SoundManager::DInst()) sound->StopAudio(OpalAudioType::UI);
  if (platform::CanvasGroup* group = m_canvasGroup.Get()) group->SetInteractable(false);
  // Moved out of the member first, so the callback runs from a local and the manager keeps no hold
  // on it.
  const VoidDelegate<> closed = std::move(m_onClosed);
  m_onClosed = nullptr;
  if (closed) closed();
  const platform::SceneManager* scenes = platform::SceneManager::Current();
  const platform::SceneInfo* info = scenes != nullptr ? scenes->Find(GetGameObject().Scene()) : nullptr;
  if (info == nullptr) return;
  // The name is copied because the scene info belongs to the scene manager and both calls below
  // still need it.
  const std::string scene = info->name;
  OpalSceneSYS::UnloadSceneAsync(scene);
  OpalRes::GMgr().UnloadAdditive(scene);
}

void MatchOpeningSceneMgr::onCleanup() {
  stopListening();
  if (platform::Button* skip = SkipBtn.Get()) skip->OnClick().RemoveListener(m_skipId);
}

void RegisterMatchOpeningTypes() {
  platform::ComponentRegistry::Register<MatchOpeningSceneMgr>("MatchOpeningSceneMgr");
}
