// The drawn inventory reached from the town HUD on SDL's offscreen driver,
// over a town player template of the test's own (the shipped one carries
// no avatar yet): the player owns hair 1001 (worn, yellow), hair 1002
// (magenta) and body 1101 (not worn); the preview is dressed with the mouse (a cell,
// apply, yes) and, once the inventory has gone, the town's own avatar
// wears the new hair.
#include <gtest/gtest.h>

#include <fstream>

#include "collections/collections_types.h"
#include "collections/inventory/town_inventory_ui.h"
#include "story/cutscene/assistant_appears_scene_mgr.h"
#include "story/tutorial/tutorial_mgr.h"
#include "framework/app/resources/opal_res.h"
#include "framework/app/spawn/opal_auto_core.h"
#include "game/shell/red_dot.h"
#include "ui/common/loading_screens.h"
#include "tests/progression/daily_render_fixture.h"
#include "tests/social/avatar_content.h"
#include "tests/ui/common/screen_audit.h"
#include "town/world/inventory_manager.h"
#include "town/world/town_contracts.h"

namespace {

constexpr std::uint32_t H1 = 1001, H2 = 1002, B1 = 1101;
constexpr glm::vec4 kHair2{0.85f, 0.2f, 0.75f, 1.0f};

class DressServer final : public RecordingServer {
 public:
  platform::Routine EquipPlayerItems(std::vector<CChangedPlayerItemInfo> infos, VoidDelegate<bool> cb) override {
    std::string arg;
    for (const auto& i : infos) arg += (arg.empty() ? "" : "@") + std::to_string(i.LoadoutPos) + "_" + std::to_string(i.ItemUID);
    calls.push_back({"EquipPlayerItems", arg});
    co_yield platform::WaitNextFrame{};
    for (const auto& i : infos) PomeloGame::MyUserInfo().Loadout.SetPlayerAt(i.LoadoutPos, i.ItemUID);
    if (cb) cb(true);
  }
  // Stores each skin with its assistant and the assistant as the current
  // one, as the shell does on success.
  platform::Routine EquipItems(std::vector<std::uint32_t> uids, VoidDelegate<bool> cb) override {
    std::string arg;
    for (std::uint32_t u : uids) arg += (arg.empty() ? "" : "_") + std::to_string(u);
    calls.push_back({"EquipItems", arg});
    co_yield platform::WaitNextFrame{};
    if (uids.size() == 2) {
      UserLoadoutInfo& l = PomeloGame::MyUserInfo().Loadout;
      l.Player[static_cast<std::size_t>(LoadoutPosPlayer::ASSIST)] = uids[1];
      l.Assistant[uids[1] - 7001][0] = uids[0];
    }
    if (cb) cb(true);
  }
};

class InventoryRender : public DailyTownRender<DressServer> {
 protected:
  void SetUp() override {
    DailyTownRender::SetUp();
    avatar_content::Write(m_content.Content(), m_runtime);
    AddSecondHair();
    RegisterCollectionsTypes();
    CMyUserInfo& user = PomeloGame::MyUserInfo();
    user.Items = {{H1, ItemInfo(H1)}, {H2, ItemInfo(H2)}, {B1, ItemInfo(B1)}};
    user.Loadout = {};
    user.Loadout.Player[0] = H1;
    CPomeloRedDot::__GameItem().Clear();
    DressTheTownsAvatar();
  }

  // Hair 1002 in its own colour, over the head as 1001 is.
  void AddSecondHair() {
    const auto content = m_content.Content();
    std::ofstream(content / "player/hair_1002.json")
        << avatar_content::ItemTemplate("Hair_1002", {0, 2.75f, 0}, {1.1f, 0.5f, 0.6f}, kHair2).dump(1);
    nlohmann::json catalog = nlohmann::json::parse(std::ifstream(content / "catalog.json"));
    const std::string address = std::string(PlayerAvatar::kEquipmentPath) + "Hair_1002";
    auto& entries = catalog["entries"];
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&address](const nlohmann::json& e) { return e.value("address", "") == address; }),
                  entries.end());
    entries.push_back({{"address", address}, {"type", "Prefab"}, {"file", "player/hair_1002.json"}, {"labels", {"town"}}});
    std::ofstream(content / "catalog.json") << catalog.dump(1);
    std::string error;
    ASSERT_TRUE(m_runtime.Catalog().Load(content, &error)) << error;
  }

  // The town's player shows a copy of the template's avatar where the
  // town's camera looks, wearing the server's loadout.
  void DressTheTownsAvatar() {
    auto prefab = OpalRes::GetPrefabT<TownPlayer>(TownPlayer::kPrefab);
    for (int i = 0; i < 60 && !prefab->IsDone(); ++i) Frames(1);
    ASSERT_NE(prefab->CompT(), nullptr);
    platform::GameObject& holder = world().CreateObject("TownLook");
    townAvatar = COpalAutoCore::Inst().InstantiateT<PlayerAvatar>(prefab->CompT()->m_avatar.Get(), holder, false);
    ASSERT_NE(townAvatar, nullptr);
    prefab->Dispose();
    Town().GetPlayer()->m_avatar = platform::Ref<PlayerAvatar>(townAvatar);
    townAvatar->EquipItem(H1);
    Frames(10);
  }

  static platform::UiRect RectOf(const platform::Component& c) {
    return platform::FindRectTransform(c.GetGameObject())->WorldRect();
  }
  static platform::UiRect Screen() { return {{0.0f, 0.0f}, {daily_render::kWidth, daily_render::kHeight}}; }
  std::vector<std::string> Posted() const {
    std::vector<std::string> out;
    for (const auto& c : RecordingServer::calls) {
      if (c.op == "EquipPlayerItems") out.push_back(c.arg);
    }
    return out;
  }

  PlayerAvatar* townAvatar = nullptr;
};

TEST_F(InventoryRender, TheAvatarIsDressedWithTheMouseAndTheTownsAvatarWearsIt) {
  EXPECT_GT(avatar_content::CountNear(*backend, Screen(), avatar_content::kHair), 100) << "the town avatar wears 1001";
  EXPECT_EQ(avatar_content::CountNear(*backend, Screen(), kHair2), 0);

  Click(*Menu().InventoryBtn);
  TownInventoryAvatar_UICtrl* panel = nullptr;
  for (int i = 0; i < 300 && (panel == nullptr || !panel->IsReady()); ++i) {
    Frames(1);
    panel = Find<TownInventoryAvatar_UICtrl>();
  }
  ASSERT_NE(panel, nullptr) << "the inventory button opened no dress-up panel";
  // The opening plays, then the guide opens.
  Frames(90);
  // The first visit shows the dress-up's guide over it.
  PomeloInformation_UICtrl* guide = Find<PomeloInformation_UICtrl>();
  ASSERT_NE(guide, nullptr);
  EXPECT_EQ(guide->m_type, PomeloInformationType::InventoryAvatar);
  Draw("inventory_guide");
  Click(*guide->m_closeBtn);
  Frames(60);
  Draw("inventory_open");
  screen_audit::ExpectFitForAPlayer(*InventoryManager::Inst()->UIObj.Get(),
                                    glm::vec2(daily_render::kWidth, daily_render::kHeight), "inventory_open");

  // ALL lists the three owned items, the worn hair with its applied mark;
  // the hair slot shows it.
  const auto& cells = panel->Pieces();
  ASSERT_EQ(cells.size(), 3u);
  std::vector<std::uint32_t> listed;
  for (const auto& c : cells) listed.push_back(c->Info().ItemUID);
  EXPECT_EQ(listed, (std::vector<std::uint32_t>{H1, H2, B1}));
  EXPECT_TRUE(cells[0]->IsApplied());
  EXPECT_FALSE(cells[1]->IsApplied());
  EXPECT_EQ(panel->SlotUIs[0]->Shown(), H1);
  EXPECT_NE(cells[1]->IconImg->GetSprite(), nullptr) << "the cell's icon arrived";
  const platform::UiRect view = RectOf(*panel->CharRotate);
  EXPECT_GT(avatar_content::CountNear(*backend, view, avatar_content::kHair), 100) << "the preview wears 1001";

  Click(*cells[1]->SelectBtn);
  Frames(20);
  EXPECT_TRUE(cells[1]->IsSelected());
  EXPECT_EQ(panel->SlotUIs[0]->Shown(), H2);
  EXPECT_GT(avatar_content::CountNear(*backend, view, kHair2), 100) << "the preview wears 1002";
  EXPECT_EQ(avatar_content::CountNear(*backend, view, avatar_content::kHair), 0);
  Draw("inventory_picked");

  Click(*panel->ApplyBtn);
  Frames(30);
  const std::vector<game_framework::ShownBox> boxes = game_framework::OpenBoxList();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Wear these clothes?");
  Draw("inventory_question");
  const MsgBox::ButtonInfo* group = nullptr;
  for (const MsgBox::ButtonInfo& g : boxes[0].box->ButtonGroups()) {
    if (g.Root && g.Root->ActiveSelf() && !g.Buttons.empty()) group = &g;
  }
  ASSERT_NE(group, nullptr);
  EXPECT_TRUE(Posted().empty()) << "nothing is sent before the answer";
  Click(*group->Buttons[0]);
  Frames(30);
  EXPECT_EQ(Posted(), (std::vector<std::string>{"0_1002"}));
  EXPECT_TRUE(cells[1]->IsApplied());
  EXPECT_FALSE(cells[0]->IsApplied());
  EXPECT_FALSE(cells[1]->IsSelected());

  Click(*panel->CloseBtn);
  for (int i = 0; i < 300 && InventoryManager::IsExist(); ++i) Frames(1);
  ASSERT_FALSE(InventoryManager::IsExist()) << "closing hands the town back";
  Frames(30);
  Draw("inventory_town_after");
  EXPECT_GT(avatar_content::CountNear(*backend, Screen(), kHair2), 100) << "the town avatar wears 1002";
  EXPECT_EQ(avatar_content::CountNear(*backend, Screen(), avatar_content::kHair), 0);
  EXPECT_TRUE(Menu().GetGameObject().ActiveInHierarchy()) << "the HUD is back";
}

// The skin panel of the same scene, opened as a stage's ready popup opens
// it: Pomelo's two skins in the carousel, the worn one focused with its
// applied mark; the details button opens the details panel.
TEST_F(InventoryRender, TheSkinPanelShowsTheCurrentAssistantsSkinsAndItsDetails) {
  CMyUserInfo& user = PomeloGame::MyUserInfo();
  user.Items = {{201, ItemInfo(201)}, {202, ItemInfo(202)}};
  user.Loadout = {};
  user.Loadout.Player[static_cast<std::size_t>(LoadoutPosPlayer::ASSIST)] = 7001;
  user.Loadout.Assistant[0][0] = 201;
  ASSERT_TRUE(TownContracts::Inventory().LoadForAssistant([] {}));
  TownInventoryAssistant_UICtrl* panel = nullptr;
  for (int i = 0; i < 300 && (panel == nullptr || !panel->IsReady()); ++i) {
    Frames(1);
    panel = Find<TownInventoryAssistant_UICtrl>();
  }
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(Find<TownInventoryAvatar_UICtrl>(), nullptr) << "the dress-up stays off";
  Frames(60);
  // The first visit's guide of the skins stands over them.
  PomeloInformation_UICtrl* guide = Find<PomeloInformation_UICtrl>();
  ASSERT_NE(guide, nullptr);
  EXPECT_EQ(guide->m_type, PomeloInformationType::InventoryAssistant);
  Click(*guide->m_closeBtn);
  Frames(30);
  ASSERT_EQ(panel->Pieces().size(), 2u);
  EXPECT_EQ(panel->Pieces()[0]->GetUID(), 2011u);
  EXPECT_TRUE(panel->Pieces()[1]->AppliedImg->ActiveSelf());
  ASSERT_NE(panel->Skins().Focused(), nullptr);
  EXPECT_EQ(panel->Skins().Focused()->ItemUID, 201u);
  Draw("inventory_skins");

  Click(*panel->DetailBtn);
  Frames(30);
  EXPECT_TRUE(panel->AssistantInfoUI->IsShow());
  Draw("inventory_skin_details");
}


// The skin panel over the shipped scene, opened as a stage's ready popup
// opens it: Pomelo (7001) is the current assistant and wears 201; the
// player owns Tirsa's 202 too. Each assistant ships two skins, the
// default one and an outfit (Pomelo's ranger 2011, Tirsa's pajamas 2021).
class SkinPanelRender : public InventoryRender {
 protected:
  void SetUp() override {
    InventoryRender::SetUp();
    CMyUserInfo& user = PomeloGame::MyUserInfo();
    user.Items = {{201, ItemInfo(201)}, {202, ItemInfo(202)}};
    user.Loadout = {};
    user.Loadout.Player[static_cast<std::size_t>(LoadoutPosPlayer::ASSIST)] = 7001;
    user.Loadout.Assistant[0][0] = 201;
    user.Loadout.Assistant[1][0] = 202;
  }
  void TearDown() override {
    InventoryClothesPassHooks::__Reset();
    InventoryManager::SetAppearsSceneLoader(nullptr);
    InventoryRender::TearDown();
  }
  // Opens the panel, lets the opening play and closes the first visit's guide.
  void Open() {
    // As the HUD's own inventory button does, the opener puts the menu away.
    bool hidden = false;
    Menu().CloseUI([&hidden] { hidden = true; });
    for (int i = 0; i < 120 && !hidden; ++i) Frames(1);
    ASSERT_TRUE(hidden);
    if (TownMainUI::IsExist()) TownMainUI::Ext()->DeactiveMenuUI();
    ASSERT_TRUE(TownContracts::Inventory().LoadForAssistant([this] { ++unloaded; }));
    for (int i = 0; i < 300 && (panel == nullptr || !panel->IsReady()); ++i) {
      Frames(1);
      panel = Find<TownInventoryAssistant_UICtrl>();
    }
    ASSERT_NE(panel, nullptr);
    Frames(60);
    PomeloInformation_UICtrl* guide = Find<PomeloInformation_UICtrl>();
    ASSERT_NE(guide, nullptr) << "the guide follows the opening";
    Click(*guide->m_closeBtn);
    Frames(30);
  }
  std::vector<std::uint32_t> Shown() const {
    std::vector<std::uint32_t> out;
    for (const auto& c : panel->Pieces()) out.push_back(c->GetUID());
    return out;
  }
  TownInventoryAssistantPiece_UICtrl& Cell(std::size_t i) const { return *panel->Pieces().at(i).Get(); }
  // How far a cell's centre stands from the carousel's, in pixels.
  float OffCentre(const TownInventoryAssistantPiece_UICtrl& cell) const {
    const platform::UiRect strip = RectOf(*panel->SnapCtrl);
    const platform::UiRect r = RectOf(cell);
    return (r.min.x + r.size.x / 2) - (strip.min.x + strip.size.x / 2);
  }
  // The mean brightness of the drawn pixels inside a widget's rectangle.
  float Brightness(const platform::Component& c) const {
    const platform::UiRect r = RectOf(c);
    float sum = 0.0f;
    int n = 0;
    for (int y = static_cast<int>(r.min.y) + 2; y < static_cast<int>(r.min.y + r.size.y) - 2; ++y) {
      for (int x = static_cast<int>(r.min.x) + 2; x < static_cast<int>(r.min.x + r.size.x) - 2; ++x) {
        const std::size_t i = (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
        sum += (pixels[i] + pixels[i + 1] + pixels[i + 2]) / (3.0f * 255.0f);
        ++n;
      }
    }
    return n > 0 ? sum / n : 0.0f;
  }
  static bool On(const platform::Component* c) { return c != nullptr && c->GetGameObject().ActiveInHierarchy(); }
  static bool On(const platform::Ref<platform::GameObject>& o) { return o.Get() != nullptr && o->ActiveInHierarchy(); }
  TownInventoryAssistantTab_UICtrl& Tab(std::size_t i) const { return *panel->AssistantTabs.at(i).Get(); }

  TownInventoryAssistant_UICtrl* panel = nullptr;
  int unloaded = 0;
};

TEST_F(SkinPanelRender, TheFocusedSkinStandsInTheCarouselsCentreAndOnlyTheOthersAreDimmed) {
  Open();
  ASSERT_EQ(Shown(), (std::vector<std::uint32_t>{2011, 201}));
  ASSERT_EQ(panel->Skins().SelectedIdx(), 1) << "the worn skin is focused";
  EXPECT_NEAR(OffCentre(Cell(1)), 0.0f, 1.5f);
  EXPECT_LT(OffCentre(Cell(0)), -80.0f) << "the other skin stands left of it";
  Draw("inventory_skin_carousel");
  EXPECT_FALSE(Cell(1).DisablePanel->ActiveSelf());
  EXPECT_TRUE(Cell(0).DisablePanel->ActiveSelf());
  EXPECT_LT(Brightness(Cell(0)), 0.8f * Brightness(Cell(1))) << "the unfocused cell is drawn dimmed";
  screen_audit::ExpectFitForAPlayer(*InventoryManager::Inst()->UIObj.Get(),
                                    glm::vec2(daily_render::kWidth, daily_render::kHeight), "inventory_skin_carousel");

  // A click on the other cell glides it into the centre; the focus follows
  // once it rests there.
  Click(*Cell(0).ItemBtn);
  EXPECT_EQ(panel->Skins().SelectedIdx(), 1) << "the focus waits for the move's end";
  Frames(40);
  ASSERT_EQ(panel->Skins().SelectedIdx(), 0);
  EXPECT_NEAR(OffCentre(Cell(0)), 0.0f, 1.5f);
  EXPECT_GT(OffCentre(Cell(1)), 80.0f);
  Draw("inventory_skin_carousel_moved");
  EXPECT_FALSE(Cell(0).DisablePanel->ActiveSelf());
  EXPECT_TRUE(Cell(1).DisablePanel->ActiveSelf());
  EXPECT_LT(Brightness(Cell(1)), 0.8f * Brightness(Cell(0)));
  // 2011 is not owned and no clothes pass runs: neither apply nor a pass.
  EXPECT_FALSE(On(panel->ApplyBtn.Get()));
  EXPECT_FALSE(On(panel->ClothesPassBtn.Get()));
  EXPECT_FALSE(On(panel->ClothesPassHasBtn.Get()));
}

TEST_F(SkinPanelRender, TheTabsShowTheCurrentAndLockedAssistantsAndTheAmountsFollowThePlayer) {
  PomeloGame::MyPoints().Set(PointKind::GOLD, 12345);
  PomeloGame::MyUserInfo().RubyPoint = 1200;
  PomeloGame::MyUserInfo().FreeRubyPoint = 34;
  Open();
  ASSERT_EQ(panel->AssistantTabs.size(), 7u);
  EXPECT_EQ(panel->GoldText->GetText(), "12,345");
  EXPECT_EQ(panel->RubyText->GetText(), "1,234");
  EXPECT_EQ(panel->NameText->GetText(), "Pomelo");
  // Pomelo's tab is shown and current; Tirsa's open; the others locked;
  // the two placeholders show neither.
  struct TabLook {
    bool applied, selected, locked, face;
    bool operator==(const TabLook&) const = default;
  };
  const auto looks = [this] {
    std::vector<TabLook> out;
    for (std::size_t i = 0; i < 7; ++i) {
      const TownInventoryAssistantTab_UICtrl& t = Tab(i);
      out.push_back({On(t.ApplyPanel), On(t.SelectedPanel), On(t.LockPanel), On(t.AssistantPanel)});
    }
    return out;
  };
  EXPECT_EQ(looks(), (std::vector<TabLook>{{true, true, false, true},
                                           {false, false, false, true},
                                           {false, false, true, true},
                                           {false, false, true, true},
                                           {false, false, true, true},
                                           {false, false, false, false},
                                           {false, false, false, false}}));
  EXPECT_EQ(Tab(2).LockText->GetText(), "Locked");
  Draw("inventory_skin_tabs");
  screen_audit::ExpectFitForAPlayer(*InventoryManager::Inst()->UIObj.Get(),
                                    glm::vec2(daily_render::kWidth, daily_render::kHeight), "inventory_skin_tabs");

  // A locked tab does nothing; a placeholder says it is still to come.
  Click(Tab(2));
  EXPECT_EQ(panel->Skins().SelectedTab(), MatchAssistant::POMELO);
  EXPECT_TRUE(game_framework::OpenBoxList().empty());
  Click(Tab(5));
  Frames(10);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Coming in a later update!"}));
  ASSERT_TRUE(PressBox("Coming in a later update!", 0));

  // Tirsa's tab shows her two skins, none applied, her worn one focused.
  Click(Tab(1));
  Frames(5);
  EXPECT_EQ(panel->NameText->GetText(), "Tirsa");
  EXPECT_EQ(Shown(), (std::vector<std::uint32_t>{2021, 202}));
  EXPECT_EQ(panel->Skins().SelectedIdx(), 1) << "fewer than four skins: the last";
  EXPECT_FALSE(Cell(0).AppliedImg->ActiveSelf());
  EXPECT_FALSE(Cell(1).AppliedImg->ActiveSelf());
  EXPECT_NEAR(OffCentre(Cell(1)), 0.0f, 1.5f);
  EXPECT_EQ(looks()[0], (TabLook{true, false, false, true}));
  EXPECT_EQ(looks()[1], (TabLook{false, true, false, true}));

  // Wearing her skin makes her current: the apply mark moves to her tab.
  Click(*panel->ApplyBtn);
  Frames(5);
  ASSERT_TRUE(PressBox("Take this assistant and outfit along?", 0));
  EXPECT_EQ(RecordingServer::Count("EquipItems"), 1);
  EXPECT_EQ(RecordingServer::calls.back().arg, "202_7002");
  EXPECT_EQ(looks()[0], (TabLook{false, false, false, true}));
  EXPECT_EQ(looks()[1], (TabLook{true, true, false, true}));
  EXPECT_TRUE(Cell(1).AppliedImg->ActiveSelf());

  // Amounts follow the player while the panel is up.
  PomeloGame::MyPoints().Set(PointKind::GOLD, 1000000);
  EXPECT_EQ(panel->GoldText->GetText(), "1,000,000");
  PomeloGame::MyUserInfo().FreeRubyPoint = 3834;
  PomeloGame::OnChangedRuby(1234, 5034);
  EXPECT_EQ(panel->RubyText->GetText(), "5,034") << "the paid and free rubies together";
  // Hidden behind another screen the panel stops listening, and shows the
  // amount again when it comes back.
  InventoryManager::Inst()->SetFocus(false);
  PomeloGame::MyPoints().Set(PointKind::GOLD, 7);
  EXPECT_EQ(panel->GoldText->GetText(), "1,000,000");
  InventoryManager::Inst()->SetFocus(true);
  EXPECT_EQ(panel->GoldText->GetText(), "7");
  Draw("inventory_skin_tabs_applied");
}

TEST_F(SkinPanelRender, ASkinThePlayerLacksOffersTheClothesPassAndNewMarksGoWhenTheFocusLeaves) {
  // The running pass (11) sells Pomelo's ranger outfit.
  bool running = true;
  InventoryClothesPassHooks::__IsOpen = [&running] { return running; };
  std::vector<VoidDelegate<>> passSteps;
  InventoryClothesPassHooks::__Open = [&passSteps](VoidDelegate<> setup, VoidDelegate<> preUnload,
                                                    VoidDelegate<> postUnload) {
    passSteps = {setup, preUnload, postUnload};
  };
  PomeloGame::ClothesPassInfo().m_uid = 11;
  CRedDotGameItem& marks = CPomeloRedDot::__GameItem();
  marks.AddNewItem(2021, ItemKind::ASSISTANT_TIRSA);
  marks.AddNewItem(201, ItemKind::ASSISTANT_POMELO);
  Open();
  InventoryManager& inv = *InventoryManager::Inst();
  EXPECT_TRUE(On(Tab(1).NewPanel)) << "a new skin of Tirsa's";
  EXPECT_TRUE(On(panel->ApplyBtn.Get())) << "201 is owned";
  EXPECT_FALSE(On(panel->ClothesPassHasBtn.Get()));

  Click(*Cell(0).ItemBtn);  // 2011, in the running pass
  Frames(40);
  ASSERT_EQ(panel->Skins().Focused()->ItemUID, 2011u);
  EXPECT_FALSE(On(panel->ApplyBtn.Get()));
  EXPECT_TRUE(On(panel->ClothesPassHasBtn.Get()));
  EXPECT_FALSE(On(panel->ClothesPassBtn.Get()));
  EXPECT_FALSE(marks.Has(201, RedDotPos::Inv_Assistant_POMELO)) << "201's mark went as the focus left it";
  Draw("inventory_skin_pass_has");

  // Tirsa's pajamas are in another pass than the running one.
  Click(Tab(1));
  Frames(5);
  ASSERT_EQ(Shown(), (std::vector<std::uint32_t>{2021, 202}));
  EXPECT_TRUE(Cell(0).NewMark->ActiveSelf());
  Click(*Cell(0).ItemBtn);
  Frames(40);
  ASSERT_EQ(panel->Skins().Focused()->ItemUID, 2021u);
  EXPECT_TRUE(marks.Has(2021, RedDotPos::Inv_Assistant_TIRSA)) << "the mark stays while the skin is in focus";
  EXPECT_TRUE(On(panel->ClothesPassBtn.Get()));
  EXPECT_FALSE(On(panel->ClothesPassHasBtn.Get()));
  Draw("inventory_skin_pass_offer");

  // The pass opens over the inventory; a purchase there brings the skin.
  Click(*panel->ClothesPassBtn);
  ASSERT_EQ(passSteps.size(), 3u);
  passSteps[0]();
  EXPECT_FALSE(inv.UIObj->ActiveSelf()) << "the pass has the focus";
  passSteps[1]();
  EXPECT_TRUE(inv.UIObj->ActiveSelf());
  PomeloGame::MyUserInfo().Items[2021] = ItemInfo(2021);
  passSteps[2]();
  EXPECT_TRUE(On(panel->ApplyBtn.Get())) << "the bought skin can be worn";
  EXPECT_FALSE(On(panel->ClothesPassBtn.Get()));
  EXPECT_TRUE(Cell(0).SceneBtn->GetGameObject().ActiveSelf()) << "its appearance can be seen";

  // The focus moves on: the mark goes, on the cell, the tab and the menu.
  Click(*Cell(1).ItemBtn);
  Frames(40);
  ASSERT_EQ(panel->Skins().Focused()->ItemUID, 202u);
  EXPECT_FALSE(marks.Has(2021, RedDotPos::Inv_Assistant_TIRSA));
  EXPECT_FALSE(marks.Has(2021, RedDotPos::Menu_Inventory_Assistant));
  EXPECT_FALSE(Cell(0).NewMark->ActiveSelf());
  EXPECT_FALSE(On(Tab(1).NewPanel));

  // No pass runs any more: a lacking skin shows no button at all.
  running = false;
  marks.AddNewItem(2011, ItemKind::ASSISTANT_POMELO);
  Click(Tab(0));
  Frames(5);
  Click(*Cell(0).ItemBtn);
  Frames(40);
  ASSERT_EQ(panel->Skins().Focused()->ItemUID, 2011u);
  EXPECT_FALSE(On(panel->ClothesPassBtn.Get()));
  EXPECT_FALSE(On(panel->ClothesPassHasBtn.Get()));

  // Closing asks first (the focus is not the worn skin), plays the closing
  // and only then hands the scene back; the focused skin's mark goes.
  EXPECT_TRUE(marks.Has(2011, RedDotPos::Inv_Assistant_POMELO));
  Click(*panel->CloseBtn);
  Frames(5);
  game_framework::ShownBox box{};
  for (const auto& b : game_framework::OpenBoxList()) box = b;
  ASSERT_EQ(box.text, "Leave without wearing it?");
  const MsgBox::ButtonInfo* group = nullptr;
  for (const MsgBox::ButtonInfo& g : box.box->ButtonGroups()) {
    if (g.Root && g.Root->ActiveSelf() && !g.Buttons.empty()) group = &g;
  }
  ASSERT_NE(group, nullptr);
  int frame = 0, closingFrom = -1, closedAt = -1;
  inv.PushClosed(VoidDelegate<>([&frame, &closedAt] { closedAt = frame; }));
  const platform::Ref<TownInventoryAssistant_UICtrl> live(panel);
  Click(*group->Buttons[0]);
  for (; frame < 200 && unloaded == 0; ++frame) {
    if (closingFrom < 0 && live.Get() != nullptr && live->IsClosing()) closingFrom = frame;
    Frames(1);
  }
  EXPECT_EQ(unloaded, 1);
  ASSERT_GE(closingFrom, 0);
  EXPECT_GE(closedAt - closingFrom, 8) << "the closing timeline (0.2 s) plays before the panel reports its close";
  EXPECT_FALSE(marks.Has(2011, RedDotPos::Inv_Assistant_POMELO));
}

// The focused outfit's appearance scene plays over the panel through the
// shell's loader, and the details show the skin's skill on a board.
TEST_F(SkinPanelRender, TheOutfitsAppearanceAndItsSkillViewAreShownOverThePanel) {
  PomeloGame::MyUserInfo().Items[2021] = ItemInfo(2021);
  RegisterStoryTypes();
  InventoryManager::SetAppearsSceneLoader(&CAssistantAppearsSceneLoader::Load);
  Open();
  InventoryManager& inv = *InventoryManager::Inst();
  int appearGone = 0;
  inv.PushUnloadAppearScene(VoidDelegate<>([&appearGone] { ++appearGone; }));
  Click(Tab(1));
  Frames(5);
  EXPECT_FALSE(Cell(1).SceneBtn->GetGameObject().ActiveSelf()) << "the default outfit has no appearance";
  ASSERT_TRUE(Cell(0).SceneBtn->GetGameObject().ActiveSelf());
  Click(*Cell(0).SceneBtn);
  EXPECT_FALSE(AssistantAppearsSceneMgr::IsExist()) << "only the focused cell's button plays";
  Click(*Cell(0).ItemBtn);
  Frames(40);
  ASSERT_EQ(panel->Skins().Focused()->ItemUID, 2021u);
  Click(*Cell(0).SceneBtn);
  for (int i = 0; i < 300 && !AssistantAppearsSceneMgr::IsExist(); ++i) Frames(1);
  ASSERT_TRUE(AssistantAppearsSceneMgr::IsExist());
  Frames(60);
  AssistantAppearsSceneMgr& reveal = *AssistantAppearsSceneMgr::Inst();
  EXPECT_EQ(reveal.NameText->GetText(), "Tirsa's Pajamas");
  EXPECT_FALSE(inv.UIObj->ActiveSelf()) << "the appearance has the focus";
  Draw("inventory_skin_appearance");
  Click(*reveal.SkipBtn);
  for (int i = 0; i < 120 && appearGone == 0; ++i) Frames(1);
  EXPECT_EQ(appearGone, 1);
  EXPECT_TRUE(inv.UIObj->ActiveSelf()) << "the panel is back";
  Frames(30);

  Click(*panel->DetailBtn);
  Frames(30);
  AssistantInfo_UICtrl& info = *panel->AssistantInfoUI.Get();
  ASSERT_TRUE(info.IsShow());
  ASSERT_NE(info.SkillView(), nullptr) << "the shipped skill view arrived";
  EXPECT_EQ(info.SkillView()->Name(), "PF_SkillView_2021");
  EXPECT_EQ(info.PartsSkillName->GetText(), "Tirsa's Pajamas");
  Draw("inventory_skill_view");
  // Tirsa's skill lights six cells of the board in her colour.
  const glm::vec4 tirsa{0.35f, 0.55f, 0.95f, 1.0f};
  const platform::UiRect board = RectOf(*info.SkillView()->FindChild("Board")->GetComponent<platform::RectTransform>());
  const int lit = avatar_content::CountNear(*backend, board, tirsa);
  EXPECT_GT(lit, 6 * 150);
  EXPECT_LT(lit, 6 * 400);
  screen_audit::ExpectFitForAPlayer(info.GetGameObject(), glm::vec2(daily_render::kWidth, daily_render::kHeight),
                                    "inventory_skill_view");
}

}  // namespace
