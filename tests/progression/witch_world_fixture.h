/*
 * Gives tests a town whose witch world runs on a scripted server and on screens assembled in code.
 * SetUp puts the shared state back to its defaults, boots the framework with the scripted server
 * and fills the stage table; a test then changes the server's static switches, starts the
 * countdown, sets the cleared stages and builds the screen it needs. The switches are static
 * because the framework makes the server itself, so the order matters: they are reset before the
 * boot and must be changed before the request that reads them. Ladder turns the built map back
 * into plain values to compare.
 */
#pragma once
// The witch world's screens in a town whose server calendar the test sets
// (closed by default), with four stages of the test's own (witch ids 700 to
// 703, paying 1,000 to 4,000 points), the main screen built in code as the
// area's layout holds it: three small stages, the big last one and the
// ready popup, each a drawn rectangle.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "game/shell/pomelo_helper.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "progression/witch_world/witch_world_screens.h"
#include "tests/town/world/town_fixture.h"
#include "town/npc/witch_world_timer.h"

namespace witch_test {

using namespace std::chrono_literals;

// The server's calendar and the stage start.
class WitchCalendarServer final : public town_test::TownServer {
 public:
  // Read when RequestWitchWorldTime answers: true opens the window until now plus openFor, false
  // marks the world closed with five hours remaining. A change after that answer has no effect
  // until the next request.
  static inline bool open = false;
  // True answers the stage start with (true, 5), false with (false, 0). It is read after the hold
  // ends, so a test may change it while the answer is held.
  static inline bool startOk = true;
  // How long an opened window lasts.
  static inline std::chrono::seconds openFor{7200};
  // While set, the stage start waits for its answer.
  static inline bool holdStart = false;
  // The kinds sent with the latest stage start, in the order received. They are stored before the
  // first yield, so a test can read them even while holdStart keeps the answer back.
  static inline std::vector<PointKind> boosters;
  // Each of these overrides records its call at once and answers a frame later, so a test must run
  // frames before it looks at the result.
  platform::Routine RequestWitchWorldTime(VoidDelegate<bool> cb) override;
  platform::Routine RefreshWitchWorldShop(VoidDelegate<PomeloREQError> cb) override;
  platform::Routine PurchaseWitchWorld(std::uint32_t shopID, VoidDelegate<PomeloREQError> cb) override;
  // After its one frame it also waits until holdStart is false. The condition reads the static
  // anew at each check, so clearing the flag in the test body releases the answer.
  platform::Routine StartMatch_Witch(std::uint32_t uid, std::vector<PointKind> used, VoidDelegate<bool, std::uint32_t> cb) override;
};

class WitchWorldScreen : public town_test::TownTest {
 public:
  // What Ladder reports for a stage, taken from which of its panels are active.
  enum class S { Cleared, Locked, Current, Hidden };

 protected:
  // The switches, hooks and stage table are static and would carry over from the test before, so
  // they are reset ahead of the boot. A derived SetUp must call this first and make its own
  // changes afterwards, or they are wiped.
  void SetUp() override {
    TownTest::SetUp();
    WitchCalendarServer::open = false;
    WitchCalendarServer::startOk = true;
    WitchCalendarServer::openFor = std::chrono::seconds{7200};
    WitchCalendarServer::holdStart = false;
    WitchCalendarServer::boosters.clear();
    WitchWorldHooks::__Reset();
    TownWitchWorldMain_UICtrl::WitchData().clear();
    BootFramework<WitchCalendarServer>();
    platform::GameObject& stack = world().CreateObject("PopupStack");
    world().AddComponent<PomeloPopupUIManager>(stack);
    // The player's witch state is reached through a global accessor, so it is replaced whole to
    // drop stages, refreshes and window times left by another test.
    PomeloGame::MyWitchInfo() = CUserWitchInfo{};
    for (std::uint32_t i = 0; i < 4; ++i) {
      PersistentWitchWorldData row;
      row.m_witchID = 700 + i;
      row.m_title = "ID_WITCH_STAGE_" + std::to_string(i);
      // Grows with the index: i = 0 gives stage 700 a reward of 1000, i = 3 gives stage 703 a
      // reward of 4000.
      row.m_rewardCount = 1000 * static_cast<int>(i + 1);
      TownWitchWorldMain_UICtrl::WitchData().push_back(row);
    }
    Frames(1);
  }
  // Hooks set by tests often capture locals or the fixture by reference, so they are dropped
  // before those go away. The match's witch data and view type are put back to none and BASIC
  // because starting a stage can leave them set for later tests.
  void TearDown() override {
    WitchWorldHooks::__Reset();
    TownWitchWorldMain_UICtrl::WitchData().clear();
    MatchGame::SetWitchData(std::nullopt);
    MatchGame::SetViewType(MatchViewType::BASIC);
    TownTest::TearDown();
  }

  // The countdown asks the calendar when it starts.
  void MakeTimer() {
    // Set open and openFor before calling this. The request goes out at the start and is answered
    // a frame later; the four frames leave room for that answer to be taken in.
    platform::GameObject& o = world().CreateObject("TownWitchWorldMgr");
    world().AddComponent<TownWitchWorldMgr>(o);
    Frames(4);
  }
  // Replaces the whole list, with ids counted up from 700 to match the stage table. For example
  // {true, true, false, false} clears 700 and 701, which makes 702 the current stage and leaves
  // 703 locked. Call it before the main screen is opened.
  void SetStages(std::vector<bool> cleared) {
    std::vector<CUserWitchStageInfo> stages;
    for (std::size_t i = 0; i < cleared.size(); ++i) stages.emplace_back(700 + static_cast<std::uint32_t>(i), cleared[i]);
    PomeloGame::MyWitchInfo().Stages = stages;
  }

  // Both anchors sit at the parent's centre, so pos is the offset from that centre with y upwards,
  // and size is the real width and height. A child at {0, 0} therefore lies in the middle of its
  // parent.
  platform::GameObject& Obj(platform::GameObject& parent, const std::string& name, glm::vec2 pos = {0.0f, 0.0f},
                            glm::vec2 size = {60.0f, 60.0f}) {
    platform::GameObject& o = world().CreateObject(name, &parent);
    auto& rt = world().AddComponent<platform::RectTransform>(o);
    rt.SetAnchorMin({0.5f, 0.5f});
    rt.SetAnchorMax({0.5f, 0.5f});
    rt.SetAnchoredPosition(pos);
    rt.SetSizeDelta(size);
    return o;
  }
  // A flat colour with no sprite, so a pixel read from its middle tells which panel is showing.
  platform::GameObject& Panel(platform::GameObject& parent, const std::string& name, glm::vec2 size, glm::vec4 colour) {
    platform::GameObject& o = Obj(parent, name, {0.0f, 0.0f}, size);
    world().AddComponent<platform::Image>(o).SetColor(colour);
    return o;
  }
  platform::Text& Label(platform::GameObject& parent, const std::string& name, glm::vec2 pos, glm::vec2 size) {
    auto& t = world().AddComponent<platform::Text>(Obj(parent, name, pos, size));
    t.SetFontSize(18);
    t.SetColor({0.1f, 0.1f, 0.1f, 1.0f});
    return t;
  }
  // A stage on the map: its face shows its state (grey locked, purple
  // current, gold cleared) with the points it pays.
  template <class TPiece>
  TPiece& Piece(platform::GameObject& root, const std::string& name, glm::vec2 pos, float side) {
    // Shared by the small stages and the big one, whose types hold the same fields. The button
    // sits on the same object as the image, which gives the mouse an area to hit.
    platform::GameObject& o = Obj(root, name, pos, {side, side});
    auto& piece = world().AddComponent<TPiece>(o);
    world().AddComponent<platform::Image>(o).SetColor({0.2f, 0.15f, 0.3f, 1.0f});
    piece.m_button = &world().AddComponent<platform::Button>(o);
    // The three faces share one place and size, 8 less than the side, so a rim of 4 of the dark
    // plate stays visible all round. Showing the right one is left to the piece.
    piece.m_disablePanel = &Panel(o, "Locked", {side - 8.0f, side - 8.0f}, {0.55f, 0.55f, 0.6f, 1.0f});
    piece.m_enablePanel = &Panel(o, "Current", {side - 8.0f, side - 8.0f}, {0.65f, 0.3f, 0.9f, 1.0f});
    piece.m_clearPanel = &Panel(o, "Cleared", {side - 8.0f, side - 8.0f}, {0.95f, 0.8f, 0.2f, 1.0f});
    // Hangs right below the stage: with a side of 70 its centre is at -35 - 12 = -47, and its
    // height of 24 puts its top edge at -35, the stage's bottom edge.
    piece.m_pointPanel = &Obj(o, "PointPanel", {0.0f, -side / 2.0f - 12.0f}, {side, 24.0f});
    piece.m_pointText = &Label(*piece.m_pointPanel, "Points", {0.0f, 0.0f}, {side, 24.0f});
    return piece;
  }
  // The area's main screen: a path of stages up the map, the time left and
  // the witch points at the top, and the ready popup in the middle.
  TownWitchWorldMain_UICtrl& MakeMain() {
    // Built inactive so that the components do not wake while their fields are still null; the
    // root is switched on at the end, once everything is linked.
    platform::GameObject& root = world().CreateInactiveObject("WitchWorldMain");
    auto& rt = world().AddComponent<platform::RectTransform>(root);
    // Anchors at opposite corners stretch the root over its whole parent area, so the offsets
    // below count from the middle of the screen.
    rt.SetAnchorMin({0.0f, 0.0f});
    rt.SetAnchorMax({1.0f, 1.0f});
    world().AddComponent<platform::Canvas>(root);
    // Lets the event system find this canvas's buttons under the mouse; tests that click by
    // position depend on it.
    world().AddComponent<platform::GraphicRaycaster>(root);
    world().AddComponent<platform::Image>(root).SetColor({0.16f, 0.32f, 0.3f, 1.0f});
    auto& main = world().AddComponent<TownWitchWorldMain_UICtrl>(root);
    main.m_remainTimeText = &Label(root, "Remain", {-90.0f, 290.0f}, {160.0f, 30.0f});
    main.m_witchPointText = &Label(root, "WitchPoints", {90.0f, 290.0f}, {160.0f, 30.0f});
    main.m_heartTMP = &Label(root, "Hearts", {90.0f, 255.0f}, {160.0f, 30.0f});
    const glm::vec2 path[] = {{-90.0f, -220.0f}, {70.0f, -110.0f}, {-60.0f, 0.0f}};
    for (int i = 0; i < 3; ++i) {
      // The order matters: m_pieces[i] goes with the i-th row of the stage table, so index 2 plays
      // stage 702. The big piece below takes the last row, 703.
      main.m_pieces.emplace_back(&Piece<TownWitchWorldStagePiece_UICtrl>(root, "Piece" + std::to_string(i), path[i], 70.0f));
    }
    main.m_bigPiece = &Piece<TownWitchWorldStageBigPiece_UICtrl>(root, "BigPiece", {40.0f, 150.0f}, 110.0f);
    // The heart shop's way in beside the hearts, lit by its recharge
    // picture while the player has none; the shop and close buttons below.
    platform::GameObject& heartShop = Obj(root, "HeartShop", {150.0f, 255.0f}, {36.0f, 36.0f});
    world().AddComponent<platform::Image>(heartShop).SetColor({0.9f, 0.3f, 0.45f, 1.0f});
    main.m_heartGoToShopBtn = &world().AddComponent<platform::Button>(heartShop);
    main.m_heartChargeImg = &world().AddComponent<platform::Image>(Obj(heartShop, "Charging", {0.0f, 0.0f}, {20.0f, 20.0f}));
    main.m_heartChargeImg->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    main.m_heartTimeText = &Label(root, "HeartTime", {90.0f, 225.0f}, {160.0f, 30.0f});
    platform::GameObject& shopBtn = Obj(root, "ShopButton", {120.0f, -270.0f}, {90.0f, 44.0f});
    world().AddComponent<platform::Image>(shopBtn).SetColor({0.35f, 0.5f, 0.9f, 1.0f});
    main.m_shopBtn = &world().AddComponent<platform::Button>(shopBtn);
    platform::GameObject& closeBtn = Obj(root, "CloseButton", {-150.0f, 240.0f}, {40.0f, 40.0f});
    world().AddComponent<platform::Image>(closeBtn).SetColor({0.8f, 0.2f, 0.2f, 1.0f});
    main.m_closeBtn = &world().AddComponent<platform::Button>(closeBtn);
    main.m_canvasGroup = &world().AddComponent<platform::CanvasGroup>(root);
    // Added after the stages, since later siblings are drawn over earlier ones and take the mouse
    // first.
    platform::GameObject& ready = Obj(root, "Ready", {0.0f, 0.0f}, {300.0f, 260.0f});
    world().AddComponent<platform::Image>(ready).SetColor({0.97f, 0.93f, 0.85f, 1.0f});
    auto& popup = world().AddComponent<TownWitchWorldReadyPopup_UICtrl>(ready);
    popup.m_title = &Label(ready, "Title", {0.0f, 90.0f}, {260.0f, 30.0f});
    platform::GameObject& play = Obj(ready, "Play", {0.0f, -80.0f}, {160.0f, 50.0f});
    world().AddComponent<platform::Image>(play).SetColor({0.2f, 0.75f, 0.35f, 1.0f});
    popup.m_playBtn = &world().AddComponent<platform::Button>(play);
    platform::GameObject& close = Obj(ready, "Close", {125.0f, 105.0f}, {40.0f, 40.0f});
    world().AddComponent<platform::Image>(close).SetColor({0.8f, 0.2f, 0.2f, 1.0f});
    popup.m_closeBtn = &world().AddComponent<platform::Button>(close);
    // Starts hidden, as the popup is shown by clicking the current stage. Parts that a test adds
    // to it before then wake when it opens.
    world().SetActive(ready, false);
    main.m_readyUI = &popup;
    // The end of the window: a dark card over the map with one button.
    platform::GameObject& shutdown = Obj(root, "Shutdown", {0.0f, 0.0f}, {320.0f, 200.0f});
    world().AddComponent<platform::Image>(shutdown).SetColor({0.12f, 0.08f, 0.2f, 1.0f});
    auto& end = world().AddComponent<TownWitchWorldShutdown_UICtrl>(shutdown);
    platform::GameObject& ok = Obj(shutdown, "Confirm", {0.0f, -50.0f}, {140.0f, 50.0f});
    world().AddComponent<platform::Image>(ok).SetColor({0.95f, 0.85f, 0.3f, 1.0f});
    end.m_closeBtn = &world().AddComponent<platform::Button>(ok);
    world().SetActive(shutdown, false);
    main.m_shutdownUI = &end;
    world().SetActive(root, true);
    Frames(1);
    return main;
  }
  // The shop with three offers: 801 a hair the player owns (50 points),
  // 802 500 gold (80 points), 803 a passive item of an hour (30 points);
  // refreshes free, then 1,000 and 2,500 gold.
  static void WriteShopTables(const std::filesystem::path& content) {
    // Loads one table, lets the caller change it and writes it back in place, so entries that are
    // not touched stay as they were. A missing or broken file makes parse throw, which fails the
    // test.
    const auto edit = [&](const std::string& file, const std::function<void(nlohmann::json&)>& change) {
      nlohmann::json j;
      {
        // The inner scope closes the input before the same file is opened for writing.
        std::ifstream in(content / file);
        j = nlohmann::json::parse(in);
      }
      change(j);
      std::ofstream(content / file) << j.dump(1);
    };
    edit("tables/preload/shared_data.json", [](nlohmann::json& j) { j["RefreshWitchWorldShopPrice"] = {0, 1000, 2500}; });
    edit("tables/preload/shop_table.json", [](nlohmann::json& j) {
      const auto goods = [](int uid, int price, nlohmann::json items, nlohmann::json points) {
        return nlohmann::json{{"UID", uid}, {"Name", "ID_W"}, {"Price", price}, {"Items", items}, {"Points", points}};
      };
      // The triple braces make an array holding one object: the inner pairs become {"UID": 1002,
      // "Count": 1} and the outer level the list. An empty list has to be written as
      // json::array(), because {} would give null.
      j["WitchShopGoodsTbl"] = {goods(801, 50, {{{"UID", 1002}, {"Count", 1}}}, nlohmann::json::array()),
                                goods(802, 80, nlohmann::json::array(), {{{"Kind", 0}, {"Count", 500}}}),
                                goods(803, 30, {{{"UID", 9002}, {"Count", 1}}}, nlohmann::json::array())};
    });
  }
  // Returned inactive, so the caller can prepare points and offers before opening it. It has no
  // canvas or images and its parts mostly share one spot, so use the buttons through their click
  // events and not by position.
  TownWitchWorldShop_UICtrl& MakeShop() {
    platform::GameObject& root = world().CreateInactiveObject("WitchShop");
    auto& shop = world().AddComponent<TownWitchWorldShop_UICtrl>(root);
    shop.m_closeBtn = &world().AddComponent<platform::Button>(Obj(root, "Close"));
    shop.m_myPointText = &Label(root, "Points", {0.0f, 0.0f}, {100.0f, 20.0f});
    platform::GameObject& refresh = Obj(root, "Refresh");
    shop.m_refreshBtn = &world().AddComponent<platform::Button>(refresh);
    shop.m_refreshCountText = &Label(refresh, "Count", {0.0f, 0.0f}, {100.0f, 20.0f});
    shop.m_refreshPriceText = &Label(refresh, "Price", {0.0f, 0.0f}, {100.0f, 20.0f});
    shop.m_refreshTollPanel = &Obj(refresh, "Toll");
    shop.m_refreshFreePanel = &Obj(refresh, "Free");
    shop.m_refreshEnableDeco = &Obj(refresh, "On");
    shop.m_refreshDisableDeco = {&Obj(refresh, "Off0"), &Obj(refresh, "Off1")};
    // One piece more than the three offers WriteShopTables writes, which lets a test see a piece
    // that has no offer.
    for (int i = 0; i < 4; ++i) {
      platform::GameObject& o = Obj(root, "Offer" + std::to_string(i));
      auto& piece = world().AddComponent<TownWItchWorldShopPiece_UICtrl>(o);
      piece.m_button = &world().AddComponent<platform::Button>(o);
      piece.m_price = &Label(o, "Price", {0.0f, 0.0f}, {100.0f, 20.0f});
      piece.m_text = &Label(o, "Text", {0.0f, 0.0f}, {100.0f, 20.0f});
      piece.m_soldOutDeco = {&Obj(o, "SoldOut")};
      piece.m_selectDeco = &Obj(o, "Select");
      shop.m_pieces.emplace_back(&piece);
    }
    return shop;
  }
  // Lists the stages in table order with the big piece last. After SetStages({true, true, false,
  // false}) an opened map reads Cleared, Cleared, Current, Locked.
  std::vector<S> Ladder(const TownWitchWorldMain_UICtrl& main) {
    std::vector<S> out;
    std::vector<const TownWitchWorldStagePiece_UICtrl*> all;
    for (const auto& p : main.m_pieces) all.push_back(p.Get());
    all.push_back(main.m_bigPiece.Get());
    for (const auto* p : all) {
      // The order of the checks decides: a hidden stage is reported as such whatever its panels
      // hold, and a cleared one before a current one. With neither panel active it counts as
      // Locked. ActiveSelf looks at the object's own switch, so a hidden parent does not change
      // the result.
      out.push_back(!p->GetGameObject().ActiveSelf() ? S::Hidden
                    : p->m_clearPanel->ActiveSelf()  ? S::Cleared
                    : p->m_enablePanel->ActiveSelf() ? S::Current
                                                     : S::Locked);
    }
    return out;
  }
};

}  // namespace witch_test
