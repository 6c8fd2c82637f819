// Founding a club in the shipped game, drawn in the window and used with
// the mouse and the keyboard as a player would: Club -> Create, the name
// and the description typed into their fields, a badge, Create. The
// typed description is drawn in its box and is what the offline server
// gets (the press on the description that ends the name's edit, whose check
// puts up the busy blocker, still gives the description the keyboard); a
// banned word in it brings the form's own box.
#include <SDL.h>

#include "framework/app/ui/modal/msg_box.h"
#include "social/club/club_create_panel.h"
#include "social/club/club_screen.h"
#include "story/tutorial/tutorial_mgr.h"
#include "tests/app/drawn_town_fixture.h"
#include "tests/net/protocol/game_framework.h"

namespace {

using drawn_town::kHeight;

class ClubCreateDrawn : public drawn_town::DrawnTown {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DrawnTown::SetUp());
    // Past the school district's stage the club step is done; the menu set
    // up again lights the club button.
    PomeloGame::MyUserInfo().MatchStage = 31;
    TutorialMgr::FW()->Clear();
    TutorialMgr::FW()->InitAvailableList();
    road.runtime->GetWorld().SetActive(Menu().GetGameObject(), false);
    road.runtime->GetWorld().SetActive(Menu().GetGameObject(), true);
    ASSERT_TRUE(road.StepUntil([] { return Menu().IsStable(); }));
  }

  // Club -> the create panel, the screen settled.
  TownClubCreate_UICtrl* OpenCreate() {
    Click(*Menu().ClubBtn);
    TownClubCreate_UICtrl* create = nullptr;
    EXPECT_TRUE(road.StepUntil([&] {
      TownClub_UICtrl* screen = TownClub_UICtrl::Current();
      if (screen == nullptr || screen->IsSwitching()) return false;
      create = dynamic_cast<TownClubCreate_UICtrl*>(screen->CurShowUI());
      return create != nullptr && create->GetGameObject().ActiveInHierarchy();
    }, 900)) << "Club never showed the create panel";
    return create;
  }
  // Clicks a field and types into it with the keyboard; the edit stays open.
  void TypeInto(platform::InputField& field, const std::string& text) {
    Click(field);
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof(e.text.text), "%s", text.c_str());
    SDL_PushEvent(&e);
    road.runtime->Step(2);
  }
  // Fills the form as a player does: the name, whose check the next click
  // sends; the description, left open; a badge, which ends its edit.
  void Fill(TownClubCreate_UICtrl& create, const std::string& name, const std::string& desc) {
    TypeInto(*create.ClubNameField, name);
    TypeInto(*create.ClubDescField, desc);
    Click(*create.ChangeIconBtn);
    ASSERT_TRUE(create.IconPanel->GetGameObject().ActiveInHierarchy()) << "the badge picker did not open";
    Click(*create.IconPanel->m_pieces[1]->SelectBtn);
    Click(*create.IconPanel->ApplyBtn);
    ASSERT_TRUE(road.StepUntil([&] { return create.NameState() != TownClubCreate_UICtrl::InputValidType::UNCHECKED; },
                               900))
        << "the name was never checked";
    ASSERT_EQ(create.NameState(), TownClubCreate_UICtrl::InputValidType::VALID);
  }
  void Key(SDL_Keycode sym) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = sym;
    SDL_PushEvent(&key);
    road.runtime->Step(1);
  }
  // Clicks the first button of the box showing `text`.
  void CloseBox(const std::string& text) {
    for (const game_framework::ShownBox& b : game_framework::OpenBoxList()) {
      if (b.text != text) continue;
      for (const MsgBox::ButtonInfo& group : b.box->ButtonGroups()) {
        if (!group.Root || !group.Root->ActiveInHierarchy() || group.Buttons.empty()) continue;
        Click(*group.Buttons[0]);
        ASSERT_TRUE(road.StepUntil([&] { return Boxes().empty(); }, 600)) << "the box stayed";
        return;
      }
    }
    FAIL() << "no box " << text;
  }
  static std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    for (const game_framework::ShownBox& b : game_framework::OpenBoxList()) out.push_back(b.text);
    return out;
  }
  bool WaitForBox(const std::string& text) {
    return road.StepUntil([&] {
      const std::vector<std::string> shown = Boxes();
      return std::find(shown.begin(), shown.end(), text) != shown.end();
    }, 900);
  }
  // Dark ink pixels in a field's box: the drawn letters.
  int Ink(const platform::Component& field) {
    const platform::UiRect r = platform::FindRectTransform(field.GetGameObject())->WorldRect();
    return Count(r, [](glm::vec3 c) { return c.r < 0.4f && c.g < 0.35f && c.b < 0.3f; });
  }
};

// A banned word first: the form's own box, and no club; the player mends
// the description and the club is founded with it.
TEST_F(ClubCreateDrawn, ATypedDescriptionIsDrawnAndSentAndABannedWordBringsTheFormsBox) {
  TownClubCreate_UICtrl* create = OpenCreate();
  ASSERT_NE(create, nullptr);
  const int blank = Ink(*create->ClubDescField);
  ASSERT_NO_FATAL_FAILURE(Fill(*create, "Lilac", "you jerk"));
  EXPECT_EQ(create->ClubDescField->GetText(), "you jerk");
  EXPECT_GT(Ink(*create->ClubDescField), blank + 50) << "the typed description is not drawn in its box";
  Draw("club_create_banned");
  Click(*create->CreateBtn);
  const std::string banned = "The description holds a word that cannot be used.";
  ASSERT_TRUE(WaitForBox(banned)) << ::testing::PrintToString(Boxes());
  EXPECT_EQ(PomeloGame::MyClubInfo().ClubID, 0u) << "a banned description founded a club";
  ASSERT_NO_FATAL_FAILURE(CloseBox(banned));

  Click(*create->ClubDescField);
  for (int i = 0; i < 4; ++i) Key(SDLK_BACKSPACE);
  TypeInto(*create->ClubDescField, "fun");
  EXPECT_EQ(create->ClubDescField->GetText(), "you fun");
  Draw("club_create_clean");
  Click(*create->CreateBtn);
  ASSERT_TRUE(WaitForBox("The club Lilac is founded!")) << ::testing::PrintToString(Boxes());
  EXPECT_EQ(PomeloGame::MyClubInfo().Name, "Lilac");
  EXPECT_EQ(PomeloGame::MyClubInfo().Desc, "you fun");
}

}  // namespace
