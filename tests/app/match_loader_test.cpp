// The match loader through the real scene system over the shipped content:
// the job's scenes in order, the resource step after the empty scene, the
// timeline loading screen in front of it (drawn offscreen), the input lock
// given back, and the error box of a stage it cannot load.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/startup_component.h"
#include "framework/app/core/opal_app.h"
#include "framework/app/core/opal_registry.h"
#include "framework/app/resources/opal_res.h"
#include "framework/app/scene/opal_scene_sys.h"
#include "framework/app/spawn/opal_auto_async.h"
#include "framework/app/ui/modal/modal_system.h"
#include "framework/app/ui/modal/msg_box.h"
#include "framework/app/ui/opal_screen_system.h"
#include "game/shell/episode_manager.h"
#include "game/shell/match_assist_info.h"
#include "game/shell/match_loader/match_scene_loader.h"
#include "ui/common/loading_screens.h"
#include "game/shell/timeline_loading_ui.h"
#include "match/logic/match_game.h"
#include "platform/content/assets.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/render/sdl_backend.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/event_system.h"
#include "platform/ui/selectable.h"
#include "match_engine/flow/stage/logic_core.h"
#include "story/cutscene/cut_scene_mgr.h"
#include "tests/support/log_recorder.h"

namespace {

// Calls the match loader's static entries on a booted runtime and judges each load by what it
// leaves behind: the scenes activated, the input lock count, the assets held and the message box
// on screen. The fixture subscribes to the scene system's activation event, so `order` and the
// config probes fill themselves while a test only steps frames. A test calls an entry, steps until
// the loader is idle or a box opens, then reads the recorded state. The loader, match state,
// screen and input are process-wide, so they are reset before and after each test.
CMatchStageDataPtr StageOf(const char* scene, MatchModeType mode = MatchModeType::REGULAR,
                           MatchThemeType theme = MatchThemeType::NORMAL) {
  CPersistentMatchStageData row;
  row.m_sceneName = scene;
  row.m_mode = mode;
  row.m_theme = theme;
  return std::make_shared<CMatchStageData>(row);
}

class MatchLoader : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Screen::Reset();
    platform::Input::Reset();
    platform::UiEvents::Reset();
    MatchGame::__Reset();
    CMatchSceneLoader::__Reset();
    RegisterGameTypes();
    RegisterFrameworkStartupHooks();
    ASSERT_TRUE(runtime.Boot());
    // Boot leaves startup and the first scene to finish over later frames. Startup alone is not
    // enough to wait for: with a scene still loading, an entry would meet a running job.
    for (int i = 0; i < 120 && (!Started() || OpalSceneSYS::IsLoading()); ++i) runtime.Step();
    ASSERT_TRUE(Started());
    // The game root closes the registration of resource groups in its
    // configuration; the shipped boot scene does not carry it yet.
    if (OpalRes::GMgr().GetState() == IOpalResGroupManager::State::REGISTER) {
      // The group has to go in before FinishRegistration closes the registration. The guard skips
      // both calls when the boot has already left that state.
      OpalRes::GMgr().RegisterPrefabGroupT<OpalComponent>("TownNPC");
      OpalRes::GMgr().FinishRegistration();
    }
    // Subscribed after the boot, so the boot's own scenes never reach `order`. The lambda captures
    // the fixture, so the handle is kept for TearDown to remove it before the fixture dies.
    activations = COpalSceneSYSCore::OnPrevActivateScene().Add(
        [this](const platform::SceneInfo& scene, bool single) {
          // "S " marks a scene activated as the single one and "A " one added beside it, so a
          // stage with its interface reads as "S .../Stage_0001" and then "A .../UIScene".
          order.push_back((single ? "S " : "A ") + scene.address);
          if (scene.address == CMatchSceneLoader::kEmptyScene) {
            configAtEmpty = MatchGame::CFG() != nullptr;
          } else if (configAtStage < 0 && scene.address.find("/Scenes/Stage_") != std::string::npos) {
            // Only the first stage activation is recorded: once this is 0 or 1 the `< 0` test
            // above fails, and a later stage leaves both probes as they are.
            configAtStage = MatchGame::CFG() != nullptr ? 1 : 0;
            // A null sprite gives an empty name, so with neither background set the record would
            // be "|" instead of a null dereference.
            const auto name = [](const platform::Ref<platform::Sprite>& s) { return s.IsNull() ? std::string() : s->Name(); };
            backgroundAtStage = name(MatchGame::LeftBGImg) + "|" + name(MatchGame::RightBGImg);
          }
        });
  }
  void TearDown() override {
    COpalSceneSYSCore::OnPrevActivateScene().Remove(activations);
    MatchGame::__Reset();
    CMatchSceneLoader::__Reset();
    // Some tests install a go-back callback that captures their locals by reference. Those locals
    // are gone by now, so the callback must not outlive the test.
    CPomeloScreenSceneLoader::__Reset();
    platform::Screen::Reset();
    platform::Input::Reset();
    platform::UiEvents::Reset();
  }
  // The startup singleton may not exist yet in the first frames, hence the null test before
  // HasGone.
  static bool Started() { return PomeloStartup::FW() != nullptr && PomeloStartup::FW()->HasGone(); }
  static int Locks() { return OpalScreenSystemCore::FW()->InputLockCount(); }
  // Returns at once, without a step, when nothing is loading, so call it after an entry has
  // started its job. False means the job was still running after `maxFrames` frames.
  bool StepUntilIdle(int maxFrames = 600) {
    for (int i = 0; i < maxFrames && OpalSceneSYS::IsLoading(); ++i) runtime.Step();
    return !OpalSceneSYS::IsLoading();
  }
  // Inactive objects are searched too, so null means the loading screen is gone and not merely
  // hidden. For the same reason a result may still be inactive, and callers who need it visible
  // must check. With several, the last one found is returned.
  PomeloTimelineLoadingUICtrl* Screen() {
    PomeloTimelineLoadingUICtrl* found = nullptr;
    runtime.GetWorld().ForEachRoot([&](platform::GameObject& root) {
      for (auto* c : root.GetComponentsInChildren<PomeloTimelineLoadingUICtrl>(true)) found = c;
    });
    return found;
  }
  // Returns the first box found: each child of the modal layer is a wrapper, and the box sits on
  // the wrapper's first child. The system's existence is asked first, so a frame before it is
  // created simply reads as no box.
  static MsgBox* OpenBox() {
    platform::GameObject* layer = ModalSystem::__IsExist() ? ModalSystem::FW()->MsgRoot() : nullptr;
    if (layer == nullptr) return nullptr;
    for (platform::GameObject* wrapper : layer->Children()) {
      platform::GameObject* inner = wrapper->Child(0);
      if (MsgBox* box = inner != nullptr ? inner->GetComponent<MsgBox>() : nullptr) return box;
    }
    return nullptr;
  }
  // Presses the open box's button number `index` (0 retry, 1 go back).
  bool PressBox(std::size_t index) {
    MsgBox* box = OpenBox();
    if (box == nullptr) return false;
    // A box can hold several button groups, and only one that is active and long enough is
    // pressed. With `index` 1, a group of one button is passed over.
    for (const MsgBox::ButtonInfo& group : box->ButtonGroups()) {
      if (!group.Root || !group.Root->ActiveSelf() || group.Buttons.size() <= index) continue;
      // The reference is taken before the click because the box may be destroyed by it. It turns
      // false once the wrapper is gone, which ends the wait early. True is returned for the press
      // itself, even if the wrapper outlasts the 120 frames.
      const platform::Ref<platform::GameObject> wrapper(box->Wrapper());
      group.Buttons[index]->OnClick().Invoke();
      for (int i = 0; i < 120 && wrapper; ++i) runtime.Step();
      return true;
    }
    return false;
  }
  // The resource manager holds the loaded asset.
  template <class T>
  static bool Held(const std::string& address) {
    // An exception and a null result both count as not held, which lets a test assert that an
    // asset was released.
    try {
      return OpalRes::RMgr().GetAssetT<T>(address) != nullptr;
    } catch (const std::exception&) {
      return false;
    }
  }

  // Declared before the runtime, so it is constructed first and destroyed last, and it also
  // records what the runtime logs while booting and shutting down.
  LogRecorder log;
  platform::Runtime runtime{platform::RuntimeOptions{.contentDir = std::string(POMELO_SOURCE_DIR) + "/content"}};
  std::vector<std::string> order;
  // Starts as true, the failing value: a load that never activates the empty scene cannot pass the
  // EXPECT_FALSE on it.
  bool configAtEmpty = true;
  // -1 means no stage was activated yet, 0 that the configuration was missing at that moment, 1
  // that it was there.
  int configAtStage = -1;
  // The stage controller takes the background names when it starts.
  std::string backgroundAtStage;
  std::uint32_t activations = 0;
};

const std::string kStage = "Assets/Contents/Remote/Puzzle/Match/Scenes/Stage_0001";
const std::string kUI = "Assets/Contents/Remote/Puzzle/Match/Normal/Scenes/";

TEST_F(MatchLoader, AFirstLoadClearsWithTheEmptySceneThenLoadsTheStageWithItsAssets) {
  // Lock counts are compared with the count before the entry, not with zero, so locks held by
  // others do not matter.
  const int before = Locks();
  CMatchSceneLoader::__LoadForDefault(StageOf("Stage_0001"), MatchAssistant::POMELO, true);
  // No frame has been stepped yet: the entry takes the lock, clears IsClear and writes the
  // character before it returns.
  EXPECT_EQ(Locks(), before + 1);
  EXPECT_FALSE(MatchGame::IsClear);
  EXPECT_EQ(MatchGame::m_npcKind, 1);
  ASSERT_TRUE(StepUntilIdle());
  // The whole list is compared, so an additional, missing or swapped activation fails. The opening
  // cut scene comes last, over the stage and its interface.
  EXPECT_EQ(order, (std::vector<std::string>{"S " + std::string(CMatchSceneLoader::kEmptyScene), "S " + kStage,
                                             "A " + kUI + "UIScene",
                                             "A Assets/Contents/Remote/Puzzle/CutScene/Witch/Scenes/Witch_Opening_POMELO"}));
  // The configuration loads after the empty scene and before the stage.
  EXPECT_FALSE(configAtEmpty);
  EXPECT_EQ(configAtStage, 1);
  EXPECT_EQ(backgroundAtStage, "T_BG_L|T_BG_R");
  EXPECT_EQ(Locks(), before);
  EXPECT_EQ(Screen(), nullptr);
  EXPECT_TRUE(Held<platform::TextAsset>(CMatchSceneLoader::kRegularConfig));
  EXPECT_TRUE(Held<platform::TextAsset>(CMatchSceneLoader::kAssistInfo));
  // The assistant table the stage's assistant reads: the shipped rows, one
  // for every item the assistant slot can hold (the inventory's five, a new
  // account's five and none); by character the inventory's come first.
  ASSERT_NE(CMatchAssistTable::Current(), nullptr);
  EXPECT_EQ(CMatchAssistTable::Current()->list.size(), 11u);
  ASSERT_NE(CMatchAssistTable::Current()->GetInfo(MatchAssistant::TIRSA), nullptr);
  EXPECT_EQ(CMatchAssistTable::Current()->GetInfo(MatchAssistant::TIRSA)->ItemUID, 7002u);
  for (const auto& [item, assistant] : {std::pair{201u, MatchAssistant::POMELO}, std::pair{205u, MatchAssistant::KESTI},
                                        std::pair{0u, MatchAssistant::POMELO}}) {
    // The unsigned item number selects the lookup by item, the enum above the lookup by character.
    // Items 201 and 0 both lead to POMELO, so a character can have several rows.
    const PersistentMatchAssist* row = CMatchAssistTable::Current()->GetInfo(item);
    ASSERT_NE(row, nullptr) << item;
    EXPECT_EQ(row->Assistant, assistant) << item;
  }
  EXPECT_TRUE(Held<platform::SpriteAtlas>(CMatchSceneLoader::kDefaultBackground));
  // The stage itself is the play modes'; of the load nothing failed.
  for (const auto& l : log.Lines()) {
    // A line fails the test only when it has one of the two tags and also "Reject"; other log
    // lines of the running stage are ignored.
    const bool loads = l.find("[Pomelo]") != std::string::npos || l.find("COpalResGroupManager") != std::string::npos;
    if (loads && l.find("Reject") != std::string::npos) ADD_FAILURE() << l;
  }
}

// A tutorial step's cut scene over a running stage: its back key asks
// whether to give the stage up (not whether to quit the game), and staying
// closes only the box.
TEST_F(MatchLoader, TheTutorialsBackKeyInAStageAsksToGiveTheStageUp) {
  CMatchSceneLoader::__LoadForDefault(StageOf("Stage_0001"), MatchAssistant::POMELO, true);
  ASSERT_TRUE(StepUntilIdle());
  ASSERT_TRUE(MatchLogicCore::IsExist());
  // Created inactive so that `m_selectionLogic` is set before activation starts the component.
  platform::GameObject& o = runtime.GetWorld().CreateInactiveObject("TutorialCutScene");
  runtime.GetWorld().AddComponent<CutSceneMgr>(o).m_selectionLogic = 3;
  o.SetActive(true);
  runtime.Step(2);
  ASSERT_TRUE(CutSceneMgr::IsExist());
  CutSceneMgr::Inst()->OnEscape();
  for (int i = 0; i < 30 && OpenBox() == nullptr; ++i) runtime.Step();
  MsgBox* box = OpenBox();
  ASSERT_NE(box, nullptr);
  std::vector<std::string> texts;
  for (const platform::Text* t : box->GetGameObject().GetComponentsInChildren<platform::Text>(true)) texts.push_back(t->GetText());
  // The game's text tables are not merged in this fixture, so the message
  // shows its key: the quit-stage one, not the quit-game one.
  EXPECT_NE(std::find(texts.begin(), texts.end(), "ID_MESSAGE_QUIT_MATCH"), texts.end()) << ::testing::PrintToString(texts);
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "ID_MESSAGE_QUIT_APP"), texts.end());
  // Held before the click, as in PressBox, so the box's closing can be watched without touching
  // `box` again.
  const platform::Ref<platform::GameObject> wrapper(box->Wrapper());
  box->ButtonGroups()[1].Buttons[1]->OnClick().Invoke();  // stay
  for (int i = 0; i < 120 && wrapper; ++i) runtime.Step();
  EXPECT_FALSE(wrapper);
  EXPECT_TRUE(MatchLogicCore::IsExist()) << "the stage goes on";
}

TEST_F(MatchLoader, TheViewTypeAndTheEntryChooseTheInterfaceSceneAndTheOpening) {
  struct Case {
    const char* name;
    MatchViewType recorded;
    std::function<void()> entry;
    std::vector<std::string> want;
  };
  // The cases share one runtime and their order matters: the restart names no stage and repeats
  // the one loaded before it. Next and restart go without the empty scene. Both weekly cases
  // record the same view type, yet restart expects the plain UIScene, so the entry counts as well
  // as the view type.
  const std::vector<Case> cases{
      {"no assistant", MatchViewType::BASIC,
       [] { CMatchSceneLoader::__LoadForDefault(StageOf("Stage_0001"), CMatchSceneLoader::kNoAssistant, true); },
       {"S " + std::string(CMatchSceneLoader::kEmptyScene), "S " + kStage, "A " + kUI + "UIScene"}},
      {"weekly next", MatchViewType::WEEKLY_CHALLENGE,
       [] { CMatchSceneLoader::__LoadNextForDefault(StageOf("Stage_0001"), MatchAssistant::TIRSA, false); },
       {"S " + kStage, "A " + kUI + "WeeklyChallenge_UIScene"}},
      {"weekly restart", MatchViewType::WEEKLY_CHALLENGE, [] { CMatchSceneLoader::__RestartForDefault(); },
       {"S " + kStage, "A " + kUI + "UIScene"}},
      {"favour", MatchViewType::FAVOR_MISSION,
       [] { CMatchSceneLoader::__LoadForFavor(StageOf("Stage_0001", MatchModeType::TIME_SCORE), NPCKind::TIRSA); },
       {"S " + std::string(CMatchSceneLoader::kEmptyScene), "S " + kStage, "A " + kUI + "FM_UIScene"}},
  };
  for (const Case& c : cases) {
    // The callback keeps appending for the life of the fixture, so each case starts from an empty
    // list.
    order.clear();
    // Has to be set before the entry runs, since the interface scene is chosen during the load.
    MatchGame::SetViewType(c.recorded);
    const int before = Locks();
    c.entry();
    ASSERT_TRUE(StepUntilIdle()) << c.name;
    EXPECT_EQ(order, c.want) << c.name;
    EXPECT_EQ(Locks(), before) << c.name;
  }
  // Left by the last case, the favour entry; the checks below also rely on that case running last.
  EXPECT_EQ(MatchGame::m_npcKind, static_cast<int>(NPCKind::TIRSA));
  // A favour stage never loads the assistants' data; the set it replaced is released.
  EXPECT_FALSE(Held<platform::TextAsset>(CMatchSceneLoader::kAssistInfo));
  EXPECT_EQ(CMatchAssistTable::Current(), nullptr);
}

TEST_F(MatchLoader, AnEntryWhileAJobRunsShowsNothingAndLeavesTheLockAlone) {
  CMatchSceneLoader::__LoadForDefault(StageOf("Stage_0001"), MatchAssistant::POMELO, false);
  runtime.Step(2);
  const int during = Locks();
  // Counts every loading screen in the world, hidden ones included, where Screen() would return
  // one and miss a duplicate.
  const auto screens = [this] {
    int n = 0;
    runtime.GetWorld().ForEachRoot([&](platform::GameObject& root) {
      n += static_cast<int>(root.GetComponentsInChildren<PomeloTimelineLoadingUICtrl>(true).size());
    });
    return n;
  };
  const int shown = screens();
  CMatchSceneLoader::__LoadForDefault(StageOf("Stage_0001"), MatchAssistant::BELVA, false);
  EXPECT_EQ(Locks(), during);
  // The first entry wrote 1 for POMELO, so 3 can only come from the refused BELVA entry.
  EXPECT_EQ(MatchGame::m_npcKind, 3);  // what the entry writes before it starts stays written
  // Gives a second screen a few frames to appear before the count is compared.
  runtime.Step(3);
  EXPECT_EQ(screens(), shown);
  ASSERT_TRUE(StepUntilIdle());
  // Exactly one lock is given back, the first job's. Had the refused entry taken or released one,
  // the difference would not be 1.
  EXPECT_EQ(Locks(), during - 1);
}

TEST_F(MatchLoader, AStageWithoutConfigurationAsksToRetryOrGoBackAndNeverHoldsTheLock) {
  const int before = Locks();
  int wentBack = 0;
  CPomeloScreenSceneLoader::SetGoBack([&] { ++wentBack; });
  // The cast makes a mode outside those the loader has a configuration for, which fails the load
  // on purpose; the log line checked below names it.
  CMatchSceneLoader::__LoadForDefault(StageOf("Stage_0001", static_cast<MatchModeType>(7)), MatchAssistant::POMELO,
                                      false);
  for (int i = 0; i < 300 && OpenBox() == nullptr; ++i) runtime.Step();
  ASSERT_NE(OpenBox(), nullptr);
  EXPECT_TRUE(log.Contains("not implemented: stage mode 7"));
  ASSERT_TRUE(PressBox(0));  // retry: the same step fails the same way
  // PressBox has waited for the old box to close, so a box found here is the one opened by the
  // second failure.
  for (int i = 0; i < 60 && OpenBox() == nullptr; ++i) runtime.Step();
  ASSERT_NE(OpenBox(), nullptr);
  ASSERT_TRUE(PressBox(1));  // go back
  // Going back ends the job: the loader turns idle, the lock count returns to its start and the
  // callback has run once, not once per failure.
  ASSERT_TRUE(StepUntilIdle());
  EXPECT_EQ(Locks(), before);
  EXPECT_EQ(wentBack, 1);
  EXPECT_EQ(Screen(), nullptr);
}

TEST_F(MatchLoader, AGivenUpStageLoadGoesBackByTheMatchLoadersWayAndTheStageLeavesByIt) {
  int generic = 0;
  int toTown = 0;
  CPomeloScreenSceneLoader::SetGoBack([&] { ++generic; });
  // Both ways back are installed at once to show which one wins: the match loader's own is called
  // and the generic one stays at 0.
  CMatchSceneLoader::__SetWayBack([&] { ++toTown; });
  CMatchSceneLoader::__LoadForDefault(StageOf("Stage_0001", static_cast<MatchModeType>(7)), MatchAssistant::POMELO,
                                      false);
  for (int i = 0; i < 300 && OpenBox() == nullptr; ++i) runtime.Step();
  ASSERT_TRUE(PressBox(1));  // go back
  ASSERT_TRUE(StepUntilIdle());
  EXPECT_EQ(toTown, 1);
  EXPECT_EQ(generic, 0);
  // Leaving a stage uses the same callback as giving up its load, so the count goes from 1 to 2
  // with no job running.
  CMatchSceneLoader::__BackToTown();
  EXPECT_EQ(toTown, 2);

  // Drops the installed way back, so the next call has nothing to run and only logs.
  CMatchSceneLoader::__Reset();
  CMatchSceneLoader::__BackToTown();
  EXPECT_TRUE(log.Contains("__BackToTown(): no way back to the town is installed"));
  CPomeloScreenSceneLoader::__Reset();
}

TEST_F(MatchLoader, TheLoadingScreenShowsOneTipAndIsDrawn) {
  std::string error;
  auto backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, 360, 640, false}, &error);
  ASSERT_NE(backend, nullptr) << error;
  CMatchSceneLoader::__LoadForDefault(StageOf("Stage_0001"), MatchAssistant::POMELO, false);
  PomeloTimelineLoadingUICtrl* screen = nullptr;
  // Screen() also finds an inactive screen, so the loop goes on until the one found is active, for
  // at most 120 frames.
  for (int i = 0; i < 120 && (screen == nullptr || !screen->GetGameObject().ActiveSelf()); ++i) {
    runtime.Step();
    screen = Screen();
  }
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->IsReady());
  int tips = 0;
  for (const auto& tip : screen->TipPanel) tips += tip->ActiveSelf() ? 1 : 0;
  EXPECT_EQ(tips, 1);
  backend->DrawScene();
  std::vector<std::uint8_t> pixels;
  int width = 0, height = 0;
  ASSERT_TRUE(backend->ReadPixels(&pixels, &width, &height));
  const std::string shot = ::testing::TempDir() + "timeline_loading.png";
  ASSERT_TRUE(backend->SavePng(shot, &error)) << error;
  // The backdrop covers the screen in its violet.
  const std::uint8_t* corner = &pixels[(static_cast<std::size_t>(4) * width + 4) * 4];
  // Red may lie from 65 to 89 and blue from 116 to 140, which leaves room for small drawing
  // differences.
  EXPECT_NEAR(corner[0], 77, 12) << shot;
  EXPECT_NEAR(corner[2], 128, 12) << shot;
  // The tip panel's darker band stands in the middle, below the centre.
  const std::uint8_t* band = &pixels[(static_cast<std::size_t>(height / 2 + height / 16) * width + width / 2) * 4];
  EXPECT_LT(band[0], corner[0]) << shot;
  // Lets the job finish, so the teardown does not reset the loader in the middle of a load.
  ASSERT_TRUE(StepUntilIdle());
}

TEST_F(MatchLoader, TheCutSceneLoadingScreenFadesInItsColourAndIsDrawn) {
  std::string error;
  auto backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, 360, 640, false}, &error);
  ASSERT_NE(backend, nullptr) << error;
  platform::Ref<OpalLoadingUICtrl> screen;
  IOpalAsyncPtr spawn = OpalAutoAsync::SpawnAsyncT<OpalLoadingUICtrl>(
      CEpisodeSceneLoader::kLoadingUI, VoidDelegate<OpalLoadingUICtrl*>([&screen](OpalLoadingUICtrl* spawned) {
        // The callback can be given null; `screen` then stays empty and the assertion after the
        // loop reports it.
        if (spawned == nullptr) return;
        screen = platform::Ref<OpalLoadingUICtrl>(spawned);
        spawned->AttachTo(OpalScreenSystemCore::FW()->RootCanvas()->GetGameObject());
      }));
  for (int i = 0; i < 30 && !spawn->IsDone(); ++i) runtime.Step();
  ASSERT_TRUE(screen) << "the cut-scene loading screen did not spawn";
  // The spawn asks only for the base type, so the cast proves that the prefab carries the
  // cut-scene screen.
  ASSERT_NE(dynamic_cast<PomeloCutSceneLoadingUICtrl*>(screen.Get()), nullptr);
  screen->Show();
  runtime.Step(70);  // past its one-second fade
  backend->DrawScene();
  std::vector<std::uint8_t> pixels;
  int width = 0, height = 0;
  ASSERT_TRUE(backend->ReadPixels(&pixels, &width, &height));
  const std::string shot = ::testing::TempDir() + "cutscene_loading.png";
  ASSERT_TRUE(backend->SavePng(shot, &error)) << error;
  // The fade covers the whole screen in black.
  for (const auto& [x, y] : {std::pair{4, 4}, std::pair{width / 2, height / 2}, std::pair{width - 5, height - 5}}) {
    // At 360 by 640 the points are (4, 4), (180, 320) and (355, 635), so a fade that misses a
    // corner or the middle is caught.
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    EXPECT_NEAR(p[0], 0, 6) << shot << " at " << x << "," << y;
    EXPECT_NEAR(p[1], 0, 6) << shot;
    EXPECT_NEAR(p[2], 0, 6) << shot;
  }
  screen->Vanish();
}

}  // namespace
