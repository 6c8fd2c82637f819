// Reading replies into their records.
#include "net/protocol/reply_records.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "net/protocol/reply_reader.h"

namespace {

// Writes a record as JSON through its own key list (absent records and
// empty lists are left out), so two records compare by their JSON.
class Writer {
 public:
  explicit Writer(nlohmann::ordered_json& out) : m_out(out) {}
  template <class T>
  void operator()(const char* key, T& field) {
    nlohmann::ordered_json value;
    if (Write(field, value)) m_out[key] = value;
  }

 private:
  template <class T>
  static bool Write(T& field, nlohmann::ordered_json& out) {
    if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
      out = field;
      return true;
    } else if constexpr (reply_detail::IsOptional<T>::value) {
      return field ? Write(*field, out) : false;
    } else if constexpr (reply_detail::IsVector<T>::value) {
      out = nlohmann::ordered_json::array();
      for (auto& e : field) {
        nlohmann::ordered_json item;
        Write(e, item);
        out.push_back(item);
      }
      return true;
    } else {
      out = nlohmann::ordered_json::object();
      Writer w(out);
      reply_detail::VisitRecord(w, field);
      return true;
    }
  }
  nlohmann::ordered_json& m_out;
};

// Sets every field to a value other than its default, nested records and
// one list element included.
class Filler {
 public:
  template <class T>
  void operator()(const char*, T& field) {
    Fill(field);
  }

 private:
  template <class T>
  void Fill(T& field) {
    ++m_n;
    if constexpr (std::is_same_v<T, bool>) {
      field = true;
    } else if constexpr (std::is_integral_v<T>) {
      field = static_cast<T>(m_n);
    } else if constexpr (std::is_same_v<T, std::string>) {
      field = "t" + std::to_string(m_n);
    } else if constexpr (reply_detail::IsOptional<T>::value) {
      field.emplace();
      Fill(*field);
    } else if constexpr (reply_detail::IsVector<T>::value) {
      field.resize(1);
      Fill(field[0]);
    } else {
      reply_detail::VisitRecord(*this, field);
    }
  }
  int m_n = 0;
};

template <class T>
nlohmann::ordered_json ToJson(T& record) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  Writer w(out);
  reply_detail::VisitRecord(w, record);
  return out;
}

template <class T>
class EveryReply : public ::testing::Test {};

using Replies = ::testing::Types<BaseOutput, BaseOutputAndPointUse, BaseOutputAndItemEquip, DoLoginOutput, DoCreateUserOutput, DoHasAccountOutput, DoGetPatchVersionOutput, DoCheckAttendanceOutput, DoCheckEvtAttendanceOutput, DoCheckMidnightOutput, DoSyncMagicSpheresOutput, DoStartMatchOutput, DoStartMatchTimeScoreOutput, DoStartMatchExamOutput, DoResultMatchRegularOutput, DoResultMatchTimeScoreOutput, DoResultMatchExamOutput, DoRetryMatchRegularOutput, DoRetryMatchTimeScoreOutput, DoRetryMatchExamOutput, DoRetryMatchRegularADOutput, DoResultMatchAdBonusOutput, DoGetMatchListOutput, DoPurchaseHeartFulloutput, DoPurchaseShopOutput, DoPurchaseSeasonPassOutput, DoPurchaseClothesPassOutput, DoPurchaseAssistSkinOutput, DoSyncShopLimitOutput, DoClearChapterOutput, DoEquipItemOutput, DoEquipPlayerItemOutput, DoGetExamDataOutput, DoGetExamTimeOutput, DoRefreshExamShopOutput, DoTakeCatchWitchRwdOutput, DoClubDetailOutput, DoCreateClubOutput, DoJoinClubOutput, DoCheckClubNameOutput, DoKickClubUserOutput, DoRequestClubHeartOutput, DoFindClubOutput, DoClubRankListOutput, DoRecommendClubListOutput, DoShowClubHeartListOutput, DoSendClubHeartOutput, DoTakeClubHeartOutput, DoWithdrawClubOutput, DoGetMyClubIdOutput, DoClubUserDetailOutput, DoAddChatMsgOutput, DoGetChatMsgOutput, DoGetClubEvtRankListOutput, DoCheckClubEvtRwdOutput, DoGetMailListOutput, DoTakeMailRwdOutput, DoTakeMsnRwdOutput, DoTakeAcvRwdOutput, DoTakeTownADViewOutput, DoStartCraftOutput, DoCompleteCraftOutput, DoImmeCraftOutput, DoCheckFMRaceRwdOutput, DoGetFMRaceRankOutput, DoCheckClothesPassOutput, DoCheckSeasonPassOutput, DoTakeClothesPassRwdOutput, DoTakeSeasonPassRwdOutput, DoPurchaseClothesPassStepOutput, DoPurchaseSeasonPassStepOutput, DoUseCouponOutput, DoTakeCashEvtRwdOutput, DoTakeExchangeRwdOutput, DoTakeEveryEvtRwdOutput, DoTakeRouletteRwdOutput, DoTakeRouletteAccOutput, DBUploadOutput, DoDBChkOutput, DoFriendsList, TakeFriendHeart, DoFriendDetailInfo, DoFriendRequestListData, ReplyFriendRequestData, DoFriendRecommendListData, DoCreateFriendRequestData, DoSearchFriendData, CMyWeeklyChallengeInfoReply, DoWeeklyChallengeResult>;
TYPED_TEST_SUITE(EveryReply, Replies);

TYPED_TEST(EveryReply, AnEmptyObjectReadsAsSuccessWithEveryFieldAtItsDefault) {
  TypeParam read{};
  std::string error;
  ASSERT_TRUE(ReadReply("{}", read, &error)) << error;
  EXPECT_EQ(read.err_code, 0);
  EXPECT_EQ(read.eCode(), ECODE::SUCCESS);
  TypeParam fresh{};
  EXPECT_EQ(ToJson(read), ToJson(fresh));
}

TYPED_TEST(EveryReply, EveryKeyIsReadBackAndUnknownKeysAreIgnored) {
  TypeParam full{};
  Filler filler;
  reply_detail::VisitRecord(filler, full);
  nlohmann::ordered_json j = ToJson(full);
  j["no_such_key"] = {{"deep", 1}};
  TypeParam read{};
  std::string error;
  ASSERT_TRUE(ReadReply(j.dump(), read, &error)) << error;
  j.erase("no_such_key");
  EXPECT_EQ(ToJson(read), j);
  EXPECT_NE(read.err_code, 0);
}

TEST(ReplyReader, KeysFollowTheDeclarationOrderBasesFirst) {
  EXPECT_EQ(KeysOf<BaseOutput>(), (std::vector<std::string>{"err_code", "server_close_txt", "market_url"}));
  EXPECT_EQ(KeysOf<DoSyncMagicSpheresOutput>(),
            (std::vector<std::string>{"err_code", "server_close_txt", "market_url", "dt_ms_full", "ms_ex_num"}));
  EXPECT_EQ(KeysOf<DoGetMatchListOutput>(),
            (std::vector<std::string>{"err_code", "server_close_txt", "market_url", "change_res", "cur_match_stage",
                                      "current_page", "total_page", "matches", "total_star"}));
  const auto login = KeysOf<DoLoginOutput>();
  ASSERT_EQ(login.size(), 3u + 43u);
  EXPECT_EQ(login[3], "s_key");
  EXPECT_EQ(login[4], "id_user");
  EXPECT_EQ(login.back(), "roulette_evt_data");
  EXPECT_EQ(KeysOf<DoCreateUserOutput>(), login);
}

TEST(ReplyReader, ValuesThatDoNotFitTheirFieldFailTheRead) {
  struct Case {
    const char* body;
    const char* pathInError;
  };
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
    EXPECT_NE(error.find(c.pathInError), std::string::npos) << error;
  }
  DoGetMatchListOutput list;
  std::string error;
  EXPECT_FALSE(ReadReply(R"({"matches":[{"star":"x"}]})", list, &error));
  EXPECT_NE(error.find("reply.matches[0].star"), std::string::npos) << error;
}

TEST(ReplyReader, NestedRecordsAreAbsentUnlessSentAndNullReadsAsMissing) {
  DoCheckAttendanceOutput r;
  ASSERT_TRUE(ReadReply(R"({"attendance_data":{"is_check_able":1},"change_res":null})", r, nullptr));
  ASSERT_TRUE(r.attendance_data);
  EXPECT_EQ(r.attendance_data->is_check_able, 1);
  EXPECT_EQ(r.attendance_data->attend_day, 0);
  EXPECT_FALSE(r.change_res);
  DoLoginOutput login;
  ASSERT_TRUE(ReadReply(R"({"str_shop_date":""})", login, nullptr));
  EXPECT_EQ(login.str_shop_date, std::optional<std::string>(""));
  DoLoginOutput missing;
  ASSERT_TRUE(ReadReply("{}", missing, nullptr));
  EXPECT_FALSE(missing.str_shop_date);
}

TEST(ReplyReader, TheStageListReadsIntoTheUserStatesRecords) {
  DoGetMatchListOutput r;
  ASSERT_TRUE(ReadReply(R"({"matches":[{"match_stage":4,"difficulty":1,"star2":10,"star3":20,"star":3},{}]})", r,
                        nullptr));
  ASSERT_EQ(r.matches.size(), 2u);
  EXPECT_EQ(r.matches[0].match_stage, 4);
  EXPECT_EQ(r.matches[0].star, 3);
  EXPECT_EQ(r.matches[1].star2, 0);
}

}  // namespace
