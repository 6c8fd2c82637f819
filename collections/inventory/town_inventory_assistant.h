#pragma once
// The assistant skin panel of the inventory scene: one tab per assistant,
// the focused skin, and one request that makes the focused skin and its
// assistant the current ones; the inventory manager hears of an apply and
// of the close.
#include <cstdint>
#include <memory>
#include <optional>

#include "collections/inventory/assistant_skins.h"
#include "framework/app/core/opal_component.h"
#include "platform/object/ref.h"
#include "platform/routine/routine.h"
#include "platform/ui/selectable.h"

class TownInventoryAssistant_UICtrl : public OpalComponent {
 public:
  static constexpr const char* kNoAssistantLog = "[Opal] TownInventoryAssistant_UICtrl - no current assistant";

  platform::Ref<platform::Button> ApplyBtn;
  platform::Ref<platform::Button> CloseBtn;
  FIELDS(ApplyBtn, CloseBtn)

  // Loads the assistants' rows, builds the tabs and shows the current
  // assistant's tab on its worn skin.
  void Init();
  bool IsReady() const { return m_ready; }
  bool IsBusy() const { return m_requesting; }
  const CAssistantSkins& Skins() const { return m_skins; }

  void OnClickedTab(MatchAssistant assistant);
  void OnEndOfMoveEvent(int index);
  void OnClickedApply();
  void OnClickedClose();

 protected:
  void initialize() override;

 private:
  platform::Routine co_setup();
  void requestApply();

  CAssistantSkins m_skins;
  bool m_ready = false;
  bool m_requesting = false;
};
