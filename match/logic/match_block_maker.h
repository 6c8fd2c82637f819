#pragma once
// A spawner cell: it feeds one board cell (its spawn point) from a weighted
// bag of unit descriptions, asks its balancer first, waits until the cell
// can take a unit, and lets the new block enter the board (along the
// gravity pipeline when the cell is on, straight into it when it is off).
// A limited spawner stops after its last spawn and fires `m_onAllConsumed`
// until `ResetLimit`. The next unit can be shown as a small preview.
#include <memory>
#include <string>
#include <vector>

#include "framework/foundation/rand_pick.h"
#include "match/logic/match_game.h"
#include "match/logic/match_sprites.h"
#include "match/logic/match_unit_template.h"
#include "match_engine/board/grid_unit.h"
#include "match_engine/flow/block/match_brick.h"

class CGrid;
class MatchBlock;

// A stored unit description of stage data.
struct CSpawnUnitData {
  MatchUnitKind Kind = MatchUnitKind::BRICK;
  int Type = 0;
  int HP = 1;
  std::vector<CMatchBlockExtData> Extension;
  FIELDS(Kind, Type, HP, Extension)
};

// One bag entry with its bead count.
struct CSpawnBead {
  CSpawnUnitData m_data;
  int m_beads = 1;
  FIELDS(m_data, m_beads)
};

class CSpawnUnitDataHelper {
 public:
  // A block of the description from the unit resources; none for kinds
  // that are not blocks.
  static MatchBlock* BuildBlock(const CSpawnUnitData& data);
  static std::shared_ptr<CSpawnUnitInfo> BuildSpawnInfo(const CSpawnUnitData& data, SpawnUnitFlag flags = SpawnUnitFlag::NONE);
  static int RandMissile(int skillType);
};

class MatchBlockMaker : public MatchBlockMakerBase, public IMatchBlockMaker {
 public:
  CPoint m_spawnPoint;
  std::vector<CSpawnBead> m_pocket;
  bool m_preview = false;
  platform::Ref<MatchBlockHook> m_blockHooker;
  int m_limitSpawnCount = 0;
  bool m_allConsumed = false;
  VoidDelegate<> m_onAllConsumed;
  // Where the preview is drawn, when the spawner's object has one.
  platform::Ref<MatchSprite> m_previewView;

  FIELDS(m_spawnPoint, m_pocket, m_preview, m_blockHooker, m_limitSpawnCount, m_allConsumed, m_previewView)

  void ResetLimit() override;
  const CSpawnUnitData& PickData() const { return m_pickData; }
  int CurrentSpawnCount() const { return m_currentSpawnCount; }
  int Spawned() const { return m_spawned; }
  bool IsRunning() const { return ::IsRunning(m_makeCO); }
  // The bag held nothing that makes a block: the spawner never runs.
  bool IsRefused() const { return m_refused; }
  // The preview's sprite name for the next unit ("" without a preview).
  const std::string& PreviewSprite() const { return m_previewSprite; }
  static std::string SpriteOf(const CSpawnUnitData& data);

 protected:
  void initialize() override;
  void setup() override;
  void enable() override;
  void disable() override;

 private:
  void pick();
  // False when the routine must end (the limit ran out).
  bool countSpawn();
  MatchBlock* build(SpawnUnitFlag flag);
  std::shared_ptr<CSpawnUnitInfo> spawnInfo(SpawnUnitFlag flag);
  void onTurnSwitch(bool on);
  void startRoutine();
  platform::Routine co_deploy();
  platform::Routine co_dispose();
  bool deployReady() const;
  bool disposeReady() const;
  platform::WaitUntil untilReady(bool deploy);

  bool m_refused = false;
  CGrid* m_grid = nullptr;  // the spawn cell while enabled; the board outlives the spawner
  platform::RoutineHandle m_makeCO;
  CSpawnUnitData m_pickData;
  CBeadSelector m_selector;
  int m_currentSpawnCount = 0;
  int m_spawned = 0;
  std::string m_previewSprite;
  platform::Ref<platform::GameObject> m_previewRoot;
  VoidDelegate<bool> m_turnListener;
  // The plain bricks' spawn notes, reused once no block holds them: a cell
  // spawns many bricks a turn, and a note made for each would allocate in
  // every refill frame.
  static constexpr std::size_t kSpareBrickInfos = 4;
  std::vector<std::shared_ptr<CBrickSpawnInfo>> m_brickInfos;
};
