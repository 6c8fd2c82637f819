#pragma once
// A horizontal carousel over a scroll rectangle: the items (the content's
// children, laid side by side) are scaled by their nearness to a focus
// zone, the nearest is the target and drawn on top, and after a drag or a
// button press the content glides linearly until an item sits on the
// zone's centre. It can step one item per drag and wrap its items around.
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/object/object.h"
#include "platform/routine/routine.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"

class PomeloScrollSnapCtrl : public platform::Component, public platform::IDragHandler, public platform::IEndDragHandler {
 public:
  platform::Ref<platform::Button> LeftBtn;
  platform::Ref<platform::Button> RightBtn;
  platform::Ref<platform::RectTransform> FocusZonePanel;
  platform::Ref<platform::ScrollRect> ScrollRect;
  float ScrollLimitOffset = 200.0f;
  float BtnSnapVelocity = 1500.0f;
  float SnapVelocity = 500.0f;
  float SmoothValidVelocity = 500.0f;
  float Spacing = 0.0f;
  bool IsInfiniteScrolling = false;
  bool IsInitOnAwake = false;
  bool IsOnceStepSnap = false;
  std::function<void(int)> OnEndOfMoveEvent;
  // Per item: its focus value, 0 at the zone's centre, 1 at or past its edge.
  std::vector<std::function<void(float)>> OnFoucsValueChanged;

  platform::RectTransform* ContentRT() const;
  platform::RectTransform* ViewportRT() const;
  platform::RectTransform* FocusZoneRT() const { return FocusZonePanel.Get(); }
  bool IsStable() const { return m_coGoToPanel.IsNull() || m_coGoToPanel.IsDone(); }
  int GetTargetIndex() const { return m_targetIdx; }
  bool IsFocusing(int index) const { return IsStable() && index == m_targetIdx; }

  void Init(int firstIndex);
  void GoToItem(int idx);
  void StopMovement();

  void Awake() override;
  void Update() override;
  void OnDrag(const platform::PointerEventData& data) override;
  void OnEndDrag(const platform::PointerEventData& data) override;

 protected:
  virtual void changedTarget() {}

 private:
  float zoneX() const;
  platform::RectTransform* item(int i) const;
  static float widthOf(const platform::RectTransform& rt);
  void setContentX(float x);
  void stopScrollMotion();
  void drawOnTop(int i);
  void focusStep();
  void stopGoTo();
  platform::Routine co_moveTo(int idx, float speed, bool waitRelease);

  glm::vec3 m_defaultScale{1.0f};
  std::vector<platform::Ref<platform::RectTransform>> m_itemsRT;
  platform::RoutineHandle m_coGoToPanel;
  int m_itemsCount = 0;
  int m_targetIdx = 0;
  float m_halfFocus = 0.0f;
  float m_beginFocus = 0.0f;
  float m_endFocus = 0.0f;
  bool m_isSmoothSnap = false;
  // A step was taken in this drag. False at creation, so the very first
  // drag takes its step like every later one.
  bool m_isOnceDrag = false;

 public:
  FIELDS(LeftBtn, RightBtn, FocusZonePanel, ScrollRect, ScrollLimitOffset, BtnSnapVelocity, SnapVelocity,
         SmoothValidVelocity, Spacing, IsInfiniteScrolling, IsInitOnAwake, IsOnceStepSnap)
};
