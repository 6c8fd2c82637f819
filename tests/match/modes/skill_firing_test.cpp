// The turn modes' special pieces fired on the shipped stage with the real
// skill units and projectiles: hits land at the scheduled times, target
// locks and stun reservations are released, and every projectile is back in
// its pool (or gone) once the board has settled.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>

#include "match/logic/match_config.h"
#include "match/logic/pomelo_fx_controller.h"
#include "match/logic/pomelo_unit_builder.h"
#include "match/logic/pomelo_unit_res.h"
#include "match/logic/skill_projectiles.h"
#include "match/units/pomelo_fusion.h"
#include "match/units/pomelo_skill.h"
#include "match/units/skill_anim_controllers.h"
#include "platform/core/clock.h"
#include "tests/match/modes/modes_kit.h"

namespace {

// Fires special pieces on a live regular stage and times what happens, frame by frame, against
// fixed delays. The fixture opens the stage, Place puts a piece on a cell, WatchAll notes the game
// time of a cell's first hit, and DoAction starts the piece; two airplanes are swapped together
// instead. The test then steps the runtime and reads hit times, cell flags and active projectiles.
// WatchAll has to come before the shot, since earlier hits leave no record. All but the character
// skill test finish with ExpectAllReturned, which settles the board before it looks for leftovers.
constexpr double kFrame = 1.0 / 60.0;
constexpr int kBrickKind = 1;

double Now() { return platform::Time::GameTime(); }

// Every copy made from a template (the loaded templates stand at the root).
template <class T>
std::vector<T*> AllOf() {
  std::vector<T*> out;
  platform::World::Current()->ForEachRoot([&out](platform::GameObject& root) {
    // The true argument brings in hidden objects too. Projectiles waiting in a pool are inactive
    // and would otherwise escape the pool checks in ExpectAllReturned.
    for (T* c : root.GetComponentsInChildren<T>(true)) {
      if (c->GetGameObject().Parent() != nullptr) out.push_back(c);
    }
  });
  return out;
}

// Counts the copies that are active together with their parents, so a projectile resting hidden in
// its pool is not counted although AllOf returns it.
template <class T>
int Flying() {
  int n = 0;
  for (T* c : AllOf<T>()) n += c->GetGameObject().ActiveInHierarchy() ? 1 : 0;
  return n;
}

// The parent is dereferenced without a check, so the component must have one. Those from AllOf do,
// as it drops objects standing at the root.
std::string ParentName(const platform::Component& c) { return c.GetGameObject().Parent()->Name(); }

// Holds one opened stage and the hit times measured on it. gtest makes a new fixture for each
// test, so neither carries over; within a test both persist, which is why the character skill
// test, firing twice, clears hits itself.
class Firing : public ::testing::Test {
 protected:
  void SetUp() override {
    // Turns and a goal no cascade reaches: the stage never ends here.
    play.emplace(modes_kit::RegularStage(500, {modes_kit::GoalOf(100000, kBrickKind, {0})}));
    ASSERT_TRUE(play->Open());
  }

  CGrid* Cell(int row, int col) const { return play->stage.board->Item(row, col); }

  // Builds the piece without spawn flags or extra infos, then runs 30 frames, half a second at 60
  // a second, before handing it over. Read the start time after this call, or those frames count
  // towards each delay. The result is null when the built unit is not a MatchSkill, so callers
  // assert on it first.
  MatchSkill* Place(MatchSkillType type, int row, int col) {
    auto info = std::make_shared<CSkillSpawnInfo>(static_cast<int>(type), SpawnUnitFlag::NONE, CMatchBlockExtInfos{});
    auto* skill = dynamic_cast<MatchSkill*>(PomeloUnitBuilder::Ext()->Build({row, col}, info, true));
    play->stage.runtime.Step(30);
    return skill;
  }

  // Keys a cell as row * 100 + col, so (4, 8) is 408. Only the first hit is stored: later hits
  // from cascades do not move the time, and a second call on the same board adds listeners without
  // changing what is recorded.
  void WatchAll() {
    for (int row = 0; row < 9; ++row) {
      for (int col = 0; col < 9; ++col) {
        CGrid* cell = Cell(row, col);
        if (cell == nullptr) continue;
        const int key = row * 100 + col;
        cell->AddHitListener([this, key](const CDamageInfoPtr&) {
          if (!hits.contains(key)) hits[key] = Now();
        });
      }
    }
  }
  // An empty result means no hit has been recorded. The missile test's wait loop reads that as
  // "not yet", the character skill test as proof of a miss.
  std::optional<double> HitAt(int row, int col) const {
    const auto it = hits.find(row * 100 + col);
    return it != hits.end() ? std::optional<double>(it->second) : std::nullopt;
  }

  // Returns a copy of the positions in row order, so a list taken while the flags are set still
  // names the targets after the flags have cleared.
  std::vector<CPoint> CellsWith(MatchGridFlag flag) const {
    std::vector<CPoint> out;
    for (int row = 0; row < 9; ++row) {
      for (int col = 0; col < 9; ++col) {
        if (CGrid* cell = Cell(row, col); cell != nullptr && cell->IsFlagON(flag)) out.emplace_back(row, col);
      }
    }
    return out;
  }

  // The board settled and nothing of the effect left behind.
  void ExpectAllReturned() {
    // Settling has to come first, because the flags are rightly still set while shots are in
    // flight. A fatal failure here leaves only this helper; the calling test goes on.
    ASSERT_GT(play->Settle(), 0);
    EXPECT_TRUE(CellsWith(MatchGridFlag::LOCK_ON_REF).empty()) << "every target's lock-on is released";
    EXPECT_TRUE(CellsWith(MatchGridFlag::STUN_REF).empty()) << "every reserved hit landed or was released";
    EXPECT_TRUE(CellsWith(MatchGridFlag::BLOCK_POSSESSED).empty());
    EXPECT_EQ(Flying<MatchMissileProjectile>(), 0);
    EXPECT_EQ(Flying<MatchAirplaneProjectile>(), 0);
    EXPECT_EQ(Flying<MatchMirrorBallProjectile>(), 0);
    // A destroyed projectile is not found at all, so whatever is found has to sit under the pool's
    // agent.
    for (MatchMissileProjectile* m : AllOf<MatchMissileProjectile>()) {
      EXPECT_EQ(ParentName(*m), "_PoolSkillProjectileAgent");
    }
    for (MatchAirplaneProjectile* a : AllOf<MatchAirplaneProjectile>()) {
      EXPECT_EQ(ParentName(*a), "_PoolSkillProjectileAgent");
      EXPECT_EQ(a->TargetMark(), nullptr);
    }
  }

  std::optional<modes_kit::CModeStage> play;
  std::map<int, double> hits;
};

TEST_F(Firing, ANativeMissileSweepsItsRowWithTwoMissilesAtTheCellTimes) {
  MatchSkill* missile = Place(MatchSkillType::H_MISSILE, 4, 4);
  ASSERT_NE(missile, nullptr);
  WatchAll();
  const double fired = Now();
  missile->DoAction();
  play->stage.runtime.Step(1);
  EXPECT_EQ(Flying<MatchMissileProjectile>(), 2) << "one missile each way, waiting out the ready delay";
  // Ends once both row ends are hit. The 90 frames, 1.5 s, are only a limit above the last due
  // time of 0.85 s, so a missile that does not arrive fails below instead of hanging the test.
  for (int frame = 0; frame < 90 && !(HitAt(4, 0) && HitAt(4, 8)); ++frame) play->stage.runtime.Step(1);
  // Own cell at 0.5 s, then (4,5..8) and (4,3..0) at 0.55, 0.65, 0.75, 0.85:
  // each lands in the first frame at or past its time (the skill acts the
  // frame after the call).
  const std::pair<int, double> dues[] = {{4, 0.5}, {5, 0.55}, {6, 0.65}, {7, 0.75}, {8, 0.85},
                                         {3, 0.55}, {2, 0.65}, {1, 0.75}, {0, 0.85}};
  for (const auto& [col, due] : dues) {
    ASSERT_TRUE(HitAt(4, col).has_value()) << "column " << col;
    const double at = *HitAt(4, col) - fired;
    EXPECT_GE(at, due - 1e-4) << "column " << col;
    // Two frames of slack: one for the skill starting after the call, one for landing on the first
    // frame past the time. Column 7, due at 0.75 s, may be hit up to about 0.783 s.
    EXPECT_LE(at, due + 2 * kFrame + 1e-4) << "column " << col;
  }
  // Column 5 is due at 0.55 s and column 8 at 0.85 s, three cells at 0.1 s each. Comparing two
  // hits cancels the start delay, so one frame of slack is enough.
  EXPECT_NEAR(*HitAt(4, 8) - *HitAt(4, 5), 0.3, kFrame + 1e-4);
  EXPECT_NEAR(*HitAt(4, 0) - *HitAt(4, 8), 0.0, 1e-9) << "both halves leave together";
  ExpectAllReturned();
}

TEST_F(Firing, AnAirplaneLocksOneTargetAndLandsOnItAfterItsFlight) {
  MatchSkill* plane = Place(MatchSkillType::AIRPLANE, 4, 4);
  ASSERT_NE(plane, nullptr);
  ASSERT_TRUE(CellsWith(MatchGridFlag::LOCK_ON_REF).empty());
  WatchAll();
  const double fired = Now();
  plane->DoAction();
  play->stage.runtime.Step(1);
  // The target is known only by its lock-on flag. The check for no flags before firing ensures
  // that the one found here belongs to this plane.
  const std::vector<CPoint> targets = CellsWith(MatchGridFlag::LOCK_ON_REF);
  ASSERT_EQ(targets.size(), 1u);
  const CPoint target = targets[0];
  EXPECT_FALSE(target.m_row == 4 && target.m_col == 4) << "never its own cell";
  EXPECT_EQ(Flying<MatchAirplaneProjectile>(), 1);
  std::optional<double> released;
  for (int frame = 0; frame < 240 && !released; ++frame) {
    play->stage.runtime.Step(1);
    if (Cell(target.m_row, target.m_col)->IsFlagOFF(MatchGridFlag::LOCK_ON_REF)) released = Now();
  }
  ASSERT_TRUE(released.has_value());
  // The ready delay, the skill's death delay, then the 2 s flight.
  EXPECT_GE(*released - fired, 0.5 + 2.0 - 1e-4);
  // The loop stops in the frame the lock clears; three more frames let the hit be recorded if it
  // comes just after.
  play->stage.runtime.Step(3);
  ASSERT_TRUE(HitAt(target.m_row, target.m_col).has_value());
  EXPECT_NEAR(*HitAt(target.m_row, target.m_col), *released, kFrame + 1e-4) << "the landing is the hit";
  for (const CPoint& n : {CPoint(3, 4), CPoint(5, 4), CPoint(4, 3), CPoint(4, 5)}) {
    ASSERT_TRUE(HitAt(n.m_row, n.m_col).has_value());
    // The neighbours need not land together: up to 0.16 s of spread after the ready delay, plus
    // two frames, puts the latest accepted hit at about 0.693 s.
    EXPECT_NEAR(*HitAt(n.m_row, n.m_col) - fired, 0.5, 0.16 + 2 * kFrame) << "its four neighbours at the ready delay";
  }
  ExpectAllReturned();
}

TEST_F(Firing, ATappedMirrorBallShootsEveryBrickOfTheCommonestColourOneLapApart) {
  MatchSkill* ball = Place(MatchSkillType::MIRROR_BALL, 4, 4);
  ASSERT_NE(ball, nullptr);
  // The colour and its cells are read after the ball is placed and before it fires. Both steps
  // change the board, so a count taken at another moment could differ from the bricks the ball
  // takes.
  const int colour = PomeloDB::Ext()->GetMostBrickType();
  std::vector<CPoint> bricks;
  for (int row = 0; row < 9; ++row) {
    for (int col = 0; col < 9; ++col) {
      const MatchBrick* brick = Cell(row, col)->Block<MatchBrick>();
      if (brick != nullptr && brick->UnitType() == colour) bricks.emplace_back(row, col);
    }
  }
  ASSERT_GE(bricks.size(), 6u);
  WatchAll();
  const double fired = Now();
  ball->DoAction();
  play->stage.runtime.Step(1);
  EXPECT_EQ(CellsWith(MatchGridFlag::BLOCK_POSSESSED).size(), bricks.size()) << "the ball holds its bricks";
  EXPECT_EQ(Flying<MatchMirrorBallProjectile>(), static_cast<int>(bricks.size())) << "one shot per brick";
  for (int frame = 0; frame < 900 && CellsWith(MatchGridFlag::BLOCK_POSSESSED).size() > 0; ++frame) {
    play->stage.runtime.Step(1);
  }
  const float lap = MatchGame::MirrorballLap(static_cast<int>(bricks.size()));
  // With 10 bricks and a lap of 0.2 s this is 0.4 + 2.0 + 2.0 + 3.0 = 7.4 s, so the first brick is
  // due 9.8 s after firing and the last one nine laps, 1.8 s, later.
  const double total = 0.4 + lap * static_cast<double>(bricks.size()) + 2.0 + 3.0;
  std::vector<double> times;
  for (const CPoint& p : bricks) {
    ASSERT_TRUE(HitAt(p.m_row, p.m_col).has_value());
    times.push_back(*HitAt(p.m_row, p.m_col) - fired);
  }
  // The bricks were collected in row order, which need not be the order of the shots, so the times
  // are sorted before the first and last are compared.
  std::sort(times.begin(), times.end());
  EXPECT_NEAR(times.front(), 2.4 + total, 2 * kFrame + 1e-4) << "the first shot's brick";
  EXPECT_NEAR(times.back() - times.front(), lap * static_cast<double>(bricks.size() - 1), 2 * kFrame + 1e-4);
  ExpectAllReturned();
}

// The ready glow stands on the ball from the ready start (0.4 s) until the
// ball's whole run has ended; then it is gone.
TEST_F(Firing, AMirrorBallShowsItsReadyEffectOnItselfFromTheReadyStartUntilItsRunEnds) {
  MatchSkill* ball = Place(MatchSkillType::MIRROR_BALL, 4, 4);
  ASSERT_NE(ball, nullptr);
  const glm::vec3 at = ball->GetGameObject().WorldPosition();
  const int colour = PomeloDB::Ext()->GetMostBrickType();
  int count = 0;
  for (int row = 0; row < 9; ++row) {
    for (int col = 0; col < 9; ++col) {
      const MatchBrick* brick = Cell(row, col)->Block<MatchBrick>();
      count += brick != nullptr && brick->UnitType() == colour ? 1 : 0;
    }
  }
  const platform::GameObject* shipped =
      PomeloUnitRes::FX().Template(static_cast<int>(PomeloFXResIDs::MIRROR_BALL_READY));
  ASSERT_NE(shipped, nullptr) << "the regular stage loads the effect";
  // The stage's other effect templates (the path notice) are not copies either.
  const platform::GameObject* pathNotice = PomeloUnitRes::FX().Template(static_cast<int>(PomeloFXResIDs::PATH_NOTI));
  // Walks hidden objects too and drops the two templates by address, since a template carries the
  // same controller as its copies.
  const auto copies = [shipped, pathNotice] {
    std::vector<PomeloFXController*> out;
    platform::World::Current()->ForEachRoot([&](platform::GameObject& root) {
      for (PomeloFXController* c : root.GetComponentsInChildren<PomeloFXController>(true)) {
        if (&c->GetGameObject() != shipped && &c->GetGameObject() != pathNotice) out.push_back(c);
      }
    });
    return out;
  };
  // The path notices made ready when play started wait hidden; the ball's
  // effect is the one copy made after them.
  std::vector<platform::Ref<PomeloFXController>> waiting;
  for (PomeloFXController* c : copies()) {
    EXPECT_FALSE(c->GetGameObject().ActiveInHierarchy()) << "a waiting effect is hidden";
    waiting.emplace_back(c);
  }
  const auto effects = [&copies, &waiting] {
    std::vector<PomeloFXController*> out = copies();
    // Takes away the notices that were waiting before the shot, so what is left was made since the
    // ball fired.
    std::erase_if(out, [&waiting](const PomeloFXController* c) {
      return std::any_of(waiting.begin(), waiting.end(), [c](const auto& w) { return w.Get() == c; });
    });
    return out;
  };
  ball->DoAction();
  std::optional<double> made;
  std::optional<double> shown;
  std::optional<double> gone;
  platform::Ref<PomeloFXController> effect;
  for (int frame = 0; frame < 900 && !gone; ++frame) {
    play->stage.runtime.Step(1);
    const auto now = effects();
    if (!made && !now.empty()) {
      ASSERT_EQ(now.size(), 1u) << "one effect for one ball";
      // This is the zero point for both later times. Measuring from DoAction instead would add the
      // frame that passes before the skill acts.
      made = Now();
      effect = now.front();
      EXPECT_FALSE(effect->GetGameObject().ActiveInHierarchy()) << "hidden until the ready start";
      const glm::vec3 placed = effect->GetGameObject().WorldPosition();
      EXPECT_NEAR(placed.x, at.x, 1e-4);
      EXPECT_NEAR(placed.y, at.y, 1e-4);
      EXPECT_NEAR(placed.z, at.z, 1e-4);
    }
    // The moments are found in order: made hidden, active, hidden again. Without the test for
    // shown, the wait before the ready start would already pass as gone.
    if (made && !shown && effect.Get() != nullptr && effect->GetGameObject().ActiveInHierarchy()) shown = Now();
    // The effect is pooled: when it ends it is hidden again under the pool's agent.
    if (shown && !gone && effect.Get() != nullptr && !effect->GetGameObject().ActiveInHierarchy()) gone = Now();
  }
  ASSERT_TRUE(made && shown && gone);
  ASSERT_NE(effect.Get(), nullptr);
  ASSERT_NE(effect->GetGameObject().Parent(), nullptr);
  EXPECT_EQ(effect->GetGameObject().Parent()->Name(), "_PoolFXAgent");
  // The brick count enters twice, in choosing the lap and as the number of laps, so it has to be
  // the count from before the shot.
  const double total = 0.4 + MatchGame::MirrorballLap(count) * count + 2.0 + 3.0;
  EXPECT_NEAR(*shown - *made, 0.4, kFrame + 1e-4);
  // The run's three waits (the last hit, the ready delay, the end delay)
  // each end on a frame, so each may end up to a frame late; a lap off by
  // one brick would be six frames or more.
  EXPECT_NEAR(*gone - *made, total, 3 * kFrame + 1e-4) << "gone when the ball's run ends";
  ExpectAllReturned();
}

TEST_F(Firing, TwoAirplanesFuseAndSendThreePlanesAFifthOfASecondApartOrFourWithTheBooster) {
  // The plain round runs first because the booster is switched on in the loop and nothing in this
  // test switches it off.
  for (const bool booster : {false, true}) {
    if (booster) play->Turn()->PassiveBoosterAirplaneOn();
    MatchSkill* first = Place(MatchSkillType::AIRPLANE, 4, 4);
    MatchSkill* second = Place(MatchSkillType::AIRPLANE, 4, 5);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    play->Base()->SwapTo(first, second);
    PomeloFusion* fusion = nullptr;
    for (int frame = 0; frame < 120 && fusion == nullptr; ++frame) {
      play->stage.runtime.Step(1);
      // The fused piece may stand on either of the two swapped cells, so both are looked at in
      // each frame; the cast skips other units.
      for (const CPoint& p : {CPoint(4, 4), CPoint(4, 5)}) {
        if (auto* f = dynamic_cast<PomeloFusion*>(Cell(p.m_row, p.m_col)->Item(MatchUnitLayer::PLAYGROUND))) fusion = f;
      }
    }
    ASSERT_NE(fusion, nullptr);
    std::vector<CPoint> targets;
    for (int frame = 0; frame < 120 && targets.empty(); ++frame) {
      play->stage.runtime.Step(1);
      // The loop stops at the first frame with a lock, and the count is checked on that frame, so
      // the planes have to take their targets together.
      targets = CellsWith(MatchGridFlag::LOCK_ON_REF);
    }
    ASSERT_EQ(targets.size(), booster ? 4u : 3u);
    std::vector<double> landings;
    std::vector<bool> done(targets.size(), false);
    for (int frame = 0; frame < 400 && landings.size() < targets.size(); ++frame) {
      play->stage.runtime.Step(1);
      for (std::size_t i = 0; i < targets.size(); ++i) {
        // The done mark keeps a landed plane from being counted again in each later frame.
        // Landings are added in time order, whichever target is reached first, so the gaps below
        // lie between successive landings.
        if (!done[i] && Cell(targets[i].m_row, targets[i].m_col)->IsFlagOFF(MatchGridFlag::LOCK_ON_REF)) {
          done[i] = true;
          landings.push_back(Now());
        }
      }
    }
    ASSERT_EQ(landings.size(), targets.size());
    for (std::size_t i = 1; i < landings.size(); ++i) {
      EXPECT_NEAR(landings[i] - landings[i - 1], 0.2, kFrame + 1e-4) << "plane " << i << (booster ? " (booster)" : "");
    }
    ExpectAllReturned();
    EXPECT_FALSE(fusion->GetGameObject().ActiveSelf()) << "the fusion is back in its pool";
  }
}

}  // namespace

// A character skill acting takes one magic sphere from the stage's view.
// Without one it plays its miss on its own skeleton (the miss's ready clip,
// then the plain break) and strikes nothing; with one it plays the magic
// and strikes its cross.
TEST_F(Firing, ACharacterSkillWithoutAMagicSpherePlaysItsMissAndStrikesNothing) {
  struct Case {
    const char* what;
    int spheres;
    bool magic;
  };
  const Case cases[] = {{"no sphere", 0, false}, {"one sphere", 1, true}};
  const int type = 6;  // the first heroine's skill: its four neighbours
  PomeloUnitRes::Skill().Register(type, false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a settled board with no recorded hits, or a strike from the case
    // before could pass for one of this case.
    ASSERT_GT(play->Settle(), 0);
    hits.clear();
    auto* skill = dynamic_cast<PomeloAssistSkill*>(Place(static_cast<MatchSkillType>(type), 4, 4));
    ASSERT_NE(skill, nullptr);
    auto* anim = dynamic_cast<MatchSkillAssistAnimController*>(skill->AnimCtrl());
    ASSERT_NE(anim, nullptr) << "the skill's template carries the character skill's animation";
    const std::vector<MatchSkillAssistAnimConfig*> configs =
        skill->GetGameObject().GetComponentsInChildren<MatchSkillAssistAnimConfig>(true);
    ASSERT_FALSE(configs.empty());
    const std::string* missReady = configs.front()->Item(anim->Entries().ready);
    const std::string* magicReady = configs.front()->Item(static_cast<int>(MatchSkillAssistAnimType::MAGIC_READY));
    ASSERT_TRUE(missReady != nullptr && magicReady != nullptr);
    // The two clips must have different names, otherwise the clip on the skeleton could not tell
    // the magic from the miss.
    ASSERT_NE(*missReady, *magicReady);
    WatchAll();
    play->views->spheres = c.spheres;

    skill->DoAction();
    std::string played;
    // Polls the life layer until one of the two ready clips shows. A missing or empty track entry
    // reads as an empty name, which matches neither, so the wait goes on for up to 30 frames.
    for (int frame = 0; frame < 30 && played != *missReady && played != *magicReady; ++frame) {
      play->stage.runtime.Step(1);
      platform::TrackEntryPtr entry =
          anim->SkelAnim()->GetAnimationState()->GetCurrent(MatchSkillAnimControllerCore::LAYER_LIFE);
      played = entry && !entry->IsEmptyAnimation() ? entry->AnimationName() : "";
    }
    EXPECT_EQ(played, c.magic ? *magicReady : *missReady) << "the skeleton plays the " << (c.magic ? "magic" : "miss");
    EXPECT_EQ(anim->DieEntry(), c.magic ? static_cast<int>(MatchSkillAssistAnimType::MAGIC_BREAK) : anim->Entries().breakAnim);
    // The magic takes the count from 1 to 0; the miss has to leave it at 0 and not take it to -1.
    EXPECT_EQ(play->views->spheres, 0) << "a sphere is taken only when there is one";
    // One second gives a strike time to land, so that an absent hit in the miss case means
    // something.
    play->stage.runtime.Step(60);
    for (const auto& [row, col] : {std::pair{3, 4}, std::pair{5, 4}, std::pair{4, 3}, std::pair{4, 5}}) {
      EXPECT_EQ(HitAt(row, col).has_value(), c.magic) << "cell " << row << "," << col;
    }
  }
}
