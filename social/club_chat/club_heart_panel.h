/*
 * Declares the club heart panel and the two kinds of row it shows, one for the player's own
 * request and one for another member's. The panel holds an origin component for each row kind, a
 * parent object for the rows and a list that keeps the rows themselves. A row for another member
 * knows nothing of the panel: it reports through a hook whose signature matches the panel's
 * onSend. Sync, the two timeline routines and the countdown make up the panel's life on screen.
 */
#pragma once
// Club hearts: the player asks the club for hearts once every four hours,
// takes what members gave, and gives a heart to other members' requests.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/shell/user_state_records.h"
#include "social/club/club_screen.h"
#include "social/player_text.h"

// "hh:mm:ss" to `end`, "00:00:00" once it has passed.
std::string HeartRemainText(platform::UtcStamp now, platform::UtcStamp end);
// How old a request is, as the heart rows say it.
CRelativeTime HeartRequestAge(platform::UtcStamp now, platform::UtcStamp stamp);

class TownClubHeartMyPiece_UICtrl : public OpalComponent {
 public:
  platform::Ref<platform::Text> TimeText;
  platform::Ref<platform::Image> EmblemImage;
  std::vector<platform::Ref<platform::Image>> HeartImages;
  FIELDS(TimeText, EmblemImage, HeartImages)

  void SetData(const CClubHeart& heart);
};

class TownClubHeartOtherPiece_UICtrl : public OpalComponent {
 public:
  platform::Ref<platform::Button> SendBtn;
  platform::Ref<platform::Button> DisableBtn;
  platform::Ref<platform::Text> MessageText;
  platform::Ref<platform::Text> TimeText;
  platform::Ref<platform::Image> EmblemImage;
  std::vector<platform::Ref<platform::Image>> HeartImages;
  FIELDS(SendBtn, DisableBtn, MessageText, TimeText, EmblemImage, HeartImages)

  void SetData(const CClubHeart& heart, int position);
  // Replaces any earlier hook. The row itself is the argument, so one handler can serve many rows
  // and read AuthID() and CurRecv() from the one it was given.
  void SetHook(std::function<void(TownClubHeartOtherPiece_UICtrl&)> onSend) { m_onSend = std::move(onSend); }
  void AddSend();
  // A reference into the row: copy it if it must outlast the row or a later change to its data.
  const std::string& AuthID() const { return m_authID; }
  std::uint32_t CurRecv() const { return m_curRecv; }

 protected:
  void initialize() override;

 private:
  std::uint32_t m_curRecv = 0;
  std::string m_authID;
  std::function<void(TownClubHeartOtherPiece_UICtrl&)> m_onSend;
};

class TownClubHeart_UICtrl final : public TownClubPanel_UICtrl {
 public:
  platform::Ref<platform::Button> ReceiveBtn;
  platform::Ref<platform::Button> RequestBtn;
  platform::Ref<platform::Button> DisableBtn;
  platform::Ref<TownClubHeartOtherPiece_UICtrl> PfbHeartPiece_Other;
  platform::Ref<TownClubHeartMyPiece_UICtrl> PfbHeartPiece_Mine;
  platform::Ref<platform::GameObject> HeartPieceParent;
  platform::Ref<platform::Text> MaxMemberText;
  platform::Ref<platform::Text> CurMemberText;
  platform::Ref<platform::Text> HeartTimeText;
  std::vector<platform::Ref<platform::Image>> HeartImages;
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  FIELDS(ReceiveBtn, RequestBtn, DisableBtn, PfbHeartPiece_Other, PfbHeartPiece_Mine, HeartPieceParent, MaxMemberText,
         CurMemberText, HeartTimeText, HeartImages, m_openPD, m_closePD)

  void Sync(VoidDelegate<bool> onSyncEnd) override;
  platform::Routine ShowImpl() override { return PlayTimeline(m_openPD); }
  platform::Routine HideImpl() override { return PlayTimeline(m_closePD); }

  // Empty when there is no request of the player's own, so test it before reading through it.
  const std::optional<CClubHeart>& MyHeartData() const { return m_myHeartData; }
  // The pointers are borrowed, so don't keep them past a rebuild of the rows.
  std::vector<TownClubHeartOtherPiece_UICtrl*> OtherRows() const;
  int LitHeaderHearts() const;

 protected:
  void initialize() override;
  void enable() override;

 private:
  void build(const std::vector<CClubHeart>& list);
  void applyMainButtons();
  void showHeaderHearts(std::uint32_t lit);
  void beginCountdown();
  // Both arguments are copied into the coroutine, so a running countdown keeps the end time and
  // the generation it began with even after m_countdownGeneration moves on.
  platform::Routine co_countdown(platform::UtcStamp end, int generation);
  void onClickedRequest();
  void onClickedReceive();
  void onSend(TownClubHeartOtherPiece_UICtrl& row);
  template <class T>
  T* spawnRow(T* origin);

  std::optional<CClubHeart> m_myHeartData;
  platform::Ref<TownClubHeartMyPiece_UICtrl> m_myPiece;
  // Typed by the common base so that both row kinds fit in one list.
  std::vector<platform::Ref<platform::Component>> m_rows;
  int m_countdownGeneration = 0;
};
