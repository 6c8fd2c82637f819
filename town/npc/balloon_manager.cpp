#include "town/npc/balloon_manager.h"

#include <algorithm>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "framework/foundation/localization/localization_system.h"
#include "framework/foundation/localization/localized_text.h"
#include "platform/input/screen.h"
#include "platform/object/world.h"
#include "platform/text/format.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/world/camera.h"

namespace {

void Stretch(platform::RectTransform& rect) {
  rect.SetAnchorMin({0.0f, 0.0f});
  rect.SetAnchorMax({1.0f, 1.0f});
  rect.SetSizeDelta({0.0f, 0.0f});
}

constexpr float kTextPlateMinWidth = 96.0f;

}  // namespace

// ---- the balloons ------------------------------------------------------------

void TownBalloonBase::setFollow(platform::GameObject* follow) {
  m_followPos = platform::Ref<platform::GameObject>(follow);
  if (follow != nullptr) _updatePosition();
}

void TownBalloonBase::UpdatePosition() {
  if (m_followPos.Get() != nullptr) _updatePosition();
}

void TownBalloonBase::_updatePosition() {
  const platform::GameObject* target = m_followPos.Get();
  const platform::Camera* camera = platform::Camera::Main();
  if (target == nullptr || camera == nullptr) return;
  const float w = static_cast<float>(platform::Screen::Width());
  const float h = static_cast<float>(platform::Screen::Height());
  const glm::vec4 clip = camera->ViewProjection(w, h) * glm::vec4(target->WorldPosition(), 1.0f);
  if (clip.w <= 0.0f) return;
  const glm::vec3 ndc = glm::vec3(clip) / clip.w;
  m_screenPoint = {(ndc.x * 0.5f + 0.5f) * w, (ndc.y * 0.5f + 0.5f) * h, clip.w};
  platform::GameObject* panel = m_followPanel.Get() != nullptr ? m_followPanel.Get() : &GetGameObject();
  if (auto* rect = panel->GetComponent<platform::RectTransform>()) rect->SetWorldPosition({m_screenPoint.x, m_screenPoint.y});
}

void TownBalloonText::Awake() {
  TownBalloonBase::Awake();
  m_shown.reserve(kLineRoom);
  platform::Text* label = m_text.Get();
  if (label == nullptr) return;
  label->ReserveText(kLineRoom);
  // Measured once here, empty as it may be, so the label's font is looked
  // up and the measure's line list made while the town loads rather than
  // at the first balloon a character shows.
  (void)label->PreferredSize();
  if (auto* localizer = label->GetGameObject().GetComponent<LocalizedTextCore>()) localizer->ReserveLiteral(kLineRoom);
}

void TownBalloonText::SetText(const std::string& text) {
  platform::Text* label = m_text.Get();
  if (label == nullptr) return;
  m_shown = text;
  // A line is shown as it stands at once, also on a copy not yet woken
  // (its layer hidden); its localizer, when woken, keeps it.
  if (text.empty() || text.front() != '#') label->SetText(text);
  LocalizedText_Helper::SetText(*label, text);
  // The plate grows with its line, so a long line stays on one row inside it.
  if (auto* rect = GetGameObject().GetComponent<platform::RectTransform>()) {
    const glm::vec2 size = rect->SizeDelta();
    rect->SetSizeDelta({std::max(kTextPlateMinWidth, label->PreferredSize().x + 16.0f), size.y});
  }
}

void TownBalloonText::Realease() {
  if (TownBalloonMgr::IsExist()) TownBalloonMgr::Inst()->ReleaseText(this);
}

void TownBalloonIcon::SetData(platform::GameObject* follow, platform::Sprite* iconSprite, platform::Sprite* bgSprite) {
  if (follow != nullptr) setFollow(follow);
  if (platform::Image* icon = m_icon.Get()) icon->SetSprite(iconSprite);
  if (platform::Image* bg = m_Bg.Get(); bg != nullptr && bgSprite != nullptr) bg->SetSprite(bgSprite);
}

void TownBalloonIcon::Realease() {
  if (TownBalloonMgr::IsExist()) TownBalloonMgr::Inst()->ReleaseIcon(this);
}

void TownBalloonFurniture::initialize() {
  const platform::Ref<TownBalloonFurniture> self(this);
  m_redDot = VoidDelegate<int>([self](int count) {
    if (TownBalloonFurniture* b = self.Get()) b->onRedDot(count);
  });
}

void TownBalloonFurniture::SetData(platform::GameObject* follow, RedDotPos markPos) {
  m_markPos = markPos;
  if (follow != nullptr) setFollow(follow);
}

void TownBalloonFurniture::UpdateFollowPos(platform::GameObject* follow) {
  if (follow != nullptr) setFollow(follow);
}

// Bound while enabled, at the place it was enabled for: a pooled copy
// enabled again for another place binds there.
void TownBalloonFurniture::enable() {
  m_boundPos = m_markPos;
  m_bound = true;
  CPomeloRedDot::__GameItem().Bind(m_boundPos, m_redDot);
}

void TownBalloonFurniture::disable() {
  if (!m_bound) return;
  m_bound = false;
  CPomeloRedDot::__GameItem().Unbind(m_boundPos, m_redDot);
}

void TownBalloonFurniture::onRedDot(int count) {
  platform::World& world = *platform::World::Current();
  if (platform::GameObject* mark = NewMarkPanel.Get()) world.SetActive(*mark, count > 0);
  if (platform::GameObject* exchange = ExchangePanel.Get()) world.SetActive(*exchange, count < 1);
}

void TownBalloonFurniture::Realease() {
  if (TownBalloonMgr::IsExist()) TownBalloonMgr::Inst()->ReleaseFurniture(this);
}

void TownBalloonNPCEmotion::SetData(platform::GameObject* follow, NPCEmotionType type) {
  if (follow != nullptr) setFollow(follow);
  m_emotion = type;
  const auto index = static_cast<std::size_t>(type);
  m_curPD = index < m_emotionPD.size() ? m_emotionPD[index] : platform::Ref<platform::PlayableDirector>();
  // Each emotion's timeline animates its own face: only the shown one is lit.
  platform::World& world = *platform::World::Current();
  for (std::size_t i = 0; i < m_emotionPD.size(); ++i) {
    if (platform::PlayableDirector* pd = m_emotionPD[i].Get()) world.SetActive(pd->GetGameObject(), i == index);
  }
  world.SetActive(GetGameObject(), true);
  if (GetGameObject().ActiveInHierarchy()) {
    m_curState = BallloonState::OPENING;
    stopRoutine();
    m_routine = platform::StartRoutine(*this, co_open());
  } else {
    m_curState = BallloonState::OPENED;
  }
}

platform::Routine TownBalloonNPCEmotion::co_open() {
  if (platform::PlayableDirector* emotion = m_curPD.Get()) {
    emotion->SetTime(0.0);
    emotion->Play();
    emotion->Evaluate();
    emotion->SetRootSpeed(0.0);
  }
  const platform::Ref<platform::PlayableDirector> open = m_openPD;
  if (platform::PlayableDirector* pd = open.Get()) {
    pd->SetTime(0.0);
    pd->Play();
  }
  while (open.Get() != nullptr && open->IsPlaying()) co_yield platform::WaitNextFrame{};
  m_curState = BallloonState::OPENED;
  if (platform::PlayableDirector* emotion = m_curPD.Get()) emotion->SetRootSpeed(1.0);
  m_routine = {};
}

void TownBalloonNPCEmotion::Realease() {
  if (GetGameObject().ActiveInHierarchy()) {
    m_curState = BallloonState::CLOSING;
    stopRoutine();
    m_routine = platform::StartRoutine(*this, co_close());
    return;
  }
  m_curState = BallloonState::CLOSED;
  if (TownBalloonMgr::IsExist()) TownBalloonMgr::Inst()->ReleaseNPCEmotion(this);
}

platform::Routine TownBalloonNPCEmotion::co_close() {
  if (platform::PlayableDirector* emotion = m_curPD.Get(); emotion != nullptr && emotion->HasGraph()) {
    emotion->SetRootSpeed(0.0);
  }
  const platform::Ref<platform::PlayableDirector> close = m_closePD;
  if (platform::PlayableDirector* pd = close.Get()) {
    pd->SetTime(0.0);
    pd->Play();
  }
  while (close.Get() != nullptr && close->IsPlaying()) co_yield platform::WaitNextFrame{};
  if (platform::PlayableDirector* emotion = m_curPD.Get()) {
    emotion->Stop();
    emotion->SetRootSpeed(1.0);
  }
  m_curPD = {};
  m_curState = BallloonState::CLOSED;
  m_routine = {};
  // Disabling gives it back to the pool.
  platform::World::Current()->SetActive(GetGameObject(), false);
}

void TownBalloonNPCEmotion::stopRoutine() {
  if (!m_routine.IsNull() && !m_routine.IsDone()) platform::StopRoutine(m_routine);
  m_routine = {};
}

// Shown again after its layer was hidden: fully open, its emotion from the
// start.
void TownBalloonNPCEmotion::enable() {
  if (m_curState != BallloonState::OPENED) return;
  if (platform::PlayableDirector* open = m_openPD.Get()) {
    open->SetTime(open->Duration());
    open->Evaluate();
  }
  if (platform::PlayableDirector* emotion = m_curPD.Get()) {
    emotion->SetRootSpeed(1.0);
    emotion->SetTime(0.0);
    emotion->Play();
  }
}

// Hidden (itself or its layer), which ends its routines: a closing
// balloon goes back at once, an opening one counts as open.
void TownBalloonNPCEmotion::disable() {
  stopRoutine();
  switch (m_curState) {
    case BallloonState::CLOSED:
    case BallloonState::CLOSING:
      m_curState = BallloonState::CLOSED;
      if (TownBalloonMgr::IsExist()) TownBalloonMgr::Inst()->ReleaseNPCEmotion(this);
      break;
    case BallloonState::OPENING: m_curState = BallloonState::OPENED; break;
    case BallloonState::OPENED: break;
  }
}

// ---- the manager ---------------------------------------------------------------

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
  m_textPool.SetOwner(m_layerPanel[0].Get());
  m_iconPool.SetOwner(m_layerPanel[1].Get());
  m_furniturePool.SetOwner(m_layerPanel[2].Get());
  m_npcEmotionPool.SetOwner(m_layerPanel[1].Get());
  // A missing template is told by the pool when a balloon of its kind is asked for.
  if (m_pfText.Get() != nullptr) m_textPool.SetPrefab(m_pfText.Get());
  if (m_pfIcon.Get() != nullptr) m_iconPool.SetPrefab(m_pfIcon.Get());
  if (m_pfFurniture.Get() != nullptr) m_furniturePool.SetPrefab(m_pfFurniture.Get());
  if (m_pfNPCEmotion.Get() != nullptr) m_npcEmotionPool.SetPrefab(m_pfNPCEmotion.Get());
  m_layerFlag = 0;
  m_activeFlags = 0;
  m_reservedFor = 0;
}

// Three favour marks made ahead.
void TownBalloonMgr::setup() {
  if (m_pfIcon.Get() != nullptr) m_iconPool.Capacity(3);
}

// Each character may stand under its own line and an action line at once,
// and its last emotion may still be closing while the next one opens.
// Released balloons come back to their pools, so once these are made the
// town's frames reuse them instead of copying templates.
void TownBalloonMgr::ReserveFor(int characters) {
  if (characters <= m_reservedFor) return;
  m_reservedFor = characters;
  // Every balloon out is listed: two lines, two emotions and a mark a
  // character, and the furniture marks besides.
  m_live.reserve(static_cast<std::size_t>(5 * characters) + kFurnitureMarksRoom);
  if (m_pfText.Get() != nullptr) m_textPool.Reserve(2 * characters);
  if (m_pfNPCEmotion.Get() != nullptr) m_npcEmotionPool.Reserve(2 * characters);
  // A line's plate registers its localizer while it is out, one a plate.
  if (m_pfText.Get() != nullptr && LocalizationSystemCore::__IsExist()) {
    LocalizationSystemCore::FW()->KeepRoomForTexts(static_cast<std::size_t>(2 * characters));
  }
}

// Two emotions a character, as `ReserveFor` counts them; one balloon runs
// its open or its close, never both.
void TownBalloonMgr::AddRoutineRoom(std::vector<platform::Routine>& room, int characters) {
  TownBalloonNPCEmotion* emotion = m_pfNPCEmotion.Get();
  if (emotion == nullptr) return;
  for (int i = 0; i < 2 * characters; ++i) emotion->AddRoutineRoom(room);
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

template <class T>
T* TownBalloonMgr::assign(COpalObjectPoolT<T>& pool, platform::GameObject* followPos, bool toLast) {
  platform::World& world = *platform::World::Current();
  T* balloon = pool.Assign();
  if (balloon == nullptr) return nullptr;
  balloon->m_pooled = false;
  platform::GameObject& o = balloon->GetGameObject();
  if (platform::GameObject* panel = m_layerPanel[static_cast<std::size_t>(balloon->Layer())].Get()) {
    world.SetParent(o, panel, false);
    // Drawn over the others of its layer; furniture marks keep their place.
    if (toLast) world.SetSiblingIndex(o, panel->ChildCount() - 1);
  }
  balloon->m_followPos = platform::Ref<platform::GameObject>(followPos);
  m_live.push_back(platform::Ref<TownBalloonBase>(balloon));
  return balloon;
}

TownBalloonText* TownBalloonMgr::AssignText(platform::GameObject* followPos, const std::string& text) {
  TownBalloonText* b = assign(m_textPool, followPos, true);
  if (b == nullptr) return nullptr;
  if (followPos != nullptr) b->_updatePosition();
  platform::World::Current()->SetActive(b->GetGameObject(), true);
  b->SetText(text);
  return b;
}

// The mark shows the template's own favour faces.
TownBalloonIcon* TownBalloonMgr::AssignFavorMission(platform::GameObject* followPos) {
  TownBalloonIcon* b = assign(m_iconPool, followPos, true);
  if (b == nullptr) return nullptr;
  b->SetData(followPos, b->m_icon.Get() != nullptr ? b->m_icon->GetSprite() : nullptr, nullptr);
  platform::World::Current()->SetActive(b->GetGameObject(), true);
  return b;
}

TownBalloonFurniture* TownBalloonMgr::AssignFurniture(platform::GameObject* followPos, RedDotPos markPos) {
  TownBalloonFurniture* b = assign(m_furniturePool, followPos, false);
  if (b == nullptr) return nullptr;
  b->SetData(followPos, markPos);
  platform::World::Current()->SetActive(b->GetGameObject(), true);
  return b;
}

TownBalloonNPCEmotion* TownBalloonMgr::AssignNPCEmotion(platform::GameObject* followPos, NPCEmotionType type) {
  TownBalloonNPCEmotion* b = assign(m_npcEmotionPool, followPos, true);
  if (b == nullptr) return nullptr;
  b->SetData(followPos, type);
  return b;
}

template <class T>
void TownBalloonMgr::release(COpalObjectPoolT<T>& pool, T* balloon) {
  if (balloon == nullptr || balloon->IsDestroyed() || balloon->m_pooled) return;
  balloon->m_pooled = true;
  balloon->m_followPos = platform::Ref<platform::GameObject>();
  const auto it = std::find_if(m_live.begin(), m_live.end(),
                               [balloon](const platform::Ref<TownBalloonBase>& r) { return r.Get() == balloon; });
  if (it != m_live.end()) m_live.erase(it);
  pool.Release(balloon);
}

void TownBalloonMgr::ReleaseText(TownBalloonText* balloon) { release(m_textPool, balloon); }
void TownBalloonMgr::ReleaseIcon(TownBalloonIcon* balloon) { release(m_iconPool, balloon); }
void TownBalloonMgr::ReleaseFurniture(TownBalloonFurniture* balloon) { release(m_furniturePool, balloon); }
void TownBalloonMgr::ReleaseNPCEmotion(TownBalloonNPCEmotion* balloon) { release(m_npcEmotionPool, balloon); }

int TownBalloonMgr::PooledCount() const {
  return static_cast<int>(m_textPool.Count() + m_iconPool.Count() + m_npcEmotionPool.Count() + m_furniturePool.Count());
}

// Members of hidden layers are placed too, so a shown layer is right at
// once; nothing moves while every layer is hidden.
void TownBalloonMgr::LateUpdate() {
  if (m_activeFlags == 0 || m_live.empty() || platform::Camera::Main() == nullptr) return;
  for (std::size_t i = m_live.size(); i-- > 0;) {
    if (TownBalloonBase* b = m_live[i].Get()) b->UpdatePosition();
  }
}
