#pragma once
// What every play mode shares: swap ids, turn and booster listeners, the
// hint timer, the shuffle hand-shake and the end-of-stage decision, which
// waits for the settle scheduler's last level so that nothing is decided
// while the board still moves.
//
// A derived mode calls `initialize` of the base first, switches dormancy
// off on play, calls `startMode` when its opening view ends, and on each
// consumed turn calls `notifyTurn`, `stopHint`, then `makeADecision` when
// no turns remain or `checkHint`.
#include <functional>
#include <list>

#include "framework/app/core/opal_component.h"
#include "framework/foundation/delegates.h"
#include "framework/foundation/ref_bool.h"
#include "match_engine/flow/matching/hint_search.h"
#include "match_engine/flow/stage/match_mode.h"
#include "platform/routine/routine.h"

class MatchModeBase : public OpalComponent, public IMatchMode {
 public:
  // Issues swap ids: one counter for the whole run, so 0 never names a swap.
  class CSwappedIdControl {
   public:
    int Issue();
    // True when the id was outstanding (it no longer is).
    bool TakeBack(int id);
    bool IsOutstanding(int id) const;
    std::size_t OutstandingCount() const { return m_swappedIds.size(); }

   private:
    static inline int __sn = 0;
    std::list<int> m_swappedIds;
  };

  static constexpr float kDefaultHintDelaySec = 3.5f;

  MatchModeBase();

  void AddTurnListener(const TurnListener& listener) override;
  void RemoveTurnListener(const TurnListener& listener) override;
  void SwapTo(MatchBlock* first, MatchBlock* second) override;
  void OnSwapOk(int swapID) override;
  void OnSwapCancel(int swapID) override;

  virtual bool IsDormant() const { return m_isDormant.IsON(); }
  void StartModeCallback(const VoidDelegate<>& callback) { m_startModeCallback = callback; }

  const CHintInfoPtr& HintInfo() const { return m_hintInfo; }
  bool IsPendingCheckHint() const { return m_pendingCheckHint; }
  bool IsHintShowing() const;
  bool IsEmptyHint() const { return m_emptyHint; }
  float HintDelaySec() const { return m_hintDelaySec; }
  const CSwappedIdControl& SwappedIds() const { return m_swappedIdCtrl; }

 protected:
  void initialize() override;

  virtual void onSwapTo(MatchBlock* /*first*/, MatchBlock* /*second*/, int /*swappedID*/) {}
  virtual void onSwapOk(int /*swappedID*/) {}
  virtual void onSwapCancel() {}
  virtual bool isClearedGame() = 0;
  virtual void showFailUI() = 0;
  virtual void calculateResult() = 0;
  virtual void onStartShuffle() {}
  virtual void showShuffleUI() = 0;
  virtual void onEndShuffle() {}

  void startMode();
  void notifyTurn();
  void addOnBoosterActionListener(const BoosterListener& listener) { m_onBoosterAction += listener; }
  void removeOnBoosterActionListener(const BoosterListener& listener) { m_onBoosterAction -= listener; }
  void notifyOnBoosterAction(const CMatchBoosterInfo& info);
  void setHintDelaySec(float sec) { m_hintDelaySec = sec; }
  void delayInvoke(float delaySec, std::function<void()> functor);

  void hideHint();
  void checkHint();
  // The hint check's step at once; false (after starting the shuffle) when
  // there is no hint.
  bool setupHint();
  void stopHint();
  // The mode's shuffle animation has finished.
  void shuffleForUI();
  void makeADecision(bool isChallenge);

  VoidDelegate<> m_onTurn;
  BoosterListener m_onBoosterAction;
  CRefBool m_isDormant{true};
  platform::Ref<platform::GameObject> m_hintMarkObj;
  bool m_hideHint = false;
  platform::RoutineHandle m_showHintCO;
  VoidDelegate<> m_startModeCallback;
  bool m_pendingCheckHint = false;
  CHintInfoPtr m_hintInfo;
  bool m_emptyHint = false;
  CSwappedIdControl m_swappedIdCtrl;
  float m_hintDelaySec = kDefaultHintDelaySec;

 private:
  void startShuffle();
  void runHintCheck();
  void afterShuffle();
  // Finds a hint; none starts the shuffle.
  bool findHint();
  void startShowHint();
  void stopShowHint();
  void hideHintMark();
  void hintCellOff();
  void decide(bool isChallenge);
  platform::Routine co_showHint();
  platform::Routine co_delayInvoke(float delaySec, std::function<void()> functor);
};
