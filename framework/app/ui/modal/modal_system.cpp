/*
 * Builds two canvases that outlive scene changes, one for system messages and the busy panel, one
 * for modal panels and other contents, and puts panels and message boxes on them. setup starts the
 * load of ModalConfig, whose completion starts co_setup; that builds the layers and reports the
 * step done, while configuration loads a second prefab and reports on its completion. A ModalPanel
 * hands itself to showModal, which moves it under a fresh full-screen wrapper, and from then on it
 * shows, hides and destroys that wrapper. Until the contents canvas exists, showModal refuses.
 */
#include "framework/app/ui/modal/modal_system.h"

#include "framework/app/resources/opal_res.h"
#include "framework/app/spawn/opal_auto_core.h"
#include "framework/app/ui/opal_screen_system.h"
#include "framework/app/ui/rect_transform_extensions.h"
#include "framework/app/ui/safe_area.h"
#include "platform/object/world.h"
#include "platform/routine/scheduler.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/graphic.h"

namespace {

platform::World& World() { return *platform::World::Current(); }

// An invisible image over the whole object: it takes every touch below.
void MakeBlocker(platform::GameObject& object) {
  World().AddComponent<platform::CanvasRenderer>(object);
  World().AddComponent<platform::Image>(object).SetColor({0.0f, 0.0f, 0.0f, 0.0f});
  World().AddComponent<SafeAreaElement>(object).StrechScreenSize = true;
}

platform::GameObject* MakeLayerCanvas(const char* name, std::int32_t order) {
  OpalScreenSystemCore* screen = OpalStaticFWComponent<OpalScreenSystemCore>::FW();
  if (screen == nullptr) return nullptr;
  platform::Canvas* canvas = screen->MakeFullScreenCanvas(name);
  platform::GameObject& object = canvas->GetGameObject();
  World().AddComponent<platform::GraphicRaycaster>(object);
  // Keeps the canvas through scene changes, so it stays until cleanup destroys it.
  World().DontDestroyOnLoad(object);
  canvas->SetSortingOrder(order);
  return &object;
}

}  // namespace

platform::GameObject& ModalSystem::makeFullScreenPanel(const std::string& name, platform::GameObject& parent) {
  platform::GameObject& panel = World().CreateObject(name, &parent);
  RectTransformExtensions::FullStretch(World().AddComponent<platform::RectTransform>(panel));
  return panel;
}

// --- framework steps -----------------------------------------------------------

bool ModalSystem::setup() {
  m_modalConfig = OpalRes::GetPrefabT<ModalConfig>(m_opalConfigRef, true);
  const platform::Ref<ModalSystem> self(this);
  m_modalConfig->SetCompleted(VoidDelegate<>([self] {
    if (ModalSystem* sys = self.Get()) platform::StartRoutine(*sys, sys->co_setup());
  }));
  // The step is still open here: co_setup ends it with notifyDoneInSetup.
  return false;
}

void ModalSystem::buildSystemCanvas(const ModalConfig* cfg) {
  platform::GameObject* canvas = MakeLayerCanvas("ModalRoot_System", m_systemOrder);
  if (canvas == nullptr) return;
  m_sysRootObj = canvas;
  platform::GameObject& sysMsgRoot = makeFullScreenPanel("SysMsgRoot", *canvas);
  m_systemMsgRoot = &sysMsgRoot;
  platform::GameObject& ing = makeFullScreenPanel("INGPanel", sysMsgRoot);
  MakeBlocker(ing);
  const platform::GameObject* indicatorTemplate = cfg != nullptr ? cfg->ING.Get() : nullptr;
  if (indicatorTemplate != nullptr) {
    // Without a template, or when the spawn gives none, the panel is still built and blocks
    // touches, only with no indicator on it.
    if (platform::GameObject* indicator = OpalAuto::Spawn(indicatorTemplate)) World().SetParent(*indicator, &ing, false);
  }
  World().SetActive(ing, false);
  m_INGPanel = &ing;
}

void ModalSystem::buildContentsCanvas() {
  platform::GameObject* canvas = MakeLayerCanvas("ModalRoot_Contents", m_contentsOrder);
  if (canvas == nullptr) return;
  m_contentsRootObj = canvas;
  m_panelRoot = &makeFullScreenPanel("PanelRoot", *canvas);
  m_offScreenRoot = &makeFullScreenPanel("OffScreenRoot", *canvas);
  m_msgRoot = &makeFullScreenPanel("MsgRoot", *canvas);
  m_issueRoot = &makeFullScreenPanel("IssueRoot", *canvas);
}

// A configuration that did not load still gives the layers (message boxes
// then refuse for want of a template), so the set-up pass goes on.
platform::Routine ModalSystem::co_setup() {
  const ModalConfig* cfg = OpalCfg();
  if (cfg == nullptr) _ERR(".co_setup(): Reject, Not Found ModalConfig[" + m_opalConfigRef.RuntimeKey() + "]");
  buildSystemCanvas(cfg);
  buildContentsCanvas();
  // The layers are in place by now; the step is held open until the resource manager reports done.
  co_yield platform::WaitUntil{[] { return OpalRes::RMgr().IsDone(); }};
  notifyDoneInSetup();
}

bool ModalSystem::configuration() {
  m_gameConfig = OpalRes::GetPrefabT<GameModalConfig>(m_gameConfigRef, true);
  const platform::Ref<ModalSystem> self(this);
  m_gameConfig->SetCompleted(VoidDelegate<>([self] {
    if (ModalSystem* sys = self.Get()) sys->notifyDoneInConfiguration();
  }));
  return false;
}

void ModalSystem::cleanup() {
  for (platform::Ref<platform::GameObject>* root : {&m_sysRootObj, &m_contentsRootObj}) {
    // The roots go before the configurations are disposed, because the busy indicator under the
    // system root is a copy of a template from ModalConfig. Destroying a root takes the panels
    // under it along.
    if (platform::GameObject* o = root->Get()) World().DestroyImmediate(*o);
    *root = nullptr;
  }
  if (m_modalConfig) m_modalConfig->Dispose();
  if (m_gameConfig) m_gameConfig->Dispose();
  m_modalConfig = nullptr;
  m_gameConfig = nullptr;
}

// --- busy indicator and panels -------------------------------------------------

void ModalSystem::showING() {
  // Calls are not counted: two showING calls followed by one hideING leave the panel hidden.
  if (platform::GameObject* ing = m_INGPanel.Get()) World().SetActive(*ing, true);
}

void ModalSystem::hideING() {
  if (platform::GameObject* ing = m_INGPanel.Get()) World().SetActive(*ing, false);
}

bool ModalSystem::IsINGShown() const {
  const platform::GameObject* ing = m_INGPanel.Get();
  return ing != nullptr && ing->ActiveSelf();
}

bool ModalSystem::showModal(platform::GameObject* modalPanel, platform::Ref<platform::GameObject>* newRootObject) {
  *newRootObject = nullptr;
  platform::GameObject* layer = m_panelRoot.Get();
  // The caller's reference was cleared first, so a refusal leaves it empty, and Show, Hide and
  // onDestroy of ModalPanel then do nothing.
  if (modalPanel == nullptr || layer == nullptr) return false;
  platform::GameObject& root = makeFullScreenPanel("PanelObj", *layer);
  MakeBlocker(root);
  World().SetParent(*modalPanel, &root, false);
  *newRootObject = &root;
  return true;
}

void ModalPanel::initialize() {
  ModalSystem* modal = OpalStaticFWComponent<ModalSystem>::FW();
  if (modal == nullptr) return;
  // showModal fills m_root before StartHide is looked at, and the && keeps a refused panel from
  // reaching *m_root.
  if (modal->showModal(&GetGameObject(), &m_root) && StartHide) World().SetActive(*m_root, false);
}

void ModalPanel::onDestroy() {
  // The wrapper carries the blocker; if it outlived its panel, an invisible image would go on
  // taking touches.
  if (platform::GameObject* root = m_root.Get()) World().Destroy(*root);
}

void ModalPanel::Show() {
  platform::GameObject* root = m_root.Get();
  if (root == nullptr) return;
  World().SetActive(*root, true);
  const platform::GameObject* parent = root->Parent();
  // Moves the wrapper to the end among its siblings: with three children under the parent the
  // index passed is 3, one past the last, 2.
  World().SetSiblingIndex(*root, parent != nullptr ? parent->ChildCount() : 0);
}

void ModalPanel::Hide() {
  if (platform::GameObject* root = m_root.Get()) World().SetActive(*root, false);
}

void ModalPanel::Close() { World().Destroy(GetGameObject()); }

// --- system message boxes ------------------------------------------------------

namespace {

void QuitApplication() {
  if (platform::Runtime* runtime = platform::Runtime::Current()) runtime->Quit();
}

MsgBox::Builder SystemBuilder() {
  MsgBox::Builder builder;
  if (const ModalSystem* modal = OpalStaticFWComponent<ModalSystem>::FW()) builder.SetRootParent(modal->SystemMsgRoot());
  return builder;
}

VoidDelegate<> ThenQuit(VoidDelegate<> onClicked) {
  // Captured by copy, since the click comes after this call has returned. The caller's callback
  // runs before the quit, and an empty one is skipped, so the click still ends the application.
  return [onClicked] {
    if (onClicked) onClicked();
    QuitApplication();
  };
}

}  // namespace

void ModalSystem::SystemErrorMsg(const std::string& msg, VoidDelegate<> onClicked) {
  SystemBuilder().SetMessage(msg).SetActions({ThenQuit(std::move(onClicked))}).Build();
}

void ModalSystem::SystemErrorMsg(const std::string& msg, const std::string& arg, VoidDelegate<> onClicked) {
  SystemBuilder().SetMessage(msg, LocArgs{arg}).SetActions({ThenQuit(std::move(onClicked))}).Build();
}

void ModalSystem::RetryPostMsgBox(const std::string& msg, VoidDelegate<> onClicked) {
  // The callback is passed on without ThenQuit, so the click by itself does not quit the
  // application.
  SystemBuilder().SetMessage(msg).SetActions({std::move(onClicked)}).Build();
}
