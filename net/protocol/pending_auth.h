#pragma once
// STAND-IN until sign-in lands (the game-service SDK sign-in and local
// sign-in): a local sign-in that is signed in from its start, with the
// fixed account id "DummyUserID" (isLocal) or the device identifier. The
// protocol facade creates it for every `Auth` kind meanwhile. Replace by
// `CAuthProtocolWithDummy` / `CAuthProtocolWithGameService` in
// pomelo_rpc.cpp and delete this file.
#include <optional>
#include <string>
#include <vector>

#include "net/protocol/pomelo_protocol.h"

class PendingLocalAuth final : public IAuthProtocol, public IAuthHandle {
 public:
  explicit PendingLocalAuth(bool isLocal) : m_isLocal(isLocal) {}

  // The device identifier a non-local sign-in uses (tests and settings).
  static void SetDeviceId(std::string id) { m__deviceId = std::move(id); }
  static const std::string& DeviceId() { return m__deviceId; }
  // Makes the next start fail (tests).
  static void SetStartupFails(bool fails) { m__startupFails = fails; }
  // Signs in as a linked account instead of a guest, with these providers
  // (tests and settings).
  static void SetLinkedProviders(std::optional<std::vector<AuthProviderData>> providers) {
    m__providers = std::move(providers);
  }
  // Makes the SDK refuse withdrawals or sign-outs (tests).
  static void SetWithdrawalFails(bool fails) { m__withdrawalFails = fails; }
  static void SetSignOutFails(bool fails) { m__signOutFails = fails; }
  static void __ResetTestSettings() {
    m__startupFails = false;
    m__providers.reset();
    m__withdrawalFails = false;
    m__signOutFails = false;
  }

  bool IsValid() const override { return m_valid; }
  void Startup(VoidDelegate<bool> cb) override;
  void Cleanup() override { m_user.reset(); }
  void SignOut(VoidDelegate<bool> cb) override;
  void RequestWithdrawal(VoidDelegate<bool> cb) override;

  bool IsSignedIn() const override { return m_user.has_value(); }
  bool IsAnonymous() const override { return !m__providers.has_value(); }
  bool CanSignInAnonymous() const override { return true; }
  bool CanSignInWithCredential() const override { return false; }
  bool CanSignOut() const override { return m_user.has_value(); }
  const AuthUser* CurrentUser() const override { return m_user ? &*m_user : nullptr; }
  bool IsLocal() const { return m_isLocal; }

 private:
  static inline std::string m__deviceId = "local-device";
  static inline bool m__startupFails = false;
  static inline std::optional<std::vector<AuthProviderData>> m__providers;
  static inline bool m__withdrawalFails = false;
  static inline bool m__signOutFails = false;
  bool m_isLocal;
  bool m_valid = false;
  std::optional<AuthUser> m_user;
};
