// The three save files: their defaults, the progress file's version rule,
// the properties that write them, and file names made from account ids.
#include <chrono>
#include <limits>

#include <nlohmann/json.hpp>

#include "game/shell/pomelo_helper.h"
#include "game/shell/save_file_name.h"
#include "tests/game/shell/shell_fixture.h"

namespace {
// "Never" in stamps: 0001-01-01 00:00:00 UTC.
constexpr std::chrono::sys_seconds kYearOne{std::chrono::sys_days{std::chrono::year{1} / 1 / 1}};
}  // namespace

namespace {

using nlohmann::json;

class SaveFiles : public ShellTest {
 protected:
  // Goes through ReadText, which drains the save queue first, so the JSON is what the last setter
  // queued. A missing file reads as empty text, and json::parse then throws and fails the test.
  json ReadJson(const std::string& name) { return json::parse(ReadText(DataDir() / name)); }
};

// A save holds one tutorial flag per step.
json Flags(bool value, std::size_t count = kTutorialFlagCount) { return json(std::vector<bool>(count, value)); }

}  // namespace

TEST_F(SaveFiles, AFreshDataFolderGetsTheDefaultDeviceSettings) {
  PomeloGame& game = Boot();
  const json save = ReadJson("save");
  // Compares the whole object, so an extra or a missing member fails as well as a wrong value. A
  // member added to the settings has to be added here too.
  EXPECT_EQ(save, json::parse(R"({"masterVolume": 1.0, "sfxVolume": 1.0, "musicVolume": 1.0, "Language": 42,
                                 "CheckPush": false, "EnablePush": true, "EnableNightPush": true})"));
  // The stored 42 stands for "not chosen" and reaches the localization system as Unknown.
  EXPECT_EQ(LocalizationSystemCore::SavedLanguage, platform::SystemLanguage::Unknown);

  // 0.25 is exact in both float and double, so the value read back from the file can be compared
  // with plain equality.
  game.SetMusicVolume(0.25f);
  game.SetEnableNightPush(false);
  game.SetSavedLanguage(23);
  const json changed = ReadJson("save");
  EXPECT_EQ(changed["musicVolume"], 0.25);
  EXPECT_EQ(changed["EnableNightPush"], false);
  EXPECT_EQ(changed["Language"], 23);
}

// The file has to be written before Boot, because the settings are read during the boot. It holds
// two members only: 22 arrives as Japanese without any remapping, and the absent members take
// their defaults.
TEST_F(SaveFiles, TheSavedLanguageReachesTheLocalizationSystemAsItStands) {
  WriteText(DataDir() / "save", R"({"Language": 22, "sfxVolume": 0.5})");
  PomeloGame& game = Boot();
  EXPECT_EQ(LocalizationSystemCore::SavedLanguage, platform::SystemLanguage::Japanese);
  EXPECT_FLOAT_EQ(game.SFXVolume(), 0.5f);
  EXPECT_TRUE(game.EnablePush()) << "a member the file lacks keeps its default";
}

// Converts JSON straight into SaveGameConfig, with no file or game involved, so each row checks
// the conversion alone. 1e39 is above the largest float (about 3.4e38), yet the log line must
// still show 1e+39, and 99999999999, too big for 32 bits, must be shown whole. Volumes go to the
// nearer end of 0..1, so -0.25 gives 0.0, while a bad language always gives 42. The rows 0 and 41
// are accepted in silence and 43 is refused.
TEST_F(SaveFiles, SettingsOutOfRangeAreClampedOrFallBackWithALogLine) {
  struct Case {
    const char* file;
    float master, sfx, music;
    int language;
    const char* logged;  // empty: nothing logged
  };
  const Case cases[] = {
      {R"({"masterVolume": 1e39})", 1.0f, 1.0f, 1.0f, 42, "SaveGameConfig.masterVolume: 1e+39 is outside 0..1, 1.0 used."},
      {R"({"sfxVolume": -1e39})", 1.0f, 0.0f, 1.0f, 42, "SaveGameConfig.sfxVolume: -1e+39 is outside 0..1, 0.0 used."},
      {R"({"musicVolume": 1.5})", 1.0f, 1.0f, 1.0f, 42, "SaveGameConfig.musicVolume: 1.5 is outside 0..1, 1.0 used."},
      {R"({"musicVolume": -0.25})", 1.0f, 1.0f, 0.0f, 42, "SaveGameConfig.musicVolume: -0.25 is outside 0..1"},
      {R"({"masterVolume": 0, "sfxVolume": 1, "musicVolume": 0.5})", 0.0f, 1.0f, 0.5f, 42, ""},
      {R"({"Language": 43})", 1.0f, 1.0f, 1.0f, 42, "SaveGameConfig.Language: 43 is not a language, 42 (not chosen) used."},
      {R"({"Language": -1})", 1.0f, 1.0f, 1.0f, 42, "SaveGameConfig.Language: -1 is not a language"},
      {R"({"Language": 99999999999})", 1.0f, 1.0f, 1.0f, 42, "SaveGameConfig.Language: 99999999999 is not a language"},
      {R"({"Language": 0})", 1.0f, 1.0f, 1.0f, 0, ""},
      {R"({"Language": 41})", 1.0f, 1.0f, 1.0f, 41, ""},
  };
  for (const Case& c : cases) {
    // The recorder lives as long as the fixture. Without clearing, lines from an earlier row would
    // break the "nothing logged" rows.
    log.Clear();
    // A new config per row, so that members the row leaves out show their defaults and not the
    // previous row's values.
    SaveGameConfig config;
    json::parse(c.file).get_to(config);
    EXPECT_EQ(config.masterVolume, c.master) << c.file;
    EXPECT_EQ(config.sfxVolume, c.sfx) << c.file;
    EXPECT_EQ(config.musicVolume, c.music) << c.file;
    EXPECT_EQ(config.Language, c.language) << c.file;
    if (*c.logged == '\0') {
      EXPECT_TRUE(log.Lines().empty()) << c.file;
    } else {
      EXPECT_EQ(log.Count(c.logged), 1) << c.file;
    }
  }
}

// The out-of-range members of the file are corrected in memory at load: 1e39 becomes 1.0, and 77
// becomes 42, which is Unknown. The setters then apply the same ranges to what callers pass in.
TEST_F(SaveFiles, AVolumeBeyondFloatIsSavedAsOneAndTheSettersKeepTheRanges) {
  WriteText(DataDir() / "save", R"({"sfxVolume": 1e39, "musicVolume": 0.5, "Language": 77})");
  PomeloGame& game = Boot();
  EXPECT_EQ(game.SFXVolume(), 1.0f);
  EXPECT_EQ(LocalizationSystemCore::SavedLanguage, platform::SystemLanguage::Unknown);
  game.SetMusicVolume(7.0f);
  EXPECT_EQ(game.MusicVolume(), 1.0f);
  // Only the music volume was set, but a setter saves the whole file, so the corrected sfxVolume
  // and Language must be in it as well.
  json saved = ReadJson("save");
  EXPECT_EQ(saved["sfxVolume"], 1.0);
  EXPECT_EQ(saved["musicVolume"], 1.0);
  EXPECT_EQ(saved["Language"], 42);
  // NaN compares false with everything, so a plain clamp to 0..1 would let it through. The setter
  // has to keep the earlier 1.0 instead.
  game.SetSFXVolume(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(game.SFXVolume(), 1.0f);
  game.SetSFXVolume(-3.0f);
  game.SetSavedLanguage(1000);
  saved = ReadJson("save");
  EXPECT_EQ(saved["sfxVolume"], 0.0);
  EXPECT_EQ(saved["Language"], 42);
  EXPECT_TRUE(log.Contains("PomeloGame.SetSavedLanguage(): 1000 is not a language"));
  EXPECT_TRUE(log.Contains("PomeloGame.SetSFXVolume(): not a number, 1.0 kept."));
}

// No file exists for this id, so SetupSaveGame itself must create both the progress file and its
// _notify companion; nothing is set before they are read.
TEST_F(SaveFiles, ANewPlayerStartsAtVersion13WithEveryTutorialToShow) {
  PomeloGame& game = Boot();
  game.SetupSaveGame("u1001");
  const json progress = ReadJson("u1001");
  EXPECT_EQ(progress["version"], 13);
  EXPECT_EQ(progress["AvilableTutorial"], Flags(true));
  EXPECT_EQ(progress["WatchedWitchWorldStamp"], "1/1/0001 12:00:00 AM");
  // A list that was never set is stored as null, not as an empty array.
  EXPECT_EQ(progress["craftBookmarks"], nullptr);
  EXPECT_EQ(ReadJson("u1001_notify"), json::parse(R"({"m_slotUIDs": null})"));
  EXPECT_EQ(log.ErrorCount(), 0);
}

// Moving from version 12 to 13 resets one member only: the stored flags are all false and come
// back all true. Counters, names, lists and stamps must pass through unchanged.
TEST_F(SaveFiles, AVersion12FileKeepsItsDataAndShowsEveryTutorialAgain) {
  json old = {{"version", 12},
              {"AvilableTutorial", Flags(false)},
              {"TryStageCnt", 4},
              {"TownBgmName", "BGM_Town3"},
              {"craftBookmarks", {3, 9}},
              {"TodayCashbackStamp", "5/1/2024 3:00:00 PM"},
              {"WatchedWitchWorldStamp", "12/31/2023 11:59:59 PM"}};
  WriteText(DataDir() / "u12", old.dump());
  PomeloGame& game = Boot();
  game.SetupSaveGame("u12");

  // No property is written between the load and this read, so the upgrade must save the file by
  // itself.
  const json progress = ReadJson("u12");
  EXPECT_EQ(progress["version"], 13);
  EXPECT_EQ(progress["AvilableTutorial"], Flags(true));
  EXPECT_EQ(progress["TryStageCnt"], 4);
  EXPECT_EQ(progress["craftBookmarks"], json({3, 9}));
  EXPECT_EQ(progress["TodayCashbackStamp"], "5/1/2024 3:00:00 PM");
  EXPECT_EQ(progress["WatchedWitchWorldStamp"], "12/31/2023 11:59:59 PM");
  EXPECT_EQ(game.TownBgmName(), "BGM_Town3");
  // Stamps are month first on a twelve-hour clock in UTC: "5/1/2024 3:00:00 PM" is 1 May at 15:00,
  // midnight plus fifteen hours.
  EXPECT_EQ(game.TodayStamp(PomeloGame::DailyStamp::Cashback),
            platform::UtcStamp{std::chrono::sys_days{std::chrono::year{2024} / 5 / 1}} + std::chrono::hours{15});
}

// Null flags in a file of the current version are not a reason to write at load. The full list
// appears with the first save for another reason, here the stage count going from 2 to 3.
TEST_F(SaveFiles, AVersion13FileWithoutFlagsGetsThemAtItsNextSave) {
  WriteText(DataDir() / "u13", R"({"version": 13, "AvilableTutorial": null, "TryStageCnt": 2})");
  PomeloGame& game = Boot();
  game.SetupSaveGame("u13");
  EXPECT_EQ(ReadJson("u13")["AvilableTutorial"], nullptr) << "loading alone writes nothing";
  game.AddTryStageCount();
  const json progress = ReadJson("u13");
  EXPECT_EQ(progress["AvilableTutorial"], Flags(true));
  EXPECT_EQ(progress["TryStageCnt"], 3);
}

// A shorter list keeps its values and gains the later steps still to show:
// a damaged list of two, and the forty flags every save held before the
// board pieces' later guides came.
TEST_F(SaveFiles, AFlagListOfAnotherLengthIsCompletedRatherThanIndexedPastItsEnd) {
  json forty = Flags(true, 40);
  // Clears 0, 3, 6 and so on up to 39. With a mix of values, a list that was reset to all true
  // instead of completed would be noticed.
  for (std::size_t i = 0; i < 40; i += 3) forty[i] = false;
  const struct {
    const char* file;
    json stored;
  } cases[] = {{"two", json({false, false})}, {"forty", forty}};
  PomeloGame& game = Boot();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const json file = {{"version", 13}, {"AvilableTutorial", c.stored}, {"TryStageCnt", 5}};
    WriteText(DataDir() / c.file, file.dump());
    game.SetupSaveGame(c.file);
    // The stored values go over the front of an all-true list, so "two" expects false, false and
    // then true to the end.
    json expected = Flags(true);
    for (std::size_t i = 0; i < c.stored.size(); ++i) expected[i] = c.stored[i];
    // Unlike null flags, a list of the wrong length is saved at load, before any setter runs.
    EXPECT_EQ(ReadJson(c.file)["AvilableTutorial"], expected) << "completed and saved at its load";
    // The last step lies beyond the end of both stored lists, so clearing it works only once the
    // list has been completed.
    const int last = static_cast<int>(kTutorialFlagCount) - 1;
    game.RemoveAtTutorialOnSaveData(last);
    expected[static_cast<std::size_t>(last)] = false;
    const json saved = ReadJson(c.file);
    EXPECT_EQ(saved["AvilableTutorial"], expected);
    EXPECT_EQ(saved["TryStageCnt"], 5) << "the rest of the file is kept";
  }
}

TEST_F(SaveFiles, AMalformedStampIsReportedAndReadAsTheMinimumDate) {
  // Three members are bad in different ways: text that is no date, a number where a date is due,
  // and text where a number is due. TryStageCnt is good and must survive them.
  const std::string stored = R"({"version": 13, "TryStageCnt": 6, "TodayExchangeEventStamp": "yesterday-ish",
                "FavorMisionPlayStamp": 17, "TownBgmUID": "loud"})";
  WriteText(DataDir() / "bad", stored);
  PomeloGame& game = Boot();
  game.SetupSaveGame("bad");
  const std::string file = (DataDir() / "bad").string();
  EXPECT_TRUE(log.Contains("[Pomelo] " + file +
                           ": SaveGameData.TodayExchangeEventStamp: not a date, using the minimum date."));
  EXPECT_TRUE(log.Contains("[Pomelo] " + file + ": SaveGameData.FavorMisionPlayStamp: not a date, using the minimum date."));
  EXPECT_TRUE(log.Contains("[Pomelo] " + file + ": SaveGameData.TownBgmUID: unreadable, default kept."));
  // The count covers the two stamps and the UID, and the copy is named after the account file with
  // .broken added.
  EXPECT_TRUE(log.Contains(file + ": 3 member(s) reset, the file is kept as bad.broken"));
  EXPECT_EQ(game.TodayStamp(PomeloGame::DailyStamp::ExchangeEvent), kYearOne);
  EXPECT_EQ(game.SaveData()->TryStageCnt, 6) << "the rest of the file survives";
  EXPECT_EQ(game.TownBgmUID(), 0u);
}

// A member of the wrong kind is reset, but what it held is not lost: the
// file is kept before the next save writes the defaults, and a second
// damaged load keeps its own copy.
TEST_F(SaveFiles, AFileWithMembersOfTheWrongKindIsKeptBeforeTheResetValuesAreSaved) {
  const std::string first = R"({"version": 13, "TryStageCnt": "six", "TownBgmUID": [], "InformationFlags": true,
                                "craftBookmarks": {"a": 1}, "AvilableTutorial": 3})";
  // Null counts as the wrong kind for a number, although craftBookmarks, for one, is stored as
  // null in a new file.
  const std::string second = R"({"version": 13, "TryStageCnt": null})";
  PomeloGame& game = Boot();
  for (const std::string& stored : {first, second}) {
    WriteText(DataDir() / "typed", stored);
    game.SetupSaveGame("typed");
    // Forces a save of the reset values, which overwrites the damaged text. The copy has to exist
    // by then or that text is gone.
    game.AddTryStageCount();
    EXPECT_NE(ReadText(DataDir() / "typed"), stored) << "the reset values are saved";
  }
  // The second copy takes the next free name, .broken.1, so the first damaged file is not
  // overwritten by the later one.
  EXPECT_EQ(ReadText(DataDir() / "typed.broken"), first);
  EXPECT_EQ(ReadText(DataDir() / "typed.broken.1"), second);
  EXPECT_TRUE(log.Contains("[Pomelo] " + (DataDir() / "typed").string() + ": SaveGameData.TryStageCnt: unreadable"));
}

TEST_F(SaveFiles, APropertyWriteSavesTheWholeFile) {
  PomeloGame& game = Boot();
  game.SetupSaveGame("writer");
  game.SetCraftBookmarks(std::vector<std::uint32_t>{1, 2});
  // The flag number wraps within 32 bits: 33 lands on bit 1 and -1 on bit 31, which is what the
  // expected mask below spells out.
  game.UpdateInformationFlag(33);
  game.UpdateInformationFlag(-1);
  game.RemoveAtTutorialOnSaveData(3);
  // One past the last step and a negative step must change nothing; the comparison below allows
  // flag 3 alone to be false.
  game.RemoveAtTutorialOnSaveData(static_cast<int>(kTutorialFlagCount));
  game.RemoveAtTutorialOnSaveData(-2);
  game.SetTodayStamp(PomeloGame::DailyStamp::ClubEventGuide, platform::kMinStamp + std::chrono::days{1});
  // These slots belong to the _notify file and are read back from there, not from the progress
  // file.
  game.SetIssueCraftSlotUIDs(std::vector<std::uint32_t>{11});

  const json progress = ReadJson("writer");
  EXPECT_EQ(progress["craftBookmarks"], json({1, 2}));
  EXPECT_EQ(progress["InformationFlags"], (1u << 1) | (1u << 31));
  json flags = Flags(true);
  flags[3] = false;
  EXPECT_EQ(progress["AvilableTutorial"], flags);
  EXPECT_EQ(progress["TodayClubEventGuideStamp"], "1/2/0001 12:00:00 AM");
  EXPECT_EQ(ReadJson("writer_notify")["m_slotUIDs"], json({11}));
  EXPECT_EQ(game.TownBgmName(), "BGM_Town1");
}

TEST_F(SaveFiles, ResettingRecreatesBothFilesOfTheAccount) {
  PomeloGame& game = Boot();
  // No account is open yet, so the reset must be refused with a log line.
  game.ResetSaveGame();
  EXPECT_TRUE(log.Contains("Reject, the save files were not opened."));

  game.SetupSaveGame("again");
  // Moves both files away from their defaults first; otherwise the checks after the reset would
  // pass even if it did nothing.
  game.AddTryStageCount();
  game.SetIssueCraftSlotUIDs(std::vector<std::uint32_t>{4});
  game.ResetSaveGame();
  EXPECT_EQ(ReadJson("again")["TryStageCnt"], 0);
  EXPECT_EQ(ReadJson("again")["version"], 13);
  EXPECT_EQ(ReadJson("again_notify")["m_slotUIDs"], nullptr);
}

TEST_F(SaveFiles, ReadsBeforeSignInAreRefusedWithNeutralAnswers) {
  PomeloGame& game = Boot();
  // SaveData is null until SetupSaveGame has run, so a caller has to test it. The other calls
  // answer with defaults, and AddTryStageCount only logs its refusal.
  EXPECT_EQ(game.SaveData(), nullptr);
  game.AddTryStageCount();
  EXPECT_EQ(game.TownBgmName(), "BGM_Town1");
  EXPECT_EQ(game.TodayStamp(PomeloGame::DailyStamp::Cashback), kYearOne);
  EXPECT_TRUE(log.Contains("[Opal] Framework.PomeloGame.AddTryStageCount(): Reject, the progress file is not open."));
}

TEST_F(SaveFiles, AnAccountIdNeverReachesOutsideTheDataFolder) {
  PomeloGame& game = Boot();
  // Every dot and slash is replaced by an underscore and its hex code, 2E and 2F, so no separator
  // is left to lead out of the folder.
  game.SetupSaveGame("../../etc/x");
  game.AddTryStageCount();
  const std::string name = SaveFileNameOf("../../etc/x");
  EXPECT_EQ(name, "_2E_2E_2F_2E_2E_2Fetc_2Fx");
  // The checks below look at the folder directly and not through ReadText, so the queue must be
  // drained by hand.
  platform::SaveQueue::Shared().Drain();  // the files as the queued saves leave them
  EXPECT_TRUE(std::filesystem::exists(DataDir() / name));
  EXPECT_TRUE(std::filesystem::exists(DataDir() / (name + "_notify")));
  std::size_t files = 0;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(DataDir().parent_path() / DataDir().filename())) {
    files += entry.is_regular_file() ? 1 : 0;
  }
  // The walk covers the data folder and its subfolders. A file written elsewhere would leave the
  // count below three.
  EXPECT_EQ(files, 3u) << "save, the progress file and its news file, all in the data folder";
}

TEST(SaveFileName, IdsKeepTheirSafeCharactersAndNeverShareAName) {
  struct Case {
    const char* id;
    const char* name;
  };
  // Letters, digits and the hyphen stay. The underscore starts an escape, so it must be escaped
  // itself, as 5F. Escaping goes byte by byte: the two UTF-8 bytes C3 A9 give two escapes.
  for (const Case& c : {Case{"A1b2-c3", "A1b2-c3"}, Case{"guest_7", "guest_5F7"}, Case{"a.b", "a_2Eb"},
                        Case{"a b", "a_20b"}, Case{"\xC3\xA9", "_C3_A9"}, Case{"x_notify", "x_5Fnotify"}}) {
    EXPECT_EQ(SaveFileNameOf(c.id), c.name) << c.id;
  }
  // "a_2Eb" becomes "a_5F2Eb" while "a.b" becomes "a_2Eb", so an id that looks like an escape
  // cannot meet a real one.
  EXPECT_NE(SaveFileNameOf("a_2Eb"), SaveFileNameOf("a.b"));
  // Keeps the progress file of the account "x_notify" apart from the _notify file of the account
  // "x".
  EXPECT_NE(SaveFileNameOf("x_notify"), SaveFileNameOf("x") + "_notify");
}
