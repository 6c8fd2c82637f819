#pragma once
// Timed jobs run once per frame against the game time. The owner calls
// `Run` every frame; a job answers true when it has finished and is dropped.
#include <memory>
#include <type_traits>
#include <vector>

#include "framework/foundation/opal_log.h"
#include "platform/core/clock.h"
#include "platform/core/type_name.h"

class ITimeStampJob {
 public:
  virtual ~ITimeStampJob() = default;
  // True when the job has finished.
  virtual bool Run(float currentTime) = 0;
};

template <class T>
class CTimeStampJobContainer {
  static_assert(std::is_base_of_v<ITimeStampJob, T>, "jobs implement ITimeStampJob");

 public:
  using JobPtr = std::shared_ptr<T>;

  CTimeStampJobContainer() = default;

  bool IsEmpty() const { return m_jobs.empty(); }
  const std::vector<JobPtr>& Jobs() const { return m_jobs; }

  void Add(JobPtr job) {
    if (!job) {
      OpalLog::Error("[Opal] " + platform::TypeName<CTimeStampJobContainer>() + ".Add(): Reject, job is null!");
      return;
    }
    // A job added by a running job waits for the next run; appending it
    // now would let the pass's clean-up drop it unrun.
    (m_running ? m_added : m_jobs).push_back(std::move(job));
  }

  // One pass: every job runs once, from the last to the first. A finished
  // job's place takes the survivor at the keep position, so survivors may
  // change order but none is run twice or skipped.
  void Run() {
    if (m_jobs.empty() || m_running) return;
    m_running = true;
    const float now = static_cast<float>(platform::Time::GameTime());
    const int last = static_cast<int>(m_jobs.size()) - 1;
    int keep = last;
    for (int p = last; p >= 0; --p) {
      // Held here: a job that finishes may be the last owner of itself.
      const JobPtr job = m_jobs[static_cast<std::size_t>(p)];
      if (!job->Run(now)) continue;
      if (p != keep) m_jobs[static_cast<std::size_t>(p)] = m_jobs[static_cast<std::size_t>(keep)];
      --keep;
    }
    while (static_cast<int>(m_jobs.size()) > keep + 1) m_jobs.pop_back();
    m_running = false;
    for (JobPtr& added : m_added) m_jobs.push_back(std::move(added));
    m_added.clear();
  }

 private:
  std::vector<JobPtr> m_jobs;
  std::vector<JobPtr> m_added;
  bool m_running = false;
};
