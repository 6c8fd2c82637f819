/*
 * Scrolls the camera together with the playable window and switches stacked boards, either when a
 * script passes or by turn count. Window and board changes go through the logic core, and each
 * kind can hold its action until the stabilizer reports Lv3. A camera pass puts the mode to sleep
 * and locks input, moves the camera, unlocks input when it stops, changes the window, then reports
 * finished and wakes the mode.
 */
#include "match_engine/flow/turns/stage_decorator_kinds.h"

#include "framework/foundation/opal_log.h"
#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/stage/logic_core.h"

namespace {

MatchLogicCore* Logic() { return MatchLogicCore::IsExist() ? MatchLogicCore::Inst() : nullptr; }

}  // namespace

// ---- camera decorator ----------------------------------------------------------------------

void MatchDecoCamera::onPassed() {
  IMatchMode* mode = __LOGIC_::Mode();
  if (mode != nullptr) mode->SleepIn();
  // Keeps the mode that was put to sleep, so finishAndWake wakes that one even if the current mode
  // has changed since.
  m_sleptMode = mode;
  __LOGIC_::LockUserInput.ON();
  if (!m_pendingStable) {
    moveCamera();
    return;
  }
  const platform::Ref<MatchDecoCamera> self(this);
  __LOGIC_::Stabilizer().Evaluate(MatchStable::Lv3, [self] {
    if (MatchDecoCamera* deco = self.Get()) deco->moveCamera();
  });
}

void MatchDecoCamera::moveCamera() {
  notifyPrepare();
  MatchCamMovement* camera = m_targetCamera.Get();
  if (camera == nullptr) {
    // Without a camera the move is over at once; the window still changes.
    OpalLog::Error(m_debugPrefix + ".moveCamera(): Reject, Not found target camera!");
    onCameraStopped();
    return;
  }
  const platform::Ref<MatchDecoCamera> self(this);
  // Set before Translate, so a stop reported during that call is not missed.
  camera->SetStopListener([self] {
    if (MatchDecoCamera* deco = self.Get()) deco->onCameraStopped();
  });
  camera->Translate(m_offsetPoint);
}

void MatchDecoCamera::finishAndWake() {
  // Reports before SleepOut, so the listeners and the operator run ahead of the wake-up. Clearing
  // the Ref afterwards keeps a later call from waking the same mode twice.
  notifyFinished();
  if (IMatchMode* mode = m_sleptMode.Get()) mode->SleepOut();
  m_sleptMode = nullptr;
}

void MatchDecoCamera::onCameraStopped() {
  __LOGIC_::LockUserInput.OFF();
  MatchLogicCore* logic = Logic();
  if (m_availableArea.m_width < 1 || m_availableArea.m_height < 1 || logic == nullptr) {
    // Nothing to switch to: the script must still finish and the mode wake,
    // or the stage would stay asleep for ever.
    OpalLog::Error(m_debugPrefix + ".onCameraStopped(): Reject, Invalid area=" + m_availableArea.ToString() + "!");
    if (MatchCamMovement* camera = m_targetCamera.Get()) camera->SetStopListener(nullptr);
    finishAndWake();
    return;
  }
  const platform::Ref<MatchDecoCamera> self(this);
  const auto wake = [self] {
    if (MatchDecoCamera* deco = self.Get()) deco->finishAndWake();
  };
  // SKIP and VANISH hand wake to the core, so the script stays unfinished and the mode asleep
  // until the core calls it. SET has no block work to wait for and ends the pass at once.
  switch (m_clearMode) {
    case ClearMode::SKIP:
      logic->SetAvailableAreaBySkip(m_availableArea);
      logic->RetestInvisibleAllSkipBlocks(wake);
      return;
    case ClearMode::VANISH:
      logic->SetAvailableAreaByVanish(m_availableArea);
      logic->VanishAllSkipBlock(wake);
      return;
    case ClearMode::SET:
      break;
  }
  logic->SetAvailableArea(m_availableArea);
  finishAndWake();
  if (MatchCamMovement* camera = m_targetCamera.Get()) camera->SetStopListener(nullptr);
}

// ---- milepost decorator ----------------------------------------------------------------------

void MatchDecoMilepost::onPassed() {
  if (!m_pendingStable) {
    changeBoard();
    return;
  }
  const platform::Ref<MatchDecoMilepost> self(this);
  __LOGIC_::Stabilizer().Evaluate(MatchStable::Lv3, [self] {
    if (MatchDecoMilepost* deco = self.Get()) deco->changeBoard();
  });
}

void MatchDecoMilepost::changeBoard() {
  notifyPrepare();
  // Without a logic core the switch is left out, but the finished report still follows, so the
  // script is not held up.
  if (MatchLogicCore* logic = Logic()) logic->ChangeMilepostBoard(m_milepostBoardIndex);
  notifyFinished();
}

// ---- turn mileposts ------------------------------------------------------------------------------

void MatchTurnMilepostControl::setup() {
  const MatchLogicCore* logic = Logic();
  // With one board or none the pocket stays unused and enable chooses the one-time change; a count
  // of 3 fills it with 0, 1 and 2.
  if (logic == nullptr || logic->m_milepostBoardCount <= 1) return;
  m_boardPocket.Clear();
  for (int index = 0; index < logic->m_milepostBoardCount; ++index) m_boardPocket.Data().push_back(index);
  m_hasPocket = true;
}

void MatchTurnMilepostControl::listen(const VoidDelegate<>& handler) {
  stopListening();
  IMatchMode* mode = __LOGIC_::Mode();
  if (mode == nullptr) return;
  // Delegate and mode are both kept because stopListening must remove this delegate from this
  // mode, not from whichever is current then.
  m_onTurn = handler;
  m_listenedMode = mode;
  mode->AddTurnListener(m_onTurn);
}

void MatchTurnMilepostControl::stopListening() {
  if (!m_onTurn) return;
  if (IMatchMode* mode = m_listenedMode.Get()) mode->RemoveTurnListener(m_onTurn);
  m_onTurn = nullptr;
  m_listenedMode = nullptr;
}

void MatchTurnMilepostControl::enable() {
  m_remainTurn = m_everyTurnCount;
  if (m_hasPocket) {
    m_boardPocket.Reset();
    listen([this] { onRepeatingTurn(); });
  } else {
    listen([this] { onOnceTurn(); });
  }
}

void MatchTurnMilepostControl::disable() { stopListening(); }

void MatchTurnMilepostControl::onRepeatingTurn() {
  // With m_everyTurnCount 3 the counter goes 2, 1, 0 and the third turn changes the board; 1 or
  // less requests a change on each turn.
  if (--m_remainTurn > 0) return;
  m_remainTurn = m_everyTurnCount;
  requestChange();
}

void MatchTurnMilepostControl::onOnceTurn() {
  if (--m_remainTurn > 0) return;
  // Unsubscribes first, so one enable leads to at most one change.
  stopListening();
  requestChange();
}

void MatchTurnMilepostControl::requestChange() {
  if (!m_pendingStable) {
    changeBoard();
    return;
  }
  // Requests that come due while one is waiting fold into it, so the pocket is picked once for all
  // of them.
  if (m_pending) return;
  m_pending = true;
  const platform::Ref<MatchTurnMilepostControl> self(this);
  __LOGIC_::Stabilizer().Evaluate(MatchStable::Lv3, [self] {
    MatchTurnMilepostControl* control = self.Get();
    if (control == nullptr) return;
    control->m_pending = false;
    control->changeBoard();
  });
}

void MatchTurnMilepostControl::changeBoard() {
  const int index = m_hasPocket ? m_boardPocket.Pick() : 0;
  if (MatchLogicCore* logic = Logic()) logic->ChangeMilepostBoard(index);
  if (index == m_currentBoardIndex) return;
  // The object list may be shorter than the board count; a board without an object still becomes
  // current, with nothing to show or hide.
  const auto objectAt = [this](int board) -> platform::GameObject* {
    if (board < 0 || static_cast<std::size_t>(board) >= m_boardObjects.size()) return nullptr;
    return m_boardObjects[static_cast<std::size_t>(board)].Get();
  };
  // The index is -1 until the first change, which calls the release listeners instead of hiding an
  // object. Picking 0 and then 2 calls the listeners and shows object 0, then hides object 0 and
  // shows object 2.
  if (m_currentBoardIndex < 0) {
    const VoidDelegate<> listeners = m_onReleaseOrigin;
    if (listeners) listeners();
  } else if (platform::GameObject* shown = objectAt(m_currentBoardIndex)) {
    shown->SetActive(false);
  }
  if (platform::GameObject* next = objectAt(index)) next->SetActive(true);
  m_currentBoardIndex = index;
}
