// Effects play once and remove themselves, never while the stage quits;
// a goal projectile keeps the board busy from its launch and updates the
// goal view exactly once, at arrival; blocks held by an effect go free
// when the effect ends or is destroyed.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "match_engine/flow/features/projectile.h"
#include "stage_fixture.h"

namespace {

using S = MatchBlock::BlockState;

// Plays effects and goal projectiles on a test stage and watches when their objects disappear,
// what they do to the board and what they leave behind. Each object starts inactive, is switched
// on by Play or Launch and destroys itself when its time is over. The tests count frames of a
// sixtieth of a second and hold weak references, since a component cannot be asked about its own
// end. Blocks possessed by an effect are tied to a damage id and are either hit under that id or
// let go.
class EffectsTest : public StageTest {
 protected:
  void SetUp() override { MakeStage(); }

  MatchFXControlBase& Effect(float duration) {
    // Created inactive so that nothing plays before Play is called, and a refused Play can be told
    // by the object staying inactive.
    platform::GameObject& object = stage->world.CreateInactiveObject("FX");
    auto& system = stage->world.AddComponent<platform::ParticleSystem>(object);
    system.SetDuration(duration);
    auto& fx = stage->world.AddComponent<MatchFXControlBase>(object);
    fx.SetParticle(&system);
    return fx;
  }

  MatchGoalProjectile& Projectile() {
    platform::GameObject& object = stage->world.CreateInactiveObject("Goal");
    auto& skel = stage->world.AddComponent<platform::SkeletonAnimation>(object);
    skel.SetSkeletonData(platform::SkeletonData::Load(stage_kit::ContentFile("match/anim/collection_fly.json")));
    auto& projectile = stage->world.AddComponent<MatchGoalProjectile>(object);
    // Tile type 2 is the goal whose view the projectile has to update when it arrives.
    projectile.Init(MatchGoalKind::TILE, 2, platform::AnimationCurve::Constant(0.0f, 1.0f, 0.5f),
                    platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f));
    return projectile;
  }

  // Frames until the effect's object is gone; -1 when it is not within `limit`.
  int FramesUntilGone(platform::Component& component, int limit) {
    // Taken before the first step, because the component dies with its object and must not be
    // touched after that.
    const platform::Ref<platform::GameObject> object(&component.GetGameObject());
    for (int frame = 1; frame <= limit; ++frame) {
      stage->runtime.Step(1);
      if (object.Get() == nullptr) return frame;
    }
    return -1;
  }

  // A frame ends with the board unsettled by something (here: only effects).
  bool Busy() {
    // Set before the step so that a false afterwards comes from this very frame.
    __LOGIC_::InStabilization = true;
    stage->runtime.Step(1);
    return !__LOGIC_::InStabilization;
  }
};

TEST_F(EffectsTest, AnEffectPlaysOnceForItsDurationAndRemovesItself) {
  MatchFXControlBase& fx = Effect(0.5f);
  fx.Play();
  platform::ParticleSystem& system = *fx.Particle();
  EXPECT_TRUE(fx.GetGameObject().ActiveSelf());
  EXPECT_EQ(system.PlayCount(), 1);
  fx.Play();
  EXPECT_EQ(system.PlayCount(), 1) << "a second play while playing is ignored";
  // Half a second is 30 frames, and the object is gone in the frame after the last one.
  EXPECT_EQ(FramesUntilGone(fx, 60), 31);
}

TEST_F(EffectsTest, ADelayedPlayWithAStopTimeStartsLateAndEndsAtTheStopTime) {
  MatchFXControlBase& fx = Effect(5.0f);
  platform::ParticleSystem& system = *fx.Particle();
  fx.Play(0.2f, 1.0f);
  // The stop time counts from the call and not from the late start: 1.0 less the delay of 0.2
  // leaves 0.8 seconds.
  EXPECT_FLOAT_EQ(fx.VanishTime(), 0.8f);
  // The delay is 12 frames long, so 11 frames are just too few and 13 are enough.
  stage->runtime.Step(11);
  EXPECT_EQ(system.PlayCount(), 0);
  stage->runtime.Step(2);
  EXPECT_EQ(system.PlayCount(), 1);
  const int gone = FramesUntilGone(fx, 120);
  // The stop time falls at frame 60 and 13 frames have passed, which leaves 47 with up to two of
  // slack. The particles' own 5 seconds would take 300 frames, so it is the stop time that ends
  // the effect.
  EXPECT_GE(gone, 47);
  EXPECT_LE(gone, 49);
}

TEST_F(EffectsTest, AQuittingStageShowsNoEffectAndEndsTheOnesPlaying) {
  MatchFXControlBase& playing = Effect(5.0f);
  playing.Play();
  __LOGIC_::Quit();
  MatchFXControlBase& late = Effect(5.0f);
  late.Play();
  EXPECT_FALSE(late.GetGameObject().ActiveSelf());
  EXPECT_EQ(late.Particle()->PlayCount(), 0);
  // The effect had 5 seconds to go, yet the first frame after the quit removes it.
  EXPECT_EQ(FramesUntilGone(playing, 2), 1);
}

TEST_F(EffectsTest, ASimpleEffectEndsItselfWhateverTheStageDoes) {
  platform::GameObject& object = stage->world.CreateInactiveObject("Simple");
  auto& system = stage->world.AddComponent<platform::ParticleSystem>(object);
  system.SetDuration(0.25f);
  auto& fx = stage->world.AddComponent<MatchFXSimpleCtrl>(object);
  fx.SetParticle(&system);
  __LOGIC_::Quit();
  fx.Play();
  EXPECT_EQ(system.PlayCount(), 1);
  // A quarter of a second is 15 frames, and the object goes in the next one. The quit before Play
  // neither blocks this kind of effect nor cuts it short.
  EXPECT_EQ(FramesUntilGone(fx, 30), 16);
}

TEST_F(EffectsTest, AGoalProjectileKeepsTheBoardBusyFromItsLaunchAndUpdatesTheGoalViewOnce) {
  ASSERT_TRUE(stage->Play());
  MatchGoalProjectile& projectile = Projectile();
  // The last two values are the flight time of 0.5 and the fire delay of 0.25 seconds, so the
  // launch comes at frame 15 and the arrival at frame 45.
  projectile.Launch({1.0f, 2.0f, 1.0f}, {4.0f, 5.0f, 5.0f}, 1.0f, 0.5f, 0.25f);
  EXPECT_FALSE(__LOGIC_::InStabilization);
  EXPECT_TRUE(Busy()) << "waiting for its fire delay already holds the board";
  EXPECT_FALSE(projectile.IsMoving());
  EXPECT_FALSE(projectile.SkelAnim()->IsEnabled()) << "nothing shows before it fires";
  // Together with the frame stepped by Busy this makes 16, one past the delay.
  stage->runtime.Step(15);
  EXPECT_TRUE(projectile.IsMoving());
  EXPECT_TRUE(projectile.SkelAnim()->IsEnabled());
  ASSERT_NE(projectile.SkelAnim()->GetAnimationState()->GetCurrent(0), nullptr);
  EXPECT_EQ(projectile.SkelAnim()->GetAnimationState()->GetCurrent(0)->AnimationName(), "public/collection_fly");
  stage->runtime.Step(15);
  const glm::vec3 mid = projectile.GetGameObject().WorldPosition();
  // The target lies at height 5, but the projectile keeps the 2 it started with.
  EXPECT_FLOAT_EQ(mid.y, 2.0f) << "the flight stays at the start's height";
  EXPECT_TRUE(Busy());
  EXPECT_TRUE(stage->mode->goalViews.empty());
  const platform::Ref<platform::GameObject> object(&projectile.GetGameObject());
  // Brings the count to 52 frames, past the arrival. The projectile has then destroyed itself,
  // updated the goal view once and stopped holding the board.
  stage->runtime.Step(20);
  EXPECT_EQ(object.Get(), nullptr);
  EXPECT_EQ(stage->mode->goalViews, std::vector<int>{CGoalHashHelper::ToGoalHash(MatchGoalKind::TILE, 2)});
  EXPECT_FALSE(Busy());
}

TEST_F(EffectsTest, AFlightStraightUpTheBoardHasNoSidewaysOffsetAndEndsAtTheTarget) {
  ASSERT_TRUE(stage->Play());
  MatchGoalProjectile& projectile = Projectile();
  // Start and target differ in height only, so x and z must not move even halfway through the
  // flight.
  projectile.Launch({2.0f, 0.0f, 3.0f}, {2.0f, 1.0f, 3.0f}, 2.0f, 0.5f, 0.0f);
  stage->runtime.Step(15);
  EXPECT_FLOAT_EQ(projectile.GetGameObject().WorldPosition().x, 2.0f);
  EXPECT_FLOAT_EQ(projectile.GetGameObject().WorldPosition().z, 3.0f);
  const platform::Ref<platform::GameObject> object(&projectile.GetGameObject());
  // The flight lasts 30 frames: the object still stands after 29 and is gone after 31.
  stage->runtime.Step(14);
  ASSERT_NE(object.Get(), nullptr);
  stage->runtime.Step(2);
  EXPECT_EQ(object.Get(), nullptr);
  EXPECT_EQ(stage->mode->goalViews.size(), 1u);
}

TEST_F(EffectsTest, BlocksHeldByAnEffectGoFreeWhenItEndsOrIsDestroyed) {
  ASSERT_TRUE(stage->Play());
  TestBrick* first = stage->BuildBrick(CPoint(8, 1), 2);
  TestBrick* second = stage->BuildBrick(CPoint(8, 2), 3);
  TestBrick* hit = stage->BuildBrick(CPoint(8, 3), 4);
  stage->runtime.Step(5);

  MatchFXControlBase& fx = Effect(0.25f);
  // The number is the id of the damage the block is held for. No damage with id 70 follows, so the
  // end of the effect has to free the block, which then looks for a match again.
  fx.PossessBlock(*first, 70);
  EXPECT_TRUE(first->IsPossessed());
  fx.Play();
  FramesUntilGone(fx, 30);
  EXPECT_FALSE(first->IsPossessed()) << "the effect ended without its hit";
  EXPECT_EQ(first->CurrentState(), S::REMATCH);

  MatchGoalProjectile& projectile = Projectile();
  // A flight of 10 seconds keeps the projectile alive until the test destroys it.
  projectile.Launch({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 5.0f}, 1.0f, 10.0f, 0.0f);
  projectile.PossessBlock(*second, 71);
  projectile.PossessBlock(*hit, 72);
  EXPECT_EQ(projectile.PossessedCount(), 2);
  // The id matches the one the third brick is held for, so this hit gets through the hold and
  // kills it.
  auto dmg = MatchDMG::GEN().Generate(MatchDamageType::HIT, 72);
  EXPECT_EQ(hit->TakeDamage(dmg), -1) << "the hit it was held for reached it";
  EXPECT_EQ(hit->CurrentState(), S::DIE);
  stage->world.Destroy(projectile.GetGameObject());
  // Destroy takes effect with the next frame, so the blocks are looked at after this step.
  stage->runtime.Step(1);
  EXPECT_FALSE(second->IsPossessed()) << "the projectile went without its hit";
  EXPECT_EQ(second->CurrentState(), S::REMATCH);
  EXPECT_NE(hit->CurrentState(), S::REMATCH) << "a block the hit reached is left to its death";
}

}  // namespace

namespace {

// Supplies the clip table and the particle from public fields, so a test can decide what the base
// class finds. The particle is not owned and is the same for any index.
class TestFXRes final : public MatchUnitFXResBase {
 public:
  std::vector<platform::Ref<platform::AudioClip>> clips;
  MatchFXControlBase* particle = nullptr;

 protected:
  const std::vector<platform::Ref<platform::AudioClip>>& audioClips() const override { return clips; }
  MatchFXControlBase* assignParticle(int /*index*/) override { return particle; }
};

TEST_F(EffectsTest, EffectResourcesAnswerTheirClipsAndRefuseIdsOutsideTheTable) {
  auto& res = stage->world.AddComponent<TestFXRes>(stage->world.CreateObject("Res"));
  platform::AudioClip& clip = stage->world.CreateAsset<platform::AudioClip>();
  res.clips.emplace_back(&clip);
  EXPECT_EQ(res.GetAudioClip(0), &clip);
  // With a single clip, 1 is the first id past the end; both it and -1 must answer null and not
  // read outside the table.
  EXPECT_EQ(res.GetAudioClip(1), nullptr);
  EXPECT_EQ(res.GetAudioClip(-1), nullptr);
  EXPECT_EQ(log.Count(".GetAudioClip(1): Reject, Invalid id!"), 1);
  MatchFXControlBase& fx = Effect(1.0f);
  res.particle = &fx;
  // The id is passed on to assignParticle, which ignores it here, so any number would give the
  // same effect.
  EXPECT_EQ(res.GetParticle(3), &fx);
}

TEST_F(EffectsTest, AnAfterimagePlaysByNameAndGoesAfterItsDelay) {
  platform::GameObject& object = stage->world.CreateObject("Afterimage");
  auto& skel = stage->world.AddComponent<platform::SkeletonAnimation>(object);
  skel.SetSkeletonData(platform::SkeletonData::Load(stage_kit::ContentFile("match/anim/prop_box.json")));
  skel.Initialize(false);
  auto& image = stage->world.AddComponent<MatchAfterimage>(object);
  // The answer is the length of the animation in seconds, which is why an unknown name gives 0.
  EXPECT_FLOAT_EQ(image.PlayAnim("break", false), 0.25f);
  EXPECT_EQ(skel.GetAnimationState()->GetCurrent(0)->AnimationName(), "break");
  EXPECT_FLOAT_EQ(image.PlayAnim("nope", false), 0.0f) << "an animation the skeleton lacks plays nothing";
  const platform::Ref<platform::GameObject> ref(&object);
  image.Vanish(0.1f);
  // The delay is 6 frames long: the object is still there after 5 and gone after 7.
  stage->runtime.Step(5);
  EXPECT_NE(ref.Get(), nullptr);
  stage->runtime.Step(2);
  EXPECT_EQ(ref.Get(), nullptr);
}

}  // namespace
