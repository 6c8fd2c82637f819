// The common screens' hot paths: building a multi-reward popup's entries,
// marking new items in the red-dot registry, and drawing the generated
// multi-reward popup offscreen.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "app/startup_component.h"
#include "framework/app/core/opal_app.h"
#include "framework/app/core/opal_framework.h"
#include "framework/app/core/opal_registry.h"
#include "framework/app/spawn/opal_auto_core.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/red_dot.h"
#include "platform/content/object_tree.h"
#include "platform/core/log.h"
#include "platform/input/screen.h"
#include "platform/render/sdl_backend.h"
#include "platform/runtime/runtime.h"
#include "ui/common/multi_reward.h"
#include "ui/common/multi_reward_data.h"
#include "ui/common/ui_helper.h"

namespace {

// Rewards that make 200 entries: 170 clothes (half new, half owned with an
// exchange price), passive items of ten types (one entry a type), 19 kinds
// of points and free rubies (one entry).
struct RewardMix {
  RewardMix() {
    for (std::uint32_t uid = 1; uid <= 170; ++uid) {
      items[uid] = {uid, static_cast<ItemKind>(uid % 3)};
      if (uid % 2 == 0) {
        prices[uid] = {uid, uid % 4 == 0 ? ItemPriceType::GOLD : ItemPriceType::FREE_RUBY, 10 * uid};
      } else {
        userNew.insert(uid);
      }
    }
    for (std::uint32_t uid = 301; uid <= 330; ++uid) {
      items[uid] = {uid, ItemKind::PASSIVE};
      passives[uid] = {uid, "", static_cast<PassiveItemType>(uid % 10), static_cast<int>(15 * (uid - 300))};
    }
  }
  MultiRewardTables Tables() { return {&items, &passives, &prices, &userNew}; }

  platform::World world;
  platform::SpriteAtlas& atlas = world.CreateAsset<platform::SpriteAtlas>();
  std::map<std::uint32_t, PersistentItem> items;
  std::map<std::uint32_t, PersistentPassiveItem> passives;
  std::map<std::uint32_t, PersistentItemPrice> prices;
  std::set<std::uint32_t> userNew;
};

void BM_MultiRewardBuild200(benchmark::State& state) {
  RewardMix mix;
  const std::set<std::uint32_t> newItems = mix.userNew;
  std::size_t entries = 0;
  for (auto _ : state) {
    std::set<std::uint32_t> userNew = newItems;
    MultiRewardTables tables = mix.Tables();
    tables.userNewItems = &userNew;
    CMultiRewardBuilder builder;
    builder.Begin(userNew);
    for (std::uint32_t uid = 1; uid <= 170; ++uid) builder.AddItem({uid, 1}, tables);
    for (std::uint32_t uid = 301; uid <= 330; ++uid) builder.AddItem({uid, 1}, tables);
    for (int i = 0; i < 57; ++i) builder.AddPoint({static_cast<PointKind>(i % 19), static_cast<std::uint32_t>(10 + i)});
    for (std::uint32_t i = 0; i < 20; ++i) builder.AddRuby(5 + i);
    const MultiRewardEntries built = builder.Build(
        tables, [&mix](const std::string&) -> const platform::SpriteAtlas* { return &mix.atlas; }, &mix.atlas);
    entries = built.size();
    benchmark::DoNotOptimize(built.data());
  }
  state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_MultiRewardBuild200);

void BM_RedDotAddNewItem1000(benchmark::State& state) {
  // Kinds that light a chain of positions: clothes, profile items,
  // assistants and furniture.
  static constexpr ItemKind kKinds[] = {ItemKind::HAIR,        ItemKind::BODY,   ItemKind::EMBLEM,
                                        ItemKind::FRAME,       ItemKind::BADGE,  ItemKind::NAME_EFFECT,
                                        ItemKind::ASSISTANT_POMELO, ItemKind::FURNITURE_POS_3};
  for (auto _ : state) {
    CRedDotGameItem dots;
    for (std::uint32_t uid = 1; uid <= 1000; ++uid) dots.AddNewItem(uid, kKinds[uid % std::size(kKinds)]);
    benchmark::DoNotOptimize(dots.Count(RedDotPos::Menu_Inventory));
  }
}
BENCHMARK(BM_RedDotAddNewItem1000);

// The shipped multi-reward popup with 30 rewards, open on the offscreen
// target; each iteration draws one frame of it.
void BM_DrawMultiReward30(benchmark::State& state) {
  platform::Log::SetConsoleEnabled(false);
  platform::Screen::Reset();
  std::string error;
  auto backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, 720, 1280, false}, &error);
  if (backend == nullptr) {
    state.SkipWithError(error.c_str());
    return;
  }
  RegisterGameTypes();
  platform::Runtime runtime{platform::RuntimeOptions{.contentDir = std::string(POMELO_SOURCE_DIR) + "/content"}};
  OpalApp::__runtimeInitialize();
  OpalAppHelper::__runtimeInitialize();
  // The game root with the shipped tables, so item rewards are known.
  platform::GameObject& framework = runtime.GetWorld().CreateInactiveObject("Framework");
  runtime.GetWorld().AddComponent<OpalFramework>(framework);
  runtime.GetWorld().AddComponent<PomeloGame>(framework);
  framework.SetActive(true);
  runtime.Step(2);
  const IOpalAsyncPtr pass = OpalFrameworkCore::FW()->ApplyConfigurationAsync();
  for (int i = 0; i < 600 && (!pass->IsDone() || !PomeloGame::ItemTBL()); ++i) runtime.Step(1);
  if (!PomeloGame::ItemTBL()) {
    state.SkipWithError("the item table did not load");
    return;
  }
  const platform::CatalogEntry* entry = runtime.Catalog().Find("Assets/Contents/Remote/UI/Common/PF_MultiRewardUI");
  if (entry == nullptr) {
    state.SkipWithError("no multi-reward template");
    return;
  }
  constexpr platform::SceneHandle kProbe = 1000;
  runtime.GetWorld().SetSceneActive(kProbe, false);
  const auto loaded = platform::LoadObjectTree(runtime.GetWorld(), runtime.Catalog().PathOf(*entry), kProbe);
  platform::GameObject* copy = loaded.ok ? OpalAuto::Spawn(loaded.roots.front()) : nullptr;
  auto* popup = copy != nullptr ? copy->GetComponent<PomeloMultiReward_UICtrl>() : nullptr;
  if (popup == nullptr) {
    state.SkipWithError("the multi-reward template did not load");
    return;
  }
  // 26 items of the shipped table, three kinds of points and free rubies.
  int items = 0;
  for (const auto& [uid, row] : *PomeloGame::ItemTBL()) {
    if (row.Kind == ItemKind::PASSIVE || items == 26) continue;
    PomeloGame::UserNewItems().insert(uid);
    popup->AddReward(RewardItemInfo(uid, 1));
    ++items;
  }
  for (int i = 0; i < 3; ++i) popup->AddReward(PointInfo(static_cast<PointKind>(i), 100u + i));
  popup->AddReward(50u);
  popup->OpenUI();
  runtime.Step(90);
  backend->DrawScene();  // warm: textures and glyphs made once
  for (auto _ : state) backend->DrawScene();
  state.counters["entries"] = static_cast<double>(popup->Datas().size());
}
BENCHMARK(BM_DrawMultiReward30)->Unit(benchmark::kMicrosecond);

}  // namespace
