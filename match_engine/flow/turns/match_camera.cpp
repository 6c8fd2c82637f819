/*
 * Drives screen shakes and the sliding of the camera rig, both as routines that step once a frame.
 * A shake request is checked against the preset table, loaded into the members by startShake and
 * played by co_shaking; a delayed one first travels through the job manager as a pooled CShakeJob
 * and returns by way of _doShake. The slide computes its position from a start and a target, and
 * keeps lowering __LOGIC_::InStabilization so that CMatchStabilizer holds back its tasks until the
 * rig rests.
 */
#include "match_engine/flow/turns/match_camera.h"

#include <algorithm>

#include "framework/foundation/opal_log.h"
#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/stage/job_manager.h"
#include "match_engine/flow/stage/logic_core.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/routine/scheduler.h"
#include "platform/text/format.h"

// ---- delayed shake ------------------------------------------------------------------------

void MatchCameraCore::CShakeJob::Init(MatchCameraCore* camera, float timeStamp, int shakeType) {
  m_camera = camera;
  m_timeStamp = timeStamp;
  m_shakeType = shakeType;
}

bool MatchCameraCore::CShakeJob::Run(float currentTime) {
  if (currentTime < m_timeStamp) return false;
  // If the camera is gone the job simply ends. The job passes itself on as a shared pointer so
  // that _doShake can return it to the pool.
  if (MatchCameraCore* camera = m_camera.Get()) camera->_doShake(shared_from_this());
  return true;
}

// ---- shakes ---------------------------------------------------------------------------------

void MatchCameraCore::initialize() {
  // The table is filled first because the check below reads it. A missing camera, boom or table is
  // logged, and setup carries on.
  initShackes();
  m_shakeJobPool.Capacity(kShakeJobCapacity);
  const std::vector<MatchMainCamera*> cameras = GetGameObject().GetComponentsInChildren<MatchMainCamera>();
  if (cameras.empty()) {
    _ERR(".initialize(): Reject, Not found comera!");
  } else {
    m_mainCam = cameras.front();
  }
  m_boomTransform = GetGameObject().Child(0);
  if (m_boomTransform.IsNull()) _ERR(".initialize(): Reject, Not found comera boom!");
  if (m_shakeTable.empty()) _ERR(".initialize(): Reject, Invalid ShakeTable!");
  if (MatchMainCamera* camera = m_mainCam.Get()) m_currentTransform = &camera->GetGameObject();
}

void MatchCameraCore::DoShake(int shakeType) {
  if (!validIndex(shakeType)) {
    _ERR(platform::Format(".DoShake({0}): Reject, over length={1}", shakeType, ShakeCount()));
    return;
  }
  startShake(shakeType);
}

void MatchCameraCore::DoShake(int shakeType, float delay) {
  if (!validIndex(shakeType)) {
    _ERR(platform::Format(".DoShake({0},{1}): Reject, over length={2}", shakeType, delay, ShakeCount()));
    return;
  }
  if (delay <= 0.0f) {
    _ERR(platform::Format(".DoShake({0},{1}): Reject, delay is zero", shakeType, delay));
    return;
  }
  MatchJobManagerCore* jobs = MatchJobManagerCore::Ext();
  // Without a job manager the delayed shake is dropped silently.
  if (jobs == nullptr) return;
  const std::shared_ptr<CShakeJob> job = m_shakeJobPool.Assign();
  // The job stores a moment, not a duration: at game time 12.5 a delay of 0.2 falls due at 12.7.
  job->Init(this, static_cast<float>(platform::Time::GameTime()) + delay, shakeType);
  jobs->AddJob(job);
}

void MatchCameraCore::_doShake(const std::shared_ptr<CShakeJob>& job) {
  if (!job) {
    _ERR(platform::Format("._doShake({0}): Reject, Job is null", -1));
    return;
  }
  if (!validIndex(job->ShakeType())) {
    _ERR(platform::Format("._doShake({0}): Reject, over length={1}", job->ShakeType(), ShakeCount()));
    return;
  }
  // The type is read before the release, since a job back in the pool can be handed out and given
  // new values by Init.
  startShake(job->ShakeType());
  m_shakeJobPool.Release(job);
}

void MatchCameraCore::restTransform() {
  if (platform::GameObject* shaken = m_currentTransform.Get()) shaken->GetTransform().localPosition = glm::vec3(0.0f);
}

void MatchCameraCore::startShake(int shakeType) {
  if (!GetGameObject().ActiveInHierarchy()) return;
  // While preset 1 runs, 0 is ignored, 1 only refills the remaining time, and 2 takes over. Idle
  // is -1, which lets any valid index through.
  if (shakeType < m_currentShake) return;
  const CShake& preset = m_shakeTable[static_cast<std::size_t>(shakeType)];
  if (shakeType == m_currentShake) {
    m_remainTime = preset.m_remainTime;
    return;
  }
  m_currentShake = shakeType;
  m_amountH = preset.m_amountH;
  m_amountV = preset.m_amountV;
  m_coefficientH = preset.m_coefficientH;
  m_coefficientV = preset.m_coefficientV;
  m_frequency = preset.m_frequency;
  m_remainTime = preset.m_remainTime;
  // Must come before m_currentTransform changes, or the object shaken so far would stay stuck at
  // its last offset.
  restTransform();
  m_samplingTime = 0.0f;
  platform::GameObject* camera = m_mainCam.IsNull() ? nullptr : &m_mainCam.Get()->GetGameObject();
  m_currentTransform = preset.m_all ? camera : m_boomTransform.Get();
  // A running co_shaking reads the members anew at each step, so it picks up the new preset
  // without a restart.
  if (IsShaking()) return;
  const platform::RoutineHandle started = platform::StartRoutine(*this, co_shaking());
  if (!started.IsDone()) m_shakingCo = started;
}

platform::Routine MatchCameraCore::co_shaking() {
  float sign = -1.0f;
  co_yield platform::WaitNextFrame{};
  while (m_remainTime > 0.0f) {
    if (m_samplingTime <= 0.0f) {
      // At most one new offset is drawn per frame, however long the frame was. The sign flips each
      // time, so the sideways kicks alternate, starting to the right. MatchCamera's preset 0 has
      // no random part: x goes 0.014, -0.014 and so on every 0.1 seconds, with y at 0.
      m_samplingTime = m_frequency;
      sign = -sign;
      const float x = (m_coefficientH + platform::Random::Looks().Range(0.0f, 1.0f) * m_amountH) * sign;
      const float y = m_coefficientV + platform::Random::Looks().Range(-1.0f, 1.0f) * m_amountV;
      if (platform::GameObject* shaken = m_currentTransform.Get()) {
        shaken->GetTransform().localPosition = glm::vec3(x, y, 0.0f);
      }
    }
    const auto delta = static_cast<float>(platform::Time::DeltaTime());
    m_remainTime -= delta;
    m_samplingTime -= delta;
    co_yield platform::WaitNextFrame{};
  }
  restTransform();
  m_currentShake = -1;
  m_shakingCo = {};
}

// Once disabled mid-shake no preset starts again: every index is lower
// than the table's length.
void MatchCameraCore::disable() {
  if (!IsShaking()) return;
  platform::StopRoutine(m_shakingCo);
  m_shakingCo = {};
  // The stopped routine never reaches its own reset, so the object is brought back here.
  restTransform();
  m_currentShake = ShakeCount();
}

void MatchCamera::initShackes() {
  // The position in this list is both the index callers pass and the strength startShake compares,
  // so inserting a preset renumbers those after it.
  m_shakeTable = {
      CShake(false, 0.0f, 0.0f, 0.014f, 0.0f, 0.1f, 0.3f),
      CShake(true, 0.035f, 0.0175f, 0.0f, 0.0f, 1.0f / 30.0f, 0.3f),
      CShake(true, 0.35f, 0.035f, 0.0f, 0.0f, 1.0f / 30.0f, 0.3f),
  };
}

// ---- cell moves ----------------------------------------------------------------------------------

float MatchCamMovement::evaluate(float progress) const {
  // Without a curve the motion is linear. The clamp cuts off a curve's overshoot as well as a last
  // frame that runs past the lap time, such as progress 1.05.
  const float value = m_curve ? m_curve(progress) : progress;
  return std::clamp(value, 0.0f, 1.0f);
}

void MatchCamMovement::Translate(const CPoint& point) {
  const MatchLogicCore* logic = MatchLogicCore::IsExist() ? MatchLogicCore::Inst() : nullptr;
  const float width = logic != nullptr ? logic->BlockWidth : 1.0f;
  const float height = logic != nullptr ? logic->BlockHeight : 1.0f;
  const glm::vec3 offset(static_cast<float>(point.m_col) * width, 0.0f, -static_cast<float>(point.m_row) * height);
  // Starting from the present position avoids a jump when a running move is retargeted; the new
  // move gets the full lap time.
  m_startPos = GetGameObject().WorldPosition();
  if (IsMoving()) {
    platform::StopRoutine(m_coMoving);
    // Added to the old target, not to the present position, so the rig still ends on whole cells:
    // at x 0.4 on the way to 1, one more column of width 1 leads to 2, not 1.4.
    m_targetPos += offset;
  } else {
    m_targetPos = m_startPos + offset;
  }
  m_coMoving = {};
  const platform::RoutineHandle started = platform::StartRoutine(*this, co_moving());
  if (!started.IsDone()) m_coMoving = started;
}

platform::Routine MatchCamMovement::co_moving() {
  float elapsed = 0.0f;
  __LOGIC_::InStabilization = false;
  while (elapsed < m_lapTime) {
    co_yield platform::WaitNextFrame{};
    elapsed += static_cast<float>(platform::Time::DeltaTime());
    const float progress = m_lapTime > 0.0f ? elapsed / m_lapTime : 1.0f;
    GetGameObject().SetWorldPosition(m_startPos + (m_targetPos - m_startPos) * evaluate(progress));
    // Lowered again on each frame because the stabilizer raises the flag whenever it begins a
    // wait.
    __LOGIC_::InStabilization = false;
  }
  __LOGIC_::InStabilization = false;
  // Cleared before the listener runs, so the listener sees the move as over and can start another
  // with Translate.
  m_coMoving = {};
  stopped();
}

void MatchCamMovement::stopped() {
  // Called through a copy, since the listener may replace itself with SetStopListener during the
  // call.
  const VoidDelegate<> listener = m_onStopListener;
  if (listener) listener();
}

void MatchCamMovement::Finish() {
  // With no move running, the listener is not called.
  if (!IsMoving()) return;
  __LOGIC_::InStabilization = false;
  platform::StopRoutine(m_coMoving);
  m_coMoving = {};
  GetGameObject().SetWorldPosition(m_targetPos);
  stopped();
}
