// The town's state word, its counted locks, entering and leaving the town,
// district changes through warps, and the routing of taps and holds.
#include <gtest/gtest.h>

#include "platform/input/screen.h"
#include "platform/world/camera.h"
#include "platform/world/physics.h"
#include "tests/town/world/town_fixture.h"

namespace {

using town_test::FakeTutorial;
using town_test::TownTest;

// One state word and the answers the three helpers must give for it. The helpers work on the bare
// word, so no town is built. Rows of the form 32 | x add one bit to MAIN_UI (32), so a failing row
// points at the bit that was added.
struct WordCase {
  std::uint32_t word;
  bool mainAction;
  bool news;
  bool cameraMoves;
};

TEST(TownStateWord, DerivedTestsReadTheirBits) {
  // The three answers have different bases. The main action needs bit 32, so 0 and 64 both fail
  // it. News asks for no bit and is stopped by blocking ones, so even 0 passes. The camera needs
  // 32 or 64 and then none of 16, 128 and 256.
  const WordCase cases[] = {
      {0, false, true, false},
      {32, true, true, true},
      {32 | 512, true, false, true},    // the news lock does not stop the main action
      {32 | 64, false, true, true},     // the furniture panel owns the screen
      {32 | 1, true, false, true},      // no news in the shop interior
      {32 | 16, false, false, false},   // a district change
      {32 | 128, false, true, false},   // a cut scene
      {32 | 256, false, false, false},  // a tutorial step
      {32 | 1024, false, true, true},   // the main-action lock
      {64, false, true, true},
  };
  for (const WordCase& c : cases) {
    // The loop has no name for each row, so the word is streamed as its decimal value: a failure
    // in the news lock row prints 544, which is 32 + 512.
    EXPECT_EQ(TownStateFlagHelper::IsMainAction(c.word), c.mainAction) << c.word;
    EXPECT_EQ(TownStateFlagHelper::IsTownNews(c.word), c.news) << c.word;
    EXPECT_EQ(TownStateFlagHelper::IsCameraMoving(c.word), c.cameraMoves) << c.word;
  }
}

// Builds a town for each test and drives it by direct calls. Results are read back from the state
// word, from the words announced to the listener and from the player's position. The touch
// fixtures further down extend it.
class TownManagerTest : public TownTest {
 protected:
  // The order is fixed: the base fixture, the framework, then the town, since the listener can be
  // added only to a town that exists. Words announced while the town is being made are therefore
  // not in `words`.
  void SetUp() override {
    TownTest::SetUp();
    BootFramework();
    MakeTown();
    Town().AddOnChangedState([this](TownStateWord w) { words.push_back(w); });
  }
  // A warp in the scene at `at`, leading to `to` and arriving at `arrive`.
  TownWarpObject& Warp(TownWarpID id, TownDistrictID to, TownWarpID arrive, glm::vec3 at) {
    // The object is made inactive and switched on last, so that the warp already has its IDs and
    // spawn offset when it is enabled.
    platform::GameObject& o = world().CreateInactiveObject("Warp");
    o.SetWorldPosition(at);
    TownWarpObject& warp = world().AddComponent<TownWarpObject>(o);
    warp.m_warpID = id;
    warp.m_toDistrictID = to;
    warp.m_toWarpID = arrive;
    // The spawn position is an offset from the warp, not a place in the world: a warp at (-4, 0,
    // 8) puts the arriving player at (-4, 0, 10).
    warp.m_spawnPos = glm::vec3(0.0f, 0.0f, 2.0f);
    world().SetActive(o, true);
    return warp;
  }
  void Tap(platform::Component& object, glm::vec3 point) {
    const platform::Ref<platform::Component> ref(&object);
    // The replacement caster ignores the screen point and answers with the given object and world
    // point. It stays set after the call, so a later tap in the same test hits the same object
    // until another caster is set.
    TownManager::SetTouchRayCaster([ref, point](const glm::vec2&) -> std::optional<TownManager::TouchHit> {
      return TownManager::TouchHit{ref, point};
    });
    // This calls the town's handler directly and bypasses the press timing of TownTouchInput, so a
    // tap takes effect without a frame being run. The coordinates are arbitrary because the caster
    // above ignores them.
    Town().OnTapped({100.0f, 100.0f});
  }
  glm::vec3 PlayerAt() { return Town().GetPlayer()->GetGameObject().WorldPosition(); }

  // Words handed to the listener, oldest first. A test clears the list to leave its own setup out
  // of the comparison.
  std::vector<TownStateWord> words;
};

// Two locks and one unlock leave a count of 1, so the bit stays up. Only the steps from 0 to 1 and
// from 1 to 0 change the word, which is why four calls announce two words: 1056 and then 32.
TEST_F(TownManagerTest, MainActionLockIsCountedAndAnnouncedOnItsEdges) {
  Town().UIStateON(TownStateFlag::MAIN_UI);
  // Switching MAIN_UI on is itself a change of the word, so its announcement is dropped before the
  // locks are counted.
  words.clear();
  Town().LockMainAction();
  Town().LockMainAction();
  Town().UnlockMainAction();
  EXPECT_TRUE(Town().StateFlags() & TownStateFlag::LOCK_MAIN_ACTION);
  EXPECT_EQ(words, (std::vector<TownStateWord>{32 | 1024}));
  EXPECT_FALSE(Town().IsMainAction());
  Town().UnlockMainAction();
  // The count must stop at 0. If it fell to -1, the next lock would only bring it back to 0 and
  // the main action would not be locked.
  Town().UnlockMainAction();  // no lock left: nothing happens
  EXPECT_EQ(words, (std::vector<TownStateWord>{32 | 1024, 32}));
  EXPECT_TRUE(Town().IsMainAction());

  Town().TownNewsLock();
  Town().TownNewsLock();
  Town().TownNewsUnlock();
  EXPECT_EQ(Town().StateFlags(), 32u) << "the news lock is one bit, not a count";
}

TEST_F(TownManagerTest, FirstEntryStandsThePlayerOnTheMeshAtTheEntryPoint) {
  TownGame::PrepareEntry(1);
  Town().EnterTown();
  // 34 is the front yard's bit 2 plus MAIN_UI's 32. It is announced as one finished word, so a
  // listener does not see a town with a district but no main UI.
  EXPECT_EQ(Town().StateFlags(), 34u);
  EXPECT_EQ(words, (std::vector<TownStateWord>{34}));
  // (-16, 1, 4) is 1 above the floor: the 0.3 reach misses, 1.3 finds it.
  EXPECT_EQ(radii, (std::vector<float>{0.3f, 1.3f}));
  // The height falls from 1 to 0 because the player stands on the mesh point that was found, not
  // on the raw entry point.
  EXPECT_EQ(PlayerAt(), glm::vec3(-16.0f, 0.0f, 4.0f));
  ASSERT_EQ(camera->areas.size(), 1u);
  // The camera gets the corrected position, so its area has to be set after the search of the
  // mesh.
  EXPECT_EQ(camera->areas[0], glm::vec3(-16.0f, 0.0f, 4.0f));
}

TEST_F(TownManagerTest, EntryWithoutAMeshNearbyKeepsTheSavedPosition) {
  reach = 1.0f;
  TownGame::StageFlags = 34;
  TownGame::LastPlayerPosition = glm::vec3(7.0f, 2.0f, 5.0f);
  Town().EnterTown();
  // The search widens from 0.3 to 1.3 to 3.3 and then gives up. The saved position is then used as
  // it is, so its height of 2 remains.
  EXPECT_EQ(radii, (std::vector<float>{0.3f, 1.3f, 3.3f}));
  EXPECT_EQ(PlayerAt(), glm::vec3(7.0f, 2.0f, 5.0f));
}

TEST_F(TownManagerTest, ReEntryRebuildsTheAreaAndDropsLocksItsOwnersTookAway) {
  // Saved in the front yard with the news and main-action locks up; the
  // stage's way back opens the Market.
  TownGame::StageFlags = 2 | 32 | 512 | 1024;
  // The district comes from here and not from the saved word: bit 2 goes out and bit 4 comes in,
  // giving 4 | 32 = 36. The saved lock bits go too, since no one in this town holds them.
  TownGame::District = TownDistrictID::Market;
  Town().EnterTown();
  EXPECT_EQ(Town().StateFlags(), 36u);
  // A lock and unlock pair shows that the count itself starts at 0. With a stale count of 1 the
  // unlock would leave 1, and bit 1024 would stay up.
  Town().LockMainAction();
  Town().UnlockMainAction();
  EXPECT_EQ(Town().StateFlags(), 36u);

  // A lock held by this town when it enters stays in step with its count.
  Town().LockMainAction();
  Town().EnterTown();
  // This time the count is 1 at entry, so the bit is set again: 36 + 1024 = 1060. The single
  // unlock below clears it, which shows that entering did not add to the count.
  EXPECT_EQ(Town().StateFlags(), 36u | 1024u);
  Town().UnlockMainAction();
  EXPECT_EQ(Town().StateFlags(), 36u);
}

// A step that was playing when the town was left (its bit saved with the
// word) and closed while the town was away leaves the town entered again in
// its main action; one still playing keeps its bit.
TEST_F(TownManagerTest, ReEntryKeepsTheTutorialBitOnlyWhileAStepPlays) {
  for (const bool playing : {false, true}) {
    SCOPED_TRACE(playing);
    // The step's state has to be set before EnterTown. Both rounds load the same saved word with
    // bit 256 in it, so the outcome depends on this answer alone.
    FakeTutorial::playing = playing;
    TownGame::StageFlags = 2 | 32 | 256;
    TownGame::District = TownDistrictID::SorvelFrontYard;
    Town().EnterTown();
    EXPECT_EQ(Town().StateFlags(), playing ? 34u | 256u : 34u);
    EXPECT_EQ(Town().IsMainAction(), !playing);
  }
}

TEST_F(TownManagerTest, LeavingSavesTheWordAndThePose) {
  Town().EnterTown();
  // GLM takes w first, so this is a half turn about the y axis. It differs from an identity
  // rotation, so the check below cannot pass on a value that was never saved.
  Town().GetPlayer()->WarpTo({3.0f, 0.0f, 9.0f}, glm::quat(0.0f, 0.0f, 1.0f, 0.0f));
  Town().ExitTown();
  EXPECT_EQ(TownGame::StageFlags, 34u);
  EXPECT_EQ(TownGame::LastPlayerPosition, glm::vec3(3.0f, 0.0f, 9.0f));
  EXPECT_EQ(TownGame::LastPlayerRotation, glm::quat(0.0f, 0.0f, 1.0f, 0.0f));
  EXPECT_EQ(TownManager::TownCamera(), nullptr) << "nothing reaches the camera while the stage loads";
}

// One warp target, the state of one unlock step and the expected outcome. `districtBit` is read
// only in rows where the change goes through; a refused row leaves the loop before that check.
struct WarpCase {
  TownDistrictID to;
  TownTutorialID unlock;
  TownTutorialState state;
  const char* refusal;  // shown text, or none when the change starts
  std::uint32_t districtBit;
};

TEST_F(TownManagerTest, WarpsOpenWithTheirUnlockStep) {
  // A step that is still PLAYING already opens its district, since the player is being sent there.
  // The last row shows that the front yard is not tied to the market's step: it opens although
  // that step is at NONE.
  const WarpCase cases[] = {
      {TownDistrictID::Market, TownTutorialID::UNLOCK_MARKET, TownTutorialState::NONE,
       "The market opens later in the story.", 4},
      {TownDistrictID::Market, TownTutorialID::UNLOCK_MARKET, TownTutorialState::PLAYING, nullptr, 4},
      {TownDistrictID::School, TownTutorialID::UNLOCK_SCHOOL, TownTutorialState::NONE,
       "The school opens later in the story.", 8},
      {TownDistrictID::School, TownTutorialID::UNLOCK_SCHOOL, TownTutorialState::CLEAR, nullptr, 8},
      {TownDistrictID::SorvelFrontYard, TownTutorialID::UNLOCK_MARKET, TownTutorialState::NONE, nullptr, 2},
  };
  std::vector<TownDistrictID> loaded;
  // This loader only records the district and does not finish the change. The town therefore stays
  // between districts until the test calls ChangeToDistrict, and the word in between can be
  // checked.
  TownManager::SetDistrictLoader([&loaded](TownDistrictID d) { loaded.push_back(d); });
  for (const WarpCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.to));
    // The rows share one town, so a refusal box left by the row before must be closed or BoxTexts
    // would still list it.
    game_framework::CloseAll(m_runtime);
    FakeTutorial::states = {{c.unlock, c.state}};
    loaded.clear();
    TownGame::StageFlags = 0;
    TownGame::District = TownDistrictID::SorvelFrontYard;
    Town().EnterTown();
    // The expected word includes 512 before the lock is taken: 34 | 512 = 546. The news lock does
    // not stop the main action, so the warp still answers.
    const TownStateWord before = Town().StateFlags() | 512;  // with the news lock, kept through the change
    Town().TownNewsLock();
    TownWarpObject& door = Warp(TownWarpID::SorvelFrontYard_2, c.to, TownWarpID::Market, {5.0f, 0.0f, 5.0f});
    Tap(door, {5.0f, 0.0f, 5.0f});
    Frames(2);
    if (c.refusal != nullptr) {
      EXPECT_EQ(Town().StateFlags(), before);
      EXPECT_EQ(BoxTexts(), (std::vector<std::string>{c.refusal}));
      EXPECT_TRUE(loaded.empty());
      // The next row makes a door with the same warp ID. Destroying this one and running a frame
      // lets it leave the registry first.
      world().Destroy(door.GetGameObject());
      Frames(1);
      continue;
    }
    // The mask 31 covers the district bits 1, 2, 4 and 8 and the change bit 16. From 546 it leaves
    // 544, and 16 makes 560: no district is set while loading, but the main UI and the news lock
    // survive.
    EXPECT_EQ(Town().StateFlags(), (before & ~31u) | 16u);
    EXPECT_EQ(loaded, (std::vector<TownDistrictID>{c.to}));
    EXPECT_TRUE(BoxTexts().empty());
    // The arriving district's warp, then the loader's end of the change.
    TownWarpObject& arrival = Warp(TownWarpID::Market, TownDistrictID::SorvelFrontYard, TownWarpID::SorvelFrontYard_1,
                                   {-4.0f, 0.0f, 8.0f});
    // The arrival warp must exist by now, because the player is placed at the warp whose ID the
    // door named. Each door here names the Market warp, even when it leads to another district.
    // For the market the word becomes 544 | 4 = 548.
    Town().ChangeToDistrict(c.to);
    EXPECT_EQ(Town().StateFlags(), (before & ~31u) | c.districtBit);
    EXPECT_EQ(PlayerAt(), glm::vec3(-4.0f, 0.0f, 10.0f));
    EXPECT_FALSE(Town().GetPlayer()->IsMoving());
    world().Destroy(door.GetGameObject());
    world().Destroy(arrival.GetGameObject());
    Frames(1);
  }
}

// The interior's warp refuses in its own way: it plays an event by key instead of showing a box.
// The word must stay as it was, with neither the change bit nor a lock left behind.
TEST_F(TownManagerTest, TheLockedShopInteriorsWarpPlaysItsTownEventAndChangesNothing) {
  std::vector<std::string> played;
  std::vector<TownDistrictID> loaded;
  TownManager::SetTownEventPlayer([&played](const std::string& key) { played.push_back(key); });
  TownManager::SetDistrictLoader([&loaded](TownDistrictID d) { loaded.push_back(d); });
  // The step has to be in the NONE state for the story to play. Below, the same door is tapped
  // again with the step PLAYING, so the difference comes from the step alone.
  FakeTutorial::states = {{TownTutorialID::UNLOCK_INDOOR, TownTutorialState::NONE}};
  TownGame::District = TownDistrictID::SorvelFrontYard;
  Town().EnterTown();
  const TownStateWord before = Town().StateFlags();
  TownWarpObject& door = Warp(TownWarpID::SorvelFrontYard_2, TownDistrictID::Sorvel, TownWarpID::Market, {5, 0, 5});
  Tap(door, {5.0f, 0.0f, 5.0f});
  Frames(2);
  EXPECT_EQ(played, (std::vector<std::string>{"SORVELOBJ"}));
  EXPECT_TRUE(loaded.empty());
  EXPECT_TRUE(BoxTexts().empty()) << "a story, not a refusal box";
  EXPECT_EQ(Town().StateFlags(), before);

  FakeTutorial::states = {{TownTutorialID::UNLOCK_INDOOR, TownTutorialState::PLAYING}};
  Tap(door, {5.0f, 0.0f, 5.0f});
  Frames(2);
  EXPECT_EQ(played.size(), 1u) << "once unlocked the warp only leads inside";
  EXPECT_EQ(loaded, (std::vector<TownDistrictID>{TownDistrictID::Sorvel}));
}

TEST_F(TownManagerTest, WarpIsRefusedWhileTheCameraMayNotMove) {
  // The market's step is cleared, so a refusal here can come only from the town's state. Such a
  // refusal is silent: no box, no load and no change of the word.
  FakeTutorial::states = {{TownTutorialID::UNLOCK_MARKET, TownTutorialState::CLEAR}};
  int loads = 0;
  TownManager::SetDistrictLoader([&loads](TownDistrictID) { ++loads; });
  Town().EnterTown();
  TownWarpObject& door = Warp(TownWarpID::SorvelFrontYard_2, TownDistrictID::Market, TownWarpID::Market, {5, 0, 5});
  // Each pair is the bits to switch on and the bits to switch off, with 0 for nothing. The first
  // three add a bit that holds the camera, such as 34 | 128 = 162; the last removes MAIN_UI and
  // leaves 2.
  const std::pair<TownStateWord, TownStateWord> states[] = {
      {TownStateFlag::CUTSCENE, 0}, {TownStateFlag::TUTORIAL, 0}, {TownStateFlag::CHANGE_AREA, 0},
      {0, TownStateFlag::MAIN_UI}};
  for (const auto& [on, off] : states) {
    Town().UIStateON(on);
    Town().UIStateOFF(off);
    const TownStateWord before = Town().StateFlags();
    Tap(door, {5, 0, 5});
    EXPECT_EQ(Town().StateFlags(), before) << before;
    // The pair is undone in reverse, so the next state starts again from the plain main action and
    // is tested by itself.
    Town().UIStateOFF(on);
    Town().UIStateON(off);
  }
  EXPECT_EQ(loads, 0);
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(TownManagerTest, WarpRegistryKeepsTheLaterOfTwoWarpsWithOneId) {
  TownWarpObject& first = Warp(TownWarpID::School, TownDistrictID::SorvelFrontYard, TownWarpID::None, {1, 0, 0});
  TownWarpObject& second = Warp(TownWarpID::School, TownDistrictID::SorvelFrontYard, TownWarpID::None, {2, 0, 0});
  TownWarpObjectManager* warps = TownWarpObjectManager::Ext();
  EXPECT_EQ(warps->FindWarp(TownWarpID::School), &second);
  // When a warp ends, the registry may drop the entry only if it still points to that warp.
  // Removing by ID alone would take out the second warp as well.
  world().Destroy(first.GetGameObject());
  Frames(1);
  EXPECT_EQ(warps->FindWarp(TownWarpID::School), &second) << "the replaced warp's end leaves the later one";
  world().Destroy(second.GetGameObject());
  Frames(1);
  EXPECT_EQ(warps->FindWarp(TownWarpID::School), nullptr);
  EXPECT_EQ(warps->FindWarp(TownWarpID::Sorvel), nullptr);
}

TEST_F(TownManagerTest, TapOnTheGroundWalksThereAndShowsTheMarker) {
  Town().EnterTown();
  platform::GameObject& g = world().CreateObject("Ground");
  TownGround& ground = world().AddComponent<TownGround>(g);
  Tap(ground, {-10.0f, 0.2f, 4.0f});
  EXPECT_TRUE(Town().IsMarkerShown());
  // The tap was at a height of 0.2, but the goal and the marker are at 0: both use the point on
  // the mesh, not the raw hit.
  EXPECT_EQ(Town().GetPlayer()->DestinationPos(), glm::vec3(-10.0f, 0.0f, 4.0f));
  EXPECT_EQ(Town().Pointer->WorldPosition(), glm::vec3(-10.0f, 0.0f, 4.0f));
  Frames(300);
  EXPECT_FALSE(Town().GetPlayer()->IsMoving());
  // The tolerance allows for a walk that ends a little short of its goal.
  EXPECT_LT(glm::length(PlayerAt() - glm::vec3(-10.0f, 0.0f, 4.0f)), 0.31f);
  EXPECT_FALSE(Town().IsMarkerShown()) << "reaching the goal hides the marker";

  // Off the mesh: refused, nothing changes.
  Tap(ground, {500.0f, 0.0f, 0.0f});
  EXPECT_FALSE(Town().GetPlayer()->IsMoving());
  EXPECT_FALSE(Town().IsMarkerShown());

  // Filtered to furniture only: the ground does not react.
  Town().SetTouchInputFlag(TownTouchObjectFlag::FURNITURE_AREA);
  Tap(ground, {-12.0f, 0.0f, 4.0f});
  // The point lies between places on the same line that the player can walk to, so the filter
  // stops this tap and not the mesh.
  EXPECT_FALSE(Town().GetPlayer()->IsMoving());
}

TEST_F(TownManagerTest, StopDuringAWalkDropsItsGoalStep) {
  Town().EnterTown();
  bool reached = false;
  ASSERT_TRUE(Town().GetPlayer()->MoveTo({-14.0f, 0.0f, 4.0f}, [&reached] { reached = true; }));
  // Five frames leave the player in the middle of the walk. The 120 frames after the stop would
  // give a goal step that had survived enough time to run.
  Frames(5);
  Town().StopAllCharacterActions();
  Frames(120);
  EXPECT_FALSE(reached);
}

// Adds a log of the events sent by the real TownTouchInput. Its tests press and release a finger
// over a number of frames, so the hold timing is part of what they check.
class TownTouchTest : public TownManagerTest {
 protected:
  struct Events {
    std::vector<std::string> seen;
  };
  // Logs the three events in the order they arrive. A test that does not call this leaves `events`
  // empty.
  void Listen() {
    TownTouchInput* input = Town().TouchInput();
    input->OnBeginHoldPressed += VoidDelegate<TouchPos>([this](TouchPos) { events.push_back("hold"); });
    input->OnEndHoldPressed += VoidDelegate<TouchPos>([this](TouchPos) { events.push_back("holdEnd"); });
    input->OnTapped += VoidDelegate<TouchPos>([this](TouchPos) { events.push_back("tap"); });
  }
  std::vector<std::string> events;
};

TEST_F(TownTouchTest, AStillFingerHoldsAfterFourTenthsOfRealTime) {
  Listen();
  // Game time stands still: the hold follows real time.
  platform::Time::SetTimeScale(0.0);
  Press({200.0f, 300.0f}, 22);  // 22 frames after the press: under 0.4 s
  EXPECT_TRUE(events.empty());
  // At 1/60 s a frame, 22 frames are about 0.37 s and 25 are about 0.42 s, so the hold's limit of
  // 0.4 s falls within these three frames.
  Frames(3);
  EXPECT_EQ(events, (std::vector<std::string>{"hold"}));
  Frames(30);
  EXPECT_EQ(events, (std::vector<std::string>{"hold"})) << "a hold begins once";
  Release({200.0f, 300.0f});
  // The input sends a tap even after a hold, and sends it last. It does not swallow the tap
  // itself; the town has to do that for a hold that focused a slot.
  EXPECT_EQ(events, (std::vector<std::string>{"hold", "holdEnd", "tap"}));
  // The time scale is set on the class and not on this town, so the test puts it back itself.
  platform::Time::SetTimeScale(1.0);

  events.clear();
  Press({200.0f, 300.0f}, 10);
  Release({200.0f, 300.0f});
  EXPECT_EQ(events, (std::vector<std::string>{"tap"}));
}

TEST_F(TownTouchTest, AHeldSlotIsFocusedAndItsReleaseTapSwallowed) {
  Town().EnterTown();
  platform::GameObject& o = world().CreateObject("Slot");
  TownIndoorFurnitureArea& slot = world().AddComponent<TownIndoorFurnitureArea>(o);
  slot.m_interactionOrigin = glm::vec3(-15.0f, 0.0f, 5.0f);
  const platform::Ref<platform::Component> ref(&slot);
  // The caster returns the slot for any screen point, so the position given to Press does not
  // matter.
  TownManager::SetTouchRayCaster([ref](const glm::vec2&) -> std::optional<TownManager::TouchHit> {
    return TownManager::TouchHit{ref, glm::vec3(-15.0f, 0.0f, 5.0f)};
  });

  // Released before the ring fills: no focus, and the tap still counts.
  Press({50.0f, 50.0f}, 30);
  // 30 frames are 0.5 s: past the 0.4 s that begin a hold, but short of the 0.9 s at which the
  // slot is focused.
  Release({50.0f, 50.0f});
  EXPECT_EQ(Town().SelectedFurniture(), nullptr);
  EXPECT_EQ(slot.Touches(), 1) << "the release is an ordinary tap on the slot";

  // Kept 0.5 s more: focused, and the release's tap is swallowed.
  Press({50.0f, 50.0f}, 25 + 32);
  // 57 frames are 0.95 s, just beyond 0.4 s for the hold plus 0.5 s for the ring.
  EXPECT_EQ(Town().SelectedFurniture(), &slot);
  EXPECT_TRUE(slot.IsSelected());
  // The count is read just before the release, so the check below measures the release alone and
  // not what the hold may have added.
  const int touches = slot.Touches();
  Release({50.0f, 50.0f});
  EXPECT_EQ(slot.Touches(), touches);
  Town().ReleaseFurniture();
  EXPECT_FALSE(slot.IsSelected());
}

}  // namespace

namespace {

// A tap cast from the main camera against real colliders: the camera looks
// down -z from z = 10 at the screen's centre; each box is 4 wide and 0.5 deep.
struct RayCase {
  // Becomes the last part of the test's name, so it must be unique in the list and hold only
  // letters, digits or underscores.
  const char* name;
  int groundLayer;
  // One bit for each layer: 1u << 8 admits layer 8 and nothing else, and 0 admits no layer.
  std::uint32_t mask;
  int sceneryLayer;  // -1: no scenery in front
  bool walks;
};

// Uses the town's own ray cast, so its test sets no replacement caster. The parameter interface is
// added beside the fixture because TownManagerTest is not a parameterized fixture itself.
class TownTouchRayTest : public TownManagerTest, public ::testing::WithParamInterface<RayCase> {
 protected:
  platform::GameObject& Box(const char* name, glm::vec3 at, int layer) {
    platform::GameObject& o = world().CreateObject(name);
    o.SetWorldPosition(at);
    o.SetLayer(layer);
    world().AddComponent<platform::BoxCollider>(o).SetSize(glm::vec3(4.0f, 4.0f, 0.5f));
    return o;
  }
};

// On a 720 by 1280 screen the tap at (360, 640) is the exact centre, so the ray runs straight down
// -z from z = 10. The ground's box is centred on 0 and 0.5 deep, which puts its near face, and so
// the expected goal, at z = 0.25.
TEST_P(TownTouchRayTest, ATapReachesTheNearestColliderOnTheTouchLayers) {
  const RayCase& c = GetParam();
  platform::Screen::SetSize(720, 1280);
  platform::GameObject& cam = world().CreateObject("Main Camera");
  cam.SetTag("MainCamera");
  cam.SetWorldPosition(glm::vec3(0.0f, 0.0f, 10.0f));
  platform::Camera& camera = world().AddComponent<platform::Camera>(cam);
  camera.SetFarClipPlane(50.0f);
  world().AddComponent<TownGround>(Box("Ground", glm::vec3(0.0f), c.groundLayer));
  // The fence's near face is at z = 4.25, so the ray meets it before the ground. On a touch layer
  // it takes the tap, and the ground behind it gets nothing.
  if (c.sceneryLayer >= 0) world().AddComponent<TownObject>(Box("Fence", glm::vec3(0.0f, 0.0f, 4.0f), c.sceneryLayer));
  Town().m_townObjectMask = c.mask;
  Town().EnterTown();
  Frames(1);

  Town().OnTapped({360.0f, 640.0f});
  EXPECT_EQ(Town().GetPlayer()->IsMoving(), c.walks);
  EXPECT_EQ(Town().IsMarkerShown(), c.walks);
  if (c.walks) {
    // The box's near face, on the mesh.
    const glm::vec3 goal = Town().GetPlayer()->DestinationPos();
    EXPECT_NEAR(goal.x, 0.0f, 1e-3f);
    EXPECT_NEAR(goal.z, 0.25f, 1e-3f);
    EXPECT_EQ(Town().OldTouchedObject()->GetGameObject().Name(), "Ground");
  }
}

// Each later row changes one input of the first row: the ground's layer, the mask or the scenery.
// A failure therefore names the condition that broke.
INSTANTIATE_TEST_SUITE_P(Layers, TownTouchRayTest,
                         ::testing::Values(RayCase{"GroundOnATouchLayer", 8, 1u << 8, -1, true},
                                           RayCase{"GroundOffTheTouchLayers", 3, 1u << 8, -1, false},
                                           RayCase{"NoTouchLayersSet", 8, 0u, -1, false},
                                           RayCase{"SceneryInFrontStopsTheTap", 8, 1u << 8, 8, false},
                                           RayCase{"SceneryOffTheLayersIsSeenThrough", 8, 1u << 8, 2, true}),
                         [](const ::testing::TestParamInfo<RayCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

TEST_F(TownTouchTest, TheHoldRingFillsOverAHeldSlotAndGoesAtAnEarlyReleaseOrAtTheFocus) {
  platform::GameObject& overlay = world().CreateObject("ActionUI");
  TownAction_UICtrl& action = world().AddComponent<TownAction_UICtrl>(overlay);
  platform::GameObject& ringObject = world().CreateObject("HoldRing");
  world().SetActive(ringObject, false);
  TownUI_HoldRing& ring = world().AddComponent<TownUI_HoldRing>(ringObject);
  ring.FillImg = platform::Ref<platform::Image>(&world().AddComponent<platform::Image>(ringObject));
  action.m_holdRing = platform::Ref<TownUI_HoldRing>(&ring);
  // The ring is reached through the town's action UI, so both links are set before the town is
  // entered.
  Town().m_actionUI = platform::Ref<TownAction_UICtrl>(&action);
  Town().EnterTown();
  platform::GameObject& o = world().CreateObject("Slot");
  TownIndoorFurnitureArea& slot = world().AddComponent<TownIndoorFurnitureArea>(o);
  const platform::Ref<platform::Component> ref(&slot);
  TownManager::SetTouchRayCaster([ref](const glm::vec2&) -> std::optional<TownManager::TouchHit> {
    return TownManager::TouchHit{ref, glm::vec3(0.0f)};
  });

  Press({50.0f, 50.0f}, 22);
  EXPECT_FALSE(ring.IsShown()) << "no ring before the hold";
  // This makes 40 frames, or about 0.67 s. The hold began at 0.4 s, so the ring has run for about
  // 0.27 s of its 0.5 s lap and is roughly half full; the bounds 0.3 and 0.8 leave room for a few
  // frames either way.
  Frames(3 + 15);
  ASSERT_TRUE(ring.IsShown());
  EXPECT_FLOAT_EQ(ring.m_lapTime, 0.5f);
  EXPECT_GT(ring.FillImg->FillAmount(), 0.3f);
  EXPECT_LT(ring.FillImg->FillAmount(), 0.8f);
  Release({50.0f, 50.0f});
  EXPECT_FALSE(ring.IsShown()) << "an early release stops the ring";
  EXPECT_EQ(Town().SelectedFurniture(), nullptr);

  // The second press starts from nothing. Had the first, broken hold been carried over, the focus
  // would come earlier than 0.9 s.
  Press({50.0f, 50.0f}, 25 + 32);
  EXPECT_EQ(Town().SelectedFurniture(), &slot);
  EXPECT_FALSE(ring.IsShown()) << "the focus hides the ring";
  Release({50.0f, 50.0f});
  Town().ReleaseFurniture();
}

}  // namespace
