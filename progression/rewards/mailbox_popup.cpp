/*
 * Lists the held mails in a scroll view and pays out their rewards. A row carries only a mail id
 * and looks the mail up through `Mail`, so `Box` decides which map is read: the town manager's or
 * the protocol holder's. `PreOpenImpl` pulls the mails before `Refresh` builds the rows. A row's
 * click and the take-all button both end in `co_take`, which rebuilds the list unless the direct
 * request fails. `m_requesting` blocks a second take while one runs, and the rows' icon atlases
 * sit in one map that the popup disposes on close or destruction.
 */
#include "progression/rewards/mailbox_popup.h"

#include <chrono>

#include "framework/app/resources/opal_res.h"
#include "framework/app/spawn/opal_auto_async.h"
#include "framework/foundation/opal_log.h"
#include "framework/foundation/localization/localization_system.h"
#include "game/shell/pomelo_helper.h"
#include "net/protocol/protocol_sinks.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/object/component_registry.h"
#include "progression/rewards/reward_texts.h"
#include "progression/town_popup_open.h"
#include "town/world/town_mail_manager.h"
#include "town/world/town_menu.h"
#include "ui/common/multi_reward.h"
#include "ui/common/screen_ops.h"
#include "ui/common/ui_helper.h"

using namespace pomelo_screen;
using platform::Routine;

namespace {

std::chrono::seconds Left(const CMailInfo& mail) {
  // Any fraction of a second is cut, so less than one second left counts as 0, which `MailRemain`
  // already reports as over. A past end stamp gives zero or a negative count.
  return std::chrono::duration_cast<std::chrono::seconds>(mail.m_endStamp - CPomeloHelper::UtcNow());
}

}  // namespace

// ---- row ------------------------------------------------------------------------------

void TownMailPiece_UICtrl::Awake() {
  platform::Component::Awake();
  // The click finds the row again through the Ref instead of a raw `this`, and does nothing when
  // `Live` gives null.
  const platform::Ref<TownMailPiece_UICtrl> self(this);
  if (platform::Button* b = m_rewardBtn.Get()) b->OnClick().AddListener([self] {
      if (TownMailPiece_UICtrl* row = Live(self)) row->onClicked();
    });
}

// A row whose mail is gone from the box keeps its old look and starts no countdown. Otherwise the
// time is written once right away, and the routine is started only if the mail has time left.
void TownMailPiece_UICtrl::onSetupData() {
  const CMailInfo* mail = Data() ? TownMail_UICtrl::Mail(Data()->id) : nullptr;
  if (mail == nullptr) return;
  if (platform::Text* text = Live(m_contentText)) text->SetText(TownMail_UICtrl::PlainText(mail->m_contents));
  setIcons(*mail);
  if (UpdateRemain()) m_remainCO = platform::StartRoutine(*this, co_remain());
}

// The countdown runs until the mail expires, so it has to be stopped when the row is given back.
// The next `onSetupData` overwrites the handle, and an older routine could then no longer be
// stopped.
void TownMailPiece_UICtrl::onRelease() {
  if (m_remainCO) platform::StopRoutine(*m_remainCO);
  m_remainCO.reset();
}

// Also returns false, with the labels left as they are, when the mail is no longer in the box.
// Either kind of false ends `co_remain`.
bool TownMailPiece_UICtrl::UpdateRemain() {
  const CMailInfo* mail = Data() ? TownMail_UICtrl::Mail(Data()->id) : nullptr;
  if (mail == nullptr) return false;
  const MailRemainTime left = RewardTexts::MailRemain(Left(*mail));
  platform::Text* text = Live(m_remainText);
  if (left.over) {
    // The unit keys come without "#", which is added here to match the key form passed to
    // `SetLabel` below; `GetLocalizedText` takes the bare key.
    SetLabel(text, std::string("#") + left.unitKey);
    if (platform::Button* b = Live(m_rewardBtn)) b->SetInteractable(false);
    if (platform::GameObject* bg = Live(m_rewardActiveBG)) bg->SetActive(false);
    return false;
  }
  ILocalizationSystem* loc = LocalizationSystemCore::FW();
  const std::string unit = loc != nullptr ? loc->GetLocalizedText(left.unitKey) : std::string(left.unitKey);
  SetLabel(text, "#ID_MAIL_REMAIN_TIME_MENT", LocArgs{left.value, unit});
  // Both are switched on again explicitly, because the row may last have shown an expired mail,
  // which turned them off.
  if (platform::Button* b = Live(m_rewardBtn)) b->SetInteractable(true);
  if (platform::GameObject* bg = Live(m_rewardActiveBG)) bg->SetActive(true);
  return true;
}

// Waits before its first check because `onSetupData` has just updated the text. It ends on the
// first false, so an expired row stops ticking.
Routine TownMailPiece_UICtrl::co_remain() {
  for (;;) {
    co_yield platform::WaitForSeconds{1.0};
    if (!UpdateRemain()) co_return;
  }
}

namespace {

// The point atlas under its address in `atlases`, loaded the first time.
CPomeloUIHelper::AtlasHandle PointAtlasOf(CPomeloUIHelper::AtlasHandles& atlases) {
  // Indexing adds an empty handle for a new address, and the reference lets the next line fill
  // that entry in place. A disposed handle is replaced instead of handed out.
  CPomeloUIHelper::AtlasHandle& handle = atlases[CPomeloUIHelper::_POINT_SPRITE_ATLAS];
  if (!handle || handle->IsDisposed()) handle = OpalRes::GetAssetT<platform::SpriteAtlas>(CPomeloUIHelper::_POINT_SPRITE_ATLAS);
  return handle;
}

}  // namespace

// Fills the slots in a fixed order: items, then points, then free ruby. Rewards beyond the last
// slot are not shown: with 4 slots, 3 items, 2 points and some ruby, the row shows the items and
// the first point.
void TownMailPiece_UICtrl::setIcons(const CMailInfo& mail) {
  const std::size_t n = m_icons.size();
  std::size_t used = 0;
  TownMail_UICtrl* popup = Live(m_parentUI);
  // A slot shows its count at once and its sprite once the atlas is in.
  const auto slotFor = [&]() -> MissionPieceIcon_UICtrl* {
    // Callers check `used < n` first, as the index is not checked here. `used` moves on even when
    // the slot is dead, so that reward is skipped and not moved to the next slot.
    MissionPieceIcon_UICtrl* slot = Live(m_icons[used++]);
    if (slot != nullptr) slot->GetGameObject().SetActive(true);
    return slot;
  };
  // Takes a Ref because it also runs from load callbacks, when the slot may be gone. A null sprite
  // clears the icon of the mail shown before.
  const auto show = [](const platform::Ref<MissionPieceIcon_UICtrl>& ref, platform::Sprite* sprite, const std::string& text) {
    MissionPieceIcon_UICtrl* slot = Live(ref);
    if (slot == nullptr) return;
    if (platform::Image* image = Live(slot->m_iconImg)) image->SetSprite(sprite);
    if (platform::Text* label = Live(slot->m_countText)) label->SetText(text);
  };
  const auto fromPointAtlas = [&](MissionPieceIcon_UICtrl* slot, std::function<IconData(const platform::SpriteAtlas&)> lookup) {
    const platform::Ref<MissionPieceIcon_UICtrl> ref(slot);
    const CPomeloUIHelper::AtlasHandle atlas = popup != nullptr ? PointAtlasOf(popup->Atlases()) : nullptr;
    if (!atlas) return;
    // The callback is handed to the atlas itself, so a shared handle inside it could keep the
    // atlas alive through its own delegate. With a weak one, an atlas released before it completes
    // simply sets no sprite.
    const std::weak_ptr<COpalAssetT<platform::SpriteAtlas>> weak = atlas;
    atlas->SetCompleted(VoidDelegate<>([weak, ref, lookup, show] {
      const CPomeloUIHelper::AtlasHandle loaded = weak.lock();
      if (const platform::SpriteAtlas* a = loaded ? loaded->AssetT() : nullptr) {
        const IconData icon = lookup(*a);
        show(ref, icon.first, icon.second);
      }
    }));
  };
  for (const RewardItemInfo& item : mail.m_items) {
    if (used >= n) break;
    MissionPieceIcon_UICtrl* slot = slotFor();
    if (slot == nullptr) continue;
    show(platform::Ref<MissionPieceIcon_UICtrl>(slot), nullptr, CPomeloUIHelper::PointCountText(item.Count));
    if (popup == nullptr) continue;
    const platform::Ref<MissionPieceIcon_UICtrl> ref(slot);
    CPomeloUIHelper::__GetItemIconData(item, popup->Atlases(), popup->Atlases()[CPomeloUIHelper::_POINT_SPRITE_ATLAS],
                                       VoidDelegate<platform::Sprite*, std::string>(
                                           [ref, show](platform::Sprite* sprite, std::string text) { show(ref, sprite, text); }));
    // Indexing the map for the call above adds an empty entry when the point atlas is not there
    // yet. If it is still empty, it is removed so that the map holds no null handle.
    if (!popup->Atlases()[CPomeloUIHelper::_POINT_SPRITE_ATLAS]) popup->Atlases().erase(CPomeloUIHelper::_POINT_SPRITE_ATLAS);
  }
  for (const PointInfo& point : mail.m_points) {
    if (used >= n) break;
    MissionPieceIcon_UICtrl* slot = slotFor();
    if (slot == nullptr) continue;
    show(platform::Ref<MissionPieceIcon_UICtrl>(slot), nullptr, CPomeloUIHelper::PointCountText(point.Count));
    // The lookup may run after the mail has been taken and erased, so it keeps its own copy of the
    // point.
    fromPointAtlas(slot, [point](const platform::SpriteAtlas& a) { return CPomeloUIHelper::__GetIconData(a, point); });
  }
  if (mail.m_freeRuby != 0 && used < n) {
    if (MissionPieceIcon_UICtrl* slot = slotFor()) {
      const std::uint32_t ruby = mail.m_freeRuby;
      show(platform::Ref<MissionPieceIcon_UICtrl>(slot), nullptr, CPomeloUIHelper::PointCountText(ruby));
      fromPointAtlas(slot, [ruby](const platform::SpriteAtlas& a) { return CPomeloUIHelper::__GetIconData(a, ruby); });
    }
  }
  // Hides the slots this mail does not need, which may still show an earlier mail's rewards.
  for (std::size_t i = used; i < n; ++i) {
    if (MissionPieceIcon_UICtrl* slot = Live(m_icons[i])) slot->GetGameObject().SetActive(false);
  }
}

void TownMailPiece_UICtrl::onClicked() {
  TownMail_UICtrl* popup = Live(m_parentUI);
  if (popup != nullptr && Data()) popup->TakeOne(Data()->id);
}

// Gives each row its way back to the popup. Without it a row shows counts but no sprites, and its
// clicks do nothing.
void MailScrollControl::setupPiece(Piece* piece) {
  if (auto* row = dynamic_cast<TownMailPiece_UICtrl*>(piece)) row->SetParentUI(m_parentUI.Get());
}

// ---- popup ----------------------------------------------------------------------------

std::map<std::uint32_t, CMailInfo>& TownMail_UICtrl::Mails() { return ProtocolMailHolder::Inst().mails; }

// The source is chosen anew on each call, and it changes if the manager comes or goes. Don't hold
// the reference across a yield.
const std::map<std::uint32_t, CMailInfo>& TownMail_UICtrl::Box() {
  if (TownMailManager::IsExist()) return TownMailManager::Ext()->GetMailInfos();
  return Mails();
}

// Null for an unknown id. The pointer goes into the map itself, so it is good only until that mail
// is erased.
const CMailInfo* TownMail_UICtrl::Mail(std::uint32_t id) {
  const auto& box = Box();
  const auto it = box.find(id);
  return it != box.end() ? &it->second : nullptr;
}

// A mail ending exactly now is left out, the same limit that `TakeOne` applies.
std::vector<std::uint32_t> TownMail_UICtrl::ValidMailIDs() {
  std::vector<std::uint32_t> ids;
  const platform::UtcStamp now = CPomeloHelper::UtcNow();
  for (const auto& [id, mail] : Box()) {
    if (mail.m_endStamp > now) ids.push_back(id);
  }
  return ids;
}

// For example "a<b>c</b> < d" becomes "ac < d": both tags are cut, and the last "<" stays because
// no ">" follows it.
std::string TownMail_UICtrl::PlainText(const std::string& contents) {
  // A tag is "<" up to the next ">"; a "<" without one is text.
  std::string out;
  out.reserve(contents.size());
  std::size_t i = 0;
  while (i < contents.size()) {
    if (contents[i] == '<') {
      const std::size_t close = contents.find('>', i + 1);
      if (close != std::string::npos) {
        i = close + 1;
        continue;
      }
    }
    out += contents[i++];
  }
  return out;
}

bool TownMail_UICtrl::Open() { return OpenTownPopup<TownMail_UICtrl>(kTemplate, "the mailbox"); }

void TownMail_UICtrl::initialize() {
  const platform::Ref<TownMail_UICtrl> self(this);
  if (platform::Button* b = m_closeBtn.Get()) b->OnClick().AddListener([self] {
      if (TownMail_UICtrl* p = Live(self)) p->onClickedClose();
    });
  if (platform::Button* b = m_rewardAllBtn.Get()) b->OnClick().AddListener([self] {
      if (TownMail_UICtrl* p = Live(self)) p->onClickedRewardAll();
    });
  if (MailScrollControl* list = Live(m_scroll)) list->SetParentUI(this);
}

Routine TownMail_UICtrl::PreOpenImpl() {
  if (TownMailManager::IsExist()) {
    // The manager shows a failure's box itself.
    auto pulled = std::make_shared<bool>(false);
    // The flag is shared because the callback may come after this routine has gone. The wait also
    // ends when the manager disappears, since its answer might then never arrive.
    TownMailManager::Ext()->PullMail([pulled](bool) { *pulled = true; });
    while (!*pulled && TownMailManager::IsExist()) co_yield platform::WaitNextFrame{};
  } else if (IPomeloProtocol* req = PomeloRPC::REQ()) {
    auto answered = std::make_shared<bool>(false);
    ShowBusy();
    Routine pull = req->PullMail([answered](PomeloREQError e) {
      *answered = true;
      if (e != PomeloREQError::NONE) SystemErrorBox(e);
    });
    Routine waiting = AwaitOperation(std::move(pull), answered);
    co_yield std::move(waiting);
    HideBusy();
  }
  GetGameObject().SetActive(true);
  // Runs after a failed pull too, so the popup then lists the mails already held.
  Refresh();
  if (MailScrollControl* list = Live(m_scroll)) list->ResetContent(0);
}

void TownMail_UICtrl::PostCloseImpl() {
  PomeloPopupUIOpalComponent::PostCloseImpl();
  releaseAtlases();
}

// Reached from both closing and destruction. Clearing the map makes a second call do nothing and
// lets a reopened popup load its atlases afresh.
void TownMail_UICtrl::releaseAtlases() {
  for (auto& [address, handle] : m_atlases) {
    if (handle) handle->Dispose();
  }
  m_atlases.clear();
}

// Expired mails keep their rows but don't count for the take-all button. With two expired mails
// and no others, the list has two rows, the empty notice is hidden and the button is off.
void TownMail_UICtrl::Refresh() {
  auto rows = std::make_shared<std::vector<MailRow>>();
  for (const auto& [id, mail] : Box()) rows->push_back(MailRow{id});
  if (MailScrollControl* list = Live(m_scroll)) {
    list->BindTo(rows);
    list->RefreshContent(0);
  }
  if (platform::GameObject* empty = Live(m_emptyObj)) empty->SetActive(rows->empty());
  if (platform::Button* all = Live(m_rewardAllBtn)) all->SetInteractable(!ValidMailIDs().empty());
}

// The end stamp is checked again here because a row's button is updated only about once a second
// and can lag behind the expiry.
void TownMail_UICtrl::TakeOne(std::uint32_t id) {
  const CMailInfo* mail = Mail(id);
  if (m_requesting || mail == nullptr || mail->m_endStamp <= CPomeloHelper::UtcNow()) return;
  platform::StartRoutine(*this, co_take({id}));
}

void TownMail_UICtrl::onClickedRewardAll() {
  std::vector<std::uint32_t> ids = ValidMailIDs();
  if (m_requesting || ids.empty()) return;
  platform::StartRoutine(*this, co_take(std::move(ids)));
}

// The ids are taken by value because the routine goes on after its caller has returned. With a
// manager, that one hands over the finished reward; without one, the reward is summed here from
// the holder.
Routine TownMail_UICtrl::co_take(std::vector<std::uint32_t> ids) {
  if (TownMailManager::IsExist()) {
    auto answered = std::make_shared<bool>(false);
    auto reward = std::make_shared<std::optional<CRewardInfo>>();
    m_requesting = true;
    TownMailManager::Ext()->TakeMailReward(
        [answered, reward](std::optional<CRewardInfo> r) {
          *answered = true;
          *reward = std::move(r);
        },
        ids);
    while (!*answered && TownMailManager::IsExist()) co_yield platform::WaitNextFrame{};
    // Cleared however the wait ended, or no further take could start. If the manager went away
    // unanswered, `reward` is still empty and no reward popup opens.
    m_requesting = false;
    if (*reward) {
      if (PomeloMultiReward_UICtrl* popup = PomeloRewardUI::Spawn()) {
        popup->AddReward(**reward);
        popup->OpenUI();
      }
    }
    Refresh();
    co_return;
  }
  IPomeloProtocol* req = PomeloRPC::REQ();
  if (req == nullptr) co_return;
  auto answered = std::make_shared<bool>(false);
  auto error = std::make_shared<PomeloREQError>(PomeloREQError::Unknown);
  m_requesting = true;
  ShowBusy();
  {
    Routine op = req->TakeMailReward(ids, [answered, error](PomeloREQError e) {
      *answered = true;
      *error = e;
    });
    Routine waiting = AwaitOperation(std::move(op), answered);
    co_yield std::move(waiting);
  }
  m_requesting = false;
  HideBusy();
  // No answer came, so nothing is paid out and the mails stay in the holder. The busy display is
  // already gone by this point.
  if (!*answered) co_return;
  if (*error != PomeloREQError::NONE) {
    SystemErrorBox(*error);
    co_return;
  }
  // One reward of every taken mail the holder had, in the order sent.
  CRewardInfo reward;
  // Each mail's rewards are copied before its entry is erased. Items and points are appended
  // without merging, while ruby is summed: mails with 100 and 50 give 150. An id that is no longer
  // held is skipped.
  for (const std::uint32_t id : ids) {
    const auto it = Mails().find(id);
    if (it == Mails().end()) continue;
    reward.m_items.insert(reward.m_items.end(), it->second.m_items.begin(), it->second.m_items.end());
    reward.m_points.insert(reward.m_points.end(), it->second.m_points.begin(), it->second.m_points.end());
    reward.m_freeRuby += it->second.m_freeRuby;
    Mails().erase(it);
  }
  if (PomeloMultiReward_UICtrl* popup = PomeloRewardUI::Spawn()) {
    popup->AddReward(reward);
    popup->OpenUI();
  }
  Refresh();
}

void RegisterMailboxTypes() {
  platform::ComponentRegistry::Register<TownMail_UICtrl>("TownMail_UICtrl");
  platform::ComponentRegistry::Register<TownMailPiece_UICtrl>("TownMailPiece_UICtrl");
  platform::ComponentRegistry::Register<MailScrollControl>("MailScrollControl");
}
