// The town camera pans, pinches, eases its floor distance back and runs its
// scripted moves, always by translation and inside its boundary.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/input/screen.h"
#include "platform/runtime/runtime.h"
#include "town/world/town_camera.h"
#include "town/world/town_camera_host.h"

namespace {

// Stands in for the town manager: counts what the camera asks of it.
class FakeTownHost : public platform::Component, public ITownCameraHost {
 public:
  // The two counters are balances, not totals of calls: each goes up and down again, so 0 means
  // everything taken was given back and 2 would mean a doubled lock. The holds are kept as a list,
  // because there the order matters.
  void RegisterTownCamera(TownCamera&) override { ++registered; }
  void UnregisterTownCamera(TownCamera&) override { --registered; }
  void LockTownTouchInput() override { ++locks; }
  void UnlockTownTouchInput() override { --locks; }
  void HoldTownTwoFingers(bool hold) override { holds.push_back(hold); }
  platform::GameObject* TownPlayerObject() override { return player.Get(); }

  int registered = 0;
  int locks = 0;
  std::vector<bool> holds;
  // Empty until a test sets it, so by default the camera is told that there is no player.
  platform::Ref<platform::GameObject> player;
};

// The view axis of a camera pitched 45 degrees down from -z. One unit along it changes height by 1
// / sqrt(2), about 0.707, so a camera 42 back from a point on the floor stands 29.7 above it.
const glm::vec3 kForward = glm::normalize(glm::vec3(0.0f, -1.0f, -1.0f));

void ExpectNear(const glm::vec3& got, const glm::vec3& want, float eps = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
  EXPECT_NEAR(got.z, want.z, eps);
}

// A small world with a floor, a decoy wall, a host and one camera, stepped once so that everything
// is awake when a test begins. A step is a sixtieth of a second, which the frame counts in the
// tests rely on.
struct CameraFixture : ::testing::Test {
  platform::Runtime runtime;
  platform::World& world = runtime.GetWorld();
  FakeTownHost* host = nullptr;
  TownCamera* camera = nullptr;
  TownCameraBoundary* boundary = nullptr;
  platform::PlaneCollider* floor = nullptr;

  void SetUp() override {
    platform::Screen::SetSize(800, 600);
    host = &world.AddComponent<FakeTownHost>(world.CreateObject("TownManager"));
    // The host is named before the camera exists, so the camera finds it on waking. The other
    // order has a test of its own below.
    TownCameraHost::Set(*host);
    platform::GameObject& ground = world.CreateObject("Ground");
    // Layer 9 must agree with the floor mask 1u << 9 given to the camera further down; otherwise
    // its rays would miss the floor.
    ground.SetLayer(9);
    floor = &world.AddComponent<platform::PlaneCollider>(ground);
    // A wall on another layer that the camera's rays must ignore.
    platform::GameObject& wall = world.CreateObject("Wall");
    // The wall's slab reaches from y = 19.5 to 20.5, between the floor and a camera 29.7 high. A
    // ray that took it for the floor would measure far too short a distance.
    wall.GetTransform().localPosition = {0.0f, 20.0f, 0.0f};
    world.AddComponent<platform::BoxCollider>(wall).SetSize({100.0f, 1.0f, 100.0f});

    platform::GameObject& eye = world.CreateObject("TownCamera");
    eye.GetTransform().localRotation = glm::angleAxis(glm::radians(-45.0f), glm::vec3(1, 0, 0));
    auto& cam = world.AddComponent<platform::Camera>(eye);
    cam.SetOrthographic(false);
    cam.SetFarClipPlane(500.0f);
    boundary = &world.AddComponent<TownCameraBoundary>(eye);
    CCameraBoundary band;
    // The bottom rectangle, at y = 5, reaches from -100 to 100 in x and z; the top one, at y = 60,
    // from -50 to 50. The room to move shrinks evenly with height between them.
    band.m_bottomBase = {-100.0f, 5.0f, -100.0f};
    band.m_bottomSize = {200.0f, 200.0f};
    band.m_topBase = {-50.0f, 60.0f, -50.0f};
    band.m_topSize = {100.0f, 100.0f};
    boundary->SetBoundary(band, 0.0f);
    camera = &world.AddComponent<TownCamera>(eye);
    camera->SetFloorMask(1u << 9);
    runtime.Step(1);
  }
  // The host and the screen size are global and outlive the fixture. They are reset while the
  // runtime still exists, so the next test does not meet a host from a world that is gone.
  void TearDown() override {
    TownCameraHost::Clear();
    platform::Screen::Reset();
  }

  glm::vec3 At() const { return camera->GetGameObject().WorldPosition(); }
  void Place(const glm::vec3& p) { camera->GetGameObject().SetWorldPosition(p); }
  // Where the floor (y = 0) is seen at a screen point.
  glm::vec3 FloorUnder(glm::vec2 screen) const {
    // Works from the camera's projection and a plane through y = 0, not from the colliders, so it
    // checks the camera's own floor picking independently. The hit flag is not looked at: callers
    // must pick screen points that do look at the floor.
    const platform::Ray ray = platform::ScreenPointToRay(*camera->MainCamera(), screen, 800.0f, 600.0f);
    float enter = 0.0f;
    platform::Plane({0, 1, 0}, {0, 0, 0}).Raycast(ray, enter);
    return ray.GetPoint(enter);
  }
};

}  // namespace

TEST_F(CameraFixture, ADistrictIsFramedFromTheBoundarysZoomDistance) {
  EXPECT_EQ(host->registered, 1);
  ExpectNear(camera->Forward(), kForward);
  camera->ChangeArea({-16.0f, 1.0f, 4.0f});
  // The framed position is about (-16, 30.7, 33.7). The rectangle at that height reaches about
  // 76.6 each way, so the boundary leaves the position as it is.
  ExpectNear(At(), boundary->CalculatePosition(glm::vec3(-16.0f, 1.0f, 4.0f) - kForward * 42.0f));
  // The floor is 1 below the ground point: 42 + sqrt(2) along the axis.
  EXPECT_NEAR(camera->CurrentZoomDistance(), 42.0f + std::sqrt(2.0f), 1e-3f);
  // The remembered distance is the measured one, 43.41, and not the plain 42. Were they to differ,
  // the first gesture would already find a gap to ease away.
  EXPECT_EQ(camera->DampingDistance(), camera->CurrentZoomDistance());
}

TEST_F(CameraFixture, AHostNamedAfterTheCameraWokeTakesItAtOnce) {
  auto& late = world.AddComponent<FakeTownHost>(world.CreateObject("LateManager"));
  TownCameraHost::Set(late);
  // No frame has run since Set, so the camera that is already awake must be handed over within
  // that call.
  EXPECT_EQ(late.registered, 1);
  EXPECT_EQ(TownCamera::Current(), camera);
  world.Destroy(late.GetGameObject());
  runtime.Step(1);
  EXPECT_EQ(TownCameraHost::Get(), nullptr) << "a host that went reads as none";
  // With no host there is nobody to lock touches for, yet the shot still has to run to its end:
  // 0.1 seconds is 6 of the 10 frames.
  camera->FullShot({0.0f, 0.0f, 0.0f}, 10.0f, 0.1f, {});
  runtime.Step(10);
  EXPECT_FALSE(camera->IsShooting());
}

TEST_F(CameraFixture, TheZoomDistanceFallsBackOnTheSeaLevelPlane) {
  camera->ChangeArea({0.0f, 0.0f, 0.0f});
  floor->SetEnabled(false);
  // MSL is 0 here, the same height as the floor.
  EXPECT_NEAR(camera->CurrentZoomDistance(), 42.0f, 1e-3f);
  Place({0.0f, -10.0f, 0.0f});
  // The distance is signed. From y = -10 the axis points away from the plane, which lies 10 x
  // sqrt(2) = 14.14 behind, and the fallback reports that as negative instead of giving up.
  EXPECT_NEAR(camera->CurrentZoomDistance(), -10.0f * std::sqrt(2.0f), 1e-3f) << "the plane behind the camera";
}

TEST_F(CameraFixture, ADragKeepsTheTouchedPointUnderTheFinger) {
  camera->ChangeArea({0.0f, 0.0f, 0.0f});
  const glm::vec2 from{300.0f, 200.0f};
  const glm::vec3 touched = FloorUnder(from);
  camera->OnBeginDrag(from);
  // The three points are held against the one floor point touched at the start, so an error that
  // built up from drag to drag would show.
  for (const glm::vec2 to : {glm::vec2(350.0f, 260.0f), glm::vec2(520.0f, 410.0f), glm::vec2(100.0f, 90.0f)}) {
    SCOPED_TRACE(to.x);
    camera->OnDragged(to);
    ExpectNear(FloorUnder(to), touched, 1e-2f);
    EXPECT_NEAR(At().y, 42.0f / std::sqrt(2.0f), 1e-3f) << "a pan never changes the height";
  }
}

TEST_F(CameraFixture, APinchMovesFiveUnitsPerHundredPixelsButNeverBelowTheMinimumZoom) {
  camera->ChangeArea({0.0f, 0.0f, 0.0f});
  const glm::vec3 begin = At();
  const glm::vec2 centre{400.0f, 300.0f};  // on the axis, so the anchor needs no correction
  camera->OnBeginZoom(centre);
  camera->OnZoom(centre, 100.0f);
  ExpectNear(At(), begin + kForward * 5.0f);
  // The amount is the whole spread since the pinch began, not a step since the last call. After
  // +100, a value of -100 therefore lands 5 units behind the start and not back on it.
  camera->OnZoom(centre, -100.0f);
  ExpectNear(At(), begin - kForward * 5.0f);
  // Far too close: held at 15 (MinZoomDistance) back from the pinched point.
  camera->OnZoom(centre, 2000.0f);
  // 2000 pixels ask for 100 units of travel, but from 42 back just 27 are left before the minimum
  // of 15.
  EXPECT_NEAR(At().y, 15.0f / std::sqrt(2.0f), 1e-3f);
  camera->OnEndZoom();
  // Ending the pinch remembers the new distance, so no later easing pulls the camera back to 42.
  EXPECT_NEAR(camera->DampingDistance(), 15.0f, 1e-3f);
  EXPECT_FALSE(camera->IsDamping()) << "a pinch does not start damping";

  // Off the axis, the pinched floor point stays where it was on screen.
  camera->ChangeArea({0.0f, 0.0f, 0.0f});
  const glm::vec2 side{600.0f, 150.0f};
  const glm::vec3 pinched = FloorUnder(side);
  camera->OnBeginZoom(side);
  camera->OnZoom(side, 120.0f);
  // 120 pixels move the camera 6 units. Off the axis that alone would slide the floor away under
  // the fingers, so a sideways correction has to go with it.
  ExpectNear(FloorUnder(side), pinched, 1e-2f);
}

TEST_F(CameraFixture, DampingEasesBackToTheRememberedDistanceAndSnaps) {
  camera->ChangeArea({0.0f, 0.0f, 0.0f});
  const float remembered = camera->DampingDistance();
  // Setting the position directly leaves the remembered distance alone, which opens a gap of
  // exactly 2.
  Place(At() - kForward * 2.0f);  // as if the drag ended over a lower floor
  camera->OnEndDrag();
  ASSERT_TRUE(camera->IsDamping());
  EXPECT_NEAR(camera->CurrentZoomDistance() - remembered, 2.0f, 1e-3f) << "the routine waits a frame";
  runtime.Step(60);
  // The gap closes by 0.8 of itself a second: 2 x (1 - 0.8/60)^60.
  EXPECT_NEAR(camera->CurrentZoomDistance() - remembered, 2.0f * std::pow(1.0f - 0.8f / 60.0f, 60.0f), 1e-3f);
  // Shrinking a gap of 2 to 0.02 takes about 344 steps at this rate. These 400 on top of the first
  // 60 leave room for the snap to have happened.
  runtime.Step(400);
  EXPECT_FALSE(camera->IsDamping());
  EXPECT_NEAR(camera->CurrentZoomDistance(), remembered, 1e-4f) << "snapped once within 0.02";
}

TEST_F(CameraFixture, DampingLeavesSmallGapsRightAfterAGestureAndNeverRunsUnderTheMaxAltitudeLock) {
  camera->ChangeArea({0.0f, 0.0f, 0.0f});
  // A gap of 0.08 is wider than the 0.02 at which a running ease snaps, and still no ease is
  // started for it.
  const glm::vec3 nearly = At() - kForward * 0.08f;
  Place(nearly);
  camera->OnEndDrag();
  runtime.Step(5);
  ExpectNear(At(), nearly);
  EXPECT_FALSE(camera->IsDamping());

  camera->LockAtMaxAltitude();
  // Three units are far more than a small gap, so the lock is what keeps damping from starting
  // here.
  Place(At() + kForward * 3.0f);
  camera->OnEndDrag();
  EXPECT_FALSE(camera->IsDamping());
}

TEST_F(CameraFixture, FullShotsGoAnywhereAndRestoreShotsComeBackInsideTheBoundary) {
  camera->ChangeArea({0.0f, 0.0f, 0.0f});
  int ended = 0;
  // x = 300 is outside even the widest rectangle, so reaching it exactly shows that a full shot is
  // not held inside the boundary.
  const glm::vec3 outside{300.0f, 0.0f, 0.0f};
  camera->FullShot(outside, 20.0f, 0.5f, [&] { ++ended; });
  EXPECT_EQ(host->locks, 1) << "touches are locked while a shot runs";
  runtime.Step(40);
  ASSERT_EQ(ended, 1);
  EXPECT_EQ(host->locks, 0);
  ExpectNear(At(), outside - kForward * 20.0f);

  platform::GameObject& player = world.CreateObject("Player");
  // The player too stands beyond the edge, which forces the way back to be clamped instead of
  // ending right over the player.
  player.GetTransform().localPosition = {200.0f, 0.0f, 0.0f};
  host->player = platform::Ref<platform::GameObject>(&player);
  camera->RestoreShot(0.5f, [&] { ++ended; });
  runtime.Step(40);
  ASSERT_EQ(ended, 2);
  // Back over the player at the zoom distance the full shot saved (42),
  // x held at the edge of that height's rectangle: 29.7 is 0.449 of the
  // way up from 5 to 60, so max x = 100 - 50 x 0.449.
  EXPECT_NEAR(At().y, 42.0f / std::sqrt(2.0f), 1e-3f);
  EXPECT_NEAR(At().x, 100.0f - 50.0f * (42.0f / std::sqrt(2.0f) - 5.0f) / 55.0f, 1e-3f);
}

TEST_F(CameraFixture, StoppingOrDestroyingAShotReleasesTheTouchLockOnce) {
  camera->ChangeArea({0.0f, 0.0f, 0.0f});
  camera->FullShot({0.0f, 0.0f, 0.0f}, 30.0f, 1.0f, {});
  camera->FullShot({5.0f, 0.0f, 0.0f}, 1.0f, {});  // replaces the first
  EXPECT_EQ(host->locks, 1);
  // The zoom change takes over from the shot still running and inherits its lock. Locking again
  // for each replacement would leave touches dead after the last one ended.
  camera->ChangeZoom(20.0f, 0.25f);
  EXPECT_EQ(host->locks, 1);
  runtime.Step(30);
  EXPECT_EQ(host->locks, 0);
  EXPECT_NEAR(camera->DampingDistance(), 20.0f, 1e-4f);
  EXPECT_NEAR(camera->CurrentZoomDistance(), 20.0f, 1e-3f);

  camera->FullShot({0.0f, 0.0f, 0.0f}, 30.0f, 1.0f, {});
  EXPECT_EQ(host->locks, 1);
  // The camera goes in the middle of a shot, so its own destruction must give back the lock and
  // the registration. The shot's end will not come to do it.
  world.Destroy(camera->GetGameObject());
  runtime.Step(1);
  EXPECT_EQ(host->locks, 0);
  EXPECT_EQ(host->registered, 0);
}

TEST_F(CameraFixture, ChangeZoomOverNoFloorChangesNothing) {
  camera->ChangeArea({0.0f, 0.0f, 0.0f});
  const glm::vec3 before = At();
  const float remembered = camera->DampingDistance();
  floor->SetEnabled(false);
  // Unlike the distance reading, which falls back on sea level, a zoom change needs the floor
  // itself. It gives up before it takes the touch lock, so there is none to return.
  camera->ChangeZoom(10.0f, 0.1f);
  runtime.Step(20);
  ExpectNear(At(), before);
  EXPECT_EQ(camera->DampingDistance(), remembered);
  EXPECT_EQ(host->locks, 0);
}

TEST_F(CameraFixture, TheMaxAltitudeLockRemembersThePlaceItLeft) {
  camera->UnlockAtMaxAltitude();
  camera->UnlockMaxAltitude({9.0f, 0.0f, 9.0f});
  EXPECT_TRUE(host->holds.empty()) << "no lock, nothing to release";
  camera->ChangeArea({0.0f, 0.0f, 0.0f});
  const glm::vec3 before = At();
  camera->LockAtMaxAltitude();
  EXPECT_NEAR(At().y, 60.0f, 1e-3f);
  camera->LockAtMaxAltitude();  // keeps the first saved place
  // Had the second lock saved its place as well, this would come back to the height of 60 instead
  // of the first position.
  camera->UnlockAtMaxAltitude();
  ExpectNear(At(), before);
  EXPECT_EQ(host->holds, (std::vector<bool>{true, false}));

  camera->LockAtMaxAltitude();
  camera->UnlockMaxAltitude({10.0f, 0.0f, 0.0f});
  // The saved place was framed on the origin, so the given point shows as a plain shift of 10 in x
  // at the old height.
  ExpectNear(At(), before + glm::vec3(10.0f, 0.0f, 0.0f));
}

TEST_F(CameraFixture, AChaseFollowsItsTargetUntilStopped) {
  camera->ChangeArea({0.0f, 0.0f, 0.0f});
  const float z = camera->CurrentZoomDistance();
  platform::GameObject& walker = world.CreateObject("Walker");
  camera->Chasing(&walker, 0.25f);
  EXPECT_TRUE(camera->IsChasing());
  for (int i = 0; i < 5; ++i) {
    walker.GetTransform().localPosition += glm::vec3(2.0f, 0.0f, 0.0f);
    // Half a second is twice the chase's 0.25, so the camera has caught up by each check and keeps
    // the floor distance it had when the chase began.
    runtime.Step(30);
    ExpectNear(At(), walker.WorldPosition() - kForward * z);
  }
  camera->StopChasing();
  EXPECT_FALSE(camera->IsChasing());
  const glm::vec3 held = At();
  walker.GetTransform().localPosition += glm::vec3(5.0f, 0.0f, 0.0f);
  runtime.Step(10);
  ExpectNear(At(), held);
}

TEST_F(CameraFixture, AMoveGlidesThenRemembersItsNewDistance) {
  camera->ChangeArea({0.0f, 0.0f, 0.0f});
  int ended = 0;
  camera->Moving({10.0f, 0.0f, -10.0f}, 30.0f, 0.5f, [&] { ++ended; });
  // A quarter of a second is half of the move. The bounds below are wide on purpose: they ask for
  // a glide and not for a certain curve.
  runtime.Step(15);
  EXPECT_EQ(ended, 0);
  const glm::vec3 mid = At();
  EXPECT_GT(mid.x, 0.5f);
  EXPECT_LT(mid.x, 9.5f);
  runtime.Step(30);
  EXPECT_EQ(ended, 1);
  ExpectNear(At(), glm::vec3(10.0f, 0.0f, -10.0f) - kForward * 30.0f);
  // Without the new distance being remembered, the end of the next drag would ease the camera back
  // to 42.
  EXPECT_NEAR(camera->DampingDistance(), 30.0f, 1e-3f);
  camera->OnBeginDrag({400.0f, 300.0f});
  EXPECT_FALSE(camera->IsMoving());
}
