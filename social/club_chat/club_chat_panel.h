/*
 * Joins the message list, the input field and the emoji picker in one panel of the club screen.
 * Sync prepares the page that ShowImpl puts on view, and HideImpl clears it again. Typed messages
 * and picker codes end in the same private send, so both share the lock and the restart of
 * polling.
 */
#pragma once
// The club chat: the newest messages on opening, a poll every five
// seconds, older pages when the list is scrolled to its head, and a send
// lock of two seconds after every send.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/selectable.h"
#include "social/club/club_screen.h"
#include "platform/ui/scroll_rect.h"
#include "social/club_chat/club_chat_emoji_button.h"
#include "social/club_chat/club_chat_list.h"
#include "ui/common/profile_decorations.h"

class TownClubChat_UICtrl final : public TownClubPanel_UICtrl {
 public:
  static constexpr double _SEND_CHAT_DELAY_SEC = 2.0;
  static constexpr double kPollSeconds = 5.0;

  platform::Ref<TownClubChatScrollControl> m_scrollCtrl;
  platform::Ref<platform::InputField> m_input;
  platform::Ref<platform::Button> m_sendBtn;
  platform::Ref<platform::Text> m_maxMemberText;
  platform::Ref<platform::Text> m_curMemberText;
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  // The emoji picker: one button per entry of the emoji table, shown and
  // hidden by its two buttons.
  platform::Ref<platform::Button> m_showEmojiBtn;
  platform::Ref<platform::Button> m_hideEmojiBtn;
  platform::Ref<platform::GameObject> m_emojiPanel;
  platform::Ref<platform::ScrollRect> m_emojiScroll;
  platform::Ref<TownClubChatEmojiPiece_UICtrl> m_emojiPiecePrefab;
  FIELDS(m_scrollCtrl, m_input, m_sendBtn, m_maxMemberText, m_curMemberText, m_openPD, m_closePD, m_showEmojiBtn,
         m_hideEmojiBtn, m_emojiPanel, m_emojiScroll, m_emojiPiecePrefab)

  void Sync(VoidDelegate<bool> onSyncEnd) override;
  platform::Routine ShowImpl() override;
  platform::Routine HideImpl() override;
  // Takes the 1-based code of the emoji table and sends it as decimal text.
  void SendEmoji(std::int32_t code);

  bool IsInputLocked() const;
  std::int32_t FirstChatID() const { return m_firstChatID; }
  std::int32_t LastChatID() const { return m_lastChatID; }
  const std::vector<platform::Ref<TownClubChatEmojiPiece_UICtrl>>& EmojiPieces() const { return m_SpawnedEmojiPieces; }
  void SetEmojiPanelShown(bool on);

 protected:
  void initialize() override;
  void enable() override;
  void onCleanup() override;

 private:
  void onClickedSend();
  void send(ClubChatMsgType type, std::string text);
  void setInputEnabled(bool on);
  void beginPolling();
  void push(const std::vector<CClubChatInfo>& list);
  void track(const std::vector<CClubChatInfo>& list);
  void onScrolled(float value);
  platform::Routine co_poll(int generation);
  platform::Routine co_history();
  platform::Routine co_sendLock();
  platform::Routine co_loadTemplates(std::vector<CClubChatInfo> list);

  // Copy of the input field's text; emptied only after a successful send.
  std::string m_msg;
  // Negative at first, so the input is open before the first send.
  double m_sendUnlockAt = -1.0;  // monotonic seconds
  // Carries the first page from Sync to ShowImpl, which takes it out.
  std::optional<std::vector<CClubChatInfo>> m_tempChatList;
  std::int32_t m_firstChatID = -1;
  // Handed to each poll as the id after which messages are wanted; 0 before the first one.
  std::int32_t m_lastChatID = 0;
  // Stays set for a second after a page has been handled, and after a failed request until
  // HideImpl.
  bool m_historyRunning = false;
  int m_pollGeneration = 0;
  platform::UiEvent<float>::Id m_scrollListener{};
  // Tells HideImpl whether m_scrollListener holds a listener to remove.
  bool m_listening = false;
  // Owned here, but rows reach it through the list's static pointer, which has to be cleared
  // before this panel goes.
  CProfileDecorationAssets m_decorationAssets;
  std::vector<platform::Ref<TownClubChatEmojiPiece_UICtrl>> m_SpawnedEmojiPieces;
};
