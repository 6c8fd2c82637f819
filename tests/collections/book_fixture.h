/*
 * Runs the collection book against tables written to disk and a server that logs requests and
 * answers them in-process. Set-up writes the tables before the framework boots, then grants items
 * and clears the furniture mark, so a test starts from a known inventory. Opening the book builds
 * its object tree by hand, wires the parts into the controllers' fields and lets frames pass.
 * Purchases and equips arrive at the server's coroutines, which log first, wait, and answer
 * through the callback. Tests then compare rows, visibility and the request log.
 */
#pragma once
// The collection book in a town over a recording server, with tables of
// the test's own:
//   furniture sets  20 "B" (5001 owned, 5002 for 500 gold, 5003 for 30 rubies)
//                   21 "A" (5101, 5102, both owned: complete)
//                   22 "C" (5201 from the craft, 5202 from a stage; none owned)
//   clothes set     10 "Wear" (hair 1001, body 1101, back pack 1201; all owned)
// The book is built in code as the town's layout holds it: tabs, both
// pages with their lists and row templates, drawn as plain rectangles.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "collections/book/collection_book_ui.h"
#include "collections/collections_types.h"
#include "game/shell/red_dot.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "tests/town/world/town_fixture.h"

namespace book_test {

// Answers the book's three requests as the server does.
class BookServer final : public town_test::TownServer {
 public:
  // The switches are static because the framework is booted from the server's type, so a test can
  // set an answer without holding the server object. They outlive a test, which is why SetUp puts
  // them back.
  static inline PomeloREQError purchaseError = PomeloREQError::NONE;
  static inline bool equipOk = true;
  // Number of frames a purchase stays pending before its answer. Raise it to look at the book
  // while the request is still open; at 0 the coroutine answers without yielding.
  static inline int purchaseFrames = 1;

  // The request is logged before the wait, so a refused purchase is counted too. On success the
  // inventory, set registry and red dots are changed before the callback runs, so the book's
  // reaction already sees the bought item. On an error nothing but the log changes.
  platform::Routine PurchaseCollectionBookItem(std::uint32_t goods, VoidDelegate<PomeloREQError> cb) override {
    calls.push_back({"PurchaseCollectionBookItem", std::to_string(goods)});
    for (int i = 0; i < purchaseFrames; ++i) co_yield platform::WaitNextFrame{};
    // Read after the wait, so a test can still change the outcome while the purchase is pending.
    if (purchaseError == PomeloREQError::NONE) {
      const PersistentShopData* shop = PomeloGame::FW()->ShopTable();
      for (const auto& row : shop->CollectionBookGoodsTbl) {
        if (row.m_uid != goods) continue;
        UserPointContainer& points = PomeloGame::MyPoints();
        // Only a gold purchase changes the balance: 5000 gold less the price of 500 leaves 4500.
        // The price is taken without comparing it to the balance, so a test must provide the gold
        // beforehand. A ruby purchase grants the item and leaves the points as they were.
        if (row.m_priceType == CollectionBookPriceType::GOLD) {
          points.Set(PointKind::GOLD, points.Get(PointKind::GOLD) - row.m_price);
        }
        PomeloGame::MyUserInfo().Items[row.m_itemUID] = ItemInfo(row.m_itemUID);
        FullSetManager::FW()->AddItem(row.m_itemUID);
        CPomeloRedDot::__GameItem().AddNewItem(row.m_itemUID, PomeloGame::ItemTBL()->at(row.m_itemUID).Kind);
      }
    }
    if (cb) cb(purchaseError);
  }
  // Logs the uids joined by commas in the order received, such as "5101,5102", and changes no user
  // data even when it answers true. An empty list is logged as an empty argument.
  platform::Routine EquipItems(std::vector<std::uint32_t> uids, VoidDelegate<bool> cb) override {
    std::string arg;
    for (const std::uint32_t u : uids) arg += (arg.empty() ? "" : ",") + std::to_string(u);
    calls.push_back({"EquipItems", arg});
    co_yield platform::WaitNextFrame{};
    if (cb) cb(equipOk);
  }
  // Logs slot and item pairs, so changes for slots 0 and 1 read "0=1001,1=1101". A slot being
  // emptied shows as "3=0".
  platform::Routine EquipPlayerItems(std::vector<CChangedPlayerItemInfo> changes, VoidDelegate<bool> cb) override {
    std::string arg;
    for (const auto& c : changes) {
      arg += (arg.empty() ? "" : ",") + std::to_string(c.LoadoutPos) + "=" + std::to_string(c.ItemUID);
    }
    calls.push_back({"EquipPlayerItems", arg});
    co_yield platform::WaitNextFrame{};
    // The loadout is written before the callback, so the caller reads the new outfit when it hears
    // of success. With equipOk false the loadout stays untouched.
    if (equipOk) {
      for (const auto& c : changes) PomeloGame::MyUserInfo().Loadout.SetPlayerAt(c.LoadoutPos, c.ItemUID);
    }
    if (cb) cb(equipOk);
  }
};

// Replaces the set and book tables whole, but extends the shop and item tables the town already
// wrote, because other parts of them must survive. It therefore has to run after the town's set-up
// and before the framework boots.
inline void WriteBookTables(const std::filesystem::path& content) {
  const auto read = [&](const std::string& file) {
    std::ifstream in(content / file);
    return nlohmann::json::parse(in);
  };
  // The temporary stream closes at the end of the statement, so the file is flushed and complete
  // before anything reads it.
  const auto write = [&](const std::string& file, const nlohmann::json& j) { std::ofstream(content / file) << j.dump(1); };
  // Empty ability lists are spelled json::array() because empty braces would not produce an array.
  // Set 21 alone has a bonus, so it is the set to use when testing the ability text.
  write("tables/remote/full_set_table.json",
        {{"m_datas",
          {{{"m_setID", 20}, {"m_items", {5001, 5002, 5003}}, {"m_abilities", nlohmann::json::array()}},
           {{"m_setID", 21}, {"m_items", {5101, 5102}}, {"m_abilities", {{{"m_type", 0}, {"m_value", 5.0}}}}},
           {{"m_setID", 22}, {"m_items", {5201, 5202}}, {"m_abilities", nlohmann::json::array()}},
           {{"m_setID", 10}, {"m_items", {1001, 1101, 1201}}, {"m_abilities", nlohmann::json::array()}}}}});
  // The gain types used below are 0 for a stage, 1 for gold, 2 for rubies and 3 for the craft. The
  // value is the number shown in the gain text; what a purchase costs comes from the shop row
  // instead.
  const auto item = [](int uid, int gain, const char* desc, int value) {
    return nlohmann::json{{"m_itemUID", uid}, {"m_gainType", gain}, {"m_gainDesc", desc}, {"m_gainValue", value}};
  };
  // The names run against the uids on purpose of ordering: incomplete sets come first and names
  // decide within a group, so the furniture page lists B (20), C (22), then the complete A (21).
  write("tables/preload/collection_book.json",
        {{"Chars", {{{"m_uid", 10}, {"m_name", "Wear"}}}},
         {"Furnitures", {{{"m_uid", 20}, {"m_name", "B"}}, {{"m_uid", 21}, {"m_name", "A"}}, {{"m_uid", 22}, {"m_name", "C"}}}},
         {"Items",
          {item(5001, 0, "ID_GAIN_STAGE", 3), item(5002, 1, "ID_GAIN_GOLD", 500), item(5003, 2, "ID_GAIN_RUBY", 30),
           item(5101, 0, "ID_GAIN_STAGE", 4), item(5102, 0, "ID_GAIN_STAGE", 5), item(5201, 3, "ID_GAIN_CRAFT", 1),
           item(5202, 0, "ID_GAIN_STAGE", 6), item(1001, 0, "ID_GAIN_STAGE", 1), item(1101, 0, "ID_GAIN_STAGE", 1),
           item(1201, 0, "ID_GAIN_STAGE", 1)}}});
  // The goods uids 900 and 901 differ from the item uids they sell, so a request carrying the
  // item's uid by mistake would match no row and grant nothing.
  nlohmann::json shop = read("tables/preload/shop_table.json");
  shop["CollectionBookGoodsTbl"] = {{{"m_uid", 900}, {"m_itemUID", 5002}, {"m_priceType", 0}, {"m_price", 500}},
                                    {{"m_uid", 901}, {"m_itemUID", 5003}, {"m_priceType", 1}, {"m_price", 30}}};
  write("tables/preload/shop_table.json", shop);
  nlohmann::json items = read("tables/preload/item_table.json");
  // The purchase looks up the bought item's Kind with at(), which throws for a uid the item table
  // lacks, so 5002 and 5003 need rows here. A new purchasable item needs one as well.
  for (const auto& [uid, kind] : std::vector<std::pair<int, int>>{{5002, 53}, {5003, 54}, {5102, 55}}) {
    items["Items"].push_back({{"ItemUID", uid}, {"Kind", kind}});
  }
  write("tables/preload/item_table.json", items);
}

// Base for tests that use the book. The builders stack up: Obj makes a placed rectangle, Img
// colours one, Btn makes an Img clickable, and MakePage and MakeBook assemble the layout from
// them. The static readers turn pages and the request log into plain values to compare.
class BookTest : public town_test::TownTest {
 protected:
  // The order matters: tables, switches and type registration come before the boot, while the
  // inventory can be filled only once the framework exists.
  void SetUp() override {
    TownTest::SetUp();
    WriteBookTables(m_content.Content());
    BookServer::purchaseError = PomeloREQError::NONE;
    BookServer::equipOk = true;
    BookServer::purchaseFrames = 1;
    CollectionBookHooks::__Reset();
    RegisterCollectionsTypes();
    BootFramework<BookServer>();
    for (const std::uint32_t uid : {5001u, 5101u, 5102u, 1001u, 1101u, 1201u}) {
      PomeloGame::MyUserInfo().Items[uid] = ItemInfo(uid);
    }
    // Has to follow the grants above, so that the registry counts them: 1 of 3 for set 20, 2 of 2
    // for set 21, 0 of 2 for set 22 and 3 of 3 for set 10.
    FullSetManager::FW()->InitItems();
    CPomeloRedDot::__GameItem().Remove(RedDotPos::CollectionBook_Furniture);
    platform::GameObject& stack = world().CreateObject("PopupStack");
    world().AddComponent<PomeloPopupUIManager>(stack);
    Frames(1);
  }
  // The hooks are global state and would carry over into the next test, so they are reset while
  // the town still stands.
  void TearDown() override {
    CollectionBookHooks::__Reset();
    TownTest::TearDown();
  }

  // Both anchors sit at the parent's centre, so pos is an offset from that centre and size is the
  // absolute size. With a centred pivot, a row 56 high at y 170 in a list 400 high reaches up to
  // 198, just under the top edge at 200.
  platform::GameObject& Obj(platform::GameObject& parent, const std::string& name, glm::vec2 pos, glm::vec2 size) {
    platform::GameObject& o = world().CreateObject(name, &parent);
    auto& rt = world().AddComponent<platform::RectTransform>(o);
    rt.SetAnchorMin({0.5f, 0.5f});
    rt.SetAnchorMax({0.5f, 0.5f});
    rt.SetAnchoredPosition(pos);
    rt.SetSizeDelta(size);
    return o;
  }
  platform::Image& Img(platform::GameObject& parent, const std::string& name, glm::vec2 pos, glm::vec2 size, glm::vec4 color) {
    auto& image = world().AddComponent<platform::Image>(Obj(parent, name, pos, size));
    image.SetColor(color);
    return image;
  }
  platform::Button& Btn(platform::GameObject& parent, const std::string& name, glm::vec2 pos, glm::vec2 size,
                        glm::vec4 color = {0.3f, 0.5f, 0.9f, 1.0f}) {
    platform::Image& image = Img(parent, name, pos, size, color);
    return world().AddComponent<platform::Button>(image.GetGameObject());
  }
  platform::Text& Label(platform::GameObject& parent, const std::string& name, glm::vec2 pos, glm::vec2 size) {
    auto& text = world().AddComponent<platform::Text>(Obj(parent, name, pos, size));
    text.SetFontSize(16);
    text.SetColor({0.1f, 0.1f, 0.1f, 1.0f});
    return text;
  }

  template <class TPage>
  TPage& MakePage(platform::GameObject& root, const std::string& name) {
    platform::GameObject& o = Obj(root, name, {0.0f, -40.0f}, {340.0f, 520.0f});
    auto& page = world().AddComponent<TPage>(o);
    // The active and inactive apply faces share one rectangle, so the page must switch between
    // them; the colour seen there tells which one is on.
    page.m_applyThemeActiveBtn = &Btn(o, "Apply", {90.0f, -230.0f}, {140.0f, 44.0f}, {0.2f, 0.8f, 0.3f, 1.0f});
    page.m_applyThemeInactiveBtn = &Img(o, "ApplyOff", {90.0f, -230.0f}, {140.0f, 44.0f}, {0.6f, 0.6f, 0.6f, 1.0f}).GetGameObject();
    page.m_completeImg = &Img(o, "Complete", {-90.0f, -230.0f}, {44.0f, 44.0f}, {1.0f, 0.8f, 0.1f, 1.0f}).GetGameObject();
    // Set list on the left, item list on the right; each row template sits
    // at the top of its list.
    platform::GameObject& setList = Obj(o, "SetList", {-85.0f, 20.0f}, {160.0f, 400.0f});
    auto& setScroll = world().AddComponent<platform::ScrollRect>(setList);
    platform::GameObject& setRoot = Obj(setList, "Content", {0.0f, 0.0f}, {160.0f, 400.0f});
    setScroll.SetContent(setRoot.GetComponent<platform::RectTransform>());
    page.m_fullSetScrollRect = &setScroll;
    page.m_fullSetRoot = &setRoot;
    platform::GameObject& setTpl = Obj(setRoot, "SetRow", {0.0f, 170.0f}, {150.0f, 56.0f});
    auto& setRow = world().AddComponent<CollectionBookFullSetPiece_UICtrl>(setTpl);
    // The button sits on the row's root, not on a child, so the whole 150 by 56 row selects the
    // set.
    setRow.m_selectBtn = &world().AddComponent<platform::Button>(setTpl);
    world().AddComponent<platform::Image>(setTpl).SetColor({0.95f, 0.92f, 0.85f, 1.0f});
    setRow.m_normalImg = &Img(setTpl, "Normal", {-65.0f, 0.0f}, {12.0f, 50.0f}, {0.7f, 0.7f, 0.7f, 1.0f}).GetGameObject();
    setRow.m_selectImg = &Img(setTpl, "Select", {-65.0f, 0.0f}, {12.0f, 50.0f}, {0.9f, 0.2f, 0.5f, 1.0f}).GetGameObject();
    setRow.m_completeImg = &Img(setTpl, "Done", {60.0f, 14.0f}, {20.0f, 20.0f}, {1.0f, 0.8f, 0.1f, 1.0f}).GetGameObject();
    setRow.m_nameText = &Label(setTpl, "Name", {-10.0f, 12.0f}, {100.0f, 26.0f});
    setRow.m_countText = &Label(setTpl, "Count", {-10.0f, -14.0f}, {100.0f, 26.0f});
    setRow.m_abilitieText = &Label(setTpl, "Abilities", {40.0f, -14.0f}, {60.0f, 26.0f});
    setRow.m_abilitieText->SetFontSize(8);
    setRow.m_redDot = &Img(setTpl, "RedDot", {68.0f, -18.0f}, {12.0f, 12.0f}, {1.0f, 0.0f, 0.0f, 1.0f}).GetGameObject();
    page.m_fullSetPiecePF = &setRow;

    platform::GameObject& itemList = Obj(o, "ItemList", {85.0f, 20.0f}, {160.0f, 400.0f});
    auto& itemScroll = world().AddComponent<platform::ScrollRect>(itemList);
    platform::GameObject& itemRoot = Obj(itemList, "Content", {0.0f, 0.0f}, {160.0f, 400.0f});
    itemScroll.SetContent(itemRoot.GetComponent<platform::RectTransform>());
    page.m_itemScrollRect = &itemScroll;
    page.m_itemRoot = &itemRoot;
    platform::GameObject& itemTpl = Obj(itemRoot, "ItemRow", {0.0f, 170.0f}, {150.0f, 56.0f});
    auto& itemRow = world().AddComponent<CollectionBookItemPiece_UICtrl>(itemTpl);
    itemRow.m_selectBtn = &world().AddComponent<platform::Button>(itemTpl);
    world().AddComponent<platform::Image>(itemTpl).SetColor({0.85f, 0.92f, 0.95f, 1.0f});
    itemRow.m_nameText = &Label(itemTpl, "Name", {10.0f, 14.0f}, {110.0f, 26.0f});
    itemRow.m_iconImg = &Img(itemTpl, "Icon", {-55.0f, 0.0f}, {40.0f, 40.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
    itemRow.m_inactiveFrameImg = &Img(itemTpl, "Missing", {-55.0f, -22.0f}, {40.0f, 6.0f}, {0.4f, 0.4f, 0.4f, 1.0f}).GetGameObject();
    itemRow.m_redDot = &Img(itemTpl, "RedDot", {68.0f, 20.0f}, {12.0f, 12.0f}, {1.0f, 0.0f, 0.0f, 1.0f}).GetGameObject();
    platform::GameObject& gain = Obj(itemTpl, "Gain", {10.0f, -14.0f}, {110.0f, 26.0f});
    itemRow.m_gainPanel = &gain;
    itemRow.m_gainText = &Label(gain, "Text", {0.0f, 0.0f}, {110.0f, 26.0f});
    // Takes the same rectangle as the gain panel, so a row should show either the gain text or the
    // purchase button.
    itemRow.m_gainPurchaseBtn = &Btn(itemTpl, "Buy", {10.0f, -14.0f}, {110.0f, 26.0f}, {1.0f, 0.75f, 0.2f, 1.0f});
    itemRow.m_gainPurchaseText = &Label(itemRow.m_gainPurchaseBtn->GetGameObject(), "Text", {0.0f, 0.0f}, {110.0f, 26.0f});
    page.m_itemPiecePF = &itemRow;
    page.m_completePD = nullptr;
    // Pages start inactive, so a page seen later was turned on by the book and not by the fixture.
    world().SetActive(o, false);
    return page;
  }

  // The book, kept in the town's layout; a canvas of its own so it draws.
  TownCollectionBook_UICtrl& MakeBook() {
    // Created inactive so that no component starts running before its fields are wired; OpenUI is
    // what brings it up.
    platform::GameObject& root = world().CreateInactiveObject("CollectionBook");
    auto& rt = world().AddComponent<platform::RectTransform>(root);
    rt.SetAnchorMin({0.0f, 0.0f});
    rt.SetAnchorMax({1.0f, 1.0f});
    world().AddComponent<platform::Canvas>(root);
    world().AddComponent<platform::GraphicRaycaster>(root);
    world().AddComponent<platform::Image>(root).SetColor({0.98f, 0.96f, 0.9f, 1.0f});
    auto& book = world().AddComponent<TownCollectionBook_UICtrl>(root);
    book.m_closeBtn = &Btn(root, "Close", {150.0f, 290.0f}, {44.0f, 44.0f}, {0.8f, 0.2f, 0.2f, 1.0f});
    book.m_charBtn = &Btn(root, "CharTab", {-90.0f, 240.0f}, {150.0f, 44.0f});
    book.m_furnitureBtn = &Btn(root, "FurnitureTab", {90.0f, 240.0f}, {150.0f, 44.0f});
    book.m_charActiveImg = &Img(book.m_charBtn->GetGameObject(), "On", {0.0f, -24.0f}, {150.0f, 6.0f}, {0.9f, 0.2f, 0.5f, 1.0f}).GetGameObject();
    // The "Off" markers carry no image and draw nothing; they exist so that their active state can
    // be checked.
    book.m_charInactiveImg = &Obj(book.m_charBtn->GetGameObject(), "Off", {0.0f, 0.0f}, {1.0f, 1.0f});
    book.m_furnitureActiveImg = &Img(book.m_furnitureBtn->GetGameObject(), "On", {0.0f, -24.0f}, {150.0f, 6.0f}, {0.9f, 0.2f, 0.5f, 1.0f}).GetGameObject();
    book.m_furnitureInactiveImg = &Obj(book.m_furnitureBtn->GetGameObject(), "Off", {0.0f, 0.0f}, {1.0f, 1.0f});
    book.m_charRedDot = &Img(book.m_charBtn->GetGameObject(), "RedDot", {68.0f, 18.0f}, {12.0f, 12.0f}, {1.0f, 0.0f, 0.0f, 1.0f}).GetGameObject();
    book.m_furnitureRedDot = &Img(book.m_furnitureBtn->GetGameObject(), "RedDot", {68.0f, 18.0f}, {12.0f, 12.0f}, {1.0f, 0.0f, 0.0f, 1.0f}).GetGameObject();
    Label(book.m_charBtn->GetGameObject(), "Label", {0.0f, 0.0f}, {150.0f, 40.0f}).SetText("Clothes");
    Label(book.m_furnitureBtn->GetGameObject(), "Label", {0.0f, 0.0f}, {150.0f, 40.0f}).SetText("Furniture");
    book.m_charUI = &MakePage<TownCollectionChar_UICtrl>(root, "CharPage");
    book.m_furnitureUI = &MakePage<TownCollectionFurniture_UICtrl>(root, "FurniturePage");
    return book;
  }

  // Uses EXPECT because ASSERT cannot be used in a function that returns a value; a book that
  // fails to open is reported and the test goes on.
  TownCollectionBook_UICtrl& Open() {
    TownCollectionBook_UICtrl& book = MakeBook();
    book.OpenUI();
    Frames(10);
    EXPECT_TRUE(book.GetGameObject().ActiveSelf());
    return book;
  }

  static std::vector<std::string> SetNames(const TownCollectionPage_UICtrl& page) {
    std::vector<std::string> out;
    for (const auto& row : page.FullSetPieces()) out.push_back(row->Info()->m_name);
    return out;
  }
  static std::vector<std::uint32_t> ItemUIDs(const TownCollectionPage_UICtrl& page) {
    std::vector<std::uint32_t> out;
    for (const auto& row : page.ItemPieces()) out.push_back(row->GetItemUID());
    return out;
  }
  static CollectionBookItemPiece_UICtrl& ItemRow(const TownCollectionPage_UICtrl& page, std::size_t i) {
    return *page.ItemPieces().at(i).Get();
  }
  // Asks for the whole chain of parents, so an object that is active itself still counts as hidden
  // while its page or the book is inactive.
  static bool Visible(const platform::Ref<platform::GameObject>& o) { return o->ActiveInHierarchy(); }
  template <class T>
  static bool VisibleOf(const platform::Ref<T>& c) {
    return c->GetGameObject().ActiveInHierarchy();
  }
  // Fires the click event directly, without pointer or raycast, so it works without a window but
  // also fires on a hidden or covered button. Check Visible first where that matters. The five
  // frames outlast the default one-frame server answers.
  void Tap(const platform::Ref<platform::Button>& b) {
    b->OnClick().Invoke();
    Frames(5);
  }
  void CloseAllBoxes() { game_framework::CloseAll(m_runtime); }
  static std::string Text(const std::string& key, const LocArgs& args = {}) { return game_framework::Shown(key, args); }
  static int Calls(const std::string& op) { return RecordingServer::Count(op); }
  // Later matches overwrite earlier ones, so the most recent call wins. An empty result means
  // either no such call or an empty argument; Calls tells the two apart.
  static std::string LastArg(const std::string& op) {
    std::string arg;
    for (const auto& c : RecordingServer::calls) {
      if (c.op == op) arg = c.arg;
    }
    return arg;
  }
};

}  // namespace book_test
