#pragma once
// Sign-in through the game-service SDK: a guest account or an account of
// an identity provider, a provider linked to a guest account, a switch to
// the account that already owns a provider, the cancellation of a pending
// deletion, sign-out and the deletion request. The SDK's answers come on
// the main thread; `m_signing` is set while one is awaited.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "net/protocol/pomelo_protocol.h"
#include "platform/services/game_service.h"
#include "platform/services/game_service_auth.h"

class CAuthProtocolWithGameService final : public IAuthProtocol,
                                           public CAuthHandleState,
                                           public std::enable_shared_from_this<CAuthProtocolWithGameService> {
 public:
  // The text a caller recognises when the layer switched to the account
  // that owns the provider.
  static constexpr const char* kAlreadyMappedToOtherMember = "AUTH_ADD_MAPPING_ALREADY_MAPPED_TO_OTHER_MEMBER";

  // --- IAuthProtocol ---
  bool IsValid() const override { return m_valid; }
  void Setup(CAuthProtocolCfg cfg) override { m_config = std::move(cfg); }
  void Startup(VoidDelegate<bool> cb) override;
  void Cleanup() override { m_valid = false; }
  void SignIn(SignInParam param) override;
  void SignInForLastLoggedInProvider(VoidDelegate<bool> cb) override;
  void AddMapping(AuthProviderType type, VoidDelegate<bool, std::string> cb) override;
  void SignOut(VoidDelegate<bool> cb) override;
  void RequestWithdrawal(VoidDelegate<bool> cb) override;


  bool IsSigning() const { return m_signing; }

 private:
  using Callback = VoidDelegate<bool, std::string>;
  using Handler = void (CAuthProtocolWithGameService::*)(const Callback&);
  static const std::array<Handler, 5> m__signInFuncTable;

  void signInGuest(const Callback& cb) { login(platform::GameServiceAuth::kGuest, cb); }
  void signInEmail(const Callback& cb);
  void signInGoogle(const Callback& cb) { providerSignIn("google", cb); }
  void signInGameCenter(const Callback& cb) { providerSignIn("iosgamecenter", cb); }
  void signInFacebook(const Callback& cb) { providerSignIn("facebook", cb); }

  void login(const std::string& provider, const Callback& cb);
  void providerSignIn(const std::string& provider, const Callback& cb);
  void switchDialog(const platform::GameServiceError& error, const Callback& cb);
  void cancelWithdrawalDialog(const Callback& cb);
  static AuthUser userFromMappingList();
  static AuthUser userFromLastProvider();

  bool m_valid = false;
  std::optional<CAuthProtocolCfg> m_config;
  bool m_enableSignInWhenAnonymous = false;
  bool m_signing = false;
};
