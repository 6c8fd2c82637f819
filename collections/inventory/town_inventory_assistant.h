#pragma once
// The assistant skin panel of the inventory scene: one tab per assistant,
// the focused skin, and one request that makes the focused skin and its
// assistant the current ones; the inventory manager hears of an apply and
// of the close.
#include "platform/core/hook_slot.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "collections/inventory/assistant_info.h"
#include "collections/inventory/assistant_skins.h"
#include "collections/inventory/town_inventory_assistant_tab.h"
#include "collections/inventory/town_inventory_cells.h"
#include "framework/app/resources/opal_object_pool.h"
#include "ui/lists/scroll_snap_ctrl.h"
#include "framework/app/core/opal_component.h"
#include "framework/foundation/delegates.h"
#include "game/shell/user_point_container.h"
#include "platform/anim/playable_director.h"
#include "platform/object/ref.h"
#include "platform/routine/routine.h"
#include "platform/ui/selectable.h"
#include "town/world/assistant_model.h"
#include "town/world/town_scroll_view_button.h"

// The clothes pass the skin panel opens for a skin the player lacks; the
// game installs both (the pass screen stands above this layer). Unset, no
// pass runs and the buttons stay hidden.
struct InventoryClothesPassHooks {
  using Opener = std::function<void(VoidDelegate<> onSetup, VoidDelegate<> onPreUnload, VoidDelegate<> onPostUnload)>;
  static inline platform::HookSlot<std::function<bool()>> __IsOpen{"InventoryClothesPassHooks::__IsOpen"};
  static inline platform::HookSlot<Opener> __Open{"InventoryClothesPassHooks::__Open"};
  static void __Reset() {
    __IsOpen = nullptr;
    __Open = nullptr;
  }
};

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
  platform::Ref<platform::Button> GoldShopBtn;
  platform::Ref<platform::Button> RubyShopBtn;
  platform::Ref<platform::Button> ClothesPassBtn;
  platform::Ref<platform::Button> ClothesPassHasBtn;
  platform::Ref<platform::Text> NameText;
  platform::Ref<platform::Text> GoldText;
  platform::Ref<platform::Text> RubyText;
  // The five assistants in their order, then placeholders.
  std::vector<platform::Ref<TownInventoryAssistantTab_UICtrl>> AssistantTabs;
  platform::Ref<platform::PlayableDirector> OpenPD;
  platform::Ref<platform::PlayableDirector> ClosePD;
  FIELDS(ApplyBtn, CloseBtn, DetailBtn, AssistantInfoUI, CharView, CharRotate, PiecePrefab, ListContent, SnapCtrl,
         GoldShopBtn, RubyShopBtn, ClothesPassBtn, ClothesPassHasBtn, NameText, GoldText, RubyText, AssistantTabs,
         OpenPD, ClosePD)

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
  // Either pass button: the clothes pass over the inventory.
  void OnClickedClothesPass();
  // The focused cell's appearance scene.
  void OnClickedScene(int index);
  bool IsClosing() const { return m_closing; }

 protected:
  void initialize() override;
  void enable() override;
  void disable() override;

 private:
  platform::Routine co_setup();
  platform::Routine co_close();
  void setupTabs();
  void showTab();
  // A skin's new marks go when the focus leaves it, the tab changes or
  // the panel closes.
  void checkRedDot(int index);
  void procButton(std::uint32_t itemUID);
  void refreshOwned();
  TownInventoryAssistantTab_UICtrl* tab(MatchAssistant assistant) const;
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
  std::vector<CPersistenClothesPassData> m_clothesPassTable;
  UserPointContainer::ChangedListener m_goldListener;
  VoidDelegate<std::uint32_t, std::uint32_t> m_rubyListener;
  bool m_subscribed = false;
  bool m_bound = false;
  bool m_closing = false;
  bool m_ready = false;
  bool m_requesting = false;
  platform::Ref<platform::GameObject> m_assistantModel;
  platform::RoutineHandle m_coSpawn;
  std::uint32_t m_spawnSerial = 0;
  COpalObjectPoolT<TownInventoryAssistantPiece_UICtrl> m_piecePool;
  std::vector<platform::Ref<TownInventoryAssistantPiece_UICtrl>> m_pieces;
};
