// Balloons over the town: the three layers shown and hidden as groups, a
// character's lines shown only while the TEXT layer is, following its head
// on screen, the action line's end always told, and nicknames that cannot
// restyle a line.
#include <gtest/gtest.h>

#include "tests/town/npc/npc_fixture.h"

using npc_test::DistrictTest;

TEST_F(DistrictTest, LayersShowAndHideAsGroups) {
  struct Step {
    const char* what;
    bool show;
    std::int32_t flag;
    std::int32_t active;
    bool text, icon, furniture;
  };
  const Step steps[] = {
      {"the HUD's layers", true, 3, 3, true, true, false},
      {"the same again changes nothing", true, 3, 3, true, true, false},
      {"furniture after them: showing never hides", true, 4, 4, true, true, true},
      {"hiding a layer not recorded changes nothing", false, 1, 4, true, true, true},
      {"hiding furniture", false, 4, 0, true, true, false},
  };
  for (const Step& s : steps) {
    balloons->SetLayer(s.flag);
    if (s.show) {
      balloons->ShowBalloon();
    } else {
      balloons->HideBalloon();
    }
    EXPECT_EQ(balloons->ActiveFlags(), s.active) << s.what;
    EXPECT_EQ(balloons->IsLayerPanelActive(BalloonLayer::TEXT), s.text) << s.what;
    EXPECT_EQ(balloons->IsLayerPanelActive(BalloonLayer::ICON), s.icon) << s.what;
    EXPECT_EQ(balloons->IsLayerPanelActive(BalloonLayer::FURNITURE), s.furniture) << s.what;
  }
  balloons->SetLayer(3);
  balloons->ShowBalloon();
  EXPECT_TRUE(balloons->IsShowAll(BalloonLayerFlag::TEXT));
  EXPECT_TRUE(balloons->IsShowAll(0));
  EXPECT_FALSE(balloons->IsShowAll(BalloonLayerFlag::FURNITURE));
}

TEST_F(DistrictTest, LinesWaitForTheTextLayerAndFollowTheHead) {
  lines[{2, false}] = {"Nice day, <username>!"};
  PomeloGame::MyUserInfo().Nickname = "Pim";
  MakeDistrict(0);
  TownNpc* npc = centre->PlaceTourist(NPCKind::TIRSA, CDistrictInfo(TownDistrictID::SorvelFrontYard, 2),
                                      CDistrictInfo::__WANDER);
  ASSERT_NE(npc, nullptr);
  Frames(1);
  npc->GoTravel(true);
  Seconds(35.0);
  EXPECT_EQ(npc->Balloon()->AutoBalloon(), nullptr) << "no line while the TEXT layer is hidden";
  balloons->SetLayer(BalloonLayerFlagLayout::Default_Mask);
  balloons->ShowBalloon();
  Frames(2);
  TownBalloon* line = npc->Balloon()->AutoBalloon();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->Text(), "Nice day, Pim!");
  EXPECT_EQ(line->Follow(), npc->BalloonPosition());
  const glm::vec3 before = line->ScreenPoint();
  Seconds(1.0);
  const glm::vec3 after = line->ScreenPoint();
  EXPECT_GT(glm::distance(glm::vec2(before), glm::vec2(after)), 2.0f) << "moves with the walking head";
  Seconds(4.1);
  EXPECT_EQ(npc->Balloon()->AutoBalloon(), nullptr) << "closed after 5 s";
}

TEST_F(DistrictTest, TheActionLinesEndIsToldEvenWhenNoLineCanShow) {
  lines[{2, true}] = {"Over here!"};
  MakeDistrict(0);
  TownNpc* npc = centre->PlaceTourist(NPCKind::TIRSA, CDistrictInfo(TownDistrictID::SorvelFrontYard, 2),
                                      CDistrictInfo(TownDistrictID::SorvelFrontYard, 1));
  Frames(1);
  balloons->SetLayer(BalloonLayerFlagLayout::Default_Mask);
  balloons->ShowBalloon();
  int ends = 0;
  npc->PlayActionBalloon([&ends] { ++ends; });
  Frames(1);
  ASSERT_NE(npc->Balloon()->ActionBalloon(), nullptr);
  EXPECT_EQ(npc->Balloon()->ActionBalloon()->Text(), "Over here!");
  Seconds(2.9);
  EXPECT_EQ(ends, 0);
  Seconds(0.2);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(npc->Balloon()->ActionBalloon(), nullptr);
  // Locked at furniture, or without lines: told at once.
  npc->Balloon()->Lock();
  npc->PlayActionBalloon([&ends] { ++ends; });
  EXPECT_EQ(ends, 2);
  npc->Balloon()->Unlock();
  TownNpc* quiet = centre->PlaceTourist(NPCKind::BELVA, CDistrictInfo(TownDistrictID::SorvelFrontYard, 3),
                                        CDistrictInfo(TownDistrictID::SorvelFrontYard, 1));
  Frames(1);
  quiet->PlayActionBalloon([&ends] { ++ends; });
  EXPECT_EQ(ends, 3);
}

TEST_F(DistrictTest, NicknamesCannotOpenRichTextTags) {
  struct Case {
    const char* nickname;
    const char* forbidden;
  };
  const Case cases[] = {{"<b>Bold</b>", "<b>"}, {"<color=#ff0000>Red", "<color="}, {"<size=80>Big", "<size="}};
  for (const Case& c : cases) {
    PomeloGame::MyUserInfo().Nickname = c.nickname;
    const std::string shown = TownNPCBalloonBehaviour::ParsingCustomTags("Hi <username>!");
    EXPECT_EQ(shown.find(c.forbidden), std::string::npos) << c.nickname;
    EXPECT_EQ(shown.substr(0, 3), "Hi ");
    EXPECT_EQ(shown.back(), '!');
  }
  PomeloGame::MyUserInfo().Nickname = "Ann";
  EXPECT_EQ(TownNPCBalloonBehaviour::ParsingCustomTags("<username> and <username>"), "Ann and Ann");
}
