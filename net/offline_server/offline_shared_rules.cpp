// The server's rules shared by the operation families: recharge from the
// full-charge stamps, points, passive items, items, buy limits, equipping
// and rubies. Only the recharge and the equip rules save on their own.
#include <algorithm>
#include <limits>

#include "net/offline_server/pomelo_protocol_with_dummy.h"
#include "platform/text/format.h"

namespace {

// What a full-charge stamp leaves: the maximum once it has passed (the stamp
// is then cleared), else the maximum less the periods still to run, a
// started one counting whole. Never below 0, even when the device clock was
// set back past a whole charge.
struct Charge {
  std::uint32_t count = 0;
  // Tells the caller that ChargeFrom reset the stamp it was given, so the record has to be saved.
  bool stampCleared = false;
};

// With a maximum of 5 and 600 seconds a charge, a stamp 1500 seconds ahead holds 2 whole periods
// and a remainder, so 3 still run and the count is 2. The stamp is taken by reference because one
// that has passed is reset in place.
Charge ChargeFrom(DummyTime& stamp, DummyTime now, std::uint32_t max, int chargeSeconds) {
  // The minimum time means that nothing is charging: the count is full and there is no stamp left
  // to clear.
  if (stamp == kDummyMinTime) return {max, false};
  if (now >= stamp) {
    stamp = kDummyMinTime;
    return {max, true};
  }
  if (chargeSeconds <= 0) return {max, false};  // a rate of 0 charges at once
  const std::int64_t ms = (stamp - now).count();
  const std::int64_t period = std::int64_t{chargeSeconds} * 1000;
  const std::int64_t running = ms / period + (ms % period > 0 ? 1 : 0);
  // Signed 64-bit arithmetic lets the difference drop below 0, where the clamp catches it;
  // unsigned, it would wrap to a huge count.
  const std::int64_t left = std::int64_t{max} - running;
  return {static_cast<std::uint32_t>(std::clamp<std::int64_t>(left, 0, max)), false};
}

// The cap of every countable kind but gold.
std::uint32_t Capped(std::uint64_t amount, int maxGameItemCount) {
  // A negative limit counts as 0, since the cast to unsigned would otherwise turn it into
  // practically no limit.
  return static_cast<std::uint32_t>(
      std::min<std::uint64_t>(amount, static_cast<std::uint64_t>(std::max(0, maxGameItemCount))));
}

}  // namespace

// Works out the hearts from the stamp and leaves the stored point count as it is; __applyPoint
// writes the result back when it adds hearts.
std::uint32_t CPomeloProtocolWithDummy::__calcChargeHeart() {
  CDummyUserInfo_DB& user = DB().userInfo;
  const Charge charge = ChargeFrom(user.HeartStamp, now(), shared().MAX_HEART, shared().CHARGE_RATE);
  // Only a cleared stamp changes the record, so a query during a running charge saves nothing.
  if (charge.stampCleared) save();
  return charge.count;
}

std::uint32_t CPomeloProtocolWithDummy::__calcChargeMagicSpheres() {
  CDummyUserInfo_DB& user = DB().userInfo;
  const Charge charge =
      ChargeFrom(user.MagicSphereStamp, now(), shared().MAX_MAGIC_SPHERES, shared().CHARGE_RATE_MAGIC_SPHERES);
  if (charge.stampCleared) save();
  return charge.count;
}

// Changes the record first and then hands the new amount to the client. Hearts and magic spheres
// also move their full-charge stamp, because the count is later worked out from it and the two
// have to agree.
void CPomeloProtocolWithDummy::__applyPoint(PointKind kind, std::uint32_t amount) {
  CDummyUserInfo_DB& user = DB().userInfo;
  std::uint32_t* stored = user.PointOf(kind);
  if (stored == nullptr) {
    logError("__applyPoint", platform::Format(" - Reject, invalid point kind[{0}]", static_cast<std::int32_t>(kind)));
    return;
  }
  const PomeloSharedData& data = shared();
  if (kind == PointKind::GOLD) {
    *stored += amount;
    m_client->MyPoints().SetWithoutDirty(kind, *stored);
    return;
  }
  const bool heart = kind == PointKind::HEART;
  if (heart || kind == PointKind::MAGIC_SPHERE) {
    DummyTime& stamp = heart ? user.HeartStamp : user.MagicSphereStamp;
    const std::uint32_t max = heart ? data.MAX_HEART : data.MAX_MAGIC_SPHERES;
    const int rate = heart ? data.CHARGE_RATE : data.CHARGE_RATE_MAGIC_SPHERES;
    // Below the maximum the stored count may lag behind what time has charged since, so the count
    // taken from the stamp is the base. From the maximum upwards the stored count is the base, so
    // 7 of 5 plus 2 gives 9, if the item cap allows it.
    if (*stored < max) {
      const std::uint32_t charged = heart ? __calcChargeHeart() : __calcChargeMagicSpheres();
      const std::uint64_t sum = std::uint64_t{amount} + charged;
      if (sum < max) {
        // Each added unit brings the full charge one period nearer. With a maximum of 5, 600
        // seconds a charge and a stamp 1500 seconds ahead, adding 1 moves it to 900 ahead, which
        // ChargeFrom reads as 3 instead of 2.
        stamp -= std::chrono::seconds(std::int64_t{amount} * rate);
      } else {
        stamp = kDummyMinTime;
      }
      *stored = static_cast<std::uint32_t>(std::min<std::uint64_t>(sum, std::numeric_limits<std::uint32_t>::max()));
    } else {
      // A full count has no charge running, so the stamp goes back to the minimum time.
      stamp = kDummyMinTime;
      *stored = static_cast<std::uint32_t>(
          std::min<std::uint64_t>(std::uint64_t{*stored} + amount, std::numeric_limits<std::uint32_t>::max()));
    }
    *stored = Capped(*stored, data.MaxGameItemCount);
    m_client->MyPoints().SetWithoutDirty(kind, *stored);
    if (heart) {
      m_client->HeartSetStamp(ToUtcStamp(stamp));
    } else {
      m_client->MagicSphereSetStamp(ToUtcStamp(stamp));
    }
    return;
  }
  *stored = Capped(std::uint64_t{*stored} + amount, data.MaxGameItemCount);
  m_client->MyPoints().SetWithoutDirty(kind, *stored);
}

void CPomeloProtocolWithDummy::__applyPassive(const PersistentItem& item) {
  const auto& passives = m_client->PassiveItemTBL();
  const auto row =
      passives ? passives->find(item.ItemUID) : std::map<std::uint32_t, PersistentPassiveItem>::const_iterator{};
  if (!passives || row == passives->end()) {
    logError("__applyPassive", platform::Format(" - Reject, no passive item[{0}]", item.ItemUID));
    return;
  }
  // A negative type turns into a huge index here, so the one upper check below rejects it as well.
  const auto type = static_cast<std::size_t>(static_cast<std::int32_t>(row->second.Type));
  if (type >= kPassiveTypeCount) {
    logError("__applyPassive", platform::Format(" - Reject, invalid passive type of item[{0}]", item.ItemUID));
    return;
  }
  CDummyUserInfo_DB& user = DB().userInfo;
  const DummyTime current = now();
  const auto minutes = std::chrono::minutes(row->second.Value);
  DummyTime& stamp = user.PassiveItemStamps[type];
  // With 10 minutes left, a 30 minute item makes 40. An unset or expired stamp starts again from
  // the current time, so the idle time in between is not charged to the new item.
  const bool running = stamp != kDummyMinTime && current < stamp;
  if (running) {
    stamp += minutes;  // the durations add up
  } else {
    stamp = current + minutes;
    if (row->second.Type == PassiveItemType::HEART) {
      const std::uint32_t max = shared().MAX_HEART;
      // Hearts are raised to the maximum but a count above it is kept. This happens only when the
      // effect starts, not when a running one is extended.
      if (user.Point(PointKind::HEART) < max) {
        user.Point(PointKind::HEART) = max;
        m_client->MyPoints().SetWithoutDirty(PointKind::HEART, max);
      }
      user.HeartStamp = kDummyMinTime;
      m_client->HeartClearStamp();
    }
  }
  m_client->PassiveSetTime(row->second.Type, ToUtcStamp(stamp));
}

// An item already owned is exchanged for its shop price, a passive one takes effect at once, and
// any other joins the owned items in both the record and the client.
void CPomeloProtocolWithDummy::__addUserItem(std::uint32_t uid) {
  const PersistentItem* item = findItem(uid);
  if (item == nullptr) {
    logError("__addUserItem", platform::Format(" - Reject, no item[{0}]", uid));
    return;
  }
  CDummyUserInfo_DB& user = DB().userInfo;
  CMyUserInfo& client = m_client->MyUserInfo();
  if (user.HasItem(uid)) {
    const PersistentShopData* shop = m_client->ShopTable();
    if (shop == nullptr) return;
    const auto price = std::find_if(shop->ItemPriceTbl.begin(), shop->ItemPriceTbl.end(),
                                    [uid](const PersistentItemPrice& p) { return p.ItemUID == uid; });
    // Without a price row there is no amount to credit, so the duplicate gives nothing.
    if (price == shop->ItemPriceTbl.end()) return;
    if (price->PriceType == ItemPriceType::FREE_RUBY) {
      grantFreeRuby(price->Price);
      return;
    }
    user.Point(PointKind::GOLD) += price->Price;
    m_client->MyPoints().SetWithoutDirty(PointKind::GOLD, user.Point(PointKind::GOLD));
    return;
  }
  const auto kind = static_cast<std::int32_t>(item->Kind);
  // Returning here keeps passive items out of the owned list, so getting the same one again
  // extends its time instead of being paid out as a duplicate.
  if (item->Kind == ItemKind::PASSIVE) {
    __applyPassive(*item);
    return;
  }
  if (item->Kind == ItemKind::ASSIST) {
    const auto slot = static_cast<std::size_t>(LoadoutPosPlayer::ASSIST);
    if (client.Loadout.Player[slot] == 0) {
      user.Loadout.Player[slot] = uid;
      client.Loadout.Player[slot] = uid;
    }
  }
  if (PersistentItemHelper::IsAssistant(*item)) {
    // The slot is the kind's distance from ASSISTANT_BEGIN, valid only because IsAssistant has
    // passed. An item is put on only where the slot holds 0, which means empty.
    const auto slot = static_cast<std::size_t>(kind - static_cast<std::int32_t>(ItemKindLayout::ASSISTANT_BEGIN));
    if (user.Loadout.Assistant[slot].fullbody == 0) {
      user.Loadout.Assistant[slot].fullbody = uid;
      client.Loadout.Assistant[slot][0] = uid;
    }
  }
  user.Items.push_back(uid);
  m_client->UserNewItems().insert(uid);
  client.Items.insert_or_assign(uid, ItemInfo(uid));
  m_client->RedDotAddNewItem(uid, item->Kind);
  m_client->FullSetAddItem(uid);
}

// hasBuyLimitCount is written only when a limit row exists, so callers must look at hasBuyLimit
// first. With a limit of 3, 2 bought gives true and 3 bought gives false.
void CPomeloProtocolWithDummy::__checkBuyLimit(std::uint32_t shopUID, bool& hasBuyLimit, bool& hasBuyLimitCount) {
  const PersistentShopData* shop = m_client->ShopTable();
  const PersistentBuyLimit* limit = shop == nullptr ? nullptr : shop->GetBuyLimit(shopUID);
  hasBuyLimit = limit != nullptr;
  if (limit == nullptr) return;
  const auto& counted = m_client->MyStoreInfo().BuyLimitInfos;
  const auto entry = counted.find(shopUID);
  const std::uint32_t bought = entry == counted.end() ? 0 : entry->second.Count;
  // More bought than the row allows (the table shrank) leaves none, not a
  // wrapped-around count.
  hasBuyLimitCount = limit->Count > bought;
}

bool CPomeloProtocolWithDummy::__equipItem_Player(const PersistentItem& item) {
  const LoadoutPosPlayer pos = m_client->ToLoadoutPosPlayer(item);
  // COUNT stands for no slot; leaving before it is used as an index keeps the record and the
  // client unchanged.
  if (pos == LoadoutPosPlayer::COUNT) return false;
  const auto slot = static_cast<std::size_t>(pos);
  DB().userInfo.Loadout.Player[slot] = item.ItemUID;
  save();
  m_client->MyUserInfo().Loadout.Player[slot] = item.ItemUID;
  return true;
}

bool CPomeloProtocolWithDummy::__equipItem_Assistant(const PersistentItem& item) {
  // This check has to precede the subtraction below, as a kind outside the range would give an
  // index that belongs to no assistant slot.
  if (!PersistentItemHelper::IsAssistant(item)) {
    logError("__equipItem_Assistant", platform::Format(" - Reject, item[{0}] is not an assistant", item.ItemUID));
    return false;
  }
  const auto slot = static_cast<std::size_t>(static_cast<std::int32_t>(item.Kind) -
                                             static_cast<std::int32_t>(ItemKindLayout::ASSISTANT_BEGIN));
  DB().userInfo.Loadout.Assistant[slot].fullbody = item.ItemUID;
  save();
  m_client->MyUserInfo().Loadout.Assistant[slot][0] = item.ItemUID;
  return true;
}

bool CPomeloProtocolWithDummy::__equipItem_Furniture(const PersistentItem& item) {
  if (!PersistentItemHelper::IsFurniture(item)) {
    logError("__equipItem_Furniture", platform::Format(" - Reject, item[{0}] is not a furniture", item.ItemUID));
    return false;
  }
  const auto slot = static_cast<std::size_t>(static_cast<std::int32_t>(item.Kind) -
                                             static_cast<std::int32_t>(ItemKindLayout::FURNITURE_BEGIN));
  DB().userInfo.Loadout.Furniture[slot].fullbody = item.ItemUID;
  save();
  m_client->MyUserInfo().Loadout.Furniture[slot][0] = item.ItemUID;
  return true;
}

void CPomeloProtocolWithDummy::grantFreeRuby(std::uint32_t amount) {
  // The change event needs both totals, so the old one is read before the client's amount is
  // overwritten.
  const std::uint32_t oldTotal = m_client->MyTotalRuby();
  CDummyUserInfo_DB& user = DB().userInfo;
  user.FreeRubyPoint += amount;
  m_client->MyUserInfo().FreeRubyPoint = user.FreeRubyPoint;
  m_client->RaiseChangedRuby(oldTotal, m_client->MyTotalRuby());
}

bool CPomeloProtocolWithDummy::isRubyPayable(std::uint32_t price) const {
  const CDummyUserInfo_DB& user = m__dummyDB->Data.userInfo;
  // Widened to 64 bits, so that two large amounts cannot wrap round to a sum below the price.
  return std::uint64_t{user.RubyPoint} + user.FreeRubyPoint >= price;
}

// Spends free rubies first and takes the rest from the others: 30 free and 100 others at a price
// of 50 leave 0 and 80. Callers must have checked isRubyPayable, since the unsigned subtraction
// would wrap on too small a balance.
void CPomeloProtocolWithDummy::payRuby(std::uint32_t price) {
  CDummyUserInfo_DB& user = DB().userInfo;
  if (user.FreeRubyPoint >= price) {
    user.FreeRubyPoint -= price;
    return;
  }
  // This needs the free amount still in place, so it is zeroed only afterwards.
  user.RubyPoint -= price - user.FreeRubyPoint;
  user.FreeRubyPoint = 0;
}

// Brings the client in line after payRuby, which changes the record alone.
void CPomeloProtocolWithDummy::refreshRubyDisplay() {
  const std::uint32_t oldTotal = m_client->MyTotalRuby();
  const CDummyUserInfo_DB& user = DB().userInfo;
  m_client->MyUserInfo().FreeRubyPoint = user.FreeRubyPoint;
  m_client->MyUserInfo().RubyPoint = user.RubyPoint;
  m_client->RaiseChangedRuby(oldTotal, m_client->MyTotalRuby());
}
