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

}  // namespace
