#pragma once
// The one gateway between the club screens and the server. Four kinds of
// read are throttled: inside a kind's window a read is refused, or
// answered at once from what earlier answers left here, adjusted for the
// player's own club. The windows run on the monotonic clock, so a change
// of the device's date never opens or shuts one.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/app/core/opal_singleton.h"
#include "framework/foundation/delegates.h"
#include "game/shell/club_chat_records.h"
#include "game/shell/user_enums.h"
#include "game/shell/user_state_records.h"
#include "net/protocol/pomelo_req_error.h"
#include "platform/routine/routine.h"

class ClubManager final : public OpalSingletonBehaviour<ClubManager> {
 public:
  enum class DelayKind : std::int32_t { SECOND = 0, RANK = 1, HEART_LIST = 2, CHAT_LIST = 3, COUNT = 4 };
  static constexpr std::array<std::int32_t, 4> SECOND_BY_SIMULATE_TYPE{1, 600, 60, 5};

  static constexpr const char* _PATH_ICON_IMAGE =
      "Assets/Contents/Remote/Town/Graphics/04_Sprites/Page_Club/Club_Badge/Club_Badge_Atlas.spriteatlas";
  static constexpr const char* kClubTable = "Assets/Contents/Remote/ScriptDatas/PersistentClubTable";
  static constexpr int _MAX_MEMBER = 30;
  static constexpr int _ONLINE_MINUTE = 30;
  static constexpr std::uint32_t _MAX_CLUB_RECV_HEART = 5;
  static constexpr int _HOURS_JOIN_DELEY = 24;
  static constexpr int _HOURS_CLUB_HEART_DELEY = 4;
  static constexpr int _CHAT_LIST_DELAY = 5;
  static constexpr std::size_t _MAX_CHAT = 20;

  using ErrorCb = VoidDelegate<PomeloREQError>;
  using ClubCb = VoidDelegate<std::optional<CClubSimpleInfo>, PomeloREQError>;
  using ClubListCb = VoidDelegate<std::vector<CClubSimpleInfo>, PomeloREQError>;
  using DetailCb = VoidDelegate<std::optional<CClubInfo>, PomeloREQError>;
  using HeartListCb = VoidDelegate<std::vector<CClubHeart>, PomeloREQError>;
  using HeartCb = VoidDelegate<std::optional<CClubHeart>, PomeloREQError>;
  using TakeHeartCb = VoidDelegate<std::uint32_t, std::uint32_t, PomeloREQError>;
  using RankRewardCb = VoidDelegate<ClubEventRankType, PomeloREQError>;
  using ChatCb = VoidDelegate<PomeloREQError, std::vector<CClubChatInfo>>;

  // Every callback runs exactly once, on a later frame or at once when the
  // read is refused or answered here. Lists are handed over as copies, so
  // a caller that changes one leaves the caches alone.
  void ReqCreateClub(std::uint32_t clubIcon, std::string clubName, std::string clubDesc, ErrorCb cb);
  void ReqCheckClubName(std::string clubName, ErrorCb cb);
  void ReqEditClub(std::uint32_t clubUID, std::uint32_t clubIcon, std::string clubDesc, ErrorCb cb);
  void ReqFindClub(std::string clubName, ClubCb cb);
  void ReqJoinClub(std::uint32_t clubUID, ErrorCb cb);
  void ReqWithdrawClub(ErrorCb cb);
  void ReqKickClubUser(std::string kickUserUID, ErrorCb cb);
  void ReqRecommendClubList(ClubListCb cb);
  void ReqShowClubDetail(std::uint32_t clubUID, DetailCb cb);
  void ReqShowClubRank(ClubListCb cb);
  void ReqShowClubHeartList(HeartListCb cb);
  void ReqRequestClubHeart(HeartCb cb);
  void ReqSendClubHeart(std::string requestUserUID, ErrorCb cb);
  void ReqGetClubHeart(TakeHeartCb cb);
  void ReqGetClubEventRankList(ErrorCb cb);
  void ReqGetClubEventRankReward(RankRewardCb cb);
  void ReqGetChatList(std::int32_t lastChatID, ChatCb cb);
  void ReqGetChatHistoryList(std::int32_t firstChatID, ChatCb cb);
  void ReqSendChat(ClubChatMsgType type, std::string msg, ChatCb cb);

  static bool IsActiveClub();
  static bool HasClub();
  bool IsOpenEventTip() const;
  bool IsOpenEventRank() const;
  bool IsOpenEventRankReward() const;
  // Shows the reward of a club-event bracket; nothing without its row.
  void OpenClubEventRewardUI(ClubEventRankType type);

  // Read-only views for the panels and tests.
  const std::vector<CClubSimpleInfo>& SimulateRank() const { return m_simulateRank; }
  const std::vector<CClubHeart>& SimulateClubHeart() const { return m_simulateClubHeart; }
  const std::vector<CClubChatInfo>& SimulateChat() const { return m_simulateChat; }
  bool IsDelayed(DelayKind kind) const;
  int PendingRequests() const { return m_busy; }

  // The ranking as the server's answer leaves it for the player's club:
  // the own club's score current, at most 10 entries, highest first.
  static std::vector<CClubSimpleInfo> __simulateRank(const std::vector<CClubSimpleInfo>& server);

 protected:
  void onDestroy() override;

 private:
  void openDelay(DelayKind kind);
  void clearDelay();
  void clearSimulate();
  void resetOnFailure(PomeloREQError error);
  void showBusy();
  void hideBusy();
  // Starts the operation (on the application agent) with the busy
  // indicator counted up; `answer` runs once with the reply, or
  // `unanswered` when the operation ends without calling back.
  template <class... A>
  void send(std::type_identity_t<std::function<platform::Routine(VoidDelegate<A...>)>> start,
            std::type_identity_t<std::function<void(ClubManager*, A...)>> answer,
            std::function<void()> unanswered, bool busy = true);

  void simulateRankByMyClub();
  void simulateMyClub(CClubInfo& answered);
  void simulateClubHeartList();
  void simulateRequestHeart(const CClubHeart& heart);
  void simulateSendHeart(const std::string& requestUserUID);
  std::uint32_t simulateGetHeart(std::uint32_t recvHeart);
  void simulateGetChatList(const std::vector<CClubChatInfo>& list);

  std::array<double, 4> m_reqDelay{-1.0, -1.0, -1.0, -1.0};
  std::vector<CClubSimpleInfo> m_simulateRank;
  std::vector<CClubHeart> m_simulateClubHeart;
  bool m_IsSimulate_ClubDetail = false;
  std::vector<CClubChatInfo> m_simulateChat;
  int m_busy = 0;
};
