// A club end to end, headless, over the shipped content and a fresh data
// folder: an account is made through the title, a club is created, its
// chat is used, a heart is asked for, given and taken on the offline
// server; after a restart the club, the gold and the hearts are in the
// database and on the client, and a club left before a restart still
// holds the wait after it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/app/road_fixture.h"

namespace {

using E = PomeloREQError;

class ClubRoad : public stage_road::CRoadTest {
 protected:
  ClubRoad() : CRoadTest("pomelo_club_road") {}

  E Ask(const std::function<platform::Routine(VoidDelegate<E>)>& operation) {
    E error = E::FORCE_QUIT_GAME;
    EXPECT_TRUE(road.Call(operation(VoidDelegate<E>([&error](E e) { error = e; }))));
    return error;
  }
};

}  // namespace

TEST_F(ClubRoad, AClubItsChatAndAHeartFromAFreshFolderAreFoundAfterARestart) {
  ASSERT_TRUE(road.Start());
  ASSERT_EQ(road.ToTown("Mina"), "");
  IPomeloProtocol& server = *PomeloRPC::REQ();
  const std::uint32_t gold = PomeloGame::MyPoints().Get(PointKind::GOLD);
  ASSERT_GE(gold, 1000u);

  ASSERT_EQ(Ask([&](VoidDelegate<E> cb) { return server.CreateClub(2, "Lilac", "Our club", cb); }), E::NONE);
  EXPECT_EQ(PomeloGame::MyPoints().Get(PointKind::GOLD), gold - 1000);
  std::vector<CClubHeart> hearts;
  ASSERT_TRUE(road.Call(server.ShowClubHeartList([&](std::vector<CClubHeart> l, E) { hearts = std::move(l); })));
  EXPECT_EQ(PomeloGame::MyClubInfo().Member.size(), 6u);

  std::vector<CClubChatInfo> posted, polled;
  ASSERT_TRUE(road.Call(server.PushClubChat(0, 1, "hello", [&](E, std::vector<CClubChatInfo> r) { posted = r; })));
  ASSERT_TRUE(road.Call(server.GetClubChatList(1, [&](E, std::vector<CClubChatInfo> r) { polled = r; })));
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].Msg, "hello");
  EXPECT_EQ(posted[0].MsgType, ClubChatMsgType::SelfMsg);
  ASSERT_EQ(polled.size(), 2u);
  EXPECT_EQ(polled[0].ID, 2);
  EXPECT_EQ(polled[1].ID, 3);

  // A heart asked for, given by the user and taken after a stage took one.
  std::optional<CClubHeart> request;
  ASSERT_TRUE(road.Call(server.RequestClubHeart([&](const CClubHeart* h, E) {
    if (h != nullptr) request = *h;
  })));
  ASSERT_TRUE(request.has_value());
  ASSERT_EQ(Ask([&](VoidDelegate<E> cb) { return server.SendClubHeart(request->AuthID, cb); }), E::NONE);
  ASSERT_TRUE(road.Call(server.StartMatch({}, 0, false, [](bool, std::uint32_t) {})));
  ASSERT_EQ(PomeloGame::MyPoints().Get(PointKind::HEART), 4u);
  std::pair<std::uint32_t, E> taken{0, E::FORCE_QUIT_GAME};
  ASSERT_TRUE(road.Call(server.GetClubHeart([&](std::uint32_t n, E e) { taken = {n, e}; })));
  EXPECT_EQ(taken, std::make_pair(1u, E::NONE));
  const std::uint32_t goldAfter = gold - 1000 + 5;
  EXPECT_EQ(PomeloGame::MyPoints().Get(PointKind::GOLD), goldAfter);

  ASSERT_TRUE(road.Start());
  ASSERT_EQ(road.ToTown(nullptr), "");
  const CClubInfo& club = PomeloGame::MyClubInfo();
  EXPECT_EQ(club.ClubID, 10000u);
  EXPECT_EQ(club.Name, "Lilac");
  EXPECT_EQ(club.Desc, "Our club");
  EXPECT_EQ(club.Member.size(), 6u);
  EXPECT_EQ(PomeloGame::MyPoints().Get(PointKind::GOLD), goldAfter);
  EXPECT_EQ(PomeloGame::MyPoints().Get(PointKind::HEART), 5u);
  nlohmann::json db = Database();
  EXPECT_EQ(db["userClubInfo"]["ClubID"], 10000);
  EXPECT_EQ(db["userClubInfo"]["Member"].size(), 6u);
  EXPECT_EQ(db["userInfo"]["Points"][0], goldAfter);
  EXPECT_EQ(db["userInfo"]["Points"][1], 5);

  // Leaving holds the wait across a restart.
  IPomeloProtocol& relaunched = *PomeloRPC::REQ();
  ASSERT_EQ(Ask([&](VoidDelegate<E> cb) { return relaunched.WithdrawClub(cb); }), E::NONE);
  ASSERT_TRUE(road.Start());
  ASSERT_EQ(road.ToTown(nullptr), "");
  EXPECT_EQ(PomeloGame::MyClubInfo().ClubID, 0u);
  IPomeloProtocol& again = *PomeloRPC::REQ();
  EXPECT_EQ(Ask([&](VoidDelegate<E> cb) { return again.CreateClub(2, "Lilac", "Our club", cb); }),
            E::CANT_JOIN_1_DAY);
  db = Database();
  EXPECT_EQ(db["userClubInfo"]["ClubID"], 0);
  EXPECT_NE(db["userInfo"]["SaveClubLeaveStamp"], "1/1/0001 12:00:00 AM");
}
