#pragma once
// The framework's vertical scroll view. It moves no content object: the
// content is a virtual range of a given length and its position one number,
// the content location (0 at the head, growing towards the tail, in
// viewport units, double precision so very long lists stay exact). Lists
// read the location whenever it changes and place their few visible pieces
// themselves. Drags, wheel turns, inertia and the elastic edges are the
// platform's scroll motion; this view adds animated scrolls, the snap
// partner, input locking and one change event per frame.
#include <cstdint>
#include <functional>

#include "platform/object/object.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/ui_event.h"

using platform::MovementType;

// A range along the content: from `MinLocation` (location minus length) to
// `MaxLocation` (the location).
struct Bound_t {
  double MinLocation = 0.0;
  double MaxLocation = 0.0;
  float Length = 0.0f;

  Bound_t() = default;
  Bound_t(double location, float length) : MinLocation(location - length), MaxLocation(location), Length(length) {}
  double Location() const { return MaxLocation; }
  bool operator==(const Bound_t& o) const { return MaxLocation == o.MaxLocation && Length == o.Length; }
};

// When the scroll bar shows: always, or only while the content is longer
// than the viewport; the last mode also narrows the viewport to make room.
enum class ScrollbarVisibility : std::int32_t { Permanent = 0, AutoHide = 1, AutoHideAndExpandViewport = 2 };

// The running animated scroll (or the spring-back, ELASTIC).
struct AutoScroll_t {
  // Nested: the match engine's block movement has a `MoveType` of its own,
  // and one program may not hold two types of one name (the linker would
  // merge what is instantiated on them).
  enum class MoveType : std::int32_t { NONE = 0, ELASTIC = 1, TAIL = 2, HEAD = 3, ANY = 4 };
  MoveType m_type = MoveType::NONE;
  float m_duration = 0.0f;
  float m_startTime = 0.0f;
  double m_startLocation = 0.0;
  double m_amount = 0.0;
  void Stop() { m_type = MoveType::NONE; }
};

// The list that may take over a coasting view to snap it.
class ISnapScrollControl {
 public:
  virtual ~ISnapScrollControl() = default;
  // True when it took the motion over.
  virtual bool Snapping(float velocity) = 0;
};

class IOpalScrollView {
 public:
  virtual ~IOpalScrollView() = default;
  virtual double ContentLocation() const = 0;
  // Moves the content without stopping anything.
  virtual void SetContentLocation(double location) = 0;
  virtual bool HasRebuiltLayout() const = 0;
  virtual platform::RectTransform* ViewportRect() const = 0;
  // Raised with the normalized location.
  virtual platform::UiEvent<float>& OnScrollValueChanged() = 0;
  // 1 at the head, 0 at the tail.
  virtual float NormalizedLocation() const = 0;
  virtual void SetNormalizedLocation(float value) = 0;
  virtual bool OnHead() const = 0;
  virtual bool OnTail() const = 0;
  // An animated scroll to the head or the tail runs.
  virtual bool IsScrolling() const = 0;
  virtual bool IsScrollingToTail() const = 0;
  virtual bool IsScrollable() const = 0;
  virtual void InitViewportBound() = 0;
  virtual void BindSnapScrollControl(ISnapScrollControl* ctrl) = 0;
  virtual void ResetContent(double location, float length) = 0;
  virtual void ChangeContentLength(float length) = 0;
  virtual void ClampContentLength(float length) = 0;
  virtual void LockInput() = 0;
  virtual void UnlockInput() = 0;
  virtual void MoveTo(double location) = 0;
  virtual void ClampMoveTo(double location) = 0;
  virtual void ScrollToHead(float duration) = 0;
  virtual void ScrollToTail(float duration) = 0;
  virtual void ScrollTo(double destLocation, float duration) = 0;
  virtual void ChangeScrollTo(double destLocation, bool elasticDirection) = 0;
  virtual void StopScroll() = 0;
};

class OpalVerticalScrollViewCore : public platform::Component,
                                   public IOpalScrollView,
                                   public platform::IInitializePotentialDragHandler,
                                   public platform::IBeginDragHandler,
                                   public platform::IDragHandler,
                                   public platform::IEndDragHandler,
                                   public platform::IScrollHandler {
 public:
  using MoveType = AutoScroll_t::MoveType;

  OpalVerticalScrollViewCore();

  double ContentLocation() const override { return m_motion.Location(); }
  void SetContentLocation(double location) override { m_motion.SetLocation(location); }
  bool HasRebuiltLayout() const override { return m_hasRebuiltLayout; }
  platform::RectTransform* ViewportRect() const override { return m_viewportRect.Get(); }
  platform::UiEvent<float>& OnScrollValueChanged() override { return m_onScrollValueChanged; }
  float NormalizedLocation() const override;
  void SetNormalizedLocation(float value) override;
  bool OnHead() const override { return m_onHead; }
  bool OnTail() const override { return m_onTail; }
  bool IsScrolling() const override {
    return m_autoScroll.m_type == MoveType::TAIL || m_autoScroll.m_type == MoveType::HEAD;
  }
  bool IsScrollingToTail() const override { return m_autoScroll.m_type == MoveType::TAIL; }
  bool IsScrollingToHead() const { return m_autoScroll.m_type == MoveType::HEAD; }
  bool IsScrollable() const override { return ContentLength() > ViewportLength(); }
  void InitViewportBound() override;
  void BindSnapScrollControl(ISnapScrollControl* ctrl) override { m_snapScrollCtrl = ctrl; }
  void ResetContent(double location, float length) override;
  void ChangeContentLength(float length) override { ResetContent(ContentLocation(), length); }
  void ClampContentLength(float length) override;
  void LockInput() override;
  void UnlockInput() override;
  void MoveTo(double location) override;
  void ClampMoveTo(double location) override;
  void ScrollToHead(float duration) override { ScrollTo(HeadViewLocation(), duration); }
  void ScrollToTail(float duration) override { ScrollTo(TailViewLocation(), duration); }
  void ScrollTo(double destLocation, float duration) override;
  void ChangeScrollTo(double destLocation, bool elasticDirection) override;
  void StopScroll() override;

  double HeadViewLocation() const { return 0.0; }
  double TailViewLocation() const { return static_cast<double>(ContentLength()) - ViewportLength(); }
  void MoveToHead() { MoveTo(HeadViewLocation()); }
  void MoveToTail() { MoveTo(TailViewLocation()); }
  bool IsActive() const { return IsLive() && m_viewportRect.Get() != nullptr; }

  float ContentLength() const { return m_motion.ContentLength(); }
  float ViewportLength() const { return m_motion.ViewportLength(); }
  float Velocity() const { return m_motion.Velocity(); }
  bool Dragging() const { return m_motion.Dragging(); }
  bool InputLocked() const { return m_inputLocked; }
  MoveType AutoScrollType() const { return m_autoScroll.m_type; }
  void SetViewportRect(platform::RectTransform* rect) { m_viewportRect = rect; }
  void SetMovementType(MovementType type) { m_movementType = type; }
  void SetInertia(bool on) { m_inertia = on; }
  void SetScrollSensitivity(float s) { m_scrollSensitivity = s; }
  platform::Scrollbar* GetScrollbar() const { return m_scrollbar.Get(); }
  // Listens to the bar's value and remembers its interactable setting.
  void SetScrollbar(platform::Scrollbar* bar);
  void SetScrollbarVisibility(ScrollbarVisibility v) { m_scrollbarVisibility = v; }
  void SetScrollbarSpacing(float spacing) { m_scrollbarSpacing = spacing; }
  bool SliderExpand() const { return m_sliderExpand; }

  void OnInitializePotentialDrag(const platform::PointerEventData& data) override;
  void OnBeginDrag(const platform::PointerEventData& data) override;
  void OnDrag(const platform::PointerEventData& data) override;
  void OnEndDrag(const platform::PointerEventData& data) override;
  void OnScroll(const platform::PointerEventData& data) override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void setContent(double location, float length);
  void syncSettings();
  void measureViewport();
  void ensureLayout();
  void updateViewportBound();
  void reachedOnEdge();
  void updatePrevData();
  void updateScrollbar(float offset);
  void updateScrollbarVisibility();
  void updateCachedData();
  void setLayoutHorizontal();
  void setLayoutVertical();
  void onScrollbarValue(float value);
  void listen();
  void stopListening();
  void collapsePrevContent() { m_prevContentBound = Bound_t(m_prevContentBound.MaxLocation, 0.0f); }
  float pointerOf(const platform::PointerEventData& data) const;
  MoveType typeFor(double destLocation) const;
  // A scroll that may not go ahead stops the motion, unless springing.
  void refuseScroll();

  MovementType m_movementType = MovementType::Elastic;
  float m_elasticity = 0.1f;
  bool m_inertia = true;
  float m_decelerationRate = 0.135f;
  float m_scrollSensitivity = 1.0f;
  platform::Ref<platform::RectTransform> m_viewportRect;
  platform::UiEvent<float> m_onScrollValueChanged;
  platform::Ref<platform::Scrollbar> m_scrollbar;
  ScrollbarVisibility m_scrollbarVisibility = ScrollbarVisibility::AutoHideAndExpandViewport;
  float m_scrollbarSpacing = -3.0f;

  // Location, lengths, velocity and the drag state.
  platform::ScrollMotion m_motion;
  Bound_t m_prevViewBounds;
  Bound_t m_prevContentBound;
  bool m_inputLocked = false;
  bool m_hasRebuiltLayout = false;
  AutoScroll_t m_autoScroll;
  platform::Ref<ISnapScrollControl> m_snapScrollCtrl;
  std::function<bool(float)> m_snapping;
  bool m_onHead = true;
  bool m_onTail = true;
  bool m_scrollbarInteractable = true;
  bool m_sliderExpand = false;
  float m_sliderWidth = 0.0f;
  platform::Ref<platform::RectTransform> m_scrollbarRect;
  bool m_scrollbarSync = false;
  // The bar listened to, and whether the viewport was last laid out for
  // content longer than itself (the bar's room is given or taken back when
  // that changes).
  platform::Ref<platform::Scrollbar> m_listenedBar;
  platform::UiEvent<float>::Id m_scrollbarListener{};
  bool m_laidOutScrollable = false;

 public:
  FIELDS(m_movementType, m_elasticity, m_inertia, m_decelerationRate, m_scrollSensitivity, m_viewportRect,
         m_scrollbar, m_scrollbarVisibility, m_scrollbarSpacing)
};

// The component screens carry.
class OpalVerticalScrollView : public OpalVerticalScrollViewCore {};

// Item bases for list pieces.
template <class TDATA>
class OpalScrollItem : public platform::Component {
 public:
  virtual void SetData(const TDATA& data) = 0;
  virtual void Activate() { GetGameObject().SetActive(true); }
  virtual void Deactivate() {}
};

template <class T>
class VerticalScrollItem : public platform::Component {
 public:
  virtual void SetData(const T& data) = 0;
  virtual float GetHeight() const = 0;
};
