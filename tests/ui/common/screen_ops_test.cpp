// A screen opened from its template on the booted framework: the copy
// stands under the parent given, or at the root without one, and is handed
// on; a template that does not come logs the screen's line and runs the
// close callback once instead, so whoever opened it stops waiting.
#include "ui/common/screen_ops.h"

#include "framework/app/core/opal_app.h"
#include "framework/app/ui/opal_screen_system.h"
#include "game/shell/event_tables.h"
#include "tests/ui/common/screen_fixture.h"
#include "ui/common/profile_settings.h"

namespace {

constexpr const char* kTemplate = "Assets/Contents/Remote/Town/Profile/NameEffect/Name_1701/Name_1701";
constexpr const char* kMissing = "Assets/Contents/Remote/UI/NoSuchScreen";
constexpr const char* kFailLine = "[Pomelo] the name screen could not be made";

class SpawnScreen : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    Boot();
  }

  struct Seen {
    std::vector<platform::Ref<NameEffect_UICtrl>> opened;
    int closed = 0;
  };
  Seen Spawn(const char* address, platform::GameObject* parent, bool withClose) {
    auto seen = std::make_shared<Seen>();
    std::function<void()> onClosed;
    if (withClose) onClosed = [seen] { ++seen->closed; };
    pomelo_screen::SpawnScreen<NameEffect_UICtrl>(address, parent, kFailLine, onClosed, [seen](NameEffect_UICtrl* copy) {
      seen->opened.emplace_back(copy);
    });
    Frames(10);
    return *seen;
  }
};

}  // namespace

TEST_F(SpawnScreen, TheCopyStandsUnderTheParentOrAtTheRootAndIsHandedOnOnce) {
  platform::GameObject& layer = world().CreateObject("Layer");
  for (platform::GameObject* parent : {&layer, static_cast<platform::GameObject*>(nullptr)}) {
    const Seen seen = Spawn(kTemplate, parent, true);
    ASSERT_EQ(seen.opened.size(), 1u) << (parent != nullptr ? "under a parent" : "at the root");
    ASSERT_NE(seen.opened[0].Get(), nullptr);
    EXPECT_EQ(seen.opened[0]->GetGameObject().Parent(), parent);
    EXPECT_EQ(seen.closed, 0) << "a copy that came is closed by its screen, not by the opening";
  }
  EXPECT_FALSE(log.Contains(kFailLine));
}

TEST_F(SpawnScreen, AMissingTemplateLogsTheScreensLineAndRunsTheCloseInsteadOfOpening) {
  platform::GameObject& layer = world().CreateObject("Layer");
  struct Case {
    platform::GameObject* parent;
    bool withClose;
  };
  for (const Case& c : {Case{&layer, true}, Case{nullptr, true}, Case{nullptr, false}}) {
    log.Clear();
    const Seen seen = Spawn(kMissing, c.parent, c.withClose);
    EXPECT_TRUE(seen.opened.empty());
    EXPECT_EQ(seen.closed, c.withClose ? 1 : 0);
    EXPECT_EQ(log.Count(kFailLine), 1);
  }
}

// Behind the input lock: the copy goes to `ready`, a template that does not
// come runs `missing`, and either way the lock goes once the spawn ends (a
// lock left held would freeze every screen after it).
TEST_F(SpawnScreen, BehindTheLockTheCopyOrTheMissingCallRunsAndTheLockGoes) {
  struct Case {
    const char* address;
    int ready;
    int missing;
  };
  for (const Case& c : {Case{kTemplate, 1, 0}, Case{kMissing, 0, 1}}) {
    auto ready = std::make_shared<int>(0);
    auto missing = std::make_shared<int>(0);
    OpalApp::RunCo(pomelo_screen::SpawnBehindLock<NameEffect_UICtrl>(
        c.address, VoidDelegate<NameEffect_UICtrl*>([ready](NameEffect_UICtrl* copy) { *ready += copy != nullptr; }),
        VoidDelegate<>([missing] { ++*missing; })));
    Frames(10);
    EXPECT_EQ(*ready, c.ready) << c.address;
    EXPECT_EQ(*missing, c.missing) << c.address;
    EXPECT_FALSE(OpalScreenSystemCore::FW()->IsInputLocked()) << c.address;
  }
}

// A table that arrives is parsed into the caller's slot; one that does not
// leaves the slot none and reads nothing.
class TableLoad : public SpawnScreen {};

TEST_F(TableLoad, ATableThatArrivesIsParsedAndAMissingOneLeavesNone) {
  struct Case {
    const char* address;
    bool parsed;
  };
  for (const Case& c : {Case{PersistentCashbackTable::_TABLE_ASSET, true}, Case{kMissing, false}}) {
    auto table = std::make_shared<std::optional<PersistentCashbackTable>>();
    OpalApp::RunCo(pomelo_screen::LoadTable<PersistentCashbackTable>(c.address, table));
    Frames(10);
    EXPECT_EQ(table->has_value(), c.parsed) << c.address;
    if (c.parsed) {
      EXPECT_FALSE((*table)->m_table.empty());
    }
  }
}
