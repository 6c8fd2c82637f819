/*
 * Answers requests from constants, with no state but a started flag. Most requests go through
 * `refuse`, which logs a warning naming the operation and passes the callback with its failure
 * values to `answer`, the coroutine that calls back and ends. `UsePendingOffline` gives the facade
 * a factory for such objects, and each one reports itself valid only after its `Startup`.
 */
#pragma once
// The offline entry's protocol for tests that boot the protocol facade
// without an offline server of their own (the protocol's tests link none):
// it starts, and answers every operation at once as a failure, with one log
// line. The game itself always installs its offline server.
#include <memory>
#include <string>
#include <vector>

#include "net/protocol/pomelo_protocol.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/core/log.h"

namespace test_support {

class PendingOfflineProtocol final : public IPomeloProtocol {
 public:
  bool IsValid() const override { return m_valid; }
  void Setup(const CDBProtocolConfig&, bool) override {}
  void Startup(VoidDelegate<bool> cb) override {
    // Set before the callback runs, so a callback that asks IsValid already sees true.
    m_valid = true;
    if (cb) cb(true);
  }
  void Configuration() override {}
  platform::Routine HasAccount(VoidDelegate<PomeloREQError> cb) override {
    return refuse("HasAccount", cb, PomeloREQError::Unknown);
  }
  platform::Routine CreateUser(std::string, VoidDelegate<PomeloREQError> cb) override {
    return refuse("CreateUser", cb, PomeloREQError::Unknown);
  }
  platform::Routine Login(VoidDelegate<bool> cb) override { return refuse("Login", cb, false); }
  platform::Routine GetUserPublic(std::string, VoidDelegate<bool, const UserPB_DB*> cb) override {
    return refuse("GetUserPublic", cb, false, static_cast<const UserPB_DB*>(nullptr));
  }
  platform::Routine GetUserPrivate(std::string, VoidDelegate<bool, const UserPP_DB*> cb) override {
    return refuse("GetUserPrivate", cb, false, static_cast<const UserPP_DB*>(nullptr));
  }
  platform::Routine GetUserItems(std::string, VoidDelegate<bool, std::vector<ItemInfo>> cb) override {
    return refuse("GetUserItems", cb, false, std::vector<ItemInfo>{});
  }
  platform::Routine GetUserItem(std::string, std::uint32_t, VoidDelegate<bool, const Item_DB*> cb) override {
    return refuse("GetUserItem", cb, false, static_cast<const Item_DB*>(nullptr));
  }
  // Unlike the other requests with a callback, this one reports success and logs nothing.
  platform::Routine SyncPoints(VoidDelegate<bool> cb) override { return answer(cb, true); }
  platform::Routine CheckAttendanceBasic(VoidDelegate<PomeloREQError> cb) override {
    return refuse("CheckAttendanceBasic", cb, PomeloREQError::Unknown);
  }
  platform::Routine CheckAttendanceEvent(int, VoidDelegate<PomeloREQError> cb) override {
    return refuse("CheckAttendanceEvent", cb, PomeloREQError::Unknown);
  }
  platform::Routine CheckChangeDate(VoidDelegate<PomeloREQError> cb) override {
    return refuse("CheckChangeDate", cb, PomeloREQError::Unknown);
  }
  platform::Routine GetPatchVersion(VoidDelegate<std::string, PomeloREQError> cb) override {
    return refuse("GetPatchVersion", cb, std::string(), PomeloREQError::Unknown);
  }
  platform::Routine WithdrawAccount() override {
    // There is no callback to carry a failure, so the warning is the only trace of the call.
    notBuilt("WithdrawAccount");
    co_return;
  }
  platform::Routine SyncMagicSpheres(std::string, std::uint32_t, std::uint32_t,
                                     VoidDelegate<PomeloREQError> cb) override {
    return refuse("SyncMagicSpheres", cb, PomeloREQError::Unknown);
  }
  platform::Routine GetMatchList(int, VoidDelegate<PomeloREQError, CMatchListData> cb) override {
    return refuse("GetMatchList", cb, PomeloREQError::Unknown, CMatchListData{});
  }

 private:
  static void notBuilt(const char* what) {
    platform::Log::Warning(std::string("[Pomelo] PendingOfflineProtocol.") + what +
                           "(): the offline server is not built.");
  }
  // The callback and values are taken by value so the coroutine frame owns them after the caller's
  // temporaries are gone. Being static, it keeps no pointer to the protocol object either. An
  // empty callback is skipped and the routine simply ends.
  template <class... A, class... V>
  static platform::Routine answer(VoidDelegate<A...> cb, V... values) {
    if (cb) cb(values...);
    co_return;
  }
  // A plain function, not a coroutine: the warning is written at the call itself, while the
  // callback runs in the body of the returned routine. Login, for example, logs
  // "PendingOfflineProtocol.Login()" and its routine then calls cb(false).
  template <class... A, class... V>
  static platform::Routine refuse(const char* what, VoidDelegate<A...> cb, V... values) {
    notBuilt(what);
    return answer(std::move(cb), values...);
  }

  bool m_valid = false;
};

// Makes it the offline entry's protocol of the facade.
inline void UsePendingOffline() {
  // Each run of the factory makes a new object, so a started flag never carries over from an
  // earlier one.
  PomeloRPC::SetOfflineProtocolFactory([] { return std::make_unique<PendingOfflineProtocol>(); });
}

}  // namespace test_support
