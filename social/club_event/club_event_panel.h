#pragma once
// The club event: an empty view while the club is in no event, else the
// event's ranking with a separate row for the player's own club.
#include <cstdint>
#include <vector>

#include "game/shell/user_state_records.h"
#include "social/club/club_screen.h"

class TownClubEventSubRankScrollPieceCtrl : public OpalComponent {
 public:
  platform::Ref<platform::Text> m_rankText;
  platform::Ref<platform::Image> m_iconImg;
  platform::Ref<platform::Text> m_nameText;
  platform::Ref<platform::Text> m_scoreText;
  FIELDS(m_rankText, m_iconImg, m_nameText, m_scoreText)

  void SetData(const CClubEventRankInfo& info);
};

class TownClubEvent_UICtrl final : public TownClubPanel_UICtrl {
 public:
  enum class SubUIType : std::int32_t { Empty = 0, Rank = 1 };

  platform::Ref<platform::GameObject> m_emptyView;
  platform::Ref<platform::GameObject> m_rankView;
  std::vector<platform::Ref<TownClubEventSubRankScrollPieceCtrl>> m_rankPieces;
  platform::Ref<TownClubEventSubRankScrollPieceCtrl> m_minePiece;
  platform::Ref<platform::Text> m_timeText;
  platform::Ref<platform::Button> m_resetBtn;
  platform::Ref<platform::Button> m_rewardBtn;
  FIELDS(m_emptyView, m_rankView, m_rankPieces, m_minePiece, m_timeText, m_resetBtn, m_rewardBtn)

  // Seconds of game time a refresh press locks the refresh button.
  static constexpr double kResetDelaySec = 5.0;

  void Sync(VoidDelegate<bool> onSyncEnd) override;
  platform::Routine ShowImpl() override;
  platform::Routine HideImpl() override { co_return; }
  SubUIType Shown() const { return m_subUIType; }

  // Asks for the ranking again and rebinds the rows on an answer; a press
  // while the button is locked is ignored, and a failed answer changes
  // nothing.
  void onClickedReset();
  void onClickedShowReward();

 protected:
  void initialize() override;

 private:
  void fillRank();
  bool resetLocked() const;
  platform::Routine co_resetDelay();

  SubUIType m_subUIType = SubUIType::Empty;
  // Game time the refresh lock ends; the lock survives the panel being
  // hidden (which stops its routine) and is resumed when it shows again.
  double m_resetUnlockAt = 0.0;
};
