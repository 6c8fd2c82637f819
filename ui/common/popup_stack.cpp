#include "ui/common/popup_stack.h"

#include "framework/foundation/opal_log.h"
#include "platform/object/world.h"
#include "platform/routine/scheduler.h"

using platform::Routine;

// --- nodes -------------------------------------------------------------------

PomeloPopupUIManager::CEventNode::CEventNode(PomeloPopupUIOpalComponent& evn, bool isUnlink)
    : m_isUnlink(isUnlink), m_event(&evn) {}

PomeloPopupUIOpalComponent* PomeloPopupUIManager::CEventNode::Popup() const {
  PomeloPopupUIOpalComponent* popup = m_event.Get();
  return popup != nullptr && !popup->IsDestroyed() ? popup : nullptr;
}

IPomeloPopupListener* PomeloPopupUIManager::CEventNode::Event() const { return Popup(); }

// --- requests ----------------------------------------------------------------

bool PomeloPopupUIManager::IsTransiting() const { return m_busy && (m_coPopup.IsNull() || !m_coPopup.IsDone()); }

PomeloPopupUIOpalComponent* PomeloPopupUIManager::Top() const {
  return m_nodes.empty() ? nullptr : m_nodes.back().Popup();
}

bool PomeloPopupUIManager::begin(const char* request) {
  if (!IsTransiting()) return true;
  if (std::string_view(request) == "Closer" && m_step == Step::PreOpen) {
    m_closeWhenDone = true;
    _LOG(std::string(".") + request + "(): Delayed, the opening popup closes once it is open.");
    return false;
  }
  _WARN(std::string(".") + request + "(): Reject, a transition is running!");
  return false;
}

void PomeloPopupUIManager::run(Routine transition) {
  m_busy = true;
  m_coPopup = {};
  m_step = Step::Other;
  const platform::RoutineHandle handle = platform::StartRoutine(*this, std::move(transition));
  // A transition that ended inside its first step may already have let a
  // listener start the next one; that one's handle must not be overwritten.
  if (!handle.IsDone()) m_coPopup = handle;
}

void PomeloPopupUIManager::finish() {
  m_busy = false;
  m_coPopup = {};
  m_step = Step::Idle;
}

void PomeloPopupUIManager::Opener(PomeloPopupUIOpalComponent& evn, bool isUnlink) {
  if (!begin("Opener")) return;
  run(co_open(CEventNode(evn, isUnlink)));
}

void PomeloPopupUIManager::Closer() {
  if (!begin("Closer")) return;
  if (m_nodes.empty()) return;
  run(co_close());
}

void PomeloPopupUIManager::RootOpener(PomeloPopupUIOpalComponent& evn, bool isUnlink) {
  if (!begin("RootOpener")) return;
  run(co_rootOpen(CEventNode(evn, isUnlink)));
}

void PomeloPopupUIManager::RootOpenerDestroyAll(PomeloPopupUIOpalComponent& evn, bool isUnlink) {
  if (!begin("RootOpenerDestroyAll")) return;
  run(co_rootOpenDestroyAll(CEventNode(evn, isUnlink)));
}

void PomeloPopupUIManager::AddOnLastClosed(const VoidDelegate<>& listener) { OnLastClosedEvent += listener; }
void PomeloPopupUIManager::RemoveOnLastClosed(const VoidDelegate<>& listener) { OnLastClosedEvent -= listener; }

void PomeloPopupUIManager::onDestroy() {
  // The popups die with the same scene; none is called now.
  m_nodes.clear();
  finish();
  OnLastClosedEvent = nullptr;
}

// --- transitions -------------------------------------------------------------

Routine PomeloPopupUIManager::co_openTail() {
  co_yield platform::WaitForEndOfFrame{};
  if (m_nodes.empty()) {
    finish();
    co_return;
  }
  const CEventNode node = m_nodes.back();
  if (IPomeloPopupListener* evn = node.Event()) {
    m_step = Step::PreOpen;
    co_yield evn->PreOpenImpl();
    m_step = Step::Other;
  }
  if (IPomeloPopupListener* evn = node.Event(); evn != nullptr && !evn->IsWakeup()) {
    co_yield platform::WaitNextFrame{};
    if (IPomeloPopupListener* again = node.Event()) again->SetWakeup();
  }
  if (IPomeloPopupListener* evn = node.Event()) co_yield platform::StartRoutine(*this, evn->OpenImpl());
  finish();
  if (IPomeloPopupListener* evn = node.Event()) evn->PostOpenImpl();
  if (m_closeWhenDone) {
    m_closeWhenDone = false;
    Closer();
  }
}

// Closes the top popup: its closing is played and it is hidden. With
// `unlinkOnly` it stays on the stack unless its node is unlinked; otherwise
// it always leaves the stack and is destroyed.
Routine PomeloPopupUIManager::co_closeTop(bool unlinkOnly) {
  const CEventNode node = m_nodes.back();
  const bool leaves = !unlinkOnly || node.IsUnlink();
  if (leaves) m_nodes.pop_back();
  if (IPomeloPopupListener* evn = node.Event()) co_yield platform::StartRoutine(*this, evn->CloseImpl());
  if (IPomeloPopupListener* evn = node.Event()) {
    evn->PostCloseImpl();
    if (leaves) evn->DestroyImpl();
  }
}

Routine PomeloPopupUIManager::co_open(CEventNode node) {
  if (!m_nodes.empty()) co_yield co_closeTop(true);
  m_nodes.push_back(node);
  co_yield co_openTail();
}

Routine PomeloPopupUIManager::co_close() {
  // Asked before the close: a popup that destroys itself on leaving can no
  // longer answer afterwards.
  IPomeloPopupListener* closing = m_nodes.back().Event();
  const bool raise = closing == nullptr || closing->IsLastClosed();
  co_yield co_closeTop(false);
  if (m_nodes.empty()) {
    finish();
    if (raise && OnLastClosedEvent) OnLastClosedEvent();
    co_return;
  }
  co_yield co_openTail();
}

Routine PomeloPopupUIManager::co_rootOpen(CEventNode node) {
  if (!m_nodes.empty()) co_yield co_closeTop(false);
  // The covered popups were closed and hidden when they were covered; they
  // are told they left the stack, so a spawned one does not stay behind
  // and nothing waits on it.
  std::vector<CEventNode> covered;
  covered.swap(m_nodes);
  for (auto it = covered.rbegin(); it != covered.rend(); ++it) {
    if (IPomeloPopupListener* evn = it->Event()) evn->DestroyImpl();
  }
  m_nodes.push_back(node);
  co_yield co_openTail();
}

Routine PomeloPopupUIManager::co_rootOpenDestroyAll(CEventNode node) {
  if (!m_nodes.empty()) co_yield co_closeTop(false);
  while (!m_nodes.empty()) {
    const CEventNode next = m_nodes.back();
    m_nodes.pop_back();
    if (IPomeloPopupListener* evn = next.Event()) evn->DestroyDirect();
    co_yield platform::WaitNextFrame{};
  }
  m_nodes.push_back(node);
  co_yield co_openTail();
}

// --- popup base --------------------------------------------------------------

Routine PomeloPopupUIOpalComponent::OpenImpl() { co_return; }
Routine PomeloPopupUIOpalComponent::CloseImpl() { co_return; }

Routine PomeloPopupUIOpalComponent::PreOpenImpl() {
  GetGameObject().SetActive(true);
  co_return;
}

void PomeloPopupUIOpalComponent::PostCloseImpl() { GetGameObject().SetActive(false); }

// Thrown away with the stack: destroyed at once, also when the popup is
// placed in the scene's layout.
void PomeloPopupUIOpalComponent::DestroyDirect() { platform::World::Current()->Destroy(GetGameObject()); }

void PomeloPopupUIOpalComponent::OpenUI() {
  if (PomeloPopupUIManager* mgr = PomeloPopupUIManager::Inst()) mgr->Opener(*this, Unlink);
}
void PomeloPopupUIOpalComponent::CloseUI() {
  if (PomeloPopupUIManager* mgr = PomeloPopupUIManager::Inst()) mgr->Closer();
}
void PomeloPopupUIOpalComponent::RootOpenUI() {
  if (PomeloPopupUIManager* mgr = PomeloPopupUIManager::Inst()) mgr->RootOpener(*this, Unlink);
}
void PomeloPopupUIOpalComponent::RootOpenUIDestroyAll() {
  if (PomeloPopupUIManager* mgr = PomeloPopupUIManager::Inst()) mgr->RootOpenerDestroyAll(*this, Unlink);
}
