// Opening the shop popup with 60 goods rows to interactive.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "game/shell/pomelo_helper.h"
#include "platform/core/log.h"
#include "shop/goods_tabs.h"
#include "shop/shop_popup.h"
#include "shop/shop_types.h"
#include "tests/ui/common/screen_fixture.h"

namespace {

// The shipped content with a gold table of 60 rows and the game's modal
// configuration holding the shop.
class SixtyRows : public ScreenContent {
 public:
  // The base class is constructed first, so Content() is ready here. Both files are changed before
  // any runtime is made over the folder.
  SixtyRows() {
    std::filesystem::copy_file(std::filesystem::path(POMELO_SOURCE_DIR) / "content/ui/game_modal_config_pomelo.json",
                               Content() / "ui/game_modal_config.json",
                               std::filesystem::copy_options::overwrite_existing);
    const auto file = Content() / "tables/preload/shop_table.json";
    // The input stream is a temporary closed at the end of this statement, which lets the same
    // path be opened for writing below.
    nlohmann::json table = nlohmann::json::parse(std::ifstream(file));
    // Only the gold rows are replaced; the rest of the parsed table is written back with them.
    table["GoldShopGoodsTbl"] = nlohmann::json::array();
    for (int i = 0; i < 60; ++i) {
      // Rows 0 to 29 are packages with an item and a point reward, rows 30 to 59 plain pieces with
      // empty arrays. Row 4, for example, gets UID 1004, discount 10, price 14 and 5000 gold.
      const bool package = i < 30;
      nlohmann::json row = {{"UID", 1000 + i}, {"Name", "#ID_SHOP_GOLD_110_NAME"}, {"Desc", ""}, {"Discount", i % 3 * 10},
                            {"Price", 10 + i}, {"RewardGold", 1000 * (i + 1)}, {"IsPackage", package},
                            {"Items", package ? nlohmann::json::array({{{"UID", 9001}, {"Count", 1}}}) : nlohmann::json::array()},
                            {"Points", package ? nlohmann::json::array({{{"Kind", 1}, {"Count", 5}}}) : nlohmann::json::array()}};
      table["GoldShopGoodsTbl"].push_back(row);
      // Limits are appended to those already in the table, for packages only. The type cycles
      // through 0, 1 and 2, giving ten packages of each.
      if (package) table["BuyLimitTbl"].push_back({{"UID", 1000 + i}, {"LimitType", i % 3}, {"Count", 3}});
    }
    std::ofstream(file) << table.dump();
  }
};

void BM_OpenShopWith60RowsToInteractive(benchmark::State& state) {
  platform::Log::SetConsoleEnabled(false);
  SixtyRows content;
  game_framework::ResetProcessState(&content);
  RecordingServer::Reset();
  platform::GameServiceManager::Reset();
  RegisterCommonUiTypes();
  RegisterShopTypes();
  {
    // The enclosing block destroys the runtime before the protocol factory is cleared and the
    // process state reset.
    platform::Runtime runtime{platform::RuntimeOptions{.contentDir = content.Content()}};
    // The factory is in place before Boot adds the PomeloRPC component.
    PomeloRPC::SetOfflineProtocolFactory([] { return std::make_unique<RecordingServer>(); });
    if (!game_framework::Boot(runtime, [](platform::World& w, platform::GameObject& o) { w.AddComponent<PomeloRPC>(o); })) {
      state.SkipWithError("the framework did not boot");
      return;
    }
    bool signedIn = false;
    platform::StartRoutine(*PomeloRPC::FW(), PomeloRPC::FW()->Co_Startup([&signedIn](bool ok) { signedIn = ok; }));
    runtime.Step(3);
    runtime.GetWorld().AddComponent<PomeloPopupUIManager>(runtime.GetWorld().CreateObject("PopupStack"));
    PomeloGame::MyStoreInfo().RefreshStamp = CPomeloHelper::UtcNow() + std::chrono::hours(24);
    runtime.Step(1);
    int frames = 0;
    std::size_t rows = 0;
    for (auto _ : state) {
      PomeloShop_UICtrl* shop = PomeloShopUI::OpenGoldShop();
      if (shop == nullptr) {
        state.SkipWithError("no shop popup");
        break;
      }
      // The raw pointer can't be relied on once the popup closes; this reference is what the
      // closing loop asks whether it is gone.
      const platform::Ref<PomeloShop_UICtrl> ref(shop);
      const auto* group = shop->GetGameObject().GetComponent<platform::CanvasGroup>();
      frames = 0;
      // Interactive means three things at once: the object is active, its canvas group takes
      // input, and the popup manager has finished its transition. The wait gives up after 600
      // frames.
      while (frames < 600 && !(shop->GetGameObject().ActiveSelf() && group->Interactable() &&
                               !PomeloPopupUIManager::Inst()->IsTransiting())) {
        runtime.Step(1);
        ++frames;
      }
      // Counting the rows and closing the popup stay outside the timing.
      state.PauseTiming();
      const auto* gold = static_cast<PomeloGoldShop_UICtrl*>(shop->Tab(PomeloShop_UICtrl::ShopCategory::Gold));
      rows = gold->PackageUIs().size() + gold->PieceUIs().size();
      shop->CloseUI();
      // Waits for the old popup to go, for at most 600 frames, so that the next pass opens a new
      // one.
      for (int i = 0; i < 600 && ref.Get() != nullptr && !ref->IsDestroyed(); ++i) runtime.Step(1);
      runtime.Step(2);
      state.ResumeTiming();
    }
    // Both counters hold the last pass's values, not averages; a complete list gives 60 rows.
    state.counters["frames"] = frames;
    state.counters["rows"] = static_cast<double>(rows);
  }
  PomeloRPC::SetOfflineProtocolFactory(nullptr);
  game_framework::ResetProcessState(nullptr);
}
BENCHMARK(BM_OpenShopWith60RowsToInteractive)->Unit(benchmark::kMillisecond);

}  // namespace
