/*
 * Arms scripted board moves for the tutorial, watches for each one and passes control back to the
 * scene once the board has settled. The move steps share one path: hide the hint, listen on the
 * match mode, read the scripted cells from the cut-out, then on the move lock input, stop
 * listening and let the timeline go on. The swap and one-hit steps also need their cut scene to
 * have stopped, and a small routine polls for both flags. The passive booster steps place their
 * booster when the scene calls them and take the input lock directly. Callbacks hold a Ref to the
 * step and look it up again when they run, because the step may be gone by then.
 */
#include "story/tutorial/board_steps.h"

#include <utility>

#include "game/shell/user_enums.h"
#include "match/logic/match_assist.h"
#include "match/logic/match_game.h"
#include "match/logic/match_input.h"
#include "match/modes/match_turn_mode.h"
#include "match_engine/board/grid.h"
#include "match_engine/flow/block/match_block.h"
#include "match_engine/flow/block/match_skill.h"
#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/stage/logic_core.h"
#include "platform/object/component_registry.h"
#include "platform/routine/routine.h"

namespace {

bool SameCell(const CPoint& a, const CPoint& b) { return a.m_row == b.m_row && a.m_col == b.m_col; }

// Null when no stage core exists. Each caller has its own fallback: an invalid cell, a zero size
// or the screen's origin.
MatchLogicCore* Core() { return MatchLogicCore::IsExist() ? MatchLogicCore::Inst() : nullptr; }

// A screen point moved on the board's plane by a world offset, to a cell.
CPoint CellOf(glm::vec2 screen, glm::vec3 worldOffset) {
  MatchLogicCore* core = Core();
  if (core == nullptr) return CPoint::Invalid;
  // The offset is added after the conversion because it is in world units, as the half block sizes
  // are. Added to the screen point it would count as pixels.
  return core->WorldToPoint(CMatchScreenSpace::ScreenToWorld(screen) + worldOffset);
}

float HalfWidth() { return Core() != nullptr ? Core()->m_halfBlockWidth : 0.0f; }
float HalfHeight() { return Core() != nullptr ? Core()->m_halfBlockHeight : 0.0f; }

// The anchors of a cut-out, from its screen rectangle's corners. Rows run
// down the screen, so "down the board" is towards smaller z.
CPoint TopCell(const platform::UiRect& r) {
  // The middle of the top edge lies on a cell border, so the point is moved half a block inwards.
  // For a cut-out two blocks high with its top at z = 2 and a half height of 0.5, this reads z =
  // 1.5, the middle of the upper block, and BottomCell reads 0 + 0.5 = 0.5, the middle of the
  // lower one.
  return CellOf({r.min.x + r.size.x / 2, r.Max().y}, {0.0f, 0.0f, -HalfHeight()});
}
CPoint BottomCell(const platform::UiRect& r) {
  return CellOf({r.min.x + r.size.x / 2, r.min.y}, {0.0f, 0.0f, HalfHeight()});
}
CPoint LeftCell(const platform::UiRect& r) {
  // The same inward half step along x: to the right from the left edge here, to the left from the
  // right edge in RightCell. A cut-out one block wide therefore gives the same cell from both.
  return CellOf({r.min.x, r.min.y + r.size.y / 2}, {HalfWidth(), 0.0f, 0.0f});
}
CPoint RightCell(const platform::UiRect& r) {
  return CellOf({r.Max().x, r.min.y + r.size.y / 2}, {-HalfWidth(), 0.0f, 0.0f});
}

// The middle of the area where the board reads a touch as `cell` (the
// inverse of its touch mapping, rounding included), so a cut-out put there
// lies over the very cell whose touches it lets through.
glm::vec2 ScreenOfCell(const CPoint& cell) {
  MatchLogicCore* core = Core();
  if (core == nullptr) return glm::vec2(0.0f);
  const float x = (static_cast<float>(cell.m_col) + 0.5f) * core->BlockWidth - core->m_roundingFactorW;
  // Rows count from the top while z grows upwards, so the row is turned round. With 9 rows, row 0
  // gives (9 - 1 - 0 + 0.5) = 8.5 block heights and row 8 gives 0.5, each less the rounding
  // factor.
  const float z = (static_cast<float>(core->RowNum - 1 - cell.m_row) + 0.5f) * core->BlockHeight - core->m_roundingFactorH;
  return CMatchScreenSpace::WorldToScreen({x, 0.0f, z});
}

// Waits, a frame at a time, until the step has settled and its cut scene
// has stopped; the step may go meanwhile (its scene unloaded).
template <class Step>
platform::Routine WaitSettledAndStopped(platform::Ref<Step> step) {
  while (step && !(step->settledFlag() && step->m_stopped)) co_yield platform::WaitNextFrame{};
  // The loop also ends when the step is gone, so it is looked up once more; in that case nothing
  // is finished and no event is raised.
  if (Step* s = step.Get()) s->finishNow();
}

}  // namespace

CPoint BoardCellAtScreen(glm::vec2 screenPoint) { return CellOf(screenPoint, glm::vec3(0.0f)); }

namespace {

// A pair step's answer for an available filter: only its valid cells pass.
bool PairTakesTouch(const std::array<CPoint, 2>& points, glm::vec2 screenPoint) {
  const CPoint cell = BoardCellAtScreen(screenPoint);
  for (const CPoint& p : points) {
    // Unset points are skipped. Without a stage the touch also maps to the invalid cell, which
    // would equal an unset point and slip past the overlay. With both points unset the overlay
    // takes every touch.
    if (p.IsValid() && SameCell(cell, p)) return false;
  }
  return true;
}

}  // namespace

// ---- shared -----------------------------------------------------------------------------

void TutorialBoardStep::hideHint() {
  if (IMatchMode* mode = __LOGIC_::Mode()) mode->HideHint();
}

void TutorialBoardStep::lockInput() {
  // The stage's lock is counted, so a second ON from the same step would need a second OFF. The
  // flag keeps the step to one.
  if (m_inputLocked) return;
  m_inputLocked = true;
  __LOGIC_::LockUserInput.ON();
}

void TutorialBoardStep::unlockInput() {
  // Both finish and onCleanup come here. The flag gives the step's count back once, whichever runs
  // first, and keeps a step that holds no lock from releasing another holder's.
  if (!m_inputLocked) return;
  m_inputLocked = false;
  __LOGIC_::LockUserInput.OFF();
}

// Does the part of finish that restores the stage, hints and input, but raises no event, since the
// scene that would go on is closing.
void TutorialBoardStep::onCleanup() {
  if (!m_inputLocked) return;
  unlockInput();
  if (IMatchMode* mode = __LOGIC_::Mode()) mode->CheckHint();
}

// Callers keep the returned block, not the cell: the move may carry the block elsewhere, and free
// must still reach the one that was restricted.
MatchBlock* TutorialBoardStep::restrict(const CPoint& cell, MatchMilepost milepost) {
  IMatchBoard* board = __LOGIC_::Board();
  CGrid* grid = board != nullptr && cell.IsValid() ? board->Area(cell) : nullptr;
  MatchBlock* block = grid != nullptr ? grid->Block<MatchBlock>() : nullptr;
  if (block != nullptr) block->LockInputForMilepost(milepost);
  return block;
}

void TutorialBoardStep::free(const platform::Ref<MatchBlock>& block) {
  if (MatchBlock* b = block.Get()) b->FreeInputForMilepost();
}

bool TutorialBoardStep::filterAvailable(const platform::Component& self, const platform::RectTransform* unmask,
                                        const TimelinePauser* pauser) {
  // The raycast filters answer true when this is false, so outside a pause the overlay takes every
  // touch and the board gets none.
  return self.IsLive() && unmask != nullptr && unmask->IsLive() && pauser != nullptr && pauser->IsPaused();
}

void TutorialBoardStep::completeMove(TimelinePauser* pauser, std::function<void()> then) {
  if (pauser != nullptr) pauser->DoNextButton();
  // The settle wait is queued even without a pauser, so the step can still end. The callback may
  // come after the step is gone, which is why callers capture a Ref and not `this`.
  __LOGIC_::Stabilizer().Evaluate(MatchStable::Lv4, std::move(then));
}

void TutorialBoardStep::finish(const SceneEventList& event) {
  if (IMatchMode* mode = __LOGIC_::Mode()) mode->CheckHint();
  unlockInput();
  // The event is raised last because what the scene binds to it may start the next step. Raised
  // earlier, the CheckHint and the unlock above would run on top of whatever that step had just
  // set up.
  if (event.IsBound()) event.Invoke();
}

// ---- the swap family ----------------------------------------------------------------------

void TutorialRayFilter_Swap::initialize() {
  // Playing this trigger is the only thing that arms a swap step. The ids are kept because
  // onDestroy needs them to take the listeners off again.
  if (CutSceneCtrl* ctrl = m_ctrl.Get()) {
    const platform::Ref<TutorialRayFilter_Swap> self(this);
    m_playId = ctrl->OnPlayEvent.AddListener([self] {
      if (TutorialRayFilter_Swap* s = self.Get()) s->onPlayed();
    });
    m_stopId = ctrl->OnStopEvent.AddListener([self] {
      if (TutorialRayFilter_Swap* s = self.Get()) s->onStopped();
    });
  }
}

void TutorialRayFilter_Swap::onDestroy() {
  if (CutSceneCtrl* ctrl = m_ctrl.Get()) {
    ctrl->OnPlayEvent.RemoveListener(m_playId);
    ctrl->OnStopEvent.RemoveListener(m_stopId);
  }
}

bool TutorialRayFilter_Swap::IsRaycastLocationValid(glm::vec2 screenPoint) const {
  return !filterAvailable(*this, m_unmask.Get(), m_pauser.Get()) || PairTakesTouch(m_points, screenPoint);
}

void TutorialRayFilter_Swap::findHorizontalPair() {
  const platform::RectTransform* unmask = m_unmask.Get();
  if (unmask == nullptr) return;
  const platform::UiRect r = unmask->WorldRect();
  // Left must come first: arm restricts index 0 to a move right and index 1 to a move left. In the
  // other order the two blocks could only be pushed apart. Without a cut-out the points keep their
  // earlier values.
  m_points = {LeftCell(r), RightCell(r)};
}

void TutorialRayFilter_Swap::findVerticalPair() {
  const platform::RectTransform* unmask = m_unmask.Get();
  if (unmask == nullptr) return;
  const platform::UiRect r = unmask->WorldRect();
  // Top first, for the same reason: index 0 is restricted to a move down and index 1 to a move up.
  m_points = {TopCell(r), BottomCell(r)};
}

void TutorialRayFilter_MatchSwap::onPlayed() {
  // Cleared on each play, so that a stop left over from an earlier run does not count for this
  // one.
  m_stopped = false;
  arm();
}

void TutorialRayFilter_MatchSwap::arm() {
  // The trigger may play again before the move was made. Dropping the old listener first keeps one
  // move from reaching onMove twice.
  stopListening();
  m_settled = false;
  hideHint();
  IMatchMode* mode = __LOGIC_::Mode();
  if (mode != nullptr) {
    const platform::Ref<TutorialRayFilter_MatchSwap> self(this);
    // Just one of the two listeners is set. It is stored in a member because stopListening has to
    // hand it back to the mode to remove it.
    if (byBooster()) {
      m_onBooster = [self](const CMatchBoosterInfo&) {
        if (auto* s = self.Get()) s->onMove();
      };
      mode->AddOnBoosterAction(m_onBooster);
    } else {
      m_onTurn = [self] {
        if (auto* s = self.Get()) s->onMove();
      };
      mode->AddTurnListener(m_onTurn);
    }
    m_listening = true;
  }
  if (horizontal()) {
    findHorizontalPair();
    // Both blocks are limited to the same swap seen from either end. For a pair in columns 3 and
    // 4, the block in column 3 may go only right and the one in column 4 only left.
    m_blocks = {platform::Ref<MatchBlock>(restrict(m_points[0], MatchMilepost::RIGHT)),
                platform::Ref<MatchBlock>(restrict(m_points[1], MatchMilepost::LEFT))};
  } else {
    findVerticalPair();
    // Rows grow downwards, so for a pair in rows 2 and 3 the block in row 2 may go only down and
    // the one in row 3 only up.
    m_blocks = {platform::Ref<MatchBlock>(restrict(m_points[0], MatchMilepost::DOWN)),
                platform::Ref<MatchBlock>(restrict(m_points[1], MatchMilepost::UP))};
  }
}

void TutorialRayFilter_MatchSwap::stopListening() {
  if (!m_listening) return;
  m_listening = false;
  // The mode may already be gone when the stage closes; the stored listeners are then simply
  // dropped.
  if (IMatchMode* mode = __LOGIC_::Mode()) {
    if (m_onTurn) mode->RemoveTurnListener(m_onTurn);
    if (m_onBooster) mode->RemoveOnBoosterAction(m_onBooster);
  }
  m_onTurn = nullptr;
  m_onBooster = nullptr;
}

void TutorialRayFilter_MatchSwap::onMove() {
  // The lock comes before the blocks are freed. From then until finish it is what keeps the player
  // from making another move while the board settles.
  lockInput();
  stopListening();
  for (const auto& block : m_blocks) free(block);
  const platform::Ref<TutorialRayFilter_MatchSwap> self(this);
  completeMove(m_pauser.Get(), [self] {
    // Only marks the board as settled. WaitSettledAndStopped calls finishNow once the trigger has
    // stopped too, in whichever order the two happen.
    if (auto* s = self.Get()) s->m_settled = true;
  });
  // The stop wait runs on the cut scene's trigger; without one the step
  // goes on once the board has settled.
  if (CutSceneCtrl* ctrl = m_ctrl.Get()) {
    platform::StartRoutine(*ctrl, WaitSettledAndStopped(self));
  } else {
    m_stopped = true;
    platform::StartRoutine(*this, WaitSettledAndStopped(self));
  }
}

void TutorialRayFilter_MatchSwap::finishNow() { finish(m_onStabilized); }

void TutorialRayFilter_MatchSwap::onDestroy() {
  // A step skipped before its move must not leave the board's blocks
  // restricted.
  stopListening();
  for (const auto& block : m_blocks) free(block);
  // The base class takes the play and stop listeners off the trigger, so an override has to pass
  // the call on.
  TutorialRayFilter_Swap::onDestroy();
}

// ---- one cell -------------------------------------------------------------------------------

void TutorialRayFilter_MatchDBClick::setup() { arm(); }

void TutorialRayFilter_MatchDBClick::arm() {
  hideHint();
  if (IMatchMode* mode = __LOGIC_::Mode()) {
    const platform::Ref<TutorialRayFilter_MatchDBClick> self(this);
    m_onTurn = [self] {
      if (auto* s = self.Get()) s->onTurn();
    };
    mode->AddTurnListener(m_onTurn);
    m_listening = true;
  }
  // For a cut-out one block high the top cell is the scripted cell itself. Without a cut-out the
  // point stays invalid and restrict returns no block.
  if (const platform::RectTransform* unmask = m_unmask.Get()) m_point = TopCell(unmask->WorldRect());
  // The diagonal is none of the four directions the swap steps allow, which is how the block
  // refuses swipes and still takes the double click.
  m_block = platform::Ref<MatchBlock>(restrict(m_point, MatchMilepost::UP_LEFT));
}

void TutorialRayFilter_MatchDBClick::stopListening() {
  if (!m_listening) return;
  m_listening = false;
  if (IMatchMode* mode = __LOGIC_::Mode()) mode->RemoveTurnListener(m_onTurn);
  m_onTurn = nullptr;
}

void TutorialRayFilter_MatchDBClick::onTurn() {
  lockInput();
  stopListening();
  free(m_block);
  const platform::Ref<TutorialRayFilter_MatchDBClick> self(this);
  completeMove(m_pauser.Get(), [self] {
    // Finishes on the settle alone. This step has no trigger, so there is no stop to wait for.
    if (auto* s = self.Get()) s->finish(s->m_onStabilized);
  });
}

bool TutorialRayFilter_MatchDBClick::IsRaycastLocationValid(glm::vec2 screenPoint) const {
  if (!filterAvailable(*this, m_unmask.Get(), m_pauser.Get())) return true;
  // With no scripted cell the overlay keeps every touch. The comparison below would otherwise let
  // through a touch that maps to the invalid cell.
  if (!m_point.IsValid()) return true;
  return !SameCell(BoardCellAtScreen(screenPoint), m_point);
}

void TutorialRayFilter_MatchDBClick::onDestroy() {
  stopListening();
  free(m_block);
}

void Tutorial_MatchBoosterAirplane::arm() {
  TutorialRayFilter_MatchDBClick::arm();
  // Only the regular mode has this passive booster; in another mode the step is a plain double
  // click.
  if (auto* regular = dynamic_cast<MatchRegularMode*>(__LOGIC_::Mode())) {
    regular->PassiveBoosterAirplaneOn();
    // Clears the airplane's bit and keeps the others. If the kind's value were 3, the mask would
    // drop bit 8, and bits 1010 would become 0010. The value must stay below 32 for the shift to
    // be defined.
    MatchGame::SetBoosterPassive(MatchGame::m_boosterPassiveBits &
                                 ~(1u << static_cast<unsigned>(PointKind::BOOSTER_AIRPLANE)));
  }
}

// ---- the one-hit booster ----------------------------------------------------------------------

void Tutorial_MatchBoosterOneHit::initialize() {
  if (CutSceneCtrl* ctrl = m_ctrl.Get()) {
    const platform::Ref<Tutorial_MatchBoosterOneHit> self(this);
    m_playId = ctrl->OnPlayEvent.AddListener([self] {
      if (auto* s = self.Get()) s->onPlayed();
    });
    m_stopId = ctrl->OnStopEvent.AddListener([self] {
      if (auto* s = self.Get()) s->m_stopped = true;
    });
  }
}

// No block is restricted here: the player aims by releasing inside the cut-out, not by moving a
// block, so only the cell is kept.
void Tutorial_MatchBoosterOneHit::onPlayed() {
  stopListening();
  m_settled = false;
  hideHint();
  if (IMatchMode* mode = __LOGIC_::Mode()) {
    const platform::Ref<Tutorial_MatchBoosterOneHit> self(this);
    m_onBooster = [self](const CMatchBoosterInfo& info) {
      if (auto* s = self.Get()) s->onBooster(info);
    };
    mode->AddOnBoosterAction(m_onBooster);
    m_listening = true;
  }
  if (const platform::RectTransform* unmask = m_unmask.Get()) m_point = TopCell(unmask->WorldRect());
}

void Tutorial_MatchBoosterOneHit::stopListening() {
  if (!m_listening) return;
  m_listening = false;
  if (IMatchMode* mode = __LOGIC_::Mode()) mode->RemoveOnBoosterAction(m_onBooster);
  m_onBooster = nullptr;
}

void Tutorial_MatchBoosterOneHit::OnPointerUp(const platform::PointerEventData& data) {
  if (!filterAvailable(*this, m_unmask.Get(), m_pauser.Get())) return;
  // m_unmask can be used directly because filterAvailable has already found it live.
  if (!m_unmask->WorldRect().Contains(data.position)) return;
  if (IMatchMode* mode = __LOGIC_::Mode()) {
    // The booster is aimed at the scripted cell wherever in the cut-out the release fell. The step
    // does not go on here but in onBooster, when the mode reports a booster action.
    mode->OnBoosterAction(CMatchBoosterItemActionInfo(static_cast<int>(PointKind::BOOSTER_ONE_HIT), m_point));
  }
}

void Tutorial_MatchBoosterOneHit::onBooster(const CMatchBoosterInfo&) {
  lockInput();
  stopListening();
  const platform::Ref<Tutorial_MatchBoosterOneHit> self(this);
  completeMove(m_pauser.Get(), [self] {
    if (auto* s = self.Get()) s->m_settled = true;
  });
  // The trigger runs the wait when there is one. If the step goes first, the Ref in the routine
  // turns empty and the wait ends without an event.
  platform::Component& host = m_ctrl ? static_cast<platform::Component&>(*m_ctrl.Get()) : *this;
  platform::StartRoutine(host, WaitSettledAndStopped(self));
}

void Tutorial_MatchBoosterOneHit::finishNow() { finish(m_onStabilized); }

void Tutorial_MatchBoosterOneHit::onDestroy() {
  stopListening();
  if (CutSceneCtrl* ctrl = m_ctrl.Get()) {
    ctrl->OnPlayEvent.RemoveListener(m_playId);
    ctrl->OnStopEvent.RemoveListener(m_stopId);
  }
}

// ---- passive boosters -------------------------------------------------------------------------

void Tutorial_MatchBoosterPassive::OnEnable() { TutorialBoardStep::hideHint(); }

void Tutorial_MatchBoosterPassive::DoPassiveBooster() {
  // This class is not a TutorialBoardStep and has no flag for the lock, so ON here must be matched
  // by the one OFF in the settle callback.
  __LOGIC_::LockUserInput.ON();
  std::vector<CPoint> cells;
  // With no hook installed the list stays empty and no cut-out moves, but the settle wait still
  // runs, unlocks the input and raises the event.
  if (__ApplyPassiveBooster) __ApplyPassiveBooster(boosterKind(), &cells);
  placeCutOuts(cells);
  const platform::Ref<Tutorial_MatchBoosterPassive> self(this);
  __LOGIC_::Stabilizer().Evaluate(MatchStable::Lv4, [self] {
    // Hints and input are restored before the step is looked up, so the lock is given back even if
    // the step is gone by then. Moving them inside the check could leave the stage locked.
    if (IMatchMode* mode = __LOGIC_::Mode()) mode->CheckHint();
    __LOGIC_::LockUserInput.OFF();
    if (auto* s = self.Get(); s != nullptr && s->m_onStabilized.IsBound()) s->m_onStabilized.Invoke();
  });
}

void Tutorial_MatchBoosterPassive::placeAt(platform::RectTransform* cutOut, const CPoint& cell) {
  // The overlay's world positions are used as screen points, just as the cell functions read
  // WorldRect as a screen rectangle.
  if (cutOut != nullptr) cutOut->SetWorldPosition(ScreenOfCell(cell));
}

void Tutorial_MatchBoosterPassive::placeCutOuts(const std::vector<CPoint>& cells) {
  if (!cells.empty()) placeAt(m_unmask.Get(), cells[0]);
}

int Tutorial_MatchBoosterBombMissile::boosterKind() const { return static_cast<int>(PointKind::BOOSTER_BOMB_MISSILE); }

void Tutorial_MatchBoosterBombMissile::placeCutOuts(const std::vector<CPoint>& cells) {
  Tutorial_MatchBoosterPassive::placeCutOuts(cells);
  // With a single cell only the first cut-out moves and the second stays where it was.
  if (cells.size() > 1) placeAt(m_unmask2.Get(), cells[1]);
}

int Tutorial_MatchBoosterMirrorBall::boosterKind() const { return static_cast<int>(PointKind::BOOSTER_MIRROR_BALL); }

// ---- the assistant ------------------------------------------------------------------------------

void Tutorial_MatchAssist::setup() {
  hideHint();
  if (IMatchMode* mode = __LOGIC_::Mode()) {
    const platform::Ref<Tutorial_MatchAssist> self(this);
    m_onTurn = [self] {
      if (auto* s = self.Get()) s->onTurn();
    };
    mode->AddTurnListener(m_onTurn);
    m_listening = true;
  }
  if (const platform::RectTransform* unmask = m_unmask.Get()) {
    const platform::UiRect r = unmask->WorldRect();
    m_points = {TopCell(r), BottomCell(r)};
  }
  m_blocks = {platform::Ref<MatchBlock>(restrict(m_points[0], MatchMilepost::DOWN)),
              platform::Ref<MatchBlock>(restrict(m_points[1], MatchMilepost::UP))};
}

bool Tutorial_MatchAssist::IsRaycastLocationValid(glm::vec2 screenPoint) const {
  // m_points is not cleared after the swap, so in the later phases these two cells still let
  // touches past the overlay. It is the stage's lock, held since onTurn, that stops them.
  return !filterAvailable(*this, m_unmask.Get(), m_pauser.Get()) || PairTakesTouch(m_points, screenPoint);
}

void Tutorial_MatchAssist::onTurn() {
  lockInput();
  hideHint();
  if (m_listening) {
    m_listening = false;
    if (IMatchMode* mode = __LOGIC_::Mode()) mode->RemoveTurnListener(m_onTurn);
  }
  for (const auto& block : m_blocks) free(block);
  const platform::Ref<Tutorial_MatchAssist> self(this);
  // The input stays locked: the assistant's skill comes next.
  completeMove(m_pauser.Get(), [self] {
    // The event is raised directly and not through finish, which would unlock the input and bring
    // the hints back between phases. onSkillSpawned does the same.
    if (auto* s = self.Get(); s != nullptr && s->m_onStabilizedSwap.IsBound()) s->m_onStabilizedSwap.Invoke();
  });
}

void Tutorial_MatchAssist::DoSpawnSkill() {
  MatchRegularAssist_Basic* assist = MatchRegularAssist_Basic::Ext();
  if (assist == nullptr) return;
  const platform::Ref<Tutorial_MatchAssist> self(this);
  // The cell is known only once the assistant has placed its skill, so the phase continues in
  // onSkillSpawned.
  assist->DoAssist(0, [self](CPoint cell) {
    if (auto* s = self.Get()) s->onSkillSpawned(cell);
  });
}

void Tutorial_MatchAssist::onSkillSpawned(const CPoint& cell) {
  // DoAction reads this later to find the skill, so the skill must have spawned before the scene
  // calls it.
  m_skillPoint = cell;
  const glm::vec2 p = ScreenOfCell(cell);
  if (platform::RectTransform* cutOut = m_unMaskSkill.Get()) cutOut->SetWorldPosition(p);
  // The guide stands on the side of the board away from the skill.
  const bool right = cell.m_col > 4;
  // For a skill in column 6, m_pirro goes three of its widths to the right and 2.5 heights above
  // the cell, mirrored, and m_lusk goes to x = -600 unmirrored. For column 2 the sides and the
  // mirroring are reversed. Column 4 still counts as left.
  if (platform::RectTransform* pirro = m_pirro.Get()) {
    const platform::UiRect r = pirro->WorldRect();
    pirro->SetWorldPosition(p + glm::vec2((right ? 3.0f : -3.0f) * r.size.x, 2.5f * r.size.y));
    pirro->GetGameObject().GetTransform().localScale = {right ? -1.0f : 1.0f, 1.0f, 1.0f};
  }
  const float luskSide = right ? 1.0f : -1.0f;
  if (platform::GameObject* lusk = m_lusk.Get()) {
    const glm::vec2 at(right ? -600.0f : 600.0f, 0.0f);
    if (auto* rt = lusk->GetComponent<platform::RectTransform>()) rt->SetAnchoredPosition(at);
    // Set whether or not there is a RectTransform, so a plain object moves as well.
    lusk->GetTransform().localPosition = {at.x, 0.0f, 0.0f};
    lusk->GetTransform().localScale = {luskSide, 1.0f, 1.0f};
  }
  if (platform::GameObject* text = m_luskText.Get()) text->GetTransform().localScale = {luskSide, 1.0f, 1.0f};
  const platform::Ref<Tutorial_MatchAssist> self(this);
  __LOGIC_::Stabilizer().Evaluate(MatchStable::Lv4, [self] {
    if (auto* s = self.Get(); s != nullptr && s->m_onStabilizedSpawnSkill.IsBound()) s->m_onStabilizedSpawnSkill.Invoke();
  });
}

void Tutorial_MatchAssist::DoAction() {
  IMatchBoard* board = __LOGIC_::Board();
  CGrid* grid = board != nullptr && m_skillPoint.IsValid() ? board->Area(m_skillPoint) : nullptr;
  // If the cell is invalid or no longer holds a skill, nothing is fired, but the settle wait below
  // still runs and finish gives back the lock taken in onTurn.
  if (MatchSkill* skill = grid != nullptr ? grid->Block<MatchSkill>() : nullptr) skill->DoAction();
  const platform::Ref<Tutorial_MatchAssist> self(this);
  __LOGIC_::Stabilizer().Evaluate(MatchStable::Lv4, [self] {
    if (auto* s = self.Get()) s->finish(s->m_onStabilizedAssistSkill);
  });
}

void Tutorial_MatchAssist::onDestroy() {
  // The blocks are freed before the listening check, since that check returns early once the swap
  // has been made.
  for (const auto& block : m_blocks) free(block);
  if (!m_listening) return;
  m_listening = false;
  if (IMatchMode* mode = __LOGIC_::Mode()) mode->RemoveTurnListener(m_onTurn);
}

// ---- registration -------------------------------------------------------------------------------

void RegisterBoardStepTypes() {
  using platform::ComponentRegistry;
  // The names are plain strings, so renaming a class does not change them. The abstract swap and
  // passive booster classes cannot be created and are not registered.
  ComponentRegistry::Register<TutorialRayFilter_MatchSwapH>("TutorialRayFilter_MatchSwapH");
  ComponentRegistry::Register<TutorialRayFilter_MatchSwapV>("TutorialRayFilter_MatchSwapV");
  ComponentRegistry::Register<Tutorial_MatchBoosterSwapH>("Tutorial_MatchBoosterSwapH");
  ComponentRegistry::Register<Tutorial_MatchBoosterSwapV>("Tutorial_MatchBoosterSwapV");
  ComponentRegistry::Register<TutorialRayFilter_MatchDBClick>("TutorialRayFilter_MatchDBClick");
  ComponentRegistry::Register<Tutorial_MatchBoosterAirplane>("Tutorial_MatchBoosterAirplane");
  ComponentRegistry::Register<Tutorial_MatchBoosterOneHit>("Tutorial_MatchBoosterOneHit");
  ComponentRegistry::Register<Tutorial_MatchBoosterBombMissile>("Tutorial_MatchBoosterBombMissile");
  ComponentRegistry::Register<Tutorial_MatchBoosterMirrorBall>("Tutorial_MatchBoosterMirrorBall");
  ComponentRegistry::Register<Tutorial_MatchAssist>("Tutorial_MatchAssist");
  // The method is written once in the base class but registered for each concrete type, so a new
  // passive booster step needs its own entry here as well as a component registration.
  SceneEventList::RegisterMethod<Tutorial_MatchBoosterBombMissile>(
      "DoPassiveBooster", [](Tutorial_MatchBoosterBombMissile& s) { s.DoPassiveBooster(); });
  SceneEventList::RegisterMethod<Tutorial_MatchBoosterMirrorBall>(
      "DoPassiveBooster", [](Tutorial_MatchBoosterMirrorBall& s) { s.DoPassiveBooster(); });
  SceneEventList::RegisterMethod<Tutorial_MatchAssist>("DoSpawnSkill", [](Tutorial_MatchAssist& s) { s.DoSpawnSkill(); });
  SceneEventList::RegisterMethod<Tutorial_MatchAssist>("DoAction", [](Tutorial_MatchAssist& s) { s.DoAction(); });
}
