/*
 * Fills chat rows and works out their heights for a stack list whose rows differ in size. Shown
 * and simulated rows both go through DisplayText and measure, so the height reserved for a message
 * matches the one it has on view. Emoji names and atlases come from the club screen's statics, and
 * the decorations from a static pointer that the chat panel sets while it is shown.
 */
#include "social/club_chat/club_chat_list.h"

#include "framework/foundation/string_convertor.h"
#include "game/shell/pomelo_helper.h"
#include "platform/ui/rect_transform.h"
#include "social/club/club_screen.h"
#include "social/player_text.h"
#include "ui/common/ui_helper.h"

// --- rows ------------------------------------------------------------------------------

void TownClubChatPiece_UICtrl::SetEmojiTable(std::vector<std::string> names) {
  TownClub_UICtrl::__SetEmojiTable(std::move(names));
}

const std::string* TownClubChatPiece_UICtrl::EmojiName(const std::string& code) {
  const std::vector<std::string>& table = TownClub_UICtrl::EmojiTable();
  const int n = CStringConvertor::ToInt32(code, 0);
  // Codes are 1-based: with 40 entries "1" gives table[0], "40" gives table[39], and 0 or 41 gives
  // none. The pointer leads into the table itself, so callers use it at once and do not store it.
  if (n < 1 || static_cast<std::size_t>(n) > table.size()) return nullptr;
  return &table[static_cast<std::size_t>(n - 1)];
}

std::string TownClubChatPiece_UICtrl::DisplayText(const CClubChatInfo& info) {
  switch (info.MsgType) {
    case ClubChatMsgType::Notice: return FillNotice(info.Msg, info.m_nickName);
    case ClubChatMsgType::SelfEmoji:
    // A known emoji has no text because the row's image shows it; an unknown code leaves a "?"
    // instead.
    case ClubChatMsgType::OtherEmoji: return EmojiName(info.Msg) != nullptr ? std::string() : std::string("?");
    default: return info.Msg;
  }
}

float TownClubChatPiece_UICtrl::measure() {
  const platform::Text* msg = m_msgText.Get();
  if (msg == nullptr) return m_baseHeight;
  // Only text beyond the first line adds height. At font size 24 one line counts as 30, so a
  // preferred height of 90 adds 60 to a base of 120 and gives 180.
  const float oneLine = static_cast<float>(msg->FontSize()) * 1.25f;
  const float lines = msg->PreferredSize().y;
  return m_baseHeight + std::max(0.0f, lines - oneLine);
}

void TownClubChatPiece_UICtrl::onSetData(const CClubChatInfo& data) {
  m_data = data;
  SetPlayerText(m_msgText.Get(), DisplayText(data));
  // A notice carries its sender's name within the text, so it gets no name effect or frame.
  if (data.MsgType != ClubChatMsgType::Notice) {
    m_decorations.SetNameEffect(TownClubChatScrollControl::Decorations(), data.m_nameEffect, data.m_nickName,
                                m_nameText.Get(), m_nameEffectRoot.Get());
    m_decorations.SetFrame(TownClubChatScrollControl::Decorations(), data.m_frame, m_frameRoot.Get());
  }
  if (platform::Text* time = m_timeText.Get()) {
    time->SetText(RelativeTimeText(ClubElapsed(CPomeloHelper::UtcNow(), data.Stamp)));
  }
  if (platform::Image* emblem = m_emblemImg.Get()) {
    const platform::SpriteAtlas* atlas = TownClub_UICtrl::EmblemAtlas();
    platform::Sprite* sprite = atlas != nullptr && data.Icon > 0
                                   ? CPomeloUIHelper::GetItemSpriteAtlas(*atlas, static_cast<std::uint32_t>(data.Icon))
                                   : nullptr;
    emblem->SetSprite(sprite);
    // Rows are reused, so the image is switched off explicitly; otherwise the emblem of the
    // previous message would stay.
    emblem->GetGameObject().SetActive(sprite != nullptr);
  }
  if (platform::Image* emoji = m_emojiImg.Get()) {
    const bool isEmoji = data.MsgType == ClubChatMsgType::SelfEmoji || data.MsgType == ClubChatMsgType::OtherEmoji;
    const std::string* name = isEmoji ? EmojiName(data.Msg) : nullptr;
    const platform::SpriteAtlas* atlas = TownClub_UICtrl::EmojiAtlas();
    platform::Sprite* sprite = name != nullptr && atlas != nullptr ? atlas->GetSprite(*name) : nullptr;
    emoji->SetSprite(sprite);
    emoji->GetGameObject().SetActive(sprite != nullptr);
  }
  // Has to follow the text change, because measure reads the label's current contents.
  m_height = measure();
}

float TownClubChatPiece_UICtrl::onSimulateHeight(const CClubChatInfo& data) {
  // Images and decorations are left out here, since measure depends only on the message label.
  SetPlayerText(m_msgText.Get(), DisplayText(data));
  return measure();
}

// --- the list ---------------------------------------------------------------------------

void TownClubChatScrollControl::initialize() {
  IOpalScrollView* sv = scrollView();
  platform::RectTransform* rect = sv != nullptr ? sv->ViewportRect() : nullptr;
  platform::GameObject* viewport = rect != nullptr ? &rect->GetGameObject() : nullptr;
  for (std::size_t kind = 0; kind < m_pools.size(); ++kind) {
    TownClubChatPiece_UICtrl* prefab = kind < m_piecePrefabs.size() ? m_piecePrefabs[kind].Get() : nullptr;
    if (prefab == nullptr && !m_piecePrefabs.empty()) prefab = m_piecePrefabs.front().Get();
    if (prefab != nullptr) prefab->GetGameObject().SetActive(false);
    m_pools[kind].Init(*this, prefab, 3, viewport, viewportLength());
  }
}

TownClubChatScrollControl::Pieces& TownClubChatScrollControl::pool(ClubChatMsgType kind) {
  const auto i = static_cast<std::size_t>(kind);
  // A kind outside the array falls back to the notice pool, which avoids an out-of-range access.
  return m_pools[i < m_pools.size() ? i : static_cast<std::size_t>(ClubChatMsgType::Notice)];
}

TownClubChatPiece_UICtrl* TownClubChatScrollControl::PieceAt(int index) {
  // The list addresses rows by index without the message kind, so the pools are searched in turn.
  for (Pieces& p : m_pools) {
    if (TownClubChatPiece_UICtrl* piece = p.At(index)) return piece;
  }
  return nullptr;
}

void TownClubChatScrollControl::showPiece(int index, float position) {
  const CClubChatInfo& data = item(index);
  if (TownClubChatPiece_UICtrl* p = pool(data.MsgType).Show(index, position)) p->_SetData(index, data);
}

void TownClubChatScrollControl::hidePiece(int index) {
  for (Pieces& p : m_pools) p.Hide(index);
}

void TownClubChatScrollControl::transferPiece(int index, float position) {
  for (Pieces& p : m_pools) p.Move(index, position);
}

float TownClubChatScrollControl::updatePiece(int index, const CClubChatInfo& data) {
  TownClubChatPiece_UICtrl* p = PieceAt(index);
  // An item without a row at the moment is measured on the simulated one.
  if (p == nullptr) return simulateHeight(data);
  p->_SetData(index, data);
  return p->Height();
}

float TownClubChatScrollControl::simulateHeight(const CClubChatInfo& data) {
  TownClubChatPiece_UICtrl* sim = pool(data.MsgType).Simulate();
  return sim != nullptr ? sim->SimulateHeight(data) : 0.0f;
}

void TownClubChatScrollControl::InsertHistory(const std::vector<CClubChatInfo>& page) {
  if (page.empty()) return;
  // Taken before the inserts, because they shift the indexes.
  const int bottom = detectViewportBottomIndex();
  HideAllVisible();
  // Each insert goes to index 0, so the page is walked backwards: for 5, 6, 7 the inserts are 7,
  // 6, 5 and the list begins with 5, 6, 7.
  for (auto it = page.rbegin(); it != page.rend(); ++it) Insert(*it, 0);
  recalculateItem();
  // The message that was at index 4 is at 14 after a page of 10.
  if (bottom >= 0) moveToAlignOnBottom(bottom + static_cast<int>(page.size()));
  RefreshContent();
}

void TownClubChatScrollControl::ClearData() {
  if (!IsEmpty()) HideAllVisible();
  Clear();
}
