// The characters' message tables read from content: each character's lines
// in the current language arrive when the load ends, a table that does not
// read gives one error line and costs only its own lines, and a character
// in a district shows the lines of its own table; every character the town
// can place ships both tables in both languages.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "framework/foundation/localization/localization_system.h"
#include "game/shell/table_reader.h"
#include "platform/content/catalog.h"
#include "tests/town/npc/npc_fixture.h"

using npc_test::DistrictTest;

namespace {

// What the loader's callback delivered. Load wraps it in an optional, so a callback that never
// came differs from one that came with ok false and no lines.
struct Answer {
  bool ok = false;
  std::vector<std::string> lines;
};

struct MsgTableTest : DistrictTest {
  void SetUp() override {
    DistrictTest::SetUp();
    // DistrictTest::SetUp installs a source that answers from `lines`. It is dropped here so that
    // the loads below go to the content tables, which is why this must follow the base set-up.
    NPCLocLoader::__Reset();
    // Wraps a JSON array as a whole table, so table("[]") gives {"list": []}. The cut-off table
    // and the one with the wrong member are written out by hand because they break this very
    // shape.
    const auto table = [](const char* lines) { return std::string(R"({"list": )") + lines + "}"; };
    add("TIRSA", "MsgTable_English", table(R"(["Nice day, <username>!", "The bread smells good."])"));
    add("TIRSA", "ActionMsgTable_English", table(R"(["Over here!"])"));
    add("TIRSA", "MsgTable_Japanese", table(R"(["いい天気だね。"])"));
    add("BELVA", "MsgTable_English", R"({"list": ["cut off)");
    add("BELVA", "ActionMsgTable_English", table(R"(["Hm?"])"));
    add("DORVO", "MsgTable_English", table(R"([1, 2])"));
    add("DORVO", "ActionMsgTable_English", R"({"lines": ["a"]})");
    add("WELNA", "MsgTable_English", table("[]"));
    // The add calls change only m_catalog in memory, so it is written once after the last of them.
    // The temporary stream closes at the end of the statement, so the catalog load that follows
    // reads a complete file.
    std::ofstream(m_content.Content() / "catalog.json") << m_catalog.dump(1);
    std::string error;
    ASSERT_TRUE(m_runtime.Catalog().Load(m_content.Content(), &error)) << error;
    if (LocalizationSystemCore::__IsExist()) LocalizationSystemCore::FW()->ChangeLanguage(platform::SystemLanguage::English);
    Frames(2);
    // The tests count error lines from zero, so whatever set-up logged must not be among them.
    log.Clear();
  }

  // Writes one table file and points its address at it. The first call creates
  // msg_table_test/0.json, the next 1.json, so no two tables share a file.
  void add(const std::string& kind, const std::string& table, const std::string& text) {
    if (m_catalog.is_null()) m_catalog = nlohmann::json::parse(std::ifstream(m_content.Content() / "catalog.json"));
    const std::string file = "msg_table_test/" + std::to_string(m_files++) + ".json";
    std::filesystem::create_directories(m_content.Content() / "msg_table_test");
    std::ofstream(m_content.Content() / file) << text;
    // In place of the shipped table of that address.
    const std::string address = "Assets/Contents/Remote/Town/Localization/" + kind + "/" + table + ".asset";
    nlohmann::json& entries = m_catalog["entries"];
    for (auto it = entries.begin(); it != entries.end();) {
      // erase returns the iterator after the removed entry, so the loop header has no increment.
      // Dropping every entry of this address first leaves the one pushed below as its only entry.
      it = (*it)["address"] == address ? entries.erase(it) : it + 1;
    }
    entries.push_back({{"address", address},
                                    {"type", "Table"},
                                    {"file", file},
                                    {"labels", {"remote"}}});
  }

  // The loader's answer once the load has ended; none when it never came.
  std::optional<Answer> Load(NPCKind kind, bool action) {
    // Runs frames until the callback fires, 30 at most. `got` is tested before each frame, so an
    // answer given during the call itself costs no frame.
    std::optional<Answer> got;
    const auto callback = [&got](bool ok, std::vector<std::string> lines) { got = Answer{ok, std::move(lines)}; };
    action ? NPCLocLoader::LoadActionBalloonMsg(kind, callback) : NPCLocLoader::LoadBalloonMsg(kind, callback);
    for (int i = 0; i < 30 && !got; ++i) Frames(1);
    return got;
  }

  // Null until the first add reads the catalog from disk; later calls keep editing the same copy.
  nlohmann::json m_catalog;
  int m_files = 0;
};

}  // namespace

// add builds its addresses in this same form, so its tables take the place of the shipped ones
// only while TableAddress keeps to it.
TEST_F(MsgTableTest, TheAddressNamesTheCharacterAndTheLanguageAsTheContentDoes) {
  EXPECT_EQ(NPCLocLoader::TableAddress(NPCKind::POMELO, "English", false),
            "Assets/Contents/Remote/Town/Localization/POMELO/MsgTable_English.asset");
  EXPECT_EQ(NPCLocLoader::TableAddress(NPCKind::DRUSTAN, "Japanese", true),
            "Assets/Contents/Remote/Town/Localization/DRUSTAN/ActionMsgTable_Japanese.asset");
}

TEST_F(MsgTableTest, ACharactersLinesArriveWhenTheLoadEnds) {
  bool answered = false;
  NPCLocLoader::LoadBalloonMsg(NPCKind::TIRSA, [&answered](bool, std::vector<std::string>) { answered = true; });
  // No frame has run since the request, so an answer here could only have come from inside the
  // call.
  EXPECT_FALSE(answered) << "the table is read from content, not at once";
  const std::optional<Answer> autoLines = Load(NPCKind::TIRSA, false);
  ASSERT_TRUE(autoLines.has_value());
  EXPECT_TRUE(autoLines->ok);
  // The loader hands over <username> untouched; the name is put in only when a balloon shows the
  // line.
  EXPECT_EQ(autoLines->lines, (std::vector<std::string>{"Nice day, <username>!", "The bread smells good."}));
  const std::optional<Answer> actionLines = Load(NPCKind::TIRSA, true);
  ASSERT_TRUE(actionLines.has_value());
  EXPECT_EQ(actionLines->lines, (std::vector<std::string>{"Over here!"}));
  EXPECT_EQ(log.ErrorCount(), 0);

  // The same request is repeated after the switch, so English lines kept from the earlier load
  // would fail the comparison below.
  LocalizationSystemCore::FW()->ChangeLanguage(platform::SystemLanguage::Japanese);
  Frames(2);
  const std::optional<Answer> japanese = Load(NPCKind::TIRSA, false);
  ASSERT_TRUE(japanese.has_value());
  EXPECT_EQ(japanese->lines, (std::vector<std::string>{"いい天気だね。"}));
}

TEST_F(MsgTableTest, ATableThatDoesNotReadGivesOneErrorLineAndCostsOnlyItsOwnLines) {
  struct Case {
    const char* what;
    NPCKind kind;
    bool action;
    const char* address;
  };
  // Each case fails at a different step: text that is not valid JSON, valid JSON with the wrong
  // element type, and valid JSON with an unknown member name.
  const Case cases[] = {
      {"cut off", NPCKind::BELVA, false, "Localization/BELVA/MsgTable_English.asset"},
      {"numbers for lines", NPCKind::DORVO, false, "Localization/DORVO/MsgTable_English.asset"},
      {"a member it does not have", NPCKind::DORVO, true, "Localization/DORVO/ActionMsgTable_English.asset"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case, so the count of 1 below belongs to this table alone.
    log.Clear();
    const std::optional<Answer> got = Load(c.kind, c.action);
    ASSERT_TRUE(got.has_value()) << "a bad table is still answered";
    EXPECT_FALSE(got->ok);
    EXPECT_TRUE(got->lines.empty());
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_EQ(log.Count(c.address), 1);
  }
  const std::optional<Answer> beside = Load(NPCKind::BELVA, true);
  ASSERT_TRUE(beside.has_value());
  EXPECT_TRUE(beside->ok) << "the character's other table still reads";
  EXPECT_EQ(beside->lines, (std::vector<std::string>{"Hm?"}));
}

TEST_F(MsgTableTest, NoCharacterIsAnsweredAtOnceWithoutLines) {
  std::vector<bool> oks;
  const auto callback = [&oks](bool ok, std::vector<std::string> lines) {
    EXPECT_TRUE(lines.empty());
    oks.push_back(ok);
  };
  NPCLocLoader::LoadBalloonMsg(static_cast<NPCKind>(28), callback);
  NPCLocLoader::LoadActionBalloonMsg(static_cast<NPCKind>(-1), callback);
  // Both answers are compared before any frame runs, which is what proves they came at once. The
  // two kinds lie just outside the 1 to 27 that the shipped tables cover.
  EXPECT_EQ(oks, (std::vector<bool>{false, false}));
  // An answer nobody waits for goes nowhere.
  NPCLocLoader::LoadBalloonMsg(NPCKind::TIRSA, nullptr);
  // Gives the load without a callback time to end. Still two answers and no error line means that
  // it ended quietly and neither refused kind was answered again.
  Frames(3);
  EXPECT_EQ(oks.size(), 2u);
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(MsgTableTest, ACharacterShowsItsOwnTablesLinesAndOneWithABadTableStillActs) {
  // Fills the <username> of the first line, so "Nice day, <username>!" is shown as "Nice day,
  // Pim!".
  PomeloGame::MyUserInfo().Nickname = "Pim";
  balloons->SetLayer(BalloonLayerFlagLayout::Default_Mask);
  balloons->ShowBalloon();
  // With a cast of 0 the district gets no tour control to place characters, so the two placed
  // below are on their own.
  MakeDistrict(0);
  TownNpc* tirsa = centre->PlaceTourist(NPCKind::TIRSA, CDistrictInfo(TownDistrictID::SorvelFrontYard, 2),
                                        CDistrictInfo::__WANDER);
  TownNpc* belva = centre->PlaceTourist(NPCKind::BELVA, CDistrictInfo(TownDistrictID::SorvelFrontYard, 3),
                                        CDistrictInfo::__WANDER);
  ASSERT_NE(tirsa, nullptr);
  ASSERT_NE(belva, nullptr);
  TownBalloonText* line = nullptr;
  // Seconds counts 60 frames to a second, so this waits up to 31 s. It stops at the first frame
  // with a balloon, while its text can still be read.
  for (int i = 0; i < 31 * 60 && line == nullptr; ++i) {
    Frames(1);
    line = tirsa->Balloon()->AutoBalloon();
  }
  ASSERT_NE(line, nullptr) << "a line within the longest wait";
  EXPECT_TRUE(line->Text() == "Nice day, Pim!" || line->Text() == "The bread smells good.") << line->Text();
  EXPECT_EQ(belva->Balloon()->AutoBalloon(), nullptr) << "its lines do not read";
  int ends = 0;
  // The callback counts instead of setting a flag, so an end reported twice would also fail the
  // check after 3.1 s.
  belva->PlayActionBalloon([&ends] { ++ends; });
  Frames(1);
  ASSERT_NE(belva->Balloon()->ActionBalloon(), nullptr) << "its action lines still do";
  EXPECT_EQ(belva->Balloon()->ActionBalloon()->Text(), "Hm?");
  Seconds(3.1);
  EXPECT_EQ(ends, 1);
  // The log was last cleared in SetUp, so this spans the whole wait: the failed table is not read
  // again each time a line is due.
  EXPECT_EQ(log.Count("Localization/BELVA/MsgTable_English.asset"), 1) << "read once, told once";
}

// Uses the source tree's content directly and no fixture, so the tables that MsgTableTest swaps in
// play no part here.
TEST(ShippedMsgTables, EveryCharacterHasBothTablesInEveryShippedLanguage) {
  platform::ContentCatalog catalog;
  std::string error;
  ASSERT_TRUE(catalog.Load(std::filesystem::path(POMELO_SOURCE_DIR) / "content", &error)) << error;
  int tables = 0;
  for (int k = 1; k < 28; ++k) {
    for (const std::string language : {"English", "Japanese", "Korean", "ChineseTraditional"}) {
      for (const bool action : {false, true}) {
        const std::string address = NPCLocLoader::TableAddress(static_cast<NPCKind>(k), language, action);
        const platform::CatalogEntry* entry = catalog.Find(address);
        ASSERT_NE(entry, nullptr) << address;
        std::ifstream in(catalog.PathOf(*entry));
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::optional<NPCBalloonMsgTableData> table = ParseTable<NPCBalloonMsgTableData>(text, &error);
        ASSERT_TRUE(table.has_value()) << address << ": " << error;
        // An action table needs at least one line, the other kind at least two.
        EXPECT_GE(table->list.size(), action ? 1u : 2u) << address;
        for (const std::string& line : table->list) EXPECT_FALSE(line.empty()) << address;
        ++tables;
      }
    }
  }
  // 27 characters by 4 languages by 2 tables is 216. Shortening one of the loops would show up
  // here even if every table still read.
  EXPECT_EQ(tables, 216);
}
