#pragma once
// The one place through which the game reaches its server and its sign-in
// service: a framework component that, when the framework initialises,
// reads the build's server entry and keeps the matching implementations
// of the operation, sign-in and storage contracts for the whole run.
#include <cstdint>
#include <functional>
#include <memory>

#include "framework/app/core/opal_framework.h"
#include "net/protocol/pomelo_protocol.h"
#include "platform/routine/routine.h"

class PomeloRPC final : public OpalStaticFWComponent<PomeloRPC> {
 public:
  // The offline server stands in a layer above this one, so the app hands
  // its maker in before boot; without one the offline entry has no
  // protocol (one error line, `REQ()` none, the start-up fails).
  using ProtocolFactory = std::function<std::unique_ptr<IPomeloProtocol>()>;
  static void SetOfflineProtocolFactory(ProtocolFactory factory) { m__offlineFactory = std::move(factory); }

  // The operations, sign-in and its read side, and the storage stub; none
  // before the initialise step (or with no instance).
  static IPomeloProtocol* REQ();
  static IAuthProtocol* AUTH();
  static IAuthHandle* HAuth();
  static IStorageProtocol* STORAGE();

  // Starts sign-in, then the protocol; calls back once with the outcome.
  // The protocol is not started when sign-in failed.
  platform::Routine Co_Startup(VoidDelegate<bool> cb);

  bool DatabaseTest = false;
  bool FunctionTest = false;
  bool StorageTest = false;

 protected:
  FWComponentType FWType() const override { return static_cast<FWComponentType>(101); }
  void initialize() override;
  bool setup() override;
  bool configuration() override;

 private:
  std::shared_ptr<IAuthProtocol> m_auth;
  std::shared_ptr<IAuthHandle> m_hAuth;  // the same object as m_auth
  std::unique_ptr<IPomeloProtocol> m_protocol;
  std::unique_ptr<IStorageProtocol> m_storage;

 public:
  FIELDS(DatabaseTest, FunctionTest, StorageTest)

 private:
  static inline ProtocolFactory m__offlineFactory;
};

class CPomeloRPCHelper {
 public:
  // Starts the routine on the application agent and forgets it.
  static void Call(platform::Routine co);
  // Starts it there and answers the running handle to wait on.
  static platform::RoutineHandle CallFor(platform::Routine co);
};

// Reward formulas shared by the result screens and the offline server.
class CPomeloShared {
 public:
  static std::uint32_t CalcMatchRegularGold(std::int32_t remainLimit, std::int32_t defaultPoint,
                                            std::int32_t addedPoint);
  static std::uint32_t CalcMatchRegularStory(std::int32_t remainLimit);
  static std::uint32_t CalcMatchRegularAssistExp(std::int32_t activatedAssistCount, std::int32_t defaultPoint,
                                                 std::int32_t addedPoint);
  static std::uint32_t CalcMatchTimeScoreGold(std::int32_t remainLimit, std::int32_t defaultPoint,
                                              std::int32_t addedPoint);
};
