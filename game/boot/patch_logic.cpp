/*
 * Runs the boot flow as one routine: launch check, protocol start, content version, download,
 * configuration, then the title over this scene. Callbacks write their answers into shared
 * optionals, and the routine yields until an answer is in or the step has ended, then reads them.
 * Where a step offers a retry, the box starts the whole routine again from the top, not from the
 * step that failed. The content version has to be stored before patching begins, because the patch
 * component writes it into the remote addresses.
 */
#include "game/boot/patch_logic.h"

#include "platform/storage/storage.h"

#include <memory>
#include <utility>
#include <optional>

#include "framework/app/core/opal_framework.h"
#include "framework/foundation/localization/localization_system.h"
#include "game/boot/pomelo_patch_system.h"
#include "ui/common/loading_screens.h"
#include "game/boot/boot_scene_loaders.h"
#include "game/boot/boot_texts.h"
#include "game/boot/game_service_manager.h"
#include "game/boot/quit_box.h"
#include "game/shell/shared_data.h"
#include "net/protocol/pomelo_rpc.h"
#include "framework/foundation/opal_log.h"
#include "platform/core/clock.h"
#include "platform/routine/scheduler.h"
#include "platform/services/game_service_launch.h"

// Being enabled again does not start a second flow. A retry leaves m_started set and starts
// co_patch directly.
void PatchLogic::enable() {
  if (m_started) return;
  m_started = true;
  platform::StartRoutine(*this, co_patch());
}

// Text starting with '#' is a key, so "#ID_PATCH_CHECK_APP_VERSION" is looked up as
// "ID_PATCH_CHECK_APP_VERSION". Other text is shown as it stands, and so is a key, '#' included,
// while no localization system exists.
void PatchLogic::setStatus(const std::string& text) {
  platform::Text* status = m_statusText.Get();
  if (status == nullptr) return;
  // The system texts are in from the framework's set-up on, so a key is
  // looked up once; the line is rewritten at every step anyway.
  if (!text.empty() && text.front() == '#' && LocalizationSystemCore::__IsExist()) {
    status->SetText(LocalizationSystemCore::FW()->GetLocalizedText(text.substr(1)));
    return;
  }
  status->SetText(text);
}

void PatchLogic::setProgress(float amount) {
  // The bar's own label stays hidden: the status line tells the marks.
  if (ProgressUI_Ctrl* bar = m_progress.Get()) bar->SetProgress(amount, "");
}

// The box may outlive this component, so the press resolves a Ref instead of using `this`.
// Clearing m_stopped makes Stopped() report a running flow again. The caller has to co_return
// after this call, or the old run would go on beside the new one.
void PatchLogic::offerRetry() {
  const platform::Ref<PatchLogic> self(this);
  ShowRetryOrQuitBox("#ID_BOOT_NOT_READY", [self] {
    PatchLogic* logic = self.Get();
    if (logic == nullptr) return;
    logic->m_stopped.clear();
    platform::StartRoutine(*logic, logic->co_patch());
  });
}

// Only logs and records the reason; the routine ends by the co_return that follows at the call.
void PatchLogic::stop(std::string why) {
  OpalLog::Log("[Pomelo] PatchLogic: " + why);
  m_stopped = std::move(why);
}

platform::Routine PatchLogic::co_patch() {
  if (platform::GameObject* panel = m_checkPanel.Get()) panel->SetActive(true);
  setProgress(0.0f);
  setStatus("#ID_PATCH_CHECK_APP_VERSION");

  // The callback owns a share of this, so an answer arriving after the time limit still writes to
  // live memory. Each run makes its own, so a late answer to an earlier run is not taken for this
  // one's.
  auto launch = std::make_shared<std::optional<platform::GameServiceLaunchingInfo>>();
  platform::GameServiceLaunch::Initialize([launch](const platform::GameServiceLaunchingInfo& info) { *launch = info; });
  const double asked = platform::Time::RealtimeSinceStartup();
  platform::WaitUntil wait1{[launch, asked] {
    return launch->has_value() || platform::Time::RealtimeSinceStartup() - asked > kServiceAnswerSeconds;
  }};
  co_yield std::move(wait1);
  if (!launch->has_value()) {
    stop("the launch check did not answer");
    offerRetry();
    co_return;
  }
  GameServiceManager::__ResetDisplayLanguage();
  if (!LaunchStatusGoesOn((*launch)->status)) {
    stop("launch status " + std::to_string((*launch)->status) + " stops");
    offerRetry();
    co_return;
  }

  PomeloRPC* rpc = PomeloRPC::FW();
  if (rpc == nullptr) {
    stop("no protocol facade");
    co_return;
  }
  auto started = std::make_shared<std::optional<bool>>();
  platform::Routine wait2 = rpc->Co_Startup([started](bool ok) { *started = ok; });
  co_yield std::move(wait2);
  // A start that ended without calling back leaves the optional empty and counts as a failure,
  // just like an answered false.
  if (!started->value_or(false)) {
    stop("the protocol did not start");
    offerRetry();
    co_return;
  }

  // Tells three outcomes apart: empty is a refused reply, a pair with an error other than NONE is
  // a failed request, and a pair with NONE carries the version.
  auto version = std::make_shared<std::optional<std::pair<std::string, PomeloREQError>>>();
  platform::Routine wait3 = PomeloRPC::REQ()->GetPatchVersion(
      [version](std::string v, PomeloREQError e) { version->emplace(std::move(v), e); });
  co_yield std::move(wait3);
  if (!version->has_value()) {
    // A refused reply: the protocol wrote its one line with the cause and
    // shows its box.
    m_stopped = "GetPatchVersion refused";
    co_return;
  }
  if ((*version)->second != PomeloREQError::NONE) {
    const std::string name = ToString((*version)->second);
    stop("GetPatchVersion failed (error " + name + ")");
    ShowQuitBox("Fail GetPatchVersion - Error[" + name + "]");
    co_return;
  }
  ILocalizationSystem* loc = LocalizationSystemCore::__IsExist() ? LocalizationSystemCore::FW() : nullptr;
  // Looked up here without the '#', because the progress handler appends marks to it;
  // "#ID_PATCH_CHECK_PATCH" followed by dots would be looked up as a different key.
  const std::string strCheckPatch = loc != nullptr ? loc->GetLocalizedText("ID_PATCH_CHECK_PATCH") : "ID_PATCH_CHECK_PATCH";
  setStatus(strCheckPatch);

  CPomeloAddressableWrapper::SetCatalogVer((*version)->first);
  if (OpalPatchSystemCore::__IsExist()) {
    OpalPatchSystemCore* patch = OpalPatchSystemCore::FW();
    if (MiniGame* game = m_miniGame.Get()) game->PlayGame();
    const platform::Ref<PatchLogic> self(this);
    // Both handlers go in before PatchAsync, and each run needs them added anew because the patch
    // component empties both delegates at its end. The marks follow the looked-up text: "." while
    // the first attempt downloads, "..." once it has succeeded.
    PomeloPatchSystem::OnProgress += [self, strCheckPatch](const std::string& marks, int, PomeloDownloadStatus status) {
      if (PatchLogic* logic = self.Get()) {
        logic->setStatus(strCheckPatch + marks);
        logic->setProgress(status.Percent);
      }
    };
    // When nothing had to be fetched no progress is reported, so this is what fills the bar. After
    // a failure the bar stays where it was.
    PomeloPatchSystem::OnCompleted += [self](PomeloPatchResult result) {
      PatchLogic* logic = self.Get();
      if (logic != nullptr && result != PomeloPatchResult::FAILED) logic->setProgress(1.0f);
    };
    IOpalAsyncPtr patching = patch->PatchAsync();
    co_yield std::move(patching);
  }

  IOpalAsyncPtr wait4 = OpalFrameworkCore::Instance()->ApplyConfigurationAsync();
  co_yield std::move(wait4);
  // A saved file that exists and cannot be read stops the game here, under
  // its box: going on would sign in and play an account it cannot keep.
  if (platform::StorageFault::Raised()) co_return;

  if (platform::GameObject* events = m_eventSystemObj.Get()) events->SetActive(false);
  // Copied so that the callback does not depend on this component still existing; each object is
  // checked again when the callback runs.
  std::vector<platform::Ref<platform::GameObject>> off = m_offObjects;
  CTitleForPatchLoader::__LoadForPatch([off] {
    for (const auto& ref : off) {
      if (platform::GameObject* obj = ref.Get()) obj->SetActive(false);
    }
  });
  // Also reached when there was no patch system and PlayGame was never called.
  if (MiniGame* game = m_miniGame.Get()) game->EndGame();
}
