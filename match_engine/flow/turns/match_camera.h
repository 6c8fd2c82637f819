#pragma once
// The stage's camera rig. `MatchCameraCore` plays short screen shakes from
// a table of presets, now or after a delay (a higher index is a stronger
// shake; a weaker one never interrupts it); `MatchCamera` fills the table.
// `MatchCamMovement` slides the rig by whole cells along an easing curve.
//
// Rig layout: the rig object carries the camera core and the movement (its
// position is the camera position the board's view is measured from); its
// first child is the boom, and the main camera (`MatchMainCamera`) sits
// somewhere below the rig. Shakes move the boom or the main camera in their
// local plane and never the rig itself.
#include <functional>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "framework/app/core/opal_singleton.h"
#include "framework/foundation/delegates.h"
#include "framework/foundation/simple_pool.h"
#include "framework/foundation/time_stamp_jobs.h"
#include "match_engine/board/match_point.h"
#include "platform/object/object.h"
#include "platform/routine/routine.h"

// Marks the rig's main camera.
class MatchMainCamera : public platform::Component {};

// One shake preset.
class CShake {
 public:
  CShake() = default;
  CShake(bool all, float amountH, float amountV, float coefficientH, float coefficientV, float frequency,
         float remainTime)
      : m_all(all),
        m_amountH(amountH),
        m_amountV(amountV),
        m_coefficientH(coefficientH),
        m_coefficientV(coefficientV),
        m_frequency(frequency),
        m_remainTime(remainTime) {}

  // The whole camera; otherwise only the boom.
  bool m_all = true;
  float m_amountH = 0.35f;
  float m_amountV = 0.35f;
  float m_coefficientH = 0.0f;
  float m_coefficientV = 0.0f;
  float m_frequency = 1.0f / 30.0f;
  float m_remainTime = 0.0f;
};

class MatchCameraCore : public OpalSingleton<MatchCameraCore> {
 public:
  static constexpr float _BASE_FPS = 1.0f / 30.0f;
  static constexpr float _FREQUENCY_SEC = 1.0f / 30.0f;
  static constexpr int kShakeJobCapacity = 4;

  // A delayed shake run by the job service.
  class CShakeJob final : public ITimeStampJob, public std::enable_shared_from_this<CShakeJob> {
   public:
    void Init(MatchCameraCore* camera, float timeStamp, int shakeType);
    bool Run(float currentTime) override;
    int ShakeType() const { return m_shakeType; }

   private:
    platform::Ref<MatchCameraCore> m_camera;
    float m_timeStamp = 0.0f;
    int m_shakeType = -1;
  };

  MatchMainCamera* Main() const { return m_mainCam.Get(); }
  platform::GameObject* Boom() const { return m_boomTransform.Get(); }

  // Starts that preset now.
  virtual void DoShake(int shakeType);
  // Starts that preset after `delay` seconds of game time.
  void DoShake(int shakeType, float delay);

  // The running preset, -1 when none.
  int CurrentShake() const { return m_currentShake; }
  float RemainTime() const { return m_remainTime; }
  bool IsShaking() const { return !m_shakingCo.IsNull() && !m_shakingCo.IsDone(); }
  // The object being shaken.
  platform::GameObject* ShakenObject() const { return m_currentTransform.Get(); }
  int ShakeCount() const { return static_cast<int>(m_shakeTable.size()); }
  int SpareShakeJobs() const { return m_shakeJobPool.Count(); }

 protected:
  void initialize() override;
  void disable() override;
  // Fills the preset table.
  virtual void initShackes() = 0;

  std::vector<CShake> m_shakeTable;

 private:
  bool validIndex(int shakeType) const { return shakeType >= 0 && shakeType < ShakeCount(); }
  void startShake(int shakeType);
  void _doShake(const std::shared_ptr<CShakeJob>& job);
  void restTransform();
  platform::Routine co_shaking();

  platform::Ref<MatchMainCamera> m_mainCam;
  platform::Ref<platform::GameObject> m_boomTransform;
  platform::RoutineHandle m_shakingCo;
  float m_remainTime = 0.0f;
  float m_samplingTime = 0.0f;
  float m_amountH = 0.35f;
  float m_amountV = 0.35f;
  float m_coefficientH = 0.0f;
  float m_coefficientV = 0.0f;
  float m_frequency = 1.0f / 30.0f;
  int m_currentShake = -1;
  platform::Ref<platform::GameObject> m_currentTransform;
  CSimplePool<CShakeJob> m_shakeJobPool;
};

// The engine's camera: a sideways tap of the boom (used for a touch of the
// board) and two shakes of the whole camera.
class MatchCamera : public MatchCameraCore {
 protected:
  void initShackes() override;
};

// Slides the rig by whole cells: rows go down the screen (-z), columns to
// the right (+x). The board counts as busy while it moves.
class MatchCamMovement : public platform::Component {
 public:
  using Curve = std::function<float(float)>;

  // A running move is retargeted: offsets add up.
  void Translate(const CPoint& point);
  void SetStopListener(const VoidDelegate<>& listener) { m_onStopListener = listener; }
  // Jumps to the end of a running move.
  void Finish();

  void SetCurve(Curve curve) { m_curve = std::move(curve); }
  bool IsMoving() const { return !m_coMoving.IsNull() && !m_coMoving.IsDone(); }
  const glm::vec3& TargetPosition() const { return m_targetPos; }
  bool HasStopListener() const { return static_cast<bool>(m_onStopListener); }

  float m_lapTime = 1.0f;
  FIELDS(m_lapTime)

 private:
  float evaluate(float progress) const;
  void stopped();
  platform::Routine co_moving();

  Curve m_curve;
  glm::vec3 m_startPos{0.0f};
  glm::vec3 m_targetPos{0.0f};
  platform::RoutineHandle m_coMoving;
  VoidDelegate<> m_onStopListener;
};
