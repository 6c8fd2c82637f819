#include "platform/ui/event_system.h"

#include <glm/geometric.hpp>
#include <map>

#include "platform/core/clock.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace platform {
namespace {

struct PointerState {
  Ref<GameObject> downObject;
  Ref<GameObject> clickObject;
  Ref<GameObject> dragObject;
  glm::vec2 pressPosition{0.0f};
  glm::vec2 lastPosition{0.0f};
  bool dragging = false;
  bool eligibleForClick = true;
};

struct RoutingState {
  std::map<std::int32_t, PointerState> pointers;
  Ref<GameObject> selected;
  float dragThreshold = UiEvents::kDefaultDragThreshold;
  // The object whose selection ended an edit, and the frame it did: what
  // the ended edit does (a request's busy blocker) may cover the press
  // that moved the selection before the press is routed.
  Ref<GameObject> selectedOverEdit;
  std::int64_t editEndedFrame = -1;
};

RoutingState& State() {
  static RoutingState state;
  return state;
}

// Collects, in draw order, the graphics of one canvas under the point.
class HitCollector {
 public:
  HitCollector(glm::vec2 point, glm::vec2 screenPoint, std::vector<Graphic*>& out)
      : m_point(point), m_screenPoint(screenPoint), m_out(out) {}

  // One pass over the object's components finds its rectangle, whether a
  // group blocks it and its graphics; the subtree below a blocking group is
  // skipped whole.
  void Walk(const GameObject& object, const UiRect& parentRect, bool isRoot) {
    if (!object.ActiveInHierarchy()) return;
    const RectTransform* rt = nullptr;
    bool masks = false;
    const std::size_t first = m_scratch.size();
    for (Component* c : object.Components()) {
      if (c->IsDestroyed()) continue;
      if (rt == nullptr) rt = dynamic_cast<const RectTransform*>(c);
      if (const auto* mask = dynamic_cast<const RectMask*>(c); mask != nullptr) {
        masks = masks || mask->IsLive();
        continue;
      }
      if (const auto* group = dynamic_cast<const CanvasGroup*>(c); group != nullptr) {
        if (group->IsEnabled() && !group->BlocksRaycasts()) {
          m_scratch.resize(first);
          return;
        }
        continue;
      }
      auto* g = dynamic_cast<Graphic*>(c);
      if (g != nullptr && g->IsLive() && g->RaycastTarget()) m_scratch.push_back(g);
    }
    const UiRect rect = rt != nullptr && !isRoot ? rt->RectIn(parentRect) : parentRect;
    const bool inside = rect.Contains(m_point);
    if (masks && !inside) {
      m_scratch.resize(first);
      return;
    }
    if (inside && m_scratch.size() > first && !Accepts(object)) m_scratch.resize(first);
    for (std::size_t i = first; i < m_scratch.size() && inside; ++i) m_out.push_back(m_scratch[i]);
    m_scratch.resize(first);
    for (const GameObject* child : object.Children()) Walk(*child, rect, false);
  }

  // Every live touch filter on the object lets the point through.
  bool Accepts(const GameObject& object) const {
    for (Component* c : object.Components()) {
      const auto* filter = dynamic_cast<const IRaycastFilter*>(c);
      if (filter != nullptr && c->IsLive() && !filter->IsRaycastLocationValid(m_screenPoint)) return false;
    }
    return true;
  }

 private:
  std::vector<Graphic*> m_scratch;

  glm::vec2 m_point;
  glm::vec2 m_screenPoint;
  std::vector<Graphic*>& m_out;
};

bool TakesInput(const Canvas& canvas) {
  for (const GraphicRaycaster* r : canvas.GetGameObject().GetComponents<GraphicRaycaster>()) {
    if (r->IsLive()) return true;
  }
  return false;
}

// The nearest object at or above `from` with a live component that
// implements I.
template <class I>
GameObject* FindHandler(GameObject* from) {
  for (GameObject* o = from; o != nullptr; o = o->Parent()) {
    for (Component* c : o->Components()) {
      if (c->IsLive() && dynamic_cast<I*>(c) != nullptr) return o;
    }
  }
  return nullptr;
}

// Every live component of the object that implements I hears the event.
template <class I, class Call>
void Execute(const Ref<GameObject>& target, Call call) {
  GameObject* object = target.Get();
  if (object == nullptr) return;
  const std::vector<Component*> components = object->Components();
  for (Component* c : components) {
    if (c->IsDestroyed() || !c->IsLive()) continue;
    if (auto* handler = dynamic_cast<I*>(c)) call(*handler);
  }
}

// The focused text field at or above `object`, if any.
InputField* FocusedFieldOf(GameObject* object) {
  for (GameObject* o = object; o != nullptr; o = o->Parent()) {
    if (InputField* field = o->GetComponent<InputField>()) return field->IsFocused() ? field : nullptr;
  }
  return nullptr;
}

bool IsWithin(const GameObject* object, const GameObject* root) {
  for (const GameObject* o = object; o != nullptr; o = o->Parent()) {
    if (o == root) return true;
  }
  return false;
}

GameObject* HitObject(glm::vec2 position) {
  Graphic* hit = UiEvents::Raycast(position);
  return hit != nullptr ? &hit->GetGameObject() : nullptr;
}

PointerEventData EventOf(std::int32_t id, const PointerState& s, glm::vec2 position) {
  PointerEventData data;
  data.pointerId = id;
  data.position = position;
  data.pressPosition = s.pressPosition;
  data.delta = position - s.lastPosition;
  data.dragging = s.dragging;
  return data;
}

void Finish(std::int32_t pointerId, glm::vec2 position, bool click) {
  auto& pointers = State().pointers;
  const auto it = pointers.find(pointerId);
  if (it == pointers.end()) return;
  const PointerState s = it->second;
  pointers.erase(it);
  const PointerEventData data = EventOf(pointerId, s, position);
  Execute<IPointerUpHandler>(s.downObject, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  if (click && s.eligibleForClick && s.clickObject) {
    if (FindHandler<IPointerClickHandler>(HitObject(position)) == s.clickObject.Get()) {
      Execute<IPointerClickHandler>(s.clickObject, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
  }
  if (s.dragging) Execute<IEndDragHandler>(s.dragObject, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
}

}  // namespace

std::vector<Graphic*> UiEvents::RaycastAll(glm::vec2 screenPosition) {
  std::vector<Graphic*> hits;
  const std::vector<Canvas*> canvases = Canvas::RootCanvasesInDrawOrder();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    const Canvas& canvas = **it;
    if (!TakesInput(canvas)) continue;
    const float scale = canvas.ScaleFactor();
    const glm::vec2 point = scale > 0.0f ? screenPosition / scale : screenPosition;
    std::vector<Graphic*> inCanvas;
    HitCollector(point, screenPosition, inCanvas).Walk(canvas.GetGameObject(), UiRect{{0.0f, 0.0f}, canvas.Size()}, true);
    hits.insert(hits.end(), inCanvas.rbegin(), inCanvas.rend());
  }
  return hits;
}

Graphic* UiEvents::Raycast(glm::vec2 screenPosition) {
  const std::vector<Graphic*> hits = RaycastAll(screenPosition);
  return hits.empty() ? nullptr : hits.front();
}

// The object a press at this point goes to: the one hit, unless the press
// already moved the selection this frame (the town's touch selects first)
// and ending an edit then raised something over it: the press goes to the
// object it selected, which still lies under it.
static GameObject* PressTarget(glm::vec2 position) {
  GameObject* hit = HitObject(position);
  RoutingState& state = State();
  GameObject* selected = state.selectedOverEdit.Get();
  if (state.editEndedFrame != Time::FrameCount() || selected == nullptr || selected == hit) return hit;
  for (const Graphic* under : UiEvents::RaycastAll(position)) {
    if (IsWithin(&under->GetGameObject(), selected)) return selected;
  }
  return hit;
}

void UiEvents::PointerDown(std::int32_t pointerId, glm::vec2 position) {
  if (State().pointers.count(pointerId) != 0) return PointerMove(pointerId, position);
  GameObject* target = PressTarget(position);
  PointerState s;
  s.downObject = FindHandler<IPointerDownHandler>(target);
  s.clickObject = FindHandler<IPointerClickHandler>(target);
  s.dragObject = FindHandler<IDragHandler>(target);
  s.pressPosition = position;
  s.lastPosition = position;
  State().pointers[pointerId] = s;
  // A press anywhere but the field being edited ends its edit first, so the
  // text typed there is handed on before the pressed button acts on it.
  UiEvents::SetSelectedObject(target);
  const PointerEventData data = EventOf(pointerId, s, position);
  Execute<IInitializePotentialDragHandler>(
      s.dragObject, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
  Execute<IPointerDownHandler>(s.downObject, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
  // A field takes the keyboard as it is pressed: what the press set off
  // (the edit it ended) may cover it before the finger lifts.
  for (GameObject* o = target; o != nullptr; o = o->Parent()) {
    if (InputField* field = o->GetComponent<InputField>()) {
      field->ActivateInputField();
      break;
    }
  }
}

void UiEvents::PointerMove(std::int32_t pointerId, glm::vec2 position) {
  auto& pointers = State().pointers;
  const auto it = pointers.find(pointerId);
  if (it == pointers.end()) return;
  PointerState& s = it->second;
  if (!s.dragging && s.dragObject && glm::distance(position, s.pressPosition) >= State().dragThreshold) {
    s.dragging = true;
    if (s.clickObject.Get() != s.dragObject.Get()) s.eligibleForClick = false;
    const PointerEventData data = EventOf(pointerId, s, position);
    Execute<IBeginDragHandler>(s.dragObject, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
  }
  if (s.dragging) {
    const PointerEventData data = EventOf(pointerId, s, position);
    Execute<IDragHandler>(s.dragObject, [&](IDragHandler& h) { h.OnDrag(data); });
  }
  // The handlers may have ended the pointer (a reset); look it up again.
  const auto again = pointers.find(pointerId);
  if (again != pointers.end()) again->second.lastPosition = position;
}

void UiEvents::PointerUp(std::int32_t pointerId, glm::vec2 position) { Finish(pointerId, position, true); }

void UiEvents::PointerCancel(std::int32_t pointerId, glm::vec2 position) { Finish(pointerId, position, false); }

void UiEvents::Click(glm::vec2 position) {
  constexpr std::int32_t kClickPointer = -100;
  PointerDown(kClickPointer, position);
  PointerUp(kClickPointer, position);
}

void UiEvents::Scroll(glm::vec2 position, glm::vec2 delta) {
  const Ref<GameObject> target = FindHandler<IScrollHandler>(HitObject(position));
  PointerEventData data;
  data.pointerId = -1;
  data.position = position;
  data.pressPosition = position;
  data.scrollDelta = delta;
  Execute<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(data); });
}

GameObject* UiEvents::SelectedObject() { return State().selected.Get(); }
// Whoever moves the selection (a press, the town's own touch, code), a
// field left behind ends its edit.
void UiEvents::SetSelectedObject(GameObject* object) {
  InputField* editing = FocusedFieldOf(State().selected.Get());
  State().selected = object;
  if (editing == nullptr || IsWithin(object, &editing->GetGameObject())) return;
  State().selectedOverEdit = object;
  State().editEndedFrame = Time::FrameCount();
  editing->DeactivateInputField();
}
float UiEvents::DragThreshold() { return State().dragThreshold; }
void UiEvents::SetDragThreshold(float pixels) { State().dragThreshold = pixels; }
void UiEvents::Reset() { State() = RoutingState{}; }

void EventSystem::Update() {
  const std::vector<Touch> touches = Input::Touches();
  for (const Touch& t : touches) {
    switch (t.phase) {
      case TouchPhase::Began: UiEvents::PointerDown(t.fingerId, t.position); break;
      case TouchPhase::Moved: UiEvents::PointerMove(t.fingerId, t.position); break;
      case TouchPhase::Stationary: break;
      case TouchPhase::Ended:
        UiEvents::PointerMove(t.fingerId, t.position);
        UiEvents::PointerUp(t.fingerId, t.position);
        break;
      case TouchPhase::Canceled: UiEvents::PointerCancel(t.fingerId, t.position); break;
    }
  }
  const glm::vec2 wheel = Input::MouseScrollDelta();
  if (wheel.x != 0.0f || wheel.y != 0.0f) UiEvents::Scroll(Input::MousePosition(), wheel);
}

}  // namespace platform
