#pragma once
// The tutorial steps that play over a running stage. Each sits on the
// dimming overlay of the step's scene and, while the step's timeline holds
// at a pause, lets touches reach the board only on the scripted cells and
// makes the board accept only the scripted move (one swap in one direction,
// a double click, one booster on one cell). When the move is made it lets
// the timeline go on, waits for the board to settle and raises the event
// the scene binds to what comes next. A step never ends the tutorial: that
// happens when its cut scene closes.
//
// The scripted cells are read from the cut-out's rectangle on the screen,
// through the board's screen mapping; a cell without a block is kept but
// restricts nothing.
#include "platform/core/hook_slot.h"
#include <array>
#include <functional>
#include <vector>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "framework/app/core/opal_component.h"
#include "framework/foundation/delegates.h"
#include "match_engine/board/match_point.h"
#include "match_engine/board/unit_templates.h"
#include "match_engine/flow/stage/match_mode.h"
#include "platform/object/ref.h"
#include "platform/routine/scheduler.h"
#include "platform/ui/event_system.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_event.h"
#include "story/cutscene/cut_scene_mgr.h"
#include "story/cutscene/scene_event.h"
#include "story/cutscene/timeline_pauser.h"

class MatchBlock;

// The board cell under a screen point (no offset), or an invalid point
// without a running stage.
CPoint BoardCellAtScreen(glm::vec2 screenPoint);

// Shared by every board step: the settle wait after a scripted move.
class TutorialBoardStep : public OpalComponent {
 public:
  static void hideHint();

 protected:
  // Locks the stage's input, lets the timeline go on and queues `then` for
  // when the board has settled.
  void completeMove(TimelinePauser* pauser, std::function<void()> then);
  // Hints back, input unlocked, `event` raised.
  void finish(const SceneEventList& event);
  // The stage's counted input lock, taken at most once by a step.
  void lockInput();
  void unlockInput();
  // A step scene closed while its move settles gives the lock back.
  void onCleanup() override;
  // The block of a cell, restricted to one way of input; none for an empty
  // or invalid cell.
  static MatchBlock* restrict(const CPoint& cell, MatchMilepost milepost);
  static void free(const platform::Ref<MatchBlock>& block);
  static bool filterAvailable(const platform::Component& self, const platform::RectTransform* unmask,
                              const TimelinePauser* pauser);

 private:
  bool m_inputLocked = false;
};

// Steps that arm when their cut scene's trigger plays, and wait for both
// the settle and the trigger's stop before going on.
class TutorialRayFilter_Swap : public TutorialBoardStep, public platform::IRaycastFilter {
 public:
  static constexpr int ARR_SIZE = 2;
  platform::Ref<CutSceneCtrl> m_ctrl;
  platform::Ref<TimelinePauser> m_pauser;
  platform::Ref<platform::RectTransform> m_unmask;
  FIELDS(m_ctrl, m_pauser, m_unmask)

  std::array<CPoint, ARR_SIZE> m_points{CPoint::Invalid, CPoint::Invalid};

  // True: the overlay takes the touch; false: it reaches the board.
  bool IsRaycastLocationValid(glm::vec2 screenPoint) const override;

 protected:
  virtual void onPlayed() = 0;
  virtual void onStopped() = 0;
  void initialize() override;
  void onDestroy() override;
  // The pair's cells from the cut-out: left and right halves of a row, or
  // top and bottom of a column.
  void findHorizontalPair();
  void findVerticalPair();

 private:
  platform::UiEvent<>::Id m_playId = 0;
  platform::UiEvent<>::Id m_stopId = 0;
};

// A swap of the two scripted cells, waited for as the turn it consumes.
class TutorialRayFilter_MatchSwap : public TutorialRayFilter_Swap {
 public:
  SceneEventList m_onStabilized;
  bool m_stopped = false;
  std::array<platform::Ref<MatchBlock>, ARR_SIZE> m_blocks;

  // The stop wait's questions and its end.
  bool settledFlag() const { return m_settled; }
  void finishNow();
  // Waiting for the scripted move.
  bool IsArmed() const { return m_listening; }

 protected:
  void onPlayed() override;
  void onStopped() override { m_stopped = true; }
  void onDestroy() override;
  virtual bool horizontal() const = 0;
  // Swap steps listen for turns, booster swap steps for booster actions.
  virtual bool byBooster() const { return false; }

 private:
  void arm();
  void onMove();
  void stopListening();
  IMatchMode::TurnListener m_onTurn;
  IMatchMode::BoosterListener m_onBooster;
  bool m_listening = false;
  bool m_settled = false;
};

class TutorialRayFilter_MatchSwapH final : public TutorialRayFilter_MatchSwap {
 public:
  FIELDS(m_ctrl, m_pauser, m_unmask, m_onStabilized)

 protected:
  bool horizontal() const override { return true; }
};

class TutorialRayFilter_MatchSwapV final : public TutorialRayFilter_MatchSwap {
 public:
  FIELDS(m_ctrl, m_pauser, m_unmask, m_onStabilized)

 protected:
  bool horizontal() const override { return false; }
};

class Tutorial_MatchBoosterSwapH final : public TutorialRayFilter_MatchSwap {
 public:
  FIELDS(m_ctrl, m_pauser, m_unmask, m_onStabilized)

 protected:
  bool horizontal() const override { return true; }
  bool byBooster() const override { return true; }
};

class Tutorial_MatchBoosterSwapV final : public TutorialRayFilter_MatchSwap {
 public:
  FIELDS(m_ctrl, m_pauser, m_unmask, m_onStabilized)

 protected:
  bool horizontal() const override { return false; }
  bool byBooster() const override { return true; }
};

// One scripted cell whose block takes a double click and no swipe; armed
// when the step starts.
class TutorialRayFilter_MatchDBClick : public TutorialBoardStep, public platform::IRaycastFilter {
 public:
  SceneEventList m_onStabilized;
  platform::Ref<TimelinePauser> m_pauser;
  platform::Ref<platform::RectTransform> m_unmask;
  FIELDS(m_onStabilized, m_pauser, m_unmask)

  platform::Ref<MatchBlock> m_block;
  CPoint m_point = CPoint::Invalid;

  bool IsRaycastLocationValid(glm::vec2 screenPoint) const override;

 protected:
  void setup() override;
  void onDestroy() override;
  virtual void arm();
  void stopListening();

 private:
  void onTurn();
  IMatchMode::TurnListener m_onTurn;
  bool m_listening = false;
};

// The double-click step whose block is the bought airplane; the airplane
// booster counts as used from then on, so the start view does not place it
// again.
class Tutorial_MatchBoosterAirplane final : public TutorialRayFilter_MatchDBClick {
 public:
  FIELDS(m_pauser, m_unmask, m_onStabilized)

 protected:
  void arm() override;
};

// The one-hit booster aimed at the scripted cell: a release inside the
// cut-out while the timeline holds uses the booster there.
class Tutorial_MatchBoosterOneHit final : public TutorialBoardStep,
                                          public platform::IPointerDownHandler,
                                          public platform::IPointerUpHandler {
 public:
  platform::Ref<TimelinePauser> m_pauser;
  platform::Ref<platform::RectTransform> m_unmask;
  platform::Ref<CutSceneCtrl> m_ctrl;
  SceneEventList m_onStabilized;
  FIELDS(m_pauser, m_unmask, m_ctrl, m_onStabilized)

  bool m_stopped = false;
  CPoint m_point = CPoint::Invalid;

  bool settledFlag() const { return m_settled; }
  void finishNow();

  void OnPointerDown(const platform::PointerEventData&) override {}
  void OnPointerUp(const platform::PointerEventData& data) override;

 protected:
  void initialize() override;
  void onDestroy() override;

 private:
  void onPlayed();
  void onBooster(const CMatchBoosterInfo& info);
  void stopListening();
  IMatchMode::BoosterListener m_onBooster;
  platform::UiEvent<>::Id m_playId = 0;
  platform::UiEvent<>::Id m_stopId = 0;
  bool m_listening = false;
  bool m_settled = false;
};

// A passive booster placed by the scene's call: its new cells are shown
// through the cut-outs, and only the first one passes touches.
class Tutorial_MatchBoosterPassive : public CutSceneRaycastFilter {
 public:
  SceneEventList m_onStabilized;

  void DoPassiveBooster();

  // The regular stage's main view places the booster (a bomb and a random
  // missile, or a mirror ball), answers the new cells in the order placed
  // and clears the booster's bit; the stage screens sit above this library
  // and install it.
  static inline platform::HookSlot<std::function<void(int boosterKind, std::vector<CPoint>* cells)>> __ApplyPassiveBooster{"Tutorial_MatchBoosterPassive::__ApplyPassiveBooster"};

 protected:
  void OnEnable() override;
  virtual int boosterKind() const = 0;
  virtual void placeCutOuts(const std::vector<CPoint>& cells);
  static void placeAt(platform::RectTransform* cutOut, const CPoint& cell);
};

class Tutorial_MatchBoosterBombMissile final : public Tutorial_MatchBoosterPassive {
 public:
  platform::Ref<platform::RectTransform> m_unmask2;
  FIELDS(m_pauser, m_unmask, m_unmask2, m_onStabilized)

 protected:
  int boosterKind() const override;
  void placeCutOuts(const std::vector<CPoint>& cells) override;
};

class Tutorial_MatchBoosterMirrorBall final : public Tutorial_MatchBoosterPassive {
 public:
  FIELDS(m_pauser, m_unmask, m_onStabilized)

 protected:
  int boosterKind() const override;
};

// The assistant's first use, in three phases: a scripted swap, the
// assistant's skill appearing (`DoSpawnSkill`), and that skill fired
// (`DoAction`). The input stays locked from the swap until the skill has
// settled.
class Tutorial_MatchAssist final : public TutorialBoardStep, public platform::IRaycastFilter {
 public:
  static constexpr int ARR_SIZE = 2;
  SceneEventList m_onStabilizedSwap;
  SceneEventList m_onStabilizedSpawnSkill;
  SceneEventList m_onStabilizedAssistSkill;
  platform::Ref<TimelinePauser> m_pauser;
  platform::Ref<platform::RectTransform> m_unmask;
  platform::Ref<platform::RectTransform> m_unMaskSkill;
  platform::Ref<platform::RectTransform> m_pirro;
  platform::Ref<platform::GameObject> m_lusk;
  platform::Ref<platform::GameObject> m_luskText;
  FIELDS(m_onStabilizedSwap, m_onStabilizedSpawnSkill, m_onStabilizedAssistSkill, m_pauser, m_unmask, m_unMaskSkill,
         m_pirro, m_lusk, m_luskText)

  std::array<CPoint, ARR_SIZE> m_points{CPoint::Invalid, CPoint::Invalid};
  std::array<platform::Ref<MatchBlock>, ARR_SIZE> m_blocks;
  CPoint m_skillPoint = CPoint::Invalid;

  bool IsRaycastLocationValid(glm::vec2 screenPoint) const override;
  void DoSpawnSkill();
  void DoAction();

 protected:
  void setup() override;
  void onDestroy() override;

 private:
  void onTurn();
  void onSkillSpawned(const CPoint& cell);
  IMatchMode::TurnListener m_onTurn;
  bool m_listening = false;
};

void RegisterBoardStepTypes();
