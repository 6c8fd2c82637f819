#pragma once
// The mailbox popup: the mails the server holds for the player, each with
// its text, its rewards and the time it has left, taken one by one or all
// at once. It pulls the mails when it opens. In the town the mails are the
// town's mail manager's, which pulls and takes them; without one (a screen
// shown on its own) it talks to the protocol facade directly over the
// protocol's mail holder (`ProtocolMailHolder`).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/shell/user_state_records.h"
#include "platform/object/reflection.h"
#include "platform/routine/routine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "progression/missions/mission_popup.h"
#include "ui/common/popup_stack.h"
#include "ui/common/ui_helper.h"
#include "ui/lists/fixed_rows.h"

// One row of the list: a mail by its id (its content is read from the
// holder, so a row never shows a mail the holder no longer has).
struct MailRow {
  std::uint32_t id = 0;
  bool operator==(const MailRow& other) const { return id == other.id; }
};

class TownMail_UICtrl;

class TownMailPiece_UICtrl : public FixedSizePieceCtrl<MailRow> {
 public:
  platform::Ref<platform::Text> m_contentText;
  platform::Ref<platform::Text> m_remainText;
  platform::Ref<platform::Button> m_rewardBtn;
  platform::Ref<platform::GameObject> m_rewardActiveBG;
  std::vector<platform::Ref<MissionPieceIcon_UICtrl>> m_icons;
  FIELDS(m_contentText, m_remainText, m_rewardBtn, m_rewardActiveBG, m_icons)

  void SetParentUI(TownMail_UICtrl* popup) { m_parentUI = popup; }
  // The time-left text now; false once the mail has expired.
  bool UpdateRemain();
  void onClicked();

 protected:
  void Awake() override;
  void onSetupData() override;
  void onUpdateData() override { UpdateRemain(); }
  void onRelease() override;

 private:
  platform::Routine co_remain();
  void setIcons(const CMailInfo& mail);

  platform::Ref<TownMail_UICtrl> m_parentUI;
  std::optional<platform::RoutineHandle> m_remainCO;
};

class MailScrollControl : public SimpleVerticalFixedScrollControl<MailRow> {
 public:
  FIELDS(m_scrollView, m_piecePrefab, m_fixedSize, m_itemSpacing, m_viewportGap, m_scrollSpeedSec)
  void SetParentUI(TownMail_UICtrl* popup) { m_parentUI = popup; }

 protected:
  void setupPiece(Piece* piece) override;

 private:
  platform::Ref<TownMail_UICtrl> m_parentUI;
};

class TownMail_UICtrl : public PomeloPopupUIOpalComponent {
 public:
  static constexpr const char* kTemplate = "Assets/Contents/Remote/UI/Mail/PF_MailPopup";

  platform::Ref<platform::Button> m_closeBtn;
  platform::Ref<platform::Button> m_rewardAllBtn;
  platform::Ref<MailScrollControl> m_scroll;
  platform::Ref<platform::GameObject> m_emptyObj;
  FIELDS(Unlink, m_closeBtn, m_rewardAllBtn, m_scroll, m_emptyObj)

  static bool Open();
  // The protocol's holder, by id in the server's order.
  static std::map<std::uint32_t, CMailInfo>& Mails();
  // The mails shown: the town's mail manager's when there is one, else the
  // holder's.
  static const std::map<std::uint32_t, CMailInfo>& Box();
  static const CMailInfo* Mail(std::uint32_t id);
  // Ids of the held mails that have not expired, in the holder's order.
  static std::vector<std::uint32_t> ValidMailIDs();
  // A mail's text as the row shows it: rich-text tags left out.
  static std::string PlainText(const std::string& contents);

  void TakeOne(std::uint32_t id);
  void onClickedRewardAll();
  void onClickedClose() { CloseUI(); }
  void Refresh();

  platform::Routine PreOpenImpl() override;
  void PostCloseImpl() override;

  // The icon atlases the rows draw from, loaded once each while the popup
  // is open and shared by every row.
  CPomeloUIHelper::AtlasHandles& Atlases() { return m_atlases; }

 protected:
  void initialize() override;
  void onDestroy() override { releaseAtlases(); }

 private:
  platform::Routine co_take(std::vector<std::uint32_t> ids);
  void releaseAtlases();

  CPomeloUIHelper::AtlasHandles m_atlases;

  bool m_requesting = false;
};

void RegisterMailboxTypes();
