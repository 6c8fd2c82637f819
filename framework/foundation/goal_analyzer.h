#pragma once
// Numbered goals, which are active and which complete, each watched by one
// detector. The protocol is strict: a detector registers under its number
// the first time it is reset, sets its initial state only while it resets,
// and reports changes only after a reset has finished. Every breach logs and
// raises a general error.
//
// The analyzer outlives its detectors (the owner of both keeps them
// together); a detector holds it by reference.
#include <cstdint>

#include "framework/foundation/bit_mask.h"
#include "framework/foundation/delegates.h"

class CGoalAnalyzer {
 public:
  class _IDetector {
   public:
    virtual ~_IDetector() = default;
    virtual int ID() const = 0;
    virtual void OnRegister() = 0;
  };

  class CDetector : public _IDetector {
   public:
    enum JobType : std::int32_t { DONE = 0, REGISTER = 1, RESET = 2, INIT_MASK = 3, SETTING = 4 };

    ~CDetector() override = default;

    // Registers on first use, then (re)computes the initial state.
    void Reset();
    bool IsActive() const { return m_isActive; }
    bool IsComplete() const { return m_isComplete; }

   protected:
    explicit CDetector(CGoalAnalyzer& analyzer) : m_analyzer(analyzer) {}

    // Only inside `resetImpl`.
    void initActiveAndGoal(bool active, bool complete);
    // Only after the first `Reset` has finished, outside a reset.
    void changeActive(bool active);
    void changeGoal(bool complete);

    virtual void registerImpl() = 0;
    // Must call `initActiveAndGoal`; otherwise the previous flags are
    // reported again.
    virtual void resetImpl() = 0;
    virtual void unregisterImpl() = 0;

   private:
    void OnRegister() final;
    void refuseOutsideReady(const char* operation) const;

    std::int32_t m_jobFlags = INIT_MASK;
    CGoalAnalyzer& m_analyzer;
    bool m_isActive = false;
    bool m_isComplete = false;
  };

  explicit CGoalAnalyzer(int maximumIndex);
  virtual ~CGoalAnalyzer() = default;
  CGoalAnalyzer(const CGoalAnalyzer&) = delete;
  CGoalAnalyzer& operator=(const CGoalAnalyzer&) = delete;

  const CIndexMask& GoalMask() const { return m_goalMask; }
  const CIndexMask& ActiveMask() const { return m_activeMask; }

  // Called with (goal number, complete) when a detector's report flips a
  // goal's completion.
  VoidDelegate<int, bool> OnChangedGoal;

 private:
  friend class CDetector;

  bool _detector_register(_IDetector& detector);
  void _detector_onReset(int id, bool active, bool complete);
  void _detector_onActive(int id);
  void _detector_onInactive(int id);
  void _detector_onComplete(int id);
  void _detector_onFail(int id);
  void checkRegistered(int id, const char* report) const;
  static void setBit(CIndexMask& mask, int id, bool on);

  CIndexMask m_goalMask;
  CIndexMask m_activeMask;
  CIndexMask m_detectorMask;
};
