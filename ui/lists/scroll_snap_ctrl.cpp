/*
 * Lays the items out in Init, then in every Update limits or wraps the content, scales the items
 * near the zone and picks the nearest as target. Init must run first: it fills the item table and
 * the focus range, without which focusStep returns early. Buttons and drags start a glide routine
 * that moves only the content; focusStep then notices which item is nearest and updates
 * m_targetIdx. Item positions are relative to the content, so content x plus item x is compared
 * with the zone's x.
 */
#include "ui/lists/scroll_snap_ctrl.h"

#include <cmath>

#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/object/world.h"
#include "platform/routine/scheduler.h"
#include "platform/text/format.h"

platform::RectTransform* PomeloScrollSnapCtrl::ContentRT() const {
  const platform::ScrollRect* sr = ScrollRect.Get();
  return sr != nullptr ? sr->Content() : nullptr;
}

platform::RectTransform* PomeloScrollSnapCtrl::ViewportRT() const {
  const platform::ScrollRect* sr = ScrollRect.Get();
  return sr != nullptr ? sr->Viewport() : nullptr;
}

float PomeloScrollSnapCtrl::zoneX() const {
  const platform::RectTransform* zone = FocusZonePanel.Get();
  return zone != nullptr ? zone->AnchoredPosition().x : 0.0f;
}

platform::RectTransform* PomeloScrollSnapCtrl::item(int i) const {
  if (i < 0 || i >= static_cast<int>(m_itemsRT.size())) return nullptr;
  return m_itemsRT[static_cast<std::size_t>(i)].Get();
}

float PomeloScrollSnapCtrl::widthOf(const platform::RectTransform& rt) {
  return rt.SizeDelta().x * rt.GetGameObject().GetTransform().localScale.x;
}

void PomeloScrollSnapCtrl::setContentX(float x) {
  if (platform::RectTransform* content = ContentRT()) content->SetAnchoredPosition({x, content->AnchoredPosition().y});
}

void PomeloScrollSnapCtrl::stopScrollMotion() {
  if (platform::ScrollRect* sr = ScrollRect.Get()) sr->StopMovement();
}

// Makes the item the last child, which is drawn over its siblings. m_itemsRT keeps the order read
// by Init, so indices do not change.
void PomeloScrollSnapCtrl::drawOnTop(int i) {
  platform::RectTransform* rt = item(i);
  if (rt == nullptr) return;
  platform::GameObject& o = rt->GetGameObject();
  if (o.Parent() != nullptr) platform::World::Current()->SetSiblingIndex(o, o.Parent()->ChildCount() - 1);
}

void PomeloScrollSnapCtrl::Awake() {
  if (platform::ScrollRect* sr = ScrollRect.Get()) sr->SetInertia(true);
  if (platform::Button* left = LeftBtn.Get()) left->OnClick().AddListener([this] { GoToItem(m_targetIdx - 1); });
  if (platform::Button* right = RightBtn.Get()) right->OnClick().AddListener([this] { GoToItem(m_targetIdx + 1); });
  if (IsInitOnAwake) Init(0);
  // In step mode OnDrag answers a drag with a glide, so the scroll rectangle is switched off and
  // does not move the content as well.
  if (IsOnceStepSnap) {
    if (platform::ScrollRect* sr = ScrollRect.Get()) {
      sr->SetInertia(false);
      sr->SetEnabled(false);
    }
  }
}

void PomeloScrollSnapCtrl::Init(int firstIndex) {
  platform::RectTransform* content = ContentRT();
  platform::RectTransform* zone = FocusZonePanel.Get();
  if (content == nullptr || zone == nullptr) return;
  m_itemsCount = static_cast<int>(content->GetGameObject().ChildCount());
  if (firstIndex < 0 || firstIndex >= m_itemsCount) {
    platform::Log::Error(
        platform::Format("[opal] PomeloScrollSnapCtrl::Init  invalid firstIndex !! firstIndex[{0}]", firstIndex));
    return;
  }
  const float scaleX = zone->GetGameObject().GetTransform().localScale.x;
  m_halfFocus = zone->SizeDelta().x * 0.5f * scaleX;
  m_beginFocus = zoneX() - m_halfFocus;
  m_endFocus = zoneX() + m_halfFocus;
  m_itemsRT.clear();
  // Drops every focus callback, so listeners are to be set after Init. focusStep needs one slot
  // per item here.
  OnFoucsValueChanged.assign(static_cast<std::size_t>(m_itemsCount), {});
  const std::vector<platform::GameObject*> children = content->GetGameObject().Children();
  for (int i = 0; i < m_itemsCount; ++i) {
    platform::RectTransform* rt = children[static_cast<std::size_t>(i)]->GetComponent<platform::RectTransform>();
    m_itemsRT.emplace_back(rt);
    if (rt == nullptr) continue;
    const float w = widthOf(*rt);
    // Centres item i in its slot, which fits only items of one width: with width 100 and spacing
    // 10, item 2 lies at 200 + 50 + 20 = 270. Three such items make the content 320 wide.
    rt->SetAnchoredPosition({w * i + w * 0.5f + Spacing * i, 0.0f});
  }
  platform::RectTransform* first = item(0);
  const float w0 = first != nullptr ? widthOf(*first) : 0.0f;
  content->SetSizeDelta({Spacing * (m_itemsCount - 1) + w0 * m_itemsCount, content->SizeDelta().y});
  platform::RectTransform* focused = item(firstIndex);
  drawOnTop(firstIndex);
  if (first != nullptr) m_defaultScale = first->GetGameObject().GetTransform().localScale;
  if (focused != nullptr) content->SetAnchoredPosition({zoneX() - focused->AnchoredPosition().x, zone->AnchoredPosition().y});
}

void PomeloScrollSnapCtrl::stopGoTo() {
  if (!m_coGoToPanel.IsNull()) platform::StopRoutine(m_coGoToPanel);
  m_coGoToPanel = {};
}

void PomeloScrollSnapCtrl::GoToItem(int idx) {
  // The present target is refused too, so a call for it neither restarts nor stops a running
  // glide.
  if (idx < 0 || idx >= m_itemsCount || idx == m_targetIdx) return;
  stopGoTo();
  m_coGoToPanel = platform::StartRoutine(*this, co_moveTo(idx, BtnSnapVelocity, false));
}

void PomeloScrollSnapCtrl::StopMovement() {
  stopGoTo();
  stopScrollMotion();
}

// Linear in time from the content's place to the one that centres the
// item; `waitRelease` first lets inertia slow a fling down and may pick
// the neighbour the fling points at.
platform::Routine PomeloScrollSnapCtrl::co_moveTo(int idx, float speed, bool waitRelease) {
  platform::ScrollRect* sr = ScrollRect.Get();
  if (waitRelease) {
    while (sr != nullptr && glm::length(sr->Velocity()) > SmoothValidVelocity) co_yield platform::WaitNextFrame{};
    // Read again, because focusStep may have changed the target while the content coasted.
    idx = m_targetIdx;
    platform::RectTransform* target = item(idx);
    platform::RectTransform* content = ContentRT();
    if (m_isSmoothSnap && target != nullptr && content != nullptr && sr != nullptr) {
      const float pos = content->AnchoredPosition().x + target->AnchoredPosition().x;
      const float vx = sr->Velocity().x;
      // The content moves left and the target has already passed the centre, so going back would
      // reverse the motion. With the zone at 0, an item at -30 and a speed of -400, the glide goes
      // on to the next item.
      if (vx < 0.0f && pos < zoneX() && idx < m_itemsCount - 1) {
        ++idx;
      } else if (vx >= 0.0f && pos >= zoneX() && idx > 0) {
        --idx;
      }
    }
    speed = std::max(SnapVelocity, sr != nullptr ? glm::length(sr->Velocity()) : 0.0f);
  }
  platform::RectTransform* content = ContentRT();
  platform::RectTransform* target = item(idx);
  if (content != nullptr && target != nullptr) {
    const glm::vec2 start = content->AnchoredPosition();
    const glm::vec2 end{zoneX() - target->AnchoredPosition().x, start.y};
    // 450 units at a speed of 1500 take 0.3 seconds. A speed of zero gives a time of 0, and the
    // content stays where it is.
    const float lapTime = speed > 0.0f ? std::abs(start.x - end.x) / speed : 0.0f;
    float elapsed = 0.0f;
    while (elapsed < lapTime) {
      elapsed += static_cast<float>(platform::Time::DeltaTime());
      content->SetAnchoredPosition(start + (end - start) * std::min(1.0f, elapsed / lapTime));
      co_yield platform::WaitNextFrame{};
    }
  }
  stopScrollMotion();
  // Cleared before the callback, so IsStable is already true there and a GoToItem from it does not
  // stop this routine while it runs.
  m_coGoToPanel = {};
  if (OnEndOfMoveEvent) OnEndOfMoveEvent(m_targetIdx);
}

void PomeloScrollSnapCtrl::focusStep() {
  platform::RectTransform* content = ContentRT();
  platform::RectTransform* zone = FocusZonePanel.Get();
  if (content == nullptr || zone == nullptr || m_halfFocus <= 0.0f) return;
  const glm::vec3 zoneScale = zone->GetGameObject().GetTransform().localScale;
  // An item must be within the half width to win, and on a tie the later one does; with none in
  // the zone the old target stays.
  float best = m_halfFocus;
  int bestIdx = m_targetIdx;
  for (int i = 0; i < static_cast<int>(m_itemsRT.size()); ++i) {
    platform::RectTransform* rt = item(i);
    if (rt == nullptr) continue;
    glm::vec3& scale = rt->GetGameObject().GetTransform().localScale;
    const auto& notify = OnFoucsValueChanged[static_cast<std::size_t>(i)];
    const float pos = content->AnchoredPosition().x + rt->AnchoredPosition().x;
    if (m_beginFocus < pos && pos < m_endFocus) {
      const float distance = std::abs(zoneX() - pos);
      // With a half width of 100, a distance of 25 gives t = 0.25; a zone scale of 1.2 and a
      // resting scale of 1 then give 1.15.
      const float t = std::clamp(distance / m_halfFocus, 0.0f, 1.0f);
      scale = zoneScale + (m_defaultScale - zoneScale) * t;
      if (notify) notify(distance / m_halfFocus);
      if (distance <= best) {
        best = distance;
        bestIdx = i;
      }
    } else if (scale != m_defaultScale) {
      // The scale test above lets this run once after an item leaves the zone, not in every frame.
      scale = m_defaultScale;
      if (notify) notify(1.0f);
    }
  }
  if (bestIdx != m_targetIdx) {
    m_targetIdx = bestIdx;
    drawOnTop(bestIdx);
    changedTarget();
  }
}

void PomeloScrollSnapCtrl::Update() {
  platform::RectTransform* content = ContentRT();
  if (content == nullptr) return;
  const float width = content->SizeDelta().x;
  if (!IsInfiniteScrolling) {
    // With the zone at 0, an offset of 200 and a width of 1000, content x is held between -800 and
    // -200.
    const float high = zoneX() - ScrollLimitOffset;
    const float low = zoneX() + ScrollLimitOffset - width;
    if (content->AnchoredPosition().x > high) {
      setContentX(high);
      stopScrollMotion();
    }
    if (content->AnchoredPosition().x < low) {
      setContentX(low);
      stopScrollMotion();
    }
  } else if (platform::RectTransform* viewport = ViewportRT()) {
    const glm::vec2 viewSize = viewport->CanvasRect().size;
    for (int i = 0; i < static_cast<int>(m_itemsRT.size()); ++i) {
      platform::RectTransform* rt = item(i);
      if (rt == nullptr) continue;
      const float dx = rt->AnchoredPosition().x + content->AnchoredPosition().x -
                       viewSize.x * (0.5f - content->AnchorMin().x);
      glm::vec2 p = rt->AnchoredPosition();
      // A full turn is the width plus one spacing, since the width has no gap after the last item:
      // 320 + 10 is three steps of 110. Both tests use dx from before the shift, so at most one
      // applies.
      if (dx > width * 0.5f) p.x -= width + Spacing;
      if (dx < -width * 0.5f) p.x += width + Spacing;
      rt->SetAnchoredPosition(p);
    }
  }
  focusStep();
}

void PomeloScrollSnapCtrl::OnDrag(const platform::PointerEventData& data) {
  if (IsOnceStepSnap) {
    if (m_isOnceDrag) return;
    m_isOnceDrag = true;
    // A drag to the right leads to the previous item; a delta of zero counts as a step to the
    // next.
    GoToItem(data.delta.x > 0.0f ? m_targetIdx - 1 : m_targetIdx + 1);
    return;
  }
  // The drag takes over, so a running glide must not go on setting the content's position.
  stopGoTo();
}

void PomeloScrollSnapCtrl::OnEndDrag(const platform::PointerEventData&) {
  m_isOnceDrag = false;
  if (IsOnceStepSnap) return;
  platform::ScrollRect* sr = ScrollRect.Get();
  // Measured at release, because co_moveTo waits until the speed has dropped to this same limit
  // and could no longer tell a fling from a slow drag.
  m_isSmoothSnap = sr != nullptr && glm::length(sr->Velocity()) > SmoothValidVelocity;
  stopGoTo();
  m_coGoToPanel = platform::StartRoutine(*this, co_moveTo(m_targetIdx, SnapVelocity, true));
}
