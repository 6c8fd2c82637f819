#pragma once
// The club event: an empty view while the club is in no event, else the
// rank view with the event's ranking, its remaining time, a refresh locked
// five seconds after each press and the reward table's button.
#include <cstdint>
#include <vector>

#include "social/club/club_screen.h"
#include "social/club_event/club_event_rank_list.h"

// One of the event panel's two views.
class CTownClubEventSubUI : public OpalComponent {
 public:
  // Loads what the view needs before it shows, then calls `onEnd`.
  virtual platform::Routine PreLoadImpl(VoidDelegate<> onEnd) = 0;
  virtual platform::Routine ShowImpl() = 0;
  virtual platform::Routine HideImpl() = 0;
};

class TownClubEventSubEmpty_UICtrl final : public CTownClubEventSubUI {
 public:
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  FIELDS(m_openPD, m_closePD)

  // Ends at once without calling back: the panel never preloads this view.
  platform::Routine PreLoadImpl(VoidDelegate<>) override { co_return; }
  platform::Routine ShowImpl() override;
  platform::Routine HideImpl() override;
};

class TownClubEventSubRank_UICtrl final : public CTownClubEventSubUI, public IClubEventRankHost {
 public:
  // Seconds of game time a refresh press locks the refresh button.
  static constexpr double kResetDelaySec = 5.0;

  platform::Ref<platform::Button> m_rewardBtn;
  platform::Ref<platform::Button> m_resetBtn;
  platform::Ref<platform::Text> m_timeText;
  platform::Ref<TownClubEventSubRankScrollControl> m_scrollCtrl;
  platform::Ref<TownClubEventSubRankScrollPieceCtrl> m_minePiece;
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  FIELDS(m_rewardBtn, m_resetBtn, m_timeText, m_scrollCtrl, m_minePiece, m_openPD, m_closePD)

  // Asks for the badge of every line not cached yet and waits for them.
  platform::Routine PreLoadImpl(VoidDelegate<> onEnd) override;
  platform::Routine ShowImpl() override;
  platform::Routine HideImpl() override;

  // Asks for the ranking again and rebinds the list on an answer; a press
  // while the button is locked is ignored, and a failed answer changes
  // nothing.
  void onClickedReset();
  void onClickedShowReward();

 protected:
  void initialize() override;
  void onCleanup() override { DisposeClubIcons(); }

 private:
  bool resetLocked() const;
  platform::Routine co_resetDelay();

  // Game time the refresh lock ends; the lock survives the view being
  // hidden (which stops its routine) and is resumed when it shows again.
  double m_resetUnlockAt = 0.0;
};

class TownClubEvent_UICtrl final : public TownClubPanel_UICtrl {
 public:
  enum class SubUIType : std::int32_t { Empty = 0, Rank = 1 };

  // Indexed by `SubUIType`.
  std::vector<platform::Ref<CTownClubEventSubUI>> m_subUIs;
  FIELDS(m_subUIs)

  void Sync(VoidDelegate<bool> onSyncEnd) override;
  platform::Routine ShowImpl() override;
  platform::Routine HideImpl() override;
  SubUIType Shown() const { return m_subUIType; }
  TownClubEventSubEmpty_UICtrl* EmptyView() const;
  TownClubEventSubRank_UICtrl* RankView() const;

 private:
  CTownClubEventSubUI* selected() const;

  SubUIType m_subUIType = SubUIType::Empty;
};
