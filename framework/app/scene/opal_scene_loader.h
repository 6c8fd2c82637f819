#pragma once
// The loader side of the scene-job protocol. A loader builds a job, starts
// it, and answers the scene system through its hooks: a hook that returns
// true answers at once; one that returns false leaves the answer owed, and
// the loader gives it later, exactly once, with `notifyBegin`,
// `notifyProgressEnd` or `notifyDone`. Loaders are shared objects (made
// with std::make_shared): the scene system keeps the running one alive.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/app/scene/opal_scene_job.h"
#include "framework/app/scene/opal_scene_sys.h"
#include "platform/routine/routine.h"

class COpalSceneLoader : public IOpalLoadingSequencer, public std::enable_shared_from_this<COpalSceneLoader> {
 public:
  // The answers the loader still owes.
  enum class NotiFlags : std::uint32_t { NONE = 0, BEGIN = 1, DONE = 2, CANCELED = 4, PROGRESS = 8, ALL = 3 };
  // `LOADING` from the begin request until the job is done; `PENDING` is
  // the subclasses'.
  enum class JobFlags : std::uint32_t { NONE = 0, PENDING = 1, LOADING = 2 };

  std::int32_t ID() const override = 0;

  void RequestBegin(const IOpalSequencerControlPtr& ctrl) final;
  void ProgressStart(int jobIndex) final;
  void Progress(float percent) final;
  void ProgressEnd(int jobIndex) final;
  void End() final;
  void Cancel() final;

  NotiFlags Noti() const { return m_notiFlags; }
  JobFlags Job() const { return m_jobFlags; }

 protected:
  virtual bool onBegin() { return true; }
  virtual void onProgressStart(int /*jobIndex*/) {}
  virtual void onProgress(float /*progress*/) {}
  virtual bool onProgressEnd(int /*jobIndex*/) { return true; }
  virtual bool onEnd() { return true; }
  virtual bool onCancel() { return true; }
  virtual void onDone(bool /*succeed*/) {}
  virtual IOpalSceneJobBuilderPtr newJobBuilder();
  virtual void startLoad(IOpalSceneJobBuilderPtr jobBuilder);

  // The late answers.
  void notifyBegin();
  void notifyProgressEnd();
  void notifyDone();

  // Routines on the scene system's agent, so they survive the scene
  // changes the loader causes.
  platform::RoutineHandle runCo(platform::Routine routine);

  std::string ClassName() const;

  bool Owes(NotiFlags flag) const { return (static_cast<std::uint32_t>(m_notiFlags) & static_cast<std::uint32_t>(flag)) != 0; }
  void SetNoti(NotiFlags flag, bool on);
  void SetJob(JobFlags flag, bool on);

  NotiFlags m_notiFlags = NotiFlags::NONE;
  std::weak_ptr<IOpalSequencerControl> m_currentCtrl;
  JobFlags m_jobFlags = JobFlags::NONE;
};

// Loaders implement it to hear from their loading screen.
class IOpalLoadingUIListener {
 public:
  virtual ~IOpalLoadingUIListener() = default;
  virtual void OnShownLoadingUI() = 0;
  virtual void OnHiddenLoadingUI() = 0;
};

// The facade's loader: every hook keeps its default, and one builder is
// reused for every load (emptied when a job is done).
class OpalSceneSYS::CDefaultSceneLoader final : public COpalSceneLoader {
 public:
  CDefaultSceneLoader();

  std::int32_t ID() const override { return -1; }
  bool IsPending() const { return m_isPending; }
  void SetPending(bool pending) { m_isPending = pending; }

  void LoadSingle(const std::string& addressKey, VoidDelegate<SysJobStatus> onJobDone);
  void LoadAdditive(const std::string& addressKey, VoidDelegate<SysJobStatus> onJobDone);
  void LoadHybrid(const std::string& singleKey, const std::string& additiveKey, VoidDelegate<SysJobStatus> onJobDone);
  void Cleanup();
  const IOpalSceneJobBuilderPtr& JobBuilder() const { return m_jobBuilder; }

 protected:
  void onDone(bool succeed) override;

 private:
  // Waits for the job that runs now, then builds and starts its own.
  void loadWhenIdle(std::function<void(IOpalSceneJobBuilder&)> build, VoidDelegate<SysJobStatus> onJobDone);

  IOpalSceneJobBuilderPtr m_jobBuilder;
  bool m_isPending = false;
};
