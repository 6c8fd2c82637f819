#pragma once
// The records of the three save files: device settings ("save"), the
// player's progress (named by the account id) and the craft-news list (the
// account id followed by "_notify"). Stamps are kept as their "en-US" text.
//
// Reading is forgiving member by member: a member of the wrong kind keeps
// its default and is logged, and a stamp text that is not a date is logged
// and becomes the minimum date, so one damaged value never costs the rest
// of the file.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

struct SaveGameConfig {
  float masterVolume = 1.0f;
  float sfxVolume = 1.0f;
  float musicVolume = 1.0f;
  int Language = 42;  // the engine's language code; 42 (unknown) = not chosen
  bool CheckPush = false;
  bool EnablePush = true;
  bool EnableNightPush = true;
};

// The device settings' ranges: a volume is 0..1 (a value beyond is clamped,
// one that is not a number keeps `current`); a language is a member of
// `platform::SystemLanguage` (any other value is 42, not chosen). Both log
// what they changed, naming `what`.
float CheckedVolume(double volume, float current, const char* what);
int CheckedLanguage(std::int64_t language, const char* what);

// One flag per tutorial step. The first forty steps came first; a save
// written with forty flags is completed with the later ones still to show.
inline constexpr std::size_t kTutorialFlagCount = 53;

struct SaveGameData {
  static constexpr int VERSION = 13;

  SaveGameData();

  int version = 0;
  // Per tutorial step: still to be shown (true) or done (false).
  std::optional<std::vector<bool>> AvilableTutorial;
  std::uint32_t Tutorial_UnlockSkinID = 0;
  int TryStageCnt = 0;
  std::uint32_t TownBgmUID = 0;
  std::string TownBgmName;
  std::string WatchedWitchWorldStamp;
  std::string WatchedWitchWorldQuickOpenUIStamp;
  std::optional<std::vector<std::uint32_t>> craftBookmarks;
  std::optional<std::vector<std::uint32_t>> CashPackageRedDots;
  std::string FavorMisionPlayStamp;
  std::uint32_t InformationFlags = 0;
  int CashPackageMatchFailedCount = 0;
  std::string TodayClubEventGuideStamp;
  std::string TodayCashPackageMagicSphereGuideStamp;
  std::string TodaySeasonPassEventGuideStamp;
  std::string TodayCashbackStamp;
  std::string TodayCashPackageNoviceGuideStamp;
  std::string TodayCashPackageFavorMissionGuideStamp;
  std::string TodayCashPackageChallengeGuideStamp;
  std::string TodayExchangeEventStamp;

  static std::vector<bool> AllTutorialsToShow() { return std::vector<bool>(kTutorialFlagCount, true); }
};

struct SavedIssueData {
  std::optional<std::vector<std::uint32_t>> m_slotUIDs;
};

void to_json(nlohmann::json& j, const SaveGameConfig& v);
void from_json(const nlohmann::json& j, SaveGameConfig& v);
void to_json(nlohmann::json& j, const SaveGameData& v);
void from_json(const nlohmann::json& j, SaveGameData& v);
void to_json(nlohmann::json& j, const SavedIssueData& v);
void from_json(const nlohmann::json& j, SavedIssueData& v);
