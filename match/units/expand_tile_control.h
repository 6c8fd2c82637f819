#pragma once
// The per-turn spreading of floor tiles, owned by the turn-based play
// modes. When a turn is consumed, every spreading kind on the board is
// prepared (its damaged mark cleared); once the board has come to rest
// (the settle scheduler's first level) each prepared kind spreads once
// through the tile manager, unless a tile of that kind took damage in the
// meantime. The multi-life kinds give a damaged tile a life back instead,
// half of the time.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "match/logic/tile_helper.h"

class IExpandTileJob {
 public:
  virtual ~IExpandTileJob() = default;
  virtual MatchTileType Type() const = 0;
  virtual void SetDamaged() = 0;
  // Clears the damaged mark and joins `jobs` when the kind is on the board.
  virtual void Setup(std::vector<IExpandTileJob*>& jobs) = 0;
  virtual bool DoExpand() = 0;
};

class CExpandTileControl {
 public:
  using ExpandedListener = std::function<void(MatchTileType)>;

  void StartExpand() { m_enable = true; }
  void Expand();
  void StopExpand();
  // Accepted for the spreading kinds only (HONEY .. SUPER_BUBBLE_TWO).
  void TakeDamage(MatchTileType tileType);
  void SetExpandedListener(ExpandedListener listener) { m_onExpaned = std::move(listener); }

  bool IsEnabled() const { return m_enable; }
  bool IsPending() const { return m_pending; }
  const std::vector<IExpandTileJob*>& Jobs() const { return m_jobs; }

  // The shared job of a kind; none for GRASS and outside the catalogue.
  static IExpandTileJob* Job(MatchTileType tileType);

 private:
  void prepare();
  void runJobs();

  ExpandedListener m_onExpaned;
  bool m_pending = false;
  bool m_enable = false;
  std::vector<IExpandTileJob*> m_jobs;  // entries of the static job table
  // The queued pass holds it weakly: a control gone before the board came
  // to rest is never called.
  std::shared_ptr<int> m_token = std::make_shared<int>(0);
};
