/*
 * Answers the scene system for a loader, and offers a static facade that loads scenes by address.
 * Requests to begin, to end a scene, to end the job or to cancel each run a hook; true answers at
 * once, false leaves the answer to a later notify call, and m_notiFlags records which answers are
 * owed. Both End and Cancel lead to notifyDone, which hands the job back with Finish. The facade's
 * default loader reuses one builder, so it queues its build step through PushJobDone instead of
 * filling the builder while a job may be running.
 */
#include "framework/app/scene/opal_scene_loader.h"

#include "framework/foundation/opal_log.h"
#include "platform/core/type_name.h"

// --- COpalSceneLoader --------------------------------------------------------

std::string COpalSceneLoader::ClassName() const { return platform::TypeName(typeid(*this)); }

void COpalSceneLoader::SetNoti(NotiFlags flag, bool on) {
  const auto bits = static_cast<std::uint32_t>(m_notiFlags);
  const auto bit = static_cast<std::uint32_t>(flag);
  m_notiFlags = static_cast<NotiFlags>(on ? bits | bit : bits & ~bit);
}

void COpalSceneLoader::SetJob(JobFlags flag, bool on) {
  const auto bits = static_cast<std::uint32_t>(m_jobFlags);
  const auto bit = static_cast<std::uint32_t>(flag);
  m_jobFlags = static_cast<JobFlags>(on ? bits | bit : bits & ~bit);
}

void COpalSceneLoader::RequestBegin(const IOpalSequencerControlPtr& ctrl) {
  OpalLog::Log("[Opal] " + ClassName() + ": ===== Begin =====");
  SetJob(JobFlags::LOADING, true);
  // Stored before onBegin runs, because notifyBegin may answer through it inside that call. The
  // reference is weak, so an answer given after the control is gone goes nowhere.
  m_currentCtrl = ctrl;
  // Answers owed by an earlier job are dropped.
  m_notiFlags = NotiFlags::ALL;
  if (onBegin()) notifyBegin();
}

void COpalSceneLoader::notifyBegin() {
  if (!Owes(NotiFlags::BEGIN)) {
    OpalLog::Error("[Opal] " + ClassName() + ".notifyBegin(): Reject, Already responsed!");
    return;
  }
  SetNoti(NotiFlags::BEGIN, false);
  if (const IOpalSequencerControlPtr ctrl = m_currentCtrl.lock()) ctrl->RespondBegin();
}

// Marks the answer as owed again for each scene, so notifyProgressEnd is accepted once per scene
// and a repeat is refused.
void COpalSceneLoader::ProgressStart(int jobIndex) {
  SetNoti(NotiFlags::PROGRESS, true);
  onProgressStart(jobIndex);
}

void COpalSceneLoader::Progress(float percent) { onProgress(percent); }

void COpalSceneLoader::ProgressEnd(int jobIndex) {
  if (onProgressEnd(jobIndex)) notifyProgressEnd();
}

void COpalSceneLoader::notifyProgressEnd() {
  if (!Owes(NotiFlags::PROGRESS)) {
    OpalLog::Error("[Opal] " + ClassName() + ".notifyProgressEnd(): Reject, Already responsed!");
    return;
  }
  // Cleared before the system is told. If the system starts the next scene inside that call, the
  // bit ProgressStart sets must survive.
  SetNoti(NotiFlags::PROGRESS, false);
  if (const IOpalSequencerControlPtr ctrl = m_currentCtrl.lock()) ctrl->RespondProgressEnd();
}

void COpalSceneLoader::End() {
  OpalLog::Log("[Opal] " + ClassName() + ": ===== End =====");
  if (onEnd()) notifyDone();
}

void COpalSceneLoader::Cancel() {
  OpalLog::Log("[Opal] " + ClassName() + ": ===== Cancel =====");
  // notifyDone does not clear this bit, so onDone receives false after a cancel even if every
  // other answer was given.
  SetNoti(NotiFlags::CANCELED, true);
  if (onCancel()) notifyDone();
}

void COpalSceneLoader::notifyDone() {
  if (!Owes(NotiFlags::DONE)) {
    OpalLog::Error("[Opal] " + ClassName() + ".notifyDone(): Reject, Already notified!");
    return;
  }
  OpalLog::Log("[Opal] " + ClassName() + ": ===== Done =====");
  // Must come before the test below, because an owed DONE would itself make the flags differ from
  // NONE and no job would count as succeeded.
  SetNoti(NotiFlags::DONE, false);
  // Succeeded only when nothing is left: not cancelled, nothing unanswered.
  onDone(m_notiFlags == NotiFlags::NONE);
  // The control is taken out and the loading state cleared before Finish, which runs callbacks
  // that may start the next job on this same loader. Clearing afterwards could wipe the control
  // and the LOADING bit which that job's RequestBegin had just set.
  const IOpalSequencerControlPtr ctrl = m_currentCtrl.lock();
  m_currentCtrl.reset();
  SetJob(JobFlags::LOADING, false);
  if (ctrl) ctrl->Finish();
}

IOpalSceneJobBuilderPtr COpalSceneLoader::newJobBuilder() { return COpalSceneSYSCore::Inst().NewJobBuilder(); }

void COpalSceneLoader::startLoad(IOpalSceneJobBuilderPtr jobBuilder) {
  // Locking the weak pointer gives null for a loader that no shared_ptr owns, or one still in its
  // constructor, so the start is refused with a log entry where shared_from_this would throw.
  std::shared_ptr<COpalSceneLoader> self = weak_from_this().lock();
  if (!self) {
    OpalLog::Error("[Opal] " + ClassName() + ".startLoad(): Reject, the loader is not a shared object");
    return;
  }
  COpalSceneSYSCore::Inst().StartJob(std::move(self), std::move(jobBuilder));
}

platform::RoutineHandle COpalSceneLoader::runCo(platform::Routine routine) {
  return COpalSceneSYSCore::Inst().RunCo(std::move(routine));
}

// --- the facade's loader -------------------------------------------------------

OpalSceneSYS::CDefaultSceneLoader::CDefaultSceneLoader() : m_jobBuilder(newJobBuilder()) {}

// Empties the builder whether the job succeeded or not, so the next load does not repeat these
// scenes. notifyDone calls this before Finish, so end-of-job callbacks that build a new job find
// the builder empty.
void OpalSceneSYS::CDefaultSceneLoader::onDone(bool) {
  if (m_jobBuilder) m_jobBuilder->Clear();
}

void OpalSceneSYS::CDefaultSceneLoader::Cleanup() {
  if (m_jobBuilder) m_jobBuilder->Clear();
}

void OpalSceneSYS::CDefaultSceneLoader::loadWhenIdle(std::function<void(IOpalSceneJobBuilder&)> build,
                                                     VoidDelegate<SysJobStatus> onJobDone) {
  // Set before the push, because the callback may run inside PushJobDone and clear it. Setting it
  // afterwards would leave the loader pending and the facade would refuse further loads.
  m_isPending = true;
  // The callback owns the loader through this pointer, so a queued request keeps it alive even
  // after __Cleanup has let it go.
  const auto self = std::static_pointer_cast<CDefaultSceneLoader>(shared_from_this());
  COpalSceneSYSCore::Inst().PushJobDone([self, build, onJobDone](SysJobStatus) {
    // Cleared before onJobDone can run, so that callback may ask the facade for another load.
    self->m_isPending = false;
    if (!self->m_jobBuilder) return;
    build(*self->m_jobBuilder);
    self->startLoad(self->m_jobBuilder);
    // Waits for the job just started; at once with NONE when it was refused.
    if (onJobDone) COpalSceneSYSCore::Inst().PushJobDone(onJobDone);
  });
}

void OpalSceneSYS::CDefaultSceneLoader::LoadSingle(const std::string& addressKey,
                                                   VoidDelegate<SysJobStatus> onJobDone) {
  // The address is captured by value, since the build step may run long after the caller's string
  // is gone.
  loadWhenIdle([addressKey](IOpalSceneJobBuilder& b) { b.Single(addressKey); }, std::move(onJobDone));
}

void OpalSceneSYS::CDefaultSceneLoader::LoadAdditive(const std::string& addressKey,
                                                     VoidDelegate<SysJobStatus> onJobDone) {
  loadWhenIdle([addressKey](IOpalSceneJobBuilder& b) { b.Additive(addressKey); }, std::move(onJobDone));
}

// A refused single part (the builder still ends with additive parts of a
// refused start) leaves nothing to chain the additive part on; the job then
// starts with what the builder holds.
void OpalSceneSYS::CDefaultSceneLoader::LoadHybrid(const std::string& singleKey, const std::string& additiveKey,
                                                   VoidDelegate<SysJobStatus> onJobDone) {
  loadWhenIdle(
      [singleKey, additiveKey](IOpalSceneJobBuilder& b) {
        if (IOpalSceneJobBuilder* chained = b.Single(singleKey)) chained->Additive(additiveKey);
      },
      std::move(onJobDone));
}

// --- OpalSceneSYS ------------------------------------------------------------

void OpalSceneSYS::__Initialize() { m__defaultLoader = std::make_shared<CDefaultSceneLoader>(); }

// Afterwards the facade's load calls do nothing until __Initialize runs again, while the unload
// and callback calls still reach the scene system.
void OpalSceneSYS::__Cleanup() {
  if (!m__defaultLoader) return;
  m__defaultLoader->Cleanup();
  m__defaultLoader.reset();
}

bool OpalSceneSYS::IsLoading() { return COpalSceneSYSCore::Inst().IsLoading(); }
std::int32_t OpalSceneSYS::LoaderID() { return COpalSceneSYSCore::Inst().LoaderID(); }

void OpalSceneSYS::LoadSingle(const std::string& addressKey, VoidDelegate<SysJobStatus> onJobDone) {
  // A request made while an earlier one still waits to start is dropped, and its onJobDone does
  // not run. Once the earlier build step has begun the loader is no longer pending, so a request
  // made during the load itself is passed on to wait for its end.
  if (m__defaultLoader && !m__defaultLoader->IsPending()) m__defaultLoader->LoadSingle(addressKey, std::move(onJobDone));
}

void OpalSceneSYS::LoadAdditive(const std::string& addressKey, VoidDelegate<SysJobStatus> onJobDone) {
  if (m__defaultLoader && !m__defaultLoader->IsPending()) {
    m__defaultLoader->LoadAdditive(addressKey, std::move(onJobDone));
  }
}

void OpalSceneSYS::LoadHybrid(const std::string& singleKey, const std::string& additiveKey,
                              VoidDelegate<SysJobStatus> onJobDone) {
  if (m__defaultLoader && !m__defaultLoader->IsPending()) {
    m__defaultLoader->LoadHybrid(singleKey, additiveKey, std::move(onJobDone));
  }
}

IOpalAsyncPtr OpalSceneSYS::UnloadSceneAsync(const std::string& sceneName, VoidDelegate<> onSucceeded) {
  return COpalSceneSYSCore::Inst().UnloadSceneAsync(sceneName, std::move(onSucceeded));
}

void OpalSceneSYS::PushJobDone(VoidDelegate<SysJobStatus> onJobDone) {
  COpalSceneSYSCore::Inst().PushJobDone(std::move(onJobDone));
}

void OpalSceneSYS::ForceJobDone(VoidDelegate<SysJobStatus> onJobDone) {
  COpalSceneSYSCore::Inst().ForceJobDone(std::move(onJobDone));
}
