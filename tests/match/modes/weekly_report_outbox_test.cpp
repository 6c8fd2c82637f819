// The weekly clear report kept in the data folder until the server has
// taken it: it leaves once its file is on the device, a failed request
// leaves it for the next try, a taken or refused one is forgotten, a
// garbled file is dropped with one line.
#include "match/modes/weekly_report_outbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>
#include <optional>
#include <utility>

#include "platform/routine/scheduler.h"
#include "platform/runtime/runtime.h"
#include "platform/storage/save_queue.h"
#include "platform/storage/storage.h"
#include "tests/support/log_recorder.h"
#include "tests/support/writer_gate.h"

namespace {

platform::Routine Answered() { co_return; }

class Host : public platform::Component {};

class WeeklyOutbox : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("weekly_outbox_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    platform::Storage::SetDataDir(dir);
    report.idWeek = 33;
    report.totalScore = 900;
    report.scores.resize(26);
    std::iota(report.scores.begin(), report.scores.end(), 1);
    // The window's frames, which never wait on the disk: the report must
    // wait for its file by itself.
    runtime.SetSettleWrites(false);
    host = &runtime.GetWorld().AddComponent<Host>(runtime.GetWorld().CreateObject("host"));
    runtime.Step(1);
  }
  void TearDown() override {
    platform::SaveQueue::Shared().Drain();
    platform::Storage::ClearDataDirOverride();
    std::filesystem::remove_all(dir);
  }
  // A server that answers `answer` at once and records what it was sent.
  CWeeklyReportOutbox::Sender ServerAnswering(PomeloREQError answer) {
    return [this, answer](const CWeeklyClearReport& sent, VoidDelegate<PomeloREQError> done) {
      received.push_back(sent);
      if (done) done(answer);
      return Answered();
    };
  }

  // Runs a sending to its end, frame by frame, as the game runs it.
  void Finish(platform::Routine sending) {
    const platform::RoutineHandle handle = runtime.Routines().Start(*host, std::move(sending));
    for (int frame = 0; frame < 100 && !handle.IsDone(); ++frame) {
      platform::SaveQueue::Shared().Drain();
      runtime.Step(1);
    }
    EXPECT_TRUE(handle.IsDone()) << "the sending never ended";
  }

  platform::Runtime runtime;
  Host* host = nullptr;
  std::filesystem::path dir;
  CWeeklyClearReport report;
  std::vector<CWeeklyClearReport> received;
};

TEST_F(WeeklyOutbox, AReportTheServerDidNotTakeIsKeptAndSentAgainUntilItIsTaken) {
  std::vector<PomeloREQError> answers;
  const auto record = [&answers](PomeloREQError e) { answers.push_back(e); };
  Finish(CWeeklyReportOutbox::Send(ServerAnswering(PomeloREQError::Unknown), report, record));
  const std::optional<CWeeklyClearReport> kept = CWeeklyReportOutbox::Pending();
  ASSERT_TRUE(kept.has_value()) << "the failed report stays in the data folder";
  EXPECT_EQ(kept->idWeek, 33);
  EXPECT_EQ(kept->totalScore, 900);
  EXPECT_EQ(kept->scores, report.scores);

  std::optional<platform::Routine> again =
      CWeeklyReportOutbox::ResendPending(ServerAnswering(PomeloREQError::REQ_DELAY_WAITING), record);
  ASSERT_TRUE(again);
  Finish(std::move(*again));
  EXPECT_TRUE(CWeeklyReportOutbox::Pending().has_value()) << "still not taken";
  again = CWeeklyReportOutbox::ResendPending(ServerAnswering(PomeloREQError::NONE), record);
  ASSERT_TRUE(again);
  Finish(std::move(*again));
  EXPECT_FALSE(CWeeklyReportOutbox::Pending().has_value()) << "taken: forgotten";
  ASSERT_EQ(received.size(), 3u);
  EXPECT_EQ(received[2].scores, report.scores) << "the kept report is the one sent again";
  EXPECT_EQ(answers, (std::vector<PomeloREQError>{PomeloREQError::Unknown, PomeloREQError::REQ_DELAY_WAITING,
                                                  PomeloREQError::NONE}));
  EXPECT_FALSE(CWeeklyReportOutbox::ResendPending(ServerAnswering(PomeloREQError::NONE), record)) << "nothing kept";
  EXPECT_EQ(received.size(), 3u);
}

TEST_F(WeeklyOutbox, AReportRefusedForItsContentIsNotSentAgain) {
  Finish(CWeeklyReportOutbox::Send(ServerAnswering(PomeloREQError::INVALID_DATA), report, nullptr));
  EXPECT_EQ(received.size(), 1u);
  EXPECT_FALSE(CWeeklyReportOutbox::Pending().has_value());
}

// Sent before its file is on the device, a report the server never got
// would be lost to a power cut: the request waits for the flush.
TEST_F(WeeklyOutbox, AReportLeavesOnlyOnceItsFileIsOnTheDevice) {
  test_support::WriterGate gate;
  platform::SaveQueue::Shared().Submit(dir / "held", gate.Maker("held"));
  gate.WaitUntilEntered();
  const platform::RoutineHandle sending =
      runtime.Routines().Start(*host, CWeeklyReportOutbox::Send(ServerAnswering(PomeloREQError::NONE), report, nullptr));
  runtime.Step(3);
  EXPECT_TRUE(received.empty()) << "sent while its file was still on its way to the device";
  gate.Open();
  platform::SaveQueue::Shared().Drain();
  runtime.Step(1);
  EXPECT_EQ(received.size(), 1u);
  EXPECT_TRUE(sending.IsDone());
  EXPECT_FALSE(gate.HeldTooLong());
}

// Nothing is narrowed on its way out: a number out of range is refused like
// a garbled file, and each refused file keeps its own copy.
TEST_F(WeeklyOutbox, AKeptFileThatIsNoReportIsKeptAsideAndDroppedWithOneLine) {
  std::string scores = "[4294967297";
  for (int i = 1; i < 26; ++i) scores += ",1";
  scores += "]";
  struct Case {
    std::string text;
    std::string why;
  };
  const std::vector<Case> cases = {
      {"not json", ": malformed JSON"},
      {R"({"id_week":1,"total_score":2,"scores":[1,2]})", ": /scores: 2 values, expected 26"},
      {R"({"id_week":"x","total_score":2,"scores":[]})", ": /id_week: expected an integer, found string"},
      {R"({"id_week":1,"total_score":4294967297,"scores":[]})", ": /total_score: 4294967297 is outside"},
      {R"({"id_week":1,"total_score":2,"scores":)" + scores + "}", ": /scores/0: 4294967297 is outside"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    ASSERT_TRUE(platform::Storage::WriteAtomic(CWeeklyReportOutbox::File(), c.text));
    LogRecorder log;
    EXPECT_FALSE(CWeeklyReportOutbox::Pending().has_value()) << c.text;
    ASSERT_EQ(log.ErrorCount(), 1) << c.text;
    EXPECT_TRUE(log.Contains("[Pomelo] CWeeklyReportOutbox: " + CWeeklyReportOutbox::File().string() + c.why)) << c.text;
    // The first copy takes the plain name, each later one the first free
    // number, and the line names the copy that was made.
    const std::string kept = "weekly_report.json.broken" + (i == 0 ? std::string() : "." + std::to_string(i));
    EXPECT_TRUE(log.Contains("; not sent, the file is kept as " + kept)) << c.text;
    EXPECT_FALSE(std::filesystem::exists(CWeeklyReportOutbox::File())) << c.text;
    EXPECT_EQ(platform::Storage::ReadAll(CWeeklyReportOutbox::File().parent_path() / kept), c.text);
  }
  EXPECT_EQ(platform::Storage::ReadAll(CWeeklyReportOutbox::File().string() + ".broken"), cases[0].text)
      << "an earlier copy keeps its name";
}

}  // namespace
