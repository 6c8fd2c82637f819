#pragma once
// The collection book's two kinds of list row: a set row (name, owned
// count, bonus lines, complete mark and red dot) and an item row of the
// selected set (name, icon, how the item is gained, and for a missing item
// sold for gold or rubies the purchase button, which runs the whole
// purchase: question, balance check, request, failure box or reward
// popup). Rows report touches to their page by row index.
#include <cstdint>
#include <optional>

#include "collections/book/collection_book_rules.h"
#include "framework/app/spawn/opal_auto_component.h"
#include "framework/foundation/delegates.h"
#include "platform/anim/playable_director.h"
#include "platform/object/reflection.h"
#include "platform/routine/routine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

class CollectionBookFullSetPiece_UICtrl : public OpalAutoComponent {
 public:
  platform::Ref<platform::Button> m_selectBtn;
  platform::Ref<platform::GameObject> m_normalImg;
  platform::Ref<platform::GameObject> m_selectImg;
  platform::Ref<platform::GameObject> m_completeImg;
  platform::Ref<platform::Text> m_nameText;
  platform::Ref<platform::Text> m_countText;
  platform::Ref<platform::Text> m_abilitieText;
  platform::Ref<platform::GameObject> m_redDot;
  platform::Ref<platform::PlayableDirector> m_completePD;
  FIELDS(m_selectBtn, m_normalImg, m_selectImg, m_completeImg, m_nameText, m_countText, m_abilitieText, m_redDot,
         m_completePD)

  VoidDelegate<int> OnClick;

  void SetUI(int index, CCollectionBookFullSetPieceInfo info);
  void UpdateUI(CCollectionBookFullSetPieceInfo info);
  void SetSelect(bool select);
  void DecRedDotCount();

  int GetIndex() const { return m_index; }
  bool IsComplete() const { return m_pieceInfo && m_pieceInfo->IsComplete(); }
  std::uint32_t GetPullSetID() const { return m_pieceInfo ? m_pieceInfo->m_uid : 0; }
  bool IsRedDot() const { return m_pieceInfo && m_pieceInfo->m_redDotCount > 0; }
  const std::optional<CCollectionBookFullSetPieceInfo>& Info() const { return m_pieceInfo; }

 protected:
  void initialize() override;
  void disable() override { stopComplete(); }

 private:
  void show();
  void stopComplete();
  platform::Routine co_complete();

  int m_index = 0;
  std::optional<CCollectionBookFullSetPieceInfo> m_pieceInfo;
  std::optional<platform::RoutineHandle> m_completeCO;
};

class CollectionBookItemPiece_UICtrl : public OpalAutoComponent {
 public:
  platform::Ref<platform::Button> m_selectBtn;
  platform::Ref<platform::Text> m_nameText;
  platform::Ref<platform::Image> m_iconImg;
  platform::Ref<platform::GameObject> m_inactiveFrameImg;
  platform::Ref<platform::GameObject> m_redDot;
  platform::Ref<platform::GameObject> m_gainPanel;
  platform::Ref<platform::Text> m_gainText;
  platform::Ref<platform::Button> m_gainPurchaseBtn;
  platform::Ref<platform::Text> m_gainPurchaseText;
  FIELDS(m_selectBtn, m_nameText, m_iconImg, m_inactiveFrameImg, m_redDot, m_gainPanel, m_gainText, m_gainPurchaseBtn,
         m_gainPurchaseText)

  VoidDelegate<int> OnClick;
  // Raised with the row index after a purchase has succeeded.
  VoidDelegate<int> OnPurchased;

  void SetUI(int index, CCollectionBookItemPieceInfo info);
  void UpdateUI(CCollectionBookItemPieceInfo info);
  void SetSelect(bool) {}
  void DisableRedDot();

  // One purchase per row at a time: a touch while one runs is ignored.
  void onClickedPurchaseGold() { startPurchase(); }
  void onClickedPurchaseRuby() { startPurchase(); }
  bool IsPurchasing() const { return m_purchasing; }

  std::uint32_t GetItemUID() const { return m_pieceInfo ? m_pieceInfo->m_itemUID : 0; }
  bool IsRedDot() const { return m_pieceInfo && m_pieceInfo->m_isRedDot; }
  platform::Sprite* GetSprite() const { return m_pieceInfo ? m_pieceInfo->m_sprite : nullptr; }
  const std::optional<CCollectionBookItemPieceInfo>& Info() const { return m_pieceInfo; }

 protected:
  void initialize() override;

 private:
  void show();
  void startPurchase();
  platform::Routine co_purchase();

  int m_index = 0;
  std::optional<CCollectionBookItemPieceInfo> m_pieceInfo;
  bool m_purchasing = false;
};

void RegisterCollectionBookRowTypes();
