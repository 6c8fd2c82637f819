/*
 * Moves messages between the club server and the chat list. Sync fetches the first page and its
 * decorations, ShowImpl hands that page to the list and begins to listen for scrolling, and
 * HideImpl takes both back. Polls, history pages and sends share one range of message ids, which
 * says where the next request starts. A generation number keeps polls apart: opening, sending and
 * hiding raise it, and a poll with an older number ends. Callbacks and routines can outlive the
 * panel, so they check a reference to it before they touch it.
 */
#include "social/club_chat/club_chat_panel.h"

#include <algorithm>
#include <cctype>

#include "game/shell/pomelo_game.h"
#include "game/shell/pomelo_helper.h"
#include "net/protocol/social_texts.h"
#include "platform/core/clock.h"
#include "platform/text/format.h"
#include "framework/app/spawn/opal_auto_core.h"
#include "platform/ui/rect_transform.h"
#include "social/club/club_manager.h"
#include "ui/common/screen_ops.h"

using E = PomeloREQError;
using platform::Routine;
using pomelo_screen::Live;

namespace {

// The send lock is timed on this clock rather than on UtcNow, so a change of the wall clock
// neither stretches nor cuts it.
double Monotonic() { return platform::Time::RealtimeSinceStartup(); }

// Also true for an empty text. The parameter is unsigned char because isspace is undefined for
// negative values, which bytes of non-ASCII text can be.
bool Blank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace

void TownClubChat_UICtrl::initialize() {
  TownClubPanel_UICtrl::initialize();
  const platform::Ref<TownClubChat_UICtrl> self(this);
  if (platform::Button* send = m_sendBtn.Get()) {
    send->OnClick().AddListener([self] {
      if (TownClubChat_UICtrl* p = Live(self)) p->onClickedSend();
    });
  }
  if (platform::Button* show = m_showEmojiBtn.Get()) {
    show->OnClick().AddListener([self] {
      if (TownClubChat_UICtrl* p = Live(self)) p->SetEmojiPanelShown(true);
    });
  }
  if (platform::Button* hide = m_hideEmojiBtn.Get()) {
    hide->OnClick().AddListener([self] {
      if (TownClubChat_UICtrl* p = Live(self)) p->SetEmojiPanelShown(false);
    });
  }
  // The club screen has loaded the emoji table before any panel wakes.
  TownClubChatEmojiPiece_UICtrl* prefab = m_emojiPiecePrefab.Get();
  platform::ScrollRect* scroll = m_emojiScroll.Get();
  platform::RectTransform* content = scroll != nullptr ? scroll->Content() : nullptr;
  if (prefab != nullptr && content != nullptr) {
    prefab->GetGameObject().SetActive(false);
    for (std::size_t i = 0; i < TownClub_UICtrl::EmojiTable().size(); ++i) {
      platform::GameObject* copy = OpalAuto::Spawn(&prefab->GetGameObject(), content->GetGameObject());
      auto* piece = copy != nullptr ? copy->GetComponent<TownClubChatEmojiPiece_UICtrl>() : nullptr;
      if (piece == nullptr) continue;
      copy->SetActive(true);
      piece->SetOwner(this);
      // The place in this vector decides which code the button gets in enable, so a skipped copy
      // leaves no gap in the codes.
      m_SpawnedEmojiPieces.emplace_back(piece);
    }
  }
  if (platform::InputField* input = m_input.Get()) {
    // Sending reads m_msg and not the field, so both events keep the copy up to date.
    input->OnValueChanged().AddListener([self](const std::string& text) {
      if (TownClubChat_UICtrl* p = Live(self)) p->m_msg = text;
    });
    input->OnEndEdit().AddListener([self](const std::string& text) {
      if (TownClubChat_UICtrl* p = Live(self)) p->m_msg = text;
    });
  }
}

void TownClubChat_UICtrl::SetEmojiPanelShown(bool on) {
  if (platform::GameObject* panel = m_emojiPanel.Get()) panel->SetActive(on);
}

void TownClubChat_UICtrl::enable() {
  const CClubInfo& club = PomeloGame::MyClubInfo();
  const platform::UtcStamp now = CPomeloHelper::UtcNow();
  const auto online = std::count_if(club.Member.begin(), club.Member.end(), [now](const CClubMember& m) {
    // The limit itself still counts: if it were 10 minutes, a member stamped exactly 10 minutes
    // ago would be online.
    return m.Stamp >= now - std::chrono::minutes(ClubManager::_ONLINE_MINUTE);
  });
  if (platform::Text* cur = m_curMemberText.Get()) cur->SetText(std::to_string(online));
  if (platform::Text* max = m_maxMemberText.Get()) {
    max->SetText(platform::Format("/{0}", static_cast<int>(club.Member.size())));
  }
  // A panel reopened shortly after a send stays locked for the rest of that time, and the routine
  // unlocks it.
  if (IsInputLocked()) {
    platform::StartRoutine(*this, co_sendLock());
  } else {
    setInputEnabled(true);
  }
  // Button i sends code i+1, the table's entry i.
  const std::vector<std::string>& emoji = TownClub_UICtrl::EmojiTable();
  for (std::size_t i = 0; i < m_SpawnedEmojiPieces.size(); ++i) {
    TownClubChatEmojiPiece_UICtrl* piece = m_SpawnedEmojiPieces[i].Get();
    // The buttons were made for the table as it was in initialize, so the index is checked against
    // the present table too.
    if (piece != nullptr && i < emoji.size()) piece->SetData(static_cast<std::int32_t>(i + 1), emoji[i]);
  }
  beginPolling();
}

void TownClubChat_UICtrl::onCleanup() {
  m_decorationAssets.Release();
  // The static pointer may already belong to another panel, so it is cleared only if it still
  // points here. Left set, it would dangle once this panel is destroyed.
  if (TownClubChatScrollControl::Decorations() == &m_decorationAssets) TownClubChatScrollControl::SetDecorations(nullptr);
}

bool TownClubChat_UICtrl::IsInputLocked() const { return Monotonic() < m_sendUnlockAt; }

void TownClubChat_UICtrl::setInputEnabled(bool on) {
  if (platform::Button* send = m_sendBtn.Get()) send->SetInteractable(on);
  if (platform::InputField* input = m_input.Get()) input->SetInteractable(on);
  if (platform::Button* emoji = m_showEmojiBtn.Get()) emoji->SetInteractable(on);
}

void TownClubChat_UICtrl::Sync(VoidDelegate<bool> onSyncEnd) {
  // -1 means that no first message is known yet: track fills it from the next list, and onScrolled
  // asks for no history until then.
  m_firstChatID = -1;
  m_lastChatID = 0;
  if (!ClubManager::IsExist()) {
    if (onSyncEnd) onSyncEnd(false);
    return;
  }
  const platform::Ref<TownClubChat_UICtrl> self(this);
  ClubManager::Ext()->ReqGetChatList(0, [self, onSyncEnd](E e, std::vector<CClubChatInfo> list) {
    TownClubChat_UICtrl* p = Live(self);
    if (p == nullptr || e != E::NONE) {
      if (p != nullptr) p->ShowError(static_cast<std::int32_t>(e));
      if (onSyncEnd) onSyncEnd(false);
      return;
    }
    // Stored as a copy for ShowImpl, because the list itself is moved into the load in the next
    // statement.
    p->m_tempChatList = list;
    platform::RoutineHandle load = OpalApp::StartCo(p->co_loadTemplates(std::move(list)));
    // Success is reported only after the load has ended, so that the rows can be filled with their
    // decorations. The handle and the callback are passed as parameters because those are copied
    // into the coroutine's frame; captures would be lost with the temporary lambda.
    OpalApp::StartCo([](platform::RoutineHandle wait, VoidDelegate<bool> done) -> Routine {
      while (!wait.IsNull() && !wait.IsDone()) co_yield platform::WaitNextFrame{};
      if (done) done(true);
    }(load, onSyncEnd));
  });
}

// Takes the list by value, since the routine may still run when the caller's list is gone.
Routine TownClubChat_UICtrl::co_loadTemplates(std::vector<CClubChatInfo> list) {
  std::vector<std::uint32_t> effects;
  std::vector<std::uint32_t> frames;
  for (const CClubChatInfo& c : list) {
    effects.push_back(c.m_nameEffect);
    frames.push_back(c.m_frame);
  }
  co_yield m_decorationAssets.Load(effects, frames);
}

// Relies on lists that run from oldest to newest. The first id is set once and afterwards lowered
// only by co_history, while the last id follows each new list: after 11 to 20 and a poll with 21
// and 22, the range is 11 to 22.
void TownClubChat_UICtrl::track(const std::vector<CClubChatInfo>& list) {
  if (list.empty()) return;
  if (m_firstChatID == -1) m_firstChatID = list.front().ID;
  m_lastChatID = list.back().ID;
}

Routine TownClubChat_UICtrl::ShowImpl() {
  // Comes before the reset, because rows read this pointer when they are filled.
  TownClubChatScrollControl::SetDecorations(&m_decorationAssets);
  std::vector<CClubChatInfo> list = m_tempChatList.value_or(std::vector<CClubChatInfo>{});
  m_tempChatList.reset();
  // Must read the ids before the list is moved away below.
  track(list);
  if (TownClubChatScrollControl* chat = m_scrollCtrl.Get()) {
    chat->Reset(std::move(list));
    if (!chat->IsEmpty()) chat->MoveToTail();
  }
  co_yield PlayTimeline(m_openPD);
  // The list lays itself out and reaches its tail on the frames after the
  // reset; listening before would read the head and load a page nobody
  // scrolled to.
  for (int i = 0; i < 2; ++i) co_yield platform::WaitNextFrame{};
  if (TownClubChatScrollControl* chat = m_scrollCtrl.Get(); chat != nullptr && chat->ScrollView() != nullptr) {
    const platform::Ref<TownClubChat_UICtrl> self(this);
    m_scrollListener = chat->ScrollView()->OnScrollValueChanged().AddListener([self](float value) {
      if (TownClubChat_UICtrl* p = Live(self)) p->onScrolled(value);
    });
    m_listening = true;
  }
}

Routine TownClubChat_UICtrl::HideImpl() {
  co_yield PlayTimeline(m_closePD);
  if (TownClubChatScrollControl* chat = m_scrollCtrl.Get()) {
    // The listener goes before the list is emptied, so that a scroll event caused by the clearing
    // cannot start a history load.
    if (m_listening && chat->ScrollView() != nullptr) chat->ScrollView()->OnScrollValueChanged().RemoveListener(m_scrollListener);
    chat->ClearData();
  }
  m_listening = false;
  // Ends the running poll at its next check and drops an answer that is still on its way.
  ++m_pollGeneration;
  m_historyRunning = false;
  m_decorationAssets.Release();
  if (TownClubChatScrollControl::Decorations() == &m_decorationAssets) TownClubChatScrollControl::SetDecorations(nullptr);
}

void TownClubChat_UICtrl::onScrolled(float value) {
  // Scrolling can report the head many times in a row; the flag lets only one history request run
  // at a time.
  if (value < 1.0f || m_historyRunning || m_firstChatID < 0) return;
  m_historyRunning = true;
  platform::StartRoutine(*this, co_history());
}

void TownClubChat_UICtrl::beginPolling() {
  // An older poll compares its own number with this one and stops, so at most one goes on.
  const int generation = ++m_pollGeneration;
  platform::StartRoutine(*this, co_poll(generation));
}

// A failing poll shows its box once and then waits longer each time, so a
// lost connection neither stacks boxes nor hammers the server.
Routine TownClubChat_UICtrl::co_poll(int generation) {
  const platform::Ref<TownClubChat_UICtrl> self(this);
  double wait = kPollSeconds;
  bool shown = false;
  while (Live(self) != nullptr && m_pollGeneration == generation) {
    co_yield platform::WaitForSeconds{wait};
    // Tested again because the panel, the generation or the manager may have changed during the
    // wait.
    if (Live(self) == nullptr || m_pollGeneration != generation || !ClubManager::IsExist()) co_return;
    // Routine and callback share ownership of the answer, so a late callback still has a valid
    // place to write to after the routine has ended.
    auto answer = std::make_shared<std::optional<std::pair<E, std::vector<CClubChatInfo>>>>();
    ClubManager::Ext()->ReqGetChatList(m_lastChatID, [answer](E e, std::vector<CClubChatInfo> list) {
      answer->emplace(e, std::move(list));
    });
    while (!answer->has_value()) co_yield platform::WaitNextFrame{};
    // A send that began meanwhile brings its own list and restarts the polling, so this answer is
    // dropped.
    if (Live(self) == nullptr || m_pollGeneration != generation) co_return;
    const auto& [e, list] = **answer;
    if (e == E::NONE) {
      wait = kPollSeconds;
      shown = false;
      push(list);
      continue;
    }
    if (e == E::NOT_EXIST_MY_CLUB) {
      ShowError(static_cast<std::int32_t>(e));
      co_return;
    }
    if (!shown) ShowClubSystemError(static_cast<std::int32_t>(e));
    shown = true;
    // Repeated failures wait 10, 20, 40 and then 60 seconds; a success returns to 5.
    wait = std::min(wait * 2.0, 60.0);
  }
}

void TownClubChat_UICtrl::push(const std::vector<CClubChatInfo>& list) {
  TownClubChatScrollControl* chat = m_scrollCtrl.Get();
  if (chat == nullptr) return;
  if (list.empty()) {
    if (!chat->IsEmpty()) chat->RefreshContent();
    return;
  }
  track(list);
  for (const CClubChatInfo& c : list) chat->Push(c);
  chat->RefreshContentAndAutoScroll();
}

Routine TownClubChat_UICtrl::co_history() {
  const platform::Ref<TownClubChat_UICtrl> self(this);
  if (!ClubManager::IsExist()) co_return;
  auto answer = std::make_shared<std::optional<std::pair<E, std::vector<CClubChatInfo>>>>();
  ClubManager::Ext()->ReqGetChatHistoryList(m_firstChatID, [answer](E e, std::vector<CClubChatInfo> list) {
    answer->emplace(e, std::move(list));
  });
  while (!answer->has_value()) co_yield platform::WaitNextFrame{};
  if (Live(self) == nullptr) co_return;
  const auto& [e, list] = **answer;
  if (e != E::NONE) {
    // No further page is asked for until the panel is shown again.
    ShowError(static_cast<std::int32_t>(e));
    co_return;
  }
  // Only pages strictly older than what is shown go in front.
  std::vector<CClubChatInfo> older;
  for (const CClubChatInfo& c : list) {
    // With m_firstChatID at 50, an answer of 45 to 50 keeps 45 to 49.
    if (c.ID < m_firstChatID) older.push_back(c);
  }
  // Waits for the decorations first, so that the inserted rows can use them at once.
  co_yield co_loadTemplates(older);
  if (TownClubChatScrollControl* chat = m_scrollCtrl.Get()) {
    if (older.empty()) {
      if (!chat->IsEmpty()) chat->RefreshContent();
    } else {
      // The page is oldest first, so its front is the new head and the id from which the next page
      // is asked.
      m_firstChatID = older.front().ID;
      chat->InsertHistory(older);
    }
  }
  // A list held at its head therefore asks for at most about one page per second.
  co_yield platform::WaitForSeconds{1.0};
  m_historyRunning = false;
}

void TownClubChat_UICtrl::onClickedSend() {
  if (IsInputLocked()) return;
  if (m_msg.empty() || Blank(m_msg)) return;
  // The separator is refused before anything is sent, and the typed text stays in the field for
  // correction.
  if (packed::HoldsSeparator(m_msg)) {
    ShowClubMessage("#ID_CLUB_MSG_CONTAIN_ILLEGAL_CHARACTER");
    return;
  }
  send(ClubChatMsgType::SelfMsg, m_msg);
}

void TownClubChat_UICtrl::SendEmoji(std::int32_t code) { send(ClubChatMsgType::SelfEmoji, std::to_string(code)); }

void TownClubChat_UICtrl::send(ClubChatMsgType type, std::string text) {
  if (!ClubManager::IsExist()) return;
  // Pauses polling during the request. The answer starts it again, unless the panel or the club is
  // gone.
  ++m_pollGeneration;
  // Must be set before co_sendLock starts, because that routine unlocks the input at once when no
  // lock is running.
  m_sendUnlockAt = Monotonic() + _SEND_CHAT_DELAY_SEC;
  platform::StartRoutine(*this, co_sendLock());
  pomelo_screen::ShowBusy();
  const platform::Ref<TownClubChat_UICtrl> self(this);
  ClubManager::Ext()->ReqSendChat(type, std::move(text), [self](E e, std::vector<CClubChatInfo> list) {
    // Stands before the Live check so that the busy display also ends when the panel is gone.
    pomelo_screen::HideBusy();
    TownClubChat_UICtrl* p = Live(self);
    if (p == nullptr) return;
    p->SetEmojiPanelShown(false);
    if (e == E::NONE) {
      // Sent: the field is emptied. A failed send keeps what was typed.
      p->m_msg.clear();
      // The change raises no event, which is why m_msg is cleared separately.
      if (platform::InputField* input = p->m_input.Get()) input->SetTextWithoutNotify("");
      p->push(list);
    } else if (e == E::NOT_EXIST_MY_CLUB) {
      p->ShowError(static_cast<std::int32_t>(e));
      return;
    } else {
      ShowClubSystemError(static_cast<std::int32_t>(e));
    }
    p->beginPolling();
  });
}

// Reads the unlock time anew on each frame, so a later send also prolongs a lock that is already
// being waited for.
Routine TownClubChat_UICtrl::co_sendLock() {
  const platform::Ref<TownClubChat_UICtrl> self(this);
  setInputEnabled(false);
  while (Live(self) != nullptr && IsInputLocked()) co_yield platform::WaitNextFrame{};
  if (Live(self) != nullptr) setInputEnabled(true);
}
