/*
 * Declares the detail view of a club and the row used for each member. The panel owns the spawned
 * rows and the loaded decoration assets; a row receives a pointer to those assets and fills its
 * own decoration slot from them. Sync is the entry point, leading through co_fill to fill, while
 * showClubInfoDetail redraws the header alone. A kick runs the other way, from the row's button
 * through its callback to the panel.
 */
#pragma once
// One club in detail: badge, name, description, rank, score, members. For
// the player's own club it offers leaving, and to the leader editing and
// removing members; for another club joining (when opened from the join
// panel) and going back.
#include <cstdint>
#include <functional>
#include <vector>

#include "game/shell/user_state_records.h"
#include "social/club/club_screen.h"
#include "ui/common/profile_decorations.h"

// A row knows nothing of the panel: it keeps a copy of its member and calls back with itself,
// which lets the panel find the member and later remove the row.
class TownClubInfoPiece_UICtrl : public OpalComponent {
 public:
  platform::Ref<platform::Button> KickBtn;
  platform::Ref<platform::Image> EmblemImage;
  platform::Ref<platform::GameObject> m_frameRoot;
  platform::Ref<platform::Image> m_badgeImg;
  platform::Ref<platform::GameObject> m_nameEffectRoot;
  platform::Ref<platform::Text> NameText;
  platform::Ref<platform::Text> StageText;
  platform::Ref<platform::Text> HeartText;
  platform::Ref<platform::Text> StampText;
  std::vector<platform::Ref<platform::GameObject>> LeaderObjs;
  platform::Ref<platform::GameObject> MyObj;
  FIELDS(KickBtn, EmblemImage, m_frameRoot, m_badgeImg, m_nameEffectRoot, NameText, StageText, HeartText, StampText,
         LeaderObjs, MyObj)

  void SetData(const CClubMember& member, bool isLeaderPiece, bool isMyPiece, const CProfileDecorationAssets* assets);
  // An empty function hides the kick button.
  void SetKick(std::function<void(TownClubInfoPiece_UICtrl&)> onKick);
  const CClubMember& GetMemberInfo() const { return m_memberInfo; }
  bool IsLeaderPiece() const { return m_isLeaderPiece; }

 protected:
  void initialize() override;
  // The slot is cleared with the row, so decorations end with the row that shows them.
  void onDestroy() override { m_decorations.Clear(); }

 private:
  CClubMember m_memberInfo;
  bool m_isLeaderPiece = false;
  std::function<void(TownClubInfoPiece_UICtrl&)> m_onKick;
  CProfileDecorationSlot m_decorations;
};

class TownClubInfo_UICtrl final : public TownClubPanel_UICtrl {
 public:
  platform::Ref<platform::Button> WithdrawBtn;
  platform::Ref<platform::Button> JoinBtn;
  platform::Ref<platform::Button> EditBtn;
  platform::Ref<platform::Button> CancelBtn;
  platform::Ref<platform::GameObject> OtherClubButtonParent;
  platform::Ref<platform::GameObject> MyClubButtonParent;
  platform::Ref<platform::Image> IconImage;
  platform::Ref<platform::Text> NameText;
  platform::Ref<platform::Text> DescText;
  platform::Ref<platform::Text> RankText;
  platform::Ref<platform::Text> ScoreText;
  platform::Ref<platform::Text> MemberText;
  platform::Ref<platform::GameObject> PieceParent;
  // The template for the rows. It stays inactive and also supplies the start position when the
  // list is stacked again after a removal.
  platform::Ref<TownClubInfoPiece_UICtrl> pfbPiece;
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  FIELDS(WithdrawBtn, JoinBtn, EditBtn, CancelBtn, OtherClubButtonParent, MyClubButtonParent, IconImage, NameText,
         DescText, RankText, ScoreText, MemberText, PieceParent, pfbPiece, m_openPD, m_closePD)

  void Sync(VoidDelegate<bool> onSyncEnd) override;
  platform::Routine ShowImpl() override { return PlayTimeline(m_openPD); }
  platform::Routine HideImpl() override;

  const CClubInfo& CurClubInfo() const { return m_curClubInfo; }
  const std::vector<platform::Ref<TownClubInfoPiece_UICtrl>>& Pieces() const { return m_pieces; }

 protected:
  void initialize() override;
  void enable() override;
  // Hiding releases the assets as well; this covers a panel that is cleaned up without going
  // through HideImpl.
  void onCleanup() override { m_decorationAssets.Release(); }

 private:
  // Takes the club by value, since it must last across the asset load.
  platform::Routine co_fill(CClubInfo club, ClubInfoType type, VoidDelegate<bool> onSyncEnd);
  void fill(const CClubInfo& club, bool mine);
  void showClubInfoDetail(const CClubInfo& club);
  void onClickedWithdraw();
  void onClickedJoin();
  void onClickedEdit();
  void onClickedCancel();
  void onKick(TownClubInfoPiece_UICtrl& row);
  void removeRow(const TownClubInfoPiece_UICtrl& row);

  // The club now on show. Joining takes its id from here, so it is set at the start of fill.
  CClubInfo m_curClubInfo;
  // Kept in display order, as the index sets how far down a row is placed.
  std::vector<platform::Ref<TownClubInfoPiece_UICtrl>> m_pieces;
  CProfileDecorationAssets m_decorationAssets;
};
