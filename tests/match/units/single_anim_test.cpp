// The single obstacles' presentation: lives shown by skins with the clip
// of each life lost, moving and landing clips by direction, and damage
// flashes by gesture, each at its family's own table index.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "units_kit.h"

namespace {

using S = MatchSingleType;
using units_kit::CUnitsStage;
using units_kit::ClipName;

// Plays clips through each single's animation control and reads back which clip sits on the layer
// concerned and which skin is worn. Clips are compared by table number through ClipName, so a
// shift in a family's table shows up as a wrong name. The board repeats three colours moved on by
// one each row, so no two neighbours are equal and nothing matches by itself while a test runs.
const std::vector<std::string> kBoard{"01201", "12012", "20120", "01201", "12012"};

class SingleAnimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    stage = std::make_unique<CUnitsStage>();
    ASSERT_TRUE(stage->Play());
    stage->Fill(kBoard);
    ASSERT_GT(stage->StepUntilSettled(), 0);
  }
  static platform::SkeletonAnimation& Skel(const MatchSingleBase& single) {
    // Dereferenced without a check, so the single passed in must carry a skeleton component.
    return *single.GetGameObject().GetComponent<platform::SkeletonAnimation>();
  }
  static std::string Current(const MatchSingleBase& single, int layer) {
    platform::TrackEntryPtr entry = Skel(single).GetAnimationState()->GetCurrent(layer);
    return entry ? entry->AnimationName() : std::string();
  }
  std::unique_ptr<CUnitsStage> stage;
};

TEST_F(SingleAnimTest, ACookieShowsItsLivesAsSkinsAndPlaysTheClipOfEachLifeLost) {
  auto* cookie = stage->Single<MatchSingleCookie>(CPoint(2, 2), S::COOKIE, 5);
  EXPECT_EQ(Skel(*cookie).GetSkeleton()->Skin(), "life_5");
  // The clip number falls with the lives: the hit from 5 to 4 plays 27 and the hit from 2 to 1
  // plays 24. Four hits leave the cookie its last life.
  const std::vector<std::string> clips{ClipName(27), ClipName(26), ClipName(25), ClipName(24)};
  const std::vector<std::string> skins{"life_4", "life_3", "life_2", "life_1"};
  for (std::size_t hit = 0; hit < clips.size(); ++hit) {
    stage->Hit(CPoint(2, 2));
    EXPECT_EQ(Current(*cookie, MatchSingleAnimControlBase::LAYER_LIFE), clips[hit]) << "DAMAGE_0" << 5 - hit;
    // The clip is read right after the hit, the skin only half a second later.
    stage->runtime.Step(30);
    EXPECT_EQ(Skel(*cookie).GetSkeleton()->Skin(), skins[hit]);
  }
}

TEST_F(SingleAnimTest, MovesPlayTheirDirectionAndLandOnceWithTheMatchingEnd) {
  auto* ash = stage->Single<MatchSingleAsh>(CPoint(2, 2), S::ASH);
  ASSERT_GT(stage->StepUntilSettled(), 0);
  MatchSingleAnimControlBase* anim = ash->AnimCtrl();
  anim->PlayMove(MatchDirection::DOWN_LEFT);
  stage->runtime.Step(1);
  EXPECT_EQ(Current(*ash, MatchSingleAnimControlBase::LAYER_MOVEMENT), ClipName(6)) << "LEFT_DOWN_MOVING";
  // PlayMove also notes which landing belongs to the direction; PlayMoveEnd takes it from there
  // and is not told the direction again.
  EXPECT_EQ(anim->MoveEndEntry(), 16) << "LEFT_DOWN_MOVE_END";
  anim->PlayMoveEnd(false);
  stage->runtime.Step(1);
  EXPECT_EQ(Current(*ash, MatchSingleAnimControlBase::LAYER_MOVEMENT), ClipName(16));
  // A second for the landing clip to finish, so that a leftover of it is not mistaken for a second
  // landing.
  stage->runtime.Step(60);
  anim->PlayMoveEnd(false);
  stage->runtime.Step(1);
  const std::string after = Current(*ash, MatchSingleAnimControlBase::LAYER_MOVEMENT);
  // An idle layer can read either way: no entry at all, or an entry holding the empty animation.
  EXPECT_TRUE(after.empty() || after == platform::TrackEntry::kEmptyName) << "a second landing plays nothing: " << after;
}

TEST_F(SingleAnimTest, DamageFlashesSitAtEachFamilysOwnIndex) {
  struct Case {
    S type;
    int expected;
  };
  // DMG_FX_RIGHT (7): cookie 27 + 7, paprika 25 + 7, ash 23 + 7, note 22 + 7.
  for (const Case& c : {Case{S::COOKIE, 34}, Case{S::PAPRIKA, 32}, Case{S::ASH, 30}, Case{S::NOTE, 29}}) {
    auto* single = stage->Single<MatchSingleBase>(CPoint(0, 0), c.type, 2);
    ASSERT_NE(single, nullptr);
    single->AnimCtrl()->PlayDamageFX(7);
    EXPECT_EQ(Current(*single, MatchSingleAnimControlBase::LAYER_DAMAGE_FX), ClipName(c.expected))
        << static_cast<int>(c.type);
  }
}

}  // namespace
