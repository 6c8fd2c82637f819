#pragma once
// The rows of the pass screens' reward tracks: a reward cell (an icon, its
// count and a claim button, lit by the row's state) and a score mark on
// the line under the cells. The clothes pass and the season pass's free
// and paid tracks each have their own classes over one shared body.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/app/core/opal_component.h"
#include "framework/foundation/delegates.h"
#include "platform/object/reflection.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "shop/shop_rules.h"

class CPassRewardPiece : public OpalComponent {
 public:
  using State = shop_rules::PassRowState;
  platform::Ref<platform::Button> m_rewardBtn;
  platform::Ref<platform::Image> m_IconImg;
  platform::Ref<platform::Text> m_IconText;
  platform::Ref<platform::Image> m_rewardImg;
  std::vector<platform::Ref<platform::Image>> m_completeImgs;

  void AddOnReward(VoidDelegate<int> onReward) { m_onRewrad = std::move(onReward); }
  void SetUI(int index, int targetScore, platform::Sprite* icon, const std::string& count);
  void SetState(State state);
  int GetScore() const { return m_score; }
  int GetIndex() const { return m_index; }
  State GetState() const { return m_state; }

 protected:
  void initialize() override;

  VoidDelegate<int> m_onRewrad;
  int m_index = 0;
  int m_score = 0;
  State m_state = State::Ing;
};

class PomeloClothesPassInfoBasicPiece_UICtrl : public CPassRewardPiece {
 public:
  FIELDS(m_rewardBtn, m_IconImg, m_IconText, m_rewardImg, m_completeImgs)
};

class PomeloSeasonPassBasicPiece_UICtrl : public CPassRewardPiece {
 public:
  FIELDS(m_rewardBtn, m_IconImg, m_IconText, m_rewardImg, m_completeImgs)
};

// The paid track's cell: a bonus reward beside the main one, hidden until
// it is given.
class PomeloSeasonPassPaidPiece_UICtrl : public CPassRewardPiece {
 public:
  platform::Ref<platform::GameObject> m_bonusPanel;
  platform::Ref<platform::Image> m_bonusIconImg;
  platform::Ref<platform::Text> m_bonusIconText;
  FIELDS(m_bonusPanel, m_bonusIconImg, m_bonusIconText, m_rewardBtn, m_IconImg, m_IconText, m_rewardImg,
         m_completeImgs)

  void SetBonusUI(platform::Sprite* icon, const std::string& count);

 protected:
  void initialize() override;
};

// A score mark of the clothes pass: its level, lit up to the score reached.
class PomeloClothesPassInfoLinePiece_UICtrl : public OpalComponent {
 public:
  static constexpr int __SCORE_MAX = 5;
  bool m_isLast = false;
  platform::Ref<platform::Text> m_scoreText;
  platform::Ref<platform::Image> m_mainImg;
  std::vector<platform::Ref<platform::Image>> m_subImgs;
  platform::Ref<platform::Image> m_backImg;
  FIELDS(m_isLast, m_scoreText, m_mainImg, m_subImgs, m_backImg)

  void SetUI(int targetScore, int accScore);
  void SetCompleteUI(int targetScore);
  int GetScore() const { return m_score; }

 private:
  int m_score = 0;
};

class PomeloSeasonPassLinePiece_UICtrl : public OpalComponent {
 public:
  platform::Ref<platform::Image> m_centerImg;
  platform::Ref<platform::Image> m_lineImg;
  platform::Ref<platform::Image> m_lineFrameImg;
  FIELDS(m_centerImg, m_lineImg, m_lineFrameImg)

  void SetUI(int targetScore, int accScore);
};
