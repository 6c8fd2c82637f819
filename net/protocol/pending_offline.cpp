/*
 * Answers each protocol operation on the spot, without contacting a server. The operations are
 * routines that invoke the callback, if one was given, before their co_return, so none of them
 * waits. Requests for user data report false with null or empty data. The only state is m_valid,
 * which Startup sets and nothing here clears.
 */
#include "net/protocol/pending_offline.h"

#include "platform/core/log.h"

namespace {
void NotBuilt(const char* what) {
  platform::Log::Warning(std::string("[Pomelo] PendingOfflineProtocol.") + what + "(): the offline server is not built.");
}
}  // namespace

void PendingOfflineProtocol::Startup(VoidDelegate<bool> cb) {
  // Set before the callback, so a callback that asks IsValid() already gets true.
  m_valid = true;
  if (cb) cb(true);
}

platform::Routine PendingOfflineProtocol::HasAccount(VoidDelegate<PomeloREQError> cb) {
  NotBuilt("HasAccount");
  if (cb) cb(PomeloREQError::Unknown);
  // This makes the body a coroutine; without it the function would have to build and return a
  // Routine itself.
  co_return;
}
platform::Routine PendingOfflineProtocol::CreateUser(std::string, VoidDelegate<PomeloREQError> cb) {
  NotBuilt("CreateUser");
  if (cb) cb(PomeloREQError::Unknown);
  co_return;
}
platform::Routine PendingOfflineProtocol::Login(VoidDelegate<bool> cb) {
  NotBuilt("Login");
  if (cb) cb(false);
  co_return;
}
platform::Routine PendingOfflineProtocol::GetUserPublic(std::string, VoidDelegate<bool, const UserPB_DB*> cb) {
  NotBuilt("GetUserPublic");
  // The pointer comes with a false flag and is null, so a callback must test the flag before
  // reading through it.
  if (cb) cb(false, nullptr);
  co_return;
}
platform::Routine PendingOfflineProtocol::GetUserPrivate(std::string, VoidDelegate<bool, const UserPP_DB*> cb) {
  NotBuilt("GetUserPrivate");
  if (cb) cb(false, nullptr);
  co_return;
}
platform::Routine PendingOfflineProtocol::GetUserItems(std::string, VoidDelegate<bool, std::vector<ItemInfo>> cb) {
  NotBuilt("GetUserItems");
  if (cb) cb(false, {});
  co_return;
}
platform::Routine PendingOfflineProtocol::GetUserItem(std::string, std::uint32_t, VoidDelegate<bool, const Item_DB*> cb) {
  NotBuilt("GetUserItem");
  if (cb) cb(false, nullptr);
  co_return;
}
// Differs from its neighbours: it reports success and logs nothing.
platform::Routine PendingOfflineProtocol::SyncPoints(VoidDelegate<bool> cb) {
  if (cb) cb(true);
  co_return;
}
platform::Routine PendingOfflineProtocol::CheckAttendanceBasic(VoidDelegate<PomeloREQError> cb) {
  NotBuilt("CheckAttendanceBasic");
  if (cb) cb(PomeloREQError::Unknown);
  co_return;
}
platform::Routine PendingOfflineProtocol::CheckAttendanceEvent(int, VoidDelegate<PomeloREQError> cb) {
  NotBuilt("CheckAttendanceEvent");
  if (cb) cb(PomeloREQError::Unknown);
  co_return;
}
platform::Routine PendingOfflineProtocol::CheckChangeDate(VoidDelegate<PomeloREQError> cb) {
  NotBuilt("CheckChangeDate");
  if (cb) cb(PomeloREQError::Unknown);
  co_return;
}
platform::Routine PendingOfflineProtocol::GetPatchVersion(VoidDelegate<std::string, PomeloREQError> cb) {
  NotBuilt("GetPatchVersion");
  if (cb) cb(std::string(), PomeloREQError::Unknown);
  co_return;
}
// Takes no callback, so the log line is the only sign that the call was not carried out.
platform::Routine PendingOfflineProtocol::WithdrawAccount() {
  NotBuilt("WithdrawAccount");
  co_return;
}
platform::Routine PendingOfflineProtocol::SyncMagicSpheres(std::string, std::uint32_t, std::uint32_t,
                                                           VoidDelegate<PomeloREQError> cb) {
  NotBuilt("SyncMagicSpheres");
  if (cb) cb(PomeloREQError::Unknown);
  co_return;
}
platform::Routine PendingOfflineProtocol::GetMatchList(int, VoidDelegate<PomeloREQError, CMatchListData> cb) {
  NotBuilt("GetMatchList");
  // The error comes first and the data second here; GetPatchVersion passes them the other way
  // round.
  if (cb) cb(PomeloREQError::Unknown, {});
  co_return;
}
