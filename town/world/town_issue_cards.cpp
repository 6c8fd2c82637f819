/*
 * Runs a news card from template load to closing. A loader routine spawns a copy, passes it to the
 * caller's callback and then waits for its sprites. The caller fills the card with SetData and
 * starts it with Show; that order matters for the craft card, because the slot stored by SetData
 * is what gets recorded once the card is open. The timed close and the tap close are separate
 * routines that both end by marking the card closed and deactivating its object.
 */
#include "town/world/town_issue_cards.h"

#include <algorithm>

#include "framework/app/media/animator_extensions.h"
#include "framework/app/spawn/opal_auto_core.h"
#include "framework/app/ui/atlased_sprite_binder.h"
#include "framework/app/ui/modal/modal_system.h"
#include "framework/foundation/localization/localization_system.h"
#include "framework/foundation/localization/localized_text.h"
#include "framework/foundation/opal_log.h"
#include "game/shell/pomelo_game.h"
#include "platform/object/world.h"
#include "platform/routine/scheduler.h"
#include "platform/text/enum_traits.h"

namespace {

// Drives the async itself, one MoveNext a frame, until it reports done. A null async ends at once,
// so callers need no check of their own.
platform::Routine Await(IOpalAsyncPtr async) {
  while (async && !async->IsDone()) {
    async->MoveNext();
    co_yield platform::WaitNextFrame{};
  }
}

// Table texts name their key with or without the leading '#'.
void SetKey(const platform::Ref<platform::Text>& label, const std::string& key) {
  // Strips one leading '#': "#ID_A" and "ID_A" both look up "ID_A". The empty test comes first
  // because front() on an empty string is undefined.
  const std::string bare = !key.empty() && key.front() == '#' ? key.substr(1) : key;
  if (platform::Text* text = label.Get()) LocalizedText_Helper::SetLocalizedText(*text, bare);
}

// Without a localization system the key itself is returned, so the message still gets an argument.
std::string NpcName(NPCKind kind) {
  const std::string key = "ID_NPC_NAME_" + platform::EnumToString(kind);
  ILocalizationSystem* loc = LocalizationSystemCore::FW();
  return loc != nullptr ? loc->GetLocalizedText(key) : key;
}

// Spawns the loaded card under the issue root, hands it over, and waits for
// the copy's sprites.
template <class TCard>
platform::Routine co_spawnCard(IOpalResourceLoader& loader, const char* address,
                               std::function<void(CTownIssueUI*)> onSpawned) {
  // Shared between this routine and the load callback, so the callback still has a valid place to
  // write if the routine's frame is gone by then.
  auto spawned = std::make_shared<platform::Ref<TCard>>();
  const IOpalResourcePtr load = loader.LoadPrefabAsyncT<TCard>(address, VoidDelegate<TCard*>([spawned](TCard* origin) {
    if (origin == nullptr) return;
    platform::GameObject* root = ModalSystem::__IsExist() ? ModalSystem::FW()->IssueRoot() : nullptr;
    TCard* copy = root != nullptr ? OpalAuto::SpawnT(origin, *root, false) : OpalAuto::SpawnT(origin);
    if (copy != nullptr) *spawned = platform::Ref<TCard>(copy);
  }));
  // The callback hears of a failure too, as null after the error is logged. On success it gets the
  // card before the sprite wait begins.
  co_yield Await(load);
  TCard* card = spawned->Get();
  if (card == nullptr) OpalLog::Error(std::string("[Town] the news card \"") + address + "\" could not be spawned");
  if (onSpawned) onSpawned(card);
  if (card == nullptr) co_return;
  if (auto* collector = card->GetGameObject().template GetComponent<AtlasedSpriteBinderCollector>()) {
    co_yield Await(collector->WaitReadyAsync());
  }
}

// Capturing the bare pointer is enough, since the addresses are string literals that live as long
// as the program.
template <class TCard>
CTownIssueUIRes::Loader LoaderOf(IssueType type) {
  const char* address = CTownIssueUIRes::kAddress[static_cast<std::size_t>(type)];
  return [address](IOpalResourceLoader& loader, std::function<void(CTownIssueUI*)> onSpawned) {
    return co_spawnCard<TCard>(loader, address, std::move(onSpawned));
  };
}

}  // namespace

// Built on the first call. Position in this list must match the issue type's value, as it does in
// kAddress, or a type would get another type's card.
const std::array<CTownIssueUIRes::Loader, IssueTypeLayout::COUNT>& CTownIssueUIRes::__SPAWN() {
  static const std::array<Loader, IssueTypeLayout::COUNT> s_spawn = {
      LoaderOf<TownIssueTownBox_UICtrl>(IssueType::TOWNBOX),
      LoaderOf<TownIssueFavor_UICtrl>(IssueType::FAVOR),
      LoaderOf<TownIssueWitch_UICtrl>(IssueType::WITCH),
      LoaderOf<TownIssueCraft_UICtrl>(IssueType::CRAFT),
  };
  return s_spawn;
}

// --- the card's cycle -------------------------------------------------------------

void CTownIssueUI::initialize() {
  // The listener holds a Ref instead of `this`, so a click that arrives after the card is
  // destroyed does nothing.
  if (platform::Button* button = SelectBtn.Get()) {
    const platform::Ref<CTownIssueUI> self(this);
    button->OnClick().AddListener([self] {
      if (CTownIssueUI* card = self.Get()) card->onClicked();
    });
  }
}

// Restarts the cycle from the opening animation, replacing one still running. Clearing m_isOpened
// makes onClicked ignore taps until the card is fully open again.
void CTownIssueUI::Show() {
  m_isOpened = false;
  m_isClosed = false;
  platform::World::Current()->SetActive(GetGameObject(), true);
  if (!m_openCO.IsDone()) platform::StopRoutine(m_openCO);
  m_openCO = platform::StartRoutine(*this, co_open());
}

// Leaves m_isClosed as it was, so a card hidden halfway through its cycle does not report itself
// closed.
void CTownIssueUI::Hide() {
  platform::World::Current()->SetActive(GetGameObject(), false);
  if (!m_openCO.IsDone()) platform::StopRoutine(m_openCO);
  m_openCO = platform::RoutineHandle();
}

void CTownIssueUI::Vanish() { OpalAutoExtension::AutoDestroy(*this); }

// Stopping the open routine drops what is left of its wait: a tap 0.5 seconds in skips the other
// 1.5. The m_closeCO test keeps a second tap from starting another close.
void CTownIssueUI::onClicked() {
  if (!m_isOpened || !m_closeCO.IsDone()) return;
  if (!m_openCO.IsDone()) platform::StopRoutine(m_openCO);
  m_openCO = platform::RoutineHandle();
  m_closeCO = platform::StartRoutine(*this, co_close());
}

// The trigger name also identifies the animation whose end is awaited. With no animator it
// finishes at once, and the animator is fetched again each frame so that losing it ends the wait.
platform::Routine CTownIssueUI::co_playToEnd(const char* trigger) {
  platform::Animator* animator = m_animator.Get();
  if (animator == nullptr) co_return;
  animator->SetTrigger(trigger);
  const platform::Ref<platform::Animator> held(animator);
  while (held.Get() != nullptr && !AnimatorExtensions::IsEndAnimation(*held.Get(), trigger)) {
    co_yield platform::WaitNextFrame{};
  }
}

// onOpened runs before the wait, so its work is done even when a tap cuts the showing short.
platform::Routine CTownIssueUI::co_open() {
  co_yield co_playToEnd("open");
  m_isOpened = true;
  onOpened();
  co_yield platform::WaitForSeconds{m_waitSec};
  co_yield co_playToEnd("close");
  m_openCO = platform::RoutineHandle();
  m_isClosed = true;
  platform::World::Current()->SetActive(GetGameObject(), false);
}

platform::Routine CTownIssueUI::co_close() {
  co_yield co_playToEnd("close");
  m_closeCO = platform::RoutineHandle();
  m_isClosed = true;
  platform::World::Current()->SetActive(GetGameObject(), false);
}

// --- what each card shows -----------------------------------------------------------

void TownIssueTownBox_UICtrl::SetData(const CTownIssue& issue) {
  // An issue of another type fails the cast and leaves the card as it was; the other SetData
  // overrides do the same.
  if (const auto* box = dynamic_cast<const CTownIssueTownBox*>(&issue)) m_chapterUID = box->chapterUID;
}

void TownIssueFavor_UICtrl::SetData(const CTownIssue& issue) {
  const auto* favor = dynamic_cast<const CTownIssueFavor*>(&issue);
  if (favor == nullptr) return;
  if (platform::Text* text = MsgText.Get()) {
    LocalizedText_Helper::SetLocalizedText(*text, favor->IsIN ? "ID_ISSUE_FAVOR_MSG_IN" : "ID_ISSUE_FAVOR_MSG_OUT",
                                           LocArgs{LocValue(NpcName(favor->NPCkind))});
  }
  SetKey(MsgDecoText, favor->IsIN ? "ID_ISSUE_FAVOR_MSG_IN_DECO" : "ID_ISSUE_FAVOR_MSG_OUT_DECO");
}

void TownIssueWitch_UICtrl::SetData(const CTownIssue& issue) {
  const auto* witch = dynamic_cast<const CTownIssueWitch*>(&issue);
  if (witch == nullptr) return;
  SetKey(MsgText, witch->IsIN ? "ID_ISSUE_WITCH_MSG_IN" : "ID_ISSUE_WITCH_MSG_OUT");
  SetKey(MsgDecoText, witch->IsIN ? "ID_ISSUE_WITCH_MSG_IN_DECO" : "ID_ISSUE_WITCH_MSG_OUT_DECO");
}

void TownIssueCraft_UICtrl::SetData(const CTownIssue& issue) {
  const auto* craft = dynamic_cast<const CTownIssueCraft*>(&issue);
  if (craft == nullptr) return;
  // Stored before the recipe lookup, so onOpened can record the slot even when no name was found
  // for it.
  m_slotUID = craft->SlotUID;
  if (!PomeloGame::__IsExist()) return;
  const auto& recipes = PomeloGame::CraftBySlotUIDTBL();
  // No recipe for the slot: the label keeps what it showed.
  if (!recipes) return;
  const auto recipe = recipes->find(m_slotUID);
  if (recipe == recipes->end()) return;
  SetKey(NameText, recipe->second.Name);
}

void TownIssueCraft_UICtrl::onOpened() {
  if (!PomeloGame::__IsExist()) return;
  PomeloGame* game = PomeloGame::FW();
  // No saved list counts as an empty one. With {3, 7} saved, slot 7 returns without a write, while
  // slot 9 saves {3, 7, 9}.
  std::vector<std::uint32_t> slots = game->IssueCraftSlotUIDs().value_or(std::vector<std::uint32_t>{});
  if (std::find(slots.begin(), slots.end(), m_slotUID) != slots.end()) return;
  slots.push_back(m_slotUID);
  game->SetIssueCraftSlotUIDs(std::move(slots));
}
