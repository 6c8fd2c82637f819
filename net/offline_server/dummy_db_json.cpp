// The save file's layout: one field list per record, read and written by
// the same list. Date-times are absent (their text twins stand in).
#include <charconv>
#include <concepts>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <type_traits>

#include "net/offline_server/dummy_db.h"
#include "platform/core/json_read.h"

namespace {

using Json = nlohmann::json;

// One overload per record, all declared ahead of the writers and the reader so that a record may
// hold another whose list is defined further down. IO is Out, TextOut or In, and a list calls it
// once per member with the saved name and the member. The record comes as a mutable reference
// because In assigns through it; the two writers only look.
template <class IO>
void Fields(IO& io, CDummyDB& r);
template <class IO>
void Fields(IO& io, CDummyUserInfo_DB& r);
template <class IO>
void Fields(IO& io, CDummyUserLoadout_DB& r);
template <class IO>
void Fields(IO& io, CDummyAssistantLoadout_DB& r);
template <class IO>
void Fields(IO& io, CDummyFurnitureLoadout_DB& r);
template <class IO>
void Fields(IO& io, CDummyUserAttendanceBasicInfo_DB& r);
template <class IO>
void Fields(IO& io, CDummyUserAttendanceEventInfo_DB& r);
template <class IO>
void Fields(IO& io, CDummyUserAssistInfo_DB& r);
template <class IO>
void Fields(IO& io, CDummyUserAssistItemInfo_DB& r);
template <class IO>
void Fields(IO& io, CDummyUserFavorMission_DB& r);
template <class IO>
void Fields(IO& io, CFavorMissionNPCInfo& r);
template <class IO>
void Fields(IO& io, CDummyFavorMissionRankingTable_DB& r);
template <class IO>
void Fields(IO& io, CDummyFavorMissionRankingInfo& r);
template <class IO>
void Fields(IO& io, CDummyUserCraftInfo_DB& r);
template <class IO>
void Fields(IO& io, CDummyUserWitchInfo_DB& r);
template <class IO>
void Fields(IO& io, CUserWitchStageInfo& r);
template <class IO>
void Fields(IO& io, CUserWitchShopInfo& r);
template <class IO>
void Fields(IO& io, CDummyUserClubInfo_DB& r);
template <class IO>
void Fields(IO& io, CDummyUserClubMembar_DB& r);
template <class IO>
void Fields(IO& io, CDummyUserStoreInfo_DB& r);
template <class IO>
void Fields(IO& io, CBuyLimitInfo& r);
template <class IO>
void Fields(IO& io, CDummyUserPomeloMission_DB& r);
template <class IO>
void Fields(IO& io, CDummyPMMissionData& r);
template <class IO>
void Fields(IO& io, CDummyPMAchieveData& r);
template <class IO>
void Fields(IO& io, CDummyPMAchieveCondData& r);
template <class IO>
void Fields(IO& io, CDummySeasonPassInfo_DB& r);
template <class IO>
void Fields(IO& io, CDummyClothesPassInfo_DB& r);
template <class IO>
void Fields(IO& io, CDummyUserClubEventScheduleInfo_DB& r);
template <class IO>
void Fields(IO& io, CDummyUserClubEventInfo_DB& r);
template <class IO>
void Fields(IO& io, CDummyUserADInfo_DB& r);
template <class IO>
void Fields(IO& io, CDummyRouletteEventInfo& r);
template <class IO>
void Fields(IO& io, CDummyEverydayEventInfo_DB& r);

// These traits choose a branch at compile time: the primary template answers false, the
// specialisation below it true. A type that is neither scalar, enum, string nor one of these
// containers is taken for a record and needs a Fields overload.
template <class T>
struct IsStdVector : std::false_type {};
template <class T>
struct IsStdVector<std::vector<T>> : std::true_type {};
template <class T>
struct IsStdArray : std::false_type {};
template <class T, std::size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};
// Only an optional around a vector is recognised. An optional of another type falls through to the
// record branch and stops the build there.
template <class T>
struct IsOptionalVector : std::false_type {};
template <class T>
struct IsOptionalVector<std::optional<std::vector<T>>> : std::true_type {};

// Named here because the concept below takes an Out& before the class is defined; a reference to
// an incomplete class is enough for that.
class Out;
class In;

// Holds when some Fields overload accepts the type. The call is checked but not run, and it lets
// the static_assert in each record branch give a short message when a new record has no list.
template <class T>
concept Record = requires(Out& out, T& record) {
  Fields(out, record);
};

// "<json path>: <what>"; the save file's loader puts the file in front.
[[noreturn]] void Reject(const std::string& path, const std::string& what) {
  // The root has an empty path, which is shown as "/". A deeper value reads like
  // "/userInfo/AttendanceEvents/2/m_day: ...". The exception unwinds the whole read, so the first
  // bad value ends it.
  throw std::invalid_argument((path.empty() ? "/" : path) + ": " + what);
}

// Write and Out call each other: a record makes an Out, and Out writes each member through Write.
// One of them has to be declared first.
template <class T>
Json Write(const T& value);

// Gathers one record's members into a JSON object. The call operator returns the object itself,
// which is what lets a field list be one long chain of calls.
class Out {
 public:
  template <class T>
  Out& operator()(const char* name, const T& value) {
    // Assigning by key means a name used twice in one list would keep only the later value.
    // nlohmann::json sorts its keys, so the field order is not kept in this form, unlike in
    // TextOut.
    m_json[name] = Write(value);
    return *this;
  }
  // Moves the object out, so an Out is finished after this call.
  Json Take() { return std::move(m_json); }

 private:
  // Started as an object because a default Json is null, and Read refuses null where it expects a
  // record.
  Json m_json = Json::object();
};

// Declared ahead for the same mutual recursion as Write: In reads members through Read, and Read
// makes an In for a nested record.
template <class T>
void Read(const Json& json, T& value, const std::string& path);

// Looks up each listed name in one JSON object and fills the member from it. Keys that no list
// asks for are never looked at, so extra data in a save is ignored.
class In {
 public:
  In(const Json& json, const std::string& path) : m_json(json), m_path(path) {}
  template <class T>
  In& operator()(const char* name, T& value) {
    const auto it = m_json.find(name);
    // An absent or null field leaves the member as it was, which is its default in a newly made
    // record. That is how a save written before a field was added still loads. The longer path is
    // built only for a field that is present.
    if (it != m_json.end() && !it->is_null()) Read(*it, value, m_path + "/" + name);
    return *this;
  }

 private:
  // Both members are references, so the JSON value and the path must outlive the In. Read keeps to
  // this by using its In at once, inside the call that owns them.
  const Json& m_json;
  const std::string& m_path;
};

// Builds the JSON tree by the type of the value, going down through lists and records. A new kind
// of member needs a branch here, in TextOut::Value and in Read, or the three stop agreeing on the
// layout.
template <class T>
Json Write(const T& value) {
  if constexpr (std::is_enum_v<T>) {
    // Enums are stored as numbers, so renumbering the enumerators changes what an existing save
    // means.
    return Json(static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_same_v<T, bool> || std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
    return Json(value);
  } else if constexpr (IsStdVector<T>::value || IsStdArray<T>::value) {
    // Made as an array up front so that an empty list comes out as [] and not as null.
    Json list = Json::array();
    for (const auto& element : value) list.push_back(Write(element));
    return list;
  } else if constexpr (IsOptionalVector<T>::value) {
    // A missing list is written as an empty one.
    return value ? Write(*value) : Json::array();
  } else {
    static_assert(Record<T>, "no field list for this record");
    Out out;
    // A field list takes a mutable record because it also serves In. The cast is sound only while
    // the writer's call operator takes its value as const.
    Fields(out, const_cast<T&>(value));  // Out only reads
    return out.Take();
  }
}

// The save's text written straight from the records, in field order, with
// no JSON value built in between: the same layout as `Write` gives, at a
// fraction of its cost (every changing operation writes the whole file).
class TextOut {
 public:
  // Appends to the caller's string, which must outlive this object. Nested records append to the
  // same string, so nothing is copied on the way up.
  explicit TextOut(std::string& text) : m_text(text) {}
  template <class T>
  TextOut& operator()(const char* name, const T& value) {
    // The comma goes before every field but the first, so no field needs to know whether it is the
    // last. Two fields a and b with values 1 and 2 give "a":1 and then ,"b":2.
    if (!m_first) m_text += ',';
    m_first = false;
    m_text += '"';
    m_text += name;  // field names are plain identifiers
    m_text += "\":";
    Value(m_text, value);
    return *this;
  }

  // Static because list elements and the root have no name to write. The bool branch must stay
  // ahead of the integral one: bool counts as integral, and std::to_chars does not accept it.
  template <class T>
  static void Value(std::string& text, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
      text += value ? "true" : "false";
    } else if constexpr (std::is_enum_v<T>) {
      Value(text, static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T>) {
      // A 64-bit integer takes at most 20 characters, sign included, so the conversion cannot run
      // out of room and its error code is not looked at.
      char digits[24];
      const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
      text.append(digits, end);
    } else if constexpr (std::is_same_v<T, std::string>) {
      // Escaped as the JSON library escapes; text that is not UTF-8 is
      // written with replacement characters rather than failing the save.
      text += Json(value).dump(-1, ' ', false, Json::error_handler_t::replace);
    } else if constexpr (IsStdVector<T>::value || IsStdArray<T>::value) {
      text += '[';
      bool first = true;
      for (const auto& element : value) {
        if (!first) text += ',';
        first = false;
        Value(text, element);
      }
      text += ']';
    } else if constexpr (IsOptionalVector<T>::value) {
      if (value) {
        Value(text, *value);
      } else {
        // A missing list and an empty one look the same in the file. After a save and a load, a
        // list that was missing is therefore present and empty.
        text += "[]";
      }
    } else {
      static_assert(Record<T>, "no field list for this record");
      text += '{';
      // A new TextOut for each record starts with its own m_first; sharing the outer one would put
      // a comma straight after the opening brace.
      TextOut out(text);
      Fields(out, const_cast<T&>(value));  // TextOut only reads
      text += '}';
    }
  }

 private:
  std::string& m_text;
  bool m_first = true;
};

// Shared by plain integers and by enums, which pass their underlying type. An empty text from
// platform::JsonInt means success; anything else is the reason given to Reject, so a value is
// returned only when the read worked.
template <std::integral T>
T ReadInteger(const Json& json, const std::string& path) {
  T value{};
  if (std::string bad = platform::JsonInt(json, value); !bad.empty()) Reject(path, bad);
  return value;
}

// Fills the value from JSON or throws through Reject with the path of the offending spot. As in
// TextOut::Value, bool is tested before the integers so that it gets its own check.
template <class T>
void Read(const Json& json, T& value, const std::string& path) {
  if constexpr (std::is_same_v<T, bool>) {
    if (std::string bad = platform::JsonBool(json, value); !bad.empty()) Reject(path, bad);
  } else if constexpr (std::is_enum_v<T>) {
    // The number is cast as read; one without a matching enumerator is kept, not refused.
    value = static_cast<T>(ReadInteger<std::underlying_type_t<T>>(json, path));
  } else if constexpr (std::is_integral_v<T>) {
    value = ReadInteger<T>(json, path);
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (std::string bad = platform::JsonString(json, value); !bad.empty()) Reject(path, bad);
  } else if constexpr (IsStdVector<T>::value) {
    if (!json.is_array()) Reject(path, platform::JsonExpected("an array", json));
    // The old contents are replaced by fresh elements first, so a field missing from an element
    // gets its default and nothing of a former list. An empty array clears the vector.
    value.assign(json.size(), typename T::value_type{});
    for (std::size_t i = 0; i < json.size(); ++i) Read(json[i], value[i], path + "/" + std::to_string(i));
  } else if constexpr (IsStdArray<T>::value) {
    // Fixed slots: entries past the record's length are dropped, missing
    // ones keep their defaults.
    if (!json.is_array()) Reject(path, platform::JsonExpected("an array", json));
    // For an array of nine slots, a list of seven fills slots 0 to 6 and leaves 7 and 8 alone,
    // while a list of twelve loses its last three entries.
    const std::size_t n = std::min(json.size(), value.size());
    for (std::size_t i = 0; i < n; ++i) Read(json[i], value[i], path + "/" + std::to_string(i));
  } else if constexpr (IsOptionalVector<T>::value) {
    // In skips absent and null fields, so such a list stays missing. For a value that is there,
    // the vector has to exist before the branch above can check and fill it.
    value.emplace();
    Read(json, *value, path);
  } else {
    static_assert(Record<T>, "no field list for this record");
    // Null is passed over only as a named field. As the root or as a list element where a record
    // is due, it is refused here.
    if (!json.is_object()) Reject(path, platform::JsonExpected("an object", json));
    In in(json, path);
    Fields(in, value);
  }
}

// The strings are the keys in the save. Changing one makes In miss the stored value, and the
// member silently falls back to its default, so odd spellings such as userUserClubEventInfo have
// to stay.
template <class IO>
void Fields(IO& io, CDummyDB& r) {
  io("ver_user", r.ver_user)("userInfo", r.userInfo)("userAssistInfo", r.userAssistInfo)(
      "userFavorMission", r.userFavorMission)("favorMissionRankings", r.favorMissionRankings)(
      "userCraftInfo", r.userCraftInfo)("userWitchInfo", r.userWitchInfo)("userClubInfo", r.userClubInfo)(
      "userStoreInfo", r.userStoreInfo)("userPomeloMissionInfo", r.userPomeloMissionInfo)(
      "userSeasonPassInfo", r.userSeasonPassInfo)("userClothesPassInfo", r.userClothesPassInfo)(
      "userClubEventScheduleInfo", r.userClubEventScheduleInfo)("userUserClubEventInfo", r.userUserClubEventInfo)(
      "userADInfo", r.userADInfo)("userRouletteEventInfo", r.userRouletteEventInfo)("QueensBuffTier", r.QueensBuffTier)(
      "userEverydayEventInfo", r.userEverydayEventInfo);
}

// Only members listed here reach the file. HeartStamp, MagicSphereStamp and PassiveItemStamps,
// which the login code works on, are not among them; the entries with Save in their names are what
// is stored.
template <class IO>
void Fields(IO& io, CDummyUserInfo_DB& r) {
  io("AuthID", r.AuthID)("Nickname", r.Nickname)("MatchStage", r.MatchStage)(
      "RecvRewardMatchStage", r.RecvRewardMatchStage)("MysteryBox", r.MysteryBox)(
      "FailedMatchStageCnt", r.FailedMatchStageCnt)("RemainWitchCount", r.RemainWitchCount)(
      "RecvCashbackIndex", r.RecvCashbackIndex)("AccCashback", r.AccCashback)("EmblemID", r.EmblemID)(
      "ChapterID", r.ChapterID)("RubyPoint", r.RubyPoint)("FreeRubyPoint", r.FreeRubyPoint)("Points", r.Points)(
      "FactorySlotNum", r.FactorySlotNum)("Items", r.Items)("Loadout", r.Loadout)("SaveHeartStamp", r.SaveHeartStamp)(
      "SaveMagicSphereStamp", r.SaveMagicSphereStamp)("SavePassiveItemStamp", r.SavePassiveItemStamp)(
      "SaveChangeWeekMissionStamp", r.SaveChangeWeekMissionStamp)("SaveChangeDateStamp", r.SaveChangeDateStamp)(
      "AttendanceBasic", r.AttendanceBasic)("AttendanceEvents", r.AttendanceEvents)(
      "ClubEventScheduleIdx", r.ClubEventScheduleIdx)("SaveJoinClubEventStamp", r.SaveJoinClubEventStamp)(
      "SaveChangeClubEventStartStamp", r.SaveChangeClubEventStartStamp)("SaveChangeClubEventEndStamp",
                                                                        r.SaveChangeClubEventEndStamp)(
      "SaveClubLeaveStamp", r.SaveClubLeaveStamp)("MatchStars", r.MatchStars);
}

template <class IO>
void Fields(IO& io, CDummyUserLoadout_DB& r) {
  io("Player", r.Player)("Assistant", r.Assistant)("Furniture", r.Furniture);
}
template <class IO>
void Fields(IO& io, CDummyAssistantLoadout_DB& r) {
  io("fullbody", r.fullbody);
}
template <class IO>
void Fields(IO& io, CDummyFurnitureLoadout_DB& r) {
  io("fullbody", r.fullbody);
}
template <class IO>
void Fields(IO& io, CDummyUserAttendanceBasicInfo_DB& r) {
  io("m_day", r.m_day)("m_checkable", r.m_checkable);
}
template <class IO>
void Fields(IO& io, CDummyUserAttendanceEventInfo_DB& r) {
  io("m_uid", r.m_uid)("m_remainDay", r.m_remainDay)("m_day", r.m_day)("m_dayCount", r.m_dayCount)("m_checkable",
                                                                                                   r.m_checkable);
}
template <class IO>
void Fields(IO& io, CDummyUserAssistInfo_DB& r) {
  io("Items", r.Items);
}
// Even a record with a single field is an object, as in {"ItemUID":5}, so a field can be added
// later without changing the shape of older saves.
template <class IO>
void Fields(IO& io, CDummyUserAssistItemInfo_DB& r) {
  io("ItemUID", r.ItemUID);
}
template <class IO>
void Fields(IO& io, CDummyUserFavorMission_DB& r) {
  io("NPC", r.NPC)("m_kind", r.m_kind)("m_stageUID", r.m_stageUID)("m_index", r.m_index)("m_isClear", r.m_isClear)(
      "m_topScore", r.m_topScore)("m_ranking", r.m_ranking);
}
template <class IO>
void Fields(IO& io, CFavorMissionNPCInfo& r) {
  io("m_index", r.m_index);
}
template <class IO>
void Fields(IO& io, CDummyFavorMissionRankingTable_DB& r) {
  io("m_rankings", r.m_rankings);
}
template <class IO>
void Fields(IO& io, CDummyFavorMissionRankingInfo& r) {
  io("m_nickname", r.m_nickname)("m_score", r.m_score)("m_badgeUID", r.m_badgeUID)("m_nameEffectUID",
                                                                                   r.m_nameEffectUID);
}
template <class IO>
void Fields(IO& io, CDummyUserCraftInfo_DB& r) {
  io("SlotUID", r.SlotUID)("SaveEndStamp", r.SaveEndStamp);
}
template <class IO>
void Fields(IO& io, CDummyUserWitchInfo_DB& r) {
  io("m_refresh", r.m_refresh)("m_stages", r.m_stages)("m_shops", r.m_shops);
}
template <class IO>
void Fields(IO& io, CUserWitchStageInfo& r) {
  io("m_witchUID", r.m_witchUID)("m_clear", r.m_clear);
}
template <class IO>
void Fields(IO& io, CUserWitchShopInfo& r) {
  io("m_shopUID", r.m_shopUID)("m_purchased", r.m_purchased);
}
template <class IO>
void Fields(IO& io, CDummyUserClubInfo_DB& r) {
  io("ClubID", r.ClubID)("LeaderAuthID", r.LeaderAuthID)("IconUID", r.IconUID)("TotalScore", r.TotalScore)(
      "Desc", r.Desc)("Name", r.Name)("Rank", r.Rank)("Member", r.Member);
}
template <class IO>
void Fields(IO& io, CDummyUserClubMembar_DB& r) {
  io("AuthID", r.AuthID)("NickName", r.NickName)("emblemItemUID", r.emblemItemUID)("badgeItemUID", r.badgeItemUID)(
      "frameItemUID", r.frameItemUID)("nameEffectItemUID", r.nameEffectItemUID)("Score", r.Score)(
      "GiveCount", r.GiveCount)("Stamp", r.Stamp);
}
template <class IO>
void Fields(IO& io, CDummyUserStoreInfo_DB& r) {
  io("BuyLimitInfos", r.BuyLimitInfos);
}
template <class IO>
void Fields(IO& io, CBuyLimitInfo& r) {
  io("UID", r.UID)("Count", r.Count);
}
template <class IO>
void Fields(IO& io, CDummyUserPomeloMission_DB& r) {
  io("m_dailys", r.m_dailys)("m_weeks", r.m_weeks)("m_achievements", r.m_achievements)(
      "m_achievementConds", r.m_achievementConds)("m_eventDailys", r.m_eventDailys);
}
template <class IO>
void Fields(IO& io, CDummyPMMissionData& r) {
  io("m_uid", r.m_uid)("m_rewardUID", r.m_rewardUID)("m_level", r.m_level)("m_cond", r.m_cond)("m_value", r.m_value)(
      "m_isReward", r.m_isReward);
}
// There is no m_value here, unlike in the mission record above: an achievement's progress lives in
// the counter that shares its m_cond.
template <class IO>
void Fields(IO& io, CDummyPMAchieveData& r) {
  io("m_uid", r.m_uid)("m_rewardUID", r.m_rewardUID)("m_level", r.m_level)("m_cond", r.m_cond)("m_isReward",
                                                                                               r.m_isReward);
}
// One counter per condition, which several achievements may read.
template <class IO>
void Fields(IO& io, CDummyPMAchieveCondData& r) {
  io("m_cond", r.m_cond)("m_value", r.m_value);
}
template <class IO>
void Fields(IO& io, CDummySeasonPassInfo_DB& r) {
  io("m_uid", r.m_uid)("m_isPaidPass", r.m_isPaidPass)("m_saveEndStamp", r.m_saveEndStamp)("m_score", r.m_score)(
      "m_basicScore", r.m_basicScore)("m_paidScore", r.m_paidScore);
}
template <class IO>
void Fields(IO& io, CDummyClothesPassInfo_DB& r) {
  io("m_groupID", r.m_groupID)("m_uid", r.m_uid)("m_score", r.m_score)("m_basicScore", r.m_basicScore)(
      "m_completeUIDs", r.m_completeUIDs)("m_saveEndStamp", r.m_saveEndStamp);
}
// Two keys have the m_ prefix and two do not; each follows its member's name exactly.
template <class IO>
void Fields(IO& io, CDummyUserClubEventScheduleInfo_DB& r) {
  io("m_uid", r.m_uid)("m_cond", r.m_cond)("SaveStartStamp", r.SaveStartStamp)("SaveEndStamp", r.SaveEndStamp);
}
template <class IO>
void Fields(IO& io, CDummyUserClubEventInfo_DB& r) {
  io("m_hasReward", r.m_hasReward)("m_myClubEventScore", r.m_myClubEventScore);
}
template <class IO>
void Fields(IO& io, CDummyUserADInfo_DB& r) {
  io("m_townViewCount", r.m_townViewCount)("SavetownViewEndStamp", r.SavetownViewEndStamp)(
      "SaveMatchBasicEndStamp", r.SaveMatchBasicEndStamp)("SaveExtraRewardEndStamp", r.SaveExtraRewardEndStamp);
}
template <class IO>
void Fields(IO& io, CDummyRouletteEventInfo& r) {
  io("m_accPoint", r.m_accPoint)("m_lastIndex", r.m_lastIndex);
}
template <class IO>
void Fields(IO& io, CDummyEverydayEventInfo_DB& r) {
  io("m_takenUIDs", r.m_takenUIDs);
}

}  // namespace

// The name and signature are what nlohmann::json looks for, so a CDummyDB converts to Json by
// plain assignment.
void to_json(nlohmann::json& j, const CDummyDB& db) { j = Write(db); }

// Gives the whole save as compact text in field-list order, starting from the root record.
std::string DummyDBText(const CDummyDB& db) {
  std::string text;
  // Room for 64 KiB up front avoids repeated growth while appending; a longer text still grows as
  // needed.
  text.reserve(64 * 1024);
  TextOut::Value(text, db);
  return text;
}

// Reads into a new record and moves it over only when everything succeeded. If Read throws, the
// caller's database is untouched, and fields missing from the JSON get defaults rather than values
// left over from the old one.
void from_json(const nlohmann::json& j, CDummyDB& db) {
  CDummyDB read;
  Read(j, read, std::string());
  db = std::move(read);
}
