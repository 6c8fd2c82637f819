/*
 * Moves content under a viewport along one vertical axis, with location 0 at the head and larger
 * values towards the tail. Location, lengths and velocity live in m_motion, while m_autoScroll
 * says whether a spring, a timed scroll or neither drives them. Pointer handlers and the move and
 * scroll calls change that state. LateUpdate then advances it, compares it with the previous
 * frame's snapshot, raises the change event and mirrors the result to the scrollbar. Layout is
 * lazy: clearing m_hasRebuiltLayout makes the next ensureLayout on an active view measure again.
 */
#include "ui/lists/opal_scroll_view.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/clock.h"

using platform::scroll_math::NearlyEqual;

namespace {

// Unscaled time keeps timed scrolls running at normal speed when the game's time scale is changed
// or set to zero.
float Now() { return static_cast<float>(platform::Time::UnscaledTime()); }
constexpr double kSmallestDouble = std::numeric_limits<double>::denorm_min();

}  // namespace

OpalVerticalScrollViewCore::OpalVerticalScrollViewCore() {
  // The snap control is looked up on each call, so it can be set or go away after construction;
  // without one the answer is false and coasting goes on unsnapped.
  m_snapping = [this](float velocity) {
    ISnapScrollControl* snap = m_snapScrollCtrl.Get();
    return snap != nullptr && snap->Snapping(velocity);
  };
}

// Called before input and frame steps, so a setting changed at run time takes effect on the next
// one. The values are positional and must keep the order of the settings struct.
void OpalVerticalScrollViewCore::syncSettings() {
  m_motion.settings = {m_movementType, m_elasticity, m_inertia, m_decelerationRate, m_scrollSensitivity};
}

void OpalVerticalScrollViewCore::setContent(double location, float length) {
  m_motion.SetLengths(length, ViewportLength());
  m_motion.SetLocation(location);
}

// The viewport's height rounded up to a whole unit.
void OpalVerticalScrollViewCore::measureViewport() {
  const platform::RectTransform* rect = m_viewportRect.Get();
  if (rect == nullptr) return;
  m_motion.SetLengths(ContentLength(), std::ceil(rect->CanvasRect().size.y));
}

// Rectangles are computed on demand, so one pass brings the layout up to
// date: measure, then what the post-layout pass does.
void OpalVerticalScrollViewCore::ensureLayout() {
  // An inactive view leaves the flag clear, so the work is put off rather than lost. The order
  // below matters: the cached bar width feeds the horizontal layout, and the viewport is measured
  // only after that layout has resized it.
  if (m_hasRebuiltLayout || !IsActive()) return;
  syncSettings();
  updateCachedData();
  setLayoutHorizontal();
  setLayoutVertical();
  updateViewportBound();
  updateScrollbar(0.0f);
  m_hasRebuiltLayout = true;
  // Taking the snapshot here keeps the layout's own changes from being reported as a scroll by
  // LateUpdate.
  updatePrevData();
}

void OpalVerticalScrollViewCore::updateCachedData() {
  platform::Scrollbar* bar = m_scrollbar.Get();
  m_scrollbarRect = bar != nullptr ? platform::FindRectTransform(bar->GetGameObject()) : nullptr;
  const platform::RectTransform* viewport = m_viewportRect.Get();
  // Making room for the bar only works when bar and viewport are both direct children of this
  // object, since the viewport is then stretched and narrowed against this object's own rectangle.
  const bool directChildren = bar != nullptr && viewport != nullptr &&
                              viewport->GetGameObject().Parent() == &GetGameObject() &&
                              bar->GetGameObject().Parent() == &GetGameObject();
  m_sliderExpand = directChildren && m_scrollbarVisibility == ScrollbarVisibility::AutoHideAndExpandViewport;
  const platform::RectTransform* barRect = m_scrollbarRect.Get();
  m_sliderWidth = barRect != nullptr ? barRect->CanvasRect().size.x : 0.0f;
}

// The viewport fills the view, less the bar's room while the bar shows.
void OpalVerticalScrollViewCore::setLayoutHorizontal() {
  platform::RectTransform* viewport = m_viewportRect.Get();
  if (viewport == nullptr) return;
  // Recorded before the early return, so LateUpdate does not see a mismatch and lay out again
  // every frame.
  m_laidOutScrollable = IsScrollable();
  // A bar that takes no room leaves the viewport as it was placed; with no bar at all the viewport
  // is stretched to fill the view.
  if (!m_sliderExpand && m_scrollbar.Get() != nullptr) return;
  viewport->SetAnchorMin({0.0f, 0.0f});
  viewport->SetAnchorMax({1.0f, 1.0f});
  viewport->SetSizeDelta({0.0f, 0.0f});
  viewport->SetAnchoredPosition({0.0f, 0.0f});
  viewport->SetPivot({0.0f, 1.0f});
  // With stretched anchors a negative size delta narrows the viewport, and the top-left pivot
  // takes the room off the right side: a bar 20 wide with spacing 4 gives -24.
  if (m_sliderExpand && IsScrollable()) viewport->SetSizeDelta({-(m_sliderWidth + m_scrollbarSpacing), 0.0f});
}

// The bar spans the view's full height; its horizontal placement is its own.
void OpalVerticalScrollViewCore::setLayoutVertical() {
  platform::RectTransform* rect = m_scrollbarRect.Get();
  if (rect == nullptr) return;
  rect->SetAnchorMin({rect->AnchorMin().x, 0.0f});
  rect->SetAnchorMax({rect->AnchorMax().x, 1.0f});
  rect->SetAnchoredPosition({rect->AnchoredPosition().x, 0.0f});
  rect->SetSizeDelta({rect->SizeDelta().x, 0.0f});
}

// The handle shrinks while the content is over-stretched by `offset`.
void OpalVerticalScrollViewCore::updateScrollbar(float offset) {
  platform::Scrollbar* bar = m_scrollbar.Get();
  if (bar == nullptr) return;
  const float content = ContentLength();
  // With content 1000 and viewport 400 the handle is 0.4 of the bar; an offset of 100 in either
  // direction shrinks it to 0.3. Empty content gives a full handle and avoids dividing by zero.
  bar->SetSize(content > 0.0f ? std::clamp((ViewportLength() - std::abs(offset)) / content, 0.0f, 1.0f) : 1.0f);
  const float value = NormalizedLocation();
  if (bar->Value() == value) return;
  // The flag makes onScrollbarValue ignore a change event raised by this write. Otherwise content
  // stretched to location -50, whose value clamps to 1, would be sent back to location 0 and lose
  // its stretch.
  m_scrollbarSync = true;
  bar->SetValue(value);
  m_scrollbarSync = false;
}

void OpalVerticalScrollViewCore::updateScrollbarVisibility() {
  platform::Scrollbar* bar = m_scrollbar.Get();
  if (bar == nullptr) return;
  platform::GameObject& object = bar->GetGameObject();
  const bool show = m_scrollbarVisibility == ScrollbarVisibility::Permanent || IsScrollable();
  if (object.ActiveSelf() != show) object.SetActive(show);
}

void OpalVerticalScrollViewCore::onScrollbarValue(float value) {
  if (m_scrollbarSync) return;
  SetNormalizedLocation(value);
}

void OpalVerticalScrollViewCore::SetScrollbar(platform::Scrollbar* bar) {
  m_hasRebuiltLayout = false;
  // The bar is already listened to, so only its remembered interactable state is refreshed;
  // registering again would handle each change twice.
  if (IsLive() && bar != nullptr && bar == m_listenedBar.Get()) {
    m_scrollbarInteractable = bar->Interactable();
    return;
  }
  // stopListening works from m_listenedBar, not m_scrollbar, so the old bar gets its listener
  // removed and its state restored. A view that is not live leaves the hookup to OnEnable.
  if (IsLive()) stopListening();
  m_scrollbar = bar;
  if (IsLive()) listen();
}

void OpalVerticalScrollViewCore::listen() {
  platform::Scrollbar* bar = m_scrollbar.Get();
  if (bar == nullptr) return;
  m_scrollbarInteractable = bar->Interactable();
  m_listenedBar = bar;
  m_scrollbarListener = bar->OnValueChanged().AddListener([this](float value) { onScrollbarValue(value); });
}

void OpalVerticalScrollViewCore::stopListening() {
  platform::Scrollbar* bar = m_listenedBar.Get();
  m_listenedBar = nullptr;
  if (bar == nullptr) return;
  // Gives back the state listen() saw, so an input lock does not stay behind on a bar this view
  // has let go.
  bar->SetInteractable(m_scrollbarInteractable);
  bar->OnValueChanged().RemoveListener(m_scrollbarListener);
}

// Blocks new drags, the wheel and the bar; scrolls started from code still run.
void OpalVerticalScrollViewCore::LockInput() {
  m_inputLocked = true;
  if (platform::Scrollbar* bar = m_scrollbar.Get()) bar->SetInteractable(false);
}

void OpalVerticalScrollViewCore::UnlockInput() {
  m_inputLocked = false;
  // Restores the remembered state rather than true, so a bar that was not interactable before the
  // lock stays that way.
  if (platform::Scrollbar* bar = m_scrollbar.Get()) bar->SetInteractable(m_scrollbarInteractable);
}

void OpalVerticalScrollViewCore::updateViewportBound() {
  const platform::RectTransform* rect = m_viewportRect.Get();
  if (rect == nullptr) return;
  if (rect->CanvasRect().size.y == ViewportLength()) return;
  measureViewport();
  // Content is kept at least as long as the viewport: if the viewport grows to 400 over content of
  // 300, the content length becomes 400.
  if (ContentLength() < ViewportLength()) setContent(ContentLocation(), ViewportLength());
}

void OpalVerticalScrollViewCore::InitViewportBound() {
  if (m_hasRebuiltLayout) return;
  ensureLayout();
  // An inactive view skips the layout pass but still needs a viewport length. The flag stays
  // clear, so the full pass runs once the view is active.
  if (!m_hasRebuiltLayout) measureViewport();
}

float OpalVerticalScrollViewCore::NormalizedLocation() const {
  const double viewportMin = -static_cast<double>(ViewportLength());
  const double contentMin = ContentLocation() - ContentLength();
  if (ContentLength() > ViewportLength()) {
    // The value runs opposite to the location: 1 at the head, 0 at the tail. With content 1000 and
    // viewport 400, location 150 gives (-400 + 850) / 600 = 0.75.
    const double v = (viewportMin - contentMin) / (static_cast<double>(ContentLength()) - ViewportLength());
    return static_cast<float>(std::clamp(v, 0.0, 1.0));
  }
  return viewportMin > contentMin ? 1.0f : 0.0f;
}

void OpalVerticalScrollViewCore::SetNormalizedLocation(float value) {
  if (m_viewportRect.Get() == nullptr) return;
  ensureLayout();
  const double location = (1.0 - value) * (static_cast<double>(ContentLength()) - ViewportLength());
  // A change this small returns before the stop below, so it does not cut off a running scroll or
  // coast.
  if (std::abs(location - ContentLocation()) <= 0.01) return;
  m_autoScroll.Stop();
  m_motion.SetVelocity(0.0f);
  m_motion.SetLocation(location);
}

void OpalVerticalScrollViewCore::ResetContent(double location, float length) {
  if (ViewportLength() == 0.0f) measureViewport();
  if (length <= ViewportLength()) {
    length = ViewportLength();
    collapsePrevContent();
  }
  setContent(location, length);
  // Once the new content leaves no offset, the spring has nothing to pull back and would only hold
  // the ELASTIC state.
  if (m_autoScroll.m_type == MoveType::ELASTIC && m_motion.ContentOffset() == 0.0f) m_autoScroll.Stop();
}

void OpalVerticalScrollViewCore::ClampContentLength(float length) {
  if (length > ViewportLength()) {
    // Only the tail side is limited: at location 550 with viewport 400, shrinking the content to
    // 800 moves it to 400, while a negative location stays and can still spring back.
    setContent(std::min(ContentLocation(), static_cast<double>(length) - ViewportLength()), length);
  } else {
    setContent(0.0, ViewportLength());
    collapsePrevContent();
  }
  if (m_autoScroll.m_type == MoveType::ELASTIC && m_motion.ContentOffset() == 0.0f) m_autoScroll.Stop();
}

void OpalVerticalScrollViewCore::MoveTo(double location) {
  // A spring survives the move, so content placed past an edge is still pulled back.
  if (m_autoScroll.m_type != MoveType::ELASTIC) m_autoScroll.Stop();
  m_motion.SetVelocity(0.0f);
  m_motion.SetLocation(location);
}

void OpalVerticalScrollViewCore::ClampMoveTo(double location) {
  if (m_autoScroll.m_type == MoveType::ELASTIC) {
    // While the spring works at an edge, a target beyond that same edge is ignored; clamping it
    // would snap the content to the edge and cut the spring short.
    if ((location < 0.0 && m_onHead) || (location > TailViewLocation() && m_onTail)) return;
  }
  MoveTo(std::max(0.0, std::min(location, TailViewLocation())));
}

OpalVerticalScrollViewCore::MoveType OpalVerticalScrollViewCore::typeFor(double destLocation) const {
  // The head is tested first, so a destination that is both head and tail counts as HEAD.
  if (destLocation == 0.0) return MoveType::HEAD;
  if (destLocation == TailViewLocation()) return MoveType::TAIL;
  return MoveType::ANY;
}

void OpalVerticalScrollViewCore::refuseScroll() {
  // A running spring is left alone, because stopping it would strand the content past its edge.
  if (m_autoScroll.m_type == MoveType::ELASTIC) return;
  m_motion.SetVelocity(0.0f);
  m_autoScroll.Stop();
}

void OpalVerticalScrollViewCore::ScrollTo(double destLocation, float duration) {
  const float offset = m_motion.ContentOffset();
  const double amount = destLocation - ContentLocation();
  // Content stretched past an edge accepts only a target on the side its offset's sign points to;
  // any other target is refused.
  const bool inwards = offset == 0.0f || (offset < 0.0f && amount <= 0.0) || (offset > 0.0f && amount >= 0.0);
  if (!IsScrollable() || !inwards) return refuseScroll();
  m_motion.SetVelocity(0.0f);
  m_autoScroll.Stop();
  if (duration <= 0.0f || std::abs(amount) <= kSmallestDouble) {
    m_motion.SetLocation(destLocation);
    return;
  }
  m_autoScroll = {typeFor(destLocation), duration, Now(), ContentLocation(), amount};
}

// A retarget keeps the running scroll's end time; with no time left it
// jumps to the new target, as a scroll of no duration does.
void OpalVerticalScrollViewCore::ChangeScrollTo(double destLocation, bool elasticDirection) {
  const float offset = m_motion.ContentOffset();
  const double amount = destLocation - ContentLocation();
  const bool inwards = offset == 0.0f ||
                       (elasticDirection && ((offset < 0.0f && amount <= 0.0) || (offset > 0.0f && amount >= 0.0)));
  if (!IsScrollable() || !inwards) return refuseScroll();
  const MoveType type = m_autoScroll.m_type;
  if (type != MoveType::TAIL && type != MoveType::HEAD && type != MoveType::ANY) return;
  // A scroll of 0.5 seconds retargeted after 0.2 has 0.3 left; easing then starts afresh from the
  // current location over that time.
  const float left = m_autoScroll.m_duration - (Now() - m_autoScroll.m_startTime);
  if (std::abs(amount) <= kSmallestDouble || left <= 0.0f) {
    m_autoScroll.Stop();
    m_motion.SetLocation(destLocation);
    return;
  }
  m_autoScroll = {typeFor(destLocation), left, Now(), ContentLocation(), amount};
}

void OpalVerticalScrollViewCore::StopScroll() {
  if (m_autoScroll.m_type == MoveType::ELASTIC) return;
  m_motion.SetVelocity(0.0f);
  m_autoScroll.Stop();
}

float OpalVerticalScrollViewCore::pointerOf(const platform::PointerEventData& data) const {
  const platform::RectTransform* rect = m_viewportRect.Get();
  const float scale = rect != nullptr ? rect->ScaleFactor() : 1.0f;
  // Converts screen pixels to canvas units: 300 pixels at scale 2 is 150. A scale of zero or less
  // falls back to raw pixels.
  return scale > 0.0f ? data.position.y / scale : data.position.y;
}

void OpalVerticalScrollViewCore::OnInitializePotentialDrag(const platform::PointerEventData&) {
  // Pressing halts a coast at once, before the pointer has moved far enough to begin a drag.
  m_motion.SetVelocity(0.0f);
}

void OpalVerticalScrollViewCore::OnBeginDrag(const platform::PointerEventData& data) {
  if (!IsActive() || m_inputLocked) return;
  syncSettings();
  m_autoScroll.Stop();
  m_motion.BeginDrag(pointerOf(data));
}

// A drag already under way goes on through a lock.
void OpalVerticalScrollViewCore::OnDrag(const platform::PointerEventData& data) {
  if (!m_motion.Dragging()) return;
  m_motion.Drag(pointerOf(data));
}

void OpalVerticalScrollViewCore::OnEndDrag(const platform::PointerEventData&) { m_motion.EndDrag(); }

void OpalVerticalScrollViewCore::OnScroll(const platform::PointerEventData& data) {
  if (!IsActive() || m_inputLocked) return;
  ensureLayout();
  syncSettings();
  const glm::vec2 w = data.scrollDelta;
  // The stronger axis wins and a tie goes to the vertical one, whose sign is flipped: (0, 1) gives
  // -1 and (3, 1) gives 3.
  const float delta = std::abs(w.x) > std::abs(w.y) ? w.x : -w.y;
  m_motion.Wheel(delta, false);
  m_autoScroll.Stop();
}

void OpalVerticalScrollViewCore::OnEnable() {
  m_hasRebuiltLayout = false;
  listen();
}

void OpalVerticalScrollViewCore::OnDisable() {
  stopListening();
  m_hasRebuiltLayout = false;
  // Ends a drag cut off by disabling, so that later drag events do not move the content. A timed
  // scroll is not stopped here, and its clock runs on meanwhile.
  m_motion.EndDrag();
  m_motion.EndFrame();
  m_motion.SetVelocity(0.0f);
}

void OpalVerticalScrollViewCore::reachedOnEdge() {
  if (ContentLength() <= ViewportLength()) {
    // Content that fits counts as being at both edges.
    m_onHead = m_onTail = true;
    return;
  }
  m_onHead = ContentLocation() <= 0.0;
  m_onTail = ContentLocation() >= TailViewLocation();
}

void OpalVerticalScrollViewCore::updatePrevData() {
  m_prevViewBounds = Bound_t(0.0, ViewportLength());
  m_prevContentBound = Bound_t(ContentLocation(), ContentLength());
}

void OpalVerticalScrollViewCore::LateUpdate() {
  ensureLayout();
  syncSettings();
  // Content changes can make the view scrollable or not after layout, which decides whether the
  // bar needs room, so the width is redone and the viewport measured again.
  if (m_hasRebuiltLayout && IsScrollable() != m_laidOutScrollable) {
    updateCachedData();
    setLayoutHorizontal();
    updateViewportBound();
  }
  const auto dt = static_cast<float>(platform::Time::UnscaledDeltaTime());
  const float offset = m_motion.ContentOffset();
  float frameOffset = offset;
  switch (m_autoScroll.m_type) {
    case MoveType::ELASTIC:
      if (!NearlyEqual(offset, 0.0) && m_motion.StepSpring(dt)) m_autoScroll.Stop();
      break;
    case MoveType::TAIL:
    case MoveType::HEAD:
    case MoveType::ANY: {
      const double t = std::clamp(static_cast<double>(Now() - m_autoScroll.m_startTime) / m_autoScroll.m_duration,
                                  0.0, 1.0);
      const double eased = platform::scroll_math::EaseOutCubic(t);
      if (NearlyEqual(eased, 1.0)) {
        m_autoScroll.Stop();
        m_motion.SetLocation(m_autoScroll.m_startLocation + m_autoScroll.m_amount);
      } else {
        // Each frame is worked out from the start, not the last position, so frame rate adds no
        // drift: start 100, amount 200 and eased 0.875 give 275.
        m_motion.SetLocation(m_autoScroll.m_startLocation + m_autoScroll.m_amount * eased);
      }
      break;
    }
    case MoveType::NONE:
      if (!m_motion.Dragging() && !m_motion.ScrolledThisFrame()) {
        const platform::ScrollMotion::CoastResult coast = m_motion.StepCoast(dt, m_snapping);
        frameOffset = coast.offset;
        // The type is checked again because the snap callback run by StepCoast may have started a
        // scroll, which the spring must not replace.
        if (coast.startSpring && m_autoScroll.m_type == MoveType::NONE) m_autoScroll.m_type = MoveType::ELASTIC;
      }
      break;
  }
  // Needs the previous frame's location, so it must come before updatePrevData below.
  if (m_autoScroll.m_type == MoveType::NONE) m_motion.TrackVelocity(m_prevContentBound.MaxLocation, dt);
  if (m_prevViewBounds.Length != ViewportLength() || m_prevContentBound.MaxLocation != ContentLocation() ||
      m_prevContentBound.Length != ContentLength()) {
    // Edge flags are refreshed before listeners run, and the snapshot is taken after them, so a
    // move made by a listener does not raise a second event next frame.
    reachedOnEdge();
    m_onScrollValueChanged.Invoke(NormalizedLocation());
    updatePrevData();
  }
  updateScrollbar(frameOffset);
  updateScrollbarVisibility();
  // Comes last because the switch above still has to read ScrolledThisFrame for this frame's wheel
  // input.
  m_motion.EndFrame();
}
