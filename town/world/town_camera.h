#pragma once
// The one camera of the town. It pans under a dragging finger, zooms along
// its viewing axis under a pinch, eases its floor distance back after a
// drag, and runs the town's scripted moves (jump to a district, chase, glide,
// shots that frame a point and come back, a lock at the highest altitude).
// It never rotates: every move is a translation, every distance is along
// its fixed forward axis, and each position but a shot's passes through the
// camera boundary on the same object.
#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "framework/app/core/opal_component.h"
#include "framework/foundation/delegates.h"
#include "platform/anim/animation_curve.h"
#include "platform/routine/routine.h"
#include "platform/world/camera.h"
#include "platform/world/physics.h"
#include "town/world/camera_boundary.h"

class TownCamera : public OpalComponent {
 public:
  TownCamera();

  platform::Camera* MainCamera() const { return m_camera.Get(); }
  // Along the forward axis to the first floor hit within the far clip
  // distance, else to the mean-sea-level plane (0 when parallel to it,
  // negative when it lies behind).
  float CurrentZoomDistance() const;
  float DampingDistance() const { return m_dampingDistance; }
  bool IsChasing() const { return m_chasing; }
  bool InMaxAltitude() const { return m_inMaxAltitude; }
  bool IsDamping() const { return Running(m_dampingCo); }
  bool IsMoving() const { return Running(m_movementCo); }
  bool IsShooting() const { return Running(m_shotCo); }
  glm::vec3 Forward() const;

  // Gestures, in screen pixels (origin lower left).
  void OnBeginDrag(glm::vec2 screenPos);
  void OnDragged(glm::vec2 screenPos);
  void OnEndDrag();
  void OnBeginZoom(glm::vec2 centre);
  // delta: the fingers' distance now minus at the pinch's beginning.
  void OnZoom(glm::vec2 centre, float delta);
  void OnEndZoom();

  void ChangeArea(const glm::vec3& ground);
  void WarpTo(const glm::vec3& ground);
  void Chasing(platform::GameObject* target, float lapTime);
  void StopChasing();
  void Moving(const glm::vec3& ground, float zoomDistance, float lapTime, VoidDelegate<> callback);
  void Moving(const glm::vec3& ground, float lapTime, VoidDelegate<> callback);
  void FullShot(const glm::vec3& ground, float distance, float lapTime, VoidDelegate<> callback);
  void FullShot(const glm::vec3& ground, float lapTime, VoidDelegate<> callback);
  void RestoreShot(float lapTime, VoidDelegate<> callback);
  void ChangeZoom(float zoomDistance, float lapTime);
  void LockAtMaxAltitude();
  void UnlockAtMaxAltitude();
  void UnlockMaxAltitude(const glm::vec3& ground);

  // Scene set-up from code; content sets the fields.
  void SetFloorMask(std::uint32_t mask) { m_floorMask = mask; }
  void SetCurve(platform::AnimationCurve curve) { m_curveInstant = std::move(curve); }

  // The live town camera, or null.
  static TownCamera* Current();

 protected:
  void initialize() override;
  void onDestroy() override;

 private:
  static bool Running(const platform::RoutineHandle& h) { return !h.IsNull() && !h.IsDone(); }
  glm::vec3 Position() const { return GetGameObject().WorldPosition(); }
  void SetPosition(const glm::vec3& p) { GetGameObject().SetWorldPosition(p); }
  platform::Ray ScreenRay(glm::vec2 screenPos) const;
  bool FloorHit(const platform::Ray& ray, float maxDistance, platform::RaycastHit& hit) const;
  float FarClip() const;
  void StopDamping();
  void StopMovement();
  void StopShot();
  float Progress(float elapsed, float lapTime) const;

  platform::Routine DampingCo();
  platform::Routine ChaseCo(platform::Ref<platform::GameObject> target, float lapTime);
  platform::Routine MoveCo(glm::vec3 target, float lapTime, VoidDelegate<> callback);
  platform::Routine ShotCo(glm::vec3 target, float lapTime, VoidDelegate<> callback);

  std::uint32_t m_floorMask = platform::kAllLayers;
  platform::AnimationCurve m_curveInstant;
  platform::Ref<TownCameraBoundary> m_cameraBoundary;
  platform::Ref<platform::Camera> m_camera;
  platform::Plane m_mslPlane;
  glm::vec3 m_minZoomAltitudePos{0.0f};
  float m_dampingDistance = 0.0f;
  bool m_dirtyDamping = false;
  platform::Plane m_inputPlane;
  glm::vec2 m_beginFingerSPos{0.0f};
  glm::vec3 m_beginFingerWPos{0.0f};
  glm::vec3 m_beginCameraWPos{0.0f};
  float m_prevShotZoomDistance = 0.0f;
  bool m_chasing = true;
  bool m_inMaxAltitude = false;
  glm::vec3 m_prevCameraPos{0.0f};
  float m_prevZoomDistance = 0.0f;
  platform::RoutineHandle m_dampingCo;
  platform::RoutineHandle m_movementCo;
  platform::RoutineHandle m_shotCo;
  // The shot's touch lock is held: released once, whether the shot ends or
  // is stopped.
  bool m_shotLocked = false;

 public:
  FIELDS(m_floorMask, m_curveInstant)
};
