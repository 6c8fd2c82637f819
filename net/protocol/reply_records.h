/*
 * Gives each server reply a plain struct and a `Visit` template that passes key and field pairs to
 * whatever visitor it gets, so one list serves both the JSON read (`reply_detail::Reader`) and the
 * key listing (`KeysOf`). `ReadReplyJson` visits the outermost record, whose `Visit` runs its
 * base's first; optionals, lists and nested records are read recursively. Only after that read,
 * and only when `err_code` is 0, are the names in `kRequiredKeys` looked up in the top-level
 * object. A new field therefore needs its declaration, its line in `Visit` and, if success depends
 * on it, its name in `kRequiredKeys`.
 */
#pragma once
// Every reply record of the game server. Each JSON key fills the field of
// the same name (`Visit` lists them in declaration order, bases first); a
// missing key leaves the default, an unknown key is ignored, and a nested
// record that is absent stays absent (`std::optional`).
//
// A record names in `kRequiredKeys` the keys a successful reply cannot be
// used without: the ones its operation copies into the client's state or
// hands to its caller as they stand (the session key, the player's stage,
// a count, the record an operation exists to fetch). A reply with code 0
// that lacks one fails to read, like a malformed one. Packed lists whose
// empty text means "nothing", dates that are skipped when empty and nested
// records applied only when present are never required; replies with
// another code carry only the common fields and are never checked. Dates are date
// texts ("yyyy-MM-dd HH:mm:ss", UTC) kept as text and read by the helpers
// that apply them; packed texts are decoded in packed_text.h.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/shell/user_state_records.h"
#include "net/protocol/pomelo_req_error.h"

// The stage-list entry is the user state's own record.
template <class V>
void VisitReply(V& v, CMatchData& m) {
  // `VisitRecord` falls back to this overload for a record without a member `Visit` and finds it
  // through the argument's namespace, so it has to stay in the namespace of `CMatchData`. The
  // quoted names are what the server sends; renaming a field of the user state must leave them
  // untouched.
  v("match_stage", m.match_stage);
  v("difficulty", m.difficulty);
  v("star2", m.star2);
  v("star3", m.star3);
  v("star", m.star);
}

// Objects nested in replies.

struct ServerChangeRes {
  // Nothing in here is required, so an object sent as `{}` still gives an engaged `change_res`
  // with empty texts and zero counts. Whoever applies it has to treat each empty text separately.
  std::string dt_hrt_full;
  std::string dt_ms_full;
  std::string ruby_s;
  std::string point_s;
  std::string item_s;
  std::string passive_s;
  // An unsigned field takes 0 to 4294967295. Under `change_res`, -1 or 4294967296 fails the whole
  // reply with "reply.change_res.hrt_ex_num: expected a number in range", while 1.5, 3.0 or "3"
  // fails with "expected an unsigned integer".
  std::uint32_t hrt_ex_num = 0;
  std::uint32_t ms_ex_num = 0;

  // The visitor's call operator is itself a template, which lets one visitor take texts, numbers
  // and nested records in turn. It is passed by reference because it may gather results in itself,
  // as `KeyCollector` does with its `keys`.
  template <class V>
  void Visit(V& v) {
    v("dt_hrt_full", dt_hrt_full);
    v("dt_ms_full", dt_ms_full);
    v("ruby_s", ruby_s);
    v("point_s", point_s);
    v("item_s", item_s);
    v("passive_s", passive_s);
    v("hrt_ex_num", hrt_ex_num);
    // The order of these lines decides which of several bad values is reported: after the first
    // failure `Reader` returns at once from each later call, so the fields that follow keep their
    // defaults.
    v("ms_ex_num", ms_ex_num);
  }
};

struct ServerHeart {
  // Spelled "dt_heart_full" here but "dt_hrt_full" in `ServerChangeRes`. Keys are matched exactly,
  // so making the two alike would leave one of the fields silently empty.
  std::string dt_heart_full;
  std::uint32_t hrt_ex_num = 0;

  template <class V>
  void Visit(V& v) {
    v("dt_heart_full", dt_heart_full);
    v("hrt_ex_num", hrt_ex_num);
  }
};

struct ServerMagicSphere {
  // The reply to the magic sphere sync carries this key and "ms_ex_num" at its top level instead
  // of in a nested object. The two records share no type, so a changed key has to be changed in
  // both.
  std::string dt_ms_full;
  std::uint32_t max_num = 0;
  std::uint32_t ms_ex_num = 0;

  template <class V>
  void Visit(V& v) {
    v("dt_ms_full", dt_ms_full);
    v("max_num", max_num);
    v("ms_ex_num", ms_ex_num);
  }
};

struct ServerLUTHeart {
  // Signed, so the read accepts a negative time such as -5, whereas a negative
  // `purchase_heart_price` fails the reply. Code that divides by or counts down from this value
  // cannot rely on the reader for a lower bound.
  std::int32_t one_heart_charge_time = 0;
  std::uint32_t purchase_heart_price = 0;

  template <class V>
  void Visit(V& v) {
    v("one_heart_charge_time", one_heart_charge_time);
    v("purchase_heart_price", purchase_heart_price);
  }
};

struct ServerAttendanceBasic {
  // A flag held as an integer: the server has to send a number, since JSON `true` fails with
  // "expected an integer". The reader does not limit it to 0 and 1; a 2 is stored as 2.
  std::int32_t is_check_able = 0;
  std::int32_t attend_day = 0;

  template <class V>
  void Visit(V& v) {
    v("is_check_able", is_check_able);
    v("attend_day", attend_day);
  }
};

struct ServerAttendanceEvent {
  // Repeats two keys of `ServerAttendanceBasic` without deriving from it, so a function written
  // for one record does not accept the other.
  std::int32_t id_lut_evt_attend = 0;
  std::int32_t is_check_able = 0;
  std::int32_t attend_day = 0;
  std::int32_t remain_day = 0;

  template <class V>
  void Visit(V& v) {
    v("id_lut_evt_attend", id_lut_evt_attend);
    v("is_check_able", is_check_able);
    v("attend_day", attend_day);
    v("remain_day", remain_day);
  }
};

struct ServerSeasonPass {
  std::uint32_t id_season_pass = 0;
  // The score and paid-pass values also arrive flat in `DoTakeSeasonPassRwdOutput`. There a
  // successful reply must carry them; here an omitted one reads as 0 and cannot be told from a 0
  // that was sent.
  std::int32_t acc_score = 0;
  std::string dt_end;
  std::int32_t is_paid_pass = 0;
  std::int32_t basic_rwd_score = 0;
  std::int32_t paid_rwd_score = 0;

  template <class V>
  void Visit(V& v) {
    v("id_season_pass", id_season_pass);
    v("acc_score", acc_score);
    v("dt_end", dt_end);
    v("is_paid_pass", is_paid_pass);
    v("basic_rwd_score", basic_rwd_score);
    v("paid_rwd_score", paid_rwd_score);
  }
};

struct ServerClothesPass {
  std::uint32_t id_clothes_pass = 0;
  std::uint32_t id_clothes_pass_group = 0;
  // Kept as the text received; the reader does not split it or check the ids in it.
  std::string str_id_clothes_pass_comp;
  std::int32_t acc_score = 0;
  std::int32_t rwd_score = 0;
  std::string dt_end;

  template <class V>
  void Visit(V& v) {
    v("id_clothes_pass", id_clothes_pass);
    v("id_clothes_pass_group", id_clothes_pass_group);
    v("str_id_clothes_pass_comp", str_id_clothes_pass_comp);
    v("acc_score", acc_score);
    v("rwd_score", rwd_score);
    v("dt_end", dt_end);
  }
};

struct ServerClubDetail {
  // Both club fields are packed texts inside the JSON. A real JSON array or object in their place
  // fails with "expected a text" and takes the whole reply with it.
  std::string club_data_s;
  std::string arr_club_user_data_s;
  std::uint32_t club_rank = 0;
  std::uint32_t club_score = 0;

  template <class V>
  void Visit(V& v) {
    v("club_data_s", club_data_s);
    v("arr_club_user_data_s", arr_club_user_data_s);
    v("club_rank", club_rank);
    v("club_score", club_score);
  }
};

struct ServerClub {
  std::uint32_t id_club = 0;
  std::uint32_t id_user_club_leader = 0;
  std::uint32_t club_icon = 0;
  std::string club_name;
  std::string club_desc;
  std::string club_region_code;
  std::int32_t club_user_num = 0;

  template <class V>
  void Visit(V& v) {
    v("id_club", id_club);
    v("id_user_club_leader", id_user_club_leader);
    v("club_icon", club_icon);
    v("club_name", club_name);
    v("club_desc", club_desc);
    v("club_region_code", club_region_code);
    v("club_user_num", club_user_num);
  }
};

struct ServerCraftData {
  std::uint32_t id_lut_craft = 0;
  std::string dt_craft_end;

  template <class V>
  void Visit(V& v) {
    v("id_lut_craft", id_lut_craft);
    v("dt_craft_end", dt_craft_end);
  }
};

struct ServerExamTimeData {
  // The reader checks only that a date is a JSON text, so "soon" reads as well as a real date. A
  // malformed date shows up first where the text is parsed.
  std::string dt_open;
  std::string dt_close;
  std::string dt_nxopen;

  template <class V>
  void Visit(V& v) {
    v("dt_open", dt_open);
    v("dt_close", dt_close);
    v("dt_nxopen", dt_nxopen);
  }
};

struct ServerQueensBuff {
  // Held as an optional by the replies that carry it, so "no object sent" stays distinct from an
  // object whose `tier` is 0.
  std::uint32_t buff_type = 0;
  std::uint32_t tier = 0;
  std::string dt_end;

  template <class V>
  void Visit(V& v) {
    v("buff_type", buff_type);
    v("tier", tier);
    v("dt_end", dt_end);
  }
};

struct ServerMail {
  // Read as a list element, with the path growing on the way: "reply", then "reply.mail_list[2]",
  // then "reply.mail_list[2].id_mail". A text in that place gives "reply.mail_list[2].id_mail:
  // expected an unsigned integer".
  std::uint32_t id_mail = 0;
  std::string contents;
  std::string dt_create;
  std::string dt_delete;
  std::string rwd_data;

  template <class V>
  void Visit(V& v) {
    v("id_mail", id_mail);
    v("contents", contents);
    v("dt_create", dt_create);
    v("dt_delete", dt_delete);
    v("rwd_data", rwd_data);
  }
};

struct ServerFMRaceData {
  // Signed and unsigned fields stand side by side here: a -1 is stored in `favor_npc_kind` or
  // `mission_idx`, but the same -1 in `fm_stage` fails the reply.
  std::int32_t favor_npc_kind = 0;
  std::int32_t mission_idx = 0;
  std::uint32_t fm_stage = 0;
  std::string dt_favor_end;
  std::int32_t is_clear_cur_round = 0;

  template <class V>
  void Visit(V& v) {
    v("favor_npc_kind", favor_npc_kind);
    v("mission_idx", mission_idx);
    v("fm_stage", fm_stage);
    v("dt_favor_end", dt_favor_end);
    v("is_clear_cur_round", is_clear_cur_round);
  }
};

struct ServerClubEventData {
  std::uint32_t id_server_evt_club = 0;
  std::int32_t evt_condition = 0;
  std::string dt_start;
  std::string dt_end;

  template <class V>
  void Visit(V& v) {
    v("id_server_evt_club", id_server_evt_club);
    v("evt_condition", evt_condition);
    v("dt_start", dt_start);
    v("dt_end", dt_end);
  }
};

struct ServerClubEventRankData {
  std::int32_t is_enter_evt = 0;
  std::int32_t is_be_rwd = 0;
  // Two replies also have this key at their top level. `Reader` searches only the object it was
  // built on, so a nested text never fills the top-level field of the same name, nor the other way
  // round.
  std::string str_club_evt_rank;

  template <class V>
  void Visit(V& v) {
    v("is_enter_evt", is_enter_evt);
    v("is_be_rwd", is_be_rwd);
    v("str_club_evt_rank", str_club_evt_rank);
  }
};

struct ServerAdTownData {
  std::string dt_ad_town;
  std::string dt_ad_match;
  // Signed and without a check on its sign; a missing number reads as 0.
  std::int32_t able_num = 0;
  std::string dt_ad_match_bonus;

  template <class V>
  void Visit(V& v) {
    v("dt_ad_town", dt_ad_town);
    v("dt_ad_match", dt_ad_match);
    v("able_num", able_num);
    v("dt_ad_match_bonus", dt_ad_match_bonus);
  }
};

struct ServerCashEvtData {
  std::int32_t id_lut_evt_cash = 0;
  // Unsigned, unlike the `acc_score` of the two pass records, so a negative score is refused here
  // and accepted there.
  std::uint32_t acc_score = 0;
  std::string str_rwd_idx;
  std::string dt_start;
  std::string dt_end;

  template <class V>
  void Visit(V& v) {
    v("id_lut_evt_cash", id_lut_evt_cash);
    v("acc_score", acc_score);
    v("str_rwd_idx", str_rwd_idx);
    v("dt_start", dt_start);
    v("dt_end", dt_end);
  }
};

struct ServerExchangeEvtData {
  std::uint32_t id_lut_evt_exchange = 0;
  std::string dt_start;
  std::string dt_end;
  std::string str_remain_data;

  template <class V>
  void Visit(V& v) {
    v("id_lut_evt_exchange", id_lut_evt_exchange);
    v("dt_start", dt_start);
    v("dt_end", dt_end);
    v("str_remain_data", str_remain_data);
  }
};

struct ServerEveryEvtData {
  std::uint32_t id_lut_evt_every = 0;
  std::string dt_start;
  std::string dt_end;
  std::string str_evt_data;

  template <class V>
  void Visit(V& v) {
    v("id_lut_evt_every", id_lut_evt_every);
    v("dt_start", dt_start);
    v("dt_end", dt_end);
    v("str_evt_data", str_evt_data);
  }
};

struct ServerRouletteEvtData {
  std::string dt_start;
  std::string dt_end;
  // Has the same type as the top-level `roulette_acc_score` of the purchase replies, so a score
  // can pass from one to the other without narrowing or a change of sign.
  std::uint32_t acc_score = 0;
  std::int32_t id_lut_evt_rl_acc = 0;

  template <class V>
  void Visit(V& v) {
    v("dt_start", dt_start);
    v("dt_end", dt_end);
    v("acc_score", acc_score);
    v("id_lut_evt_rl_acc", id_lut_evt_rl_acc);
  }
};

struct ServerMatchEvtData {
  std::int32_t match_stage = 0;

  template <class V>
  void Visit(V& v) {
    v("match_stage", match_stage);
  }
};

struct ServerDBMd5 {
  std::string lut_name;
  // Taken as plain text: neither the length nor the hex digits are checked, and letter case is
  // kept, which matters to any comparison by bytes.
  std::string md5;

  template <class V>
  void Visit(V& v) {
    v("lut_name", lut_name);
    v("md5", md5);
  }
};


struct FriendsListData {
  // Signed here, while the login's `id_user` is unsigned: ids up to 2147483647 fit. One entry out
  // of range fails the whole reply and leaves the list empty, because `Reader` moves a list into
  // its field only after each element has been read without error.
  std::int32_t id_user = 0;
  std::int32_t status = 0;
  std::string dt_create;
  std::int32_t friend_send_heart = 0;
  std::string friend_dt_send_heart;
  std::int32_t me_send_heart = 0;
  std::string me_dt_send_heart;
  std::string user_data_s;
  std::int32_t cur_match_stage = 0;
  // Stays 0 when the entry has no such key, so 0 has to be understood as "none given" as well as a
  // sent value.
  std::int32_t id_friend_request = 0;

  template <class V>
  void Visit(V& v) {
    v("id_user", id_user);
    v("status", status);
    v("dt_create", dt_create);
    v("friend_send_heart", friend_send_heart);
    v("friend_dt_send_heart", friend_dt_send_heart);
    v("me_send_heart", me_send_heart);
    v("me_dt_send_heart", me_dt_send_heart);
    v("user_data_s", user_data_s);
    v("cur_match_stage", cur_match_stage);
    v("id_friend_request", id_friend_request);
  }
};

struct FriendRequestListData {
  // The ids and status use the same keys as `CreateFriendRequest`, but this entry adds the user's
  // packed data and stage. A key changed by the server has to follow in both records.
  std::int32_t id_friend_request = 0;
  std::int32_t id_user = 0;
  std::int32_t id_target_user = 0;
  std::int32_t status = 0;
  std::string dt_create;
  std::string dt_update;
  std::string user_data_s;
  std::int32_t cur_match_stage = 0;

  template <class V>
  void Visit(V& v) {
    v("id_friend_request", id_friend_request);
    v("id_user", id_user);
    v("id_target_user", id_target_user);
    v("status", status);
    v("dt_create", dt_create);
    v("dt_update", dt_update);
    v("user_data_s", user_data_s);
    v("cur_match_stage", cur_match_stage);
  }
};

struct FriendRecommendListData {
  std::int32_t id_user = 0;
  // An integer flag here, but a JSON boolean under the same key in `SearchFriendData`. The types
  // follow the two replies, and swapping either one makes its read fail.
  std::int32_t is_friend = 0;
  std::string user_data_s;
  std::int32_t cur_match_stage = 0;

  template <class V>
  void Visit(V& v) {
    v("id_user", id_user);
    v("is_friend", is_friend);
    v("user_data_s", user_data_s);
    v("cur_match_stage", cur_match_stage);
  }
};

struct CreateFriendRequest {
  std::int32_t id_friend_request = 0;
  std::int32_t id_user = 0;
  std::int32_t id_target_user = 0;
  std::int32_t status = 0;
  std::string dt_create;
  std::string dt_update;

  template <class V>
  void Visit(V& v) {
    v("id_friend_request", id_friend_request);
    v("id_user", id_user);
    v("id_target_user", id_target_user);
    v("status", status);
    v("dt_create", dt_create);
    v("dt_update", dt_update);
  }
};

struct SearchFriendData {
  std::int32_t id_user = 0;
  std::string user_data_s;
  std::int32_t cur_match_stage = 0;
  // These three flags need a real JSON `true` or `false`. A 0 or 1 fails with
  // "reply.user.is_friend: expected a boolean", since the reader does not convert numbers.
  bool is_friend = false;
  bool has_friend_request = false;
  bool can_send_friend_request = false;
  // Written with a capital N, unlike "nickname" in `DoFriendDetailInfo`. The lookup is
  // case-sensitive, so the other spelling would count as an unknown key and this text would stay
  // empty.
  std::string nickName;
  std::uint32_t nameEffectItemUID = 0;

  template <class V>
  void Visit(V& v) {
    v("id_user", id_user);
    v("user_data_s", user_data_s);
    v("cur_match_stage", cur_match_stage);
    v("is_friend", is_friend);
    v("has_friend_request", has_friend_request);
    v("can_send_friend_request", can_send_friend_request);
    v("nickName", nickName);
    v("nameEffectItemUID", nameEffectItemUID);
  }
};


// The common bases.

struct BaseOutput {
  // The default means success, so a reply without a code is treated as one with code 0. `{}`
  // therefore fails for a record with required keys ("reply.patch_ver: missing, the reply cannot
  // be used") but reads as success for a record that names none.
  std::int32_t err_code = 0;
  std::string server_close_txt;
  std::string market_url;

  // A plain cast without a check that the enum names the value. `err_code` keeps the number as
  // sent, so an unfamiliar code can still be reported exactly.
  ECODE eCode() const { return static_cast<ECODE>(err_code); }

  // A member template cannot be virtual, so visiting through a `BaseOutput&` fills just these
  // common fields. A reply has to be read into its concrete type. The types of the fields are
  // checked whatever the code is: an error reply with a wrongly typed value still fails to read.
  template <class V>
  void Visit(V& v) {
    v("err_code", err_code);
    v("server_close_txt", server_close_txt);
    v("market_url", market_url);
  }
};

struct BaseOutputAndPointUse : BaseOutput {
  // Empty when the key is missing or null, which is a valid success in the replies that use this
  // base: test it before applying it.
  std::optional<ServerChangeRes> change_res;

  template <class V>
  void Visit(V& v) {
    // The qualifier is essential. This `Visit` hides the base's, so an unqualified call would name
    // itself and never end; without the call `err_code` would stay 0 and a refused request would
    // look like a success.
    BaseOutput::Visit(v);
    v("change_res", change_res);
  }
};

struct BaseOutputAndItemEquip : BaseOutput {
  // Not required by this base, so after a success an empty text may mean either an empty list or
  // an omitted key.
  std::string arr_user_item_s;

  template <class V>
  void Visit(V& v) {
    BaseOutput::Visit(v);
    v("arr_user_item_s", arr_user_item_s);
  }
};


// Replies.

struct DoLoginOutput : BaseOutput {
  // The literals differ in length but decay to `const char*`, so the array type and its size
  // follow from the list. Each name must match a key in `Visit` exactly; a misspelled one would be
  // looked up, not found, and make successful replies fail. Presence is all that is tested: an
  // empty text passes, a null does not.
  static constexpr std::array kRequiredKeys{
      "s_key", "id_user", "dt_server_now", "dt_midnight", "user_data_s", "cur_match_stage"};
  // "s_key" is among the names in `kSecretKeys`, so `Redaction::Redact` turns `"s_key":"abc123"`
  // into `"s_key":"***"`. A new name for this key has to be added there too, or its value would
  // appear in redacted text.
  std::string s_key;
  std::uint32_t id_user = 0;
  std::string dt_server_now;
  std::string dt_midnight;
  std::string user_data_s;
  // The nested records of a login are independent of each other: any of them may be missing
  // without failing the read. A present one with a single bad value does fail the whole login.
  std::optional<ServerLUTHeart> lut_heart;
  std::optional<ServerHeart> user_heart_data;
  std::optional<ServerMagicSphere> user_ms_data;
  std::string user_ruby_s;
  std::string arr_user_point_s;
  std::string arr_user_item_s;
  std::string arr_user_passive_s;
  // Required, so after a successful read a 0 here is a number the server sent and not the default.
  std::int32_t cur_match_stage = 0;
  std::uint32_t id_lut_chapter_clear = 0;
  // Not required at login, so 0 covers both a sent 0 and a missing key. `DoGetMyClubIdOutput`
  // requires the same key and so removes that doubt.
  std::uint32_t id_club = 0;
  std::int32_t is_club_leader = 0;
  std::string arr_player_items_s;
  std::string arr_loadout_data_s;
  std::optional<ServerExamTimeData> exam_time_data;
  std::optional<ServerClubDetail> club_detail;
  std::string dt_club_withdraw;
  std::optional<ServerAttendanceBasic> attendance_data;
  std::optional<ServerAttendanceEvent> evt_attendance_data;
  std::int32_t is_mysbox_next_play = 0;
  std::int32_t remain_catch_num = 0;
  std::optional<ServerQueensBuff> queens_buff_data;
  std::string arr_buy_lmt_s;
  std::optional<ServerCraftData> craft_data;
  std::optional<ServerFMRaceData> fm_race_data;
  std::string arr_acv_s;
  std::string arr_msn_day_s;
  std::string arr_msn_week_s;
  std::string arr_msn_evt_s;
  std::optional<ServerSeasonPass> season_pass_data;
  std::optional<ServerClothesPass> clothes_pass_data;
  std::optional<ServerClubEventData> club_evt_data;
  std::optional<ServerClubEventRankData> club_evt_rank_data;
  std::optional<ServerAdTownData> ad_town_data;
  std::optional<ServerCashEvtData> cash_evt_data;
  std::optional<ServerExchangeEvtData> exchange_evt_data;
  // The one bare text held as an optional, which keeps three cases apart: no value for a missing
  // or null key, an engaged empty text for "", and the text itself otherwise. A plain string would
  // merge the first two.
  std::optional<std::string> str_shop_date;
  std::optional<ServerEveryEvtData> every_evt_data;
  std::optional<ServerRouletteEvtData> roulette_evt_data;

  template <class V>
  void Visit(V& v) {
    BaseOutput::Visit(v);
    v("s_key", s_key);
    v("id_user", id_user);
    v("dt_server_now", dt_server_now);
    v("dt_midnight", dt_midnight);
    v("user_data_s", user_data_s);
    v("lut_heart", lut_heart);
    v("user_heart_data", user_heart_data);
    v("user_ms_data", user_ms_data);
    v("user_ruby_s", user_ruby_s);
    v("arr_user_point_s", arr_user_point_s);
    v("arr_user_item_s", arr_user_item_s);
    v("arr_user_passive_s", arr_user_passive_s);
    v("cur_match_stage", cur_match_stage);
    v("id_lut_chapter_clear", id_lut_chapter_clear);
    v("id_club", id_club);
    v("is_club_leader", is_club_leader);
    v("arr_player_items_s", arr_player_items_s);
    v("arr_loadout_data_s", arr_loadout_data_s);
    v("exam_time_data", exam_time_data);
    v("club_detail", club_detail);
    v("dt_club_withdraw", dt_club_withdraw);
    v("attendance_data", attendance_data);
    v("evt_attendance_data", evt_attendance_data);
    v("is_mysbox_next_play", is_mysbox_next_play);
    v("remain_catch_num", remain_catch_num);
    v("queens_buff_data", queens_buff_data);
    v("arr_buy_lmt_s", arr_buy_lmt_s);
    v("craft_data", craft_data);
    v("fm_race_data", fm_race_data);
    v("arr_acv_s", arr_acv_s);
    v("arr_msn_day_s", arr_msn_day_s);
    v("arr_msn_week_s", arr_msn_week_s);
    v("arr_msn_evt_s", arr_msn_evt_s);
    v("season_pass_data", season_pass_data);
    v("clothes_pass_data", clothes_pass_data);
    v("club_evt_data", club_evt_data);
    v("club_evt_rank_data", club_evt_rank_data);
    v("ad_town_data", ad_town_data);
    v("cash_evt_data", cash_evt_data);
    v("exchange_evt_data", exchange_evt_data);
    v("str_shop_date", str_shop_date);
    v("every_evt_data", every_evt_data);
    v("roulette_evt_data", roulette_evt_data);
  }
};

struct DoCreateUserOutput : DoLoginOutput {

  // The required keys come along by inheritance: `T::kRequiredKeys` finds the login's list through
  // the base class, so a successful account creation must carry the same six keys, session key
  // included.
  template <class V>
  void Visit(V& v) {
    DoLoginOutput::Visit(v);
  }
};

struct DoHasAccountOutput : BaseOutput {

  // With no `kRequiredKeys` in the record or its base, the check is compiled out and the answer
  // lies in `err_code` alone.
  template <class V>
  void Visit(V& v) {
    BaseOutput::Visit(v);
  }
};

struct DoGetPatchVersionOutput : BaseOutput {
  static constexpr std::array kRequiredKeys{"patch_ver"};
  // A text even if it looks like a number: a bare 12 in the JSON fails with "reply.patch_ver:
  // expected a text", and "12" is stored.
  std::string patch_ver;

  template <class V>
  void Visit(V& v) {
    BaseOutput::Visit(v);
    v("patch_ver", patch_ver);
  }
};

struct DoCheckAttendanceOutput : BaseOutputAndPointUse {
  // Requiring an optional record ties the two together: after a read with code 0 it is engaged.
  // With any other code it may be empty, so look at the code before dereferencing it. An object
  // sent as `{}` satisfies the check and yields zeros.
  static constexpr std::array kRequiredKeys{"attendance_data"};
  std::optional<ServerAttendanceBasic> attendance_data;

  template <class V>
  void Visit(V& v) {
    BaseOutputAndPointUse::Visit(v);
    v("attendance_data", attendance_data);
  }
};

struct DoCheckEvtAttendanceOutput : BaseOutputAndPointUse {
  // Names the event key. A reply that carried just "attendance_data" would fail here, since that
  // key is unknown to this record.
  static constexpr std::array kRequiredKeys{"evt_attendance_data"};
  std::optional<ServerAttendanceEvent> evt_attendance_data;

  template <class V>
  void Visit(V& v) {
    BaseOutputAndPointUse::Visit(v);
    v("evt_attendance_data", evt_attendance_data);
  }
};

struct DoCheckMidnightOutput : BaseOutput {
  // Of the many values refreshed here only these must be present. The nested records may be
  // absent, and an absent one leaves its optional empty instead of producing a record of zeros.
  static constexpr std::array kRequiredKeys{"dt_midnight", "remain_catch_num", "fm_race_ticket"};
  std::string dt_midnight;
  std::string arr_pick_favor_npc_s;
  std::optional<ServerAttendanceBasic> attendance_data;
  std::optional<ServerAttendanceEvent> evt_attendance_data;
  std::int32_t remain_catch_num = 0;
  std::optional<ServerQueensBuff> queens_buff_data;
  std::optional<ServerFMRaceData> fm_race_data;
  std::uint32_t fm_race_ticket = 0;
  // An omitted flag reads as 0, the same as a flag sent as 0.
  std::int32_t is_week_msn_reset = 0;
  std::optional<ServerClubEventData> club_evt_data;
  std::optional<ServerClubEventRankData> club_evt_rank_data;

  template <class V>
  void Visit(V& v) {
    BaseOutput::Visit(v);
    v("dt_midnight", dt_midnight);
    v("arr_pick_favor_npc_s", arr_pick_favor_npc_s);
    v("attendance_data", attendance_data);
    v("evt_attendance_data", evt_attendance_data);
    v("remain_catch_num", remain_catch_num);
    v("queens_buff_data", queens_buff_data);
    v("fm_race_data", fm_race_data);
    v("fm_race_ticket", fm_race_ticket);
    v("is_week_msn_reset", is_week_msn_reset);
    v("club_evt_data", club_evt_data);
    v("club_evt_rank_data", club_evt_rank_data);
  }
};

struct DoSyncMagicSpheresOutput : BaseOutput {
  static constexpr std::array kRequiredKeys{"dt_ms_full"};
  std::string dt_ms_full;
  // Not required, unlike the date: a reply with "dt_ms_full" alone is accepted and gives 0 here.
  std::uint32_t ms_ex_num = 0;

  template <class V>
  void Visit(V& v) {
    BaseOutput::Visit(v);
    v("dt_ms_full", dt_ms_full);
    v("ms_ex_num", ms_ex_num);
  }
};

struct DoStartMatchOutput : BaseOutputAndPointUse {
  // Starting a match requires nothing beyond the code, so `{"err_code":0}` is a complete success
  // with no boosters text, no buff and no `change_res`.
  std::string used_boosters;
  std::optional<ServerQueensBuff> queens_buff_data;

  template <class V>
  void Visit(V& v) {
    BaseOutputAndPointUse::Visit(v);
    v("used_boosters", used_boosters);
    v("queens_buff_data", queens_buff_data);
  }
};

struct DoStartMatchTimeScoreOutput : DoStartMatchOutput {

  // Adds no keys of its own; the separate type lets callers tell the kinds of match apart at
  // compile time. Whatever is added to `DoStartMatchOutput` also reaches this record and the exam
  // one.
  template <class V>
  void Visit(V& v) {
    DoStartMatchOutput::Visit(v);
  }
};

struct DoStartMatchExamOutput : DoStartMatchOutput {

  template <class V>
  void Visit(V& v) {
    DoStartMatchOutput::Visit(v);
  }
};

struct DoResultMatchRegularOutput : BaseOutputAndPointUse {
  // The session key and the stage must be there, while the scores and `star` may be left out and
  // then read as 0.
  static constexpr std::array kRequiredKeys{"s_key", "match_stage"};
  // The session key comes back with match results and purchases as well as at login. Without the
  // requirement an omitted key would read as an empty text, and a caller storing the field as it
  // stands would lose its session key.
  std::string s_key;
  std::int32_t match_stage = 0;
  std::string assist_level_data_s;
  std::int32_t id_lut_mys_box_rwd = 0;
  std::int32_t is_mysbox_next_play = 0;
  std::int32_t season_pass_score = 0;
  std::int32_t clothes_pass_score = 0;
  std::string str_club_evt_rank;
  std::int32_t star = 0;

  template <class V>
  void Visit(V& v) {
    BaseOutputAndPointUse::Visit(v);
    v("s_key", s_key);
    v("match_stage", match_stage);
    v("assist_level_data_s", assist_level_data_s);
    v("id_lut_mys_box_rwd", id_lut_mys_box_rwd);
    v("is_mysbox_next_play", is_mysbox_next_play);
    v("season_pass_score", season_pass_score);
    v("clothes_pass_score", clothes_pass_score);
    v("str_club_evt_rank", str_club_evt_rank);
    v("star", star);
  }
};

struct DoResultMatchTimeScoreOutput : BaseOutputAndPointUse {
  static constexpr std::array kRequiredKeys{"s_key"};
  std::string s_key;
  std::int32_t mission_idx = 0;
  // Five separate keys, not a JSON array. Each is optional on its own, and a sixth would need its
  // own field and its own line in `Visit`.
  std::uint32_t clay_1 = 0;
  std::uint32_t clay_2 = 0;
  std::uint32_t clay_3 = 0;
  std::uint32_t clay_4 = 0;
  std::uint32_t clay_5 = 0;
  std::int32_t is_top_score = 0;

  template <class V>
  void Visit(V& v) {
    BaseOutputAndPointUse::Visit(v);
    v("s_key", s_key);
    v("mission_idx", mission_idx);
    v("clay_1", clay_1);
    v("clay_2", clay_2);
    v("clay_3", clay_3);
    v("clay_4", clay_4);
    v("clay_5", clay_5);
    v("is_top_score", is_top_score);
  }
};

struct DoResultMatchExamOutput : BaseOutputAndPointUse {
  static constexpr std::array kRequiredKeys{"s_key"};
  std::string s_key;

  template <class V>
  void Visit(V& v) {
    BaseOutputAndPointUse::Visit(v);
    v("s_key", s_key);
  }
};

struct DoRetryMatchRegularOutput : BaseOutputAndPointUse {
  // A missing balance would otherwise read as 0, which is also a possible balance. Requiring the
  // key makes that case a failed read instead of a wrong amount.
  static constexpr std::array kRequiredKeys{"cur_gold_num"};
  std::uint32_t cur_gold_num = 0;

  template <class V>
  void Visit(V& v) {
    BaseOutputAndPointUse::Visit(v);
    v("cur_gold_num", cur_gold_num);
  }
};

struct DoRetryMatchTimeScoreOutput : BaseOutputAndPointUse {
  // The three paid retry replies look alike but share only `BaseOutputAndPointUse`, so a change to
  // "cur_gold_num" has to be made in each of them.
  static constexpr std::array kRequiredKeys{"cur_gold_num"};
  std::uint32_t cur_gold_num = 0;

  template <class V>
  void Visit(V& v) {
    BaseOutputAndPointUse::Visit(v);
    v("cur_gold_num", cur_gold_num);
  }
};

struct DoRetryMatchExamOutput : BaseOutputAndPointUse {
  static constexpr std::array kRequiredKeys{"cur_gold_num"};
  std::uint32_t cur_gold_num = 0;

  template <class V>
  void Visit(V& v) {
    BaseOutputAndPointUse::Visit(v);
    v("cur_gold_num", cur_gold_num);
  }
};

struct DoRetryMatchRegularADOutput : BaseOutput {
  // Built on `BaseOutput`, so a "change_res" sent with this reply is an unknown key and is
  // ignored. The ad bonus reply below does read one.
  std::optional<ServerAdTownData> ad_town_data;

  template <class V>
  void Visit(V& v) {
    BaseOutput::Visit(v);
    v("ad_town_data", ad_town_data);
  }
};

struct DoResultMatchAdBonusOutput : BaseOutputAndPointUse {
  std::optional<ServerAdTownData> ad_town_data;

  template <class V>
  void Visit(V& v) {
    BaseOutputAndPointUse::Visit(v);
    v("ad_town_data", ad_town_data);
  }
};

struct DoGetMatchListOutput : BaseOutputAndPointUse {
  // "matches" has to be present but may be `[]`, which reads as a page without entries.
  // "total_star" is left out of the list, so its absence gives 0 and not a failure.
  static constexpr std::array kRequiredKeys{"cur_match_stage", "current_page", "total_page", "matches"};
  std::int32_t cur_match_stage = 0;
  std::int32_t current_page = 0;
  std::int32_t total_page = 0;
  // Each element is read through `VisitReply`. A null element keeps its place as a
  // default-constructed entry, so positions match those in the JSON array.
  std::vector<CMatchData> matches;
  std::int32_t total_star = 0;

  template <class V>
  void Visit(V& v) {
    BaseOutputAndPointUse::Visit(v);
    v("cur_match_stage", cur_match_stage);
    v("current_page", current_page);
    v("total_page", total_page);
    v("matches", matches);
    v("total_star", total_star);
  }
};

struct DoPurchaseHeartFulloutput : BaseOutputAndPointUse {
  static constexpr std::array kRequiredKeys{"cur_gold_num"};
  std::uint32_t cur_gold_num = 0;

  template <class V>
  void Visit(V& v) {
    BaseOutputAndPointUse::Visit(v);
    v("cur_gold_num", cur_gold_num);
  }
};

struct DoPurchaseShopOutput : BaseOutputAndPointUse {
  static constexpr std::array kRequiredKeys{"s_key"};
  std::string s_key;
  std::string buy_lmt_s;
  // A text, so a bare number under this key fails the read even when the purchase itself
  // succeeded. It is separate from `err_code`, which alone decides whether the required keys are
  // checked.
  std::string gamebase_ecode;
  std::optional<ServerCashEvtData> cash_evt_data;
  // Optional in the purchase replies: 0 may be a sent score or a missing key, so it is no proof
  // that the score was reset.
  std::uint32_t roulette_acc_score = 0;

  template <class V>
  void Visit(V& v) {
    BaseOutputAndPointUse::Visit(v);
    v("s_key", s_key);
    v("buy_lmt_s", buy_lmt_s);
    v("gamebase_ecode", gamebase_ecode);
    v("cash_evt_data", cash_evt_data);
    v("roulette_acc_score", roulette_acc_score);
  }
};

struct DoPurchaseSeasonPassOutput : BaseOutput {
  // As this record derives from `BaseOutput`, a season pass purchase has no `change_res` to apply,
  // unlike a shop purchase.
  static constexpr std::array kRequiredKeys{"s_key"};
  std::string s_key;
  std::string gamebase_ecode;
  std::optional<ServerCashEvtData> cash_evt_data;
  std::uint32_t roulette_acc_score = 0;

  template <class V>
  void Visit(V& v) {
    BaseOutput::Visit(v);
    v("s_key", s_key);
    v("gamebase_ecode", gamebase_ecode);
    v("cash_evt_data", cash_evt_data);
    v("roulette_acc_score", roulette_acc_score);
  }
};

struct DoPurchaseClothesPassOutput : BaseOutput {
  static constexpr std::array kRequiredKeys{"s_key"};
  std::string s_key;
  std::uint32_t id_lut_evt_clothes = 0;
  std::string gamebase_ecode;
  std::optional<ServerCashEvtData> cash_evt_data;
  std::uint32_t roulette_acc_score = 0;

  template <class V>
  void Visit(V& v) {
    BaseOutput::Visit(v);
    v("s_key", s_key);
    v("id_lut_evt_clothes", id_lut_evt_clothes);
    v("gamebase_ecode", gamebase_ecode);
    v("cash_evt_data", cash_evt_data);
    v("roulette_acc_score", roulette_acc_score);
  }
};

struct DoPurchaseAssistSkinOutput : BaseOutputAndPointUse {

  // Success needs only the code; any balance changes come in the inherited `change_res`, which may
  // be empty.
  template <class V>
  void Visit(V& v) {
    BaseOutputAndPointUse::Visit(v);
  }
};

struct DoSyncShopLimitOutput : BaseOutput {
  // The login reads the same key without requiring it. Here the list is what the request exists
  // for, so it must be present, though an empty text still passes.
  static constexpr std::array kRequiredKeys{"arr_buy_lmt_s"};
  std::string arr_buy_lmt_s;
  std::string dt_check;

  template <class V>
  void Visit(V& v) {
    BaseOutput::Visit(v);
    v("arr_buy_lmt_s", arr_buy_lmt_s);
    v("dt_check", dt_check);
  }
};

struct DoClearChapterOutput : BaseOutput {
  static constexpr std::array kRequiredKeys{"id_lut_chapter_clear"};
  std::uint32_t id_lut_chapter_clear = 0;

  template <class V>
  void Visit(V& v) {
    BaseOutput::Visit(v);
    v("id_lut_chapter_clear", id_lut_chapter_clear);
  }
};

struct DoEquipItemOutput : BaseOutputAndItemEquip {

  // Success does not guarantee that `arr_user_item_s` was sent, since neither this record nor its
  // base names required keys.
  template <class V>
  void Visit(V& v) {
    BaseOutputAndItemEquip::Visit(v);
  }
};

struct DoEquipPlayerItemOutput : BaseOutput {
  static constexpr std::array kRequiredKeys{"arr_player_items_s"};
  std::string arr_player_items_s;

  template <class V>
  void Visit(V& v) {
    BaseOutput::Visit(v);
    v("arr_player_items_s", arr_player_items_s);
  }
};

struct DoGetExamDataOutput : BaseOutput {
  // The shop fields are not in the list: a reply without them is accepted, with a refresh count of
  // 0 and an empty pack text. `DoRefreshExamShopOutput` does require the pack text.
  static constexpr std::array kRequiredKeys{"exam_stage_data_s", "clear_stage_num"};
  std::string exam_stage_data_s;
  std::int32_t clear_stage_num = 0;
  std::int32_t exam_shop_refresh_num = 0;
  std::string exam_shop_pack_data_s;

  template <class V>
  void Visit(V& v) {
    BaseOutput::Visit(v);
    v("exam_stage_data_s", exam_stage_data_s);
    v("clear_stage_num", clear_stage_num);
    v("exam_shop_refresh_num", exam_shop_refresh_num);
    v("exam_shop_pack_data_s", exam_shop_pack_data_s);
  }
};

struct DoGetExamTimeOutput : BaseOutput {
  // An absent record is acceptable at login but not here, where it is the only thing fetched.
  static constexpr std::array kRequiredKeys{"exam_time_data"};
  std::optional<ServerExamTimeData> exam_time_data;

  template <class V>
  void Visit(V& v) {
    BaseOutput::Visit(v);
    v("exam_time_data", exam_time_data);
  }
};

struct DoRefreshExamShopOutput : BaseOutput {
  static constexpr std::array kRequiredKeys{"exam_shop_pack_data_s"};
  std::string exam_shop_pack_data_s;

  template <class V>
  void Visit(V& v) {
    BaseOutput::Visit(v);
    v("exam_shop_pack_data_s", exam_shop_pack_data_s);
  }
};

struct DoTakeCatchWitchRwdOutput : BaseOutput {
  // `arr_user_point_s` is left out on purpose of the check, so an empty text after a success can
  // mean that the key was not sent.
  static constexpr std::array kRequiredKeys{"remain_catch_num"};
  std::string arr_user_point_s;
  std::int32_t remain_catch_num = 0;

  template <class V>
  void Visit(V& v) {
    BaseOutput::Visit(v);
    v("arr_user_point_s", arr_user_point_s);
    v("remain_catch_num", remain_catch_num);
  }
};

struct DoClubDetailOutput : BaseOutput {
  static constexpr std::array kRequiredKeys{"club_detail"};
  std::optional<ServerClubDetail> club_detail;

  template <class V>
  void Visit(V& v) {
    BaseOutput::Visit(v);
    v("club_detail", club_detail);
  }
};

struct DoCreateClubOutput : DoClubDetailOutput {
  // This list hides the base's instead of extending it, which is why "club_detail" is repeated.
  // Naming "cur_gold_num" alone would let a reply without the club count as a success.
  static constexpr std::array kRequiredKeys{"club_detail", "cur_gold_num"};
  std::uint32_t cur_gold_num = 0;

  template <class V>
  void Visit(V& v) {
    DoClubDetailOutput::Visit(v);
    v("cur_gold_num", cur_gold_num);
  }
};

struct DoJoinClubOutput : DoClubDetailOutput {
  // The club itself is still required, through the list inherited from `DoClubDetailOutput`; only
  // this event record may be absent.
  std::optional<ServerClubEventData> club_evt_data;

  template <class V>
  void Visit(V& v) {
    DoClubDetailOutput::Visit(v);
    v("club_evt_data", club_evt_data);
  }
};

struct DoCheckClubNameOutput : BaseOutput {

  // Carries no data of its own, so the outcome of the name check is the code, read through
  // `eCode()`.
  template <class V>
  void Visit(V& v) {
    BaseOutput::Visit(v);
  }
};

struct DoKickClubUserOutput : BaseOutput {

  template <class V>
  void Visit(V& v) {
    BaseOutput::Visit(v);
  }
};

struct DoRequestClubHeartOutput : BaseOutput {

  template <class V>
  void Visit(V& v) {
    BaseOutput::Visit(v);
  }
};

struct DoFindClubOutput : BaseOutput {
  // The same key also stands inside `ServerClubDetail`. Here it is read from the top level, and it
  // is not required, so a search can succeed with an empty text.
  std::string club_data_s;

  template <class V>
  void Visit(V& v) {
    BaseOutput::Visit(v);
    v("club_data_s", club_data_s);
  }
};

struct DoClubRankListOutput : BaseOutput {
  std::string arr_club_global_rank_s;

  template <class V>
  void Visit(V& v) {
    BaseOutput::Visit(v);
    v("arr_club_global_rank_s", arr_club_global_rank_s);
  }
};

struct DoRecommendClubListOutput : BaseOutput {
  std::string arr_club_data_s;

  template <class V>
  void Visit(V& v) {
    BaseOutput::Visit(v);
    v("arr_club_data_s", arr_club_data_s);
  }
};

struct DoShowClubHeartListOutput : BaseOutput {
  std::string arr_club_heart_s;
  std::uint32_t all_take_heart_num = 0;

  template <class V>
  void Visit(V& v) {
    BaseOutput::Visit(v);
    v("arr_club_heart_s", arr_club_heart_s);
    v("all_take_heart_num", all_take_heart_num);
  }
};

struct DoSendClubHeartOutput : BaseOutput {
  static constexpr std::array kRequiredKeys{"cur_gold_num"};
  std::uint32_t cur_gold_num = 0;

  template <class V>
  void Visit(V& v) {
    BaseOutput::Visit(v);
    v("cur_gold_num", cur_gold_num);
  }
};

struct DoTakeClubHeartOutput : BaseOutput {
  // Holds the keys of `ServerHeart`, but flat: a nested heart object in this reply would be
  // ignored. An omitted date stays empty and an omitted count is 0.
  std::string dt_heart_full;
  std::uint32_t hrt_ex_num = 0;
  std::uint32_t all_take_heart_num = 0;

  template <class V>
  void Visit(V& v) {
    BaseOutput::Visit(v);
    v("dt_heart_full", dt_heart_full);
    v("hrt_ex_num", hrt_ex_num);
    v("all_take_heart_num", all_take_heart_num);
  }
};

struct DoWithdrawClubOutput : BaseOutput {
  std::uint32_t id_user_next_club_leader = 0;

  template <class V>
  void Visit(V& v) {
    BaseOutput::Visit(v);
    v("id_user_next_club_leader", id_user_next_club_leader);
  }
};

struct DoGetMyClubIdOutput : BaseOutput {
  // Requiring the id means that a 0 after a successful read was sent by the server.
  static constexpr std::array kRequiredKeys{"id_club"};
  std::uint32_t id_club = 0;

  template <class V>
  void Visit(V& v) {
    BaseOutput::Visit(v);
    v("id_club", id_club);
  }
};

struct DoClubUserDetailOutput : BaseOutput {
  std::string arr_club_user_items_s;

  template <class V>
  void Visit(V& v) {
    BaseOutput::Visit(v);
    v("arr_club_user_items_s", arr_club_user_items_s);
  }
};

struct DoAddChatMsgOutput : BaseOutput {
  // A packed text despite the prefix of its name; a JSON array here fails with "expected a text".
  // The reply to fetching chat messages uses the same key, so one decoder can serve both.
  std::string arr_chat_data_s;

  template <class V>
  void Visit(V& v) {
    BaseOutput::Visit(v);
    v("arr_chat_data_s", arr_chat_data_s);
  }
};

struct DoGetChatMsgOutput : BaseOutput {
  std::string arr_chat_data_s;

  template <class V>
  void Visit(V& v) {
    BaseOutput::Visit(v);
    v("arr_chat_data_s", arr_chat_data_s);
  }
};

struct DoGetClubEvtRankListOutput : BaseOutput {
  std::string str_club_evt_rank;

  template <class V>
  void Visit(V& v) {
    BaseOutput::Visit(v);
    v("str_club_evt_rank", str_club_evt_rank);
  }
};

struct DoCheckClubEvtRwdOutput : BaseOutputAndPointUse {
  // Neither value is required: a reply with the code alone reads as 0 for both, so a 0 does not
  // show that the server sent it.
  std::int32_t is_take_rwd = 0;
  std::int32_t rank_type = 0;

  template <class V>
  void Visit(V& v) {
    BaseOutputAndPointUse::Visit(v);
    v("is_take_rwd", is_take_rwd);
    v("rank_type", rank_type);
  }
};

struct DoGetMailListOutput : BaseOutput {
  // An empty mailbox has to be sent as `[]`. A missing or null list fails instead, so a faulty
  // reply is not taken for an empty mailbox.
  static constexpr std::array kRequiredKeys{"mail_list"};
  std::vector<ServerMail> mail_list;

  template <class V>
  void Visit(V& v) {
    BaseOutput::Visit(v);
    v("mail_list", mail_list);
  }
};

struct DoTakeMailRwdOutput : BaseOutputAndPointUse {

  template <class V>
  void Visit(V& v) {
    BaseOutputAndPointUse::Visit(v);
  }
};

struct DoTakeMsnRwdOutput : BaseOutputAndPointUse {

  template <class V>
  void Visit(V& v) {
    BaseOutputAndPointUse::Visit(v);
  }
};

struct DoTakeAcvRwdOutput : BaseOutputAndPointUse {
  std::string str_next_acv_data;

  template <class V>
  void Visit(V& v) {
    BaseOutputAndPointUse::Visit(v);
    v("str_next_acv_data", str_next_acv_data);
  }
};

struct DoTakeTownADViewOutput : BaseOutput {
  // The ruby values are optional while the ad record is not. In the replies to the ad retry and
  // the ad bonus the same record may be absent.
  static constexpr std::array kRequiredKeys{"ad_town_data"};
  std::uint32_t free_ruby = 0;
  std::string user_ruby_s;
  std::optional<ServerAdTownData> ad_town_data;

  template <class V>
  void Visit(V& v) {
    BaseOutput::Visit(v);
    v("free_ruby", free_ruby);
    v("user_ruby_s", user_ruby_s);
    v("ad_town_data", ad_town_data);
  }
};

struct DoStartCraftOutput : BaseOutput {
  static constexpr std::array kRequiredKeys{"craft_data"};
  std::optional<ServerCraftData> craft_data;
  // Declared here and not inherited, so this reply cannot be passed where a
  // `BaseOutputAndPointUse` is expected, although its key and type are the same.
  std::optional<ServerChangeRes> change_res;

  template <class V>
  void Visit(V& v) {
    BaseOutput::Visit(v);
    v("craft_data", craft_data);
    v("change_res", change_res);
  }
};

struct DoCompleteCraftOutput : BaseOutputAndPointUse {
  // The three numbers describe one reward together, so a reply lacking any of them is refused and
  // no caller sees a reward with a zero filled in.
  static constexpr std::array kRequiredKeys{"rwd_kind", "rwd_type", "rwd_num"};
  std::uint32_t rwd_kind = 0;
  std::uint32_t rwd_type = 0;
  std::uint32_t rwd_num = 0;

  template <class V>
  void Visit(V& v) {
    BaseOutputAndPointUse::Visit(v);
    v("rwd_kind", rwd_kind);
    v("rwd_type", rwd_type);
    v("rwd_num", rwd_num);
  }
};

struct DoImmeCraftOutput : BaseOutputAndPointUse {

  template <class V>
  void Visit(V& v) {
    BaseOutputAndPointUse::Visit(v);
  }
};

struct DoCheckFMRaceRwdOutput : BaseOutputAndPointUse {
  std::int32_t rank_type = 0;
  std::int32_t is_take_rwd = 0;

  template <class V>
  void Visit(V& v) {
    BaseOutputAndPointUse::Visit(v);
    v("rank_type", rank_type);
    v("is_take_rwd", is_take_rwd);
  }
};

struct DoGetFMRaceRankOutput : BaseOutput {
  // The ranking text may be empty but must be present. The two numbers are signed, so the reader
  // passes on a negative rank or score as sent.
  static constexpr std::array kRequiredKeys{"str_all_rank", "my_rank", "my_score"};
  std::string str_all_rank;
  std::int32_t my_rank = 0;
  std::int32_t my_score = 0;

  template <class V>
  void Visit(V& v) {
    BaseOutput::Visit(v);
    v("str_all_rank", str_all_rank);
    v("my_rank", my_rank);
    v("my_score", my_score);
  }
};

struct DoCheckClothesPassOutput : BaseOutput {
  // The check looks at the top-level key and not into the record: `{"clothes_pass_data":{}}`
  // succeeds with an id of 0 and an empty `dt_end`.
  static constexpr std::array kRequiredKeys{"clothes_pass_data"};
  std::optional<ServerClothesPass> clothes_pass_data;

  template <class V>
  void Visit(V& v) {
    BaseOutput::Visit(v);
    v("clothes_pass_data", clothes_pass_data);
  }
};

struct DoCheckSeasonPassOutput : BaseOutput {
  static constexpr std::array kRequiredKeys{"season_pass_data"};
  std::optional<ServerSeasonPass> season_pass_data;

  template <class V>
  void Visit(V& v) {
    BaseOutput::Visit(v);
    v("season_pass_data", season_pass_data);
  }
};

struct DoTakeClothesPassRwdOutput : BaseOutputAndPointUse {
  static constexpr std::array kRequiredKeys{"clothes_pass_data"};
  std::optional<ServerClothesPass> clothes_pass_data;

  template <class V>
  void Visit(V& v) {
    BaseOutputAndPointUse::Visit(v);
    v("clothes_pass_data", clothes_pass_data);
  }
};

struct DoTakeSeasonPassRwdOutput : BaseOutputAndPointUse {
  // These stand at the top level, not in a nested season pass record, and so can be required one
  // by one. A caller updating its pass from them keeps the id and end date it already has, since
  // neither is sent here.
  static constexpr std::array kRequiredKeys{"acc_score", "is_paid_pass", "basic_rwd_score", "paid_rwd_score"};
  std::int32_t acc_score = 0;
  std::int32_t is_paid_pass = 0;
  std::int32_t basic_rwd_score = 0;
  std::int32_t paid_rwd_score = 0;

  template <class V>
  void Visit(V& v) {
    BaseOutputAndPointUse::Visit(v);
    v("acc_score", acc_score);
    v("is_paid_pass", is_paid_pass);
    v("basic_rwd_score", basic_rwd_score);
    v("paid_rwd_score", paid_rwd_score);
  }
};

struct DoPurchaseClothesPassStepOutput : BaseOutputAndPointUse {
  // Scores are signed here, as in the pass records they belong to, so no conversion is needed when
  // one is copied over.
  static constexpr std::array kRequiredKeys{"acc_score"};
  std::int32_t acc_score = 0;

  template <class V>
  void Visit(V& v) {
    BaseOutputAndPointUse::Visit(v);
    v("acc_score", acc_score);
  }
};

struct DoPurchaseSeasonPassStepOutput : BaseOutputAndPointUse {
  static constexpr std::array kRequiredKeys{"acc_score"};
  std::int32_t acc_score = 0;

  template <class V>
  void Visit(V& v) {
    BaseOutputAndPointUse::Visit(v);
    v("acc_score", acc_score);
  }
};

struct DoUseCouponOutput : BaseOutput {
  // Optional text beside the code: it may be empty after either a success or a failure, so the
  // code has to be tested, not this field.
  std::string gamebase_ecode;

  template <class V>
  void Visit(V& v) {
    BaseOutput::Visit(v);
    v("gamebase_ecode", gamebase_ecode);
  }
};

struct DoTakeCashEvtRwdOutput : BaseOutputAndPointUse {
  static constexpr std::array kRequiredKeys{"cash_evt_data"};
  std::optional<ServerCashEvtData> cash_evt_data;

  template <class V>
  void Visit(V& v) {
    BaseOutputAndPointUse::Visit(v);
    v("cash_evt_data", cash_evt_data);
  }
};

struct DoTakeExchangeRwdOutput : BaseOutputAndPointUse {

  template <class V>
  void Visit(V& v) {
    BaseOutputAndPointUse::Visit(v);
  }
};

struct DoTakeEveryEvtRwdOutput : BaseOutputAndPointUse {

  template <class V>
  void Visit(V& v) {
    BaseOutputAndPointUse::Visit(v);
  }
};

struct DoTakeRouletteRwdOutput : BaseOutputAndPointUse {
  // Without this requirement a missing key would read as id 0 and look like a result of the spin.
  static constexpr std::array kRequiredKeys{"id_lut_evt_rl_rwd"};
  std::uint32_t id_lut_evt_rl_rwd = 0;

  template <class V>
  void Visit(V& v) {
    BaseOutputAndPointUse::Visit(v);
    v("id_lut_evt_rl_rwd", id_lut_evt_rl_rwd);
  }
};

struct DoTakeRouletteAccOutput : BaseOutputAndPointUse {
  // Signed, so a negative index would be stored as sent; the reader does not check it against the
  // length of any list.
  static constexpr std::array kRequiredKeys{"last_idx_acc"};
  std::int32_t last_idx_acc = 0;

  template <class V>
  void Visit(V& v) {
    BaseOutputAndPointUse::Visit(v);
    v("last_idx_acc", last_idx_acc);
  }
};

struct DBUploadOutput : BaseOutput {
  std::string err_query;

  template <class V>
  void Visit(V& v) {
    BaseOutput::Visit(v);
    v("err_query", err_query);
  }
};

struct DoDBChkOutput : BaseOutput {
  std::string err_lut_name;
  // Not required, so a missing list and an empty one look the same: an empty vector.
  std::vector<ServerDBMd5> arr_md5;

  template <class V>
  void Visit(V& v) {
    BaseOutput::Visit(v);
    v("err_lut_name", err_lut_name);
    v("arr_md5", arr_md5);
  }
};

struct DoFriendsList : BaseOutput {
  // `[]` is a valid answer and means no entries, while a reply without the key is refused.
  static constexpr std::array kRequiredKeys{"friends"};
  std::vector<FriendsListData> friends;

  template <class V>
  void Visit(V& v) {
    BaseOutput::Visit(v);
    v("friends", friends);
  }
};

struct TakeFriendHeart : BaseOutput {
  std::string dt_heart_full;
  std::uint32_t hrt_ex_num = 0;
  // Signed in this reply but unsigned in the club heart replies, so code handling both has to mind
  // the conversion.
  std::int32_t all_take_heart_num = 0;

  template <class V>
  void Visit(V& v) {
    BaseOutput::Visit(v);
    v("dt_heart_full", dt_heart_full);
    v("hrt_ex_num", hrt_ex_num);
    v("all_take_heart_num", all_take_heart_num);
  }
};

struct DoFriendDetailInfo : BaseOutput {
  // Both values identify the player shown, so a reply without them fails. The stage, the last
  // access date and the packed texts may be missing and then stay at their defaults.
  static constexpr std::array kRequiredKeys{"id_user", "nickname"};
  std::int32_t id_user = 0;
  std::string nickname;
  std::int32_t cur_match_stage = 0;
  std::string dt_last_access;
  std::string arr_player_items_s;
  std::string club_data_s;

  template <class V>
  void Visit(V& v) {
    BaseOutput::Visit(v);
    v("id_user", id_user);
    v("nickname", nickname);
    v("cur_match_stage", cur_match_stage);
    v("dt_last_access", dt_last_access);
    v("arr_player_items_s", arr_player_items_s);
    v("club_data_s", club_data_s);
  }
};

struct DoFriendRequestListData : BaseOutput {
  static constexpr std::array kRequiredKeys{"friend_requests"};
  std::vector<FriendRequestListData> friend_requests;

  template <class V>
  void Visit(V& v) {
    BaseOutput::Visit(v);
    v("friend_requests", friend_requests);
  }
};

struct ReplyFriendRequestData : BaseOutput {
  // A reply without this count reads as 0 and still succeeds.
  std::int32_t reply_friend_request_num = 0;

  template <class V>
  void Visit(V& v) {
    BaseOutput::Visit(v);
    v("reply_friend_request_num", reply_friend_request_num);
  }
};

struct DoFriendRecommendListData : BaseOutput {
  // The list must be present, but its entries are not checked for missing keys: an entry `{}`
  // becomes a recommendation with `id_user` 0.
  static constexpr std::array kRequiredKeys{"recommend_friends"};
  std::vector<FriendRecommendListData> recommend_friends;

  template <class V>
  void Visit(V& v) {
    BaseOutput::Visit(v);
    v("recommend_friends", recommend_friends);
  }
};

struct DoCreateFriendRequestData : BaseOutput {
  static constexpr std::array kRequiredKeys{"friend_request"};
  // An optional rather than a plain record, so a refusal, which carries only the common fields,
  // leaves it empty. An array in its place, even `[]`, fails with "reply.friend_request: expected
  // an object".
  std::optional<CreateFriendRequest> friend_request;

  template <class V>
  void Visit(V& v) {
    BaseOutput::Visit(v);
    v("friend_request", friend_request);
  }
};

struct DoSearchFriendData : BaseOutput {
  // A search that finds no one cannot be reported as code 0 with a null "user": null counts as
  // missing and fails the read.
  static constexpr std::array kRequiredKeys{"user"};
  std::optional<SearchFriendData> user;

  template <class V>
  void Visit(V& v) {
    BaseOutput::Visit(v);
    v("user", user);
  }
};

// The weekly challenge as the server sends it: the user state's record
// with the common reply fields.
struct CMyWeeklyChallengeInfoReply : BaseOutput, CMyWeeklyChallengeInfo {
  // The two bases must not share a member name. If the user state's record gained an `err_code`,
  // for example, `out.err_code` would become ambiguous and the required-key check could no longer
  // use it.
  static constexpr std::array kRequiredKeys{"id_week", "stage"};
  template <class V>
  void Visit(V& v) {
    BaseOutput::Visit(v);
    // The fields listed from here on belong to the user state's record, which is not visited by
    // itself. A field added there stays at its default until it gets a line here.
    v("id_user", id_user);
    v("id_week", id_week);
    v("start_day", start_day);
    v("dt_start", dt_start);
    v("dt_end", dt_end);
    v("stage", stage);
    v("score_levels", score_levels);
    v("str_add_rwd", str_add_rwd);
    v("cost", cost);
    v("best_score", best_score);
  }
};

struct DoWeeklyChallengeResult : BaseOutput {
  // Both scores are required, so a 0 is a score the server sent. `id_user` is not checked and
  // reads as 0 when it is missing.
  static constexpr std::array kRequiredKeys{"id_week", "best_score", "current_score"};
  std::int32_t id_user = 0;
  std::int32_t id_week = 0;
  std::int32_t best_score = 0;
  std::int32_t current_score = 0;

  template <class V>
  void Visit(V& v) {
    BaseOutput::Visit(v);
    v("id_user", id_user);
    v("id_week", id_week);
    v("best_score", best_score);
    v("current_score", current_score);
  }
};
