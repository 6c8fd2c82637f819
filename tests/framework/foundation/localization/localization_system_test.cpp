// The localization system: start language, tables, lookups and language
// changes.
#include "tests/framework/foundation/localization/localization_fixture.h"

// The saved language is taken first, then the default or the device language depending on
// UseDefaultLanguage, and the result is checked against the supported list last.
TEST_F(LocalizationTest, StartLanguageComesFromSavedThenDefaultOrDeviceWithinSupport) {
  struct Case {
    SystemLanguage saved;
    bool useDefault;
    SystemLanguage defaultLanguage;
    SystemLanguage device;
    SystemLanguage start;
  };
  // The last row shows the order of the steps: the saved German is chosen even though
  // UseDefaultLanguage is on, it is then found unsupported, and the answer is English, not the
  // supported default Japanese.
  const Case cases[] = {
      {SystemLanguage::Japanese, false, SystemLanguage::English, SystemLanguage::French, SystemLanguage::Japanese},
      {SystemLanguage::Unknown, false, SystemLanguage::Japanese, SystemLanguage::French, SystemLanguage::French},
      {SystemLanguage::Unknown, true, SystemLanguage::Japanese, SystemLanguage::French, SystemLanguage::Japanese},
      // Outside the supported list: English, whatever the default says.
      {SystemLanguage::Unknown, false, SystemLanguage::Japanese, SystemLanguage::German, SystemLanguage::English},
      {SystemLanguage::German, true, SystemLanguage::Japanese, SystemLanguage::French, SystemLanguage::English},
  };
  for (const Case& c : cases) {
    LocalizationSystemCore::SavedLanguage = c.saved;
    platform::Device::SetSystemLanguage(c.device);
    // These fields must be written inside the callback, because the start language is chosen when
    // the object wakes.
    Boot([&](LocalizationSysConfig& cfg, LocalizationSystem&) {
      cfg.UseDefaultLanguage = c.useDefault;
      cfg.DefaultLanguage = c.defaultLanguage;
    });
    EXPECT_EQ(LocalizationSystemCore::Language(), c.start) << static_cast<int>(c.saved);
    EXPECT_TRUE(went);
  }
}

TEST_F(LocalizationTest, LookupsOfBothTables) {
  platform::Device::SetSystemLanguage(SystemLanguage::English);
  Boot();
  ASSERT_TRUE(went);
  // One repeat gives one message, and the first text is kept.
  EXPECT_EQ(log.Count("LocalizationData::ToDictionary - Duplicate Key[DUP]"), 1);
  EXPECT_EQ(Loc().GetLocalizedText("DUP"), "first");
  // A key that is not found comes back as its own name, so this also shows that the game table is
  // still absent.
  EXPECT_EQ(Loc().GetLocalizedText("GAME"), "GAME");  // not merged before configuration
  Configure();
  ASSERT_TRUE(configured);
  EXPECT_EQ(Loc().GetLocalizedText("GAME"), "Game EN");
  EXPECT_EQ(Loc().GetLocalizedText("SHARED"), "system");  // the system table wins
  EXPECT_EQ(Loc().GetLocalizedText("REP"), "last");       // the game table's last repeat wins
  EXPECT_TRUE(log.Contains("LocalizationSystem.co_procConfiguration() - duplicate Key[SHARED]"));

  log.Clear();
  EXPECT_EQ(Loc().GetLocalizedText(""), "");
  EXPECT_EQ(Loc().GetLocalizedText("NOPE"), "NOPE");
  EXPECT_TRUE(log.Contains(".GetLocalizedText(): - key is NULL or Empty[]"));
  EXPECT_TRUE(log.Contains(".GetLocalizedText(): - Not Found Key[NOPE]"));

  // A list with one argument, an empty list and no list at all are three separate cases. The last
  // two leave the text as it is, so the hole {0} stays visible and no format error is raised.
  const LocArgs one{std::string("Ann")};
  const LocArgs none;
  EXPECT_EQ(Loc().GetLocalizedText("HELLO", &one), "Hello Ann");
  EXPECT_EQ(Loc().GetLocalizedText("HELLO", &none), "Hello {0}");
  EXPECT_EQ(Loc().GetLocalizedText("HELLO"), "Hello {0}");
  log.Clear();
  // A text that cannot be formatted falls back to its key, not to the raw text "Bad {1}".
  EXPECT_EQ(Loc().GetLocalizedText("BAD", &one), "BAD");
  ASSERT_EQ(log.Matching("FormatError").size(), 1u);
  // rfind with position 0 tests for a prefix. The text of the exception follows the bracket and is
  // left open here.
  EXPECT_EQ(log.Matching("FormatError")[0].rfind(".GetLocalizedText(): - FormatError : key[BAD], exception[", 0), 0u);
}

TEST_F(LocalizationTest, LookupBeforeAnyTableSaysSo) {
  // A supported start language without a system table: the pass goes on.
  LocalizationSystemCore::SavedLanguage = SystemLanguage::Korean;
  Boot();
  EXPECT_TRUE(went);
  EXPECT_TRUE(log.Contains("LocalizationSystem.loadLocSYS() - Reject, Not Found Asset[Assets/OpalSYS/Loc/Korean.asset]"));
  // With no table at all the answer is this fixed text and not the key, which tells the case apart
  // from a key missing in a loaded table.
  EXPECT_EQ(Loc().GetLocalizedText("ID_CONFIRM"), "failed load localization data");
  // The configuration pass does not wait on it either.
  Configure();
  EXPECT_TRUE(configured);
  // Korean does have a game table, but without a system table the pass refuses before it merges
  // anything, and still calls back.
  EXPECT_TRUE(log.Contains(".co_procConfiguration() - Reject, unknown type"));
}

// French has a system table and no game table. The refused load must neither drop the texts
// already there nor keep the completion callback from running.
TEST_F(LocalizationTest, MissingGameTableLeavesTheSystemTextsAndCompletesThePass) {
  LocalizationSystemCore::SavedLanguage = SystemLanguage::French;
  Boot();
  Configure();
  EXPECT_TRUE(configured);
  EXPECT_TRUE(log.Contains(".co_procConfiguration() - Reject, Not Found Asset[Assets/Contents/Loc/French.asset]"));
  EXPECT_EQ(Loc().GetLocalizedText("ID_CONFIRM"), "Valider");
}

TEST_F(LocalizationTest, MissingGameConfigurationIsLoggedAndThePassEnds) {
  LocalizationSystemCore::SavedLanguage = SystemLanguage::English;
  Boot([](LocalizationSysConfig&, LocalizationSystem& loc) {
    // No asset in the folder has this id. The callback runs after Boot has set the good reference,
    // so this one replaces it.
    SetAuthored(loc, "m_gameCFG", platform::AssetReference("ffffffffffffffffffffffffffffffff"));
  });
  Configure();
  EXPECT_TRUE(configured);
  EXPECT_TRUE(log.Contains(".co_procConfiguration() - Reject, Not Found GameCFG[ffffffffffffffffffffffffffffffff]"));
  // The game table is found by language and folder, not through the configuration asset, so losing
  // the asset does not stop the merge.
  EXPECT_EQ(Loc().GetLocalizedText("GAME"), "Game EN");  // the game table merged all the same
}

TEST_F(LocalizationTest, MissingConfigurationIsFatalAndSkipped) {
  Boot([](LocalizationSysConfig&, LocalizationSystem& loc) {
    // An empty reference stands for a scene where the configuration was never assigned. The
    // framework must still reach its go signal without it.
    SetAuthored(loc, "m_config", platform::Ref<LocalizationSysConfigCore>());
  });
  EXPECT_TRUE(log.Contains("LocalizationSystem.initialize(): Reject, Config is null!"));
  EXPECT_TRUE(went);
}

namespace {

// Records what it hears, in one list shared by every recorder.
struct Order {
  std::vector<std::string> heard;
};

// Keeps a reference to the shared list, so the Order must outlive the recorder. The system is
// given the recorder's address, so a test unregisters it before it leaves scope.
class ChangeRecorder : public IChangedLanguageEventListener {
 public:
  ChangeRecorder(Order& order, std::string name) : m_order(order), m_name(std::move(name)) {}
  void onChangedLanguage(SystemLanguage language) override {
    m_order.heard.push_back(m_name + ":" + std::string(platform::LanguageName(language)));
  }

 private:
  Order& m_order;
  std::string m_name;
};

}  // namespace

// A change spans several frames: the lock is taken in the call itself, the tables load, then the
// labels switch together, the listeners are told and the lock is released.
TEST_F(LocalizationTest, ChangeRefreshesEveryLabelInOnePassBehindTheLock) {
  LocalizationSystemCore::SavedLanguage = SystemLanguage::English;
  Boot();
  Configure();
  platform::Text& a = MakeLabel("A");
  platform::Text& b = MakeLabel("B");
  a.GetGameObject().GetComponent<LocalizedText>()->SetText("LABEL");
  b.GetGameObject().GetComponent<LocalizedText>()->SetText("GAME");
  // Without this frame the labels would not be registered yet, and the change would pass them by.
  runtime->Step();  // enabled: registered
  Order order;
  ChangeRecorder first(order, "first");
  ChangeRecorder second(order, "second");
  Loc().RegisterListener(&first);
  Loc().RegisterListener(&second);

  Loc().ChangeLanguage(SystemLanguage::Japanese);
  // Checked before any frame has run, so the lock must come from the call and not from a later
  // step.
  EXPECT_EQ(Screen().InputLockCount(), 1);
  std::vector<std::string> seen;
  // The cap of 10 frames makes a lock that is never released fail the check below instead of
  // looping forever.
  for (int i = 0; i < 10 && Screen().IsInputLocked(); ++i) {
    // Until the game table is merged every label shows the old language.
    seen.push_back(a.GetText() + "|" + b.GetText());
    runtime->Step();
  }
  EXPECT_FALSE(Screen().IsInputLocked());
  // LABEL comes from the system table and GAME from the game table. A pair such as "ラベル|Game EN"
  // would mean that the labels were refreshed after one table and before the other.
  for (const std::string& s : seen) EXPECT_EQ(s, "Label EN|Game EN");
  EXPECT_EQ(a.GetText(), "ラベル");
  EXPECT_EQ(b.GetText(), "ゲーム");
  // Each listener hears the change once, in the order of registration.
  EXPECT_EQ(order.heard, (std::vector<std::string>{"first:Japanese", "second:Japanese"}));

  // The same language again: nothing, and no lock.
  Loc().ChangeLanguage(SystemLanguage::Japanese);
  // The count is read straight after the call. Zero shows that the earlier change gave its lock
  // back and that this one took none.
  EXPECT_EQ(Screen().InputLockCount(), 0);
  Loc().ChangeLanguage(SystemLanguage::Unknown);
  EXPECT_EQ(Screen().InputLockCount(), 0);
  EXPECT_TRUE(log.Contains("LocalizationSystem._changeLanguage() - unknown type"));
  Loc().UnregisterListener(&first);
  Loc().UnregisterListener(&second);
}

TEST_F(LocalizationTest, ChangeWithoutSystemTableLeavesEverythingAndTheLockCount) {
  LocalizationSystemCore::SavedLanguage = SystemLanguage::English;
  Boot();
  Configure();
  // Starting from 1 exposes both mistakes: a lock left behind would end at 2, and one released too
  // often would end at 0.
  Screen().LockInputArea();  // a screen holds the lock already
  Order order;
  ChangeRecorder listener(order, "l");
  Loc().RegisterListener(&listener);
  Loc().ChangeLanguage(SystemLanguage::Korean);
  runtime->Step(10);
  EXPECT_EQ(Screen().InputLockCount(), 1);
  // Korean has no system table, so the change is dropped as a whole: the language, the merged game
  // texts and the listeners stay as they were.
  EXPECT_EQ(LocalizationSystemCore::Language(), SystemLanguage::English);
  EXPECT_EQ(Loc().GetLocalizedText("GAME"), "Game EN");
  EXPECT_TRUE(order.heard.empty());

  // Without a game table the language changes to the system texts alone
  // and nobody is told.
  Loc().ChangeLanguage(SystemLanguage::French);
  runtime->Step(10);
  EXPECT_EQ(Screen().InputLockCount(), 1);
  EXPECT_EQ(LocalizationSystemCore::Language(), SystemLanguage::French);
  EXPECT_EQ(Loc().GetLocalizedText("ID_CONFIRM"), "Valider");
  EXPECT_TRUE(order.heard.empty());
  Loc().UnregisterListener(&listener);
}

TEST_F(LocalizationTest, FontGroupsFallBackToTheDefault) {
  LocalizationSystemCore::SavedLanguage = SystemLanguage::English;
  // The default gets 7, a number that neither group uses, so the checks below can tell a fallback
  // from a real entry.
  Boot([](LocalizationSysConfig& cfg, LocalizationSystem&) { cfg.m_defaultInfo.m_addFontSize = 7; });
  EXPECT_EQ(Loc().GetFont(0).m_addFontSize, 2);
  // The English group has one entry, so index 1 is the first one out of range. A bounds check
  // written with > instead of >= would read past the end here.
  EXPECT_EQ(Loc().GetFont(1).m_addFontSize, 7);  // equal to the group array's length
  EXPECT_EQ(Loc().GetFont(-1).m_addFontSize, 7);
  // No material group is set up in this test, so the answer is a null pointer and not a default
  // material.
  EXPECT_EQ(Loc().GetMaterial(0), nullptr);
  EXPECT_EQ(LocalizationSystemCore::TableAddress("OpalSYS/Loc", SystemLanguage::Japanese),
            "Assets/OpalSYS/Loc/Japanese.asset");
}

// The format follows the .NET composite rules: {index,width:specifier}, with doubled braces for
// literal ones.
TEST(CompositeFormat, HolesWidthsSpecifiersAndBrokenFormats) {
  struct Case {
    const char* format;
    LocArgs args;
    const char* out;  // nullptr: refused
  };
  // A positive width pads on the left, so 42 in width 5 gets three spaces before it, and a
  // negative one pads on the right. 0.125 as P0 is 12.5 percent and gives 13%, so a half rounds
  // away from zero; rounding to even would give 12%. True is written with a capital.
  const Case cases[] = {
      {"{0} of {1}", {3, std::string("ten")}, "3 of ten"},
      {"[{0,5}]", {42}, "[   42]"},
      {"[{0,-5}]", {42}, "[42   ]"},
      {"{0:D3}/{1:N0}", {7, 12345}, "007/12,345"},
      {"{{literal}} {0}", {true}, "{literal} True"},
      {"{0:P0}", {0.125}, "13%"},
      {"{1}", {1}, nullptr},
      {"{0", {1}, nullptr},
      {"0}", {1}, nullptr},
      {"{x}", {1}, nullptr},
      {"{0:D2}", {std::string("text")}, "text"},  // text takes no specifier
  };
  for (const Case& c : cases) {
    std::string error;
    const std::optional<std::string> got = TryCompositeFormat(c.format, c.args, &error);
    if (c.out == nullptr) {
      EXPECT_FALSE(got.has_value()) << c.format;
      // A refusal has to explain itself, as the caller puts this text into its log message.
      EXPECT_FALSE(error.empty()) << c.format;
    } else {
      // When a good format is refused, value_or puts the error into the compared text, so the
      // failure output shows the reason.
      EXPECT_EQ(got.value_or("<refused: " + error + ">"), c.out) << c.format;
    }
  }
}
