// Scene jobs: the states a job goes through under its sequencer's answers,
// waiting for and cancelling a job, the builder's rules, failed scenes,
// unloads, and the order in which the framework hears a scene unload.
#include "framework/app/core/opal_singleton.h"
#include "framework/app/scene/opal_scene_sys.h"
#include "framework/app/spawn/opal_auto_core.h"
#include "platform/object/component_registry.h"
#include "tests/framework/app/probe_loader.h"
#include "tests/framework/app/scene_fixture.h"

namespace {

// Runs jobs frame by frame against a Probe acting as the sequencer, then compares what the probe
// was asked, what the core logged and which callbacks ran. A test boots the runtime, starts a job,
// steps until the core is idle and reads the results. Scenes have to be added before Boot(), which
// writes them to disk. Record() and Keeper both write into the shared Steps() list, which Boot()
// empties.
COpalSceneSYSCore& Core() { return COpalSceneSYSCore::Inst(); }

// Copies `who` into the closure, because the core may run the callback long after Record() has
// returned. An entry reads like "pushed SUCCEEDED".
std::function<void(SysJobStatus)> Record(const std::string& who) {
  return [who](SysJobStatus status) { Steps().push_back(who + " " + ToString(status)); };
}

class Jobs : public SceneFixture {
 protected:
  void SetUp() override {
    AddScene("A", R"([{"name": "InA"}])");
    AddScene("B", R"([{"name": "InB"}])");
  }
  // Steps until the scene system is idle again (at most `limit` frames).
  void RunToIdle(int limit = 30) {
    // Checks before each step, so it stops on the very frame the core turns idle. Reaching the
    // limit raises no failure here; the caller's expectations have to catch it.
    for (int i = 0; i < limit && Core().IsLoading(); ++i) Step(1);
  }
};

// The parameter is the number of load frames given to Boot().
class JobTimeline : public Jobs, public ::testing::WithParamInterface<int> {};

}  // namespace

TEST_P(JobTimeline, ASequencerThatAnswersAtOnceIsAskedInThisOrder) {
  const int frames = GetParam();
  Boot(frames);
  const auto probe = std::make_shared<Probe>();
  probe->Start(JobOf({"S:Scenes/A"}));
  RunToIdle();
  // The ending comes at frame 4 plus the load frames: f4 for 0 and f6 for 2. In both runs that is
  // three frames after the last Progress(-1), at f1 and f3.
  const std::string end = "f" + std::to_string(4 + frames) + " ";
  Lines expected{"f0 RequestBegin", "f0 ProgressStart(0)"};
  if (frames == 0) {
    expected.insert(expected.end(), {"f0 Progress(-1)", "f1 Progress(-1)"});
  } else {
    expected.insert(expected.end(), {"f0 Progress(0)", "f1 Progress(0)", "f2 Progress(0.5)", "f3 Progress(-1)"});
  }
  expected.insert(expected.end(), {end + "ProgressEnd(0)", end + "Progress(1)", end + "End", end + "Done(true)"});
  EXPECT_EQ(probe->calls, expected);
  EXPECT_EQ(log.Matching("COpalSceneSYSCore: ########"),
            (Lines{"[Opal] COpalSceneSYSCore: ######## Job Begin: count=1 ########",
                   "[Opal] COpalSceneSYSCore: ######## [0]Begin: Single:Scenes/A ########",
                   "[Opal] COpalSceneSYSCore: ######## [0]PrevActivateScene: Single:Scenes/A, scene=A ########",
                   "[Opal] COpalSceneSYSCore: ######## [0]End: Single:Scenes/A ########",
                   "[Opal] COpalSceneSYSCore: ######## Job End: count=1 ########"}));
  EXPECT_TRUE(Core().HasJobScene(SceneNamed("A")));
  EXPECT_EQ(log.ErrorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(LoadFrames, JobTimeline, ::testing::Values(0, 2));

TEST_F(Jobs, EveryStateOfAJobShowsAndIsLeftByItsAnswer) {
  Boot(1);
  const auto probe = std::make_shared<Probe>(7);
  // With these set the probe holds its answers back, so the job stays in each state until the test
  // calls the matching notify method.
  probe->beginLate = probe->progressEndLate = probe->endLate = true;
  // Idle.
  EXPECT_FALSE(Core().IsLoading());
  EXPECT_EQ(Core().LoaderID(), 0);
  Core().PushJobDone(Record("idle"));
  EXPECT_EQ(Steps(), Lines{"idle NONE"});

  // Requesting begin: asked inside the start call, waits for the answer.
  probe->Start(JobOf({"S:Scenes/A"}));
  EXPECT_TRUE(Core().IsLoading());
  EXPECT_EQ(Core().LoaderID(), 7);
  EXPECT_TRUE(Core().HasCurrentJob());
  EXPECT_EQ(Core().CurrentJobIndex(), 0);
  EXPECT_EQ(probe->calls, Lines{"f0 RequestBegin"});
  Core().PushJobDone(Record("pushed"));
  // Three frames without an answer change nothing: there is no Job Begin line and the pushed
  // callback is still waiting.
  Step(3);
  EXPECT_EQ(log.Count("Job Begin"), 0);
  EXPECT_EQ(Steps(), Lines{"idle NONE"});

  // Loading operation 0.
  probe->notifyBegin();
  Step(1);
  EXPECT_EQ(log.Count("Job Begin: count=1"), 1);
  EXPECT_EQ(log.Count("[0]Begin: Single:Scenes/A"), 1);
  EXPECT_TRUE(Core().HasCurrentJob());
  EXPECT_EQ(Core().CurrentJobIndex(), 0);

  // Awaiting progress end: asked two frames after the scene reported
  // loaded, then -1 every frame until answered.
  for (int i = 0; i < 10 && !probe->Has("ProgressEnd(0)"); ++i) Step(1);
  ASSERT_TRUE(probe->Has("ProgressEnd(0)"));
  probe->calls.clear();
  Step(2);
  EXPECT_EQ(probe->calls, (Lines{"f" + std::to_string(Frame() - 1) + " Progress(-1)",
                                 "f" + std::to_string(Frame()) + " Progress(-1)"}));
  probe->calls.clear();
  probe->notifyProgressEnd();
  Step(1);
  const std::string now = "f" + std::to_string(Frame()) + " ";
  EXPECT_EQ(probe->calls, (Lines{now + "Progress(1)", now + "End"}));

  // Ending: the job is over, the sequencer still holds it.
  EXPECT_TRUE(Core().IsLoading());
  // IsLoading() and HasCurrentJob() part ways here: the job has been let go and its status is
  // settled, but the system stays taken until notifyDone().
  EXPECT_FALSE(Core().HasCurrentJob());
  EXPECT_EQ(Core().CurrentJobIndex(), -1);
  EXPECT_EQ(Core().JobStatus(), SysJobStatus::SUCCEEDED);
  EXPECT_EQ(Core().LoaderID(), 7);
  log.Clear();
  // Refused without reading the job that is gone.
  Core().StartJob(std::make_shared<Probe>(), JobOf({"S:Scenes/B"}));
  EXPECT_EQ(log.Count("[Opal] COpalSceneSYSCore.StartLoad(): Reject, Loading[Single:Scenes/A]."), 1);
  // The cancel comes too late, yet the callback is still queued behind "pushed" and hears
  // SUCCEEDED.
  Core().ForceJobDone(Record("forced late"));  // after the last scene: no effect

  // Finish: idle again before the callbacks run.
  probe->notifyDone();
  // No step is needed: notifyDone() frees the system and runs the callbacks before it returns.
  EXPECT_FALSE(Core().IsLoading());
  EXPECT_EQ(Core().LoaderID(), 0);
  EXPECT_EQ(Steps(), (Lines{"idle NONE", "pushed SUCCEEDED", "forced late SUCCEEDED"}));
  EXPECT_TRUE(probe->Has("Done(true)"));
}

TEST_F(Jobs, ForceJobDoneDuringTheBeginRequestCancelsBeforeAnyScene) {
  Boot(0);
  const auto probe = std::make_shared<Probe>();
  probe->beginLate = true;
  probe->Start(JobOf({"S:Scenes/A", "A:Scenes/B"}));
  Core().ForceJobDone(Record("forced"));
  EXPECT_TRUE(Steps().empty());
  probe->notifyBegin();
  Step(1);
  // The job is still opened and then cancelled at 0 of 2 operations, so the log has a Job Begin
  // line but no [0]Begin.
  EXPECT_EQ(log.Matching("COpalSceneSYSCore: ########"),
            (Lines{"[Opal] COpalSceneSYSCore: ######## Job Begin: count=2 ########",
                   "[Opal] COpalSceneSYSCore: ######## Job Cancel: [0/2] ########"}));
  // notifyBegin() is given in f0 and acted on in f1. No progress call or End reaches the probe,
  // just Cancel and Done(false).
  EXPECT_EQ(probe->calls, (Lines{"f0 RequestBegin", "f1 Cancel", "f1 Done(false)"}));
  EXPECT_EQ(Steps(), Lines{"forced CANCELED"});
  EXPECT_EQ(SceneNamed("A"), platform::kInvalidScene);
  EXPECT_FALSE(Core().IsLoading());
}

TEST_F(Jobs, ACallbackRunByFinishMayStartTheNextJob) {
  Boot(0);
  const auto first = std::make_shared<Probe>(1);
  const auto second = std::make_shared<Probe>(2);
  first->Start(JobOf({"S:Scenes/A"}));
  Core().PushJobDone([&](SysJobStatus status) {
    Steps().push_back(std::string("first ") + ToString(status) + (Core().IsLoading() ? " loading" : " idle"));
    second->Start(JobOf({"A:Scenes/B"}));
    // The second job is already started, so this callback is queued for it; on an idle system it
    // would have heard NONE at once.
    Core().PushJobDone(Record("second"));
  });
  // One call covers both jobs. The second starts inside the finish of the first, so IsLoading() is
  // true again by the time the loop looks; the two share the 30 frames.
  RunToIdle();
  EXPECT_EQ(Steps(), (Lines{"first SUCCEEDED idle", "second SUCCEEDED"}));
  EXPECT_TRUE(second->Has("Done(true)"));
  EXPECT_NE(SceneNamed("B"), platform::kInvalidScene);
  EXPECT_NE(SceneNamed("A"), platform::kInvalidScene) << "B was additive";
}

TEST_F(Jobs, BuilderRulesAndRefusedStarts) {
  Boot(0);
  auto job = std::dynamic_pointer_cast<COpalSceneSYSCore::CSceneSysJob>(Core().NewJobBuilder());
  ASSERT_NE(job, nullptr);
  EXPECT_EQ(job->Single("Scenes/Empty")->Single("Scenes/A"), job.get()) << "singles may follow singles";
  EXPECT_EQ(job->Additive("Scenes/B"), job.get());
  // A refused operation returns null, so a chain must not go on from it, and the count stays at 3:
  // two singles and one additive.
  EXPECT_EQ(job->Single("Scenes/C"), nullptr);
  EXPECT_EQ(job->Count(), 3);
  EXPECT_EQ(log.Lines(), Lines{"[Opal] CSceneSysJob.Single(Scenes/C): Before Additive only."});
  job->Clear();
  EXPECT_EQ(job->Count(), 0);

  log.Clear();
  const auto probe = std::make_shared<Probe>();
  // Clear() left the job without operations, and an empty job is refused.
  Core().StartJob(probe, job);
  Core().StartJob(nullptr, JobOf({"A:Scenes/A"}));
  Core().StartJob(probe, nullptr);
  Core().PushJobDone(nullptr);
  Core().ForceJobDone(nullptr);
  EXPECT_EQ(log.Lines(),
            (Lines{"[Opal] COpalSceneSYSCore.StartLoad(): Reject, Invalid job builder",
                   "[Opal] COpalSceneSYSCore.StartLoad(null, CSceneSysJob): Reject, sequencer or jobBuilder is null",
                   "[Opal] COpalSceneSYSCore.StartLoad(Probe, null): Reject, sequencer or jobBuilder is null",
                   "[Opal] COpalSceneSYSCore.PushJobDone( null ): Reject, onJobDone is null",
                   "[Opal] COpalSceneSYSCore.ForceJobDone( null ): Reject, onJobDone is null"}));
  EXPECT_FALSE(Core().IsLoading());
  EXPECT_TRUE(probe->calls.empty());

  probe->Start(JobOf({"A:Scenes/A"}));  // one additive operation is a job
  RunToIdle();
  EXPECT_TRUE(probe->Has("Done(true)"));
}

TEST_F(Jobs, AFailedSceneIsLoggedAndTheJobGoesOn) {
  Boot(0);
  struct Case {
    std::initializer_list<const char*> ops;
    const char* done;
  };
  // The place of the failure decides the flag. With the missing scene first, the later load still
  // ends in Done(true); with it last, the probe hears Done(false). JobStatus() is SUCCEEDED in
  // both cases.
  for (const Case& c : {Case{{"A:Scenes/Missing", "A:Scenes/A"}, "Done(true)"},
                        Case{{"A:Scenes/B", "A:Scenes/Missing"}, "Done(false)"}}) {
    log.Clear();
    const auto probe = std::make_shared<Probe>();
    probe->Start(JobOf(c.ops));
    RunToIdle();
    EXPECT_EQ(log.Count("Failed: Additive:Scenes/Missing ########"), 1);
    EXPECT_EQ(log.Count("Job End: count=2"), 1);
    EXPECT_TRUE(probe->Has(c.done)) << c.done;
    EXPECT_EQ(Core().JobStatus(), SysJobStatus::SUCCEEDED);
  }
}

TEST_F(Jobs, UnloadSceneAsyncByName) {
  Boot(1);
  const auto probe = std::make_shared<Probe>();
  probe->Start(JobOf({"A:Scenes/A"}));
  RunToIdle();
  // B is loaded by the scene manager, not by a job. Its unload ends in "completed" where A's ends
  // in "Succeeded"; both run the callback.
  LoadNow("B", platform::LoadSceneMode::Additive);
  log.Clear();
  int succeeded = 0;
  const IOpalAsyncPtr byJob = Core().UnloadSceneAsync("A", [&] { ++succeeded; });
  const IOpalAsyncPtr plain = Core().UnloadSceneAsync("B", [&] { ++succeeded; });
  EXPECT_FALSE(byJob->IsDone());
  Step(1);
  EXPECT_TRUE(byJob->IsDone());
  EXPECT_TRUE(plain->IsDone());
  EXPECT_EQ(succeeded, 2);
  EXPECT_EQ(log.Matching("UnloadSceneAsync"), (Lines{"[Opal] COpalSceneSYSCore: ######## UnloadSceneAsync[A] ######## [[",
                                "[Opal] COpalSceneSYSCore: ######## UnloadSceneAsync[B] ######## [[",
                                "[Opal] COpalSceneSYSCore: ######## UnloadSceneAsync[A]: Succeeded ######## ]]",
                                "[Opal] COpalSceneSYSCore: ######## UnloadSceneAsync[B]: completed ######## ]]"}));
  EXPECT_FALSE(Core().HasJobScene(SceneNamed("A")));
  log.Clear();
  const IOpalAsyncPtr unknown = Core().UnloadSceneAsync("Nowhere");
  // An unknown name gives a handle that is already done, not null, so callers can poll it like the
  // others.
  EXPECT_TRUE(unknown->IsDone());
  EXPECT_EQ(log.Count("[Opal] COpalSceneSYSCore.UnloadSceneAsync(Nowhere): Invalid scene name."), 1);
}

// --- who hears a scene unload first ------------------------------------------

namespace {

class Keeper : public OpalSingleton<Keeper> {
 protected:
  void initialize() override { m_home = Scene(); }
  void onDestroy() override {
    // Asks both cores in the middle of the unload. "gone" means that core has already dropped the
    // scene, "has" that its turn is still to come.
    Steps().push_back(std::string("Keeper.onDestroy") +
                      (COpalSceneSYSCore::Inst().HasJobScene(m_home) ? " sceneSys=has" : " sceneSys=gone") +
                      (COpalAutoCore::Inst().FindCtrlInfo(m_home) ? " autoCore=has" : " autoCore=gone"));
  }

 private:
  platform::SceneHandle m_home = platform::kInvalidScene;
};

}  // namespace

TEST_F(Jobs, AnUnloadIsHeardByTheSceneSystemThenTheSingletonsThenTheSpawnCore) {
  platform::ComponentRegistry::Register<Keeper>("Keeper");
  AddScene("Home", R"([{"name": "_OpalAutoAgent", "components": [{"type": "OpalAutoControl"}]},
                       {"name": "Keeper", "components": [{"type": "Keeper"}]}])");
  AddScene("Next", R"([{"name": "_OpalAutoAgent", "components": [{"type": "OpalAutoControl"}]}])");
  Boot(0);
  OpalSceneSYS::LoadSingle("Scenes/Home");
  RunToIdle();
  // Taken while Home is loaded, because the name can't be looked up after the single load of Next.
  const platform::SceneHandle home = SceneNamed("Home");
  ASSERT_NE(COpalAutoCore::Inst().FindCtrlInfo(home), nullptr);
  log.Clear();
  OpalSceneSYS::LoadSingle("Scenes/Next");
  RunToIdle();
  // The scene system had forgotten Home by the time Keeper was destroyed, while the spawn core
  // still knew it.
  EXPECT_EQ(Steps(), Lines{"Keeper.onDestroy sceneSys=gone autoCore=has"});
  const auto& lines = log.Lines();
  // Gives the line's index, or the size of the log for a line that is absent, so the comparison
  // fails when the Vanish line is missing.
  const auto at = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) - lines.begin(); };
  EXPECT_LT(at("[Opal] COpalSingletonMgrCore: ### Vanish Singletons ---> Home ### ]]"),
            at("[Opal] COpalAutoCore: ##### Unregister AutoControl[Home] #####"));
  EXPECT_EQ(COpalAutoCore::Inst().FindCtrlInfo(home), nullptr);
  EXPECT_EQ(log.ErrorCount(), 0);
}
