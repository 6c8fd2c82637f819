/*
 * Scrolls content inside a viewport, with each axis run by its own ScrollMotion. A motion works on
 * one number, the location, which is 0 at the left or top end and grows as the content moves left
 * or up. The content's rectangle holds the real position: moveBy reads it into the motion, runs an
 * operation, and writes the difference back. Input handlers change the location at once, while
 * LateUpdate runs coasting and springing and reports changes.
 */
#include "platform/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/clock.h"

namespace platform {
namespace scroll_math {

// Softens a pull past the edge: the result grows with the pull but stays below the view size. With
// a view of 100 and a pull of 50 it is (1 - 1 / 1.275) * 100, about 21.6.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize == 0.0f) return 0.0f;
  const float sign = overStretching < 0.0f ? -1.0f : (overStretching > 0.0f ? 1.0f : 0.0f);
  return (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * sign;
}

// The critically damped spring of Game Programming Gems 4 (8.1), with an
// optional speed limit; it never overshoots the target.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float originalTo = target;
  const float maxChange = maxSpeed * smoothTime;
  const float change = std::clamp(current - target, -maxChange, maxChange);
  target = current - change;
  const float temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // True when the step has passed the target; the output then lands on it and the velocity is
  // cleared.
  if ((originalTo - current > 0.0f) == (output > originalTo)) {
    output = originalTo;
    currentVelocity = deltaTime > 0.0f ? (output - originalTo) / deltaTime : 0.0f;
  }
  return output;
}

// The tolerance is relative, a millionth of the larger value. Against zero that part cannot pass,
// so only differences of a few float denormals count as equal, and callers comparing with 0 are in
// effect asking for exact zero.
bool NearlyEqual(double a, double b) {
  const double tiny = 8.0 * static_cast<double>(std::numeric_limits<float>::denorm_min());
  return std::abs(b - a) < std::max(0.000001 * std::max(std::abs(a), std::abs(b)), tiny);
}

double EaseOutCubic(double t) {
  const double u = 1.0 - t;
  return 1.0 - u * u * u;
}

}  // namespace scroll_math

using scroll_math::NearlyEqual;

// Returns the shift that would bring the content back within its range after moving by delta, or 0
// when it is inside. With content 300 and viewport 100, a location of -20 gives 20 and one of 250
// gives -50. The sign tells EdgeLocation which end was passed.
float ScrollMotion::ContentOffset(double delta) const {
  if (settings.movementType == MovementType::Unrestricted) return 0.0f;
  const double contentMax = m_location + delta;
  const double contentMin = contentMax - m_contentLength;
  const double viewportMin = -static_cast<double>(m_viewportLength);
  if (0.0 - contentMax > 0.0) return static_cast<float>(0.0 - contentMax);
  if (viewportMin - contentMin < 0.0) return static_cast<float>(viewportMin - contentMin);
  return 0.0f;
}

double ScrollMotion::EdgeLocation(float offset) const { return offset >= 0.0f ? 0.0 : TailLocation(); }

void ScrollMotion::BeginDrag(float pointer) {
  m_startPointer = pointer;
  m_startLocation = m_location;
  m_dragging = true;
  m_springing = false;
}

void ScrollMotion::Drag(float pointer) {
  // Measured from where the drag began, not from the last event, so the softening below is not
  // applied on top of itself.
  double wanted = m_startLocation + static_cast<double>(pointer - m_startPointer);
  const float offset = ContentOffset(wanted - m_location);
  if (offset != 0.0f) {
    if (settings.movementType == MovementType::Elastic) {
      // Adding the offset lands on the edge, and the softened pull is then taken past it: with a
      // view of 100, a wanted location of -50 becomes about -21.6.
      wanted = wanted + offset - scroll_math::RubberDelta(offset, m_viewportLength);
    } else if (settings.movementType == MovementType::Clamped) {
      wanted = EdgeLocation(offset);
    }
  }
  m_location = wanted;
}

void ScrollMotion::Wheel(float delta, bool hasPhase) {
  if (hasPhase) m_scrolling = true;
  double wanted = m_location + static_cast<double>(delta * settings.scrollSensitivity);
  if (settings.movementType == MovementType::Clamped) {
    const float offset = ContentOffset(wanted - m_location);
    if (offset != 0.0f) wanted = EdgeLocation(offset);
  }
  m_location = wanted;
  m_springing = false;
}

bool ScrollMotion::StepSpring(float dt) {
  const float offset = ContentOffset();
  if (NearlyEqual(offset, 0.0)) return false;
  // Damps from 0 toward the offset, so the result is this frame's move, while m_velocity carries
  // the spring's speed between frames.
  const float moved = scroll_math::SmoothDamp(0.0f, offset, m_velocity, settings.elasticity,
                                              std::numeric_limits<float>::infinity(), dt);
  m_location += moved;
  if (std::abs(m_velocity) >= kRestSpeed) return false;
  m_location = EdgeLocation(offset);
  m_velocity = 0.0f;
  m_springing = false;
  return true;
}

// Handles a location already out of range first: Clamped jumps to the edge, and Elastic only asks
// the caller to start the spring. Otherwise it slows the velocity and moves by it. A snap callback
// that returns true takes over the velocity for this step, so no slowing is applied.
ScrollMotion::CoastResult ScrollMotion::StepCoast(float dt, const std::function<bool(float)>& snap) {
  CoastResult result;
  const float offset = ContentOffset();
  if (!NearlyEqual(offset, 0.0)) {
    result.offset = offset;
    if (settings.movementType == MovementType::Clamped) {
      m_location = EdgeLocation(offset);
      m_velocity = 0.0f;
      return result;
    }
    result.startSpring = true;
    return result;
  }
  if (!NearlyEqual(m_velocity, 0.0)) {
    if (!settings.inertia) {
      m_velocity = 0.0f;
    } else if (!(snap && snap(m_velocity))) {
      // The rate is the share of speed kept per second, so the slowdown does not depend on frame
      // length: two steps of 0.5 s equal one of 1 s.
      m_velocity *= std::pow(settings.decelerationRate, dt);
      if (std::abs(m_velocity) < kRestSpeed) m_velocity = 0.0f;
    }
  }
  if (NearlyEqual(m_velocity, 0.0)) return result;
  const double move = static_cast<double>(m_velocity) * dt;
  const float moveOffset = ContentOffset(move);
  // Clamped motion stops at the edge it would cross. Elastic motion may cross it, and the next
  // step then finds the offset and springs back.
  if (settings.movementType == MovementType::Clamped && moveOffset != 0.0f) {
    m_location = EdgeLocation(moveOffset);
    m_velocity = 0.0f;
    result.offset = moveOffset;
    return result;
  }
  m_location += move;
  return result;
}

void ScrollMotion::TrackVelocity(double previousLocation, float dt) {
  if (!settings.inertia || !(m_dragging || m_scrolling) || dt <= 0.0f) return;
  const float measured = static_cast<float>((m_location - previousLocation) / dt);
  // Blends toward the measured speed so that one uneven frame does not decide the fling: a 0.02 s
  // frame moves it 20% of the way, and frames of 0.1 s or longer take it whole.
  m_velocity += (measured - m_velocity) * std::min(dt * 10.0f, 1.0f);
}

void ScrollMotion::Step(float dt, double previousLocation) {
  if (!m_dragging && !m_scrolling) {
    if (m_springing && NearlyEqual(ContentOffset(), 0.0)) m_springing = false;
    // Coasting runs before the spring so that an overrun found here starts springing back in the
    // same frame.
    if (!m_springing && StepCoast(dt, {}).startSpring) m_springing = true;
    if (m_springing) StepSpring(dt);
  }
  if (!m_springing) TrackVelocity(previousLocation, dt);
  EndFrame();
}

// --- ScrollRect ---------------------------------------------------------------

RectTransform* ScrollRect::Viewport() const {
  if (RectTransform* v = m_viewport.Get()) return v;
  return GetGameObject().GetComponent<RectTransform>();
}

bool ScrollRect::sync(Axis& a) const {
  const RectTransform* content = m_content.Get();
  const RectTransform* viewport = Viewport();
  if (content == nullptr || viewport == nullptr) return false;
  const UiRect c = content->CanvasRect();
  const UiRect v = viewport->CanvasRect();
  const int i = a.index;
  a.motion.settings = {m_movementType, m_elasticity, m_inertia, m_decelerationRate, m_scrollSensitivity};
  // Content shorter than the viewport counts as equally long, which leaves no distance to scroll.
  a.motion.SetLengths(std::max(c.size[i], v.size[i]), v.size[i]);
  // Distance the content's left edge lies left of the viewport's, or its top above the viewport's
  // top: tops at 250 and 200 give 50. Reading it on each sync picks up moves made by other code.
  a.motion.SetLocation(i == 0 ? v.min.x - c.min.x : c.Max().y - v.Max().y);
  return true;
}

// Writes only the change, so it works whatever the content's anchors and pivot are. A growing
// location moves content left on x but up on y, hence the opposite signs.
void ScrollRect::apply(Axis& a, double from, double to) {
  RectTransform* content = m_content.Get();
  if (content == nullptr) return;
  const float delta = static_cast<float>(to - from);
  glm::vec2 p = content->AnchoredPosition();
  if (a.index == 0) {
    p.x -= delta;
  } else {
    p.y += delta;
  }
  content->SetAnchoredPosition(p);
  a.motion.SetLocation(to);
}

// The common path for changing an axis. The operation touches only the motion, and the content
// follows by the difference. Nothing happens when the axis is off or a rectangle is missing.
template <class Op>
void ScrollRect::moveBy(Axis& a, Op op) {
  if (!on(a) || !sync(a)) return;
  const double before = a.motion.Location();
  op(a.motion);
  apply(a, before, a.motion.Location());
}

float ScrollRect::pointerOf(const Axis& a, glm::vec2 screen) const {
  const RectTransform* viewport = Viewport();
  const float scale = viewport != nullptr ? viewport->ScaleFactor() : 1.0f;
  const glm::vec2 p = scale > 0.0f ? screen / scale : screen;
  // Negated on x so that dragging left, like dragging up on y, raises the location.
  return a.index == 0 ? -p.x : p.y;
}

// Reported as the content's own velocity, right and up positive, so x changes sign here and in
// SetVelocity.
glm::vec2 ScrollRect::Velocity() const { return {-m_x.motion.Velocity(), m_y.motion.Velocity()}; }

void ScrollRect::SetVelocity(glm::vec2 velocity) {
  m_x.motion.SetVelocity(-velocity.x);
  m_y.motion.SetVelocity(velocity.y);
}

void ScrollRect::StopMovement() {
  m_x.motion.SetVelocity(0.0f);
  m_y.motion.SetVelocity(0.0f);
}

glm::vec2 ScrollRect::NormalizedPosition() const {
  glm::vec2 out{0.0f};
  for (const Axis* a : {&m_x, &m_y}) {
    // Syncing overwrites the motion, so this const query works on a copy.
    Axis copy = *a;
    if (!sync(copy)) continue;
    const double tail = copy.motion.TailLocation();
    // 0 is the left or top end and 1 the right or bottom; content that cannot scroll gives 0.
    out[a->index] = tail > 0.0 ? static_cast<float>(std::clamp(copy.motion.Location() / tail, 0.0, 1.0)) : 0.0f;
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 position) {
  for (Axis* a : {&m_x, &m_y}) {
    moveBy(*a, [&](ScrollMotion& m) {
      m.SetLocation(std::max(0.0, m.TailLocation()) * position[a->index]);
      m.Stop();
    });
  }
}

void ScrollRect::OnInitializePotentialDrag(const PointerEventData&) { StopMovement(); }

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
  if (!IsLive()) return;
  for (Axis* a : {&m_x, &m_y}) {
    // The sync must come first, because BeginDrag records the current location as the drag's
    // start.
    if (!on(*a) || !sync(*a)) continue;
    a->motion.BeginDrag(pointerOf(*a, data.position));
  }
}

void ScrollRect::OnDrag(const PointerEventData& data) {
  for (Axis* a : {&m_x, &m_y}) {
    if (!a->motion.Dragging()) continue;
    moveBy(*a, [&](ScrollMotion& m) { m.Drag(pointerOf(*a, data.position)); });
  }
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
  m_x.motion.EndDrag();
  m_y.motion.EndDrag();
}

void ScrollRect::OnScroll(const PointerEventData& data) {
  if (!IsLive()) return;
  const glm::vec2 w = data.scrollDelta;
  const bool both = m_horizontal && m_vertical;
  for (Axis* a : {&m_x, &m_y}) {
    float delta = 0.0f;
    if (both) {
      delta = a->index == 0 ? w.x : -w.y;
    } else {
      // With one axis enabled, the stronger wheel component drives it, so a plain vertical wheel
      // also scrolls a horizontal list. Turning up is positive y but must lower the location,
      // hence the minus.
      delta = std::abs(w.x) > std::abs(w.y) ? w.x : -w.y;
    }
    moveBy(*a, [&](ScrollMotion& m) { m.Wheel(delta, false); });
  }
}

void ScrollRect::settle(Axis& a) {
  const auto dt = static_cast<float>(Time::UnscaledDeltaTime());
  // prevLocation dates from the last LateUpdate, so the measured speed includes drag events that
  // arrived since then.
  moveBy(a, [&](ScrollMotion& m) { m.Step(dt, a.prevLocation); });
}

void ScrollRect::LateUpdate() {
  settle(m_x);
  settle(m_y);
  bool moved = false;
  for (Axis* a : {&m_x, &m_y}) {
    if (!on(*a)) continue;
    moved = moved || a->motion.Location() != a->prevLocation;
    // Updated only after settle has used the old value. Both axes are compared before the
    // callback, so a diagonal move reports once.
    a->prevLocation = a->motion.Location();
  }
  if (moved) m_onValueChanged.Invoke(NormalizedPosition());
}

// OnDrag checks only for a drag in progress, so the drag is ended here to keep later events from
// moving a disabled view.
void ScrollRect::OnDisable() {
  for (Axis* a : {&m_x, &m_y}) {
    a->motion.EndDrag();
    a->motion.Stop();
  }
}

}  // namespace platform
