// The board units' skeletons as shipped: every animated template names its
// skeleton data through the catalogue and every entry of its clip table is
// an animation of that data; on the shipped stage a match plays the break
// clip and the fallen bricks their landing, skills and fusions play theirs,
// a chain's break lasts its clip, and an idle board updates no skeleton.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "match/logic/match_hole_templates.h"
#include "match/units/match_points.h"
#include "match/units/pomelo_extensions.h"
#include "match/units/pomelo_fixtures.h"
#include "match/units/pomelo_fusion.h"
#include "match/units/pomelo_towers.h"
#include "match/units/single_anim_controllers.h"
#include "match/units/skill_anim_controllers.h"
#include "match_engine/flow/stage/damage_manager.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/content/content_service.h"
#include "tests/match/logic/pomelo_stage_kit.h"
#include "tests/match/units/skill_stage_kit.h"

using pomelo_stage::CPomeloStage;

namespace {

// Unit of the timing tolerances below: a clip's start and end are noticed after a step, so a
// measured length can be off by about a frame.
constexpr double kFrame = 1.0 / 60.0;
// Put before a template's bare name to form the address that Instantiate loads, so "Brick_1"
// becomes ".../Res/Prefabs/Brick_1".
constexpr const char* kPrefabs = "Assets/Contents/Remote/Puzzle/Match/Normal/Res/Prefabs/";

// The clip table of a unit's object, whichever kind it is.
const std::vector<std::string>* ClipTableOf(const platform::GameObject& object) {
  // The lookups run in order and the first config found wins. The pointer returned leads into the
  // object's own component, so callers must finish with the table before they release the copy.
  // Null means that none of these kinds is present.
  if (auto* c = object.GetComponent<MatchBrickAnimConfig>()) return &c->m_assets;
  if (auto* c = object.GetComponent<MatchSkillAnimConfigBase>()) return &c->m_assets;
  if (auto* c = object.GetComponent<MatchFusionAnimConfig>()) return &c->m_assets;
  if (auto* c = object.GetComponent<MatchExtChainAnimConfig>()) return &c->m_assets;
  if (auto* c = object.GetComponent<MatchExtIceAnimConfig>()) return &c->m_assets;
  if (auto* c = object.GetComponent<MatchExtArmorAnimConfig>()) return &c->m_assets;
  if (auto* c = object.GetComponent<MatchExtTurnAnimConfig>()) return &c->m_assets;
  if (auto* c = object.GetComponent<MatchPointAnimConfig>()) return &c->m_assets;
  if (auto* c = object.GetComponent<MatchSingleCookieAnimConfig>()) return &c->m_assets;
  if (auto* c = object.GetComponent<MatchSinglePaprikaAnimConfig>()) return &c->m_assets;
  if (auto* c = object.GetComponent<MatchSingleAshAnimConfig>()) return &c->m_assets;
  if (auto* c = object.GetComponent<MatchSingleNoteAnimConfig>()) return &c->m_assets;
  // The two towers are found by their instantiation of the config template. Different enum
  // arguments make different types, so one lookup can't serve both.
  if (auto* c = object.GetComponent<MatchAnimConfig<MatchTowerAnimType>>()) return &c->m_assets;
  if (auto* c = object.GetComponent<MatchAnimConfig<MatchTowerGrillAnimType>>()) return &c->m_assets;
  return nullptr;
}

// The skeleton the unit's presentation plays on, as the template links it.
platform::SkeletonAnimation* LinkedSkeleton(const platform::GameObject& object) {
  // Goes through the components in their order and lets the first match decide. A controller found
  // with no skeleton ends the search with null, which the template test reports as a missing link.
  for (platform::Component* c : object.Components()) {
    if (auto* ctrl = dynamic_cast<IMatchAnimController*>(c)) return ctrl->SkelAnim();
    // The holes are matched by their own class, since they hold the skeleton link themselves and
    // need no controller for it.
    if (auto* h = dynamic_cast<PomeloBlackHole*>(c)) return h->m_skeletonAnim.Get();
    if (auto* h = dynamic_cast<PomeloWormhole*>(c)) return h->m_skeletonAnim.Get();
    if (auto* h = dynamic_cast<PomeloWhiteHole*>(c)) return h->m_skeletonAnim.Get();
  }
  return nullptr;
}

// Lines of a skeleton's record that start with `prefix`.
int CountLines(platform::SkeletonAnimation& skel, const std::string& prefix) {
  // The match is by prefix, so a short one gathers longer names too: "start 4 mix_" counts a mix
  // clip of whichever direction, and "start 4 break" would also count "break_by_mirror_ball" on
  // track 4.
  const auto& lines = skel.Calls().Lines();
  // Searching backwards from position 0 can only match at the very start of the line, which makes
  // this a starts-with test.
  return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                        [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

// Null passes straight through: no block, no controller or a controller of another kind gives
// null, so a caller may hand in the block of an empty cell.
platform::SkeletonAnimation* SkeletonOf(MatchBlock* block) {
  auto* ctrl = block != nullptr ? dynamic_cast<IMatchAnimController*>(block->BlockAnimCTRL()) : nullptr;
  return ctrl != nullptr ? ctrl->SkelAnim() : nullptr;
}

// Chooses the extra checks a template gets: BLOCK and SKILL must have the clip a hole's after
// image plays, SKILL must have the mix skin as well, and OTHER gets neither.
enum class Kind { BLOCK, SKILL, OTHER };

}  // namespace

// Makes a copy of each listed template, follows its link to the skeleton, loads the data behind
// that skeleton's address and looks up clips and skins there. No clip has to be played for this,
// so a misspelt name shows even if no other test plays it.
TEST(ShippedUnitSkeletons, EveryAnimatedTemplateLinksItsSkeletonAndEveryClipOfItsTableResolves) {
  struct Case {
    std::string name;
    int clips;  // -1: the template has no clip table
    Kind kind;
  };
  std::vector<Case> cases;
  for (int n = 1; n <= 7; ++n) cases.push_back({"Brick_" + std::to_string(n), 47, Kind::BLOCK});
  cases.push_back({"Skill_Airplane", 40, Kind::SKILL});
  cases.push_back({"Skill_HMissile", 40, Kind::SKILL});
  cases.push_back({"Skill_VMissile", 40, Kind::SKILL});
  cases.push_back({"Skill_Bomb", 41, Kind::SKILL});
  cases.push_back({"Skill_MirrorBall", 62, Kind::SKILL});
  cases.push_back({"Skill_TouchBomb", 35, Kind::SKILL});
  // Five characters with two templates apiece, the plain one and its "Ranger", give ten cases.
  for (const char* who : {"Pomelo", "Tirsa", "Belva", "Quiba", "Kesti"}) {
    cases.push_back({std::string("Skill_") + who, 36, Kind::SKILL});
    cases.push_back({std::string("Skill_") + who + "Ranger", 36, Kind::SKILL});
  }
  // The number is padded to two digits by hand: 9 gives "Fusion_09" and 10 gives "Fusion_10",
  // eleven templates in all.
  for (int n = 0; n <= 10; ++n) cases.push_back({(n < 10 ? "Fusion_0" : "Fusion_") + std::to_string(n), 4, Kind::OTHER});
  for (const char* ext : {"Ext_Chain", "Ext_Ice", "Ext_Armor"}) cases.push_back({ext, 3, Kind::OTHER});
  cases.push_back({"Ext_Turn", 1, Kind::OTHER});
  cases.push_back({"Point_Gold", 2, Kind::OTHER});
  cases.push_back({"Point_LuckyGold", 2, Kind::OTHER});
  // With -1 the table checks are skipped, but the skeleton link and its data are still required.
  for (const char* hole : {"BlackHole", "Wormhole", "WhiteHole"}) cases.push_back({hole, -1, Kind::OTHER});
  cases.insert(cases.end(), {{"TowerExtension", 5, Kind::OTHER}, {"TowerGrill", 12, Kind::OTHER}});
  // Singles fall into holes as blocks do.
  cases.insert(cases.end(), {{"Single_Cookie", 36, Kind::BLOCK}, {"Single_Paprika", 34, Kind::BLOCK},
                             {"Single_Ash", 32, Kind::BLOCK}, {"Single_MiniAsh", 32, Kind::BLOCK},
                             {"Single_Note", 31, Kind::BLOCK}, {"Single_Bat", 31, Kind::BLOCK}});
  // 7 bricks, 16 skills, 11 fusions, 4 extensions, 2 points, 3 holes, 2 towers and 6 singles make
  // 51. Adding or removing a template above means changing this number as well.
  ASSERT_EQ(cases.size(), 51u);

  CPomeloStage s;
  ASSERT_TRUE(s.Open());
  platform::ContentService& content = *platform::ContentService::Current();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const platform::LoadHandle handle = content.Instantiate(std::string(kPrefabs) + c.name, {});
    // Loading moves on as the runtime steps; the bound keeps a load that never finishes from
    // hanging the test.
    for (int i = 0; i < 10 && !content.IsDone(handle); ++i) s.runtime.Step(1);
    platform::GameObject* copy = content.Instance(handle);
    ASSERT_NE(copy, nullptr);
    platform::SkeletonAnimation* skel = LinkedSkeleton(*copy);
    ASSERT_NE(skel, nullptr) << "the template links its skeleton";
    // Clips and skins are looked up in the data the address leads to, so an address that resolves
    // to nothing fails here under its own name.
    const platform::SkeletonData::Ptr data = platform::SkeletonAnimation::LoadByAddress(skel->SkeletonDataAddress());
    ASSERT_NE(data, nullptr) << skel->SkeletonDataAddress();
    if (c.clips >= 0) {
      const std::vector<std::string>* table = ClipTableOf(*copy);
      ASSERT_NE(table, nullptr);
      // The size must be exact, because clips are picked by entry number: one entry too many or
      // too few in the middle would shift those after it.
      ASSERT_EQ(static_cast<int>(table->size()), c.clips);
      for (std::size_t i = 0; i < table->size(); ++i) {
        // An empty entry is a clip the family has not (a note's break).
        if ((*table)[i].empty()) continue;
        EXPECT_NE(data->FindAnimation((*table)[i]), nullptr) << "entry " << i << " '" << (*table)[i] << "'";
      }
    }
    if (c.kind != Kind::OTHER) {
      EXPECT_NE(data->FindAnimation("public/wormhole_In"), nullptr) << "a hole's after image plays it on a copy";
    }
    if (c.kind == Kind::SKILL) {
      EXPECT_TRUE(data->HasSkin("Skill_Mix"));
    }
    // Stays empty for a template with no skin table, and the loop over it then checks nothing.
    std::vector<std::string> skins;
    if (auto* t = copy->GetComponent<MatchExtChainSkinData>()) skins = t->m_skinNames;
    if (auto* t = copy->GetComponent<MatchExtIceSkinData>()) skins = t->m_skinNames;
    if (auto* t = copy->GetComponent<MatchExtArmorSkinData>()) skins = t->m_skinNames;
    if (auto* t = copy->GetComponent<MatchSingleCookieSkinData>()) skins = t->m_skinNames;
    if (auto* t = copy->GetComponent<MatchSinglePaprikaSkinData>()) skins = t->m_skinNames;
    // The grill wears a skin per level.
    if (copy->GetComponent<MatchTowerGrill>() != nullptr) skins = {"life_1", "life_2", "life_3", "life_4", "life_5"};
    for (const std::string& skin : skins) EXPECT_TRUE(data->HasSkin(skin)) << skin;
    // Comes last in the round, because the table and the components read above belong to this
    // copy.
    content.ReleaseInstance(handle);
  }
}

// The test above shows that table names exist in the data; this one pins which name stands at
// which number. Two swapped entries would pass there and fail here.
TEST(ShippedUnitSkeletons, TheClipTablesNameTheEntriesTheControllersPlay) {
  // Entry numbers the controllers compute, each with the clip it must name.
  struct Case {
    const char* name;
    int entry;
    const char* clip;
  };
  const Case cases[] = {
      {"Brick_1", 22, "down_move_end"},  {"Brick_1", 23, "break"},          {"Brick_1", 33, "hint_right"},
      {"Brick_1", 27, "break_by_mirror_ball"}, {"Brick_1", 46, "damage_fx_up_right"},
      {"Skill_HMissile", 12, "down_move_end"}, {"Skill_HMissile", 29, "mix_left"},
      {"Skill_Bomb", 32, "break_by_mirror"},   {"Skill_MirrorBall", 43, "brick_4_ready"},
      {"Skill_MirrorBall", 44, "brick_4_die"}, {"Skill_Pomelo", 13, "left_move_end"},
      {"Skill_Pomelo", 27, "magic_break"},     {"Skill_TouchBomb", 25, "enable"},
      {"Fusion_09", 3, "break"},               {"Ext_Chain", 2, "damage_02"},
      // A grill falling to level n + 1 plays entry n + 5; rising to 4 and 5,
      // entries 9 and 10.
      {"TowerGrill", 4, "damage_01"},          {"TowerGrill", 5, "damage_02"},
      {"TowerGrill", 10, "inc_04"},            {"TowerGrill", 11, "recovery"},
      {"TowerExtension", 2, "extension"},
      // A single's landing is 10 past its move; its damage clips follow its
      // enable and disable.
      {"Single_Cookie", 13, "break"},         {"Single_Cookie", 18, "right_move_end"},
      {"Single_Cookie", 24, "damage_02"},     {"Single_Paprika", 26, "damage_fx_up"},
      {"Single_Note", 13, "reject_moving"},   {"Single_Note", 30, "damage_fx_up_right"},
  };
  CPomeloStage s;
  ASSERT_TRUE(s.Open());
  platform::ContentService& content = *platform::ContentService::Current();
  for (const Case& c : cases) {
    const platform::LoadHandle handle = content.Instantiate(std::string(kPrefabs) + c.name, {});
    for (int i = 0; i < 10 && !content.IsDone(handle); ++i) s.runtime.Step(1);
    platform::GameObject* copy = content.Instance(handle);
    ASSERT_NE(copy, nullptr) << c.name;
    const std::vector<std::string>* table = ClipTableOf(*copy);
    ASSERT_NE(table, nullptr) << c.name;
    // Checked before the access, since indexing a vector past its end is undefined and would not
    // fail cleanly.
    ASSERT_LT(c.entry, static_cast<int>(table->size())) << c.name;
    EXPECT_EQ((*table)[static_cast<std::size_t>(c.entry)], c.clip) << c.name << " entry " << c.entry;
    content.ReleaseInstance(handle);
  }
}

// Row 4 of Stage_0001 reads 1 2 3 3 5 3 3 1 2: swapping (4,3) with (4,4)
// lines up the three BRICK_4 at (4,4), (4,5) and (4,6).
TEST(ShippedBrickClips, AMatchPlaysTheBreakTheFallenBricksLandAndAnIdleBoardUpdatesNoSkeleton) {
  CPomeloStage s;
  ASSERT_TRUE(s.Open());
  ASSERT_GE(s.StepUntilPlaying(), 0);
  ASSERT_GE(s.StepUntilSettled(), 0);
  // The BRICK_4 of (4,3) swaps into (4,4) and breaks with the two beside it.
  std::vector<platform::SkeletonAnimation*> breaking;
  // Taken before the swipe, while the brick of column 3 is still in its old cell. The pointers
  // follow the bricks and not the cells. Column 4 is left out because its brick is swapped away
  // and does not break. Clearing the records makes the counts below start at the swipe.
  for (int col : {3, 5, 6}) {
    platform::SkeletonAnimation* skel = SkeletonOf(s.BrickAt(4, col));
    ASSERT_NE(skel, nullptr) << col;
    ASSERT_TRUE(skel->IsValid()) << "its data came from the catalogue";
    skel->Calls().Clear();
    breaking.push_back(skel);
  }
  // The bricks above the match fall one row each.
  std::vector<platform::SkeletonAnimation*> falling;
  // Row 3 lies directly above the three cells that the match empties.
  for (int col = 4; col <= 6; ++col) {
    platform::SkeletonAnimation* skel = SkeletonOf(s.BrickAt(3, col));
    ASSERT_NE(skel, nullptr);
    skel->Calls().Clear();
    falling.push_back(skel);
  }

  s.Swipe(4, 3, {100.0f, 0.0f});
  // Each is set once, at the first step whose record shows the event, so their difference is the
  // clip's length as the game clock saw it.
  std::optional<double> started;
  std::optional<double> completed;
  for (int i = 0; i < 120 && !completed; ++i) {
    s.runtime.Step(1);
    // Index 1 is the brick of column 5, which takes part in the match without being swapped.
    if (!started && CountLines(*breaking[1], "start 4 break") == 1) started = platform::Time::GameTime();
    if (started && CountLines(*breaking[1], "complete 4 break") == 1) completed = platform::Time::GameTime();
  }
  ASSERT_TRUE(started.has_value()) << "the break clip plays on the life track";
  ASSERT_TRUE(completed.has_value());
  // With one frame of slack, lengths from about 0.183 to 0.217 s pass; the 1e-6 absorbs rounding.
  EXPECT_NEAR(*completed - *started, 0.2, kFrame + 1e-6) << "as long as the shipped clip, inside the death";
  for (platform::SkeletonAnimation* skel : breaking) EXPECT_EQ(CountLines(*skel, "start 4 break"), 1);

  ASSERT_GE(s.StepUntilSettled(), 0);
  for (platform::SkeletonAnimation* skel : falling) {
    // This prefix and the next part after "down_mov", so the fall and the landing never count for
    // each other.
    EXPECT_EQ(CountLines(*skel, "start 3 down_moving"), 1) << "the fall plays on the movement track";
    EXPECT_EQ(CountLines(*skel, "start 3 down_move_end"), 1) << "and lands with the landing clip";
    EXPECT_EQ(CountLines(*skel, "complete 3 down_move_end"), 1);
  }

  // Settled and untouched, no brick's skeleton is updated.
  s.runtime.Step(5);
  // Each skeleton is kept with its update count; an equal count after 30 more steps shows that it
  // was left alone.
  std::vector<std::pair<platform::SkeletonAnimation*, int>> updates;
  for (int row = 0; row < 9; ++row) {
    for (int col = 0; col < 9; ++col) {
      if (platform::SkeletonAnimation* skel = SkeletonOf(s.board->Item(row, col)->Block())) {
        updates.emplace_back(skel, skel->UpdateCount());
      }
    }
  }
  // 9 x 9 cells, each with a brick that has a skeleton. Without this check, cells that gave no
  // skeleton would drop out unnoticed and the comparison below could pass on an empty list.
  ASSERT_EQ(updates.size(), 81u);
  s.runtime.Step(30);
  for (const auto& [skel, count] : updates) EXPECT_EQ(skel->UpdateCount(), count);
}

// Follows one pair from placement to fusion by reading the skeletons' records, first that of the
// airplane and then that of the fusion which takes over its cell.
TEST(ShippedSkillClips, TwoAirplanesMixUnderTheMixSkinAndTheirFusionPlaysSpawnIdleAndBreak) {
  skill_stage::CSkillStage s;
  ASSERT_TRUE(s.Open());
  PomeloSkill* first = s.Place(MatchSkillType::AIRPLANE, 4, 4);
  PomeloSkill* second = s.Place(MatchSkillType::AIRPLANE, 4, 5);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  platform::SkeletonAnimation* skel = SkeletonOf(first);
  ASSERT_NE(skel, nullptr);
  s.stage.runtime.Step(30);
  // The record was not cleared, so these counts take in what the skill played from its placement
  // on.
  EXPECT_EQ(CountLines(*skel, "start 4 spawn"), 1);
  EXPECT_EQ(CountLines(*skel, "start 0 idle"), 1) << "idles once the spawn has begun";

  s.stage.mode->SwapTo(first, second);
  PomeloFusion* fusion = nullptr;
  // The cast gives null while the cell holds nothing or another kind of unit, so the wait goes on
  // until the fusion itself stands there. The pointer is kept for the checks below.
  ASSERT_TRUE(s.StepUntil([&] {
    fusion = dynamic_cast<PomeloFusion*>(s.Cell(4, 4)->Item(MatchUnitLayer::PLAYGROUND));
    return fusion != nullptr;
  }));
  EXPECT_EQ(CountLines(*skel, "SetSkin Skill_Mix"), 1) << "the mixing pair wears the mix skin";
  EXPECT_EQ(CountLines(*skel, "start 4 mix_"), 1) << "and plays a mix clip of its direction";

  auto* ctrl = dynamic_cast<IMatchAnimController*>(fusion->AnimCTRL());
  ASSERT_NE(ctrl, nullptr);
  platform::SkeletonAnimation* fusionSkel = ctrl->SkelAnim();
  ASSERT_NE(fusionSkel, nullptr);
  // Waiting for the break first lets the spawn and the idle be counted afterwards, as the record
  // keeps its earlier lines.
  ASSERT_TRUE(s.StepUntil([&] { return CountLines(*fusionSkel, "start 1 break") == 1; }));
  EXPECT_EQ(CountLines(*fusionSkel, "start 1 spawn"), 1);
  EXPECT_EQ(CountLines(*fusionSkel, "start 0 idle"), 1) << "its idle starts within the 0.2 s spawn";
}

// Takes a chain of two lives down in two hits, the first from a match and the second sent to the
// cell directly, and times the break that follows.
TEST(ShippedExtensionClips, AChainWearsItsLivesAndHoldsItsCellForItsShippedBreak) {
  CPomeloStage s;
  ASSERT_TRUE(s.Open());
  // Done before the wait for play, so that the templates are there when it begins. A registration
  // during play can leave PomeloUnitRes not ready until a further pass has ended.
  for (int type = 0; type < 4; ++type) PomeloUnitRes::Extension().Register(type, false);
  ASSERT_GE(s.StepUntilPlaying(), 0);
  ASSERT_GE(s.StepUntilSettled(), 0);
  MatchBrick* brick = s.BrickAt(4, 5);
  ASSERT_NE(brick, nullptr);
  // The 2 is the number of lives: the overlay starts in skin "life_2", and one hit leaves HP 1.
  brick->ApplyExntension({CMatchBlockExtInfo(0, 2)});
  // The extension is borrowed from the brick's manager, which goes on owning it.
  auto* chain = dynamic_cast<CPomeloChainExtension*>(
      brick->ExtensionMgr().Extensions()[static_cast<std::size_t>(MatchExtensionType::CHAIN)].get());
  ASSERT_NE(chain, nullptr);
  MatchExtLifeAnimControllerCore* overlay = chain->AnimCtrl();
  ASSERT_NE(overlay, nullptr);
  platform::SkeletonAnimation* skel = overlay->SkelAnim();
  ASSERT_NE(skel, nullptr) << "the shipped overlay carries its skeleton";
  ASSERT_TRUE(skel->IsValid());
  EXPECT_EQ(skel->GetSkeleton()->Skin(), "life_2");

  // The same swipe as in the match test: it lines up (4,4), (4,5) and (4,6), so the chained brick
  // is part of the match.
  s.Swipe(4, 3, {100.0f, 0.0f});
  ASSERT_GE(s.StepUntilSettled(), 0);
  EXPECT_EQ(chain->HP(), 1);
  // The clip is numbered by the lives before the hit and the skin by those left: from 2 to 1 it
  // plays "damage_02" and then wears "life_1".
  EXPECT_EQ(CountLines(*skel, "start 1 damage_02"), 1) << "on the life track";
  EXPECT_EQ(skel->GetSkeleton()->Skin(), "life_1") << "worn once the damage clip ended";

  CGrid* cell = s.board->Item(4, 5);
  // Takes the last life without needing a second match on the board.
  MatchDamageManager::Ext()->Hit(0.0f, cell, MatchDMG::GEN().Generate(MatchDamageType::HIT));
  // Shared by both waits: the first gives up after 10 steps, and the second goes on from the same
  // count up to 120.
  int frames = 0;
  while (!chain->IsReleasing() && frames++ < 10) s.runtime.Step(1);
  ASSERT_TRUE(chain->IsReleasing());
  const double brokeAt = platform::Time::GameTime();
  while (chain->IsReleasing() && frames++ < 120) s.runtime.Step(1);
  // The tolerance is 0.025 s, so a break of 0.325 to 0.375 s passes.
  EXPECT_NEAR(platform::Time::GameTime() - brokeAt, 0.35, 1.5 * kFrame) << "the shipped break's length";
  EXPECT_FALSE(cell->IsFlagON(MatchGridFlag::FREEZE_REF));
}

// Builds the point directly and steps until its object goes inactive, then reads from the record
// what it played in that time.
TEST(ShippedPointClips, ALuckyGoldPointPlaysItsSpawnThenItsBreakWithinItsLife) {
  CPomeloStage s;
  ASSERT_TRUE(s.Open());
  PomeloUnitRes::Point().Register(1, true);
  ASSERT_GE(s.StepUntilPlaying(), 0);
  ASSERT_GE(s.StepUntilSettled(), 0);
  // Type 1 here is the type registered above; the two numbers must stay the same for the point to
  // have its template.
  auto info = std::make_shared<CMatchPointSpawnInfo>(1, SpawnUnitFlag::NONE, 30u);
  auto* point = dynamic_cast<MatchPointBase*>(PomeloUnitBuilder::Ext()->Build({4, 4}, info, true));
  ASSERT_NE(point, nullptr);
  platform::SkeletonAnimation* skel = point->m_animController.Get()->SkelAnim();
  ASSERT_NE(skel, nullptr);
  // Ends early once the point has switched itself off; the check after it fails if 30 steps were
  // not enough.
  for (int i = 0; i < 30 && point->GetGameObject().ActiveSelf(); ++i) s.runtime.Step(1);
  EXPECT_FALSE(point->GetGameObject().ActiveSelf());
  EXPECT_EQ(CountLines(*skel, "start 0 spawn"), 1);
  // A completed spawn shows that the break did not cut it short on the track they share.
  EXPECT_EQ(CountLines(*skel, "complete 0 spawn"), 1) << "the spawn fits the first wait";
  EXPECT_EQ(CountLines(*skel, "start 0 break"), 1);
}

// Has two parts: the hole is built from a template object placed in the scene and its facing is
// checked, then an after image of a brick is made by a direct call and timed until it is gone.
TEST(ShippedHoleSkeletons, ABlackHoleFacingEastTurnsItsSkeletonAndASwallowedBrickLeavesItsClip) {
  CPomeloStage s;
  ASSERT_TRUE(s.Open());
  ASSERT_GE(s.StepUntilPlaying(), 0);
  ASSERT_GE(s.StepUntilSettled(), 0);
  platform::GameObject& holder = s.world.CreateObject("BlackHoleTemplate");
  auto& tmpl = s.world.AddComponent<MatchBlackHoleTemplate>(holder);
  tmpl.m_point = {8, 2};
  tmpl.m_direction = CardinalDirection::EAST;
  PomeloBlackHole* hole = nullptr;
  // The hole is not returned by any call here, so the scene's root objects are searched after each
  // step. One whose skeleton is not linked yet does not end the search.
  for (int i = 0; i < 30 && hole == nullptr; ++i) {
    s.runtime.Step(1);
    for (platform::GameObject* root : s.world.RootObjects(s.world.ActiveScene())) {
      if (auto* h = root->GetComponent<PomeloBlackHole>(); h != nullptr && h->m_skeletonAnim.Get() != nullptr) hole = h;
    }
  }
  ASSERT_NE(hole, nullptr) << "built from the shipped template, its skeleton linked";
  platform::SkeletonAnimation* skel = hole->m_skeletonAnim.Get();
  EXPECT_TRUE(skel->IsValid());
  // The turn is read from the skeleton's parent, not from the skeleton's own transform.
  platform::GameObject* pivot = skel->GetGameObject().Parent();
  ASSERT_NE(pivot, nullptr);
  const glm::quat east = glm::angleAxis(glm::radians(270.0f), glm::vec3(0.0f, 1.0f, 0.0f));
  // A quaternion and its negative are the same rotation, so the dot product may come out as 1 or
  // -1; the absolute value accepts both.
  EXPECT_NEAR(std::abs(glm::dot(pivot->GetTransform().localRotation, east)), 1.0f, 1e-5f);

  PomeloAfterImage* image = MakeBlockAfterImage(s.BrickAt(2, 2), hole->GetGameObject().WorldPosition());
  ASSERT_NE(image, nullptr) << "a brick's skeleton copies";
  auto* copy = image->GetGameObject().GetComponent<platform::SkeletonAnimation>();
  ASSERT_NE(copy, nullptr);
  platform::TrackEntryPtr entry = copy->GetAnimationState()->GetCurrent(0);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->AnimationName(), "public/wormhole_In");
  // The Ref reads null once the image has been destroyed, which a raw pointer could not show. The
  // loop and the check after it therefore ask the Ref and leave the image pointer alone.
  const platform::Ref<PomeloAfterImage> kept(image);
  const double madeAt = platform::Time::GameTime();
  for (int i = 0; i < 60 && kept.Get() != nullptr; ++i) s.runtime.Step(1);
  EXPECT_EQ(kept.Get(), nullptr);
  // Two and a half frames of slack let lengths from about 0.458 to 0.542 s pass.
  EXPECT_NEAR(platform::Time::GameTime() - madeAt, 0.5, 2.5 * kFrame) << "gone once its clip has played";
}
