#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/input/screen.h"

namespace platform {
namespace {

struct CanvasRegistry {
  std::vector<Ref<Canvas>> enabled;
  std::uint64_t nextOrder = 1;
};

// Handles of a world that is gone read null, so entries left by an earlier
// run are dropped at the next walk instead of being followed.
CanvasRegistry& Registry() {
  static CanvasRegistry registry;
  return registry;
}

}  // namespace

bool Canvas::IsRootCanvas() const {
  for (const GameObject* o = GetGameObject().Parent(); o != nullptr; o = o->Parent()) {
    if (o->GetComponent<Canvas>() != nullptr) return false;
  }
  return true;
}

float Canvas::ScaleFactor() const {
  const CanvasScaler* scaler = GetGameObject().GetComponent<CanvasScaler>();
  if (scaler == nullptr) return 1.0f;
  const glm::vec2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
  return scaler->ScaleFactorFor(screen);
}

glm::vec2 Canvas::Size() const {
  const glm::vec2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
  const float scale = ScaleFactor();
  return scale > 0.0f ? screen / scale : screen;
}

void Canvas::OnEnable() {
  m_enableOrder = Registry().nextOrder++;
  Registry().enabled.emplace_back(this);
}

void Canvas::OnDisable() {
  auto& list = Registry().enabled;
  list.erase(std::remove_if(list.begin(), list.end(), [this](const Ref<Canvas>& c) { return c.Get() == this; }),
             list.end());
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
  std::vector<Canvas*> out;
  RootCanvasesInDrawOrder(out);
  return out;
}

// Enable orders are unique, so the order is total and a plain sort (which
// needs no buffer, unlike a stable one) gives the same list.
void Canvas::RootCanvasesInDrawOrder(std::vector<Canvas*>& out) {
  auto& list = Registry().enabled;
  list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<Canvas>& c) { return c.IsNull(); }), list.end());
  out.clear();
  for (const Ref<Canvas>& ref : list) {
    Canvas* c = ref.Get();
    if (c->IsLive() && c->IsRootCanvas()) out.push_back(c);
  }
  std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    if (a->SortingOrder() != b->SortingOrder()) return a->SortingOrder() < b->SortingOrder();
    return a->EnableOrder() < b->EnableOrder();
  });
}

// Physical size is not modelled: it scales by the constant factor.
float CanvasScaler::ScaleFactorFor(glm::vec2 screen) const {
  if (m_uiScaleMode != ScaleMode::ScaleWithScreenSize) return m_scaleFactor;
  if (m_referenceResolution.x <= 0.0f || m_referenceResolution.y <= 0.0f) return 1.0f;
  const glm::vec2 ratio = screen / m_referenceResolution;
  switch (m_screenMatchMode) {
    case ScreenMatchMode::Expand: return std::min(ratio.x, ratio.y);
    case ScreenMatchMode::Shrink: return std::max(ratio.x, ratio.y);
    case ScreenMatchMode::MatchWidthOrHeight: break;
  }
  // Matched in log space, so halfway between a 2x and a 0.5x ratio is 1x.
  const float logW = std::log2(ratio.x);
  const float logH = std::log2(ratio.y);
  return std::exp2(logW + (logH - logW) * m_matchWidthOrHeight);
}

namespace {

template <class Pred>
bool AllGroups(const GameObject& object, Pred allows) {
  for (const GameObject* o = &object; o != nullptr; o = o->Parent()) {
    for (const CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
      if (g->IsEnabled() && !allows(*g)) return false;
    }
  }
  return true;
}

}  // namespace

bool GroupsAllowInteraction(const GameObject& object) {
  return AllGroups(object, [](const CanvasGroup& g) { return g.Interactable(); });
}

bool GroupsAllowRaycast(const GameObject& object) {
  return AllGroups(object, [](const CanvasGroup& g) { return g.BlocksRaycasts(); });
}

}  // namespace platform
