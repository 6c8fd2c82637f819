// The profile half of the options popup: the header around the nickname,
// the profile page with one list per tab, previews and equipping.
#include "ui/common/profile_settings.h"

#include <algorithm>
#include <memory>

#include "framework/app/core/opal_app.h"
#include "framework/app/resources/opal_res.h"
#include "framework/app/spawn/opal_auto_async.h"
#include "framework/app/spawn/opal_auto_core.h"
#include "framework/app/ui/modal/msg_box.h"
#include "framework/foundation/opal_async.h"
#include "game/shell/pomelo_game.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/text/format.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "ui/common/options_screen.h"
#include "ui/common/screen_ops.h"
#include "ui/common/ui_helper.h"

using namespace pomelo_screen;
using platform::Routine;

namespace {

void SetActive(const platform::Ref<platform::GameObject>& object, bool active) {
  if (platform::GameObject* o = object.Get()) o->SetActive(active);
}

template <class T>
void SetActiveOf(const platform::Ref<T>& comp, bool active) {
  if (T* c = Live(comp)) c->GetGameObject().SetActive(active);
}

std::size_t Tab(ProfileKind kind) { return static_cast<std::size_t>(kind); }
// Guards every use of a kind as an array index. The value that stands for no tab has to fail this
// test, because clearProfile stores it as the current kind.
bool IsTab(ProfileKind kind) { return Tab(kind) < kProfileTabCount; }

// The index is the numeric value of a ProfileKind: co_prepareProfile stores the handle under it
// and tabAtlas reads it back the same way. The cases must therefore stay in the order of the enum,
// and the last tab is served by the default.
const char* TabAtlasAddress(std::size_t tab) {
  switch (tab) {
    case 0: return CPomeloUIHelper::_ITEM_EMBLEM_SPRITE_ATLAS;
    case 1: return CPomeloUIHelper::_ITEM_BADGE_SPRITE_ATLAS;
    case 2: return CPomeloUIHelper::_ITEM_FRAME_SPRITE_ATLAS;
    default: return PomeloOption_UICtrl::__NAME_EFFECT_SPRITE_ATLAS;
  }
}

// Gives null when the game or its item table does not exist, or when the uid has no row. The
// pointer refers into the table, so the caller does not own it.
const PersistentItem* ItemRow(std::uint32_t uid) {
  if (!PomeloGame::__IsExist() || !PomeloGame::ItemTBL()) return nullptr;
  const auto& table = *PomeloGame::ItemTBL();
  const auto found = table.find(uid);
  return found != table.end() ? &found->second : nullptr;
}

// Accepts null and already destroyed objects, so callers can pass whatever a reference still
// yields.
void Destroy(platform::GameObject* object) {
  if (object != nullptr && !object->IsDestroyed()) platform::World::Current()->Destroy(*object);
}

}  // namespace

// Maps a tab to the loadout slot that holds its equipped item. COUNT is the answer for a value
// outside the four kinds and must not be used to index the slots.
LoadoutPosPlayer ProfileLoadoutPos(ProfileKind kind) {
  switch (kind) {
    case ProfileKind::Emblem: return LoadoutPosPlayer::EMBLEM;
    case ProfileKind::Badge: return LoadoutPosPlayer::BADGE;
    case ProfileKind::Frame: return LoadoutPosPlayer::FRAME;
    case ProfileKind::NameEffect: return LoadoutPosPlayer::NAME_EFFECT;
  }
  return LoadoutPosPlayer::COUNT;
}

// --- piece and name effect ------------------------------------------------------

void PomeloOptionProfilePiece_UICtrl::initialize() {
  platform::Button* button = SelectBtn.Get();
  if (button == nullptr) return;
  // The listener holds a reference instead of a bare pointer, so a click after the piece is gone
  // does nothing. Index and callback are read at click time, which lets SetData come after
  // initialize or replace them later.
  const platform::Ref<PomeloOptionProfilePiece_UICtrl> self(this);
  button->OnClick().AddListener([self] {
    PomeloOptionProfilePiece_UICtrl* piece = Live(self);
    if (piece != nullptr && piece->m_onSelect) piece->m_onSelect(piece->m_index);
  });
}

// The index is the piece's position in the popup's m_profileItemPieces and comes back unchanged
// through the callback. A null atlas clears the icon instead of leaving the previous one.
void PomeloOptionProfilePiece_UICtrl::SetData(int index, std::uint32_t itemUID, std::function<void(int)> onselect,
                                              const platform::SpriteAtlas* atlas) {
  m_index = index;
  m_itemUID = itemUID;
  m_onSelect = std::move(onselect);
  if (platform::Image* icon = IconImg.Get()) {
    icon->SetSprite(atlas != nullptr ? CPomeloUIHelper::GetItemSpriteAtlas(*atlas, itemUID) : nullptr);
  }
}

void PomeloOptionProfilePiece_UICtrl::SetSelected(bool on) { SetActive(SelectPanel, on); }
void PomeloOptionProfilePiece_UICtrl::SetApplied(bool on) { SetActive(ApplyPanel, on); }
void PomeloOptionProfilePiece_UICtrl::SetRedDot(bool on) { SetActive(NewMarkImg, on); }

void NameEffect_UICtrl::SetName(const std::string& name) {
  // The builder keeps its own copy of the name, so it can run again later without depending on the
  // caller's string.
  if (LocalizedText* text = Live(m_text)) text->SetTextBuilder([name] { return name; });
}

// --- the options popup's profile --------------------------------------------------

std::string PomeloOption_UICtrl::FrameTemplate(std::uint32_t itemUID) {
  return platform::Format("Assets/Contents/Remote/Town/Profile/Frame/Frame_{0}/PF_ProfileFrame_{1}", itemUID, itemUID);
}

std::string PomeloOption_UICtrl::NameEffectTemplate(std::uint32_t itemUID) {
  return platform::Format("Assets/Contents/Remote/Town/Profile/NameEffect/Name_{0}/Name_{1}", itemUID, itemUID);
}

const platform::SpriteAtlas* PomeloOption_UICtrl::ItemAtlas() { return s_itemAtlas; }

// Null until co_prepareProfile has the atlas, after clearProfile, and for a kind that is no tab.
// The atlas belongs to the handle in m_atlasAssets, so the pointer must not be kept beyond it.
const platform::SpriteAtlas* PomeloOption_UICtrl::tabAtlas(ProfileKind kind) const {
  if (!IsTab(kind)) return nullptr;
  const auto& handle = m_atlasAssets[Tab(kind)];
  return handle ? handle->AssetT() : nullptr;
}

void PomeloOption_UICtrl::initProfile() {
  for (const auto& list : m_profileScroll) SetActiveOf(list, false);
  // Piece templates of the layout are never shown themselves.
  for (const auto& piece : m_pfProfilePieces) SetActiveOf(piece, false);
}

void PomeloOption_UICtrl::setupProfile() {
  const platform::Ref<PomeloOption_UICtrl> self(this);
  auto bind = [&self](const platform::Ref<platform::Button>& button, void (PomeloOption_UICtrl::*handler)()) {
    if (platform::Button* b = button.Get()) b->OnClick().AddListener([self, handler] {
        if (PomeloOption_UICtrl* p = Live(self)) (p->*handler)();
      });
  };
  bind(ProfileSettingBtn, &PomeloOption_UICtrl::onClickedEmblem);
  bind(EmblemCompleteBtn, &PomeloOption_UICtrl::onClickedProfileComplete);
  bind(EmblemCloseBtn, &PomeloOption_UICtrl::onClickedProfileClose);
  // The layout may supply fewer tab buttons than there are kinds, or more; both limits keep the
  // cast to ProfileKind and the array access in range.
  for (std::size_t i = 0; i < m_profileItemTabs.size() && i < kProfileTabCount; ++i) {
    const auto kind = static_cast<ProfileKind>(i);
    if (PomeloOptionButton_UICtrl* tab = Live(m_profileItemTabs[i])) tab->BindOnClicked([self, kind] {
        if (PomeloOption_UICtrl* p = Live(self)) p->onClickedTab(kind);
      });
  }
}

// Connects or disconnects the red dots of the header and the tabs. The listeners are kept in
// m_redDotListeners because Unbind is given the same ones that Bind received. Entry 0 belongs to
// the profile button and entry i + 1 to tab i, so entry 2 serves tab 1 and takes its position from
// m__covertTable[1].
void PomeloOption_UICtrl::bindProfileRedDots(bool bind) {
  CRedDotGameItem& dots = CPomeloRedDot::__GameItem();
  if (bind) {
    const platform::Ref<PomeloOption_UICtrl> self(this);
    m_redDotListeners[0] = [self](int count) {
      if (PomeloOption_UICtrl* p = Live(self)) p->OnRedDot(count);
    };
    for (std::size_t i = 0; i < kProfileTabCount; ++i) {
      // A tab the layout lacks gets an empty reference; its listener is still bound but has
      // nothing to update.
      const platform::Ref<PomeloOptionButton_UICtrl> tab =
          i < m_profileItemTabs.size() ? m_profileItemTabs[i] : platform::Ref<PomeloOptionButton_UICtrl>();
      m_redDotListeners[i + 1] = [tab](int count) {
        if (PomeloOptionButton_UICtrl* t = Live(tab)) t->OnRedDot(count);
      };
    }
  }
  for (std::size_t i = 0; i <= kProfileTabCount; ++i) {
    const RedDotPos pos = i == 0 ? RedDotPos::Menu_Option_ProfileSetting : m__covertTable[i - 1].m_redDotPos;
    if (!m_redDotListeners[i]) continue;
    if (bind) {
      dots.Bind(pos, m_redDotListeners[i]);
    } else {
      dots.Unbind(pos, m_redDotListeners[i]);
    }
  }
  // Emptied only after the loop, which still needs the listeners to unbind them. A second unbind
  // then finds empty entries and skips them.
  if (!bind) m_redDotListeners = {};
}

void PomeloOption_UICtrl::OnRedDot(int count) { SetActive(RedDotImg, count > 0); }

// Fills the header before the popup appears: it loads the four tab atlases, reads the equipped
// items, then shows emblem, badge, frame and name. Input stays locked throughout, and m_inputLocks
// counts the locks this popup holds so that clearProfile can give them back if the routine is
// stopped halfway.
Routine PomeloOption_UICtrl::co_prepareProfile() {
  const platform::Ref<PomeloOption_UICtrl> self(this);
  LockInput();
  ++m_inputLocks;
  const std::shared_ptr<IAsyncChain> chain = OpalAsync::MakeChain();
  for (std::size_t i = 0; i < kProfileTabCount; ++i) {
    m_atlasAssets[i] = OpalRes::GetAssetT<platform::SpriteAtlas>(TabAtlasAddress(i));
    if (m_atlasAssets[i]) chain->SetAsync(m_atlasAssets[i]);
  }
  co_yield std::static_pointer_cast<IOpalAsync>(chain);
  // The popup can be destroyed during any wait, so its members may be touched again only after
  // this check. The reference lives in the routine itself and stays readable.
  if (Live(self) == nullptr) co_return;
  s_itemAtlas = tabAtlas(ProfileKind::Emblem);
  if (PomeloGame::__IsExist()) {
    const auto& slots = PomeloGame::MyUserInfo().Loadout.Player;
    // Takes the equipped uid of each tab from the player's loadout; 0 means that nothing is
    // equipped there. These values are what previews are later reverted to.
    for (std::size_t i = 0; i < kProfileTabCount; ++i) {
      m_profileItemInfos[i].applyItemUID = slots[static_cast<std::size_t>(ProfileLoadoutPos(static_cast<ProfileKind>(i)))];
    }
  }
  setEmblem(m_profileItemInfos[Tab(ProfileKind::Emblem)].applyItemUID);
  setBadge(m_profileItemInfos[Tab(ProfileKind::Badge)].applyItemUID);
  // The popup is still hidden: the spawns run on the application agent.
  platform::RoutineHandle frame = OpalApp::StartCo(co_setFrame(m_profileItemInfos[Tab(ProfileKind::Frame)].applyItemUID));
  platform::RoutineHandle name =
      OpalApp::StartCo(co_setNameEffect(m_profileItemInfos[Tab(ProfileKind::NameEffect)].applyItemUID));
  // Both spawns are already under way, so waiting for the frame first does not delay the start of
  // the name effect.
  co_yield frame;
  co_yield name;
  if (Live(self) == nullptr) co_return;
  // clearProfile may already have returned this lock and set the count to 0; unlocking again would
  // release a lock held by someone else.
  if (m_inputLocks > 0) {
    --m_inputLocks;
    UnlockInput();
  }
}

void PomeloOption_UICtrl::setEmblem(std::uint32_t itemUID) {
  platform::Image* image = EmblemImg.Get();
  if (image == nullptr) return;
  const platform::SpriteAtlas* atlas = tabAtlas(ProfileKind::Emblem);
  // For uid 0 the old sprite stays on the image, which is hidden by the next line. A missing atlas
  // gives an empty sprite on a visible image.
  if (itemUID != 0) image->SetSprite(atlas != nullptr ? CPomeloUIHelper::GetItemSpriteAtlas(*atlas, itemUID) : nullptr);
  image->GetGameObject().SetActive(itemUID != 0);
}

void PomeloOption_UICtrl::setBadge(std::uint32_t itemUID) {
  platform::Image* image = m_badgeImg.Get();
  if (image == nullptr) return;
  const platform::SpriteAtlas* atlas = tabAtlas(ProfileKind::Badge);
  if (itemUID != 0) image->SetSprite(atlas != nullptr ? CPomeloUIHelper::GetItemSpriteAtlas(*atlas, itemUID) : nullptr);
  image->GetGameObject().SetActive(itemUID != 0);
}

// Replaces the header's frame, for an equipped item as well as for a preview. The old copy goes
// first, so uid 0 or a missing root simply leaves the header without a frame.
Routine PomeloOption_UICtrl::co_setFrame(std::uint32_t itemUID) {
  const platform::Ref<PomeloOption_UICtrl> self(this);
  Destroy(m_frameObj.Get());
  m_frameObj = {};
  platform::GameObject* root = m_frameRoot.Get();
  if (itemUID == 0 || root == nullptr) co_return;
  // The result sits in shared storage because the spawn callback may run when this routine's
  // locals no longer exist.
  auto spawned = std::make_shared<platform::Ref<platform::GameObject>>();
  IOpalAsyncPtr op = OpalAutoAsync::SpawnAsync(FrameTemplate(itemUID), *root, false,
                                                [spawned](platform::GameObject* o) { *spawned = o; });
  co_yield op;
  // The popup went away while the frame was loading. Nobody else holds the new copy, so it is
  // destroyed here instead of being left behind.
  if (Live(self) == nullptr) {
    Destroy(spawned->Get());
    co_return;
  }
  m_frameObj = *spawned;
}

// Shows the nickname in one of two ways: uid 0 uses the plain label and hides the effect root, any
// other uid hides the label and spawns the effect's template under the root. The nickname is read
// before the wait and handed to the effect once it exists.
Routine PomeloOption_UICtrl::co_setNameEffect(std::uint32_t itemUID) {
  const platform::Ref<PomeloOption_UICtrl> self(this);
  if (NameEffect_UICtrl* old = Live(m_nameEffectObj)) Destroy(&old->GetGameObject());
  m_nameEffectObj = {};
  const std::string nickname = PomeloGame::__IsExist() ? PomeloGame::MyUserInfo().Nickname : std::string();
  if (itemUID == 0) {
    if (platform::Text* nick = NickNameText.Get()) {
      nick->SetText(nickname);
      nick->GetGameObject().SetActive(true);
    }
    SetActive(m_nameEffectRoot, false);
    co_return;
  }
  SetActiveOf(NickNameText, false);
  SetActive(m_nameEffectRoot, true);
  platform::GameObject* root = m_nameEffectRoot.Get();
  if (root == nullptr) co_return;
  auto spawned = std::make_shared<platform::Ref<NameEffect_UICtrl>>();
  IOpalAsyncPtr op = OpalAutoAsync::SpawnAsyncT<NameEffect_UICtrl>(
      NameEffectTemplate(itemUID), *root, false, [spawned](NameEffect_UICtrl* c) { *spawned = c; });
  co_yield op;
  if (Live(self) == nullptr) {
    if (NameEffect_UICtrl* c = Live(*spawned)) Destroy(&c->GetGameObject());
    co_return;
  }
  m_nameEffectObj = *spawned;
  if (NameEffect_UICtrl* effect = Live(m_nameEffectObj)) effect->SetName(nickname);
}

// Puts one item into the part of the header that belongs to the kind. It serves both directions:
// co_procProfilePiece passes the tapped item to preview it, while changing tabs or closing the
// page passes the applied item to undo the preview.
Routine PomeloOption_UICtrl::co_restoreHeader(ProfileKind kind, std::uint32_t itemUID) {
  switch (kind) {
    case ProfileKind::Emblem: setEmblem(itemUID); break;
    case ProfileKind::Badge: setBadge(itemUID); break;
    case ProfileKind::Frame:
    case ProfileKind::NameEffect: {
      // Only frame and name effect need a lock, since their templates load over time; emblem and
      // badge take a sprite from an atlas that is already loaded.
      LockInput();
      ++m_inputLocks;
      platform::Routine spawn = kind == ProfileKind::Frame ? co_setFrame(itemUID) : co_setNameEffect(itemUID);
      co_yield std::move(spawn);
      if (m_inputLocks > 0) {
        --m_inputLocks;
        UnlockInput();
      }
      break;
    }
  }
}

bool PomeloOption_UICtrl::hasPendingSelection() const {
  return m_curProfileInfo != nullptr && m_curProfileInfo->IsPending();
}

// Asks whether an unsaved selection may be dropped. Only the first button sets goOn, so the caller
// must pass it in as false; either button ends the wait. The flags are shared because the box's
// callbacks can outlive this routine.
Routine PomeloOption_UICtrl::co_askPending(std::shared_ptr<bool> goOn) {
  auto answered = std::make_shared<bool>(false);
  MsgBox::Builder()
      .SetMessage("#ID_OPTION_MSG")
      .SetActions({[goOn, answered] {
                     *goOn = true;
                     *answered = true;
                   },
                   [answered] { *answered = true; }})
      .Build();
  const platform::WaitUntil untilAnswered{[answered] { return *answered; }};
  co_yield untilAnswered;
}

void PomeloOption_UICtrl::startProfile(Routine co) {
  // One profile step at a time: a tap while one runs is not taken.
  if (IsProfileBusy()) return;
  m_profileCO = platform::StartRoutine(*this, std::move(co));
}

// Swaps the settings page for the profile page, which opens on the emblem tab. If that tab was
// current when the page was last closed, its pieces are still in place and nothing is rebuilt.
void PomeloOption_UICtrl::onClickedEmblem() {
  platform::GameObject* page = EmblemPanel.Get();
  if (page != nullptr && page->ActiveSelf()) return;
  SetActive(SettingPanel, false);
  SetActive(EmblemPanel, true);
  if (m_curProfileKind != ProfileKind::Emblem) startProfile(co_procSetTab(ProfileKind::Emblem));
}

void PomeloOption_UICtrl::onClickedTab(ProfileKind kind) {
  if (kind != m_curProfileKind) startProfile(co_procSetTab(kind));
}

void PomeloOption_UICtrl::setProfileList(ProfileKind kind, bool shown) {
  if (IsTab(kind) && Tab(kind) < m_profileScroll.size()) SetActiveOf(m_profileScroll[Tab(kind)], shown);
}

// Switches tabs in a fixed order: confirm dropping a pending selection, revert the old tab's
// preview, then make the new tab current and build its pieces. Refusing the question leaves
// everything as it was, because nothing is changed before the answer.
Routine PomeloOption_UICtrl::co_procSetTab(ProfileKind kind) {
  if (!IsTab(kind)) co_return;
  if (hasPendingSelection()) {
    auto goOn = std::make_shared<bool>(false);
    co_yield co_askPending(goOn);
    if (!*goOn) co_return;
  }
  // On the first tab after opening there is no old one to revert. Otherwise the header returns to
  // the applied item; with emblem 5 applied and 8 previewed, it shows 5 again.
  if (IsTab(m_curProfileKind) && m_curProfileInfo != nullptr) {
    co_yield co_restoreHeader(m_curProfileKind, m_curProfileInfo->applyItemUID);
    setProfileList(m_curProfileKind, false);
  }
  setProfileList(kind, true);
  m_curProfileKind = kind;
  // Points into the popup's own array, so routines can keep this pointer across their waits.
  m_curProfileInfo = &m_profileItemInfos[Tab(kind)];
  s_itemAtlas = tabAtlas(kind);
  for (std::size_t i = 0; i < m_profileItemTabs.size(); ++i) {
    if (PomeloOptionButton_UICtrl* tab = Live(m_profileItemTabs[i])) tab->SetToggle(i == Tab(kind));
  }
  removePieces();
  setPieces(kind);
}

void PomeloOption_UICtrl::removePieces() {
  for (const auto& piece : m_profileItemPieces) {
    if (PomeloOptionProfilePiece_UICtrl* p = Live(piece)) Destroy(&p->GetGameObject());
  }
  m_profileItemPieces.clear();
}

// Builds one piece for each owned item of the tab's kind. Call removePieces first: indexes are
// taken from the size of m_profileItemPieces, and both the click callback and the record rely on
// them matching positions in that list.
void PomeloOption_UICtrl::setPieces(ProfileKind kind) {
  const std::size_t tab = Tab(kind);
  CProfileItemInfo& record = m_profileItemInfos[tab];
  // -1 means no piece. It is set before the early return, so a list that cannot be built leaves no
  // index of the removed pieces behind.
  record.selectIdx = -1;
  record.applyIdx = -1;
  const platform::ScrollRect* list = tab < m_profileScroll.size() ? Live(m_profileScroll[tab]) : nullptr;
  const PomeloOptionProfilePiece_UICtrl* origin = tab < m_pfProfilePieces.size() ? m_pfProfilePieces[tab].Get() : nullptr;
  platform::GameObject* content = nullptr;
  if (list != nullptr) content = list->Content() != nullptr ? &list->Content()->GetGameObject() : nullptr;
  if (content == nullptr || origin == nullptr || !PomeloGame::__IsExist()) return;
  const ConvertProfileInfo& info = m__covertTable[tab];
  const CRedDotGameItem& dots = CPomeloRedDot::__GameItem();
  const platform::SpriteAtlas* atlas = tabAtlas(kind);
  const platform::Ref<PomeloOption_UICtrl> self(this);
  for (const auto& [uid, owned] : PomeloGame::MyUserInfo().Items) {
    const PersistentItem* row = ItemRow(owned.UID);
    if (row == nullptr || row->Kind != info.m_itemKind) continue;
    PomeloOptionProfilePiece_UICtrl* piece = OpalAuto::SpawnT(origin, *content);
    if (piece == nullptr) continue;
    // Counted from the pieces made so far and not from the items walked, so skipped items leave no
    // gaps in the numbering.
    const int index = static_cast<int>(m_profileItemPieces.size());
    piece->GetGameObject().SetActive(true);
    piece->SetData(index, owned.UID, [self](int i) {
      if (PomeloOption_UICtrl* p = Live(self)) p->onClickedPiece(i);
    }, atlas);
    // The equipped item starts out both applied and selected, so a fresh list has no pending
    // choice. If the equipped uid is not among the owned items, both indexes stay -1 while the
    // header goes on showing it.
    const bool applied = owned.UID == record.applyItemUID;
    piece->SetApplied(applied);
    piece->SetSelected(applied);
    piece->SetRedDot(dots.Has(owned.UID, info.m_redDotPos));
    m_profileItemPieces.emplace_back(piece);
    if (applied) {
      record.selectIdx = index;
      record.applyIdx = index;
    }
  }
  // The content's grid places the pieces in rows; the content grows to
  // hold every row, so the list scrolls to the last.
  if (auto* grid = content->GetComponent<platform::GridLayoutGroup>()) {
    grid->SetLayout();
    // Rounds up to whole rows: 10 pieces in 4 columns give (10 + 3) / 4 = 3. With cells 100 high,
    // spacing 5 and padding 10 above and below, the height is 20 + 300 + 10 = 330. The content is
    // enlarged to that but never shrunk.
    const int rows = (static_cast<int>(m_profileItemPieces.size()) + grid->ColumnCount() - 1) / grid->ColumnCount();
    if (auto* rect = content->GetComponent<platform::RectTransform>(); rect != nullptr && rows > 0) {
      const platform::RectOffset& pad = grid->Padding();
      const float height = pad.top + pad.bottom + static_cast<float>(rows) * grid->CellSize().y +
                           static_cast<float>(rows - 1) * grid->Spacing().y;
      rect->SetSizeDelta({rect->SizeDelta().x, std::max(rect->SizeDelta().y, height)});
    }
  }
}

void PomeloOption_UICtrl::onClickedPiece(int index) {
  // Tapping the selected piece again does not deselect it, and no routine is started for it.
  if (m_curProfileInfo == nullptr || index == m_curProfileInfo->selectIdx) return;
  if (index < 0 || static_cast<std::size_t>(index) >= m_profileItemPieces.size()) return;
  startProfile(co_procProfilePiece(index));
}

// Moves the selection mark to the tapped piece, clears its new mark and previews the item in the
// header. Nothing is sent to the server and applyIdx stays unchanged; equipping waits for
// co_procProfileComplete.
Routine PomeloOption_UICtrl::co_procProfilePiece(int index) {
  CProfileItemInfo* record = m_curProfileInfo;
  if (record == nullptr || !IsTab(m_curProfileKind)) co_return;
  auto piece = [this](int i) -> PomeloOptionProfilePiece_UICtrl* {
    return i >= 0 && static_cast<std::size_t>(i) < m_profileItemPieces.size() ? Live(m_profileItemPieces[i]) : nullptr;
  };
  if (PomeloOptionProfilePiece_UICtrl* old = piece(record->selectIdx)) old->SetSelected(false);
  record->selectIdx = index;
  PomeloOptionProfilePiece_UICtrl* chosen = piece(index);
  if (chosen == nullptr) co_return;
  chosen->SetSelected(true);
  const std::uint32_t uid = chosen->GetItemUID();
  const RedDotPos pos = m__covertTable[Tab(m_curProfileKind)].m_redDotPos;
  CRedDotGameItem& dots = CPomeloRedDot::__GameItem();
  // The dot is recorded under the profile button as well as under the tab, so the uid is removed
  // from both; otherwise the button would go on counting an item the player has looked at.
  if (dots.Has(uid, pos)) {
    dots.Remove(uid, RedDotPos::Menu_Option_ProfileSetting);
    dots.Remove(uid, pos);
    chosen->SetRedDot(false);
  }
  co_yield co_restoreHeader(m_curProfileKind, uid);
}

void PomeloOption_UICtrl::onClickedProfileComplete() { startProfile(co_procProfileComplete()); }

// Equips the selected piece. The marks and the record change only after the server has accepted,
// so a refusal needs no rollback: the applied piece keeps its mark and the player can try again.
Routine PomeloOption_UICtrl::co_procProfileComplete() {
  CProfileItemInfo* record = m_curProfileInfo;
  if (record == nullptr || !record->IsPending() || record->selectIdx < 0 ||
      static_cast<std::size_t>(record->selectIdx) >= m_profileItemPieces.size()) {
    co_return;
  }
  PomeloOptionProfilePiece_UICtrl* selected = Live(m_profileItemPieces[static_cast<std::size_t>(record->selectIdx)]);
  IPomeloProtocol* req = PomeloRPC::REQ();
  if (selected == nullptr || req == nullptr) co_return;
  // Read before the request, so the uid recorded at the end is the one that was sent, even if the
  // piece is gone by then.
  const std::uint32_t uid = selected->GetItemUID();
  auto answered = std::make_shared<bool>(false);
  auto equipped = std::make_shared<bool>(false);
  ShowBusy();
  {
    // Two flags keep "no answer yet" apart from "refused". They are shared with the callback,
    // which may run after this routine has ended.
    platform::Routine op = req->EquipItem(uid, [answered, equipped](bool ok) {
      *answered = true;
      *equipped = ok;
    });
    platform::Routine waiting = AwaitOperation(std::move(op), answered);
    co_yield std::move(waiting);
  }
  HideBusy();
  if (!*equipped) co_return;  // the selection stays pending
  // The old mark is cleared while applyIdx still names its piece. The index is -1 when nothing was
  // applied before, and then there is no mark to clear.
  if (record->applyIdx >= 0 && static_cast<std::size_t>(record->applyIdx) < m_profileItemPieces.size()) {
    if (PomeloOptionProfilePiece_UICtrl* old = Live(m_profileItemPieces[static_cast<std::size_t>(record->applyIdx)])) {
      old->SetApplied(false);
    }
  }
  record->applyIdx = record->selectIdx;
  if (PomeloOptionProfilePiece_UICtrl* now = Live(m_profileItemPieces[static_cast<std::size_t>(record->applyIdx)])) {
    now->SetApplied(true);
  }
  // From here on, leaving the tab or closing the page reverts the header to the new item.
  record->applyItemUID = uid;
}

void PomeloOption_UICtrl::onClickedProfileClose() { startProfile(co_procProfileClose()); }

// Returns to the settings page, asking first if a selection is pending. The selection and the
// header go back to the applied item: with piece 1 applied and piece 3 selected, the mark moves
// from 3 to 1 and selectIdx becomes 1.
Routine PomeloOption_UICtrl::co_procProfileClose() {
  CProfileItemInfo* record = m_curProfileInfo;
  if (record != nullptr) {
    if (record->IsPending()) {
      auto goOn = std::make_shared<bool>(false);
      co_yield co_askPending(goOn);
      if (!*goOn) co_return;
    }
    auto piece = [this](int i) -> PomeloOptionProfilePiece_UICtrl* {
      return i >= 0 && static_cast<std::size_t>(i) < m_profileItemPieces.size() ? Live(m_profileItemPieces[i]) : nullptr;
    };
    // The selection goes first, so an applied piece that was also the
    // selected one keeps its mark.
    if (PomeloOptionProfilePiece_UICtrl* selected = piece(record->selectIdx)) selected->SetSelected(false);
    if (PomeloOptionProfilePiece_UICtrl* applied = piece(record->applyIdx)) applied->SetSelected(true);
    // With nothing applied both become -1. Making them equal leaves no pending choice to ask about
    // when the page is opened again.
    record->selectIdx = record->applyIdx;
    if (IsTab(m_curProfileKind)) co_yield co_restoreHeader(m_curProfileKind, record->applyItemUID);
  }
  SetActive(SettingPanel, true);
  SetActive(EmblemPanel, false);
}

// Gives back what the profile took: pieces, header copies, atlases and input locks. It works on a
// half-prepared popup too, since empty references, null handles and a lock count of 0 are skipped.
void PomeloOption_UICtrl::clearProfile() {
  // Has to come before the kind is reset, because the kind tells which list to hide.
  setProfileList(m_curProfileKind, false);
  m_curProfileKind = kNoProfileTab;
  removePieces();
  Destroy(m_frameObj.Get());
  m_frameObj = {};
  if (NameEffect_UICtrl* effect = Live(m_nameEffectObj)) Destroy(&effect->GetGameObject());
  m_nameEffectObj = {};
  for (auto& handle : m_atlasAssets) {
    if (handle) handle->Dispose();
    handle.reset();
  }
  // This pointer is static and outlives the popup, so it must not go on naming an atlas whose
  // handle was just disposed.
  s_itemAtlas = nullptr;
  // Routines stopped with the popup leave no lock or busy indicator.
  for (; m_inputLocks > 0; --m_inputLocks) UnlockInput();
}
