/*
 * Plays one cut scene at a time and routes what happens around it to logic chosen by kind. A
 * CutSceneCtrl hands its director to CutSceneMgr, which sets up the pauser, listens for the stop
 * and plays; the stop returns through onStopped to the trigger's NotifyStop, which may release the
 * director and close the logic. The logic decides what the back key, closing and text lookup mean,
 * partly through a table of owners filled with CutSceneOwners::Set. The manager lets go of the
 * director before the logic closes, since closing can unload or replace the scene.
 */
#include "story/cutscene/cut_scene_mgr.h"

#include "framework/app/scene/opal_scene_sys.h"
#include "framework/app/ui/opal_screen_system.h"
#include "framework/foundation/localization/localization_system.h"
#include "game/boot/boot_scene_loaders.h"
#include "game/shell/episode_manager.h"
#include "match_engine/flow/stage/logic_core.h"
#include "platform/object/component_registry.h"
#include "story/tutorial/tutorial_mgr.h"
#include "ui/common/msg_box_extensions.h"

namespace {

struct Owner {
  CutSceneOwners::Close close;
  CutSceneOwners::Texts texts;
};

// Indexed by the kind's number, so 0 to 6 fit. A kind of 7 or above is ignored by Set and has no
// owner in the lookups; the array must grow with the enum.
std::array<Owner, 7>& Owners() {
  static std::array<Owner, 7> owners;
  return owners;
}

std::size_t Slot(CutSceneLogicKind kind) { return static_cast<std::size_t>(kind); }

std::string FromTable(const CutSceneTexts* texts, const std::string& key) {
  if (texts == nullptr) return key;
  const auto it = texts->find(key);
  return it == texts->end() ? key : it->second;
}

void SkipPlaying() {
  if (CutSceneMgr::IsExist()) CutSceneMgr::Inst()->Skip();
}

void QuitApplicationBox() { PomeloMsgBoxExtensions::ShowQuitApplication(VoidDelegate<>()); }

}  // namespace

// --- owners -------------------------------------------------------------

void CutSceneOwners::Set(CutSceneLogicKind kind, Close close, Texts texts) {
  if (Slot(kind) >= Owners().size()) return;
  // Replaces both functions of the slot; passing empty ones removes the owner.
  Owners()[Slot(kind)] = {std::move(close), std::move(texts)};
}

// The result refers into the table, so a later Set or reset of the same kind changes what the
// caller holds.
const CutSceneOwners::Close& CutSceneOwners::CloseOf(CutSceneLogicKind kind) {
  static const Close none;
  return Slot(kind) < Owners().size() ? Owners()[Slot(kind)].close : none;
}

const CutSceneTexts* CutSceneOwners::TextsOf(CutSceneLogicKind kind) {
  if (Slot(kind) >= Owners().size() || !Owners()[Slot(kind)].texts) return nullptr;
  // The owner's function runs at each lookup, so a table replaced between two texts is picked up.
  return Owners()[Slot(kind)].texts();
}

void CutSceneOwners::__Reset() { Owners() = {}; }

// --- logic variants -----------------------------------------------------

void CutSceneLogic_Owned::onEscape() { SkipPlaying(); }

void CutSceneLogic_Owned::Close() {
  if (const CutSceneOwners::Close& close = CutSceneOwners::CloseOf(m_kind)) {
    close();
  } else {
    OpalLog::Warning("[Pomelo] CutSceneLogic.Close(): no owner of the " +
                     std::string(platform::EnumTraits<CutSceneLogicKind>::Name(m_kind)) + " cut scene is up");
  }
}

std::string CutSceneLogic_Owned::ToLocalize(const std::string& key) {
  return FromTable(CutSceneOwners::TextsOf(m_kind), key);
}

void CutSceneLogic_Episode::Close() {
  if (CutSceneOwners::CloseOf(CutSceneLogicKind::Episode)) return CutSceneLogic_Owned::Close();
  if (EpisodeManager::__IsExist()) EpisodeManager::FW()->Close();
}

std::string CutSceneLogic_Episode::ToLocalize(const std::string& key) {
  // Once an owner supplies a table, a key missing there comes back as itself; the episode
  // manager's table is not tried.
  if (const CutSceneTexts* texts = CutSceneOwners::TextsOf(CutSceneLogicKind::Episode)) return FromTable(texts, key);
  return FromTable(EpisodeManager::__IsExist() ? EpisodeManager::FW()->Texts() : nullptr, key);
}

void CutSceneLogic_CreateUser::onEscape() { QuitApplicationBox(); }
void CutSceneLogic_CreateUser::Close() { CTownSceneLoader::__Load(); }
std::string CutSceneLogic_CreateUser::ToLocalize(const std::string& key) { return CutSceneHelper::Localized(key); }

void CutSceneLogic_Tutorial::onEscape() {
  // With a match running, back offers to quit the match; without one, the application.
  if (MatchLogicCore::IsExist()) {
    PomeloMsgBoxExtensions::ShowQuitMatch();
  } else {
    QuitApplicationBox();
  }
}
void CutSceneLogic_Tutorial::Close() {
  if (TutorialMgr::__IsExist()) TutorialMgr::FW()->Close();
}
std::string CutSceneLogic_Tutorial::ToLocalize(const std::string& key) { return CutSceneHelper::Localized(key); }

void CutSceneLogic_TownWitchWorld::onEscape() { SkipPlaying(); }
void CutSceneLogic_TownWitchWorld::Close() {
  OpalSceneSYS::UnloadSceneAsync(kEntryScene);
  // The entry scene is unloaded with or without an owner, and a missing owner is not logged,
  // unlike in CutSceneLogic_Owned.
  if (const auto& close = CutSceneOwners::CloseOf(CutSceneLogicKind::TownWitchWorld)) close();
}
std::string CutSceneLogic_TownWitchWorld::ToLocalize(const std::string& key) { return CutSceneHelper::Localized(key); }

std::string CutSceneHelper::Localized(const std::string& key) {
  if (!LocalizationSystemCore::__IsExist()) return key;
  return LocalizationSystemCore::FW()->GetLocalizedText(key);
}

// --- manager ------------------------------------------------------------

std::unique_ptr<CutSceneLogicBase> CutSceneMgr::MakeLogic(std::int32_t selection) {
  // A number outside the listed kinds reaches the nullptr below, which initialize replaces with
  // the episode logic. Without a default case, compilers can warn about a kind left out here.
  switch (static_cast<CutSceneLogicKind>(selection)) {
    case CutSceneLogicKind::Episode: return std::make_unique<CutSceneLogic_Episode>();
    case CutSceneLogicKind::NPCSpeech: return std::make_unique<CutSceneLogic_NPCSpeech>();
    case CutSceneLogicKind::CreateUser: return std::make_unique<CutSceneLogic_CreateUser>();
    case CutSceneLogicKind::Tutorial: return std::make_unique<CutSceneLogic_Tutorial>();
    case CutSceneLogicKind::FavorMission: return std::make_unique<CutSceneLogic_FavorMission>();
    case CutSceneLogicKind::TownEventScene: return std::make_unique<CutSceneLogic_TownEventScene>();
    case CutSceneLogicKind::TownWitchWorld: return std::make_unique<CutSceneLogic_TownWitchWorld>();
  }
  return nullptr;
}

void CutSceneMgr::initialize() {
  m_logic = MakeLogic(m_selectionLogic);
  if (!m_logic) {
    // A scene authored with a row outside the table still plays and ends;
    // its back key skips and its texts are their keys.
    _ERR(".initialize(): no cut-scene logic " + std::to_string(m_selectionLogic) + ", the episode logic is used");
    m_logic = std::make_unique<CutSceneLogic_Episode>();
  }
  m_pauser = GetGameObject().GetComponent<TimelinePauser>();
  const platform::Ref<CutSceneMgr> self(this);
  if (platform::Button* next = m_nextBtn.Get()) {
    next->OnClick().AddListener([self] {
      if (CutSceneMgr* mgr = self.Get()) {
        if (TimelinePauser* pauser = mgr->m_pauser.Get()) pauser->DoNextButton();
      }
    });
  }
  if (platform::Button* skip = m_skipBtn.Get()) {
    skip->OnClick().AddListener([self] {
      if (CutSceneMgr* mgr = self.Get()) mgr->Skip();
    });
  }
  OpalEventESC* esc = GetGameObject().GetComponent<OpalEventESC>();
  if (esc == nullptr) esc = &platform::World::Current()->AddComponent<OpalEventESC>(GetGameObject());
  esc->AddEventListener(VoidDelegate<>([self] {
    if (CutSceneMgr* mgr = self.Get()) mgr->OnEscape();
  }));
}

void CutSceneMgr::OnEscape() {
  if (m_logic) m_logic->onEscape();
}

CutSceneCtrl* CutSceneMgr::Ctrl() const { return dynamic_cast<CutSceneCtrl*>(m_ctrl.Get()); }

void CutSceneMgr::Release() {
  if (m_ctrl.Get() == nullptr || m_director.Get() == nullptr) {
    m_ctrl = nullptr;
    m_director = nullptr;
    return;
  }
  if (TimelinePauser* pauser = m_pauser.Get()) pauser->Clear();
  // Detaches without stopping: Release itself does not end playback, so a caller that wants the
  // director stopped must do so.
  m_director->Stopped().Remove(m_stoppedId);
  m_stoppedId = 0;
  m_director = nullptr;
  m_ctrl = nullptr;
}

void CutSceneMgr::PlayCutScene(CutSceneCtrl* ctrl, platform::PlayableDirector* director) {
  // A second cut scene replaces the first, which stops rather than playing
  // on unheard under it (its end would never be reported).
  const platform::Ref<platform::PlayableDirector> previous = m_director;
  Release();
  // Release has emptied m_ctrl, so this stop reaches no trigger. Restarting the same director
  // needs no stop, because it is rewound below.
  if (platform::PlayableDirector* first = previous.Get(); first != nullptr && first != director && first->IsPlaying()) {
    first->Stop();
  }
  if (director == nullptr) return;
  m_ctrl = ctrl;
  m_director = director;
  if (TimelinePauser* pauser = m_pauser.Get()) pauser->Setup(director);
  const platform::Ref<CutSceneMgr> self(this);
  m_stoppedId = director->Stopped().Add([self](platform::PlayableDirector&) {
    if (CutSceneMgr* mgr = self.Get()) mgr->onStopped();
  });
  director->SetTime(0.0);
  director->Evaluate();
  director->Play();
  if (ctrl != nullptr) ctrl->NotifyPlay();
}

void CutSceneMgr::Skip() {
  platform::PlayableDirector* director = m_director.Get();
  if (director == nullptr || !director->IsPlaying()) return;
  // Jumps to the end and evaluates there before stopping, so the last frame's state is applied: a
  // timeline of 12 seconds is set to 12. Stop then takes the ordinary path through onStopped.
  director->SetTime(director->Duration());
  director->Evaluate();
  director->Stop();
}

// Does not go through NotifyStop, so the trigger's OnStopEvent is not raised from here.
void CutSceneMgr::EndCutScene() {
  Release();
  if (m_logic) m_logic->Close();
}

// Works without a manager or logic: the key itself is then the text.
std::string CutSceneMgr::ToLocalize(const std::string& key) {
  if (!IsExist()) return key;
  CutSceneMgr* mgr = Inst();
  return mgr->m_logic ? mgr->m_logic->ToLocalize(key) : key;
}

void CutSceneMgr::onStopped() {
  if (TimelinePauser* pauser = m_pauser.Get()) pauser->Clear();
  if (CutSceneCtrl* ctrl = Ctrl()) ctrl->NotifyStop();
}

// More than one of these three may run; later calls find the references already empty. A stop
// during teardown then reaches no trigger.
void CutSceneMgr::disable() { Release(); }
void CutSceneMgr::onQuit() { Release(); }
void CutSceneMgr::onDestroy() { Release(); }

// --- trigger ------------------------------------------------------------

void CutSceneCtrl::initialize() { m_director = GetGameObject().GetComponent<platform::PlayableDirector>(); }

void CutSceneCtrl::setup() {
  if (m_playOnAwake) PlayCutScene();
}

void CutSceneCtrl::PlayCutScene() {
  platform::PlayableDirector* director = m_director.Get();
  // Without a director or a manager the request is dropped silently, so a trigger that plays on
  // awake needs the manager up before its setup.
  if (director == nullptr || !CutSceneMgr::IsExist()) return;
  CutSceneMgr::Inst()->PlayCutScene(this, director);
}

void CutSceneCtrl::NotifyStop() {
  OnStopEvent.Invoke();
  // The manager is looked up after the event, since a listener may have torn it down. With
  // m_closeCutScene off, the manager keeps the stopped director and its trigger.
  if (!m_closeCutScene || !CutSceneMgr::IsExist()) return;
  CutSceneMgr* mgr = CutSceneMgr::Inst();
  mgr->Release();
  if (CutSceneLogicBase* logic = mgr->Logic()) logic->Close();
}

// --- touch filter -------------------------------------------------------

bool CutSceneRaycastFilter::isAvailable() const {
  const platform::RectTransform* unmask = m_unmask.Get();
  const TimelinePauser* pauser = m_pauser.Get();
  return IsLive() && unmask != nullptr && unmask->IsLive() && pauser != nullptr && pauser->IsPaused();
}

bool CutSceneRaycastFilter::IsRaycastLocationValid(glm::vec2 screenPoint) const {
  // Outside a pause, or without a live unmask rectangle, there is no hole and each point is
  // accepted.
  if (!isAvailable()) return true;
  // During a pause, points inside the rectangle are refused and those outside accepted: with
  // corners (100, 100) and (300, 200), the point (150, 150) gives false and (50, 50) true. The
  // point is not converted, so WorldRect has to be in the same units as the screen point.
  return !m_unmask->WorldRect().Contains(screenPoint);
}

void RegisterCutSceneTypes() {
  platform::ComponentRegistry::Register<CutSceneMgr>("CutSceneMgr");
  platform::ComponentRegistry::Register<CutSceneCtrl>("CutSceneCtrl");
  platform::ComponentRegistry::Register<TimelinePauser>("TimelinePauser");
  platform::ComponentRegistry::Register<PauseTrack>("PauseTrack");
  platform::ComponentRegistry::Register<CutSceneRaycastFilter>("CutSceneRaycastFilter");
}
