/*
 * Keeps goal state in two places: each detector holds its own active and complete flags, and the
 * analyzer mirrors them as bits under the detector's number. Reset registers the detector once,
 * lets resetImpl set the flags and copies both into the masks without raising OnChangedGoal. After
 * that changeActive and changeGoal update the flag first and the mask second, and only a flipped
 * completion bit reaches the listeners.
 */
#include "framework/foundation/goal_analyzer.h"

#include "framework/foundation/opal_errors.h"
#include "framework/foundation/opal_log.h"
#include "platform/core/type_name.h"
#include "platform/text/format.h"

// ---- CGoalAnalyzer -------------------------------------------------------------

CGoalAnalyzer::CGoalAnalyzer(int maximumIndex)
    : m_goalMask(maximumIndex), m_activeMask(maximumIndex), m_detectorMask(maximumIndex) {}

void CGoalAnalyzer::setBit(CIndexMask& mask, int id, bool on) {
  if (on) {
    mask.ON(id);
  } else {
    mask.OFF(id);
  }
}

void CGoalAnalyzer::checkRegistered(int id, const char* report) const {
  if (m_detectorMask[id]) return;
  OpalLog::Error("[Opal] " + platform::TypeName(typeid(*this)) + "." + report + ": Invalid call, not registered.");
  throw OpalError("Invalid call.");
}

bool CGoalAnalyzer::_detector_register(_IDetector& detector) {
  // TryON tests and claims the number in one step, so a second detector with the same ID is
  // refused before its OnRegister runs.
  if (!m_detectorMask.TryON(detector.ID())) return false;
  detector.OnRegister();
  return true;
}

void CGoalAnalyzer::_detector_onReset(int id, bool active, bool complete) {
  checkRegistered(id, "_detector_onReset");
  setBit(m_activeMask, id, active);
  setBit(m_goalMask, id, complete);
}

void CGoalAnalyzer::_detector_onActive(int id) {
  checkRegistered(id, "_detector_onActive");
  m_activeMask.ON(id);
}

void CGoalAnalyzer::_detector_onInactive(int id) {
  checkRegistered(id, "_detector_onInactive");
  m_activeMask.OFF(id);
}

void CGoalAnalyzer::_detector_onComplete(int id) {
  checkRegistered(id, "_detector_onComplete");
  if (!m_goalMask.TryON(id)) return;
  // The local copy keeps this call on the listeners present now, even if one of them changes
  // OnChangedGoal.
  const VoidDelegate<int, bool> listeners = OnChangedGoal;
  if (listeners) listeners(id, true);
}

void CGoalAnalyzer::_detector_onFail(int id) {
  checkRegistered(id, "_detector_onFail");
  if (!m_goalMask.TryOFF(id)) return;
  const VoidDelegate<int, bool> listeners = OnChangedGoal;
  if (listeners) listeners(id, false);
}

// ---- CDetector -----------------------------------------------------------------

void CGoalAnalyzer::CDetector::Reset() {
  const std::string& name = platform::TypeName(typeid(*this));
  if ((m_jobFlags & SETTING) != 0) {
    OpalLog::Error(platform::Format("[Opal] {0}.Reset(): use only _resetImpl(). id={1}", name, ID()));
    throw OpalError("Invalid call.");
  }
  // On a first Reset m_jobFlags goes from 3 to 2 in OnRegister, to 6 while resetImpl runs, back to
  // 2, and to 0 once the masks are written.
  if ((m_jobFlags & REGISTER) != 0 && !m_analyzer._detector_register(*this)) {
    OpalLog::Error(platform::Format("[Opal] {0}.Reset(): Reject, Duplicate register. id={1}", name, ID()));
    throw OpalError("Reject, register.");
  }
  // The flag is cleared however `resetImpl` leaves, so a failed reset does
  // not leave the detector stuck inside one.
  struct SettingScope {
    std::int32_t& flags;
    explicit SettingScope(std::int32_t& f) : flags(f) { flags |= SETTING; }
    ~SettingScope() { flags &= ~SETTING; }
  };
  {
    const SettingScope scope(m_jobFlags);
    resetImpl();
  }
  m_analyzer._detector_onReset(ID(), m_isActive, m_isComplete);
  // Not reached when resetImpl throws: after a failed first reset RESET stays set, changes are
  // still refused, and the next Reset skips registration.
  m_jobFlags &= ~RESET;
}

void CGoalAnalyzer::CDetector::OnRegister() {
  // Cleared before registerImpl because the analyzer has already claimed the number; a later Reset
  // then does not register twice, even if registerImpl throws.
  m_jobFlags &= ~REGISTER;
  registerImpl();
}

void CGoalAnalyzer::CDetector::initActiveAndGoal(bool active, bool complete) {
  if ((m_jobFlags & SETTING) == 0) {
    OpalLog::Error(platform::Format("[Opal] {0}.initActiveAndGoal(): use only _resetImpl(). id={1}",
                                    platform::TypeName(typeid(*this)), ID()));
    throw OpalError("Invalid call.");
  }
  m_isActive = active;
  m_isComplete = complete;
}

void CGoalAnalyzer::CDetector::refuseOutsideReady(const char* operation) const {
  // DONE is 0, so a single leftover bit refuses the call: unregistered, first reset unfinished, or
  // resetImpl still running.
  if (m_jobFlags == DONE) return;
  OpalLog::Error(platform::Format("[Opal] {0}.{1}(): use after Reset(). id={2}", platform::TypeName(typeid(*this)),
                                  operation, ID()));
  throw OpalError("Invalid call.");
}

void CGoalAnalyzer::CDetector::changeActive(bool active) {
  refuseOutsideReady("changeActive");
  if (active == m_isActive) return;
  m_isActive = active;
  if (active) {
    m_analyzer._detector_onActive(ID());
  } else {
    m_analyzer._detector_onInactive(ID());
  }
}

void CGoalAnalyzer::CDetector::changeGoal(bool complete) {
  refuseOutsideReady("changeGoal");
  if (complete == m_isComplete) return;
  // Stored before the report, so a listener that reads IsComplete sees the new value.
  m_isComplete = complete;
  if (complete) {
    m_analyzer._detector_onComplete(ID());
  } else {
    m_analyzer._detector_onFail(ID());
  }
}
