#pragma once
// The club screens' world: the framework object with the protocol facade
// over a scripted server, a popup stack and the club request layer in the
// scene. The server answers the club operations as a test scripts them,
// after `answerFrames` frames; an operation with nothing scripted ends
// without calling back.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/accountless_protocol.h"
#include "game/shell/pomelo_game.h"
#include "net/protocol/pending_auth.h"
#include "net/protocol/pomelo_rpc.h"
#include "net/protocol/protocol_with_server.h"
#include "platform/services/game_service.h"
#include "social/club/club_manager.h"
#include "platform/anim/anim_types.h"
#include "platform/world/tilemap.h"
#include "social/social_types.h"
#include "town/world/town_world_types.h"
#include "tests/net/protocol/game_framework.h"
#include "tests/net/protocol/test_content.h"
#include "tests/support/log_recorder.h"
#include "tests/ui/common/screen_fixture.h"
#include "ui/common/common_ui_types.h"
#include "ui/common/popup_stack.h"
#include "ui/lists/list_types.h"

// A chat row as the server packs it. A message carries its sender's account
// id, which is what tells the player's own: the fixture's player is Mina,
// account "me"; Oren and Pia are the members "m1" and "m2".
inline std::string ChatRow(int id, int type, const std::string& text, const std::string& nick = "Oren") {
  std::string row = std::to_string(id) + "_" + std::to_string(type) + "_" + text + "_5/1/2024 9:00:00 AM";
  if (type >= 3) return row;
  const std::string account = nick == "Mina" ? "me" : nick == "Oren" ? "m1" : nick == "Pia" ? "m2" : "x-" + nick;
  return row + "_" + nick + "_7_0_0_0_" + account;
}

class ScriptedClubServer : public test_support::CAccountlessProtocol {
 public:
  using E = PomeloREQError;
  template <class T>
  using Script = std::deque<T>;

  static inline std::vector<std::string> calls;
  static inline int answerFrames = 1;
  static inline Script<E> plain;  // every operation answering an error alone
  static inline Script<std::pair<std::vector<CClubSimpleInfo>, E>> ranks;
  static inline Script<std::pair<std::vector<CClubHeart>, E>> heartLists;
  static inline Script<std::pair<std::optional<CClubHeart>, E>> heartRequests;
  static inline Script<std::pair<std::uint32_t, E>> heartsTaken;
  static inline Script<std::pair<std::optional<CClubInfo>, E>> details;
  // Chat answers as the server's packed text; parsed as the protocol does.
  static inline Script<std::pair<std::string, E>> chats;
  static inline Script<std::pair<std::string, E>> histories;
  static inline Script<std::pair<ClubEventRankType, E>> rankRewards;
  // The club a successful create or join leaves the user in, as the
  // protocol would store it.
  static inline std::optional<CClubInfo> joined;

  static void Reset() {
    calls.clear();
    answerFrames = 1;
    plain.clear();
    ranks.clear();
    heartLists.clear();
    heartRequests.clear();
    heartsTaken.clear();
    details.clear();
    chats.clear();
    histories.clear();
    rankRewards.clear();
    joined.reset();
  }
  static int Count(const std::string& op) {
    int n = 0;
    for (const std::string& c : calls) n += c == op ? 1 : 0;
    return n;
  }

  platform::Routine WithdrawAccount() override { return wait(); }
  platform::Routine SyncMagicSpheres(std::string, std::uint32_t, std::uint32_t, VoidDelegate<E> cb) override {
    return answerNow(cb, E::Unknown);
  }
  platform::Routine GetMatchList(int, VoidDelegate<E, CMatchListData> cb) override {
    return answerNow(cb, E::Unknown, CMatchListData{});
  }

  platform::Routine CreateClub(std::uint32_t icon, std::string name, std::string, VoidDelegate<E> cb) override {
    return plainAnswer("CreateClub " + std::to_string(icon) + " " + name, cb, true);
  }
  platform::Routine CheckClubName(std::string name, VoidDelegate<E> cb) override {
    return plainAnswer("CheckClubName " + name, cb);
  }
  platform::Routine EditClub(std::uint32_t, std::uint32_t, std::string, VoidDelegate<E> cb) override {
    return plainAnswer("EditClub", cb);
  }
  platform::Routine JoinClub(std::uint32_t id, VoidDelegate<E> cb) override {
    return plainAnswer("JoinClub " + std::to_string(id), cb, true);
  }
  platform::Routine WithdrawClub(VoidDelegate<E> cb) override { return plainAnswer("WithdrawClub", cb); }
  platform::Routine KickClubUser(std::string who, VoidDelegate<E> cb) override {
    return plainAnswer("KickClubUser " + who, cb);
  }
  platform::Routine SendClubHeart(std::string who, VoidDelegate<E> cb) override {
    return plainAnswer("SendClubHeart " + who, cb);
  }
  platform::Routine RecommendClubList(VoidDelegate<std::vector<CClubSimpleInfo>, E> cb) override;
  platform::Routine ShowClubRank(VoidDelegate<std::vector<CClubSimpleInfo>, E> cb) override;
  platform::Routine ShowClubDetail(std::uint32_t id, VoidDelegate<const CClubInfo*, E> cb) override;
  platform::Routine ShowClubHeartList(VoidDelegate<std::vector<CClubHeart>, E> cb) override;
  platform::Routine RequestClubHeart(VoidDelegate<const CClubHeart*, E> cb) override;
  platform::Routine GetClubHeart(VoidDelegate<std::uint32_t, E> cb) override;
  platform::Routine GetClubEventRankList(VoidDelegate<E> cb) override { return plainAnswer("GetClubEventRankList", cb); }
  platform::Routine GetClubEventRankReward(VoidDelegate<ClubEventRankType, E> cb) override;
  platform::Routine GetClubChatList(int last, VoidDelegate<E, std::vector<CClubChatInfo>> cb) override {
    return chatAnswer("GetClubChatList " + std::to_string(last), cb);
  }
  platform::Routine GetClubChatHistoryList(int first, VoidDelegate<E, std::vector<CClubChatInfo>> cb) override {
    return chatAnswer("GetClubChatHistoryList " + std::to_string(first), cb, histories);
  }
  platform::Routine PushClubChat(int last, int type, std::string msg,
                                 VoidDelegate<E, std::vector<CClubChatInfo>> cb) override {
    return chatAnswer("PushClubChat " + std::to_string(last) + " " + std::to_string(type) + " " + msg, cb);
  }

 private:
  template <class T>
  static std::optional<T> pop(std::deque<T>& q) {
    if (q.empty()) return std::nullopt;
    T a = q.front();
    q.pop_front();
    return a;
  }
  static platform::Routine wait();
  static platform::Routine plainAnswer(std::string call, VoidDelegate<E> cb, bool joins = false);
  static platform::Routine chatAnswer(std::string call, VoidDelegate<E, std::vector<CClubChatInfo>> cb) {
    return chatAnswer(std::move(call), std::move(cb), chats);
  }
  static platform::Routine chatAnswer(std::string call, VoidDelegate<E, std::vector<CClubChatInfo>> cb,
                                      Script<std::pair<std::string, E>>& script);
};

class ClubTest : public ::testing::Test {
 protected:
  using E = PomeloREQError;

  void SetUp() override {
    game_framework::ResetProcessState(&m_content);
    ScriptedClubServer::Reset();
    PendingLocalAuth::__ResetTestSettings();
    platform::GameServiceManager::Reset();
    RegisterCommonUiTypes();
    RegisterListTypes();
    RegisterSocialTypes();
    // The types of the character views' world side.
    platform::RegisterAnimTypes();
    platform::RegisterWorldTypes();
    RegisterTownWorldTypes();
  }
  void TearDown() override {
    PomeloRPC::SetOfflineProtocolFactory(nullptr);
    PendingLocalAuth::__ResetTestSettings();
    platform::GameServiceManager::Reset();
    game_framework::ResetProcessState(nullptr);
  }

  // The framework over the scripted server, signed in as "Mina" with
  // account "me", a popup stack and the request layer.
  template <class Server = ScriptedClubServer>
  void Boot() {
    PomeloRPC::SetOfflineProtocolFactory([] { return std::make_unique<Server>(); });
    ASSERT_TRUE(game_framework::Boot(m_runtime, [](platform::World& w, platform::GameObject& o) {
      w.AddComponent<PomeloRPC>(o);
    }));
    bool signedIn = false;
    platform::StartRoutine(*PomeloRPC::FW(), PomeloRPC::FW()->Co_Startup([&signedIn](bool ok) { signedIn = ok; }));
    Frames(3);
    ASSERT_TRUE(signedIn);
    platform::GameObject& ui = world().CreateObject("PopupStack");
    world().AddComponent<PomeloPopupUIManager>(ui);
    world().AddComponent<ClubManager>(ui);
    Frames(1);
    PomeloGame::MyUserInfo().Nickname = "Mina";
    PomeloGame::MyUserInfo().AuthID = "me";
    PomeloGame::FW()->SetupSaveGame("me");
  }

  void Frames(int n) { m_runtime.Step(n); }
  void Seconds(double s) { m_runtime.Step(static_cast<int>(s * 60.0 + 0.5)); }
  platform::World& world() { return m_runtime.GetWorld(); }
  ClubManager& Club() { return *ClubManager::Ext(); }

  LogRecorder log;
  // The shipped content with the common screens' modal configuration (the
  // reward popup among it).
  ScreenContent m_content;
  platform::Runtime m_runtime{platform::RuntimeOptions{.contentDir = m_content.Content()}};
};
