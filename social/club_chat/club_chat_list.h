#pragma once
// The club chat's list: rows of different heights on the insertable stack
// list, one row pool per kind (own and other texts and emoji, notices),
// every message measured on its kind's hidden row before it is shown.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/shell/club_chat_records.h"
#include "platform/object/ref.h"
#include "platform/ui/graphic.h"
#include "ui/common/profile_decorations.h"
#include "ui/lists/pomelo_stack_scroll_control.h"

enum class ClubChatMsgLayout : std::int32_t { LAST = 4, COUNT = 5 };

class TownClubChatPiece_UICtrl : public ExtensionPieceCtrl<CClubChatInfo> {
 public:
  platform::Ref<platform::Text> m_msgText;
  platform::Ref<platform::Text> m_nameText;
  platform::Ref<platform::Text> m_timeText;
  platform::Ref<platform::Image> m_emblemImg;
  platform::Ref<platform::Image> m_emojiImg;
  platform::Ref<platform::GameObject> m_frameRoot;
  platform::Ref<platform::GameObject> m_nameEffectRoot;
  // The row's height with a one-line text; a longer text adds its extra
  // lines.
  float m_baseHeight = 120.0f;
  FIELDS(m_msgText, m_nameText, m_timeText, m_emblemImg, m_emojiImg, m_frameRoot, m_nameEffectRoot, m_baseHeight)

  float Height() const override { return m_height; }
  const CClubChatInfo& Shown() const { return m_data; }

  // The text a row shows for a record: a notice's "{0}" holds the sender's
  // name; an emoji whose code lies outside the table shows nothing.
  static std::string DisplayText(const CClubChatInfo& info);
  // The emoji table's entry of a code, or none.
  static const std::string* EmojiName(const std::string& code);
  static void SetEmojiTable(std::vector<std::string> names);

 protected:
  void onSetData(const CClubChatInfo& data) override;
  float onSimulateHeight(const CClubChatInfo& data) override;
  void onRelease() override { m_decorations.Clear(); }

 private:
  float measure();

  CClubChatInfo m_data;
  float m_height = 0.0f;
  CProfileDecorationSlot m_decorations;
};

class TownClubChatScrollControl : public VerticalPomeloStackScrollControl<CClubChatInfo> {
 public:
  // One template per `ClubChatMsgType`; a kind without one uses the first.
  std::vector<platform::Ref<TownClubChatPiece_UICtrl>> m_piecePrefabs;
  FIELDS(m_scrollView, m_piecePrefabs, m_itemSpacing)

  void customizePiece(ExtensionPieceCtrl<CClubChatInfo>*) {}
  // Older messages (oldest first) in front; the message at the bottom edge
  // of the view stays where it is.
  void InsertHistory(const std::vector<CClubChatInfo>& page);
  void ClearData();
  int GetViewportBottomIndex() const { return detectViewportBottomIndex(); }
  TownClubChatPiece_UICtrl* PieceAt(int index);
  IOpalScrollView* ScrollView() const { return scrollView(); }
  static void SetDecorations(const CProfileDecorationAssets* assets) { s_decorations = assets; }
  static const CProfileDecorationAssets* Decorations() { return s_decorations; }

 protected:
  void initialize() override;
  void showPiece(int index, float position) override;
  void hidePiece(int index) override;
  void transferPiece(int index, float position) override;
  float updatePiece(int index, const CClubChatInfo& data) override;
  float simulateHeight(const CClubChatInfo& data) override;

 private:
  using Pieces = lists_detail::PieceSet<TownClubChatPiece_UICtrl, TownClubChatScrollControl>;
  Pieces& pool(ClubChatMsgType kind);

  std::array<Pieces, static_cast<std::size_t>(ClubChatMsgLayout::COUNT)> m_pools;
  static inline const CProfileDecorationAssets* s_decorations = nullptr;
};
