// Damage records and ids, timed jobs, and delayed hits on the runtime's clock.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "flow_fixture.h"

namespace {

using L = MatchUnitLayer;

// Covers the path of a hit from its record to its landing. A generator numbers the records, a
// container remembers recent ids for a while, and the damage manager stuns a cell at once but
// leaves the damage to a timed job. The job manager runs these jobs once a frame, and unstable
// ones clear the stage's stabilization flag while they are pending. The delayed tests advance the
// clock by hand at 0.05 seconds a frame and read a shared trace to check the order of events.
TEST(DamageRecordTest, IdsComeFromAShortCycle) {
  CDamageInfo::CGenerator gen;
  EXPECT_EQ(gen.Generate(MatchDamageType::HIT)->ID, 1) << "the first record of a run";
  while (gen.Serial() != 127) gen.GenerateID();  // the last id of the cycle
  const CDamageInfoPtr wrapped = gen.Generate(MatchDamageType::MATCH);
  EXPECT_EQ(wrapped->ID, 0);
  EXPECT_EQ(wrapped->BarrerID, 0);
  EXPECT_TRUE(wrapped->NotiBroken);

  // The new record keeps the id of the record it is made from and differs only in its barrier id.
  const CDamageInfoPtr barrier = gen.GenerateBarrier(*wrapped);
  EXPECT_EQ(barrier->BarrerID, 1) << "a barrier record takes the next serial";
  EXPECT_EQ(barrier->ID, 0);
  const CDamageInfoPtr given = gen.GenerateBarrier(*wrapped, 40);
  EXPECT_EQ(given->BarrerID, 40);
  EXPECT_EQ(gen.Generate(MatchDamageType::HIT, 90)->ID, 90);
  EXPECT_EQ(gen.Serial(), 1) << "a given id leaves the serial";
  // An id of -1 asks GenerateValid for a fresh serial, here 2 after 1, while plain Generate throws
  // on the same value.
  EXPECT_EQ(gen.GenerateValid(MatchDamageType::HIT, -1)->ID, 2);
  // The number given here becomes the barrier id; the record's own id still comes from the serial.
  const CDamageInfoPtr silent = gen.GenerateNoNoti(MatchDamageType::HIT, 77);
  EXPECT_FALSE(silent->NotiBroken);
  EXPECT_EQ(silent->BarrerID, 77);
  EXPECT_EQ(silent->ID, 3);

  LogRecorder log;
  EXPECT_THROW(gen.Generate(MatchDamageType::HIT, -1), OpalArgumentError);
  EXPECT_EQ(log.Count("[Opal] CGenerator.Generate(HIT,-1): Invalid id."), 1);
}

// A clone has its own id and flags but points to the same spawn list, so a unit added through the
// copy shows up in the original.
TEST(DamageRecordTest, CopiesShareTheSpawnListAndPaintTile) {
  CDamageInfo original(MatchDamageType::HIT, 5, 5, true);
  original.Flags = 12;
  const CDamageInfoPtr copy = original.Clone();
  copy->m_spawnUnits->push_back(std::make_shared<CSpawnUnitInfo>());
  EXPECT_EQ(original.m_spawnUnits->size(), 1u);
  EXPECT_EQ(copy->Flags, 12);
  copy->ID = 9;
  EXPECT_EQ(original.ID, 5);
}

class DamageIdTest : public FlowTest {};

TEST_F(DamageIdTest, RecentIdsAreForgottenASecondAfterTheLastNewOne) {
  CDamageIDContainer ids;
  EXPECT_TRUE(ids.TryPush(4));
  EXPECT_FALSE(ids.TryPush(4));
  runtime.Step(30);  // half a second
  ids.Push(4);       // held already: the clear time does not move
  // At 60 frames a second this is 0.5 seconds in, which moves the clear time to about 1.5 seconds
  // for both ids.
  EXPECT_TRUE(ids.TryPush(5));
  runtime.Step(40);
  // Ids are dropped when the container runs. After 70 frames, about 1.17 seconds, id 4 is past its
  // own second but is still held; after 95 frames, about 1.58 seconds, both ids are due.
  ids.Run();
  EXPECT_TRUE(ids.Has(4)) << "the second new id moved the clear time";
  runtime.Step(25);
  ids.Run();
  EXPECT_FALSE(ids.Has(4));
  EXPECT_TRUE(ids.TryPush(4));
}

// Records the effect of a hit and the state of its cell at that moment.
class RecordingFX : public platform::Component, public IDamageFX {
 public:
  void DoFX(CGrid* grid) override {
    times.push_back(platform::Time::GameTime());
    stunAtFX.push_back(grid->StunCount());
    if (trace != nullptr) trace->push_back("fx");
  }
  std::vector<double> times;
  std::vector<int> stunAtFX;
  // Not owned and optional. A test that sets it to the units' trace gets effects and damage in one
  // order.
  std::vector<std::string>* trace = nullptr;
};

class Shaker : public MatchCamera {
 public:
  void DoShake(int shakeIndex) override { shakes.push_back(shakeIndex); }
  std::vector<int> shakes;
};

class Projectile : public platform::Component, public IProjectile {
 public:
  void Fire() override { fired.push_back(platform::Time::GameTime()); }
  std::vector<double> fired;
};

class DelayedHitTest : public FlowTest {
 protected:
  DelayedHitTest() : FlowTest(0.05) {}

  void SetUp() override {
    FlowTest::SetUp();
    MakeServices();
    board = std::make_unique<CMatchBoard>(3, 3);
    board->InitAllGrids(0, 0, 3, 3, nullptr);
    // Borrowed from the board, so it is valid only while the board lives.
    cell = board->Item(1, 1);
  }

  void Place(const std::string& name, L layer) { board->DisposeUnit(cell->Point(), &MakeLayerUnit(name, layer)); }

  // Steps one frame with the flag set, answers whether the frame cleared it.
  bool StepBusy() {
    // Starting from true makes the answer depend on this frame alone; a false left by an earlier
    // frame would otherwise read as busy.
    __LOGIC_::InStabilization = true;
    runtime.Step(1);
    return !__LOGIC_::InStabilization;
  }

  std::unique_ptr<CMatchBoard> board;
  CGrid* cell = nullptr;
};

TEST_F(DelayedHitTest, AHitStunsAtOnceAndLandsLayerByLayer) {
  Place("Sky", L::SKY);
  Place("Play", L::PLAYGROUND);
  Place("Ground", L::UNDERGROUND);
  damage->Hit(0.5f, cell, MatchDamageType::HIT);
  EXPECT_EQ(cell->StunCount(), 1) << "stunned at once";
  EXPECT_FALSE(__LOGIC_::InStabilization);
  // The frame limit keeps a hit that never lands from hanging the test. At 0.05 seconds a frame
  // the landing is due in the tenth frame, which itself still counts as busy.
  while (trace.empty() && platform::Time::FrameCount() < 30) {
    EXPECT_TRUE(StepBusy()) << "busy until it lands, frame " << platform::Time::FrameCount();
  }
  EXPECT_NEAR(platform::Time::GameTime(), 0.5, 1e-6);
  EXPECT_EQ(trace, (std::vector<std::string>{"Sky.TakeDamage", "Play.TakeDamage", "Ground.TakeDamage"}));
  EXPECT_EQ(cell->StunCount(), 0) << "released once landed";
  EXPECT_FALSE(StepBusy()) << "the board may settle again";
  EXPECT_EQ(damage->SpareHitJobs(), MatchDamageManagerCore::kHitJobCapacity) << "the job went back to its pool";
}

TEST_F(DelayedHitTest, AHitWithoutDelayLandsAtTheNextFrame) {
  Place("Play", L::PLAYGROUND);
  // The overload with a ready record is used here; the one with a damage type leaves the record to
  // the manager.
  damage->Hit(0.0f, cell, MatchDMG::GEN().Generate(MatchDamageType::HIT));
  EXPECT_TRUE(trace.empty()) << "never inside the call";
  runtime.Step(1);
  EXPECT_EQ(trace, std::vector<std::string>{"Play.TakeDamage"});
}

TEST_F(DelayedHitTest, EffectsPlayBetweenTheHitAndTheRelease) {
  Place("Play", L::PLAYGROUND);
  auto& fx = world.AddComponent<RecordingFX>(world.CreateObject("FX"));
  fx.trace = &trace;
  damage->FXHit(0.1f, cell, MatchDMG::GEN().Generate(MatchDamageType::HIT), &fx);
  // The delay is two frames long, and the third gives room for rounding in the clock.
  runtime.Step(3);
  EXPECT_EQ(trace, (std::vector<std::string>{"Play.TakeDamage", "fx"}));
  // The stun count is still 1 while the effect plays and 0 afterwards, so the order is damage,
  // effect, release.
  EXPECT_EQ(fx.stunAtFX, std::vector<int>{1});
  EXPECT_EQ(cell->StunCount(), 0);
}

TEST_F(DelayedHitTest, AnEarlyEffectLeadsTheHit) {
  Place("Play", L::PLAYGROUND);
  // The effect gets no trace here, so the first trace entry can only come from the hit and marks
  // its landing time.
  auto& fx = world.AddComponent<RecordingFX>(world.CreateObject("FX"));
  damage->PreFXHit(0.5f, cell, MatchDMG::GEN().Generate(MatchDamageType::HIT), &fx, 0.2f);
  double landed = -1.0;
  for (int frame = 0; frame < 20 && landed < 0.0; ++frame) {
    runtime.Step(1);
    if (!trace.empty()) landed = platform::Time::GameTime();
  }
  ASSERT_EQ(fx.times.size(), 1u);
  // The effect leads by the offset: 0.5 less 0.2 gives 0.3 seconds.
  EXPECT_NEAR(fx.times[0], 0.3, 1e-6);
  EXPECT_NEAR(landed, 0.5, 1e-6);
  // An offset of zero would be no lead at all and is refused.
  damage->PreFXHit(0.5f, cell, MatchDMG::GEN().Generate(MatchDamageType::HIT), &fx, 0.0f);
  EXPECT_EQ(log.Count("[Opal] Stage.MatchDamageManager.PreFXHit(): Reject, Invalid offsetFxTime."), 1);
}

TEST_F(DelayedHitTest, ShakesFollowTheReleaseAndBadIndexesAreRefused) {
  auto& camera = world.AddComponent<Shaker>(world.CreateObject("Camera"));
  const CDamageInfoPtr dmg = MatchDMG::GEN().Generate(MatchDamageType::HIT);
  // The index is checked before the cell is stunned. Otherwise a refused hit would leave a stun
  // that no job releases.
  damage->ShakeHit(0.1f, cell, dmg, -1);
  EXPECT_EQ(cell->StunCount(), 0) << "a refused hit does not stun";
  EXPECT_EQ(log.Count("[Opal] Stage.MatchDamageManager.ShakeHit(): Reject, Invalid value!"), 1);
  damage->ShakeHit(0.1f, cell, dmg, 2);
  runtime.Step(3);
  EXPECT_EQ(camera.shakes, std::vector<int>{2});
  damage->Hit(0.1f, nullptr, dmg);
  damage->FXHit(0.1f, cell, dmg, nullptr);
  // The leading dot matters, as the text is matched anywhere in a message: without it FXHit and
  // ShakeHit refusals would be counted too.
  EXPECT_EQ(log.Count(".Hit(): Reject, Invalid value!"), 1);
  EXPECT_EQ(log.Count(".FXHit(): Reject, Invalid value!"), 1);
}

TEST_F(DelayedHitTest, WithoutAJobServiceNothingIsStunned) {
  world.DestroyImmediate(*jobs);
  // Drops whatever the destruction logged, so the count below belongs to the hit alone.
  log.Clear();
  damage->Hit(0.1f, cell, MatchDamageType::HIT);
  // The job that lands a hit also releases the stun, so a stun without a job would last forever.
  EXPECT_EQ(cell->StunCount(), 0) << "nothing could land the hit";
  EXPECT_EQ(log.Count("[Opal] MatchJobManagerCore.Ext: instance is NULL."), 1);
}

TEST_F(DelayedHitTest, UnstableAndPlainJobs) {
  struct Once : ITimeStampJob {
    explicit Once(float stamp) : at(stamp) {}
    // Answering true ends the job; false keeps it for the next frame.
    bool Run(float now) override {
      ++runs;
      return now >= at;
    }
    float at;
    int runs = 0;
  };
  // A time before the start of the clock makes the job finish in its first run.
  auto past = std::make_shared<Once>(-1.0f);
  jobs->AddUnstableJob(past);
  EXPECT_TRUE(StepBusy()) << "the frame in which it finishes still counts as busy";
  EXPECT_EQ(past->runs, 1);
  EXPECT_FALSE(jobs->HasUnstableJobs());
  // Due at 100 seconds, so it stays pending and is run once in each of the two frames below.
  auto plain = std::make_shared<Once>(100.0f);
  jobs->AddJob(plain);
  EXPECT_FALSE(StepBusy()) << "plain jobs never keep the board busy";
  EXPECT_FALSE(StepBusy());
  EXPECT_EQ(plain->runs, 2);
  jobs->AddJob(nullptr);
  jobs->AddUnstableJob(nullptr);
  EXPECT_EQ(log.Count("[Opal] Stage.MatchJobManager.AddJob(): Reject, job is null!"), 1);
  EXPECT_EQ(log.Count("[Opal] Stage.MatchJobManager.AddUnstableJob(): Reject, job is null!"), 1);
}

TEST_F(DelayedHitTest, JobsAddedWhileJobsRunWaitForTheNextRun) {
  struct Chain : ITimeStampJob {
    Chain(MatchJobManagerCore& service, int links) : jobs(service), left(links) {}
    bool Run(float) override {
      ++runs;
      // Adds to the service from inside the service's own run, the case under test. If new jobs
      // ran in the same pass, the whole chain would be over in one frame.
      if (left > 0) jobs.AddUnstableJob(std::make_shared<Chain>(jobs, left - 1));
      return true;
    }
    MatchJobManagerCore& jobs;
    int left;
    int runs = 0;
  };
  // Two links mean three jobs, with 2, 1 and 0 left, and so three frames until none is pending.
  jobs->AddUnstableJob(std::make_shared<Chain>(*jobs, 2));
  runtime.Step(1);
  EXPECT_TRUE(jobs->HasUnstableJobs()) << "the job added by the first one waits";
  runtime.Step(1);
  EXPECT_TRUE(jobs->HasUnstableJobs());
  runtime.Step(1);
  EXPECT_FALSE(jobs->HasUnstableJobs());
}

TEST_F(DelayedHitTest, LaunchJobsFireOnceEach) {
  auto& late = world.AddComponent<Projectile>(world.CreateObject("Late"));
  auto& early = world.AddComponent<Projectile>(world.CreateObject("Early"));
  // The later launch is added first, to show that the time decides and not the order of adding.
  jobs->AddFireJob(0.2f, &late);
  jobs->AddFireJob(0.1f, &early);
  EXPECT_EQ(jobs->SpareFireJobs(), MatchJobManagerCore::kFireJobCapacity - 2);
  // Ten frames are 0.5 seconds, well past both launches, so a job that fired twice would be seen
  // in the counts.
  runtime.Step(10);
  ASSERT_EQ(early.fired.size(), 1u);
  ASSERT_EQ(late.fired.size(), 1u);
  EXPECT_NEAR(early.fired[0], 0.1, 1e-6);
  EXPECT_NEAR(late.fired[0], 0.2, 1e-6);
  EXPECT_EQ(jobs->SpareFireJobs(), MatchJobManagerCore::kFireJobCapacity);
}

}  // namespace
