#pragma once
// The records of sign-in: the identity and its linked providers, the
// provider kinds, a sign-in request and the sign-in settings, each with the
// builder its callers use.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "framework/foundation/delegates.h"

// The signed-in identity; its account id is the player's id towards the
// server and the name of the save files.
struct AuthProviderData {
  AuthProviderData() = default;
  AuthProviderData(std::string userId, std::string providerId)
      : UserID(std::move(userId)), ProviderID(std::move(providerId)) {}
  std::string UserID;
  // "guest", "google", "iosgamecenter", "facebook", "Dummy", ...
  std::string ProviderID;
};

struct AuthUser {
  std::string AuthID;
  // The sign-in providers linked to the account, first linked first.
  std::vector<AuthProviderData> ProviderData;

  void AddProvider(AuthProviderData data) { ProviderData.push_back(std::move(data)); }
  // The first entry equal in both values takes the last one's place.
  void RemoveProvider(const AuthProviderData& data);
  // The form log lines show.
  std::string ToString() const;

  class Builder {
   public:
    Builder& setAuthID(std::string id) {
      m_id = std::move(id);
      return *this;
    }
    Builder& AddProvider(AuthProviderData data) {
      m_providers.push_back(std::move(data));
      return *this;
    }
    AuthUser Build() { return AuthUser{std::move(m_id), std::move(m_providers)}; }

   private:
    std::string m_id;
    std::vector<AuthProviderData> m_providers;
  };
};

enum class AuthProviderType : std::int32_t {
  APT_ANONYMOUS = 0,
  APT_EMAIL = 1,
  APT_GPGS = 2,
  APT_GAME_CENTER = 3,
  APT_FACEBOOK = 4,
  APT_COUNT = 5,  // also: no provider chosen
};

struct SignInParam {
  AuthProviderType provider = AuthProviderType::APT_COUNT;
  std::string email;
  std::string password;
  VoidDelegate<bool, std::string> callback;

  class Builder {
   public:
    Builder& setProvider(AuthProviderType provider) {
      m_provider = provider;
      return *this;
    }
    Builder& setEmail(std::string email) {
      m_email = std::move(email);
      return *this;
    }
    Builder& setPassword(std::string password) {
      m_password = std::move(password);
      return *this;
    }
    Builder& setCallback(VoidDelegate<bool, std::string> callback) {
      m_callback = std::move(callback);
      return *this;
    }
    SignInParam Build() { return SignInParam{m_provider, std::move(m_email), std::move(m_password), std::move(m_callback)}; }

   private:
    AuthProviderType m_provider = AuthProviderType::APT_COUNT;
    std::string m_email;
    std::string m_password;
    VoidDelegate<bool, std::string> m_callback;
  };
};

struct CAuthProtocolCfg {
  std::vector<AuthProviderType> providers;
  bool enableSignInWhenAnonymous = false;

  class Builder {
   public:
    Builder& addProvider(AuthProviderType type) {
      m_providers.push_back(type);
      return *this;
    }
    Builder& enableSignInWhenAnonymous(bool enable) {
      m_enable = enable;
      return *this;
    }
    CAuthProtocolCfg Build() { return CAuthProtocolCfg{std::move(m_providers), m_enable}; }

   private:
    std::vector<AuthProviderType> m_providers;
    bool m_enable = false;
  };
};

// The game's sign-in settings.
class CPomeloAuthHelper {
 public:
  static constexpr bool EnableSignInWhenAnonymous = true;
  static CAuthProtocolCfg BuildCfg();
};

// What a sign-in answers for a provider kind no implementation supports.
inline constexpr const char* kSignInUnimplemented = "Failed Login 1 - ErrorCode[Unimplemented]";
