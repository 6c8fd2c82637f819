/*
 * Runs one job per spreading tile kind in two phases: prepare() clears the damage marks and
 * collects the kinds present on the board, and runJobs() later lets each collected, still unmarked
 * kind spread through the tile manager. The jobs are statics shared by every control, so the marks
 * are shared too, while the job list and the pending flag belong to one control. A mark counts
 * only when it is set between the two phases, since preparing the kind again clears it.
 */
#include "match/units/expand_tile_control.h"

#include <string>

#include "framework/foundation/opal_log.h"
#include "match/units/pomelo_tile_manager.h"
#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/stage/match_db.h"
#include "platform/core/random.h"

namespace {

// A type past the end of the table counts as absent, and so does a negative one, which turns into
// a huge size_t.
bool onBoard(MatchTileType type) {
  if (!MatchDB::IsExist()) return false;
  auto& tables = MatchDB::Ext()->TileTable();
  const auto index = static_cast<std::size_t>(type);
  return index < tables.size() && tables[index].Count() > 0;
}

class CExpandJobBase : public IExpandTileJob {
 public:
  void SetDamaged() override { m_isDamaged = true; }
  void Setup(std::vector<IExpandTileJob*>& jobs) override {
    if (!onBoard(Type())) return;
    m_isDamaged = false;
    jobs.push_back(this);
  }
  // False for a marked kind, a missing tile manager, or a life given back instead of a spread;
  // runJobs() then leaves the listener untold.
  bool DoExpand() override {
    if (m_isDamaged) return false;
    PomeloTileManager* map = PomeloTileManager::Ext();
    return map != nullptr && expand(*map);
  }

 protected:
  virtual bool expand(PomeloTileManager& map) = 0;

  bool m_isDamaged = false;
};

template <MatchTileType T>
class CPlainExpandJob final : public CExpandJobBase {
 public:
  MatchTileType Type() const override { return T; }

 protected:
  bool expand(PomeloTileManager& map) override {
    if constexpr (T == MatchTileType::HONEY) return map.DoHoneyExpand();
    if constexpr (T == MatchTileType::BUBBLE) return map.DoBubbleExpand(MatchTileBubbleType::ONE);
    if constexpr (T == MatchTileType::BUBBLE_TWO) return map.DoBubbleExpand(MatchTileBubbleType::TWO);
    if constexpr (T == MatchTileType::COVER) return map.DoCoverExpand();
    return false;
  }
};

// A damaged tile of the kind (slot 0 of its HP container) gets a life back
// on a draw of 0; otherwise, or with none damaged, the kind spreads.
template <MatchTileType T>
class CSuperExpandJob final : public CExpandJobBase {
 public:
  MatchTileType Type() const override { return T; }

 protected:
  bool expand(PomeloTileManager& map) override {
    if (T == MatchTileType::SUPER_COVER) return lifeOrSpread(map.SuperCoverHPs(), [&] { return map.DoSuperCoverExpand(); });
    const auto type = T == MatchTileType::SUPER_BUBBLE ? MatchTileSuperBubbleType::ONE : MatchTileSuperBubbleType::TWO;
    return lifeOrSpread(map.SuperBubbleHPTable()[static_cast<std::size_t>(type)],
                        [&] { return map.DoSuperBubbleExpand(type); });
  }

 private:
  template <class C, class Spread>
  static bool lifeOrSpread(C& hp, Spread spread) {
    // The draw is made only when a damaged tile exists: 0 heals the first one and uses up the
    // kind's turn, 1 lets it spread. With a count of 0 no random number is consumed.
    if (hp.Count() > 0 && platform::Random::Range(0, 2) == 0) {
      if (const auto first = hp[0]) first->IncHP();
      return false;
    }
    return spread();
  }
};

// Indexed by the tile type's number, so the initialiser has to keep the order of MatchTileLayout.
// Slot 0 is null, which is why prepare() starts at 1.
std::array<IExpandTileJob*, static_cast<std::size_t>(MatchTileLayout::COUNT)>& tileTable() {
  static CPlainExpandJob<MatchTileType::HONEY> honey;
  static CPlainExpandJob<MatchTileType::BUBBLE> bubble;
  static CSuperExpandJob<MatchTileType::SUPER_BUBBLE> superBubble;
  static CPlainExpandJob<MatchTileType::COVER> cover;
  static CSuperExpandJob<MatchTileType::SUPER_COVER> superCover;
  static CPlainExpandJob<MatchTileType::BUBBLE_TWO> bubbleTwo;
  static CSuperExpandJob<MatchTileType::SUPER_BUBBLE_TWO> superBubbleTwo;
  static std::array<IExpandTileJob*, static_cast<std::size_t>(MatchTileLayout::COUNT)> s_table{
      nullptr, &honey, &bubble, &superBubble, &cover, &superCover, &bubbleTwo, &superBubbleTwo};
  return s_table;
}

}  // namespace

IExpandTileJob* CExpandTileControl::Job(MatchTileType tileType) {
  const int type = static_cast<int>(tileType);
  if (!CTileHelper::IsTileType(type)) return nullptr;
  return tileTable()[static_cast<std::size_t>(type)];
}

void CExpandTileControl::Expand() {
  if (!m_enable) return;
  if (m_pending) {
    // The pass queued for the previous turn has not run: it runs now, and
    // the queued one takes this turn's jobs.
    runJobs();
    prepare();
    // m_pending stays set, so no second evaluation is queued. If prepare() found nothing, the
    // queued one just walks an empty list and resets the flag.
    return;
  }
  prepare();
  if (m_jobs.empty()) return;
  m_pending = true;
  __LOGIC_::Stabilizer().Evaluate(MatchStable::Lv1, [this, token = std::weak_ptr<int>(m_token)] {
    // The token has to be tested before any member is touched, because `this` may dangle by now.
    if (token.expired()) return;
    m_pending = false;
    runJobs();
  });
}

void CExpandTileControl::StopExpand() {
  // The prepared jobs run at once instead of waiting for the board. The queued callback stays in
  // place and finds an empty list, unless a restarted control has prepared new jobs by then.
  if (m_pending) runJobs();
  m_enable = false;
}

void CExpandTileControl::TakeDamage(MatchTileType tileType) {
  IExpandTileJob* job = Job(tileType);
  if (job == nullptr) {
    OpalLog::Error("[Match] CExpandTileControl.TakeDamage(" + std::to_string(static_cast<int>(tileType)) +
                   "): Reject, not a spreading tile type!");
    return;
  }
  job->SetDamaged();
}

void CExpandTileControl::prepare() {
  for (int type = 1; type < static_cast<int>(MatchTileLayout::COUNT); ++type) {
    tileTable()[static_cast<std::size_t>(type)]->Setup(m_jobs);
  }
}

void CExpandTileControl::runJobs() {
  for (IExpandTileJob* job : m_jobs) {
    // The listener is called while m_jobs is being walked, so it must not call Expand() or
    // StopExpand() on this control: both can change the list.
    if (job->DoExpand() && m_onExpaned) m_onExpaned(job->Type());
  }
  m_jobs.clear();
}
