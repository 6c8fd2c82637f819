#pragma once
// The stack of full-screen popups. One keeper per scene shows one popup at a
// time: opening a popup hides the one under it, closing the top one shows
// the one under it again. Every change runs as one transition routine on the
// keeper; a request made while one runs is dropped, because the popups'
// opening and closing animations cannot be interleaved.
#include <string>
#include <vector>

#include "framework/app/core/opal_component.h"
#include "framework/app/core/opal_singleton.h"
#include "framework/foundation/delegates.h"
#include "platform/object/reflection.h"
#include "platform/routine/routine.h"

// What the keeper asks of a popup, in the order of a transition.
class IPomeloPopupListener {
 public:
  virtual ~IPomeloPopupListener() = default;
  virtual platform::Routine OpenImpl() = 0;
  virtual platform::Routine CloseImpl() = 0;
  virtual void DestroyImpl() = 0;
  virtual void DestroyDirect() = 0;
  virtual platform::Routine PreOpenImpl() = 0;
  virtual void PostOpenImpl() = 0;
  virtual void PostCloseImpl() = 0;
  virtual bool IsLastClosed() = 0;
  virtual bool IsWakeup() = 0;
  virtual void SetWakeup() = 0;
};

class PomeloPopupUIOpalComponent;

class PomeloPopupUIManager : public OpalSingleton<PomeloPopupUIManager> {
 public:
  // One stack entry. The popup is held by handle: a popup destroyed by some
  // other path while on the stack is skipped, never called.
  class CEventNode {
   public:
    CEventNode(PomeloPopupUIOpalComponent& evn, bool isUnlink);
    bool IsUnlink() const { return m_isUnlink; }
    // The popup, or none once its object is gone.
    IPomeloPopupListener* Event() const;
    PomeloPopupUIOpalComponent* Popup() const;

   private:
    bool m_isUnlink = false;
    platform::Ref<PomeloPopupUIOpalComponent> m_event;
  };

  void Opener(PomeloPopupUIOpalComponent& evn, bool isUnlink);
  void Closer();
  void RootOpener(PomeloPopupUIOpalComponent& evn, bool isUnlink);
  void RootOpenerDestroyAll(PomeloPopupUIOpalComponent& evn, bool isUnlink);

  void AddOnLastClosed(const VoidDelegate<>& listener);
  void RemoveOnLastClosed(const VoidDelegate<>& listener);

  bool IsTransiting() const;
  std::size_t Count() const { return m_nodes.size(); }
  // The popup on top, or none.
  PomeloPopupUIOpalComponent* Top() const;

 protected:
  void onDestroy() override;

 private:
  enum class Step { Idle, PreOpen, Other };

  bool begin(const char* request);
  void run(platform::Routine transition);
  platform::Routine co_open(CEventNode node);
  platform::Routine co_close();
  platform::Routine co_rootOpen(CEventNode node);
  platform::Routine co_rootOpenDestroyAll(CEventNode node);
  platform::Routine co_closeTop(bool unlinkOnly);
  platform::Routine co_openTail();
  void finish();

  VoidDelegate<> OnLastClosedEvent;
  std::vector<CEventNode> m_nodes;
  platform::RoutineHandle m_coPopup;
  bool m_busy = false;
  Step m_step = Step::Idle;
  // A popup that closed itself while it was being prepared: it closes as
  // soon as its opening ends instead of staying open with waiters hanging.
  bool m_closeWhenDone = false;
};

// Base of every stacked popup. The defaults only show and hide the popup's
// object; popups override the steps to animate and to prepare content.
class PomeloPopupUIOpalComponent : public OpalComponent, public IPomeloPopupListener {
 public:
  bool Unlink = false;
  FIELDS(Unlink)

  platform::Routine OpenImpl() override;
  platform::Routine CloseImpl() override;
  void DestroyImpl() override {}
  void DestroyDirect() override;
  platform::Routine PreOpenImpl() override;
  void PostOpenImpl() override {}
  void PostCloseImpl() override;
  bool IsLastClosed() override { return true; }
  bool IsWakeup() override { return m_wakeup; }
  void SetWakeup() override { m_wakeup = true; }

  void OpenUI();
  void CloseUI();
  void RootOpenUI();
  void RootOpenUIDestroyAll();

 protected:
  bool m_wakeup = false;
};
