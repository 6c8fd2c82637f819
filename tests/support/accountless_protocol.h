#pragma once
// The base of a test's fake server: the boot and account operations, which
// no screen test scripts, answer at once as a server without the player's
// account would (each with its failure value); the fake serves the rest.
#include <cstdint>
#include <string>
#include <vector>

#include "net/protocol/pomelo_protocol.h"

namespace test_support {

class CAccountlessProtocol : public IPomeloProtocol {
 public:
  bool IsValid() const override { return true; }
  void Setup(const CDBProtocolConfig&, bool) override {}
  void Startup(VoidDelegate<bool> cb) override {
    if (cb) cb(true);
  }
  void Configuration() override {}
  platform::Routine HasAccount(VoidDelegate<PomeloREQError> cb) override { return answerNow(cb, PomeloREQError::Unknown); }
  platform::Routine CreateUser(std::string, VoidDelegate<PomeloREQError> cb) override {
    return answerNow(cb, PomeloREQError::Unknown);
  }
  platform::Routine Login(VoidDelegate<bool> cb) override { return answerNow(cb, false); }
  platform::Routine GetUserPublic(std::string, VoidDelegate<bool, const UserPB_DB*> cb) override {
    return answerNow(cb, false, static_cast<const UserPB_DB*>(nullptr));
  }
  platform::Routine GetUserPrivate(std::string, VoidDelegate<bool, const UserPP_DB*> cb) override {
    return answerNow(cb, false, static_cast<const UserPP_DB*>(nullptr));
  }
  platform::Routine GetUserItems(std::string, VoidDelegate<bool, std::vector<ItemInfo>> cb) override {
    return answerNow(cb, false, std::vector<ItemInfo>{});
  }
  platform::Routine GetUserItem(std::string, std::uint32_t, VoidDelegate<bool, const Item_DB*> cb) override {
    return answerNow(cb, false, static_cast<const Item_DB*>(nullptr));
  }
  platform::Routine SyncPoints(VoidDelegate<bool> cb) override { return answerNow(cb, false); }
  platform::Routine CheckAttendanceBasic(VoidDelegate<PomeloREQError> cb) override {
    return answerNow(cb, PomeloREQError::Unknown);
  }
  platform::Routine CheckAttendanceEvent(int, VoidDelegate<PomeloREQError> cb) override {
    return answerNow(cb, PomeloREQError::Unknown);
  }
  platform::Routine CheckChangeDate(VoidDelegate<PomeloREQError> cb) override {
    return answerNow(cb, PomeloREQError::Unknown);
  }
  platform::Routine GetPatchVersion(VoidDelegate<std::string, PomeloREQError> cb) override {
    return answerNow(cb, std::string(), PomeloREQError::Unknown);
  }

 protected:
  // The answer given on the routine's first step, without waiting a frame.
  template <class... A, class... V>
  static platform::Routine answerNow(VoidDelegate<A...> cb, V... args) {
    if (cb) cb(args...);
    co_return;
  }
  // How many of the recorded `calls` were of the operation `op`.
  template <class Call>
  static int countOf(const std::vector<Call>& calls, const std::string& op) {
    int n = 0;
    for (const Call& c : calls) n += c.op == op ? 1 : 0;
    return n;
  }
};

}  // namespace test_support
