// The Market's favour character after the district is set up: in the
// town's main action its introduction plays when the weekly play is due and
// the Market's tutorial follows its end (or comes at once when it is not
// due), and a new favour character takes the favour spot while the old one
// walks out.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

#include "framework/app/scene/opal_scene_sys.h"
#include "game/shell/pomelo_helper.h"
#include "tests/town/npc/npc_fixture.h"
#include "town/npc/favor_mission_mgr.h"

using npc_test::DistrictTest;
using town_test::FakeTutorial;

namespace {

// Sets the district up under different saved states and follows what the favour manager and the
// tutorial do over the next frames. The tests fix the play stamp and the main UI state before
// MakeDistrict, because the choice between introduction, tutorial and neither is made from them
// during the set-up. Bind writes the user's favour mission directly, in place of a server's
// answer, and FakeTutorial::kinds records the tutorials asked for in their order.
constexpr std::uint32_t kMarketCast = 1u << 2 | 1u << 3;

struct MarketFavorTest : DistrictTest {
  FavorMissionMgr* favor = nullptr;

  // The order counts: the catalog gets the introduction before the town is made, and the save game
  // is set up before a test calls PlayDue, which writes into its SaveData().
  void SetUp() override {
    DistrictTest::SetUp();
    addIntroduction("WELNA");
    PomeloGame::FW()->SetupSaveGame("market-player");
    MakeTown();
    favor = &world().AddComponent<FavorMissionMgr>(manager->GetGameObject());
    Frames(1);
    Bind(NPCKind::WELNA);
  }

  // Welna's introduction has its texts and its scene.
  void addIntroduction(const std::string& kind) {
    const std::filesystem::path root = m_content.Content();
    nlohmann::json catalog = nlohmann::json::parse(std::ifstream(root / "catalog.json"));
    std::filesystem::create_directories(root / "market_favor_test");
    std::ofstream(root / "market_favor_test/scene.json") << R"({"objects": [{"name": "Intro"}]})";
    std::ofstream(root / "market_favor_test/texts.json")
        << R"({"Language": "English", "list": [{"key": "ID_FM_1", "localize": "Could you help me?"}]})";
    const std::string cut = "Assets/Contents/Remote/Town/CutScene/";
    // The test's texts stand in for the shipped table at the same address.
    const std::string texts = cut + "Localization/FavorMission/" + kind + "/English.asset";
    nlohmann::json& entries = catalog["entries"];
    // Drops entries already at the texts' address, so that the one pushed below is the single
    // answer for it. Erasing yields the next element, so the iterator is moved by hand just when
    // nothing was erased.
    for (auto it = entries.begin(); it != entries.end();) it = (*it)["address"] == texts ? entries.erase(it) : it + 1;
    catalog["entries"].push_back({{"address", cut + "FavorMission/" + kind + "/Scenes/FM_" + kind + "_01"},
                                  {"type", "Scene"},
                                  {"file", "market_favor_test/scene.json"},
                                  {"labels", {"remote"}}});
    catalog["entries"].push_back({{"address", texts},
                                  {"type", "Table"},
                                  {"file", "market_favor_test/texts.json"},
                                  {"labels", {"remote"}}});
    std::ofstream(root / "catalog.json") << catalog.dump(1);
    std::string error;
    // The temporary stream above is closed at the end of its statement, so the catalog is complete
    // on disk before it is loaded again with the two new entries.
    ASSERT_TRUE(m_runtime.Catalog().Load(root, &error)) << error;
  }

  // For WELNA the scenes become FM_WELNA_01 and FM_WELNA_01_Reward. The first has to match the end
  // of the scene address that addIntroduction puts into the catalog.
  static void Bind(NPCKind kind) {
    CUserFavorMissionInfo& info = PomeloGame::MyFavorMissionInfo();
    info.m_isInit = true;
    info.m_kind = kind;
    CPersistentFavorMissionData mission;
    mission.m_cutScene = "FM_" + platform::EnumToString(kind) + "_01";
    mission.m_rewardScene = mission.m_cutScene + "_Reward";
    info.m_mission = mission;
  }
  // A stamp already passed, here by one hour, makes the play due; one still 24 hours ahead means
  // that the week's play was had.
  static void PlayDue(bool due) {
    const platform::UtcStamp now = CPomeloHelper::UtcNow();
    PomeloGame::FW()->SaveData()->FavorMisionPlayStamp =
        CPomeloHelper::ToUTCStr(due ? now - std::chrono::hours(1) : now + std::chrono::hours(24));
  }
  void MainAction(bool on) { on ? Town().UIStateON(TownStateFlag::MAIN_UI) : Town().UIStateOFF(TownStateFlag::MAIN_UI); }
  MarketTourControl* Control() const { return centre->GetGameObject().GetComponent<MarketTourControl>(); }
};

}  // namespace

TEST_F(MarketFavorTest, TheSetUpPlaysTheDueIntroductionAndTheMarketTutorialAfterItsEnd) {
  PlayDue(true);
  MainAction(true);
  MakeDistrict(kMarketCast, true, true);
  EXPECT_TRUE(favor->IsPlaying()) << "the introduction started with the district";
  EXPECT_TRUE(FakeTutorial::kinds.empty()) << "the tutorial waits for the introduction's end";
  // Waits for the scene and the texts, which arrive over several frames. The limit of 300 turns a
  // load that does not finish into a failed assertion instead of a hang.
  for (int i = 0; i < 300 && (OpalSceneSYS::IsLoading() || !favor->Datas()); ++i) Frames(1);
  ASSERT_NE(favor->Datas(), nullptr) << "the introduction's texts came";
  favor->Close();
  for (int i = 0; i < 300 && favor->IsPlaying(); ++i) Frames(1);
  Frames(3);
  EXPECT_FALSE(favor->IsPlaying());
  EXPECT_EQ(FakeTutorial::kinds, (std::vector<TownTutorialKind>{TownTutorialKind::Market}));
}

TEST_F(MarketFavorTest, WithoutADuePlayOrOutsideTheMainActionNoIntroductionStarts) {
  struct Case {
    const char* what;
    bool due;
    bool mainAction;
    bool favourCharacter;
    std::vector<TownTutorialKind> tutorials;
  };
  // The first row skips the introduction and gets the tutorial at once. The other two have a due
  // play but start neither: the main action is off, or there is no favour character to introduce.
  const Case cases[] = {
      {"the week's play was had", false, true, true, {TownTutorialKind::Market}},
      {"the town is busy", true, false, true, {}},
      {"no favour character", true, true, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeTutorial::kinds.clear();
    PlayDue(c.due);
    MainAction(c.mainAction);
    if (!c.favourCharacter) PomeloGame::MyFavorMissionInfo().m_kind = kNoNPCKind;
    MakeDistrict(kMarketCast, true, true);
    Frames(5);
    EXPECT_FALSE(favor->IsPlaying());
    EXPECT_EQ(FakeTutorial::kinds, c.tutorials);
    // The district goes with its object, so the next case can set up a new one; Bind then restores
    // the favour character a case may have removed.
    world().Destroy(centre->GetGameObject());
    Frames(1);
    Bind(NPCKind::WELNA);
  }
}

TEST_F(MarketFavorTest, ANewFavourCharacterTakesTheSpotAndTheOldOneWalksOut) {
  PlayDue(false);
  MainAction(true);
  favor->InitFM();
  MakeDistrict(kMarketCast, true, true);
  TownNpc* welna = manager->FindNpc(NPCKind::WELNA);
  ASSERT_NE(welna, nullptr);
  ASSERT_TRUE(Control()->IsFollowingFavorChanges());
  // A Ref can still be asked after the change whether the character exists, which a plain pointer
  // could not tell.
  const platform::Ref<TownNpc> old(welna);
  // Belva walks in the Market's cast when the day makes her the favour
  // character.
  ASSERT_NE(manager->FindNpc(NPCKind::BELVA), nullptr);
  // The day change runs in steps: the stamp comes due, the town's check gets five frames, the new
  // favour character is bound, and then the manager is made to take the change up. Binding after
  // ForceChangedDate would leave it the old kind to work with.
  PomeloGame::MyUserInfo().ChangeDateStamp = CPomeloHelper::UtcNow();
  Town().StartCheckChangeDate();
  Frames(5);
  Bind(NPCKind::BELVA);
  favor->ForceChangedDate();
  for (int i = 0; i < 30 && favor->IsDateChanging(); ++i) Frames(1);

  ASSERT_NE(old.Get(), nullptr);
  EXPECT_EQ(old->Trip()->FinalGoalInfo().District, TownDistrictID::Market);
  EXPECT_EQ(old->Trip()->FinalGoalInfo().Station, 1u) << "out through the second gate";
  // CurrentStation is the station being walked to, not the last one passed; the final goal, gate
  // 1, lies beyond it.
  EXPECT_EQ(old->Trip()->CurrentStation(), 7u) << "by way of MK_05";
  EXPECT_FALSE(old->IsWaiting());
  TownNpc* belva = manager->FindNpc(NPCKind::BELVA);
  ASSERT_NE(belva, nullptr);
  EXPECT_EQ(belva->Trip()->CurrentStation(), 8u) << "to the favour spot";
  EXPECT_EQ(belva->Trip()->FinalGoalInfo().Station, 30u);

  // A character not about is placed at the spot.
  PomeloGame::MyUserInfo().ChangeDateStamp = CPomeloHelper::UtcNow();
  Town().StartCheckChangeDate();
  Frames(5);
  Bind(NPCKind::KESTI);
  favor->ForceChangedDate();
  for (int i = 0; i < 30 && favor->IsDateChanging(); ++i) Frames(1);
  TownNpc* kesti = manager->FindNpc(NPCKind::KESTI);
  ASSERT_NE(kesti, nullptr) << "placed at the favour spot";
  EXPECT_LT(glm::distance(kesti->GetGameObject().WorldPosition(), glm::vec3(0.0f, 0.0f, -8.0f)), 0.9f);
  EXPECT_FALSE(favor->IsPlaying()) << "the week's play was had";

  world().SetActive(centre->GetGameObject(), false);
  EXPECT_FALSE(Control()->IsFollowingFavorChanges()) << "disabled, it stops following";
}
