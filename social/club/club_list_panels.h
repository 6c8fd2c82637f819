/*
 * Declares the two club-list panels and the row component that each of them fills. Both panels
 * derive from TownClubPanel_UICtrl: Sync takes a delegate that reports a bool at its end, and
 * showing or hiding hands back the routine of the matching timeline. A row keeps the UID of its
 * club and calls out through std::function hooks that take that kind of UID, so it needs no
 * knowledge of the panel that owns it. The join row has two hooks, the rank row has one.
 */
#pragma once
// The two lists of clubs a player browses: the join panel (recommended
// clubs, a search by exact name, joining) and the ranking (fixed rows in
// place order). A row opens the club's detail in the info panel.
#include <cstdint>
#include <functional>
#include <vector>

#include "game/shell/user_state_records.h"
#include "platform/ui/selectable.h"
#include "social/club/club_screen.h"

// The club badge of an icon id, from the badge atlas the screen loaded.
platform::Sprite* ClubBadgeSprite(std::uint32_t iconUID);

class TownClubJoinPiece_UICtrl : public OpalComponent {
 public:
  platform::Ref<platform::Button> InfoBtn;
  platform::Ref<platform::Button> JoinBtn;
  platform::Ref<platform::Image> IconImage;
  platform::Ref<platform::Text> NameText;
  platform::Ref<platform::Text> MemberText;
  platform::Ref<platform::GameObject> DisableObj;
  FIELDS(InfoBtn, JoinBtn, IconImage, NameText, MemberText, DisableObj)

  void SetData(const CClubSimpleInfo& club);
  // Both hooks have the same signature, so swapping the two arguments still compiles: the info
  // hook comes first, the join hook second.
  void SetHook(std::function<void(std::uint32_t)> onInfo, std::function<void(std::uint32_t)> onJoin);
  std::uint32_t ClubUID() const { return m_clubUID; }

 protected:
  void initialize() override;

 private:
  // Stays 0 until a club is set; the club manager treats a ClubID of 0 as no club.
  std::uint32_t m_clubUID = 0;
  std::function<void(std::uint32_t)> m_onInfo;
  std::function<void(std::uint32_t)> m_onJoin;
};

class TownClubJoin_UICtrl final : public TownClubPanel_UICtrl {
 public:
  platform::Ref<platform::Button> SearchBtn;
  platform::Ref<platform::Button> CancelBtn;
  platform::Ref<platform::GameObject> JoinPieceParent;
  platform::Ref<TownClubJoinPiece_UICtrl> JoinPiece;
  platform::Ref<platform::InputField> SearchInputName;
  platform::Ref<platform::GameObject> ClubListObject;
  platform::Ref<platform::GameObject> EmptyObject;
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  FIELDS(SearchBtn, CancelBtn, JoinPieceParent, JoinPiece, SearchInputName, ClubListObject, EmptyObject, m_openPD,
         m_closePD)

  void Sync(VoidDelegate<bool> onSyncEnd) override;
  // Returns the timeline's routine without waiting for it, so the caller has to run it; the same
  // holds for HideImpl.
  platform::Routine ShowImpl() override { return PlayTimeline(m_openPD); }
  platform::Routine HideImpl() override { return PlayTimeline(m_closePD); }
  // Gives a reference to the panel's own vector, so a caller that keeps it sees later changes to
  // the rows, and iterators into it may become invalid.
  const std::vector<platform::Ref<TownClubJoinPiece_UICtrl>>& Rows() const { return m_lstPieces; }

 protected:
  void initialize() override;
  void enable() override;

 private:
  void setClubList(const std::vector<CClubSimpleInfo>& list);
  void setClubListEmpty();
  void setSearching(bool result);
  void onClickedSearch();
  void onClickedCancel();
  void onInfo(std::uint32_t clubID);
  void onJoin(std::uint32_t clubID);

  std::vector<CClubSimpleInfo> m_clubList;
  std::vector<platform::Ref<TownClubJoinPiece_UICtrl>> m_lstPieces;
};

class TownClubRankPiece_UICtrl : public OpalComponent {
 public:
  platform::Ref<platform::Button> InfoBtn;
  platform::Ref<platform::Image> IconImage;
  platform::Ref<platform::Text> NameText;
  platform::Ref<platform::Text> ScoreText;
  platform::Ref<platform::Text> MemberText;
  FIELDS(InfoBtn, IconImage, NameText, ScoreText, MemberText)

  void SetData(const CClubSimpleInfo& club);
  // Replaces the hook set before; the function is taken by value and moved in, so a temporary
  // lambda costs no copy.
  void SetHook(std::function<void(std::uint32_t)> onInfo) { m_onInfo = std::move(onInfo); }
  std::uint32_t ClubUID() const { return m_clubUID; }

 protected:
  void initialize() override;

 private:
  // A row that was given no club yet reports 0 through ClubUID.
  std::uint32_t m_clubUID = 0;
  std::function<void(std::uint32_t)> m_onInfo;
};

class TownClubRank_UICtrl final : public TownClubPanel_UICtrl {
 public:
  // Listed in FIELDS together with the parent object, unlike the join panel, which names a single
  // JoinPiece there and holds its rows in a private vector.
  std::vector<platform::Ref<TownClubRankPiece_UICtrl>> Pieces;
  platform::Ref<platform::GameObject> PieceParent;
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  FIELDS(Pieces, PieceParent, m_openPD, m_closePD)

  void Sync(VoidDelegate<bool> onSyncEnd) override;
  platform::Routine ShowImpl() override { return PlayTimeline(m_openPD); }
  platform::Routine HideImpl() override { return PlayTimeline(m_closePD); }

 protected:
  void initialize() override;
  void enable() override;

 private:
  void setPieces(const std::vector<CClubSimpleInfo>& list);
};
