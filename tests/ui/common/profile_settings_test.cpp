// The profile of the options popup on the booted framework: the header
// shows what is worn, a tab lists the owned items of its kind, a tap
// previews without asking the server, the complete button wears it, and
// every way out of a pending choice asks first and puts the header back.
#include "ui/common/profile_settings.h"

#include "game/shell/town_events.h"
#include "tests/ui/common/screen_fixture.h"
#include "ui/common/options_screen.h"

namespace {

// The uids reappear in asset names, such as 1301 in "T_GUI_Icon_1301", which is how the tests
// recognise what is shown.
constexpr std::uint32_t kEmblemA = 1301;
constexpr std::uint32_t kEmblemB = 1302;
constexpr std::uint32_t kFrame = 1501;
constexpr std::uint32_t kNameEffect = 1701;

class ProfileSettings : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    Boot();
    CMyUserInfo& me = PomeloGame::MyUserInfo();
    me.Nickname = "Mira";
    // Two emblems, a frame and a name effect are owned, but no badge. The empty-tab test depends
    // on that gap.
    for (std::uint32_t uid : {kEmblemA, kEmblemB, kFrame, kNameEffect}) me.Items[uid] = ItemInfo(uid);
    // Slot 4 holds the worn emblem; the tests below use slot 6 for the frame and 8 for the name
    // effect. A value of 0 is an empty slot.
    me.Loadout.Player[4] = kEmblemA;
  }

  platform::GameObject& Child(platform::GameObject& parent, const std::string& name) {
    return world().CreateObject(name, &parent);
  }
  platform::Button& Button(platform::GameObject& parent, const std::string& name) {
    return world().AddComponent<platform::Button>(Child(parent, name));
  }
  // The button sits on the toggle's own object, while the on, off and dot parts are children that
  // can be shown separately.
  PomeloOptionButton_UICtrl& Toggle(platform::GameObject& parent, const std::string& name) {
    platform::GameObject& o = Child(parent, name);
    auto& toggle = world().AddComponent<PomeloOptionButton_UICtrl>(o);
    toggle.SelectBtn = &world().AddComponent<platform::Button>(o);
    toggle.ActiveUIs.emplace_back(&Child(o, "On"));
    toggle.DisableUIs.emplace_back(&Child(o, "Off"));
    toggle.RedDotImg = &Child(o, "Dot");
    return toggle;
  }

  // The popup as the town's layout holds it, with its profile page.
  PomeloOption_UICtrl& Make() {
    // The root starts inactive, so all fields are wired before OpenUI brings the popup up.
    platform::GameObject& root = world().CreateInactiveObject("Option");
    auto& popup = world().AddComponent<PomeloOption_UICtrl>(root);
    popup.CloseBtn = &Button(root, "Close");
    popup.SettingPanel = &Child(root, "Settings");
    popup.EmblemPanel = &Child(root, "Profile");
    popup.ProfileSettingBtn = &Button(root, "ProfileBtn");
    popup.EmblemCompleteBtn = &Button(root, "Complete");
    popup.EmblemCloseBtn = &Button(root, "LeavePage");
    popup.EmblemImg = &world().AddComponent<platform::Image>(Child(root, "Emblem"));
    popup.m_badgeImg = &world().AddComponent<platform::Image>(Child(root, "Badge"));
    popup.m_frameRoot = &Child(root, "FrameRoot");
    popup.m_nameEffectRoot = &Child(root, "NameRoot");
    popup.NickNameText = &world().AddComponent<platform::Text>(Child(root, "Nick"));
    popup.RedDotImg = &Child(root, "ProfileDot");
    // List, tab and piece template share one index per profile kind: 0 is the emblem and 1 the
    // badge. The three vectors must be filled in step.
    for (int i = 0; i < 4; ++i) {
      const std::string n = std::to_string(i);
      platform::GameObject& listObject = Child(root, "List" + n);
      auto& list = world().AddComponent<platform::ScrollRect>(listObject);
      list.SetContent(&world().AddComponent<platform::RectTransform>(Child(listObject, "Content")));
      popup.m_profileScroll.emplace_back(&list);
      popup.m_profileItemTabs.emplace_back(&Toggle(root, "Tab" + n));
      platform::GameObject& tpl = Child(root, "PieceTemplate" + n);
      auto& piece = world().AddComponent<PomeloOptionProfilePiece_UICtrl>(tpl);
      // Like the toggles, a piece is tapped on its own object; its icon and marks are children.
      piece.SelectBtn = &world().AddComponent<platform::Button>(tpl);
      piece.IconImg = &world().AddComponent<platform::Image>(Child(tpl, "Icon"));
      piece.NewMarkImg = &Child(tpl, "New");
      piece.SelectPanel = &Child(tpl, "Selected");
      piece.ApplyPanel = &Child(tpl, "Applied");
      popup.m_pfProfilePieces.emplace_back(&piece);
    }
    return popup;
  }

  PomeloOption_UICtrl& Open() {
    PomeloOption_UICtrl& popup = Make();
    popup.OpenUI();
    // Ten frames leave room for the stack's opening transition, and the check below reports a
    // popup that did not come up.
    Frames(10);
    EXPECT_TRUE(popup.GetGameObject().ActiveSelf());
    return popup;
  }
  // The header reads the loadout again at an opening, so tests that change it by hand go through
  // here. The frames between the calls let the close finish before the next request.
  void Reopen(PomeloOption_UICtrl& popup) {
    popup.CloseUI();
    Frames(10);
    popup.OpenUI();
    Frames(10);
  }

  // Raises the click event directly and steps no frame, so a test can look at the state right
  // after the tap.
  static void Tap(const platform::Ref<platform::Button>& button) { button->OnClick().Invoke(); }
  void TapPiece(PomeloOption_UICtrl& popup, std::size_t i) {
    // at() throws for an index past the list, so a list that came out too short fails the test
    // cleanly.
    popup.ProfilePieces().at(i)->SelectBtn->OnClick().Invoke();
    Frames(5);
  }
  static std::string SpriteOf(const platform::Ref<platform::Image>& image) {
    const platform::Sprite* sprite = image->GetSprite();
    // A hidden image and one without a sprite both give "", so a sprite left on a hidden image
    // isn't taken for a visible one.
    return image->GetGameObject().ActiveSelf() && sprite != nullptr ? sprite->Name() : "";
  }
  // Reads the object's own flag; an inactive parent is not noticed.
  static bool Shown(const platform::Ref<platform::GameObject>& o) { return o->ActiveSelf(); }

  // The two marks are independent: selected follows the tap, applied follows what is worn. The
  // defaulted comparison lets whole lists be checked at once.
  struct PieceState {
    std::uint32_t uid;
    bool selected;
    bool applied;
    bool operator==(const PieceState&) const = default;
  };
  static std::vector<PieceState> Pieces(const PomeloOption_UICtrl& popup) {
    std::vector<PieceState> out;
    for (const auto& p : popup.ProfilePieces()) out.push_back({p->GetItemUID(), Shown(p->SelectPanel), Shown(p->ApplyPanel)});
    return out;
  }

};

TEST_F(ProfileSettings, TheHeaderShowsWhatIsWornAndNothingForAnEmptySlot) {
  EXPECT_EQ(PomeloOption_UICtrl::FrameTemplate(kFrame),
            "Assets/Contents/Remote/Town/Profile/Frame/Frame_1501/PF_ProfileFrame_1501");
  EXPECT_EQ(PomeloOption_UICtrl::NameEffectTemplate(kNameEffect),
            "Assets/Contents/Remote/Town/Profile/NameEffect/Name_1701/Name_1701");
  PomeloOption_UICtrl& popup = Open();
  EXPECT_EQ(SpriteOf(popup.EmblemImg), "T_GUI_Icon_1301");
  EXPECT_FALSE(popup.m_badgeImg->GetGameObject().ActiveSelf()) << "no badge worn";
  EXPECT_EQ(popup.FrameObject(), nullptr);
  EXPECT_TRUE(popup.NickNameText->GetGameObject().ActiveSelf());
  EXPECT_EQ(popup.NickNameText->GetText(), "Mira");
  EXPECT_FALSE(popup.m_nameEffectRoot->ActiveSelf());
  EXPECT_FALSE(Shown(popup.EmblemPanel));
  for (const auto& list : popup.m_profileScroll) EXPECT_FALSE(list->GetGameObject().ActiveSelf());

  // Worn since: the next opening spawns the frame and the name effect.
  PomeloGame::MyUserInfo().Loadout.Player[6] = kFrame;
  PomeloGame::MyUserInfo().Loadout.Player[8] = kNameEffect;
  PomeloGame::MyUserInfo().Loadout.Player[4] = 0;
  Reopen(popup);
  // Slot 4 is now 0, so the emblem image is hidden altogether.
  EXPECT_FALSE(popup.EmblemImg->GetGameObject().ActiveSelf());
  ASSERT_NE(popup.FrameObject(), nullptr);
  EXPECT_EQ(popup.FrameObject()->Parent(), popup.m_frameRoot.Get());
  ASSERT_NE(popup.NameEffectObject(), nullptr);
  EXPECT_EQ(popup.NameEffectObject()->GetGameObject().Parent(), popup.m_nameEffectRoot.Get());
  // With a name effect worn, the nickname is written on the spawned object's own text, and the
  // plain NickNameText is hidden so the name isn't shown twice.
  EXPECT_EQ(popup.NameEffectObject()->GetGameObject().GetComponent<platform::Text>()->GetText(), "Mira");
  EXPECT_FALSE(popup.NickNameText->GetGameObject().ActiveSelf());
  EXPECT_TRUE(popup.m_nameEffectRoot->ActiveSelf());

  // Closing releases the header's objects.
  popup.CloseUI();
  Frames(10);
  EXPECT_EQ(popup.FrameObject(), nullptr);
  EXPECT_EQ(popup.NameEffectObject(), nullptr);
  // The item atlas goes with the close as well, not just the spawned frame and name effect.
  EXPECT_EQ(PomeloOption_UICtrl::ItemAtlas(), nullptr);
}

TEST_F(ProfileSettings, ATapPreviewsWithoutTheServerAndCompleteWearsIt) {
  PomeloOption_UICtrl& popup = Open();
  Tap(popup.ProfileSettingBtn);
  Frames(5);
  EXPECT_FALSE(Shown(popup.SettingPanel));
  EXPECT_TRUE(Shown(popup.EmblemPanel));
  EXPECT_EQ(popup.CurrentProfileKind(), ProfileKind::Emblem);
  EXPECT_TRUE(popup.m_profileItemTabs[0]->GetToogle());
  EXPECT_FALSE(popup.m_profileItemTabs[1]->GetToogle());
  // The worn emblem starts out both selected and applied, so nothing is pending when the page
  // opens.
  EXPECT_EQ(Pieces(popup), (std::vector<PieceState>{{kEmblemA, true, true}, {kEmblemB, false, false}}));
  EXPECT_EQ(SpriteOf(popup.ProfilePieces()[1]->IconImg), "T_GUI_Icon_1302");

  TapPiece(popup, 1);
  EXPECT_EQ(SpriteOf(popup.EmblemImg), "T_GUI_Icon_1302") << "previewed";
  EXPECT_EQ(RecordingServer::Count("EquipItem"), 0);
  // After the tap the two marks part: selected moves to the second emblem, while applied stays on
  // the one still worn.
  EXPECT_EQ(Pieces(popup), (std::vector<PieceState>{{kEmblemA, false, true}, {kEmblemB, true, false}}));

  // Refused: nothing changes, the choice stays pending.
  RecordingServer::equip.push_back(false);
  Tap(popup.EmblemCompleteBtn);
  Frames(5);
  EXPECT_EQ(RecordingServer::Count("EquipItem"), 1);
  // The choice survives the refusal, so the same button can simply be pressed again.
  EXPECT_TRUE(popup.ProfileInfo(ProfileKind::Emblem).IsPending());
  EXPECT_EQ(PomeloGame::MyUserInfo().Loadout.Player[4], kEmblemA);
  EXPECT_FALSE(ModalSystem::FW()->IsINGShown());

  RecordingServer::equip.push_back(true);
  Tap(popup.EmblemCompleteBtn);
  // Checked before any frame passes: it is up from the tap itself and goes once the answer has
  // arrived.
  EXPECT_TRUE(ModalSystem::FW()->IsINGShown());
  Frames(5);
  EXPECT_FALSE(ModalSystem::FW()->IsINGShown());
  EXPECT_EQ(RecordingServer::calls.back().arg, "1302");
  // The loadout changes only with the accepted answer; after the refusal it still held the first
  // emblem.
  EXPECT_EQ(PomeloGame::MyUserInfo().Loadout.Player[4], kEmblemB);
  EXPECT_EQ(Pieces(popup), (std::vector<PieceState>{{kEmblemA, false, false}, {kEmblemB, true, true}}));
  EXPECT_EQ(popup.ProfileInfo(ProfileKind::Emblem).applyItemUID, kEmblemB);
  EXPECT_FALSE(popup.ProfileInfo(ProfileKind::Emblem).IsPending());

  // Nothing pending: complete asks nothing more of the server.
  Tap(popup.EmblemCompleteBtn);
  Frames(5);
  // Still two, the refused request and the accepted one.
  EXPECT_EQ(RecordingServer::Count("EquipItem"), 2);
}

TEST_F(ProfileSettings, LeavingAPendingChoiceAsksAndPutsTheHeaderBack) {
  PomeloOption_UICtrl& popup = Open();
  Tap(popup.ProfileSettingBtn);
  Frames(5);
  TapPiece(popup, 1);

  // Another tab: the second button keeps everything as it is.
  popup.m_profileItemTabs[1]->SelectBtn->OnClick().Invoke();
  Frames(3);
  // The last argument picks the button: 0 leaves, 1 stays. The assertion ends the test if no such
  // box is up, since the later checks depend on the answer.
  ASSERT_TRUE(PressBox("Leave without wearing it?", 1));
  EXPECT_EQ(popup.CurrentProfileKind(), ProfileKind::Emblem);
  // Staying keeps the preview in the header too, not just the tab.
  EXPECT_EQ(SpriteOf(popup.EmblemImg), "T_GUI_Icon_1302");

  // Leaving the page: refused once, then confirmed.
  Tap(popup.EmblemCloseBtn);
  Frames(3);
  ASSERT_TRUE(PressBox("Leave without wearing it?", 1));
  EXPECT_TRUE(Shown(popup.EmblemPanel));
  Tap(popup.EmblemCloseBtn);
  Frames(3);
  ASSERT_TRUE(PressBox("Leave without wearing it?", 0));
  EXPECT_TRUE(Shown(popup.SettingPanel));
  EXPECT_FALSE(Shown(popup.EmblemPanel));
  EXPECT_EQ(SpriteOf(popup.EmblemImg), "T_GUI_Icon_1301") << "the worn emblem again";
  // The selected mark returns to the worn emblem together with the header.
  EXPECT_EQ(Pieces(popup), (std::vector<PieceState>{{kEmblemA, true, true}, {kEmblemB, false, false}}));
  EXPECT_EQ(RecordingServer::Count("EquipItem"), 0);

  // Back in the same opening, the Emblem list is the same one.
  const platform::Ref<PomeloOptionProfilePiece_UICtrl> first = popup.ProfilePieces()[0];
  Tap(popup.ProfileSettingBtn);
  Frames(5);
  EXPECT_EQ(popup.ProfilePieces()[0], first);
  // A pending choice when the popup's own close is pressed: asked, and the
  // first button closes it.
  TapPiece(popup, 1);
  Tap(popup.CloseBtn);
  Frames(3);
  ASSERT_TRUE(PressBox("Leave without wearing it?", 0));
  EXPECT_FALSE(popup.GetGameObject().ActiveSelf());
  // Opened again, the list is built anew.
  popup.OpenUI();
  Frames(10);
  Tap(popup.ProfileSettingBtn);
  Frames(5);
  // Asserted before indexing, because the lines below read the first piece.
  ASSERT_EQ(popup.ProfilePieces().size(), 2u);
  EXPECT_NE(popup.ProfilePieces()[0], first);
  // The preview abandoned by the close is not carried over into the new opening.
  EXPECT_EQ(Pieces(popup), (std::vector<PieceState>{{kEmblemA, true, true}, {kEmblemB, false, false}}));
}

TEST_F(ProfileSettings, ANewMarkGoesWithItsFirstTapAndTheDotsCountDown) {
  // Marked before the popup opens, so the dots are already right on the first look.
  CPomeloRedDot::__GameItem().AddNewItem(kEmblemB, ItemKind::EMBLEM);
  PomeloOption_UICtrl& popup = Open();
  EXPECT_TRUE(Shown(popup.RedDotImg));
  EXPECT_TRUE(Shown(popup.m_profileItemTabs[0]->RedDotImg));
  // The dot belongs to the tab of the item's kind; the badge tab stays without one.
  EXPECT_FALSE(Shown(popup.m_profileItemTabs[1]->RedDotImg));
  Tap(popup.ProfileSettingBtn);
  Frames(5);
  EXPECT_FALSE(Shown(popup.ProfilePieces()[0]->NewMarkImg));
  EXPECT_TRUE(Shown(popup.ProfilePieces()[1]->NewMarkImg));
  TapPiece(popup, 1);
  // The tap is enough to clear the mark; the emblem doesn't have to be worn.
  EXPECT_FALSE(Shown(popup.ProfilePieces()[1]->NewMarkImg));
  // Both positions count the same single item, so one tap brings both to zero and puts out both
  // dots.
  EXPECT_EQ(CPomeloRedDot::__GameItem().Count(RedDotPos::Menu_Option_ProfileSetting), 0);
  EXPECT_EQ(CPomeloRedDot::__GameItem().Count(RedDotPos::Menu_Emblem), 0);
  EXPECT_FALSE(Shown(popup.RedDotImg));
  EXPECT_FALSE(Shown(popup.m_profileItemTabs[0]->RedDotImg));
}

TEST_F(ProfileSettings, AnEmptyTabListsNothingAndThePageCanStillBeLeft) {
  PomeloOption_UICtrl& popup = Open();
  Tap(popup.ProfileSettingBtn);
  Frames(5);
  popup.m_profileItemTabs[1]->SelectBtn->OnClick().Invoke();  // no badge owned
  Frames(5);
  EXPECT_EQ(popup.CurrentProfileKind(), ProfileKind::Badge);
  EXPECT_TRUE(popup.m_profileScroll[1]->GetGameObject().ActiveSelf());
  EXPECT_FALSE(popup.m_profileScroll[0]->GetGameObject().ActiveSelf());
  EXPECT_TRUE(popup.ProfilePieces().empty());
  // -1 stands for no piece, here for the selection and for the worn item alike. Code indexing the
  // list by these must check first.
  EXPECT_EQ(popup.ProfileInfo(ProfileKind::Badge).selectIdx, -1);
  EXPECT_EQ(popup.ProfileInfo(ProfileKind::Badge).applyIdx, -1);
  Tap(popup.EmblemCloseBtn);
  Frames(5);
  // Nothing is pending with -1 in both places, so leaving the page brings up no question.
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_TRUE(Shown(popup.SettingPanel));
  EXPECT_FALSE(Shown(popup.EmblemPanel));
}

TEST_F(ProfileSettings, TheDayChangeClosesWithoutAskingAboutAPendingChoice) {
  PomeloOption_UICtrl& popup = Open();
  Tap(popup.ProfileSettingBtn);
  Frames(5);
  TapPiece(popup, 1);
  // The event is raised by hand while a preview is pending, the state in which the close button
  // would ask.
  CTownEvents::OnPreChangeDate().Raise();
  Frames(10);
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_FALSE(popup.GetGameObject().ActiveSelf());
  // The popup must leave the stack as well as be hidden, or the manager would still take it for
  // the top.
  EXPECT_EQ(PomeloPopupUIManager::Inst()->Count(), 0u);
}

}  // namespace
