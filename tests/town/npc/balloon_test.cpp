// Balloons over the town: the three layers shown and hidden as groups, a
// character's lines shown only while the TEXT layer is, following its head
// on screen, the action line's end always told, nicknames that cannot
// restyle a line, each kind copied from its template, the emotion's opening
// and closing, the furniture mark's red dot, and a crowd's balloons reused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "platform/routine/routine_frames.h"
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
  TownBalloonText* line = npc->Balloon()->AutoBalloon();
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
  // The kept line a balloon reuses holds only the new line.
  std::string kept = "a longer line shown before this one";
  TownNPCBalloonBehaviour::ParsingCustomTags("Hello, <username>", kept);
  EXPECT_EQ(kept, "Hello, Ann");
}

// Each kind comes from its template of the shipped town scene into its own
// layer: lines, marks and emotions drawn over the others of their layer,
// furniture marks keeping their place; three favour marks wait ready.
TEST_F(DistrictTest, EachKindIsACopyOfItsTemplateInItsLayer) {
  EXPECT_EQ(balloons->PooledCount(), 3) << "three favour marks made ahead";
  platform::GameObject& head = world().CreateObject("Head");
  const TownBalloonText* line = balloons->AssignText(&head, "Hello");
  const TownBalloonIcon* mark = balloons->AssignFavorMission(&head);
  const TownBalloonNPCEmotion* face = balloons->AssignNPCEmotion(&head, NPCEmotionType::SAD);
  const TownBalloonFurniture* seat = balloons->AssignFurniture(&head, RedDotPos::Balloon_Furniture_Pos_1);
  struct Case {
    const char* kind;
    const TownBalloonBase* balloon;
    const platform::Component* origin;
    BalloonLayer layer;
  };
  const Case cases[] = {{"line", line, balloons->m_pfText.Get(), BalloonLayer::TEXT},
                        {"favour mark", mark, balloons->m_pfIcon.Get(), BalloonLayer::ICON},
                        {"emotion", face, balloons->m_pfNPCEmotion.Get(), BalloonLayer::ICON},
                        {"furniture mark", seat, balloons->m_pfFurniture.Get(), BalloonLayer::FURNITURE}};
  for (const Case& c : cases) {
    ASSERT_NE(c.balloon, nullptr) << c.kind;
    ASSERT_NE(c.origin, nullptr) << c.kind << ": the scene sets the template";
    EXPECT_NE(c.balloon, c.origin) << c.kind << " is a copy";
    EXPECT_EQ(c.balloon->GetGameObject().Parent()->Name(), "TownBalloonLayer" + std::to_string(static_cast<int>(c.layer)))
        << c.kind;
    EXPECT_TRUE(c.balloon->GetGameObject().ActiveSelf()) << c.kind;
    EXPECT_EQ(c.balloon->Follow(), &head) << c.kind;
  }
  EXPECT_EQ(line->Text(), "Hello");
  EXPECT_EQ(line->m_text->GetText(), "Hello") << "on the template's label";
  EXPECT_EQ(face->GetGameObject().SiblingIndex(), static_cast<int>(face->GetGameObject().Parent()->ChildCount()) - 1)
      << "the emotion is drawn over the favour marks";
  EXPECT_EQ(balloons->PooledCount(), 2) << "the favour mark came from the made-ahead ones";
}

TEST_F(DistrictTest, ABalloonWithoutItsTemplateIsRefusedByThePool) {
  auto& bare = world().AddComponent<TownBalloonMgr>(world().CreateObject("Bare"));
  EXPECT_ANY_THROW(bare.AssignText(nullptr, "Hello"));
  EXPECT_ANY_THROW(bare.AssignNPCEmotion(nullptr, NPCEmotionType::HI));
}

// The emotion balloon opens while its layer shows and closes before it goes
// back; hidden, it skips both, and shown again it is fully open with its
// emotion from the start.
TEST_F(DistrictTest, AnEmotionOpensAndClosesWithItsTimelinesOnlyWhileItsLayerShows) {
  using State = TownBalloonNPCEmotion::BallloonState;
  platform::GameObject& head = world().CreateObject("Head");
  balloons->SetLayer(BalloonLayerFlag::ICON);
  balloons->ShowBalloon();

  TownBalloonNPCEmotion* shown = balloons->AssignNPCEmotion(&head, NPCEmotionType::HAPPY);
  ASSERT_NE(shown, nullptr);
  platform::PlayableDirector* happy = shown->CurrentEmotion();
  ASSERT_NE(happy, nullptr);
  EXPECT_EQ(happy, shown->m_emotionPD[static_cast<std::size_t>(NPCEmotionType::HAPPY)].Get());
  EXPECT_TRUE(happy->GetGameObject().ActiveSelf()) << "its face is lit";
  EXPECT_FALSE(shown->m_emotionPD[0]->GetGameObject().ActiveSelf()) << "the others are not";
  EXPECT_EQ(shown->State(), State::OPENING);
  EXPECT_TRUE(shown->m_openPD->IsPlaying());
  EXPECT_EQ(happy->RootSpeed(), 0.0) << "the emotion waits, frozen, while the balloon opens";
  Seconds(0.35);
  EXPECT_EQ(shown->State(), State::OPENED);
  EXPECT_TRUE(happy->IsPlaying());
  EXPECT_EQ(happy->RootSpeed(), 1.0);

  const platform::Ref<TownBalloonNPCEmotion> closing(shown);
  shown->Realease();
  EXPECT_EQ(closing->State(), State::CLOSING);
  EXPECT_TRUE(closing->m_closePD->IsPlaying());
  EXPECT_FALSE(closing->IsPooled()) << "back only once closed";
  Seconds(0.3);
  EXPECT_EQ(closing->State(), State::CLOSED);
  EXPECT_TRUE(closing->IsPooled());
  EXPECT_EQ(closing->CurrentEmotion(), nullptr);
  EXPECT_FALSE(happy->IsPlaying());

  // Hidden: no opening; shown again: fully open, the emotion from the start.
  balloons->HideBalloon();
  TownBalloonNPCEmotion* quiet = balloons->AssignNPCEmotion(&head, NPCEmotionType::OOPS);
  ASSERT_NE(quiet, nullptr);
  EXPECT_EQ(quiet->State(), State::OPENED);
  EXPECT_FALSE(quiet->m_openPD->IsPlaying());
  balloons->ShowBalloon();
  EXPECT_EQ(quiet->m_openPD->Time(), quiet->m_openPD->Duration());
  EXPECT_TRUE(quiet->CurrentEmotion()->IsPlaying());
  EXPECT_EQ(quiet->CurrentEmotion()->Time(), 0.0);
  Seconds(0.5);
  // Hidden halfway through its opening, it counts as open; hidden while
  // closing, or released while hidden, it goes back at once.
  TownBalloonNPCEmotion* opening = balloons->AssignNPCEmotion(&head, NPCEmotionType::HI);
  ASSERT_EQ(opening->State(), State::OPENING);
  Frames(3);
  quiet->Realease();
  ASSERT_EQ(quiet->State(), State::CLOSING);
  const int closesBefore = opening->m_closePD->PlayCount();
  balloons->HideBalloon();
  EXPECT_EQ(opening->State(), State::OPENED);
  EXPECT_TRUE(quiet->IsPooled());
  EXPECT_EQ(quiet->State(), State::CLOSED);
  opening->Realease();
  EXPECT_TRUE(opening->IsPooled());
  EXPECT_EQ(opening->m_closePD->PlayCount(), closesBefore) << "no closing while hidden";
}

// A furniture mark tells by its place's red dot whether a new piece waits
// there, while it shows; given back, it no longer listens.
TEST_F(DistrictTest, AFurnitureMarkShowsTheNewMarkWhileItsPlaceCountsNewPieces) {
  CRedDotGameItem& dots = CPomeloRedDot::__GameItem();
  dots.AddNewItem(5001, ItemKind::FURNITURE_POS_1);
  dots.AddNewItem(5002, ItemKind::FURNITURE_POS_1);
  ASSERT_EQ(dots.Count(RedDotPos::Balloon_Furniture_Pos_1), 2);
  platform::GameObject& seat = world().CreateObject("Seat");
  balloons->SetLayer(BalloonLayerFlag::FURNITURE);
  balloons->ShowBalloon();
  struct Case {
    RedDotPos place;
    bool newMark;
  };
  for (const Case& c : {Case{RedDotPos::Balloon_Furniture_Pos_1, true}, Case{RedDotPos::Balloon_Furniture_Pos_2, false}}) {
    TownBalloonFurniture* mark = balloons->AssignFurniture(&seat, c.place);
    ASSERT_NE(mark, nullptr);
    Frames(1);
    EXPECT_EQ(mark->NewMarkPanel->ActiveSelf(), c.newMark) << static_cast<int>(c.place);
    EXPECT_EQ(mark->ExchangePanel->ActiveSelf(), !c.newMark) << "exactly one of the two";
    mark->Realease();
  }
  TownBalloonFurniture* mark = balloons->AssignFurniture(&seat, RedDotPos::Balloon_Furniture_Pos_1);
  Frames(1);
  ASSERT_TRUE(mark->NewMarkPanel->ActiveSelf());
  dots.Remove(5001, RedDotPos::Balloon_Furniture_Pos_1);
  EXPECT_TRUE(mark->NewMarkPanel->ActiveSelf()) << "one piece still new";
  dots.Remove(5002, RedDotPos::Balloon_Furniture_Pos_1);
  EXPECT_FALSE(mark->NewMarkPanel->ActiveSelf());
  EXPECT_TRUE(mark->ExchangePanel->ActiveSelf());
  // Hidden with its layer, it stops listening; given back, too.
  balloons->HideBalloon();
  dots.AddNewItem(5003, ItemKind::FURNITURE_POS_1);
  EXPECT_FALSE(mark->NewMarkPanel->ActiveSelf()) << "a hidden mark no longer listens";
  balloons->ShowBalloon();
  EXPECT_TRUE(mark->NewMarkPanel->ActiveSelf()) << "told again as it shows";
  mark->Realease();
  dots.Remove(5003, RedDotPos::Balloon_Furniture_Pos_1);
  EXPECT_TRUE(mark->NewMarkPanel->ActiveSelf()) << "a pooled mark no longer listens";
}

// Balloons made when the characters came are reused for good: over two
// minutes of lines, action lines and emotions (one closing while the next
// opens) no balloon is copied from its template again, and every routine
// they start finds a frame made ahead for it, so the town's frames make
// nothing and its pools do not grow.
TEST_F(DistrictTest, ACrowdReusesTheBalloonsMadeAheadForIt) {
  constexpr int kCrowd = 4;
  for (int k = 0; k < kCrowd; ++k) {
    lines[{k, false}] = {"Hello there"};
    lines[{k, true}] = {"On my way"};
  }
  MakeDistrict(0);
  balloons->SetLayer(BalloonLayerFlagLayout::Default_Mask);
  balloons->ShowBalloon();
  std::vector<platform::Ref<TownNpc>> crowd;
  for (int k = 0; k < kCrowd; ++k) {
    TownNpc* npc = centre->PlaceTourist(static_cast<NPCKind>(k),
                                        CDistrictInfo(TownDistrictID::SorvelFrontYard, static_cast<std::uint32_t>(k + 2)),
                                        CDistrictInfo::__WANDER);
    ASSERT_NE(npc, nullptr) << k;
    crowd.emplace_back(npc);
  }
  Frames(1);
  for (auto& npc : crowd) npc->GoTravel(true);
  const std::size_t objects = world().ObjectCount();
  const std::uint64_t routineFrames = platform::RoutineFramesFromHeap();
  std::size_t shownMost = 0;
  for (int second = 0; second < 120; ++second) {
    for (auto& npc : crowd) {
      TownNPCBalloonBehaviour* b = npc.Get() != nullptr ? npc->Balloon() : nullptr;
      if (b == nullptr) continue;
      if (b->ActionBalloon() == nullptr) b->ShowActionBalloon(nullptr);
      if (second % 7 == 0) b->ShowEmotion(NPCEmotionType::HAPPY);
    }
    Frames(20);
    shownMost = std::max(shownMost, balloons->LiveBalloons().size());
    Frames(40);
  }
  EXPECT_GE(shownMost, static_cast<std::size_t>(2 * kCrowd)) << "lines and emotions were shown";
  EXPECT_EQ(world().ObjectCount(), objects) << "every balloon came from those made when the characters came";
  EXPECT_EQ(platform::RoutineFramesFromHeap(), routineFrames)
      << "every routine of the characters, their balloons and emotions took a frame made ahead for it";
}
