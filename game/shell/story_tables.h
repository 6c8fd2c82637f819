#pragma once
// The story and costume tables: episodes with their chapters in play order,
// and the full sets with their favour-mission bonuses.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/object/reflection.h"

// --- "Assets/Contents/Remote/ScriptDatas/EpisodeTBL" ------------------------

struct PersistentEpisode {
  std::uint32_t UID = 0;
  std::string Name;
  std::string Image;

  FIELDS(UID, Name, Image)
};

struct PersistentChapter {
  std::uint32_t UID = 0;
  std::uint32_t EpisodeUID = 0;
  std::uint32_t MatchStage = 0;  // the regular stage that opens the chapter
  std::string Name;
  std::string SceneName;

  bool operator==(const PersistentChapter&) const = default;
  FIELDS(UID, EpisodeUID, MatchStage, Name, SceneName)
};

struct PersistentEpisodeData {
  std::vector<PersistentEpisode> Episodes;
  std::vector<PersistentChapter> Chapters;  // in play order

  FIELDS(Episodes, Chapters)
};

// --- "Assets/Contents/Remote/ScriptDatas/FullSetTBL" ------------------------

enum class PomeloAbility : std::int32_t {
  FM_Time = 0,
  FM_BoosterBomb = 1,
  FM_BoosterFever = 2,
  FM_AddBomb = 3,
  FM_AddSecFever = 4
};

struct CPersistentFullSetAbilityData {
  PomeloAbility m_type = PomeloAbility::FM_Time;
  float m_value = 0.0f;

  FIELDS(m_type, m_value)
};

struct CPersistentFullSetData {
  std::uint32_t m_setID = 0;
  std::vector<std::uint32_t> m_items;
  std::vector<CPersistentFullSetAbilityData> m_abilities;

  FIELDS(m_setID, m_items, m_abilities)
};

struct PersistentFullSetTable {
  std::vector<CPersistentFullSetData> m_datas;

  FIELDS(m_datas)
};
