/*
 * Turns stage records into what the small ready panels show. The number panel and the difficulty
 * marker read the user's current stage from the game root and use the difficulty's value as an
 * index, so their layout lists must follow the enum's order. The goal panel gets its stage from
 * the caller and works in two steps: LoadRes starts the theme's atlas load, and the arrival
 * callback fills the pieces. The atlas handle stays with the panel until Cleanup or the next
 * regular LoadRes gives it back.
 */
#include "match/screens/ready/stage_level_panels.h"

#include <string>

#include "framework/app/resources/opal_res.h"
#include "framework/foundation/localization/localized_text.h"
#include "framework/foundation/opal_log.h"
#include "game/shell/pomelo_game.h"
#include "platform/ui/outline.h"
#include "ui/common/screen_ops.h"
#include "ui/common/ui_helper.h"

namespace {
constexpr int kDifficultyCount = 3;

// The result ends a text key, so HARD gives "#ID_DIFFICULTY_HARD"; a value outside the three gives
// COUNT.
const char* DifficultyName(MatchStageDifficulty difficulty) {
  switch (difficulty) {
    case MatchStageDifficulty::NORMAL: return "NORMAL";
    case MatchStageDifficulty::HARD: return "HARD";
    case MatchStageDifficulty::HELL: return "HELL";
    default: return "COUNT";
  }
}

// The current stage's row, or none before the stage data is built.
const CUserBasicMatchInfo* CurrentStage() {
  if (!PomeloGame::__IsExist()) return nullptr;
  const std::optional<CUserBasicMatchInfo>& info = PomeloGame::UserBasicMatchInfo();
  // Points into the record held by the game root, so callers use it at once and do not store it.
  return info && info->StageData ? &*info : nullptr;
}

void SetActive(const platform::Ref<platform::GameObject>& object, bool active) {
  if (platform::GameObject* o = object.Get()) o->SetActive(active);
}
}  // namespace

// The sign is taken off before padding and put back after it: 7 gives "07", 123 stays "123" and -5
// gives "-05".
std::string StageNumberText(int number) {
  std::string text = std::to_string(number < 0 ? -number : number);
  if (text.size() < 2) text.insert(0, 2 - text.size(), '0');
  return number < 0 ? "-" + text : text;
}

// ---- stage number and difficulty ---------------------------------------------------------

void TownMatchStageLevelPanel_UICtrl::Show(int curLevel, bool showTotalStage) {
  const CUserBasicMatchInfo* current = CurrentStage();
  if (current == nullptr) {
    GetGameObject().SetActive(false);
    return;
  }
  platform::Text* stage = m_stageText.Get();
  platform::Text* difficulty = m_difficultyText.Get();
  if (stage != nullptr) {
    std::string text = StageNumberText(curLevel + 1);
    // The total is printed as it is, without the one added to `curLevel`: level 4 with a maximum
    // of 30 reads "05/30".
    if (showTotalStage) text += "/" + StageNumberText(PomeloGame::MaxStageIndex());
    stage->SetText(std::move(text));
  }
  const MatchStageDifficulty kind = current->BasicData.m_difficulty;
  if (difficulty != nullptr) {
    pomelo_screen::SetLabel(difficulty, std::string("#ID_DIFFICULTY_") + DifficultyName(kind));
  }
  // The outlines sit on the labels' own objects and are optional; a missing one only leaves out
  // its own colour.
  platform::Outline* difficultyOutline = difficulty != nullptr ? difficulty->GetGameObject().GetComponent<platform::Outline>() : nullptr;
  platform::Outline* stageOutline = stage != nullptr ? stage->GetGameObject().GetComponent<platform::Outline>() : nullptr;
  // Bounded by the list's size too, so a layout with fewer entries is not read past its end. A
  // difficulty with no entry switches every image off and leaves the colours unchanged.
  for (int i = 0; i < kDifficultyCount && i < static_cast<int>(m_difficultyInfo.size()); ++i) {
    const CDifficultyInfo& entry = m_difficultyInfo[static_cast<std::size_t>(i)];
    if (i != static_cast<int>(kind)) {
      SetActive(entry.Img, false);
      continue;
    }
    SetActive(entry.Img, true);
    if (stage != nullptr) stage->SetColor(entry.StageFontColor);
    if (difficultyOutline != nullptr) difficultyOutline->SetEffectColor(entry.OutlineColor);
    if (stageOutline != nullptr) stageOutline->SetEffectColor(entry.OutlineColor);
  }
  // Comes last, so a panel hidden by an earlier call returns with its texts and colours already
  // set.
  GetGameObject().SetActive(true);
}

// ---- difficulty marker ---------------------------------------------------------------------

void BasicMatchStageDifficultyPanel_UICtrl::setup() {
  const CUserBasicMatchInfo* current = CurrentStage();
  // Without stage data the objects keep the state the layout gave them.
  if (current == nullptr) return;
  const int kind = static_cast<int>(current->BasicData.m_difficulty);
  for (int i = 0; i < kDifficultyCount && i < static_cast<int>(m_difficultyObjs.size()); ++i) {
    SetActive(m_difficultyObjs[static_cast<std::size_t>(i)], i == kind);
  }
}

// ---- goals ---------------------------------------------------------------------------------

void TownMatchReadyGoalPiece_Regular_UICtrl::Setup(const CMatchStageData& /*stageData*/, platform::Sprite* sprite,
                                                    int goalCount) {
  if (platform::Image* image = m_Image.Get()) image->SetSprite(sprite);
  if (platform::Text* text = m_Text.Get()) text->SetText(std::to_string(goalCount));
  // Brings back a piece that fill() switched off for an earlier stage with fewer goals.
  GetGameObject().SetActive(true);
}

IOpalAsyncPtr TownMatchReadyGoal_Regular_UICtrl::LoadRes(const CMatchStageDataPtr& stageData) {
  if (!stageData || stageData->m_mode != MatchModeType::REGULAR) {
    GetGameObject().SetActive(false);
    return OpalAsync::Break();
  }
  // The mode alone is not enough: the goals are in the derived record, so its type is checked as
  // well.
  const auto* regular = dynamic_cast<const CMatchRegularStageData*>(stageData.get());
  if (regular == nullptr) {
    OpalLog::Error("[Ready] a regular stage without its goals; the goal panel stays empty");
    return OpalAsync::Break();
  }
  // Gives back the atlas of an earlier call first; the assignment below would otherwise drop that
  // handle without Dispose.
  Cleanup();
  m_atlasAsset = OpalRes::GetAssetT<platform::SpriteAtlas>(CPomeloUIHelper::GetThemeUISpriteAtlas(stageData->m_theme));
  if (!m_atlasAsset) return OpalAsync::Break();
  const platform::Ref<TownMatchReadyGoal_Regular_UICtrl> self(this);
  // The stage record is held by the callback: the user's stage may be
  // rebuilt before the atlas arrives.
  const std::shared_ptr<const CMatchStageData> keep = stageData;
  // `regular` is a plain pointer into the record that `keep` owns, so both must be captured
  // together. The panel is held as a Ref because it may be gone when the atlas arrives.
  m_atlasAsset->SetCompleted(VoidDelegate<COpalAssetT<platform::SpriteAtlas>&>(
      [self, keep, regular](COpalAssetT<platform::SpriteAtlas>& asset) {
        if (TownMatchReadyGoal_Regular_UICtrl* panel = self.Get()) panel->fill(*regular, asset.AssetT());
      }));
  return m_atlasAsset;
}

// Piece i shows goal i. With four pieces and two goals, pieces 3 and 2 are hidden and 1 and 0 are
// filled; goals beyond the last piece are not shown.
void TownMatchReadyGoal_Regular_UICtrl::fill(const CMatchRegularStageData& data, const platform::SpriteAtlas* atlas) {
  for (int i = static_cast<int>(m_pieces.size()) - 1; i >= 0; --i) {
    TownMatchReadyGoalPiece_Regular_UICtrl* piece = m_pieces[static_cast<std::size_t>(i)].Get();
    if (piece == nullptr) continue;
    if (i >= static_cast<int>(data.m_goals.size())) {
      piece->GetGameObject().SetActive(false);
      continue;
    }
    const CMatchRegularGoal& goal = data.m_goals[static_cast<std::size_t>(i)];
    // Without an atlas the piece gets no sprite but still shows its count.
    piece->Setup(data, atlas != nullptr ? atlas->GetSprite(goal.m_iconName) : nullptr, goal.m_goalCount);
  }
}

// The handle is reset after Dispose, so a second call does nothing.
void TownMatchReadyGoal_Regular_UICtrl::Cleanup() {
  if (!m_atlasAsset) return;
  m_atlasAsset->Dispose();
  m_atlasAsset.reset();
}
