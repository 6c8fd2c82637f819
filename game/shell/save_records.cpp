/*
 * Converts the three save records to and from JSON. Writing is a plain list of keys; reading goes
 * through MemberReader, which looks up one member at a time, checks its kind and range, and leaves
 * the record's present value alone when the member is absent. Volumes and the language pass
 * through further range checks. Because the readers fill an existing record, the defaults are
 * whatever it held before, normally those its constructor set.
 */
#include "game/shell/save_records.h"

#include <cmath>
#include <limits>

#include "framework/foundation/opal_log.h"
#include "framework/foundation/save_game.h"
#include "game/shell/pomelo_helper.h"
#include "platform/input/system_language.h"
#include "platform/text/stamp.h"

namespace {

using nlohmann::json;

// Returns nothing, which lets the readers below log and leave in one return statement.
void LogUnreadable(const char* record, const char* member) {
  ReportUnreadMember("[Pomelo]", std::string(record) + "." + member, "unreadable, default kept.", false);
}

// Tells whether a JSON number can be stored in TInt without changing. The unsigned case comes
// first because a value above the int64 maximum would turn negative if read as int64. For a 32-bit
// int, 3000000000 is refused, while std::uint32_t takes it; -1 is the other way round. A number
// with a fraction part, even 3.0, is refused.
template <class TInt>
bool FitsInteger(const json& value) {
  if (value.is_number_unsigned())
    return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<TInt>::max());
  if (!value.is_number_integer()) return false;
  const std::int64_t v = value.get<std::int64_t>();
  return v >= static_cast<std::int64_t>(std::numeric_limits<TInt>::min()) &&
         v <= static_cast<std::int64_t>(std::numeric_limits<TInt>::max());
}

// Reads `member` of `j` into `out` when present and of the right kind.
class MemberReader {
 public:
  // Keeps a reference and a pointer, not copies, so both arguments must outlive the reader. It is
  // meant as a local inside from_json.
  MemberReader(const json& j, const char* record) : m_j(j), m_record(record) {}

  // On a missing or unfit member `out` is not touched; only the unfit one is logged.
  template <class TInt>
  void Integer(const char* member, TInt& out) const {
    const json* v = find(member);
    if (v == nullptr) return;
    if (!FitsInteger<TInt>(*v)) return LogUnreadable(m_record, member);
    out = v->get<TInt>();
  }
  // Read as a double first: a number beyond float's range must not be
  // narrowed (it would become infinity, saved as null).
  void Volume(const char* member, float& out) const {
    const json* v = find(member);
    if (v == nullptr) return;
    if (!v->is_number()) return LogUnreadable(m_record, member);
    out = CheckedVolume(v->get<double>(), out, (std::string(m_record) + "." + member).c_str());
  }
  void Boolean(const char* member, bool& out) const {
    const json* v = find(member);
    if (v == nullptr) return;
    if (!v->is_boolean()) return LogUnreadable(m_record, member);
    out = v->get<bool>();
  }
  void Text(const char* member, std::string& out) const {
    const json* v = find(member);
    // Null is passed over without a log entry, and the present text stays.
    if (v == nullptr || v->is_null()) return;
    if (!v->is_string()) return LogUnreadable(m_record, member);
    out = v->get<std::string>();
  }
  // A stamp that is not a date text becomes the minimum date.
  void Stamp(const char* member, std::string& out) const {
    const json* v = find(member);
    if (v == nullptr) return;
    // The text is stored as it was read, not reformatted; the parse only proves that it is a date.
    // A missing member keeps the present stamp, while a wrong kind, null included, is replaced by
    // the minimum date.
    if (v->is_string() && platform::ParseEnUsStamp(v->get<std::string>())) {
      out = v->get<std::string>();
      return;
    }
    ReportUnreadMember("[Pomelo]", std::string(m_record) + "." + member, "not a date, using the minimum date.", true);
    out = CPomeloHelper::ToUTCStr(platform::kMinStamp);
  }
  // Null is "absent".
  void UIntList(const char* member, std::optional<std::vector<std::uint32_t>>& out) const {
    const json* v = find(member);
    if (v == nullptr) return;
    if (v->is_null()) {
      out.reset();
      return;
    }
    if (!v->is_array()) return LogUnreadable(m_record, member);
    // Built aside and moved into `out` only when complete, so one bad element rejects the whole
    // list and leaves the previous one intact instead of half replaced.
    std::vector<std::uint32_t> list;
    for (const json& e : *v) {
      if (!FitsInteger<std::uint32_t>(e)) return LogUnreadable(m_record, member);
      list.push_back(e.get<std::uint32_t>());
    }
    out = std::move(list);
  }
  void BoolList(const char* member, std::optional<std::vector<bool>>& out) const {
    const json* v = find(member);
    if (v == nullptr) return;
    if (v->is_null()) {
      out.reset();
      return;
    }
    if (!v->is_array()) return LogUnreadable(m_record, member);
    std::vector<bool> list;
    for (const json& e : *v) {
      // Only true and false count; a list written as 0 and 1 is refused.
      if (!e.is_boolean()) return LogUnreadable(m_record, member);
      list.push_back(e.get<bool>());
    }
    out = std::move(list);
  }

 private:
  const json* find(const char* member) const {
    // A document that is not an object has no members, so every read finds nothing and the record
    // keeps its defaults.
    if (!m_j.is_object()) return nullptr;
    const auto it = m_j.find(member);
    return it == m_j.end() ? nullptr : &*it;
  }

  const json& m_j;
  const char* m_record;
};

// Writes an absent list as null, which the list readers turn back into "absent". An empty list is
// written as [] and stays distinct from it.
template <class T>
json OptionalList(const std::optional<std::vector<T>>& list) {
  return list ? json(*list) : json(nullptr);
}

}  // namespace

// --- SaveGameConfig ---------------------------------------------------------

float CheckedVolume(double volume, float current, const char* what) {
  // Tested first because every comparison with NaN is false: it would miss the range check and end
  // up as full volume.
  if (std::isnan(volume)) {
    OpalLog::Warning(std::string("[Pomelo] ") + what + ": not a number, " + json(current).dump() + " kept.");
    return current;
  }
  // Both ends are allowed. Beyond them, -0.2 becomes 0 and 1.5 becomes 1.
  if (volume >= 0.0 && volume <= 1.0) return static_cast<float>(volume);
  const float clamped = volume < 0.0 ? 0.0f : 1.0f;
  OpalLog::Warning(std::string("[Pomelo] ") + what + ": " + json(volume).dump() + " is outside 0..1, " +
                   json(clamped).dump() + " used.");
  return clamped;
}

int CheckedLanguage(std::int64_t language, const char* what) {
  // Unknown is also the upper bound, so 0 to 42 pass and -1 or 43 become 42. The wide parameter
  // lets a number too big for int be judged before it is narrowed.
  constexpr auto kNotChosen = static_cast<std::int64_t>(platform::SystemLanguage::Unknown);
  if (language >= 0 && language <= kNotChosen) return static_cast<int>(language);
  OpalLog::Warning(std::string("[Pomelo] ") + what + ": " + std::to_string(language) + " is not a language, " +
                   std::to_string(kNotChosen) + " (not chosen) used.");
  return static_cast<int>(kNotChosen);
}

// The key strings are the file format and must match those in from_json letter for letter. A
// renamed key makes the value in an existing file read as absent.
void to_json(json& j, const SaveGameConfig& v) {
  j = json::object();
  j["masterVolume"] = v.masterVolume;
  j["sfxVolume"] = v.sfxVolume;
  j["musicVolume"] = v.musicVolume;
  j["Language"] = v.Language;
  j["CheckPush"] = v.CheckPush;
  j["EnablePush"] = v.EnablePush;
  j["EnableNightPush"] = v.EnableNightPush;
}

void from_json(const json& j, SaveGameConfig& v) {
  const MemberReader r(j, "SaveGameConfig");
  r.Volume("masterVolume", v.masterVolume);
  r.Volume("sfxVolume", v.sfxVolume);
  r.Volume("musicVolume", v.musicVolume);
  // Read through a 64-bit local so that a number such as 5000000000 still reaches CheckedLanguage
  // and becomes 42. Read straight into an int, it would be refused and the present language kept.
  // A member of the wrong kind leaves the present value, which is then checked too.
  std::int64_t language = v.Language;
  r.Integer("Language", language);
  v.Language = CheckedLanguage(language, "SaveGameConfig.Language");
  r.Boolean("CheckPush", v.CheckPush);
  r.Boolean("EnablePush", v.EnablePush);
  r.Boolean("EnableNightPush", v.EnableNightPush);
}

// --- SaveGameData -----------------------------------------------------------

SaveGameData::SaveGameData() {
  const std::string minimum = CPomeloHelper::ToUTCStr(platform::kMinStamp);
  // Every stamp member belongs in this list: one left out would start as empty text, which is not
  // a date. Members absent from a file keep this minimum.
  for (std::string* stamp :
       {&WatchedWitchWorldStamp, &WatchedWitchWorldQuickOpenUIStamp, &FavorMisionPlayStamp, &TodayClubEventGuideStamp,
        &TodayCashPackageMagicSphereGuideStamp, &TodaySeasonPassEventGuideStamp, &TodayCashbackStamp,
        &TodayCashPackageNoviceGuideStamp, &TodayCashPackageFavorMissionGuideStamp,
        &TodayCashPackageChallengeGuideStamp, &TodayExchangeEventStamp}) {
    *stamp = minimum;
  }
}

void to_json(json& j, const SaveGameData& v) {
  j = json::object();
  // Writes the version the record holds, not the VERSION constant, so whoever saves has to set it
  // first.
  j["version"] = v.version;
  j["AvilableTutorial"] = OptionalList(v.AvilableTutorial);
  j["Tutorial_UnlockSkinID"] = v.Tutorial_UnlockSkinID;
  j["TryStageCnt"] = v.TryStageCnt;
  j["TownBgmUID"] = v.TownBgmUID;
  j["TownBgmName"] = v.TownBgmName;
  j["WatchedWitchWorldStamp"] = v.WatchedWitchWorldStamp;
  j["WatchedWitchWorldQuickOpenUIStamp"] = v.WatchedWitchWorldQuickOpenUIStamp;
  j["craftBookmarks"] = OptionalList(v.craftBookmarks);
  j["CashPackageRedDots"] = OptionalList(v.CashPackageRedDots);
  j["FavorMisionPlayStamp"] = v.FavorMisionPlayStamp;
  j["InformationFlags"] = v.InformationFlags;
  j["CashPackageMatchFailedCount"] = v.CashPackageMatchFailedCount;
  j["TodayClubEventGuideStamp"] = v.TodayClubEventGuideStamp;
  j["TodayCashPackageMagicSphereGuideStamp"] = v.TodayCashPackageMagicSphereGuideStamp;
  j["TodaySeasonPassEventGuideStamp"] = v.TodaySeasonPassEventGuideStamp;
  j["TodayCashbackStamp"] = v.TodayCashbackStamp;
  j["TodayCashPackageNoviceGuideStamp"] = v.TodayCashPackageNoviceGuideStamp;
  j["TodayCashPackageFavorMissionGuideStamp"] = v.TodayCashPackageFavorMissionGuideStamp;
  j["TodayCashPackageChallengeGuideStamp"] = v.TodayCashPackageChallengeGuideStamp;
  j["TodayExchangeEventStamp"] = v.TodayExchangeEventStamp;
}

void from_json(const json& j, SaveGameData& v) {
  const MemberReader r(j, "SaveGameData");
  r.Integer("version", v.version);
  // The list is taken at whatever length the file has; nothing here completes a shorter one.
  // Likewise the version is only read, not acted on.
  r.BoolList("AvilableTutorial", v.AvilableTutorial);
  r.Integer("Tutorial_UnlockSkinID", v.Tutorial_UnlockSkinID);
  r.Integer("TryStageCnt", v.TryStageCnt);
  r.Integer("TownBgmUID", v.TownBgmUID);
  r.Text("TownBgmName", v.TownBgmName);
  r.Stamp("WatchedWitchWorldStamp", v.WatchedWitchWorldStamp);
  r.Stamp("WatchedWitchWorldQuickOpenUIStamp", v.WatchedWitchWorldQuickOpenUIStamp);
  r.UIntList("craftBookmarks", v.craftBookmarks);
  r.UIntList("CashPackageRedDots", v.CashPackageRedDots);
  r.Stamp("FavorMisionPlayStamp", v.FavorMisionPlayStamp);
  r.Integer("InformationFlags", v.InformationFlags);
  r.Integer("CashPackageMatchFailedCount", v.CashPackageMatchFailedCount);
  r.Stamp("TodayClubEventGuideStamp", v.TodayClubEventGuideStamp);
  r.Stamp("TodayCashPackageMagicSphereGuideStamp", v.TodayCashPackageMagicSphereGuideStamp);
  r.Stamp("TodaySeasonPassEventGuideStamp", v.TodaySeasonPassEventGuideStamp);
  r.Stamp("TodayCashbackStamp", v.TodayCashbackStamp);
  r.Stamp("TodayCashPackageNoviceGuideStamp", v.TodayCashPackageNoviceGuideStamp);
  r.Stamp("TodayCashPackageFavorMissionGuideStamp", v.TodayCashPackageFavorMissionGuideStamp);
  r.Stamp("TodayCashPackageChallengeGuideStamp", v.TodayCashPackageChallengeGuideStamp);
  r.Stamp("TodayExchangeEventStamp", v.TodayExchangeEventStamp);
}

// --- SavedIssueData ---------------------------------------------------------

void to_json(json& j, const SavedIssueData& v) {
  j = json::object();
  j["m_slotUIDs"] = OptionalList(v.m_slotUIDs);
}

// A missing key keeps the present list, while null clears it.
void from_json(const json& j, SavedIssueData& v) {
  const MemberReader r(j, "SavedIssueData");
  r.UIntList("m_slotUIDs", v.m_slotUIDs);
}
