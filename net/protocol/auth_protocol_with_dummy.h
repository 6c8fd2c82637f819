#pragma once
// The local sign-in, which needs no platform service: the account id is
// "DummyUserID" (isLocal) or the device's unique identifier. The start-up
// already holds the user, but nobody is signed in until a sign-in, which
// every provider passes on the next frame. A guest cannot sign out.
//
// The test settings stand for what a device may remember: a start that
// fails, an account with linked providers signed in from an earlier run,
// and a platform that refuses sign-outs or withdrawals.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/protocol/pomelo_protocol.h"

class CAuthProtocolWithDummy final : public IAuthProtocol,
                                     public CAuthHandleState,
                                     public std::enable_shared_from_this<CAuthProtocolWithDummy> {
 public:
  explicit CAuthProtocolWithDummy(bool isLocal) : m_isLocal(isLocal) {}

  static constexpr const char* kLocalAuthID = "DummyUserID";

  // The device identifier a non-local sign-in uses.
  static void SetDeviceId(std::string id) { m__deviceId = std::move(id); }
  static const std::string& DeviceId() { return m__deviceId; }
  static void SetStartupFails(bool fails) { m__startupFails = fails; }
  // An account with these providers, signed in from an earlier run.
  static void SetLinkedProviders(std::optional<std::vector<AuthProviderData>> providers) {
    m__providers = std::move(providers);
  }
  static void SetWithdrawalFails(bool fails) { m__withdrawalFails = fails; }
  static void SetSignOutFails(bool fails) { m__signOutFails = fails; }
  static void __ResetTestSettings() {
    m__startupFails = false;
    m__providers.reset();
    m__withdrawalFails = false;
    m__signOutFails = false;
  }

  // --- IAuthProtocol ---
  bool IsValid() const override { return m_valid; }
  void Setup(CAuthProtocolCfg) override {}
  void Startup(VoidDelegate<bool> cb) override;
  void Cleanup() override { m_valid = false; }
  void SignIn(SignInParam param) override;
  void SignInForLastLoggedInProvider(VoidDelegate<bool> cb) override;
  void AddMapping(AuthProviderType type, VoidDelegate<bool, std::string> cb) override;
  void SignOut(VoidDelegate<bool> cb) override;
  void RequestWithdrawal(VoidDelegate<bool> cb) override;

  bool IsLocal() const { return m_isLocal; }

  float m_latency = 0.0f;  // seconds before a sign-in or sign-out takes effect

 private:
  AuthUser NewUser() const;

  static inline std::string m__deviceId = "local-device";
  static inline bool m__startupFails = false;
  static inline std::optional<std::vector<AuthProviderData>> m__providers;
  static inline bool m__withdrawalFails = false;
  static inline bool m__signOutFails = false;
  bool m_isLocal;
  bool m_valid = false;
  bool m_signingOut = false;
};
