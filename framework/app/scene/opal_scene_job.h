#pragma once
// The scene-job protocol between the scene system and a loader. The scene
// system asks the loader (the sequencer) to begin and waits for its answer,
// tells it when each scene starts, progresses and ends (waiting for an
// answer to each end), and when the job ends or is cancelled; the loader
// then hands the job back with `Finish`.
#include <cstdint>
#include <memory>
#include <string>

enum class SysJobStatus : std::int32_t {
  NONE = 0,  // no job was running when the callback was queued
  SUCCEEDED = 1,
  CANCELED = 2,
};
const char* ToString(SysJobStatus status);

// An ordered list of scene loads: single-mode loads first, then additive
// ones. Each call answers the builder so calls chain; a refused call
// answers none.
class IOpalSceneJobBuilder {
 public:
  virtual ~IOpalSceneJobBuilder() = default;
  virtual IOpalSceneJobBuilder* Single(const std::string& address) = 0;
  virtual IOpalSceneJobBuilder* Additive(const std::string& address) = 0;
  virtual IOpalSceneJobBuilder* Clear() = 0;
};
using IOpalSceneJobBuilderPtr = std::shared_ptr<IOpalSceneJobBuilder>;

// How a sequencer answers the scene system.
class IOpalSequencerControl {
 public:
  virtual ~IOpalSequencerControl() = default;
  virtual void RespondBegin() = 0;
  virtual void RespondProgressEnd() = 0;
  // Ends the job; the queued end-of-job callbacks run, with the system
  // already idle, so one of them may start the next job.
  virtual void Finish() = 0;
};
using IOpalSequencerControlPtr = std::shared_ptr<IOpalSequencerControl>;

class IOpalLoadingSequencer {
 public:
  virtual ~IOpalLoadingSequencer() = default;
  virtual std::int32_t ID() const = 0;
  virtual void RequestBegin(const IOpalSequencerControlPtr& ctrl) = 0;
  virtual void ProgressStart(int jobIndex) = 0;
  // 0..1 while loading, -1 while the scene activates or its end is awaited,
  // 1 once the scene is complete.
  virtual void Progress(float percent) = 0;
  virtual void ProgressEnd(int jobIndex) = 0;
  virtual void End() = 0;
  virtual void Cancel() = 0;
};
using IOpalLoadingSequencerPtr = std::shared_ptr<IOpalLoadingSequencer>;
