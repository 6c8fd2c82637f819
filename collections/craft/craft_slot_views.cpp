/*
 * Draws the slot icons and the selected slot's detail, and turns button clicks into delegates
 * carrying the slot's index or UID. The detail view compares costs with the player's points, then
 * either shows the idle duration or starts a countdown routine that takes over the buttons and the
 * time label. That routine reads the craft record itself and swaps the finish-now button for the
 * collect button at the end. At most one countdown may run per view, so a refresh stops the old
 * one before it starts another.
 */
#include "collections/craft/craft_slot_views.h"

#include "collections/craft/craft_rules.h"
#include "collections/craft/craft_screen_model.h"
#include "collections/craft/town_craft_screen.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/pomelo_helper.h"
#include "platform/object/component_registry.h"
#include "platform/routine/scheduler.h"
#include "platform/text/format.h"
#include "ui/common/screen_ops.h"
#include "ui/common/ui_helper.h"

using namespace pomelo_screen;
using platform::Routine;

namespace {

void Show(const platform::Ref<platform::GameObject>& object, bool active) {
  if (platform::GameObject* o = Live(object)) o->SetActive(active);
}
// For component references: switches the game object that carries the widget, not the widget
// alone.
template <class T>
void Show(const platform::Ref<T>& widget, bool active) {
  if (T* w = Live(widget)) w->GetGameObject().SetActive(active);
}

template <class T>
void Raise(const VoidDelegate<T>& event, T value) {
  // Calls a copy, so a listener that changes or clears the event, or removes its owner, does not
  // disturb the call in progress.
  const VoidDelegate<T> listeners = event;
  if (listeners) listeners(value);
}

}  // namespace

// ---- slot icon --------------------------------------------------------------------------

void CraftSlot_UICtrl::initialize() {
  // The click handler holds a reference it checks on each click instead of a bare this, so a click
  // after the view has gone does nothing. The index is read at click time, so SetUI can change it
  // without binding again.
  const platform::Ref<CraftSlot_UICtrl> self(this);
  if (platform::Button* b = Live(m_btn)) b->OnClick().AddListener([self] {
      if (CraftSlot_UICtrl* slot = Live(self)) Raise(slot->OnClicked, slot->m_index);
    });
}

void CraftSlot_UICtrl::SetIcon(platform::Sprite* sprite) {
  if (platform::Image* image = Live(m_iconImg)) image->SetSprite(sprite);
}

// Stores the state that UpdateSelect reads but leaves the backgrounds alone, so call UpdateSelect
// after it.
void CraftSlot_UICtrl::SetUI(int index, CraftState state) {
  m_index = index;
  m_state = state;
  Show(m_craftingImg, state == CraftState::Ing);
  Show(m_complateImg, state == CraftState::Complete);
}

// Exactly one background is asked to show: selection wins over completion, and the plain one is
// for the rest.
void CraftSlot_UICtrl::UpdateSelect(bool selected) {
  Show(m_selectedBG, selected);
  Show(m_completeBG, !selected && m_state == CraftState::Complete);
  Show(m_unselectedBG, !selected && m_state != CraftState::Complete);
}

// ---- slot detail ------------------------------------------------------------------------

void CraftSlotDetail_UICtrl::initialize() {
  const platform::Ref<CraftSlotDetail_UICtrl> self(this);
  // Takes the event as a member pointer, so one helper serves all four buttons. The slot UID is
  // looked up at the click and therefore follows the latest UpdateUI.
  const auto bind = [self](const platform::Ref<platform::Button>& button, VoidDelegate<std::uint32_t> CraftSlotDetail_UICtrl::*event) {
    if (platform::Button* b = Live(button)) b->OnClick().AddListener([self, event] {
        if (CraftSlotDetail_UICtrl* detail = Live(self)) Raise(detail->*event, detail->m_slotUID);
      });
  };
  bind(m_craftingBtn, &CraftSlotDetail_UICtrl::OnStartCraft);
  bind(m_rewardBtn, &CraftSlotDetail_UICtrl::OnRewardCraft);
  bind(m_immediateBtn, &CraftSlotDetail_UICtrl::OnImmediateCraft);
  bind(m_probabilityDescBtn, &CraftSlotDetail_UICtrl::OnProbabilityDesc);
}

void CraftSlotDetail_UICtrl::UpdateUI(const CCraftSlotInfo& slotInfo) {
  m_slotUID = slotInfo.m_slotUID;
  if (!PomeloGame::__IsExist() || !PomeloGame::CraftSlotTBL()) return;
  const auto slot = PomeloGame::CraftSlotTBL()->find(slotInfo.m_slotUID);
  if (slot == PomeloGame::CraftSlotTBL()->end()) return;

  // Starts at the full number of costs and drops by one for each paid one: three costs with two
  // paid leave 1, and the start button stays inactive.
  std::size_t unpaid = slot->second.CraftPoints.size();
  const platform::SpriteAtlas* points = TownCraft_UICtrl::PointAtlas();
  for (std::size_t i = 0; i < m_craftPointIcon.size() && i < slot->second.CraftPoints.size(); ++i) {
    const PointInfo& cost = slot->second.CraftPoints[i];
    const CCraftPointIcon& icon = m_craftPointIcon[i];
    if (platform::Image* image = Live(icon.m_iconImg)) {
      image->SetSprite(points != nullptr ? CPomeloUIHelper::GetPointIconSprite(*points, cost.Kind) : nullptr);
    }
    const std::uint32_t have = PomeloGame::MyPoints().Get(cost.Kind);
    const bool paid = have >= cost.Count;
    if (paid) --unpaid;
    if (platform::Text* text = Live(icon.m_countText)) {
      text->SetText(platform::Format("({0}/{1})", have, cost.Count));
      text->SetColor(paid ? kCanPay : kCannotPay);
    }
  }
  const bool startable = unpaid == 0 && CraftScreenModel::CanStart(slotInfo);

  const bool point = slot->second.CraftType == CraftType::Point;
  Show(m_itemTypeIconPanel, !point);
  Show(m_pointTypeIconPanel, point);
  if (point) {
    if (platform::Image* image = Live(m_pointTypeIconImg)) image->SetSprite(slotInfo.m_itemSprite.Get());
    // A point slot is labelled with its recipe's name, an item slot with the text key of its item.
    const auto recipe = TownCraftManager::GetCraftingInfo(slotInfo.m_slotUID);
    SetLabel(Live(m_craftText), recipe ? recipe->Name : std::string());
  } else {
    if (platform::Image* image = Live(m_itemTypeIconImg)) image->SetSprite(slotInfo.m_itemSprite.Get());
    SetLabel(Live(m_craftText), platform::Format("#ID_ITEM_{0}", slotInfo.m_itemUID));
  }

  // StartCrafting does not stop an earlier routine, so without this two countdowns would write to
  // the same labels.
  stopCounting();
  if (m_slotUID == PomeloGame::MyCraftInfo().SlotUID) {
    StartCrafting();
    // The countdown has already set the buttons and the time panel; going on would overwrite them
    // with the idle look.
    return;
  }
  Show(m_craftingBtn, startable);
  Show(m_craftInactiveBtn, !startable);
  Show(m_immediateBtn, false);
  Show(m_rewardBtn, false);
  // An owned item has nothing left to craft, so its duration is hidden.
  Show(m_timePanel, !slotInfo.m_hasItem);
  if (platform::Text* time = Live(m_timeText); time != nullptr && !slotInfo.m_hasItem) {
    time->SetColor(kTimeIdle);
    time->SetText(CraftRules::DurationText(slot->second.CraftTime));
  }
}

void CraftSlotDetail_UICtrl::StartCrafting() {
  const platform::RoutineHandle co = platform::StartRoutine(*this, co_crafting());
  // The routine runs up to its first wait inside the start call. If the craft is already over, it
  // has finished and cleared m_craftCO by now, and storing its handle would make IsCounting report
  // a countdown that has ended.
  if (!co.IsDone()) m_craftCO = co;
}

void CraftSlotDetail_UICtrl::stopCounting() {
  if (m_craftCO) platform::StopRoutine(*m_craftCO);
  m_craftCO.reset();
}

Routine CraftSlotDetail_UICtrl::co_crafting() {
  Show(m_craftingBtn, false);
  Show(m_craftInactiveBtn, false);
  Show(m_immediateBtn, true);
  Show(m_rewardBtn, false);
  Show(m_timePanel, true);
  if (platform::Text* time = Live(m_timeText)) time->SetColor(kTimeIdle);
  // The end is read again on each pass and compared with the clock, so late wake-ups add no drift
  // and a changed end shows at the next tick.
  while (PomeloGame::__IsExist() && CPomeloHelper::UtcNow() < PomeloGame::MyCraftInfo().EndStamp) {
    const auto remaining = PomeloGame::MyCraftInfo().EndStamp - CPomeloHelper::UtcNow();
    if (platform::Text* time = Live(m_timeText)) {
      // The cast drops the fraction: 59.9 s left shows 00:00:59, while the price counts the
      // started second.
      time->SetText(CraftRules::TimeText(std::chrono::duration_cast<std::chrono::seconds>(remaining)));
    }
    if (platform::Text* price = Live(m_immediatePriceText)) {
      price->SetText(platform::Format("{0:#,##0}", CraftScreenModel::ImmediatePrice()));
    }
    co_yield platform::WaitForSecondsRealtime{1.0};
  }
  if (platform::Text* time = Live(m_timeText)) {
    time->SetColor(kTimeDone);
    time->SetText("00:00:00");
  }
  Show(m_immediateBtn, false);
  Show(m_rewardBtn, true);
  // Clears the handle from within, so that IsCounting turns false once the collect button is up.
  m_craftCO.reset();
}

void RegisterCraftSlotTypes() {
  platform::ComponentRegistry::Register<CraftSlot_UICtrl>("CraftSlot_UICtrl");
  platform::ComponentRegistry::Register<CraftSlotDetail_UICtrl>("CraftSlotDetail_UICtrl");
}
