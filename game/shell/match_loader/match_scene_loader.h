#pragma once
// Entries into a stage: regular and weekly stages (`*ForDefault`), favour
// missions (`*ForFavor`) and witch-world stages (`*ForWitchWorld`). A first
// load clears the screen with the empty scene before the stage's assets
// load; a next-stage load or a restart loads the new stage's assets (and
// releases the old one's) before the new stage scene replaces the old.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/shell/match_stage_contract.h"
#include "game/shell/scene_loaders.h"
#include "game/shell/user_enums.h"

class CMatchSceneLoader {
 public:
  static constexpr const char* kEmptyScene = "Assets/Contents/Local/Scenes/LoadingEmpty";
  static constexpr const char* kStageScenePrefix = "Assets/Contents/Remote/Puzzle/Match/Scenes/";
  static constexpr const char* kNormalConfig = "Assets/Contents/Remote/Puzzle/Match/Normal/Res/ScriptDatas/MatchNormalCfg";
  static constexpr const char* kRegularConfig = "Assets/Contents/Remote/ScriptDatas/MatchRegularCfg";
  static constexpr const char* kTimeScoreConfig = "Assets/Contents/Remote/ScriptDatas/MatchTimeScoreCfg";
  static constexpr const char* kAssistInfo = "Assets/Contents/Remote/ScriptDatas/MatchAssistInfo";
  static constexpr const char* kDefaultBackground = "Assets/Contents/Remote/Puzzle/Match/Background/Type01/T_Type01_Atlas";
  static constexpr const char* kFavorBackground = "Assets/Contents/Remote/Puzzle/Match/Background/Type02/T_Type02_Atlas";
  static constexpr const char* kWitchBackground = "Assets/Contents/Remote/Puzzle/Match/Background/Type03/T_Type03_Atlas";
  static constexpr MatchAssistant kNoAssistant = static_cast<MatchAssistant>(5);

  static void __LoadForDefault(CMatchStageDataPtr stageData, MatchAssistant assistant, bool loadOpening);
  static void __LoadNextForDefault(CMatchStageDataPtr stageData, MatchAssistant assistant, bool loadOpening);
  static void __RestartForDefault();
  static void __LoadForFavor(CMatchStageDataPtr stageData, NPCKind npcKind);
  static void __RestartForFavor();
  static void __LoadForWitchWorld(CMatchStageDataPtr stageData, MatchAssistant assistant);
  static void __RestartForWitchWorld();

  // Out of the stage, to the town: the stage's result, fail and abort
  // views leave by it, and a stage load that was given up goes back by it.
  // The town loader installs it (it stands above the shell); without it a
  // departure logs and stays.
  static void __SetWayBack(CPomeloScreenSceneLoader::GoBack wayBack) { m__wayBack = std::move(wayBack); }
  static void __BackToTown();
  // Run when a stage's loading screen is up, before the town goes: the
  // town saves what it carries across the stage. Installed by the town.
  static void __SetOnLeaveTown(std::function<void()> hook) { m__onLeaveTown = std::move(hook); }

  static std::string getSinglePath(const CMatchStageData& stage);
  // Empty for a theme other than NORMAL or a view type above 3.
  static std::string getUIScenePath(MatchThemeType theme, MatchViewType view);
  static std::string getAssistantOpeningScenePath(MatchAssistant assistant);
  // The character shown for an assistant: its value + 1, 28 for none.
  static int ToNPCKind(MatchAssistant assistant);

  class CLoaderBase : public CPomeloScreenSceneLoader {
   public:
    enum class Variant { DEFAULT, FAVOR, WITCH_WORLD };
    explicit CLoaderBase(Variant variant) : m_variant(variant) {}

    std::int32_t ID() const override { return static_cast<std::int32_t>(SceneLoaderIDs::MATCH); }
    // The stage job: the empty scene first when `useEmptyClear`, the stage
    // scene, the interface scene of `view`, the opening when given.
    void Load(bool useEmptyClear, MatchViewType view, std::optional<MatchAssistant> opening);
    bool UsesEmptyClear() const { return m_useEmptyClear; }

   protected:
    std::string loadingUIAddress() const override;
    bool stopsMusic() const override { return true; }
    bool waitsForScreenReady() const override { return true; }
    bool shownSteps() override;
    bool onProgressEnd(int jobIndex) override;
    GoBack wayBack() const override { return m__wayBack ? m__wayBack : CPomeloScreenSceneLoader::wayBack(); }

   private:
    void runResourceStep();
    platform::Routine co_resourceStep();
    bool setupThemeConfig(MatchThemeType theme);
    bool setupModeConfig(MatchModeType mode);
    void setupAssistantConfig();
    void setupBG(const char* atlasAddress);

    Variant m_variant;
    bool m_useEmptyClear = false;
  };

  class CLoaderForDefault final : public CLoaderBase {
   public:
    CLoaderForDefault() : CLoaderBase(Variant::DEFAULT) {}
  };
  class CLoaderForFavor final : public CLoaderBase {
   public:
    CLoaderForFavor() : CLoaderBase(Variant::FAVOR) {}
  };
  class CLoaderForWitchWorld final : public CLoaderBase {
   public:
    CLoaderForWitchWorld() : CLoaderBase(Variant::WITCH_WORLD) {}
  };

  // Drops the stage's held configuration and the way back (a new run, a
  // test's fixture).
  static void __Reset();

 private:
  static inline CPomeloScreenSceneLoader::GoBack m__wayBack;
  static inline std::function<void()> m__onLeaveTown;
};
