// The witch world's loader through the real scene system over the shipped
// content: the scenes it adds, its loading screen and atlas, when it asks
// the server for the witch world's data, the tables and the open check,
// and the input lock given back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/startup_component.h"
#include "framework/app/core/opal_registry.h"
#include "framework/app/resources/opal_res.h"
#include "framework/app/scene/opal_scene_sys.h"
#include "framework/app/ui/modal/modal_system.h"
#include "framework/app/ui/modal/msg_box.h"
#include "framework/app/ui/opal_screen_system.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/witch_loader/witch_scene_loader.h"
#include "net/offline_server/pomelo_protocol_with_dummy.h"
#include "ui/common/loading_screens.h"
#include "platform/content/assets.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/event_system.h"
#include "platform/ui/selectable.h"
#include "tests/support/pending_offline.h"
#include "tests/support/log_recorder.h"

namespace {

const std::string kScene = CWitchSceneLoader::kScene;
const std::string kCutScene = CWitchSceneLoader::kCutScene;

class WitchLoader : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Screen::Reset();
    platform::Input::Reset();
    platform::UiEvents::Reset();
    CWitchSceneLoader::__Reset();
    RegisterGameTypes();
    RegisterFrameworkStartupHooks();
    // Without the game's services: the offline entry answers as a server not built.
    test_support::UsePendingOffline();
    ASSERT_TRUE(runtime.Boot());
    for (int i = 0; i < 120 && (!Started() || OpalSceneSYS::IsLoading()); ++i) runtime.Step();
    ASSERT_TRUE(Started());
    if (OpalRes::GMgr().GetState() == IOpalResGroupManager::State::REGISTER) {
      OpalRes::GMgr().RegisterPrefabGroupT<OpalComponent>("TownNPC");
      OpalRes::GMgr().FinishRegistration();
    }
    activations = COpalSceneSYSCore::OnPrevActivateScene().Add(
        [this](const platform::SceneInfo& scene, bool single) { order.push_back((single ? "S " : "A ") + scene.address); });
    CWitchSceneLoader::SetInitTables([this]() -> platform::Routine {
      ++tableLoads;
      co_return;
    });
    CWitchSceneLoader::SetCheckOpen([this] { ++openChecks; });
  }
  void TearDown() override {
    COpalSceneSYSCore::OnPrevActivateScene().Remove(activations);
    CWitchSceneLoader::__Reset();
    CPomeloScreenSceneLoader::__Reset();
    platform::Screen::Reset();
    platform::Input::Reset();
    platform::UiEvents::Reset();
  }
  static bool Started() { return PomeloStartup::FW() != nullptr && PomeloStartup::FW()->HasGone(); }
  static int Locks() { return OpalScreenSystemCore::FW()->InputLockCount(); }
  bool StepUntilIdle(int maxFrames = 600) {
    for (int i = 0; i < maxFrames && OpalSceneSYS::IsLoading(); ++i) runtime.Step();
    return !OpalSceneSYS::IsLoading();
  }
  static bool AtlasHeld() {
    try {
      return OpalRes::RMgr().GetAssetT<platform::SpriteAtlas>(CWitchSceneLoader::kPointIconAtlas) != nullptr;
    } catch (const std::exception&) {
      return false;
    }
  }
  static MsgBox* OpenBox() {
    platform::GameObject* layer = ModalSystem::__IsExist() ? ModalSystem::FW()->MsgRoot() : nullptr;
    if (layer == nullptr) return nullptr;
    for (platform::GameObject* wrapper : layer->Children()) {
      platform::GameObject* inner = wrapper->Child(0);
      if (MsgBox* box = inner != nullptr ? inner->GetComponent<MsgBox>() : nullptr) return box;
    }
    return nullptr;
  }
  bool PressBox() {
    MsgBox* box = OpenBox();
    if (box == nullptr) return false;
    for (const MsgBox::ButtonInfo& group : box->ButtonGroups()) {
      if (!group.Root || !group.Root->ActiveSelf() || group.Buttons.empty()) continue;
      const platform::Ref<platform::GameObject> wrapper(box->Wrapper());
      group.Buttons[0]->OnClick().Invoke();
      for (int i = 0; i < 120 && wrapper; ++i) runtime.Step();
      return true;
    }
    return false;
  }
  int FetchesAsked() const {
    int n = 0;
    for (const auto& l : log.Lines()) {
      n += l.find("GetWitchWorldInfo() - not served") != std::string::npos ||
           l.find("GetWitchWorldInfo() - Reject") != std::string::npos;
    }
    return n;
  }

  LogRecorder log;
  platform::Runtime runtime{platform::RuntimeOptions{.contentDir = std::string(POMELO_SOURCE_DIR) + "/content"}};
  std::vector<std::string> order;
  std::uint32_t activations = 0;
  int tableLoads = 0;
  int openChecks = 0;
};

TEST_F(WitchLoader, AVisitFromTheTownAddsTheSceneAndAtlasAndOpensOnlyWithoutTheCutScene) {
  struct Case {
    bool cutScene;
    std::vector<std::string> want;
    int openChecks;
  };
  const Case cases[] = {
      {true, {"A " + kScene, "A " + kCutScene}, 0},  // the first visit of the day
      {false, {"A " + kScene}, 1},                   // a later one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cutScene);
    order.clear();
    openChecks = 0;
    const int before = Locks();
    CWitchSceneLoader::Load(c.cutScene, false);
    EXPECT_EQ(Locks(), before + 1);
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_EQ(order, c.want);
    EXPECT_EQ(Locks(), before);
    EXPECT_EQ(openChecks, c.openChecks);
    EXPECT_TRUE(AtlasHeld());
    OpalRes::GMgr().UnloadAdditive(CWitchSceneLoader::kResourceSet);
  }
  // Data not out of date: neither the server nor the tables are asked.
  EXPECT_EQ(FetchesAsked(), 0);
  EXPECT_EQ(tableLoads, 0);
}

TEST_F(WitchLoader, OutOfDateDataIsFetchedOnlyWhenNotReceivedAndTheTablesLoadEitherWay) {
  PomeloGame::MyWitchInfo().m_recv = true;
  CWitchSceneLoader::Load(false, true);
  ASSERT_TRUE(StepUntilIdle());
  EXPECT_EQ(FetchesAsked(), 0);
  EXPECT_EQ(tableLoads, 1);
  EXPECT_EQ(openChecks, 1);

  // Not received: the server is asked. Here it fails (the offline server
  // without its database, or a protocol that does not serve it), so the
  // system error box stays up with the job open and input locked; its
  // button asks again.
  CPomeloProtocolWithDummy::SetDummyDB(nullptr);
  PomeloGame::MyWitchInfo().m_recv = false;
  const int before = Locks();
  CWitchSceneLoader::Load(false, true);
  for (int i = 0; i < 300 && OpenBox() == nullptr; ++i) runtime.Step();
  ASSERT_NE(OpenBox(), nullptr);
  EXPECT_EQ(FetchesAsked(), 1);
  EXPECT_TRUE(OpalSceneSYS::IsLoading());
  EXPECT_EQ(Locks(), before + 1);
  EXPECT_EQ(tableLoads, 1);
  ASSERT_TRUE(PressBox());
  for (int i = 0; i < 300 && OpenBox() == nullptr; ++i) runtime.Step();
  EXPECT_EQ(FetchesAsked(), 2);
}

TEST_F(WitchLoader, ComingBackFromAStageLoadsBothScenesBehindTheHandedScreenWithoutTheAtlas) {
  PomeloGame::MyWitchInfo().m_recv = true;
  platform::Ref<OpalLoadingUICtrl> screen;
  platform::GameObject& object = runtime.GetWorld().CreateObject("HandedScreen");
  object.SetActive(false);
  screen = platform::Ref<OpalLoadingUICtrl>(&runtime.GetWorld().AddComponent<PomeloLoadingUICtrl>(object));
  screen->Show();
  runtime.Step(2);
  const int before = Locks();
  CWitchSceneLoader::Load(screen);
  EXPECT_EQ(Locks(), before + 1);
  ASSERT_TRUE(StepUntilIdle());
  EXPECT_EQ(order, (std::vector<std::string>{"A " + kScene, "A " + kCutScene}));
  EXPECT_FALSE(AtlasHeld());
  EXPECT_EQ(tableLoads, 1);   // always out of date
  EXPECT_EQ(openChecks, 1);   // and the main screen still opens itself
  EXPECT_EQ(Locks(), before);
  EXPECT_FALSE(screen);       // hidden and gone
}

}  // namespace
