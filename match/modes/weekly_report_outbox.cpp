#include "match/modes/weekly_report_outbox.h"

#include <nlohmann/json.hpp>

#include "framework/foundation/opal_log.h"
#include "game/shell/weekly_report.h"
#include "platform/storage/storage.h"

std::filesystem::path CWeeklyReportOutbox::File() { return platform::Storage::DataDir() / kFileName; }

bool CWeeklyReportOutbox::Keep(const CWeeklyClearReport& report) {
  const nlohmann::json json{{"id_week", report.idWeek}, {"total_score", report.totalScore}, {"scores", report.scores}};
  return platform::Storage::WriteAtomic(File(), json.dump());
}

std::optional<CWeeklyClearReport> CWeeklyReportOutbox::Pending() {
  const std::optional<std::string> text = platform::Storage::ReadAll(File());
  if (!text) return std::nullopt;
  const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
  CWeeklyClearReport report;
  const auto isInt = [&json](const char* key) { return json.contains(key) && json[key].is_number_integer(); };
  bool ok = json.is_object() && isInt("id_week") && isInt("total_score") && json.contains("scores") &&
            json["scores"].is_array() && json["scores"].size() == static_cast<std::size_t>(kWeeklyCounterCount + 1);
  if (ok) {
    report.idWeek = json["id_week"].get<int>();
    report.totalScore = json["total_score"].get<int>();
    for (const auto& value : json["scores"]) {
      if (!value.is_number_integer()) {
        ok = false;
        break;
      }
      report.scores.push_back(value.get<int>());
    }
  }
  if (!ok) {
    OpalLog::Error(std::string("[Pomelo] CWeeklyReportOutbox: ") + kFileName + " is not a weekly report, dropped.");
    Forget();
    return std::nullopt;
  }
  return report;
}

void CWeeklyReportOutbox::Forget() {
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

platform::Routine CWeeklyReportOutbox::Send(const Sender& send, const CWeeklyClearReport& report,
                                            VoidDelegate<PomeloREQError> done) {
  // A report that cannot be written is still sent; only a lost answer
  // would lose it, and the player is told nothing, so the log says it.
  if (!Keep(report)) {
    OpalLog::Error(std::string("[Pomelo] CWeeklyReportOutbox: ") + kFileName +
                   " could not be written, the report is sent without a copy.");
  }
  return send(report, [done](PomeloREQError error) {
    if (IsFinal(error)) Forget();
    if (done) done(error);
  });
}

std::optional<platform::Routine> CWeeklyReportOutbox::ResendPending(const Sender& send,
                                                                    VoidDelegate<PomeloREQError> done) {
  const std::optional<CWeeklyClearReport> report = Pending();
  if (!report) return std::nullopt;
  return Send(send, *report, std::move(done));
}
