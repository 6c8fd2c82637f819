// The town's small families offline: the wandering witches, the witch
// world's opening time, stage set and shop, the mailbox, the crafting
// workshop (one craft at a time) and the town's watch-an-ad reward.
#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/foundation/opal_log.h"
#include "net/offline_server/pomelo_protocol_with_dummy.h"
#include "platform/text/format.h"

namespace {

using StageSet = std::array<std::uint32_t, CDummyUserWitchInfo_DB::_MAX_STAGE>;
using ShopSet = std::array<std::uint32_t, CDummyUserWitchInfo_DB::_MAX_SHOP>;

// Each stage set goes with the shop of the same letter, as GetWitchWorldInfo picks one letter for
// both. The two shops hold the same six UIDs in a different order.
constexpr StageSet kStagesA{1, 2, 3, 4, 11};
constexpr ShopSet kShopA{25001, 25007, 25031, 25013, 25018, 25021};
constexpr StageSet kStagesB{6, 7, 8, 9, 12};
constexpr ShopSet kShopB{25013, 25021, 25018, 25007, 25001, 25031};
// The offer after the n-th refresh (n = 1..4); later refreshes keep the fourth.
constexpr std::array<ShopSet, 4> kRefreshedShops{{
    {25023, 25020, 25017, 25014, 25011, 25002},
    {25018, 25003, 25006, 25019, 25012, 25015},
    {25016, 25019, 25004, 25007, 25010, 25013},
    {25014, 25017, 25020, 25005, 25008, 25011},
}};

constexpr std::uint32_t kTownADRuby = 15;
constexpr auto kTownADCooldown = std::chrono::hours(2);

// Overwrites every slot, so no flag of an earlier offer survives into the new one. Both arrays
// take their length from _MAX_SHOP, which keeps uids[i] in range.
void SetOffer(std::array<CUserWitchShopInfo, CDummyUserWitchInfo_DB::_MAX_SHOP>& shops, const ShopSet& uids) {
  for (std::size_t i = 0; i < shops.size(); ++i) shops[i] = CUserWitchShopInfo(uids[i], false);
}

}  // namespace

// --- town witches -------------------------------------------------------------------

platform::Routine CPomeloProtocolWithDummy::TouchTownWitch(int tableIndex, VoidDelegate<PomeloREQError> cb) {
  co_yield latency();
  if (!requireDB("TouchTownWitch")) {
    co_yield durable();
    if (cb) cb(PomeloREQError::Unknown);
    co_return;
  }
  // With no witch left the touch is answered as a success that pays nothing, and the table is not
  // loaded for it.
  if (DB().userInfo.RemainWitchCount <= 0) {
    co_yield durable();
    if (cb) cb(PomeloREQError::NONE);
    co_return;
  }
  // The load writes through a reference to this local, which stays alive in the suspended
  // routine's frame. The database may change during that wait, so the witch count is read again
  // below.
  std::optional<PersistentTownMiniGameWitchTable> table;
  co_yield offline_tables::Load(offline_tables::kTownMiniGameWitchTable, table);
  // The index comes from the client: a row the table does not have is
  // refused, never read.
  if (!table || tableIndex < 1 || static_cast<std::size_t>(tableIndex) > table->m_data.size()) {
    logError("TouchTownWitch", platform::Format(" - Reject, no witch row[{0}]", tableIndex));
    co_yield durable();
    if (cb) cb(PomeloREQError::Unknown);
    co_return;
  }
  // Rows count from 1 for the client and from 0 here: with three rows, 1 to 3 are accepted and 3
  // reads m_data[2].
  const PointInfo reward = table->m_data[static_cast<std::size_t>(tableIndex - 1)].m_reward;
  CDummyUserInfo_DB& user = DB().userInfo;
  if (user.RemainWitchCount <= 0) {  // another touch took the last one while the table loaded
    co_yield durable();
    if (cb) cb(PomeloREQError::NONE);
    co_return;
  }
  std::uint32_t* stored = user.PointOf(reward.Kind);
  // Tested before anything changes, so a row with an invalid kind costs the user no witch.
  if (stored == nullptr) {
    logError("TouchTownWitch", platform::Format(" - Reject, invalid point kind of row[{0}]", tableIndex));
    co_yield durable();
    if (cb) cb(PomeloREQError::Unknown);
    co_return;
  }
  {
    // The closing brace must come before durable(): the batch makes its save when it ends, and
    // durable() waits for saves already made.
    const SaveBatch batch(*this);
    // The reward is added in 64 bits and capped: 4294967290 + 10 stores 4294967295, where a 32-bit
    // sum would wrap to 4.
    --user.RemainWitchCount;
    *stored = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(std::uint64_t{*stored} + reward.Count, std::numeric_limits<std::uint32_t>::max()));
    // The client adds the reward to what it shows itself: setting its
    // amount here as well paid the reward twice on the client.
    m_client->MyUserInfo().RemainWitchCount = user.RemainWitchCount;
    __UPDATE_PM_TouchTownWitch();
    save();
  }
  co_yield durable();
  if (cb) cb(PomeloREQError::NONE);
}

// --- witch world ----------------------------------------------------------------------

platform::Routine CPomeloProtocolWithDummy::RequestWitchWorldTime(VoidDelegate<bool> cb) {
  co_yield latency();
  float remain = 0.0f;
  const bool open = checkOpenWitch(remain);
  // `remain` is in seconds and becomes whole milliseconds, so 90.5 adds 90500 ms to the present
  // time. Either branch below hands the client this same stamp.
  const platform::UtcStamp at =
      ToUtcStamp(now() + std::chrono::milliseconds(static_cast<std::int64_t>(remain * 1000.0f)));
  CUserWitchInfo& witch = m_client->MyWitchInfo();
  if (open) {
    witch.SetOpen(at);
  } else {
    witch.State = WitchState::CLOSE;
    witch.m_remainStamp = at;
  }
  co_yield durable();
  if (cb) cb(true);
}

// Draws the stages and the shop anew at each call and puts the refresh count back to 0, so the
// next RefreshWitchWorldShop charges the first price again. The client's lists are copied from the
// database after it has changed, so both hold the same offer.
platform::Routine CPomeloProtocolWithDummy::GetWitchWorldInfo(VoidDelegate<PomeloREQError> cb) {
  co_yield latency();
  if (!requireDB("GetWitchWorldInfo")) {
    co_yield durable();
    if (cb) cb(PomeloREQError::Unknown);
    co_return;
  }
  // Range leaves out its upper bound, as the index draw in CraftReward also relies on, so this
  // yields 0 or 1.
  const bool setA = m_random->Range(0, 2) == 1;
  CDummyUserWitchInfo_DB& witch = DB().userWitchInfo;
  const StageSet& stages = setA ? kStagesA : kStagesB;
  for (std::size_t i = 0; i < witch.m_stages.size(); ++i) witch.m_stages[i] = CUserWitchStageInfo(stages[i], false);
  SetOffer(witch.m_shops, setA ? kShopA : kShopB);
  witch.m_refresh = 0;
  save();
  CUserWitchInfo& client = m_client->MyWitchInfo();
  client.Stages.assign(witch.m_stages.begin(), witch.m_stages.end());
  client.Shop.assign(witch.m_shops.begin(), witch.m_shops.end());
  client.m_recv = true;
  client.Refresh = 0;
  co_yield durable();
  if (cb) cb(PomeloREQError::NONE);
}

// Sells the next shop offer for gold. m_refresh counts the refreshes already made and so indexes
// the price of the next one: at 0 the charge is prices[0], the count becomes 1 and
// kRefreshedShops[0] is put on offer.
platform::Routine CPomeloProtocolWithDummy::RefreshWitchWorldShop(VoidDelegate<PomeloREQError> cb) {
  co_yield latency();
  if (!requireDB("RefreshWitchWorldShop")) {
    co_yield durable();
    if (cb) cb(PomeloREQError::Unknown);
    co_return;
  }
  CDummyUserWitchInfo_DB& witch = DB().userWitchInfo;
  const std::vector<std::uint32_t>& prices = shared().RefreshWitchWorldShopPrice;
  // The count and the gold are the database's: a refresh past the price
  // list, or one the gold does not cover, is refused rather than wrapped.
  if (witch.m_refresh < 0 || static_cast<std::size_t>(witch.m_refresh) >= prices.size()) {
    logError("RefreshWitchWorldShop", platform::Format(" - Reject, no price for refresh[{0}]", witch.m_refresh + 1));
    co_yield durable();
    if (cb) cb(PomeloREQError::Unknown);
    co_return;
  }
  const std::uint32_t price = prices[static_cast<std::size_t>(witch.m_refresh)];
  // A price of 0 skips the payment. Paying comes before the count goes up, so a refusal leaves
  // both the count and the offer as they were.
  if (price != 0 && !payPoint(PointKind::GOLD, price)) {
    co_yield durable();
    if (cb) cb(PomeloREQError::NotEnoughGold);
    co_return;
  }
  ++witch.m_refresh;
  if (witch.m_refresh >= 1 && static_cast<std::size_t>(witch.m_refresh) <= kRefreshedShops.size()) {
    SetOffer(witch.m_shops, kRefreshedShops[static_cast<std::size_t>(witch.m_refresh - 1)]);
  }
  save();
  CUserWitchInfo& client = m_client->MyWitchInfo();
  client.Refresh = witch.m_refresh;
  client.Shop.assign(witch.m_shops.begin(), witch.m_shops.end());
  co_yield durable();
  if (cb) cb(PomeloREQError::NONE);
}

// --- mail -----------------------------------------------------------------------------------

platform::Routine CPomeloProtocolWithDummy::PullMail(VoidDelegate<PomeloREQError> cb) {
  co_yield latency();
  // The mails this server handed out and that still pay: a taken mail stays
  // in the store with nothing in it, so it is not listed again, and an
  // empty list says there is no mail.
  std::map<std::uint32_t, CMailInfo> list;
  // The entries are copied, not moved, because Mails() is also what TakeMailReward pays from.
  for (const auto& [id, mail] : m_client->Mails()) {
    if (!mail.m_points.empty() || !mail.m_items.empty() || mail.m_freeRuby != 0) list.emplace(id, mail);
  }
  m_client->SetMail(std::move(list));
  co_yield durable();
  if (cb) cb(PomeloREQError::NONE);
}

// Gathers the rewards of the named mails, grants them, then empties those mails. Nothing waits
// between the lookup and the emptying, so a second call cannot find the same reward in the
// meantime. Unknown ids are skipped, and the answer is NONE even when nothing was paid.
platform::Routine CPomeloProtocolWithDummy::TakeMailReward(std::vector<std::uint32_t> mailIDs,
                                                           VoidDelegate<PomeloREQError> cb) {
  co_yield latency();
  if (!requireDB("TakeMailReward")) {
    co_yield durable();
    if (cb) cb(PomeloREQError::Unknown);
    co_return;
  }
  CRewardInfo bundle;
  std::map<std::uint32_t, CMailInfo>& box = m_client->Mails();
  std::vector<std::uint32_t> taken;
  for (const std::uint32_t id : mailIDs) {
    const auto mail = box.find(id);
    // An id named twice, or of a mail already taken, pays nothing more.
    if (mail == box.end() || std::find(taken.begin(), taken.end(), id) != taken.end()) continue;
    bundle.m_points.insert(bundle.m_points.end(), mail->second.m_points.begin(), mail->second.m_points.end());
    bundle.m_items.insert(bundle.m_items.end(), mail->second.m_items.begin(), mail->second.m_items.end());
    // Free rubies are summed over the mails and stop at the 32-bit maximum, then go out in a
    // single grant.
    bundle.m_freeRuby = static_cast<std::uint32_t>(std::min<std::uint64_t>(
        std::uint64_t{bundle.m_freeRuby} + mail->second.m_freeRuby, std::numeric_limits<std::uint32_t>::max()));
    taken.push_back(id);
  }
  if (bundle.m_freeRuby != 0) grantFreeRuby(bundle.m_freeRuby);
  for (const RewardItemInfo& item : bundle.m_items) __addUserItem(item.UID);
  for (const PointInfo& point : bundle.m_points) __applyPoint(point.Kind, point.Count);
  // The mail stays in the box, taken: its reward is gone from it, so the
  // same mail can never pay twice.
  for (const std::uint32_t id : taken) {
    // `taken` holds only ids found in the box above, so operator[] creates no new mail here.
    CMailInfo& mail = box[id];
    mail.m_points.clear();
    mail.m_items.clear();
    mail.m_freeRuby = 0;
  }
  save();
  co_yield durable();
  if (cb) cb(PomeloREQError::NONE);
}

// --- craft ------------------------------------------------------------------------------------

platform::Routine CPomeloProtocolWithDummy::StartCraft(std::uint32_t slotUID, VoidDelegate<PomeloREQError> cb) {
  co_yield latency();
  if (!requireDB("StartCraft")) {
    co_yield durable();
    if (cb) cb(PomeloREQError::Unknown);
    co_return;
  }
  // This calls the callback at once, and a plain lambda cannot wait on the routine's behalf, so
  // each path yields durable() before using it.
  const auto refuse = [this, &cb](const char* reason) {
    logError("StartCraft", reason);
    if (cb) cb(PomeloREQError::Unknown);
  };
  CDummyUserCraftInfo_DB& craft = DB().userCraftInfo;
  // SlotUID 0 means an idle workshop. Only collecting through CraftReward sets it back in these
  // operations, so a finished craft that was not collected still blocks a new one.
  if (craft.SlotUID != 0) {
    co_yield durable();
    co_return refuse(" err... Can Only Make One");
  }
  const auto& slots = m_client->CraftSlotTBL();
  // With no table the iterator is just value-initialised; the test of `slots` comes first below,
  // so it is never compared.
  const auto slot = slots ? slots->find(slotUID) : decltype(slots->find(slotUID)){};
  if (!slots || slot == slots->end()) {
    co_yield durable();
    co_return refuse(" invalid slotUID");
  }
  // The cost is checked against the database, which pays it, not against
  // what the client shows.
  CDummyUserInfo_DB& user = DB().userInfo;
  // Costs are summed by kind because a row may name one kind twice: with 500 gold and two entries
  // of 300, each would pass alone but the total of 600 does not.
  std::array<std::uint64_t, kPointKindCount> cost{};
  for (const PointInfo& entry : slot->second.CraftPoints) {
    // A kind without a stored amount is refused here, before it is used as an index into `cost`.
    if (user.PointOf(entry.Kind) == nullptr) {
      co_yield durable();
      co_return refuse(" Remain Craft Point");
    }
    cost[static_cast<std::size_t>(entry.Kind)] += entry.Count;
  }
  for (std::size_t kind = 0; kind < cost.size(); ++kind) {
    if (user.Points[kind] < cost[kind]) {
      co_yield durable();
      co_return refuse(" Remain Craft Point");
    }
  }
  {
    const SaveBatch batch(*this);
    // The totals checked above cover these payments, and no wait lies between the check and the
    // paying.
    for (const PointInfo& entry : slot->second.CraftPoints) payPoint(entry.Kind, entry.Count);
    // CraftReward compares the table key it is given with this value, so a row's UID has to equal
    // its key.
    craft.SlotUID = slot->second.UID;
    // CraftTime is in minutes; a negative value counts as 0, which lets the craft be collected at
    // once.
    craft.EndStamp = now() + std::chrono::minutes(std::max(0, slot->second.CraftTime));
    m_client->MyCraftInfo() = craft.ToCraftInfo();
    __UPDATE_PM_StartCraft();
    save();
  }
  co_yield durable();
  if (cb) cb(PomeloREQError::NONE);
}

// Ends the running craft for gold. The slot argument is not used, since one craft at most is
// running. Only the end time moves: SlotUID stays set, and CraftReward must still be called to
// collect.
platform::Routine CPomeloProtocolWithDummy::CraftImmediate(std::uint32_t, VoidDelegate<PomeloREQError> cb) {
  co_yield latency();
  if (!requireDB("CraftImmediate")) {
    co_yield durable();
    if (cb) cb(PomeloREQError::Unknown);
    co_return;
  }
  CDummyUserCraftInfo_DB& craft = DB().userCraftInfo;
  const DummyTime current = now();
  // Refuses a finished craft, and also a workshop left idle by CraftReward, which sets the stamp
  // to kDummyMinTime.
  if (craft.EndStamp <= current) {
    logError("CraftImmediate", "");
    co_yield durable();
    if (cb) cb(PomeloREQError::Unknown);
    co_return;
  }
  const PomeloSharedData& data = shared();
  const float remainSec = std::chrono::duration<float>(craft.EndStamp - current).count();
  // The lower bound of 1 keeps the division below from a zero or negative unit length.
  const int perUnit = std::max(1, data.CraftImmediateSec);
  // A started unit is charged in full: with units of 60 seconds, a price of 10 and 150 seconds
  // left, 2.5 rounds up to 3 units and the cost is 30 gold.
  const auto units = static_cast<std::uint64_t>(std::ceil(remainSec / static_cast<float>(perUnit)));
  const std::uint64_t wide = units * data.CraftImmediatePrice;
  const std::uint32_t cost =
      units == 0 ? 1 : static_cast<std::uint32_t>(std::min<std::uint64_t>(wide, std::numeric_limits<std::uint32_t>::max()));
  if (!payPoint(PointKind::GOLD, cost)) {
    co_yield durable();
    if (cb) cb(PomeloREQError::NotEnoughGold);
    co_return;
  }
  // CraftReward refuses only while now() is before this stamp, so the craft can be collected
  // straight away.
  craft.EndStamp = current;
  m_client->MyCraftInfo() = craft.ToCraftInfo();
  save();
  co_yield durable();
  if (cb) cb(PomeloREQError::NONE);
}

// Pays out the finished craft and frees the workshop. Each refusal leaves the craft as it was, so
// a call made too early can be repeated later. Drawing, granting and clearing the slot run without
// a wait between them, so a second call for the same craft finds slot 0 and is refused.
platform::Routine CPomeloProtocolWithDummy::CraftReward(std::uint32_t slotUID,
                                                        VoidDelegate<CRewardInfo, PomeloREQError> cb) {
  co_yield latency();
  if (!requireDB("CraftReward")) {
    co_yield durable();
    if (cb) cb(CRewardInfo{}, PomeloREQError::Unknown);
    co_return;
  }
  const auto refuse = [&cb](const std::string& line) {
    OpalLog::Error(line);
    if (cb) cb(CRewardInfo{}, PomeloREQError::Unknown);
  };
  const auto& slots = m_client->CraftSlotTBL();
  const auto slot = slots ? slots->find(slotUID) : decltype(slots->find(slotUID)){};
  if (!slots || slot == slots->end()) {
    co_yield durable();
    co_return refuse(platform::Format("[Pomelo] {0}.CraftReward() invalid slotUID[{1}]", kClassName, slotUID));
  }
  CDummyUserCraftInfo_DB& craft = DB().userCraftInfo;
  if (craft.SlotUID != slotUID) {
    co_yield durable();
    co_return refuse(platform::Format("[Pomelo] {0}.CraftReward() not crafting slotUID[{1}]", kClassName, slotUID));
  }
  if (now() < craft.EndStamp) {
    co_yield durable();
    co_return refuse(platform::Format("[Pomelo] {0}.CraftReward() fail endTime [{1}]", kClassName, slotUID));
  }
  const auto& rewards = m_client->CraftSlotRewardTBL();
  const std::uint32_t rewardUID = slot->second.SlotRewardUID;
  const auto row = rewards ? rewards->find(rewardUID) : decltype(rewards->find(rewardUID)){};
  if (!rewards || row == rewards->end()) {
    co_yield durable();
    co_return refuse(platform::Format("[Pomelo] {0}.CraftReward() invalid rewardUID[{1}] slotUID[{2}]", kClassName,
                                      rewardUID, slotUID));
  }
  const PersistentCraftSlotReward& reward = row->second;
  CRewardInfo bundle;
  const auto drawPoint = [&] {
    // An empty list has no valid index to draw, so it adds nothing to the bundle.
    if (reward.Points.empty()) return;
    const int pick = m_random->Range(0, static_cast<int>(reward.Points.size()));
    bundle.m_points.push_back(reward.Points[static_cast<std::size_t>(pick)]);
  };
  if (slot->second.CraftType == CraftType::Item) {
    // An item craft gives its first listed item on a 0 and a drawn point on a 1, not both. If the
    // list it falls on is empty, the bundle stays empty, yet the craft is still closed and
    // answered with NONE.
    if (m_random->Range(0, 2) == 0) {
      if (!reward.Items.empty()) bundle.m_items.push_back(reward.Items.front());
    } else {
      drawPoint();
    }
  } else if (slot->second.CraftType == CraftType::Point) {
    drawPoint();
  }
  for (const PointInfo& point : bundle.m_points) __applyPoint(point.Kind, point.Count);
  for (const RewardItemInfo& item : bundle.m_items) __addUserItem(item.UID);
  // Back to the idle state StartCraft tests for; the client's copy is made after both fields are
  // reset.
  craft.SlotUID = 0;
  craft.EndStamp = kDummyMinTime;
  m_client->MyCraftInfo() = craft.ToCraftInfo();
  save();
  co_yield durable();
  if (cb) cb(bundle, PomeloREQError::NONE);
}

// --- town ads -----------------------------------------------------------------------------------

platform::Routine CPomeloProtocolWithDummy::TakeTownADView(VoidDelegate<std::uint32_t, PomeloREQError> cb) {
  co_yield latency();
  if (!requireDB("TakeTownADView")) {
    co_yield durable();
    if (cb) cb(0, PomeloREQError::Unknown);
    co_return;
  }
  CDummyUserADInfo_DB& ad = DB().userADInfo;
  // The stored count decides whether a view pays, and each paid view uses up one.
  if (ad.m_townViewCount < 1) {
    OpalLog::Error(platform::Format("[Pomelo] {0}.TakeTownADView()  Failed... RemainCount [{1}]", kClassName,
                                    ad.m_townViewCount));
    co_yield durable();
    if (cb) cb(0, PomeloREQError::Unknown);
    co_return;
  }
  {
    // The view count, the stamp, the rubies and the mission count all change inside the batch, so
    // they reach the file in one write.
    const SaveBatch batch(*this);
    --ad.m_townViewCount;
    // The clock is read once and the client's stamp is converted from the stored one, so both mean
    // the same moment.
    ad.m_townViewEndStamp = now() + kTownADCooldown;
    CUserADInfo& client = m_client->MyADInfo();
    client.m_townViewCount = ad.m_townViewCount;
    client.m_townViewEndStamp = ToUtcStamp(ad.m_townViewEndStamp);
    grantFreeRuby(kTownADRuby);
    __UPDATE_PM_ShowAD();
    save();
  }
  co_yield durable();
  if (cb) cb(kTownADRuby, PomeloREQError::NONE);
}
