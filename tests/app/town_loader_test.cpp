// The town loader's own steps over the shipped content, headless: the
// tutorial's pending list is built behind the entry's screen before any
// town scene is in, the town's resource set holds its characters' group
// and two tables, and a witch-world stage's way back hands the screen,
// still shown, to the witch world's loader while the enter-town sequence
// runs only its finish.
#include <gtest/gtest.h>

#include "framework/app/ui/opal_screen_system.h"
#include "game/shell/timeline_loading_ui.h"
#include "game/shell/witch_loader/witch_scene_loader.h"
#include "match/logic/match_game.h"
#include "story/tutorial/tutorial_mgr.h"
#include "tests/app/road_fixture.h"
#include "town/world/town_manager.h"
#include "town/world/town_menu.h"

namespace {

// Both tests share this fixture: each boots its own road on a named data folder and reads the
// result through the small helpers below, which are polled or checked after the load.
class TownLoader : public stage_road::CRoadTest {
 protected:
  TownLoader() : CRoadTest("pomelo_town_loader") {}
  ~TownLoader() override {
    road.Stop();
    // The witch-world test puts stubs in the loader through static setters, so they would outlast
    // the fixture and reach a later test in the same process. The road is stopped first, while the
    // stubs are still in place.
    CWitchSceneLoader::__Reset();
  }
  bool MenuReady() {
    // Each IsExist stands before the access it guards, so the short circuit lets this be polled
    // while the town is still loading.
    return TownMainUI::IsExist() && TownMainUI::Ext()->TownMenuUI() != nullptr &&
           TownMainUI::Ext()->TownMenuUI()->IsStable() && TownManager::IsExist() &&
           TownManager::Inst()->IsMainAction() && !OpalSceneSYS::IsLoading();
  }
  template <class T>
  static bool Held(const std::string& address) {
    try {
      // A null asset and a thrown exception both count as not held, so a missing table fails one
      // expectation and the test goes on.
      return OpalRes::RMgr().GetAssetT<T>(address) != nullptr;
    } catch (const std::exception&) {
      return false;
    }
  }
  // A count, not a flag: zero after a load means every lock taken on the way was released.
  static int Locks() { return OpalScreenSystemCore::FW()->InputLockCount(); }
};

TEST_F(TownLoader, TheTutorialListIsBuiltBehindTheScreenAndTheTownsSetHoldsItsTables) {
  ASSERT_TRUE(road.Start());
  ASSERT_TRUE(road.StepUntil([] { return TutorialMgr::__IsExist(); }));
  // Wraps the tutorial's own step: it still builds the list.
  struct Seen {
    int calls = 0;
    bool screenUp = false;
    bool townIn = false;
  };
  // Shared with the hook by value, because the loader keeps the hook in static state that can
  // outlive this test's body.
  auto seen = std::make_shared<Seen>();
  platform::Runtime* runtime = &*road.runtime;
  CTownSceneLoader::__SetOnShownLoadingUI([seen, runtime] {
    ++seen->calls;
    runtime->GetWorld().ForEachRoot([&](platform::GameObject& root) {
      // Accumulated over the roots, so a later root without the screen cannot undo an earlier
      // find.
      seen->screenUp |= !root.GetComponentsInChildren<PomeloTimelineLoadingUICtrl>(false).empty();
    });
    const platform::SceneInfo* town = runtime->Scenes().FindByName("Town");
    seen->townIn = town != nullptr && town->isLoaded;
    if (TutorialMgr::__IsExist()) TutorialMgr::FW()->InitAvailableList();
  });
  ASSERT_EQ(road.ToTown("Mina"), "");
  ASSERT_TRUE(road.StepUntil([&] { return MenuReady(); }, 600));
  // Needed beside the two flags: a hook that never ran would leave townIn false and pass that
  // check by itself.
  EXPECT_EQ(seen->calls, 1);
  EXPECT_TRUE(seen->screenUp) << "the list is built once the entry's screen is shown";
  EXPECT_FALSE(seen->townIn) << "and before the town's scenes are in";
  EXPECT_TRUE(Held<platform::TextAsset>(CTownSceneLoader::kMatchAssistInfo));
  EXPECT_TRUE(Held<platform::TextAsset>(CTownSceneLoader::kTownMiniGameWitch));
  EXPECT_TRUE(Held<platform::TextAsset>("Assets/Contents/Remote/ScriptDatas/NpcInfoData"));
  EXPECT_EQ(Locks(), 0);
}

TEST_F(TownLoader, BackFromAnOpenWitchWorldTheScreenGoesOnToTheWitchWorldAndOnlyTheFinishRuns) {
  ASSERT_TRUE(road.Start());
  ASSERT_EQ(road.ToTown("Mina"), "");
  ASSERT_TRUE(road.StepUntil([&] { return MenuReady(); }, 600));

  PomeloGame::MyWitchInfo().m_recv = true;
  // The co_return makes the lambda a coroutine that ends without loading anything.
  CWitchSceneLoader::SetInitTables([]() -> platform::Routine { co_return; });
  CWitchSceneLoader::SetCheckOpen([] {});
  struct HandOver {
    int count = 0;
    bool shown = false;
  };
  auto handed = std::make_shared<HandOver>();
  CTownSceneLoader::__SetWitchHooks(CTownSceneLoader::WitchHooks{
      .fromWitchStage =
          [] {
            // Read before the clear on the next line; the other way round the answer would always
            // be false.
            const bool held = MatchGame::WitchData() != nullptr;
            MatchGame::SetWitchData(std::nullopt);
            return held;
          },
      .isOpen = [] { return true; },
      .comeFromMatch =
          [handed](platform::Ref<OpalLoadingUICtrl> screen) {
            ++handed->count;
            // Taken before the move below, which may leave the reference empty.
            handed->shown = screen && screen->GetGameObject().ActiveInHierarchy();
            CWitchSceneLoader::Load(std::move(screen));
          },
  });
  // Must be set before the load: the fromWitchStage hook answers true only while this data is
  // held.
  MatchGame::SetWitchData(PersistentWitchWorldData{});
  CTownSceneLoader::__Load();
  ASSERT_TRUE(road.StepUntil([&] { return road.Loaded("WitchWorld") && road.TownFinished(); }, 3000));
  road.runtime->Step(30);
  EXPECT_EQ(handed->count, 1);
  EXPECT_TRUE(handed->shown) << "the screen is handed over still shown";
  EXPECT_EQ(MatchGame::WitchData(), nullptr) << "the stage's witch-world data is cleared";
  EXPECT_TRUE(road.Find<TownLogic>()->Steps().empty()) << "no step of the sequence ran, only its finish";
  EXPECT_EQ(road.Find<PomeloTimelineLoadingUICtrl>(), nullptr) << "the witch world's loader hid the screen";
  EXPECT_EQ(Locks(), 0);
  EXPECT_EQ(TownManager::Inst()->MainActionLockCount(), 0);

  // Closed, the same way back opens the town as usual.
  CTownSceneLoader::__SetWitchHooks(CTownSceneLoader::WitchHooks{
      .fromWitchStage = [] { return true; }, .isOpen = [] { return false; }, .comeFromMatch = {}});
  CTownSceneLoader::__Load();
  ASSERT_TRUE(road.StepUntil([&] { return MenuReady() && road.TownFinished(); }, 3000));
  EXPECT_EQ(handed->count, 1);
  // The first pass ended with WitchWorld loaded, so this also shows that the second load removed
  // it.
  EXPECT_FALSE(road.Loaded("WitchWorld"));
  EXPECT_EQ(Locks(), 0);
}

}  // namespace
