// The equipment and craft operations of the game server: wearing or placing
// items by their table row (profile items, assistant skins, furniture), the
// avatar's player slots, and the one craft slot (start, finish at once,
// collect).
#include <memory>
#include <string>
#include <vector>

#include "net/protocol/api_server.h"
#include "net/protocol/operation_state.h"
#include "net/protocol/protocol_game_root.h"
#include "net/protocol/protocol_with_server.h"
#include "platform/core/log.h"

namespace {

using Root = ProtocolGameRoot;
using E = PomeloREQError;

// Asked for anew at each use, so no operation keeps a server pointer of its own across a wait.
APIServer* Server() { return APIServer::DInst(); }

// The item's table row placed in the loadout; an item the table does not
// know is skipped with a line (its kind decides the place).
void EquipByTable(std::uint32_t itemUID) {
  const auto& table = Root::ItemTBL();
  // The table may not be loaded. The empty iterator only gives both branches one type; the test
  // below checks `table` first and so never compares it.
  const auto row = table ? table->find(itemUID) : decltype(table->end()){};
  if (!table || row == table->end()) {
    platform::Log::Warning("[Pomelo] __EquipItem(): Skip item " + std::to_string(itemUID) + ", not in the item table.");
    return;
  }
  CPomeloProtocolWithServer::__EquipItem(row->second.Kind, row->second.ItemUID);
}

// The loadout changes only after the server has agreed. `itemUIDs` is a by-value parameter, so it
// survives the wait in the coroutine frame and is still there for the loop afterwards. An item
// missing from the table is skipped, and the callback still reports true because the server did
// accept it.
platform::Routine EquipByUids(std::vector<std::uint32_t> itemUIDs, VoidDelegate<bool> cb) {
  auto state = NewState<DoEquipItemOutput>();
  Server()->DoEquipItem(itemUIDs, CommonHandler(state));
  auto completed = Completed(state);
  co_yield std::move(completed);
  const bool ok = state->error == E::NONE;
  if (ok) {
    for (const std::uint32_t uid : itemUIDs) EquipByTable(uid);
  }
  if (cb) cb(ok);
}

}  // namespace

// Not a coroutine itself: it wraps the single item in a list and hands back the shared routine,
// which the caller must run.
platform::Routine CPomeloProtocolWithServer::EquipItem(std::uint32_t itemUID, VoidDelegate<bool> cb) {
  return EquipByUids({itemUID}, std::move(cb));
}

platform::Routine CPomeloProtocolWithServer::EquipItems(std::vector<std::uint32_t> itemUIDs, VoidDelegate<bool> cb) {
  return EquipByUids(std::move(itemUIDs), std::move(cb));
}

platform::Routine CPomeloProtocolWithServer::EquipPlayerItems(std::vector<CChangedPlayerItemInfo> itemInfos,
                                                              VoidDelegate<bool> cb) {
  auto state = NewState<DoEquipPlayerItemOutput>();
  Server()->DoEquipPlayerItem(itemInfos, [state](DoEquipPlayerItemOutput& reply) {
    if (reply.err_code == 0) {
      // The slots are taken from the reply, not from `itemInfos`, so the cache follows what the
      // server stored.
      __EquipPlayerItems(reply.arr_player_items_s);
      // Finish comes last in each handler here, so the game root is up to date before the waiting
      // routine goes on to its callback.
      Finish(*state, reply, E::NONE);
      return;
    }
    Finish(*state, reply, __GetREQError(reply));
  });
  auto completed = Completed(state);
  co_yield std::move(completed);
  if (cb) cb(state->error == E::NONE);
}

platform::Routine CPomeloProtocolWithServer::StartCraft(std::uint32_t slotUID, VoidDelegate<PomeloREQError> cb) {
  auto state = NewState<DoStartCraftOutput>();
  Server()->DoStartCraft(slotUID, [state](DoStartCraftOutput& reply) {
    if (reply.err_code == 0) {
      // Costs and the running craft both come from the reply; nothing is deducted or timed
      // locally.
      __UpdateChangeRes(reply.change_res);
      __UpdateCraftInfo(reply.craft_data);
      Finish(*state, reply, E::NONE);
      return;
    }
    Finish(*state, reply, __GetREQError(reply));
  });
  auto completed = Completed(state);
  co_yield std::move(completed);
  if (cb) cb(state->error);
}

// The slot is not sent: the server knows the one running craft.
platform::Routine CPomeloProtocolWithServer::CraftImmediate(std::uint32_t slotUID, VoidDelegate<PomeloREQError> cb) {
  auto state = NewState<DoImmeCraftOutput>();
  Server()->DoImmeCraft([state, slotUID](DoImmeCraftOutput& reply) {
    if (reply.err_code == 0) {
      __UpdateChangeRes(reply.change_res);
      // The reply is not read for the craft, so a finished one is put together here. Its end is
      // the earliest stamp, which lies before any current time, so the slot counts as done without
      // waiting for a clock. The reward still has to be collected through CraftReward.
      CUserCraftInfo finished;
      finished.SlotUID = slotUID;
      finished.EndStamp = platform::kMinStamp;
      GameRoot().SetMyCraftInfo(finished);
      Finish(*state, reply, E::NONE);
      return;
    }
    Finish(*state, reply, __GetREQError(reply));
  });
  auto completed = Completed(state);
  co_yield std::move(completed);
  if (cb) cb(state->error);
}

platform::Routine CPomeloProtocolWithServer::CraftReward(std::uint32_t slotUID,
                                                         VoidDelegate<CRewardInfo, PomeloREQError> cb) {
  auto state = NewState<DoCompleteCraftOutput>();
  auto reward = std::make_shared<CRewardInfo>();
  Server()->DoCompleteCraft(slotUID, [state, reward](DoCompleteCraftOutput& reply) {
    if (reply.err_code == 0) {
      // This updates the player's holdings. The `reward` filled below only describes the gain for
      // the callback and must not be added again.
      __UpdateChangeRes(reply.change_res);
      // The kind decides how type and number are read. Kind 2 with number 50 gives one point entry
      // of 50; kind 3 with 50 gives 50 free rubies and ignores the type. An unknown kind leaves
      // the reward empty, though the changes above still hold.
      switch (reply.rwd_kind) {
        case 1: reward->m_items = {RewardItemInfo(reply.rwd_type, reply.rwd_num)}; break;
        case 2: reward->m_points = {PointInfo(static_cast<PointKind>(reply.rwd_type), reply.rwd_num)}; break;
        case 3: reward->m_freeRuby = reply.rwd_num; break;
        default: break;
      }
      // A default record marks the single slot as empty. On an error this is not reached, so the
      // craft stays and can be collected again.
      GameRoot().SetMyCraftInfo(CUserCraftInfo{});
      Finish(*state, reply, E::NONE);
      return;
    }
    Finish(*state, reply, __GetREQError(reply));
  });
  auto completed = Completed(state);
  co_yield std::move(completed);
  if (cb) cb(*reward, state->error);
}
