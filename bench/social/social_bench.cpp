// The club replies the club screens wait on most: a full club's detail and
// a page of chat, each read from the reply body to the records shown.
#include <benchmark/benchmark.h>

#include <string>

#include "net/protocol/protocol_with_server.h"
#include "net/protocol/reply_reader.h"
#include "net/protocol/reply_records.h"

namespace {

// Members are joined by '@' and their nine fields by '_', so no field may contain either. Member 1
// reads 10001_1037_2024-05-01 09:01:00_1_Member1_101_201_301_401. The minutes wrap at 60, which
// keeps the time valid for larger clubs.
std::string ClubDetailBody(int members) {
  std::string list;
  for (int i = 0; i < members; ++i) {
    if (i) list += '@';
    list += std::to_string(10000 + i) + "_" + std::to_string(1000 + i * 37) + "_2024-05-01 09:" +
            (i % 60 < 10 ? "0" : "") + std::to_string(i % 60) + ":00_" + std::to_string(i % 4) + "_Member" +
            std::to_string(i) + "_" + std::to_string(100 + i) + "_" + std::to_string(200 + i) + "_" +
            std::to_string(300 + i) + "_" + std::to_string(400 + i);
  }
  // The list goes between the quotes unescaped, which works because it holds no quotes or
  // backslashes.
  return R"({"err_code":0,"club_detail":{"club_data_s":"77_10000_3_Lilac Garden_A friendly club for everyone",)"
         R"("arr_club_user_data_s":")" +
         list + R"(","club_rank":4,"club_score":123456}})";
}

std::string ChatPageBody(int messages) {
  std::string list;
  for (int i = 0; i < messages; ++i) {
    if (i) list += '@';
    // Every tenth message is type 3; the others alternate between 1 and 2. Messages 0, 1 and 9 get
    // types 1, 2 and 3.
    const int type = i % 10 == 9 ? 3 : 1 + i % 2;
    list += std::to_string(5000 + i) + "_" + std::to_string(type) + "_" +
            (type == 3 ? "Newcomer" + std::to_string(i)
                       : type == 2 ? std::to_string(i % 12) : "Good luck with stage " + std::to_string(100 + i)) +
            "_2024-05-01 10:" + (i < 10 ? "0" : "") + std::to_string(i) + ":00";
    // Types 1 and 2 carry five sender fields more, nine in all, while type 3 stops after the time:
    // message 19 is 5019_3_Newcomer19_2024-05-01 10:19:00.
    if (type < 3) list += "_Member" + std::to_string(i % 30) + "_" + std::to_string(i % 8) + "_21_31_41";
  }
  return R"({"err_code":0,"arr_chat_data_s":")" + list + "\"}";
}

void BM_ClubDetailOf30Members(benchmark::State& state) {
  const std::string body = ClubDetailBody(30);
  for (auto _ : state) {
    // A fresh record for each pass, so nothing parsed earlier can stand in for a field.
    DoClubDetailOutput reply{};
    std::string error;
    if (!ReadReply(body, reply, &error) || !reply.club_detail) state.SkipWithError(error.c_str());
    CClubInfo club = CPomeloProtocolWithServer::__GetClubInfo(*reply.club_detail);
    // A parser that dropped rows would look faster; the count turns that into an error.
    if (club.Member.size() != 30) state.SkipWithError("members lost");
    benchmark::DoNotOptimize(club);
  }
}
BENCHMARK(BM_ClubDetailOf30Members);

void BM_ChatPageOf50Messages(benchmark::State& state) {
  const std::string body = ChatPageBody(50);
  for (auto _ : state) {
    DoGetChatMsgOutput reply{};
    std::string error;
    if (!ReadReply(body, reply, &error)) state.SkipWithError(error.c_str());
    std::vector<CClubChatInfo> rows = CPomeloProtocolWithServer::__ParseClubChat(reply.arr_chat_data_s);
    // Also proves that the shorter type 3 rows come through the parser.
    if (rows.size() != 50) state.SkipWithError("rows lost");
    benchmark::DoNotOptimize(rows);
  }
}
BENCHMARK(BM_ChatPageOf50Messages);

}  // namespace
