// Skills, fusions and skill projectiles on the game's stage: the missile's
// timed sweep and its wall, the airplane's flight and landing, the fusion
// of two airplanes, the skill block's damage rule, and the projectile pools
// with the costume airplanes.
#include <gtest/gtest.h>

#include <string>

#include "match/logic/match_sprites.h"
#include "match/units/match_singles.h"
#include "tests/match/units/skill_stage_kit.h"
#include "tests/support/log_recorder.h"

using skill_stage::CSkillStage;
using skill_stage::Now;

namespace {
// One step of the runtime. Events are seen at frame ends, so the time checks below allow a frame
// of lateness, plus a tiny margin for rounding.
constexpr double kFrame = 1.0 / 60.0;
}

TEST(MissileSweep, HitsEachCellOnTimeAndStopsAtAWall) {
  CSkillStage s;
  ASSERT_TRUE(s.Open());
  PomeloSkill* missile = s.Place(MatchSkillType::H_MISSILE, 4, 4);
  ASSERT_NE(missile, nullptr);
  // A cookie: its cell takes the hit and stops the sweep.
  PomeloUnitRes::Single().Register(static_cast<int>(MatchSingleType::COOKIE), false);
  // Registering only asks for the cookie's template; Build has to wait until the resources report
  // ready.
  ASSERT_TRUE(s.StepUntil([] { return PomeloUnitRes::IsReady(); }, 30).has_value());
  auto* cookie = dynamic_cast<MatchSingleCookie*>(PomeloUnitBuilder::Ext()->Build(
      {4, 7}, std::make_shared<CSingleSpawnInfo>(static_cast<int>(MatchSingleType::COOKIE), SpawnUnitFlag::NONE, 1),
      true));
  ASSERT_NE(cookie, nullptr);
  s.stage.runtime.Step(30);
  ASSERT_TRUE(s.Cell(4, 7)->HasWall()) << "the cookie stands as a wall";
  for (int col = 0; col < 9; ++col) s.WatchHits(4, col);
  const double fired = Now();
  missile->DoAction();
  // Both ends are awaited, since the two halves stop for different reasons: the right one at the
  // cookie on column 7, the left one at the board's edge.
  ASSERT_TRUE(s.StepUntil([&] { return s.HitAt(4, 7).has_value() && s.HitAt(4, 0).has_value(); }, 120));
  // Cell (4,8) would be due at 0.5 + 3.5 / 10 = 0.85 s, the same moment as (4,0). The extra 30
  // frames give a hit that slipped past the wall time to show before its absence is checked.
  s.stage.runtime.Step(30);
  // Due at the start delay 0.5 + (n + 0.5) x 1 / 10 after the skill acts
  // (the frame after the call); a hit lands in the first frame at or past it.
  const double dues[] = {0.55, 0.65, 0.75};
  for (int n = 0; n < 3; ++n) {
    const double at = *s.HitAt(4, 5 + n) - fired;
    EXPECT_GE(at, dues[n]) << "cell (4," << 5 + n << ")";
    // Two frames of slack: one because the skill acts the frame after the call, one because a hit
    // waits for the first frame at or past its due time.
    EXPECT_LE(at, dues[n] + 2 * kFrame + 1e-6) << "cell (4," << 5 + n << ")";
  }
  EXPECT_NEAR(*s.HitAt(4, 6) - *s.HitAt(4, 5), 0.1, kFrame + 1e-6);
  // Columns 3 and 5 both lie one cell from the missile, so their hits must fall in the very same
  // frame, hence the tight tolerance.
  EXPECT_NEAR(*s.HitAt(4, 3) - *s.HitAt(4, 5), 0.0, 1e-9) << "both halves leave together";
  EXPECT_FALSE(s.HitAt(4, 8).has_value()) << "behind the wall";
  // Queuing a hit reserves the cell. A sweep cut short has to give back the reservations it never
  // used, or the cell would stay marked.
  EXPECT_TRUE(s.Cell(4, 8)->IsFlagOFF(MatchGridFlag::STUN_REF)) << "its reservation is released";
  EXPECT_TRUE(s.HitAt(4, 0).has_value()) << "the left half flies to the edge";
}

TEST(MissileHitControl, AWallOnTheFirstCellEndsTheSweepThereAndTheCursorStaysPastIt) {
  CSkillStage s;
  ASSERT_TRUE(s.Open());
  // A bare wall with no unit behind it, which shows that the sweep looks at the cell's wall state
  // and not at what stands there.
  s.Cell(2, 1)->WallON();
  for (int col = 1; col <= 3; ++col) s.WatchHits(2, col);
  CMissileHitControl hits;
  const CDamageInfoPtr dmg = MatchDMG::GEN().Generate(MatchDamageType::HIT);
  hits.AddTarget(s.Cell(2, 1), dmg, 0.0f, true, false);
  hits.AddTarget(s.Cell(2, 2), dmg, 0.0f, true, false);
  hits.AddTarget(s.Cell(2, 3), dmg, 0.0f, false, false);
  EXPECT_TRUE(s.Cell(2, 2)->IsFlagON(MatchGridFlag::STUN_REF)) << "a queued hit reserves its cell";
  // With all three delays at 0 every entry is due in this one call, so it is the wall and not the
  // clock that keeps (2,2) from being hit. The wall's own cell still takes its hit.
  EXPECT_TRUE(hits.Run()) << "the wall ends the sweep";
  EXPECT_TRUE(s.HitAt(2, 1).has_value());
  EXPECT_FALSE(s.HitAt(2, 2).has_value());
  EXPECT_TRUE(s.Cell(2, 2)->IsFlagOFF(MatchGridFlag::STUN_REF));
  EXPECT_TRUE(hits.IsEmpty());
  // One entry was handled, so the index is 1, and emptying the list does not set it back to 0.
  // Entries added for a second sweep would start behind the cursor; use a new control for each
  // sweep.
  EXPECT_EQ(hits.CurrentIndex(), 1) << "the cursor is not rewound: a control serves one sweep";
  EXPECT_FALSE(hits.Run()) << "an emptied list runs nothing";
  EXPECT_EQ(hits.CurrentIndex(), 1);
}

TEST(MissileHitControl, LaterEntriesWaitForAnEarlierOneThatIsNotDue) {
  CSkillStage s;
  ASSERT_TRUE(s.Open());
  for (int col = 1; col <= 2; ++col) s.WatchHits(2, col);
  CMissileHitControl hits;
  const CDamageInfoPtr dmg = MatchDMG::GEN().Generate(MatchDamageType::HIT);
  // The entry due after 1 s goes in first, the one due at once behind it. Run follows the order of
  // adding and does not sort by time, so targets have to be added with rising delays.
  hits.AddTarget(s.Cell(2, 2), dmg, 1.0f, true, false);
  hits.AddTarget(s.Cell(2, 1), dmg, 0.0f, true, false);
  EXPECT_FALSE(hits.Run());
  EXPECT_FALSE(s.HitAt(2, 2).has_value());
  EXPECT_FALSE(s.HitAt(2, 1).has_value()) << "due, but behind an entry that is not";
  EXPECT_EQ(hits.CurrentIndex(), 0);
}

TEST(Airplane, LiftsInTheLaunchFrameAndLandsTwoSecondsAfterFiring) {
  CSkillStage s;
  ASSERT_TRUE(s.Open());
  CPomeloSkillProjectileResControl& res = PomeloUnitRes::SkillProjectile();
  MatchAirplaneProjectile* plane = res.AssignAirplaneProjectile(AirplaneProjectileType::AIRPLANE);
  ASSERT_NE(plane, nullptr);
  CGrid* target = s.Cell(1, 7);
  // The lock is taken here by hand before the launch; the landing is what releases it, as checked
  // below.
  target->LockON();
  s.WatchHits(1, 7);
  const double fired = Now();
  plane->Launch(0, {7, 1}, {1, 7}, 0.0f, 2.0f, 3.0f, 0.3f, nullptr, 0);
  EXPECT_EQ(plane->CurrentState(), MatchAirplaneProjectile::State::Lift) << "fire delay 0: no wait";
  platform::GameObject* mark = plane->TargetMark();
  ASSERT_NE(mark, nullptr);
  EXPECT_TRUE(mark->ActiveSelf());
  std::optional<double> landing;
  // The landing is a phase that passes before the hit, so its start is noted inside the loop. The
  // loop itself ends when the plane lets go of its mark, which is taken as the moment of impact.
  const std::optional<double> landed = s.StepUntil(
      [&] {
        if (!landing && plane->CurrentState() == MatchAirplaneProjectile::State::Landing) landing = Now();
        return plane->TargetMark() == nullptr;
      },
      200);
  ASSERT_TRUE(landing.has_value());
  // 0.2 s of lift and 80% of the remaining 1.8 s give 0.2 + 1.44 = 1.64 s as the latest start of
  // the landing.
  EXPECT_LE(*landing - fired, 0.2 + 0.8 * 1.8 + kFrame + 1e-6) << "the landing starts by 80% of the turn";
  ASSERT_TRUE(landed.has_value());
  EXPECT_GE(*landed - fired, 2.0 - 1e-6);
  EXPECT_LE(*landed - fired, 2.0 + kFrame + 1e-6);
  EXPECT_TRUE(target->IsFlagOFF(MatchGridFlag::LOCK_ON_REF)) << "the target's lock goes with the landing";
  EXPECT_FALSE(mark->ActiveSelf()) << "the mark waits in its pool";
  // The mark is reused, not destroyed, which is why the pointer taken at launch can still be read
  // here.
  EXPECT_EQ(mark->Parent()->Name(), "_PoolSkillProjectileAgent");
  // The landing hands the damage over and the mode applies it, so the cell's hit may come a few
  // frames after the mark is gone.
  ASSERT_TRUE(s.StepUntil([&] { return s.HitAt(1, 7).has_value(); }, 5)) << "the mode applied it";
  const glm::vec3 end = plane->GetGameObject().WorldPosition();
  // Over the target block, where it stands.
  const glm::vec3 centre = s.stage.logic->PointToWorld({1, 7}, 50.0f);
  // x and z are compared and y is left out: the plane has to end over the block, at whatever
  // height.
  EXPECT_NEAR(end.x, centre.x, 1e-4f);
  EXPECT_NEAR(end.z, centre.z, 1e-4f);
  s.stage.runtime.Step(30);
  EXPECT_FALSE(plane->GetGameObject().ActiveSelf()) << "back in its pool after the vanish delay";
}

TEST(Airplane, TurnsAwayFromATargetAheadAndDrawsItsSenseForOneBehind) {
  CSkillStage s;
  ASSERT_TRUE(s.Open());
  CPomeloSkillProjectileResControl& res = PomeloUnitRes::SkillProjectile();
  struct Case {
    CPoint start;
    CPoint target;
    float sense;  // 0: drawn at random
  };
  // Points are row, column. From (7,1) to (1,7) the row falls by 6 and the column rises by 6,
  // which gives -1; the mirrored path from (7,7) to (1,1) gives +1. The last target lies at a
  // higher row than its start, and there either sign may come up.
  const Case cases[] = {{{7, 1}, {1, 7}, -1.0f}, {{7, 7}, {1, 1}, 1.0f}, {{1, 1}, {7, 1}, 0.0f}};
  for (const Case& c : cases) {
    MatchAirplaneProjectile* plane = res.AssignAirplaneProjectile(AirplaneProjectileType::AIRPLANE);
    ASSERT_NE(plane, nullptr);
    plane->Launch(0, c.start, c.target, 0.5f, 2.0f, 3.0f, 0.3f, nullptr, 0);
    EXPECT_EQ(plane->CurrentState(), MatchAirplaneProjectile::State::Wait);
    if (c.sense != 0.0f) {
      EXPECT_EQ(plane->AngularNearWeight(), c.sense) << c.target.m_col;
    }
    // Holds for the fixed cases as well as the drawn one: the weight is a pure sign and never 0.
    EXPECT_TRUE(plane->AngularNearWeight() == 1.0f || plane->AngularNearWeight() == -1.0f);
  }
  // 40 frames are about 0.67 s, enough to carry the planes past their fire delay of 0.5 s and out
  // of Wait.
  s.stage.runtime.Step(40);
}

TEST(Fusion, TwoAirplanesMixIntoFusionZeroWhichActsAndReturnsToItsPool) {
  CSkillStage s;
  ASSERT_TRUE(s.Open());
  PomeloSkill* first = s.Place(MatchSkillType::AIRPLANE, 4, 4);
  PomeloSkill* second = s.Place(MatchSkillType::AIRPLANE, 4, 5);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  s.stage.runtime.Step(30);
  s.stage.mode->SwapTo(first, second);
  PomeloFusion* fusion = nullptr;
  // The cell is read afresh each frame. The cast gives null while it is empty or holds some other
  // unit, so the loop ends in the first frame the fusion stands there.
  const std::optional<double> placed = s.StepUntil([&] {
    fusion = dynamic_cast<PomeloFusion*>(s.Cell(4, 4)->Item(MatchUnitLayer::PLAYGROUND));
    return fusion != nullptr;
  });
  ASSERT_TRUE(placed.has_value());
  EXPECT_EQ(fusion->UnitType(), 0);
  PomeloDB* db = PomeloDB::Ext();
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(db->GetRunningSum(MatchGoalKind::FUSION, 0), 0);
  // The broken damage is null until the fusion acts, so its appearance dates the action: 0.2 s
  // after placing. The goal count follows 2.0 s later, about 2.2 s after placing in all.
  const std::optional<double> acted = s.StepUntil([&] { return fusion->BrokenDmgInfo() != nullptr; });
  ASSERT_TRUE(acted.has_value());
  EXPECT_NEAR(*acted - *placed, 0.2, kFrame + 1e-6);
  const std::optional<double> counted = s.StepUntil([&] { return db->GetRunningSum(MatchGoalKind::FUSION, 0) == 1; });
  ASSERT_TRUE(counted.has_value());
  EXPECT_NEAR(*counted - *acted, 2.0, kFrame + 1e-6);
  EXPECT_FALSE(fusion->GetGameObject().ActiveSelf());
  EXPECT_EQ(fusion->GetGameObject().Parent()->Name(), "_PoolFusionAgent");
  // Read while the fusion rests in its pool, so the delays are already back at their defaults
  // before anyone takes it out again.
  EXPECT_FLOAT_EQ(fusion->ActionDelay(), 0.2f) << "a reused fusion starts from the default delays";
  EXPECT_FLOAT_EQ(fusion->DeathDelay(), 2.0f);
}

// The skill block's damage rule: what each (state, damage, flags) does.
TEST(SkillDamage, EachStateDamageAndFlagGivesItsResult) {
  enum class Setup { PLAIN, ICED, INVULNERABLE, POSSESSED_BY_OTHER, DONE };
  enum class Then { STAYS, FIRES, BREAKS };
  struct Case {
    const char* name;
    MatchSkillType type;
    Setup setup;
    MatchDamageType dmgType;
    int flags;
    // What TakeDamage returns: -1 when the skill goes off or breaks, 0 when the damage stops here
    // without effect on its state, 1 when the skill is already done and the damage passes on.
    int result;
    Then then;
  };
  const Case cases[] = {
      {"a hit fires it", MatchSkillType::BOMB, Setup::PLAIN, MatchDamageType::HIT, 0, -1, Then::FIRES},
      {"all-hit breaks without firing", MatchSkillType::H_MISSILE, Setup::PLAIN, MatchDamageType::ALL_HIT, 0, -1,
       Then::BREAKS},
      {"an assist hit only paints", MatchSkillType::BOMB, Setup::PLAIN, MatchDamageType::HIT, 1, 0, Then::STAYS},
      {"an assist all-hit only paints", MatchSkillType::BOMB, Setup::PLAIN, MatchDamageType::ALL_HIT, 1, 0,
       Then::STAYS},
      {"a match does nothing", MatchSkillType::AIRPLANE, Setup::PLAIN, MatchDamageType::MATCH, 0, 0, Then::STAYS},
      {"ice takes the hit", MatchSkillType::H_MISSILE, Setup::ICED, MatchDamageType::HIT, 0, 0, Then::STAYS},
      {"invulnerable", MatchSkillType::AIRPLANE, Setup::INVULNERABLE, MatchDamageType::HIT, 0, 0, Then::STAYS},
      {"held by another damage", MatchSkillType::BOMB, Setup::POSSESSED_BY_OTHER, MatchDamageType::HIT, 0, 0,
       Then::STAYS},
      {"already done: passes on", MatchSkillType::BOMB, Setup::DONE, MatchDamageType::HIT, 0, 1, Then::FIRES},
  };
  for (const Case& c : cases) {
    // A new stage for every row, since a fired skill would change the board for the rows after it.
    CSkillStage s;
    ASSERT_TRUE(s.Open()) << c.name;
    CMatchBlockExtInfos exts;
    // Extension type 1 with one life, so a single hit is absorbed.
    if (c.setup == Setup::ICED) exts.push_back({1, 1});
    PomeloSkill* skill = s.Place(c.type, 4, 4, exts);
    ASSERT_NE(skill, nullptr) << c.name;
    s.stage.runtime.Step(30);
    if (c.setup == Setup::INVULNERABLE) skill->SetInvulnerable(true);
    // Held under a newly generated ID, which differs from the ID of the damage dealt below; that
    // mismatch is what turns the hit away.
    if (c.setup == Setup::POSSESSED_BY_OTHER) skill->Possess(MatchDMG::GEN().GenerateID());
    // In this row the ACTION state comes from this call and not from the damage, so the result of
    // 1 is what tells it apart from the first row.
    if (c.setup == Setup::DONE) skill->DoAction();
    CDamageInfoPtr dmg = MatchDMG::GEN().Generate(c.dmgType);
    dmg->Flags = c.flags;
    EXPECT_EQ(skill->TakeDamage(dmg), c.result) << c.name;
    // Read in the same frame as the damage: the change of state happens inside TakeDamage, without
    // waiting for a step.
    const auto state = skill->CurrentState();
    auto* anim = dynamic_cast<MatchSkillAnimControllerCore*>(skill->AnimCtrl());
    switch (c.then) {
      case Then::STAYS:
        EXPECT_NE(state, MatchBlock::BlockState::ACTION) << c.name;
        EXPECT_NE(state, MatchBlock::BlockState::DIE) << c.name;
        break;
      case Then::FIRES:
        EXPECT_EQ(state, MatchBlock::BlockState::ACTION) << c.name;
        break;
      case Then::BREAKS:
        EXPECT_EQ(state, MatchBlock::BlockState::DIE) << c.name;
        ASSERT_NE(anim, nullptr);
        // The clip tells this break from an ordinary one, whose entry is 21.
        EXPECT_EQ(anim->DieEntry(), 25) << "BREAK_BY_ALL_HIT";
        break;
    }
  }
}

TEST(SkillLock, AnIcedMissileIgnoresDoubleClicksAndSwapsUntilItsIceIsGone) {
  CSkillStage s;
  ASSERT_TRUE(s.Open());
  PomeloSkill* missile = s.Place(MatchSkillType::H_MISSILE, 4, 4, {{1, 1}});
  ASSERT_NE(missile, nullptr);
  s.stage.runtime.Step(30);
  EXPECT_TRUE(missile->IsLockedAction());
  EXPECT_FALSE(missile->DoUserAction()) << "a double click does nothing";
  MatchBlock* brick = s.stage.BrickAt(5, 4);
  ASSERT_NE(brick, nullptr);
  s.stage.mode->SwapTo(missile, brick);
  s.stage.runtime.Step(30);
  // The swap is still counted as requested; the lock keeps the missile from firing, not the player
  // from trying.
  EXPECT_EQ(s.stage.mode->SwapsRequested(), 1);
  EXPECT_NE(missile->CurrentState(), MatchBlock::BlockState::ACTION);
  EXPECT_FALSE(missile->isDebugDone()) << "but it does not fire";
  CDamageInfoPtr hit = MatchDMG::GEN().Generate(MatchDamageType::HIT);
  // The one life of the ice goes with this hit, which unlocks the missile at once, so the second
  // damage gets through without a frame in between.
  EXPECT_EQ(missile->TakeDamage(hit), 0) << "the ice takes the first hit";
  EXPECT_FALSE(missile->IsLockedAction());
  EXPECT_EQ(missile->TakeDamage(MatchDMG::GEN().Generate(MatchDamageType::HIT)), -1) << "the next one fires it";
}

TEST(SkillLock, OnlyChainIceAndArmourLockASkill) {
  CSkillStage s;
  ASSERT_TRUE(s.Open());
  const struct {
    int ext;
    bool locked;
  } cases[] = {{0, true}, {1, true}, {2, false}, {3, true}};
  // Every case gets its own column in row 2, so the four skills stand side by side on one stage.
  int col = 0;
  for (const auto& c : cases) {
    PomeloSkill* skill = s.Place(MatchSkillType::BOMB, 2, col++, {{c.ext, 2}});
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(skill->IsLockedAction(), c.locked) << "extension " << c.ext;
  }
}

TEST(SkillMix, AMirrorBallMixedWithABrickHoldsTheBrickForItsOwnDamage) {
  CSkillStage s;
  ASSERT_TRUE(s.Open());
  PomeloSkill* ball = s.Place(MatchSkillType::MIRROR_BALL, 4, 4);
  ASSERT_NE(ball, nullptr);
  s.stage.runtime.Step(30);
  MatchBlock* brick = s.stage.BrickAt(4, 5);
  ASSERT_NE(brick, nullptr);
  ball->MixTo(1, brick, false);
  ASSERT_NE(ball->BrokenDmgInfo(), nullptr);
  EXPECT_TRUE(brick->IsPossessed());
  // The brick is held under the ID of the ball's own damage, so damage with another ID finds it
  // taken. The hold is in place as soon as MixTo returns, with no step needed.
  EXPECT_EQ(brick->PossessedDmgID(), ball->BrokenDmgInfo()->ID);
}

TEST(SkillTables, OnlySkillsOtherThanTheTouchBombAreListedAndCharacterSkillsHoldStill) {
  // Type 5, the touch bomb, is the single gap in the first mask; the second splits the same range
  // at 6, where the character skills begin.
  for (int type = 0; type < 16; ++type) EXPECT_EQ(PomeloSkill::InDBMask(type), type != 5) << type;
  for (int type = 0; type < 16; ++type) EXPECT_EQ(PomeloSkill::InAssistMask(type), type >= 6) << type;
}

// The character skills' templates (types 6..15) are shipped: each stands as
// the character skill class with its timings, is not fired by a swap onto
// it, and the damage of its action carries the ASSIST flag.
TEST(CharacterSkill, EachTypeStandsAsACharacterSkillThatASwapDoesNotFireAndWhoseHitsOnlyPaint) {
  CSkillStage s;
  ASSERT_TRUE(s.Open());
  // All ten types are requested first and awaited together below, so one wait covers them.
  for (int type = 6; type <= 15; ++type) PomeloUnitRes::Skill().Register(type, false);
  ASSERT_TRUE(s.StepUntil([] { return PomeloUnitRes::IsReady(); }, 30).has_value());
  for (int type = 6; type <= 15; ++type) {
    // Types 6..10 on row 2, 11..15 on row 6.
    const int row = type <= 10 ? 2 : 6;
    // The remainder gives the column: type 6 stands on (2,0), 10 on (2,4), 11 on (6,0) and 15 on
    // (6,4). The cast fails for a plain skill, so it also checks the class.
    auto* skill = dynamic_cast<PomeloAssistSkill*>(s.Place(static_cast<MatchSkillType>(type), row, (type - 6) % 5));
    ASSERT_NE(skill, nullptr) << "type " << type;
    EXPECT_EQ(skill->UnitType(), type);
    EXPECT_FLOAT_EQ(skill->MagicReadySec(), 0.2f);
    EXPECT_FLOAT_EQ(skill->MagicBreakSec(), 0.25f);
    EXPECT_FLOAT_EQ(skill->MissReadySec(), 0.2f);
    EXPECT_FLOAT_EQ(skill->OffsetFXSec(), 0.1f);
  }
  s.stage.runtime.Step(30);
  auto* pomelo = dynamic_cast<PomeloAssistSkill*>(s.Cell(2, 0)->Item(MatchUnitLayer::PLAYGROUND));
  ASSERT_NE(pomelo, nullptr);
  MatchBlock* brick = s.stage.BrickAt(1, 0);
  ASSERT_NE(brick, nullptr);
  // The brick from (1,0) is the one being moved and the skill on (2,0) the one swapped onto; the
  // order of the arguments carries that difference.
  s.stage.mode->SwapTo(brick, pomelo);
  s.stage.runtime.Step(1);
  EXPECT_TRUE(pomelo->SkipAction()) << "the brick moved onto it does not fire it";

  auto* tirsa = dynamic_cast<PomeloAssistSkill*>(s.Cell(2, 1)->Item(MatchUnitLayer::PLAYGROUND));
  ASSERT_NE(tirsa, nullptr);
  EXPECT_EQ(tirsa->TakeDamage(MatchDMG::GEN().Generate(MatchDamageType::HIT)), -1) << "a hit fires it";
  ASSERT_NE(tirsa->BrokenDmgInfo(), nullptr);
  // Masked before comparing, so other flags on the damage do not matter.
  EXPECT_EQ(tirsa->BrokenDmgInfo()->Flags & static_cast<int>(PomeloDamageFlags::ASSIST),
            static_cast<int>(PomeloDamageFlags::ASSIST))
      << "what it deals only paints other skills";
}

TEST(SkillProjectilePools, MirrorBallShotsAreFreshCopiesWhileEightDirectionShotsAndMissilesComeBack) {
  CSkillStage s;
  ASSERT_TRUE(s.Open());
  CPomeloSkillProjectileResControl& res = PomeloUnitRes::SkillProjectile();
  struct Case {
    const char* name;
    std::function<platform::Component*()> assign;
    std::function<void(platform::Component*)> launch;
    bool reused;
  };
  // Shared by two rows, as both kinds of shot are launched as the same class. The static cast
  // checks nothing, so each row must pair its assign with a launch for the matching class.
  const auto shoot = [](platform::Component* c) {
    static_cast<MatchMirrorBallProjectile*>(c)->Launch({0, 50, 0}, {1, 0, 0}, 0.1f, 0.0f, 0.1f);
  };
  const Case cases[] = {
      {"mirror ball", [&] { return res.AssignMirrorBallProjectile(); }, shoot, false},
      {"eight directions", [&] { return res.AssignDirection8Projectile(); }, shoot, true},
      {"missile",
       [&] { return res.AssignHMissileProjectile(); },
       [](platform::Component* c) {
         static_cast<MatchMissileProjectile*>(c)->Launch({0, 50, 0}, {10, 0, 0}, 0.1f, 0.0f, 0.1f, false);
       },
       true},
  };
  for (const Case& c : cases) {
    platform::Component* first = c.assign();
    ASSERT_NE(first, nullptr) << c.name;
    // Taken before the launch because the mirror ball's object is destroyed after its flight. The
    // reference then reads as null, whereas `first` would dangle and may only be compared, not
    // followed.
    const platform::Ref<platform::GameObject> object(&first->GetGameObject());
    c.launch(first);
    s.stage.runtime.Step(30);
    if (c.reused) {
      ASSERT_NE(object.Get(), nullptr) << c.name;
      EXPECT_FALSE(object->ActiveSelf()) << c.name;
      EXPECT_EQ(object->Parent()->Name(), "_PoolSkillProjectileAgent") << c.name;
      // Getting the same address back shows that the object was reused and not copied.
      EXPECT_EQ(c.assign(), first) << c.name << ": the pool hands it out again";
    } else {
      EXPECT_EQ(object.Get(), nullptr) << c.name << ": destroyed after its flight";
      EXPECT_NE(c.assign(), nullptr) << c.name;
    }
  }
  LogRecorder log;
  EXPECT_EQ(res.AssignAirplaneProjectile(AirplaneProjectileType::TIRSA_HALLOWEEN), nullptr) << "never registered";
  EXPECT_EQ(log.Count("AssignAirplaneProjectile(4): Reject, not loaded!"), 1);
}

// The costume airplanes are loaded only when a stage asks for one; each
// flies as its own type with its own picture, and the plain airplane keeps
// its own.
TEST(SkillProjectilePools, EachCostumeAirplaneLoadsOnRequestAndFliesItsOwnPicture) {
  CSkillStage s;
  ASSERT_TRUE(s.Open());
  CPomeloSkillProjectileResControl& res = PomeloUnitRes::SkillProjectile();
  const auto pictureOf = [](const MatchAirplaneProjectile& plane) {
    const auto sprites = plane.GetGameObject().GetComponentsInChildren<MatchSprite>(true);
    // With any number of sprites other than one the count comes back in brackets, such as "(0)",
    // so a failed comparison shows how many there were.
    return sprites.size() == 1 ? sprites.front()->m_sprite : std::string("(") + std::to_string(sprites.size()) + ")";
  };
  struct Case {
    AirplaneProjectileType type;
    const char* picture;
  };
  const Case cases[] = {
      {AirplaneProjectileType::POMELO_HALLOWEEN, "match/airplane_shot_2"},
      {AirplaneProjectileType::TIRSA_HALLOWEEN, "match/airplane_shot_3"},
      {AirplaneProjectileType::BELVA_HALLOWEEN, "match/airplane_shot_4"},
      {AirplaneProjectileType::QUIBA_HALLOWEEN, "match/airplane_shot_5"},
      {AirplaneProjectileType::KESTI_HALLOWEEN, "match/airplane_shot_6"},
  };
  for (const Case& c : cases) {
    const int type = static_cast<int>(c.type);
    // Checked on every pass, after the earlier costumes have been loaded, so it also shows that
    // requesting one type does not bring in the next.
    EXPECT_FALSE(res.IsAirplaneRegistered(c.type)) << type << ": not loaded for a plain stage";
    res.RegisterUseDynamicAirplaneProjectiles(c.type);
    ASSERT_TRUE(s.StepUntil([&] { return res.IsReady(); }, 60).has_value()) << type;
    MatchAirplaneProjectile* plane = res.AssignAirplaneProjectile(c.type);
    ASSERT_NE(plane, nullptr) << type;
    EXPECT_EQ(plane->Type(), c.type);
    EXPECT_EQ(pictureOf(*plane), c.picture) << type;
  }
  // Asked for last, with all five costumes loaded, to show that none of them has taken the plain
  // airplane's place.
  MatchAirplaneProjectile* plain = res.AssignAirplaneProjectile(AirplaneProjectileType::AIRPLANE);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(pictureOf(*plain), "match/airplane_shot_1");
}
