#pragma once
// Damage records, their id generator and the per-unit memory of recent ids.
// Records are shared by reference (`CDamageInfoPtr`): a hit job, the units a
// hit reaches and the cells' listeners all see the same record.
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/foundation/index_container.h"
#include "match_engine/board/pending_units.h"

enum class MatchDamageType : std::int32_t { MATCH = 0, HIT = 1, ALL_HIT = 2 };

class CDamageInfo {
 public:
  static constexpr int INFINITE_POSSESS_ID = -2;
  static constexpr int INVALID_ID = -1;
  static constexpr int MIN_ID = 0;
  static constexpr int MAX_ID = 127;

  using SpawnUnits = std::vector<std::shared_ptr<CSpawnUnitInfo>>;

  CDamageInfo(MatchDamageType type, int id, int barrierId, bool notify);
  // A copy shares the original's spawn list and paint tile.
  CDamageInfo(const CDamageInfo& src) = default;
  CDamageInfo& operator=(const CDamageInfo&) = default;

  CDamageInfoPtr Clone() const;
  // Puts blocks for `count` records alive at once (and their spawn lists)
  // on the records' free lists, so a stage's hits take theirs from there.
  static void ReserveRecords(int count);

  class CGenerator {
   public:
    CDamageInfoPtr Generate(MatchDamageType type);
    // Ids below 0 are misuse: logged, then an argument error.
    CDamageInfoPtr Generate(MatchDamageType type, int id);
    CDamageInfoPtr GenerateValid(MatchDamageType type, int id);
    CDamageInfoPtr GenerateNoNoti(MatchDamageType type);
    CDamageInfoPtr GenerateNoNoti(MatchDamageType type, int barrierId);
    CDamageInfoPtr GenerateBarrier(const CDamageInfo& record);
    CDamageInfoPtr GenerateBarrier(const CDamageInfo& record, int barrierId);
    int GenerateID() { return next(); }
    int Serial() const { return m_sn; }
    // Ids handed out so far in the run; the ids wrap every MAX_ID + 1.
    std::uint64_t Issued() const { return m_issued; }

   private:
    int next();
    int m_sn = 0;
    std::uint64_t m_issued = 0;
  };

  std::shared_ptr<SpawnUnits> m_spawnUnits;
  std::shared_ptr<CTileSpawnInfo> m_paintTile;
  MatchDamageType Type = MatchDamageType::HIT;
  int ID = INVALID_ID;
  int BarrerID = INVALID_ID;
  bool NotiBroken = true;
  int Flags = 0;
};

class MatchDMG {
 public:
  // One generator for the whole run: ids continue across stages.
  static CDamageInfo::CGenerator& GEN();
};

class CDamageIDContainer {
 public:
  static constexpr double CLEAR_DURATION_SEC = 1.0;

  CDamageIDContainer() : m_ids(CDamageInfo::MAX_ID) {}

  bool TryPush(int id);
  void Push(int id) { TryPush(id); }
  bool Has(int id) const { return m_ids.Has(id); }
  bool IsEmpty() const { return m_ids.Count() == 0; }
  void Clear() { m_ids.Clear(); }
  // Forgets every id one second after the last new one.
  void Run();

 private:
  CIndexContainer m_ids;
  double m_clearStamp = 0.0;
};
