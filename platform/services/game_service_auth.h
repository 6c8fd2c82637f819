#pragma once
// The game-service SDK's sign-in: members of the platform, each with the
// identity providers mapped to it ("guest", "google", "iosgamecenter",
// "facebook"), the device's login and its last logged-in provider, and the
// temporary withdrawal with its grace period. There is no platform account
// server on this machine: the local stand-in keeps the members in the data
// folder ("game_service_members.json", written atomically at every change),
// and the device holds one account per provider. Answers come one frame
// later on the main thread, as the SDK's callbacks would.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/game_service.h"

namespace platform {

class GameServiceAuth {
 public:
  static constexpr const char* kFileName = "game_service_members.json";
  static constexpr const char* kGuest = "guest";
  // The provider's account already belongs to another member.
  static constexpr int kAlreadyMappedToOtherMember = 3302;
  static constexpr int kNotLoggedIn = 3001;
  static constexpr int kUnknownProvider = 3002;
  static constexpr int kNoWithdrawal = 3003;
  static constexpr int kBadTicket = 3004;
  // Days of the temporary withdrawal's grace period.
  static constexpr int kGraceDays = 14;

  // What a login answers of the member: its id, and while a deletion is
  // pending the date ("YYYY-MM-DD") until which it can be cancelled.
  struct MemberInfo {
    std::string userId;
    std::string withdrawalGraceEnd;
    bool HasPendingWithdrawal() const { return !withdrawalGraceEnd.empty(); }
  };
  using Answer = std::function<void(const GameServiceError&)>;
  using LoginAnswer = std::function<void(const GameServiceError&, const MemberInfo&)>;

  static void Login(const std::string& provider, LoginAnswer answer);
  // The same with additional settings; "ignore_already_logged_in" = "true"
  // logs in again while a login holds.
  static void Login(const std::string& provider, const std::map<std::string, std::string>& settings,
                    LoginAnswer answer);
  static void LoginWithLastLoggedInProvider(LoginAnswer answer);
  static void AddMapping(const std::string& provider, Answer answer);
  static void RemoveMapping(const std::string& provider, Answer answer);
  static void ChangeLoginWithForcingMappingTicket(const std::string& ticket, Answer answer);
  static void Logout(Answer answer);
  static void RequestTemporaryWithdrawal(std::function<void(const GameServiceError&, const std::string& graceEnd)> answer);
  static void CancelTemporaryWithdrawal(Answer answer);

  // Empty while nobody is logged in.
  static std::string CurrentUserId();
  // Empty when the device has none (or after a logout).
  static std::string LastLoggedInProvider();
  static std::string ProviderUserId(const std::string& provider);
  // The providers mapped to the logged-in member, first mapped first.
  static std::vector<std::string> MappedProviders();
  static bool IsSuccess(const GameServiceError& error) { return error.IsSuccess(); }

  // The platform's state, as the file holds it.
  struct Member {
    std::string userId;
    std::vector<std::pair<std::string, std::string>> mappings;  // provider, provider's user id
    std::string withdrawalGraceEnd;
    bool operator==(const Member&) const = default;
  };
  struct State {
    std::vector<Member> members;
    std::string current;       // the logged-in member
    std::string lastProvider;  // the device's last logged-in provider
    int nextId = 1;
    bool operator==(const State&) const = default;
  };
  // Bad input gives none and one line in `error`.
  static std::optional<State> Parse(std::string_view text, std::string* error);
  static std::string Write(const State& state);

  // The stand-in's settings: the account the device holds for a provider
  // (by default one made from the device id), and what the next call
  // answers instead of its rule (tests).
  static void SetDeviceAccount(const std::string& provider, std::string providerUserId);
  static void FailNextCall(GameServiceError error);
  // Forgets what was read, so the next call reads the data folder again.
  static void Reload();
  static void Reset();
};

}  // namespace platform
