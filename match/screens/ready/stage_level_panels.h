#pragma once
// The small panels of the ready popups: the stage number with the current
// stage's difficulty, the difficulty marker, and the regular stage's goals
// (icon and count each). Everything they show comes from the player's
// current regular stage held by the game root; they keep nothing between
// calls beyond their layout and one loaded atlas.
#include <memory>
#include <vector>

#include <glm/vec4.hpp>

#include "framework/app/core/opal_component.h"
#include "framework/app/resources/opal_resource.h"
#include "framework/foundation/opal_async.h"
#include "game/shell/match_stage_contract.h"
#include "platform/content/assets.h"
#include "platform/object/reflection.h"
#include "platform/ui/graphic.h"

class TownMatchStageLevelPanel_UICtrl : public OpalComponent {
 public:
  struct CDifficultyInfo {
    platform::Ref<platform::GameObject> Img;
    glm::vec4 StageFontColor{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec4 OutlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    FIELDS(Img, StageFontColor, OutlineColor)
  };

  // One entry per difficulty (normal, hard, hell), filled by the layout.
  std::vector<CDifficultyInfo> m_difficultyInfo = std::vector<CDifficultyInfo>(3);
  platform::Ref<platform::Text> m_difficultyText;
  platform::Ref<platform::Text> m_stageText;
  FIELDS(m_difficultyInfo, m_difficultyText, m_stageText)

  // Stage `curLevel` (zero-based) with the current stage's difficulty; the
  // total stage count after a "/" when asked. Hidden without stage data.
  void Show(int curLevel, bool showTotalStage);
};

// One object per difficulty; only the current stage's shows, set once when
// the marker first becomes active.
class BasicMatchStageDifficultyPanel_UICtrl : public OpalComponent {
 public:
  std::vector<platform::Ref<platform::GameObject>> m_difficultyObjs =
      std::vector<platform::Ref<platform::GameObject>>(3);
  FIELDS(m_difficultyObjs)

 protected:
  void setup() override;
};

class TownMatchReadyGoalPiece_Regular_UICtrl : public OpalComponent {
 public:
  platform::Ref<platform::Image> m_Image;
  platform::Ref<platform::Text> m_Text;
  FIELDS(m_Image, m_Text)

  void Setup(const CMatchStageData& stageData, platform::Sprite* sprite, int goalCount);
};

class TownMatchReadyGoal_Regular_UICtrl : public OpalComponent {
 public:
  std::vector<platform::Ref<TownMatchReadyGoalPiece_Regular_UICtrl>> m_pieces;
  FIELDS(m_pieces)

  // Starts loading the theme's icons and answers what to wait on: finished
  // at once (and the panel hidden) for a stage that is not regular.
  IOpalAsyncPtr LoadRes(const CMatchStageDataPtr& stageData);
  void Cleanup();

  bool HoldsAtlas() const { return m_atlasAsset != nullptr; }

 private:
  void fill(const CMatchRegularStageData& data, const platform::SpriteAtlas* atlas);

  std::shared_ptr<COpalAssetT<platform::SpriteAtlas>> m_atlasAsset;
};

// "00": at least two digits.
std::string StageNumberText(int number);
