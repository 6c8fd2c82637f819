#pragma once
// The engine's own stage-script actions: the camera decorator scrolls the
// camera by whole cells and moves the playable window with it, the
// milepost decorator switches to another stacked board, and the turn
// milepost control (outside the scripts) switches stacked boards every N
// turns.
#include <vector>

#include "framework/app/spawn/opal_auto_component.h"
#include "framework/foundation/delegates.h"
#include "framework/foundation/rand_pick.h"
#include "match_engine/board/match_point.h"
#include "match_engine/flow/turns/match_camera.h"
#include "match_engine/flow/stage/match_mode.h"
#include "match_engine/flow/turns/stage_decorator.h"

class MatchDecoCamera : public MatchDecorator {
 public:
  // What happens to the part of the board that is left.
  enum class ClearMode : std::int32_t { SET = 0, SKIP = 1, VANISH = 2 };

  platform::Ref<MatchCamMovement> m_targetCamera;
  CPoint m_offsetPoint;
  CRect m_availableArea;
  ClearMode m_clearMode = ClearMode::SET;
  bool m_pendingStable = true;
  FIELDS(m_targetCamera, m_clearMode, m_pendingStable)

 protected:
  void onPassed() override;

 private:
  void moveCamera();
  void onCameraStopped();
  void finishAndWake();

  platform::Ref<IMatchMode> m_sleptMode;
};

class MatchDecoMilepost : public MatchDecorator {
 public:
  int m_milepostBoardIndex = 0;
  bool m_pendingStable = false;
  FIELDS(m_milepostBoardIndex, m_pendingStable)

 protected:
  void onPassed() override;

 private:
  void changeBoard();
};

class MatchTurnMilepostControl : public OpalAutoComponent {
 public:
  int m_everyTurnCount = 0;
  bool m_pendingStable = false;
  std::vector<platform::Ref<platform::GameObject>> m_boardObjects;
  FIELDS(m_everyTurnCount, m_pendingStable, m_boardObjects)

  void AddReleaseOriginListener(const VoidDelegate<>& listener) { m_onReleaseOrigin += listener; }
  int RemainTurn() const { return m_remainTurn; }
  int CurrentBoardIndex() const { return m_currentBoardIndex; }
  bool HasPocket() const { return m_hasPocket; }

 protected:
  void setup() override;
  void enable() override;
  void disable() override;

 private:
  void onRepeatingTurn();
  void onOnceTurn();
  void requestChange();
  void changeBoard();
  void listen(const VoidDelegate<>& handler);
  void stopListening();

  VoidDelegate<> m_onReleaseOrigin;
  int m_remainTurn = 0;
  VoidDelegate<> m_onTurn;
  platform::Ref<IMatchMode> m_listenedMode;
  CRandTable<int> m_boardPocket;
  bool m_hasPocket = false;
  bool m_pending = false;
  int m_currentBoardIndex = -1;
};
