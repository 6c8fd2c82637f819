#pragma once
// The collection book: a popup of the town with two pages, the clothes
// sets and the furniture sets, chosen by two tabs with red dots. It loads
// both icon atlases before it shows (the pages read them while it is open)
// and releases them after it has closed; it always opens on the furniture
// page.
#include <memory>

#include "collections/book/collection_book_pages.h"
#include "framework/app/resources/opal_resource.h"
#include "platform/anim/playable_director.h"
#include "platform/content/assets.h"
#include "ui/common/popup_stack.h"

class TownCollectionBook_UICtrl : public PomeloPopupUIOpalComponent {
 public:
  enum class TabType : std::int32_t { Char = 0, Furniture = 1 };

  platform::Ref<platform::Button> m_charBtn;
  platform::Ref<platform::Button> m_furnitureBtn;
  platform::Ref<platform::GameObject> m_charActiveImg;
  platform::Ref<platform::GameObject> m_charInactiveImg;
  platform::Ref<platform::GameObject> m_furnitureActiveImg;
  platform::Ref<platform::GameObject> m_furnitureInactiveImg;
  platform::Ref<platform::Button> m_closeBtn;
  platform::Ref<TownCollectionChar_UICtrl> m_charUI;
  platform::Ref<TownCollectionFurniture_UICtrl> m_furnitureUI;
  platform::Ref<platform::GameObject> m_charRedDot;
  platform::Ref<platform::GameObject> m_furnitureRedDot;
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  FIELDS(Unlink, m_charBtn, m_furnitureBtn, m_charActiveImg, m_charInactiveImg, m_furnitureActiveImg,
         m_furnitureInactiveImg, m_closeBtn, m_charUI, m_furnitureUI, m_charRedDot, m_furnitureRedDot, m_openPD,
         m_closePD)

  static constexpr const char* kTemplate = "Assets/Contents/Local/UI/Town/CollectionBook";
  // Copies the book from its template and opens it; the town's HUD comes
  // back when it cannot be made.
  static bool Open();

  using AtlasHandle = std::shared_ptr<COpalAssetT<platform::SpriteAtlas>>;
  static AtlasHandle& ItemAtlas() { return s_itemAtlas; }
  static AtlasHandle& FurnitureAtlas() { return s_furnitureAtlas; }
  // The loaded atlases, or none.
  static platform::SpriteAtlas* ItemAtlasAsset();
  static platform::SpriteAtlas* FurnitureAtlasAsset();

  void ChangeTab(TabType tab);
  TabType Tab() const { return m_tab; }
  void OnRedDot_Char(int count);
  void OnRedDot_Furniture(int count);

  platform::Routine PreOpenImpl() override;
  platform::Routine OpenImpl() override;
  platform::Routine CloseImpl() override;
  void PostCloseImpl() override;

 protected:
  void initialize() override;
  void enable() override;
  void disable() override;
  void onDestroy() override { releaseAtlases(); }

 private:
  void showTab();
  platform::Routine co_play(const platform::Ref<platform::PlayableDirector>& director, bool informationAfter);
  static void releaseAtlases();

  TabType m_tab = TabType::Furniture;
  VoidDelegate<int> m_charDot;
  VoidDelegate<int> m_furnitureDot;
  static inline AtlasHandle s_itemAtlas;
  static inline AtlasHandle s_furnitureAtlas;
};

void RegisterCollectionBookTypes();
