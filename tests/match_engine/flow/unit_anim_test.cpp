// A unit's skeleton plays on layers and is switched off whenever no layer
// plays; events become sounds and particles only while the stage plays; a
// prop shows its lives by damage clips and skins.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "match_engine/flow/features/unit_anim.h"
#include "stage_fixture.h"

namespace {

// The order is that of the asset names given in `Prop()`, since a clip is found by its enum value.
// The damage members must stay contiguous because they are used as a range.
enum class PropClip { SPAWN, GESTURE, BREAK, ENABLE, DISABLE, DAMAGE_1, DAMAGE_2, DAMAGE_3, DAMAGE_4 };
// The value is the number of lives less one: five lives select index 4, "life_5".
enum class PropSkin { LIFE_1, LIFE_2, LIFE_3, LIFE_4, LIFE_5 };

// Keeps the numbers that skeleton events hand over, so a test can tell which events got through
// and in what order.
class TestPlayer final : public CMatchAnimPlayer<MatchAnimLayer> {
 public:
  std::vector<int> sounds;
  std::vector<int> effects;

 protected:
  void onFXSound(int soundID) override { sounds.push_back(soundID); }
  void onFX(int fxID) override { effects.push_back(fxID); }
};

class TestUnitAnim final : public MatchAnimController<MatchAnimLayer> {
 public:
  // The cast holds because `instanceAnimPlayer()` below makes nothing but a `TestPlayer`. The
  // player must already exist, so call this after `DoInitialize()`.
  TestPlayer& Player() const { return static_cast<TestPlayer&>(*m_animPlayer); }

 protected:
  std::unique_ptr<CMatchAnimPlayerCore> instanceAnimPlayer() override { return std::make_unique<TestPlayer>(); }
};

// A player of a number of layers known only at run time.
class CountedPlayer final : public CMatchAnimPlayerCore {
 public:
  explicit CountedPlayer(int layers) : CMatchAnimPlayerCore(layers) {}

 protected:
  void onFXSound(int /*soundID*/) override {}
  void onFX(int /*fxID*/) override {}
};

class CountedUnitAnim final : public MatchAnimControllerCore {
 public:
  // Read when the player is made, so it has to be set before `DoInitialize()`; `Counted()` keeps
  // that order.
  int layers = 1;

 protected:
  std::unique_ptr<CMatchAnimPlayerCore> instanceAnimPlayer() override {
    return std::make_unique<CountedPlayer>(layers);
  }
};

class TestPropAnim final : public MatchPropAnimController<PropClip, PropSkin> {
 public:
  TestPlayer& Player() const { return static_cast<TestPlayer&>(*m_animPlayer); }

 protected:
  std::unique_ptr<CMatchAnimPlayerCore> instanceAnimPlayer() override { return std::make_unique<TestPlayer>(); }
  // The table is looked up on the prop's own object at each call rather than cached, so the
  // component has to sit beside the controller.
  const MatchAnimConfig<PropClip>* _CFG() const override {
    return GetGameObject().GetComponent<MatchAnimConfig<PropClip>>();
  }
  int _SPAWN_ANIM() const override { return static_cast<int>(PropClip::SPAWN); }
  int _GESTURE_ANIM() const override { return static_cast<int>(PropClip::GESTURE); }
  int _BREAK_ANIM() const override { return static_cast<int>(PropClip::BREAK); }
  int _ENABLE_ANIM() const override { return static_cast<int>(PropClip::ENABLE); }
  int _DISABLE_ANIM() const override { return static_cast<int>(PropClip::DISABLE); }
  // The range is inclusive at both ends, DAMAGE_1 to DAMAGE_4. A prop of five lives can be left
  // with four, three, two or one, which is one clip for each.
  int _DAMAGE_BEGIN() const override { return static_cast<int>(PropClip::DAMAGE_1); }
  int _DAMAGE_END() const override { return static_cast<int>(PropClip::DAMAGE_4); }
};

// "clip" lasts 1.0 s and "loop" 0.5 s, and the step lengths in the tests are chosen around these
// ends. The sound event carries "s" and the particle event "p"; "mark" carries another string and
// is there to be ignored.
platform::SkeletonData::Ptr UnitData() {
  return platform::SkeletonData::Read(nlohmann::json::parse(R"({
    "name": "unit", "defaultMix": 0.2, "skins": ["default"],
    "events": [{"name": "sound", "int": 4, "string": "s"}, {"name": "fx", "int": 7, "string": "p"},
               {"name": "mark", "int": 1, "string": "x"}],
    "animations": [
      {"name": "clip", "duration": 1.0,
       "events": [{"time": 0.1, "name": "sound"}, {"time": 0.2, "name": "fx"}, {"time": 0.3, "name": "mark"}]},
      {"name": "loop", "duration": 0.5}]})"),
                                      "unit.json");
}

class UnitAnimTest : public StageTest {
 protected:
  void SetUp() override { MakeStage(); }

  platform::SkeletonAnimation& Skeleton(platform::GameObject& object, platform::SkeletonData::Ptr data) {
    auto& skel = stage->world.AddComponent<platform::SkeletonAnimation>(object);
    skel.SetSkeletonData(std::move(data));
    // The data has to be set first, since the skeleton is built from it.
    skel.Initialize(false);
    return skel;
  }

  TestUnitAnim& Unit() {
    platform::GameObject& object = stage->world.CreateObject("Unit");
    platform::SkeletonAnimation& skel = Skeleton(object, UnitData());
    auto& ctrl = stage->world.AddComponent<TestUnitAnim>(object);
    ctrl.SetSkeletonAnim(&skel);
    // Comes last: by then the controller has its skeleton, over which the player and its layers
    // are set up. The bare prop further down covers the case without one.
    ctrl.DoInitialize();
    return ctrl;
  }

  CountedUnitAnim& Counted(int layers) {
    platform::GameObject& object = stage->world.CreateObject("Counted");
    platform::SkeletonAnimation& skel = Skeleton(object, UnitData());
    auto& ctrl = stage->world.AddComponent<CountedUnitAnim>(object);
    ctrl.layers = layers;
    ctrl.SetSkeletonAnim(&skel);
    ctrl.DoInitialize();
    return ctrl;
  }

  TestPropAnim& Prop() {
    platform::GameObject& object = stage->world.CreateObject("Prop");
    platform::SkeletonAnimation& skel =
        Skeleton(object, platform::SkeletonData::Load(stage_kit::ContentFile("match/anim/prop_box.json")));
    // Names are matched to `PropClip` by position, nine for nine members; the skin names below
    // follow `PropSkin` in the same way.
    stage->world.AddComponent<MatchAnimConfig<PropClip>>(object).m_assets = {
        "spawn", "gesture", "break", "enable", "disable", "damage_1", "damage_2", "damage_3", "damage_4"};
    stage->world.AddComponent<MatchSkinData<PropSkin>>(object).m_skinNames = {"life_1", "life_2", "life_3", "life_4",
                                                                              "life_5"};
    auto& ctrl = stage->world.AddComponent<TestPropAnim>(object);
    ctrl.SetSkeletonAnim(&skel);
    ctrl.DoInitialize();
    return ctrl;
  }

  // Turns seconds into frames at 60 per second. The added half rounds to the nearest frame where a
  // plain cast would cut a product such as 26.999 down to 26.
  void Seconds(double seconds) { stage->runtime.Step(static_cast<int>(seconds * 60.0 + 0.5)); }
};

TEST_F(UnitAnimTest, APlayedClipReturnsToEmptyAndTheSkeletonIsSwitchedOffWithItsFinalPose) {
  TestUnitAnim& unit = Unit();
  platform::SkeletonAnimation& skel = *unit.SkelAnim();
  EXPECT_TRUE(skel.IsEnabled()) << "resetting the layers starts them";
  // The entries made by the reset are still on the layers after initialization; one frame lets
  // them complete. Other tests step once for the same reason, to begin from an idle unit.
  stage->runtime.Step(1);
  EXPECT_FALSE(skel.IsEnabled()) << "nothing plays once the reset entries complete";
  EXPECT_EQ(unit.AnimPlayer()->EnableFlags(), 0u);

  unit.AnimPlayer()->Play(static_cast<int>(MatchAnimLayer::LIFE), "clip");
  EXPECT_TRUE(skel.IsEnabled());
  EXPECT_TRUE(skel.ClearStateOnDisable());
  Seconds(0.5);
  ASSERT_EQ(skel.GetSkeleton()->Pose().size(), 1u);
  EXPECT_EQ(skel.GetSkeleton()->Pose()[0].animation, "clip");
  // Now 0.95 s into a clip of 1.0 s, just short of its end; the 0.1 s below carries it across.
  Seconds(0.45);
  EXPECT_TRUE(skel.IsEnabled());
  const int applied = skel.GetSkeleton()->ApplyCount();
  Seconds(0.1);
  EXPECT_FALSE(skel.IsEnabled());
  EXPECT_FALSE(skel.ClearStateOnDisable()) << "the final pose is kept while disabled";
  // The skeleton is applied again as the clip ends, before it is switched off. Without that last
  // application it would stay frozen in the clip's pose instead of the empty one.
  EXPECT_GT(skel.GetSkeleton()->ApplyCount(), applied);
  EXPECT_TRUE(skel.GetSkeleton()->Pose().empty()) << "the clip has given way to the empty entry";
  const int updates = skel.UpdateCount();
  stage->runtime.Step(10);
  EXPECT_EQ(skel.UpdateCount(), updates) << "an idle unit costs nothing per frame";
}

TEST_F(UnitAnimTest, ALoopKeepsTheSkeletonOnUntilSomethingThatEndsReplacesIt) {
  TestUnitAnim& unit = Unit();
  stage->runtime.Step(1);
  CMatchAnimPlayerCore& player = *unit.AnimPlayer();
  player.SetAnimation(0, "loop", true);
  // A looping entry has no end to wait for, so it is not kept as the layer's last track.
  EXPECT_EQ(player.LastTrack(0), nullptr);
  Seconds(3.0);
  EXPECT_TRUE(unit.SkelAnim()->IsEnabled());
  // Replaces the loop with a clip that ends but queues no empty entry behind it. The layer is
  // still on at 0.9 s and off at 1.1 s, with the clip's pose left in place.
  player.PlayKeep(0, "clip");
  Seconds(0.9);
  EXPECT_TRUE(unit.SkelAnim()->IsEnabled());
  Seconds(0.2);
  EXPECT_FALSE(unit.SkelAnim()->IsEnabled());
  EXPECT_EQ(unit.SkelAnim()->GetSkeleton()->Pose()[0].animation, "clip") << "a kept clip holds its last pose";
}

TEST_F(UnitAnimTest, TwoLayersKeepTheSkeletonOnUntilBothHaveEnded) {
  TestUnitAnim& unit = Unit();
  stage->runtime.Step(1);
  CMatchAnimPlayerCore& player = *unit.AnimPlayer();
  player.Play(0, "clip");
  Seconds(0.8);
  player.Play(1, "loop");
  // One bit for each playing layer: layer 0 gives 1 and layer 1 gives 2, together 3. At 1.1 s the
  // clip on layer 0 is over and 2 remains; at 1.4 s the 0.5 s run on layer 1, begun at 0.8 s, is
  // over too.
  EXPECT_EQ(player.EnableFlags(), 3u);
  Seconds(0.3);
  EXPECT_EQ(player.EnableFlags(), 2u);
  EXPECT_TRUE(unit.SkelAnim()->IsEnabled());
  Seconds(0.3);
  EXPECT_FALSE(unit.SkelAnim()->IsEnabled());
}

// Each layer keeps its own last and skin entries whatever the player's
// layer count: the usual few are kept in the player itself, more elsewhere,
// and a layer must never read or write another's.
TEST_F(UnitAnimTest, EveryLayerKeepsItsOwnEntriesWhateverTheLayerCount) {
  for (const int layers : {1, 2, 5, 6, 9}) {
    SCOPED_TRACE(testing::Message() << layers << " layers");
    CountedUnitAnim& unit = Counted(layers);
    stage->runtime.Step(1);
    CMatchAnimPlayerCore& player = *unit.AnimPlayer();
    ASSERT_EQ(player.LayerCount(), layers);
    for (int layer = 0; layer < layers; ++layer) {
      EXPECT_EQ(player.LastTrack(layer), nullptr) << "the reset entries completed on layer " << layer;
      player.Play(layer, "clip");
    }
    // Picks a middle layer, so that it has neighbours on both sides where the count allows: 0 of
    // 1, 1 of 2, 2 of 5, 3 of 6, 4 of 9.
    const int skinned = layers / 2;
    // Takes over a layer that has just been given a plain clip. Its last entry must vanish and a
    // skin entry appear, with the entries of the other layers untouched.
    player.PlayForSkin(skinned, "clip", [] {});
    for (int layer = 0; layer < layers; ++layer) {
      if (layer == skinned) {
        EXPECT_EQ(player.LastTrack(layer), nullptr);
        ASSERT_NE(player.SkinTrack(layer), nullptr);
        EXPECT_EQ(player.SkinTrack(layer)->AnimationName(), "clip");
        EXPECT_EQ(player.SkinTrack(layer)->TrackIndex(), layer);
        continue;
      }
      EXPECT_EQ(player.SkinTrack(layer), nullptr) << layer;
      ASSERT_NE(player.LastTrack(layer), nullptr) << layer;
      EXPECT_EQ(player.LastTrack(layer)->TrackIndex(), layer);
      EXPECT_TRUE(player.LastTrack(layer)->IsEmptyAnimation()) << "the empty entry queued behind the clip";
    }
    // The lowest `layers` bits are all set: five layers give 32 - 1 = 31. The skinned layer counts
    // as playing like the others.
    EXPECT_EQ(player.EnableFlags(), (1u << layers) - 1u);
    // Long enough for the 1.0 s clip and for the empty entry behind it to complete on every layer.
    Seconds(1.3);
    for (int layer = 0; layer < layers; ++layer) {
      EXPECT_EQ(player.LastTrack(layer), nullptr) << layer;
      EXPECT_EQ(player.SkinTrack(layer), nullptr) << layer;
    }
    EXPECT_EQ(player.EnableFlags(), 0u);
    EXPECT_FALSE(unit.SkelAnim()->IsEnabled());
  }
}

TEST_F(UnitAnimTest, ClearingALayerSwitchesItOff) {
  TestUnitAnim& unit = Unit();
  stage->runtime.Step(1);
  unit.AnimPlayer()->SetAnimation(0, "loop", true);
  // A cleared layer gets no completion to report, so its bit must drop within this call; no frame
  // is stepped before the checks.
  unit.AnimPlayer()->ClearTrack(0);
  EXPECT_FALSE(unit.SkelAnim()->IsEnabled());
  EXPECT_EQ(unit.AnimPlayer()->EnableFlags(), 0u);
}

TEST_F(UnitAnimTest, EventsBecomeSoundsAndParticlesOnlyWhileTheStagePlays) {
  TestUnitAnim& unit = Unit();
  unit.AnimPlayer()->Play(0, "clip");
  // Half a second passes all three events, at 0.1, 0.2 and 0.3 s, so the empty lists come from the
  // stage not playing and not from the clip stopping short.
  Seconds(0.5);
  EXPECT_TRUE(unit.Player().sounds.empty()) << "the stage does not play yet";
  EXPECT_TRUE(unit.Player().effects.empty());
  ASSERT_TRUE(stage->Play());
  unit.AnimPlayer()->Play(0, "clip");
  Seconds(0.5);
  // One entry each shows that the events of the earlier run were dropped, not held back until play
  // began. The 1 carried by "mark" turns up in neither list.
  EXPECT_EQ(unit.Player().sounds, std::vector<int>{4});
  EXPECT_EQ(unit.Player().effects, std::vector<int>{7}) << "an event of another string is ignored";
}

TEST_F(UnitAnimTest, APropWithFiveLivesHitOnceShowsItsFourthDamageClipThenSkinThree) {
  TestPropAnim& prop = Prop();
  prop.OnDynamicSpawned(5, -3.0f);
  EXPECT_EQ(prop.SkelAnim()->GetSkeleton()->Skin(), "life_5");
  EXPECT_FLOAT_EQ(prop.GetGameObject().WorldPosition().y, -3.0f);
  stage->runtime.Step(1);
  // The argument is the number of lives left, not the damage: 4 plays "damage_4" and then puts on
  // "life_4". That skin has index 3, the number in the test's name.
  prop.DecreaseLife(4);
  const auto entry = prop.SkelAnim()->GetAnimationState()->GetCurrent(MatchPropAnimControllerCore::LAYER_LIFE);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->AnimationName(), "damage_4");
  EXPECT_TRUE(prop.IsDamaging());
  prop.PlayGesture();
  // A gesture begins by emptying layer 0, so the absence of that call shows the request was
  // dropped during the damage clip. The same request is accepted once the clip is over, and layer
  // 0 then holds the empty entry.
  EXPECT_EQ(prop.SkelAnim()->Calls().Count("SetEmptyAnimation 0 0.20"), 0) << "no gesture during a damage clip";
  Seconds(0.4);
  EXPECT_FALSE(prop.IsDamaging());
  EXPECT_EQ(prop.SkelAnim()->GetSkeleton()->Skin(), "life_4");
  EXPECT_FALSE(prop.SkelAnim()->IsEnabled()) << "the completed skin clip switches its layer off";
  prop.PlayGesture();
  EXPECT_EQ(prop.SkelAnim()->GetAnimationState()->GetCurrent(0)->AnimationName(), "<empty>");
  EXPECT_TRUE(prop.SkelAnim()->IsEnabled());
}

TEST_F(UnitAnimTest, ClonesWearTheSourceSkin) {
  TestPropAnim& prop = Prop();
  prop.OnDynamicSpawned(2, -3.0f);
  platform::GameObject* copy = prop.CloneSkelAnim();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, &prop.GetGameObject());
  EXPECT_EQ(copy->GetComponent<platform::SkeletonAnimation>()->GetSkeleton()->Skin(), "life_2");
  CMatchSkinCtrl<PropSkin> skins(prop);
  // The skin controller takes an index, not a number of lives, so 4 gives "life_5" whatever the
  // source wears.
  platform::SkeletonAnimation* dressed = skins.CloneSkelAnim(4);
  ASSERT_NE(dressed, nullptr);
  EXPECT_EQ(dressed->GetSkeleton()->Skin(), "life_5");
  CMatchSkinRestorer restorer;
  // Must come before the change below: the restorer returns to the skin worn at this moment,
  // "life_2", and not to "life_1", which index 0 puts on.
  restorer.Record(prop);
  skins.SetSkin(0);
  restorer.Restore();
  EXPECT_EQ(prop.SkelAnim()->GetSkeleton()->Skin(), "life_2");
}

TEST_F(UnitAnimTest, AnUnknownClipOrAMissingSkeletonPlaysNothing) {
  TestUnitAnim& unit = Unit();
  stage->runtime.Step(1);
  CMatchAnimPlayerCore& player = *unit.AnimPlayer();
  const int layer = static_cast<int>(MatchAnimLayer::LIFE);
  // Each way of starting a clip is tried with a name the skeleton lacks. None may set the layer's
  // bit, since a layer without an entry would get no completion to clear it.
  player.Play(layer, "nope");
  player.PlayMix(layer, "nope");
  player.PlayAfterClear(layer, "nope");
  player.PlayOnPrev(layer, "nope");
  player.PlayKeep(layer, "nope");
  player.PlayKeepAfterClear(layer, "nope");
  EXPECT_FALSE(unit.SkelAnim()->IsEnabled());
  EXPECT_EQ(player.EnableFlags(), 0u);
  stage->runtime.Step(30);
  EXPECT_TRUE(unit.SkelAnim()->GetSkeleton()->Pose().empty());

  // A prop whose object carries no skeleton and no tables.
  platform::GameObject& bare = stage->world.CreateObject("BareProp");
  auto& prop = stage->world.AddComponent<TestPropAnim>(bare);
  // Initialized without `SetSkeletonAnim()`. The calls that follow cover the prop's whole life,
  // and getting through them to the last check is the main thing tested.
  prop.DoInitialize();
  prop.OnDynamicSpawned(3, -3.0f);
  prop.PlaySpawn();
  prop.DecreaseLife(2);
  prop.PlayGesture();
  prop.PlayDisable();
  prop.PlayEnable();
  prop.OnBreak();
  stage->runtime.Step(30);
  EXPECT_EQ(prop.SkelAnim(), nullptr);
}

TEST_F(UnitAnimTest, TablesAnswerNothingOutsideTheirMembers) {
  MatchAnimConfig<PropClip> cfg;
  cfg.m_assets = {"spawn", "gesture"};
  // The count comes from the enum's nine members, not from the list, which holds two entries here.
  EXPECT_EQ(MatchAnimConfig<PropClip>::_COUNT(), 9);
  // 9 is the first value past the last member; together with -1 it covers both sides of the range.
  EXPECT_EQ(cfg.Item(9), nullptr);
  EXPECT_EQ(cfg.Item(-1), nullptr);
  ASSERT_NE(cfg.Item(PropClip::GESTURE), nullptr);
  EXPECT_EQ(*cfg.Item(PropClip::GESTURE), "gesture");
  // Grows the list from two entries to nine, one for each member, so that later lookups by member
  // have a slot.
  cfg.OnValidate();
  EXPECT_EQ(cfg.m_assets.size(), 9u);
  EXPECT_EQ(cfg.m_assets[1], "gesture") << "validation keeps the first entries";
  EXPECT_EQ(MatchSkinData<PropSkin>::_COUNT(), 5);
  EXPECT_EQ(CMatchAnimPlayer<MatchBlockAnimLayer>::_LAYER_COUNT(), 5);
}

}  // namespace
