/*
 * Simulates sign-in on a member list that is read from a JSON file on first use and written back
 * after each successful change. A request is queued for the next frame, and there it takes any
 * forced failure, loads the store, checks its rule, changes the state, saves and answers, in that
 * order. The getters read the same store at once, so they show a request's effect only after its
 * frame. A member is found either by its user id or by a provider account mapped to it, and the
 * device's account for a provider decides which member a login reaches.
 */
#include "platform/services/game_service_auth.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/services/service_answers.h"
#include "platform/storage/storage.h"

namespace platform {
namespace {

using Member = GameServiceAuth::Member;
using State = GameServiceAuth::State;

constexpr const char* kTicketPrefix = "force:";

// Only `state` goes to the file. The device accounts and the forced failure live in memory: they
// outlast Reload but not Reset.
struct Store {
  bool loaded = false;
  GuardedFile file;
  State state;
  std::map<std::string, std::string> deviceAccounts;
  std::optional<GameServiceError> failNext;
};

Store& TheStore() {
  static Store store;
  return store;
}

// Gives the store for the present data folder. It reads again when the folder has changed or
// Reload cleared the flag; otherwise it returns what is in memory. Requests and getters go through
// here, never straight to TheStore().state, which may be stale or not yet read.
Store& Loaded() {
  Store& s = TheStore();
  const std::filesystem::path file = Storage::DataDir() / GameServiceAuth::kFileName;
  if (s.loaded && s.file.File() == file) return s;
  // Set before reading, so a file that is absent or refused is not tried again at each call. The
  // state is emptied first, so a refused text leaves no members rather than those of the previous
  // folder.
  s.loaded = true;
  s.state = State{};
  s.file.Load(file, "GameServiceAuth", [&s](std::string_view text, std::string* error) {
    std::optional<State> state = GameServiceAuth::Parse(text, error);
    if (state) s.state = std::move(*state);
    return state.has_value();
  });
  return s;
}

void Save(Store& s) { s.file.Write(GameServiceAuth::Write(s.state)); }

// The pointer goes into the vector and is invalid once a member is added. An empty id, as when
// nobody is logged in, finds nothing, since Parse refuses members without an id.
Member* FindMember(State& state, const std::string& userId) {
  for (Member& m : state.members) {
    if (m.userId == userId) return &m;
  }
  return nullptr;
}

const std::string* MappingOf(const Member& member, const std::string& provider) {
  for (const auto& [name, id] : member.mappings) {
    if (name == provider) return &id;
  }
  return nullptr;
}

// The reverse lookup, from a provider account to its member. If two members held the same account,
// the first in the list would win.
Member* OwnerOf(State& state, const std::string& provider, const std::string& providerUserId) {
  for (Member& m : state.members) {
    const std::string* id = MappingOf(m, provider);
    if (id != nullptr && *id == providerUserId) return &m;
  }
  return nullptr;
}

bool KnownProvider(const std::string& provider) {
  return provider == GameServiceAuth::kGuest || provider == "google" || provider == "iosgamecenter" ||
         provider == "facebook";
}

// Without an override the account is made from the provider's name: "google" gives
// "google-local-device". It is the same on each run, so a later login finds the same member in the
// file.
std::string DeviceAccount(Store& s, const std::string& provider) {
  auto it = s.deviceAccounts.find(provider);
  return it != s.deviceAccounts.end() ? it->second : provider + "-local-device";
}

GameServiceError Error(int code, std::string message) { return GameServiceError{code, std::move(message), {}}; }

// The test override of the next call, taken once.
std::optional<GameServiceError> TakeFailure() {
  std::optional<GameServiceError> failure = std::move(TheStore().failNext);
  TheStore().failNext.reset();
  return failure;
}

// Counts in UTC, where 24 hours make one calendar day, so no daylight saving shift can move the
// date. From 2024-01-20, 14 days give "2024-02-03".
std::string DatePlusDays(int days) {
  const std::time_t t = std::chrono::system_clock::to_time_t(Time::UtcNow() + std::chrono::hours(24 * days));
  std::tm tm{};
  ::gmtime_r(&t, &tm);
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  return text;
}

void LoginNow(const std::string& provider, bool ignoreAlreadyLoggedIn, const GameServiceAuth::LoginAnswer& answer) {
  // Taken before the store is touched, so a forced failure changes nothing.
  if (std::optional<GameServiceError> failure = TakeFailure()) return answer(*failure, {});
  Store& s = Loaded();
  if (!KnownProvider(provider)) return answer(Error(GameServiceAuth::kUnknownProvider, "unknown provider " + provider), {});
  (void)ignoreAlreadyLoggedIn;  // the stand-in always lets a new login replace the current one
  const std::string account = DeviceAccount(s, provider);
  Member* member = OwnerOf(s.state, provider, account);
  // The first login with an account creates its member. With nextId 1 the id is "GS00000001" and
  // nextId becomes 2; the number is saved with the members, so ids go on from there after a
  // restart.
  if (member == nullptr) {
    char id[24];
    std::snprintf(id, sizeof id, "GS%08d", s.state.nextId++);
    s.state.members.push_back(Member{id, {{provider, account}}, {}});
    // Adding may have moved the members in memory, so the pointer is taken afresh.
    member = &s.state.members.back();
  }
  s.state.current = member->userId;
  s.state.lastProvider = provider;
  // Copied out of the store, so a callback that resets or reloads it cannot change the values it
  // was given.
  const GameServiceAuth::MemberInfo info{member->userId, member->withdrawalGraceEnd};
  Save(s);
  answer(GameServiceError{}, info);
}

// An answer nobody waits for is a no-op, never an empty call.
template <class... Args>
std::function<void(Args...)> Safe(std::function<void(Args...)> answer) {
  if (answer) return answer;
  return [](Args...) {};
}

// Defers the whole operation, not just its answer. A FailNextCall or SetDeviceAccount made after
// the request but before its frame therefore still applies to it.
template <class F>
void Later(F work) {
  services_detail::AnswerNextFrame(std::move(work));
}

}  // namespace

void GameServiceAuth::Login(const std::string& provider, LoginAnswer answer) { Login(provider, {}, std::move(answer)); }

void GameServiceAuth::Login(const std::string& provider, const std::map<std::string, std::string>& settings,
                            LoginAnswer answer) {
  auto it = settings.find("ignore_already_logged_in");
  // Only the exact text "true" counts; a missing key or another value means false.
  const bool ignore = it != settings.end() && it->second == "true";
  Later([provider, ignore, answer = Safe(std::move(answer))] { LoginNow(provider, ignore, answer); });
}

void GameServiceAuth::LoginWithLastLoggedInProvider(LoginAnswer answer) {
  Later([answer = Safe(std::move(answer))] {
    // A copy, because LoginNow works on the same store and writes lastProvider itself. With no
    // last provider the answer comes before LoginNow runs, so a forced failure stays pending for a
    // later call.
    const std::string last = Loaded().state.lastProvider;
    if (last.empty()) return answer(Error(kNotLoggedIn, "no last logged-in provider"), {});
    LoginNow(last, false, answer);
  });
}

void GameServiceAuth::AddMapping(const std::string& provider, Answer answer) {
  Later([provider, answer = Safe(std::move(answer))] {
    if (std::optional<GameServiceError> failure = TakeFailure()) return answer(*failure);
    Store& s = Loaded();
    Member* member = FindMember(s.state, s.state.current);
    if (member == nullptr) return answer(Error(kNotLoggedIn, "not logged in"));
    // Guest can be a member's first login but never an added mapping.
    if (!KnownProvider(provider) || provider == kGuest) {
      return answer(Error(kUnknownProvider, "cannot map provider " + provider));
    }
    const std::string account = DeviceAccount(s, provider);
    // Finding the current member itself as the owner is no conflict: mapping the same account
    // again succeeds.
    if (Member* owner = OwnerOf(s.state, provider, account); owner != nullptr && owner != member) {
      GameServiceError error = Error(kAlreadyMappedToOtherMember, "the account already belongs to another member");
      // The ticket names the provider and the owner, for example "force:google:GS00000002".
      // ChangeLoginWithForcingMappingTicket takes this text apart, so the two must change
      // together.
      error.forcingMappingTicket = kTicketPrefix + provider + ":" + owner->userId;
      return answer(error);
    }
    // A member has at most one mapping per provider added here. One that already has the provider
    // keeps its stored id, even if the device's account is now another.
    if (MappingOf(*member, provider) == nullptr) member->mappings.emplace_back(provider, account);
    s.state.lastProvider = provider;
    Save(s);
    answer(GameServiceError{});
  });
}

void GameServiceAuth::RemoveMapping(const std::string& provider, Answer answer) {
  Later([provider, answer = Safe(std::move(answer))] {
    if (std::optional<GameServiceError> failure = TakeFailure()) return answer(*failure);
    Store& s = Loaded();
    Member* member = FindMember(s.state, s.state.current);
    if (member == nullptr) return answer(Error(kNotLoggedIn, "not logged in"));
    // Removing a provider that is not mapped is no error. The member stays logged in and in the
    // list even with no mappings left, but a later login with the removed account no longer finds
    // it.
    std::erase_if(member->mappings, [&provider](const auto& m) { return m.first == provider; });
    // Runs after the erase, so the fallback is the oldest mapping that remains: removing "google"
    // from guest and google leaves "guest" as the last provider. With none left it becomes empty.
    if (s.state.lastProvider == provider) s.state.lastProvider = member->mappings.empty() ? "" : member->mappings.front().first;
    Save(s);
    answer(GameServiceError{});
  });
}

void GameServiceAuth::ChangeLoginWithForcingMappingTicket(const std::string& ticket, Answer answer) {
  Later([ticket, answer = Safe(std::move(answer))] {
    if (std::optional<GameServiceError> failure = TakeFailure()) return answer(*failure);
    Store& s = Loaded();
    const std::string prefix = kTicketPrefix;
    // For "force:google:GS00000002" the prefix takes 6 characters, the search finds the colon at
    // 12, the provider is the 6 characters between, and the user id starts at 13. A ticket shorter
    // than the prefix just finds no colon.
    const std::size_t colon = ticket.find(':', prefix.size());
    if (ticket.rfind(prefix, 0) != 0 || colon == std::string::npos) return answer(Error(kBadTicket, "bad ticket"));
    const std::string provider = ticket.substr(prefix.size(), colon - prefix.size());
    Member* member = FindMember(s.state, ticket.substr(colon + 1));
    // The member must still hold a mapping for that provider, so a ticket goes stale once the
    // mapping is removed.
    if (member == nullptr || MappingOf(*member, provider) == nullptr) return answer(Error(kBadTicket, "bad ticket"));
    s.state.current = member->userId;
    s.state.lastProvider = provider;
    Save(s);
    answer(GameServiceError{});
  });
}

void GameServiceAuth::Logout(Answer answer) {
  Later([answer = Safe(std::move(answer))] {
    if (std::optional<GameServiceError> failure = TakeFailure()) return answer(*failure);
    Store& s = Loaded();
    if (s.state.current.empty()) return answer(Error(kNotLoggedIn, "not logged in"));
    s.state.current.clear();
    // Clearing the last provider too makes LoginWithLastLoggedInProvider fail after a logout. The
    // members stay, so logging in with the same account finds the same one.
    s.state.lastProvider.clear();
    Save(s);
    answer(GameServiceError{});
  });
}

void GameServiceAuth::RequestTemporaryWithdrawal(
    std::function<void(const GameServiceError&, const std::string& graceEnd)> answer) {
  Later([answer = Safe(std::move(answer))] {
    if (std::optional<GameServiceError> failure = TakeFailure()) return answer(*failure, "");
    Store& s = Loaded();
    Member* member = FindMember(s.state, s.state.current);
    if (member == nullptr) return answer(Error(kNotLoggedIn, "not logged in"), "");
    // A second request while one is pending starts the period again from today. A non-empty date
    // is itself the mark of a pending withdrawal, which login reports and cancelling clears.
    member->withdrawalGraceEnd = DatePlusDays(kGraceDays);
    const std::string end = member->withdrawalGraceEnd;
    Save(s);
    answer(GameServiceError{}, end);
  });
}

void GameServiceAuth::CancelTemporaryWithdrawal(Answer answer) {
  Later([answer = Safe(std::move(answer))] {
    if (std::optional<GameServiceError> failure = TakeFailure()) return answer(*failure);
    Store& s = Loaded();
    Member* member = FindMember(s.state, s.state.current);
    if (member == nullptr) return answer(Error(kNotLoggedIn, "not logged in"));
    if (member->withdrawalGraceEnd.empty()) return answer(Error(kNoWithdrawal, "no withdrawal pending"));
    member->withdrawalGraceEnd.clear();
    Save(s);
    answer(GameServiceError{});
  });
}

std::string GameServiceAuth::CurrentUserId() { return Loaded().state.current; }
std::string GameServiceAuth::LastLoggedInProvider() { return Loaded().state.lastProvider; }

// Empty both when nobody is logged in and when the member lacks this provider.
std::string GameServiceAuth::ProviderUserId(const std::string& provider) {
  Store& s = Loaded();
  const Member* member = FindMember(s.state, s.state.current);
  const std::string* id = member != nullptr ? MappingOf(*member, provider) : nullptr;
  return id != nullptr ? *id : std::string();
}

std::vector<std::string> GameServiceAuth::MappedProviders() {
  Store& s = Loaded();
  std::vector<std::string> names;
  if (const Member* member = FindMember(s.state, s.state.current)) {
    for (const auto& m : member->mappings) names.push_back(m.first);
  }
  return names;
}

// Strict about types but lenient about absence: a missing key keeps its default, so "{}" gives an
// empty state, while one wrong value refuses the whole text and no partial state comes back.
std::optional<State> GameServiceAuth::Parse(std::string_view text, std::string* error) {
  const auto fail = [error](std::string why) -> std::optional<State> {
    if (error != nullptr) *error = std::move(why);
    return std::nullopt;
  };
  // With exceptions turned off, malformed text gives a discarded value, which the next check
  // catches.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return fail("not a JSON object");
  State state;
  const auto text_of = [&doc](const char* key, std::string& out) {
    if (!doc.contains(key)) return true;
    if (!doc[key].is_string()) return false;
    out = doc[key].get<std::string>();
    return true;
  };
  if (!text_of("current", state.current)) return fail("\"current\" is not a string");
  if (!text_of("lastProvider", state.lastProvider)) return fail("\"lastProvider\" is not a string");
  if (doc.contains("nextId")) {
    const nlohmann::json& n = doc["nextId"];
    // Refuses 0, 1.5 and 100000000 alike. The upper limit is the largest number that fits the
    // eight digits of a user id, and it also fits an int.
    if (!n.is_number_integer() || n.get<std::int64_t>() < 1 || n.get<std::int64_t>() > 99999999 ||
        (n.is_number_unsigned() && n.get<std::uint64_t>() > 99999999)) {
      return fail("\"nextId\" is not a number from 1 to 99999999");
    }
    state.nextId = n.get<int>();
  }
  if (!doc.contains("members")) return state;
  if (!doc["members"].is_array()) return fail("\"members\" is not a list");
  for (const nlohmann::json& m : doc["members"]) {
    if (!m.is_object() || !m.contains("userId") || !m["userId"].is_string() || m["userId"].get<std::string>().empty()) {
      return fail("a member without a user id");
    }
    Member member{m["userId"].get<std::string>(), {}, {}};
    // Ids must be unique because FindMember stops at the first match, so a second member with the
    // same id could never be reached.
    if (FindMember(state, member.userId) != nullptr) return fail("member " + member.userId + " twice");
    if (m.contains("withdrawalGraceEnd")) {
      if (!m["withdrawalGraceEnd"].is_string()) return fail("member " + member.userId + ": a bad withdrawal date");
      member.withdrawalGraceEnd = m["withdrawalGraceEnd"].get<std::string>();
    }
    if (m.contains("mappings")) {
      if (!m["mappings"].is_array()) return fail("member " + member.userId + ": \"mappings\" is not a list");
      for (const nlohmann::json& pair : m["mappings"]) {
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
          return fail("member " + member.userId + ": a mapping is not [provider, id]");
        }
        member.mappings.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
      }
    }
    state.members.push_back(std::move(member));
  }
  return state;
}

std::string GameServiceAuth::Write(const State& state) {
  nlohmann::json members = nlohmann::json::array();
  for (const Member& m : state.members) {
    nlohmann::json mappings = nlohmann::json::array();
    // Each mapping becomes a two-element list, the form Parse expects. A list also keeps the
    // order, on which MappedProviders and the fallback in RemoveMapping depend.
    for (const auto& [provider, id] : m.mappings) mappings.push_back({provider, id});
    nlohmann::json member = {{"userId", m.userId}, {"mappings", mappings}};
    // Left out when no withdrawal is pending; Parse reads the missing key as an empty date.
    if (!m.withdrawalGraceEnd.empty()) member["withdrawalGraceEnd"] = m.withdrawalGraceEnd;
    members.push_back(std::move(member));
  }
  const nlohmann::json doc = {{"current", state.current},
                              {"lastProvider", state.lastProvider},
                              {"nextId", state.nextId},
                              {"members", members}};
  // Bytes that are not valid UTF-8 are written as the replacement character, where the library's
  // default would throw in the middle of a save.
  return doc.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void GameServiceAuth::SetDeviceAccount(const std::string& provider, std::string providerUserId) {
  // Changes no member: it only decides which account later logins and mappings use, so another
  // account leads to another member or a new one.
  TheStore().deviceAccounts[provider] = std::move(providerUserId);
}

void GameServiceAuth::FailNextCall(GameServiceError error) { TheStore().failNext = std::move(error); }

// Only clears the flag; the reading happens at the next call that needs the state.
void GameServiceAuth::Reload() { TheStore().loaded = false; }

// Goes further than Reload by also dropping the device accounts and a pending failure.
void GameServiceAuth::Reset() { TheStore() = Store{}; }

}  // namespace platform
