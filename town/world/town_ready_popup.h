#pragma once
// The town's listener of the stage screens' regular ready popup and stage
// list, and the opener of the stage list over the town.
#include <memory>

#include "match/screens/ready/basic_match_ready_listener.h"
#include "platform/object/ref.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "ui/common/popup_stack.h"

// The menu's listener of the regular ready popup and the stage list: the
// news waits while the popup opens, closing goes through the popup stack
// (the menu comes back when the last popup closes), and the stage loads
// with its empty loading scene and the assistant's opening.
class CBasicMatchReadyListener final : public IBasicMatchReadyListener {
 public:
  explicit CBasicMatchReadyListener(platform::Ref<PomeloPopupUIOpalComponent> ready = {}) : m_ready(std::move(ready)) {}
  bool IsCustomClose() const override { return false; }
  void OnEnable() override;
  void OnOpened() override;
  void OpenInventory() override;
  void OnClickedClose() override {}
  void LoadMatch(const CMatchStageDataPtr& stageData, MatchAssistant assistant) override;
  void OpenMatchReady() override;
  void OpenMatchList() override;

 private:
  platform::Ref<PomeloPopupUIOpalComponent> m_ready;
};

// The stage list over the town, with the town's listener.
void OpenTownMatchList();
