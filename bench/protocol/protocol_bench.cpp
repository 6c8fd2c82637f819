// The protocol's hot paths: envelope building, reply reading, packed texts.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "net/protocol/api_server.h"
#include "net/protocol/packed_text.h"
#include "net/protocol/reply_reader.h"
#include "net/protocol/reply_records.h"
#include "net/protocol/request_auth.h"
#include "net/protocol/request_params.h"

namespace {

// A stage result with the full play statistics and twenty unsent point
// changes: the largest request the client sends.
void BM_EnvelopeOfALargeRequest(benchmark::State& state) {
  // Twenty point changes, kinds 0 to 19 with amounts 100000 to 100019, so no two entries pack to
  // the same text.
  std::vector<PointInfo> points;
  for (int k = 0; k < 20; ++k) points.emplace_back(static_cast<PointKind>(k), 100000u + static_cast<std::uint32_t>(k));
  std::string playData;
  // The separator is empty for the first value only, which gives "1000_1001_..._1026" with no
  // leading underscore.
  for (int i = 0; i < 27; ++i) playData += (i ? "_" : "") + std::to_string(1000 + i);
  const std::string key = "90210-q8ZkLm2PwXr4Tz";
  // A fixed instant instead of the clock, so RequestAuth::Make gets the same inputs in each
  // iteration.
  const auto now = std::chrono::sys_seconds(std::chrono::seconds(1714564800));
  for (auto _ : state) {
    // The parameters start empty each time, so the timing covers the adds, the packing of the
    // points, the auth values and the final form text. Only playData, key and points are prepared
    // beforehand.
    RequestParams p;
    p.Add("s_key", key);
    p.Add("is_clear", std::int32_t{1});
    p.Add("is_abort", std::int32_t{0});
    p.Add("sb_point", APIServer::DirtyPointConvertToString(std::span<const PointInfo>(points)));
    p.Add("pre_stage", std::int32_t{150});
    p.Add("difficulty", std::int32_t{1});
    p.Add("use_magic_sphere", std::uint32_t{2});
    p.Add("remain_limit", std::int32_t{5});
    p.Add("retry_num", std::int32_t{1});
    p.Add("play_data", playData);
    const RequestAuthValues auth = RequestAuth::Make(key, now);
    p.Add("os", std::int32_t{1});
    p.Add("r_key", auth.r_key);
    p.Add("answer", auth.answer);
    p.Add("is_dev_access", std::int32_t{0});
    p.Add("dev_pw", "");
    std::string form = p.ToForm();
    benchmark::DoNotOptimize(form);
  }
}
BENCHMARK(BM_EnvelopeOfALargeRequest);

// The path starts at POMELO_SOURCE_DIR, so the bench does not depend on the directory it is run
// from. A file that cannot be opened gives an empty string.
std::string LoginReplyText() {
  std::ifstream in(std::string(POMELO_SOURCE_DIR) + "/tests/net/protocol/data/login_reply.json");
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void BM_ReadAFullLoginReply(benchmark::State& state) {
  const std::string body = LoginReplyText();
  for (auto _ : state) {
    // A fresh record per iteration keeps fields of the previous read from carrying over; its
    // construction and destruction are part of the measured time.
    DoLoginOutput reply;
    const bool ok = ReadReply(body, reply, nullptr);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(reply);
  }
  // Iterations times body size, so the rate is reported as reply text read per second.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(body.size()));
}
BENCHMARK(BM_ReadAFullLoginReply);

void BM_DecodeAThousandEntryPointList(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < 1000; ++i) {
    // The separator goes between entries only: "0_1000@1_1001@...@19_1019@0_1020". Kinds repeat
    // after twenty entries while the amounts keep rising.
    if (i) text += '@';
    text += std::to_string(i % 20) + "_" + std::to_string(1000 + i);
  }
  for (auto _ : state) {
    auto entries = packed::DecodePointList(text);
    benchmark::DoNotOptimize(entries);
  }
  // One iteration decodes 1000 entries, so the rate is per entry and not per list.
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 1000);
}
BENCHMARK(BM_DecodeAThousandEntryPointList);

void BM_DecodeAThousandEntryPassiveList(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < 1000; ++i) {
    if (i) text += '@';
    // The first field cycles through 0 to 3 and the time is the same in each entry, so entries
    // differ only in their leading digit.
    text += std::to_string(i % 4) + "_2024-05-01 15:00:00";
  }
  for (auto _ : state) {
    auto entries = packed::DecodePassiveList(text);
    benchmark::DoNotOptimize(entries);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 1000);
}
BENCHMARK(BM_DecodeAThousandEntryPassiveList);

}  // namespace
