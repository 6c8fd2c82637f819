/*
 * Decides which timed buttons and red dots of the town menu are visible. Initialization settles
 * what depends on the event schedules and on the pass table, which arrives through a callback;
 * enabling settles the pass buttons, binds the counted dots, starts the timers and listens for the
 * date change. Disabling removes the bindings and the date listener. Answers that come from other
 * systems go through one replaceable source object shared by every instance, and most work is
 * skipped while no game exists.
 */
#include "town/world/town_menu_badges.h"

#include <utility>

#include "framework/app/resources/opal_res.h"
#include "framework/foundation/opal_log.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/pomelo_helper.h"
#include "game/shell/red_dot.h"
#include "game/shell/table_reader.h"
#include "platform/content/assets.h"
#include "platform/object/world.h"
#include "platform/routine/scheduler.h"
#include "town/world/town_manager.h"
#include "ui/common/roulette_popup.h"

namespace {

// Stands in until real sources are installed: with every answer false, the everyday and mission
// dots stay off, while the roulette dot can still be lit by points or a pending request.
class CAbsentSources final : public ITownMenuSources {
 public:
  bool EverydayEventHasReward() const override { return false; }
  bool MissionGoalReached() const override { return false; }
  bool RouletteMissionComplete() const override { return false; }
};

// A function-local static is built on first use, so sources may be installed from another file's
// static initializer without depending on initialization order.
std::unique_ptr<ITownMenuSources>& SourcesSlot() {
  static std::unique_ptr<ITownMenuSources> slot = std::make_unique<CAbsentSources>();
  return slot;
}

// An unset or dead reference is ignored, so a layout may leave out any of these objects.
void Show(const platform::Ref<platform::GameObject>& object, bool shown) {
  if (platform::GameObject* o = object.Get()) platform::World::Current()->SetActive(*o, shown);
}

void ShowButton(const platform::Ref<platform::Button>& button, bool shown) {
  if (platform::Button* b = button.Get()) platform::World::Current()->SetActive(b->GetGameObject(), shown);
}

// The window is half open: with start 100 and end 200, 100 and 199 are inside and 200 is outside.
bool Within(platform::UtcStamp start, platform::UtcStamp end) {
  const platform::UtcStamp now = CPomeloHelper::UtcNow();
  return start <= now && now < end;
}

// The item dots in binding order, then the simple ones.
constexpr RedDotPos kItemDots[5] = {RedDotPos::Menu_Option_ProfileSetting, RedDotPos::Menu_Inventory,
                                    RedDotPos::Menu_BGM, RedDotPos::Menu_Furniture, RedDotPos::Menu_CollectionBook};
// Paired by index with `simpleObjects` in `bindDots`; reordering one without the other would light
// the wrong dot.
constexpr RedDotSimplePos kSimpleDots[4] = {RedDotSimplePos::CashPackage, RedDotSimplePos::Mail,
                                            RedDotSimplePos::Craft, RedDotSimplePos::Cashback};

}  // namespace

ITownMenuSources& TownMenuBadges_UICtrl::Sources() { return *SourcesSlot(); }

// Null puts the all-false default back, so the slot is never empty and `Sources()` can dereference
// it unchecked. The previous object is destroyed here, so a reference obtained earlier must not be
// kept across this call.
void TownMenuBadges_UICtrl::SetSources(std::unique_ptr<ITownMenuSources> sources) {
  SourcesSlot() = sources ? std::move(sources) : std::make_unique<CAbsentSources>();
}

// A reward waits when its row is reached but lies above the score already claimed on a track. With
// score 50, basic 30 and a row at 40, 30 < 40 gives true. With basic at 50 and paid at 30, the
// same row counts only if the pass is paid.
bool TownMenuBadges_UICtrl::SeasonPassHasReward(const PersistentSeasonPassTable& table, const CSeasonPassInfo& pass) {
  for (const CPersistenSeasonPassRewardData& row : table.GetSeasonPassRewardDatas(pass.m_uid)) {
    // Skips the row instead of ending the loop, so the result doesn't depend on the rows being
    // sorted by score.
    if (row.m_score > pass.m_score) continue;
    if (pass.m_basicScore < row.m_score) return true;
    if (pass.m_isPaidPass && pass.m_paidScore < row.m_score) return true;
  }
  return false;
}

bool TownMenuBadges_UICtrl::ClothesPassHasReward(const PersistentSeasonPassTable& table, const CClothesPassInfo& pass) {
  // A uid of 0 means no pass, so the table isn't searched.
  if (pass.m_uid == 0) return false;
  for (const CPersistenClothesPassRewardData& row : table.GetClothesPassRewardDatas(pass.m_uid)) {
    if (row.m_score <= pass.m_score && pass.m_basicScore < row.m_score) return true;
  }
  return false;
}

// Needs the unlock stage, a nonzero uid and an end still ahead; at the exact end stamp the pass
// counts as closed, which matches the loop test in `co_timerPass`.
bool TownMenuBadges_UICtrl::IsOpenSeasonPass() {
  if (!PomeloGame::__IsExist() || PomeloGame::MyUserInfo().MatchStage < kPassUnlockStage) return false;
  const CSeasonPassInfo& pass = PomeloGame::SeasonPassInfo();
  return pass.m_uid != 0 && CPomeloHelper::UtcNow() < pass.m_endStamp;
}

bool TownMenuBadges_UICtrl::IsOpenClothesPass() {
  if (!PomeloGame::__IsExist() || PomeloGame::MyUserInfo().MatchStage < kPassUnlockStage) return false;
  const CClothesPassInfo& pass = PomeloGame::ClothesPassInfo();
  return pass.m_uid != 0 && CPomeloHelper::UtcNow() < pass.m_endStamp;
}

// The mission source is asked first and can light the dot even without a game; the points and the
// pending request are read only once the game is known to exist.
bool TownMenuBadges_UICtrl::RouletteRule() {
  if (Sources().RouletteMissionComplete()) return true;
  if (!PomeloGame::__IsExist()) return false;
  if (PomeloGame::MyPoints().Get(PointKind::ROULETTE) != 0) return true;
  return PomeloGame::RouletteEventInfo().m_isRequest;
}

void TownMenuBadges_UICtrl::initialize() {
  if (!PomeloGame::__IsExist()) return;
  const CCashbackScheduleInfo& cashback = PomeloGame::CashbackScheduleInfo();
  ShowButton(CashbackBtn, Within(cashback.m_startStamp, cashback.m_endStamp));
  const CEverydayEventScheduleInfo& everyday = PomeloGame::GetEverydayEventScheduleInfo();
  ShowButton(EverydayEventBtn, Within(everyday.m_startStamp, everyday.m_endStamp));
  ShowButton(RouletteEventBtn, PomeloRouletteUI_Ctrl::__IsOpenUI());

  // The table lives only inside the callback; without it both pass dots
  // stay as laid out.
  const platform::Ref<TownMenuBadges_UICtrl> self(this);
  // The callback holds a reference instead of a bare `this`, because the component or the game may
  // be gone by the time the table arrives.
  OpalRes::DisposableAssetT<platform::TextAsset>(
      kSeasonPassTable, VoidDelegate<COpalAssetT<platform::TextAsset>&>([self](COpalAssetT<platform::TextAsset>& handle) {
        TownMenuBadges_UICtrl* badges = self.Get();
        if (badges == nullptr || !PomeloGame::__IsExist()) return;
        const platform::TextAsset* asset = handle.AssetT();
        if (asset == nullptr) {
          OpalLog::Error(std::string("[Town] the pass table \"") + kSeasonPassTable + "\" could not be loaded");
          return;
        }
        std::string error;
        const std::optional<PersistentSeasonPassTable> table = ParseTable<PersistentSeasonPassTable>(asset->Text(), &error);
        if (!table) {
          OpalLog::Error(std::string("[Town] the pass table \"") + kSeasonPassTable + "\" could not be read, " + error);
          return;
        }
        // Both pass dots are computed once, from the pass state at the moment the table arrives;
        // neither `enable` nor the date change recomputes them.
        Show(badges->m_seasonPassRedDot, SeasonPassHasReward(*table, PomeloGame::SeasonPassInfo()));
        Show(badges->m_clothesPassRedDot, ClothesPassHasReward(*table, PomeloGame::ClothesPassInfo()));
      }));
}

void TownMenuBadges_UICtrl::enable() {
  if (!PomeloGame::__IsExist()) return;
  const bool season = IsOpenSeasonPass();
  ShowButton(SeasonPassBtn, season);
  if (season && SeasonPassBtn) {
    // The end stamp is passed by value, so a running timer keeps the end it started with.
    m_timerSeasonPassCO = platform::StartRoutine(
        *this, co_timerPass(SeasonPassBtn, PomeloGame::SeasonPassInfo().m_endStamp, true));
  }
  const bool clothes = IsOpenClothesPass();
  ShowButton(ClothesPassBtn, clothes);
  if (clothes && ClothesPassBtn) {
    m_timerClothesPassCO = platform::StartRoutine(
        *this, co_timerPass(ClothesPassBtn, PomeloGame::ClothesPassInfo().m_endStamp, false));
  }
  bindDots();
  // These two dots are read once per enable, unlike the bound ones, which follow their counts
  // through callbacks.
  Show(m_everydayEventDot, Sources().EverydayEventHasReward());
  Show(m_missionRedDot, Sources().MissionGoalReached());
  startAdRoutine();
  if (TownManager::IsExist()) {
    const platform::Ref<TownMenuBadges_UICtrl> self(this);
    // Kept in a member because `disable` has to hand the same delegate back to remove it.
    m_onChangedDate = VoidDelegate<>([self] {
      if (TownMenuBadges_UICtrl* badges = self.Get()) badges->onChangedDate();
    });
    TownManager::Inst()->AddOnPostChangeDate(m_onChangedDate);
  }
  Show(m_rouletteRedDot, RouletteRule());
}

void TownMenuBadges_UICtrl::disable() {
  unbindDots();
  // The manager may already be gone at teardown, so it is checked again before the listener is
  // removed.
  if (m_onChangedDate && TownManager::IsExist()) TownManager::Inst()->RemoveOnPostChangeDate(m_onChangedDate);
  m_onChangedDate = VoidDelegate<>();
}

void TownMenuBadges_UICtrl::bindDots() {
  // Guards against registering the dots twice when `enable` runs again without a `disable`
  // between.
  if (m_bound) return;
  m_bound = true;
  const platform::Ref<platform::GameObject> itemObjects[5] = {m_optionRedDot, m_inventoryRedDot, m_bgmRedDot,
                                                               m_furnitureRedDot, m_collectionBookRedDot};
  for (int i = 0; i < 5; ++i) {
    // A layout without the dot's object binds nothing for it.
    if (!itemObjects[i]) continue;
    const platform::Ref<platform::GameObject> dot = itemObjects[i];
    // Captures only the dot's object, so the callback doesn't need this component; a count of 0
    // hides the dot.
    m_itemDots[i] = VoidDelegate<int>([dot](int count) { Show(dot, count > 0); });
    CPomeloRedDot::__GameItem().Bind(kItemDots[i], m_itemDots[i]);
  }
  const platform::Ref<platform::GameObject> simpleObjects[4] = {m_cashPackageRedDot, m_mailRedDot, m_craftRedDot,
                                                                 m_cashbackRedDot};
  for (int i = 0; i < 4; ++i) {
    if (!simpleObjects[i]) continue;
    const platform::Ref<platform::GameObject> dot = simpleObjects[i];
    m_simpleDots[i] = VoidDelegate<bool>([dot](bool on) { Show(dot, on); });
    CPomeloRedDot::__Simple().Bind(kSimpleDots[i], m_simpleDots[i]);
  }
}

void TownMenuBadges_UICtrl::unbindDots() {
  if (!m_bound) return;
  m_bound = false;
  for (int i = 0; i < 5; ++i) {
    // Slots whose object was missing at bind time hold an empty delegate and are skipped.
    if (m_itemDots[i]) CPomeloRedDot::__GameItem().Unbind(kItemDots[i], m_itemDots[i]);
    m_itemDots[i] = VoidDelegate<int>();
  }
  for (int i = 0; i < 4; ++i) {
    if (m_simpleDots[i]) CPomeloRedDot::__Simple().Unbind(kSimpleDots[i], m_simpleDots[i]);
    m_simpleDots[i] = VoidDelegate<bool>();
  }
}

void TownMenuBadges_UICtrl::StopTimers() {
  // Each handle is cleared after its stop, so calling this twice is harmless.
  for (std::optional<platform::RoutineHandle>* handle : {&m_timerSeasonPassCO, &m_timerClothesPassCO, &m_adRedDotCO}) {
    if (handle->has_value()) platform::StopRoutine(**handle);
    handle->reset();
  }
}

void TownMenuBadges_UICtrl::startAdRoutine() {
  // Stops the previous watcher first, so that a date change during a wait doesn't leave two
  // routines driving the same dot.
  if (m_adRedDotCO.has_value()) platform::StopRoutine(*m_adRedDotCO);
  m_adRedDotCO = platform::StartRoutine(*this, co_adRedDot());
}

void TownMenuBadges_UICtrl::onChangedDate() {
  startAdRoutine();
  Show(m_rouletteRedDot, RouletteRule());
}

// The first test runs at once; then once a second of game time.
platform::Routine TownMenuBadges_UICtrl::co_timerPass(platform::Ref<platform::Button> button,
                                                      platform::UtcStamp endStamp, bool season) {
  // Selects which member is cleared when the timer ends, so that `StopTimers` doesn't stop a
  // routine that has already finished.
  std::optional<platform::RoutineHandle>& handle = season ? m_timerSeasonPassCO : m_timerClothesPassCO;
  while (CPomeloHelper::UtcNow() < endStamp) co_yield platform::WaitForSeconds{1.0f};
  ShowButton(button, false);
  handle.reset();
}

// Hides the dot, then shows it once the wait is over, provided at least one view is left. With the
// end 2.5 seconds away, the tests at 0, 1 and 2 seconds wait and the one at about 3 shows it; an
// end already past shows it without waiting.
platform::Routine TownMenuBadges_UICtrl::co_adRedDot() {
  Show(m_adRedDot, false);
  if (!PomeloGame::__IsExist() || PomeloGame::MyADInfo().m_townViewCount < 1) {
    m_adRedDotCO.reset();
    co_return;
  }
  // The end stamp is read again on every pass, so a change to it during the wait is followed,
  // unlike in `co_timerPass`.
  while (CPomeloHelper::UtcNow() < PomeloGame::MyADInfo().m_townViewEndStamp) {
    co_yield platform::WaitForSeconds{1.0f};
  }
  Show(m_adRedDot, true);
  m_adRedDotCO.reset();
}
