// The skill animation controllers: which numbered clip each kind plays on
// which track, the landing and hint loops, the ready loops of the mirror
// ball and the bomb, the mix of two skills, and the calls a kind ignores.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "match/units/skill_anim_controllers.h"
#include "platform/object/world.h"
#include "platform/runtime/runtime.h"
#include "tests/support/log_recorder.h"

namespace {

constexpr int kLife = MatchSkillAnimControllerCore::LAYER_LIFE;
constexpr int kDefault = MatchSkillAnimControllerCore::LAYER_DEFAULT;
constexpr int kMovement = MatchSkillAnimControllerCore::LAYER_MOVEMENT;

// 62 clips "a0".."a61", each 0.5 s, and the mix skin.
platform::SkeletonData::Ptr SkillData() {
  nlohmann::json doc = {{"name", "skill"}, {"defaultMix", 0.2}, {"skins", {"default", "Skill_Mix"}}, {"events", nlohmann::json::array()}};
  nlohmann::json animations = nlohmann::json::array();
  // The clip's name carries its index, and Make lists the same 62 names in the same order in the
  // config. Entry 11 therefore plays "a11", and a test reads the entry number off the clip. Both
  // loops must keep the same bound.
  for (int i = 0; i < 62; ++i) animations.push_back({{"name", "a" + std::to_string(i)}, {"duration", 0.5}});
  doc["animations"] = animations;
  return platform::SkeletonData::Read(doc, "skill.json");
}

class SkillAnim : public ::testing::Test {
 protected:
  template <class TCtrl>
  TCtrl& Make(const char* name) {
    platform::GameObject& object = world.CreateObject(name);
    auto& skel = world.AddComponent<platform::SkeletonAnimation>(object);
    skel.SetSkeletonData(SkillData());
    skel.Initialize(false);
    auto& config = world.AddComponent<MatchSkillBasicAnimConfig>(object);
    for (int i = 0; i < 62; ++i) config.m_assets.push_back("a" + std::to_string(i));
    auto& ctrl = world.AddComponent<TCtrl>(object);
    ctrl.SetSkeletonAnim(&skel);
    ctrl.m_animConfig = &config;
    ctrl.m_mixFirstRoot = &world.CreateObject("MixFirst", &object);
    ctrl.m_mixSecondRoot = &world.CreateObject("MixSecond", &object);
    // Initialised last, once the skeleton, the clip list and the two mix roots are in place.
    ctrl.DoInitialize();
    return ctrl;
  }

  // An idle track and a track holding an empty animation both read as "", so a test that expects
  // "" cannot tell a cleared track from one that never played.
  static std::string Current(MatchSkillAnimControllerCore& ctrl, int track) {
    platform::TrackEntryPtr entry = ctrl.SkelAnim()->GetAnimationState()->GetCurrent(track);
    return entry && !entry->IsEmptyAnimation() ? entry->AnimationName() : "";
  }

  // Rounds to whole frames at 60 a second: 0.1 s is 6 frames, 0.6 s is 36. Without the 0.5 the
  // cast would drop a frame whenever the product falls just under a whole number.
  void Seconds(double s) { runtime.Step(static_cast<int>(s * 60.0 + 0.5)); }

  platform::Runtime runtime;
  // Bound to the runtime's own world, so `runtime` has to be declared first: members are
  // initialised in the order of declaration.
  platform::World& world = runtime.GetWorld();
};

}  // namespace

TEST_F(SkillAnim, ALandingUnderAHintLoopsTheHintAfterTheLandingClip) {
  auto& missile = Make<MatchSkillBasicAnimController>("Missile");
  missile.PlayMove(MatchDirection::UP);
  runtime.Step(1);
  EXPECT_EQ(Current(missile, kMovement), "a1");
  EXPECT_EQ(missile.MoveEndEntry(), 11);
  missile.PlayMoveEnd(true);
  // 6 frames in, the landing clip of 0.5 s is still running. The next 30 frames bring the total to
  // 0.6 s, past its end, and the hint then shows on the default track, not on the movement track.
  Seconds(0.1);
  EXPECT_EQ(Current(missile, kMovement), "a11") << "UP_MOVE_END";
  Seconds(0.5);
  EXPECT_EQ(Current(missile, kDefault), "a24") << "HINT_CENTER after the landing";
  EXPECT_TRUE(missile.SkelAnim()->GetAnimationState()->GetCurrent(kDefault)->Loop());
  // Playing the landing uses up the pending entry; -1 means that none is left.
  EXPECT_EQ(missile.MoveEndEntry(), -1);
}

TEST_F(SkillAnim, EachKindMapsItsMovesAndDamageToItsOwnEntries) {
  struct Case {
    const char* name;
    // Held by value, because each row calls Entries() on a temporary controller that is gone once
    // the table is built.
    CSkillAnimEntries entries;
    MatchDirection dir;
    int moving;
    int landing;
    int damageUp;
  };
  // In six of the seven rows the landing entry is the moving entry plus 10. The assist kind's UP
  // breaks that pattern, moving on 1 and landing on 10, so a landing cannot be computed from the
  // move.
  const Case cases[] = {
      {"basic left", MatchSkillBasicAnimController().Entries(), MatchDirection::LEFT, 4, 14, 32},
      {"assist left", MatchSkillAssistAnimController().Entries(), MatchDirection::LEFT, 3, 13, 28},
      {"assist down-right", MatchSkillAssistAnimController().Entries(), MatchDirection::DOWN_RIGHT, 9, 19, 28},
      {"assist up", MatchSkillAssistAnimController().Entries(), MatchDirection::UP, 1, 10, 28},
      {"bomb right", MatchSkillBombAnimController().Entries(), MatchDirection::RIGHT, 8, 18, 33},
      {"mirror ball", MatchSkillMirrorBallAnimController().Entries(), MatchDirection::DOWN, 2, 12, 54},
      {"touch bomb", MatchSkillTouchBombAnimController().Entries(), MatchDirection::UP_LEFT, 5, 15, 27},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.entries.Moving(c.dir), c.moving) << c.name;
    EXPECT_EQ(c.entries.MoveEnd(c.dir), c.landing) << c.name;
    // The direction plays no part here: the three assist rows expect 28 whichever way they move.
    EXPECT_EQ(c.entries.DamageFX(1), c.damageUp) << c.name;
  }
}

TEST_F(SkillAnim, ReadyLoopsAndBreaksOfTheMirrorBallAndTheBomb) {
  auto& ball = Make<MatchSkillMirrorBallAnimController>("Ball");
  ball.WaitForDie(3);  // BRICK_4
  EXPECT_EQ(Current(ball, kLife), "a42");
  // 36 frames outlast the 0.5 s clip a42, so the loop queued behind it has taken over.
  Seconds(0.6);
  EXPECT_EQ(Current(ball, kLife), "a43");
  EXPECT_EQ(ball.DieEntry(), 44);
  // Entry 44 serves one break. PlayDie plays it and puts the default 21 back in the same call,
  // with no frame in between.
  ball.PlayDie();
  EXPECT_EQ(Current(ball, kLife), "a44");
  EXPECT_EQ(ball.DieEntry(), 21) << "back to BREAK";

  auto& bomb = Make<MatchSkillBombAnimController>("Bomb");
  bomb.WaitForDie(1);
  EXPECT_EQ(bomb.DieEntry(), 32) << "made by a mirror ball: BREAK_BY_MIRROR";
  EXPECT_EQ(Current(bomb, kLife), "a23");
  auto& native = Make<MatchSkillBombAnimController>("NativeBomb");
  native.WaitForDie(0);
  EXPECT_EQ(native.DieEntry(), 21);

  auto& assist = Make<MatchSkillAssistAnimController>("Assist");
  assist.DoMagic();
  EXPECT_EQ(Current(assist, kLife), "a26");
  EXPECT_EQ(assist.DieEntry(), 27);
  // A miss after a magic replaces both the clip and the pending break: 26 and 27 give way to 22
  // and 20.
  assist.DoMiss();
  EXPECT_EQ(Current(assist, kLife), "a22");
  EXPECT_EQ(assist.DieEntry(), 20);
}

TEST_F(SkillAnim, AMixPlacesBothCopiesByTheExchangeAndPlaysTheEntryOfTheDirection) {
  struct Case {
    MatchDirection dir;
    bool exchange;
    const char* clip;
  };
  const Case cases[] = {{MatchDirection::LEFT, false, "a29"},
                        {MatchDirection::UP, true, "a26"},
                        {MatchDirection::RIGHT, false, "a27"},
                        {MatchDirection::DOWN, false, "a28"}};
  for (const Case& c : cases) {
    auto& mover = Make<MatchSkillBasicAnimController>("Mover");
    auto& target = Make<MatchSkillBasicAnimController>("Target");
    mover.PlayMix(c.dir, &target, c.exchange);
    EXPECT_EQ(Current(mover, kLife), c.clip);
    // Both copies hang under the mover's roots, none under the target's. The exchange swaps which
    // root takes the mover's own copy, while its x offset stays -0.35 either way.
    platform::GameObject* mine = (c.exchange ? mover.m_mixSecondRoot : mover.m_mixFirstRoot)->Child(0);
    platform::GameObject* theirs = (c.exchange ? mover.m_mixFirstRoot : mover.m_mixSecondRoot)->Child(0);
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(theirs, nullptr);
    EXPECT_EQ(mine->Name(), "MixAnim");
    EXPECT_FLOAT_EQ(mine->GetTransform().localPosition.x, -0.35f);
    EXPECT_EQ(mover.SkelAnim()->GetSkeleton()->Skin(), "Skill_Mix");
    EXPECT_EQ(target.SkelAnim()->GetSkeleton()->Skin(), "Skill_Mix");
    mover.Clear();
    // The copies are counted after a frame has run, not straight after Clear.
    runtime.Step(1);
    EXPECT_EQ(mover.m_mixFirstRoot->ChildCount(), 0u) << "cleared with the controller";
    EXPECT_EQ(mover.m_mixSecondRoot->ChildCount(), 0u);
    EXPECT_EQ(mover.SkelAnim()->GetSkeleton()->Skin(), "default") << "the recorded skin is back";
  }
}

TEST_F(SkillAnim, AnInvalidMixDirectionIsLoggedAndPlaysNothing) {
  auto& mover = Make<MatchSkillBasicAnimController>("Mover");
  auto& target = Make<MatchSkillBasicAnimController>("Target");
  LogRecorder log;
  mover.PlayMix(MatchDirection::UP_LEFT, &target, false);
  EXPECT_EQ(log.Count("MatchSkillBasicAnimController::PlayMix - dir is invalid[UP_LEFT]"), 1);
  EXPECT_EQ(Current(mover, kLife), "");
  // The copies are placed before the direction is looked at, so a rejected direction still leaves
  // one under the root.
  EXPECT_EQ(mover.m_mixFirstRoot->ChildCount(), 1u) << "the copies stay in place";
}

TEST_F(SkillAnim, CallsAKindDoesNotSupportPlayNothingAndSaySoOnTheDebugLog) {
  auto& auto_ = Make<MatchSkillAutoActionAnimController>("Auto");
  LogRecorder log;
  auto_.PlayTouch(false);
  auto_.PlayMove(MatchDirection::LEFT);
  EXPECT_EQ(Current(auto_, kDefault), "");
  EXPECT_EQ(Current(auto_, kMovement), "");
  EXPECT_EQ(log.Count("not supported by this kind"), 2);
  EXPECT_EQ(log.ErrorCount(), 0);
  auto_.WaitForDie();
  EXPECT_EQ(Current(auto_, MatchSkillAutoActionAnimController::LAYER_LIFE_TRACK), "a2") << "READY on track 1";

  auto& touch = Make<MatchSkillTouchBombAnimController>("TouchBomb");
  touch.WaitForDie();
  touch.SetBreakByAllHit();
  // The recorder runs on from the first half, so 4 is the 2 refusals above plus one for each of
  // these two calls. The refused SetBreakByAllHit also leaves the break at its default 21.
  EXPECT_EQ(log.Count("not supported by this kind"), 4);
  EXPECT_EQ(touch.DieEntry(), 21);
}
