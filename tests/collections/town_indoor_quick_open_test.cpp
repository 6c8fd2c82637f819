// The quick-open dialog: one answer per opening, closed only after it, the
// object kept until the caller removes it, the input lock given back.
#include <gtest/gtest.h>

#include "collections/indoor/town_indoor_quick_open.h"
#include "framework/app/ui/opal_screen_system.h"
#include "tests/town/world/town_fixture.h"

namespace {

class TownIndoorQuickOpen : public town_test::TownTest {
 protected:
  void SetUp() override {
    TownTest::SetUp();
    BootFramework();
    platform::GameObject& o = world().CreateObject("QuickOpen");
    ui = &world().AddComponent<TownIndoorQuickOpen_UICtrl>(o);
    object = platform::Ref<platform::GameObject>(&o);
  }
  // Gives -1 when no screen system exists, so comparing two readings also notices one appearing or
  // going away.
  static int Locks() { return OpalScreenSystemCore::__IsExist() ? OpalScreenSystemCore::FW()->InputLockCount() : -1; }

  TownIndoorQuickOpen_UICtrl* ui = nullptr;
  // Get on this reference turns null once the object is destroyed, which the plain ui pointer
  // could not show.
  platform::Ref<platform::GameObject> object;
};

TEST_F(TownIndoorQuickOpen, EachAnswerIsReportedOnceAndTheDialogStaysUntilItVanishes) {
  struct Case {
    bool yes;
  };
  // Both rounds use the same dialog, so the second also proves that an answered dialog can be
  // opened again.
  for (const Case& c : std::vector<Case>{{true}, {false}}) {
    SCOPED_TRACE(c.yes);
    std::vector<bool> answers;
    const int before = Locks();
    ui->OpenUI(5101, [&answers](bool yes) { answers.push_back(yes); });
    EXPECT_FALSE(ui->IsClosed());
    ui->OnClickedYes();  // still opening
    EXPECT_TRUE(answers.empty());
    Frames(5);
    ASSERT_TRUE(ui->IsInteractable());
    EXPECT_EQ(Locks(), before);
    if (c.yes) {
      ui->OnClickedYes();
    } else {
      ui->OnClickedClose();
    }
    // A late press after the answer. In the second round it says yes after a no, and the list must
    // still hold the single false.
    ui->OnClickedYes();
    EXPECT_EQ(answers, std::vector<bool>{c.yes});
    EXPECT_TRUE(ui->IsClosed());
    Frames(1);
    EXPECT_NE(object.Get(), nullptr);
  }
  ui->Vanish();
  Frames(1);
  EXPECT_EQ(object.Get(), nullptr);
}

}  // namespace
