#pragma once
// The idle path effects: while the player thinks, a small effect runs cell
// by cell along each gravity path of the visible window, every 10 to 15
// seconds of a still board, and the wormholes take turns showing their
// pull. It changes nothing on the board; the game shows the effect on a
// cell (`playFX`).
//
// It lives on the logic component's object: the logic core rebuilds the
// paths when the visible window changes and stops and restarts it around a
// change of the stacked board; the play modes stop it before a shuffle and
// when the stage is decided.
#include <vector>

#include "framework/app/core/opal_component.h"
#include "framework/foundation/delegates.h"
#include "framework/foundation/rand_pick.h"
#include "match_engine/board/match_point.h"
#include "match_engine/board/unit_templates.h"
#include "platform/object/object.h"
#include "platform/routine/routine.h"

class CGrid;
class CMatchBoard;
class MatchWormhole;

class MatchPathFinder : public OpalComponent {
 public:
  static constexpr float _ACTIVATION_SEC = 10.0f;
  static constexpr float _DELTA_TIME = 5.0f;
  static constexpr float _DURATION_SEC = 1.2f;
  static constexpr float kBusyRetrySec = 2.0f;
  static constexpr float kAllPathGapSec = 0.1f;
  static constexpr float kWaveGapMinSec = 1.7f;
  static constexpr float kWaveGapMaxSec = 3.7f;
  static constexpr float kInfinityGravitySec = 4.4f;

  // One gravity path: its first switched-on cell and how many switched-on
  // cells follow from there.
  class CPathInfo {
   public:
    CPathInfo(const CPoint& startPoint, int count, float gapSec)
        : m_startPoint(startPoint), m_count(count), m_gapSec(gapSec) {}

    CPoint m_startPoint;
    int m_count = 0;
    float m_gapSec = 0.0f;
    platform::RoutineHandle m_co;
  };

  // Set with the scene: the all-paths sweep also runs once when play starts.
  bool m_startWave = false;

  void UpdatePathInfo();
  void Restart();
  void Stop();
  void ActiveWormhole(MatchWormhole* wormhole);
  void InactiveWormhole(MatchWormhole* wormhole);
  void PlayAllPath();
  platform::RoutineHandle beginNotiAll();
  platform::RoutineHandle beginNotiWave();
  void startInfinityGravity();
  void stopInfinityGravity();
  void refreshTime();

  void Update() override;

  const std::vector<CPathInfo>& PathInfos() const { return m_pathInfos; }
  // The most effects the sweeps can show at once when each shows for
  // `seconds` and frames step `frameSec` of game time: a path shows one cell
  // at a time, at least its gap after the last, and an effect goes in the
  // first frame that has reached its end, so on each path no more than
  // those shown inside its span and one frame are out together; the paths'
  // sweeps may overlap, so their counts add up.
  int MostShownAtOnce(float seconds, float frameSec) const;
  bool IsStopped() const { return m_stopped; }
  bool IsNotifying() const { return m_notifying; }
  bool IsPending() const { return m_pending; }
  float ActivationStamp() const { return m_activationStamp; }
  int ActivatedCount() const { return m_activatedCount; }
  bool IsInfinityGravityRunning() const;

 protected:
  void setup() override;
  void onDestroy() override;

  // The game shows the path effect on `grid`. `prevGrid` is the cell the
  // path came from: none for the first cell and for the cell after a
  // white-hole jump.
  virtual void playFX(CGrid* prevGrid, CGrid* grid) = 0;
  // When play starts: the game may make ready the effects its sweeps show
  // at once (`MostShownAtOnce`), so the sweeps' frames make none.
  virtual void readyFX() {}

 private:
  static float now();
  static float nextDelay();
  static CMatchBoard* board();
  void buildPathInfo();
  void stopNoti();
  void restart();
  void onPlayMatch();
  void readyRoutines();
  void onTurn();
  void onBoosterAction(const CMatchBoosterInfo& info);
  void startPathNoti(int index);
  void markActivated(int index, bool on);
  platform::Routine co_notiAll();
  platform::Routine co_notiWave();
  platform::Routine co_pathNoti(int index);
  platform::Routine co_infinityGravity();

  float m_activationStamp = 0.0f;
  bool m_notifying = false;
  bool m_pending = false;
  bool m_stopped = true;
  std::vector<CPathInfo> m_pathInfos;
  CRandTable<int> m_indexPocket{platform::RandomKind::Looks};
  platform::RoutineHandle m_notiCO;
  // The paths whose effect runs; sized with the paths, so a board may have
  // any number of them.
  std::vector<bool> m_activatedNotifiers;
  int m_activatedCount = 0;
  std::vector<platform::Ref<MatchWormhole>> m_wormholes;
  platform::RoutineHandle m_playInfinityGravityCo;
  VoidDelegate<> m_onTurn;
  VoidDelegate<const CMatchBoosterInfo&> m_onBooster;
};
