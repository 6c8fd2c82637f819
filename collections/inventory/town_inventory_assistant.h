#pragma once
// The assistant skin panel of the inventory scene: one tab per assistant,
// the focused skin, and one request that makes the focused skin and its
// assistant the current ones; the inventory manager hears of an apply and
// of the close.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "collections/inventory/assistant_info.h"
#include "collections/inventory/assistant_skins.h"
#include "collections/inventory/town_inventory_cells.h"
#include "framework/app/resources/opal_object_pool.h"
#include "ui/lists/scroll_snap_ctrl.h"
#include "framework/app/core/opal_component.h"
#include "platform/object/ref.h"
#include "platform/routine/routine.h"
#include "platform/ui/selectable.h"
#include "town/world/assistant_model.h"
#include "town/world/town_scroll_view_button.h"

class TownInventoryAssistant_UICtrl : public OpalComponent {
 public:
  static constexpr const char* kNoAssistantLog = "[Opal] TownInventoryAssistant_UICtrl - no current assistant";

  platform::Ref<platform::Button> ApplyBtn;
  platform::Ref<platform::Button> CloseBtn;
  platform::Ref<platform::Button> DetailBtn;
  platform::Ref<AssistantInfo_UICtrl> AssistantInfoUI;
  // The focused skin's model is spawned under the view's target parent and
  // turned by the rotate control.
  platform::Ref<CharacterViewCtrl> CharView;
  platform::Ref<CharViewRotate_UICtrl> CharRotate;
  // The shown tab's skins: cells copied from the template through a pool
  // under the list's content, focused by the snap list when there is one.
  platform::Ref<TownInventoryAssistantPiece_UICtrl> PiecePrefab;
  platform::Ref<platform::RectTransform> ListContent;
  platform::Ref<PomeloScrollSnapCtrl> SnapCtrl;
  FIELDS(ApplyBtn, CloseBtn, DetailBtn, AssistantInfoUI, CharView, CharRotate, PiecePrefab, ListContent, SnapCtrl)

  // Loads the assistants' rows, builds the tabs and shows the current
  // assistant's tab on its worn skin.
  void Init();
  bool IsReady() const { return m_ready; }
  bool IsBusy() const { return m_requesting; }
  const CAssistantSkins& Skins() const { return m_skins; }
  // The focused skin's model once it arrived; none while it loads or when
  // it cannot be made.
  platform::GameObject* Model() const { return m_assistantModel.Get(); }
  const std::vector<platform::Ref<TownInventoryAssistantPiece_UICtrl>>& Pieces() const { return m_pieces; }
  // A cell's click asks the snap list to move there; the focus follows
  // when the move ends (at once without a snap list).
  void OnClickedPiece(int index);

  void OnClickedTab(MatchAssistant assistant);
  void OnEndOfMoveEvent(int index);
  void OnClickedApply();
  void OnClickedClose();
  // Shows the details of the focused skin; nothing while they are shown.
  void OnClickedDetail();

 protected:
  void initialize() override;

 private:
  platform::Routine co_setup();
  void requestApply();
  // The details follow the focus while they are shown.
  void refreshDetail();
  // The focus moved: details and model follow it.
  void focusChanged();
  void buildPieces();
  void refreshApplied();
  // One model routine at a time: a newer one stops the one in flight.
  void spawnAssistant();
  platform::Routine co_spawnAssistant(MatchAssistant assistant, MatchAssistantSkin skin, std::uint32_t serial);

  CAssistantSkins m_skins;
  bool m_ready = false;
  bool m_requesting = false;
  platform::Ref<platform::GameObject> m_assistantModel;
  platform::RoutineHandle m_coSpawn;
  std::uint32_t m_spawnSerial = 0;
  COpalObjectPoolT<TownInventoryAssistantPiece_UICtrl> m_piecePool;
  std::vector<platform::Ref<TownInventoryAssistantPiece_UICtrl>> m_pieces;
};
