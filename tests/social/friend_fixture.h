/*
 * Answers the friends screen's requests from an in-memory rule set and leaves the results in the
 * shared reply store, where the screen reads them. Each operation logs its call, waits a frame,
 * updates the store and then reports through the callback. Reads write their list or result
 * straight away, while operations that change something go through one helper that can refuse them
 * first. The state is static, so it outlives a test and has to be reset before the next one.
 */
#pragma once
// The friends screen's world: the club fixture's framework with a server
// whose friend operations follow the offline server's rules over made-up
// players (`COfflineFriends`), writing the friends store as the protocol
// does. A test may script a refusal (the raw code of the next call of an
// operation) or hand the main list in as rows.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "net/offline_server/offline_friends.h"
#include "net/protocol/friend_store.h"
#include "tests/social/club_fixture.h"

class FriendServer : public ScriptedClubServer {
 public:
  static inline COfflineFriends friends;
  // Empty means that the rules supply the list. An empty vector is a scripted value too and gives
  // a player without friends.
  static inline std::optional<std::vector<FriendsListData>> mainRows;
  // Keyed by the operation's name without its arguments. An entry is used up by the first matching
  // call.
  static inline std::map<std::string, std::int32_t> refusals;
  // How many more hearts the player can take, handed to the rules on each take.
  static inline std::uint32_t heartRoom = 5;

  static void ResetFriends() {
    friends = COfflineFriends{};
    // The date is fixed, so the made-up players do not depend on the day the tests run.
    friends.MakeUp(40, DummyTime{std::chrono::sys_days{std::chrono::year{2024} / 5 / 1}});
    mainRows.reset();
    refusals.clear();
    heartRoom = 5;
  }

  platform::Routine GetMainFriendsList(VoidDelegate<E> cb) override {
    calls.push_back("GetMainFriendsList");
    // The answer comes a frame later, so the screen has to cope with waiting.
    co_yield platform::WaitNextFrame{};
    CFriendReplyStore::mainPageFriendListOrigin = mainRows ? *mainRows : friends.MainList();
    if (cb) cb(E::NONE);
  }
  platform::Routine GetFriendDetailInfo(int id, VoidDelegate<E, const DoFriendDetailInfo*> cb) override {
    calls.push_back("GetFriendDetailInfo " + std::to_string(id));
    co_yield platform::WaitNextFrame{};
    std::int32_t code = 0;
    // The detail lives in this routine, so the pointer given to the callback must not be kept
    // after it returns.
    const auto detail = friends.Detail(id, DummyTime{}, code);
    if (!detail) CFriendReplyStore::friendDetailErrorCode = code;
    if (cb) cb(detail ? E::NONE : E::Unknown, detail ? &*detail : nullptr);
  }
  platform::Routine SendFriendHeart(int id, VoidDelegate<E> cb) override {
    return answer("SendFriendHeart " + std::to_string(id), cb,
                  [id] { return friends.SendHeart(id, DummyTime{}, [](DummyTime) { return true; }); });
  }
  platform::Routine TakeFriendHeart(int id, VoidDelegate<E> cb) override {
    return answer("TakeFriendHeart " + std::to_string(id), cb, [id] {
      std::uint32_t taken = 0;
      const auto a = friends.TakeHeart(id, heartRoom, taken);
      if (!a.ok()) CFriendReplyStore::takeFriendHeartErrorCode = a.code;
      return a;
    });
  }
  platform::Routine DeleteFriend(int id, VoidDelegate<E> cb) override {
    return answer("DeleteFriend " + std::to_string(id), cb, [id] { return friends.Delete(id); });
  }
  platform::Routine GetFriendRequestInfo(VoidDelegate<E> cb) override {
    calls.push_back("GetFriendRequestInfo");
    co_yield platform::WaitNextFrame{};
    CFriendReplyStore::requestPageUserListOrigin = friends.ReceivedRequests();
    if (cb) cb(E::NONE);
  }
  platform::Routine ReplyFriendRequest(int id, int reply, VoidDelegate<E> cb) override {
    return answer("ReplyFriendRequest " + std::to_string(id) + " " + std::to_string(reply), cb, [id, reply] {
      std::int32_t answered = 0;
      const auto a = friends.Reply(id, reply, DummyTime{}, answered);
      if (!a.ok()) CFriendReplyStore::responseRequestErrorCode = a.code;
      return a;
    });
  }
  platform::Routine GetRecommendFriendsList(VoidDelegate<E> cb) override {
    calls.push_back("GetRecommendFriendsList");
    co_yield platform::WaitNextFrame{};
    CFriendReplyStore::recommendPageUserListOrigin = friends.Recommend();
    if (cb) cb(E::NONE);
  }
  platform::Routine CreateFriendRequest(int id, VoidDelegate<E> cb) override {
    return answer("CreateFriendRequest " + std::to_string(id), cb, [id] {
      ::CreateFriendRequest made;
      const auto a = friends.Request(id, DummyTime{}, made);
      if (!a.ok()) CFriendReplyStore::responseRequestErrorCode = a.code;
      return a;
    });
  }
  // The nickname is taken by value because the routine still reads it after the wait.
  platform::Routine SearchUser(std::string nickname, VoidDelegate<E> cb) override {
    calls.push_back("SearchUser " + nickname);
    co_yield platform::WaitNextFrame{};
    CFriendReplyStore::searchFriendData = friends.Search(nickname);
    if (cb) cb(E::NONE);
  }
  platform::Routine CancelFriendRequest(int id, VoidDelegate<E> cb) override {
    return answer("CancelFriendRequest " + std::to_string(id), cb, [id] { return friends.Cancel(id); });
  }

 private:
  // The call, callback and rule are taken by value, since they are used after the wait, when the
  // caller's temporaries are gone.
  template <class F>
  static platform::Routine answer(std::string call, VoidDelegate<E> cb, F rule) {
    // "TakeFriendHeart 7" gives "TakeFriendHeart". This must come before the text is moved into
    // the log.
    const std::string op = call.substr(0, call.find(' '));
    calls.push_back(std::move(call));
    co_yield platform::WaitNextFrame{};
    if (const auto it = refusals.find(op); it != refusals.end()) {
      const std::int32_t code = it->second;
      // Erased before the callback, so a retry made from there meets the real rule. A refused call
      // does not run the rule and leaves the friends unchanged.
      refusals.erase(it);
      if (op == "TakeFriendHeart") CFriendReplyStore::takeFriendHeartErrorCode = code;
      // Replying and requesting share one error field in the store.
      if (op == "ReplyFriendRequest" || op == "CreateFriendRequest") CFriendReplyStore::responseRequestErrorCode = code;
      if (cb) cb(E::Unknown);
      co_return;
    }
    const COfflineFriends::Answer a = rule();
    if (cb) cb(a.ok() ? E::NONE : E::Unknown);
  }
};
