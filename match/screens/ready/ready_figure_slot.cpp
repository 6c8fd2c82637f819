/*
 * Loads the assistant table for a popup and runs the assistant's figure in the popup's slot. Spawn
 * records the host and the parent and makes the figure hidden; Appear then starts a chain of
 * routines: appear and hello, then random acts until the idle time runs out, then thinking until
 * ResetIdleTime is called, then random acts again. One handle holds whichever routine is current,
 * and play swaps it. Spawn has to come before Appear and WatchInventory, which both rely on the
 * host it stores. The callbacks reach the slot through a bare this, guarded by the host's life, so
 * the slot must live as long as its host.
 */
#include "match/screens/ready/ready_figure_slot.h"

#include <utility>

#include "framework/app/resources/opal_res.h"
#include "framework/app/spawn/opal_auto_async.h"
#include "framework/foundation/opal_log.h"
#include "game/shell/pomelo_game.h"
#include "match/logic/match_assistant_helper.h"
#include "match/screens/ready/basic_match_ready_popup.h"
#include "match/screens/ready/ready_inventory.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/object/world.h"
#include "platform/routine/scheduler.h"
#include "platform/ui/rect_transform.h"

// ---- the assistant table ---------------------------------------------------------------------

IOpalAsyncPtr LoadAssistInfoTable(const platform::Component& host,
                                  std::shared_ptr<COpalAssetT<platform::TextAsset>>& handle,
                                  std::optional<MatchAssistInfoData>& rows, const char* logTag) {
  handle = OpalRes::GetAssetT<platform::TextAsset>(BasicMatchReadyPopup_UICtrl::kAssistInfoTable);
  if (!handle) return nullptr;
  const platform::Ref<const platform::Component> live(&host);
  // The answer is written through this address later, guarded only by the host's life, so rows
  // must belong to the host or outlive it.
  std::optional<MatchAssistInfoData>* into = &rows;
  const std::string tag = logTag;
  handle->SetCompleted(
      VoidDelegate<COpalAssetT<platform::TextAsset>&>([live, into, tag](COpalAssetT<platform::TextAsset>& asset) {
        const platform::TextAsset* text = asset.AssetT();
        // A missing text leaves rows as they were, while a text that arrives replaces them with
        // the result of the parse.
        if (live.Get() == nullptr || live->IsDestroyed() || text == nullptr) return;
        std::string error;
        *into = MatchAssistInfoData::Parse(text->Text(), &error);
        if (!*into) OpalLog::Error(tag + " the assistant table does not read: " + error);
      }));
  return handle;
}

// ---- the slot --------------------------------------------------------------------------------

namespace {

float Now() { return static_cast<float>(platform::Time::GameTime()); }

// The skin number of the assistant's worn skin item; 0 for none.
MatchAssistantSkin SkinOf(std::uint32_t itemUID) {
  // Skin item 0, a skin table that is not there and an item the table does not list all fall back
  // to the default skin, so the figure can still be made.
  if (itemUID == 0 || !PomeloGame::AssistantSkinTBL()) return MatchAssistantSkin::DEFAULT;
  const auto& table = *PomeloGame::AssistantSkinTBL();
  const auto it = table.find(itemUID);
  return it != table.end() ? it->second.SkinType : MatchAssistantSkin::DEFAULT;
}

}  // namespace

IOpalAsyncPtr CReadyFigureSlot::Spawn(platform::Component& host, platform::GameObject* parent,
                                      MatchAssistant assistant, const char* logTag) {
  m_host = &host;
  m_view = parent;
  // A stage without an assistant (or with one outside the five) has no
  // loadout entry to read and shows no figure.
  if (!CMatchAssistantHelper::IsAssistant(assistant)) {
    m_dirty = false;
    return nullptr;
  }
  // The assistant's value is used as an index here, which is why the check above has to come
  // first.
  const std::uint32_t skinUID = PomeloGame::MyUserInfo().Loadout.Assistant[static_cast<std::size_t>(assistant)][0];
  const std::string path = CMatchAssistantHelper::ToInventoryPrefabPath(assistant, SkinOf(skinUID));
  if (parent == nullptr || path.empty()) return nullptr;
  // The answer may come after the popup went: the slot is reached only
  // while its host lives.
  const platform::Ref<platform::Component> live(&host);
  const std::string tag = logTag;
  return OpalAutoAsync::SpawnAsyncT<AssistantModelCtrl>(
      path, *parent, false,
      VoidDelegate<AssistantModelCtrl*>([this, live, tag, assistant, skinUID](AssistantModelCtrl* figure) {
        const bool hostLives = live.Get() != nullptr && !live->IsDestroyed();
        if (figure == nullptr) {
          OpalLog::Warning(tag + " the assistant's figure could not be made; the popup shows none");
          if (hostLives) m_dirty = false;
          return;
        }
        if (!hostLives) {
          // The spawn finished after its host went, so nobody else would own or remove this
          // figure.
          platform::World::Current()->Destroy(figure->GetGameObject());
          return;
        }
        // The figure of the skin worn before goes for good.
        if (AssistantModelCtrl* old = m_figure.Get()) platform::World::Current()->Destroy(old->GetGameObject());
        m_figure = figure;
        // Stays inactive until co_appear shows it, so a finished load alone puts nothing on
        // screen.
        figure->GetGameObject().SetActive(false);
        if (auto* rect = figure->GetGameObject().GetComponent<platform::RectTransform>()) rect->SetAnchoredPosition({0.0f, 0.0f});
        figure->GetGameObject().GetTransform().localPosition = glm::vec3(0.0f);
        m_dirty = false;
        // The assistant and skin are those asked for when the spawn began, carried along by the
        // callback; WatchInventory compares later changes with them.
        m_kind = assistant;
        m_skinUID = skinUID;
        ++m_spawns;
      }));
}

void CReadyFigureSlot::Appear() { play(co_appear()); }

void CReadyFigureSlot::Hide() {
  // The acting stops with the figure: a hidden figure runs no clip.
  if (!m_playCO.IsNull()) platform::StopRoutine(m_playCO);
  // With the handle emptied, the next play finds nothing left to stop.
  m_playCO = {};
  if (AssistantModelCtrl* figure = m_figure.Get()) figure->GetGameObject().SetActive(false);
}

AssistantModelCtrl* CReadyFigureSlot::shownFigure() const {
  AssistantModelCtrl* figure = m_figure.Get();
  // Asks for the whole hierarchy, since the figure's own flag stays on when a parent is switched
  // off. The routines ask again after their waits, because the figure may have been hidden,
  // destroyed or replaced in the meantime.
  return figure != nullptr && figure->GetGameObject().ActiveInHierarchy() ? figure : nullptr;
}

// Moves the deadline that both loops read: during co_random it prolongs the acting, and during
// co_think it meets the awaited condition and ends the thinking.
void CReadyFigureSlot::ResetIdleTime() { m_idleTime = Now() + kIdleMaxTime; }

void CReadyFigureSlot::WatchInventory() {
  // The host is copied at this moment, so a watch set up before Spawn would hold none and ignore
  // every change.
  const platform::Ref<platform::Component> live = m_host;
  CReadyInventory::PushApplied([this, live](MatchAssistant kind, std::uint32_t skinUID) {
    if (live.Get() == nullptr || live->IsDestroyed()) return;
    // Only another skin for the assistant on show makes the figure stale; a change for a different
    // assistant, or the same skin applied again, does not. The flag alone is set here, and the
    // figure stays until a new Spawn replaces it.
    if (kind == m_kind && skinUID != m_skinUID) m_dirty = true;
  });
}

void CReadyFigureSlot::play(platform::Routine routine) {
  platform::Component* host = m_host.Get();
  if (host == nullptr || host->IsDestroyed()) return;
  // The routines hand over to each other through this method, and the one stopped here may be the
  // caller itself. That is why each of them calls play as its last statement.
  if (!m_playCO.IsNull()) platform::StopRoutine(m_playCO);
  m_playCO = platform::StartRoutine(*host, std::move(routine));
}

platform::Routine CReadyFigureSlot::co_appear() {
  // A Hide that comes before the next frame stops the routine here, before the figure has been
  // shown at all.
  co_yield platform::WaitNextFrame{};
  AssistantModelCtrl* figure = m_figure.Get();
  if (figure == nullptr) co_return;
  figure->GetGameObject().SetActive(true);
  if (platform::GameObject* view = m_view.Get()) view->SetActive(true);
  // A popup closed or covered meanwhile leaves the figure unseen: its clips
  // wait for the next showing.
  if ((figure = shownFigure()) == nullptr) co_return;
  co_yield figure->PlayAppear();
  if ((figure = shownFigure()) == nullptr) co_return;
  co_yield figure->PlayHello();
  play(co_random());
}

platform::Routine CReadyFigureSlot::co_random() {
  ResetIdleTime();
  // The deadline is tested only between rounds: with a deadline at second 60, a round begun at 59
  // still plays its idle clip, its pause and its act before the thinking starts.
  while (Now() < m_idleTime) {
    AssistantModelCtrl* figure = shownFigure();
    if (figure == nullptr) co_return;
    co_yield figure->PlayIdle();
    co_yield platform::WaitForSeconds{platform::Random::Looks().Range(3.0f, 10.0f)};
    // The pause lasts from 3 to 10 seconds, long enough for the popup to close, so the figure is
    // looked up anew before it acts.
    if ((figure = shownFigure()) == nullptr) co_return;
    switch (platform::Random::Looks().Range(0, 3)) {
      case 0: co_yield figure->PlayAct01(); break;
      case 1: co_yield figure->PlayAct02(); break;
      default: co_yield figure->PlayAct03(); break;
    }
  }
  play(co_think());
}

platform::Routine CReadyFigureSlot::co_think() {
  AssistantModelCtrl* figure = shownFigure();
  if (figure == nullptr) co_return;
  // Not waited for, unlike the other clips, so a touch counts from the first moment of thinking.
  figure->PlayThinkStart();
  // False on entry, because co_random ends only once the time has reached the deadline; it turns
  // true when ResetIdleTime moves the deadline ahead.
  const platform::WaitUntil touched{[this] { return Now() < m_idleTime; }};
  co_yield touched;
  if ((figure = shownFigure()) == nullptr) co_return;
  co_yield figure->PlayThinkEnd();
  // co_random sets a fresh deadline itself, so the acting gets the full idle time again, however
  // long ago the touch came.
  play(co_random());
}
