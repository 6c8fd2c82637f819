// Friends on the offline server: the made-up neighbourhood, hearts both
// ways within the game day, requests made, answered and cancelled, the
// search, deleting, and the raw codes of every refusal.
#include <algorithm>

#include "net/protocol/friend_store.h"
#include "tests/net/offline_server/offline_fixture.h"

namespace {

using namespace std::chrono_literals;
using E = PomeloREQError;
using Store = CFriendReplyStore;

// Runs the friend operations of the offline server one routine at a time and checks the answer
// code and what the server leaves in the static reply store. Answer runs a routine whose Keep
// callback writes the code into last, while Main and Received ask for a list and then read it from
// the store. Every test starts on a configured server with a fresh account, and most of them
// follow one friend or request through several operations in order, so a step often depends on the
// ones before it.
class OfflineFriends : public OfflineServerTest {
 protected:
  void SetUp() override {
    BootAndConfigure();
    CreateAccount();
    // The game day ends at 05:00 UTC tomorrow.
    client->user.ChangeDateStamp = ToUtcStamp(At(2024, 5, 2, 5));
  }
  // The store is static and outlives the fixture, so a list or error code left here would be
  // visible to the next test.
  ~OfflineFriends() override { Store::__Reset(); }

  // Sets last to FORCE_QUIT_GAME first, so a callback that never comes fails the comparison
  // instead of passing on the previous answer.
  E Answer(platform::Routine routine) {
    last = E::FORCE_QUIT_GAME;
    EXPECT_GE(Run(std::move(routine)), 1);
    return last;
  }
  // The callback holds this and writes to last, so it must not outlive the fixture.
  VoidDelegate<E> Keep() {
    return VoidDelegate<E>([this](E e) { last = e; });
  }
  // Asks the server again on each call and returns a copy, so two calls around an operation show
  // the state before and after it. A store without a list reads as an empty one.
  std::vector<FriendsListData> Main() {
    EXPECT_EQ(Answer(server->GetMainFriendsList(Keep())), E::NONE);
    return Store::mainPageFriendListOrigin.value_or(std::vector<FriendsListData>{});
  }
  std::vector<FriendRequestListData> Received() {
    EXPECT_EQ(Answer(server->GetFriendRequestInfo(Keep())), E::NONE);
    return Store::requestPageUserListOrigin.value_or(std::vector<FriendRequestListData>{});
  }
  // The pointer leads into the vector passed in and is null for an id that is not there. In calls
  // such as Row(Main(), 2)->status the list is a temporary that lives only to the end of the
  // expression, so the pointer must not be kept.
  static const FriendsListData* Row(const std::vector<FriendsListData>& rows, int id) {
    const auto it = std::find_if(rows.begin(), rows.end(), [id](const FriendsListData& r) { return r.id_user == id; });
    return it == rows.end() ? nullptr : &*it;
  }

  // Hearts as the database and the client hold them, with the recharge
  // stamp of the missing ones.
  void SetHearts(std::uint32_t n) {
    DB().userInfo.Point(PointKind::HEART) = n;
    // The test on n keeps the unsigned subtraction from wrapping above five. With n = 2 three
    // hearts are missing and the stamp lies three charge periods ahead; with n = 5 it is the
    // minimum time.
    const std::int64_t missing = n < 5 ? 5 - n : 0;
    DB().userInfo.HeartStamp =
        missing == 0 ? kDummyMinTime : clock->now + std::chrono::seconds(missing * client->shared.CHARGE_RATE);
    client->points.SetWithoutDirty(PointKind::HEART, n);
  }

  E last = E::FORCE_QUIT_GAME;
};

}  // namespace

TEST_F(OfflineFriends, TheNeighbourhoodStartsWithTwoFriendsAndOneRequestWaitingForTheUser) {
  const std::vector<FriendsListData> rows = Main();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].user_data_s, "Pomfriend1_101_0_0_0");
  EXPECT_EQ(rows[0].status, 1);
  EXPECT_EQ(rows[0].friend_send_heart, 1);
  EXPECT_EQ(rows[1].friend_send_heart, 0);
  const std::vector<FriendRequestListData> received = Received();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].id_user, 3);
  EXPECT_EQ(received[0].status, 0);
  // The recommendations leave out friends and requests and move on.
  ASSERT_EQ(Answer(server->GetRecommendFriendsList(Keep())), E::NONE);
  // Copied, because the next request replaces the list in the store.
  const std::vector<FriendRecommendListData> first = *Store::recommendPageUserListOrigin;
  ASSERT_EQ(first.size(), 5u);
  EXPECT_EQ(first[0].id_user, 4);
  Answer(server->GetRecommendFriendsList(Keep()));
  // The first five recommendations begin at 4, after friends 1 and 2 and the requester 3, so they
  // run to 8 and the next list begins at 9.
  EXPECT_EQ(Store::recommendPageUserListOrigin->at(0).id_user, 9);
}

TEST_F(OfflineFriends, AHeartGoesOncePerGameDayAndTakingFillsUpToTheMaximum) {
  EXPECT_EQ(Answer(server->SendFriendHeart(2, Keep())), E::NONE);
  EXPECT_EQ(Row(Main(), 2)->me_send_heart, 1);
  EXPECT_EQ(Row(Main(), 2)->me_dt_send_heart, "5/1/2024 10:00:00 AM");
  EXPECT_EQ(Answer(server->SendFriendHeart(2, Keep())), E::Unknown);
  EXPECT_EQ(Answer(server->SendFriendHeart(-1, Keep())), E::NONE);  // all: the one already sent is skipped
  // Player 33 is not among the two friends.
  EXPECT_EQ(Answer(server->SendFriendHeart(33, Keep())), E::Unknown);
  // One second past the end of the game day. The client's stamp is moved along by hand to the next
  // end, and friend 2 can then be sent a heart again.
  clock->now = At(2024, 5, 2, 5, 0, 1);
  client->user.ChangeDateStamp = ToUtcStamp(At(2024, 5, 3, 5));
  EXPECT_EQ(Answer(server->SendFriendHeart(2, Keep())), E::NONE);

  SetHearts(5);
  // Full hearts refuse with 13 and leave the friend's heart waiting; the take further down still
  // gets it.
  EXPECT_EQ(Answer(server->TakeFriendHeart(1, Keep())), E::Unknown);
  EXPECT_EQ(Store::takeFriendHeartErrorCode, 13);
  SetHearts(2);
  // The id -1 takes from all friends, but only friend 1 has a heart waiting, so 2 becomes 3.
  EXPECT_EQ(Answer(server->TakeFriendHeart(-1, Keep())), E::NONE);
  EXPECT_EQ(client->points.Get(PointKind::HEART), 3u);
  EXPECT_EQ(FileJson()["userInfo"]["Points"][1], 3);
  EXPECT_EQ(Row(Main(), 1)->friend_send_heart, 0);
  EXPECT_EQ(Answer(server->TakeFriendHeart(1, Keep())), E::Unknown);
  // With three of five hearts there is room, so this code means that friend 1 has nothing left to
  // take, unlike the 13 above.
  EXPECT_EQ(Store::takeFriendHeartErrorCode, 3005);
}

TEST_F(OfflineFriends, ARequestIsAcceptedRefusedOrCancelledAndTheFriendListHasALimit) {
  // Accepting the waiting request makes a friend.
  const int requestID = Received().at(0).id_friend_request;
  // The second argument is the answer: 1 accepts, 2 refuses.
  EXPECT_EQ(Answer(server->ReplyFriendRequest(requestID, 1, Keep())), E::NONE);
  EXPECT_TRUE(Received().empty());
  ASSERT_NE(Row(Main(), 3), nullptr);
  EXPECT_EQ(Row(Main(), 3)->status, 1);
  EXPECT_EQ(Answer(server->ReplyFriendRequest(requestID, 1, Keep())), E::Unknown);  // answered already

  // A sent request waits as status 0 until cancelled.
  EXPECT_EQ(Answer(server->CreateFriendRequest(4, Keep())), E::NONE);
  ASSERT_TRUE(Store::createFriendRequestData.has_value());
  // Cancelling goes by the id of the request, not by that of the player asked.
  const int sent = Store::createFriendRequestData->id_friend_request;
  EXPECT_EQ(Row(Main(), 4)->status, 0);
  EXPECT_EQ(Answer(server->CreateFriendRequest(4, Keep())), E::Unknown);  // one request per player
  EXPECT_EQ(Answer(server->CancelFriendRequest(sent, Keep())), E::NONE);
  EXPECT_EQ(Row(Main(), 4), nullptr);
  EXPECT_EQ(Answer(server->CancelFriendRequest(sent, Keep())), E::Unknown);

  // Twenty waiting requests are the most.
  for (int id = 5; id < 25; ++id) ASSERT_EQ(Answer(server->CreateFriendRequest(id, Keep())), E::NONE) << id;
  EXPECT_EQ(Answer(server->CreateFriendRequest(25, Keep())), E::Unknown);
  EXPECT_EQ(Store::responseRequestErrorCode, 3007);

  // Deleting: a friend goes, a stranger is no friend.
  EXPECT_EQ(Answer(server->DeleteFriend(3, Keep())), E::NONE);
  EXPECT_EQ(Row(Main(), 3), nullptr);
  EXPECT_EQ(Answer(server->DeleteFriend(3, Keep())), E::Unknown);
}

TEST_F(OfflineFriends, AcceptingStopsAtAHundredFriends) {
  COfflineFriends& friends = server->DummyFriends();
  friends.MakeUp(150, clock->now);
  // Ids 4 to 101 add 98 requests to the one already waiting from player 3, which makes 99.
  for (int id = 4; id < 102; ++id) friends.Receive(id, clock->now);
  // 2 friends and 99 requests: accepting all takes 98 and keeps the last.
  EXPECT_EQ(Answer(server->ReplyFriendRequest(-1, 1, Keep())), E::NONE);
  EXPECT_EQ(friends.FriendCount(), 100u);
  const std::vector<FriendRequestListData> left = Received();
  ASSERT_EQ(left.size(), 1u);
  // Cleared so that the 3008 below can only come from the single reply that follows.
  Store::responseRequestErrorCode = 0;
  EXPECT_EQ(Answer(server->ReplyFriendRequest(left[0].id_friend_request, 1, Keep())), E::Unknown);
  EXPECT_EQ(Store::responseRequestErrorCode, 3008);
  // Refusing needs no room.
  EXPECT_EQ(Answer(server->ReplyFriendRequest(-1, 2, Keep())), E::NONE);
  EXPECT_TRUE(Received().empty());
  EXPECT_EQ(Main().size(), 100u);
}

TEST_F(OfflineFriends, TheProfileAndTheSearchTellFriendsFromOthers) {
  DoFriendDetailInfo detail;
  E error = E::FORCE_QUIT_GAME;
  Run(server->GetFriendDetailInfo(2, [&](E e, const DoFriendDetailInfo* d) {
    error = e;
    if (d != nullptr) detail = *d;
  }));
  EXPECT_EQ(error, E::NONE);
  EXPECT_EQ(detail.nickname, "Pomfriend2");
  EXPECT_EQ(detail.club_data_s, "2_3_1_Club2");
  EXPECT_EQ(detail.dt_last_access, "4/25/2024 10:00:00 AM");
  Run(server->GetFriendDetailInfo(7, [&](E e, const DoFriendDetailInfo* d) {
    error = e;
    EXPECT_EQ(d, nullptr);
  }));
  // error still held NONE from the first profile, so this also shows that the second callback
  // came.
  EXPECT_EQ(error, E::Unknown);
  EXPECT_EQ(Store::friendDetailErrorCode, 3009);

  struct Case {
    const char* nickname;
    bool found, isFriend, hasRequest;
  };
  // The three flags separate a friend, a player whose request is waiting and a stranger. The
  // lower-case name shows that the search minds case.
  const Case cases[] = {
      {"Pomfriend1", true, true, false},
      {"Pomfriend3", true, false, true},
      {"Pomfriend9", true, false, false},
      {"pomfriend9", false, false, false},
      {"", false, false, false},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Answer(server->SearchUser(c.nickname, Keep())), E::NONE) << c.nickname;
    // A search without a match still answers NONE and is told only by the empty result. The fourth
    // case follows a hit, so it also shows that an old result does not stay.
    ASSERT_EQ(Store::searchFriendData.has_value(), c.found) << c.nickname;
    if (!c.found) continue;
    EXPECT_EQ(Store::searchFriendData->is_friend, c.isFriend) << c.nickname;
    EXPECT_EQ(Store::searchFriendData->has_friend_request, c.hasRequest) << c.nickname;
  }
}
