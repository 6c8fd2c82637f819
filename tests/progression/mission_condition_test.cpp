// Every mission condition id against one fixed run of game events: which
// events it counts and by how much, and that a disabled condition counts
// nothing.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "tests/progression/mission_fixture.h"

namespace {

using U = UserActivityIDs;
using P = PointKind;

// Point kinds the run moves, each from 100 down by kind+1 and then up by
// twice that, so every kind's amounts are its own.
constexpr P kMovedKinds[] = {P::GOLD,           P::BOOSTER_AIRPLANE, P::BOOSTER_MIRROR_BALL, P::BOOSTER_SWAP,
                             P::BOOSTER_ONE_HIT, P::BOOSTER_BOMB_MISSILE, P::CLAY_1,          P::CLAY_2,
                             P::CLAY_3,          P::CLAY_4,           P::CLAY_5};

void SetAllMoved(std::uint32_t amount) {
  for (const P kind : kMovedKinds) PomeloGame::MyPoints().SetWithoutDirty(kind, amount);
}

// No stage is running: the stage-end conditions read 0 and still count it.
void RunEvents() {
  using T = CPomeloUserActivityTrigger;
  T::__Notify(U::ChangeDate);
  T::__Notify(U::Send_ClubHeart);
  T::__Notify<int>(U::Get_ClubHeart, 4);
  T::__Notify(U::StartCraft);
  T::__Notify(U::NPC_Witch_Find);
  T::__Notify(U::Show_AD);
  T::__Notify<int>(U::CompleteDaily, 3);
  T::__Notify<int>(U::CompleteWeek, 2);
  T::__Notify(U::MatchPlay_Basic);
  T::__Notify(U::MatchPlay_FavorMission);
  T::__Notify(U::MatchPlayEnd_BasicSucceed);
  T::__Notify<int>(U::MatchPlay_Use_MagicSphere, 5);
  T::__Notify<int>(U::MatchStar, 3);
  UserPointContainer& points = PomeloGame::MyPoints();
  for (const P kind : kMovedKinds) {
    const auto step = static_cast<std::uint32_t>(kind) + 1;
    points.Set(kind, 100 - step);
    points.Set(kind, 100 - step + 2 * step);
  }
  PomeloGame::OnChangedRuby(100, 160);
  PomeloGame::OnChangedRuby(160, 150);  // spending counts nothing
}

struct CondCase {
  int id;
  std::vector<int> amounts;
};

const std::vector<CondCase>& Cases() {
  static const std::vector<CondCase> cases = {
      {1, {1}},     {2, {4, 5, 6, 7, 9}}, {3, {3}},    {4, {0}},     {5, {0}},     {6, {0}},     {7, {0}},
      {8, {0}},     {9, {4}},             {10, {9}},   {11, {5}},    {12, {7}},    {13, {6}},    {14, {5}},
      {15, {0}},    {16, {0}},            {17, {0}},   {18, {0}},    {19, {0}},    {20, {2}},    {21, {60}},
      {22, {1}},    {23, {4}},            {24, {1}},   {25, {24}},   {26, {26}},   {27, {28}},   {28, {30}},
      {29, {32}},   {30, {1}},            {31, {1}},   {32, {1}},    {33, {2}},    {34, {1}},    {35, {1}},
      {36, {3}},
  };
  return cases;
}

class MissionConditions : public MissionTest {};

TEST_F(MissionConditions, EachIdCountsOnlyItsOwnEventsByItsOwnAmount) {
  ASSERT_EQ(Cases().size(), 36u);
  for (const CondCase& c : Cases()) {
    SetAllMoved(100);
    std::unique_ptr<CPomeloMissionCondition> cond = CPomeloMissionConditionFactory::Make(static_cast<MissionCondIDs>(c.id));
    std::vector<int> heard;
    cond->OnTesting += VoidDelegate<int>([&](int amount) { heard.push_back(amount); });
    cond->Enable();
    EXPECT_TRUE(heard.empty()) << "id " << c.id << " counted its own subscription";
    RunEvents();
    EXPECT_EQ(heard, c.amounts) << "id " << c.id;

    heard.clear();
    cond->Disable();
    cond->Disable();
    SetAllMoved(100);
    RunEvents();
    EXPECT_TRUE(heard.empty()) << "id " << c.id << " counted after it was disabled";
  }
}

TEST_F(MissionConditions, AConditionWithoutListenersAndTheFactorysBadIds) {
  std::unique_ptr<CPomeloMissionCondition> cond = CPomeloMissionConditionFactory::Make(MissionCondIDs::_32);
  cond->Enable();
  CPomeloUserActivityTrigger::__Notify(U::ChangeDate);  // nobody to tell: nothing happens
  cond.reset();                                         // dropped while subscribed: unsubscribes itself
  CPomeloUserActivityTrigger::__Notify(U::ChangeDate);

  EXPECT_THROW(CPomeloMissionConditionFactory::Make(MissionCondIDs::None), MissionConditionNotImplementedError);
  EXPECT_THROW(CPomeloMissionConditionFactory::Make(static_cast<MissionCondIDs>(37)), std::out_of_range);
  EXPECT_THROW(CPomeloMissionConditionFactory::Make(static_cast<MissionCondIDs>(-1)), std::out_of_range);
}

}  // namespace
