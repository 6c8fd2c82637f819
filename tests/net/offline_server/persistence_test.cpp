// The database survives a kill at any moment of the stage operations: a
// child process starts, clears and fails stages without end and is killed
// at a random moment many times; each time the file on disk is a whole
// database, the one before a write or the one after it.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "tests/net/offline_server/offline_fixture.h"

namespace {

class Persistence : public OfflineServerTest {};

}  // namespace

TEST_F(Persistence, AKillDuringTheStageOperationsLeavesAWholeDatabase) {
  BootAndConfigure();
  CreateAccount();
  const Json created = FileJson();
  std::mt19937 pick(5);
  std::uniform_int_distribution<int> waitMicros(1000, 300000);
  int stagesSeen = 0;
  for (int round = 0; round < 25; ++round) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      // The child: stage after stage, each operation saving the database;
      // it leaves only by the kill (or with _exit, never through the runner).
      CMatchPlayData play;
      play.RemainLimit = 3;
      for (int n = 0; n < 100000; ++n) {
        DB().userInfo.Point(PointKind::HEART) = 5;
        Run(server->StartMatch({}, 0, false, {}));
        if (n % 3 == 2) {
          Run(server->FailMatch(false, "5/1/2024 10:00:00 AM", 5, 0, {}));
        } else {
          Run(server->ClearMatchRegular(DB().userInfo.MatchStage, 0, "5/1/2024 10:00:00 AM", 5, play, {}));
        }
      }
      ::_exit(0);
    }
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(waitMicros(pick)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    Json file;
    ASSERT_NO_THROW(file = FileJson()) << "round " << round << ": the file is cut";
    EXPECT_EQ(file["ver_user"], 66) << round;
    EXPECT_EQ(file["userInfo"]["Nickname"], "Mina") << round;
    EXPECT_EQ(file["userInfo"]["Items"], created["userInfo"]["Items"]) << round;
    EXPECT_EQ(file["favorMissionRankings"], created["favorMissionRankings"]) << round;
    stagesSeen = std::max(stagesSeen, file["userInfo"]["MatchStage"].get<int>());
    // A new launch reads it without calling it broken.
    log.Clear();
    Relaunch();
    EXPECT_FALSE(log.Contains("could not be read")) << round;
    EXPECT_EQ(DB().userInfo.Nickname, "Mina") << round;
  }
  // The children got far enough to change the stage reached.
  EXPECT_GT(stagesSeen, 0);
}
