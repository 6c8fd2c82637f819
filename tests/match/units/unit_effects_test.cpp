// The units' animation events over the shipped stage: an "s" event plays
// the clip of its id from the unit's effect resource as a sound effect (an
// empty slot plays nothing and logs nothing), a "p" event a particle from
// the class's shared pool at the unit's place; the pools are shared by a
// class, grow when every copy is out, take their effects back when they
// vanish and are dropped at the stage's clean-up. The stage's shared
// effects come from pools too, and a block's effect resource is its
// template's.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/media/opal_sound_manager.h"
#include "framework/foundation/opal_errors.h"
#include "match/units/pomelo_brick.h"
#include "match/units/pomelo_fx_res.h"
#include "match/units/pomelo_fusion.h"
#include "match/units/pomelo_props.h"
#include "platform/anim/particle_system.h"
#include "platform/audio/audio.h"
#include "platform/object/component_registry.h"
#include "tests/match/logic/pomelo_stage_kit.h"
#include "tests/support/log_recorder.h"

namespace {

class ProbeSound final : public OpalSoundManagerCore {};

// An effect class of the tests' own, so its pool table starts unbuilt.
class ProbeFXRes final : public CPomeloFXResT<ProbeFXRes, 2, 3> {};

// Counts the hooks the world calls on an effect's object (a copy starts
// from none: the counts are not copied fields).
class HookProbe final : public platform::Component {
 public:
  void Awake() override { ++awakes; }
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
  void Start() override { ++starts; }
  void Update() override { ++updates; }
  int Live() const { return enables - disables; }

  int awakes = 0;
  int enables = 0;
  int disables = 0;
  int starts = 0;
  int updates = 0;
};

class UnitEffects : public ::testing::Test {
 protected:
  UnitEffects() { platform::Audio::Reset(); }
  ~UnitEffects() override { platform::Audio::Reset(); }

  void SetUp() override {
    ASSERT_TRUE(stage.Open());
    ASSERT_GT(stage.StepUntilPlaying(), 0);
    platform::World& world = stage.world;
    platform::AudioMixer& mixer = platform::Audio::CreateMixer(world, "Mixer", {"UI", "Music", "SFX"}, {});
    platform::GameObject& o = world.CreateInactiveObject("Sound");
    for (const char* group : {"UI", "Music", "SFX"}) {
      world.AddComponent<platform::AudioSource>(o).SetOutputAudioMixerGroup(mixer.FindGroup(group));
    }
    world.AddComponent<ProbeSound>(o);
    world.SetActive(o, true);
    stage.runtime.Step(1);
    platform::Audio::Silent().Clear();
  }

  std::vector<std::string> Effects() const {
    std::vector<std::string> out;
    for (const platform::AudioEvent& e : platform::Audio::Silent().Events()) {
      if (e.group == "SFX" && e.kind == platform::AudioEvent::Kind::PlayOneShot) out.push_back(e.clip);
    }
    return out;
  }

  // A hidden effect template lasting `seconds`.
  PomeloFXController& EffectTemplate(const std::string& name, float seconds) {
    platform::GameObject& object = stage.world.CreateInactiveObject(name);
    auto& system = stage.world.AddComponent<platform::ParticleSystem>(object);
    system.SetDuration(seconds);
    auto& fx = stage.world.AddComponent<PomeloFXController>(object);
    fx.SetParticle(&system);
    return fx;
  }

  // A unit object carrying the probe resource with these particles, set up.
  ProbeFXRes& ProbeUnit(const std::vector<PomeloFXController*>& particles) {
    platform::GameObject& object = stage.world.CreateInactiveObject("ProbeUnit");
    auto& res = stage.world.AddComponent<ProbeFXRes>(object);
    for (std::size_t i = 0; i < particles.size(); ++i) res.m_particles[i] = particles[i];
    stage.world.SetActive(object, true);
    stage.runtime.Step(1);
    return res;
  }

  LogRecorder log;
  pomelo_stage::CPomeloStage stage;
};

}  // namespace

TEST_F(UnitEffects, ABrokenBrickIsHeardAndAnEmptyOrMissingSlotPlaysNothing) {
  MatchBrick* brick = stage.BrickAt(0, 0);
  ASSERT_NE(brick, nullptr);
  auto* anim = dynamic_cast<MatchAnimControllerCore*>(brick->BlockAnimCTRL());
  ASSERT_NE(anim, nullptr);
  anim->AnimPlayer()->Play(0, "break");
  stage.runtime.Step(1);
  EXPECT_EQ(Effects(), std::vector<std::string>{"sfx_brick_break"});

  // The shipped brick's resource holds a clip for each of its two ids.
  auto* res = brick->GetGameObject().GetComponent<MatchBrickFXRes>();
  ASSERT_NE(res, nullptr);
  ASSERT_NE(res->GetAudioClip(MatchBrickFXRes::MERGE_CENTER), nullptr);
  EXPECT_EQ(res->GetAudioClip(MatchBrickFXRes::MERGE_CENTER)->Name(), "sfx_merge");
  ProbeFXRes& probe = ProbeUnit({});
  EXPECT_EQ(probe.GetAudioClip(2), nullptr);
  EXPECT_EQ(log.Count("Invalid id"), 0) << "a slot of every sound id, empty ones included";
}

TEST_F(UnitEffects, AClassSharesItsPoolsGrowsThemAndTakesItsEffectsBackTheyAreDroppedAtCleanup) {
  PomeloFXController& first = EffectTemplate("Spark", 0.1f);
  PomeloFXController& other = EffectTemplate("Other", 0.1f);
  ProbeFXRes& a = ProbeUnit({&first, nullptr});
  ProbeFXRes& b = ProbeUnit({&other, &other});
  ASSERT_TRUE(ProbeFXRes::Pools().IsBuilt());
  EXPECT_NE(stage.world.FindRootObject(stage.world.ActiveScene(), "_PoolProbeFXResAgent"), nullptr);

  // Two breaks in one frame: both from the first instance's pool, the
  // second a new copy; the second instance's list is ignored.
  MatchFXControlBase* one = a.GetParticle(0);
  MatchFXControlBase* two = b.GetParticle(0);
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  EXPECT_NE(one, two);
  EXPECT_EQ(one->GetGameObject().Name(), "Spark");
  EXPECT_EQ(two->GetGameObject().Name(), "Spark");
  EXPECT_FALSE(one->GetGameObject().ActiveSelf()) << "handed out hidden";
  EXPECT_EQ(b.GetParticle(1), nullptr) << "the first instance's empty entry has no pool";
  EXPECT_EQ(a.GetParticle(5), nullptr);

  one->Play();
  EXPECT_TRUE(one->GetGameObject().ActiveSelf());
  const platform::Ref<MatchFXControlBase> played(one);
  for (int i = 0; i < 10; ++i) stage.runtime.Step(1);
  ASSERT_NE(played.Get(), nullptr) << "a vanished effect goes back to its pool, not away";
  EXPECT_FALSE(played->GetGameObject().ActiveSelf());
  EXPECT_EQ(a.GetParticle(0), played.Get()) << "and is handed out again";

  PomeloUnitRes::__Cleanup();
  EXPECT_FALSE(ProbeFXRes::Pools().IsBuilt());
  EXPECT_EQ(a.GetParticle(0), nullptr);
  ProbeFXRes& c = ProbeUnit({&other});
  EXPECT_EQ(c.GetParticle(0)->GetGameObject().Name(), "Other") << "the next set-up builds a new table";
}

TEST_F(UnitEffects, AnEffectAnEventAsksForIsPlacedShownAndPlayed) {
  PomeloFXController& spark = EffectTemplate("Spark", 0.1f);
  ProbeFXRes& res = ProbeUnit({&spark});
  MatchFXControlBase* fx = PlayUnitFX(&res, 0, {3.0f, 4.0f, 5.0f});
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->GetGameObject().WorldPosition(), glm::vec3(3.0f, 4.0f, 5.0f));
  EXPECT_TRUE(fx->GetGameObject().ActiveSelf());
  EXPECT_TRUE(fx->IsPlaying());
  EXPECT_EQ(PlayUnitFX(&res, 1, {}), nullptr) << "an id without a particle plays nothing";
  EXPECT_EQ(PlayUnitFX(nullptr, 0, {}), nullptr);
}

TEST_F(UnitEffects, TheSharedEffectsComeFromPoolsAndABlocksResourceIsItsTemplates) {
  constexpr int kNotice = static_cast<int>(PomeloFXResIDs::PATH_NOTI);
  PomeloFXController* first = PomeloUnitRes::FX().AssignFXRes(kNotice);
  ASSERT_NE(first, nullptr);
  PomeloFXController* second = PomeloUnitRes::FX().AssignFXRes(kNotice);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  const platform::Ref<PomeloFXController> kept(first);
  first->Play();
  for (int i = 0; i < 30; ++i) stage.runtime.Step(1);
  ASSERT_NE(kept.Get(), nullptr);
  EXPECT_EQ(PomeloUnitRes::FX().AssignFXRes(kNotice), kept.Get()) << "the notice came back to its pool";

  MatchBrick* brick = stage.BrickAt(2, 2);
  ASSERT_NE(brick, nullptr);
  EXPECT_EQ(PomeloUnitRes::__GetBlockFXRes(*brick),
            PomeloUnitRes::Brick().Template(brick->UnitType())->GetGameObject().GetComponent<MatchUnitFXResBase>());
  PomeloUnitRes::RegisterUseStaticFusions();
  for (int i = 0; i < 5 && !PomeloUnitRes::IsReady(); ++i) stage.runtime.Step(1);
  MatchFusion* fusion = PomeloUnitRes::Fusion().Assign(0);
  ASSERT_NE(fusion, nullptr);
  try {
    PomeloUnitRes::__GetBlockFXRes(*fusion);
    ADD_FAILURE() << "a fusion has no block effect resource";
  } catch (const OpalInvalidOperationError& e) {
    EXPECT_STREQ(e.what(), "not implement.");
  }
}

// A pool made ahead wakes its copies: their components are made while the
// pool fills, hidden, neither run nor shown. Played, a woken copy goes
// through the frames exactly as a copy made fresh and played beside it,
// and back in its pool it is handed out and plays again the same way.
TEST_F(UnitEffects, AnEffectMadeAheadInItsPoolPlaysAsAFreshCopyDoes) {
  platform::ComponentRegistry::Register<HookProbe>();
  PomeloFXController& spark = EffectTemplate("Spark", 0.1f);
  stage.world.AddComponent<HookProbe>(spark.GetGameObject());
  platform::GameObject& owner = stage.world.CreateObject("SparkPool");
  const auto pool = std::make_shared<CPomeloFXControllerPool>(&spark);
  pool->SetOwner(&owner);
  pool->Capacity(1);
  ASSERT_EQ(pool->Count(), 1u);
  stage.runtime.Step(3);
  PomeloFXController* ahead = pool->Assign();
  ASSERT_NE(ahead, nullptr);
  HookProbe* aheadHooks = ahead->GetGameObject().GetComponent<HookProbe>();
  ASSERT_NE(aheadHooks, nullptr);
  EXPECT_TRUE(ahead->IsCreated()) << "woken as it was made";
  EXPECT_FALSE(ahead->IsLive());
  EXPECT_FALSE(ahead->GetGameObject().ActiveSelf());
  EXPECT_EQ(aheadHooks->awakes, 1);
  EXPECT_EQ(aheadHooks->Live(), 0);
  EXPECT_EQ(aheadHooks->starts, 0) << "not started while it waits";
  EXPECT_EQ(aheadHooks->updates, 0) << "not run while it waits";
  EXPECT_EQ(ahead->Particle()->PlayCount(), 0);

  // The same template copied as it is, never pooled: the effect as it was
  // before any pool made it ahead.
  PomeloFXController* fresh = opal_pool_detail::MakeCopy(&spark);
  ASSERT_NE(fresh, nullptr);
  EXPECT_FALSE(fresh->IsCreated());
  HookProbe* freshHooks = fresh->GetGameObject().GetComponent<HookProbe>();
  const platform::Ref<PomeloFXController> aheadRef(ahead);
  platform::Ref<PomeloFXController> freshRef(fresh);

  for (int play = 0; play < 2; ++play) {
    SCOPED_TRACE(play);
    const int aheadUpdates = aheadHooks->updates;
    const int freshUpdates = freshHooks->updates;
    ahead->GetGameObject().SetWorldPosition({1.0f, 2.0f, 3.0f});
    ahead->Play();
    fresh->Play();
    EXPECT_TRUE(ahead->GetGameObject().ActiveSelf());
    EXPECT_EQ(ahead->IsLive(), fresh->IsLive());
    EXPECT_EQ(aheadHooks->Live(), freshHooks->Live());
    EXPECT_EQ(ahead->GetGameObject().WorldPosition(), glm::vec3(1.0f, 2.0f, 3.0f));
    int frames = 0;
    for (; frames < 30 && freshRef.Get() != nullptr && fresh->IsPlaying(); ++frames) {
      EXPECT_EQ(ahead->IsPlaying(), fresh->IsPlaying()) << "frame " << frames;
      EXPECT_EQ(ahead->Particle()->IsPlaying(), fresh->Particle()->IsPlaying()) << "frame " << frames;
      EXPECT_EQ(ahead->Particle()->Time(), fresh->Particle()->Time()) << "frame " << frames;
      // Started once in its life, as a pooled effect is: the second play
      // finds it started.
      EXPECT_EQ(aheadHooks->starts, play == 0 ? freshHooks->starts : 1) << "frame " << frames;
      EXPECT_EQ(aheadHooks->updates - aheadUpdates, freshHooks->updates - freshUpdates) << "frame " << frames;
      stage.runtime.Step(1);
    }
    ASSERT_LT(frames, 30) << "the effect vanished in its time";
    ASSERT_NE(aheadRef.Get(), nullptr);
    EXPECT_FALSE(ahead->IsPlaying()) << "vanished in the same frame as the fresh copy";
    EXPECT_FALSE(ahead->GetGameObject().ActiveSelf()) << "back in its pool, hidden";
    EXPECT_EQ(ahead->Particle()->PlayCount(), play + 1);
    EXPECT_EQ(pool->Assign(), ahead) << "and handed out again";
    if (play == 0) {
      // The fresh copy, without a pool, went away; the next play compares
      // with a new one.
      stage.runtime.Step(1);
      EXPECT_EQ(freshRef.Get(), nullptr);
      fresh = opal_pool_detail::MakeCopy(&spark);
      ASSERT_NE(fresh, nullptr);
      freshRef = platform::Ref<PomeloFXController>(fresh);
      freshHooks = fresh->GetGameObject().GetComponent<HookProbe>();
    }
  }
}

// The path notices a stage can show at once are made ahead when play
// starts, every one woken.
TEST_F(UnitEffects, ThePathNoticesArePooledAheadAndWoken) {
  constexpr int kNotice = static_cast<int>(PomeloFXResIDs::PATH_NOTI);
  CPomeloFXControllerPool* pool = PomeloUnitRes::FX().Pool(kNotice);
  ASSERT_NE(pool, nullptr);
  const std::size_t ahead = pool->Count();
  EXPECT_GT(ahead, 0u) << "filled when play started";
  std::vector<PomeloFXController*> taken;
  for (std::size_t i = 0; i < ahead; ++i) taken.push_back(pool->Assign());
  for (PomeloFXController* fx : taken) {
    ASSERT_NE(fx, nullptr);
    EXPECT_TRUE(fx->IsCreated());
    EXPECT_FALSE(fx->GetGameObject().ActiveSelf());
  }
  for (PomeloFXController* fx : taken) pool->Release(fx);
  EXPECT_EQ(pool->Count(), ahead);
}

// The notices made ahead are the most the sweeps show at once: on boards of
// other paths and with notices of other lengths (the shipped one included,
// whose time and frame span two whole gaps of a nine-cell path), an
// all-paths sweep and a wave hand out only notices made before play.
TEST(PathNotices, TheSweepsShowNoMoreAtOnceThanWereMadeAhead) {
  struct Case {
    const char* scene;
    float seconds;  // < 0: as shipped; 0.01: gone in the next frame
  };
  const Case cases[] = {
      {"Stage_0001", -1.0f}, {"Stage_0001", 0.01f}, {"Stage_0001", 0.1f}, {"Stage_0001", 0.4f}, {"Stage_0001", 1.5f},
      {"Stage_Bench150", -1.0f}, {"Stage_Bench150", 0.6f}, {"Stage_Bench300", -1.0f},
  };
  constexpr int kNotice = static_cast<int>(PomeloFXResIDs::PATH_NOTI);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " notice of " + std::to_string(c.seconds) + " s");
    pomelo_stage::Options options;
    options.scene = c.scene;
    pomelo_stage::CPomeloStage stage(options);
    ASSERT_TRUE(stage.Open());
    // The notice's length is set on its template before play makes any.
    CPomeloFXControllerPool* pool = nullptr;
    for (int i = 0; i < 600 && pool == nullptr; ++i) {
      pool = PomeloUnitRes::FX().Pool(kNotice);
      if (pool == nullptr) stage.runtime.Step(1);
    }
    ASSERT_NE(pool, nullptr);
    ASSERT_FALSE(__LOGIC_::IsPlaying());
    ASSERT_EQ(pool->Made(), 0u);
    platform::ParticleSystem* system = pool->Prefab()->Particle();
    ASSERT_NE(system, nullptr);
    if (c.seconds >= 0.0f) system->SetDuration(c.seconds);
    ASSERT_GT(stage.StepUntilPlaying(), 0);
    ASSERT_GT(stage.StepUntilSettled(), 0);
    ASSERT_EQ(pool, PomeloUnitRes::FX().Pool(kNotice));
    const std::size_t ahead = pool->Made();
    ASSERT_GT(ahead, 0u);
    ASSERT_EQ(pool->Count(), ahead);

    MatchPathFinder* finder = MatchLogicCore::PathFINDER();
    ASSERT_NE(finder, nullptr);
    // Its own timer parked, so only the sweeps started here run.
    finder->Stop();
    for (const bool wave : {false, true}) {
      SCOPED_TRACE(wave ? "wave" : "all paths");
      const platform::RoutineHandle sweep = wave ? finder->beginNotiWave() : finder->beginNotiAll();
      ASSERT_FALSE(sweep.IsNull());
      std::size_t most = 0;
      int frames = 0;
      for (; frames < 60 * 120 && (!sweep.IsDone() || finder->ActivatedCount() > 0 || pool->Count() < pool->Made());
           ++frames) {
        stage.runtime.Step(1);
        most = std::max(most, pool->Made() - pool->Count());
      }
      ASSERT_LT(frames, 60 * 120) << "the sweep ended and its notices went back";
      EXPECT_GT(most, 0u) << "notices were shown";
      EXPECT_EQ(pool->Made(), ahead) << "a frame of the sweep made a notice: " << most << " out at once";
    }
  }
}

template <class T>
bool IsA(const MatchUnitFXResBase* res) {
  return dynamic_cast<const T*>(res) != nullptr;
}

// Each prop family hears and shows its hits through its own resource class,
// so its particles pool apart from the other families'; the gold note has
// none. The shipped templates carry them.
TEST_F(UnitEffects, EachPropFamilyHasItsOwnEffectResourceOnItsTemplate) {
  using P = MatchPropType;
  struct Case {
    P type;
    bool (*isFamily)(const MatchUnitFXResBase*);
    int ids;
  };
  const Case cases[] = {
      {P::STEAK, &IsA<MatchPropSteakFXRes>, 2},
      {P::DELIVERY_BOX, &IsA<MatchPropDeliveryBoxFXRes>, 2},
      {P::STONE, &IsA<MatchPropStoneFXRes>, 2},
      {P::GIFT_BOX, &IsA<MatchPropGiftBoxFXRes>, 2},
      {P::MIDDLE_STONE_V, &IsA<MatchPropMiddleStoneFXRes>, 2},
      {P::MIDDLE_STONE_H, &IsA<MatchPropMiddleStoneFXRes>, 2},
      {P::BIG_THREAD, &IsA<MatchPropBigThreadFXRes>, 2},
      {P::BIG_THREAD_BASKET, &IsA<MatchPropBigThreadBasketFXRes>, 2},
      {P::BRICK_GLASS_BOX, &IsA<MatchPropGlassBoxFXRes>, 3},
      {P::SKILL_GLASS_BOX, &IsA<MatchPropGlassBoxFXRes>, 3},
      {P::BIG_STONE, &IsA<MatchPropBigStoneFXRes>, 2},
  };
  for (const Case& c : cases) PomeloUnitRes::Prop().Register(static_cast<int>(c.type), false);
  PomeloUnitRes::Prop().Register(static_cast<int>(P::GOLD_NOTE), false);
  for (int i = 0; i < 30 && !PomeloUnitRes::IsReady(); ++i) stage.runtime.Step(1);
  ASSERT_TRUE(PomeloUnitRes::IsReady());
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    MatchPropBase* prop = PomeloUnitRes::Prop().Template(static_cast<int>(c.type));
    ASSERT_NE(prop, nullptr);
    const auto* res = prop->GetGameObject().GetComponent<MatchUnitFXResBase>();
    ASSERT_NE(res, nullptr);
    EXPECT_TRUE(c.isFamily(res));
    for (int id = 0; id < c.ids; ++id) EXPECT_NE(res->GetAudioClip(id), nullptr) << "id " << id;
    EXPECT_EQ(res->GetAudioClip(c.ids), nullptr) << "no id past the family's";
  }
  MatchPropBase* note = PomeloUnitRes::Prop().Template(static_cast<int>(P::GOLD_NOTE));
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->GetGameObject().GetComponent<MatchUnitFXResBase>(), nullptr);

  // A stone set up in play builds its class's pools under its own agent.
  MatchPropBase* stone = PomeloUnitRes::Prop().Assign(static_cast<int>(P::STONE));
  ASSERT_NE(stone, nullptr);
  stage.world.SetActive(stone->GetGameObject(), true);
  stage.runtime.Step(1);
  EXPECT_TRUE(MatchPropStoneFXRes::Pools().IsBuilt());
  EXPECT_FALSE(MatchPropBigStoneFXRes::Pools().IsBuilt()) << "another family's pools are its own";
  EXPECT_NE(stage.world.FindRootObject(stage.world.ActiveScene(), "_PoolPropStoneFXResAgent"), nullptr);
}
