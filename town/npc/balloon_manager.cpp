#include "town/npc/balloon_manager.h"

#include <algorithm>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "platform/input/screen.h"
#include "platform/object/world.h"
#include "platform/text/format.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/world/camera.h"

namespace {

const glm::vec4 kPlate{1.0f, 1.0f, 0.96f, 1.0f};
const glm::vec4 kFavorMark{0.98f, 0.55f, 0.10f, 1.0f};
const glm::vec4 kEmotion{0.35f, 0.75f, 0.95f, 1.0f};
const glm::vec4 kFurniture{0.55f, 0.85f, 0.35f, 1.0f};
const glm::vec4 kInk{0.15f, 0.12f, 0.10f, 1.0f};
constexpr float kTextPlateWidth = 96.0f;

void Stretch(platform::RectTransform& rect) {
  rect.SetAnchorMin({0.0f, 0.0f});
  rect.SetAnchorMax({1.0f, 1.0f});
  rect.SetSizeDelta({0.0f, 0.0f});
}

}  // namespace

BalloonLayer TownBalloon::Layer() const {
  switch (m_kind) {
    case TownBalloonKind::Text: return BalloonLayer::TEXT;
    case TownBalloonKind::Furniture: return BalloonLayer::FURNITURE;
    default: return BalloonLayer::ICON;
  }
}

void TownBalloon::SetText(const std::string& text) {
  m_text = text;
  platform::GameObject& o = GetGameObject();
  if (o.ChildCount() == 0) return;
  auto* label = o.Child(0)->GetComponent<platform::Text>();
  if (label == nullptr) return;
  label->SetText(text);
  // The plate grows with its line, so a long line stays on one row inside it.
  if (auto* rect = o.GetComponent<platform::RectTransform>()) {
    rect->SetSizeDelta({std::max(kTextPlateWidth, label->PreferredSize().x + 16.0f), TownBalloonMgr::kPlateHeight});
  }
}

void TownBalloon::SetFollow(platform::GameObject* follow) {
  m_followPos = platform::Ref<platform::GameObject>(follow);
  if (follow != nullptr) UpdatePosition();
}

void TownBalloon::UpdatePosition() {
  const platform::GameObject* target = m_followPos.Get();
  const platform::Camera* camera = platform::Camera::Main();
  if (target == nullptr || camera == nullptr) return;
  const float w = static_cast<float>(platform::Screen::Width());
  const float h = static_cast<float>(platform::Screen::Height());
  const glm::vec4 clip = camera->ViewProjection(w, h) * glm::vec4(target->WorldPosition(), 1.0f);
  if (clip.w <= 0.0f) return;
  const glm::vec3 ndc = glm::vec3(clip) / clip.w;
  m_screenPoint = {(ndc.x * 0.5f + 0.5f) * w, (ndc.y * 0.5f + 0.5f) * h, clip.w};
  if (auto* rect = GetGameObject().GetComponent<platform::RectTransform>()) {
    rect->SetWorldPosition({m_screenPoint.x, m_screenPoint.y});
  }
}

void TownBalloon::Realease() {
  if (TownBalloonMgr::IsExist()) TownBalloonMgr::Inst()->Release(this);
}

void TownBalloonMgr::initialize() {
  platform::World& world = *platform::World::Current();
  platform::GameObject& canvasObject = world.CreateObject("TownBalloonCanvas", &GetGameObject());
  world.AddComponent<platform::RectTransform>(canvasObject);
  auto& canvas = world.AddComponent<platform::Canvas>(canvasObject);
  canvas.SetRenderMode(platform::RenderMode::ScreenSpaceOverlay);
  // Under every other canvas: balloons never cover the HUD.
  canvas.SetSortingOrder(-1);
  m_canvas = platform::Ref<platform::GameObject>(&canvasObject);
  for (int i = 0; i < BalloonLayerLayout::COUNT; ++i) {
    platform::GameObject& panel = world.CreateObject(platform::Format("TownBalloonLayer{0}", i), &canvasObject);
    Stretch(world.AddComponent<platform::RectTransform>(panel));
    world.AddComponent<platform::CanvasRenderer>(panel);
    world.SetActive(panel, false);
    m_layerPanel[static_cast<std::size_t>(i)] = platform::Ref<platform::GameObject>(&panel);
  }
  m_layerFlag = 0;
  m_activeFlags = 0;
}

// Three icon balloons made ahead.
void TownBalloonMgr::setup() {
  for (int i = 0; i < 3; ++i) {
    platform::GameObject* o = makeBalloonObject(TownBalloonKind::FavorMission);
    auto* b = o->GetComponent<TownBalloon>();
    b->m_pooled = true;
    m_pools[static_cast<std::size_t>(TownBalloonKind::FavorMission)].push_back(platform::Ref<TownBalloon>(b));
  }
}

bool TownBalloonMgr::IsLayerPanelActive(BalloonLayer layer) const {
  const platform::GameObject* panel = m_layerPanel[static_cast<std::size_t>(layer)].Get();
  return panel != nullptr && panel->ActiveSelf();
}

// Showing never hides a layer.
void TownBalloonMgr::ShowBalloon() {
  if (m_layerFlag == m_activeFlags) return;
  m_activeFlags = m_layerFlag;
  for (int i = 0; i < BalloonLayerLayout::COUNT; ++i) {
    if ((m_layerFlag & (1 << i)) == 0) continue;
    if (platform::GameObject* panel = m_layerPanel[static_cast<std::size_t>(i)].Get()) {
      platform::World::Current()->SetActive(*panel, true);
    }
  }
}

void TownBalloonMgr::HideBalloon() {
  const std::int32_t flags = m_activeFlags & ~m_layerFlag;
  if (flags == m_activeFlags) return;
  m_activeFlags = flags;
  for (int i = 0; i < BalloonLayerLayout::COUNT; ++i) {
    if ((m_layerFlag & (1 << i)) == 0) continue;
    if (platform::GameObject* panel = m_layerPanel[static_cast<std::size_t>(i)].Get()) {
      platform::World::Current()->SetActive(*panel, false);
    }
  }
}

platform::GameObject* TownBalloonMgr::makeBalloonObject(TownBalloonKind kind) {
  platform::World& world = *platform::World::Current();
  platform::GameObject& o = world.CreateInactiveObject("TownBalloon", m_canvas.Get());
  auto& rect = world.AddComponent<platform::RectTransform>(o);
  rect.SetPivot({0.5f, 0.0f});
  auto& plate = world.AddComponent<platform::Image>(o);
  auto& balloon = world.AddComponent<TownBalloon>(o);
  balloon.m_kind = kind;
  switch (kind) {
    case TownBalloonKind::Text: {
      rect.SetSizeDelta({kTextPlateWidth, kPlateHeight});
      plate.SetColor(kPlate);
      platform::GameObject& labelObject = world.CreateObject("Text", &o);
      Stretch(world.AddComponent<platform::RectTransform>(labelObject));
      auto& label = world.AddComponent<platform::Text>(labelObject);
      label.SetColor(kInk);
      label.SetFontSize(12);
      label.SetWordWrap(false);
      label.SetAlignment(platform::TextAnchor::MiddleCenter);
      break;
    }
    case TownBalloonKind::FavorMission:
      rect.SetSizeDelta({kPlateHeight, kPlateHeight});
      plate.SetColor(kFavorMark);
      break;
    case TownBalloonKind::NPCEmotion:
      rect.SetSizeDelta({kPlateHeight, kPlateHeight});
      plate.SetColor(kEmotion);
      break;
    case TownBalloonKind::Furniture:
      rect.SetSizeDelta({kPlateHeight, kPlateHeight});
      plate.SetColor(kFurniture);
      break;
  }
  return &o;
}

TownBalloon* TownBalloonMgr::assign(TownBalloonKind kind, platform::GameObject* followPos) {
  platform::World& world = *platform::World::Current();
  auto& pool = m_pools[static_cast<std::size_t>(kind)];
  TownBalloon* balloon = nullptr;
  while (!pool.empty() && balloon == nullptr) {
    balloon = pool.back().Get();
    pool.pop_back();
  }
  if (balloon == nullptr) balloon = makeBalloonObject(kind)->GetComponent<TownBalloon>();
  balloon->m_pooled = false;
  platform::GameObject& o = balloon->GetGameObject();
  if (platform::GameObject* panel = m_layerPanel[static_cast<std::size_t>(balloon->Layer())].Get()) {
    world.SetParent(o, panel, false);
  }
  balloon->m_followPos = platform::Ref<platform::GameObject>(followPos);
  if (followPos != nullptr) balloon->UpdatePosition();
  world.SetActive(o, true);
  m_live.push_back(platform::Ref<TownBalloon>(balloon));
  return balloon;
}

TownBalloon* TownBalloonMgr::AssignText(platform::GameObject* followPos, const std::string& text) {
  TownBalloon* b = assign(TownBalloonKind::Text, followPos);
  b->SetText(text);
  return b;
}

TownBalloon* TownBalloonMgr::AssignFavorMission(platform::GameObject* followPos) {
  return assign(TownBalloonKind::FavorMission, followPos);
}

TownBalloon* TownBalloonMgr::AssignFurniture(platform::GameObject* followPos, std::int32_t markPos) {
  TownBalloon* b = assign(TownBalloonKind::Furniture, followPos);
  b->m_markPos = markPos;
  return b;
}

TownBalloon* TownBalloonMgr::AssignNPCEmotion(platform::GameObject* followPos, NPCEmotionType type) {
  TownBalloon* b = assign(TownBalloonKind::NPCEmotion, followPos);
  b->m_emotion = type;
  return b;
}

void TownBalloonMgr::Release(TownBalloon* balloon) {
  if (balloon == nullptr || balloon->IsDestroyed() || balloon->m_pooled) return;
  balloon->m_pooled = true;
  balloon->m_followPos = platform::Ref<platform::GameObject>();
  platform::GameObject& o = balloon->GetGameObject();
  platform::World::Current()->SetActive(o, false);
  platform::World::Current()->SetParent(o, m_canvas.Get(), false);
  const auto it = std::find_if(m_live.begin(), m_live.end(),
                               [balloon](const platform::Ref<TownBalloon>& r) { return r.Get() == balloon; });
  if (it != m_live.end()) m_live.erase(it);
  m_pools[static_cast<std::size_t>(balloon->Kind())].push_back(platform::Ref<TownBalloon>(balloon));
}

int TownBalloonMgr::PooledCount() const {
  int n = 0;
  for (const auto& pool : m_pools) n += static_cast<int>(pool.size());
  return n;
}

// Members of hidden layers are placed too, so a shown layer is right at
// once; nothing moves while every layer is hidden.
void TownBalloonMgr::LateUpdate() {
  if (m_activeFlags == 0 || m_live.empty() || platform::Camera::Main() == nullptr) return;
  for (std::size_t i = m_live.size(); i-- > 0;) {
    if (TownBalloon* b = m_live[i].Get()) b->UpdatePosition();
  }
}
