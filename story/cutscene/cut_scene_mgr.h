#pragma once
// Cut scenes: authored timelines that live in a scene of their own (the
// opening after account creation, a tutorial step, a story episode, a
// character's speech, a favour mission, a town event, the witch world's
// entry). Each such scene holds one `CutSceneMgr`, which plays a timeline
// when a trigger (`CutSceneCtrl`) asks, holds it at its pause points until
// the next action (`TimelinePauser`), skips on the skip button or the back
// key, and tells the cut scene's owner when it has ended. What differs per
// kind (the back key, whom the end is reported to, where the texts come
// from) is one small logic object chosen in the scene.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "framework/app/core/opal_component.h"
#include "framework/app/core/opal_singleton.h"
#include "game/shell/cut_scene_contract.h"
#include "platform/anim/playable_director.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"
#include "story/cutscene/timeline_pauser.h"

using CutSceneTexts = std::map<std::string, std::string>;

// Owners that load a per-language text table for their cut scenes.
class ICutSceneLogicHelper {
 public:
  virtual ~ICutSceneLogicHelper() = default;
  virtual const CutSceneTexts* Datas() const = 0;
};

enum class CutSceneLogicKind : std::int32_t {
  Episode = 0,
  NPCSpeech = 1,
  CreateUser = 2,
  Tutorial = 3,
  FavorMission = 4,
  TownEventScene = 5,
  TownWitchWorld = 6,
};

// How the owners of the story cut scenes (the speech, favour-mission and
// town-event managers, the witch world) are reached: they install their
// end and their text table here when they come up.
class CutSceneOwners {
 public:
  using Close = std::function<void()>;
  using Texts = std::function<const CutSceneTexts*()>;
  static void Set(CutSceneLogicKind kind, Close close, Texts texts);
  static const Close& CloseOf(CutSceneLogicKind kind);
  static const CutSceneTexts* TextsOf(CutSceneLogicKind kind);
  static void __Reset();
};

class CutSceneLogicBase {
 public:
  virtual ~CutSceneLogicBase() = default;
  virtual void onEscape() = 0;
  virtual void Close() = 0;
  virtual std::string ToLocalize(const std::string& key) = 0;
  void __DEV_LogWarning(const std::string&) {}
};

// The story variants: the back key skips; texts from the owner's table.
class CutSceneLogic_Owned : public CutSceneLogicBase {
 public:
  explicit CutSceneLogic_Owned(CutSceneLogicKind kind) : m_kind(kind) {}
  void onEscape() override;
  void Close() override;
  std::string ToLocalize(const std::string& key) override;

 private:
  CutSceneLogicKind m_kind;
};

class CutSceneLogic_Episode final : public CutSceneLogic_Owned {
 public:
  CutSceneLogic_Episode() : CutSceneLogic_Owned(CutSceneLogicKind::Episode) {}
  void Close() override;
  std::string ToLocalize(const std::string& key) override;
};
class CutSceneLogic_NPCSpeech final : public CutSceneLogic_Owned {
 public:
  CutSceneLogic_NPCSpeech() : CutSceneLogic_Owned(CutSceneLogicKind::NPCSpeech) {}
};
class CutSceneLogic_FavorMission final : public CutSceneLogic_Owned {
 public:
  CutSceneLogic_FavorMission() : CutSceneLogic_Owned(CutSceneLogicKind::FavorMission) {}
};
class CutSceneLogic_TownEventScene final : public CutSceneLogic_Owned {
 public:
  CutSceneLogic_TownEventScene() : CutSceneLogic_Owned(CutSceneLogicKind::TownEventScene) {}
};

class CutSceneLogic_CreateUser final : public CutSceneLogicBase {
 public:
  void onEscape() override;
  void Close() override;
  std::string ToLocalize(const std::string& key) override;
};

class CutSceneLogic_Tutorial final : public CutSceneLogicBase {
 public:
  void onEscape() override;
  void Close() override;
  std::string ToLocalize(const std::string& key) override;
};

class CutSceneLogic_TownWitchWorld final : public CutSceneLogicBase {
 public:
  static constexpr const char* kEntryScene = "EnterWitchWorld";
  void onEscape() override;
  void Close() override;
  std::string ToLocalize(const std::string& key) override;
};

class CutSceneHelper {
 public:
  static std::string Localized(const std::string& key);
};

class CutSceneCtrl;

class CutSceneMgr : public OpalSingleton<CutSceneMgr> {
 public:
  std::int32_t m_selectionLogic = 0;
  platform::Ref<platform::Button> m_nextBtn;
  platform::Ref<platform::Button> m_skipBtn;
  FIELDS(m_selectionLogic, m_nextBtn, m_skipBtn)

  // The logic of a row of the table; none for a row outside it.
  static std::unique_ptr<CutSceneLogicBase> MakeLogic(std::int32_t selection);

  void PlayCutScene(CutSceneCtrl* ctrl, platform::PlayableDirector* director);
  // Jumps a playing timeline (a held pause counts as playing) to its end.
  void Skip();
  // Ends the cut scene at once, without touching the director.
  void EndCutScene();
  // The text to show for a speech key, as the scene's logic gives it.
  static std::string ToLocalize(const std::string& key);

  CutSceneLogicBase* Logic() const { return m_logic.get(); }
  TimelinePauser* Pauser() const { return m_pauser.Get(); }
  platform::PlayableDirector* Director() const { return m_director.Get(); }
  CutSceneCtrl* Ctrl() const;
  // The back key, as the scene's escape listener hears it.
  void OnEscape();
  // Releases the current cut scene (pauser reset, director no longer
  // listened to); the director is not stopped.
  void Release();

 protected:
  void initialize() override;
  void disable() override;
  void onQuit() override;
  void onDestroy() override;

 private:
  void onStopped();

  std::unique_ptr<CutSceneLogicBase> m_logic;
  platform::Ref<TimelinePauser> m_pauser;
  platform::Ref<platform::PlayableDirector> m_director;
  platform::Ref<platform::Component> m_ctrl;
  std::uint32_t m_stoppedId = 0;
};

class CutSceneCtrl : public OpalComponent, public ICutSceneTrigger {
 public:
  bool m_playOnAwake = false;
  bool m_closeCutScene = true;
  FIELDS(m_playOnAwake, m_closeCutScene)

  void PlayCutScene() override;
  void NotifyPlay() { OnPlayEvent.Invoke(); }
  void NotifyStop();
  platform::PlayableDirector* Director() const { return m_director.Get(); }

  platform::UiEvent<> OnPlayEvent;
  platform::UiEvent<> OnStopEvent;

 protected:
  void initialize() override;
  void setup() override;

 private:
  platform::Ref<platform::PlayableDirector> m_director;
};

// The touch filter of a cut scene's dimming overlay: while the timeline
// holds at a pause, touches inside the cut-out reach what lies beneath;
// otherwise the overlay takes every touch.
class CutSceneRaycastFilter : public platform::Component, public platform::IRaycastFilter {
 public:
  platform::Ref<TimelinePauser> m_pauser;
  platform::Ref<platform::RectTransform> m_unmask;
  FIELDS(m_pauser, m_unmask)

  bool IsRaycastLocationValid(glm::vec2 screenPoint) const override;

 protected:
  bool isAvailable() const;
};

void RegisterCutSceneTypes();
