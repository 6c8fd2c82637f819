// Buy-limit counts and the cash packages on sale.
#include "net/offline_server/pomelo_protocol_with_dummy.h"
#include "platform/text/format.h"

platform::Routine CPomeloProtocolWithDummy::SyncStoreInfo(VoidDelegate<PomeloREQError> cb) {
  co_yield latency();
  if (!requireDB("SyncStoreInfo")) {
    co_yield durable();
    if (cb) cb(PomeloREQError::Unknown);
    co_return;
  }
  save();
  CDummyUserStoreInfo_DB& store = DB().userStoreInfo;
  // Until the refresh is due, the counts and the client's store info stay as they are.
  if (now() < store.RefreshStamp) {
    co_yield durable();
    if (cb) cb(PomeloREQError::NONE);
    co_return;
  }
  if (const PersistentShopData* shop = m_client->ShopTable()) {
    for (const PersistentBuyLimit& row : shop->BuyLimitTbl) {
      if (row.LimitType == BuyLimitType::MONTH || row.LimitType == BuyLimitType::DAY) store.RemoveBuyLimit(row.UID);
    }
  }
  // The next refresh is counted from now and not from the old stamp, so a long absence leads to
  // one refresh, not a series.
  store.RefreshStamp = now() + std::chrono::minutes(CDummyUserStoreInfo_DB::__REFRESH_Minute);
  // Copied only after the expired counts are removed, because __checkBuyLimit reads the client's
  // copy and not the record.
  m_client->MyStoreInfo() = store.ToInfo();
  save();
  co_yield durable();
  if (cb) cb(PomeloREQError::NONE);
}

// Builds the list anew and replaces the client's whole list, so packages whose window has closed
// drop out.
void CPomeloProtocolWithDummy::setCashPackageInfo() {
  std::vector<CCashPackageInfo> onSale;
  const DummyTime at = now();
  if (const PersistentShopData* shop = m_client->ShopTable()) {
    for (const PersistentCashPackageGoods& row : shop->CashPackageGoodsTbl) {
      const auto start = platform::ParseEnUsStamp(row.Start);
      const auto end = platform::ParseEnUsStamp(row.End);
      // A window that cannot be read is not on sale.
      if (!start || !end) {
        logError("setCashPackageInfo", platform::Format(" - Skip, no sale window for goods[{0}]", row.UID));
        continue;
      }
      // The start belongs to the window and the end does not, so of two windows that meet, only
      // the later is open at that moment.
      if (ToDummyTime(*start) <= at && at < ToDummyTime(*end))
        onSale.push_back(CCashPackageInfo{row.UID, *start, *end});
    }
  }
  m_client->CashPackageInfos() = std::move(onSale);
}
