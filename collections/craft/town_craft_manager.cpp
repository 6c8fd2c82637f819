/*
 * Runs the timer of the player's one craft, keeps the recipe bookmarks and sends the start,
 * collect and finish-now requests. When the timer ends, it queues a town news card and sets the
 * craft red dot; collecting clears the dot again. Requests show the busy sign until the reply
 * arrives, then restart the timer or reset the state before telling the caller. The timer takes
 * its end from the craft record when it starts, so a changed record needs a new StartCrafting
 * call.
 */
#include "collections/craft/town_craft_manager.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "framework/app/ui/modal/modal_system.h"
#include "framework/app/ui/modal/msg_box.h"
#include "framework/foundation/localization/loc_args.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/pomelo_helper.h"
#include "game/shell/red_dot.h"
#include "game/shell/user_activity_trigger.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/routine/scheduler.h"
#include "town/world/town_news.h"

using platform::Routine;

namespace {

void ShowBusy() {
  if (ModalSystem::__IsExist()) ModalSystem::FW()->showING();
}
void HideBusy() {
  if (ModalSystem::__IsExist()) ModalSystem::FW()->hideING();
}

void SetCraftDot(bool on) {
  // Tests before adding or removing, so repeated calls with the same value change nothing.
  CRedDotSimple& dots = CPomeloRedDot::__Simple();
  if (on && !dots.Has(RedDotSimplePos::Craft)) dots.Add(RedDotSimplePos::Craft);
  if (!on && dots.Has(RedDotSimplePos::Craft)) dots.Remove(RedDotSimplePos::Craft);
}

// "#ID_MSG_SYSTEM_ERR" with the error's name; its one button answers.
void CraftErrorBox(PomeloREQError error, std::function<void()> onConfirm) {
  MsgBox::Builder()
      .SetMessage("#ID_MSG_SYSTEM_ERR", LocArgs{LocValue(ToString(error))})
      .SetDetails({MsgBoxButtonDetails("#ID_CONFIRM", VoidDelegate<>([onConfirm] {
                                         if (onConfirm) onConfirm();
                                       }))})
      .Build();
}

std::vector<std::uint32_t> Bookmarks() {
  if (!PomeloGame::__IsExist()) return {};
  // A list never stored and an empty one look alike to callers.
  return PomeloGame::FW()->CraftBookmarks().value_or(std::vector<std::uint32_t>{});
}

}  // namespace

void TownCraftManager::initialize() {
  // Picks up a craft that was already running before this manager existed.
  if (PomeloGame::__IsExist() && PomeloGame::MyCraftInfo().SlotUID != 0) StartCrafting();
}

void TownCraftManager::StartCrafting() {
  // Keeps a single timer: a second one would announce the same craft twice.
  StopCrafting();
  const platform::RoutineHandle timer = platform::StartRoutine(*this, co_crafting());
  // A craft already finished completes inside the start call.
  if (!timer.IsDone()) m_craftCO = timer;
}

// Ends only the waiting; m_state keeps its last value.
void TownCraftManager::StopCrafting() {
  if (m_craftCO) platform::StopRoutine(*m_craftCO);
  m_craftCO.reset();
}

Routine TownCraftManager::co_crafting() {
  m_state = CraftState::Ing;
  // Without a game the end is the earliest stamp, so the loop is skipped and the craft counts as
  // complete at once.
  const platform::UtcStamp end = PomeloGame::__IsExist() ? PomeloGame::MyCraftInfo().EndStamp : platform::kMinStamp;
  while (CPomeloHelper::UtcNow() < end) co_yield platform::WaitForSecondsRealtime{1.0};
  // The state changes before the notices go out, so whatever they trigger already sees a completed
  // craft.
  m_state = CraftState::Complete;
  onComplete();
  m_craftCO.reset();
}

void TownCraftManager::onComplete() {
  notifyTownIssue();
  SetCraftDot(true);
}

void TownCraftManager::notifyTownIssue() {
  if (!PomeloGame::__IsExist()) return;
  const std::uint32_t slot = PomeloGame::MyCraftInfo().SlotUID;
  const auto shown = PomeloGame::FW()->IssueCraftSlotUIDs();
  // A slot already in the stored issue list gets no second card.
  if (shown && std::find(shown->begin(), shown->end(), slot) != shown->end()) return;
  if (!TownNewsManager::IsExist()) return;
  // The news manager drops a card of the same identity when handed it
  // again, so a craft finished again while its card waits (the town
  // entered anew, a finish-now) would lose the card instead of keeping it.
  TownNewsManager& news = *TownNewsManager::Ext();
  if (news.IsQueued(IssueType::CRAFT, slot)) return;
  news.AddIssue(std::make_shared<CTownIssueCraft>(slot));
}

// Finds the recipe that owns a slot, whether or not that slot is being crafted. The result is a
// copy, so it stays valid if the table changes.
std::optional<PersistentCraft> TownCraftManager::GetCraftingInfo(std::uint32_t slotUID) {
  if (slotUID == 0 || !PomeloGame::__IsExist()) return std::nullopt;
  const auto& table = PomeloGame::CraftBySlotUIDTBL();
  if (!table) return std::nullopt;
  const auto it = table->find(slotUID);
  if (it == table->end()) return std::nullopt;
  return it->second;
}

bool TownCraftManager::HasBookmark(std::uint32_t uid) {
  const std::vector<std::uint32_t> marks = Bookmarks();
  return std::find(marks.begin(), marks.end(), uid) != marks.end();
}

void TownCraftManager::AddBookmark(std::uint32_t uid) {
  if (!PomeloGame::__IsExist()) return;
  std::vector<std::uint32_t> marks = Bookmarks();
  // Keeps each UID at most once, which is why RemoveBookmark needs to erase only one entry.
  if (std::find(marks.begin(), marks.end(), uid) != marks.end()) return;
  marks.push_back(uid);
  PomeloGame::FW()->SetCraftBookmarks(std::move(marks));
}

void TownCraftManager::RemoveBookmark(std::uint32_t uid) {
  // With no list stored there is nothing to remove, and none is written.
  if (!PomeloGame::__IsExist() || !PomeloGame::FW()->CraftBookmarks()) return;
  std::vector<std::uint32_t> marks = Bookmarks();
  const auto it = std::find(marks.begin(), marks.end(), uid);
  if (it == marks.end()) return;
  marks.erase(it);
  PomeloGame::FW()->SetCraftBookmarks(std::move(marks));
}

// The caller is answered once on each path, but not at the same moment: directly without a
// protocol or on success, and after a refusal only when the player confirms the error box.
void TownCraftManager::StartCraft(std::uint32_t slotUID, VoidDelegate<bool> onEnd) {
  IPomeloProtocol* req = PomeloRPC::REQ();
  if (req == nullptr) {
    if (onEnd) onEnd(false);
    return;
  }
  ShowBusy();
  // The reply may arrive after the manager has gone. The reference is then empty and the timer
  // step is skipped, yet the caller still gets its answer.
  const platform::Ref<TownCraftManager> self(this);
  CPomeloRPCHelper::Call(req->StartCraft(slotUID, [self, onEnd](PomeloREQError error) {
    HideBusy();
    if (error != PomeloREQError::NONE) {
      CraftErrorBox(error, [onEnd] {
        if (onEnd) onEnd(false);
      });
      return;
    }
    // Reads the end stamp from the craft record, so the record must already hold the new craft
    // when this reply runs.
    if (TownCraftManager* manager = self.Get()) manager->StartCrafting();
    CPomeloUserActivityTrigger::__Notify(UserActivityIDs::StartCraft);
    if (onEnd) onEnd(true);
  }));
}

void TownCraftManager::CraftReward(std::uint32_t slotUID, VoidDelegate<CRewardInfo, bool> onEnd) {
  IPomeloProtocol* req = PomeloRPC::REQ();
  if (req == nullptr) {
    if (onEnd) onEnd(CRewardInfo{}, false);
    return;
  }
  ShowBusy();
  const platform::Ref<TownCraftManager> self(this);
  CPomeloRPCHelper::Call(req->CraftReward(slotUID, [self, onEnd](CRewardInfo reward, PomeloREQError error) {
    HideBusy();
    if (error != PomeloREQError::NONE) {
      CraftErrorBox(error, [onEnd] {
        if (onEnd) onEnd(CRewardInfo{}, false);
      });
      return;
    }
    // Only a successful collect resets the state and the dot; after an error both stay, so the
    // finished craft remains marked.
    if (TownCraftManager* manager = self.Get()) manager->m_state = CraftState::None;
    SetCraftDot(false);
    if (onEnd) onEnd(reward, true);
  }));
}

void TownCraftManager::CraftImmediate(std::uint32_t slotUID, VoidDelegate<bool> onEnd) {
  // Stopped before the request goes out, so the old timer cannot announce completion while the
  // reply is pending. Every way out that still has a manager must therefore start it again.
  StopCrafting();
  IPomeloProtocol* req = PomeloRPC::REQ();
  if (req == nullptr) {
    StartCrafting();
    if (onEnd) onEnd(false);
    return;
  }
  ShowBusy();
  const platform::Ref<TownCraftManager> self(this);
  CPomeloRPCHelper::Call(req->CraftImmediate(slotUID, [self, onEnd](PomeloREQError error) {
    HideBusy();
    TownCraftManager* manager = self.Get();
    if (error != PomeloREQError::NONE) {
      CraftErrorBox(error, [onEnd] {
        if (onEnd) onEnd(false);
      });
      // Does not wait for the error box to be confirmed; the timer resumes at once with the end
      // the record holds.
      if (manager != nullptr) manager->StartCrafting();
      return;
    }
    // Restarting reads the record's end anew. If that has passed, the completion notices go out
    // inside this call, before the caller is told.
    if (manager != nullptr) manager->StartCrafting();
    if (onEnd) onEnd(true);
  }));
}
