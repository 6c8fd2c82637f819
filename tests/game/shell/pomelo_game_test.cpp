// The game root: the configuration pass over the shipped tables, the login
// data routines and the event bookkeeping.
#include "game/shell/episode_manager.h"
#include "game/shell/event_tables.h"
#include "game/shell/pomelo_app.h"
#include "platform/object/world.h"
#include <nlohmann/json.hpp>

#include "framework/app/ui/modal/modal_system.h"
#include "framework/app/ui/modal/modal_types.h"
#include "framework/app/ui/opal_screen_system.h"
#include "tests/game/shell/shell_fixture.h"

namespace {

// Boots the game root on shipped or altered content and checks the tables it fills, the routines
// that bind user data to them, and its event bookkeeping. Content is chosen when a fixture is
// constructed, so a suite with altered tables prepares its copy beforehand. Routines are run to
// their end before their results are read, and tables get a few frames more after the
// configuration pass. User data and tables are reached through static accessors, which need a live
// root.
class GameRoot : public ShellTest {};

// The shipped content with one table replaced by a test's own text.
class ContentCopy {
 public:
  // The copy comes first and the replacement second; the other way round the shipped file would
  // overwrite the test's text or stop the copy.
  ContentCopy(const std::string& file, const std::string& text) : m_folder("content") {
    std::filesystem::copy(ShippedContent(), m_folder.Path(), std::filesystem::copy_options::recursive);
    WriteText(m_folder.Path() / file, text);
  }
  // Adds a catalogue entry for a file of the copy.
  void AddEntry(const nlohmann::json& entry) {
    // Reads the catalogue from the folder on every call, so entries of earlier calls are kept.
    // Call it before a runtime loads the catalogue, or the entry goes unnoticed.
    nlohmann::json catalog = nlohmann::json::parse(ReadText(m_folder.Path() / "catalog.json"));
    catalog["entries"].push_back(entry);
    WriteText(m_folder.Path() / "catalog.json", catalog.dump(2));
  }
  const std::filesystem::path& Path() const { return m_folder.Path(); }

 private:
  TempFolder m_folder;
};

// 1001 appears twice among the items, while the player rows have no fault of their own. This shows
// that one bad list also holds back the others of the same table.
const char* const kItemsWithFaults = R"({
  "Items": [{"ItemUID": 1001, "Kind": 0}, {"ItemUID": 1203, "Kind": 2}, {"ItemUID": 1001, "Kind": 1}],
  "Player": [{"ItemUID": 1203, "Type": 0}]
})";

// The player types differ on purpose: 2 and 3 lead to the two accessory slots, 0 to none.
const char* const kItemsWithAHairAccessory = R"({
  "Items": [{"ItemUID": 1203, "Kind": 2}],
  "Player": [{"ItemUID": 1201, "Type": 2}, {"ItemUID": 1202, "Type": 3}, {"ItemUID": 1203, "Type": 0}]
})";

// The content is copied once for the suite, not for each test. It exists before the fixture's
// constructor runs, and that constructor passes its path on.
class DuplicateItems : public ShellTest {
 protected:
  DuplicateItems() : ShellTest(s_content->Path()) {}
  static void SetUpTestSuite() { s_content = new ContentCopy("tables/preload/item_table.json", kItemsWithFaults); }
  static void TearDownTestSuite() {
    delete s_content;
    s_content = nullptr;
  }
  static inline ContentCopy* s_content = nullptr;
};

// Same arrangement as above, with its own static pointer so that the suites do not share a copy.
class HairAccessory : public ShellTest {
 protected:
  HairAccessory() : ShellTest(s_content->Path()) {}
  static void SetUpTestSuite() { s_content = new ContentCopy("tables/preload/item_table.json", kItemsWithAHairAccessory); }
  static void TearDownTestSuite() {
    delete s_content;
    s_content = nullptr;
  }
  static inline ContentCopy* s_content = nullptr;
};

// The field finds the cover by the path of its object and the type of its component. Renaming the
// child means changing the path too.
const char* const kPomeloModalConfig = R"({"objects": [{
  "name": "PomeloModalConfig",
  "components": [{"type": "PomeloModalConfig",
                  "fields": {"m_offScreenUI": {"ref": "PomeloModalConfig/OffScreen", "component": "PomeloOffScreen_UICtrl"}}}],
  "children": [{"name": "OffScreen", "components": [{"type": "PomeloOffScreen_UICtrl"}]}]
}]})";

constexpr const char* kPomeloModalConfigGuid = "706f6d656c6f6d6f64616c636f6e6667";
// The suite adds no entry for this one, so the shipped catalogue has to contain it.
constexpr const char* kShippedModalConfigGuid = "6d6f64616c636f6e6669676f70616c30";
// A game modal configuration of the framework's own kind, not the game's.
constexpr const char* kOtherKindModalConfigGuid = "6f746865726b696e646d6f64616c6366";
const char* const kOtherKindModalConfig = R"({"objects": [{"name": "Other", "components": [{"type": "GameModalConfig"}]}]})";

// Sets a field that is normally filled from authored content. The pointer is cast without a check,
// so T must be exactly the field's type; a name that matches no field changes nothing.
template <class T>
void SetAuthored(platform::Component& c, std::string_view name, T value) {
  platform::FieldCollector fields;
  c.VisitFields(fields);
  for (const auto& f : fields.fields) {
    if (f.name == name) *static_cast<T*>(f.field.ptr) = value;
  }
}

// The game root behind the screen and modal systems, with the game's modal
// configuration of a test's own.
class WithModalSystem : public ShellTest {
 protected:
  // The types are registered before any test boots, because the prefab texts refer to components
  // by type name.
  WithModalSystem() : ShellTest(s_content->Path()) { RegisterModalTypes(); }
  static void SetUpTestSuite() {
    s_content = new ContentCopy("ui/pomelo_modal_config.json", kPomeloModalConfig);
    s_content->AddEntry({{"address", "Assets/Contents/UI/PomeloModalConfig"},
                         {"type", "Prefab"},
                         {"file", "ui/pomelo_modal_config.json"},
                         {"labels", {"ui"}},
                         {"guid", kPomeloModalConfigGuid}});
    // The copy's constructor places one file, so the second is written by hand before its entry is
    // added.
    WriteText(s_content->Path() / "ui/other_kind_modal_config.json", kOtherKindModalConfig);
    s_content->AddEntry({{"address", "Assets/Contents/UI/OtherKindModalConfig"},
                         {"type", "Prefab"},
                         {"file", "ui/other_kind_modal_config.json"},
                         {"labels", {"ui"}},
                         {"guid", kOtherKindModalConfigGuid}});
  }
  static void TearDownTestSuite() {
    delete s_content;
    s_content = nullptr;
  }

  // Both references are set while the object is inactive, so the modal system finds them when it
  // starts. The argument chooses the game's configuration, which is all the two tests differ in.
  PomeloGame& BootWithModal(const char* gameConfigGuid) {
    platform::GameObject& o = world().CreateInactiveObject("Framework");
    world().AddComponent<OpalFramework>(o);
    world().AddComponent<OpalScreenSystem>(o);
    auto& modal = world().AddComponent<ModalSystem>(o);
    SetAuthored(modal, "m_opalConfigRef", ModalSystem::ModalConfigReference(kShippedModalConfigGuid));
    SetAuthored(modal, "m_gameConfigRef", ModalSystem::GameModalConfigReference(gameConfigGuid));
    PomeloGame& game = world().AddComponent<PomeloGame>(o);
    o.SetActive(true);
    // Leaves time for the modal system to load its configurations before a test starts the
    // configuration pass.
    m_runtime.Step(10);
    return game;
  }

  static inline ContentCopy* s_content = nullptr;
};

}  // namespace

TEST_F(GameRoot, TheConfigurationPassFillsEveryTableFromTheContent) {
  PomeloGame& game = Boot();
  EXPECT_FALSE(PomeloGame::ItemTBL().has_value()) << "absent until configured";
  ASSERT_TRUE(Configure());
  // The loads were not awaited by the pass; they land within a few frames.
  m_runtime.Step(5);

  EXPECT_EQ(PomeloGame::ItemTBL()->size(), 69u);
  // Rows are read with at(), which throws for a missing key, so a lost row fails the test instead
  // of adding an empty one.
  EXPECT_EQ(PomeloGame::ItemTBL()->at(203).Kind, ItemKind::ASSISTANT_BELVA);
  EXPECT_EQ(PomeloGame::PlayerItemTBL()->size(), 16u);
  EXPECT_EQ(PomeloGame::PassiveItemTBL()->at(9002).Type, PassiveItemType::BOOSTER_AIRPLANE);
  EXPECT_EQ(PomeloGame::FurnitureItemTBL()->size(), 43u);  // four items, the first slot's box and the new account's 38
  EXPECT_EQ(PomeloGame::AssistantSkinTBL()->at(2021).SkinType, MatchAssistantSkin::PAJAMAS);
  EXPECT_EQ(PomeloGame::BoosterPassiveTBL()->size(), 3u);
  EXPECT_EQ(PomeloGame::BoosterActiveTBL()->at(PointKind::BOOSTER_SWAP).Index, 0);
  EXPECT_EQ(PomeloGame::BoosterShopGoodsTBL()->at(PointKind::BOOSTER_MIRROR_BALL).UID, 502u);
  EXPECT_EQ(PomeloGame::FurnitureShopGoodsTBL()->at(ItemKind::FURNITURE_POS_3).size(), 2u);
  EXPECT_EQ(PomeloGame::ItemPriceTBL()->at(1102).PriceType, ItemPriceType::FREE_RUBY);
  EXPECT_EQ(PomeloGame::CraftTBL()->size(), 1u);
  // The same craft is also found from its slot: slot 12 leads to craft 1.
  EXPECT_EQ(PomeloGame::CraftBySlotUIDTBL()->at(12).UID, 1u);
  EXPECT_EQ(PomeloGame::CraftSlotTBL()->at(11).CraftPoints.size(), 2u);
  EXPECT_EQ(PomeloGame::CraftSlotRewardTBL()->at(111).ProbabilityInfos[0].m_weight, 25.0f);
  EXPECT_EQ(PomeloGame::MissionDailyTBL()->size(), 3u);
  // Looked up in two steps, first the group 101 and then the mission within it.
  EXPECT_EQ(PomeloGame::MissionWeekTBL()->at(101).at(1).Num, 20);
  EXPECT_EQ(PomeloGame::MissionEventDailyTBL()->at(201).at(1).EventType, PomeloMissionEventType::Roulette);
  EXPECT_EQ(PomeloGame::MissionAchievementTBL()->at(301).size(), 2u);
  EXPECT_EQ(PomeloGame::MissionRewardTBL()->at(3).FreeRubyPoint, 10u);
  EXPECT_EQ(PomeloGame::CollectionBookCharByFullSetID()->at(1).m_name, "#ID_FULLSET_1_NAME");
  EXPECT_EQ(PomeloGame::CollectionBookFurnitureByFullSetID()->size(), 1u);
  EXPECT_EQ(PomeloGame::CollectionBookItemByItemUID()->at(5202).m_gainType, CollectionBookGainType::Ruby);

  ASSERT_NE(game.ShopTable(), nullptr);
  EXPECT_EQ(game.ShopTable()->GetCashPackageGoodsByTag(CashPackageTag::Novice)->UID, 1001u);
  ASSERT_NE(PomeloGame::SharedData(), nullptr);
  EXPECT_EQ(PomeloGame::SharedData()->CHARGE_RATE, 1800);
  std::string nickname = "badword99";
  EXPECT_TRUE(game.WordFiltering(nickname));
  // The text is changed in place. The seven letters of the word become seven asterisks, so the
  // length stays and the digits after it survive.
  EXPECT_EQ(nickname, "*******99");
  // Table faults are logged with this prefix, so a count of zero covers tables not looked at above
  // as well.
  EXPECT_EQ(log.Count("[Pomelo]"), 0) << "no table reported a fault";
}

TEST_F(GameRoot, CleanupReleasesTheKeptTables) {
  PomeloGame& game = Boot();
  ASSERT_TRUE(Configure());
  m_runtime.Step(5);
  // Makes sure a table is really held, as the cleanup would otherwise have nothing to prove.
  ASSERT_NE(game.ShopTable(), nullptr);
  OpalFrameworkCore::__Cleanup();
  EXPECT_EQ(log.Count("Not released"), 0);
}

TEST_F(DuplicateItems, ARepeatedItemUIDLeavesTheItemTablesOutAndNamesTheUID) {
  PomeloGame& game = Boot();
  // The pass reports success even with the fault, so its result does not tell whether every table
  // is there.
  ASSERT_TRUE(Configure()) << "a faulty table never holds the pass";
  m_runtime.Step(5);
  EXPECT_TRUE(log.Contains("[Pomelo] PersistentItemData.Items: duplicate ItemUID 1001"));
  EXPECT_FALSE(PomeloGame::ItemTBL().has_value());
  EXPECT_FALSE(PomeloGame::PlayerItemTBL().has_value()) << "no dictionary of a faulty table is used";
  // Boosters and shop come from other tables and are filled as usual.
  EXPECT_TRUE(PomeloGame::BoosterPassiveTBL().has_value());
  EXPECT_NE(game.ShopTable(), nullptr);
}

TEST_F(HairAccessory, AccessoriesTakeTheirSlotFromTheirPlayerItemType) {
  Boot();
  ASSERT_TRUE(Configure());
  m_runtime.Step(5);
  struct Case {
    PersistentItem item;
    LoadoutPosPlayer pos;
  };
  // Hair and name effect follow from the item's kind alone, while an accessory is looked up among
  // the player items. COUNT means no slot: 1203 has a row whose type names no slot, 1999 has no
  // row, and an assistant is not worn.
  for (const Case& c : {Case{{1001, ItemKind::HAIR}, LoadoutPosPlayer::HAIR},
                        Case{{1201, ItemKind::ACCESSORY}, LoadoutPosPlayer::ACCESSORY_1},
                        Case{{1202, ItemKind::ACCESSORY}, LoadoutPosPlayer::ACCESSORY_2},
                        Case{{1203, ItemKind::ACCESSORY}, LoadoutPosPlayer::COUNT},
                        Case{{1999, ItemKind::ACCESSORY}, LoadoutPosPlayer::COUNT},
                        Case{{1701, ItemKind::NAME_EFFECT}, LoadoutPosPlayer::NAME_EFFECT},
                        Case{{201, ItemKind::ASSISTANT_POMELO}, LoadoutPosPlayer::COUNT}}) {
    EXPECT_EQ(PersistentItemHelper::ToLoadoutPosPlayer(c.item), c.pos) << c.item.ItemUID;
  }
  // Just 1999 is reported, the one accessory without a player row. 1203 has its row, and the other
  // kinds do not need one.
  EXPECT_EQ(log.Count("is not a player item"), 1);
}

TEST_F(GameRoot, AMissingCoverTemplateIsReportedAndTheConfigurationStillEnds) {
  Boot();
  ASSERT_TRUE(Configure());
  // This boot has no modal system, so there is no template to spawn the cover from; users of the
  // cover must allow for null.
  EXPECT_EQ(PomeloGame::OffScreen(), nullptr);
  EXPECT_TRUE(log.Contains("Not found the off-screen cover template."));
}

TEST_F(GameRoot, TheCurrentRegularStageIsBuiltFromTheStageTables) {
  PomeloGame& game = Boot();
  PomeloGame::MyUserInfo().CurrentMatchStage = 1;
  ASSERT_TRUE(RunToEnd(game, game.Co_UpdateUserStageData()));
  EXPECT_EQ(PomeloGame::MaxStageIndex(), 76);
  ASSERT_TRUE(PomeloGame::UserBasicMatchInfo().has_value());
  EXPECT_EQ(PomeloGame::UserBasicMatchInfo()->BasicData.m_difficulty, MatchStageDifficulty::HARD);
  // Stages are counted from 0, so the current stage 1 is the second one.
  EXPECT_EQ(PomeloGame::UserBasicMatchInfo()->StageData->m_sceneName, "Stage_0002");

  PomeloGame::MyUserInfo().CurrentMatchStage = 76;  // past the last regular stage
  // The routine still ends normally when there is no stage for the number, so success does not
  // mean that the record was renewed.
  ASSERT_TRUE(RunToEnd(game, game.Co_UpdateUserStageData()));
  EXPECT_EQ(PomeloGame::UserBasicMatchInfo()->StageData->m_sceneName, "Stage_0002") << "the previous record stays";
}

TEST_F(GameRoot, TheFavourMissionIsBoundToItsRowAndStage) {
  PomeloGame& game = Boot();
  UserFavorMissionInfo_DB record;
  record.m_kind = NPCKind::TAVRIN;
  // Counted from 0 as well: index 1 binds the mission whose title carries 02.
  record.m_index = 1;
  record.m_stageUID = 7002;
  record.UpdateStamp = platform::kMinStamp + std::chrono::days{3};
  // Stores the server's record only. The mission row and the stage are bound by the routine below,
  // which has to run after each change.
  game.SetMyFavorMissionInfo(record);
  ASSERT_TRUE(RunToEnd(game, game.Co_UpdateFavorMissionInfo()));
  const CUserFavorMissionInfo& info = PomeloGame::MyFavorMissionInfo();
  EXPECT_TRUE(info.m_isInit);
  EXPECT_EQ(info.m_mission->m_title, "#ID_FM_TAVRIN_02_TITLE");
  ASSERT_NE(info.m_stageData, nullptr);
  EXPECT_EQ(info.m_stageData->m_mode, MatchModeType::TIME_SCORE);
  EXPECT_EQ(info.m_stageData->m_sceneName, "FM_Stage_0002");
  EXPECT_EQ(info.m_updateStamp, record.UpdateStamp);

  record.m_kind = kNoNPCKind;
  game.SetMyFavorMissionInfo(record);
  // Setting a record undoes the earlier binding at once, before the routine runs, so no old stage
  // stays beside a new record.
  EXPECT_FALSE(PomeloGame::MyFavorMissionInfo().m_isInit);
  EXPECT_EQ(PomeloGame::MyFavorMissionInfo().m_stageData, nullptr);
  ASSERT_TRUE(RunToEnd(game, game.Co_UpdateFavorMissionInfo()));
  EXPECT_FALSE(PomeloGame::MyFavorMissionInfo().m_isInit) << "no mission for no character";
}

TEST_F(GameRoot, TheLoginSetUpRunsAllThreeRoutines) {
  PomeloGame& game = Boot();
  // Boot does not add the episode manager, and the chapter routine needs one.
  world().AddComponent<EpisodeManager>(PomeloGame::FW()->GetGameObject());
  ASSERT_TRUE(EpisodeManager::__IsExist());
  // Built before the set-up runs, because the next chapter is taken from this list.
  EpisodeManager::FW()->Build({{}, {{1, 1, 0, "a", "s1"}, {2, 1, 5, "b", "s2"}}});
  PomeloGame::MyUserInfo().ChapterID = 1;
  UserFavorMissionInfo_DB record;
  record.m_kind = NPCKind::WELNA;
  record.m_stageUID = 7001;
  game.SetMyFavorMissionInfo(record);
  ASSERT_TRUE(RunToEnd(game, game.Co_SetupDataAfterLogin()));
  EXPECT_TRUE(PomeloGame::UserBasicMatchInfo().has_value());
  // Chapter 1 is cleared, so the next is the row at index 1, which is chapter 2.
  EXPECT_EQ(PomeloGame::UserNextChapterInfo().ChapterIndex, 1);
  EXPECT_TRUE(PomeloGame::MyFavorMissionInfo().m_isInit);

  game.Clear();
  EXPECT_FALSE(PomeloGame::UserNextChapterInfo().PersistentData.has_value());
}

TEST(NextChapter, FollowsTheChapterListInPlayOrder) {
  // IDs run from 1 and indexes from 0, so chapter 2 stands at index 1.
  const std::vector<PersistentChapter> chapters = {
      {1, 1, 0, "c1", "s1"}, {2, 1, 5, "c2", "s2"}, {3, 2, 10, "c3", "s3"}, {4, 2, 15, "c4", "s4"}};
  struct Case {
    const char* name;
    CUserChapterInfo before;
    std::uint32_t chapterID;
    int index;
    bool hasChapter;
    bool playable;
  };
  const CUserChapterInfo none;
  CUserChapterInfo atSecond;
  atSecond.ChapterIndex = 1;
  atSecond.PersistentData = chapters[1];
  atSecond.IsPlayable = true;
  CUserChapterInfo atLast = atSecond;
  atLast.ChapterIndex = 3;
  atLast.PersistentData = chapters[3];
  // Without a record the cleared ID is looked up and the row after it taken: ID 2 is at index 1,
  // so the result is 2. Clearing the last one stays at index 3 and is no longer playable, and an
  // unknown ID gives no record. With a record the index simply moves on, from 1 to 2, and stops at
  // 3.
  for (const Case& c :
       {Case{"first time, nothing cleared", none, 0, 0, true, true},
        Case{"first time, chapter 2 cleared", none, 2, 2, true, true},
        Case{"first time, the last cleared", none, 4, 3, true, false},
        Case{"first time, beyond every chapter", none, 9, 0, false, false},
        Case{"moves on", atSecond, 0, 2, true, true}, Case{"stays on the last", atLast, 0, 3, true, false}}) {
    CUserChapterInfo info = c.before;
    PomeloGame::UpdateNextChapter(info, chapters, c.chapterID);
    EXPECT_EQ(info.ChapterIndex, c.index) << c.name;
    EXPECT_EQ(info.PersistentData.has_value(), c.hasChapter) << c.name;
    // The record is read only where one is expected, as an empty optional must not be
    // dereferenced.
    if (c.hasChapter) {
      EXPECT_EQ(*info.PersistentData, chapters[static_cast<std::size_t>(c.index)]) << c.name;
    }
    EXPECT_EQ(info.IsPlayable, c.playable) << c.name;
  }
  CUserChapterInfo empty;
  PomeloGame::UpdateNextChapter(empty, {}, 0);
  EXPECT_FALSE(empty.PersistentData.has_value()) << "no chapters, no record";
}

TEST_F(GameRoot, AClubEventRankChangeIsFlaggedOnlyWhenTheListOrOurRankChanged) {
  PomeloGame& game = Boot();
  // Marks club 7 as ours; the rows below are judged by where 7 stands.
  PomeloGame::MyClubInfo().ClubID = 7;
  const auto rank = [](int r, std::uint32_t club) {
    CClubEventRankInfo row;
    row.m_rank = r;
    row.m_clubID = club;
    return row;
  };
  struct Case {
    const char* name;
    std::vector<CClubEventRankInfo> before;
    std::vector<CClubEventRankInfo> after;
    bool flagged;
  };
  // A longer list is flagged at once. With equal length our own rank decides: from 1 to 2 is a
  // change, while clubs 9 and 8 trading places is none. In the last case we had no earlier rank to
  // compare with, so nothing is flagged.
  for (const Case& c : {Case{"longer", {rank(1, 7)}, {rank(1, 7), rank(2, 8)}, true},
                        Case{"same rank", {rank(1, 7), rank(2, 8)}, {rank(1, 7), rank(2, 8)}, false},
                        Case{"our rank moved", {rank(1, 7), rank(2, 8)}, {rank(2, 7), rank(1, 8)}, true},
                        Case{"others moved", {rank(1, 9), rank(2, 8)}, {rank(2, 9), rank(1, 8)}, false},
                        Case{"we appear", {rank(1, 9)}, {rank(1, 7)}, false}}) {
    // Clears the flag and the list, so that no case starts from the one before.
    game.ClearClubEventInfo();
    // Lays down the list that the next call compares with.
    game.UpdateTownClubEventRankList(c.before);
    game.UpdateMatchClubEventRankList(c.after);
    EXPECT_EQ(PomeloGame::MyClubEventInfo().m_isUpdate, c.flagged) << c.name;
    EXPECT_EQ(PomeloGame::MyClubEventInfo().m_rankInfos.size(), c.after.size()) << c.name;
  }
  game.ClearClubEventScheduleInfo();
  EXPECT_EQ(PomeloGame::MyClubEventScheduleInfo().m_cond, ClubEventRankCondition::AssistSkill_Use);
}

TEST_F(GameRoot, TheRouletteStepsAreRecomputedFromTheTable) {
  PomeloGame& game = Boot();
  CRouletteEventInfo info;
  info.m_lastIndex = 2;
  info.m_accPoint = 100;  // reaches all four steps (10, 30, 60, 100)
  ASSERT_TRUE(RunToEnd(game, game.Co_SetRouletteEventInfo(info)));
  // A reference to the root's own data, so the calls below show up in it without reading it again.
  const CRouletteEventInfo& now = PomeloGame::RouletteEventInfo();
  EXPECT_EQ(now.m_isReached, (std::vector<bool>{true, true, true, true}));
  // The last index 2 marks the first two steps as received. Steps three and four are reached but
  // not received, which is why a request is open.
  EXPECT_EQ(now.m_isReceived, (std::vector<bool>{true, true, false, false}));
  EXPECT_TRUE(now.m_isRequest);

  // 30 points reach the steps at 10 and 30. The last index stays at 2, so nothing is left to ask
  // for.
  ASSERT_TRUE(RunToEnd(game, game.Co_SetRouletteEventAccPoint(30)));
  EXPECT_EQ(now.m_isReached, (std::vector<bool>{true, true, false, false}));
  EXPECT_FALSE(now.m_isRequest) << "both reached steps were received";

  game.SetRouletteEventLastIndex(9);  // more than the table has
  // The flags stop at the table's four steps, while the index itself is stored as given.
  EXPECT_EQ(now.m_isReceived, (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(now.m_lastIndex, 9);
  game.ResetRouletteEvent();
  EXPECT_EQ(now.m_lastIndex, 0);
}

TEST_F(GameRoot, TheCashbackRedDotLightsWhenTheNextStepIsPaidFor) {
  PomeloGame& game = Boot();
  struct Case {
    const char* name;
    std::vector<int> received;
    std::uint32_t amount;
    bool lit;
  };
  // The steps already received decide which amount counts next. The first needs 1000; once it is
  // received, 2000 is too little for the second and 3000 is enough. After the third there is no
  // next step, whatever the amount.
  for (const Case& c :
       {Case{"below the first step", {}, 999, false}, Case{"first step", {}, 1000, true},
        Case{"first received, second not paid", {1}, 2000, false}, Case{"first received, second paid", {1}, 3000, true},
        Case{"every step received", {1, 2, 3}, 9000, false}}) {
    // Red dots are static, so a dot lit by one case would still be lit in the next.
    CPomeloRedDot::__Reset();
    PomeloGame::MyUserInfo().RecvCashbackIndex = c.received;
    // The received steps are set before this call, since the dot depends on both; it is read only
    // after some frames.
    game.SetAccCashback(c.amount);
    m_runtime.Step(3);
    EXPECT_EQ(CPomeloRedDot::__Simple().Has(RedDotSimplePos::Cashback), c.lit) << c.name;
    EXPECT_EQ(PomeloGame::MyUserInfo().AccCashback, c.amount);
  }
}

TEST_F(GameRoot, SmallRulesOfTheRoot) {
  PomeloGame& game = Boot();
  PomeloGame::MyQueensBuffInfo().m_tier = QueensBuffTier::TIER_3;
  // The tier alone does not make the buff available.
  EXPECT_FALSE(PomeloGame::IsAvailableQueensBuff());

  PomeloGame::MyUserInfo().RubyPoint = 4000000000u;
  PomeloGame::MyUserInfo().FreeRubyPoint = 500000000u;
  // The true sum is 4500000000, more than 32 bits hold. It stops at the largest value, where
  // wrapping would have given 205032704.
  EXPECT_EQ(PomeloGame::MyTotalRuby(), 4294967295u) << "the sum never wraps";

  CEverydayEventScheduleInfo everyday;
  everyday.m_events[1].m_uid = 1;
  everyday.m_events[2].m_uid = 2;
  game.SetEverydayEventScheduleInfo(everyday);
  game.UpdateEverydayEventReward(2, true);
  // No event has the number 5. The call is ignored and adds no entry, as the size below shows.
  game.UpdateEverydayEventReward(5, true);
  EXPECT_TRUE(PomeloGame::GetEverydayEventScheduleInfo().m_events.at(2).m_isReward);
  EXPECT_EQ(PomeloGame::GetEverydayEventScheduleInfo().m_events.size(), 2u);
  game.ResetEverydayEvent();
  // The reset takes back the reward marks but keeps the events themselves.
  EXPECT_FALSE(PomeloGame::GetEverydayEventScheduleInfo().m_events.at(2).m_isReward);

  PomeloGame::IncRealCashPackageMatchFailedCount();
  EXPECT_EQ(PomeloGame::RealCashPackageMatchFailedCount(), 1);
}

TEST(GameRootAccess, TheStaticAccessorsRefuseWhenThereIsNoRoot) {
  LogRecorder log;
  // Without a root the accessor throws instead of returning a reference to nothing, and the reason
  // is logged first.
  EXPECT_THROW(PomeloGame::MyUserInfo(), OpalInvalidOperationError);
  EXPECT_TRUE(log.Contains("PomeloGame.FW: instance is NULL."));
}

TEST(PomeloApp, LateAtlasRequestsAreLeftToTheGamesOwnLoads) {
  LogRecorder log;
  platform::Runtime runtime;
  // The game's start-up hook runs before those of the framework, and the atlas handler is expected
  // once all of them are done.
  PomeloApp::__runtimeInitialize();
  RegisterFrameworkTypes();
  OpalApp::__runtimeInitialize();
  OpalAppHelper::__runtimeInitialize();
  ASSERT_TRUE(runtime.Content().HasAtlasRequestHandler());
  bool answered = false;
  runtime.Content().RequestAtlas("Item_Atlas", [&answered](platform::SpriteAtlas*) { answered = true; });
  runtime.Step(3);
  // The handler takes the request without ever calling back, so code that asks this way must not
  // wait for an answer. That is intended and logs no error.
  EXPECT_FALSE(answered);
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(WithModalSystem, TheOffScreenCoverIsSpawnedUnderTheModalRootAndParked) {
  BootWithModal(kPomeloModalConfigGuid);
  ASSERT_TRUE(Configure());
  PomeloOffScreen_UICtrl* cover = PomeloGame::OffScreen();
  ASSERT_NE(cover, nullptr);
  ASSERT_NE(ModalSystem::FW()->OffScreenRoot(), nullptr);
  EXPECT_EQ(cover->GetGameObject().Parent(), ModalSystem::FW()->OffScreenRoot());
  // The cover is spawned inactive and has to be activated by whoever shows it.
  EXPECT_FALSE(cover->GetGameObject().ActiveSelf());
  // The message about a missing template contains these words, so its absence is checked too.
  EXPECT_EQ(log.Count("off-screen cover"), 0);
}

TEST_F(WithModalSystem, AConfigurationOfAnotherKindIsRefusedAndThePassStillEnds) {
  BootWithModal(kOtherKindModalConfigGuid);
  // The prefab is found and loads, but its component is the framework's type. The pass gives up on
  // the cover alone and still completes.
  ASSERT_TRUE(Configure());
  EXPECT_EQ(PomeloGame::OffScreen(), nullptr);
  EXPECT_TRUE(log.Contains("Reject, the modal system's game configuration is not PomeloModalConfig."));
}
