/*
 * Loads a match stage: its scenes, its configuration, its background and, where needed, the
 * assistants' data. An entry first writes the stage into MatchGame, then starts a loader, which
 * reads the stage back from there; a restart skips the writing and plays the recorded stage again.
 * The resource step runs either once the empty scene is in, or as soon as the loading screen is
 * shown when no empty scene is used. It requests the new resources, waits for them, releases the
 * previous ones and then lets the scene job go on.
 */
#include "game/shell/match_loader/match_scene_loader.h"

#include "game/shell/match_assist_info.h"

#include "framework/app/resources/opal_res.h"
#include "framework/foundation/opal_log.h"
#include "framework/foundation/localization/localization_system.h"
#include "framework/foundation/opal_log.h"
#include "game/shell/match_assist_info.h"
#include "game/shell/timeline_loading_ui.h"
#include "match/logic/match_config.h"
#include "match/logic/match_game.h"
#include "platform/content/assets.h"
#include "platform/core/random.h"
#include "platform/runtime/runtime.h"
#include "platform/text/enum_traits.h"
#include "ui/common/ui_helper.h"

namespace {

// The stage's configuration template is held by an owner's loader of its
// own (the single-scene set takes assets, not templates); it rotates with
// the set: the new one checks in before the previous one is released.
std::shared_ptr<IOpalResourceLoader>& CurrentConfigLoader() {
  static std::shared_ptr<IOpalResourceLoader> loader;
  return loader;
}
std::shared_ptr<IOpalResourceLoader>& PreviousConfigLoader() {
  static std::shared_ptr<IOpalResourceLoader> loader;
  return loader;
}

// The configuration loaders hold resources of the runtime they loaded in:
// they go with it, so the next runtime of the process (a second `--stage`
// run) never unloads what the first one already freed.
void ForgetConfigLoadersWithTheRuntime() {
  static bool hooked = false;
  platform::Runtime* runtime = platform::Runtime::Current();
  // With no runtime the flag stays down, so a later call can still register the hook.
  if (hooked || runtime == nullptr) return;
  hooked = true;
  runtime->AddShutdownHook([] {
    CurrentConfigLoader().reset();
    PreviousConfigLoader().reset();
    // Lowered again so that the next runtime gets a hook of its own.
    hooked = false;
  });
}

template <class TLoader>
std::shared_ptr<TLoader> NewLoader() {
  // The entries keep no pointer to the loader they start. Once Load has returned, it lives only
  // through the references the running load holds, such as the one in co_resourceStep.
  return std::make_shared<TLoader>();
}

// Has to run before Load, which takes the scene addresses from MatchGame's stage, and before the
// resource step, which reads the theme, the mode and m_npcKind there.
void WriteRecord(CMatchStageDataPtr stageData, int npcKind) {
  MatchGame::IsClear = false;
  MatchGame::SetupStage(std::move(stageData));
  MatchGame::m_npcKind = npcKind;
}

}  // namespace

// ---- entries -------------------------------------------------------------------

void CMatchSceneLoader::__LoadForDefault(CMatchStageDataPtr stageData, MatchAssistant assistant, bool loadOpening) {
  WriteRecord(std::move(stageData), ToNPCKind(assistant));
  const MatchViewType view = MatchGame::ViewType() == MatchViewType::WEEKLY_CHALLENGE ? MatchViewType::WEEKLY_CHALLENGE
                                                                                       : MatchViewType::BASIC;
  // An opening scene needs both an assistant and the caller's wish; otherwise none is queued.
  const bool opening = assistant != kNoAssistant && loadOpening;
  NewLoader<CLoaderForDefault>()->Load(true, view, opening ? std::optional(assistant) : std::nullopt);
}

void CMatchSceneLoader::__LoadNextForDefault(CMatchStageDataPtr stageData, MatchAssistant assistant,
                                             bool loadOpening) {
  // Differs from the first entry only in passing false to Load: no empty scene is put in between,
  // so the resource step runs from shownSteps.
  WriteRecord(std::move(stageData), ToNPCKind(assistant));
  const MatchViewType view = MatchGame::ViewType() == MatchViewType::WEEKLY_CHALLENGE ? MatchViewType::WEEKLY_CHALLENGE
                                                                                       : MatchViewType::BASIC;
  const bool opening = assistant != kNoAssistant && loadOpening;
  NewLoader<CLoaderForDefault>()->Load(false, view, opening ? std::optional(assistant) : std::nullopt);
}

void CMatchSceneLoader::__RestartForDefault() {
  // Stage and m_npcKind stay as the last entry wrote them; only the clear flag is lowered, and no
  // opening is queued.
  MatchGame::IsClear = false;
  NewLoader<CLoaderForDefault>()->Load(false, MatchViewType::BASIC, std::nullopt);
}

void CMatchSceneLoader::__LoadForFavor(CMatchStageDataPtr stageData, NPCKind npcKind) {
  WriteRecord(std::move(stageData), static_cast<int>(npcKind));
  NewLoader<CLoaderForFavor>()->Load(true, MatchViewType::FAVOR_MISSION, std::nullopt);
}

void CMatchSceneLoader::__RestartForFavor() {
  MatchGame::IsClear = false;
  NewLoader<CLoaderForFavor>()->Load(false, MatchViewType::FAVOR_MISSION, std::nullopt);
}

void CMatchSceneLoader::__LoadForWitchWorld(CMatchStageDataPtr stageData, MatchAssistant assistant) {
  WriteRecord(std::move(stageData), ToNPCKind(assistant));
  // The first entry queues the assistant's opening scene; a restart passes none and so goes
  // straight back to the stage.
  NewLoader<CLoaderForWitchWorld>()->Load(true, MatchViewType::WITCH, assistant);
}

void CMatchSceneLoader::__RestartForWitchWorld() {
  MatchGame::IsClear = false;
  NewLoader<CLoaderForWitchWorld>()->Load(false, MatchViewType::WITCH, std::nullopt);
}

void CMatchSceneLoader::__Reset() {
  CurrentConfigLoader().reset();
  PreviousConfigLoader().reset();
  CMatchAssistTable::__Reset();
  m__wayBack = nullptr;
  m__onLeaveTown = nullptr;
}

void CMatchSceneLoader::__BackToTown() {
  if (!m__wayBack) {
    OpalLog::Error("[Pomelo] CMatchSceneLoader.__BackToTown(): no way back to the town is installed");
    return;
  }
  // Called through a copy, because the way back may lead to __Reset, which empties m__wayBack; the
  // callable would then be destroyed while it runs.
  const CPomeloScreenSceneLoader::GoBack wayBack = m__wayBack;
  wayBack();
}

// ---- addresses -----------------------------------------------------------------

std::string CMatchSceneLoader::getSinglePath(const CMatchStageData& stage) {
  return std::string(kStageScenePrefix) + stage.m_sceneName;
}

std::string CMatchSceneLoader::getUIScenePath(MatchThemeType theme, MatchViewType view) {
  // An empty address tells Load to queue no interface scene.
  if (theme != MatchThemeType::NORMAL) return "";
  // Indexed by the value of MatchViewType, so the order must follow that enum: view 2 gives the
  // address ending in Witch_UIScene. A value outside 0 to 3 gives an empty address.
  static constexpr const char* kScenes[] = {"UIScene", "FM_UIScene", "Witch_UIScene", "WeeklyChallenge_UIScene"};
  const int index = static_cast<int>(view);
  if (index < 0 || index > 3) return "";
  return std::string("Assets/Contents/Remote/Puzzle/Match/Normal/Scenes/") + kScenes[index];
}

std::string CMatchSceneLoader::getAssistantOpeningScenePath(MatchAssistant assistant) {
  // The address ends in whatever text EnumToString gives for the assistant, so that text and the
  // scene's name must agree.
  return "Assets/Contents/Remote/Puzzle/CutScene/Witch/Scenes/Witch_Opening_" + platform::EnumToString(assistant);
}

int CMatchSceneLoader::ToNPCKind(MatchAssistant assistant) {
  const int value = static_cast<int>(assistant);
  // Assistants 0 to 4 become kinds 1 to 5, so 4 gives 5. Any other value, negative ones included,
  // gives 28.
  return value >= 0 && value < 5 ? value + 1 : 28;
}

// ---- the loader ----------------------------------------------------------------

void CMatchSceneLoader::CLoaderBase::Load(bool useEmptyClear, MatchViewType view,
                                          std::optional<MatchAssistant> opening) {
  // The stage's boards draw from the run's seed from here on, whatever the
  // way to the stage drew before.
  platform::Random::StartStage();
  m_useEmptyClear = useEmptyClear;
  IOpalSceneJobBuilderPtr job = newJobBuilder();
  // Must be queued first: onProgressEnd recognises the empty scene by job index 0.
  if (m_useEmptyClear) job->Single(kEmptyScene);
  const CMatchStageDataPtr& stage = MatchGame::StageData();
  if (stage) {
    job->Single(getSinglePath(*stage));
    const std::string ui = getUIScenePath(stage->m_theme, view);
    // An unsupported theme has no interface scene; the resource step then
    // stops the load with its error box.
    if (!ui.empty()) job->Additive(ui);
  }
  if (opening) job->Additive(getAssistantOpeningScenePath(*opening));
  startLoad(std::move(job));
}

std::string CMatchSceneLoader::CLoaderBase::loadingUIAddress() const { return PomeloTimelineLoadingUICtrl::kAddress; }

// Returning false holds the scene job until the resource step calls notifyBegin. With an empty
// scene the job may start at once, and onProgressEnd holds it after that scene instead.
bool CMatchSceneLoader::CLoaderBase::shownSteps() {
  if (m__onLeaveTown) m__onLeaveTown();
  if (m_useEmptyClear) return true;
  runResourceStep();
  return false;
}

bool CMatchSceneLoader::CLoaderBase::onProgressEnd(int jobIndex) {
  // Only the end of the empty scene starts the resource step. Later scenes pass straight through,
  // and so does a load that has given up, which must not request anything more.
  if (jobIndex != 0 || !m_useEmptyClear || HasGivenUp()) return true;
  runResourceStep();
  return false;
}

// Also the way in for a retry, which repeats the whole step from its start.
void CMatchSceneLoader::CLoaderBase::runResourceStep() { runCo(co_resourceStep()); }

bool CMatchSceneLoader::CLoaderBase::setupThemeConfig(MatchThemeType theme) {
  if (theme != MatchThemeType::NORMAL) return false;
  ForgetConfigLoadersWithTheRuntime();
  // Overwrites the current loader, so co_resourceStep must have moved the old one to the previous
  // place before this runs. The loader has to stay held while MatchGame uses the configuration it
  // loaded.
  CurrentConfigLoader() = OpalRes::GMgr().MakeResourceLoader();
  CurrentConfigLoader()->LoadPrefabAsyncT<MatchConfig>(kNormalConfig, [](MatchConfig* config) {
    MatchGame::SetConfig(config);
  });
  return true;
}

bool CMatchSceneLoader::CLoaderBase::setupModeConfig(MatchModeType mode) {
  // Regular and weekly challenge stages share one configuration. The text is only requested here,
  // and the step's wait covers it; a mode that is not listed returns false, which fails the step.
  if (mode == MatchModeType::REGULAR || mode == MatchModeType::WEEKLY_CHALLENGE) {
    OpalRes::GMgr().SingleAssetAsyncT<platform::TextAsset>(kRegularConfig);
    return true;
  }
  if (mode == MatchModeType::TIME_SCORE) {
    OpalRes::GMgr().SingleAssetAsyncT<platform::TextAsset>(kTimeScoreConfig);
    return true;
  }
  return false;
}

void CMatchSceneLoader::CLoaderBase::setupAssistantConfig() {
  // The stage's assistant reads its rows from here when it sets up; rows
  // that do not read leave none, and the stage plays without an assistant.
  MatchAssistInfoData::__SetLoaded(std::nullopt);
  OpalRes::GMgr().SingleAssetAsyncT<platform::TextAsset>(kAssistInfo, [](platform::TextAsset* text) {
    std::string error = text == nullptr ? "the table did not load" : "";
    std::optional<MatchAssistInfoData> data;
    // An asset that did not load and one that does not parse end alike: the reason is logged and
    // no table is set.
    if (text != nullptr) data = MatchAssistInfoData::Parse(text->Text(), &error);
    if (!data) OpalLog::Error(std::string("[Pomelo] CMatchSceneLoader: ") + kAssistInfo + ": " + error);
    // The copy goes first and the move last. The other way round, this table would receive a
    // moved-from value that still counts as present but may have lost its rows.
    CMatchAssistTable::Set(data);
    MatchAssistInfoData::__SetLoaded(std::move(data));
  });
}

void CMatchSceneLoader::CLoaderBase::setupBG(const char* atlasAddress) {
  OpalRes::GMgr().SingleAssetAsyncT<platform::SpriteAtlas>(atlasAddress, [](platform::SpriteAtlas* atlas) {
    if (atlas == nullptr) return;
    if (platform::Sprite* left = atlas->GetSprite("T_BG_L")) MatchGame::LeftBGImg = left;
    if (platform::Sprite* right = atlas->GetSprite("T_BG_R")) MatchGame::RightBGImg = right;
  });
}

platform::Routine CMatchSceneLoader::CLoaderBase::co_resourceStep() {
  // Keeps the loader alive while the coroutine waits, since no entry holds on to it.
  const std::shared_ptr<CPomeloScreenSceneLoader> keep = self();
  // A stage without the assistants' data plays with no table.
  CMatchAssistTable::__Reset();
  const CMatchStageDataPtr stage = MatchGame::StageData();
  // Without a stage the theme becomes -1, which setupThemeConfig refuses, so the load stops with
  // an error rather than reading a null stage.
  const MatchThemeType theme = stage ? stage->m_theme : static_cast<MatchThemeType>(-1);
  const MatchModeType mode = stage ? stage->m_mode : static_cast<MatchModeType>(-1);
  IOpalResGroupManager& groups = OpalRes::GMgr();
  // Sets the old resources aside before anything new is requested. They are released only after
  // the wait, so an asset used by both stages need not be unloaded and loaded again.
  groups.SwapSingleResources();
  // The move leaves the current place empty for setupThemeConfig to fill.
  PreviousConfigLoader() = std::move(CurrentConfigLoader());
  // Holds the loader too, so it still exists if the retry is chosen long after this coroutine has
  // ended.
  const auto retry = [keep] { std::static_pointer_cast<CLoaderBase>(keep)->runResourceStep(); };
  if (!setupThemeConfig(theme)) {
    failStep("not implemented: stage theme " + std::to_string(static_cast<int>(theme)), retry);
    co_return;
  }
  if (!setupModeConfig(mode)) {
    failStep("not implemented: stage mode " + std::to_string(static_cast<int>(mode)), retry);
    co_return;
  }
  switch (m_variant) {
    case Variant::DEFAULT:
      setupBG(kDefaultBackground);
      // A default stage without a companion skips the assistants' data; the reset at the top of
      // the step keeps the previous stage's table from showing through.
      if (MatchGame::m_npcKind != static_cast<int>(kNoNPCKind)) setupAssistantConfig();
      break;
    case Variant::FAVOR:
      setupBG(kFavorBackground);
      break;
    case Variant::WITCH_WORLD:
      setupAssistantConfig();
      setupBG(kWitchBackground);
      break;
  }
  groups.SingleAssetAsyncT<platform::SpriteAtlas>(CPomeloUIHelper::GetThemeUISpriteAtlas(theme));
  const std::shared_ptr<IOpalResourceLoader> config = CurrentConfigLoader();
  // Two things must finish: the shared single set and the configuration's own loader, which the
  // set's IsDone does not cover. The lambda holds its own reference to that loader for the length
  // of the wait.
  platform::WaitUntil loaded{[config] { return OpalRes::GMgr().IsDone() && (!config || config->IsDone()); }};
  co_yield std::move(loaded);
  if (LocalizationSystemCore::__IsExist()) LocalizationSystemCore::FW()->ClearFontAssetData();
  // From here the new set is complete, so the old one can go. Doing this before the wait would
  // defeat the swap.
  groups.UnloadPrevious();
  if (PreviousConfigLoader()) PreviousConfigLoader()->UnloadResources();
  PreviousConfigLoader().reset();
  // Resumes the job where it was held: after the empty scene if onProgressEnd stopped it, or
  // before the first scene if shownSteps did. The choice must match the value those two tested.
  if (m_useEmptyClear) {
    notifyProgressEnd();
  } else {
    notifyBegin();
  }
}
