/*
 * Runs scene jobs one at a time as routines on an agent object and reports each step to the
 * sequencer bound to the job. StartJob checks the request, binds the sequencer through the control
 * and starts co_procJobs, which yields co_sceneLoad for one operation after another. The two sides
 * meet in flags: the routine clears one, asks the sequencer, and waits until a Respond call sets
 * it. The system stays busy after the last scene until the sequencer calls Finish, which resets
 * the state and then runs the queued callbacks. Without _Initialize, StartJob refuses every
 * request.
 */
#include "framework/app/scene/opal_scene_sys.h"

#include "framework/app/core/opal_app.h"
#include "framework/foundation/opal_log.h"
#include "platform/core/type_name.h"
#include "platform/routine/scheduler.h"

namespace {

// A function-local static is built on first use, so it does not depend on the order in which
// globals are initialized.
std::unique_ptr<COpalSceneSYSCore>& Slot() {
  static std::unique_ptr<COpalSceneSYSCore> inst;
  return inst;
}

const std::string kName = "COpalSceneSYSCore";
// Scene loads of a job run before other loads due in the same frame.
constexpr int kJobLoadPriority = 100;

std::string Head() { return "[Opal] " + kName + ": ######## "; }

template <class T>
std::string TextOf(const std::shared_ptr<T>& value) {
  // The null test must come first, as `typeid` on a null polymorphic pointer throws. For
  // polymorphic types the name is that of the run-time class.
  return value ? platform::TypeName(typeid(*value)) : std::string("null");
}

}  // namespace

const char* ToString(SysJobStatus status) {
  switch (status) {
    case SysJobStatus::NONE: return "NONE";
    case SysJobStatus::SUCCEEDED: return "SUCCEEDED";
    case SysJobStatus::CANCELED: return "CANCELED";
  }
  return "NONE";
}

// --- operations and the job ----------------------------------------------------

platform::SceneLoadOperationPtr COpalSceneSYSCore::CSceneOperationByAddress::Load() {
  platform::SceneManager* scenes = platform::SceneManager::Current();
  if (scenes == nullptr) return nullptr;
  // `false` holds the activation back, so that co_sceneLoad can announce the loaded scene before
  // activating it.
  return scenes->LoadAsync(m_address, m_mode, false, kJobLoadPriority);
}

std::string COpalSceneSYSCore::CSceneOperationByAddress::ToString() const {
  return std::string(platform::ToString(m_mode)) + ":" + m_address;
}

IOpalSceneJobBuilder* COpalSceneSYSCore::CSceneSysJob::Single(const std::string& address) {
  // An additive operation closes the job to single ones. After Single(A) and Additive(B),
  // Single(C) finds B at the back, returns null and leaves the count at 2; Single(A) followed by
  // Single(B) is accepted. A chained call must allow for the null.
  if (!m_Operations.empty() && !m_Operations.back()->IsSingle()) {
    OpalLog::Error("[Opal] " + platform::TypeName(typeid(*this)) + ".Single(" + address + "): Before Additive only.");
    return nullptr;
  }
  m_Operations.push_back(std::make_shared<CSceneOperationByAddress>(address, platform::LoadSceneMode::Single));
  return this;
}

IOpalSceneJobBuilder* COpalSceneSYSCore::CSceneSysJob::Additive(const std::string& address) {
  m_Operations.push_back(std::make_shared<CSceneOperationByAddress>(address, platform::LoadSceneMode::Additive));
  return this;
}

// Empties the same object for reuse. The running routine reads its operations from this object, so
// it must not be cleared before the job's last scene is over.
IOpalSceneJobBuilder* COpalSceneSYSCore::CSceneSysJob::Clear() {
  m_Operations.clear();
  return this;
}

// --- the sequencer control ---------------------------------------------------

void COpalSceneSYSCore::CSequencerControl::RespondBegin() {
  // Only raises the flag; co_procJobs goes on when its wait next tests it.
  if (m_sceneSystem != nullptr) m_sceneSystem->m_jobBeginning = true;
}

void COpalSceneSYSCore::CSequencerControl::RespondProgressEnd() {
  if (m_sceneSystem != nullptr) m_sceneSystem->m_currentJobEnd = true;
}

void COpalSceneSYSCore::CSequencerControl::Finish() {
  m_finished = std::move(m_currentSequencer);
  m_currentSequencer = nullptr;
  COpalSceneSYSCore* system = m_sceneSystem;
  // Without an owner the sequencer is still unbound, but there is no state to reset and no
  // callback to run.
  if (system == nullptr) return;
  // Copied out and cleared before the calls, so a callback queued during them belongs to the next
  // job and not to this round.
  const VoidDelegate<SysJobStatus> callbacks = system->m_onJobDone;
  system->m_onJobDone = nullptr;
  system->m_canceledJob = false;
  system->m_isLoading = false;
  system->m_loadingFirstOp.clear();
  // Idle from here on: a callback may start the next job or queue itself.
  if (callbacks) callbacks(system->m_jobStatus);
}

void COpalSceneSYSCore::CSequencerControl::BindTo(IOpalLoadingSequencerPtr sequencer) {
  m_finished = nullptr;
  m_currentSequencer = std::move(sequencer);
}

// Each forward holds the sequencer: an answer given inside the call may
// finish the job and unbind it.
void COpalSceneSYSCore::CSequencerControl::RequestBegin() {
  // The sequencer receives the control itself, the object on which it gives its answers.
  if (const IOpalLoadingSequencerPtr s = m_currentSequencer) s->RequestBegin(shared_from_this());
}
void COpalSceneSYSCore::CSequencerControl::ProgressStart(int jobIndex) {
  if (const IOpalLoadingSequencerPtr s = m_currentSequencer) s->ProgressStart(jobIndex);
}
void COpalSceneSYSCore::CSequencerControl::Progress(float percent) {
  if (const IOpalLoadingSequencerPtr s = m_currentSequencer) s->Progress(percent);
}
void COpalSceneSYSCore::CSequencerControl::ProgressEnd(int jobIndex) {
  if (const IOpalLoadingSequencerPtr s = m_currentSequencer) s->ProgressEnd(jobIndex);
}
void COpalSceneSYSCore::CSequencerControl::End() {
  if (const IOpalLoadingSequencerPtr s = m_currentSequencer) s->End();
}
void COpalSceneSYSCore::CSequencerControl::Cancel() {
  if (const IOpalLoadingSequencerPtr s = m_currentSequencer) s->Cancel();
}

// --- COpalSceneSYSCore ---------------------------------------------------------

COpalSceneSYSCore::~COpalSceneSYSCore() {
  // A sequencer may still hold the control when the system goes. With the back pointer cleared,
  // its late answers do nothing.
  if (m_sequencerCtrl) m_sequencerCtrl->m_sceneSystem = nullptr;
}

COpalSceneSYSCore& COpalSceneSYSCore::Inst() {
  // Also builds a new system after __Reset. That one has no agent until _Initialize runs, so
  // StartJob and RunCo refuse.
  if (!Slot()) Slot() = std::make_unique<COpalSceneSYSCore>();
  return *Slot();
}

void COpalSceneSYSCore::__Reset() { Slot().reset(); }

platform::ListenerList<const platform::SceneInfo&, bool>& COpalSceneSYSCore::OnPrevActivateScene() {
  return Inst().m_onPrevActivateScene;
}

void COpalSceneSYSCore::_Initialize() {
  OpalLog::Log("[Opal] ########## OpalSceneSYS _Initialized");
  m_sequencerCtrl = std::make_shared<CSequencerControl>(*this);
  if (auto* scenes = platform::SceneManager::Current()) {
    // The listener looks the system up at each event instead of capturing `this`, which would
    // dangle after __Reset.
    scenes->SceneUnloaded().Add([](const platform::SceneInfo& s) { Inst().onNativeSceneUnloaded(s); });
  }
  m_sysComp = &CreateOpalSystemAgent("_OpalSceneAgent");
}

OpalSYSComponent* COpalSceneSYSCore::SysComp() const { return m_sysComp.Get(); }

IOpalSceneJobBuilderPtr COpalSceneSYSCore::NewJobBuilder() { return std::make_shared<CSceneSysJob>(); }

// A refused request is only logged: the sequencer is not called and the state stays as it was.
void COpalSceneSYSCore::StartJob(IOpalLoadingSequencerPtr sequencer, IOpalSceneJobBuilderPtr jobBuilder) {
  if (m_isLoading) {
    OpalLog::Error("[Opal] " + kName + ".StartLoad(): Reject, Loading[" + m_loadingFirstOp + "].");
    return;
  }
  if (!sequencer || !jobBuilder) {
    OpalLog::Error("[Opal] " + kName + ".StartLoad(" + TextOf(sequencer) + ", " + TextOf(jobBuilder) +
                   "): Reject, sequencer or jobBuilder is null");
    return;
  }
  // The cast gives null for any other implementation of the builder interface. The count test also
  // guards the At(0) below.
  auto job = std::dynamic_pointer_cast<CSceneSysJob>(jobBuilder);
  if (!job || job->Count() == 0) {
    OpalLog::Error("[Opal] " + kName + ".StartLoad(): Reject, Invalid job builder");
    return;
  }
  OpalSYSComponent* agent = m_sysComp.Get();
  if (agent == nullptr || m_sequencerCtrl == nullptr) {
    OpalLog::Error("[Opal] " + kName + ".StartLoad(): Reject, not initialized");
    return;
  }
  // The request is accepted from here. The busy flag goes up before the routine starts, so a
  // StartJob made from within the sequencer's begin call is refused.
  m_canceledJob = false;
  m_isLoading = true;
  m_loadingFirstOp = job->At(0).ToString();
  m_sequencerCtrl->BindTo(std::move(sequencer));
  platform::StartRoutine(*agent, co_procJobs(std::move(job)));
}

// The job is taken by value: the coroutine outlives the call that starts it, and the copy in its
// frame keeps the operations alive.
platform::Routine COpalSceneSYSCore::co_procJobs(std::shared_ptr<CSceneSysJob> job) {
  m_currentJob = job;
  m_currentJobIndex = 0;
  if (auto* scenes = platform::SceneManager::Current()) {
    m_loadedListener = scenes->SceneLoaded().Add(
        [](const platform::SceneInfo& s, platform::LoadSceneMode m) { Inst().onNativeSceneLoaded(s, m); });
  }
  // Cleared before the question, because the sequencer may answer inside RequestBegin. Cleared
  // afterwards, that answer would be lost and the wait would never end.
  m_jobBeginning = false;
  m_sequencerCtrl->RequestBegin();
  co_yield platform::WaitUntil{[this] { return m_jobBeginning; }};

  const std::string count = std::to_string(job->Count());
  OpalLog::Log(Head() + "Job Begin: count=" + count + " ########");
  // A cancel takes effect between scenes, never in the middle of one. With three operations and a
  // cancel during the first, that scene is still completed, the index moves to 1 and the log shows
  // [1/3].
  while (m_currentJobIndex < job->Count() && !m_canceledJob) {
    co_yield co_sceneLoad(job);
    ++m_currentJobIndex;
  }
  if (m_canceledJob) {
    OpalLog::Log(Head() + "Job Cancel: [" + std::to_string(m_currentJobIndex) + "/" + count + "] ########");
    stopJob();
    m_jobStatus = SysJobStatus::CANCELED;
    m_sequencerCtrl->Cancel();
  } else {
    OpalLog::Log(Head() + "Job End: count=" + count + " ########");
    // As in the cancel branch, cleanup and status come before the sequencer is told, since it may
    // call Finish at once. Finish passes m_jobStatus to the callbacks, and one of them may start a
    // job whose index and listener a later stopJob would wipe.
    stopJob();
    m_jobStatus = SysJobStatus::SUCCEEDED;
    m_sequencerCtrl->End();
  }
}

platform::Routine COpalSceneSYSCore::co_sceneLoad(std::shared_ptr<CSceneSysJob> job) {
  const int i = m_currentJobIndex;
  COpalSceneOperation& op = job->At(i);
  const std::string index = "[" + std::to_string(i) + "]";
  OpalLog::Log(Head() + index + "Begin: " + op.ToString() + " ########");
  m_currentLoadingSceneHashCode = 0;
  const platform::SceneLoadOperationPtr handle = op.Load();
  m_sequencerCtrl->ProgressStart(i);
  // A null handle skips the polling and ends in the failure branch below.
  while (handle && !handle->IsDone()) {
    m_sequencerCtrl->Progress(handle->PercentComplete());
    co_yield nullptr;
  }
  platform::SceneManager* scenes = platform::SceneManager::Current();
  const platform::SceneInfo* found =
      handle && handle->Status() == platform::SceneOpStatus::Succeeded && scenes ? scenes->Find(handle->Scene()) : nullptr;
  if (found == nullptr) {
    OpalLog::Error(Head() + index + "Failed: " + op.ToString() + " ########");
  } else {
    const platform::SceneInfo scene = *found;
    // Set before the activation, because the loaded event may arrive during it.
    // onNativeSceneLoaded sets it back to 0, which ends the wait further down.
    m_currentLoadingSceneHashCode = scene.handle;
    // Marks the scene as loaded by a job and holds its load operation until the unloaded event
    // erases the entry.
    m_sceneTable[scene.handle] = handle;
    OpalLog::Log(Head() + index + "PrevActivateScene: " + op.ToString() + ", scene=" + scene.name + " ########");
    m_onPrevActivateScene.Raise(scene, op.IsSingle());
    const platform::SceneOperationPtr activation = scenes->Activate(handle);
    while (!activation->IsDone()) {
      // -1 stands in for a percentage here and in the wait for the answer, where the load has none
      // to give.
      m_sequencerCtrl->Progress(-1.0f);
      co_yield nullptr;
    }
    // The activation being done is not enough: the loaded event for this very scene must have
    // arrived too.
    co_yield platform::WaitUntil{[this] { return m_currentLoadingSceneHashCode == 0; }};
    co_yield nullptr;
    co_yield nullptr;
    // Cleared before ProgressEnd for the same reason as the begin flag: the answer may come inside
    // the call.
    m_currentJobEnd = false;
    m_sequencerCtrl->ProgressEnd(i);
    while (!m_currentJobEnd) {
      m_sequencerCtrl->Progress(-1.0f);
      co_yield nullptr;
    }
    m_sequencerCtrl->Progress(1.0f);
  }
  OpalLog::Log(Head() + index + "End: " + op.ToString() + " ########");
}

void COpalSceneSYSCore::stopJob() {
  if (auto* scenes = platform::SceneManager::Current()) scenes->SceneLoaded().Remove(m_loadedListener);
  m_loadedListener = 0;
  m_currentJob = nullptr;
  // -1 means that no job runs, and onNativeSceneLoaded then ignores its events.
  m_currentJobIndex = -1;
}

void COpalSceneSYSCore::onNativeSceneLoaded(const platform::SceneInfo& scene, platform::LoadSceneMode) {
  if (m_currentJobIndex < 0) return;
  // Scenes loaded by others raise the same event, so only the awaited handle ends the wait.
  if (scene.handle == m_currentLoadingSceneHashCode) m_currentLoadingSceneHashCode = 0;
}

void COpalSceneSYSCore::onNativeSceneUnloaded(const platform::SceneInfo& scene) { m_sceneTable.erase(scene.handle); }

void COpalSceneSYSCore::queueJobDone(VoidDelegate<SysJobStatus> onJobDone, const char* from, bool cancel) {
  // Tested before the cancel flag is touched, so a forced call with a null callback cancels
  // nothing.
  if (!onJobDone) {
    OpalLog::Error("[Opal] " + kName + "." + from + "( null ): Reject, onJobDone is null");
    return;
  }
  if (!m_isLoading) {
    // When idle there is nothing to wait for: the callback runs inside this call, with NONE
    // instead of the last job's status.
    onJobDone(SysJobStatus::NONE);
    return;
  }
  m_onJobDone += onJobDone;
  if (cancel) m_canceledJob = true;
}

void COpalSceneSYSCore::PushJobDone(VoidDelegate<SysJobStatus> onJobDone) {
  queueJobDone(std::move(onJobDone), "PushJobDone", false);
}

void COpalSceneSYSCore::ForceJobDone(VoidDelegate<SysJobStatus> onJobDone) {
  queueJobDone(std::move(onJobDone), "ForceJobDone", true);
}

IOpalAsyncPtr COpalSceneSYSCore::UnloadSceneAsync(const std::string& sceneName, VoidDelegate<> onSucceeded) {
  OpalLog::Log(Head() + "UnloadSceneAsync[" + sceneName + "] ######## [[");
  platform::SceneManager* scenes = platform::SceneManager::Current();
  const platform::SceneInfo* scene = scenes ? scenes->FindByName(sceneName) : nullptr;
  // On this path `onSucceeded` is not called; the caller gets only the Break result.
  if (scene == nullptr || !scene->isLoaded) {
    OpalLog::Error("[Opal] " + kName + ".UnloadSceneAsync(" + sceneName + "): Invalid scene name.");
    return OpalAsync::Break();
  }
  // Read before the unload starts, because the unloaded event erases the entry.
  const bool byJob = m_sceneTable.count(scene->handle) != 0;
  const platform::SceneOperationPtr unload = scenes->UnloadAsync(scene->handle);
  if (byJob) {
    unload->OnCompleted([sceneName, onSucceeded](const platform::SceneOperation& op) {
      if (op.Status() == platform::SceneOpStatus::Succeeded && onSucceeded) onSucceeded();
      OpalLog::Log(Head() + "UnloadSceneAsync[" + sceneName + "]: " + platform::ToString(op.Status()) + " ######## ]]");
    });
  } else {
    unload->OnCompleted([sceneName, onSucceeded](const platform::SceneOperation&) {
      if (onSucceeded) onSucceeded();
      OpalLog::Log(Head() + "UnloadSceneAsync[" + sceneName + "]: completed ######## ]]");
    });
  }
  return unload;
}

platform::RoutineHandle COpalSceneSYSCore::RunCo(platform::Routine routine) {
  OpalSYSComponent* agent = m_sysComp.Get();
  if (agent == nullptr) {
    OpalLog::Error("[Opal] " + kName + ".RunCo(): Reject, no scene agent");
    return {};
  }
  return platform::StartRoutine(*agent, std::move(routine));
}

void COpalSceneSYSCore::StopCo(platform::RoutineHandle handle) { platform::StopRoutine(handle); }
