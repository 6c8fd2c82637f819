#pragma once
// The stage's register of what lives on the board. Units enter and leave
// its tables themselves; it counts the live units of every type, tells the
// play mode whenever a counted type is a goal, pools the match groups,
// keeps the open cells whose underground is empty, answers the modes' and
// units' queries, and keeps the goal sums: what was broken (since the last
// window change and in the whole stage), which special pieces were made
// and how many matches were fired.
//
// The game's database derives from it and creates the tables that depend
// on its unit catalogue in its initialise step (`createTables`).
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "framework/app/core/opal_singleton.h"
#include "framework/foundation/delegates.h"
#include "framework/foundation/index_container.h"
#include "framework/foundation/iterators.h"
#include "framework/foundation/simple_pool.h"
#include "match_engine/board/grid.h"
#include "match_engine/flow/matching/hint_search.h"
#include "match_engine/flow/block/match_brick.h"
#include "match_engine/flow/stage/pending_kinds.h"
#include "match_engine/flow/matching/shuffle.h"
#include "match_engine/flow/stage/unit_table.h"

// A counter of what happened, with listeners called after each increase.
struct RunningSum_t {
  void Reset() { m_sum = 0; }
  void Inc() {
    ++m_sum;
    if (m_onChangedSum) m_onChangedSum(m_sum);
  }

  std::int32_t m_sum = 0;
  VoidDelegate<int> m_onChangedSum;
};

// The sizes of the tables that depend on the game's unit catalogue.
struct CUnitTableSizes {
  int extension = 4;
  int skill = 16;
  int tile = 8;
  int prop = 12;
  int single = 6;
  int tower = 2;
  // Goal sums by goal kind, EXTENSION to FUSION.
  std::array<int, kGoalKindCount> sums{4, 7, 16, 8, 12, 16, 2, 11};
  int madeSkill = 16;
};

class MatchDB : public OpalSingletonBehaviour<MatchDB> {
 public:
  using BrickRef = CTableRef<MatchBrick>;
  using SkillRef = CTableRef<MatchSkill>;
  using SingleRef = CTableRef<MatchSingle>;
  using BrickTable = CUnitTable<MatchBrick>;
  using SkillTable_t = CUnitTable<MatchSkill>;
  using SingleTable_t = CUnitTable<MatchSingle>;
  using TileTable_t = CIndexedContainer<MatchTile, platform::Ref<MatchTile>>;
  using PropTable_t = CIndexedContainer<IMatchPropDB, platform::Ref<IMatchPropDB>>;
  using TowerTable_t = CIndexedContainer<MatchTower, platform::Ref<MatchTower>>;
  using ExtensionTable_t = CIndexedContainer<IMatchExtDB>;
  using Counts = std::vector<std::int32_t>;
  using Sums = std::vector<RunningSum_t>;

  MatchDB();
  ~MatchDB() override;

  // ---- live counts --------------------------------------------------------------
  void IncExtension(int type);
  void DecExtension(int type);
  void IncBrick(int type);
  void DecBrick(int type);
  void IncSkill(int type);
  void DecSkill(int type);
  void IncTile(int type);
  void DecTile(int type);
  void IncProp(int type);
  void DecProp(int type);
  void IncSingle(int type);
  void DecSingle(int type);
  // The count of that type; 0 for a kind without counts or a type outside it.
  int Item(MatchGoalKind goalKind, int type) const;
  int Item(int brickType) const { return Item(MatchGoalKind::BRICK, brickType); }

  // ---- match groups ------------------------------------------------------------------
  std::shared_ptr<CMatchRowGroup> AssignRowGroup();
  std::shared_ptr<CMatchColGroup> AssignColGroup();
  void ReleaseRowGroup(const std::shared_ptr<CMatchRowGroup>& group);
  void ReleaseColGroup(const std::shared_ptr<CMatchColGroup>& group);

  // ---- queries ----------------------------------------------------------------------
  std::shared_ptr<IReverseIterator<BrickRef>> GetAllBricks();
  std::shared_ptr<IRandomIterator<BrickRef>> GetRandomAllBricks();
  std::shared_ptr<IReverseIterator<BrickRef>> GetBricks(int brickType);
  std::shared_ptr<IReverseIterator<BrickRef>> GetPureBricks(int brickType);
  std::shared_ptr<IReverseIterator<BrickRef>> GetAllPureBricks();
  std::shared_ptr<IRandomIterator<BrickRef>> GetRandomAllPureBricks();
  std::vector<BrickRef> GetRandomPureBricsks(int count);
  std::shared_ptr<IReverseIterator<SkillRef>> GetAllSkills();
  MatchSkill* GetFirstPureSkill();
  int GetMostBrickType() const;

  // Empties the live tables (not the towers'); counts and sums stay.
  void Cleanup();

  // ---- hints and shuffle (hint_search.cpp, shuffle.cpp) -----------------------------
  // One swap that makes a match on the settled board; none when no move exists.
  // The answer's object is reused by the next search once nobody holds it,
  // so a search that is not kept allocates nothing.
  virtual CHintInfoPtr GetHint();
  // The same search as a value; it never allocates.
  std::optional<CHintInfo> FindHint();
  // Rearranges the movable bricks so that a move exists; false (nothing
  // moved) when no pattern can be made.
  virtual bool Shuffle();

  // ---- goal sums -----------------------------------------------------------------------
  void IncRunningSum(MatchGoalKind goalKind, int type);
  int GetRunningSum(MatchGoalKind goalKind, int type) const;
  void AddChangedRunningSum(MatchGoalKind goalKind, int type, const VoidDelegate<int>& listener);
  void RemoveChangedRunningSum(MatchGoalKind goalKind, int type, const VoidDelegate<int>& listener);
  void ResetAllRunningSums();
  int GetInGameBrokenGoalSum(MatchGoalKind goalKind, int type) const;
  int GetInGameBrokenGoalSumTotal(MatchGoalKind goalKind) const;
  void IncInGameMadeSkillSum(int skillType);
  int GetInGameMadeSkillSum(int skillType) const;
  void IncMatchingTotal();
  int GetMatchingTotal() const { return m_matchingTotal; }
  void AddChangedMatchingTotal(const VoidDelegate<>& listener);
  void RemoveChangedMatchingCount(const VoidDelegate<>& listener);

  // ---- tables -----------------------------------------------------------------------------
  CIndexedContainer<CMatchRowGroup>& RowGroups() { return m_rowGroups; }
  CIndexedContainer<CMatchColGroup>& ColGroups() { return m_colGroups; }
  CBlankUnderGrids& BlankUnderGrids() { return *m_blankUnderGrids; }
  const std::shared_ptr<CBlankUnderGrids>& BlankUnderGridsPtr() const { return m_blankUnderGrids; }
  std::vector<ExtensionTable_t>& ExtensionTable() { return m_extensionTable; }
  // The special pieces by type. They join and leave through the database,
  // which keeps which tables hold any, so a look-up over every table reads
  // only the ones that can answer.
  const std::vector<SkillTable_t>& SkillTable() const { return m_skillTable; }
  void JoinSkill(int type, MatchSkill* skill);
  void LeaveSkill(int type, MatchSkill* skill);
  // Room in every skill table for `count` pieces.
  void ReserveSkillTables(int count);
  std::vector<TileTable_t>& TileTable() { return m_tileTable; }
  std::vector<PropTable_t>& PropTable() { return m_propTable; }
  std::vector<SingleTable_t>& SingleTable() { return m_singleTable; }
  std::vector<TowerTable_t>& TowerTable() { return m_towerTable; }
  std::array<BrickTable, kBrickTypeCount>& PureBrickTable() { return m_pureBrickTable; }
  std::array<BrickTable, kBrickTypeCount>& ExtBrickTable() { return m_extBrickTable; }
  // Room in every brick table for a board of `cells` cells of one colour,
  // so bricks joining them in play never grow them.
  void ReserveBrickTables(int cells);

 protected:
  // The tables, counts and sums sized by the game's catalogue.
  void createTables(const CUnitTableSizes& sizes);

 private:
  void change(MatchGoalKind kind, int type, int delta, const char* operation);
  Counts* counts(MatchGoalKind kind) const;
  RunningSum_t* sumAt(std::array<Sums, kGoalKindCount>& table, MatchGoalKind kind, int type, const char* operation);
  const RunningSum_t* sumAt(const std::array<Sums, kGoalKindCount>& table, MatchGoalKind kind, int type) const;

  // ---- hint search (hint_search.cpp) ---------------------------------------------------
  // The search of a board the flag mirror could not prove without a move.
  [[gnu::noinline]] std::optional<CHintInfo> findMoveHint(const IMatchBoard& board) const;
  std::optional<CHintInfo> pairHint(int score, int ordinal) const;
  std::optional<CHintInfo> findCubeHint() const;
  std::optional<CHintInfo> detectRowGroupCubeHint(const CMatchRowGroup& group) const;
  std::optional<CHintInfo> detectColGroupCubeHint(const CMatchColGroup& group) const;
  std::optional<CHintInfo> findIslandHint() const;
  bool anyIslandMove(const IMatchBoard& board) const;
  std::optional<CHintInfo> detectIslandHint(const IMatchBoard& board, const MatchBrick& brick) const;
  std::optional<CHintInfo> findSkillHint() const;
  // The end of every search that found no move: a special piece, or none, logged.
  std::optional<CHintInfo> skillHintOrNone() const;

  // ---- shuffle (shuffle.cpp) -----------------------------------------------------------
  void gatherSuffleData();
  std::optional<CShufflePointInfo> findShufflePoint() const;
  std::optional<CShufflePointInfo> findGroupPoints() const;
  std::optional<CShufflePointInfo> detectRowGroupPoints(const CMatchRowGroup& group) const;
  std::optional<CShufflePointInfo> detectColGroupPoints(const CMatchColGroup& group) const;
  std::optional<CShufflePointInfo> detectGroupPoints(bool row, int line, int start) const;
  std::optional<CShufflePointInfo> findIslandPoints() const;
  std::optional<CShufflePointInfo> detectIslandPoints(const MatchBrick& brick) const;
  int getIslandBrickType(const MatchBrick& a, const MatchBrick& b) const;
  void shuffleCheckPattern();
  void plantShufflePoint(const CShufflePointInfo& pattern);
  void clearSwapableData();

  CHintInfoPtr m_lastHint;
  CSimplePool<CMatchRowGroup> m_rowGroupPool;
  CSimplePool<CMatchColGroup> m_colGroupPool;
  CIndexedContainer<CMatchRowGroup> m_rowGroups;
  CIndexedContainer<CMatchColGroup> m_colGroups;
  std::shared_ptr<CBlankUnderGrids> m_blankUnderGrids;
  std::vector<ExtensionTable_t> m_extensionTable;
  std::vector<SkillTable_t> m_skillTable;
  // Bit `type` is set while that skill table holds a piece; the tables past
  // the word's bits are always looked through.
  static constexpr std::size_t kSummedSkillTables = 64;
  std::uint64_t m_heldSkillTables = 0;
  void keepSkillTableHeld(std::size_t type);
  std::vector<TileTable_t> m_tileTable;
  std::vector<PropTable_t> m_propTable;
  std::vector<SingleTable_t> m_singleTable;
  std::vector<TowerTable_t> m_towerTable;
  std::array<BrickTable, kBrickTypeCount> m_pureBrickTable;
  std::array<BrickTable, kBrickTypeCount> m_extBrickTable;
  std::array<std::vector<BrickRef>, kBrickTypeCount> m_swapableBrickTable;
  // The shuffle's cells of each parity, kept with their room between shuffles.
  std::array<std::vector<CPoint>, 2> m_dealCells;
  CMaskMap m_brickMasks;
  CBrickPicker m_swapableBrickpicker;
  Counts m_extensionTotals;
  Counts m_brickTotals;
  Counts m_skillTotals;
  Counts m_tileTotals;
  Counts m_propTotals;
  Counts m_singleTotals;
  // By goal kind; TOWER and FUSION have no counts.
  std::array<Counts*, kGoalKindCount> m_totalTable{};
  std::array<Sums, kGoalKindCount> m_runningSumTable;
  std::array<Sums, kGoalKindCount> m_inGameBrokenGoalSums;
  Sums m_inGameMadeSkillSums;
  std::int32_t m_matchingTotal = 0;
  VoidDelegate<> m_onChangeMatchingTotal;
};
