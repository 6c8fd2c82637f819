#pragma once
// The start view of the turn-limited view sets: the stage's opening from
// the end of the scene job until the mode may take turns. The assistant's
// opening cut scene (when one is bound), the mission intro, the board's
// first settle, the HUD's show timeline, the assistant's entrance with the
// turtle costume's extra turns, the start-match tutorial (regular stages),
// the boosters bought before the stage, the queen's buff, and at last one
// notification that the opening has finished.
//
// Three twins share one body; what differs is a small table of traits.
// The opening scene and the tutorial are reached through narrow contracts
// below, which the story layer answers; without them there is no opening
// scene and no tutorial.
#include <memory>
#include <type_traits>

#include <glm/vec3.hpp>

#include "framework/app/core/opal_singleton.h"
#include "framework/app/resources/opal_resource.h"
#include "framework/foundation/delegates.h"
#include "match/modes/match_mode_views.h"
#include "match/modes/match_turn_mode.h"
#include "match/screens/views/match_regular_main_view.h"
#include "platform/content/assets.h"
#include "platform/routine/routine.h"
#include "platform/routine/scheduler.h"
#include "story/cutscene/match_opening_scene_mgr.h"

// The assistant's opening cut scene (`IMatchOpeningScene`) is the story
// layer's; the start view plays it and is called back once when it ends.

// What the start view is told of the start-match tutorial step.
class IMatchStartTutorialListener {
 public:
  virtual ~IMatchStartTutorialListener() = default;
  // The step's scene is running.
  virtual void OnTutorialPlay() = 0;
  // The step was closed (an aborted step sends nothing).
  virtual void OnTutorialClose() = 0;
};

// The tutorial as the start view needs it. Listeners remove themselves
// before they go.
class IMatchStartTutorial {
 public:
  virtual ~IMatchStartTutorial() = default;
  virtual void AddListener(IMatchStartTutorialListener* listener) = 0;
  virtual void RemoveListener(IMatchStartTutorialListener* listener) = 0;
  // Starts the start-match step when one can play now.
  virtual bool PlayStartMatch() = 0;

  // The game's tutorial; none, no tutorial plays.
  static IMatchStartTutorial* Get() { return s_tutorial.get(); }
  static void Set(std::unique_ptr<IMatchStartTutorial> tutorial) { s_tutorial = std::move(tutorial); }

 private:
  static inline std::unique_ptr<IMatchStartTutorial> s_tutorial;
};

class CMatchRegularStartViewCore : public IMatchModeViewStart, public IMatchStartTutorialListener {
 public:
  static constexpr const char* kPointAtlas = "Assets/Contents/Remote/Preload/UI/PointIcon/Atlas_PointIcon";
  // {0}: the assistant's name.
  static constexpr const char* kTurtleProjectile =
      "Assets/Contents/Remote/Puzzle/Match/Normal/Res/Prefabs/MatchAssist{0}_RangerProjectile";
  // Both ends of the turtle's shot fly at this height.
  static constexpr float kTurtleShotHeight = 410.0f;

  // ---- IMatchModeViewStart ----
  // The listeners run at most once, however many ways the opening ends.
  void PushFinishedStartView(const VoidDelegate<>& callback) override { m_listeners += callback; }
  void Play() override;

  // ---- IMatchStartTutorialListener ----
  void OnTutorialPlay() override;
  void OnTutorialClose() override;

  // The opening scene's manager hands itself over when it sets up; it
  // must answer `IMatchOpeningScene`.
  void BindWitchSceneMgr(platform::Component* mgr);

  // What the opening has reached (tests).
  int Plays() const { return m_plays; }
  bool Finished() const { return m_finished; }
  bool TutorialListening() const { return m_tutorialListening; }

 protected:
  struct Traits {
    bool tutorial = true;       // the start-match tutorial may play
    bool alwaysOpening = false;  // the loader always adds an opening scene
    bool mysteryBoxNotice = true;
    bool queensBuff = true;
  };
  // The screen's elements the opening drives, read afresh at each step.
  struct Screen {
    bool hudBound = false;
    platform::Ref<platform::PlayableDirector> showPD;
    platform::Ref<platform::PlayableDirector> addTurnPD;
    platform::Ref<platform::Text> limitText;
    platform::Ref<platform::AudioClip> bgm;
    platform::Ref<MatchBoosterBalloon_UICtrl> balloon;
    CCutSceneBoosterAirplaneData airplaneCut;
    CCutSceneQueensBuffData queensBuffCut;
    platform::Ref<platform::GameObject> mission;
    platform::Ref<platform::PlayableDirector> startPD;
    platform::Ref<platform::PlayableDirector> mysteryBoxPD;
    platform::Ref<platform::PlayableDirector> endPD;
  };

  explicit CMatchRegularStartViewCore(Traits traits) : m_traits(traits) {}

  virtual Screen screen() const = 0;
  virtual CMatchRegularMainViewCore* mainView() const = 0;
  virtual platform::Component& host() = 0;

  void coreInitialize();
  void coreSetup(MatchTurnModeBase* mode);
  void coreDisable();
  void coreCleanup();

 private:
  platform::Routine co_sceneJob();
  void onSceneJobDone();
  void playMissionPD();
  platform::Routine co_showMissionUI();
  platform::Routine co_play();
  platform::Routine co_onCloseTutorial();
  platform::Routine co_procPassiveBooster();
  platform::Routine co_showBalloon(PointKind kind);
  platform::Routine co_procSkinEffectTurtle(glm::vec3 startPos);
  platform::Routine co_procQueensBuff();
  void removeTutorialListener();
  void notifyFinishedStartView();

  Traits m_traits;
  platform::Ref<MatchTurnModeBase> m_mode;
  platform::Ref<platform::Component> m_openingSceneMgr;
  VoidDelegate<> m_listeners;
  std::shared_ptr<COpalAssetT<platform::SpriteAtlas>> m_pointAtlasAsset;
  platform::RoutineHandle m_turtleCO;
  bool m_sceneJobDone = false;
  bool m_finished = false;
  bool m_tutorialListening = false;
  int m_plays = 0;
};

template <class Self, class Main>
class CMatchRegularStartView : public OpalSingletonBehaviour<Self>, public CMatchRegularStartViewCore {
 protected:
  explicit CMatchRegularStartView(Traits traits) : CMatchRegularStartViewCore(traits) {}

  void initialize() override { coreInitialize(); }
  void setup() override {
    if constexpr (std::is_same_v<Main, MatchRegularView_WeeklyChallenge_Main>) {
      coreSetup(this->GetGameObject().template GetComponent<MatchWeeklyChallengeMode>());
    } else {
      coreSetup(this->GetGameObject().template GetComponent<MatchRegularMode>());
    }
  }
  void disable() override { coreDisable(); }
  void onCleanup() override { coreCleanup(); }
  void onDestroy() override { coreDisable(); }

  Screen screen() const override {
    Screen s;
    const Main* main = Main::IsExist() ? Main::Ext() : nullptr;
    if (main == nullptr) return s;
    if (auto* ui = main->MainUI()) {
      s.hudBound = true;
      s.showPD = ui->m_showPD;
      s.addTurnPD = ui->m_addTurnPD;
      s.limitText = ui->m_modeLimitText;
      s.bgm = ui->m_bgmClip;
      s.balloon = ui->m_boosterBalloonUI;
      s.airplaneCut = ui->m_cutsceneBoosterAirplane;
      if constexpr (requires { ui->m_cutsceneQueensBuff; }) s.queensBuffCut = ui->m_cutsceneQueensBuff;
    }
    if (auto* mission = main->MissionUI()) {
      s.mission = &mission->GetGameObject();
      s.startPD = mission->m_startPD;
      if constexpr (requires { mission->m_endPD; }) s.endPD = mission->m_endPD;
      if constexpr (requires { mission->m_mysteryBoxPD; }) s.mysteryBoxPD = mission->m_mysteryBoxPD;
    }
    return s;
  }
  CMatchRegularMainViewCore* mainView() const override { return Main::IsExist() ? Main::Ext() : nullptr; }
  platform::Component& host() override { return *this; }
};

class MatchRegularView_Basic_Start final
    : public CMatchRegularStartView<MatchRegularView_Basic_Start, MatchRegularView_Basic_Main> {
 public:
  MatchRegularView_Basic_Start() : CMatchRegularStartView(Traits{}) {}
};

class MatchRegularView_Witch_Start final
    : public CMatchRegularStartView<MatchRegularView_Witch_Start, MatchRegularView_Witch_Main> {
 public:
  MatchRegularView_Witch_Start()
      : CMatchRegularStartView(Traits{.tutorial = false,
                                      .alwaysOpening = true,
                                      .mysteryBoxNotice = false,
                                      .queensBuff = false}) {}
};

class MatchRegularView_WeeklyChallenge_Start final
    : public CMatchRegularStartView<MatchRegularView_WeeklyChallenge_Start, MatchRegularView_WeeklyChallenge_Main> {
 public:
  MatchRegularView_WeeklyChallenge_Start()
      : CMatchRegularStartView(Traits{.tutorial = false, .mysteryBoxNotice = false}) {}
};
