/*
 * Runs the back key and the full-screen input lock, and makes scaled overlay canvases.
 * OpalEventESC components link themselves into the back-key system's list when enabled and leave
 * it when disabled, and a press goes to the front of that list. The screen system owns a canvas
 * with an invisible blocker, and its counted lock switches the blocker and the back key together.
 * LateUpdate compares the orientation with the last one seen and reports a change.
 */
#include "framework/app/ui/opal_screen_system.h"

#include "framework/app/ui/rect_transform_extensions.h"
#include "platform/input/input.h"
#include "platform/object/world.h"
#include "platform/ui/graphic.h"

// --- OpalESCSystemCore ---------------------------------------------------------

bool OpalESCSystemCore::RegisterListener(CNodeLinker<IOpalEventESC>* listener) {
  if (listener == nullptr || listener->IsLinked()) return false;
  // Linking right behind the head puts the newest listener first. After A and then B, the order is
  // head, B, A: a press goes to B and, once B unlinks, to A.
  m_rootLinker.LinkNext(listener);
  return true;
}

void OpalESCSystemCore::Update() {
  // A press made while locked is dropped, not kept for later.
  if (m_locked) return;
  if (!platform::Input::GetBackKeyDown()) return;
  if (IOpalEventESC* top = m_rootLinker.Next()) top->OnEscape();
}

void OpalESCSystemCore::cleanup() { m_rootLinker.Unlink(); }

// --- OpalScreenSystemCore ------------------------------------------------------

platform::RectTransform* OpalScreenSystemCore::RootCanvas() const {
  const platform::Canvas* canvas = m_rootCanvas.Get();
  return canvas != nullptr ? canvas->GetGameObject().GetComponent<platform::RectTransform>() : nullptr;
}

platform::Canvas* OpalScreenSystemCore::MakeFullScreenCanvas(const std::string& name) const {
  platform::World& world = *platform::World::Current();
  platform::GameObject& object = world.CreateObject(name);
  world.AddComponent<platform::RectTransform>(object);
  auto& canvas = world.AddComponent<platform::Canvas>(object);
  canvas.SetRenderMode(platform::RenderMode::ScreenSpaceOverlay);
  canvas.SetSortingOrder(m_sortingOrder);
  auto& scaler = world.AddComponent<platform::CanvasScaler>(object);
  scaler.SetUiScaleMode(platform::ScaleMode::ScaleWithScreenSize);
  scaler.SetReferenceResolution(m_portrait ? glm::vec2(1080.0f, 1920.0f) : glm::vec2(1920.0f, 1080.0f));
  scaler.SetReferencePixelsPerUnit(160.0f);
  // Portrait matches the width and landscape the height, so the 1080 side of the reference sets
  // the scale either way.
  scaler.SetMatchWidthOrHeight(m_portrait ? 0.0f : 1.0f);
  return &canvas;
}

void OpalScreenSystemCore::initialize() {
  platform::World& world = *platform::World::Current();
  m_escSys = GetGameObject().GetComponent<OpalESCSystemCore>();

  platform::Canvas* canvas = MakeFullScreenCanvas("SYS_Canvas");
  platform::GameObject& canvasObject = canvas->GetGameObject();
  world.AddComponent<platform::GraphicRaycaster>(canvasObject);
  canvasObject.SetHideFlags(platform::DontSave);
  world.DontDestroyOnLoad(canvasObject);
  m_rootCanvas = canvas;

  // Invisible, but it catches every touch while the lock holds.
  platform::GameObject& locked = world.CreateObject("LockedArea", &canvasObject);
  auto& rect = world.AddComponent<platform::RectTransform>(locked);
  RectTransformExtensions::FullStretch(rect);
  world.AddComponent<platform::CanvasRenderer>(locked);
  world.AddComponent<platform::Image>(locked).SetColor({0.0f, 0.0f, 0.0f, 0.0f});
  world.SetActive(locked, false);
  m_lockedArea = &locked;
}

bool OpalScreenSystemCore::setup() {
  // Taken as the baseline, so LateUpdate reports only later changes, not the orientation at start.
  m_currentOrientation = platform::Screen::Orientation();
  return true;
}

void OpalScreenSystemCore::cleanup() {
  if (platform::Canvas* canvas = m_rootCanvas.Get()) {
    platform::World::Current()->DestroyImmediate(canvas->GetGameObject());
  }
  m_rootCanvas = nullptr;
}

void OpalScreenSystemCore::LockInputArea() {
  // Only the first lock gets past this line, and only the last unlock gets past its counterpart:
  // with two holders, the first unlock changes nothing.
  if (!m_lockRef.ON()) return;
  if (OpalESCSystemCore* esc = m_escSys.Get()) esc->LockESC();
  if (platform::GameObject* area = m_lockedArea.Get()) platform::World::Current()->SetActive(*area, true);
}

void OpalScreenSystemCore::UnlockInputArea() {
  if (!m_lockRef.OFF()) return;
  if (platform::GameObject* area = m_lockedArea.Get()) platform::World::Current()->SetActive(*area, false);
  if (OpalESCSystemCore* esc = m_escSys.Get()) esc->FreeESC();
}

void OpalScreenSystemCore::LateUpdate() {
  const platform::ScreenOrientation now = platform::Screen::Orientation();
  if (now == m_currentOrientation) return;
  // Stored before the event is raised, so a listener that reads CurrentOrientation sees the new
  // value.
  m_currentOrientation = now;
  if (OnChangedOrientation) OnChangedOrientation(now);
}

// --- OpalEventESC ------------------------------------------------------------

void OpalEventESC::initialize() { m_linker = std::make_unique<CNodeLinker<IOpalEventESC>>(this); }

void OpalEventESC::enable() {
  // Registration is repeated on enable, so a re-enabled component becomes the newest listener
  // again; without a back-key system it stays unlinked.
  if (IOpalESCSystem* esc = OpalIStaticFWComponent<OpalESCSystemCore, IOpalESCSystem>::FW()) {
    esc->RegisterListener(m_linker.get());
  }
}

void OpalEventESC::disable() {
  if (m_linker) m_linker->Unlink();
}

void OpalEventESC::onDestroy() {
  if (m_linker) m_linker->Unlink();
}

void OpalEventESC::OnEscape() {
  if (platform::Button* button = ESCBtn.Get()) button->OnClick().Invoke();
  if (OnEvent) OnEvent();
}
