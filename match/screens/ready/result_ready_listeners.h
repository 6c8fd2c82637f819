#pragma once
// What a ready popup or a stage list opened over a finished stage reports
// to the stage: one listener class for the four result views (regular and
// weekly, success and fail), which differ only in how the next stage loads
// and whether the stage list may open. A listener is owned by the popup it
// serves and knows nothing beyond that popup and the view kind.
#include <functional>
#include <memory>

#include "match/screens/ready/basic_match_ready_listener.h"
#include "platform/object/ref.h"
#include "ui/common/popup_stack.h"

class CResultViewReadyListener final : public IBasicMatchReadyListener {
 public:
  using From = BasicMatchReadyOpener::From;

  CResultViewReadyListener(From from, PomeloPopupUIOpalComponent& ready) : m_from(from), m_ready(&ready) {}

  bool IsCustomClose() const override { return true; }
  void OnEnable() override {}
  void OnOpened() override;
  void OpenInventory() override;
  void OnClickedClose() override;
  void LoadMatch(const CMatchStageDataPtr& stageData, MatchAssistant assistant) override;
  void OpenMatchReady() override;
  void OpenMatchList() override;

  From Kind() const { return m_from; }

 private:
  bool regular() const { return m_from == From::BasicSuccess || m_from == From::BasicFail; }

  From m_from;
  platform::Ref<PomeloPopupUIOpalComponent> m_ready;
};

// Spawns the regular ready popup (or the stage list) over the running
// scene, hands it the listener `make` gives for it and opens it (as the
// stack's new root, destroying what was on it, when asked); a keeper of the
// popup stack is made first when the scene has none.
namespace result_ready {
using ListenerFor = std::function<std::shared_ptr<IBasicMatchReadyListener>(PomeloPopupUIOpalComponent& popup)>;
void OpenReadyPopup(ListenerFor make, bool asRoot, std::function<void()> onOpened = {});
void OpenMatchList(ListenerFor make);
ListenerFor ResultListener(BasicMatchReadyOpener::From from);
// The keeper of the running scene's popup stack, made when missing.
void EnsurePopupKeeper();
// The inventory visit of a ready popup: the popup closes but is kept, the
// inventory opens, and once it has gone the same popup opens again.
// `onBack` runs as the inventory goes, before the popup comes back.
void VisitInventory(platform::Ref<PomeloPopupUIOpalComponent> ready, std::function<void()> onBack = {});
}  // namespace result_ready
