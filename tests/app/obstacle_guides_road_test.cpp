// The guides of the board's obstacles, on the shipped game from a fresh data
// folder: the first stage that brings in a kind of piece opens with its
// step, which shows that piece's picture and a line on what breaks it;
// the player taps the line away and plays. Where a booster's first use
// falls on the same stage, its step comes first and the piece's after it.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "framework/app/ui/atlased_sprite_binder.h"
#include "game/shell/pomelo_game.h"
#include "net/offline_server/pomelo_protocol_with_dummy.h"
#include "story/cutscene/cut_scene_mgr.h"
#include "story/cutscene/cut_scene_text.h"
#include "story/tutorial/tutorial_mgr.h"
#include "tests/app/drawn_town_fixture.h"
#include "tests/app/road_fixture.h"

namespace {

class ObstacleGuides : public stage_road::CRoadTest {
 protected:
  ObstacleGuides() : CRoadTest("pomelo_obstacle_guides") {}

  // The player has cleared every stage before `stage` (counted from 1), as
  // the server's database and the login's state hold it; the tutorial's
  // steps are counted again from there.
  void Reach(int stage) {
    CPomeloProtocolWithDummy::DummyDB()->Data.userInfo.MatchStage = stage - 1;
    PomeloGame::MyUserInfo().MatchStage = stage - 1;
    TutorialMgr::FW()->Clear();
    TutorialMgr::FW()->InitAvailableList();
  }

  // The step now held after its line, or INVALID. A step held before
  // `wanted` is tapped away, as a player reads it and taps.
  TutorialID HeldStep(TutorialID wanted, std::vector<TutorialID>& seen) {
    TutorialID held = TutorialID::INVALID;
    road.StepUntil([&] {
      const TutorialID current = TutorialMgr::FW()->CurrentID();
      TimelinePauser* pauser = CutSceneMgr::IsExist() ? CutSceneMgr::Inst()->Pauser() : nullptr;
      if (current == TutorialID::INVALID || TutorialMgr::FW()->IsClosing() || pauser == nullptr ||
          !pauser->IsPaused() || !road.Loaded(TutorialMgr::FW()->CurrentSceneName().c_str())) {
        return false;
      }
      if (seen.empty() || seen.back() != current) seen.push_back(current);
      if (current == wanted) {
        held = current;
        return true;
      }
      pauser->DoNextButton();
      return false;
    });
    return held;
  }

  // The picture the held step shows: the sprite its binder names, once
  // drawn by the step's image.
  std::string ShownPicture() {
    std::string shown;
    road.StepUntil(
        [&] {
          road.ForEach<AtlasedSpriteBinder>([&](AtlasedSpriteBinder& binder) {
            const platform::Image* image = binder.TargetImage();
            if (image != nullptr && image->GetSprite() != nullptr &&
                binder.AssetRef().SubObjectName().starts_with("match/")) {
              shown = binder.AssetRef().SubObjectName();
            }
          });
          return !shown.empty();
        },
        120);
    return shown;
  }

  std::string ShownLine() {
    CutSceneText_UICtrl* speech = road.Find<CutSceneText_UICtrl>();
    return speech != nullptr && speech->NpcSpeech ? speech->NpcSpeech->GetText() : std::string();
  }
};

struct Guide {
  const char* piece;
  int stage;  // the first shipped stage with the piece, counted from 1
  TutorialID step;
  const char* sprite;
  const char* says;  // a word of what its line says breaks it
};

// One kind of piece per row, in the ladder's order.
const Guide kGuides[] = {
    {"rock", 7, TutorialID::MATCH_PROP_STONE, "match/prop_3", "special piece"},
    {"delivery box", 9, TutorialID::MATCH_PROP_DELIVERY_BOX, "match/prop_2", "next to"},
    {"gift box", 11, TutorialID::MATCH_GIFT_BOX, "match/prop_4", "next to"},
    {"grass", 12, TutorialID::MATCH_TILE_GRASS, "match/tile_grass_1", "match"},
    {"steak", 14, TutorialID::MATCH_PROP_STEAK, "match/prop_1", "grows back"},
    {"cookie", 15, TutorialID::MATCH_SINGLE_COOKIE, "match/single_1", "next to"},
    {"ice", 17, TutorialID::MATCH_EXTENSION_ICE, "match/ext_ice_1", "special piece"},
    {"chain", 19, TutorialID::MATCH_EXTENSION_CHAIN, "match/ext_chain_1", "special piece"},
    {"honey", 21, TutorialID::MATCH_TILE_HONEY, "match/tile_honey_1", "Break the pieces"},
    {"bubble", 22, TutorialID::MATCH_TILE_BUBBLE, "match/tile_bubble_1", "next to"},
    {"cover", 24, TutorialID::MATCH_TILE_COVER, "match/tile_cover_1", "lift it"},
    {"long rock", 25, TutorialID::MATCH_PROP_MIDDLE_STONE, "match/prop_5", "special piece"},
    {"big stone", 27, TutorialID::MATCH_PROP_BIG_STONE, "match/prop_12", "two long rocks"},
    {"paprika", 29, TutorialID::MATCH_SIGNLE_PAPRIKA, "match/single_6", "special piece"},
    // The swap booster's first use comes first on the ash's stage.
    {"ash", 30, TutorialID::MATCH_SINGLE_ASH, "match/single_4", "small ash"},
    {"note and holes", 32, TutorialID::MATCH_SINGLE_NOTE, "match/single_2", "hole"},
    {"bat", 33, TutorialID::MATCH_SINGLE_BAT, "match/single_3", "hole"},
    {"grill", 34, TutorialID::MATCH_TOWER_GRILL, "match/tower_2_5", "lowest level"},
    {"frost tower", 35, TutorialID::MATCH_TOWER_EXTENSION, "match/tower_1", "break the ice"},
    {"armour", 36, TutorialID::MATCH_EXTENSION_ARMOR, "match/ext_armor_1", "break the armour"},
    {"countdown piece", 37, TutorialID::MATCH_EXTENSION_TURN, "match/ext_turn_1", "stage is lost"},
    {"thick bubble", 38, TutorialID::MATCH_TILE_SUPER_BUBBLE, "match/tile_super_bubble_2", "several hits"},
    {"glass box", 42, TutorialID::MATCH_PROP_BRICK_GLASS_BOX, "match/prop_9", "Any hit"},
    {"gold note", 43, TutorialID::MATCH_PROP_GOLD_NOTE, "match/prop_10", "Any hit"},
    {"special piece's glass box", 44, TutorialID::MATCH_PROP_SKILL_GLASS_BOX, "match/prop_11", "Any hit"},
    {"ball of thread", 45, TutorialID::MATCH_PROP_BIG_THREAD, "match/prop_7", "next to"},
    {"basket", 46, TutorialID::MATCH_PROP_BIG_THREAD_BASKET, "match/prop_8", "next to"},
    {"fence", 47, TutorialID::MATCH_BARRIER, "match/barrier_1", "swapped across"},
    {"ship", 50, TutorialID::MATCH_SHIP, "match/ship_1", "sails"},
    {"wormhole", 76, TutorialID::MATCH_WORMHOLE, "match/hole_1", "other end"},
};

// Each guide's stage is started from the town as the ready popup starts
// it, with one turn: the guide is read, tapped away, the turn played and
// the stage given up, back to the town for the next.
TEST_F(ObstacleGuides, TheFirstStageOfEachPieceShowsItsPictureAndWhatBreaksIt) {
  HoldUpright();
  ASSERT_TRUE(road.Start());
  ASSERT_EQ(road.ToTown("Mina"), "");
  ASSERT_NE(CPomeloProtocolWithDummy::DummyDB(), nullptr);
  for (const Guide& guide : kGuides) {
    SCOPED_TRACE(guide.piece);
    Reach(guide.stage);
    ASSERT_TRUE(road.WaitForAHeart());
    std::string why;
    ASSERT_TRUE(road.StartStage(guide.stage - 1, &why, 1)) << why;
    std::vector<TutorialID> seen;
    ASSERT_EQ(HeldStep(guide.step, seen), guide.step) << "steps seen: " << seen.size();
    EXPECT_EQ(ShownPicture(), guide.sprite);
    const std::string line = ShownLine();
    EXPECT_NE(line.find(guide.says), std::string::npos) << line;

    EXPECT_FALSE(road.PlayLoadedStage(&why));
    ASSERT_TRUE(why.empty()) << why;
    // Read once, the guide is done for good: its flag is cleared and kept.
    const SaveGameData* save = PomeloGame::FW()->SaveData();
    ASSERT_TRUE(save != nullptr && save->AvilableTutorial.has_value());
    const auto at = static_cast<std::size_t>(guide.step);
    ASSERT_LT(at, save->AvilableTutorial->size());
    EXPECT_FALSE((*save->AvilableTutorial)[at]) << "the guide would show again";
    ASSERT_TRUE(road.Report(guide.stage - 1, false));
  }
}

// Stage 7 opens with the airplane's first use, then the rock's guide: the
// second step plays once the first has been tapped away.
TEST_F(ObstacleGuides, ABoostersStepAndAPiecesGuideOnOneStagePlayInTurn) {
  HoldUpright();
  ASSERT_TRUE(road.Start());
  ASSERT_EQ(road.ToTown("Mina"), "");
  ASSERT_NE(CPomeloProtocolWithDummy::DummyDB(), nullptr);
  Reach(7);
  std::string why;
  ASSERT_TRUE(road.StartStage(6, &why, 1)) << why;
  std::vector<TutorialID> seen;
  ASSERT_EQ(HeldStep(TutorialID::MATCH_PROP_STONE, seen), TutorialID::MATCH_PROP_STONE);
  EXPECT_EQ(seen, (std::vector<TutorialID>{TutorialID::MATCH_BOOSTER_AIRPLANE, TutorialID::MATCH_PROP_STONE}));
  EXPECT_FALSE(road.PlayLoadedStage(&why));
  ASSERT_TRUE(why.empty()) << why;
  EXPECT_EQ(TutorialMgr::FW()->CurrentID(), TutorialID::INVALID);
  const std::vector<TutorialID> pending = TutorialMgr::FW()->PendingOf(TutorialKind::START_MATCH);
  EXPECT_EQ(std::count(pending.begin(), pending.end(), TutorialID::MATCH_PROP_STONE), 0) << "both closed as read";
  EXPECT_EQ(std::count(pending.begin(), pending.end(), TutorialID::MATCH_BOOSTER_AIRPLANE), 0);
}

// A guide drawn over its stage, as the window shows it: the piece's picture
// above the speech box, drawn as the board draws the piece, and the line's
// words in the box. The rock's, and two of the later pieces' (a small
// overlay badge and a prop).
struct DrawnGuide {
  const char* shot;
  int stage;
  TutorialID step;
  const char* sprite;
  // Where the picture is compared, as a share of its height below its
  // middle: the countdown's number stands over the badge's upper half.
  float below;
};

const DrawnGuide kDrawnGuides[] = {
    {"obstacle_guide_rock", 7, TutorialID::MATCH_PROP_STONE, "match/prop_3", 0.0f},
    {"obstacle_guide_countdown", 37, TutorialID::MATCH_EXTENSION_TURN, "match/ext_turn_1", 0.3f},
    {"obstacle_guide_glass_box", 42, TutorialID::MATCH_PROP_BRICK_GLASS_BOX, "match/prop_9", 0.0f},
};

void PrintTo(const DrawnGuide& guide, std::ostream* os) { *os << guide.shot; }

class ObstacleGuideDrawn : public drawn_town::DrawnTown, public ::testing::WithParamInterface<DrawnGuide> {};

TEST_P(ObstacleGuideDrawn, TheGuideShowsItsPieceAboveItsLine) {
  const DrawnGuide& guide = GetParam();
  CPomeloProtocolWithDummy::DummyDB()->Data.userInfo.MatchStage = guide.stage - 1;
  PomeloGame::MyUserInfo().MatchStage = guide.stage - 1;
  TutorialMgr::FW()->Clear();
  TutorialMgr::FW()->InitAvailableList();
  std::string why;
  ASSERT_TRUE(road.StartStage(guide.stage - 1, &why, 1)) << why;
  ASSERT_TRUE(road.StepUntil([&] {
    TimelinePauser* pauser = CutSceneMgr::IsExist() ? CutSceneMgr::Inst()->Pauser() : nullptr;
    if (pauser == nullptr || !pauser->IsPaused() || TutorialMgr::FW()->IsClosing()) return false;
    if (TutorialMgr::FW()->CurrentID() == guide.step) return true;
    if (TutorialMgr::FW()->CurrentID() != TutorialID::INVALID) pauser->DoNextButton();
    return false;
  })) << "the guide never held";
  road.runtime->Step(5);
  Draw(guide.shot);

  // The piece's middle on the board's atlas.
  const std::string atlas = std::string(POMELO_SOURCE_DIR) + "/content/art/atlas_match.png";
  SDL_Surface* loaded = IMG_Load(atlas.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* sheet = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  bool bound = false;
  road.ForEach<AtlasedSpriteBinder>([&](AtlasedSpriteBinder& binder) {
    if (binder.AssetRef().SubObjectName() == guide.sprite && binder.TargetImage() != nullptr) {
      const platform::Sprite* sprite = binder.TargetImage()->GetSprite();
      ASSERT_NE(sprite, nullptr);
      const platform::Rect& r = sprite->GetRect();
      const auto* p = static_cast<const std::uint8_t*>(sheet->pixels) +
                      static_cast<std::ptrdiff_t>(r.y + r.height / 2 + static_cast<int>(guide.below * r.height)) *
                          sheet->pitch +
                      static_cast<std::ptrdiff_t>(r.x + r.width / 2) * 4;
      const glm::vec3 piece = glm::vec3(p[0], p[1], p[2]) / 255.0f;
      // The picture (144 units) stands centred 112 units above the speech
      // box's top (27% of the screen's height up from the bottom).
      const glm::vec3 drawn =
          PixelAt(drawn_town::kWidth / 2, drawn_town::kHeight - static_cast<int>(0.27f * drawn_town::kHeight + 112.0f) +
                                              static_cast<int>(guide.below * 144.0f));
      EXPECT_LT(glm::length(drawn - piece), 0.12f) << "the picture's middle is not the piece's";
      bound = true;
    }
  });
  SDL_FreeSurface(sheet);
  EXPECT_TRUE(bound) << "the guide binds no picture of its piece";
}

INSTANTIATE_TEST_SUITE_P(Pieces, ObstacleGuideDrawn, ::testing::ValuesIn(kDrawnGuides),
                         [](const ::testing::TestParamInfo<DrawnGuide>& info) {
                           return std::string(info.param.shot + std::string("obstacle_guide_").size());
                         });

}  // namespace
