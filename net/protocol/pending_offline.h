#pragma once
// STAND-IN until the offline server lands: the protocol the facade picks
// for an entry whose operations are not the HTTP server's. It starts, and
// answers every operation at once as a failure, with one log line. Replace
// by `CPomeloProtocolWithDummy` in pomelo_rpc.cpp and delete this file.
#include "net/protocol/pomelo_protocol.h"

class PendingOfflineProtocol final : public IPomeloProtocol {
 public:
  bool IsValid() const override { return m_valid; }
  void Setup(const CDBProtocolConfig&, bool) override {}
  void Startup(VoidDelegate<bool> cb) override;
  void Configuration() override {}
  platform::Routine HasAccount(VoidDelegate<PomeloREQError> cb) override;
  platform::Routine CreateUser(std::string, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine Login(VoidDelegate<bool> cb) override;
  platform::Routine GetUserPublic(std::string, VoidDelegate<bool, const UserPB_DB*> cb) override;
  platform::Routine GetUserPrivate(std::string, VoidDelegate<bool, const UserPP_DB*> cb) override;
  platform::Routine GetUserItems(std::string, VoidDelegate<bool, std::vector<ItemInfo>> cb) override;
  platform::Routine GetUserItem(std::string, std::uint32_t, VoidDelegate<bool, const Item_DB*> cb) override;
  platform::Routine SyncPoints(VoidDelegate<bool> cb) override;
  platform::Routine CheckAttendanceBasic(VoidDelegate<PomeloREQError> cb) override;
  platform::Routine CheckAttendanceEvent(int, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine CheckChangeDate(VoidDelegate<PomeloREQError> cb) override;
  platform::Routine GetPatchVersion(VoidDelegate<std::string, PomeloREQError> cb) override;
  platform::Routine WithdrawAccount() override;
  platform::Routine SyncMagicSpheres(std::string, std::uint32_t, std::uint32_t, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine GetMatchList(int, VoidDelegate<PomeloREQError, CMatchListData> cb) override;

 private:
  bool m_valid = false;
};
