// The queen's buff pieces and the assistants' match data.
#include <gtest/gtest.h>

#include <map>

#include "game/shell/match_assist_info.h"
#include "game/shell/match_loader/match_scene_loader.h"
#include "game/shell/match_loader/queens_buff_table.h"

namespace {

using S = MatchSkillType;

// Checks the data a match is started with: the pieces a queen's buff gives, the rows that tie
// items to assistants, and the addresses of the scenes to load. All of it comes from static
// helpers or parsed text, so no runtime is booted. Fixed results are compared exactly, while the
// one random choice is judged over many draws.
TEST(QueensBuff, EachBuffAndTierGivesItsPieces) {
  struct Case {
    QueensBuff type;
    QueensBuffTier tier;
    std::vector<S> want;
  };
  // On the weekend each tier keeps the pieces of the one below and adds one. Weekday tier 3 is
  // left to the next test because its missile is drawn at random.
  const std::vector<Case> cases{
      {QueensBuff::WEEKEND, QueensBuffTier::TIER_1, {S::AIRPLANE}},
      {QueensBuff::WEEKEND, QueensBuffTier::TIER_2, {S::AIRPLANE, S::BOMB}},
      {QueensBuff::WEEKEND, QueensBuffTier::TIER_3, {S::AIRPLANE, S::BOMB, S::MIRROR_BALL}},
      {QueensBuff::WEEKDAY, QueensBuffTier::TIER_1, {S::AIRPLANE}},
      {QueensBuff::WEEKDAY, QueensBuffTier::TIER_0, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CQueensBuffInfoHelper::MatchBuffList(c.type, c.tier), c.want)
        << static_cast<int>(c.type) << "/" << static_cast<int>(c.tier);
  }
}

TEST(QueensBuff, AWeekdayMissileIsHorizontalAboutHalfTheTime) {
  std::map<S, int> seen;
  // With an even chance, 400 draws give about 200 of each with a standard deviation of 10. The
  // bound of 140 lies six deviations away, so a chance failure is practically ruled out while a
  // lopsided choice is still caught.
  for (int i = 0; i < 400; ++i) {
    const std::vector<S> pieces = CQueensBuffInfoHelper::MatchBuffList(QueensBuff::WEEKDAY, QueensBuffTier::TIER_3);
    // Fatal, since the lines below index three pieces.
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0], S::AIRPLANE);
    EXPECT_EQ(pieces[2], S::BOMB);
    ++seen[pieces[1]];
  }
  // A sum of 400 means the middle piece was one of the two missiles in every draw.
  EXPECT_EQ(seen[S::H_MISSILE] + seen[S::V_MISSILE], 400);
  EXPECT_GT(seen[S::H_MISSILE], 140);
  EXPECT_GT(seen[S::V_MISSILE], 140);
}

TEST(MatchAssistInfo, RowsAreFoundByItemOrCharacterAndBadTextIsRefused) {
  std::string error;
  const auto data = MatchAssistInfoData::Parse(R"({"list":[{"ItemUID":7002,"Assistant":1},{"ItemUID":7003,"Assistant":1}]})",
                                               &error);
  ASSERT_TRUE(data.has_value()) << error;
  // The argument's type picks the lookup: an unsigned number searches by item, an enumerator by
  // character.
  ASSERT_NE(data->GetInfo(7003u), nullptr);
  EXPECT_EQ(data->GetInfo(7003u)->Assistant, MatchAssistant::TIRSA);
  // Both rows name the same character, so this lookup cannot reach 7003; the item lookup can.
  EXPECT_EQ(data->GetInfo(MatchAssistant::TIRSA)->ItemUID, 7002u);  // the first row
  EXPECT_EQ(data->GetInfo(MatchAssistant::KESTI), nullptr);
  EXPECT_FALSE(MatchAssistInfoData::Parse(R"({"list":[{"ItemUID":"x"}]})", &error).has_value());
  // The message gives the place of the bad value as a path into the text, here row 0 and its
  // ItemUID.
  EXPECT_NE(error.find("/list/0/ItemUID"), std::string::npos) << error;
}

TEST(MatchSceneAddresses, TheInterfaceSceneFollowsTheThemeAndTheViewType) {
  using L = CMatchSceneLoader;
  const std::string base = "Assets/Contents/Remote/Puzzle/Match/Normal/Scenes/";
  EXPECT_EQ(L::getUIScenePath(MatchThemeType::NORMAL, MatchViewType::BASIC), base + "UIScene");
  EXPECT_EQ(L::getUIScenePath(MatchThemeType::NORMAL, MatchViewType::WITCH), base + "Witch_UIScene");
  // A view or theme the helper does not know gives an empty address and does not throw, so a
  // caller has to check before loading.
  EXPECT_EQ(L::getUIScenePath(MatchThemeType::NORMAL, static_cast<MatchViewType>(4)), "");
  EXPECT_EQ(L::getUIScenePath(static_cast<MatchThemeType>(1), MatchViewType::BASIC), "");
  EXPECT_EQ(L::getAssistantOpeningScenePath(MatchAssistant::KESTI),
            "Assets/Contents/Remote/Puzzle/CutScene/Witch/Scenes/Witch_Opening_KESTI");
  EXPECT_EQ(L::ToNPCKind(MatchAssistant::POMELO), 1);
  // Having no assistant is a valid input here and gets a number of its own.
  EXPECT_EQ(L::ToNPCKind(L::kNoAssistant), 28);
}

}  // namespace
