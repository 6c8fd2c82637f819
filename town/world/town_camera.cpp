/*
 * Moves the town camera by finger gestures, direct placement and timed routines. Three routine
 * slots share the one position: damping, which returns to a resting zoom distance after a drag;
 * movement, used by chases and moves; and shots, which lock touch input while they run. Gestures
 * and new placements stop damping and movement first, so that they do not fight over the position.
 * The resting distance is measured anew after most deliberate changes of zoom, and the boundary,
 * where there is one, limits most positions. The view direction is read from the object and is not
 * changed here.
 */
#include "town/world/town_camera.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/clock.h"
#include "platform/input/screen.h"
#include "platform/routine/scheduler.h"
#include "town/world/town_camera_host.h"

namespace {

constexpr float kGestureRayLength = 1000.0f;
constexpr float kPinchUnitsPerPixel = 0.05f;
// Share of the remaining gap closed per second.
constexpr float kDampingRate = 0.8f;
// A gap this small when a drag ends is left alone; once damping has begun it goes on to the snap
// gap below.
constexpr float kDampingIgnoredGap = 0.1f;
constexpr float kDampingSnapGap = 0.02f;
const glm::vec3 kUp{0.0f, 1.0f, 0.0f};

platform::Ref<TownCamera>& CurrentRef() {
  static platform::Ref<TownCamera> current;
  return current;
}

float FrameTime() { return static_cast<float>(platform::Time::DeltaTime()); }

}  // namespace

TownCamera::TownCamera() : m_curveInstant(platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f)) {}

TownCamera* TownCamera::Current() { return CurrentRef().Get(); }

void TownCamera::initialize() {
  CurrentRef() = platform::Ref<TownCamera>(this);
  if (auto* camera = GetGameObject().GetComponent<platform::Camera>()) m_camera = platform::Ref(camera);
  if (auto* boundary = GetGameObject().GetComponent<TownCameraBoundary>()) m_cameraBoundary = platform::Ref(boundary);
  // Height of the horizontal plane that stands in wherever a ray finds no floor.
  const float msl = m_cameraBoundary ? m_cameraBoundary->MSL() : 1.0f;
  m_mslPlane = platform::Plane(kUp, {0.0f, msl, 0.0f});
  if (ITownCameraHost* host = TownCameraHost::Get()) host->RegisterTownCamera(*this);
}

void TownCamera::onDestroy() {
  // A shot cut short by destruction still holds the touch lock, which StopShot gives back.
  if (Running(m_shotCo) || m_shotLocked) StopShot();
  if (ITownCameraHost* host = TownCameraHost::Get()) host->UnregisterTownCamera(*this);
  // Another camera may have registered itself since; its reference must survive this one.
  if (CurrentRef().Get() == this) CurrentRef().Reset();
}

glm::vec3 TownCamera::Forward() const { return CameraForward(GetGameObject()); }

float TownCamera::FarClip() const { return m_camera ? m_camera->FarClipPlane() : 1000.0f; }

platform::Ray TownCamera::ScreenRay(glm::vec2 screenPos) const {
  if (!m_camera) return platform::Ray{Position(), Forward()};
  return platform::ScreenPointToRay(*m_camera, screenPos, static_cast<float>(platform::Screen::Width()),
                                    static_cast<float>(platform::Screen::Height()));
}

bool TownCamera::FloorHit(const platform::Ray& ray, float maxDistance, platform::RaycastHit& hit) const {
  return platform::Physics::Raycast(ray, hit, maxDistance, m_floorMask);
}

// Distance along the view to the floor, or to the fallback plane if no floor is hit. At height 11
// over a plane at height 1, looking 30 degrees down, it is 10 / 0.5 = 20.
float TownCamera::CurrentZoomDistance() const {
  const platform::Ray ray{Position(), Forward()};
  platform::RaycastHit hit;
  if (FloorHit(ray, FarClip(), hit)) return hit.distance;
  float enter = 0.0f;
  m_mslPlane.Raycast(ray, enter);
  return enter;
}

// --- routine slots -------------------------------------------------------

void TownCamera::StopDamping() {
  if (!m_dampingCo.IsNull()) platform::StopRoutine(m_dampingCo);
  m_dampingCo = {};
}

void TownCamera::StopMovement() {
  if (m_movementCo.IsNull()) return;
  // Chases and moves share this slot, so the flag has to fall together with the routine.
  m_chasing = false;
  platform::StopRoutine(m_movementCo);
  m_movementCo = {};
}

void TownCamera::StopShot() {
  if (!m_shotCo.IsNull()) platform::StopRoutine(m_shotCo);
  m_shotCo = {};
  // A stopped routine never reaches its own unlock. The flag pairs each lock with one unlock, and
  // the shot's callback is not called.
  if (m_shotLocked) {
    m_shotLocked = false;
    if (ITownCameraHost* host = TownCameraHost::Get()) host->UnlockTownTouchInput();
  }
}

float TownCamera::Progress(float elapsed, float lapTime) const {
  // A lap of no length is over at once.
  if (!(lapTime > 0.0f)) return 1.0f;
  // With the constructor's linear curve, 0.5 s of a 2 s lap gives 0.25. The timed routines finish
  // only at 1 or more, so any curve used here has to reach 1.
  return m_curveInstant.Evaluate(elapsed / lapTime);
}

// --- gestures ------------------------------------------------------------

void TownCamera::OnBeginDrag(glm::vec2 screenPos) {
  StopDamping();
  StopMovement();
  platform::RaycastHit hit;
  // The drag runs on a horizontal plane at the height of the touched floor, so the ground there
  // stays under the finger.
  m_inputPlane = FloorHit(ScreenRay(screenPos), kGestureRayLength, hit) ? platform::Plane(kUp, hit.point) : m_mslPlane;
  m_beginFingerSPos = screenPos;
  // Start values stay fixed for the whole gesture; each update works from them, so no error builds
  // up.
  m_beginCameraWPos = Position();
}

void TownCamera::OnDragged(glm::vec2 screenPos) {
  // Both rays leave from the camera's present place, so its sideways movement so far cancels out
  // of the difference.
  const platform::Ray from = ScreenRay(m_beginFingerSPos);
  const platform::Ray to = ScreenRay(screenPos);
  float enterFrom = 0.0f, enterTo = 0.0f;
  // A finger above the horizon meets no plane, and the camera stays where it is.
  if (!m_inputPlane.Raycast(from, enterFrom) || !m_inputPlane.Raycast(to, enterTo)) return;
  // If the finger started over x = 4 and is now over x = 6, the shift is -2: the camera moves
  // against the finger and the ground follows it.
  const glm::vec3 shift = from.GetPoint(enterFrom) - to.GetPoint(enterTo);
  if (m_cameraBoundary) SetPosition(m_cameraBoundary->CalculatePosition(m_beginCameraWPos + shift));
}

void TownCamera::OnEndDrag() {
  // Lets the damping routine ignore a small gap on its next pass.
  m_dirtyDamping = true;
  // A resting distance that is not above zero gives damping nothing to return to.
  if (m_inMaxAltitude || Running(m_dampingCo) || !(m_dampingDistance > 0.0f)) return;
  m_dampingCo = platform::StartRoutine(*this, DampingCo());
}

void TownCamera::OnBeginZoom(glm::vec2 centre) {
  StopDamping();
  StopMovement();
  m_beginFingerSPos = centre;
  const platform::Ray ray = ScreenRay(centre);
  platform::RaycastHit hit;
  glm::vec3 begin{0.0f};
  if (FloorHit(ray, platform::Physics::kInfinity, hit)) {
    m_inputPlane = platform::Plane(kUp, hit.point);
    begin = hit.point;
  } else {
    m_inputPlane = m_mslPlane;
    float enter = 0.0f;
    m_mslPlane.Raycast(ray, enter);
    begin = ray.GetPoint(enter);
  }
  m_beginFingerWPos = begin;
  const float minZoom = m_cameraBoundary ? m_cameraBoundary->MinZoomDistance() : 15.0f;
  // The nearest allowed place, measured back along the finger's ray. With ground at height 0, a
  // ray falling 0.6 per unit and a minimum of 15, its height is 9.
  m_minZoomAltitudePos = begin - ray.direction * minZoom;
  m_beginCameraWPos = Position();
}

void TownCamera::OnZoom(glm::vec2 /*centre*/, float delta) {
  if (!m_cameraBoundary) return;
  // The delta counts from the start of the pinch, as the start position is the base: 100 moves the
  // camera 5 units forward, a negative value moves it back.
  SetPosition(m_cameraBoundary->CalculateAltitude(m_beginCameraWPos + Forward() * (kPinchUnitsPerPixel * delta)));
  // Applied after the altitude limit, so this lower bound decides between the two.
  if (Position().y < m_minZoomAltitudePos.y) SetPosition(m_minZoomAltitudePos);
  // The zoom shifted the ground under the starting centre. Adding the difference between the old
  // point and the new one brings it back there.
  const platform::Ray ray = ScreenRay(m_beginFingerSPos);
  float enter = 0.0f;
  if (!m_inputPlane.Raycast(ray, enter)) return;
  const glm::vec3 q = ray.GetPoint(enter);
  SetPosition(m_cameraBoundary->CalculatePosition(Position() + m_beginFingerWPos - q));
}

void TownCamera::OnEndZoom() {
  m_dirtyDamping = true;
  // The pinched distance becomes the resting one, so a later drag does not undo the zoom.
  m_dampingDistance = CurrentZoomDistance();
}

// --- positioning ---------------------------------------------------------

void TownCamera::ChangeArea(const glm::vec3& ground) {
  StopDamping();
  StopMovement();
  if (!m_cameraBoundary) return;
  // Stepping back from the ground point against the view puts that point in the middle of the
  // picture. This uses the boundary's own zoom distance; WarpTo keeps the current one.
  SetPosition(m_cameraBoundary->CalculatePosition(ground - Forward() * m_cameraBoundary->ZoomDistance()));
  // Measured again because the boundary may have changed the requested position.
  m_dampingDistance = CurrentZoomDistance();
}

void TownCamera::WarpTo(const glm::vec3& ground) {
  StopDamping();
  StopMovement();
  if (!m_cameraBoundary) return;
  SetPosition(m_cameraBoundary->CalculatePosition(ground - Forward() * CurrentZoomDistance()));
  m_dampingDistance = CurrentZoomDistance();
}

void TownCamera::Chasing(platform::GameObject* target, float lapTime) {
  StopDamping();
  StopMovement();
  // A null target still ends the movement that was running.
  if (target == nullptr) return;
  m_chasing = true;
  m_movementCo = platform::StartRoutine(*this, ChaseCo(platform::Ref<platform::GameObject>(target), lapTime));
}

void TownCamera::StopChasing() {
  // The slot may hold a plain move, which must go on.
  if (m_chasing) StopMovement();
}

void TownCamera::Moving(const glm::vec3& ground, float zoomDistance, float lapTime, VoidDelegate<> callback) {
  StopDamping();
  StopMovement();
  m_movementCo = platform::StartRoutine(*this, MoveCo(ground - Forward() * zoomDistance, lapTime, std::move(callback)));
}

void TownCamera::Moving(const glm::vec3& ground, float lapTime, VoidDelegate<> callback) {
  Moving(ground, CurrentZoomDistance(), lapTime, std::move(callback));
}

void TownCamera::FullShot(const glm::vec3& ground, float distance, float lapTime, VoidDelegate<> callback) {
  if (Running(m_shotCo)) StopShot();
  StopDamping();
  StopMovement();
  // Taken before the camera moves, for RestoreShot to return to.
  m_prevShotZoomDistance = CurrentZoomDistance();
  // The target does not pass through the boundary, so a shot may stand outside it; RestoreShot
  // applies the limit on the way back.
  m_shotCo = platform::StartRoutine(*this, ShotCo(ground - Forward() * distance, lapTime, std::move(callback)));
}

void TownCamera::FullShot(const glm::vec3& ground, float lapTime, VoidDelegate<> callback) {
  if (Running(m_shotCo)) StopShot();
  StopDamping();
  StopMovement();
  m_prevShotZoomDistance = CurrentZoomDistance();
  m_shotCo = platform::StartRoutine(
      *this, ShotCo(ground - Forward() * m_prevShotZoomDistance, lapTime, std::move(callback)));
}

void TownCamera::RestoreShot(float lapTime, VoidDelegate<> callback) {
  if (Running(m_shotCo)) StopShot();
  StopDamping();
  StopMovement();
  ITownCameraHost* host = TownCameraHost::Get();
  platform::GameObject* player = host != nullptr ? host->TownPlayerObject() : nullptr;
  // Without a player the shot comes back to where the camera looks now.
  const glm::vec3 ground = player != nullptr ? player->WorldPosition() : Position() + Forward() * m_prevShotZoomDistance;
  glm::vec3 target = ground - Forward() * m_prevShotZoomDistance;
  if (m_cameraBoundary) target = m_cameraBoundary->CalculatePosition(target);
  m_shotCo = platform::StartRoutine(*this, ShotCo(target, lapTime, std::move(callback)));
}

void TownCamera::ChangeZoom(float zoomDistance, float lapTime) {
  platform::RaycastHit hit;
  // With no floor ahead the request is dropped before any running routine is stopped.
  if (!FloorHit(platform::Ray{Position(), Forward()}, FarClip(), hit)) return;
  if (Running(m_shotCo)) StopShot();
  StopDamping();
  StopMovement();
  glm::vec3 target = hit.point - Forward() * zoomDistance;
  if (m_cameraBoundary) target = m_cameraBoundary->CalculatePosition(target);
  m_shotCo = platform::StartRoutine(*this, ShotCo(target, lapTime, [this, zoomDistance] {
                                      // Set only on completion, so an interrupted zoom keeps the
                                      // earlier resting distance.
                                      m_dampingDistance = zoomDistance;
                                    }));
}

void TownCamera::LockAtMaxAltitude() {
  // A second call would overwrite the saved position with the raised one.
  if (m_inMaxAltitude) return;
  m_inMaxAltitude = true;
  StopDamping();
  StopMovement();
  m_prevCameraPos = Position();
  m_prevZoomDistance = CurrentZoomDistance();
  // Asks for a step back as long as the far clip distance and leaves it to the boundary to limit
  // the height.
  if (m_cameraBoundary) SetPosition(m_cameraBoundary->CalculateAltitude(Position() - Forward() * FarClip()));
  m_dampingDistance = CurrentZoomDistance();
  if (ITownCameraHost* host = TownCameraHost::Get()) host->HoldTownTwoFingers(true);
}

void TownCamera::UnlockAtMaxAltitude() {
  if (!m_inMaxAltitude) return;
  m_inMaxAltitude = false;
  // Returns to the saved position, whereas UnlockMaxAltitude goes to a new ground point at the
  // saved zoom distance.
  if (m_cameraBoundary) SetPosition(m_cameraBoundary->CalculatePosition(m_prevCameraPos));
  m_dampingDistance = CurrentZoomDistance();
  if (ITownCameraHost* host = TownCameraHost::Get()) host->HoldTownTwoFingers(false);
}

void TownCamera::UnlockMaxAltitude(const glm::vec3& ground) {
  if (!m_inMaxAltitude) return;
  m_inMaxAltitude = false;
  if (m_cameraBoundary) SetPosition(m_cameraBoundary->CalculatePosition(ground - Forward() * m_prevZoomDistance));
  m_dampingDistance = CurrentZoomDistance();
  if (ITownCameraHost* host = TownCameraHost::Get()) host->HoldTownTwoFingers(false);
}

// --- routines ------------------------------------------------------------

platform::Routine TownCamera::DampingCo() {
  co_yield platform::WaitNextFrame{};
  for (;;) {
    platform::RaycastHit hit;
    const glm::vec3 f = Forward();
    if (!FloorHit(platform::Ray{Position(), f}, kGestureRayLength, hit)) break;
    const float h = hit.distance, d = m_dampingDistance;
    // Positive when the camera is too far out and has to move forward.
    const float direction = h > d ? 1.0f : -1.0f;
    const float gap = h > d ? h - d : d - h;
    // The flag holds for one pass after a drag ends. Cleared below, it lets a started damping run
    // past this threshold to the snap.
    if (gap <= kDampingIgnoredGap && m_dirtyDamping) break;
    m_dirtyDamping = false;
    if (gap <= kDampingSnapGap) {
      const glm::vec3 snapped = hit.point - f * d;
      SetPosition(m_cameraBoundary ? m_cameraBoundary->CalculateAltitude(snapped) : snapped);
      break;
    }
    // A gap of 2 at a frame time of 0.05 s closes by 2 * 0.8 * 0.05 = 0.08. The cap stops a very
    // long frame from overshooting.
    const float step = std::min(gap, gap * kDampingRate * FrameTime());
    const float before = Position().y;
    const glm::vec3 next = Position() + f * (direction * step);
    SetPosition(m_cameraBoundary ? m_cameraBoundary->CalculateAltitude(next) : next);
    // Without this exit the loop would never end, as the gap could no longer shrink.
    if (Position().y == before) break;  // the boundary holds it
    co_yield platform::WaitNextFrame{};
  }
  m_dampingCo = {};
}

platform::Routine TownCamera::ChaseCo(platform::Ref<platform::GameObject> target, float lapTime) {
  // Measured once, so the chase keeps this distance even where the floor rises or falls.
  const float z = CurrentZoomDistance();
  const glm::vec3 start = Position();
  co_yield platform::WaitNextFrame{};
  float elapsed = 0.0f;
  bool easing = true;
  for (;;) {
    const platform::GameObject* t = target.Get();
    if (t == nullptr) {
      // A target that went leaves the camera where it is.
      m_movementCo = {};
      m_chasing = false;
      co_return;
    }
    // Worked out every frame, so the easing runs from a fixed start towards a moving target.
    const glm::vec3 goal = t->WorldPosition() - Forward() * z;
    if (easing) {
      elapsed += FrameTime();
      const float p = Progress(elapsed, lapTime);
      // Once the lap is over this stays false, and the same frame goes on to the exact goal below.
      easing = p < 1.0f;
      if (easing) {
        const glm::vec3 blend = glm::mix(start, goal, std::clamp(p, 0.0f, 1.0f));
        SetPosition(m_cameraBoundary ? m_cameraBoundary->CalculatePosition(blend) : blend);
        co_yield platform::WaitNextFrame{};
        continue;
      }
    }
    SetPosition(m_cameraBoundary ? m_cameraBoundary->CalculatePosition(goal) : goal);
    co_yield platform::WaitNextFrame{};
  }
}

platform::Routine TownCamera::MoveCo(glm::vec3 target, float lapTime, VoidDelegate<> callback) {
  const glm::vec3 start = Position();
  // Yielding first lets StartRoutine return and its handle be stored before the end of the routine
  // clears it.
  co_yield platform::WaitNextFrame{};
  float elapsed = 0.0f;
  for (;;) {
    elapsed += FrameTime();
    const float p = Progress(elapsed, lapTime);
    if (p >= 1.0f) break;
    const glm::vec3 blend = glm::mix(start, target, std::clamp(p, 0.0f, 1.0f));
    SetPosition(m_cameraBoundary ? m_cameraBoundary->CalculatePosition(blend) : blend);
    co_yield platform::WaitNextFrame{};
  }
  SetPosition(m_cameraBoundary ? m_cameraBoundary->CalculatePosition(target) : target);
  // Cleared before the callback, which may start another move: that call must not stop this
  // routine, nor have its new handle wiped afterwards.
  m_movementCo = {};
  m_dampingDistance = CurrentZoomDistance();
  if (callback) callback();
}

platform::Routine TownCamera::ShotCo(glm::vec3 target, float lapTime, VoidDelegate<> callback) {
  if (ITownCameraHost* host = TownCameraHost::Get()) {
    host->LockTownTouchInput();
    // Set only when a host took the lock, so without one nothing is unlocked later.
    m_shotLocked = true;
  }
  const glm::vec3 start = Position();
  co_yield platform::WaitNextFrame{};
  float elapsed = 0.0f;
  for (;;) {
    elapsed += FrameTime();
    const float p = Progress(elapsed, lapTime);
    if (p >= 1.0f) break;
    // Shots blend freely, with no boundary applied on the way.
    SetPosition(glm::mix(start, target, std::clamp(p, 0.0f, 1.0f)));
    co_yield platform::WaitNextFrame{};
  }
  SetPosition(target);
  m_shotCo = {};
  // Slot and lock are released before the callback, so it can start another shot, which takes a
  // lock of its own.
  if (m_shotLocked) {
    m_shotLocked = false;
    if (ITownCameraHost* host = TownCameraHost::Get()) host->UnlockTownTouchInput();
  }
  if (callback) callback();
}
