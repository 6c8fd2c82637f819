// The town's story scenes: a character's speech and a town event, each
// opened over the town from its tables and closed by its cut scene's end,
// with the town's state, camera and balloons put back; and every way they
// can fail to show, which must leave the town as it was.
#include "story/cutscene/town_story_scene_mgr.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "framework/app/scene/opal_scene_sys.h"
#include "framework/app/ui/opal_screen_system.h"
#include "platform/scene/scene_manager.h"
#include "story/tutorial/tutorial_mgr.h"
#include "tests/game/shell/shell_fixture.h"
#include "ui/common/common_ui_types.h"

namespace {

// The shipped content plus the tables, texts and scenes of a few speeches
// and one town event.
class StoryContent {
 public:
  // The shipped content is copied to a temporary folder first, so the tables added below never
  // touch the original. Each add() writes its file at once but changes the catalogue only in
  // memory; the rewritten catalog.json at the end is what makes the new addresses findable.
  StoryContent() : m_folder("content") {
    std::filesystem::copy(ShippedContent(), m_folder.Path(), std::filesystem::copy_options::recursive);
    m_catalog = nlohmann::json::parse(ReadText(m_folder.Path() / "catalog.json"));
    const std::string tables = "Assets/Contents/Remote/ScriptDatas/";
    const std::string speech = "Assets/Contents/Remote/Town/CutScene/";
    add(tables + "NPCSpeechTBL_POMELO.asset", "Table", R"({"list": [{"Index": 0, "SceneName": "Speech_Pomelo_1"}]})");
    add(speech + "Localization/NPCSpeech/POMELO/English.asset", "Table",
        R"({"Language": "English", "list": [{"key": "ID_SPEECH_1", "localize": "Fresh bread today!"}]})");
    add(speech + "NPCSpeech/POMELO/Scenes/Speech_Pomelo_1", "Scene", R"({"objects": [{"name": "Speech"}]})");
    // A row without a scene, a speech without texts, a character without a table.
    add(tables + "NPCSpeechTBL_TIRSA.asset", "Table", R"({"list": [{"Index": 0, "SceneName": ""}]})");
    // BELVA gets a table and a scene but no localization table here, so its speech gets past the
    // row and fails on the texts.
    add(tables + "NPCSpeechTBL_BELVA.asset", "Table", R"({"list": [{"Index": 0, "SceneName": "Speech_Belva_1"}]})");
    add(speech + "NPCSpeech/BELVA/Scenes/Speech_Belva_1", "Scene", R"({"objects": [{"name": "Speech"}]})");
    // SORVELOBJ is complete. NOTEXT has a row, yet neither texts nor a scene is added for
    // NoText_1, so it fails later than a key with no row at all.
    add(tables + "TownEventSceneTBL.asset", "Table",
        R"({"TownEventScenesInfos": [{"Key": "SORVELOBJ", "CutScene": "SorvelObj_1"}, {"Key": "NOTEXT", "CutScene": "NoText_1"}]})");
    add(speech + "Localization/TownEventScene/SORVELOBJ/English.asset", "Table",
        R"({"Language": "English", "list": [{"key": "ID_EVENT_1", "localize": "The door is locked."}]})");
    add(speech + "TownEventScene/SORVELOBJ/Scenes/SorvelObj_1", "Scene", R"({"objects": [{"name": "Event"}]})");
    // This has to follow the last add(): an entry added afterwards would stay in memory and its
    // address would not resolve.
    WriteText(m_folder.Path() / "catalog.json", m_catalog.dump(2));
  }
  const std::filesystem::path& Path() const { return m_folder.Path(); }

 private:
  // Files are named by a running number, not by their address: the first call writes
  // story_test/0.json, the second story_test/1.json. The slashes in an address therefore need no
  // folders of their own.
  void add(const std::string& address, const char* type, const std::string& text) {
    const std::string file = "story_test/" + std::to_string(m_count++) + ".json";
    WriteText(m_folder.Path() / file, text);
    // The test's own tables, texts and scenes stand in for shipped ones at
    // the same address.
    auto& entries = m_catalog["entries"];
    // Old entries with this address go before the new one is appended, so a lookup cannot meet the
    // shipped entry first. erase() returns the iterator after the removed element, which is why
    // the loop header does not advance it.
    for (auto it = entries.begin(); it != entries.end();) {
      it = (*it)["address"] == address ? entries.erase(it) : it + 1;
    }
    entries.push_back({{"address", address}, {"type", type}, {"file", file}, {"labels", {"remote"}}});
  }
  TempFolder m_folder;
  nlohmann::json m_catalog;
  int m_count = 0;
};

// The town as the story scenes see it, every request recorded.
class TownRecord final : public ITownStoryServices {
 public:
  // The vector is borrowed, not owned. It belongs to the fixture, so this object must not be
  // called once the fixture is gone.
  explicit TownRecord(std::vector<std::string>* calls) : m_calls(calls) {}
  void CutSceneON() override { m_calls->push_back("cut scene on"); }
  void CutSceneOFF() override { m_calls->push_back("cut scene off"); }
  void CameraON() override { m_calls->push_back("camera on"); }
  void CameraOFF() override { m_calls->push_back("camera off"); }
  // Recorded under different words than CameraOFF, because a speech switches the main camera and a
  // town event uses the other pair; the tests tell the two routes apart by these strings.
  void SetMainCameraActive(bool active) override { m_calls->push_back(active ? "main camera on" : "main camera off"); }
  void HideBalloons() override { m_calls->push_back("balloons hidden"); }
  void ShowBalloons() override { m_calls->push_back("balloons shown"); }

 private:
  std::vector<std::string>* m_calls;
};

// The town's scene singleton the behaviour singletons ride on.
class TownHost final : public OpalSingleton<TownHost> {};

class TownStory : public ShellTest {
 protected:
  // The path is read while the fixture is being constructed. That works because GoogleTest runs
  // SetUpTestSuite before it constructs the suite's first fixture.
  TownStory() : ShellTest(s_content->Path()) {}
  static void SetUpTestSuite() { s_content = new StoryContent(); }
  static void TearDownTestSuite() {
    delete s_content;
    s_content = nullptr;
  }

  void SetUp() override {
    RegisterCommonUiTypes();
    RegisterStoryTypes();
    // Installed before the managers exist, so no request of theirs can go past the record.
    ITownStoryServices::Set(std::make_unique<TownRecord>(&town));
    // The object is created inactive and switched on only when its three components are attached,
    // so none of them starts without the others beside it.
    platform::GameObject& o = world().CreateInactiveObject("Framework");
    world().AddComponent<OpalFramework>(o);
    world().AddComponent<OpalScreenSystem>(o);
    world().AddComponent<PomeloGame>(o);
    o.SetActive(true);
    platform::GameObject& t = world().CreateInactiveObject("TownStory");
    world().AddComponent<TownHost>(t);
    speech = &world().AddComponent<TownNPCSpeechMgr>(t);
    events = &world().AddComponent<TownEventSceneMgr>(t);
    t.SetActive(true);
    m_runtime.Step(2);
    // The baseline is taken after the framework has run its first frames. Lock checks compare with
    // it instead of zero, so a lock held since start-up does not upset them.
    locksBefore = Locks();
  }
  void TearDown() override {
    // The services slot is global and outlives the test, while the record in it points into this
    // fixture's `town`. It is emptied here, before the fixture's members are destroyed.
    ITownStoryServices::Set(nullptr);
    CutSceneOwners::__Reset();
  }

  // Idle means that no scene is loading and the input locks are back at the baseline. The
  // 300-frame cap keeps a stuck load from hanging the run; nothing is returned, so the checks
  // after the call have to catch that case. The three extra frames let late callbacks and unloads
  // finish.
  void StepUntilIdle() {
    for (int i = 0; i < 300 && (OpalSceneSYS::IsLoading() || Locks() != locksBefore); ++i) m_runtime.Step(1);
    m_runtime.Step(3);
  }
  static bool SceneLoaded(const std::string& name) {
    const platform::SceneInfo* scene = platform::SceneManager::Current()->FindByName(name);
    return scene != nullptr && scene->isLoaded;
  }
  static int Locks() { return OpalScreenSystemCore::FW()->InputLockCount(); }
  // What the speech's cut-scene logic does when its timeline ends.
  static void EndCutScene(CutSceneLogicKind kind) {
    auto logic = CutSceneMgr::MakeLogic(static_cast<std::int32_t>(kind));
    logic->Close();
  }

  std::vector<std::string> town;
  TownNPCSpeechMgr* speech = nullptr;
  TownEventSceneMgr* events = nullptr;
  int locksBefore = 0;
  static inline StoryContent* s_content = nullptr;
};

TEST_F(TownStory, ASpeechPlaysOverTheTownRefusesASecondAndPutsTheTownBackAtItsEnd) {
  // A list instead of a flag, so that a callback that never came, came once or came twice can be
  // told apart.
  std::vector<bool> told;
  speech->Play(NPCKind::POMELO, [&told](bool played) { told.push_back(played); });
  EXPECT_GT(Locks(), locksBefore) << "the input is held while the tables load";
  StepUntilIdle();
  ASSERT_TRUE(SceneLoaded("Speech_Pomelo_1"));
  EXPECT_EQ(Locks(), locksBefore);
  EXPECT_EQ(town, (std::vector<std::string>{"cut scene on", "balloons hidden", "main camera off"}));
  EXPECT_EQ(CutSceneMgr::MakeLogic(1)->ToLocalize("ID_SPEECH_1"), "Fresh bread today!") << "the speech's texts";

  std::vector<bool> second;
  // TIRSA's row could not show a scene either, but no frame is stepped before the check. The false
  // must therefore come from the busy manager and not from a failed load.
  speech->Play(NPCKind::TIRSA, [&second](bool played) { second.push_back(played); });
  EXPECT_EQ(second, std::vector<bool>{false}) << "refused at once";
  EXPECT_TRUE(told.empty()) << "the first speech goes on";

  town.clear();
  EndCutScene(CutSceneLogicKind::NPCSpeech);
  StepUntilIdle();
  EXPECT_FALSE(SceneLoaded("Speech_Pomelo_1"));
  EXPECT_EQ(told, std::vector<bool>{true});
  // The cut scene state is given back last, after the camera and the balloons, so it spans the
  // whole time the town is altered.
  EXPECT_EQ(town, (std::vector<std::string>{"main camera on", "balloons shown", "cut scene off"}));
  EXPECT_FALSE(speech->CurrentData().has_value());
  EXPECT_EQ(speech->Datas(), nullptr);

  town.clear();
  EndCutScene(CutSceneLogicKind::NPCSpeech);
  m_runtime.Step(3);
  EXPECT_TRUE(town.empty()) << "a close without a speech does nothing";
}

TEST_F(TownStory, ASpeechThatCannotShowTellsFalseAndLeavesTheTownAsItWas) {
  struct Case {
    const char* what;
    NPCKind kind;
  };
  // The cases share one fixture without a restart, so each also proves that the failure before it
  // left the manager free.
  for (const Case& c : {Case{"a row without a scene", NPCKind::TIRSA}, Case{"no texts for the language", NPCKind::BELVA},
                        Case{"no speech table", NPCKind::KESTI}}) {
    SCOPED_TRACE(c.what);
    town.clear();
    std::vector<bool> told;
    speech->Play(c.kind, [&told](bool played) { told.push_back(played); });
    StepUntilIdle();
    EXPECT_EQ(told, std::vector<bool>{false});
    EXPECT_EQ(Locks(), locksBefore);
    EXPECT_EQ(town, (std::vector<std::string>{"cut scene on", "cut scene off"})) << "nothing is shown";
    // Belva's scene is in the content, so only the missing texts can have kept it from being open.
    EXPECT_FALSE(SceneLoaded("Speech_Belva_1"));
    EXPECT_FALSE(speech->CurrentData().has_value()) << "the next request may play";
  }
}

TEST_F(TownStory, ATownEventOpensByItsKeyRefusesASecondAndTellsItsCallerWhenItEnds) {
  std::vector<bool> told;
  events->LoadScene("SORVELOBJ", [&told](bool shown) { told.push_back(shown); });
  StepUntilIdle();
  ASSERT_TRUE(SceneLoaded("SorvelObj_1"));
  // Here it is the town camera that goes off, where a speech turns off the main camera.
  EXPECT_EQ(town, (std::vector<std::string>{"cut scene on", "balloons hidden", "camera off"}));
  EXPECT_EQ(CutSceneMgr::MakeLogic(5)->ToLocalize("ID_EVENT_1"), "The door is locked.");

  std::vector<bool> second;
  events->LoadScene("SORVELOBJ", [&second](bool shown) { second.push_back(shown); });
  EXPECT_EQ(second, std::vector<bool>{false}) << "one event scene at a time";

  town.clear();
  EndCutScene(CutSceneLogicKind::TownEventScene);
  StepUntilIdle();
  EXPECT_FALSE(SceneLoaded("SorvelObj_1"));
  EXPECT_EQ(told, std::vector<bool>{true});
  EXPECT_EQ(town, (std::vector<std::string>{"camera on", "balloons shown", "cut scene off"}));
  EXPECT_FALSE(events->IsRunning());
  EXPECT_EQ(events->Datas(), nullptr);
}

TEST_F(TownStory, ATownEventThatCannotShowTellsFalseAndUnlocksTheTown) {
  for (const char* key : {"NOPE", "NOTEXT"}) {
    SCOPED_TRACE(key);
    town.clear();
    std::vector<bool> told;
    events->LoadScene(key, [&told](bool shown) { told.push_back(shown); });
    // Even an unknown key takes the lock, because the table has to load before the key can be
    // looked up.
    EXPECT_GT(Locks(), locksBefore) << "locked for the table's load";
    StepUntilIdle();
    EXPECT_EQ(told, std::vector<bool>{false});
    EXPECT_EQ(Locks(), locksBefore);
    EXPECT_EQ(town, (std::vector<std::string>{"cut scene on", "cut scene off"}));
    EXPECT_FALSE(events->IsRunning()) << "the next key may load";
  }
}

}  // namespace
