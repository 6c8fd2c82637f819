// Copying the server's answers into the game root: the login data step, the
// change application, and the parse-and-store helpers they are built from.
// A text that does not read is logged and leaves its target as it was; a
// kind or slot from the reply is checked before it indexes anything.
#include <cmath>

#include "net/protocol/api_server.h"
#include "net/protocol/packed_text.h"
#include "net/protocol/protocol_game_root.h"
#include "net/protocol/protocol_with_server.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/text/enum_traits.h"

namespace {

using Root = ProtocolGameRoot;

// Floors to whole seconds, so the stamp differences taken in this file carry no fraction of a
// second.
platform::UtcStamp UtcNow() { return std::chrono::floor<std::chrono::seconds>(platform::Time::UtcNow()); }

// An empty text is "nothing"; a text that is not a date is logged.
std::optional<platform::UtcStamp> ReadDate(const std::string& text, const char* what) {
  // Empty and unreadable texts both come back as nullopt, so a caller cannot tell them apart; only
  // the unreadable one leaves a warning. `what` is the name of the calling method and serves the
  // log line alone.
  if (text.empty()) return std::nullopt;
  const auto stamp = packed::ParseDate(text);
  if (!stamp) platform::Log::Warning(std::string("[Pomelo] ") + what + "(): Not a date '" + text + "', skipped.");
  return stamp;
}

// For fields that must be overwritten even when the date is missing. Callers that want to keep the
// old value on a missing date use ReadDate and test the result instead.
platform::UtcStamp ReadDateOrMin(const std::string& text, const char* what) {
  return ReadDate(text, what).value_or(platform::kMinStamp);
}

// Takes the value as a 64-bit integer so the test sees the number as sent; a cast to E first could
// narrow an unknown value into a defined one. Callers decide what a rejection means: skip the
// entry, drop the record or use a fallback.
template <class E>
std::optional<E> CheckedEnum(std::int64_t value, const char* what) {
  if (platform::EnumTraits<E>::IsDefinedValue(value)) return static_cast<E>(value);
  platform::Log::Warning(std::string("[Pomelo] ") + what + "(): Reject, unknown value " + std::to_string(value) + ".");
  return std::nullopt;
}

std::vector<CPomeloMissionInfo> ToMissions(const std::vector<packed::MissionEntry>& entries) {
  std::vector<CPomeloMissionInfo> out;
  out.reserve(entries.size());
  // The braces fill CPomeloMissionInfo by position, so this order must follow the order in which
  // its members are declared.
  for (const packed::MissionEntry& e : entries) out.push_back({e.uid, e.level, e.value, e.isReward});
  return out;
}

}  // namespace

// ---- the login data step ----------------------------------------------------

platform::Routine CPomeloProtocolWithServer::__loginUserDataSetting(DoLoginOutput reply, bool* applied) {
  // Cleared before any work, so each early exit leaves it false. It turns true on the last line,
  // after the roulette step has been waited for; a caller must not read it before the routine has
  // ended.
  if (applied != nullptr) *applied = false;
  const PomeloSharedData* shared = Root::SharedData();
  // A copy, with default values when no shared data is set, so the Init calls below need no null
  // checks.
  const PomeloSharedData constants = shared != nullptr ? *shared : PomeloSharedData{};
  CMyUserInfo& me = Root::MyUserInfo();

  me.AuthID = std::to_string(reply.id_user);
  APIServer::S_KEY = reply.s_key;
  // This is the start time for the heart, passive item and magic sphere managers. An empty or
  // unreadable server date falls back to UtcNow(). The stamp helpers called below do not receive
  // it; they call UtcNow() themselves.
  const platform::UtcStamp serverNow =
      ReadDate(reply.dt_server_now, "__loginUserDataSetting").value_or(UtcNow());

  // A profile that does not decode leaves the nickname and these four slots as they were, and the
  // step goes on. __EquipPlayerItems and __UpdateLoadout run later and can write the same slots,
  // in which case their values win.
  if (const auto profile = packed::DecodeProfile(reply.user_data_s)) {
    me.Nickname = profile->nickname;
    me.Loadout.SetPlayerAt(static_cast<int>(LoadoutPosPlayer::EMBLEM), profile->emblem);
    me.Loadout.SetPlayerAt(static_cast<int>(LoadoutPosPlayer::FRAME), profile->frame);
    me.Loadout.SetPlayerAt(static_cast<int>(LoadoutPosPlayer::BADGE), profile->badge);
    me.Loadout.SetPlayerAt(static_cast<int>(LoadoutPosPlayer::NAME_EFFECT), profile->nameEffect);
  }
  me.MatchStage = reply.cur_match_stage;
  me.CurrentMatchStage = reply.cur_match_stage;
  me.ChapterID = reply.id_lut_chapter_clear;

  __UpdateRuby(reply.user_ruby_s);
  // Must stay ahead of the heart and magic sphere stamps: those compute the HEART and MAGIC_SPHERE
  // amounts from the charge time and overwrite whatever this list holds for the two kinds.
  __UpdatePoints(reply.arr_user_point_s);
  // Init comes before __UpdateHeartStamp, which sets the reply's stamp on this same manager.
  // Without heart data in the reply, the manager keeps what Init gave it.
  Managers().HeartMgr.Init(serverNow, constants.MAX_HEART, constants.PURCHASE_HEART_PRICE, constants.CHARGE_RATE);
  if (reply.user_heart_data) {
    __UpdateHeartStamp(reply.user_heart_data->dt_heart_full, reply.user_heart_data->hrt_ex_num);
  }
  __SetHaveItem(reply.arr_user_item_s);
  Managers().PassiveItemManager.Init(serverNow);
  __UpdatePassive(reply.arr_user_passive_s);
  __EquipPlayerItems(reply.arr_player_items_s);
  // Runs after __EquipPlayerItems, so for a player slot named in both texts this one decides.
  __UpdateLoadout(reply.arr_loadout_data_s);
  __FavorMissionLoadout(reply.fm_race_data);
  __UpdateWitchExamTime(reply.exam_time_data);

  Root::MyClubInfo().ClubID = reply.id_club;
  // Club id 0 means no club, and any detail in the reply is then ignored. Otherwise the whole club
  // info is replaced by one built from the detail.
  if (reply.id_club != 0) __UpdateClubData(reply.club_detail);
  // An empty or unreadable date keeps the previous leave stamp rather than resetting it.
  if (const auto leave = ReadDate(reply.dt_club_withdraw, "__loginUserDataSetting")) me.ClubLeaveStamp = *leave;

  __UpdateChangeDate(reply.dt_midnight);
  __UpdateAttendanceBasic(reply.attendance_data);
  __UpdateAttendanceEvent(reply.evt_attendance_data);
  me.MysteryBox = reply.is_mysbox_next_play > 0;
  me.RemainWitchCount = reply.remain_catch_num;
  __UpdateQueensBuff(reply.queens_buff_data);
  // dt_midnight is used twice: __UpdateChangeDate stores it with a 20 second delay, while the
  // store's refresh stamp takes it unchanged.
  __SetBuyLimit(reply.arr_buy_lmt_s, reply.dt_midnight);
  __UpdateCraftInfo(reply.craft_data);

  Managers().MagicSphereManager.Init(serverNow, constants.MAX_MAGIC_SPHERES, 0, constants.CHARGE_RATE_MAGIC_SPHERES);
  if (reply.user_ms_data) __UpdateMagicSphereStamp(reply.user_ms_data->dt_ms_full, reply.user_ms_data->ms_ex_num);

  __SetAcv(reply.arr_acv_s);
  __SetMsnDay(reply.arr_msn_day_s);
  __SetMsnWeek(reply.arr_msn_week_s);
  if (!__SetMsnEvt(reply.arr_msn_evt_s)) {
    // A reply that does not parse takes the transport's fatal path; what
    // ran before stays applied, nothing after it is.
    if (APIServer* api = APIServer::DInst()) {
      api->CatchPostError({.message = "__SetMsnEvt(): the event missions do not parse"});
    }
    co_return;
  }
  __SetSeasonPass(reply.season_pass_data);
  __SetClothesPass(reply.clothes_pass_data);
  __SetClubEventSchedule(reply.club_evt_data);
  __SetClubEventRank(reply.club_evt_rank_data);
  __SetADData(reply.ad_town_data);
  __UpdateCashBackData(reply.cash_evt_data);
  __UpdateExchangeData(reply.exchange_evt_data);
  __UpdateShopDate(reply.str_shop_date);
  __SetEverydayEventData(reply.every_evt_data);
  // Waits until the roulette info has been handed to the game root, so `applied` cannot turn true
  // while that is still running.
  co_yield __SetRouletteEventData(reply.roulette_evt_data);
  // __SetHaveItem replaces the item map without calling the full set manager, unlike
  // __UpdateHaveItem, which adds each item to it. This call is the login step's counterpart and
  // has to follow the new item map.
  Managers().FullSetManager.InitItems();
  if (applied != nullptr) *applied = true;
}

// ---- change application -----------------------------------------------------

void CPomeloProtocolWithServer::__UpdateChangeRes(const std::optional<ServerChangeRes>& changes) {
  // Applies what a claim or purchase style reply changed. An empty ruby or date text returns early
  // in its helper, so that part stays as it was. Points come after the two stamps here, the
  // reverse of the login step: a HEART or MAGIC_SPHERE entry in the point list replaces the count
  // just computed from the stamp.
  if (!changes) return;
  __UpdateRuby(changes->ruby_s);
  __UpdateHeartStamp(changes->dt_hrt_full, changes->hrt_ex_num);
  __UpdateMagicSphereStamp(changes->dt_ms_full, changes->ms_ex_num);
  __UpdatePoints(changes->point_s);
  __UpdateHaveItem(changes->item_s);
  __UpdatePassive(changes->passive_s);
}

// Sets both balances to the values in the text; they are not added to the old ones. An empty text
// or one that does not decode changes nothing and fires no callback.
void CPomeloProtocolWithServer::__UpdateRuby(const std::string& text) {
  if (text.empty()) return;
  const auto pair = packed::DecodeRubyPair(text);
  if (!pair) return;
  // Read before the two writes below; afterwards the old total is gone and OnChangedRuby would get
  // the same number twice. The callback fires even when the total has not moved.
  const std::uint32_t oldTotal = Root::MyTotalRuby();
  Root::MyUserInfo().RubyPoint = pair->paid;
  Root::MyUserInfo().FreeRubyPoint = pair->free;
  if (Root::OnChangedRuby) Root::OnChangedRuby(oldTotal, Root::MyTotalRuby());
}

void CPomeloProtocolWithServer::__UpdatePoints(const std::string& text) {
  for (const packed::PointEntry& p : packed::DecodePointList(text)) {
    // The container refuses a kind outside its table with an error line.
    Root::MyPoints().SetWithoutDirty(p.kind, p.amount);
  }
}

// Counts the charges present at `now` when the last one completes at `stamp` and each takes
// chargeSeconds. With max 5 and 600 seconds per charge, a stamp 1500 seconds ahead gives (5 * 600
// - 1500) / 600 = 2.5, so 2 are ready. At 2700 seconds ahead the result is 0.5, so 0.
std::uint32_t CPomeloProtocolWithServer::ChargedCount(platform::UtcStamp stamp, platform::UtcStamp now,
                                                      std::uint32_t max, int chargeSeconds) {
  // Worked in double because the intermediate value can be negative: a stamp further ahead than
  // max * chargeSeconds would wrap around in unsigned arithmetic.
  const double remaining = static_cast<double>((stamp - now).count());
  // A stamp that has been reached means fully charged. A charge time of zero or less also counts
  // as full, which keeps the division below from dividing by zero.
  if (remaining <= 0.0 || chargeSeconds <= 0) return max;
  const double rate = chargeSeconds;
  const double v = std::trunc((static_cast<double>(max) * rate - remaining) / rate);
  // Catches negative results too, before the cast: converting a negative double to an unsigned
  // integer is undefined.
  if (v < 1.0) return 0;
  return static_cast<std::uint32_t>(std::min(v, static_cast<double>(max)));
}

// Stores the heart count and the moment of full charge together, so the shown number and the
// manager's timer rest on the same stamp. Without a readable date neither is touched, and `extra`
// is not applied either.
void CPomeloProtocolWithServer::__UpdateHeartStamp(const std::string& stampText, std::uint32_t extra) {
  const auto stamp = ReadDate(stampText, "__UpdateHeartStamp");
  if (!stamp) return;
  const PomeloSharedData* shared = Root::SharedData();
  const PomeloSharedData constants = shared != nullptr ? *shared : PomeloSharedData{};
  const std::uint32_t hearts = ChargedCount(*stamp, UtcNow(), constants.MAX_HEART, constants.CHARGE_RATE);
  // `extra` lies on top of the charged hearts and is not capped: with a maximum of 5, a stamp
  // already passed and extra 3, the stored amount is 8.
  Root::MyPoints().SetWithoutDirty(PointKind::HEART, extra + hearts);
  Managers().HeartMgr.SetStamp(*stamp);
}

// The same scheme as __UpdateHeartStamp, with the magic sphere's own maximum, charge rate, point
// kind and manager. A change to one usually belongs in the other.
void CPomeloProtocolWithServer::__UpdateMagicSphereStamp(const std::string& stampText, std::uint32_t extra) {
  const auto stamp = ReadDate(stampText, "__UpdateMagicSphereStamp");
  if (!stamp) return;
  const PomeloSharedData* shared = Root::SharedData();
  const PomeloSharedData constants = shared != nullptr ? *shared : PomeloSharedData{};
  const std::uint32_t spheres =
      ChargedCount(*stamp, UtcNow(), constants.MAX_MAGIC_SPHERES, constants.CHARGE_RATE_MAGIC_SPHERES);
  Root::MyPoints().SetWithoutDirty(PointKind::MAGIC_SPHERE, extra + spheres);
  Managers().MagicSphereManager.SetStamp(*stamp);
}

// Adds items to those already owned and marks them as new; it never removes any. The full
// replacement at login is __SetHaveItem.
void CPomeloProtocolWithServer::__UpdateHaveItem(const std::string& text) {
  CMyUserInfo& me = Root::MyUserInfo();
  for (const std::uint32_t uid : packed::DecodeU32List(text)) {
    // Owned items are passed over so they do not get the new-item marks again. This also covers an
    // id repeated within one text, since the first pass has already put it into Items.
    if (me.Items.contains(uid)) continue;
    const auto& table = Root::ItemTBL();
    // The item table may be absent. Both branches must have one type, so the empty branch builds a
    // default iterator of the table's type. It must not be compared or read, which is why the next
    // test checks `table` first.
    const auto row = table ? table->find(uid) : decltype(table->find(uid)){};
    if (!table || row == table->end()) {
      platform::Log::Error("[Pomelo] __UpdateHaveItem(): Reject, item " + std::to_string(uid) +
                           " is not in the item table.");
      continue;
    }
    // The item's kind comes from the table row, so the table check above has to pass before this
    // line.
    Managers().RedDotGameItem.AddNewItem(uid, row->second.Kind);
    Root::UserNewItems().insert(uid);
    Managers().FullSetManager.AddItem(uid);
    me.Items.emplace(uid, ItemInfo(uid));
  }
}

// Replaces the whole item map, so an item missing from the text is no longer owned afterwards. An
// empty text is taken as "not sent" and keeps the current items. Nothing is marked as new here,
// and ids are not looked up in the item table.
void CPomeloProtocolWithServer::__SetHaveItem(const std::string& text) {
  if (text.empty()) return;
  std::map<std::uint32_t, ItemInfo> items;
  for (const std::uint32_t uid : packed::DecodeU32List(text)) items.emplace(uid, ItemInfo(uid));
  Root::MyUserInfo().Items = std::move(items);
}

void CPomeloProtocolWithServer::__UpdatePassive(const std::string& text) {
  for (const packed::PassiveEntry& p : packed::DecodePassiveList(text)) {
    // Used purely as a test: the entry's raw type is passed on below. An unknown type drops this
    // one entry and the rest of the list still applies.
    if (!CheckedEnum<PassiveItemType>(p.type, "__UpdatePassive")) continue;
    Managers().PassiveItemManager.SetPassiveTime(p.type, p.end);
  }
}

void CPomeloProtocolWithServer::__UpdateAttendanceBasic(const std::optional<ServerAttendanceBasic>& record) {
  if (!record) return;
  CUserAttendanceInfo info;
  info.m_checkable = record->is_check_able == 1;
  info.m_day = record->attend_day;
  Root::MyUserInfo().AttendanceBasic = info;
}

void CPomeloProtocolWithServer::__UpdateAttendanceEvent(const std::optional<ServerAttendanceEvent>& record) {
  if (!record) return;
  CUserAttendanceEventInfo info;
  info.m_uid = record->id_lut_evt_attend;
  info.m_checkable = record->is_check_able == 1;
  info.m_day = record->attend_day;
  info.m_remainDay = record->remain_day;
  // Assigns a new map with a single entry, so an attendance event from an earlier reply does not
  // linger beside the current one.
  Root::MyUserInfo().AttendanceEvents = {{record->id_lut_evt_attend, info}};
}

void CPomeloProtocolWithServer::__UpdateChangeDate(const std::string& text) {
  const auto midnight = ReadDate(text, "__UpdateChangeDate");
  if (!midnight) return;
  // The day change is set 20 seconds after the server's midnight: a midnight of 00:00:00 is stored
  // as 00:00:20.
  Root::MyUserInfo().ChangeDateStamp = *midnight + std::chrono::seconds(20);
}

// ---- loadout and craft --------------------------------------------------------

void CPomeloProtocolWithServer::__EquipPlayerItems(const std::string& text) {
  for (const packed::U32Pair& slot : packed::DecodeU32PairList(text, "__EquipPlayerItems")) {
    // The slot is unsigned, so this one upper bound is enough. COUNT itself is rejected; a bad
    // slot skips only its own pair.
    if (slot.first >= static_cast<std::uint32_t>(LoadoutPosPlayer::COUNT)) {
      platform::Log::Warning("[Pomelo] __EquipPlayerItems(): Reject, slot " + std::to_string(slot.first) + ".");
      continue;
    }
    Root::MyUserInfo().Loadout.SetPlayerAt(static_cast<int>(slot.first), slot.second);
  }
}

void CPomeloProtocolWithServer::__UpdateLoadout(const std::string& text) {
  for (const packed::KindUid& entry : packed::DecodeKindUidList(text)) {
    // The kind is cast without a check here. __EquipItem does the sorting and ignores a kind it
    // has no place for.
    __EquipItem(static_cast<ItemKind>(entry.kind), entry.uid);
  }
}

// Kinds fall into two groups. Five of them map to a named player slot; the assistant and furniture
// kinds are contiguous ranges whose offset from the range start picks the row. A kind outside both
// groups leaves the loadout unchanged, without a log line.
void CPomeloProtocolWithServer::__EquipItem(ItemKind kind, std::uint32_t itemUID) {
  UserLoadoutInfo& loadout = Root::MyUserInfo().Loadout;
  const int k = static_cast<int>(kind);
  switch (kind) {
    case ItemKind::EMBLEM:
      loadout.Player[static_cast<std::size_t>(LoadoutPosPlayer::EMBLEM)] = itemUID;
      // The emblem is held in two places, the loadout slot and EmblemID, and both have to be
      // written together.
      Root::MyUserInfo().EmblemID = itemUID;
      return;
    case ItemKind::ASSIST:
      loadout.Player[static_cast<std::size_t>(LoadoutPosPlayer::ASSIST)] = itemUID;
      return;
    case ItemKind::FRAME:
      loadout.Player[static_cast<std::size_t>(LoadoutPosPlayer::FRAME)] = itemUID;
      return;
    case ItemKind::BADGE:
      loadout.Player[static_cast<std::size_t>(LoadoutPosPlayer::BADGE)] = itemUID;
      return;
    case ItemKind::NAME_EFFECT:
      loadout.Player[static_cast<std::size_t>(LoadoutPosPlayer::NAME_EFFECT)] = itemUID;
      return;
    default:
      break;
  }
  // Both ends of the range are included. The row is the distance from the start: ASSISTANT_BEGIN +
  // 2 goes to Assistant[2][0]. Only column 0 is written.
  if (k >= static_cast<int>(ItemKindLayout::ASSISTANT_BEGIN) && k <= static_cast<int>(ItemKindLayout::ASSISTANT_END)) {
    loadout.Assistant[static_cast<std::size_t>(k - static_cast<int>(ItemKindLayout::ASSISTANT_BEGIN))][0] = itemUID;
  } else if (k >= static_cast<int>(ItemKindLayout::FURNITURE_BEGIN) &&
             k <= static_cast<int>(ItemKindLayout::FURNITURE_END)) {
    loadout.Furniture[static_cast<std::size_t>(k - static_cast<int>(ItemKindLayout::FURNITURE_BEGIN))][0] = itemUID;
  }
}

void CPomeloProtocolWithServer::__UpdateCraftInfo(const std::optional<ServerCraftData>& record) {
  // Unlike most helpers here, a missing record does not return early. It stores a default craft
  // info, as does a craft id of 0, and so clears a craft that was there before.
  CUserCraftInfo craft;
  if (record && record->id_lut_craft != 0) {
    craft.SlotUID = record->id_lut_craft;
    craft.EndStamp = ReadDateOrMin(record->dt_craft_end, "__UpdateCraftInfo");
  }
  GameRoot().SetMyCraftInfo(craft);
}

// ---- favour mission, witch world, queen's buff ----------------------------------

void CPomeloProtocolWithServer::__FavorMissionLoadout(const std::optional<ServerFMRaceData>& record) {
  if (!record) return;
  CUserFavorMissionInfo& fm = Root::MyFavorMissionInfo();
  const bool known = record->favor_npc_kind >= 0 && record->favor_npc_kind <= static_cast<int>(NPCKindLayout::COUNT);
  if (!known) platform::Log::Warning("[Pomelo] __FavorMissionLoadout(): Reject, kind " +
                                     std::to_string(record->favor_npc_kind) + ".");
  // A rejected kind does not drop the record: kNoNPCKind is stored in its place and the stage,
  // index and end date are still taken over.
  fm.m_kind = known ? static_cast<NPCKind>(record->favor_npc_kind) : kNoNPCKind;
  fm.m_index = record->mission_idx;
  fm.m_stageUID = record->fm_stage;
  fm.m_isClear = record->is_clear_cur_round == 1;
  fm.m_isInit = false;
  fm.m_updateStamp = ReadDateOrMin(record->dt_favor_end, "__FavorMissionLoadout");
}

void CPomeloProtocolWithServer::__UpdateWitchExamTime(const std::optional<ServerExamTimeData>& record) {
  if (!record) return;
  const auto open = ReadDate(record->dt_open, "__UpdateWitchExamTime");
  const auto close = ReadDate(record->dt_close, "__UpdateWitchExamTime");
  const auto next = ReadDate(record->dt_nxopen, "__UpdateWitchExamTime");
  // All three dates are needed, since which of them is stored depends on the clock. If one is
  // missing, the previous state stays.
  if (!open || !close || !next) return;
  const platform::UtcStamp now = UtcNow();
  CUserWitchInfo& witch = Root::MyWitchInfo();
  // Closed before the opening, open until the close, then closed until the next opening. With an
  // opening at 10:00 and a close at 12:00: at 09:00 the remaining stamp is 10:00, at 10:00 exactly
  // it is open until 12:00, and at 12:00 exactly it is closed and points at the next opening.
  if (*open > now) {
    witch.State = WitchState::CLOSE;
    witch.m_remainStamp = *open;
  } else if (*close > now) {
    witch.SetOpen(*close);
  } else {
    witch.State = WitchState::CLOSE;
    witch.m_remainStamp = *next;
  }
}

void CPomeloProtocolWithServer::__UpdateQueensBuff(const std::optional<ServerQueensBuff>& record) {
  if (!record) return;
  // The server counts buff types from 1, the enum one lower: a sent 1 is tested as 0, and a sent 0
  // becomes -1. The widening to 64 bits comes before the subtraction so that 0 cannot wrap to a
  // large number. The tier is taken without a shift.
  const auto type = CheckedEnum<QueensBuff>(static_cast<std::int64_t>(record->buff_type) - 1, "__UpdateQueensBuff");
  const auto tier = CheckedEnum<QueensBuffTier>(record->tier, "__UpdateQueensBuff");
  // Both values are checked before the first write, so a bad tier cannot leave a new type beside
  // the old tier.
  if (!type || !tier) return;
  CUserQueensBuffInfo& buff = Root::MyQueensBuffInfo();
  buff.m_type = *type;
  buff.m_tier = *tier;
  buff.m_stamp = ReadDateOrMin(record->dt_end, "__UpdateQueensBuff");
}

// ---- club ---------------------------------------------------------------------------

CClubInfo CPomeloProtocolWithServer::__GetClubInfo(const ServerClubDetail& detail) {
  CClubInfo club;
  // Only the five fields inside depend on this text. Rank, score and members come from other parts
  // of the detail and are filled either way.
  if (const auto data = packed::DecodeClubData(detail.club_data_s)) {
    club.ClubID = data->id;
    club.LeaderAuthID = data->leader;
    club.IconUID = data->icon;
    club.Name = data->name;
    club.Desc = data->desc;
  }
  club.Rank = detail.club_rank;
  club.TotalScore = detail.club_score;
  for (const packed::ClubMemberEntry& m : packed::DecodeClubMembers(detail.arr_club_user_data_s)) {
    CClubMember member;
    member.AuthID = m.authId;
    member.Score = m.score;
    member.Stamp = m.stamp;
    member.GiveCount = m.giveCount;
    member.NickName = m.nickname;
    member.emblemItemUID = m.emblem;
    member.frameItemUID = m.frame;
    member.badgeItemUID = m.badge;
    member.nameEffectItemUID = m.nameEffect;
    club.Member.push_back(std::move(member));
  }
  return club;
}

void CPomeloProtocolWithServer::__UpdateClubData(const std::optional<ServerClubDetail>& detail) {
  if (!detail) return;
  GameRoot().SetClubInfo(__GetClubInfo(*detail));
}

std::vector<CClubEventRankInfo> CPomeloProtocolWithServer::__ParseClubEventRank(const std::string& text) {
  std::vector<CClubEventRankInfo> out;
  for (const packed::ClubEventRankEntry& e : packed::DecodeClubEventRank(text)) {
    // Filled by position: the order must follow the member order of CClubEventRankInfo.
    out.push_back({e.rank, e.clubId, e.icon, e.score, e.clubName});
  }
  return out;
}

void CPomeloProtocolWithServer::__SetClubEventSchedule(const std::optional<ServerClubEventData>& record) {
  if (!record) return;
  CClubEventScheduleInfo info;
  info.m_uid = record->id_server_evt_club;
  // An unknown condition is logged and replaced by AssistSkill_Use, so the schedule and its dates
  // are still stored.
  info.m_cond = CheckedEnum<ClubEventRankCondition>(record->evt_condition, "__SetClubEventSchedule")
                    .value_or(ClubEventRankCondition::AssistSkill_Use);
  info.m_startStamp = ReadDateOrMin(record->dt_start, "__SetClubEventSchedule");
  info.m_endStamp = ReadDateOrMin(record->dt_end, "__SetClubEventSchedule");
  GameRoot().SetClubEventScheduleInfo(info);
}

void CPomeloProtocolWithServer::__SetClubEventRank(const std::optional<ServerClubEventRankData>& record) {
  if (!record) return;
  CClubEventInfo info;
  info.m_hasReward = record->is_be_rwd == 1;
  info.m_isUpdate = record->is_enter_evt == 1;
  info.m_rankInfos = __ParseClubEventRank(record->str_club_evt_rank);
  GameRoot().SetClubEventInfo(std::move(info));
}

// ---- shop ---------------------------------------------------------------------------

void CPomeloProtocolWithServer::__SetBuyLimit(const std::string& list, const std::string& refreshDate) {
  // Starts from a copy of the current store info, so fields not set here survive the SetStoreInfo
  // call below. The limits are built anew, and one missing from the list does not carry over.
  CStoreInfo store = Root::MyStoreInfo();
  std::map<std::uint32_t, CBuyLimitInfo> limits;
  for (const packed::U32Pair& e : packed::DecodeU32PairList(list, "__SetBuyLimit")) {
    CBuyLimitInfo info(e.first);
    info.Count = e.second;
    // An id given twice keeps its last count.
    limits[e.first] = info;
  }
  // Without a readable date the copied refresh stamp stays, while the limits are still replaced.
  if (const auto refresh = ReadDate(refreshDate, "__SetBuyLimit")) store.RefreshStamp = *refresh;
  store.BuyLimitInfos = std::move(limits);
  GameRoot().SetStoreInfo(std::move(store));
}

void CPomeloProtocolWithServer::__UpdateShopDate(const std::optional<std::string>& text) {
  // An absent text keeps the current packages. A text that is present replaces them, even when no
  // window can be read from it.
  if (!text) return;
  std::vector<CCashPackageInfo> windows;
  for (const packed::ShopWindow& w : packed::DecodeShopWindows(*text)) windows.push_back({w.uid, w.start, w.end});
  GameRoot().SetCashPackageInfo(std::move(windows));
}

// ---- missions and ads ------------------------------------------------------------

void CPomeloProtocolWithServer::__SetAcv(const std::string& text) {
  if (text.empty()) return;
  Managers().PomeloMission.MakeAchievement(ToMissions(packed::DecodeAchievements(text)));
}

void CPomeloProtocolWithServer::__SetMsnDay(const std::string& text) {
  if (text.empty()) return;
  Managers().PomeloMission.MakeDaily(ToMissions(packed::DecodeDailyMissions(text)));
}

void CPomeloProtocolWithServer::__SetMsnWeek(const std::string& text) {
  if (text.empty()) return;
  // The weekly list is read with the daily decoder, so a change to that decoder affects both
  // lists.
  Managers().PomeloMission.MakeWeek(ToMissions(packed::DecodeDailyMissions(text)));
}

// Returns false when the reply cannot be used, which makes the login step stop. An empty text is a
// success with nothing to do. The missions are gathered in byKind first and handed over at the
// end, so a failure halfway leaves the current event missions untouched.
bool CPomeloProtocolWithServer::__SetMsnEvt(const std::string& text) {
  if (text.empty()) return true;
  const auto decoded = packed::DecodeEventMissions(text);
  if (!decoded) return false;
  std::map<std::string, std::vector<CPomeloMissionInfo>> byKind;
  for (const auto& [kind, entries] : *decoded) {
    // The event kinds: `Roulette` (0) is the only one, by name or number.
    // Any other kind is a reply this client cannot read: dropping its
    // missions would show the player an event with nothing to do.
    if (kind != "Roulette" && kind != "0") {
      platform::Log::Error("[Pomelo] __SetMsnEvt(): Unknown kind '" + kind + "'.");
      return false;
    }
    // The map key is the name in both spellings, so a reply with one list under "Roulette" and
    // another under "0" is also caught as a duplicate.
    if (byKind.contains("Roulette")) {
      platform::Log::Error("[Pomelo] __SetMsnEvt(): Kind 'Roulette' given twice.");
      return false;
    }
    byKind.emplace("Roulette", ToMissions(entries));
  }
  Managers().PomeloMission.MakeEventDaily(std::move(byKind));
  return true;
}

// Writes into the live ad info directly. Besides the login step, TakeTownADView calls it with the
// record from its own reply.
void CPomeloProtocolWithServer::__SetADData(const std::optional<ServerAdTownData>& record) {
  if (!record) return;
  CUserADInfo& ad = Root::MyADInfo();
  ad.m_townViewCount = record->able_num;
  ad.m_townViewEndStamp = ReadDateOrMin(record->dt_ad_town, "__SetADData");
  ad.m_matchBasicEndStamp = ReadDateOrMin(record->dt_ad_match, "__SetADData");
  ad.m_extraRewardEndStamp = ReadDateOrMin(record->dt_ad_match_bonus, "__SetADData");
}

// ---- passes and events -------------------------------------------------------------

void CPomeloProtocolWithServer::__SetSeasonPass(const std::optional<ServerSeasonPass>& record) {
  if (!record) return;
  CSeasonPassInfo pass;
  pass.m_uid = record->id_season_pass;
  pass.m_isPaidPass = record->is_paid_pass == 1;
  pass.m_endStamp = ReadDateOrMin(record->dt_end, "__SetSeasonPass");
  pass.m_score = record->acc_score;
  pass.m_basicScore = record->basic_rwd_score;
  pass.m_paidScore = record->paid_rwd_score;
  // The pass is built as a new object and set whole, so nothing of an earlier season pass remains
  // in it.
  GameRoot().SetSeasonPassInfo(pass);
}

void CPomeloProtocolWithServer::__SetClothesPass(const std::optional<ServerClothesPass>& record) {
  if (!record) return;
  CClothesPassInfo pass;
  pass.m_groupID = record->id_clothes_pass_group;
  pass.m_endStamp = ReadDateOrMin(record->dt_end, "__SetClothesPass");
  for (const std::uint32_t uid : packed::DecodeU32List(record->str_id_clothes_pass_comp)) {
    pass.m_completePassUIDs.insert(uid);
  }
  pass.m_uid = record->id_clothes_pass;
  pass.m_score = record->acc_score;
  pass.m_basicScore = record->rwd_score;
  GameRoot().SetClothesPassInfo(std::move(pass));
}

void CPomeloProtocolWithServer::__UpdateCashBackData(const std::optional<ServerCashEvtData>& record) {
  if (!record) return;
  CCashbackScheduleInfo& schedule = Root::CashbackScheduleInfo();
  schedule.m_startStamp = ReadDateOrMin(record->dt_start, "__UpdateCashBackData");
  schedule.m_endStamp = ReadDateOrMin(record->dt_end, "__UpdateCashBackData");
  // The cashback data is spread over three places: the schedule, the received reward indices in
  // the user info, and the accumulated score in the game root. The index list is replaced, not
  // extended.
  const std::vector<std::int32_t> received = packed::DecodeI32List(record->str_rwd_idx);
  Root::MyUserInfo().RecvCashbackIndex.assign(received.begin(), received.end());
  GameRoot().SetAccCashback(record->acc_score);
}

void CPomeloProtocolWithServer::__UpdateExchangeData(const std::optional<ServerExchangeEvtData>& record) {
  if (!record) return;
  CExchangeEventInfo info;
  info.m_groupID = record->id_lut_evt_exchange;
  info.m_startStamp = ReadDateOrMin(record->dt_start, "__UpdateExchangeData");
  info.m_endStamp = ReadDateOrMin(record->dt_end, "__UpdateExchangeData");
  for (const packed::U32Pair& e : packed::DecodeU32PairList(record->str_remain_data, "__UpdateExchangeData")) {
    // A repeated id keeps its last remaining count.
    info.m_exchangeLimitInfos[e.first] = e.second;
  }
  GameRoot().SetExchangeEventInfo(std::move(info));
}

void CPomeloProtocolWithServer::__SetEverydayEventData(const std::optional<ServerEveryEvtData>& record) {
  if (!record) return;
  CEverydayEventScheduleInfo schedule;
  schedule.m_groupID = record->id_lut_evt_every;
  schedule.m_startStamp = ReadDateOrMin(record->dt_start, "__SetEverydayEventData");
  schedule.m_endStamp = ReadDateOrMin(record->dt_end, "__SetEverydayEventData");
  for (const packed::EverydayEntry& e : packed::DecodeEverydayEvents(record->str_evt_data)) {
    CEverydayEventInfo info;
    info.m_uid = e.uid;
    info.m_start = e.start;
    info.m_end = e.end;
    info.m_isReward = e.isReward;
    // Events are keyed by their own uid, so a later entry with the same uid replaces the earlier
    // one.
    schedule.m_events[e.uid] = info;
  }
  GameRoot().SetEverydayEventScheduleInfo(std::move(schedule));
}

// Takes the record by value: a coroutine keeps its own copy of such a parameter, which stays valid
// across the wait below whatever happens to the caller's reply.
platform::Routine CPomeloProtocolWithServer::__SetRouletteEventData(std::optional<ServerRouletteEvtData> record) {
  if (!record) co_return;
  CRouletteEventInfo info;
  info.m_startStamp = ReadDateOrMin(record->dt_start, "__SetRouletteEventData");
  info.m_endStamp = ReadDateOrMin(record->dt_end, "__SetRouletteEventData");
  info.m_accPoint = record->acc_score;
  info.m_lastIndex = record->id_lut_evt_rl_acc;
  co_yield GameRoot().Co_SetRouletteEventInfo(std::move(info));
}
