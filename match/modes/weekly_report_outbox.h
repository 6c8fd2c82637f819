#pragma once
// The weekly clear report on its way to the server: kept in the data folder
// before it is sent and forgotten once the server has taken it, so a report
// lost to a failed request (or to the game closing before the answer) is
// sent again later instead of losing the week's score. A report the server
// refused for its content is forgotten too: sending it again would never
// succeed.
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "net/protocol/pomelo_protocol.h"
#include "platform/storage/save_queue.h"

struct CWeeklyClearReport {
  int idWeek = 0;
  int totalScore = 0;
  std::vector<int> scores;  // the 25 counters and the check value
};

class CWeeklyReportOutbox {
 public:
  static constexpr const char* kFileName = "weekly_report.json";

  static std::filesystem::path File();
  // Queues the report's file with the storage layer's writer (flushed to
  // the device, a failure logged by the queue) and answers the save's
  // ticket; `Pending` and `Forget` first let queued saves land.
  static platform::SaveQueue::Ticket Keep(const CWeeklyClearReport& report);
  // The kept report; a file that does not read (a number out of its range
  // included) is kept as a numbered "weekly_report.json.broken" copy and
  // removed, with one error line.
  static std::optional<CWeeklyClearReport> Pending();
  static void Forget();
  // Whether an answer means the server will never take this report.
  static bool IsFinal(PomeloREQError error);

  // What sends a report: the protocol's clear request.
  using Sender = std::function<platform::Routine(const CWeeklyClearReport&, VoidDelegate<PomeloREQError>)>;
  static Sender SenderOf(IPomeloProtocol& protocol);

  // Keeps the report, then sends it once its file is on the device; `done`
  // gets the server's answer.
  static platform::Routine Send(Sender send, CWeeklyClearReport report, VoidDelegate<PomeloREQError> done);
  // The kept report sent again; none when nothing is kept.
  static std::optional<platform::Routine> ResendPending(const Sender& send, VoidDelegate<PomeloREQError> done);
};
