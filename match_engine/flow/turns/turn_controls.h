#pragma once
// Work that follows the player's turns. Turn actions are units that act
// once per consumed turn after the board has settled (their `Ready` right
// after the turn, their `Do` at the first settle level); between-turn
// processes run while the player waits, input locked from the turn until
// their `Exit`. Both controls belong to the logic core and listen to the
// running mode's turn notification.
#include <vector>

#include "framework/foundation/delegates.h"
#include "framework/foundation/ref_bool.h"
#include "match_engine/flow/stage/match_mode.h"
#include "platform/object/object.h"

class ITurnAction {
 public:
  virtual ~ITurnAction() = default;
  virtual void Ready() = 0;
  virtual void Do() = 0;
};

class IUserTurnProcess {
 public:
  virtual ~IUserTurnProcess() = default;
  virtual void Enter() = 0;
  virtual void Exit() = 0;
};

// The turn listener of one control on the mode it was added to; removed
// again when the control goes, so the mode never calls a dead control.
class CTurnListenerSlot {
 public:
  CTurnListenerSlot() = default;
  CTurnListenerSlot(const CTurnListenerSlot&) = delete;
  CTurnListenerSlot& operator=(const CTurnListenerSlot&) = delete;
  ~CTurnListenerSlot() { Remove(); }

  // Adds the handler to the running mode; false without one.
  bool Add(const IMatchMode::TurnListener& handler);
  void Remove();
  bool IsListening() const { return static_cast<bool>(m_handler); }

 private:
  platform::Ref<IMatchMode> m_mode;
  IMatchMode::TurnListener m_handler;
};

class CTurnActionControl {
 public:
  CTurnActionControl() = default;
  CTurnActionControl(const CTurnActionControl&) = delete;
  CTurnActionControl& operator=(const CTurnActionControl&) = delete;

  void Init();
  void Clear();
  void Register(ITurnAction* action);
  // Refused for an action that is not listed or that the running pass has
  // not reached yet.
  bool Unregister(ITurnAction* action);

  bool IsInitialized() const { return m_lockedIndex >= 0; }
  bool IsPending() const { return m_pending; }
  int LockedIndex() const { return m_lockedIndex; }
  int Count() const { return static_cast<int>(m_actions.size()); }

 private:
  void onTurn();
  void readyPass();
  void doPass();
  // From the last entry to the first; entries appended during the pass
  // wait for the next one.
  template <class F>
  void pass(F&& call);
  int indexOf(const platform::Ref<ITurnAction>& action) const;

  int m_lockedIndex = -1;
  bool m_pending = false;
  std::vector<platform::Ref<ITurnAction>> m_actions;
  CTurnListenerSlot m_listener;
};

class CTurnIntervalProcessCtrl {
 public:
  CTurnIntervalProcessCtrl() = default;
  CTurnIntervalProcessCtrl(const CTurnIntervalProcessCtrl&) = delete;
  CTurnIntervalProcessCtrl& operator=(const CTurnIntervalProcessCtrl&) = delete;

  void Register(IUserTurnProcess* process);
  void Going() { m_going.ON(); }
  void Stopping() { m_going.OFF(); }
  // Listens once a process is registered, before or after this call; a
  // second call adds no second listener.
  void Init();

  bool IsInitialized() const { return m_initialized; }
  bool IsListening() const { return m_listener.IsListening(); }
  bool IsGoing() const { return m_going.IsON(); }
  int Count() const { return static_cast<int>(m_procTable.size()); }

 private:
  void onTurn();
  void enterAll();
  void exitAll();

  std::vector<platform::Ref<IUserTurnProcess>> m_procTable;
  CRefBool m_going;
  bool m_initialized = false;
  CTurnListenerSlot m_listener;
};
