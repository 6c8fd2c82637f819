/*
 * Runs the panel where a player founds a club or edits the one already joined, together with its
 * badge picker. Enabling the panel picks the mode from the player's ClubID: zero sets up creation,
 * anything else editing. Typed text is checked locally first, then the name goes to the server,
 * whose reply moves m_nameValidType; the description is checked locally as editing ends. The
 * picker reports a chosen badge through a hook into m_IconID. Create and edit requests send these
 * stored members, not the fields' text, and success leads to the player's own club page through
 * toMineInfo.
 */
#include "social/club/club_create_panel.h"

#include <algorithm>

#include "framework/app/ui/modal/msg_box.h"
#include "framework/foundation/localization/loc_args.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/pomelo_helper.h"
#include "net/protocol/social_texts.h"
#include "platform/text/format.h"
#include "platform/text/utf16.h"
#include "social/club/club_manager.h"
#include "town/world/town_menu.h"
#include "ui/common/screen_ops.h"

using E = PomeloREQError;
using pomelo_screen::Live;

namespace {

void ShowAll(const std::vector<platform::Ref<platform::GameObject>>& objs, bool on) {
  for (const auto& o : objs) {
    if (platform::GameObject* obj = o.Get()) obj->SetActive(on);
  }
}

// The word filter and the packed texts' separators both make a typed text
// unusable.
bool Forbidden(const std::string& text) {
  if (packed::HoldsSeparator(text)) return true;
  // The filter is given a copy, so the caller's text stays as typed whatever the filter does to
  // its argument. Without a game instance the word filter is skipped and the separator test alone
  // decides.
  std::string copy = text;
  return PomeloGame::__IsExist() && PomeloGame::FW()->WordFiltering(copy);
}

std::uint32_t CreatePrice() {
  const PomeloSharedData* shared = PomeloGame::SharedData();
  // The price shown and the gold check both come through here, so they agree even on the fallback
  // of 1000.
  return shared != nullptr ? shared->CLUB_CREATE_GOLD_PRICE : 1000;
}

}  // namespace

// --- icon picker ------------------------------------------------------------------------

void TownClubIconPiece_UICtrl::initialize() {
  // The listener keeps a Ref instead of this and resolves it on each click, so a piece that has
  // gone is skipped.
  const platform::Ref<TownClubIconPiece_UICtrl> self(this);
  if (platform::Button* b = SelectBtn.Get()) {
    b->OnClick().AddListener([self] {
      if (TownClubIconPiece_UICtrl* p = self.Get(); p != nullptr && p->m_onSelect) p->m_onSelect(p->m_idx);
    });
  }
}

void TownClubIconPiece_UICtrl::SetActive(bool on) { ShowAll(ActiveObjs, on); }

void TownClubIcon_UICtrl::initialize() {
  const platform::Ref<TownClubIcon_UICtrl> self(this);
  for (std::size_t i = 0; i < m_pieces.size(); ++i) {
    TownClubIconPiece_UICtrl* piece = m_pieces[i].Get();
    if (piece == nullptr) continue;
    // UIDs start at 1 because 0 means no icon: the piece at index 0 gets UID 1. The index is the
    // vector position, so a null entry leaves a gap and doesn't shift the later UIDs.
    piece->SetData(static_cast<int>(i), static_cast<std::uint32_t>(i + 1));
    piece->SetHook([self](int idx) {
      if (TownClubIcon_UICtrl* picker = self.Get()) picker->onSelectItem(idx);
    });
    piece->SetActive(false);
  }
  if (platform::Button* apply = ApplyBtn.Get()) {
    apply->OnClick().AddListener([self] {
      if (TownClubIcon_UICtrl* picker = self.Get()) picker->onApply();
    });
  }
  if (platform::Button* cancel = CancelBtn.Get()) {
    cancel->OnClick().AddListener([self] {
      if (TownClubIcon_UICtrl* picker = self.Get()) picker->CloseUI();
    });
  }
}

// The badges come from the atlas the club screen loaded when it opened.
void TownClubIcon_UICtrl::OpenUI() {
  GetGameObject().SetActive(true);
  const platform::SpriteAtlas* atlas = TownClub_UICtrl::ClubIconAtlas();
  for (const auto& p : m_pieces) {
    TownClubIconPiece_UICtrl* piece = p.Get();
    platform::Image* image = piece != nullptr ? piece->IconImg.Get() : nullptr;
    if (image == nullptr || atlas == nullptr) continue;
    // The number is padded to two digits: UID 3 asks for T_Img_Club_Badge_03. Without an atlas the
    // pieces keep the sprite they had.
    image->SetSprite(atlas->GetSprite(platform::Format("T_Img_Club_Badge_{0:D2}", piece->UID())));
  }
}

void TownClubIcon_UICtrl::CloseUI() {
  if (!GetGameObject().ActiveSelf()) return;
  // The mark is turned off but m_selectedIdx stays, so onApply and the next SetData must not take
  // it as proof that a piece is lit.
  if (m_selectedIdx >= 0 && static_cast<std::size_t>(m_selectedIdx) < m_pieces.size()) {
    if (TownClubIconPiece_UICtrl* p = m_pieces[static_cast<std::size_t>(m_selectedIdx)].Get()) p->SetActive(false);
  }
  GetGameObject().SetActive(false);
}

// UID 3 selects index 2. UID 0, no icon yet, lights the first badge as a suggestion; the panel's
// own icon stays 0 until Apply is pressed.
void TownClubIcon_UICtrl::SetData(std::uint32_t iconUID) { onSelectItem(iconUID == 0 ? 0 : static_cast<int>(iconUID) - 1); }

void TownClubIcon_UICtrl::onSelectItem(int idx) {
  const auto piece = [this](int i) -> TownClubIconPiece_UICtrl* {
    return i >= 0 && static_cast<std::size_t>(i) < m_pieces.size() ? m_pieces[static_cast<std::size_t>(i)].Get() : nullptr;
  };
  if (TownClubIconPiece_UICtrl* old = piece(m_selectedIdx)) old->SetActive(false);
  // An index out of range or pointing at a null piece becomes -1, which leaves no badge lit.
  // Choosing the current index again turns its mark off and on, so it ends lit.
  m_selectedIdx = piece(idx) != nullptr ? idx : -1;
  if (TownClubIconPiece_UICtrl* now = piece(m_selectedIdx)) now->SetActive(true);
}

void TownClubIcon_UICtrl::onApply() {
  if (!GetGameObject().ActiveSelf()) return;
  // The UID is read before closing, and 0 stands for no usable selection. In that case the picker
  // still closes but the panel isn't told, so its icon is kept.
  std::uint32_t uid = 0;
  if (m_selectedIdx >= 0 && static_cast<std::size_t>(m_selectedIdx) < m_pieces.size()) {
    if (TownClubIconPiece_UICtrl* p = m_pieces[static_cast<std::size_t>(m_selectedIdx)].Get()) uid = p->UID();
  }
  CloseUI();
  if (m_onApply && uid != 0) m_onApply(uid);
}

// --- the panel ---------------------------------------------------------------------------

void TownClubCreate_UICtrl::initialize() {
  // The base panel's own wiring runs first, then this class adds its buttons and fields.
  TownClubPanel_UICtrl::initialize();
  const platform::Ref<TownClubCreate_UICtrl> self(this);
  // Connects a button to a member function; a button left unset is passed over, so a layout may
  // lack some of them.
  const auto wire = [self](const platform::Ref<platform::Button>& b, void (TownClubCreate_UICtrl::*step)()) {
    if (platform::Button* button = b.Get()) {
      button->OnClick().AddListener([self, step] {
        if (TownClubCreate_UICtrl* p = self.Get()) (p->*step)();
      });
    }
  };
  wire(CreateBtn, &TownClubCreate_UICtrl::onClickedCreate);
  wire(EditBtn, &TownClubCreate_UICtrl::onClickedEdit);
  wire(CancelBtn, &TownClubCreate_UICtrl::onClickedCancel);
  wire(ChangeIconBtn, &TownClubCreate_UICtrl::onClickedChangeIcon);
  if (platform::InputField* name = ClubNameField.Get()) {
    name->OnEndEdit().AddListener([self](const std::string& t) {
      if (TownClubCreate_UICtrl* p = self.Get()) p->onEndEditClubName(t);
    });
    // Each keystroke drops the earlier verdict; the check itself waits for the end of editing, so
    // no request is sent per character.
    name->OnValueChanged().AddListener([self](const std::string& t) {
      if (TownClubCreate_UICtrl* p = self.Get()) p->onClubNameChanged(t);
    });
  }
  if (platform::InputField* desc = ClubDescField.Get()) {
    desc->OnEndEdit().AddListener([self](const std::string& t) {
      if (TownClubCreate_UICtrl* p = self.Get()) p->checkClubDesc(t);
    });
  }
  if (TownClubIcon_UICtrl* picker = IconPanel.Get()) {
    picker->SetHook([self](std::uint32_t id) {
      if (TownClubCreate_UICtrl* p = self.Get()) p->onApplyIcon(id);
    });
  }
}

void TownClubCreate_UICtrl::enable() {
  if (platform::InputField* name = ClubNameField.Get()) name->SetCharacterLimit(kNameLimit);
  if (platform::InputField* desc = ClubDescField.Get()) desc->SetCharacterLimit(kDescLimit);
  // A missing game instance is treated like having no club and gives the creation form.
  if (PomeloGame::__IsExist() && PomeloGame::MyClubInfo().ClubID != 0) {
    setupEdit();
  } else {
    setupCreate();
  }
}

void TownClubCreate_UICtrl::setupCreate() {
  // The text is set without raising the change event, so the name state and m_clubDesc have to be
  // reset by hand below. Leaving those out would carry over what an earlier visit had stored.
  if (platform::InputField* name = ClubNameField.Get()) name->SetTextWithoutNotify("");
  setNameState(InputValidType::UNCHECKED);
  if (platform::InputField* desc = ClubDescField.Get()) desc->SetTextWithoutNotify("");
  m_clubDesc.clear();
  // The description is optional, so an empty one counts as valid.
  m_isValidClubDesc = true;
  if (platform::Text* price = CreateGoldText.Get()) price->SetText(platform::Format("{0:#,##0}", CreatePrice()));
  m_IconID = 0;
  showIcon();
  ShowAll(CreateObjs, true);
  ShowAll(EditObjs, false);
}

void TownClubCreate_UICtrl::setupEdit() {
  const CClubInfo& mine = PomeloGame::MyClubInfo();
  m_IconID = mine.IconUID;
  showIcon();
  if (platform::Text* name = ClubNameText.Get()) name->SetText(mine.Name);
  // The name is shown as plain text in this mode and isn't checked; UNCHECKED hides both verdict
  // labels.
  setNameState(InputValidType::UNCHECKED);
  if (platform::InputField* desc = ClubDescField.Get()) desc->SetTextWithoutNotify(mine.Desc);
  // Fills m_clubDesc from the current description, so pressing Edit without touching the field
  // sends the existing text and not an empty one.
  checkClubDesc(mine.Desc);
  ShowAll(CreateObjs, false);
  ShowAll(EditObjs, true);
}

void TownClubCreate_UICtrl::showIcon() {
  platform::Image* image = IconImage.Get();
  const platform::SpriteAtlas* atlas = TownClub_UICtrl::ClubIconAtlas();
  if (image == nullptr) return;
  // With no atlas the sprite is cleared, so an earlier badge can't remain beside a different
  // m_IconID.
  image->SetSprite(atlas != nullptr ? atlas->GetSprite(platform::Format("T_Img_Club_Badge_{0:D2}", m_IconID)) : nullptr);
}

void TownClubCreate_UICtrl::onApplyIcon(std::uint32_t iconID) {
  m_IconID = iconID;
  showIcon();
}

void TownClubCreate_UICtrl::onClickedChangeIcon() {
  TownClubIcon_UICtrl* picker = IconPanel.Get();
  if (picker == nullptr) return;
  picker->OpenUI();
  // Comes after OpenUI so that the selection matches the panel's current icon each time, whatever
  // was lit or cancelled last time.
  picker->SetData(m_IconID);
}

void TownClubCreate_UICtrl::setNameState(InputValidType state) {
  m_nameValidType = state;
  const bool valid = state == InputValidType::VALID;
  // UNCHECKED is neither valid nor wrong, so both labels are off while the player types or the
  // verdict is open.
  const bool wrong = state == InputValidType::INVALID || state == InputValidType::EMPTY;
  if (platform::GameObject* ok = ClubNameValidText.Get()) ok->SetActive(valid);
  if (platform::Text* bad = ClubNameInvalidText.Get()) {
    bad->GetGameObject().SetActive(wrong);
    if (wrong) {
      pomelo_screen::SetLabel(bad, state == InputValidType::EMPTY ? "#ID_CLUB_CREATE_Error_INPUT"
                                                                   : "#ID_CLUB_CREATE_Error_Filter");
    }
  }
}

void TownClubCreate_UICtrl::onClubNameChanged(const std::string&) { setNameState(InputValidType::UNCHECKED); }

void TownClubCreate_UICtrl::onEndEditClubName(const std::string& name) {
  if (name.empty()) {
    setNameState(InputValidType::EMPTY);
    return;
  }
  // The length is counted in UTF-16 units, so a single Hangul syllable, three bytes in UTF-8, is
  // one unit and refused just like a single letter.
  if (platform::ToUtf16(name).size() == 1 || Forbidden(name)) {
    setNameState(InputValidType::INVALID);
    return;
  }
  if (!ClubManager::IsExist()) return;
  const platform::Ref<TownClubCreate_UICtrl> self(this);
  // The reply may arrive after the screen is gone, so the panel is looked up through Live before
  // it is touched. The name is captured by value, because it has to outlive this call.
  ClubManager::Ext()->ReqCheckClubName(name, [self, name](E e) {
    TownClubCreate_UICtrl* p = Live(self);
    if (p == nullptr) return;
    switch (e) {
      case E::NONE:
        // m_clubName takes the text the server accepted, and onClickedCreate sends that.
        p->m_clubName = name;
        p->setNameState(InputValidType::VALID);
        break;
      // A request held back for coming too soon says nothing about the name, so it goes back to
      // unchecked with no message.
      case E::REQ_DELAY_WAITING: p->setNameState(InputValidType::UNCHECKED); break;
      case E::DUP_CLUBNAME:
      case E::BAN_WORD_CLUBNAME: p->setNameState(InputValidType::INVALID); break;
      default:
        ShowClubSystemError(static_cast<std::int32_t>(e));
        p->setNameState(InputValidType::UNCHECKED);
    }
  });
}

void TownClubCreate_UICtrl::checkClubDesc(const std::string& text) {
  m_clubDesc = text;
  // The text is stored even when forbidden; the flag beside it is what stops the create and edit
  // requests.
  m_isValidClubDesc = text.empty() || !Forbidden(text);
}

void TownClubCreate_UICtrl::toMineInfo() {
  TownClub_UICtrl* ui = ClubUI();
  if (ui == nullptr) return;
  // The info type and club ID are set before the panel is shown, so it opens on this player's
  // club. The ID is read now, after a creation has had the chance to change it.
  ui->SetInfoType(ClubInfoType::Mine, PomeloGame::MyClubInfo().ClubID);
  ui->ShowPanel(ClubTabType::MineInfo, true);
}

void TownClubCreate_UICtrl::onClickedCreate() {
  // Having exactly the price is enough. This comes before the other checks, so a player short of
  // gold is offered the gold shop even with the form incomplete.
  if (PomeloGame::MyPoints().Get(PointKind::GOLD) < CreatePrice()) {
    MsgBox::Builder()
        .SetMessage("#ID_MESSAGE_LACK_GAME_POINT")
        .SetActions({[] { OpenGoldShop(); }, VoidDelegate<>{}})
        .Build();
    return;
  }
  if (m_IconID == 0 || !IsNameValid()) {
    // An unchecked name starts the check and creates nothing on this click; the reply merely sets
    // the name state, so another click is needed. A name already judged wrong, or a missing icon
    // beside a checked name, brings the message instead.
    if (m_nameValidType == InputValidType::UNCHECKED) {
      const platform::InputField* name = ClubNameField.Get();
      onEndEditClubName(name != nullptr ? name->GetText() : std::string());
    } else {
      ShowClubMessage("#ID_CLUB_CREATE_LACK_INFORMATION");
    }
    return;
  }
  if (!m_isValidClubDesc) {
    ShowClubMessage("#ID_CLUB_BAN_WORD_CLUBDESC");
    return;
  }
  if (!ClubManager::IsExist()) return;
  const platform::Ref<TownClubCreate_UICtrl> self(this);
  ClubManager::Ext()->ReqCreateClub(m_IconID, m_clubName, m_clubDesc, [self](E e) {
    // Messages are shown whether or not the panel still exists; the branches that touch the panel
    // look it up first.
    switch (e) {
      case E::NONE:
        MsgBox::Builder()
            .SetMessage("#ID_CLUB_CREATE_SUCCESS", LocArgs{LocValue(PomeloGame::MyClubInfo().Name)})
            .SetActions({VoidDelegate<>([self] {
              // Runs when the box is answered, which can be long after the reply, so the panel is
              // looked up again at that point.
              if (TownClubCreate_UICtrl* p = Live(self)) p->toMineInfo();
            })})
            .Build();
        break;
      case E::DUP_CLUBNAME:
      case E::BAN_WORD_CLUBNAME:
        // The server can still refuse a name that passed the earlier check, for instance when
        // another club has taken it since. Marking it INVALID blocks a repeat until the name is
        // edited.
        if (TownClubCreate_UICtrl* p = Live(self)) p->setNameState(InputValidType::INVALID);
        break;
      case E::CANT_JOIN_1_DAY: {
        const auto left = PomeloGame::MyUserInfo().ClubLeaveStamp +
                          std::chrono::hours(ClubManager::_HOURS_JOIN_DELEY) - CPomeloHelper::UtcNow();
        // Time left is the leave time plus the waiting hours minus now, cut to whole minutes and
        // held at 0 once it has passed. 2 h 5 min 30 s gives 125 minutes, shown as "02" and "05".
        const auto minutes = std::max<long long>(0, std::chrono::duration_cast<std::chrono::minutes>(left).count());
        MsgBox::Builder()
            .SetMessage("#ID_CLUB_CREATE_CANT_JOIN_1_DAY",
                        LocArgs{LocValue(platform::Format("{0:D2}", minutes / 60)),
                                LocValue(platform::Format("{0:D2}", minutes % 60))})
            .SetActions({VoidDelegate<>{}})
            .Build();
        break;
      }
      default: ShowClubSystemError(static_cast<std::int32_t>(e));
    }
  });
}

void TownClubCreate_UICtrl::onClickedEdit() {
  // Neither gold nor the name is looked at here: the edit request carries the club ID, the icon
  // and the description.
  if (!m_isValidClubDesc) {
    ShowClubMessage("#ID_CLUB_BAN_WORD_CLUBDESC");
    return;
  }
  if (!ClubManager::IsExist()) return;
  const platform::Ref<TownClubCreate_UICtrl> self(this);
  ClubManager::Ext()->ReqEditClub(PomeloGame::MyClubInfo().ClubID, m_IconID, m_clubDesc, [self](E e) {
    switch (e) {
      case E::NONE:
        if (TownClubCreate_UICtrl* p = Live(self)) p->toMineInfo();
        break;
      // The server applies its own rules to the description and may refuse one that passed
      // Forbidden; the panel stays open with the text in place.
      case E::BAN_WORD_CLUBDESC: ShowClubMessage("#ID_CLUB_BAN_WORD_CLUBDESC"); break;
      case E::BAN_WRITING_CLUBDESC_NOT_LEADER: ShowClubMessage("#ID_CLUB_BAN_WRITING_CLUBDESC_NOT_LEADER"); break;
      default: ShowClubSystemError(static_cast<std::int32_t>(e));
    }
  });
}

void TownClubCreate_UICtrl::onClickedCancel() { toMineInfo(); }

platform::Routine TownClubCreate_UICtrl::HideImpl() {
  // The picker is closed before the closing timeline starts, so it doesn't stay open over a panel
  // that is going away or reappear with its next showing.
  if (TownClubIcon_UICtrl* picker = IconPanel.Get()) picker->CloseUI();
  co_yield PlayTimeline(m_closePD);
}
