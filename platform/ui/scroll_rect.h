#pragma once
// Scrolling. `ScrollMotion` is the motion of one axis over a content range:
// drag with a rubber band past the edges, wheel turns, inertia that decays
// by a rate per second, and the critically damped spring that brings an
// over-stretched content back. Every scroll view is built on it: the
// `ScrollRect` component below moves a content rectangle with it, and
// virtual lists move a number.
//
// Locations grow from the head (0: the content's leading edge on the
// viewport's) towards the tail (content length minus viewport length);
// velocities are location units per second.
#include <cstdint>
#include <functional>

#include <glm/vec2.hpp>

#include "platform/object/object.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_event.h"

namespace platform {

// Unrestricted never pulls the content back: its owner keeps it in place.
enum class MovementType : std::int32_t { Elastic = 0, Clamped = 1, Unrestricted = 2 };

namespace scroll_math {
// How far an over-stretch of `overStretching` shows: ever less as it grows.
float RubberDelta(float overStretching, float viewSize);
// One critically damped step from `current` towards `target`.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime);
// Equal within a millionth of the larger magnitude.
bool NearlyEqual(double a, double b);
double EaseOutCubic(double t);
}  // namespace scroll_math

class ScrollMotion {
 public:
  struct Settings {
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1.0f;
  };
  // Below this speed a coast or a spring comes to rest.
  static constexpr float kRestSpeed = 0.01f;

  Settings settings;

  double Location() const { return m_location; }
  void SetLocation(double location) { m_location = location; }
  float ContentLength() const { return m_contentLength; }
  float ViewportLength() const { return m_viewportLength; }
  void SetLengths(float content, float viewport) {
    m_contentLength = content;
    m_viewportLength = viewport;
  }
  float Velocity() const { return m_velocity; }
  void SetVelocity(float velocity) { m_velocity = velocity; }
  bool Dragging() const { return m_dragging; }
  bool ScrolledThisFrame() const { return m_scrolling; }
  double TailLocation() const { return static_cast<double>(m_contentLength) - m_viewportLength; }

  // How far the content would be past an edge after moving by `delta`:
  // positive past the head, negative past the tail, 0 inside.
  float ContentOffset(double delta = 0.0) const;
  // The edge an offset points at: the head for a positive one (or 0), the
  // tail for a negative one.
  double EdgeLocation(float offset) const;

  // `pointer` is the pointer's coordinate along the axis, growing in the
  // direction that scrolls towards the tail.
  void BeginDrag(float pointer);
  void Drag(float pointer);
  void EndDrag() { m_dragging = false; }
  // A wheel turn already along the axis (positive towards the tail).
  // `hasPhase`: the device reports a gesture (a touch pad), which counts
  // towards the velocity like a drag.
  void Wheel(float delta, bool hasPhase);

  // One frame of the spring; true when it came to rest exactly at the edge.
  bool StepSpring(float dt);
  struct CoastResult {
    bool startSpring = false;  // over-stretched (Elastic): the spring takes over
    float offset = 0.0f;       // the over-stretch this frame ended with
  };
  // One frame of coasting after a drag. `snap` (may be empty) is asked with
  // the velocity before it decays; when it answers true the velocity is
  // left as the snap set it.
  CoastResult StepCoast(float dt, const std::function<bool(float)>& snap);
  // During a drag or a gesture: the velocity follows the measured speed
  // since `previousLocation`.
  void TrackVelocity(double previousLocation, float dt);
  // The whole frame for a view without animated scrolls of its own: an
  // over-stretch springs back at once, and the velocity is tracked from
  // `previousLocation`, the location at the end of the last frame.
  void Step(float dt, double previousLocation);
  void EndFrame() { m_scrolling = false; }
  void Stop() {
    m_velocity = 0.0f;
    m_springing = false;
  }
  bool Springing() const { return m_springing; }

 private:
  double m_location = 0.0;
  float m_contentLength = 0.0f;
  float m_viewportLength = 0.0f;
  float m_velocity = 0.0f;
  float m_startPointer = 0.0f;
  double m_startLocation = 0.0;
  bool m_dragging = false;
  bool m_scrolling = false;
  bool m_springing = false;
};

// Scrolls a content rectangle (a child of the viewport) along one or both
// axes with pointer drags and the wheel. The content's position is read
// every frame, so code may move it too.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  RectTransform* Content() const { return m_content.Get(); }
  void SetContent(RectTransform* content) { m_content = content; }
  // The viewport; the ScrollRect's own rectangle when none is set.
  RectTransform* Viewport() const;
  void SetViewport(RectTransform* viewport) { m_viewport = viewport; }
  bool Horizontal() const { return m_horizontal; }
  void SetHorizontal(bool on) { m_horizontal = on; }
  bool Vertical() const { return m_vertical; }
  void SetVertical(bool on) { m_vertical = on; }
  MovementType GetMovementType() const { return m_movementType; }
  void SetMovementType(MovementType type) { m_movementType = type; }
  bool Inertia() const { return m_inertia; }
  void SetInertia(bool on) { m_inertia = on; }
  float Elasticity() const { return m_elasticity; }
  void SetElasticity(float seconds) { m_elasticity = seconds; }
  float DecelerationRate() const { return m_decelerationRate; }
  void SetDecelerationRate(float rate) { m_decelerationRate = rate; }
  float ScrollSensitivity() const { return m_scrollSensitivity; }
  void SetScrollSensitivity(float s) { m_scrollSensitivity = s; }

  // Of the content's position, canvas units per second.
  glm::vec2 Velocity() const;
  void SetVelocity(glm::vec2 velocity);
  void StopMovement();
  // 0 at the head (left, top), 1 at the tail, per axis.
  glm::vec2 NormalizedPosition() const;
  void SetNormalizedPosition(glm::vec2 position);
  // Raised with the normalized position in a frame the content moved.
  UiEvent<glm::vec2>& OnValueChanged() { return m_onValueChanged; }

  void OnInitializePotentialDrag(const PointerEventData& data) override;
  void OnBeginDrag(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;
  void OnEndDrag(const PointerEventData& data) override;
  void OnScroll(const PointerEventData& data) override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  struct Axis {
    ScrollMotion motion;
    int index = 0;  // 0: x, 1: y
    double prevLocation = 0.0;
  };
  // Reads the content's place into the axis's motion; false without
  // content.
  bool sync(Axis& axis) const;
  void apply(Axis& axis, double from, double to);
  // Runs `op` on the axis's motion read from the content, then moves the
  // content by what it changed.
  template <class Op>
  void moveBy(Axis& axis, Op op);
  float pointerOf(const Axis& axis, glm::vec2 screen) const;
  Axis& axis(int index) { return index == 0 ? m_x : m_y; }

  Ref<RectTransform> m_content;
  Ref<RectTransform> m_viewport;
  bool m_horizontal = true;
  bool m_vertical = true;
  MovementType m_movementType = MovementType::Elastic;
  float m_elasticity = 0.1f;
  bool m_inertia = true;
  float m_decelerationRate = 0.135f;
  float m_scrollSensitivity = 1.0f;

  bool on(const Axis& a) const { return a.index == 0 ? m_horizontal : m_vertical; }
  void settle(Axis& a);

  Axis m_x{{}, 0};
  Axis m_y{{}, 1};
  UiEvent<glm::vec2> m_onValueChanged;

 public:
  FIELDS(m_content, m_viewport, m_horizontal, m_vertical, m_movementType, m_elasticity, m_inertia,
         m_decelerationRate, m_scrollSensitivity)
};

}  // namespace platform
