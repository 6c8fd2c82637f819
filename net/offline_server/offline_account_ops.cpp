// Account, login, user records, coupons, equipping and the synchronisation
// of points the client changed locally.
#include <algorithm>
#include <limits>

#include "game/shell/pomelo_helper.h"
#include "net/offline_server/offline_text_checks.h"
#include "net/offline_server/pomelo_protocol_with_dummy.h"
#include "platform/text/format.h"

namespace {

constexpr auto kCouponMailLife = std::chrono::minutes(80);
constexpr auto kCouponMailAuth = std::chrono::minutes(10);
constexpr std::uint32_t kCouponGold = 10;

// Caps the amount at 2147483647 before the cast. Without it 3000000000 would turn negative, and a
// count meant to be added would be subtracted.
int AsCount(std::uint32_t amount) {
  return static_cast<int>(std::min<std::uint32_t>(amount, std::numeric_limits<int>::max()));
}

}  // namespace

// --- account -------------------------------------------------------------------

platform::Routine CPomeloProtocolWithDummy::HasAccount(VoidDelegate<PomeloREQError> cb) {
  // Each routine in this file yields durable() right before it answers, on refusals as well as on
  // success. A new exit has to keep that order.
  co_yield latency();
  if (!requireDB("HasAccount")) {
    co_yield durable();
    if (cb) cb(PomeloREQError::Unknown);
    co_return;
  }
  const std::string& nickname = DB().userInfo.Nickname;
  // The account counts as created once its nickname is neither empty nor the preset. The answer is
  // stored in a bool before the next yield, so the reference into the record is not used after it.
  const bool created = !nickname.empty() && nickname != kDefaultNickname;
  co_yield durable();
  if (cb) cb(created ? PomeloREQError::NONE : PomeloREQError::USER_DATA_EMPTY);
}

// Turns the preset record into a player's account: checks and stores the nickname, runs the date
// change, fills the charges and hands all records to the client.
platform::Routine CPomeloProtocolWithDummy::CreateUser(std::string nickname, VoidDelegate<PomeloREQError> cb) {
  co_yield latency();
  if (!requireDB("CreateUser")) {
    co_yield durable();
    if (cb) cb(PomeloREQError::Unknown);
    co_return;
  }
  // An empty nickname would turn the new account back into the preset at
  // the next save, so the text is checked here as well as on the title.
  if (!IsAcceptableNickname(nickname) || nickname == kDefaultNickname) {
    logError("CreateUser", " - Reject, invalid nickname");
    co_yield durable();
    if (cb) cb(PomeloREQError::INVALID_DATA);
    co_return;
  }
  DB().userInfo.Nickname = nickname;

  bool changed = false;
  // The callback writes into a local of this routine, which lives on across the yield. Starting
  // from false means that a date change that never reports back counts as failed.
  co_yield _procChangedDate(VoidDelegate<bool>([&changed](bool ok) { changed = ok; }));
  if (!changed) {
    co_yield durable();
    if (cb) cb(PomeloREQError::Unknown);
    co_return;
  }
  // The client gets the stored record first, and the full charges are then written over it in both
  // places.
  setUserRecords();
  fillChargesForNewAccount();
  setWitchAndRemainingRecords();
  co_yield co_setEvents();
  __BIND_PM_PointValueTrigger();
  co_yield durable();
  if (cb) cb(PomeloREQError::NONE);
}

// Differs from CreateUser in two ways: the date change runs only when the date has moved on, and
// charges are worked out from their stored stamps instead of being filled.
platform::Routine CPomeloProtocolWithDummy::Login(VoidDelegate<bool> cb) {
  co_yield latency();
  if (!requireDB("Login")) {
    co_yield durable();
    if (cb) cb(false);
    co_return;
  }
  if (_isChangedDate()) {
    bool changed = false;
    co_yield _procChangedDate(VoidDelegate<bool>([&changed](bool ok) { changed = ok; }));
    if (!changed) {
      co_yield durable();
      if (cb) cb(false);
      co_return;
    }
  }
  // This copies the counts as last saved. The three calls after it correct hearts, magic spheres
  // and passives for the time that has passed since.
  setUserRecords();
  applyHeartsAtLogin();
  applyMagicSpheresAtLogin();
  applyPassivesAtLogin();
  setWitchAndRemainingRecords();
  co_yield co_setEvents();
  __BIND_PM_PointValueTrigger();
  co_yield durable();
  if (cb) cb(true);
}

// Copies the account part of the record to the client. Later changes to the record do not follow
// by themselves, so code that alters a copied value updates both sides.
void CPomeloProtocolWithDummy::setUserRecords() {
  CDummyDB& db = DB();
  m_client->MyUserInfo() = db.userInfo.ToUserInfo();
  m_client->MyAssistInfo() = db.userAssistInfo.ToUserAssitInfo();
  m_client->MyQueensBuffInfo() = calcQueensBuff();
  m_client->MyStoreInfo() = db.userStoreInfo.ToDummyInfo();
  // These values come from the record, so they are set without the dirty mark; SyncPoints would
  // otherwise be offered them as changes made by the client.
  m_client->MyPoints().SetWithoutDirty(db.userInfo.Points);
  m_client->FullSetInitItems();
}

// Fills hearts, magic spheres and favor mission points to their limits, each in the record and in
// the client so that the two agree from the start.
void CPomeloProtocolWithDummy::fillChargesForNewAccount() {
  const PomeloSharedData& data = shared();
  CDummyUserInfo_DB& user = DB().userInfo;
  const platform::UtcStamp stamp = ToUtcStamp(now());
  m_client->HeartInit(stamp, data.MAX_HEART, data.PURCHASE_HEART_PRICE, data.CHARGE_RATE);
  // kDummyMinTime marks that no charge is running, which is right for a full count.
  // applyHeartsAtLogin tests for the same value.
  user.HeartStamp = kDummyMinTime;
  user.Point(PointKind::HEART) = data.MAX_HEART;
  m_client->MyPoints().SetWithoutDirty(PointKind::HEART, data.MAX_HEART);
  m_client->MagicSphereInit(stamp, data.MAX_MAGIC_SPHERES, data.CHARGE_RATE_MAGIC_SPHERES);
  user.MagicSphereStamp = kDummyMinTime;
  user.Point(PointKind::MAGIC_SPHERE) = data.MAX_MAGIC_SPHERES;
  m_client->MyPoints().SetWithoutDirty(PointKind::MAGIC_SPHERE, data.MAX_MAGIC_SPHERES);
  user.Point(PointKind::FAVOR_MISSION) = data.MAX_POINT_FM;
  m_client->MyPoints().SetWithoutDirty(PointKind::FAVOR_MISSION, data.MAX_POINT_FM);
  // One save covers all three points and both stamps.
  save();
  m_client->PassiveInit(stamp);
}

// HeartStamp is the moment at which the hearts are full again. With a stamp of 12:00, a login at
// 12:05 gives MAX_HEART and clears the stamp, while one at 11:50 gets the partial count from
// __calcChargeHeart and keeps it.
void CPomeloProtocolWithDummy::applyHeartsAtLogin() {
  const PomeloSharedData& data = shared();
  CDummyUserInfo_DB& user = DB().userInfo;
  // Comes before the early return because the client needs the limit, price and rate in all three
  // cases.
  m_client->HeartInit(ToUtcStamp(now()), data.MAX_HEART, data.PURCHASE_HEART_PRICE, data.CHARGE_RATE);
  if (user.HeartStamp == kDummyMinTime) return;  // the stored count stands
  if (now() >= user.HeartStamp) {
    user.HeartStamp = kDummyMinTime;
    user.Point(PointKind::HEART) = data.MAX_HEART;
    save();
    m_client->MyPoints().SetWithoutDirty(PointKind::HEART, data.MAX_HEART);
    return;
  }
  // Set without a save: the stamp still stands, so the next login works the count out again.
  user.Point(PointKind::HEART) = __calcChargeHeart();
  m_client->MyPoints().SetWithoutDirty(PointKind::HEART, user.Point(PointKind::HEART));
  m_client->HeartSetStamp(ToUtcStamp(user.HeartStamp));
}

// Follows the same three cases as the hearts: no stamp keeps the stored count, a passed stamp
// fills it up and is cleared, and a future one gives a partial count and is handed to the client.
void CPomeloProtocolWithDummy::applyMagicSpheresAtLogin() {
  const PomeloSharedData& data = shared();
  CDummyUserInfo_DB& user = DB().userInfo;
  m_client->MagicSphereInit(ToUtcStamp(now()), data.MAX_MAGIC_SPHERES, data.CHARGE_RATE_MAGIC_SPHERES);
  if (user.MagicSphereStamp == kDummyMinTime) return;
  if (now() >= user.MagicSphereStamp) {
    user.MagicSphereStamp = kDummyMinTime;
    user.Point(PointKind::MAGIC_SPHERE) = data.MAX_MAGIC_SPHERES;
    save();
    m_client->MyPoints().SetWithoutDirty(PointKind::MAGIC_SPHERE, data.MAX_MAGIC_SPHERES);
    return;
  }
  user.Point(PointKind::MAGIC_SPHERE) = __calcChargeMagicSpheres();
  m_client->MyPoints().SetWithoutDirty(PointKind::MAGIC_SPHERE, user.Point(PointKind::MAGIC_SPHERE));
  m_client->MagicSphereSetStamp(ToUtcStamp(user.MagicSphereStamp));
}

void CPomeloProtocolWithDummy::applyPassivesAtLogin() {
  // Read once, so that every passive is judged against the same moment.
  const DummyTime current = now();
  m_client->PassiveInit(ToUtcStamp(current));
  bool cleared = false;
  CDummyUserInfo_DB& user = DB().userInfo;
  for (std::size_t type = 0; type < kPassiveTypeCount; ++type) {
    // A reference into the record, so clearing it below changes the stored stamp itself. The index
    // doubles as the PassiveItemType value.
    DummyTime& stamp = user.PassiveItemStamps[type];
    if (stamp == kDummyMinTime) continue;
    if (current < stamp) {
      m_client->PassiveSetTime(static_cast<PassiveItemType>(type), ToUtcStamp(stamp));
      continue;
    }
    stamp = kDummyMinTime;
    cleared = true;
  }
  // At most one save however many passives ran out, and none when nothing changed.
  if (cleared) save();
}

// The last block of records, shared by CreateUser and Login. It runs after the date change, so the
// missions it hands over are the ones valid for today.
void CPomeloProtocolWithDummy::setWitchAndRemainingRecords() {
  CDummyDB& db = DB();
  float remain = 0.0f;
  const bool open = checkOpenWitch(remain);
  CUserWitchInfo& witch = m_client->MyWitchInfo();
  witch.State = open ? WitchState::OPEN : WitchState::CLOSE;
  // The remaining time is in seconds and is turned into whole milliseconds before it is added: 1.5
  // becomes 1500. The cast drops any smaller fraction.
  witch.m_remainStamp = ToUtcStamp(now() + std::chrono::milliseconds(static_cast<std::int64_t>(remain * 1000.0f)));

  m_client->MyCraftInfo() = db.userCraftInfo.ToCraftInfo();
  const CDummyUserPomeloMission_DB& missions = db.userPomeloMissionInfo;
  m_client->MissionMakeDaily(missions.GetDailys());
  m_client->MissionMakeWeek(missions.GetWeeks());
  m_client->MissionMakeAchievement(missions.GetAchieves());
  // Needs the client's event table, since the event type comes from there. Without the table the
  // client gets no event missions.
  m_client->MissionMakeEventDaily(missions.GetEventDailys(m_client->MissionEventDailyTBL()));
  m_client->SetMyFavorMissionInfo(db.userFavorMission.ToDBInfo());
  m_client->SeasonPassInfo() = db.userSeasonPassInfo.ToPassInfo();
  m_client->ClothesPassInfo() = db.userClothesPassInfo.ToPassInfo();
  m_client->MyClubInfo() = db.userClubInfo.ToClubInfo();
  m_rootClubSlot.reset();  // the root's club is its own copy now
  m_client->MyClubEventScheduleInfo() = db.userClubEventScheduleInfo.ToInfo();
  m_client->MyClubEventInfo() = db.userUserClubEventInfo.ToInfo();
  m_client->MyADInfo() = db.userADInfo.ToInfo();
}

// Runs the event set-ups in a fixed order as one routine, so that a new account and a login end
// with the same event state.
platform::Routine CPomeloProtocolWithDummy::co_setEvents() {
  co_yield co_setExchangeEventInfo();
  setCashPackageInfo();
  m_client->SetAccCashback(DB().userInfo.AccCashback);
  co_yield co_setCashbackScheduleInfo();
  co_yield co_setEverydayEventScheduleInfo();
  co_yield co_setRouletteEventInfo();
}

// --- user records ------------------------------------------------------------------

platform::Routine CPomeloProtocolWithDummy::GetUserPublic(std::string, VoidDelegate<bool, const UserPB_DB*> cb) {
  co_yield latency();
  if (!requireDB("GetUserPublic")) {
    co_yield durable();
    if (cb) cb(false, nullptr);
    co_return;
  }
  // The callback gets a pointer to this local, so it must copy what it wants to keep. The id
  // argument has no name because the answer is the one local account, whoever is asked for.
  UserPB_DB record;
  record.Nickname = DB().userInfo.Nickname;
  record.Emblem = DB().userInfo.EmblemID;
  co_yield durable();
  if (cb) cb(true, &record);
}

platform::Routine CPomeloProtocolWithDummy::GetUserPrivate(std::string, VoidDelegate<bool, const UserPP_DB*> cb) {
  co_yield latency();
  if (!requireDB("GetUserPrivate")) {
    co_yield durable();
    if (cb) cb(false, nullptr);
    co_return;
  }
  const CDummyUserInfo_DB& user = DB().userInfo;
  UserPP_DB record;
  record.Ruby = user.RubyPoint;
  record.FreeRuby = user.FreeRubyPoint;
  // Copied before the yield, so the callback sees the points as they were at this moment, even if
  // the record changes in between.
  record.Points.assign(user.Points.begin(), user.Points.end());
  record.MatchStage = user.MatchStage;
  record.RecvRewardMatchStage = user.RecvRewardMatchStage;
  record.MysterBox = user.MysteryBox;
  co_yield durable();
  if (cb) cb(true, &record);
}

platform::Routine CPomeloProtocolWithDummy::GetUserItems(std::string, VoidDelegate<bool, std::vector<ItemInfo>> cb) {
  // Reports failure with an empty list without touching the database, so callers have to cope with
  // false here.
  co_yield latency();
  co_yield durable();
  if (cb) cb(false, {});
}

platform::Routine CPomeloProtocolWithDummy::GetUserItem(std::string, std::uint32_t,
                                                        VoidDelegate<bool, const Item_DB*> cb) {
  // As with GetUserItems, the answer is failure, here with a null pointer in place of the record.
  co_yield latency();
  co_yield durable();
  if (cb) cb(false, nullptr);
}

// --- coupons ------------------------------------------------------------------------

platform::Routine CPomeloProtocolWithDummy::UseCoupon(std::string couponCode,
                                                      VoidDelegate<std::string, PomeloREQError> cb) {
  co_yield latency();
  // Every code is the same coupon here; only text no coupon could carry is
  // refused (and never written to the log).
  if (!IsAcceptableCouponCode(couponCode)) {
    logError("UseCoupon", " - Reject, invalid coupon code");
    co_yield durable();
    if (cb) cb(std::string(), PomeloREQError::INVALID_COUPON);
    co_return;
  }
  // Both stamps below are taken from this one reading, so the mail's end lies exactly 70 minutes
  // after its m_authStamp.
  const DummyTime current = now();
  CMailInfo mail;
  mail.m_mailID = 1;
  mail.m_contents = platform::Format("coupon mail {0}.", 1);
  mail.m_endStamp = ToUtcStamp(current + kCouponMailLife);
  mail.m_authStamp = ToUtcStamp(current + kCouponMailAuth);
  // The gold travels as an attachment of the mail. This routine neither raises the account's
  // points nor saves.
  mail.m_points.emplace_back(PointKind::GOLD, kCouponGold);
  std::map<std::uint32_t, CMailInfo> mailbox;
  // The key is the mail's own id, and the box handed to the client holds just this one mail.
  mailbox.emplace(mail.m_mailID, std::move(mail));
  m_client->SetMail(std::move(mailbox));
  co_yield durable();
  if (cb) cb(std::string(), PomeloREQError::NONE);
}

// --- equipping ------------------------------------------------------------------------

platform::Routine CPomeloProtocolWithDummy::EquipItem(std::uint32_t itemUID, VoidDelegate<bool> cb) {
  co_yield latency();
  // A failed database check also gives null, so it ends in the same refusal as an unknown uid and
  // the record is not touched below.
  const PersistentItem* item = requireDB("EquipItem") ? findItem(itemUID) : nullptr;
  // Stays false for an owned item that is neither a player, assistant nor furniture item.
  bool equipped = false;
  if (item == nullptr) {
    logError("EquipItem", platform::Format(" - Reject, no item[{0}]", itemUID));
  } else if (!DB().userInfo.HasItem(itemUID)) {
    // Only what the account owns is worn.
    logError("EquipItem", platform::Format(" - Reject, item[{0}] is not owned", itemUID));
  } else if (PersistentItemHelper::IsPlayer(*item)) {
    equipped = __equipItem_Player(*item);
  } else if (PersistentItemHelper::IsAssistant(*item)) {
    equipped = __equipItem_Assistant(*item);
  } else if (PersistentItemHelper::IsFurniture(*item)) {
    equipped = __equipItem_Furniture(*item);
  }
  co_yield durable();
  if (cb) cb(equipped);
}

platform::Routine CPomeloProtocolWithDummy::EquipItems(std::vector<std::uint32_t> itemUIDs, VoidDelegate<bool> cb) {
  co_yield latency();
  if (!requireDB("EquipItems")) {
    co_yield durable();
    if (cb) cb(false);
    co_return;
  }
  // Every item is checked before any is worn: one not owned refuses the
  // whole list.
  for (const std::uint32_t uid : itemUIDs) {
    if (findItem(uid) == nullptr || !DB().userInfo.HasItem(uid)) {
      logError("EquipItems", platform::Format(" - Reject, item[{0}] is not owned", uid));
      co_yield durable();
      if (cb) cb(false);
      co_return;
    }
  }
  for (const std::uint32_t uid : itemUIDs) {
    // Not null here: the loop above found every uid, and no yield lies between the two loops.
    const PersistentItem* item = findItem(uid);
    if (PersistentItemHelper::IsPlayer(*item)) {
      __equipItem_Player(*item);  // a player item without a slot is passed over
    } else if (PersistentItemHelper::IsAssistant(*item)) {
      __equipItem_Assistant(*item);
    } else if (PersistentItemHelper::IsFurniture(*item)) {
      __equipItem_Furniture(*item);
    } else {
      co_yield durable();
      if (cb) cb(false);
      co_return;
    }
  }
  co_yield durable();
  if (cb) cb(true);
}

platform::Routine CPomeloProtocolWithDummy::EquipPlayerItems(std::vector<CChangedPlayerItemInfo> itemInfos,
                                                             VoidDelegate<bool> cb) {
  // An empty list is refused before the latency and before the database is looked at.
  if (itemInfos.empty()) {
    co_yield durable();
    if (cb) cb(false);
    co_return;
  }
  co_yield latency();
  if (!requireDB("EquipPlayerItems")) {
    co_yield durable();
    if (cb) cb(false);
    co_return;
  }
  CDummyUserInfo_DB& user = DB().userInfo;
  for (const CChangedPlayerItemInfo& info : itemInfos) {
    // The slot comes from the client: one outside the nine slots is refused
    // like an item not owned.
    const bool slotValid = info.LoadoutPos >= 0 && info.LoadoutPos < static_cast<int>(kPlayerSlotCount);
    // Item 0 empties a slot, so it needs no ownership check.
    if (!slotValid || (info.ItemUID != 0 && !user.HasItem(info.ItemUID))) {
      co_yield durable();
      if (cb) cb(false);
      co_return;
    }
  }
  // Runs only when all entries passed, so a refused list changes no slot. If a slot appears twice,
  // the later entry wins.
  for (const CChangedPlayerItemInfo& info : itemInfos) {
    user.Loadout.Player[static_cast<std::size_t>(info.LoadoutPos)] = info.ItemUID;
  }
  // The client's copy is taken from the finished record, so both show the same slots.
  m_client->MyUserInfo().Loadout.Player = user.Loadout.Player;
  save();
  co_yield durable();
  if (cb) cb(true);
}

// --- synchronisation --------------------------------------------------------------------

platform::Routine CPomeloProtocolWithDummy::SyncPoints(VoidDelegate<bool> cb) {
  co_yield latency();
  if (!requireDB("SyncPoints")) {
    co_yield durable();
    if (cb) cb(false);
    co_return;
  }
  const std::optional<std::vector<PointInfo>> dirty = m_client->MyPoints().GetDirtyPoints();
  // No dirty points means that there is nothing to store, which counts as success and costs no
  // save.
  if (!dirty) {
    co_yield durable();
    if (cb) cb(true);
    co_return;
  }
  CDummyUserInfo_DB& user = DB().userInfo;
  // Gold may only go down by this route: one raised amount refuses the list.
  for (const PointInfo& entry : *dirty) {
    // With 500 gold stored, an entry of 480 passes and one of 501 refuses everything. The check is
    // a loop of its own so that nothing is stored before the whole list has passed.
    if (entry.Kind == PointKind::GOLD && entry.Count > user.Point(PointKind::GOLD)) {
      co_yield durable();
      if (cb) cb(false);
      co_return;
    }
  }
  for (const PointInfo& entry : *dirty) {
    // Entries hold the new total, not a difference, so they replace the stored value. A kind for
    // which PointOf gives null is skipped.
    if (std::uint32_t* stored = user.PointOf(entry.Kind)) *stored = entry.Count;
  }
  save();
  co_yield durable();
  if (cb) cb(true);
}

// Takes over the client's magic sphere state: the stamp text, the remaining count and the amount
// used.
platform::Routine CPomeloProtocolWithDummy::SyncMagicSpheres(std::string strStamp, std::uint32_t remainVal,
                                                             std::uint32_t consumeVal,
                                                             VoidDelegate<PomeloREQError> cb) {
  co_yield latency();
  if (!requireDB("SyncMagicSpheres")) {
    co_yield durable();
    if (cb) cb(PomeloREQError::Unknown);
    co_return;
  }
  CDummyUserInfo_DB& user = DB().userInfo;
  // This is the stamp that applyMagicSpheresAtLogin compares with the clock to decide whether the
  // spheres are full.
  user.MagicSphereStamp = ToDummyTime(CPomeloHelper::ToDateTime(strStamp));
  user.Point(PointKind::MAGIC_SPHERE) = remainVal;
  // Called before save() so that what it changes in the record goes into the same save as the new
  // count.
  __UPDATE_PM_DecMagicSphere(AsCount(consumeVal));
  save();
  co_yield durable();
  if (cb) cb(PomeloREQError::NONE);
}
