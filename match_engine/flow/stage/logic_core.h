#pragma once
// The stage's logic component: it owns the stored board and its measures,
// the visible window (the cells that are switched on), the choice between
// one board and a stack of boards shown one at a time, and the conversions
// between cells and world positions. It starts the stage (global state,
// board cells, initial colours, turn controls) and runs the window changes
// and the clean-up of blocks left outside a new window.
//
// The game's logic component derives from `MatchLogic`, drives every block
// each frame and makes the dummy blocks.
#include <array>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "framework/app/core/opal_singleton.h"
#include "framework/foundation/delegates.h"
#include "match_engine/board/board_space.h"
#include "match_engine/board/match_board.h"
#include "match_engine/board/stage_board_file.h"
#include "match_engine/flow/stage/brick_control.h"
#include "match_engine/flow/turns/turn_controls.h"
#include "platform/routine/routine.h"

class MatchBlock;
class MatchDB;
class MatchPathFinder;

class MatchLogicCore : public OpalSingleton<MatchLogicCore> {
 public:
  static constexpr float __CameraHalfHeight = 3.375f;
  static constexpr int kSkipVanishFrames = 4;
  static constexpr int kSkipRetestFrames = 1;

  MatchLogicCore();
  ~MatchLogicCore() override;

  // The stored board and its settings, as the stage scene keeps them; taken
  // before the component starts.
  void SetStageBoard(std::unique_ptr<CStageBoard> stage);

  // ---- set-up and play ---------------------------------------------------------------
  // None, or exactly seven chances (anything else is a set-up error).
  void initBrickControl(std::nullptr_t);
  void initBrickControl(const std::vector<int>& probabilities);
  void StartTurnActionControl() { m_turnActionCtrl.Init(); }
  virtual void playMatch();
  void readyForPlay();
  void PushPlayMatch(const VoidDelegate<>& callback) { m_onPlayMatch += callback; }
  virtual void PlayLogic();
  virtual void InputReset() {}

  // ---- turn controls -----------------------------------------------------------------------
  void RegisterTurnAction(ITurnAction* action) { m_turnActionCtrl.Register(action); }
  bool UnregisterTurnAction(ITurnAction* action) { return m_turnActionCtrl.Unregister(action); }
  void RegisterTurnInterval(IUserTurnProcess* process) { m_turnIntervalCtrl.Register(process); }
  void TurnIntervalGoing() { m_turnIntervalCtrl.Going(); }
  void TurnIntervalStopping() { m_turnIntervalCtrl.Stopping(); }
  const CTurnActionControl& TurnActionControl() const { return m_turnActionCtrl; }
  const CTurnIntervalProcessCtrl& TurnIntervalControl() const { return m_turnIntervalCtrl; }

  static MatchPathFinder* PathFINDER();
  // None once the initial colours are done.
  static IBrickControl* BrickCTRL();
  bool HasBrickControl() const { return m_brickCtrl != nullptr; }

  // ---- visible window and skip blocks ---------------------------------------------------------
  void SetAvailableArea(const CRect& rect);
  void SetAvailableAreaByVanish(const CRect& rect);
  void SetAvailableAreaBySkip(const CRect& rect);
  void VanishAllSkipBlock(const VoidDelegate<>& callback);
  void RetestInvisibleAllSkipBlocks(const VoidDelegate<>& callback);
  // Against the board camera's view; without a camera everything is in view.
  bool InVisibleArea(const CPoint& point) const;
  bool InVisibleArea(const glm::vec3& position) const;

  // ---- stacked boards ---------------------------------------------------------------------------
  bool IsMilepostBoard() const { return m_boardType == BoardType::MILEPOST; }
  int MilepostStartRow() const { return m_milepostStartRow; }
  int MilepostBoardCount() const { return m_milepostBoardCount; }
  int CurrentMilepostBoardIndex() const { return m_currentMilepostBoardIndex; }
  void ChangeMilepostBoard(int boardIndex);
  platform::GameObject* GetMilepostGroup(int boardIndex);

  // ---- conversions ----------------------------------------------------------------------------
  glm::vec3 PointToWorld(const CPoint& point, float y = 0.0f) const { return space().PointToWorld(point, y); }
  glm::vec3 _pointToWorld(int row, int col) const { return space().PointToWorld(row, col); }
  glm::vec3 PointToWorldOfCenter(const CPoint& point, float y = 0.0f) const {
    return space().PointToWorldOfCenter(point, y);
  }
  glm::vec3 _pointToWorldOfCenter(int row, int col) const { return space().PointToWorldOfCenter(row, col); }
  float ColToWorldXOfCenter(int col) const { return space().ColToWorldXOfCenter(col); }
  float RowToWorldZOfCenter(int row) const { return space().RowToWorldZOfCenter(row); }
  CPoint WorldToPoint(const glm::vec3& position) const { return space().WorldToPoint(position); }
  CPoint _worldToPoint(const glm::vec3& position) const { return space().WorldToPoint(position); }
  glm::vec3 SnapToWorld(const glm::vec3& position) const { return space().SnapToWorld(position); }

  static float __CameraHalfWidth() { return m__cameraHalfWidth; }
  // The camera's aspect ratio.
  static void __SetCameraHalfWidth(float aspect) { m__cameraHalfWidth = aspect * __CameraHalfHeight; }

  MatchBlock* CreateDummyBlock(const CPoint& point);

  CMatchBoard* Board() const { return m_board.get(); }
  MatchDB* Database() const;

  // ---- stored fields ------------------------------------------------------------------------
  BoardType m_boardType = BoardType::NATIVE;
  int m_milepostStartRow = 0;
  int m_milepostBoardCount = 0;
  int RowNum = 10;
  int ColNum = 10;
  float BlockWidth = 1.0f;
  float BlockHeight = 1.0f;
  int TurnOnRowIndex = 0;
  int TurnOnColIndex = 0;
  int TurnOnRowSize = 10;
  int TurnOnColSize = 10;
  float m_roundingFactorW = 1.0f;
  float m_roundingFactorH = 1.0f;
  float m_halfBlockWidth = 0.5f;
  float m_halfBlockHeight = 0.5f;

 protected:
  void initialize() override;
  void setup() override;
  void onDestroy() override;

  // A new dummy block, not yet on the board.
  virtual MatchBlock* _spawnDummBlock(const CPoint& point) = 0;

 private:
  CBoardSpace space() const;
  glm::vec3 cameraPosition() const;
  bool _checkAvailableArea() const;
  void afterWindowChange(const char* failure);
  platform::Routine co_brickControl();
  platform::Routine co_skipSwitch(bool* flag, int frames, VoidDelegate<>* pending, platform::RoutineHandle* handle);
  void startSkipSwitch(bool* flag, int frames, VoidDelegate<>& pending, platform::RoutineHandle& handle,
                       const VoidDelegate<>& callback);

  static inline float m__cameraHalfWidth = 6.000001f;

  std::unique_ptr<CMatchBoard> m_board;
  VoidDelegate<> m_onPlayMatch;
  platform::Ref<MatchPathFinder> m_pathFinder;
  platform::Ref<MatchDB> m_database;
  std::unique_ptr<CBrickControl> m_brickCtrl;
  CTurnIntervalProcessCtrl m_turnIntervalCtrl;
  CTurnActionControl m_turnActionCtrl;
  std::vector<platform::Ref<platform::GameObject>> m_milepostGroups;
  int m_currentMilepostBoardIndex = -1;
  VoidDelegate<> m_vanishSkipBlockCallbacks;
  platform::RoutineHandle m_vanishSkipBlockCO;
  VoidDelegate<> m_retestInvisibleCallbacks;
  platform::RoutineHandle m_retestInvisibleCO;
};

// The engine-side logic component placed in stages; it adds nothing.
class MatchLogic : public MatchLogicCore {};
