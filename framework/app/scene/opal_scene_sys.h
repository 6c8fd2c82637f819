#pragma once
// The scene system: runs scene jobs, one at a time, on its own agent, and
// hears scene unloads first of the framework's systems. A job loads its
// scenes strictly one after another (each loaded without activation,
// announced, activated, reported loaded and acknowledged by the sequencer
// before the next starts); `OnPrevActivateScene` tells of each scene just
// before its activation.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/scene/opal_scene_job.h"
#include "framework/foundation/delegates.h"
#include "framework/foundation/opal_async.h"
#include "platform/core/listeners.h"
#include "platform/object/ref.h"
#include "platform/routine/routine.h"
#include "platform/scene/scene_manager.h"

class OpalSYSComponent;

class COpalSceneSYSCore {
 public:
  class COpalSceneOperation {
   public:
    virtual ~COpalSceneOperation() = default;
    virtual bool IsSingle() const = 0;
    // Starts the load; none when there is no scene manager.
    virtual platform::SceneLoadOperationPtr Load() = 0;
    virtual std::string ToString() const = 0;
  };

  class CSceneOperationByAddress final : public COpalSceneOperation {
   public:
    CSceneOperationByAddress(std::string address, platform::LoadSceneMode mode)
        : m_address(std::move(address)), m_mode(mode) {}
    bool IsSingle() const override { return m_mode == platform::LoadSceneMode::Single; }
    platform::SceneLoadOperationPtr Load() override;
    // "Single:<address>" or "Additive:<address>".
    std::string ToString() const override;

   private:
    std::string m_address;
    platform::LoadSceneMode m_mode;
  };

  // The builder is the job itself.
  class CSceneSysJob final : public IOpalSceneJobBuilder {
   public:
    IOpalSceneJobBuilder* Single(const std::string& address) override;
    IOpalSceneJobBuilder* Additive(const std::string& address) override;
    IOpalSceneJobBuilder* Clear() override;
    int Count() const { return static_cast<int>(m_Operations.size()); }
    const COpalSceneOperation& At(int index) const { return *m_Operations[static_cast<std::size_t>(index)]; }
    COpalSceneOperation& At(int index) { return *m_Operations[static_cast<std::size_t>(index)]; }

   private:
    std::vector<std::shared_ptr<COpalSceneOperation>> m_Operations;
  };

  class CSequencerControl final : public IOpalSequencerControl,
                                  public std::enable_shared_from_this<CSequencerControl> {
   public:
    explicit CSequencerControl(COpalSceneSYSCore& owner) : m_sceneSystem(&owner) {}

    void RespondBegin() override;
    void RespondProgressEnd() override;
    void Finish() override;

    void BindTo(IOpalLoadingSequencerPtr sequencer);
    std::int32_t SequencerID() const { return m_currentSequencer ? m_currentSequencer->ID() : 0; }
    bool IsBound() const { return m_currentSequencer != nullptr; }

    void RequestBegin();
    void ProgressStart(int jobIndex);
    void Progress(float percent);
    void ProgressEnd(int jobIndex);
    void End();
    void Cancel();

   private:
    friend class COpalSceneSYSCore;
    IOpalLoadingSequencerPtr m_currentSequencer;
    // The sequencer of the job that finished: `Finish` is called from inside
    // it, so it is kept until the next job binds rather than freed mid-call.
    IOpalLoadingSequencerPtr m_finished;
    COpalSceneSYSCore* m_sceneSystem;  // the owner; cleared when it goes
  };

  COpalSceneSYSCore() = default;
  ~COpalSceneSYSCore();
  COpalSceneSYSCore(const COpalSceneSYSCore&) = delete;
  COpalSceneSYSCore& operator=(const COpalSceneSYSCore&) = delete;

  static COpalSceneSYSCore& Inst();
  static void __Reset();

  bool IsLoading() const { return m_isLoading; }
  std::int32_t LoaderID() const { return m_sequencerCtrl ? m_sequencerCtrl->SequencerID() : 0; }

  void _Initialize();
  IOpalSceneJobBuilderPtr NewJobBuilder();
  void StartJob(IOpalLoadingSequencerPtr sequencer, IOpalSceneJobBuilderPtr jobBuilder);
  IOpalAsyncPtr UnloadSceneAsync(const std::string& sceneName, VoidDelegate<> onSucceeded = {});
  void PushJobDone(VoidDelegate<SysJobStatus> onJobDone);
  void ForceJobDone(VoidDelegate<SysJobStatus> onJobDone);

  // Routines on the agent survive the scene changes they cause.
  platform::RoutineHandle RunCo(platform::Routine routine);
  void StopCo(platform::RoutineHandle handle);

  // Each scene a job loaded, just before its activation, and whether its
  // operation is single.
  static platform::ListenerList<const platform::SceneInfo&, bool>& OnPrevActivateScene();

  OpalSYSComponent* SysComp() const;
  // The running job's state as the job table shows it.
  bool HasCurrentJob() const { return m_currentJob != nullptr; }
  int CurrentJobIndex() const { return m_currentJobIndex; }
  SysJobStatus JobStatus() const { return m_jobStatus; }
  // Whether a job loaded this scene and it is still loaded.
  bool HasJobScene(platform::SceneHandle scene) const { return m_sceneTable.count(scene) != 0; }

 private:
  platform::Routine co_procJobs(std::shared_ptr<CSceneSysJob> job);
  platform::Routine co_sceneLoad(std::shared_ptr<CSceneSysJob> job);
  void stopJob();
  void onNativeSceneLoaded(const platform::SceneInfo& scene, platform::LoadSceneMode mode);
  void onNativeSceneUnloaded(const platform::SceneInfo& scene);
  void queueJobDone(VoidDelegate<SysJobStatus> onJobDone, const char* from, bool cancel);

  std::map<std::int32_t, platform::SceneLoadOperationPtr> m_sceneTable;
  std::shared_ptr<CSequencerControl> m_sequencerCtrl;
  bool m_jobBeginning = false;
  bool m_currentJobEnd = false;
  platform::Ref<OpalSYSComponent> m_sysComp;
  bool m_canceledJob = false;
  std::shared_ptr<CSceneSysJob> m_currentJob;
  std::int32_t m_currentJobIndex = -1;
  std::int32_t m_currentLoadingSceneHashCode = 0;
  VoidDelegate<SysJobStatus> m_onJobDone;
  SysJobStatus m_jobStatus = SysJobStatus::NONE;
  bool m_isLoading = false;
  // The first operation of the accepted job, for refusals while it runs
  // (the job itself is gone once its last scene is over).
  std::string m_loadingFirstOp;
  platform::ListenerList<const platform::SceneInfo&, bool> m_onPrevActivateScene;
  std::uint32_t m_loadedListener = 0;
};

class COpalSceneLoader;

// The static scene facade, with a built-in default loader for simple loads
// (it answers every question at once, so it shows no loading screen).
class OpalSceneSYS {
 public:
  class CDefaultSceneLoader;

  static void __Initialize();
  static void __Cleanup();
  static bool HasDefaultLoader() { return m__defaultLoader != nullptr; }
  static void __Reset() { m__defaultLoader.reset(); }
  static CDefaultSceneLoader* DefaultLoader() { return m__defaultLoader.get(); }

  static bool IsLoading();
  static std::int32_t LoaderID();

  static void LoadSingle(const std::string& addressKey, VoidDelegate<SysJobStatus> onJobDone = {});
  static void LoadAdditive(const std::string& addressKey, VoidDelegate<SysJobStatus> onJobDone = {});
  static void LoadHybrid(const std::string& singleKey, const std::string& additiveKey,
                         VoidDelegate<SysJobStatus> onJobDone = {});

  static IOpalAsyncPtr UnloadSceneAsync(const std::string& sceneName, VoidDelegate<> onSucceeded = {});
  static void PushJobDone(VoidDelegate<SysJobStatus> onJobDone);
  static void ForceJobDone(VoidDelegate<SysJobStatus> onJobDone);

 private:
  static inline std::shared_ptr<CDefaultSceneLoader> m__defaultLoader;
};
