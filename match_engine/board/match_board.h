#pragma once
// The stage's board: rows of cells and the gravity pipelines, the visible
// window, unit placement, walks over cells and the per-frame settling of
// contested cells.
//
// The board owns its cells and never moves them, so it is neither copied
// nor moved; cells point back at it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/foundation/delegates.h"
#include "match_engine/board/flag_mirror.h"
#include "match_engine/board/grid.h"
#include "match_engine/board/match_point.h"
#include "match_engine/board/pipeline.h"

class IBoardTool {
 public:
  virtual ~IBoardTool() = default;
  virtual const CPoint& MaxTurnONRef() const = 0;
  virtual const CPoint& MinTurnONRef() const = 0;
};

class IMatchBoard {
 public:
  using LineFunctor = BoolDelegate<CGrid*, int>;
  using GridFunctor = VoidDelegate<CGrid*>;

  virtual ~IMatchBoard() = default;

  virtual CPipelineControl& Pipelines() = 0;
  virtual const CPipelineControl& Pipelines() const = 0;
  virtual CPoint MaxTurnON() const = 0;
  virtual CPoint MinTurnON() const = 0;
  virtual int GridTotal() const = 0;
  virtual int AvailablePaintingGridTotal() const = 0;
  virtual CRect AvailableArea() const = 0;
  virtual CGrid* Item(int row, int col) const = 0;
  virtual CGrid* Item(const CPoint& point) const = 0;
  virtual CGrid* _At(int row, int col) const = 0;
  virtual CGrid* _At(const CPoint& point) const = 0;
  virtual CGrid* Area(int row, int col) const = 0;
  virtual CGrid* Area(const CPoint& point) const = 0;
  virtual CGrid* _Area(int row, int col) const = 0;
  virtual CGrid* _Area(const CPoint& point) const = 0;
  virtual bool IsSwapable(int row, int col) const = 0;
  virtual bool IsBrickSwapTo(int row, int col, MatchMilepost milepost) const = 0;
  virtual bool IsEqualBlockAndSwapTo(int row, int col, MatchGridFlag flags, MatchMilepost milepost) const = 0;
  virtual bool IsEqualBlock(int row, int col, MatchGridFlag flags) const = 0;
  template <class T>
  T* AtBlockByT(int row, int col, MatchGridFlag flags) const {
    const CGrid* grid = Item(row, col);
    return grid != nullptr ? grid->ToBlockByT<T>(flags) : nullptr;
  }
  template <class T>
  T* AreaBlock(int row, int col, MatchGridFlag flags) const {
    const CGrid* grid = Area(row, col);
    return grid != nullptr ? grid->ToBlock<T>(flags) : nullptr;
  }
  virtual void SetSkipON(const CPoint& point) = 0;
  virtual void DisposeUnit(const CPoint& point, MatchGridUnit* unit) = 0;
  virtual void Disposing(const CPoint& point, MatchGridUnit* unit) = 0;
  virtual void Marking(const CPoint& point, MatchGridUnit* unit) = 0;
  virtual void ClearMarking(MatchGridUnit* unit) = 0;
  virtual bool IsMovable(const CPoint& point, MatchMilepost milepost) const = 0;
  virtual bool IsMarkedForSkip(const CPoint& point, MatchGridFlag layerBit) const = 0;
  virtual void _MoveTo(const CPoint& point, MatchGridUnit* unit) = 0;
  virtual void _WarpTo(const CPoint& point, MatchGridUnit* unit) = 0;
  virtual void Swap(MatchGridUnit* lhs, MatchGridUnit* rhs) = 0;
  virtual void ForEachByHorizontal(const CPoint& origin, const LineFunctor& incFunctor,
                                   const LineFunctor& decFunctor) const = 0;
  virtual void ForEachByVertical(const CPoint& origin, const LineFunctor& incFunctor,
                                 const LineFunctor& decFunctor) const = 0;
  virtual void ForEachByCircle(const CPoint& center, float radius, const GridFunctor& functor) const = 0;
  virtual void ForEachByAll(const GridFunctor& functor) const = 0;
  virtual void ApplyingMoveBlock(const NextMoveInfo& info) = 0;
  virtual bool ConfirmMoveBlock(const NextMoveInfo& info) = 0;
  virtual void SetNoTile(const CPoint& point) = 0;
  // Every cell's flags, flat (empty until the board is set up).
  virtual const CBoardFlagMirror& FlagMirror() const = 0;
};

class CRowInfo {
 public:
  // A null entry is a removed (closed) cell.
  std::vector<std::unique_ptr<CGrid>> m_cols;
};

class CMatchBoard final : public IMatchBoard, public IBoardTool {
 public:
  static constexpr int AVAILABLE_AREA_MAX_SIZE = 32;

  CMatchBoard() = default;
  // A board of open cells with default gravity, each carrying its point.
  CMatchBoard(int rowNum, int colNum);
  CMatchBoard(const CMatchBoard&) = delete;
  CMatchBoard& operator=(const CMatchBoard&) = delete;
  ~CMatchBoard() override;

  // ---- IMatchBoard -----------------------------------------------------------
  CPipelineControl& Pipelines() override { return m_pipelineCtrl; }
  const CPipelineControl& Pipelines() const override { return m_pipelineCtrl; }
  CPoint MaxTurnON() const override { return m_maxTurnON; }
  CPoint MinTurnON() const override { return m_minTurnON; }
  int GridTotal() const override { return m_gridTotal; }
  int AvailablePaintingGridTotal() const override { return m_availablePaintingGridTotal; }
  CRect AvailableArea() const override;
  CGrid* Item(int row, int col) const override;
  CGrid* Item(const CPoint& point) const override { return Item(point.m_row, point.m_col); }
  CGrid* _At(int row, int col) const override;
  CGrid* _At(const CPoint& point) const override;
  CGrid* Area(int row, int col) const override;
  CGrid* Area(const CPoint& point) const override { return Area(point.m_row, point.m_col); }
  CGrid* _Area(int row, int col) const override;
  CGrid* _Area(const CPoint& point) const override;
  bool IsSwapable(int row, int col) const override;
  bool IsBrickSwapTo(int row, int col, MatchMilepost milepost) const override;
  bool IsEqualBlockAndSwapTo(int row, int col, MatchGridFlag flags, MatchMilepost milepost) const override;
  bool IsEqualBlock(int row, int col, MatchGridFlag flags) const override;
  void SetSkipON(const CPoint& point) override;
  void DisposeUnit(const CPoint& point, MatchGridUnit* unit) override;
  void Disposing(const CPoint& point, MatchGridUnit* unit) override;
  void Marking(const CPoint& point, MatchGridUnit* unit) override;
  void ClearMarking(MatchGridUnit* unit) override;
  bool IsMovable(const CPoint& point, MatchMilepost milepost) const override;
  bool IsMarkedForSkip(const CPoint& point, MatchGridFlag layerBit) const override;
  void _MoveTo(const CPoint& point, MatchGridUnit* unit) override;
  void _WarpTo(const CPoint& point, MatchGridUnit* unit) override;
  void Swap(MatchGridUnit* lhs, MatchGridUnit* rhs) override;
  void ForEachByHorizontal(const CPoint& origin, const LineFunctor& incFunctor,
                           const LineFunctor& decFunctor) const override;
  void ForEachByVertical(const CPoint& origin, const LineFunctor& incFunctor,
                         const LineFunctor& decFunctor) const override;
  void ForEachByCircle(const CPoint& center, float radius, const GridFunctor& functor) const override;
  void ForEachByAll(const GridFunctor& functor) const override;
  void ApplyingMoveBlock(const NextMoveInfo& info) override;
  bool ConfirmMoveBlock(const NextMoveInfo& info) override;
  void SetNoTile(const CPoint& point) override;
  const CBoardFlagMirror& FlagMirror() const override { return m_flagMirror; }

  // ---- IBoardTool --------------------------------------------------------------
  const CPoint& MaxTurnONRef() const override { return m_maxTurnON; }
  const CPoint& MinTurnONRef() const override { return m_minTurnON; }
  IBoardTool& Tool() { return *this; }

  // ---- the logic core's operations -----------------------------------------------
  void InitAllGrids(int rowIndexOfTurnON, int colIndexOfTrunON, int rowSize, int colSize,
                    const std::shared_ptr<CBlankUnderGrids>& underGrids);
  void InitAllGridsByMilepost(int milepostStartRow, int rowIndexOfTurnON, int colIndexOfTrunON, int rowSize,
                              int colSize, const std::shared_ptr<CBlankUnderGrids>& underGrids);
  void SetAvailableArea(const CRect& rect);
  void ClearAvailableArea(MatchGridFlag optionFlags);
  void ClearAvailableArea(const GridFunctor& callback, MatchGridFlag optionFlags);
  void ChangeMilepostBoard(int startRow, int boardIndex);
  void SwitchingMoveBlock();
  void PipelineUpdate() { m_pipelineCtrl.Run(); }

  // ---- resting blocks ----------------------------------------------------------
  // A block that has come to rest is left out of the frame's passes until a
  // cell next to it, or its own cell, changes (flags, units, barriers,
  // gravity): then `WakeResting` is called with the slot the block rests in.
  using WakeResting = void (*)(int slot);
  static inline WakeResting s_wakeResting = nullptr;
  void MarkResting(CGrid& cell, int slot);
  void UnmarkResting(CGrid& cell);
  int RestingCount() const { return m_restingCount; }
  // Called by a cell on every change: the flag mirror takes its flags and
  // the resting blocks on and around it that could read the change wake
  // (`walls`: the cell's barriers changed).
  void CellChanged(const CGrid& cell, bool walls = false);

  int RowNum() const { return m_rowNum; }
  int ColNum() const { return m_colNum; }
  bool OnBoard(int row, int col) const { return row >= 0 && row < m_rowNum && col >= 0 && col < m_colNum; }
  bool InWindow(int row, int col) const {
    return row >= m_minTurnON.m_row && row <= m_maxTurnON.m_row && col >= m_minTurnON.m_col &&
           col <= m_maxTurnON.m_col;
  }
  std::shared_ptr<CBlankUnderGrids> UnderGrids() const { return m_underGrids.lock(); }
  const std::vector<CGrid*>& ApplyingGrids() const { return m_applyingGrids; }

  // Stored form, filled by the board file reader before the board starts:
  // cells are placed with their points; `Resize` lays out rows x columns of
  // empty places.
  void Resize(int rowNum, int colNum);
  void Place(int row, int col, std::unique_ptr<CGrid> grid);

 private:
  enum class InitKind { NATIVE, MILEPOST };
  void initAllGrids(InitKind kind, int milepostStartRow, int rowIndex, int colIndex, int rowSize, int colSize,
                    const std::shared_ptr<CBlankUnderGrids>& underGrids);
  void setWindow(int minRow, int minCol, int maxRow, int maxCol);
  bool hasWindow() const { return m_minTurnON.IsValid() && m_maxTurnON.IsValid(); }
  bool isPlaced(const MatchGridUnit* unit) const;
  // False only when the goal cell is missing or taken; a bad point or unit
  // is logged here and answers true (nothing more to report).
  bool moveTo(const CPoint& point, MatchGridUnit* unit, const char* operation);
  void leaveUnderGrids();
  void rebuildFlagMirror();
  template <class Visit>
  void forEachWindowCell(Visit visit) const;

  // Stored fields.
  std::int32_t m_rowNum = 0;
  std::int32_t m_colNum = 0;
  std::vector<CRowInfo> m_rows;
  CPipelineControl m_pipelineCtrl;

  // Live fields.
  CPoint m_minTurnON = CPoint::Invalid;
  CPoint m_maxTurnON = CPoint::Invalid;
  std::vector<CGrid*> m_applyingGrids;
  std::int32_t m_gridTotal = 0;
  std::int32_t m_availablePaintingGridTotal = 0;
  std::weak_ptr<CBlankUnderGrids> m_underGrids;
  std::int32_t m_restingCount = 0;
  CBoardFlagMirror m_flagMirror;
};
