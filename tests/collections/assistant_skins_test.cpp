// The assistant skin panel: the tab and cell in focus on opening and on tab
// moves (fewer than four skins, no current assistant), locked tabs, what an
// apply sends and how its answer moves the current marks; and the panel's
// apply and close over a recording server; the details panel following the
// focus while it is shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "collections/collections_types.h"
#include "collections/inventory/town_inventory_assistant.h"
#include "game/shell/pomelo_game.h"
#include "match/logic/match_assistant_helper.h"
#include "platform/world/tilemap.h"
#include "tests/town/world/town_fixture.h"
#include "town/world/inventory_manager.h"

namespace {

using A = MatchAssistant;

// Pomelo's skins 10..15 (six), Tirsa's 20 and 21; each assistant's own item
// is 900 + its number.
struct SkinWorld {
  // Three tables as Build takes them: the skins in table order, each skin's item kind, which ties
  // it to its assistant, and the assistants' own items.
  std::vector<PersistentAssistantSkinItem> skins;
  std::map<std::uint32_t, PersistentItem> items;
  std::vector<PersistentMatchAssist> assists;
  SkinWorld() {
    auto add = [this](std::uint32_t uid, ItemKind kind, MatchAssistantSkin type) {
      skins.push_back({uid, type});
      items[uid] = {uid, kind};
    };
    // Table order matters, because the cells list it backwards: uid 15 becomes cell 0 and uid 10
    // cell 5, the index the tests below rely on.
    for (std::uint32_t uid = 10; uid <= 15; ++uid) add(uid, ItemKind::ASSISTANT_POMELO, MatchAssistantSkin::DEFAULT);
    add(20, ItemKind::ASSISTANT_TIRSA, MatchAssistantSkin::DEFAULT);
    add(21, ItemKind::ASSISTANT_TIRSA, MatchAssistantSkin::PAJAMAS);
    // Gives 900 to Pomelo, 901 to Tirsa and so on up to 904, so a uid such as 777 belongs to no
    // assistant.
    for (int a = 0; a < 5; ++a) assists.push_back({900u + static_cast<std::uint32_t>(a), static_cast<MatchAssistant>(a)});
  }
};

// The current assistant is stored as the uid of its own item, not as its enum value. The worn
// skins are kept per assistant, with row 0 for Pomelo and row 1 for Tirsa, so an assistant that is
// not current still has a worn skin.
UserLoadoutInfo Loadout(std::uint32_t currentAssist, std::uint32_t pomeloSkin, std::uint32_t tirsaSkin) {
  UserLoadoutInfo l;
  l.Player[static_cast<std::size_t>(LoadoutPosPlayer::ASSIST)] = currentAssist;
  l.Assistant[0][0] = pomeloSkin;
  l.Assistant[1][0] = tirsaSkin;
  return l;
}

// Keeps the cell order, so one comparison checks both which skins are listed and where they stand.
std::vector<std::uint32_t> Uids(const CAssistantSkins& s) {
  std::vector<std::uint32_t> out;
  for (const auto& c : s.Cells()) out.push_back(c.ItemUID);
  return out;
}

TEST(AssistantSkins, OpensOnTheCurrentAssistantsWornSkinAndOtherTabsFocusTheFourthOrTheirLast) {
  SkinWorld w;
  CAssistantSkins s;
  // The last argument holds the owned uids. It does not filter the cells: Pomelo's tab below lists
  // six skins though only 10 and 12 are owned.
  s.Build(w.skins, w.items, w.assists, Loadout(901, 10, 21), {10, 12, 20, 21});
  ASSERT_TRUE(s.HasCurrent());
  EXPECT_EQ(s.SelectedTab(), A::TIRSA);
  // ChangeTab returns false for the tab already selected, as checked below, so the opening tab is
  // filled through SetTab.
  s.SetTab(s.SelectedTab());
  EXPECT_EQ(Uids(s), (std::vector<std::uint32_t>{21, 20})) << "reverse table order";
  EXPECT_EQ(s.SelectedIdx(), 0);
  EXPECT_EQ(s.AppliedIdx(), 0);
  EXPECT_TRUE(s.Cells()[0].Applied);
  EXPECT_TRUE(s.IsFocusApplied());

  EXPECT_FALSE(s.ChangeTab(A::TIRSA));
  ASSERT_TRUE(s.ChangeTab(A::POMELO));
  // With nothing applied on this tab the focus goes to index 3, the fourth cell, which is uid 12
  // here.
  EXPECT_EQ(Uids(s), (std::vector<std::uint32_t>{15, 14, 13, 12, 11, 10}));
  EXPECT_EQ(s.SelectedIdx(), 3) << "Pomelo is not the current assistant: nothing applied here";
  // Cell 5 is uid 10, the skin the loadout holds for Pomelo. A worn skin is marked only while its
  // assistant is the current one.
  EXPECT_FALSE(s.Cells()[5].Applied);
  EXPECT_EQ(s.AppliedTab(), A::TIRSA);

  // With two skins the fourth cell does not exist: the last is focused.
  CAssistantSkins few;
  // Tirsa's cells are 21 and 20, so the wanted index 3 is cut to the last one, 1, and uid 20 gets
  // the focus.
  few.Build(w.skins, w.items, w.assists, Loadout(900, 10, 0), {10, 20});
  few.ChangeTab(A::TIRSA);
  EXPECT_EQ(few.SelectedIdx(), 1);
  ASSERT_NE(few.Focused(), nullptr);
  EXPECT_EQ(few.Focused()->ItemUID, 20u);
}

TEST(AssistantSkins, NoCurrentAssistantFallsBackToTheFirstAndATabWithoutOwnedSkinsIsLocked) {
  SkinWorld w;
  // Two ways to have no current assistant: 0 stands for an empty slot, and 777 is a uid that the
  // assistants' table lacks.
  for (const std::uint32_t current : {0u, 777u}) {
    CAssistantSkins s;
    s.Build(w.skins, w.items, w.assists, Loadout(current, 10, 0), {10});
    EXPECT_FALSE(s.HasCurrent()) << current;
    EXPECT_EQ(s.SelectedTab(), A::POMELO);
    s.SetTab(s.SelectedTab());
    EXPECT_FALSE(s.Cells()[5].Applied) << "no assistant is current, so no skin is applied";
    EXPECT_TRUE(s.IsUnlocked(A::POMELO));
    // Tirsa has two skins in the table but neither is in the owned set {10}. One owned skin is
    // enough to unlock a tab, as Pomelo's shows.
    EXPECT_FALSE(s.IsUnlocked(A::TIRSA));
    EXPECT_FALSE(s.IsUnlocked(A::KESTI)) << "no skins at all";
  }
}

TEST(AssistantSkins, ApplyingAnotherAssistantsSkinSendsItAndItsAssistantAndMovesTheCurrentTab) {
  SkinWorld w;
  CAssistantSkins s;
  s.Build(w.skins, w.items, w.assists, Loadout(900, 10, 20), {10, 20, 21});
  s.SetTab(s.SelectedTab());
  EXPECT_EQ(s.AppliedIdx(), 5);
  s.ChangeTab(A::TIRSA);
  // The tab change left the focus on index 1, the last of two. Moving to 0 is therefore a change,
  // 0 again is not, and 2 lies past the end and is refused.
  EXPECT_TRUE(s.EndOfMove(0));
  EXPECT_FALSE(s.EndOfMove(0));
  EXPECT_FALSE(s.EndOfMove(2));
  ASSERT_TRUE(s.ApplyItems().has_value());
  // The skin comes first and the assistant's own item second. Asking for the items twice gives the
  // same answer, since nothing moves until Applied is called.
  EXPECT_EQ(*s.ApplyItems(), (std::array<std::uint32_t, 2>{21, 901}));
  // Plays the part of the accepted answer: the current marks move to the skin in focus, so Tirsa
  // becomes the current assistant with cell 0 applied.
  s.Applied();
  EXPECT_EQ(s.AppliedTab(), A::TIRSA);
  EXPECT_EQ(s.AppliedIdx(), 0);
  EXPECT_TRUE(s.IsFocusApplied());
  // Back on Pomelo's tab, Pomelo is no longer the current assistant.
  s.ChangeTab(A::POMELO);
  // Uid 10 was the applied skin when this test began. It loses its mark, and the focus falls back
  // to the fourth cell as on any tab without an applied skin.
  EXPECT_FALSE(s.Cells()[5].Applied);
  EXPECT_EQ(s.SelectedIdx(), 3);
}

// An owned skin or no running pass gives None. Otherwise the running pass's row decides: Has when
// both its assistant and its skin match, Offer when either differs or there is no row.
TEST(AssistantSkins, ALackingSkinOffersTheRunningClothesPassAndPointsAtItWhenThePassSellsIt) {
  using B = CAssistantSkins::PassButton;
  using S = MatchAssistantSkin;
  // Pass 11 sells Pomelo's ranger outfit, 12 Tirsa's pajamas.
  const std::vector<CPersistenClothesPassData> passes = {{1, 11, "", A::POMELO, S::RANGER},
                                                         {1, 12, "", A::TIRSA, S::PAJAMAS}};
  struct Case {
    const char* what;
    bool owned, running;
    std::uint32_t current;
    A assistant;
    S skin;
    B expected;
  };
  // The first two cases keep the row that would otherwise give Has, which shows that ownership and
  // a stopped pass are decided before the table is looked at.
  for (const Case& c : {Case{"owned", true, true, 11, A::POMELO, S::RANGER, B::None},
                        Case{"no pass runs", false, false, 11, A::POMELO, S::RANGER, B::None},
                        Case{"the running pass sells it", false, true, 11, A::POMELO, S::RANGER, B::Has},
                        Case{"the running pass dresses another assistant", false, true, 12, A::POMELO, S::RANGER,
                             B::Offer},
                        Case{"the running pass sells another skin", false, true, 11, A::POMELO, S::PAJAMAS, B::Offer},
                        Case{"the running pass has no row", false, true, 99, A::POMELO, S::RANGER, B::Offer}}) {
    EXPECT_EQ(CAssistantSkins::PassButtonFor(c.owned, c.running, passes, c.current, c.assistant, c.skin), c.expected)
        << c.what;
  }
}

// Answers EquipItems as the shell stores it, or refuses.
class SkinServer final : public town_test::TownServer {
 public:
  // Static because the fixture names the server only by type and holds no instance to set it on.
  // The value outlives a test, so SetUp puts it back to true.
  static inline bool accept = true;
  // The uids are joined with underscores in the order sent, so {2021, 7002} is recorded as
  // "2021_7002". The call is recorded before the wait and answered a frame later, so the panel has
  // to live through a pending request. The callback is taken by value because it is used after the
  // coroutine resumes.
  platform::Routine EquipItems(std::vector<std::uint32_t> uids, VoidDelegate<bool> cb) override {
    std::string arg;
    for (std::uint32_t u : uids) arg += (arg.empty() ? "" : "_") + std::to_string(u);
    calls.push_back({"EquipItems", arg});
    co_yield platform::WaitNextFrame{};
    if (cb) cb(accept);
  }
};

class TownInventoryAssistant : public town_test::TownTest {
 protected:
  // The order counts: the world types are registered before the framework boots, the user's items
  // and loadout are in place before the panel opens on them, and the manager exists before
  // callbacks are pushed to it.
  void SetUp() override {
    TownTest::SetUp();
    // The shipped figures carry their placeholder model's shapes.
    platform::RegisterWorldTypes();
    SkinServer::accept = true;
    BootFramework<SkinServer>();
    CMyUserInfo& user = PomeloGame::MyUserInfo();
    // The shipped tables: Pomelo's skins 201 and 2011, Tirsa's 202 and
    // 2021; the assistants' own items 7001...
    user.Items = {{201, ItemInfo(201)}, {202, ItemInfo(202)}, {2021, ItemInfo(2021)}};
    user.Loadout = Loadout(7001, 201, 202);
    platform::GameObject& inv = world().CreateObject("Inventory");
    world().AddComponent<InventoryManager>(inv);
    // These two callbacks are how the tests see what the panel reports to the rest of the
    // inventory: each applied pair is kept in order, and closings are counted.
    InventoryManager::Inst()->PushApplied(VoidDelegate<MatchAssistant, std::uint32_t>(
        [this](MatchAssistant a, std::uint32_t skin) { applied.push_back({a, skin}); }));
    InventoryManager::Inst()->PushClosed(VoidDelegate<>([this] { ++closed; }));
    platform::GameObject& o = world().CreateObject("AssistantPanel");
    panel = &world().AddComponent<TownInventoryAssistant_UICtrl>(o);
    panel->Init();
    // Gives the panel time to finish opening. If it is not ready by then, the fatal check stops
    // the fixture.
    Frames(5);
    ASSERT_TRUE(panel->IsReady());
    // Drops whatever was recorded while booting and opening, so a test can expect exactly one call
    // after one apply.
    RecordingServer::calls.clear();
  }
  // Counts only the EquipItems posts, so other recorded requests do not disturb the number.
  int Posts() const {
    int n = 0;
    for (const auto& c : RecordingServer::calls) n += c.op == "EquipItems";
    return n;
  }
  TownInventoryAssistant_UICtrl* panel = nullptr;
  std::vector<std::pair<MatchAssistant, std::uint32_t>> applied;
  int closed = 0;
};

// Follows one apply through the whole panel: focus, question, post, answer, notification and the
// moved current marks.
TEST_F(TownInventoryAssistant, ApplyingAnotherAssistantsSkinAsksPostsAndNotifies) {
  EXPECT_EQ(panel->Skins().SelectedTab(), A::POMELO);
  ASSERT_NE(panel->Skins().Focused(), nullptr);
  EXPECT_EQ(panel->Skins().Focused()->ItemUID, 201u);
  panel->OnClickedTab(A::BELVA);  // locked: owns none of hers
  EXPECT_EQ(panel->Skins().SelectedTab(), A::POMELO);

  panel->OnClickedTab(A::TIRSA);
  // Opening Tirsa's tab focuses the last of her two cells, 202. Index 0 is 2021, which is owned
  // but not worn, so the apply has something to send.
  panel->OnEndOfMoveEvent(0);
  ASSERT_EQ(panel->Skins().Focused()->ItemUID, 2021u);
  panel->OnClickedApply();
  Frames(1);
  // The second argument picks the box's button, and 0 confirms here. The post goes out only after
  // this answer.
  ASSERT_TRUE(PressBox("Take this assistant and outfit along?", 0));
  ASSERT_EQ(RecordingServer::calls.size(), 1u);
  // The outfit's uid, then Tirsa's own item: 7001 is Pomelo's, so hers is 7002.
  EXPECT_EQ(RecordingServer::calls[0].arg, "2021_7002");
  EXPECT_EQ(applied, (std::vector<std::pair<MatchAssistant, std::uint32_t>>{{A::TIRSA, 2021}}));
  EXPECT_EQ(panel->Skins().AppliedTab(), A::TIRSA);

  panel->OnClickedClose();
  EXPECT_EQ(closed, 1) << "the focus is the current skin: no question";
}

TEST_F(TownInventoryAssistant, ASkinNotOwnedOrARefusedApplyChangesNothingAndClosingAsksFirst) {
  panel->OnEndOfMoveEvent(0);  // 2011, not owned
  panel->OnClickedApply();
  Frames(1);
  // A skin that is not owned brings up this notice alone, without the question that leads to a
  // post.
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"You do not have this outfit yet."}));
  ASSERT_TRUE(PressBox("You do not have this outfit yet.", 0));

  SkinServer::accept = false;
  panel->OnClickedTab(A::TIRSA);
  panel->OnEndOfMoveEvent(0);
  panel->OnClickedApply();
  Frames(1);
  ASSERT_TRUE(PressBox("Take this assistant and outfit along?", 0));
  // One post in total: the attempt on 2011 sent nothing, and the one on 2021 was sent and refused.
  EXPECT_EQ(Posts(), 1);
  EXPECT_TRUE(applied.empty());
  EXPECT_EQ(panel->Skins().AppliedTab(), A::POMELO);
  // The busy state has to end on a refusal too, not only on success; the closing steps below still
  // need the panel to answer clicks.
  EXPECT_FALSE(panel->IsBusy());

  // The focus is still 2021 while the worn skin is still 201, so closing asks first, and the
  // closed callback waits for the answer.
  panel->OnClickedClose();
  Frames(1);
  EXPECT_EQ(closed, 0);
  ASSERT_TRUE(PressBox("Leave without wearing it?", 0));
  EXPECT_EQ(closed, 1);
}

// The details panel built in code over the shipped skill views.
class AssistantDetails : public TownInventoryAssistant {
 protected:
  // The base fixture has already initialised the panel without a details panel. This one is linked
  // afterwards and left inactive, so a test has to open it with OnClickedDetail.
  void SetUp() override {
    TownInventoryAssistant::SetUp();
    platform::World& w = world();
    platform::GameObject& o = w.CreateObject("Details");
    w.AddComponent<platform::RectTransform>(o);
    info = &w.AddComponent<AssistantInfo_UICtrl>(o);
    const auto text = [&w, &o](const char* name) {
      platform::GameObject& t = w.CreateObject(name);
      w.SetParent(t, &o, false);
      w.AddComponent<platform::RectTransform>(t);
      return platform::Ref<platform::Text>(&w.AddComponent<platform::Text>(t));
    };
    info->CharSkillDesc = text("CharSkillDesc");
    info->PartsSkillName = text("PartsSkillName");
    info->PartsSkillDesc = text("PartsSkillDesc");
    // The parent under which loaded skill views are placed; Views reads its children.
    platform::GameObject& area = w.CreateObject("SkillViewRT");
    w.SetParent(area, &o, false);
    info->SkillViewRT = platform::Ref<platform::RectTransform>(&w.AddComponent<platform::RectTransform>(area));
    w.SetActive(o, false);
    panel->AssistantInfoUI = platform::Ref<AssistantInfo_UICtrl>(info);
  }
  // A replaced view may still be listed among the children after it was destroyed, so those are
  // skipped and only the standing views are named.
  std::vector<std::string> Views() const {
    std::vector<std::string> names;
    for (platform::GameObject* c : info->SkillViewRT->GetGameObject().Children()) {
      if (!c->IsDestroyed()) names.push_back(c->Name());
    }
    return names;
  }
  AssistantInfo_UICtrl* info = nullptr;
};

TEST_F(AssistantDetails, TheDetailsFollowTheFocusWhileShownAndLoadNothingWhileHidden) {
  panel->OnEndOfMoveEvent(0);  // 2011 first: the details open on it
  panel->OnClickedDetail();
  Frames(5);
  ASSERT_TRUE(info->IsShow());
  // The view's name ends in the skin's uid, which tells exactly which skin was loaded.
  EXPECT_EQ(Views(), (std::vector<std::string>{"PF_SkillView_2011"}));
  EXPECT_EQ(info->PartsSkillName->GetText(), "Pomelo's Ranger Outfit");
  EXPECT_EQ(info->PartsSkillDesc->GetText(), "Ranger outfit: clears Pomelo's whole row and whole column.");
  // This text describes the assistant's own skill, while the two above belong to the outfit.
  EXPECT_EQ(info->CharSkillDesc->GetText(), "Pomelo sweeps the row she stands in.");

  // A second press while shown loads nothing more.
  panel->OnClickedDetail();
  Frames(5);
  EXPECT_EQ(Views(), (std::vector<std::string>{"PF_SkillView_2011"}));

  // Another tab's focus replaces the view and the texts.
  panel->OnClickedTab(A::TIRSA);
  panel->OnEndOfMoveEvent(0);
  Frames(5);
  EXPECT_EQ(Views(), (std::vector<std::string>{"PF_SkillView_2021"}));
  EXPECT_EQ(info->PartsSkillName->GetText(), "Tirsa's Pajamas");

  // Two requests in a row: each arrival replaces what stood then.
  info->SetCharUI({7001, A::POMELO}, 201);
  info->SetCharUI({7001, A::POMELO}, 2011);
  Frames(5);
  EXPECT_EQ(Views(), (std::vector<std::string>{"PF_SkillView_2011"}));

  world().SetActive(info->GetGameObject(), false);
  // This moves the focus to 201, the worn skin. Had the hidden details followed it, the view would
  // be PF_SkillView_201 instead of the 2011 left from before.
  panel->OnClickedTab(A::POMELO);
  Frames(5);
  EXPECT_EQ(Views(), (std::vector<std::string>{"PF_SkillView_2011"})) << "hidden: nothing loaded";
  // The name is still the one written on Tirsa's tab: neither the direct SetCharUI calls nor this
  // hidden move rewrote it.
  EXPECT_EQ(info->PartsSkillName->GetText(), "Tirsa's Pajamas");
}

TEST_F(AssistantDetails, TheFocusedSkinsModelStandsInTheViewAndOneThatCannotBeMadeLeavesItEmpty) {
  // Every shipped skin has its figure: the pyjamas' file is taken out of
  // this test's copy of the content, so that it cannot be made.
  {
    const std::string pyjamas = CMatchAssistantHelper::ToInventoryPrefabPath(A::TIRSA, MatchAssistantSkin::PAJAMAS);
    const auto content = m_content.Content();
    // The catalog maps an address to a file name, so the prefab's path has to be looked up there
    // before its file can be removed.
    const nlohmann::json catalog = nlohmann::json::parse(std::ifstream(content / "catalog.json"));
    std::string file;
    for (const auto& e : catalog["entries"]) {
      if (e["address"] == pyjamas) file = e["file"].get<std::string>();
    }
    // With an empty name, content / file would be the content directory itself, so the test must
    // stop before the removal.
    ASSERT_FALSE(file.empty()) << pyjamas << " ships";
    // The result is checked because remove returns false when there was no such file to delete.
    ASSERT_TRUE(std::filesystem::remove(content / file));
  }
  platform::World& w = world();
  platform::GameObject& target = w.CreateObject("ViewTarget");
  auto& view = w.AddComponent<CharacterViewCtrl>(w.CreateObject("ViewCamera"));
  // The view puts its models under this object, so its children show what is standing there.
  view.m_targetParent = platform::Ref<platform::GameObject>(&target);
  panel->CharView = platform::Ref<CharacterViewCtrl>(&view);
  // Counts only children not yet destroyed, so an old model on its way out is not taken for a
  // second one.
  const auto live = [&target] {
    int n = 0;
    for (platform::GameObject* c : target.Children()) n += c->IsDestroyed() ? 0 : 1;
    return n;
  };

  panel->OnClickedTab(A::TIRSA);  // focuses 202, the default outfit
  Frames(10);
  ASSERT_NE(panel->Model(), nullptr);
  EXPECT_TRUE(panel->Model()->ActiveSelf());
  EXPECT_EQ(live(), 1);

  panel->OnEndOfMoveEvent(0);  // 2021, pyjamas: no model for them here
  Frames(10);
  EXPECT_EQ(panel->Model(), nullptr);
  EXPECT_EQ(live(), 0) << "the old model went first";
  // 2021 is owned, so it can be applied even though no model could be made for it: the question
  // must still appear.
  panel->OnClickedApply();
  Frames(1);
  EXPECT_TRUE(PressBox("Take this assistant and outfit along?", 1)) << "the panel stays usable";

  // Two moves in one frame: only the last one's model stays.
  panel->OnClickedTab(A::POMELO);
  panel->OnEndOfMoveEvent(0);
  panel->OnEndOfMoveEvent(1);
  Frames(10);
  ASSERT_NE(panel->Model(), nullptr);
  EXPECT_EQ(live(), 1);
}

// Skin cells copied from a template built in code, without a snap list.
class AssistantCells : public TownInventoryAssistant {
 protected:
  // The cell is wired by hand, part by part, because the panel copies it for each skin and the
  // tests read those parts from the copies.
  void SetUp() override {
    TownInventoryAssistant::SetUp();
    // Copies are made by the type registry.
    RegisterCollectionsTypes();
    platform::World& w = world();
    platform::GameObject& cell = w.CreateObject("Cell");
    w.SetActive(cell, false);
    w.AddComponent<platform::RectTransform>(cell);
    auto& piece = w.AddComponent<TownInventoryAssistantPiece_UICtrl>(cell);
    // The return type is spelled out because a lambda's deduced type would drop the reference and
    // try to return a copy of the object.
    const auto part = [&w, &cell](const char* name) -> platform::GameObject& {
      platform::GameObject& o = w.CreateObject(name);
      w.SetParent(o, &cell, false);
      w.AddComponent<platform::RectTransform>(o);
      return o;
    };
    piece.NameText = platform::Ref<platform::Text>(&w.AddComponent<platform::Text>(part("Name")));
    piece.ItemImg = platform::Ref<platform::Image>(&w.AddComponent<platform::Image>(part("Item")));
    piece.ItemBtn = platform::Ref<platform::Button>(&w.AddComponent<platform::Button>(part("ItemBtn")));
    piece.SceneBtn = platform::Ref<platform::Button>(&w.AddComponent<platform::Button>(part("SceneBtn")));
    piece.DisablePanel = platform::Ref<platform::GameObject>(&part("Disable"));
    piece.AppliedImg = platform::Ref<platform::GameObject>(&part("Applied"));
    piece.NewMark = platform::Ref<platform::GameObject>(&part("New"));
    platform::GameObject& content = w.CreateObject("Content");
    panel->PiecePrefab = platform::Ref<TownInventoryAssistantPiece_UICtrl>(&piece);
    panel->ListContent = platform::Ref<platform::RectTransform>(&w.AddComponent<platform::RectTransform>(content));
    // The base fixture's Init ran without a template or a list. It is called again now that both
    // are linked, so that the cells are made.
    panel->Init();
    Frames(5);
  }
  // What one cell shows, read from the active state of its objects; the defaulted comparison lets
  // whole lists be checked at once.
  struct Shown {
    std::uint32_t uid;
    bool applied, scene, dimmed;
    bool operator==(const Shown&) const = default;
  };
  std::vector<Shown> Cells() const {
    std::vector<Shown> out;
    for (const auto& ref : panel->Pieces()) {
      const TownInventoryAssistantPiece_UICtrl& c = *ref.Get();
      out.push_back({c.GetUID(), c.AppliedImg->ActiveSelf(), c.SceneBtn->GetGameObject().ActiveSelf(),
                     c.DisablePanel->ActiveSelf()});
    }
    return out;
  }
};

TEST_F(AssistantCells, EachTabsSkinsAreDrawnWithTheirMarksAndAClickMovesTheFocus) {
  ASSERT_TRUE(panel->IsReady());
  ASSERT_EQ(panel->Skins().Cells().size(), 2u);
  ASSERT_EQ(panel->Pieces().size(), 2u);
  // Pomelo's cells run in reverse table order; 201 is worn, 2011 not owned.
  EXPECT_EQ(Cells(), (std::vector<Shown>{{2011, false, false, true}, {201, true, false, true}}));
  EXPECT_EQ(panel->Pieces()[0]->NameText->GetText(), "Pomelo's Ranger Outfit");

  // Tirsa's pyjamas are owned and not the default: their appearance button
  // shows; none of hers is applied.
  panel->OnClickedTab(A::TIRSA);
  EXPECT_EQ(Cells(), (std::vector<Shown>{{2021, false, true, true}, {202, false, false, true}}));

  TownInventoryAssistantPiece_UICtrl& first = *panel->Pieces()[0].Get();
  // The value grows with the distance from the focus: 0.2 clears the dimming and 0.5 brings it
  // back. Ending on 0.5 leaves the cell dimmed, as the last check expects.
  first.OnFoucsValueChanged(0.2f);
  EXPECT_FALSE(first.DisablePanel->ActiveSelf()) << "near the focus: not dimmed";
  first.OnFoucsValueChanged(0.5f);
  EXPECT_TRUE(first.DisablePanel->ActiveSelf());

  // The focus was on 202, the last cell. The click alone moves it to cell 0, and the apply then
  // works on that skin.
  first.ItemBtn->OnClick().Invoke();
  ASSERT_NE(panel->Skins().Focused(), nullptr);
  EXPECT_EQ(panel->Skins().Focused()->ItemUID, 2021u);
  panel->OnClickedApply();
  Frames(1);
  ASSERT_TRUE(PressBox("Take this assistant and outfit along?", 0));
  // Only the applied mark changed; the cells were redrawn without another tab move.
  EXPECT_EQ(Cells(), (std::vector<Shown>{{2021, true, true, true}, {202, false, false, true}}));
}

}  // namespace
