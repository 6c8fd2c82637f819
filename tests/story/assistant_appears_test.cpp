// An assistant skin's reveal, through its loader: the scene comes in over
// the caller, shows the item's texts, binds the two spawned models to the
// reveal timeline's outputs and plays it; its end or its skip puts the
// timeline back at its first frame and asks the caller, once, to unload.
#include "story/cutscene/assistant_appears_scene_mgr.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "framework/app/scene/opal_scene_sys.h"
#include "framework/app/ui/opal_screen_system.h"
#include "framework/foundation/localization/localized_text.h"
#include "framework/foundation/localization/localization_types.h"
#include "platform/scene/scene_manager.h"
#include "platform/world/tilemap.h"
#include "story/tutorial/tutorial_mgr.h"
#include "tests/game/shell/shell_fixture.h"
#include "ui/common/common_ui_types.h"

namespace {

// The shipped content with Tirsa's reveal scene and its two models
// replaced by the test's own.
class RevealContent {
 public:
  // All edits go to a temporary copy, so the shipped content itself is never changed. The order
  // matters: the copy has to exist before its catalog can be read, and the catalog is changed only
  // in memory until the last statement writes it back.
  RevealContent() : m_folder("content") {
    std::filesystem::copy(ShippedContent(), m_folder.Path(), std::filesystem::copy_options::recursive);
    nlohmann::json catalog = nlohmann::json::parse(ReadText(m_folder.Path() / "catalog.json"));
    int files = 0;
    // Writes one tree to a numbered file of its own and points a catalog entry at it. The counter
    // is captured by reference, so the three calls below give reveal_test/1.json, 2.json and
    // 3.json and never overwrite each other.
    const auto add = [&](const std::string& address, const char* type, const nlohmann::json& tree) {
      const std::string file = "reveal_test/" + std::to_string(++files) + ".json";
      WriteText(m_folder.Path() / file, tree.dump());
      // In place of the shipped entry of the same address.
      auto& entries = catalog["entries"];
      // Takes out at most one entry. Erasing invalidates the iterator, so the loop has to break
      // right after it; an address with no entry yet falls through and is simply added.
      for (auto it = entries.begin(); it != entries.end(); ++it) {
        if ((*it)["address"] == address) {
          entries.erase(it);
          break;
        }
      }
      entries.push_back({{"address", address}, {"type", type}, {"file", file}, {"labels", {"remote"}}});
    };
    // A reference to a component names the object's path and the component's type. Fields that
    // point at a whole object, such as CameraObj or Root below, carry the path alone.
    const auto ref = [](const char* path, const char* component) {
      return nlohmann::json{{"ref", path}, {"component", component}};
    };
    // A timeline output with one clip from 0.5 s to 1.5 s. The clip starts after zero on purpose
    // for the checks: at the first frame no clip is running yet, so a timeline put back to 0
    // differs visibly from one in mid-play.
    const auto track = [](const char* name) {
      return nlohmann::json{{"name", name},
                            {"components", {{{"type", "CutSceneObjectTrack"},
                                             {"fields", {{"m_trackName", name}, {"m_clips", {{{"start", 0.5}, {"duration", 1.0}}}}}}}}}};
    };
    // Two roots: one lists the localized texts, the other holds the manager and everything its
    // fields refer to by path, so renaming an object here means changing its references too.
    // Camera and light start inactive, which lets the test see the manager switch them on. The
    // timeline lasts 2 s and has no clothes or face output for the first model, because the
    // apprentice prefab below has no such children.
    const nlohmann::json scene = {{"objects", nlohmann::json::array({
        {{"name", "_OpalAutoAgent"},
         {"components",
          {{{"type", "OpalAutoControl"},
            {"fields", {{"m_autos", {ref("Reveal/Name", "LocalizedText"), ref("Reveal/Desc", "LocalizedText")}}}}}}}},
        {{"name", "Reveal"},
         {"components",
          {{{"type", "RectTransform"}},
           {{"type", "Canvas"}},
           {{"type", "CanvasGroup"}},
           {{"type", "AssistantAppearsSceneMgr"},
            {"fields",
             {{"SkipBtn", ref("Reveal/Skip", "Button")},
              {"NameText", ref("Reveal/Name", "Text")},
              {"DescText", ref("Reveal/Desc", "Text")},
              {"CameraObj", {{"ref", "Reveal/Camera"}}},
              {"LightObj", {{"ref", "Reveal/Light"}}},
              {"m_canvasGroup", ref("Reveal", "CanvasGroup")},
              {"Director", ref("Reveal/Timeline", "PlayableDirector")},
              {"Root", {{"ref", "Reveal/Models"}}},
              {"FirstModel", {{"ref", "Reveal/Models/Placeholder1"}}},
              {"SecondModel", {{"ref", "Reveal/Models/Placeholder2"}}},
              {"m_playPD", ref("Reveal/Timeline", "PlayableDirector")}}}}}},
         {"children",
          {{{"name", "Skip"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Image"}}, {{"type", "Button"}}}}},
           {{"name", "Name"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Text"}}, {{"type", "LocalizedText"}}}}},
           {{"name", "Desc"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Text"}}, {{"type", "LocalizedText"}}}}},
           {{"name", "Camera"}, {"active", false}},
           {{"name", "Light"}, {"active", false}},
           {{"name", "Models"},
            {"children", {{{"name", "Placeholder1"}}, {{"name", "Placeholder2"}}}}},
           {{"name", "Timeline"},
            {"components", {{{"type", "PlayableDirector"}, {"fields", {{"m_duration", 2.0}}}}}},
            {"children",
             {track("Activation Track_FirstModel"), track("Activation Track_SecondModel"),
              track("Animation Track_SecondClothes"), track("Animation Track_SecondFace")}}}}}}})}};
    add("Assets/Contents/Remote/CutScene/Assistant/AppearsScene/TIRSA/Scenes/Appears_TIRSA", "Scene", scene);
    const nlohmann::json animated = {{"type", "Animator"}};
    // The root's name is what the test later reads back from the binding, so it differs from both
    // the prefab's address and the placeholder's name.
    add("Assets/Contents/Remote/Puzzle/Match/Assistant/Prefabs/Appears/TIRSA/WitchApprentice_TIRSA", "Prefab",
        {{"objects", {{{"name", "Apprentice"}}}}});
    // The 002 at the end of the address belongs to the skin number 2 that Reveal() asks for.
    // Clothes and face are children with an Animator each, matched to the two animation outputs;
    // the hair has an Animator too but no output of its own.
    add("Assets/Contents/Remote/Puzzle/Match/Assistant/Prefabs/Appears/TIRSA/Assistant_TIRSA_002", "Prefab",
        {{"objects",
          {{{"name", "Tirsa"},
            {"children",
             {{{"name", "Tirsa_Clothes"}, {"components", {animated}}},
              {{"name", "Tirsa_Face"}, {"components", {animated}}},
              {{"name", "Tirsa_Hair"}, {"components", {animated}}}}}}}}});
    WriteText(m_folder.Path() / "catalog.json", catalog.dump(2));
  }
  const std::filesystem::path& Path() const { return m_folder.Path(); }

 private:
  TempFolder m_folder;
};

// One edited content copy serves the whole suite. It is made before the first fixture is
// constructed, which the constructor depends on because it reads the copy's path, and deleted
// after the last fixture is gone.
class AssistantReveal : public ShellTest {
 protected:
  AssistantReveal() : ShellTest(s_content->Path()) {}
  static void SetUpTestSuite() { s_content = new RevealContent(); }
  static void TearDownTestSuite() {
    delete s_content;
    s_content = nullptr;
  }

  void SetUp() override {
    // The content files name their components by type string, so the types are registered before
    // the reveal scene is loaded.
    RegisterCommonUiTypes();
    RegisterLocalizationTypes();
    RegisterStoryTypes();
    // Created inactive so that all three components are in place before the object is switched on.
    platform::GameObject& o = world().CreateInactiveObject("Framework");
    world().AddComponent<OpalFramework>(o);
    world().AddComponent<OpalScreenSystem>(o);
    world().AddComponent<PomeloGame>(o);
    o.SetActive(true);
    m_runtime.Step(2);
  }

  // Loads Tirsa's reveal for her pajamas and waits until it plays.
  AssistantAppearsSceneMgr* Reveal() {
    // The two callbacks append to the same list, so it shows their order as well as their number.
    // Both only record: nothing here unloads the scene, and the manager can still be read after it
    // has asked for it.
    CAssistantAppearsSceneLoader::Load({1, 2, 1202}, [this] { calls.push_back("set up"); },
                                       [this] { calls.push_back("unload"); });
    // The wait needs both conditions, loading finished and the manager present, and gives up after
    // 300 frames. A reveal that never arrives therefore returns null, which the tests assert on,
    // and does not hang the run.
    for (int i = 0; i < 300 && (OpalSceneSYS::IsLoading() || !AssistantAppearsSceneMgr::IsExist()); ++i) m_runtime.Step(1);
    m_runtime.Step(3);
    return AssistantAppearsSceneMgr::IsExist() ? AssistantAppearsSceneMgr::Inst() : nullptr;
  }
  // Finds a timeline output by its track name. The result is null when no root track has the name
  // and also when the track is of another type.
  static CutSceneObjectTrack* Output(AssistantAppearsSceneMgr& mgr, const std::string& name) {
    for (platform::TimelineTrack* t : mgr.Director->RootTracks()) {
      if (t->m_trackName == name) return dynamic_cast<CutSceneObjectTrack*>(t);
    }
    return nullptr;
  }
  // A missing output and an unbound one both give an empty string, so comparing with an expected
  // name fails as a plain mismatch without following a null pointer.
  static std::string BoundName(AssistantAppearsSceneMgr& mgr, const std::string& output) {
    CutSceneObjectTrack* track = Output(mgr, output);
    platform::GameObject* bound = track != nullptr ? track->m_binding.Get() : nullptr;
    return bound != nullptr ? bound->Name() : "";
  }

  std::vector<std::string> calls;
  static inline RevealContent* s_content = nullptr;
};

TEST_F(AssistantReveal, TheRevealShowsTheItemBindsItsModelsAndPlays) {
  AssistantAppearsSceneMgr* mgr = Reveal();
  ASSERT_NE(mgr, nullptr);
  // Comparing the whole list also proves that the unload has not been asked for yet.
  EXPECT_EQ(calls, std::vector<std::string>{"set up"});
  EXPECT_EQ(mgr->m_appearsInfo.m_assistantItemUID, 1202u);
  EXPECT_TRUE(mgr->CameraObj->ActiveSelf());
  EXPECT_TRUE(mgr->LightObj->ActiveSelf());
  EXPECT_EQ(mgr->FirstModel.Get(), nullptr) << "the authored placeholders go";
  EXPECT_EQ(mgr->SecondModel.Get(), nullptr);
  // Both keys are built from the item number: 1202 gives ID_ITEM_1202 for the name and
  // ID_ITEM_DESC_1202 for the description.
  EXPECT_EQ(mgr->NameText->GetText(), "ID_ITEM_1202") << "no table holds the key: the key shows";
  EXPECT_EQ(mgr->DescText->GetText(), "ID_ITEM_DESC_1202");
  EXPECT_EQ(BoundName(*mgr, "Activation Track_FirstModel"), "Apprentice") << "the witch apprentice first";
  EXPECT_EQ(BoundName(*mgr, "Activation Track_SecondModel"), "Tirsa");
  EXPECT_EQ(BoundName(*mgr, "Animation Track_SecondClothes"), "Tirsa_Clothes");
  EXPECT_EQ(BoundName(*mgr, "Animation Track_SecondFace"), "Tirsa_Face");
  platform::GameObject* tirsa = Output(*mgr, "Activation Track_SecondModel")->m_binding.Get();
  EXPECT_EQ(tirsa->Parent(), mgr->Root.Get()) << "spawned under the models' root";
  EXPECT_TRUE(mgr->m_playPD->IsPlaying());

  // The timeline runs to its end: the owner is asked once to unload.
  for (int i = 0; i < 400 && calls.size() < 2; ++i) m_runtime.Step(1);
  // The wait ends at the second call or after 400 frames. The full comparison then checks the
  // order and that the second call is the unload, not another set-up.
  EXPECT_EQ(calls, (std::vector<std::string>{"set up", "unload"}));
  EXPECT_FALSE(mgr->CameraObj->ActiveSelf());
  EXPECT_FALSE(mgr->LightObj->ActiveSelf());
  EXPECT_FALSE(mgr->m_canvasGroup->Interactable());
  // The scene is still loaded here, so a manager that asked again on a later frame would be caught
  // by the count.
  m_runtime.Step(30);
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(AssistantReveal, TheSkipEndsTheRevealAtOnceAtItsFirstFrame) {
  AssistantAppearsSceneMgr* mgr = Reveal();
  ASSERT_NE(mgr, nullptr);
  m_runtime.Step(40);  // past the models' first clip start
  // Guards the check of the reset below: the time has to be past the clip start, or ending at 0.0
  // would prove little.
  ASSERT_GT(mgr->m_playPD->Time(), 0.5);
  // Runs the button's handlers directly, with no pointer event and no frame in between, which is
  // why the checks that follow need no Step.
  mgr->SkipBtn->OnClick().Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"set up", "unload"})) << "in the same call";
  EXPECT_FALSE(mgr->m_playPD->IsPlaying());
  EXPECT_DOUBLE_EQ(mgr->m_playPD->Time(), 0.0);
  EXPECT_FALSE(mgr->CameraObj->ActiveSelf());
  EXPECT_FALSE(mgr->LightObj->ActiveSelf());
  // A second press after the end, followed by 200 frames, must add no further request.
  mgr->SkipBtn->OnClick().Invoke();
  m_runtime.Step(200);
  EXPECT_EQ(calls.size(), 2u) << "asked once";
}

// Every skin of the shipped item table has its reveal in the shipped
// content: the assistant's scene, its witch apprentice and the skin's
// figure, each bound with its clothes and face, played to its end.
class ShippedReveal : public ShellTest {
 protected:
  void SetUp() override {
    platform::RegisterWorldTypes();  // the reveal's camera and figures
    RegisterCommonUiTypes();
    RegisterLocalizationTypes();
    RegisterStoryTypes();
    // The same framework object as in the other fixture, again completed while inactive and then
    // switched on.
    platform::GameObject& o = world().CreateInactiveObject("Framework");
    world().AddComponent<OpalFramework>(o);
    world().AddComponent<OpalScreenSystem>(o);
    world().AddComponent<PomeloGame>(o);
    o.SetActive(true);
    m_runtime.Step(2);
  }
};

TEST_F(ShippedReveal, EverySkinOfTheItemTableHasItsRevealWithBothFiguresBound) {
  struct Case {
    CAssistantAppearsInfo info;
    const char* scene;
    const char* apprentice;
    const char* skin;
  };
  // The first number picks the assistant and with it the scene and the apprentice; the second
  // picks the skin. So {1, 0, 202} and {1, 2, 2021} share Appears_TIRSA and WitchApprentice_TIRSA
  // but expect Assistant_TIRSA_000 and Assistant_TIRSA_002.
  const Case cases[] = {
      {{0, 0, 201}, "Appears_POMELO", "WitchApprentice_POMELO", "Assistant_POMELO_000"},
      {{1, 0, 202}, "Appears_TIRSA", "WitchApprentice_TIRSA", "Assistant_TIRSA_000"},
      {{2, 0, 203}, "Appears_BELVA", "WitchApprentice_BELVA", "Assistant_BELVA_000"},
      {{3, 0, 204}, "Appears_QUIBA", "WitchApprentice_QUIBA", "Assistant_QUIBA_000"},
      {{4, 0, 205}, "Appears_KESTI", "WitchApprentice_KESTI", "Assistant_KESTI_000"},
      {{0, 1, 2011}, "Appears_POMELO", "WitchApprentice_POMELO", "Assistant_POMELO_001"},
      {{1, 2, 2021}, "Appears_TIRSA", "WitchApprentice_TIRSA", "Assistant_TIRSA_002"},
  };
  // Returns the bound object itself, since its parent and active state are checked besides its
  // name. It is null for a missing output, a track of another type or an empty binding.
  const auto bound = [](AssistantAppearsSceneMgr& mgr, const std::string& output) -> platform::GameObject* {
    for (platform::TimelineTrack* t : mgr.Director->RootTracks()) {
      auto* track = dynamic_cast<CutSceneObjectTrack*>(t);
      if (track != nullptr && t->m_trackName == output) return track->m_binding.Get();
    }
    return nullptr;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skin);
    // Counted afresh for each skin. The callback refers to this local, so the case has to see its
    // manager gone before it ends.
    int unloads = 0;
    // No set-up callback is passed; this test only follows the unload request.
    CAssistantAppearsSceneLoader::Load(c.info, nullptr, [&unloads] { ++unloads; });
    // IsExist is tested first so that Inst is asked only when there is a manager. Waiting for 1.2
    // s on the timeline, not just for the manager, puts the checks in the middle of the reveal.
    const auto playing = [] {
      return AssistantAppearsSceneMgr::IsExist() && AssistantAppearsSceneMgr::Inst()->m_playPD->Time() > 1.2;
    };
    for (int i = 0; i < 300 && !playing(); ++i) m_runtime.Step(1);
    ASSERT_TRUE(playing());
    AssistantAppearsSceneMgr& mgr = *AssistantAppearsSceneMgr::Inst();
    // The manager itself is a singleton kept at the root; its timeline is
    // the scene's.
    const platform::SceneInfo* scene = m_runtime.Scenes().Find(mgr.Director->GetGameObject().Scene());
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->name, c.scene);
    const std::string apprentice = c.apprentice;
    const std::string skin = c.skin;
    // The part names follow from the prefab names: for WitchApprentice_TIRSA the outputs must hold
    // WitchApprentice_TIRSA_Clothes and WitchApprentice_TIRSA_Face.
    const struct {
      const char* output;
      std::string name;
    } outputs[] = {{"Activation Track_FirstModel", apprentice},
                   {"Animation Track_FirstClothes", apprentice + "_Clothes"},
                   {"Animation Track_FirstFace", apprentice + "_Face"},
                   {"Activation Track_SecondModel", skin},
                   {"Animation Track_SecondClothes", skin + "_Clothes"},
                   {"Animation Track_SecondFace", skin + "_Face"}};
    for (const auto& o : outputs) {
      platform::GameObject* object = bound(mgr, o.output);
      ASSERT_NE(object, nullptr) << o.output;
      EXPECT_EQ(object->Name(), o.name);
      // This needs the object and all its parents to be active, so a figure left under a hidden
      // root would fail too.
      EXPECT_TRUE(object->ActiveInHierarchy()) << o.output << " is shown once both have come in";
    }
    EXPECT_EQ(bound(mgr, "Activation Track_SecondModel")->Parent(), mgr.Root.Get());
    for (int i = 0; i < 400 && unloads == 0; ++i) m_runtime.Step(1);
    EXPECT_EQ(unloads, 1) << "the timeline's end asks the owner to unload";
    EXPECT_FALSE(bound(mgr, "Activation Track_SecondModel")->ActiveSelf()) << "back at the first frame";
    // The test plays the owner here: its callback only counted the request, so the scene is
    // unloaded by hand.
    OpalSceneSYS::UnloadSceneAsync(c.scene);
    for (int i = 0; i < 60 && AssistantAppearsSceneMgr::IsExist(); ++i) m_runtime.Step(1);
    // Fatal on purpose of the loop: the next skin waits for a manager to exist, and one left over
    // from this skin would be taken for it.
    ASSERT_FALSE(AssistantAppearsSceneMgr::IsExist());
  }
}

}  // namespace
