#pragma once
// The multi-reward popup: what a screen received, a page of pieces at a
// time. A touch shows the next page, or closes the popup after the last.
// Owned duplicates with an exchange price play a short exchange on their
// piece. The popup changes no amounts; it only reads the user's state and
// marks new items as seen when it closes.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/app/resources/opal_resource.h"
#include "framework/app/spawn/opal_auto_component.h"
#include "framework/app/ui/modal/modal_system.h"
#include "framework/foundation/delegates.h"
#include "platform/anim/playable_director.h"
#include "platform/object/reflection.h"
#include "platform/routine/routine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "ui/common/multi_reward_data.h"

// A sprite atlas load shared by every reward popup. Each popup holds a
// lease; the load is released when the last lease goes, so one popup
// closing never strips the sprites another still shows.
class CRewardAtlasLease {
 public:
  static std::shared_ptr<CRewardAtlasLease> Take(const std::string& address);
  ~CRewardAtlasLease();
  CRewardAtlasLease(const CRewardAtlasLease&) = delete;
  CRewardAtlasLease& operator=(const CRewardAtlasLease&) = delete;

  const std::string& Address() const { return m_address; }
  IOpalAsyncPtr Load() const { return m_handle; }
  const platform::SpriteAtlas* Atlas() const;
  // Leases alive now, for tests.
  static std::size_t LiveCount();

  explicit CRewardAtlasLease(std::string address);

 private:
  std::string m_address;
  std::shared_ptr<COpalAssetT<platform::SpriteAtlas>> m_handle;
};

class PomeloMultiRewardPiece_UICtrl : public OpalAutoComponent {
 public:
  platform::Ref<platform::Image> m_iconImg;
  platform::Ref<platform::Text> m_countText;
  platform::Ref<platform::Image> m_exIconImg;
  platform::Ref<platform::Text> m_exCountText;
  platform::Ref<platform::PlayableDirector> m_exchangePD;
  bool m_hasExchange = false;
  FIELDS(m_iconImg, m_countText, m_exIconImg, m_exCountText, m_exchangePD)

  void ON();
  void OFF();
  // Forgets the shown reward; the exchange shows only on a piece that has one.
  void Clear();
  void SetData(const IMulitRewardData& data);
  // Plays the exchange when this piece shows one, then tells `onEnd`
  // whether it did.
  void StartExchange(const VoidDelegate<bool>& onEnd);

 private:
  platform::Routine co_exchange(VoidDelegate<bool> onEnd);
  void setCount(const std::string& text);
  void setExchange(platform::Sprite* icon, const std::string& text);
  void showExchange(bool shown);
};

class PomeloMultiReward_UICtrl : public OpalAutoComponent {
 public:
  platform::Ref<platform::Button> m_touchBtn;
  platform::Ref<platform::GameObject> m_exChangeMentObj;
  std::vector<platform::Ref<PomeloMultiRewardPiece_UICtrl>> m_pieces;
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  platform::Ref<platform::PlayableDirector> m_reloadPD;
  FIELDS(m_touchBtn, m_exChangeMentObj, m_pieces, m_openPD, m_closePD, m_reloadPD)

  void AddReward(const std::vector<RewardItemInfo>& items);
  void AddReward(const std::vector<PointInfo>& points);
  void AddReward(const RewardItemInfo& item);
  void AddReward(const PointInfo& point);
  void AddReward(std::uint32_t ruby);
  void AddReward(const CRewardInfo& reward);

  void AddOnCloseListener(const VoidDelegate<>& onClose) { m_onClose = onClose; }
  void OpenUI();
  // The opening routine, for the reward box that hands over to it.
  platform::Routine co_open();

  const MultiRewardEntries& Datas() const { return m_datas; }
  int PieceIdx() const { return m_pieceIdx; }

 protected:
  void initialize() override;
  void disable() override;

 private:
  void onTouch();
  void itemStep(const RewardItemInfo& item);
  void requestPointAtlas();
  void buildEntries();
  void fillPage();
  platform::Routine co_exchanges();
  platform::Routine co_nextPage();
  platform::Routine co_close();
  MultiRewardTables tables() const;

  platform::Ref<ModalPanel> m_modal;
  VoidDelegate<> m_onClose;
  int m_pieceIdx = 0;
  CMultiRewardBuilder m_builder;
  MultiRewardEntries m_datas;
  std::shared_ptr<IAsyncChain> m_chain;
  std::shared_ptr<CRewardAtlasLease> m_pointAtlas;
  std::map<std::string, std::shared_ptr<CRewardAtlasLease>> m_itemAtlases;
  int m_exchangesLeft = 0;
};

class PomeloRewardUI {
 public:
  // A new popup from the game's modal configuration, spawned into the
  // active scene; none (with a log line) when the configuration has none.
  static PomeloMultiReward_UICtrl* Spawn();
};

// The mystery-box opening of the stage results: plays the box, then hands
// over to a prepared multi-reward popup. The routine runs on the
// application agent, so it outlives the box, which closes itself.
class PomeloRewardBoxUI_Ctrl : public OpalComponent {
 public:
  platform::Ref<platform::PlayableDirector> m_director;
  FIELDS(m_director)

  void Show(PomeloMultiReward_UICtrl& rewardUI);

 protected:
  void initialize() override;

 private:
  static platform::Routine co_show(platform::Ref<PomeloRewardBoxUI_Ctrl> box,
                                   platform::Ref<PomeloMultiReward_UICtrl> rewardUI);
  platform::Ref<ModalPanel> m_modal;
};
