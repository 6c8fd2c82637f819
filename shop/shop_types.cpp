/*
 * Connects the shop and pass screens to the rest of the game by two routes. RegisterShopTypes
 * gives the component registry a string name for each UI class it lists. InstallShopOpeners stores
 * lambdas in the static hooks of the entry, match, stage, ready and town code, so a caller needs
 * the hook alone and not the screen's header. Simple openers call PomeloShopUI directly, while the
 * season pass, exchange event, everyday event and cash package are routines and go through
 * RunOnRoot. A screen is opened when its hook is called, not at installation.
 */
#include "shop/shop_types.h"

#include "framework/app/core/opal_app.h"
#include "game/boot/town_logic.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/shop_entry.h"
#include "match/screens/hud/match_shop_entry.h"
#include "match/screens/ready/ready_shop_entry.h"
#include "match/screens/views/regular_fail_view.h"
#include "platform/object/component_registry.h"
#include "platform/routine/scheduler.h"
#include "shop/booster_shop.h"
#include "shop/cash_package_ui.h"
#include "shop/clothes_pass.h"
#include "shop/clothes_tab.h"
#include "shop/event_entries.h"
#include "shop/everyday_event.h"
#include "shop/exchange_event.h"
#include "shop/fixed_package_popups.h"
#include "shop/game_item_tab.h"
#include "shop/goods_tabs.h"
#include "shop/heart_shop.h"
#include "shop/season_pass.h"
#include "shop/shop_popup.h"
#include "town/world/town_menu.h"

namespace {

// The town's event screens outlive the menu's close that opens them: their
// openings run on the game root.
void RunOnRoot(platform::Routine routine) {
  // The root is looked up at each opening, not when the hooks are installed. Without one the
  // routine still starts, on the application, and it is moved exactly once whichever branch runs.
  if (PomeloGame::__IsExist()) {
    platform::StartRoutine(*PomeloGame::FW(), std::move(routine));
  } else {
    OpalApp::StartCo(std::move(routine));
  }
}

}  // namespace

// Binds each class to a string spelled exactly like it. The compiler checks the class but not the
// string, so a misspelt name builds and then isn't found by a lookup of the right one. When a
// class is renamed, treat the string as a separate decision, because whatever refers to the
// component by name depends on it.
void RegisterShopTypes() {
  using platform::ComponentRegistry;
  ComponentRegistry::Register<PomeloShop_UICtrl>("PomeloShop_UICtrl");
  ComponentRegistry::Register<PomeloGoldShop_UICtrl>("PomeloGoldShop_UICtrl");
  ComponentRegistry::Register<PomeloGoldShopPiece_UICtrl>("PomeloGoldShopPiece_UICtrl");
  ComponentRegistry::Register<PomeloGoldShopPackagePiece_UICtrl>("PomeloGoldShopPackagePiece_UICtrl");
  ComponentRegistry::Register<PomeloGoldShopPieceUIGroup_Ctrl>("PomeloGoldShopPieceUIGroup_Ctrl");
  ComponentRegistry::Register<PomeloGoldShopPurchase_UICtrl>("PomeloGoldShopPurchase_UICtrl");
  ComponentRegistry::Register<PomeloGoldShopPurchasePackage_UICtrl>("PomeloGoldShopPurchasePackage_UICtrl");
  ComponentRegistry::Register<PomeloRubyShop_UICtrl>("PomeloRubyShop_UICtrl");
  ComponentRegistry::Register<PomeloRubyShopPiece_UICtrl>("PomeloRubyShopPiece_UICtrl");
  ComponentRegistry::Register<PomeloRubyShopPackagePiece_UICtrl>("PomeloRubyShopPackagePiece_UICtrl");
  ComponentRegistry::Register<PomeloRubyShopPieceUIGroup_Ctrl>("PomeloRubyShopPieceUIGroup_Ctrl");
  ComponentRegistry::Register<PomeloRubyShopPurchase_UICtrl>("PomeloRubyShopPurchase_UICtrl");
  ComponentRegistry::Register<PomeloRubyShopPurchasePackage_UICtrl>("PomeloRubyShopPurchasePackage_UICtrl");
  ComponentRegistry::Register<PomeloShopEmptyTab_UICtrl>("PomeloShopEmptyTab_UICtrl");
  ComponentRegistry::Register<PomeloHeartShop_UICtrl>("PomeloHeartShop_UICtrl");
  ComponentRegistry::Register<PomeloHeartPurchase_UICtrl>("PomeloHeartPurchase_UICtrl");
  ComponentRegistry::Register<PomeloClothesPass_UICtrl>("PomeloClothesPass_UICtrl");
  ComponentRegistry::Register<PomeloClothesPassCharTab_UICtrl>("PomeloClothesPassCharTab_UICtrl");
  ComponentRegistry::Register<PomeloClothesPassInfo_UICtrl>("PomeloClothesPassInfo_UICtrl");
  ComponentRegistry::Register<PomeloClothesPassInfoBasicPiece_UICtrl>("PomeloClothesPassInfoBasicPiece_UICtrl");
  ComponentRegistry::Register<PomeloClothesPassInfoLinePiece_UICtrl>("PomeloClothesPassInfoLinePiece_UICtrl");
  ComponentRegistry::Register<PomeloPassEventPopup_UICtrl>("PomeloPassEventPopup_UICtrl");
  ComponentRegistry::Register<PomeloSeasonPassBasicPiece_UICtrl>("PomeloSeasonPassBasicPiece_UICtrl");
  ComponentRegistry::Register<PomeloSeasonPassPaidPiece_UICtrl>("PomeloSeasonPassPaidPiece_UICtrl");
  ComponentRegistry::Register<PomeloSeasonPassLinePiece_UICtrl>("PomeloSeasonPassLinePiece_UICtrl");
  ComponentRegistry::Register<PomeloSeasonPass_UICtrl>("PomeloSeasonPass_UICtrl");
  ComponentRegistry::Register<PomeloExchangeEvent_UICtrl>("PomeloExchangeEvent_UICtrl");
  ComponentRegistry::Register<PomeloExchangeEventPiece_UICtrl>("PomeloExchangeEventPiece_UICtrl");
  ComponentRegistry::Register<PomeloExchangeEventPopup_UICtrl>("PomeloExchangeEventPopup_UICtrl");
  ComponentRegistry::Register<PomeloEverydayEvent_UICtrl>("PomeloEverydayEvent_UICtrl");
  ComponentRegistry::Register<PomeloEverydayEventPiece_UICtrl>("PomeloEverydayEventPiece_UICtrl");
  ComponentRegistry::Register<PomeloSeasonPassScore_UICtrl>("PomeloSeasonPassScore_UICtrl");
  ComponentRegistry::Register<PomeloGameItemShop_UICtrl>("PomeloGameItemShop_UICtrl");
  ComponentRegistry::Register<PomeloGameItemShopPiece_UICtrl>("PomeloGameItemShopPiece_UICtrl");
  ComponentRegistry::Register<PomeloGameItemShopPurchase_UICtrl>("PomeloGameItemShopPurchase_UICtrl");
  ComponentRegistry::Register<PomeloBoosterShop_UICtrl>("PomeloBoosterShop_UICtrl");
  ComponentRegistry::Register<PomeloClothesShop_UICtrl>("PomeloClothesShop_UICtrl");
  ComponentRegistry::Register<PomeloClothesShopPiece_UICtrl>("PomeloClothesShopPiece_UICtrl");
  ComponentRegistry::Register<PomeloClothesShopPurchase_UICtrl>("PomeloClothesShopPurchase_UICtrl");
  ComponentRegistry::Register<PomeloCashPackageGoodsView_UICtrl>("PomeloCashPackageGoodsView_UICtrl");
  ComponentRegistry::Register<PomeloCashPackagePiece_UICtrl>("PomeloCashPackagePiece_UICtrl");
  ComponentRegistry::Register<PomeloCashPackageInfo_UICtrl>("PomeloCashPackageInfo_UICtrl");
  ComponentRegistry::Register<PomeloCashPackage_UICtrl>("PomeloCashPackage_UICtrl");
  ComponentRegistry::Register<PomeloCashPackageSinglePopup_UICtrl>("PomeloCashPackageSinglePopup_UICtrl");
  ComponentRegistry::Register<PomeloCashPackageMultiPopup_UICtrl>("PomeloCashPackageMultiPopup_UICtrl");
  ComponentRegistry::Register<PomeloCashPackageHeartPopup_UICtrl>("PomeloCashPackageHeartPopup_UICtrl");
  ComponentRegistry::Register<PomeloCashPackageNovicePopup_UICtrl>("PomeloCashPackageNovicePopup_UICtrl");
  ComponentRegistry::Register<PomeloCashPackageMagicSpherePopup_UICtrl>("PomeloCashPackageMagicSpherePopup_UICtrl");
  ComponentRegistry::Register<PomeloCashPackageFavorMissionPopup_UICtrl>("PomeloCashPackageFavorMissionPopup_UICtrl");
}

// The hooks assigned directly are replaced by a second call, while the town-entry step at the end
// is set only when empty. The lambdas stored here capture nothing, so they hold no reference that
// could go stale after this function returns.
void InstallShopOpeners() {
  CShopEntry::SetRubyShopOpener([] { PomeloShopUI::OpenRubyShop(); });
  // The match side hands over a signed count while the shop takes an unsigned one. Clamping first
  // turns -1 into 0; a bare cast would make it 4294967295.
  CMatchShopEntry::__SetOpener(
      [](int consumed) { PomeloShopUI::OpenMatchGameItemShop(static_cast<std::uint32_t>(consumed < 0 ? 0 : consumed)); });
  StageShopHooks::__OpenMatchGoldShop = [](std::uint32_t consumed) { PomeloShopUI::OpenMatchGoldShop(consumed); };
  StageShopHooks::__OpenGoldShop = [] { PomeloShopUI::OpenGoldShop(); };
  StageShopHooks::__OpenHeartShop = [](std::uint32_t consumed) { PomeloShopUI::OpenHeartShop(consumed); };
  // The ready popups' empty booster slots sell their own booster where the
  // booster shop has goods of its kind.
  CReadyShopEntry::__BoosterOpener = [](PointKind kind) {
    // The table is tested before it is read, and a kind with no goods returns false without
    // opening anything.
    const auto& goods = PomeloGame::BoosterShopGoodsTBL();
    if (!goods || goods->count(kind) == 0) return false;
    // The result reports whether a shop really came up: having goods isn't enough if the opening
    // returns null.
    return PomeloShopUI::OpenBoosterShop(kind) != nullptr;
  };
  TownShopHooks::__OpenGoldShop = [] { PomeloShopUI::OpenGoldShop(); };
  TownShopHooks::__OpenRubyShop = [] { PomeloShopUI::OpenRubyShop(); };
  TownShopHooks::__OpenTownHeartShop = [] { PomeloShopUI::OpenTownHeartShop(); };
  // The callback comes in by value and is handed on to the screen's routine; nothing here calls
  // it.
  TownShopHooks::__OpenSeasonPass = [](std::function<void()> onClose) {
    RunOnRoot(PomeloSeasonPassUI::OpenSeasonPassUI(std::move(onClose)));
  };
  TownShopHooks::__OpenExchangeEvent = [](std::function<void()> onClose) {
    RunOnRoot(PomeloExchangeEventUI::OpenUI(std::move(onClose)));
  };
  // This hook has no close callback, so an empty delegate fills the routine's parameter.
  TownShopHooks::__OpenEverydayEvent = [] { RunOnRoot(PomeloEverydayEventUI::OpenUI(VoidDelegate<>{})); };
  TownShopHooks::__OpenTownClothesPass = [](VoidDelegate<> onClose, VoidDelegate<> onSetup, VoidDelegate<> onPreUnload,
                                            VoidDelegate<> onPostUnload) {
    // Unlike the openers around it, this routine is handed to OpalApp directly, whether or not the
    // game root exists. The four callbacks share one type, so swapping two would still compile:
    // keep the order close, setup, pre-unload, post-unload.
    OpalApp::RunCo(PomeloSeasonPassUI::OpenTownClothesPassUI(std::move(onClose), std::move(onSetup),
                                                             std::move(onPreUnload), std::move(onPostUnload)));
  };
  TownShopHooks::__OpenCashPackage = [](std::function<void()> onClose) {
    RunOnRoot(PomeloCashPackageUI::OpenUI(VoidDelegate<>(std::move(onClose))));
  };
  PomeloCashPackageUI::InstallTownEntryStep();
  // The town entry's exchange-event announcement, once a day while the
  // event runs (asking marks it shown for the day).
  if (CEnterTownSequence::HookOf(CEnterTownSequence::Step::ExchangeEvent) == nullptr) {
    CEnterTownSequence::Hook exchange;
    // A query with a side effect: an extra call elsewhere would use up the day's showing before
    // the town entry asks.
    exchange.when = [] { return PomeloExchangeEventUI::__IsOpenExchangeEventPopupUI(); };
    exchange.open = [](std::function<void()> closed) {
      // The open call returns nothing, so the closed callback passed on here is its one way to
      // tell the sequence that the popup is done.
      RunOnRoot(PomeloExchangeEventUI::OpenEventPopupUI(VoidDelegate<>(std::move(closed))));
    };
    CEnterTownSequence::SetHook(CEnterTownSequence::Step::ExchangeEvent, std::move(exchange));
  }
}
