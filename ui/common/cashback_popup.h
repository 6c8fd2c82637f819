#pragma once
// The cashback event popup: one step per accumulated purchase amount, each
// with its reward icons and a button that takes the reward once the amount
// is reached (or opens the ruby shop below it). Opened from the town's
// button, and by itself once per game day from stage 9 on.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/foundation/delegates.h"
#include "game/shell/event_tables.h"
#include "platform/anim/playable_director.h"
#include "platform/object/reflection.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "ui/common/multi_reward.h"
#include "ui/common/popup_stack.h"

class PomeloCashbackReward_UICtrl : public OpalComponent {
 public:
  platform::Ref<platform::Image> m_image;
  platform::Ref<platform::Text> m_text;
  FIELDS(m_image, m_text)

  void SetItem(const RewardItemInfo& item, const platform::SpriteAtlas* itemAtlas);
  void SetPoint(const PointInfo& point, const platform::SpriteAtlas* pointAtlas);
};

class PomeloCashback_UICtrl;

class PomeloCashbackPiece_UICtrl : public OpalComponent {
 public:
  platform::Ref<platform::Text> m_text;
  std::vector<platform::Ref<PomeloCashbackReward_UICtrl>> m_rewardUI;
  platform::Ref<platform::Button> m_shopBtn;
  platform::Ref<platform::Button> m_rewardBtn;
  platform::Ref<platform::GameObject> m_completedObj;
  FIELDS(m_text, m_rewardUI, m_shopBtn, m_rewardBtn, m_completedObj)

  void SetData(int uid, const CPersistentCashbackData& step, bool isCompleted, const PomeloCashback_UICtrl& popup);
  void Refresh(bool isCompleted) { updateButtons(isCompleted); }
  int UID() const { return m_uid; }
  void onClickedShop();
  void onClickedReward();

 protected:
  void initialize() override;
  void disable() override;

 private:
  void updateButtons(bool isCompleted);
  platform::Routine co_takeReward();

  int m_uid = 0;
  CPersistentCashbackData m_data;
  bool m_busyShown = false;
};

class PomeloCashback_UICtrl : public PomeloPopupUIOpalComponent {
 public:
  static constexpr const char* kTemplate = "Assets/Contents/Remote/UI/Cashback/Addr/PF_CashbackPanel";

  platform::Ref<PomeloCashbackPiece_UICtrl> m_pfPiece;
  platform::Ref<platform::GameObject> m_contentRect;
  platform::Ref<platform::Button> m_closeBtn;
  platform::Ref<platform::Text> m_accPointText;
  platform::Ref<platform::Text> m_scheduleText;
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  FIELDS(Unlink, m_pfPiece, m_contentRect, m_closeBtn, m_accPointText, m_scheduleText, m_openPD,
         m_closePD)

  // The daily opening, run (and waited on) by the town's day change.
  static platform::Routine __Co_OpenOnce();

  platform::Routine PreOpenImpl() override;
  platform::Routine OpenImpl() override;
  platform::Routine CloseImpl() override;
  void DestroyImpl() override;
  bool IsLastClosed() override { return m_isLastClosed; }

  void onClickedClose();
  void SetLastClosed(bool isLastClosed) { m_isLastClosed = isLastClosed; }
  // Raised when the popup is destroyed after its own close.
  VoidDelegate<> onVanished;

  const std::vector<platform::Ref<PomeloCashbackPiece_UICtrl>>& Pieces() const { return m_pieces; }
  const platform::SpriteAtlas* PointAtlas() const { return m_pointAtlas ? m_pointAtlas->Atlas() : nullptr; }
  const platform::SpriteAtlas* ItemAtlasFor(std::uint32_t itemUID) const;

 protected:
  void initialize() override;
  void enable() override;
  void onCleanup() override;

 private:
  platform::Routine co_play(platform::PlayableDirector* director);
  bool eventOver() const;
  void closeSelf();

  bool m_init = false;
  bool m_vanish = false;
  bool m_isLastClosed = true;
  std::vector<CPersistentCashbackData> m_table;
  std::vector<platform::Ref<PomeloCashbackPiece_UICtrl>> m_pieces;
  platform::UtcStamp m_endStamp = platform::kMinStamp;
  std::shared_ptr<CRewardAtlasLease> m_pointAtlas;
  std::vector<std::shared_ptr<CRewardAtlasLease>> m_itemAtlases;
  int m_inputLocks = 0;
};
