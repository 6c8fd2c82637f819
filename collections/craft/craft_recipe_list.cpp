/*
 * Runs the rows of the craft recipe list: filling them, opening and closing them, and reporting
 * touches. onSetData puts a row straight into its final look, while onSelected and onUnselected
 * reach it through co_select, which moves the row's height along with a timeline and tells the
 * list after each step. A second routine, co_crafting, watches the recipe in the making until its
 * end time. Both routines' handles are kept, so that they can be stopped when the row is refilled
 * or disabled. Rows of the point type take part in selection but keep their unselected height.
 */
#include "collections/craft/craft_recipe_list.h"

#include <algorithm>

#include "collections/craft/craft_screen_model.h"
#include "collections/craft/town_craft_manager.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/pomelo_helper.h"
#include "platform/core/clock.h"
#include "platform/object/component_registry.h"
#include "platform/routine/scheduler.h"
#include "platform/text/format.h"
#include "ui/common/screen_ops.h"

using namespace pomelo_screen;
using platform::Routine;

namespace {

void Show(const platform::Ref<platform::GameObject>& object, bool active) {
  if (platform::GameObject* o = Live(object)) o->SetActive(active);
}
// For a widget, the object it sits on is switched; a Ref to a GameObject takes the plain overload
// above.
template <class T>
void Show(const platform::Ref<T>& widget, bool active) {
  if (T* w = Live(widget)) w->GetGameObject().SetActive(active);
}

float HeightOf(const platform::Ref<platform::RectTransform>& rect) {
  const platform::RectTransform* r = rect.Get();
  return r != nullptr ? r->SizeDelta().y : 0.0f;
}

// The player's record names a slot, not a recipe, so the slot is first looked up to find the
// recipe it belongs to.
bool IsCraftingRecipe(std::uint32_t recipeUID) {
  if (!PomeloGame::__IsExist()) return false;
  const auto recipe = TownCraftManager::GetCraftingInfo(PomeloGame::MyCraftInfo().SlotUID);
  return recipe && recipe->UID == recipeUID;
}

}  // namespace

void CraftScrollControl::setupPiece(Piece* piece) {
  auto* row = dynamic_cast<CraftScrollPieceCtrl*>(piece);
  const VoidDelegate<CraftScrollPieceCtrl*> listeners = OnCreatedPiece;
  if (row != nullptr && listeners) listeners(row);
}

void CraftScrollPieceCtrl::Awake() {
  platform::Component::Awake();
  const platform::Ref<CraftScrollPieceCtrl> self(this);
  if (platform::Button* b = Live(m_pieceBtn)) b->OnClick().AddListener([self] {
      if (CraftScrollPieceCtrl* row = Live(self)) row->onClickedPiece();
    });
  if (platform::Button* b = Live(m_bookmarkBtn)) b->OnClick().AddListener([self] {
      if (CraftScrollPieceCtrl* row = Live(self)) row->onClickedBookmark();
    });
  for (const auto& ref : m_slotUIs) {
    CraftSlot_UICtrl* slot = Live(ref);
    if (slot == nullptr) continue;
    slot->OnClicked = [self](int slotIndex) {
      CraftScrollPieceCtrl* row = Live(self);
      // Slot touches on a point row are ignored; onClickedPiece reports slot 0 for it instead.
      if (row == nullptr || row->isPoint()) return;
      const VoidDelegate<int, int> listeners = row->OnSelectedSlot;
      if (listeners) listeners(row->ItemIndex(), slotIndex);
    };
  }
}

void CraftScrollPieceCtrl::OnDisable() {
  if (m_craftingCO) platform::StopRoutine(*m_craftingCO);
  m_craftingCO.reset();
  stopSelecting();
}

float CraftScrollPieceCtrl::SelectedHeight() const { return HeightOf(m_backRT); }
float CraftScrollPieceCtrl::UnselectedHeight() const { return HeightOf(m_frontRT); }
float CraftScrollPieceCtrl::CurrentHeight() const { return HeightOf(m_pieceRT); }

void CraftScrollPieceCtrl::setHeight(float height) {
  if (platform::RectTransform* r = m_pieceRT.Get()) r->SetSizeDelta({r->SizeDelta().x, height});
  // The back part shows while the row stands open further than its front.
  if (platform::RectTransform* back = m_backRT.Get()) {
    // Half a unit of tolerance keeps the back hidden at rest: with a front of 100, a height of
    // 100.4 hides it and 100.6 shows it.
    back->GetGameObject().SetActive(height > UnselectedHeight() + 0.5f);
  }
}

void CraftScrollPieceCtrl::fill(const CCraftPieceInfo& data, bool selected) {
  m_craftPieceInfo = data;
  m_selected = selected;
  // A lock outranks selection: a locked row keeps the Lock look even when selected is true.
  if (CraftScreenModel::IsLocked(data.m_unlockStage)) {
    m_activeType = ActiveType::Lock;
  } else {
    m_activeType = selected ? ActiveType::Selected : ActiveType::Unselected;
  }
  m_craftState = CraftState::None;
  if (m_craftingCO) platform::StopRoutine(*m_craftingCO);
  m_craftingCO.reset();
  if (IsCraftingRecipe(data.m_craftUID)) {
    const platform::RoutineHandle co = platform::StartRoutine(*this, co_crafting());
    // co_crafting can finish without waiting when the end time has already passed; only a handle
    // still running is worth keeping.
    if (!co.IsDone()) m_craftingCO = co;
  }
  // Comes last because it draws m_craftState, which the watch started above may have set.
  refreshUI();
}

Routine CraftScrollPieceCtrl::co_crafting() {
  m_craftState = CraftState::Ing;
  // The end time is read anew on each pass, about once a second of real time, so a changed
  // EndStamp is noticed while the watch runs.
  while (PomeloGame::__IsExist() && CPomeloHelper::UtcNow() < PomeloGame::MyCraftInfo().EndStamp) {
    co_yield platform::WaitForSecondsRealtime{1.0};
  }
  m_craftState = CraftState::Complete;
  Show(m_craftingImg, false);
  Show(m_completeImg, true);
  m_craftingCO.reset();
}

void CraftScrollPieceCtrl::refreshUI() {
  const CCraftPieceInfo& info = m_craftPieceInfo;
  const bool point = isPoint();
  SetLabel(Live(m_nameText), info.m_name);
  if (!point) SetLabel(Live(m_fullSetText), info.m_fullSetText);
  const bool bookmarkShown = !point && m_activeType != ActiveType::Lock;
  Show(m_bookmarkBtn, bookmarkShown);
  if (bookmarkShown) {
    const bool marked = TownCraftManager::HasBookmark(info.m_craftUID);
    Show(m_bookmarkActiveImg, marked);
    Show(m_bookmarkInactiveImg, !marked);
  }
  Show(m_craftingImg, m_craftState == CraftState::Ing);
  Show(m_completeImg, m_craftState == CraftState::Complete);
  const std::uint32_t crafting = PomeloGame::__IsExist() ? PomeloGame::MyCraftInfo().SlotUID : 0;
  for (std::size_t i = 0; i < m_slotUIs.size(); ++i) {
    CraftSlot_UICtrl* view = Live(m_slotUIs[i]);
    if (view == nullptr) continue;
    // Views beyond the data are hidden: with four views and three slot infos the fourth goes off.
    // Rows are refilled with other recipes, so a view that is needed is switched on again below.
    if (i >= info.m_slotInfos.size()) {
      view->GetGameObject().SetActive(false);
      continue;
    }
    const CCraftSlotInfo& slot = info.m_slotInfos[i];
    view->GetGameObject().SetActive(true);
    view->SetIcon(slot.m_itemSprite.Get());
    CraftState state = CraftState::None;
    // An owned item shows as complete whatever is being crafted; otherwise only the slot in the
    // making takes the row's state. A crafting value of 0 means none and matches no slot.
    if (slot.m_hasItem) {
      state = CraftState::Complete;
    } else if (crafting != 0 && slot.m_slotUID == crafting) {
      state = m_craftState;
    }
    view->SetUI(static_cast<int>(i), state);
    view->UpdateSelect(slot.m_selected);
  }
  const int slots = static_cast<int>(info.m_slotInfos.size());
  Show(m_countText, !point);
  Show(m_fullSetImg, !point && info.m_hasItemCount == slots);
  if (platform::Text* count = Live(m_countText); count != nullptr && !point) {
    count->SetText(platform::Format("({0}/{1})", info.m_hasItemCount, slots));
  }
}

void CraftScrollPieceCtrl::updateBackgrounds() {
  Show(m_selectedBG, m_activeType == ActiveType::Selected);
  Show(m_unselectedBG, m_activeType == ActiveType::Unselected);
  Show(m_lockBG, m_activeType == ActiveType::Lock);
}

void CraftScrollPieceCtrl::onSetData(const CCraftPieceInfo& data, bool selected) {
  stopSelecting();
  fill(data, selected);
  updateBackgrounds();
  platform::PlayableDirector* pose = Live(!isPoint() && m_selected ? m_selectPD : m_unselectPD);
  if (pose != nullptr) {
    // Jumps to the timeline's end, so a refilled row stands in its final pose without playing.
    pose->SetTime(pose->Duration());
    pose->Evaluate();
  }
  setHeight(!isPoint() && m_selected ? SelectedHeight() : UnselectedHeight());
}

// The list measures on a spare row: only the height is needed, so no
// crafting watch is started there.
float CraftScrollPieceCtrl::onSimulateHeight(const CCraftPieceInfo& data, bool selected) {
  return data.m_craftType != static_cast<int>(CraftType::Point) && selected ? SelectedHeight() : UnselectedHeight();
}

void CraftScrollPieceCtrl::stopSelecting() {
  if (m_selectingCO) platform::StopRoutine(*m_selectingCO);
  m_selectingCO.reset();
}

void CraftScrollPieceCtrl::onStopAnimation() { stopSelecting(); }

void CraftScrollPieceCtrl::onSelected() {
  if (isPoint()) {
    m_selected = true;
    if (m_activeType != ActiveType::Lock) m_activeType = ActiveType::Selected;
    updateBackgrounds();
    return;
  }
  if (m_selectingCO) {
    // The stopped routine will not reach its own finishAnimation, so the call is made here to
    // match its beginAnimation before a new one starts.
    stopSelecting();
    finishAnimation();
  }
  m_selected = true;
  if (m_activeType != ActiveType::Lock) m_activeType = ActiveType::Selected;
  updateBackgrounds();
  const platform::RoutineHandle co = platform::StartRoutine(*this, co_select(true));
  // With a duration of 0 co_select ends before it yields. Storing that finished handle would make
  // the next change believe an animation is running and finish it a second time.
  if (!co.IsDone()) m_selectingCO = co;
}

void CraftScrollPieceCtrl::onUnselected() {
  if (isPoint()) {
    m_selected = false;
    if (m_activeType != ActiveType::Lock) m_activeType = ActiveType::Unselected;
    updateBackgrounds();
    return;
  }
  if (m_selectingCO) {
    stopSelecting();
    finishAnimation();
  }
  m_selected = false;
  if (m_activeType != ActiveType::Lock) m_activeType = ActiveType::Unselected;
  // The backgrounds are left alone until co_select ends, so the selected look stays while the row
  // closes.
  const platform::RoutineHandle co = platform::StartRoutine(*this, co_select(false));
  if (!co.IsDone()) m_selectingCO = co;
}

// The row's height follows its timeline's progress from one part's height
// to the other's, so the list lays the rows below it out frame by frame.
Routine CraftScrollPieceCtrl::co_select(bool open) {
  platform::PlayableDirector* director = Live(open ? m_selectPD : m_unselectPD);
  const double duration = director != nullptr ? director->Duration() : 0.0;
  const float from = open ? UnselectedHeight() : SelectedHeight();
  const float to = open ? SelectedHeight() : UnselectedHeight();
  beginAnimation();
  double elapsed = 0.0;
  for (;;) {
    // For heights from 100 to 300 over 0.4 seconds, an elapsed 0.1 gives t = 0.25 and a height of
    // 150, while 0.45 is capped at t = 1 and a height of 300. A missing or empty timeline gives t
    // = 1 at once.
    const double t = duration > 0.0 ? std::min(1.0, elapsed / duration) : 1.0;
    if (platform::PlayableDirector* pd = Live(open ? m_selectPD : m_unselectPD)) {
      pd->SetTime(std::min(elapsed, duration));
      pd->Evaluate();
    }
    setHeight(from + static_cast<float>(t) * (to - from));
    if (elapsed >= duration) break;
    notifyAnimation();
    co_yield platform::WaitForEndOfFrame{};
    elapsed += platform::Time::DeltaTime();
  }
  // Dropped first, so that whatever finishAnimation leads to finds no animation under way.
  m_selectingCO.reset();
  if (!open) updateBackgrounds();
  finishAnimation();
}

void CraftScrollPieceCtrl::onRelease() {
  const VoidDelegate<> listeners = OnReleasePiece;
  if (listeners) listeners();
}

void CraftScrollPieceCtrl::onClickedPiece() {
  // Touching a row that is already selected does nothing, so a touch does not close it.
  if (m_activeType == ActiveType::Selected) return;
  if (m_activeType == ActiveType::Lock) {
    const VoidDelegate<int, CraftScrollPieceCtrl*> listeners = OnSelectedLockPiece;
    if (listeners) listeners(ItemIndex(), this);
    return;
  }
  if (isPoint()) {
    const VoidDelegate<int, int> listeners = OnSelectedSlot;
    if (listeners) listeners(ItemIndex(), 0);
  }
  toggleSelect();
}

void CraftScrollPieceCtrl::onClickedBookmark() {
  const std::uint32_t uid = m_craftPieceInfo.m_craftUID;
  const bool marked = TownCraftManager::HasBookmark(uid);
  if (marked) {
    TownCraftManager::RemoveBookmark(uid);
  } else {
    TownCraftManager::AddBookmark(uid);
  }
  // marked holds the state before the change, so the images take its opposite.
  Show(m_bookmarkActiveImg, !marked);
  Show(m_bookmarkInactiveImg, marked);
}

void RegisterCraftRecipeListTypes() {
  platform::ComponentRegistry::Register<CraftScrollControl>("CraftScrollControl");
  platform::ComponentRegistry::Register<CraftScrollPieceCtrl>("CraftScrollPieceCtrl");
}
