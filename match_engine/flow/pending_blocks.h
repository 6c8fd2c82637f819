#pragma once
// Stand-ins for parts of the turn flow that have not landed: the camera's
// shake entry and position and the turn controls. Each is the least its
// callers use, written to its documented contract so the real class
// replaces it without touching the callers.
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/app/core/opal_singleton.h"
#include "framework/foundation/index_container.h"
#include "match_engine/board/flag_ops.h"
#include "match_engine/board/grid_unit.h"
#include "match_engine/flow/match_group.h"
#include "platform/object/object.h"

class MatchCameraCore : public OpalSingletonBehaviour<MatchCameraCore> {
 public:
  // Starts that camera-shake preset now.
  virtual void DoShake(int /*shakeIndex*/) {}
};

// ---- turn controls ------------------------------------------------------------

class ITurnAction {
 public:
  virtual ~ITurnAction() = default;
};

class IUserTurnProcess {
 public:
  virtual ~IUserTurnProcess() = default;
};

class CTurnActionControl {
 public:
  void Init() { m_initialized = true; }
  void Clear() {
    m_actions.clear();
    m_initialized = false;
  }
  void Register(ITurnAction* action) { m_actions.emplace_back(action); }
  bool Unregister(ITurnAction* action);
  bool IsInitialized() const { return m_initialized; }

 private:
  std::vector<platform::Ref<ITurnAction>> m_actions;
  bool m_initialized = false;
};

class CTurnIntervalControl {
 public:
  void Init() { m_initialized = true; }
  void Register(IUserTurnProcess* process) { m_processes.emplace_back(process); }
  void Going() { m_going = true; }
  void Stopping() { m_going = false; }
  bool IsInitialized() const { return m_initialized; }
  bool IsGoing() const { return m_going; }

 private:
  std::vector<platform::Ref<IUserTurnProcess>> m_processes;
  bool m_initialized = false;
  bool m_going = false;
};
