#pragma once
// The club chat's emoji table: one sprite name of the club emoji atlas per
// emoji, in the picker's order. An emoji message carries the 1-based
// position of its entry, so entry n-1 is the sprite of code n.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/shell/table_reader.h"
#include "platform/object/reflection.h"

class PersistentTownClubChatEmojiTable {
 public:
  static constexpr const char* _TABLE_ASEET = "Assets/Contents/Remote/ScriptDatas/TownClubChatEmojiTable.asset";
  static constexpr const char* kAtlas = "Assets/Contents/Remote/Town/Graphics/04_Sprites/Page_Emoji/Atlas_Page_ClubEmoji.spriteatlas";

  std::vector<std::string> m_datas;
  FIELDS(m_datas)

  // The table, or none with "<where>: <what>" in `error`: a malformed
  // table, or an entry without a sprite name (a picker button that would
  // send an emoji nobody sees).
  static std::optional<PersistentTownClubChatEmojiTable> Parse(std::string_view text, std::string* error) {
    std::optional<PersistentTownClubChatEmojiTable> table = ParseTable<PersistentTownClubChatEmojiTable>(text, error);
    if (!table) return std::nullopt;
    for (std::size_t i = 0; i < table->m_datas.size(); ++i) {
      if (!table->m_datas[i].empty()) continue;
      if (error != nullptr) *error = "m_datas[" + std::to_string(i) + "]: an emoji without a sprite name";
      return std::nullopt;
    }
    return table;
  }
};
