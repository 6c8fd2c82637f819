#pragma once
// The collection book's two pages: the clothes sets of the avatar and the
// furniture sets of the shop interior. Both list the sets (incomplete
// first), the items of the selected set with how each is gained, clear an
// item's new mark when it is touched, refresh the rows after a purchase,
// and apply a complete set in one request: the clothes page as four avatar
// slots, then the town avatar re-dressed; the furniture page as every item
// of the set, then each placed in its furniture place. The avatar re-dress
// and the placement are hooks: the town's avatar and the shop interior's
// furniture areas belong to the town.
#include "platform/core/hook_slot.h"
#include <cstdint>
#include <functional>
#include <vector>

#include "collections/book/collection_book_rows.h"
#include "framework/app/core/opal_component.h"
#include "framework/app/resources/opal_res.h"
#include "game/shell/red_dot.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/scroll_rect.h"
#include "town/world/assistant_model.h"
#include "town/world/player_avatar.h"
#include "town/world/town_player.h"
#include "town/world/town_scroll_view_button.h"

struct CollectionBookHooks {
  // Re-dresses the town avatar from the saved loadout; answers whether it
  // is still loading (asked again each frame while true).
  static inline platform::HookSlot<std::function<void()>> __RedressTownAvatar{"CollectionBookHooks::__RedressTownAvatar"};
  static inline platform::HookSlot<std::function<bool()>> __TownAvatarLoading{"CollectionBookHooks::__TownAvatarLoading"};
  // Places one furniture item in its place; unset where the shop
  // interior's furniture areas are not loaded, and the placement is
  // skipped (the saved loadout holds the set after a successful answer).
  static inline platform::HookSlot<std::function<void(ItemKind kind, std::uint32_t itemUID)>> __PlaceFurniture{"CollectionBookHooks::__PlaceFurniture"};
  static void __Reset() {
    __RedressTownAvatar = nullptr;
    __TownAvatarLoading = nullptr;
    __PlaceFurniture = nullptr;
  }
};

class TownCollectionPage_UICtrl : public OpalComponent {
 public:
  struct CSelectedInfo {
    int m_fullSetIdx = 0;
    int m_itemIdx = 0;
    bool IsSelect(int setIdx, int itemIdx) const { return m_fullSetIdx == setIdx && m_itemIdx == itemIdx; }
  };

  platform::Ref<platform::Button> m_applyThemeActiveBtn;
  platform::Ref<platform::GameObject> m_applyThemeInactiveBtn;
  platform::Ref<platform::GameObject> m_completeImg;
  platform::Ref<platform::ScrollRect> m_fullSetScrollRect;
  platform::Ref<platform::GameObject> m_fullSetRoot;
  platform::Ref<CollectionBookFullSetPiece_UICtrl> m_fullSetPiecePF;
  platform::Ref<platform::ScrollRect> m_itemScrollRect;
  platform::Ref<platform::GameObject> m_itemRoot;
  platform::Ref<CollectionBookItemPiece_UICtrl> m_itemPiecePF;
  platform::Ref<platform::PlayableDirector> m_completePD;

  void SetActiveUI(bool active) { GetGameObject().SetActive(active); }

  void OnClickedFullSet(int index);
  void OnClickedItem(int index);
  void OnPurchasedItem(int index);
  void onClickedApplyTheme();

  const std::vector<platform::Ref<CollectionBookFullSetPiece_UICtrl>>& FullSetPieces() const { return m_fullSetPieces; }
  const std::vector<platform::Ref<CollectionBookItemPiece_UICtrl>>& ItemPieces() const { return m_itemPieces; }
  int SelectedSet() const { return m_fullSetPieceIdx; }
  const CSelectedInfo& Selected() const { return m_selectedInfo; }
  bool IsApplying() const { return m_applying; }

 protected:
  void initialize() override;
  void enable() override;
  void disable() override;

  virtual RedDotPos pagePos() const = 0;
  virtual const std::map<std::uint32_t, PersistentCollectionBookFullSet>* entries() const = 0;
  virtual platform::SpriteAtlas* atlas() const = 0;
  virtual void selectedItem() = 0;
  virtual platform::Routine co_applyTheme(std::vector<std::uint32_t> items) = 0;

  void updateFullSetUI();
  void updateItemUI();
  void updateStateUI();
  void destroyRows();
  void resetScroll(const platform::Ref<platform::ScrollRect>& scroll);
  bool validSet(int i) const { return i >= 0 && i < static_cast<int>(m_fullSetPieces.size()); }
  bool validItem(int i) const { return i >= 0 && i < static_cast<int>(m_itemPieces.size()); }
  const CFullSetInfo* selectedSet() const;
  std::optional<CCollectionBookItemPieceInfo> itemInfo(std::uint32_t itemUID) const;

  std::vector<platform::Ref<CollectionBookFullSetPiece_UICtrl>> m_fullSetPieces;
  std::vector<platform::Ref<CollectionBookItemPiece_UICtrl>> m_itemPieces;
  int m_fullSetPieceIdx = 0;
  CSelectedInfo m_selectedInfo;
  bool m_applying = false;

 private:
  platform::Routine co_complete();
  std::optional<platform::RoutineHandle> m_completeCO;
};

// The abilities panel of the clothes page: the summed bonuses of every
// complete set, opened by the page's button and closed by its own.
class TownCollectionAbilitie_UICtrl final : public OpalComponent {
 public:
  platform::Ref<platform::Button> m_closeBtn;
  platform::Ref<platform::Text> m_descText;
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  FIELDS(m_closeBtn, m_descText, m_openPD, m_closePD)

  void OpenUI() { GetGameObject().SetActive(true); }
  void CloseUI() { GetGameObject().SetActive(false); }
  bool IsActive() const { return GetGameObject().ActiveSelf(); }
  void close();
  bool IsAnimating() const { return m_pdCO.has_value(); }

 protected:
  void initialize() override;
  void enable() override;
  void onDestroy() override { stopAnimation(); }

 private:
  void play(platform::Ref<platform::PlayableDirector> director, bool thenHide);
  platform::Routine co_play(platform::Ref<platform::PlayableDirector> director, bool thenHide);
  void stopAnimation();
  std::optional<platform::RoutineHandle> m_pdCO;
};

class TownCollectionChar_UICtrl final : public TownCollectionPage_UICtrl {
 public:
  platform::Ref<platform::Button> m_abilitieBtn;
  platform::Ref<TownCollectionAbilitie_UICtrl> m_abilitieUI;
  // The small avatar the selected piece is previewed on, its drag-to-turn
  // control and the picture its camera draws into.
  platform::Ref<CharacterViewCtrl> m_modelView;
  platform::Ref<CharViewRotate_UICtrl> m_charViewRotate;
  platform::Ref<platform::RawImage> m_modelPicture;
  FIELDS(m_applyThemeActiveBtn, m_applyThemeInactiveBtn, m_abilitieBtn, m_completeImg, m_abilitieUI, m_modelView,
         m_charViewRotate, m_modelPicture, m_fullSetScrollRect, m_fullSetRoot, m_fullSetPiecePF, m_itemScrollRect,
         m_itemRoot, m_itemPiecePF, m_completePD)

  void onClickedAbilitie();
  // The preview avatar, none until the first preview.
  PlayerAvatar* Avatar() const { return m_avatar.Get(); }
  bool IsPreviewing() const { return m_changeAvatarCO.has_value(); }

 protected:
  void initialize() override;
  void enable() override;
  void disable() override;
  RedDotPos pagePos() const override { return RedDotPos::CollectionBook_Char; }
  const std::map<std::uint32_t, PersistentCollectionBookFullSet>* entries() const override;
  platform::SpriteAtlas* atlas() const override;
  void selectedItem() override;
  platform::Routine co_applyTheme(std::vector<std::uint32_t> items) override;

 private:
  platform::Routine co_changeAvatar(std::uint32_t itemUID);

  std::shared_ptr<COpalPrefabT<TownPlayer>> m_avatarPrefab;
  platform::Ref<PlayerAvatar> m_avatar;
  std::optional<platform::RoutineHandle> m_changeAvatarCO;
};

class TownCollectionFurniture_UICtrl final : public TownCollectionPage_UICtrl {
 public:
  platform::Ref<platform::Image> m_iconImg;
  FIELDS(m_applyThemeActiveBtn, m_applyThemeInactiveBtn, m_completeImg, m_fullSetScrollRect, m_fullSetRoot,
         m_fullSetPiecePF, m_itemScrollRect, m_itemRoot, m_itemPiecePF, m_completePD, m_iconImg)

 protected:
  void enable() override;
  RedDotPos pagePos() const override { return RedDotPos::CollectionBook_Furniture; }
  const std::map<std::uint32_t, PersistentCollectionBookFullSet>* entries() const override;
  platform::SpriteAtlas* atlas() const override;
  void selectedItem() override;
  platform::Routine co_applyTheme(std::vector<std::uint32_t> items) override;

 private:
  // While the collection-theme tutorial step plays: the first complete set
  // selected and the set list moved to it.
  platform::Routine co_tutorial();
};

void RegisterCollectionBookPageTypes();
