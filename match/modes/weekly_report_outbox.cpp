#include "match/modes/weekly_report_outbox.h"

#include <nlohmann/json.hpp>

#include "framework/foundation/opal_log.h"
#include "game/shell/weekly_report.h"
#include "platform/core/json_read.h"
#include "platform/storage/save_queue.h"
#include "platform/storage/storage.h"

std::filesystem::path CWeeklyReportOutbox::File() { return platform::Storage::DataDir() / kFileName; }

platform::SaveQueue::Ticket CWeeklyReportOutbox::Keep(const CWeeklyClearReport& report) {
  const nlohmann::json json{{"id_week", report.idWeek}, {"total_score", report.totalScore}, {"scores", report.scores}};
  return platform::SaveQueue::Shared().Submit(File(), json.dump());
}

namespace {

// "" and the report, or "<json path>: <what>". Every number must fit as it
// stands: one narrowed on its way to the server would be another report.
std::string ReadReport(std::string_view text, CWeeklyClearReport& report) {
  nlohmann::json json;
  if (std::string bad = platform::ParseJson(text, json); !bad.empty()) return bad;
  if (!json.is_object()) return "/: " + platform::JsonExpected("an object", json);
  const auto integer = [&json](const char* key, int& out) -> std::string {
    const nlohmann::json* value = platform::JsonMember(json, key);
    const std::string error = value == nullptr ? "missing" : platform::JsonInt(*value, out);
    return error.empty() ? error : std::string("/") + key + ": " + error;
  };
  if (std::string bad = integer("id_week", report.idWeek); !bad.empty()) return bad;
  if (std::string bad = integer("total_score", report.totalScore); !bad.empty()) return bad;
  const nlohmann::json* scores = platform::JsonMember(json, "scores");
  if (scores == nullptr) return "/scores: missing";
  if (!scores->is_array()) return "/scores: " + platform::JsonExpected("an array", *scores);
  if (scores->size() != static_cast<std::size_t>(kWeeklyCounterCount + 1)) {
    return "/scores: " + std::to_string(scores->size()) + " values, expected " + std::to_string(kWeeklyCounterCount + 1);
  }
  for (std::size_t i = 0; i < scores->size(); ++i) {
    int value = 0;
    if (std::string bad = platform::JsonInt((*scores)[i], value); !bad.empty()) {
      return "/scores/" + std::to_string(i) + ": " + bad;
    }
    report.scores.push_back(value);
  }
  return {};
}

}  // namespace

std::optional<CWeeklyClearReport> CWeeklyReportOutbox::Pending() {
  platform::SaveQueue::Shared().Drain();  // the file as the queued saves leave it
  const std::optional<std::string> text = platform::Storage::ReadAll(File());
  if (!text) return std::nullopt;
  CWeeklyClearReport report;
  const std::string bad = ReadReport(*text, report);
  if (bad.empty()) return report;
  // The week's score is in the file: it is kept before it is forgotten.
  const std::filesystem::path copy = platform::KeepNumberedCopy(File(), ".broken");
  OpalLog::Error("[Pomelo] CWeeklyReportOutbox: " + File().string() + ": " + bad + "; not sent, the file is kept as " +
                 (copy.empty() ? std::string("nothing (no copy could be made)") : copy.filename().string()));
  Forget();
  return std::nullopt;
}

void CWeeklyReportOutbox::Forget() {
  // The report's own save is on the device before its request leaves, so
  // this waits for nothing but saves queued since.
  platform::SaveQueue::Shared().Drain();
  if (platform::StorageFault::Raised()) return;  // the game stops and deletes nothing
  std::error_code ignored;
  std::filesystem::remove(File(), ignored);
}

bool CWeeklyReportOutbox::IsFinal(PomeloREQError error) {
  switch (error) {
    case PomeloREQError::NONE:
    case PomeloREQError::INVALID_DATA:
    case PomeloREQError::NOT_SAME_MATCH_STAGE: return true;
    default: return false;
  }
}

CWeeklyReportOutbox::Sender CWeeklyReportOutbox::SenderOf(IPomeloProtocol& protocol) {
  return [&protocol](const CWeeklyClearReport& report, VoidDelegate<PomeloREQError> done) {
    return protocol.ClearMatchWeeklyChallenge(report.idWeek, report.totalScore, report.scores, std::move(done));
  };
}

platform::Routine CWeeklyReportOutbox::Send(Sender send, CWeeklyClearReport report, VoidDelegate<PomeloREQError> done) {
  // The report leaves only once its file is on the device: a power cut
  // after the request went out can then no longer take the week's score
  // from the player while the server may not have it. A report whose file
  // cannot be written is still sent (its wait ends on the failure, which
  // the save queue logs).
  const platform::SaveQueue::Ticket kept = Keep(report);
  co_yield platform::WaitUntil{[kept] { return platform::SaveQueue::Shared().IsDurable(kept); }};
  // Named, not temporaries of the yield: the routine owns them across it.
  VoidDelegate<PomeloREQError> answered = [done](PomeloREQError error) {
    if (IsFinal(error)) Forget();
    if (done) done(error);
  };
  platform::Routine sending = send(report, std::move(answered));
  co_yield std::move(sending);
}

std::optional<platform::Routine> CWeeklyReportOutbox::ResendPending(const Sender& send,
                                                                    VoidDelegate<PomeloREQError> done) {
  const std::optional<CWeeklyClearReport> report = Pending();
  if (!report) return std::nullopt;
  return Send(send, *report, std::move(done));
}
