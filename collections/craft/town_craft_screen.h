#pragma once
// The town's craft workshop popup: every recipe in one selectable list in
// the workshop's order, the selected slot's detail, the lock message and the
// probability panel. It builds its rows anew each time it is shown, keeps
// the one selected slot, and turns the detail's buttons into the craft
// manager's requests, refreshing the row and the detail after each success.
#include <cstdint>
#include <memory>
#include <vector>

#include "collections/craft/craft_overlays.h"
#include "collections/craft/craft_recipe_list.h"
#include "collections/craft/craft_slot_views.h"
#include "collections/craft/town_craft_manager.h"
#include "platform/anim/playable_director.h"
#include "ui/common/multi_reward.h"
#include "ui/common/popup_stack.h"

class TownCraft_UICtrl final : public PomeloPopupUIOpalComponent {
 public:
  static constexpr const char* kTemplate = "Assets/Contents/Remote/UI/Craft/PF_CraftPopup";

  platform::Ref<platform::Button> m_closeBtn;
  platform::Ref<CraftScrollControl> m_scrollCtrl;
  platform::Ref<CraftSlotDetail_UICtrl> m_slotDetailUI;
  platform::Ref<TownCraftLockMsg_UICtrl> m_LockMsgUI;
  platform::Ref<TownCraftProbabilityInfo_UICtrl> m_probabilityInfoUI;
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  FIELDS(Unlink, m_closeBtn, m_scrollCtrl, m_slotDetailUI, m_LockMsgUI, m_probabilityInfoUI, m_openPD,
         m_closePD)

  // Spawns the popup into the active scene and opens it on the popup stack;
  // false when there is no stack to open it on.
  static bool Open();

  static const platform::SpriteAtlas* PointAtlas();
  static const platform::SpriteAtlas* ItemAtlas();

  int SelectedPieceIdx() const { return m_selectedPieceIdx; }
  int SelectedSlotIdx() const { return m_selectedSlotIdx; }
  // The rows as the list holds them.
  const std::vector<CCraftPieceInfo>* Rows() const;
  bool IsBuilt() const { return m_built; }

  void onStartCraft(std::uint32_t slotUID);
  void onRewardCraft(std::uint32_t slotUID);
  void onImmediateCraft(std::uint32_t slotUID);
  void onProbabilityDesc(std::uint32_t slotUID);
  void onSelectedLockPiece(int pieceIdx, CraftScrollPieceCtrl* piece);
  void onSelectedSlot(int pieceIdx, int slotIdx);
  void onReleasePiece();

  platform::Routine PreOpenImpl() override;
  platform::Routine OpenImpl() override;
  platform::Routine CloseImpl() override;
  void PostCloseImpl() override;

 protected:
  void initialize() override;
  void enable() override;
  void onDestroy() override { releaseAtlases(); }

 private:
  platform::Routine co_refresh();
  void onCreatedPiece(CraftScrollPieceCtrl* piece);
  bool validSelection() const;
  void resetSelectedRow();
  void showSelectedSlot();
  static void releaseAtlases();

  int m_selectedPieceIdx = -1;
  int m_selectedSlotIdx = -1;
  bool m_built = false;

  static inline std::shared_ptr<CRewardAtlasLease> s_pointAtlas;
  static inline std::shared_ptr<CRewardAtlasLease> s_itemAtlas;
};

void RegisterCraftScreenTypes();
