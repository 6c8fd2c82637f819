#pragma once
// The club-event ranking as both its views show it (the event panel's rank
// view and the rank popup): a fixed-row list bound to the ranking, a
// separate row for the player's own club, the badges cached per host and
// the event's remaining time.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "framework/app/resources/opal_resource.h"
#include "game/shell/user_state_records.h"
#include "platform/core/clock.h"
#include "platform/object/ref.h"
#include "platform/routine/routine.h"
#include "platform/ui/graphic.h"
#include "ui/lists/fixed_rows.h"

// What a view that shows the ranking keeps for its rows: one badge sprite
// per badge id, asked for on first need and disposed all at once.
class IClubEventRankHost {
 public:
  using IconAssets = std::map<std::uint32_t, std::shared_ptr<COpalAssetT<platform::Sprite>>>;
  static constexpr const char* kBadgeAtlas =
      "Assets/Contents/Remote/Town/Graphics/04_Sprites/Page_Club/Club_Badge/Club_Badge_Atlas.spriteatlas";

  virtual ~IClubEventRankHost() = default;
  IconAssets& ClubIconAssets() { return m_clubIconAssets; }
  // The cached handle of a badge, asked for when it is not cached yet.
  std::shared_ptr<COpalAssetT<platform::Sprite>> Badge(std::uint32_t iconUID);
  void DisposeClubIcons();

 private:
  IconAssets m_clubIconAssets;
};

// One line of the ranking: place with its background, name, score, badge,
// and the own club's background.
class CClubEventRankPieceCtrl : public FixedSizePieceCtrl<CClubEventRankInfo> {
 public:
  enum class RankType : std::int32_t { First = 1, Second = 2, Third = 3, Under = 4 };

  platform::Ref<platform::Text> m_rankNumText;
  platform::Ref<platform::Text> m_clubNameText;
  platform::Ref<platform::Text> m_scroeText;
  platform::Ref<platform::Image> m_clubIconImg;
  platform::Ref<platform::GameObject> m_otherBGPanel;
  platform::Ref<platform::GameObject> m_mineBGPanel;
  // Indexed by `RankType` minus 1.
  std::vector<platform::Ref<platform::GameObject>> m_rankNumBGPanel;

  // `host` is a component that is an `IClubEventRankHost`.
  void SetParentUI(platform::Component* host) { m_parent = host; }
  // Fills a row the list does not manage (the host's own-club row).
  void SetSelfSetup(const CClubEventRankInfo& info) { updateUI(info); }
  void updateUI(const CClubEventRankInfo& info);
  // The id of the badge the row shows now, 0 for none.
  std::uint32_t ShownIconUID() const { return m_shownIcon; }

 protected:
  void onSetupData() override {
    if (Data()) updateUI(*Data());
  }
  void onUpdateData() override {
    if (Data()) updateUI(*Data());
  }

 private:
  platform::Ref<platform::Component> m_parent;
  std::uint32_t m_shownIcon = 0;
};

class CClubEventRankScrollControl : public SimpleVerticalFixedScrollControl<CClubEventRankInfo> {
 public:
  void SetParentUI(platform::Component* host) { m_parentUI = host; }

 protected:
  void setupPiece(Piece* piece) override;

 private:
  platform::Ref<platform::Component> m_parentUI;
};

// The twins of the event panel's rank view and of the rank popup.
class TownClubEventSubRankScrollPieceCtrl final : public CClubEventRankPieceCtrl {
 public:
  FIELDS(m_rankNumText, m_clubNameText, m_scroeText, m_clubIconImg, m_otherBGPanel, m_mineBGPanel, m_rankNumBGPanel)
};
class PomeloClubEventRankScrollPieceCtrl final : public CClubEventRankPieceCtrl {
 public:
  FIELDS(m_rankNumText, m_clubNameText, m_scroeText, m_clubIconImg, m_otherBGPanel, m_mineBGPanel, m_rankNumBGPanel)
};
class TownClubEventSubRankScrollControl final : public CClubEventRankScrollControl {
 public:
  FIELDS(m_scrollView, m_piecePrefab, m_fixedSize, m_itemSpacing, m_viewportGap, m_scrollSpeedSec)
};
class PomeloClubEventRankScrollControl final : public CClubEventRankScrollControl {
 public:
  FIELDS(m_scrollView, m_piecePrefab, m_fixedSize, m_itemSpacing, m_viewportGap, m_scrollSpeedSec)
};

// The event's remaining time as its label reads: over at the end stamp,
// else whole days, whole hours, or minutes (at least 1).
struct CClubEventRemain {
  bool over = false;
  int number = 0;
  const char* unitKey = "";
  bool operator==(const CClubEventRemain&) const = default;
};
CClubEventRemain ClubEventRemain(platform::UtcStamp now, platform::UtcStamp end);

// What both views do to show the ranking: the time text shown (with its
// routine started on `host`) only while the event runs, the list bound to
// a copy of the ranking from its first row, the own-club row filled when
// the club has a line (left as it was otherwise).
void FillClubEventRanking(platform::Component& host, platform::Text* timeText, CClubEventRankScrollControl* list,
                          CClubEventRankPieceCtrl* mine);
// The list bound again to the ranking now held, from its first row, and
// the own-club row refilled.
void RebindClubEventRanking(platform::Component& host, CClubEventRankScrollControl* list,
                            CClubEventRankPieceCtrl* mine);
