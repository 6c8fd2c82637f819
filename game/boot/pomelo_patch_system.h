#pragma once
// The game's patch component: brings the remote content labelled "Download"
// up to date. It refreshes the remote catalogue, asks the size still to
// fetch, lets the player agree to it in a box that comes back until they
// do, and downloads in at most three attempts, reporting progress with the
// attempt marks the status line shows. Every remote address has "__VER__"
// replaced by the content version the server answered, from the first run
// on.
#include <cstdint>
#include <string>

#include "framework/app/core/opal_patch_system.h"
#include "framework/foundation/delegates.h"

enum class PomeloPatchResult : std::int32_t { SUCCEEDED = 0, FAILED = 1 };

// The state of one download as the progress listeners see it.
struct PomeloDownloadStatus {
  std::int64_t TotalBytes = 0;
  std::int64_t DownloadedBytes = 0;
  bool IsDone = false;
  float Percent = 0.0f;  // 0..1
};

class PomeloPatchSystem : public OpalPatchSystemCore {
 public:
  static constexpr const char* kDownloadLabel = "Download";
  static constexpr int kAttempts = 3;

  // Filled before a run, emptied at its end.
  static inline VoidDelegate<std::string, int, PomeloDownloadStatus> OnProgress;
  static inline VoidDelegate<PomeloPatchResult> OnCompleted;

  // "__VER__" in `url` replaced by the stored content version.
  static std::string hookWebRequestURL(const std::string& url);

  // The last run's outcome and the attempts it took (0 when nothing was
  // downloaded).
  PomeloPatchResult LastResult() const { return m_lastResult; }
  int LastAttempts() const { return m_lastAttempts; }

 protected:
  platform::Routine co_patch() override;

 private:
  platform::Routine co_prompt(std::int64_t bytes);
  PomeloPatchResult m_lastResult = PomeloPatchResult::SUCCEEDED;
  int m_lastAttempts = 0;
};
