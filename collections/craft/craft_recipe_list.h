/*
 * Pairs a scroll list with its row type, both built on the select-stack base classes for
 * CCraftPieceInfo data. The list overrides the base's piece setup and offers a delegate carrying
 * the row, so a listener can reach a row's own delegates. The row overrides the base's data,
 * selection, release and height hooks and keeps its own copy of the recipe beside its look and
 * craft state. Touches leave the row through delegates, and two routine handles track its
 * animation and its crafting separately.
 */
#pragma once
// The craft workshop's recipe list: one row per recipe with its name, slot
// icons, owned count, crafting or finished mark, bookmark toggle and, when
// selected, an expanded back part with the full set's abilities. Item
// recipes open and close with an animation; point recipes keep one height.
// Locked recipes take no selection; a touch on one asks for the lock
// message. The screen owns the selection; rows only report.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "collections/craft/craft_slot_views.h"
#include "framework/foundation/delegates.h"
#include "platform/anim/playable_director.h"
#include "platform/object/reflection.h"
#include "platform/ui/rect_transform.h"
#include "ui/lists/select_stack_scroll_control.h"

class CraftScrollPieceCtrl;

class CraftScrollControl final : public SimpleVerticalSelectStackScrollControl<CCraftPieceInfo> {
 public:
  // This class declares none of these names itself, so they come from the base; renaming one there
  // breaks this list.
  FIELDS(m_scrollView, m_piecePrefab, m_pieceInitCapacity, m_itemSpacing, m_viewportGap, m_scrollSpeedSec)

  VoidDelegate<CraftScrollPieceCtrl*> OnCreatedPiece;

 protected:
  void setupPiece(Piece* piece) override;
};

class CraftScrollPieceCtrl final : public SelectPieceCtrl<CCraftPieceInfo> {
 public:
  // Lock is a third look beside the two selection looks, so m_selected alone cannot tell a locked
  // row from an unselected one.
  enum class ActiveType : std::int32_t { Unselected = 0, Selected = 1, Lock = 2 };

  platform::Ref<platform::Button> m_pieceBtn;
  platform::Ref<platform::GameObject> m_selectedBG;
  platform::Ref<platform::GameObject> m_unselectedBG;
  platform::Ref<platform::GameObject> m_lockBG;
  platform::Ref<platform::Text> m_nameText;
  platform::Ref<platform::Text> m_countText;
  platform::Ref<platform::GameObject> m_craftingImg;
  platform::Ref<platform::GameObject> m_completeImg;
  platform::Ref<platform::GameObject> m_fullSetImg;
  platform::Ref<platform::Button> m_bookmarkBtn;
  platform::Ref<platform::GameObject> m_bookmarkActiveImg;
  platform::Ref<platform::GameObject> m_bookmarkInactiveImg;
  platform::Ref<platform::RectTransform> m_lockMsgSocketRT;
  platform::Ref<platform::Text> m_fullSetText;
  std::vector<platform::Ref<CraftSlot_UICtrl>> m_slotUIs;
  platform::Ref<platform::PlayableDirector> m_selectPD;
  platform::Ref<platform::PlayableDirector> m_unselectPD;
  platform::Ref<platform::RectTransform> m_pieceRT;
  platform::Ref<platform::RectTransform> m_frontRT;
  platform::Ref<platform::RectTransform> m_backRT;
  FIELDS(m_pieceBtn, m_selectedBG, m_unselectedBG, m_lockBG, m_nameText, m_countText, m_craftingImg, m_completeImg,
         m_fullSetImg, m_bookmarkBtn, m_bookmarkActiveImg, m_bookmarkInactiveImg, m_lockMsgSocketRT, m_fullSetText,
         m_slotUIs, m_selectPD, m_unselectPD, m_pieceRT, m_frontRT, m_backRT)

  VoidDelegate<> OnReleasePiece;
  // Passes the row as well as a number, so the listener can place its message at that row's
  // GetLockMsgSocketRT.
  VoidDelegate<int, CraftScrollPieceCtrl*> OnSelectedLockPiece;
  VoidDelegate<int, int> OnSelectedSlot;

  float SelectedHeight() const override;
  float UnselectedHeight() const override;
  float CurrentHeight() const override;

  platform::RectTransform* GetLockMsgSocketRT() const { return m_lockMsgSocketRT.Get(); }
  ActiveType GetActiveType() const { return m_activeType; }
  CraftState GetCraftState() const { return m_craftState; }
  bool IsSelected() const { return m_selected; }
  // Refers to the row's own member: copy it if it must outlive the row or its next data.
  const CCraftPieceInfo& Info() const { return m_craftPieceInfo; }

  void onClickedPiece();
  void onClickedBookmark();

 protected:
  void Awake() override;
  void OnDisable() override;
  void onSetData(const CCraftPieceInfo& data, bool selected) override;
  float onSimulateHeight(const CCraftPieceInfo& data, bool selected) override;
  void onSelected() override;
  void onUnselected() override;
  void onRelease() override;
  void onStopAnimation() override;

 private:
  // Answers for the stored recipe. onSimulateHeight is handed its data as a parameter, which may
  // be another recipe, so this test does not speak for that argument.
  bool isPoint() const { return m_craftPieceInfo.m_craftType == static_cast<int>(CraftType::Point); }
  void fill(const CCraftPieceInfo& data, bool selected);
  void refreshUI();
  void updateBackgrounds();
  void setHeight(float height);
  void stopSelecting();
  platform::Routine co_crafting();
  platform::Routine co_select(bool open);

  ActiveType m_activeType = ActiveType::Unselected;
  bool m_selected = false;
  CCraftPieceInfo m_craftPieceInfo;
  CraftState m_craftState = CraftState::None;
  // Separate from m_craftingCO so that either routine can be stopped while the other goes on.
  std::optional<platform::RoutineHandle> m_selectingCO;
  std::optional<platform::RoutineHandle> m_craftingCO;
};

void RegisterCraftRecipeListTypes();
