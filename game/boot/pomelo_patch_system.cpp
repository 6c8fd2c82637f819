#include "game/boot/pomelo_patch_system.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "framework/app/resources/opal_addressable_sys.h"
#include "framework/app/ui/modal/msg_box.h"
#include "framework/foundation/opal_log.h"
#include "game/boot/boot_texts.h"
#include "game/shell/shared_data.h"
#include "platform/content/content_service.h"
#include "platform/routine/scheduler.h"

std::string PomeloPatchSystem::hookWebRequestURL(const std::string& url) {
  const std::string hole = CPomeloAddressableWrapper::_VER;
  const std::string& version = CPomeloAddressableWrapper::CatalogVer();
  if (version == hole) return url;
  std::string out;
  out.reserve(url.size());
  std::size_t from = 0;
  for (std::size_t at = url.find(hole); at != std::string::npos; at = url.find(hole, from)) {
    out.append(url, from, at - from);
    out += version;
    from = at + hole.size();
  }
  out.append(url, from, std::string::npos);
  return out;
}

namespace {

// A failed download stays at the fraction it had reached.
PomeloDownloadStatus StatusOf(const platform::ContentOperation& op, std::int64_t total, float reached) {
  PomeloDownloadStatus status;
  status.TotalBytes = total;
  status.Percent = op.IsDone() && !op.Succeeded() ? reached : op.Progress();
  status.IsDone = op.IsDone();
  status.DownloadedBytes = static_cast<std::int64_t>(static_cast<double>(total) * status.Percent);
  return status;
}

// The size still to fetch, or -1 when it could not be asked.
platform::Routine AskSize(std::shared_ptr<std::int64_t> size) {
  *size = -1;
  platform::ContentService* content = platform::ContentService::Current();
  if (content == nullptr) co_return;
  const platform::ContentOperationPtr op = content->GetDownloadSize({PomeloPatchSystem::kDownloadLabel});
  co_yield op;
  if (op->Succeeded()) *size = op->DownloadSize();
}

}  // namespace

platform::Routine PomeloPatchSystem::co_prompt(std::int64_t bytes) {
  // The second button (and the back key) only closes the box; it comes
  // back until the player agrees.
  auto agreed = std::make_shared<bool>(false);
  while (!*agreed) {
    auto pressed = std::make_shared<bool>(false);
    MsgBox::Builder()
        .SetMessage("#ID_MESSAGE_DOWNLOAD_PATCH",
                    LocArgs{DownloadSizeText(static_cast<std::uint64_t>(bytes)).value_or("0.01MB")})
        .SetActions({[agreed, pressed] {
                       *agreed = true;
                       *pressed = true;
                     },
                     [pressed] { *pressed = true; }})
        .Build();
    platform::WaitUntil wait{[pressed] { return *pressed; }};
    co_yield std::move(wait);
  }
}

namespace {

constexpr const char* kDownloadFailedText = "#ID_ERROR_DOWNLOAD_PATCH";

}  // namespace

platform::Routine PomeloPatchSystem::co_patch() {
  if (platform::ContentService* content = platform::ContentService::Current()) {
    content->SetUrlTransform(&PomeloPatchSystem::hookWebRequestURL);
  }
  IOpalAsyncPtr catalogs = OpalAddressableSYS::UpdatingCatalogAsync();
  co_yield catalogs;

  PomeloPatchResult result = PomeloPatchResult::SUCCEEDED;
  int attempts = 0;
  auto size = std::make_shared<std::int64_t>(0);
  platform::Routine ask = AskSize(size);
  co_yield std::move(ask);
  if (*size < 0) {
    // An unanswered size is no reason to skip the content: the outcome
    // says it failed, and the flow goes on as after failed attempts.
    OpalLog::Warning("[Pomelo] PomeloPatchSystem: the download size could not be asked");
    result = PomeloPatchResult::FAILED;
  } else if (*size >= 1) {
    const std::int64_t total = *size;
    platform::Routine prompt = co_prompt(total);
    co_yield std::move(prompt);

    std::string errorStr;
    for (;;) {
      for (int i = 0; i < kAttempts; ++i) {
        platform::ContentService* content = platform::ContentService::Current();
        if (content == nullptr) break;
        attempts = i + 1;
        const platform::ContentOperationPtr op = content->DownloadDependencies({kDownloadLabel});
        float progress = 0.0f;
        errorStr += ".";
        if (OnProgress) OnProgress(errorStr, i, StatusOf(*op, total, progress));
        while (!op->IsDone()) {
          const PomeloDownloadStatus status = StatusOf(*op, total, progress);
          if (status.Percent > progress) {
            progress = status.Percent;
            if (OnProgress) OnProgress(errorStr, i, status);
          }
          co_yield platform::WaitForSeconds{1.0f};
        }
        errorStr += ".";
        const bool ok = op->Succeeded();
        if (!ok) errorStr += " ";
        errorStr += ".";
        if (OnProgress) OnProgress(errorStr, i, StatusOf(*op, total, progress));
        if (!ok) {
          OpalLog::Warning("[Pomelo] PomeloPatchSystem: download attempt " + std::to_string(i + 1) +
                           " failed: " + op->Error());
          result = PomeloPatchResult::FAILED;
          continue;
        }
        result = PomeloPatchResult::SUCCEEDED;
        platform::Routine again = AskSize(size);
        co_yield std::move(again);
        if (*size == 0) break;
      }
      if (result != PomeloPatchResult::FAILED || platform::ContentService::Current() == nullptr) break;
      // Every attempt failed (a damaged file, a server that went away): the
      // player is told in words and the attempts start again at their
      // word, as the patch server's own failures do; the title never opens
      // on content that did not arrive.
      auto retry = std::make_shared<bool>(false);
      MsgBox::Builder().SetMessage(kDownloadFailedText).SetActions({[retry] { *retry = true; }}).Build();
      platform::WaitUntil pressed{[retry] { return *retry; }};
      co_yield std::move(pressed);
      errorStr.clear();
    }
  }

  m_lastResult = result;
  m_lastAttempts = attempts;
  if (OnCompleted) OnCompleted(result);
  OnProgress = nullptr;
  OnCompleted = nullptr;
}
