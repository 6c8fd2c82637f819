// The database file: the new-account preset, the fake rankers, the text
// twins, the replacement rules and the reading of damaged files.
#include <chrono>

#include <fstream>
#include <sstream>

#include "tests/net/offline_server/offline_fixture.h"

namespace {
// "Never" in stamps: 0001-01-01 00:00:00 UTC.
constexpr std::chrono::sys_seconds kYearOne{std::chrono::sys_days{std::chrono::year{1} / 1 / 1}};
}  // namespace

namespace {

// Reads in binary so that two files can be compared byte for byte. A file that cannot be opened
// gives an empty string, so a match with non-empty bytes also proves that the file exists.
std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Creates the folder first, since ofstream does not, and replaces old contents. The stream is a
// temporary that closes at the end of its statement, so the bytes are written out before a test
// lets the server read them.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Every key of the file, at any depth.
void CollectKeys(const Json& json, std::set<std::string>& keys) {
  // Descends into each value whatever its key, so a name hidden in a record inside a list is still
  // found. Plain values end the recursion and add nothing.
  if (json.is_object()) {
    for (const auto& [key, value] : json.items()) {
      keys.insert(key);
      CollectKeys(value, keys);
    }
  } else if (json.is_array()) {
    // List elements have no keys of their own, but records among them do.
    for (const Json& element : json) CollectKeys(element, keys);
  }
}

}  // namespace

using DummyDBFile = OfflineServerTest;

// Starts without a database file and checks the preset twice: in the server's memory and in the
// file that configuring wrote.
TEST_F(DummyDBFile, AFirstLaunchWritesTheNewAccountPreset) {
  BootAndConfigure();
  ASSERT_TRUE(std::filesystem::exists(DataFile("DummyDB")));
  const Json file = FileJson();
  EXPECT_EQ(file["ver_user"], 66);

  const CDummyUserInfo_DB& user = DB().userInfo;
  EXPECT_EQ(user.Nickname, "#offline-new-user#");
  const std::vector<std::pair<PointKind, std::uint32_t>> expected{{PointKind::GOLD, 3000},
                                                                  {PointKind::HEART, 5},
                                                                  {PointKind::MAGIC_SPHERE, 10},
                                                                  {PointKind::FAVOR_MISSION, 3},
                                                                  {PointKind::CLAY_1, 100},
                                                                  {PointKind::CLAY_3, 100},
                                                                  {PointKind::CLAY_4, 0},
                                                                  {PointKind::BOOSTER_AIRPLANE, 3},
                                                                  {PointKind::BOOSTER_BOMB_MISSILE, 3},
                                                                  {PointKind::BOOSTER_MIRROR_BALL, 3},
                                                                  {PointKind::BOOSTER_SWAP, 3},
                                                                  {PointKind::BOOSTER_ONE_HIT, 3},
                                                                  {PointKind::BOOSTER_S_SPHERE_HIT, 0},
                                                                  {PointKind::ROULETTE, 0}};
  for (const auto& [kind, amount] : expected) {
    // Points is indexed by the kind's numeric value. The number is streamed so that a failure
    // tells which kind of the table was wrong.
    EXPECT_EQ(user.Points[static_cast<std::size_t>(kind)], amount) << static_cast<int>(kind);
  }
  EXPECT_EQ(user.RemainWitchCount, 100);
  // An ASSERT, because front(), [4] and back() below would read past the end of a shorter list.
  ASSERT_EQ(user.Items.size(), 42u);
  EXPECT_EQ(user.Items.front(), 201u);
  EXPECT_EQ(user.Items[4], 10000u);
  EXPECT_EQ(user.Items.back(), 3001u);
  EXPECT_EQ(user.Loadout.Player[static_cast<std::size_t>(LoadoutPosPlayer::ASSIST)], 201u);
  EXPECT_EQ(user.Loadout.Player[static_cast<std::size_t>(LoadoutPosPlayer::EMBLEM)], 119u);
  EXPECT_EQ(user.Loadout.Player[static_cast<std::size_t>(LoadoutPosPlayer::HAIR)], 0u);
  EXPECT_EQ(user.Loadout.Furniture[16].fullbody, 0u);
  EXPECT_EQ(user.Loadout.Furniture[25].fullbody, 0u);
  EXPECT_EQ(user.Loadout.Furniture[30].fullbody, 40000u);  // equipped without being owned
  EXPECT_FALSE(user.HasItem(40000));
  EXPECT_EQ(user.Loadout.Assistant[2].fullbody, 3001u);
  EXPECT_EQ(user.Loadout.Assistant[3].fullbody, 0u);
  EXPECT_EQ(DB().userWitchInfo.m_stages[4].m_witchUID, 11u);
  EXPECT_EQ(DB().userWitchInfo.m_shops[2].m_shopUID, 25008u);
  EXPECT_EQ(DB().userFavorMission.m_kind, static_cast<NPCKind>(28));
  // No favor mission NPC has progressed in a new account: each one starts at index 0.
  for (const CFavorMissionNPCInfo& npc : DB().userFavorMission.NPC) EXPECT_EQ(npc.m_index, 0);
  EXPECT_EQ(DB().QueensBuffTier, 0);

  const auto& rankings = DB().favorMissionRankings.m_rankings;
  // The database keeps 100 rankers, fewer than the 105 that DummyUsersFM() holds, so the last
  // stored name ends in 100.
  ASSERT_EQ(rankings.size(), 100u);
  EXPECT_EQ(rankings.front().m_score, 200100);
  EXPECT_EQ(rankings.back().m_nickname, "테스트유저_100");
  EXPECT_EQ(file["favorMissionRankings"]["m_rankings"].size(), 100u);

  // Starts at a value other than the expected one, so a callback that is never called fails the
  // check.
  PomeloREQError answer = PomeloREQError::NONE;
  // The preset is already in memory and on disk here, yet it does not count as an account: the
  // answer is still USER_DATA_EMPTY.
  Run(server->HasAccount([&](PomeloREQError e) { answer = e; }));
  EXPECT_EQ(answer, PomeloREQError::USER_DATA_EMPTY);
}

// Runs Boot() without Configuration(), so the rankers must be there before any database is loaded.
TEST_F(DummyDBFile, TheFakeRankersAreMadeAtEveryStart) {
  Boot();
  const auto& rankers = server->DummyUsersFM();
  ASSERT_EQ(rankers.size(), 105u);
  struct Case {
    int player;
    int score;
    std::uint32_t badge;
    std::uint32_t nameEffect;
  };
  // The rows fit simple formulas for player n. The score is 200150 - 50 * n: player 12 gets 200150
  // - 600 = 199550. The badge is 60000 + (n - 1) % 6 and the name effect 70000 + (n - 1) % 11,
  // with a remainder of 0 meaning none. Player 105 has 104 % 6 = 2 and 104 % 11 = 5, hence 60002
  // and 70005; player 12 has 11 % 11 = 0, hence no name effect.
  for (const Case& c : {Case{1, 200100, 0, 0}, Case{2, 200050, 60001, 70001}, Case{7, 199800, 0, 70006},
                        Case{12, 199550, 60005, 0}, Case{105, 194900, 60002, 70005}}) {
    // Players are numbered from 1, the list from 0.
    const CDummyFavorMissionRankingInfo& r = rankers[static_cast<std::size_t>(c.player - 1)];
    EXPECT_EQ(r.m_nickname, "테스트유저_" + std::to_string(c.player));
    EXPECT_EQ(r.m_score, c.score) << c.player;
    EXPECT_EQ(r.m_badgeUID, c.badge) << c.player;
    EXPECT_EQ(r.m_nameEffectUID, c.nameEffect) << c.player;
  }
}

TEST_F(DummyDBFile, DateTimesAreWrittenOnlyAsTheirTextTwinsInWholeSeconds) {
  BootAndConfigure();
  // The extra 750 ms must be cut off, not rounded: the text and the reloaded stamp both say
  // 10:15:30, not 10:15:31.
  const DummyTime stamp = At(2024, 5, 1, 10, 15, 30) + std::chrono::milliseconds(750);
  DB().userInfo.HeartStamp = stamp;
  DB().userInfo.PassiveItemStamps[2] = At(2024, 5, 3, 23, 0, 1);
  DB().userCraftInfo.EndStamp = At(2024, 5, 2, 15, 0, 0);
  server->DummyDB()->Save();

  const Json file = FileJson();
  EXPECT_EQ(file["userInfo"]["SaveHeartStamp"], "5/1/2024 10:15:30 AM");
  EXPECT_EQ(file["userInfo"]["SavePassiveItemStamp"][2], "5/3/2024 11:00:01 PM");
  // This stamp was not set by the test, so it shows how "never" is written: the first second of
  // year 1.
  EXPECT_EQ(file["userInfo"]["SaveChangeDateStamp"], "1/1/0001 12:00:00 AM");
  EXPECT_EQ(file["userCraftInfo"]["SaveEndStamp"], "5/2/2024 3:00:00 PM");
  std::set<std::string> keys;
  CollectKeys(file, keys);
  // These are the names of the date-time members themselves. The set is searched for whole names,
  // so "SaveEndStamp" does not count as "EndStamp", and a hit at any depth means that a raw stamp
  // got into the file.
  for (const char* dateTime : {"HeartStamp", "MagicSphereStamp", "PassiveItemStamps", "ChangeDateStamp",
                               "ChangeWeekMissionStamp", "ClubLeaveStamp", "EndStamp", "m_endStamp", "m_startStamp",
                               "RefreshStamp", "m_townViewEndStamp", "JoinClubEventStamp"}) {
    EXPECT_FALSE(keys.contains(dateTime)) << dateTime;
  }

  Relaunch();
  EXPECT_EQ(DB().userInfo.HeartStamp, At(2024, 5, 1, 10, 15, 30));
  EXPECT_EQ(DB().userInfo.PassiveItemStamps[2], At(2024, 5, 3, 23, 0, 1));
  EXPECT_EQ(DB().userCraftInfo.EndStamp, At(2024, 5, 2, 15, 0, 0));
  // The year 1 text must come back as exactly the same stamp, or an unset time would turn into a
  // real one after a relaunch.
  EXPECT_EQ(DB().userInfo.ChangeDateStamp, kYearOne);
}

// Fills lists, nested records and an optional with values unlike the preset's, then checks that
// save, load and save again gives identical bytes. A member lost or changed on the way would show
// as a difference.
TEST_F(DummyDBFile, ASavedDatabaseLoadsAndSavesToTheSameFile) {
  BootAndConfigure();
  CDummyDB& db = DB();
  db.userInfo.Nickname = "Mina";
  db.userInfo.RecvCashbackIndex = {1, 3};
  db.userInfo.AttendanceEvents.push_back(CDummyUserAttendanceEventInfo_DB{7, 3, 2, 5, false});
  db.userStoreInfo.AddBuyLimit(900);
  // An engaged but empty list, as opposed to a missing one.
  db.userPomeloMissionInfo.m_dailys = std::vector<CDummyPMDailyData>{};
  db.userClothesPassInfo.m_completeUIDs = {4, 5};
  db.userClubInfo.Member.push_back(CDummyUserClubMembar_DB{"a", "b", 1, 2, 3, 4, 5, 6, Text(At(2024, 4, 1))});
  server->DummyDB()->Save();
  const std::string first = ReadBytes(DataFile("DummyDB"));

  clock->now += std::chrono::hours(5);  // the store's refresh stamp moves, but it is not written
  Relaunch();
  EXPECT_EQ(DB().userInfo.RecvCashbackIndex, (std::vector<int>{1, 3}));
  EXPECT_EQ(DB().userStoreInfo.BuyLimitInfos.size(), 1u);
  // The refresh stamp is worked out afresh at load, 60 minutes after the current clock, so it
  // follows the five-hour jump.
  EXPECT_EQ(DB().userStoreInfo.RefreshStamp, clock->now + std::chrono::minutes(60));
  server->DummyDB()->Save();
  EXPECT_EQ(ReadBytes(DataFile("DummyDB")), first);
}

// The file's text is written straight from the records: it must say what
// the JSON conversion says, for every kind of value, texts that need
// escaping or are not UTF-8 included, and read back to the same records.
TEST_F(DummyDBFile, TheSavedTextSaysWhatTheJsonConversionSays) {
  BootAndConfigure();
  CDummyDB& db = DB();
  db.userInfo.Nickname = "Mi\"na\\ \n\x01 \xE3\x83\x9F \xFF";  // quote, backslash, controls, UTF-8, a stray byte
  // The largest 32-bit unsigned value. Together with 4000000000 in Items, which is above the
  // signed maximum of 2147483647, it catches a writer or reader that goes through a signed int.
  db.userInfo.RubyPoint = 4294967295u;
  db.userInfo.MatchStage = -3;
  db.userInfo.MysteryBox = true;
  db.userInfo.Items = {1, 2, 4000000000u};
  db.userPomeloMissionInfo.m_dailys.reset();  // a missing list is written empty
  db.userPomeloMissionInfo.m_weeks = std::vector<CDummyPMWeekData>{CDummyPMWeekData{{7, 8, 2, 31, -5, true}}};
  db.userFavorMission.m_kind = NPCKind::TIRSA;
  db.userClubInfo.Member.push_back(CDummyUserClubMembar_DB{"a", "", 1, 2, 3, 4, 5, 6, Text(At(2024, 4, 1))});
  server->DummyDB()->Save();
  const std::string text = ReadBytes(DataFile("DummyDB"));
  // The stray byte becomes a replacement character, as the JSON library's
  // own writing makes it.
  EXPECT_EQ(Json::parse(text), Json::parse(Json(db).dump(-1, ' ', false, Json::error_handler_t::replace)));
  // Here the exact text counts: the saved file holds what DummyDBText() returns, with nothing
  // added.
  EXPECT_EQ(text, DummyDBText(db));

  Relaunch();
  EXPECT_EQ(DB().userInfo.Items, (std::vector<std::uint32_t>{1, 2, 4000000000u}));
  EXPECT_EQ(DB().userInfo.RubyPoint, 4294967295u);
  EXPECT_EQ(DB().userInfo.MatchStage, -3);
  // Compares the first nine bytes: M, i, quote, n, a, backslash, space, newline and 0x01. The
  // whole name would not match what was set, because its stray last byte was replaced on writing.
  EXPECT_EQ(DB().userInfo.Nickname.substr(0, 9), "Mi\"na\\ \n\x01");
  ASSERT_TRUE(DB().userPomeloMissionInfo.m_weeks);
  EXPECT_EQ(DB().userPomeloMissionInfo.m_weeks->at(0).m_value, -5);
  // The reloaded records convert to the same JSON as the file, so the check covers every member
  // the conversion writes, beyond the few picked out above.
  EXPECT_EQ(Json(DB()), Json::parse(text));
}

// An empty nickname makes Save() put the preset back in memory and in the file. The first save,
// with a name set, shows that a changed amount is otherwise kept: gold stays 5 until the name is
// cleared, then returns to 3000.
TEST_F(DummyDBFile, ASaveWithAnEmptyNicknameRebuildsThePreset) {
  BootAndConfigure();
  DB().userInfo.Nickname = "Mina";
  DB().userInfo.Point(PointKind::GOLD) = 5;
  server->DummyDB()->Save();
  EXPECT_EQ(FileJson()["userInfo"]["Points"][0], 5);

  DB().userInfo.Nickname.clear();
  server->DummyDB()->Save();
  EXPECT_EQ(DB().userInfo.Nickname, "#offline-new-user#");
  EXPECT_EQ(DB().userInfo.Point(PointKind::GOLD), 3000u);
  EXPECT_EQ(FileJson()["userInfo"]["Points"][0], 3000);
}

TEST_F(DummyDBFile, AFileOfAnotherVersionIsReplacedAndKeepsOnlyTheQueensBuffTier) {
  Boot();
  // The old file differs from the preset in name, gold and tier, so each check below can tell a
  // kept value from a replaced one: 7 gold becomes 3000, while tier 4 stays.
  WriteBytes(
      DataFile("DummyDB"),
      Json{{"ver_user", 65}, {"QueensBuffTier", 4}, {"userInfo", {{"Nickname", "Old"}, {"Points", {7}}}}}.dump());
  server->Configuration();
  EXPECT_EQ(DB().ver_user, 66);
  EXPECT_EQ(DB().userInfo.Nickname, "#offline-new-user#");
  EXPECT_EQ(DB().userInfo.Point(PointKind::GOLD), 3000u);
  EXPECT_EQ(DB().QueensBuffTier, 4);
  EXPECT_EQ(FileJson()["ver_user"], 66);
  // A file that reads well but has another version does not count as damaged, so no "broken" copy
  // is made.
  EXPECT_FALSE(std::filesystem::exists(DataFile("DummyDB.broken")));
}

TEST_F(DummyDBFile, AFileOfAnotherVersionIsKeptAsANumberedCopyAndReportedBeforeItIsReplaced) {
  Boot();
  const std::string first =
      Json{{"ver_user", 65}, {"userInfo", {{"Nickname", "Old"}, {"Points", {7}}}}}.dump();
  WriteBytes(DataFile("DummyDB"), first);
  // Cleared before each launch, so that a line from an earlier one cannot satisfy the check.
  log.Clear();
  server->Configuration();
  EXPECT_TRUE(log.Contains("[Pomelo] CPomeloProtocolWithDummy.Configuration() - the database is of version 65, not 66: "
                           "it is kept as \"DummyDB.ver65\" and a new account was made"));
  EXPECT_EQ(ReadBytes(DataFile("DummyDB.ver65")), first);
  EXPECT_EQ(FileJson()["ver_user"], 66);

  // A second old file never overwrites or renames the first copy: it takes
  // the next free number, the name its line gives.
  const std::string second = Json{{"ver_user", 65}, {"userInfo", {{"Nickname", "Older"}}}}.dump();
  WriteBytes(DataFile("DummyDB"), second);
  log.Clear();
  Relaunch();
  EXPECT_TRUE(log.Contains("it is kept as \"DummyDB.ver65.1\" and a new account was made"));
  EXPECT_EQ(ReadBytes(DataFile("DummyDB.ver65")), first);
  EXPECT_EQ(ReadBytes(DataFile("DummyDB.ver65.1")), second);

  // A file without a version is another version too; a current one is not copied.
  WriteBytes(DataFile("DummyDB"), Json{{"userInfo", {{"Nickname", "None"}}}}.dump());
  // A missing version reads as 0, which is where the name "ver0" comes from.
  Relaunch();
  EXPECT_TRUE(std::filesystem::exists(DataFile("DummyDB.ver0")));
  log.Clear();
  // This launch finds the version 66 file that the previous one wrote, so it must neither report
  // nor copy anything.
  Relaunch();
  EXPECT_FALSE(log.Contains("the database is of version"));
  EXPECT_FALSE(std::filesystem::exists(DataFile("DummyDB.ver66")));
  EXPECT_FALSE(std::filesystem::exists(DataFile("DummyDB.broken")));
}

TEST_F(DummyDBFile, AnUnreadableFileIsKeptAsideAndReportedBeforeANewDatabaseIsMade) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Each text fails in a different way: the first is cut off before a value, while the others are
  // valid JSON whose version, amount or record does not fit its member.
  const std::vector<Case> cases{
      {"not JSON", "{\"ver_user\": 66, \"userInfo\": "},
      {"a field of the wrong kind", Json{{"ver_user", "66"}}.dump()},
      {"an amount out of range", Json{{"ver_user", 66}, {"userInfo", {{"Points", {-1}}}}}.dump()},
      {"a list where a record belongs", Json{{"ver_user", 66}, {"userInfo", Json::array()}}.dump()},
  };
  Boot();
  for (const Case& c : cases) {
    // Frees the plain name for the next case. With the last backup still there, the new one would
    // be numbered and the checks on "DummyDB.broken" would look at the wrong bytes.
    std::filesystem::remove(DataFile("DummyDB.broken"));
    WriteBytes(DataFile("DummyDB"), c.bytes);
    log.Clear();
    server->Configuration();
    EXPECT_TRUE(log.Contains("Failed to load data, resetting")) << c.what;
    EXPECT_TRUE(
        log.Contains("[Pomelo] CPomeloProtocolWithDummy.Configuration() - the database could not be read: it is "
                     "kept as \"DummyDB.broken\" and a new account was made"))
        << c.what;
    // The backup must hold the damaged file's own bytes, so it has to be taken before the new
    // database is written to the same path.
    EXPECT_EQ(ReadBytes(DataFile("DummyDB.broken")), c.bytes) << c.what;
    EXPECT_EQ(DB().userInfo.Point(PointKind::GOLD), 3000u) << c.what;
    EXPECT_EQ(FileJson()["ver_user"], 66) << c.what;
  }
}

TEST_F(DummyDBFile, AnUnreadableFileIsReportedWithTheFileAndTheJsonPath) {
  struct Case {
    std::string bytes;
    const char* why;
  };
  // The path leads to the value that failed, list index included: in {7, -1} the 7 is fine, so the
  // report names index 1. The range comes from the member's type, unsigned for points and signed
  // for the version. The cut-off text is 29 bytes long, so its error is at byte 30, just past the
  // end, where a value was due.
  const std::vector<Case> cases{
      {Json{{"ver_user", "66"}}.dump(), "/ver_user: expected an integer, found string"},
      {Json{{"ver_user", 66}, {"userInfo", {{"Points", {7, -1}}}}}.dump(),
       "/userInfo/Points/1: -1 is outside 0..4294967295"},
      {Json{{"ver_user", 66}, {"userInfo", Json::array()}}.dump(), "/userInfo: expected an object, found array"},
      {Json{{"ver_user", 66}, {"userInfo", {{"Nickname", 5}}}}.dump(),
       "/userInfo/Nickname: expected a string, found number"},
      {Json{{"ver_user", 4294967296}}.dump(), "/ver_user: 4294967296 is outside -2147483648..2147483647"},
      {"{\"ver_user\": 66, \"userInfo\": ", "malformed JSON at byte 30"},
  };
  Boot();
  // The backups are not removed between cases here, since only the load error and the fresh preset
  // are checked, not the copies' names.
  for (const Case& c : cases) {
    WriteBytes(DataFile("DummyDB"), c.bytes);
    log.Clear();
    server->Configuration();
    EXPECT_TRUE(log.Contains("[Opal] CSaveGame`1.Load(): Failed to load data, resetting: " +
                             DataFile("DummyDB").string() + ": " + c.why))
        << c.bytes;
    EXPECT_EQ(DB().userInfo.Point(PointKind::GOLD), 3000u) << c.bytes;
  }
}

TEST_F(DummyDBFile, ALaterUnreadableFileNeverOverwritesAnEarlierBackup) {
  Boot();
  // Bare words are not JSON, so both files fail to parse, and their different texts show which
  // backup is which.
  WriteBytes(DataFile("DummyDB"), "first");
  server->Configuration();
  WriteBytes(DataFile("DummyDB"), "second");
  // Drops the first backup's report, so the line checked below comes from the second damaged file.
  log.Clear();
  Relaunch();
  EXPECT_TRUE(log.Contains("it is kept as \"DummyDB.broken.1\" and a new account was made"));
  EXPECT_EQ(ReadBytes(DataFile("DummyDB.broken")), "first");
  EXPECT_EQ(ReadBytes(DataFile("DummyDB.broken.1")), "second");
  log.Clear();
  Relaunch();  // a good file: the backups stay under the names their lines gave, nothing is reported
  EXPECT_EQ(ReadBytes(DataFile("DummyDB.broken")), "first");
  EXPECT_EQ(ReadBytes(DataFile("DummyDB.broken.1")), "second");
  EXPECT_FALSE(std::filesystem::exists(DataFile("DummyDB.broken.2")));
  EXPECT_FALSE(log.Contains("could not be read"));
}

TEST_F(DummyDBFile, ReadingIsLenientAboutMembersButKeepsRecordsWhole) {
  Boot();
  Json points = Json::array();
  // Each entry holds its own index, so a shifted list would show up as a wrong amount.
  for (int i = 0; i < 25; ++i) points.push_back(i);  // five more than there are kinds
  WriteBytes(DataFile("DummyDB"),
             Json{{"ver_user", 66},
                  {"futureMember", {{"x", 1}}},
                  {"userInfo", {{"Nickname", "Mina"}, {"Points", points}, {"Loadout", {{"Player", {1, 2}}}}}}}
                 .dump());
  server->Configuration();
  const CDummyUserInfo_DB& user = DB().userInfo;
  EXPECT_EQ(user.Nickname, "Mina");
  // Index 19 is the last kind, and its amount of 19 shows that the first 20 entries were kept in
  // place and the five extra ones dropped.
  EXPECT_EQ(user.Point(PointKind::HALLOWEEN), 19u);
  EXPECT_EQ(user.Loadout.Player[1], 2u);
  // The file gives two of the Player slots; the rest keep their default instead of the list
  // shrinking to two.
  EXPECT_EQ(user.Loadout.Player[2], 0u);
  EXPECT_EQ(user.FactorySlotNum, 1);  // missing: the default
  EXPECT_EQ(user.AttendanceBasic.m_day, 1);
  EXPECT_TRUE(user.AttendanceBasic.m_checkable);
  EXPECT_FALSE(std::filesystem::exists(DataFile("DummyDB.broken")));
  server->DummyDB()->Save();
  // Saving writes the list at its full size of 20, not the 25 entries that were read.
  EXPECT_EQ(FileJson()["userInfo"]["Points"].size(), 20u);
}

// Works on records alone, with no server or file, and checks where the client's form differs from
// the stored one.
TEST_F(DummyDBFile, ConversionsGiveTheClientItsRecords) {
  CDummyUserInfo_DB user;
  user.Nickname = "Mina";
  user.Items = {5, 9};
  user.Loadout.Assistant[1].fullbody = 2001;
  user.Loadout.Furniture[30].fullbody = 40000;
  user.AttendanceEvents = {CDummyUserAttendanceEventInfo_DB{3, 4, 2, 5, false}};
  user.RecvCashbackIndex = {2};
  user.ChangeDateStamp = At(2024, 5, 2) + std::chrono::milliseconds(400);
  const CMyUserInfo info = user.ToUserInfo();
  EXPECT_EQ(info.Nickname, "Mina");
  EXPECT_EQ(info.Items.size(), 2u);
  // The stored slot's fullbody becomes the first element of the client's slot.
  EXPECT_EQ(info.Loadout.Assistant[1][0], 2001u);
  EXPECT_EQ(info.Loadout.Furniture[30][0], 40000u);
  // The stored list of events becomes a map keyed by each event's first field, here 3. The ASSERT
  // keeps at(3) below from throwing.
  ASSERT_TRUE(info.AttendanceEvents.contains(3));
  EXPECT_EQ(info.AttendanceEvents.at(3).m_remainDay, 4);
  EXPECT_FALSE(info.AttendanceEvents.at(3).m_checkable);
  EXPECT_EQ(info.RecvCashbackIndex, std::vector<int>{2});
  // The 400 ms set above are cut off, so the client gets whole seconds.
  EXPECT_EQ(info.ChangeDateStamp, ToUtcStamp(At(2024, 5, 2)));

  CDummyUserClubEventInfo_DB clubEvent;
  // Without a score of one's own the ranking is empty; a score of 40 adds a single row that
  // carries it.
  EXPECT_TRUE(clubEvent.ToInfo().m_rankInfos.empty());
  clubEvent.m_myClubEventScore = 40;
  ASSERT_EQ(clubEvent.ToInfo().m_rankInfos.size(), 1u);
  EXPECT_EQ(clubEvent.ToInfo().m_rankInfos[0].m_score, 40u);

  CDummyClothesPassInfo_DB clothes;
  clothes.m_completeUIDs = {3, 1, 3};
  // The stored list may repeat a UID; the set drops the second 3 and sorts the rest.
  EXPECT_EQ(clothes.ToPassInfo().m_completePassUIDs, (std::set<std::uint32_t>{1, 3}));
  // A season pass without any progress reports -1 as its basic score, not 0.
  EXPECT_EQ(CDummySeasonPassInfo_DB{}.ToPassInfo().m_basicScore, -1);
}
