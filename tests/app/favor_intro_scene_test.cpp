// The favour missions' cut scenes on the shipped content: a new account's
// due mission plays its introduction when the player enters the Market,
// drawn offscreen and tapped through with the mouse line by line, and the
// town goes on to the mission after it; a cleared mission's reward scene
// plays and closes; and every scene and text table the favour table names
// is shipped and readable.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/app/ui/opal_screen_system.h"
#include "framework/foundation/localization/localization_data.h"
#include "match/screens/ready/favor_ready_popup.h"
#include "platform/content/catalog.h"
#include "platform/text/enum_traits.h"
#include "story/cutscene/cut_scene_mgr.h"
#include "story/cutscene/cut_scene_text.h"
#include "tests/app/drawn_town_fixture.h"
#include "tests/support/drawn_kit.h"
#include "town/npc/favor_mission_mgr.h"

namespace {

// The shipped content is read straight from the source tree. Only the content test loads a
// catalogue from it; the drawn tests ask the running game for its own.
const std::filesystem::path kContent = std::filesystem::path(POMELO_SOURCE_DIR) / "content";
// Both prefixes are catalogue addresses, not paths on disk. An address has to go through the
// catalogue's Find and PathOf before a file can be opened.
constexpr const char* kScenes = "Assets/Contents/Remote/Town/CutScene/FavorMission/";
constexpr const char* kTexts = "Assets/Contents/Remote/Town/CutScene/Localization/FavorMission/";

// Parsing runs with exceptions off, so a missing or malformed file comes back as a discarded value
// instead of throwing. Callers have to check the result, for example with is_object(), before they
// index it.
nlohmann::json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in, nullptr, false);
}

// A character's shipped lines in one language, read as the favour hub reads
// them; none when the table is missing or does not read.
std::optional<std::map<std::string, std::string>> ShippedLines(const platform::ContentCatalog& catalog, NPCKind kind,
                                                               const std::string& language, std::string* error) {
  // Text tables are addressed with an ".asset" ending, while the scenes further down are looked up
  // without any ending.
  const std::string address = kTexts + platform::EnumToString(kind) + "/" + language + ".asset";
  const platform::CatalogEntry* entry = catalog.Find(address);
  if (entry == nullptr) {
    *error = address + " is not in the catalogue";
    return std::nullopt;
  }
  std::ifstream in(catalog.PathOf(*entry));
  std::stringstream text;
  text << in.rdbuf();
  platform::TextAsset asset;
  asset.SetText(text.str());
  const std::optional<LocalizationDataCore> table = LocalizationDataCore::FromText(asset, error);
  if (!table) return std::nullopt;
  std::map<std::string, std::string> lines;
  for (const auto& [key, value] : table->ToDictionary()) lines.emplace(key, value);
  return lines;
}

// Each pass searches again from the start of the line, so every tag is replaced: "<username>, hi
// <username>" becomes "Mina, hi Mina". The nickname must not contain the tag itself, or the loop
// would never end.
std::string WithNickname(std::string line, const std::string& nickname) {
  const std::string tag = "<username>";
  for (std::size_t at = line.find(tag); at != std::string::npos; at = line.find(tag)) line.replace(at, tag.size(), nickname);
  return line;
}

// The drawn tests use these helpers in a fixed order: wait until the scene is held, take
// SpeechKeys while its manager is still up, then let ClickThrough play it to its close. What was
// shown is compared with the keys afterwards, index by index.
class FavorIntroScene : public drawn_town::DrawnTown {
 protected:
  // The scene's lines, in the order its speech track shows them.
  static std::vector<std::string> SpeechKeys() {
    std::vector<std::string> keys;
    // Without a manager or a director the list stays empty. Both tests refuse an empty list, so a
    // scene that is not up cannot pass as one without lines.
    CutSceneMgr* mgr = CutSceneMgr::IsExist() ? CutSceneMgr::Inst() : nullptr;
    if (mgr == nullptr || mgr->Director() == nullptr) return keys;
    for (CutSceneTextTrack* track : mgr->Director()->GetGameObject().GetComponentsInChildren<CutSceneTextTrack>(true)) {
      // Clips are taken track by track in their stored order and are not sorted by time, so the
      // comparison with the screen relies on that order being the playing order.
      for (const CutSceneTextClip& clip : track->m_clips) keys.push_back(clip.SpeechText);
    }
    return keys;
  }
  bool Held(const std::string& scene) { return road.StepHeld(scene.c_str()); }

  // Reads every held line off the screen and clicks the speech box with the
  // mouse, until the hub has closed the scene. `shown` gets the lines the
  // speech box showed, `names` the name plate's text at each.
  bool ClickThrough(const std::string& scene, std::vector<std::string>* shown, std::vector<std::string>* names,
                    const std::string& shot) {
    // The bound keeps a scene that never ends from looping forever. The close is noticed on the
    // pass after the last line, so a three-line scene takes four passes and a scene may hold at
    // most 19 lines.
    for (int line = 0; line < 20; ++line) {
      // After a click either the next line is held or the hub has stopped playing. Waiting for
      // both outcomes lets the last click end the loop without a timeout.
      if (!road.StepUntil([&] { return Held(scene) || !FavorMissionMgr::Ext()->IsPlaying(); })) return false;
      // The wait succeeded and no line is held, so the hub has finished: this is the only
      // successful way out.
      if (!Held(scene)) return true;
      CutSceneText_UICtrl* speech = road.Find<CutSceneText_UICtrl>();
      if (speech == nullptr || speech->NpcSpeech.Get() == nullptr) return false;
      shown->push_back(speech->NpcSpeech->GetText());
      std::string name;
      // The name plate is not under the speech box, so the search starts from the box's parent. If
      // no text object called "Name" is found the name stays empty, which the introduction test
      // rejects as a speaker.
      for (platform::Text* text : speech->GetGameObject().Parent()->GetComponentsInChildren<platform::Text>(false)) {
        if (text->GetGameObject().Name() == "Name") name = text->GetText();
      }
      // Pushed once for each line shown, so the same index in both lists means the same line.
      names->push_back(name);
      if (line == 0) {
        Draw(shot);
        // The character stands over the dimmed town, the speech box below it.
        for (platform::Image* image : CutSceneMgr::Inst()->m_nextBtn->GetGameObject().Parent()->GetComponentsInChildren<platform::Image>(false)) {
          const std::string& part = image->GetGameObject().Name();
          if (part != "Body" && part != "SpeechBox") continue;
          // The picture is compared with the image's own colour, leaving alpha out. The tolerance
          // of 0.02 is about 5 steps out of 255, enough for rounding but not for a part hidden
          // behind another colour.
          const glm::vec4 want = image->Color();
          const glm::vec3 seen = ColourAt(*image);
          EXPECT_NEAR(seen.r, want.r, 0.02f) << part;
          EXPECT_NEAR(seen.g, want.g, 0.02f) << part;
          EXPECT_NEAR(seen.b, want.b, 0.02f) << part;
        }
      }
      // The click is sent as mouse input at the button's centre rather than by invoking its
      // handler, so the test also covers the way from the pointer to the button.
      drawn_kit::PushLeftClick(drawn_kit::Centre(*CutSceneMgr::Inst()->m_nextBtn, drawn_town::kHeight));
      // The click needs frames to take effect. Asking at once could find the same line still held
      // and record it twice.
      road.runtime->Step(3);
    }
    return false;
  }
};

}  // namespace

TEST_F(FavorIntroScene, EnteringTheMarketPlaysTheDueIntroductionLineByLineAndTheMissionGoesOn) {
  const CUserFavorMissionInfo& info = PomeloGame::MyFavorMissionInfo();
  ASSERT_TRUE(info.m_mission.has_value()) << "a new account has a due favour mission";
  // The kind and the scene name are copied before the play, because info refers to the live
  // account data and the later checks need the values from the start.
  const NPCKind kind = info.m_kind;
  const std::string scene = info.m_mission->m_cutScene;
  std::string error;
  const auto lines = ShippedLines(road.runtime->Catalog(), kind, "English", &error);
  ASSERT_TRUE(lines) << error;
  // Cleared here so that the error count at the end covers only what happens from entering the
  // Market on.
  log.Clear();

  // Changing district is the only trigger: the test never asks the hub to play, so the
  // introduction has to start by itself.
  TownManager::Inst()->Tutorial_ChangeToDistrict(TownDistrictID::Market, TownWarpID::Market);
  ASSERT_TRUE(road.StepUntil([&] { return Held(scene); })) << scene << " never held at its first line";
  const std::vector<std::string> keys = SpeechKeys();
  ASSERT_GE(keys.size(), 3u);
  EXPECT_NE(TownManager::Inst()->StateFlags() & TownStateFlag::CUTSCENE, 0u);

  std::vector<std::string> shown;
  std::vector<std::string> names;
  ASSERT_TRUE(ClickThrough(scene, &shown, &names, "favor_intro_first_line"));
  // A click that skipped a line would leave fewer lines shown than keys, and one that did not
  // register would leave more.
  ASSERT_EQ(shown.size(), keys.size()) << "one click a line";
  const std::string character = LocalizationSystemCore::FW()->GetLocalizedText("ID_NPC_NAME_" + platform::EnumToString(kind));
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // This has to stop the test, since at() below throws for a key the table lacks.
    ASSERT_TRUE(lines->contains(keys[i])) << keys[i];
    EXPECT_EQ(shown[i], WithNickname(lines->at(keys[i]), "Mina")) << "line " << i + 1;
    EXPECT_TRUE(names[i] == character || names[i] == "Mina") << "line " << i + 1 << " is said by " << names[i];
  }
  EXPECT_EQ(names.front(), character) << "the character opens its request";

  // The hub unloaded the scene and ran the introduction's end; the player
  // has the town back and meets the character's mission next.
  ASSERT_TRUE(road.StepUntil([] { return HudReady(); }));
  EXPECT_FALSE(road.Loaded(scene.c_str()));
  EXPECT_EQ(TownManager::Inst()->StateFlags() & TownStateFlag::CUTSCENE, 0u);
  EXPECT_EQ(OpalScreenSystemCore::FW()->InputLockCount(), 0);
  EXPECT_FALSE(FavorMissionMgr::IsAvailablePlay()) << "this week's introduction has played";
  // Set only by the popup's callback, so it must still be false while the popup is open and
  // waiting.
  bool gone = false;
  ASSERT_TRUE(FavorMissionMgr::Ext()->OpenReady([&gone](bool) { gone = true; }));
  FavorMissionReadyPopup_UICtrl* ready = nullptr;
  ASSERT_TRUE(road.StepUntil([&] {
    // Looked up again on each step, because the popup may exist before it is active and can be
    // used.
    ready = road.Find<FavorMissionReadyPopup_UICtrl>();
    return ready != nullptr && ready->GetGameObject().ActiveInHierarchy() && ready->IsInteractable();
  })) << "the favour ready popup opens for the mission";
  EXPECT_FALSE(gone);
  EXPECT_EQ(log.ErrorCount(), 0) << (log.Lines().empty() ? "" : log.Lines().back());
}

TEST_F(FavorIntroScene, AClearedMissionsRewardScenePlaysAndClosesWithItsLines) {
  const CUserFavorMissionInfo& info = PomeloGame::MyFavorMissionInfo();
  ASSERT_TRUE(info.m_mission.has_value());
  // Copied before the play, to show at the end that the reward left it unchanged.
  const std::string stamp = PomeloGame::FW()->SaveData()->FavorMisionPlayStamp;
  std::string error;
  const auto lines = ShippedLines(road.runtime->Catalog(), info.m_kind, "English", &error);
  ASSERT_TRUE(lines) << error;
  log.Clear();

  // Back from the cleared stage: the town state holds the mission played.
  TownGame::FavorMissionKind = info.m_kind;
  TownGame::FavorMissionData = info.m_mission;
  // Starts as false so that the true expected at the end must have been set during the reward's
  // play.
  TownGame::FavorMissionCleared = false;
  const std::string scene = info.m_mission->m_rewardScene;
  // A counter rather than a flag, so that a callback run twice would show as 2.
  int finished = 0;
  FavorMissionMgr::Ext()->PlayReward([&finished] { ++finished; });
  ASSERT_TRUE(road.StepUntil([&] { return Held(scene); })) << scene << " never held at its first line";
  const std::vector<std::string> keys = SpeechKeys();
  std::vector<std::string> shown;
  std::vector<std::string> names;
  ASSERT_TRUE(ClickThrough(scene, &shown, &names, "favor_reward_first_line"));
  ASSERT_EQ(shown.size(), keys.size());
  // Two empty lists would pass the size comparison above, so an empty scene is ruled out here.
  ASSERT_FALSE(keys.empty());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    ASSERT_TRUE(lines->contains(keys[i])) << keys[i];
    EXPECT_EQ(shown[i], WithNickname(lines->at(keys[i]), "Mina"));
  }
  ASSERT_TRUE(road.StepUntil([&] { return finished == 1 && !OpalSceneSYS::IsLoading(); }));
  // A few more frames give a second callback the chance to arrive before the count is checked
  // again.
  road.runtime->Step(3);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(road.Loaded(scene.c_str()));
  EXPECT_TRUE(TownGame::FavorMissionCleared);
  EXPECT_EQ(TownGame::FavorMissionKind, kNoNPCKind);
  EXPECT_EQ(TownManager::Inst()->StateFlags() & TownStateFlag::CUTSCENE, 0u);
  EXPECT_EQ(OpalScreenSystemCore::FW()->InputLockCount(), 0);
  EXPECT_EQ(PomeloGame::FW()->SaveData()->FavorMisionPlayStamp, stamp) << "a reward leaves the weekly stamp";
  EXPECT_EQ(log.ErrorCount(), 0) << (log.Lines().empty() ? "" : log.Lines().back());
}

// Every mission of the shipped favour table: both its scenes are in the
// catalogue, run the favour logic and show only keys that every shipped
// language of the character's table holds; the name plates' keys are game
// texts in every language.
TEST(FavorSceneContent, EveryScriptedSceneAndTableOfTheFavourTableIsShippedAndResolves) {
  platform::ContentCatalog catalog;
  std::string error;
  ASSERT_TRUE(catalog.Load(kContent, &error)) << error;
  const auto table = stage_road::ReadShipped<PersistentFavorMissionTable>("favor_mission_table.json");
  ASSERT_FALSE(table.MissionTBL.empty());
  // Maps the language name used in table addresses to the ending of the game text file:
  // "ChineseTraditional" leads to localization/game_chinese_traditional.json.
  const std::map<std::string, std::string> files = {{"English", "english"},
                                                     {"Japanese", "japanese"},
                                                     {"Korean", "korean"},
                                                     {"ChineseTraditional", "chinese_traditional"}};
  std::vector<std::string> languages;
  std::map<std::string, nlohmann::json> gameTexts;
  for (const auto& [language, file] : files) {
    languages.push_back(language);
    gameTexts[language] = ReadJson(kContent / ("localization/game_" + file + ".json"));
  }
  const auto gameHas = [&](const std::string& language, const std::string& key) {
    for (const nlohmann::json& row : gameTexts[language]["list"]) {
      if (row.value("key", "") == key) return true;
    }
    return false;
  };
  for (const CPersistentFavorMissionInfo& character : table.MissionTBL) {
    const std::string kind = platform::EnumToString(character.m_kind);
    // Language, then key, then line. It is rebuilt for each character, so a key that only another
    // character's table holds still counts as lacking.
    std::map<std::string, std::map<std::string, std::string>> texts;
    for (const std::string& language : languages) {
      auto lines = ShippedLines(catalog, character.m_kind, language, &error);
      ASSERT_TRUE(lines) << kind << " " << language << ": " << error;
      texts[language] = std::move(*lines);
    }
    for (const CPersistentFavorMissionData& mission : character.m_datas) {
      for (const std::string& name : {mission.m_cutScene, mission.m_rewardScene}) {
        SCOPED_TRACE(kind + "/" + name);
        const platform::CatalogEntry* entry = catalog.Find(kScenes + kind + "/Scenes/" + name);
        ASSERT_NE(entry, nullptr) << "not in the catalogue";
        EXPECT_EQ(entry->type, "Scene");
        const nlohmann::json doc = ReadJson(catalog.PathOf(*entry));
        // Stops on a file that did not parse or whose top level is not an object, before "objects"
        // is looked up in it.
        ASSERT_TRUE(doc.is_object());
        // Stays at -1 when the scene has no manager, and is also -1 when the manager's row lacks
        // the field.
        int logic = -1;
        std::vector<std::string> speech;
        std::vector<std::string> speakers;
        // Walks the scene's objects for the manager's row and the tracks' keys.
        std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& object) {
          for (const nlohmann::json& c : object.value("components", nlohmann::json::array())) {
            const nlohmann::json fields = c.value("fields", nlohmann::json::object());
            if (c["type"] == "CutSceneMgr") logic = fields.value("m_selectionLogic", -1);
            for (const nlohmann::json& clip : fields.value("m_clips", nlohmann::json::array())) {
              // Both track types keep their entries in m_clips but name the key differently, so
              // the component's type decides which field is read and which list it joins.
              if (c["type"] == "CutSceneTextTrack") speech.push_back(clip["SpeechText"]);
              if (c["type"] == "LocalizedTextTrack") speakers.push_back(clip["Key"]);
            }
          }
          // The walk calls itself through the std::function it is stored in, so tracks nested at
          // any depth are found.
          for (const nlohmann::json& child : object.value("children", nlohmann::json::array())) walk(child);
        };
        for (const nlohmann::json& object : doc["objects"]) walk(object);
        EXPECT_EQ(logic, static_cast<int>(CutSceneLogicKind::FavorMission));
        EXPECT_GE(speech.size(), 2u);
        for (const std::string& language : languages) {
          for (const std::string& key : speech) EXPECT_TRUE(texts[language].contains(key)) << language << " lacks " << key;
          for (const std::string& key : speakers) {
            // The player's plate shows the nickname, which is no game text, so its key is exempt
            // from the lookup.
            if (key != LocalizedTextTrack::kPlayerNameKey) {
              EXPECT_TRUE(gameHas(language, key)) << language << " lacks " << key;
            }
          }
        }
      }
    }
  }
}
