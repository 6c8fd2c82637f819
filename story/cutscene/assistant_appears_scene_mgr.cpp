/*
 * Runs the reveal of an assistant from scene load to unload request. The loader starts an additive
 * load and queues a job-done callback that passes the info to SetupScene, which fills the texts
 * and spawns two models that are then bound to timeline tracks. The manager queues its own
 * job-done callback to start music and timeline. A timeline stop and the skip button both lead to
 * EndReveal, which takes effect once. Callbacks into the manager hold a Ref and check it, as they
 * may run after it is gone.
 */
#include "story/cutscene/assistant_appears_scene_mgr.h"

#include <memory>

#include "framework/app/core/opal_app.h"
#include "framework/app/scene/opal_scene_sys.h"
#include "framework/app/spawn/opal_auto_async.h"
#include "framework/foundation/localization/localized_text.h"
#include "game/shell/scene_loaders.h"
#include "game/shell/sound_manager.h"
#include "match/logic/match_assistant_helper.h"
#include "platform/anim/animator.h"
#include "platform/object/component_registry.h"
#include "platform/object/world.h"

// ---- the binding track -------------------------------------------------------------------------

void CutSceneObjectTrack::ProcessFrame(platform::PlayableDirector&, double, std::span<const float> weights) {
  // Empty until bindTo has run for this track, so a timeline that starts before its model has
  // arrived changes nothing here.
  platform::GameObject* bound = m_binding.Get();
  if (bound == nullptr) return;
  bool playing = false;
  // One weight above zero is enough: 0, 0.4, 0 switches the object on; all zeros, or no weights,
  // switch it off.
  for (const float w : weights) playing = playing || w > 0.0f;
  if (bound->ActiveSelf() != playing) platform::World::Current()->SetActive(*bound, playing);
}

// ---- the reveal --------------------------------------------------------------------------------

void AssistantAppearsSceneMgr::initialize() {
  const platform::Ref<AssistantAppearsSceneMgr> self(this);
  OpalSceneSYS::PushJobDone([self](SysJobStatus) {
    if (AssistantAppearsSceneMgr* mgr = self.Get()) mgr->play();
  });
  if (platform::Button* skip = SkipBtn.Get()) {
    skip->OnClick().AddListener([self] {
      if (AssistantAppearsSceneMgr* mgr = self.Get()) mgr->EndReveal();
    });
  }
}

void AssistantAppearsSceneMgr::setup() {
  // The first frame shows while the scene waits for its job's end.
  if (platform::PlayableDirector* pd = m_playPD.Get()) {
    pd->SetTime(0.0);
    pd->Evaluate();
  }
}

void AssistantAppearsSceneMgr::SetupScene(const CAssistantAppearsInfo& info, const VoidDelegate<>& onSetup,
                                          const VoidDelegate<>& onPreUnload) {
  m_appearsInfo = info;
  OnPreUnload = onPreUnload;
  if (onSetup) onSetup();
  SetFocus(true);
  platform::World& world = *platform::World::Current();
  // Models already placed in the scene go at once, so they do not stand beside the spawned ones.
  if (platform::GameObject* first = FirstModel.Get()) world.DestroyImmediate(*first);
  if (platform::GameObject* second = SecondModel.Get()) world.DestroyImmediate(*second);
  // An item UID of 1201 gives the keys ID_ITEM_1201 and ID_ITEM_DESC_1201.
  const std::string uid = std::to_string(info.m_assistantItemUID);
  if (platform::Text* name = NameText.Get()) LocalizedText_Helper::SetLocalizedText(*name, "ID_ITEM_" + uid);
  if (platform::Text* desc = DescText.Get()) LocalizedText_Helper::SetLocalizedText(*desc, "ID_ITEM_DESC_" + uid);
  platform::GameObject* root = Root.Get();
  if (root == nullptr) return;
  const auto assistant = static_cast<MatchAssistant>(info.m_assistantType);
  const auto skin = static_cast<MatchAssistantSkin>(info.m_assistantSkin);
  const platform::Ref<AssistantAppearsSceneMgr> self(this);
  // The two spawns do not wait for each other; each completion uses its own table, so their order
  // does not matter. A null model leaves its tracks unbound.
  OpalAutoAsync::SpawnAsync(
      CMatchAssistantHelper::ToAppearsSceneWitchApprenticePath(assistant), *root, false,
      OpalAutoAsync::ObjectDone([self](platform::GameObject* model) {
        if (AssistantAppearsSceneMgr* mgr = self.Get(); mgr != nullptr && model != nullptr) mgr->bind(*model, _BIND_FIRST_TABLE);
      }));
  OpalAutoAsync::SpawnAsync(
      CMatchAssistantHelper::ToAppearsScenePrefabPath(assistant, skin), *root, false,
      OpalAutoAsync::ObjectDone([self](platform::GameObject* model) {
        if (AssistantAppearsSceneMgr* mgr = self.Get(); mgr != nullptr && model != nullptr) mgr->bind(*model, _BIND_SECOND_TABLE);
      }));
}

// Ties the model to the first output, then walks its animators for the other two. Clothes is
// tested before Face, so an object name holding both counts as clothes. If several objects match,
// the last one found stays bound, since bindTo overwrites.
void AssistantAppearsSceneMgr::bind(platform::GameObject& model, const std::array<const char*, 3>& table) {
  bindTo(table[0], model);
  for (platform::Animator* animator : model.GetComponentsInChildren<platform::Animator>(true)) {
    platform::GameObject& object = animator->GetGameObject();
    if (object.Name().find("Clothes") != std::string::npos) {
      bindTo(table[1], object);
    } else if (object.Name().find("Face") != std::string::npos) {
      bindTo(table[2], object);
    }
  }
}

void AssistantAppearsSceneMgr::bindTo(const char* output, platform::GameObject& object) {
  platform::PlayableDirector* director = Director.Get();
  if (director == nullptr) return;
  // Tracks are looked up in Director, while play() runs m_playPD. The search covers root tracks,
  // and a same-named track of another type is passed over.
  for (platform::TimelineTrack* track : director->RootTracks()) {
    auto* bound = dynamic_cast<CutSceneObjectTrack*>(track);
    if (bound != nullptr && track->m_trackName == output) bound->m_binding = &object;
  }
}

void AssistantAppearsSceneMgr::SetFocus(bool isFocus) {
  platform::World& world = *platform::World::Current();
  if (platform::GameObject* camera = CameraObj.Get()) world.SetActive(*camera, isFocus);
  if (platform::GameObject* light = LightObj.Get()) world.SetActive(*light, isFocus);
}

void AssistantAppearsSceneMgr::play() {
  // Skip may have been pressed before the scene job finished; the reveal then must not start.
  if (m_ended) return;
  if (SoundManager* sound = SoundManager::DInst(); sound != nullptr && !BGMName.empty()) sound->PlayBGMAsync(BGMName);
  platform::PlayableDirector* pd = m_playPD.Get();
  if (pd == nullptr) return;
  const platform::Ref<AssistantAppearsSceneMgr> self(this);
  m_stopId = pd->Stopped().Add([self](platform::PlayableDirector&) {
    // A stop made by the application quitting ends nothing.
    if (OpalApp::__Quit) return;
    if (AssistantAppearsSceneMgr* mgr = self.Get()) mgr->EndReveal();
  });
  m_listening = true;
  pd->Play();
}

// The flag lets both EndReveal and onDestroy call this: the second call finds nothing left to
// remove.
void AssistantAppearsSceneMgr::stopListening() {
  if (!m_listening) return;
  m_listening = false;
  if (platform::PlayableDirector* pd = m_playPD.Get()) pd->Stopped().Remove(m_stopId);
}

void AssistantAppearsSceneMgr::EndReveal() {
  if (m_ended) return;
  // Set before the steps below, so a second skip or a stop event during them returns at the check
  // above.
  m_ended = true;
  // Has to precede Stop, whose event would otherwise call back into EndReveal.
  stopListening();
  if (platform::PlayableDirector* pd = m_playPD.Get()) {
    pd->SetTime(0.0);
    pd->Stop();
    pd->Evaluate();
  }
  if (platform::CanvasGroup* group = m_canvasGroup.Get()) group->SetInteractable(false);
  SetFocus(false);
  // Called through a copy, because the owner may unload the scene or set a new callback while this
  // one is running.
  const VoidDelegate<> preUnload = OnPreUnload;
  if (preUnload) preUnload();
}

void AssistantAppearsSceneMgr::onDestroy() { stopListening(); }

// ---- the loader --------------------------------------------------------------------------------

namespace {

class CAppearsLoader final : public CPomeloPlainSceneLoader {
 public:
  std::int32_t ID() const override { return static_cast<std::int32_t>(SceneLoaderIDs::ASSISTANT_APPEARS); }
  void Load(const std::string& path) {
    IOpalSceneJobBuilderPtr job = newJobBuilder();
    job->Additive(path);
    startLoad(std::move(job));
  }
};

}  // namespace

std::string CAssistantAppearsSceneLoader::ScenePath(int assistantType) {
  const std::string name = CMatchAssistantHelper::NameOf(static_cast<MatchAssistant>(assistantType));
  return std::string(kSceneFolder) + name + "/Scenes/Appears_" + name;
}

void CAssistantAppearsSceneLoader::Load(const CAssistantAppearsInfo& info, std::function<void()> onSetup,
                                        std::function<void()> onPreUnload) {
  std::make_shared<CAppearsLoader>()->Load(ScenePath(info.m_assistantType));
  // Queued after the load has started, because the manager comes with the loaded scene. The info
  // is captured by value, as it is used after Load has returned.
  OpalSceneSYS::PushJobDone([info, onSetup = std::move(onSetup), onPreUnload = std::move(onPreUnload)](SysJobStatus) {
    if (!AssistantAppearsSceneMgr::IsExist()) {
      OpalLog::Error("[Pomelo] CAssistantAppearsSceneLoader.Load(): the reveal scene " + ScenePath(info.m_assistantType) +
                     " has no manager; it is left at once");
      // The set-up callback is skipped here, but the owner still gets its unload call and can drop
      // the scene.
      if (onPreUnload) onPreUnload();
      return;
    }
    // An empty callback stays an empty delegate: the reveal skips it.
    const auto wrap = [](const std::function<void()>& f) { return f ? VoidDelegate<>(f) : VoidDelegate<>(); };
    AssistantAppearsSceneMgr::Inst()->SetupScene(info, wrap(onSetup), wrap(onPreUnload));
  });
}

void RegisterAssistantAppearsTypes() {
  platform::ComponentRegistry::Register<AssistantAppearsSceneMgr>("AssistantAppearsSceneMgr");
  platform::ComponentRegistry::Register<CutSceneObjectTrack>("CutSceneObjectTrack");
}
