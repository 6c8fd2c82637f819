// The match camera on a headless stage: shake priorities and timing, the
// delayed shake and its pool, refusals, and cell moves of the rig.
#include <cmath>
#include <string>
#include <vector>

#include "stage_fixture.h"

namespace {

// Puts a match camera and its movement on a rig that parents a boom and a lens, then steps frames
// and watches positions, timers and the job pool. A shake shifts the local position of the boom or
// the lens, while a move changes the rig's world position, so the two can be checked apart.
// Presets are ranked by index, with -1 for none running, and a delayed shake borrows a job from a
// fixed pool until it starts. Times are read from the game clock and compared within a frame or
// two, as time advances by whole frames.
class MatchCameraTest : public StageTest {
 protected:
  // The rig stays inactive until the boom, lens, components and position are in place, because the
  // camera looks its parts up when it comes to life; activating it last lets it find them.
  void SetUp() override {
    MakeStage();
    platform::World& world = stage->world;
    platform::GameObject& rig = world.CreateInactiveObject("CameraRig");
    boom = &world.CreateObject("Boom");
    world.SetParent(*boom, &rig);
    lens = &world.CreateObject("MainCamera");
    world.SetParent(*lens, boom);
    world.AddComponent<MatchMainCamera>(*lens);
    camera = &world.AddComponent<MatchCamera>(rig);
    movement = &world.AddComponent<MatchCamMovement>(rig);
    rig.SetWorldPosition({4.0f, 10.0f, 4.0f});
    world.SetActive(rig, true);
    this->rig = &rig;
  }

  // Steps until the shake has ended; the game time it lasted.
  double ShakeLength() {
    const double start = platform::Time::GameTime();
    while (camera->IsShaking() && platform::Time::GameTime() < start + 5.0) stage->runtime.Step(1);
    // Counted from this call, so a test calls it right after DoShake; the loop gives up after 5 s,
    // and an idle camera gives 0.
    return platform::Time::GameTime() - start;
  }

  platform::GameObject* rig = nullptr;
  platform::GameObject* boom = nullptr;
  platform::GameObject* lens = nullptr;
  MatchCamera* camera = nullptr;
  MatchCamMovement* movement = nullptr;
};

TEST_F(MatchCameraTest, TheRigIsFoundAtCreation) {
  EXPECT_EQ(camera->ShakeCount(), 3);
  EXPECT_EQ(camera->Main(), lens->GetComponent<MatchMainCamera>());
  EXPECT_EQ(camera->Boom(), boom);
  EXPECT_EQ(camera->CurrentShake(), -1);
  EXPECT_EQ(camera->SpareShakeJobs(), MatchCameraCore::kShakeJobCapacity);
  EXPECT_EQ(log.ErrorCount(), 0);

  platform::GameObject& bare = stage->world.CreateInactiveObject("BareRig");
  stage->world.AddComponent<MatchCamera>(bare);
  stage->world.SetActive(bare, true);
  EXPECT_EQ(log.Count("Reject, Inst = Duplicated"), 1) << "one camera per stage";
}

TEST_F(MatchCameraTest, AWeakerShakeIsIgnoredAndTheSameOneRestartsItsTime) {
  camera->DoShake(2);
  EXPECT_EQ(camera->CurrentShake(), 2);
  EXPECT_EQ(camera->ShakenObject(), lens) << "a strong shake moves the whole camera";
  stage->runtime.Step(9);
  // Nine frames use up part of the 0.3 s, so a weaker shake that restarted or replaced the time
  // would show against this value.
  const float left = camera->RemainTime();
  EXPECT_LT(left, 0.3f);
  camera->DoShake(1);
  EXPECT_EQ(camera->CurrentShake(), 2);
  EXPECT_FLOAT_EQ(camera->RemainTime(), left) << "shake 1 while shake 2 runs is ignored";
  camera->DoShake(2);
  EXPECT_FLOAT_EQ(camera->RemainTime(), 0.3f) << "shake 2 again restarts its time";
  EXPECT_NEAR(ShakeLength(), 0.3, 2.0 / 60.0);
  EXPECT_EQ(camera->CurrentShake(), -1);
  EXPECT_EQ(lens->GetTransform().localPosition, glm::vec3(0.0f)) << "back at rest";
  EXPECT_EQ(rig->WorldPosition(), glm::vec3(4.0f, 10.0f, 4.0f)) << "the rig itself never shakes";
}

TEST_F(MatchCameraTest, TheTapPresetNudgesTheBoomSidewaysEveryTenthOfASecond) {
  camera->DoShake(0);
  EXPECT_EQ(camera->ShakenObject(), boom);
  std::vector<float> xs;
  for (int frame = 0; frame < 17; ++frame) {
    stage->runtime.Step(1);
    const glm::vec3 at = boom->GetTransform().localPosition;
    EXPECT_FLOAT_EQ(at.y, 0.0f);
    // Only changes are kept, so three entries mean two reversals: at 60 frames a second, 17 frames
    // are 0.28 s and pass the marks at 0.1 and 0.2.
    if (xs.empty() || xs.back() != at.x) xs.push_back(at.x);
  }
  ASSERT_GE(xs.size(), 3u);
  EXPECT_FLOAT_EQ(xs[0], 0.014f);
  EXPECT_FLOAT_EQ(xs[1], -0.014f);
  EXPECT_FLOAT_EQ(xs[2], 0.014f);
  camera->DoShake(1);
  EXPECT_EQ(camera->ShakenObject(), lens);
  EXPECT_EQ(boom->GetTransform().localPosition, glm::vec3(0.0f)) << "a stronger shake rests the boom first";
}

TEST_F(MatchCameraTest, BadShakesAreRefusedWithALogLine) {
  struct Case {
    int type;
    float delay;  // negative: the immediate form
    const char* line;
  };
  // The third case has a good index and a zero delay, the fourth a bad index and a good delay, so
  // each check of the delayed form is met alone.
  const std::vector<Case> cases{
      {3, -1.0f, ".DoShake(3): Reject, over length=3"},
      {-1, -1.0f, ".DoShake(-1): Reject, over length=3"},
      {1, 0.0f, ".DoShake(1,0): Reject, delay is zero"},
      {3, 0.5f, ".DoShake(3,0.5): Reject, over length=3"},
  };
  for (const Case& c : cases) {
    log.Clear();
    if (c.delay < 0.0f) {
      camera->DoShake(c.type);
    } else {
      camera->DoShake(c.type, c.delay);
    }
    EXPECT_EQ(log.Count(c.line), 1) << c.line;
    EXPECT_EQ(camera->CurrentShake(), -1);
    // A refusal must not leave a job out of the pool.
    EXPECT_EQ(camera->SpareShakeJobs(), MatchCameraCore::kShakeJobCapacity);
  }
}

TEST_F(MatchCameraTest, ADelayedShakeStartsOnTimeAndReturnsItsJob) {
  const double start = platform::Time::GameTime();
  camera->DoShake(1, 0.2f);
  EXPECT_EQ(camera->SpareShakeJobs(), MatchCameraCore::kShakeJobCapacity - 1);
  while (camera->CurrentShake() < 0 && platform::Time::GameTime() < start + 2.0) stage->runtime.Step(1);
  EXPECT_NEAR(platform::Time::GameTime() - start, 0.2, 1.5 / 60.0);
  EXPECT_EQ(camera->CurrentShake(), 1);
  // The job comes back when the shake starts, not when it ends: shake 1 is still running here.
  EXPECT_EQ(camera->SpareShakeJobs(), MatchCameraCore::kShakeJobCapacity);
}

// The damage service's shake hits reach the real camera when they land: a
// weaker one during a stronger shake changes nothing, the same one
// refreshes its time.
TEST_F(MatchCameraTest, ShakeHitsOfTheDamageServiceShakeTheCameraWhenTheyLand) {
  CGrid* cell = stage->board->Item(4, 4);
  const double start = platform::Time::GameTime();
  stage->damage->ShakeHit(0.2f, cell, MatchDMG::GEN().Generate(MatchDamageType::HIT), 2);
  EXPECT_EQ(cell->StunCount(), 1) << "announced at once";
  while (camera->CurrentShake() < 0 && platform::Time::GameTime() < start + 2.0) stage->runtime.Step(1);
  EXPECT_NEAR(platform::Time::GameTime() - start, 0.2, 1.5 / 60.0);
  EXPECT_EQ(camera->CurrentShake(), 2);
  EXPECT_EQ(cell->StunCount(), 0) << "landed";

  stage->runtime.Step(6);
  // A delay of 0.05 s is three frames at 60 a second, so the four frames stepped after each of
  // these hits are enough for it to land.
  stage->damage->ShakeHit(0.05f, cell, MatchDMG::GEN().Generate(MatchDamageType::HIT), 1);
  stage->runtime.Step(4);
  EXPECT_EQ(camera->CurrentShake(), 2) << "the weaker shake is ignored";
  const float left = camera->RemainTime();
  stage->damage->ShakeHit(0.05f, cell, MatchDMG::GEN().Generate(MatchDamageType::HIT), 2);
  stage->runtime.Step(4);
  // Four frames alone would lower the remaining time, so a higher value can only come from a
  // restart.
  EXPECT_GT(camera->RemainTime(), left) << "the same shake starts its 0.3 s again";
  EXPECT_EQ(log.ErrorCount(), 0) << (log.Lines().empty() ? "" : log.Lines().back());
}

TEST_F(MatchCameraTest, DisablingMidShakeRestsTheCameraAndBlocksLaterShakes) {
  camera->DoShake(1);
  stage->runtime.Step(3);
  camera->SetEnabled(false);
  EXPECT_FALSE(camera->IsShaking());
  EXPECT_EQ(lens->GetTransform().localPosition, glm::vec3(0.0f));
  camera->SetEnabled(true);
  // Enabling the camera again does not lift the block that disabling set.
  camera->DoShake(2);
  EXPECT_FALSE(camera->IsShaking()) << "every preset is now weaker than the block";

  // Dropping the stage leaves the fixture's pointers stale, so from here on only the new rig is
  // used.
  stage.reset();
  MakeStage();
  platform::GameObject& sleeping = stage->world.CreateInactiveObject("Rig");
  auto& idle = stage->world.AddComponent<MatchCamera>(sleeping);
  idle.DoShake(2);
  EXPECT_EQ(idle.CurrentShake(), -1) << "an inactive rig does not shake";
}

TEST_F(MatchCameraTest, AMoveGlidesByWholeCellsAndTheFirstFrameLeavesTheCameraInPlace) {
  const float height = stage->logic->BlockHeight;
  const float width = stage->logic->BlockWidth;
  const glm::vec3 start = rig->WorldPosition();
  int stops = 0;
  movement->SetStopListener([&stops] { ++stops; });
  movement->Translate(CPoint(1, 2));
  EXPECT_EQ(rig->WorldPosition(), start) << "the first frame of a move leaves the camera in place";
  // One row down is one block height less in z, two columns to the right are two widths more in x.
  EXPECT_EQ(movement->TargetPosition(), start + glm::vec3(2.0f * width, 0.0f, -height));
  bool settled = false;
  // Asked for after the move began, so the callback has to wait until the camera rests; the five
  // steps after the loop give it time to run.
  __LOGIC_::Stabilizer().Evaluate(MatchStable::Lv3, [&settled] { settled = true; });
  int frames = 0;
  while (movement->IsMoving() && frames < 200) {
    stage->runtime.Step(1);
    ++frames;
    EXPECT_FALSE(settled) << "nothing settles while the camera moves, frame " << frames;
  }
  EXPECT_NEAR(frames, 60, 1);
  EXPECT_EQ(stops, 1);
  const glm::vec3 end = rig->WorldPosition();
  EXPECT_NEAR(end.x, start.x + 2.0f * width, 1e-4);
  EXPECT_NEAR(end.z, start.z - height, 1e-4);
  EXPECT_FLOAT_EQ(end.y, start.y) << "height unchanged";
  stage->runtime.Step(5);
  EXPECT_TRUE(settled);
}

TEST_F(MatchCameraTest, TwoTranslationsAddUpAndFinishJumpsToTheTarget) {
  const float height = stage->logic->BlockHeight;
  const glm::vec3 start = rig->WorldPosition();
  int stops = 0;
  movement->SetStopListener([&stops] { ++stops; });
  movement->Translate(CPoint(1, 0));
  stage->runtime.Step(30);
  // The second move adds to the old target, not to where the rig is halfway: the end is two rows
  // below the start, where adding to the current position would stop short of it.
  movement->Translate(CPoint(1, 0));
  EXPECT_EQ(stops, 0) << "a retargeted move does not stop";
  EXPECT_NEAR(movement->TargetPosition().z, start.z - 2.0f * height, 1e-5);
  while (movement->IsMoving()) stage->runtime.Step(1);
  EXPECT_NEAR(rig->WorldPosition().z, start.z - 2.0f * height, 1e-4) << "two rows below the first start";
  EXPECT_EQ(stops, 1);

  movement->SetCurve([](float t) { return t * t; });
  movement->Translate(CPoint(0, 3));
  stage->runtime.Step(10);
  // Ten frames into a curved move, Finish puts the rig exactly on the target whatever the curve
  // says, and this counts as a stop.
  movement->Finish();
  EXPECT_FALSE(movement->IsMoving());
  EXPECT_EQ(rig->WorldPosition(), movement->TargetPosition());
  EXPECT_EQ(stops, 2);
  movement->Finish();
  EXPECT_EQ(stops, 2) << "nothing to finish";
}

}  // namespace
