/*
 * Paints the reward cells and score marks of the pass tracks from values the caller hands in. A
 * cell reports a claim press back with its index and decides nothing itself; a mark compares its
 * target score with the score reached.
 */
#include "shop/pass_rows.h"

#include "shop/screen_steps.h"
#include "ui/common/screen_ops.h"

using pomelo_screen::Live;
using shop_screen::Show;
using shop_screen::ShowObject;

void CPassRewardPiece::initialize() {
  const platform::Ref<CPassRewardPiece> self(this);
  if (platform::Button* button = m_rewardBtn.Get()) button->OnClick().AddListener([self] {
      CPassRewardPiece* piece = Live(self);
      // The index is read at the press, so a cell filled again by SetUI() reports its newest row.
      if (piece != nullptr && piece->m_onRewrad) piece->m_onRewrad(piece->m_index);
    });
}

void CPassRewardPiece::SetUI(int index, int targetScore, platform::Sprite* icon, const std::string& count) {
  m_index = index;
  m_score = targetScore;
  if (platform::Image* image = Live(m_IconImg)) image->SetSprite(icon);
  if (platform::Text* text = Live(m_IconText)) text->SetText(count);
}

void CPassRewardPiece::SetState(State state) {
  m_state = state;
  // Only Reward accepts a press; Ing shows neither the reward image nor the complete images.
  if (platform::Button* button = Live(m_rewardBtn)) button->SetInteractable(state == State::Reward);
  Show(m_rewardImg, state == State::Reward);
  for (const auto& image : m_completeImgs) Show(image, state == State::Complete);
}

void PomeloSeasonPassPaidPiece_UICtrl::initialize() {
  // The base call wires the claim button; without it presses would do nothing.
  CPassRewardPiece::initialize();
  ShowObject(m_bonusPanel, false);
}

void PomeloSeasonPassPaidPiece_UICtrl::SetBonusUI(platform::Sprite* icon, const std::string& count) {
  // Must run after initialize(), which hides this panel again.
  ShowObject(m_bonusPanel, true);
  if (platform::Image* image = Live(m_bonusIconImg)) image->SetSprite(icon);
  if (platform::Text* text = Live(m_bonusIconText)) text->SetText(count);
}

void PomeloClothesPassInfoLinePiece_UICtrl::SetUI(int targetScore, int accScore) {
  m_score = targetScore;
  // The image count is passed in because the loop below reads one mark.subs entry per image.
  const shop_rules::LineMark mark = shop_rules::ClothesLineMark(targetScore, accScore, m_subImgs.size());
  if (platform::Text* text = Live(m_scoreText)) text->SetText(std::to_string(mark.level));
  Show(m_backImg, !m_isLast);
  Show(m_mainImg, mark.main);
  for (std::size_t j = 0; j < m_subImgs.size(); ++j) Show(m_subImgs[j], mark.subs[j]);
}

void PomeloClothesPassInfoLinePiece_UICtrl::SetCompleteUI(int targetScore) {
  m_score = targetScore;
  // Integer division: a target of 15 shows level 3.
  if (platform::Text* text = Live(m_scoreText)) text->SetText(std::to_string(targetScore / __SCORE_MAX));
  Show(m_backImg, !m_isLast);
  Show(m_mainImg, true);
  for (const auto& image : m_subImgs) Show(image, true);
}

void PomeloSeasonPassLinePiece_UICtrl::SetUI(int targetScore, int accScore) {
  // Reaching the target exactly counts.
  const bool reached = accScore >= targetScore;
  Show(m_centerImg, reached);
  Show(m_lineImg, reached);
  Show(m_lineFrameImg, targetScore != 0);
}
