// Reading replies into their records.
#include "net/protocol/reply_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "net/protocol/reply_reader.h"

namespace {

// Writes a record as JSON through its own key list (absent records and
// empty lists are left out), so two records compare by their JSON.
class Writer {
 public:
  // Only a reference is kept, so the JSON value handed in has to outlive the writer. Both users in
  // this file pass one that is already an empty object.
  explicit Writer(nlohmann::ordered_json& out) : m_out(out) {}
  // VisitRecord calls this once for each key of a record, with the key's name and the field
  // itself. T is deduced from the field, so a key list can mix numbers, texts, lists and nested
  // records without any registration here.
  template <class T>
  void operator()(const char* key, T& field) {
    // The value is built aside and stored only when Write reports true. Writing straight into
    // m_out[key] would create the key first and leave a null behind for an absent record, and the
    // JSON would then no longer match one in which the key was never there.
    nlohmann::ordered_json value;
    if (Write(field, value)) m_out[key] = value;
  }

 private:
  // Turns one field into JSON and returns whether there is anything to store under its key. The
  // kind of field is settled at compile time: with `if constexpr` the branches not taken are not
  // instantiated, which is needed because dereferencing an int or visiting the keys of a string
  // would not compile. The only source of false is an optional without a value.
  template <class T>
  static bool Write(T& field, nlohmann::ordered_json& out) {
    if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
      // Numbers, bools and texts keep their own JSON type. That matters when the output is fed
      // back to ReadReply, which refuses the text "7" where it wants the number 7.
      out = field;
      return true;
    } else if constexpr (reply_detail::IsOptional<T>::value) {
      // An optional adds no layer of its own: its content is written as if the field were that
      // type directly. With no value, `out` stays untouched and the false travels back to
      // operator(), which drops the key.
      return field ? Write(*field, out) : false;
    } else if constexpr (reply_detail::IsVector<T>::value) {
      // The array is set before the loop, so a list without elements is written as [] and its key
      // stays in the output. Without this line it would be stored as null.
      out = nlohmann::ordered_json::array();
      for (auto& e : field) {
        // A fresh value for each element, so nothing of the previous element can remain in the
        // next. The result of Write is not looked at here, because an element has to keep its
        // place in the list: an optional without a value would be pushed as null.
        nlohmann::ordered_json item;
        Write(e, item);
        out.push_back(item);
      }
      return true;
    } else {
      // Setting the object first makes a nested record with no written fields come out as {}
      // instead of null, so a present but bare record still differs from an absent one.
      out = nlohmann::ordered_json::object();
      // A nested record gets a writer of its own on its own object. Passing the outer writer on
      // would put the inner keys beside the outer ones, where equal names such as dt_end would
      // overwrite each other.
      Writer w(out);
      reply_detail::VisitRecord(w, field);
      return true;
    }
  }
  // The object being filled. It belongs to the caller: ToJson for the outermost record, the Write
  // call one level up for a nested one.
  nlohmann::ordered_json& m_out;
};

// Sets every field to a value other than its default, nested records and
// one list element included.
class Filler {
 public:
  // The key name is ignored, since the value depends on the field's type and on how many fields
  // came before it. Because the walk uses the record's own key list, a field that list does not
  // mention keeps its default.
  template <class T>
  void operator()(const char*, T& field) {
    Fill(field);
  }

 private:
  // Gives the field a value made from the running count, then goes down into optionals, lists and
  // records. Numbers and texts within one record thus differ from each other, and a value that
  // lands in the wrong field shows up when two records are compared. There is no branch for
  // floating-point fields, so adding one to a record means adding a branch here.
  template <class T>
  void Fill(T& field) {
    // Counted before use, so the first value is 1 and not the default 0. Containers use up a
    // number as well: for a list reached at count 10, the list takes 11, its record 12, and the
    // record's first number field is set to 13.
    ++m_n;
    if constexpr (std::is_same_v<T, bool>) {
      // Bools can't carry the count, so they are all set to true, which tells them apart from
      // false but not from one another.
      field = true;
    } else if constexpr (std::is_integral_v<T>) {
      // The cast drops the high bits of a count that T can't hold. An unsigned 8-bit field filled
      // at count 256 would get 0, so the count has to stay within the narrowest field it reaches
      // for values to remain distinct and non-zero.
      field = static_cast<T>(m_n);
    } else if constexpr (std::is_same_v<T, std::string>) {
      field = "t" + std::to_string(m_n);
    } else if constexpr (reply_detail::IsOptional<T>::value) {
      // The value has to exist before it can be filled, because dereferencing an empty optional is
      // undefined. This is also what makes Writer emit the key, so a filled record shows its
      // complete key list.
      field.emplace();
      Fill(*field);
    } else if constexpr (reply_detail::IsVector<T>::value) {
      // One element is enough to run the element type's own key list through writing and reading.
      // The list must have it before field[0] is touched.
      field.resize(1);
      Fill(field[0]);
    } else {
      // Passes this same filler on rather than a new one, so the count continues inside the nested
      // record. A fresh filler would start again at 1 and repeat values already used outside.
      reply_detail::VisitRecord(*this, field);
    }
  }
  // Lives as long as the filler, so each record to be filled starts with its own filler. The tests
  // that use it create one per record.
  int m_n = 0;
};

// Takes a non-const reference because the visitors receive fields as T&, so callers need a named
// record and can't pass a temporary. Keys come out in the order the record lists them, and
// ordered_json compares objects in that order too, so equality of two results covers key order as
// well as values.
template <class T>
nlohmann::ordered_json ToJson(T& record) {
  // Starting from an object rather than the default null lets a record with nothing to write
  // compare equal to {}.
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  Writer w(out);
  reply_detail::VisitRecord(w, record);
  return out;
}

// An empty fixture whose only job is to carry the type: each TYPED_TEST below is instantiated once
// for each record in Replies. Those tests use err_code, so only records that have it can be
// listed. Nested ones such as ServerHeart don't, and have their keys checked in the table further
// down. A new reply record is covered by these tests only once it is added to the list.
template <class T>
class EveryReply : public ::testing::Test {};

using Replies = ::testing::Types<BaseOutput, BaseOutputAndPointUse, BaseOutputAndItemEquip, DoLoginOutput, DoCreateUserOutput, DoHasAccountOutput, DoGetPatchVersionOutput, DoCheckAttendanceOutput, DoCheckEvtAttendanceOutput, DoCheckMidnightOutput, DoSyncMagicSpheresOutput, DoStartMatchOutput, DoStartMatchTimeScoreOutput, DoStartMatchExamOutput, DoResultMatchRegularOutput, DoResultMatchTimeScoreOutput, DoResultMatchExamOutput, DoRetryMatchRegularOutput, DoRetryMatchTimeScoreOutput, DoRetryMatchExamOutput, DoRetryMatchRegularADOutput, DoResultMatchAdBonusOutput, DoGetMatchListOutput, DoPurchaseHeartFulloutput, DoPurchaseShopOutput, DoPurchaseSeasonPassOutput, DoPurchaseClothesPassOutput, DoPurchaseAssistSkinOutput, DoSyncShopLimitOutput, DoClearChapterOutput, DoEquipItemOutput, DoEquipPlayerItemOutput, DoGetExamDataOutput, DoGetExamTimeOutput, DoRefreshExamShopOutput, DoTakeCatchWitchRwdOutput, DoClubDetailOutput, DoCreateClubOutput, DoJoinClubOutput, DoCheckClubNameOutput, DoKickClubUserOutput, DoRequestClubHeartOutput, DoFindClubOutput, DoClubRankListOutput, DoRecommendClubListOutput, DoShowClubHeartListOutput, DoSendClubHeartOutput, DoTakeClubHeartOutput, DoWithdrawClubOutput, DoGetMyClubIdOutput, DoClubUserDetailOutput, DoAddChatMsgOutput, DoGetChatMsgOutput, DoGetClubEvtRankListOutput, DoCheckClubEvtRwdOutput, DoGetMailListOutput, DoTakeMailRwdOutput, DoTakeMsnRwdOutput, DoTakeAcvRwdOutput, DoTakeTownADViewOutput, DoStartCraftOutput, DoCompleteCraftOutput, DoImmeCraftOutput, DoCheckFMRaceRwdOutput, DoGetFMRaceRankOutput, DoCheckClothesPassOutput, DoCheckSeasonPassOutput, DoTakeClothesPassRwdOutput, DoTakeSeasonPassRwdOutput, DoPurchaseClothesPassStepOutput, DoPurchaseSeasonPassStepOutput, DoUseCouponOutput, DoTakeCashEvtRwdOutput, DoTakeExchangeRwdOutput, DoTakeEveryEvtRwdOutput, DoTakeRouletteRwdOutput, DoTakeRouletteAccOutput, DBUploadOutput, DoDBChkOutput, DoFriendsList, TakeFriendHeart, DoFriendDetailInfo, DoFriendRequestListData, ReplyFriendRequestData, DoFriendRecommendListData, DoCreateFriendRequestData, DoSearchFriendData, CMyWeeklyChallengeInfoReply, DoWeeklyChallengeResult>;
// Ties the list to the fixture. It has to follow both and come before the first TYPED_TEST of the
// suite.
TYPED_TEST_SUITE(EveryReply, Replies);

// An object without err_code counts as a success with code 0, so the required keys do apply to it.
// The test therefore splits on whether the record has such keys: DoGetPatchVersionOutput must be
// refused over patch_ver, while BaseOutput must read and stay at its defaults.
TYPED_TEST(EveryReply, AnEmptyObjectIsSuccessAtTheDefaultsUnlessTheRecordRequiresKeys) {
  TypeParam read{};
  std::string error;
  const std::vector<std::string> required = RequiredKeysOf<TypeParam>();
  // With several keys missing, the error names the first in the record's required order. For
  // DoCreateClubOutput that is club_detail, although cur_gold_num is missing too. The early return
  // keeps such records away from the checks for a successful read.
  if (!required.empty()) {
    EXPECT_FALSE(ReadReply("{}", read, &error));
    EXPECT_EQ(error, "reply." + required[0] + ": missing, the reply cannot be used");
    return;
  }
  ASSERT_TRUE(ReadReply("{}", read, &error)) << error;
  EXPECT_EQ(read.err_code, 0);
  EXPECT_EQ(read.eCode(), ECODE::SUCCESS);
  // A second record that was never read into serves as the reference, so this doesn't have to know
  // any default value. It is a named variable because ToJson can't bind to a temporary.
  TypeParam fresh{};
  EXPECT_EQ(ToJson(read), ToJson(fresh));
}

// Starts from a reply with all keys filled in, then takes the required ones away one at a time.
// This shows that each of them is needed by itself, and that together with err_code they are
// enough.
TYPED_TEST(EveryReply, ASuccessNeedsEveryRequiredKeyAndAnErrorReplyNeedsNone) {
  TypeParam full{};
  Filler filler;
  reply_detail::VisitRecord(filler, full);
  nlohmann::ordered_json j = ToJson(full);
  // The filler left a non-zero code, which would make this an error reply. Those are let through
  // without their required keys, so the cuts below would not be refused.
  j["err_code"] = 0;
  const std::vector<std::string> required = RequiredKeysOf<TypeParam>();
  // The smallest reply that should pass: the code and the required keys, nothing else. If the
  // reader insisted on one more key than RequiredKeysOf reports, reading this would fail.
  nlohmann::ordered_json onlyRequired = {{"err_code", 0}};
  // at() throws for a key the full JSON doesn't hold, so a required name that is missing from the
  // record's own key list also ends the test here. Since the filler gives each optional a value,
  // no key is left out for being absent.
  for (const std::string& key : required) onlyRequired[key] = j.at(key);
  TypeParam read{};
  std::string error;
  // The same record is read into repeatedly from here on. That is harmless because only the result
  // and the error text are looked at, not the fields.
  EXPECT_TRUE(ReadReply(j.dump(), read, &error)) << error;
  EXPECT_TRUE(ReadReply(onlyRequired.dump(), read, &error)) << error;
  for (const std::string& key : required) {
    // A key sent as null has to count as missing in the same way as a key that isn't there. Both
    // forms must give the same message.
    for (const bool asNull : {false, true}) {
      // A new copy on each pass, so exactly one required key is missing at a time and the error
      // can only name that one.
      nlohmann::ordered_json cut = j;
      if (asNull) {
        cut[key] = nullptr;
      } else {
        cut.erase(key);
      }
      EXPECT_FALSE(ReadReply(cut.dump(), read, &error)) << key;
      // The text is compared as a whole, while `error` still holds the message of the pass before.
      // So each failure has to replace the old message and not append to it.
      EXPECT_EQ(error, "reply." + key + ": missing, the reply cannot be used");
    }
  }
  // A new record for the opposite case: with a non-zero code the read succeeds although no
  // required key was sent. It goes through ReadReply's normal path, so the code is available to
  // the caller afterwards.
  TypeParam failed{};
  ASSERT_TRUE(ReadReply(R"({"err_code":1002,"server_close_txt":"closed"})", failed, &error)) << error;
  EXPECT_EQ(failed.err_code, 1002);
}

// The round trip: fill, write, read, write again, compare. A field that reads under a different
// key from the one it is written to, or loses its value on the way, makes the two JSON values
// differ. The code stays non-zero here, unlike in the test above, so err_code is compared with a
// value other than its default as well.
TYPED_TEST(EveryReply, EveryKeyIsReadBackAndUnknownKeysAreIgnored) {
  TypeParam full{};
  Filler filler;
  reply_detail::VisitRecord(filler, full);
  nlohmann::ordered_json j = ToJson(full);
  // An object as the unknown value, so the reader has to skip a nested structure and not just a
  // plain number.
  j["no_such_key"] = {{"deep", 1}};
  TypeParam read{};
  std::string error;
  ASSERT_TRUE(ReadReply(j.dump(), read, &error)) << error;
  // The record has no field for this key and can't write it back, so it must go before the
  // comparison. It was added last, and removing it leaves the order of the others unchanged, which
  // the comparison depends on.
  j.erase("no_such_key");
  EXPECT_EQ(ToJson(read), j);
  // Guards the comparison itself: if the filler stopped setting fields, two records at their
  // defaults would still be equal and the line above would prove nothing.
  EXPECT_NE(read.err_code, 0);
}

// One row of the table below: the key lists the record reports, next to the same lists written by
// hand. The lists are stored as plain strings, so records of different types fit in one vector and
// one loop can check them.
struct Pinned {
  std::string record;
  std::vector<std::string> keys;
  std::vector<std::string> required;
  std::string expectedKeys;
  std::string expectedRequired;
};

// Puts a single space between words and none at either end: {"id_club", "dt_end"} becomes "id_club
// dt_end". An empty list gives an empty text, which is how a row says that nothing is required.
// Comparing joined texts also covers the order of the keys, and a failure prints both lists in
// full.
std::string Joined(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
  return out;
}

// Asks the record type for its lists while the table is built. T can't be deduced from the
// arguments, so each row names its record twice, as the type and as the text shown on failure, and
// the two have to be kept the same by hand.
template <class T>
Pinned Pin(const char* record, const char* keys, const char* required) {
  // The values fill Pinned by position. `keys` and `required` have the same type as each other, as
  // do the two expected texts, so swapping a pair would still compile.
  return {record, KeysOf<T>(), RequiredKeysOf<T>(), keys, required};
}

// The protocol's key names written out, so a misspelt key in a record fails.
TEST(ReplyReader, EveryRecordReadsTheProtocolsKeysAndRequiresTheNamedOnes) {
  // Long key lists are split into adjacent literals, which the compiler glues together without
  // adding anything. Each piece except the last therefore ends with a space inside the quotes;
  // without it two names would run together, as in "dt_midnightuser_data_s", and the row would
  // fail. The order in a row is the record's key order, with the keys of its bases first.
  const std::vector<Pinned> pins{
      Pin<BaseOutput>("BaseOutput",
              "err_code server_close_txt market_url",
              ""),
      Pin<BaseOutputAndPointUse>("BaseOutputAndPointUse",
              "err_code server_close_txt market_url change_res",
              ""),
      Pin<BaseOutputAndItemEquip>("BaseOutputAndItemEquip",
              "err_code server_close_txt market_url arr_user_item_s",
              ""),
      Pin<ServerChangeRes>("ServerChangeRes",
              "dt_hrt_full dt_ms_full ruby_s point_s item_s passive_s hrt_ex_num ms_ex_num",
              ""),
      Pin<ServerHeart>("ServerHeart",
              "dt_heart_full hrt_ex_num",
              ""),
      Pin<ServerMagicSphere>("ServerMagicSphere",
              "dt_ms_full max_num ms_ex_num",
              ""),
      Pin<ServerLUTHeart>("ServerLUTHeart",
              "one_heart_charge_time purchase_heart_price",
              ""),
      Pin<ServerAttendanceBasic>("ServerAttendanceBasic",
              "is_check_able attend_day",
              ""),
      Pin<ServerAttendanceEvent>("ServerAttendanceEvent",
              "id_lut_evt_attend is_check_able attend_day remain_day",
              ""),
      Pin<ServerSeasonPass>("ServerSeasonPass",
              "id_season_pass acc_score dt_end is_paid_pass basic_rwd_score paid_rwd_score",
              ""),
      Pin<ServerClothesPass>("ServerClothesPass",
              "id_clothes_pass id_clothes_pass_group str_id_clothes_pass_comp acc_score rwd_score "
              "dt_end",
              ""),
      Pin<ServerClubDetail>("ServerClubDetail",
              "club_data_s arr_club_user_data_s club_rank club_score",
              ""),
      Pin<ServerClub>("ServerClub",
              "id_club id_user_club_leader club_icon club_name club_desc club_region_code "
              "club_user_num",
              ""),
      Pin<ServerCraftData>("ServerCraftData",
              "id_lut_craft dt_craft_end",
              ""),
      Pin<ServerExamTimeData>("ServerExamTimeData",
              "dt_open dt_close dt_nxopen",
              ""),
      Pin<ServerQueensBuff>("ServerQueensBuff",
              "buff_type tier dt_end",
              ""),
      Pin<ServerMail>("ServerMail",
              "id_mail contents dt_create dt_delete rwd_data",
              ""),
      Pin<ServerFMRaceData>("ServerFMRaceData",
              "favor_npc_kind mission_idx fm_stage dt_favor_end is_clear_cur_round",
              ""),
      Pin<ServerClubEventData>("ServerClubEventData",
              "id_server_evt_club evt_condition dt_start dt_end",
              ""),
      Pin<ServerClubEventRankData>("ServerClubEventRankData",
              "is_enter_evt is_be_rwd str_club_evt_rank",
              ""),
      Pin<ServerAdTownData>("ServerAdTownData",
              "dt_ad_town dt_ad_match able_num dt_ad_match_bonus",
              ""),
      Pin<ServerCashEvtData>("ServerCashEvtData",
              "id_lut_evt_cash acc_score str_rwd_idx dt_start dt_end",
              ""),
      Pin<ServerExchangeEvtData>("ServerExchangeEvtData",
              "id_lut_evt_exchange dt_start dt_end str_remain_data",
              ""),
      Pin<ServerEveryEvtData>("ServerEveryEvtData",
              "id_lut_evt_every dt_start dt_end str_evt_data",
              ""),
      Pin<ServerRouletteEvtData>("ServerRouletteEvtData",
              "dt_start dt_end acc_score id_lut_evt_rl_acc",
              ""),
      Pin<ServerMatchEvtData>("ServerMatchEvtData",
              "match_stage",
              ""),
      Pin<ServerDBMd5>("ServerDBMd5",
              "lut_name md5",
              ""),
      Pin<DoLoginOutput>("DoLoginOutput",
              "err_code server_close_txt market_url s_key id_user dt_server_now dt_midnight "
              "user_data_s lut_heart user_heart_data user_ms_data user_ruby_s arr_user_point_s "
              "arr_user_item_s arr_user_passive_s cur_match_stage id_lut_chapter_clear id_club "
              "is_club_leader arr_player_items_s arr_loadout_data_s exam_time_data club_detail "
              "dt_club_withdraw attendance_data evt_attendance_data is_mysbox_next_play "
              "remain_catch_num queens_buff_data arr_buy_lmt_s craft_data fm_race_data arr_acv_s "
              "arr_msn_day_s arr_msn_week_s arr_msn_evt_s season_pass_data clothes_pass_data "
              "club_evt_data club_evt_rank_data ad_town_data cash_evt_data exchange_evt_data "
              "str_shop_date every_evt_data roulette_evt_data",
              "s_key id_user dt_server_now dt_midnight user_data_s cur_match_stage"),
      Pin<DoCreateUserOutput>("DoCreateUserOutput",
              "err_code server_close_txt market_url s_key id_user dt_server_now dt_midnight "
              "user_data_s lut_heart user_heart_data user_ms_data user_ruby_s arr_user_point_s "
              "arr_user_item_s arr_user_passive_s cur_match_stage id_lut_chapter_clear id_club "
              "is_club_leader arr_player_items_s arr_loadout_data_s exam_time_data club_detail "
              "dt_club_withdraw attendance_data evt_attendance_data is_mysbox_next_play "
              "remain_catch_num queens_buff_data arr_buy_lmt_s craft_data fm_race_data arr_acv_s "
              "arr_msn_day_s arr_msn_week_s arr_msn_evt_s season_pass_data clothes_pass_data "
              "club_evt_data club_evt_rank_data ad_town_data cash_evt_data exchange_evt_data "
              "str_shop_date every_evt_data roulette_evt_data",
              "s_key id_user dt_server_now dt_midnight user_data_s cur_match_stage"),
      Pin<DoHasAccountOutput>("DoHasAccountOutput",
              "err_code server_close_txt market_url",
              ""),
      Pin<DoGetPatchVersionOutput>("DoGetPatchVersionOutput",
              "err_code server_close_txt market_url patch_ver",
              "patch_ver"),
      Pin<DoCheckAttendanceOutput>("DoCheckAttendanceOutput",
              "err_code server_close_txt market_url change_res attendance_data",
              "attendance_data"),
      Pin<DoCheckEvtAttendanceOutput>("DoCheckEvtAttendanceOutput",
              "err_code server_close_txt market_url change_res evt_attendance_data",
              "evt_attendance_data"),
      Pin<DoCheckMidnightOutput>("DoCheckMidnightOutput",
              "err_code server_close_txt market_url dt_midnight arr_pick_favor_npc_s "
              "attendance_data evt_attendance_data remain_catch_num queens_buff_data fm_race_data "
              "fm_race_ticket is_week_msn_reset club_evt_data club_evt_rank_data",
              "dt_midnight remain_catch_num fm_race_ticket"),
      Pin<DoSyncMagicSpheresOutput>("DoSyncMagicSpheresOutput",
              "err_code server_close_txt market_url dt_ms_full ms_ex_num",
              "dt_ms_full"),
      Pin<DoStartMatchOutput>("DoStartMatchOutput",
              "err_code server_close_txt market_url change_res used_boosters queens_buff_data",
              ""),
      Pin<DoStartMatchTimeScoreOutput>("DoStartMatchTimeScoreOutput",
              "err_code server_close_txt market_url change_res used_boosters queens_buff_data",
              ""),
      Pin<DoStartMatchExamOutput>("DoStartMatchExamOutput",
              "err_code server_close_txt market_url change_res used_boosters queens_buff_data",
              ""),
      Pin<DoResultMatchRegularOutput>("DoResultMatchRegularOutput",
              "err_code server_close_txt market_url change_res s_key match_stage "
              "assist_level_data_s id_lut_mys_box_rwd is_mysbox_next_play season_pass_score "
              "clothes_pass_score str_club_evt_rank star",
              "s_key match_stage"),
      Pin<DoResultMatchTimeScoreOutput>("DoResultMatchTimeScoreOutput",
              "err_code server_close_txt market_url change_res s_key mission_idx clay_1 clay_2 "
              "clay_3 clay_4 clay_5 is_top_score",
              "s_key"),
      Pin<DoResultMatchExamOutput>("DoResultMatchExamOutput",
              "err_code server_close_txt market_url change_res s_key",
              "s_key"),
      Pin<DoRetryMatchRegularOutput>("DoRetryMatchRegularOutput",
              "err_code server_close_txt market_url change_res cur_gold_num",
              "cur_gold_num"),
      Pin<DoRetryMatchTimeScoreOutput>("DoRetryMatchTimeScoreOutput",
              "err_code server_close_txt market_url change_res cur_gold_num",
              "cur_gold_num"),
      Pin<DoRetryMatchExamOutput>("DoRetryMatchExamOutput",
              "err_code server_close_txt market_url change_res cur_gold_num",
              "cur_gold_num"),
      Pin<DoRetryMatchRegularADOutput>("DoRetryMatchRegularADOutput",
              "err_code server_close_txt market_url ad_town_data",
              ""),
      Pin<DoResultMatchAdBonusOutput>("DoResultMatchAdBonusOutput",
              "err_code server_close_txt market_url change_res ad_town_data",
              ""),
      Pin<DoGetMatchListOutput>("DoGetMatchListOutput",
              "err_code server_close_txt market_url change_res cur_match_stage current_page "
              "total_page matches total_star",
              "cur_match_stage current_page total_page matches"),
      Pin<DoPurchaseHeartFulloutput>("DoPurchaseHeartFulloutput",
              "err_code server_close_txt market_url change_res cur_gold_num",
              "cur_gold_num"),
      Pin<DoPurchaseShopOutput>("DoPurchaseShopOutput",
              "err_code server_close_txt market_url change_res s_key buy_lmt_s gamebase_ecode "
              "cash_evt_data roulette_acc_score",
              "s_key"),
      Pin<DoPurchaseSeasonPassOutput>("DoPurchaseSeasonPassOutput",
              "err_code server_close_txt market_url s_key gamebase_ecode cash_evt_data "
              "roulette_acc_score",
              "s_key"),
      Pin<DoPurchaseClothesPassOutput>("DoPurchaseClothesPassOutput",
              "err_code server_close_txt market_url s_key id_lut_evt_clothes gamebase_ecode "
              "cash_evt_data roulette_acc_score",
              "s_key"),
      Pin<DoPurchaseAssistSkinOutput>("DoPurchaseAssistSkinOutput",
              "err_code server_close_txt market_url change_res",
              ""),
      Pin<DoSyncShopLimitOutput>("DoSyncShopLimitOutput",
              "err_code server_close_txt market_url arr_buy_lmt_s dt_check",
              "arr_buy_lmt_s"),
      Pin<DoClearChapterOutput>("DoClearChapterOutput",
              "err_code server_close_txt market_url id_lut_chapter_clear",
              "id_lut_chapter_clear"),
      Pin<DoEquipItemOutput>("DoEquipItemOutput",
              "err_code server_close_txt market_url arr_user_item_s",
              ""),
      Pin<DoEquipPlayerItemOutput>("DoEquipPlayerItemOutput",
              "err_code server_close_txt market_url arr_player_items_s",
              "arr_player_items_s"),
      Pin<DoGetExamDataOutput>("DoGetExamDataOutput",
              "err_code server_close_txt market_url exam_stage_data_s clear_stage_num "
              "exam_shop_refresh_num exam_shop_pack_data_s",
              "exam_stage_data_s clear_stage_num"),
      Pin<DoGetExamTimeOutput>("DoGetExamTimeOutput",
              "err_code server_close_txt market_url exam_time_data",
              "exam_time_data"),
      Pin<DoRefreshExamShopOutput>("DoRefreshExamShopOutput",
              "err_code server_close_txt market_url exam_shop_pack_data_s",
              "exam_shop_pack_data_s"),
      Pin<DoTakeCatchWitchRwdOutput>("DoTakeCatchWitchRwdOutput",
              "err_code server_close_txt market_url arr_user_point_s remain_catch_num",
              "remain_catch_num"),
      Pin<DoClubDetailOutput>("DoClubDetailOutput",
              "err_code server_close_txt market_url club_detail",
              "club_detail"),
      Pin<DoCreateClubOutput>("DoCreateClubOutput",
              "err_code server_close_txt market_url club_detail cur_gold_num",
              "club_detail cur_gold_num"),
      Pin<DoJoinClubOutput>("DoJoinClubOutput",
              "err_code server_close_txt market_url club_detail club_evt_data",
              "club_detail"),
      Pin<DoCheckClubNameOutput>("DoCheckClubNameOutput",
              "err_code server_close_txt market_url",
              ""),
      Pin<DoKickClubUserOutput>("DoKickClubUserOutput",
              "err_code server_close_txt market_url",
              ""),
      Pin<DoRequestClubHeartOutput>("DoRequestClubHeartOutput",
              "err_code server_close_txt market_url",
              ""),
      Pin<DoFindClubOutput>("DoFindClubOutput",
              "err_code server_close_txt market_url club_data_s",
              ""),
      Pin<DoClubRankListOutput>("DoClubRankListOutput",
              "err_code server_close_txt market_url arr_club_global_rank_s",
              ""),
      Pin<DoRecommendClubListOutput>("DoRecommendClubListOutput",
              "err_code server_close_txt market_url arr_club_data_s",
              ""),
      Pin<DoShowClubHeartListOutput>("DoShowClubHeartListOutput",
              "err_code server_close_txt market_url arr_club_heart_s all_take_heart_num",
              ""),
      Pin<DoSendClubHeartOutput>("DoSendClubHeartOutput",
              "err_code server_close_txt market_url cur_gold_num",
              "cur_gold_num"),
      Pin<DoTakeClubHeartOutput>("DoTakeClubHeartOutput",
              "err_code server_close_txt market_url dt_heart_full hrt_ex_num all_take_heart_num",
              ""),
      Pin<DoWithdrawClubOutput>("DoWithdrawClubOutput",
              "err_code server_close_txt market_url id_user_next_club_leader",
              ""),
      Pin<DoGetMyClubIdOutput>("DoGetMyClubIdOutput",
              "err_code server_close_txt market_url id_club",
              "id_club"),
      Pin<DoClubUserDetailOutput>("DoClubUserDetailOutput",
              "err_code server_close_txt market_url arr_club_user_items_s",
              ""),
      Pin<DoAddChatMsgOutput>("DoAddChatMsgOutput",
              "err_code server_close_txt market_url arr_chat_data_s",
              ""),
      Pin<DoGetChatMsgOutput>("DoGetChatMsgOutput",
              "err_code server_close_txt market_url arr_chat_data_s",
              ""),
      Pin<DoGetClubEvtRankListOutput>("DoGetClubEvtRankListOutput",
              "err_code server_close_txt market_url str_club_evt_rank",
              ""),
      Pin<DoCheckClubEvtRwdOutput>("DoCheckClubEvtRwdOutput",
              "err_code server_close_txt market_url change_res is_take_rwd rank_type",
              ""),
      Pin<DoGetMailListOutput>("DoGetMailListOutput",
              "err_code server_close_txt market_url mail_list",
              "mail_list"),
      Pin<DoTakeMailRwdOutput>("DoTakeMailRwdOutput",
              "err_code server_close_txt market_url change_res",
              ""),
      Pin<DoTakeMsnRwdOutput>("DoTakeMsnRwdOutput",
              "err_code server_close_txt market_url change_res",
              ""),
      Pin<DoTakeAcvRwdOutput>("DoTakeAcvRwdOutput",
              "err_code server_close_txt market_url change_res str_next_acv_data",
              ""),
      Pin<DoTakeTownADViewOutput>("DoTakeTownADViewOutput",
              "err_code server_close_txt market_url free_ruby user_ruby_s ad_town_data",
              "ad_town_data"),
      Pin<DoStartCraftOutput>("DoStartCraftOutput",
              "err_code server_close_txt market_url craft_data change_res",
              "craft_data"),
      Pin<DoCompleteCraftOutput>("DoCompleteCraftOutput",
              "err_code server_close_txt market_url change_res rwd_kind rwd_type rwd_num",
              "rwd_kind rwd_type rwd_num"),
      Pin<DoImmeCraftOutput>("DoImmeCraftOutput",
              "err_code server_close_txt market_url change_res",
              ""),
      Pin<DoCheckFMRaceRwdOutput>("DoCheckFMRaceRwdOutput",
              "err_code server_close_txt market_url change_res rank_type is_take_rwd",
              ""),
      Pin<DoGetFMRaceRankOutput>("DoGetFMRaceRankOutput",
              "err_code server_close_txt market_url str_all_rank my_rank my_score",
              "str_all_rank my_rank my_score"),
      Pin<DoCheckClothesPassOutput>("DoCheckClothesPassOutput",
              "err_code server_close_txt market_url clothes_pass_data",
              "clothes_pass_data"),
      Pin<DoCheckSeasonPassOutput>("DoCheckSeasonPassOutput",
              "err_code server_close_txt market_url season_pass_data",
              "season_pass_data"),
      Pin<DoTakeClothesPassRwdOutput>("DoTakeClothesPassRwdOutput",
              "err_code server_close_txt market_url change_res clothes_pass_data",
              "clothes_pass_data"),
      Pin<DoTakeSeasonPassRwdOutput>("DoTakeSeasonPassRwdOutput",
              "err_code server_close_txt market_url change_res acc_score is_paid_pass "
              "basic_rwd_score paid_rwd_score",
              "acc_score is_paid_pass basic_rwd_score paid_rwd_score"),
      Pin<DoPurchaseClothesPassStepOutput>("DoPurchaseClothesPassStepOutput",
              "err_code server_close_txt market_url change_res acc_score",
              "acc_score"),
      Pin<DoPurchaseSeasonPassStepOutput>("DoPurchaseSeasonPassStepOutput",
              "err_code server_close_txt market_url change_res acc_score",
              "acc_score"),
      Pin<DoUseCouponOutput>("DoUseCouponOutput",
              "err_code server_close_txt market_url gamebase_ecode",
              ""),
      Pin<DoTakeCashEvtRwdOutput>("DoTakeCashEvtRwdOutput",
              "err_code server_close_txt market_url change_res cash_evt_data",
              "cash_evt_data"),
      Pin<DoTakeExchangeRwdOutput>("DoTakeExchangeRwdOutput",
              "err_code server_close_txt market_url change_res",
              ""),
      Pin<DoTakeEveryEvtRwdOutput>("DoTakeEveryEvtRwdOutput",
              "err_code server_close_txt market_url change_res",
              ""),
      Pin<DoTakeRouletteRwdOutput>("DoTakeRouletteRwdOutput",
              "err_code server_close_txt market_url change_res id_lut_evt_rl_rwd",
              "id_lut_evt_rl_rwd"),
      Pin<DoTakeRouletteAccOutput>("DoTakeRouletteAccOutput",
              "err_code server_close_txt market_url change_res last_idx_acc",
              "last_idx_acc"),
      Pin<DBUploadOutput>("DBUploadOutput",
              "err_code server_close_txt market_url err_query",
              ""),
      Pin<DoDBChkOutput>("DoDBChkOutput",
              "err_code server_close_txt market_url err_lut_name arr_md5",
              ""),
      Pin<DoFriendsList>("DoFriendsList",
              "err_code server_close_txt market_url friends",
              "friends"),
      Pin<FriendsListData>("FriendsListData",
              "id_user status dt_create friend_send_heart friend_dt_send_heart me_send_heart "
              "me_dt_send_heart user_data_s cur_match_stage id_friend_request",
              ""),
      Pin<TakeFriendHeart>("TakeFriendHeart",
              "err_code server_close_txt market_url dt_heart_full hrt_ex_num all_take_heart_num",
              ""),
      Pin<DoFriendDetailInfo>("DoFriendDetailInfo",
              "err_code server_close_txt market_url id_user nickname cur_match_stage dt_last_access "
              "arr_player_items_s club_data_s",
              "id_user nickname"),
      Pin<DoFriendRequestListData>("DoFriendRequestListData",
              "err_code server_close_txt market_url friend_requests",
              "friend_requests"),
      Pin<FriendRequestListData>("FriendRequestListData",
              "id_friend_request id_user id_target_user status dt_create dt_update user_data_s "
              "cur_match_stage",
              ""),
      Pin<ReplyFriendRequestData>("ReplyFriendRequestData",
              "err_code server_close_txt market_url reply_friend_request_num",
              ""),
      Pin<DoFriendRecommendListData>("DoFriendRecommendListData",
              "err_code server_close_txt market_url recommend_friends",
              "recommend_friends"),
      Pin<FriendRecommendListData>("FriendRecommendListData",
              "id_user is_friend user_data_s cur_match_stage",
              ""),
      Pin<DoCreateFriendRequestData>("DoCreateFriendRequestData",
              "err_code server_close_txt market_url friend_request",
              "friend_request"),
      Pin<CreateFriendRequest>("CreateFriendRequest",
              "id_friend_request id_user id_target_user status dt_create dt_update",
              ""),
      Pin<DoSearchFriendData>("DoSearchFriendData",
              "err_code server_close_txt market_url user",
              "user"),
      Pin<SearchFriendData>("SearchFriendData",
              "id_user user_data_s cur_match_stage is_friend has_friend_request "
              "can_send_friend_request nickName nameEffectItemUID",
              ""),
      Pin<CMyWeeklyChallengeInfoReply>("CMyWeeklyChallengeInfoReply",
              "err_code server_close_txt market_url id_user id_week start_day dt_start dt_end stage "
              "score_levels str_add_rwd cost best_score",
              "id_week stage"),
      Pin<DoWeeklyChallengeResult>("DoWeeklyChallengeResult",
              "err_code server_close_txt market_url id_user id_week best_score current_score",
              "id_week best_score current_score"),
      Pin<CMatchData>("CMatchData",
              "match_stage difficulty star2 star3 star",
              ""),
  };
  // Catches a row lost from the table, which would otherwise just stop being checked. The number
  // goes up or down with the rows.
  EXPECT_EQ(pins.size(), 119u);
  for (const Pinned& pin : pins) {
    EXPECT_EQ(Joined(pin.keys), pin.expectedKeys) << pin.record;
    EXPECT_EQ(Joined(pin.required), pin.expectedRequired) << pin.record;
    // A required name has to be one of the keys the record reads. Otherwise no field would belong
    // to it, and a reply could be refused over a key the record doesn't know.
    for (const std::string& key : pin.required) {
      EXPECT_NE(std::find(pin.keys.begin(), pin.keys.end(), key), pin.keys.end()) << pin.record << " " << key;
    }
  }
}

// The replies of the first calls of a session that used to pass for success.
TEST(ReplyReader, ASuccessfulReplyMissingARequiredKeyFailsWithItsName) {
  // The read is held as a function so that records of different types can share one table: each
  // entry creates its own record, reads into it and passes back only the result and the error
  // text.
  struct Case {
    const char* what;
    std::function<bool(std::string*)> read;
    const char* error;  // empty: reads
  };
  // Returns a reader for one body. The body is captured as a pointer, which is fine for the string
  // literals used here because they last for the whole run, but would dangle for the text of a
  // temporary string.
  const auto patch = [](const char* body) {
    return [body](std::string* error) {
      DoGetPatchVersionOutput r;
      return ReadReply(body, r, error);
    };
  };
  // The same for the login reply, which has six required keys. Its cases can therefore also show
  // which of several missing keys gets named.
  const auto login = [](const char* body) {
    return [body](std::string* error) {
      DoLoginOutput r;
      return ReadReply(body, r, error);
    };
  };
  // The first rows separate three things: no patch_ver, a null one and an empty text, of which
  // only the last is a value. For the login, a body with just the code is refused over s_key, the
  // first of the six, while the later rows send five keys and must hear about the sixth. In the
  // last row id_user and others are missing as well, yet the wrong type of s_key is what gets
  // reported, so types are checked before completeness.
  const Case cases[] = {
      {"patch version, empty", patch("{}"), "reply.patch_ver: missing, the reply cannot be used"},
      {"patch version, null", patch(R"({"err_code":0,"patch_ver":null})"),
       "reply.patch_ver: missing, the reply cannot be used"},
      {"patch version, an empty text is a version", patch(R"({"patch_ver":""})"), ""},
      {"patch version, an error code", patch(R"({"err_code":1002})"), ""},
      {"login, code only", login(R"({"err_code":0})"), "reply.s_key: missing, the reply cannot be used"},
      {"login, no profile",
       login(R"({"s_key":"1-a","id_user":3,"dt_server_now":"2024-05-01 15:00:00","dt_midnight":"2024-05-02 00:00:00",)"
             R"("cur_match_stage":4})"),
       "reply.user_data_s: missing, the reply cannot be used"},
      {"login, no stage",
       login(R"({"s_key":"1-a","id_user":3,"dt_server_now":"2024-05-01 15:00:00","dt_midnight":"2024-05-02 00:00:00",)"
             R"("user_data_s":"Mina_0_0_0_0"})"),
       "reply.cur_match_stage: missing, the reply cannot be used"},
      {"login, complete",
       login(R"({"s_key":"1-a","id_user":3,"dt_server_now":"2024-05-01 15:00:00","dt_midnight":"2024-05-02 00:00:00",)"
             R"("user_data_s":"Mina_0_0_0_0","cur_match_stage":4})"),
       ""},
      {"login, a wrong type is named before a missing key", login(R"({"s_key":5})"), "reply.s_key: expected a text"},
  };
  // The expected error also decides the expected result: an empty text means the read has to
  // succeed. `error` is new for each case, so after a successful read the second check also shows
  // that nothing was written to it.
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(c.read(&error), *c.error == '\0') << c.what;
    EXPECT_EQ(error, c.error) << c.what;
  }
}

// Order matters beyond looks, because the first missing key in the required order is the one an
// error names, and the texts in the table above depend on it too.
TEST(ReplyReader, KeysFollowTheDeclarationOrderBasesFirst) {
  // The extra parentheses around the vector are needed: the preprocessor doesn't treat braces as
  // grouping, so the commas in the list would otherwise split it into several macro arguments.
  EXPECT_EQ(KeysOf<BaseOutput>(), (std::vector<std::string>{"err_code", "server_close_txt", "market_url"}));
  EXPECT_EQ(KeysOf<DoSyncMagicSpheresOutput>(),
            (std::vector<std::string>{"err_code", "server_close_txt", "market_url", "dt_ms_full", "ms_ex_num"}));
  // A longer chain: the first four keys are those of BaseOutputAndPointUse, which itself begins
  // with the three of BaseOutput, and the record's own keys start at cur_match_stage.
  EXPECT_EQ(KeysOf<DoGetMatchListOutput>(),
            (std::vector<std::string>{"err_code", "server_close_txt", "market_url", "change_res", "cur_match_stage",
                                      "current_page", "total_page", "matches", "total_star"}));
  const auto login = KeysOf<DoLoginOutput>();
  // Three keys from BaseOutput plus 43 of the login's own, 46 together. It is an ASSERT because
  // the lines below index into the list, and index 3 is the first key after the base's three.
  ASSERT_EQ(login.size(), 3u + 43u);
  EXPECT_EQ(login[3], "s_key");
  EXPECT_EQ(login[4], "id_user");
  EXPECT_EQ(login.back(), "roulette_evt_data");
  // The reply to creating a user carries the same keys in the same order as the login reply, so a
  // key added to one of them has to appear in the other.
  EXPECT_EQ(KeysOf<DoCreateUserOutput>(), login);
}

// A value of the wrong kind or range must stop the read instead of being converted. The case
// 4294967296 shows why: it is 2 to the power of 32, so cutting it down to 32 bits would give 0,
// and an error code would turn into success.
TEST(ReplyReader, ValuesThatDoNotFitTheirFieldFailTheRead) {
  struct Case {
    const char* body;
    const char* pathInError;
  };
  // None of these bodies holds a usable dt_ms_full, which this record requires, and the object
  // ones without a valid code would otherwise fail for that. The expected path names the bad value
  // instead. The last two bodies are not objects at all, so there is no key to name and the path
  // is just the root.
  const Case cases[] = {
      {R"({"err_code":"7"})", "reply.err_code"},
      {R"({"err_code":1.5})", "reply.err_code"},
      {R"({"err_code":4294967296})", "reply.err_code"},
      {R"({"ms_ex_num":-1})", "reply.ms_ex_num"},
      {R"({"dt_ms_full":5})", "reply.dt_ms_full"},
      {R"([1,2])", "reply"},
      {R"(not json)", "reply"},
  };
  for (const Case& c : cases) {
    DoSyncMagicSpheresOutput r;
    std::string error;
    EXPECT_FALSE(ReadReply(c.body, r, &error)) << c.body;
    // Only the path is looked for, so the wording after it may change without touching this test.
    EXPECT_NE(error.find(c.pathInError), std::string::npos) << error;
  }
  DoGetMatchListOutput list;
  std::string error;
  // Inside a list the path carries the position, counted from 0, and then the field: the first
  // match's star is matches[0].star. The reply also lacks cur_match_stage and the page numbers,
  // but the bad value is reported first here too.
  EXPECT_FALSE(ReadReply(R"({"matches":[{"star":"x"}]})", list, &error));
  EXPECT_NE(error.find("reply.matches[0].star"), std::string::npos) << error;
}

// The reads in this test pass nullptr for the error, which ReadReply accepts when the caller
// doesn't want the text.
TEST(ReplyReader, NestedRecordsAreAbsentUnlessSentAndNullReadsAsMissing) {
  DoCheckAttendanceOutput r;
  ASSERT_TRUE(ReadReply(R"({"attendance_data":{"is_check_able":1},"change_res":null})", r, nullptr));
  // An ASSERT, since the next lines dereference the optional and must not run if it is empty.
  ASSERT_TRUE(r.attendance_data);
  EXPECT_EQ(r.attendance_data->is_check_able, 1);
  // attend_day was not sent, so it stays at its default: a nested record may arrive incomplete
  // without failing the reply.
  EXPECT_EQ(r.attendance_data->attend_day, 0);
  // change_res was sent as null and isn't required here, so the record stays absent and the read
  // still succeeds. For attendance_data, which is required, null would be refused.
  EXPECT_FALSE(r.change_res);
  DoLoginOutput login;
  // The code 3 makes this an error reply, so the login's six required keys can be left out and the
  // body can stay down to the one key of interest.
  ASSERT_TRUE(ReadReply(R"({"err_code":3,"str_shop_date":""})", login, nullptr));
  EXPECT_EQ(login.str_shop_date, std::optional<std::string>(""));
  DoLoginOutput missing;
  ASSERT_TRUE(ReadReply(R"({"err_code":3})", missing, nullptr));
  // Together with the check above this keeps apart a key that was sent with an empty text and one
  // that was not sent: the first gives an optional with a value, the second one without.
  EXPECT_FALSE(missing.str_shop_date);
}

// The list elements are CMatchData records, which require no keys. The reply's own four required
// keys are all present, while total_star is left out because it may be.
TEST(ReplyReader, TheStageListReadsIntoTheUserStatesRecords) {
  DoGetMatchListOutput r;
  ASSERT_TRUE(ReadReply(R"({"cur_match_stage":4,"current_page":1,"total_page":1,)"
                        R"("matches":[{"match_stage":4,"difficulty":1,"star2":10,"star3":20,"star":3},{}]})",
                        r, nullptr));
  // The bare {} still counts as an element, so the list has two entries. The size is asserted
  // because both are indexed below.
  ASSERT_EQ(r.matches.size(), 2u);
  EXPECT_EQ(r.matches[0].match_stage, 4);
  EXPECT_EQ(r.matches[0].star, 3);
  // The second entry holds defaults and not values carried over from the first, whose star2 was
  // 10.
  EXPECT_EQ(r.matches[1].star2, 0);
}

}  // namespace
