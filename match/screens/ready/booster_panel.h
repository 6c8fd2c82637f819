#pragma once
// The row of booster slots in the ready popups. Each slot shows one booster
// kind: locked until its unlock tutorial, then its owned count, or the
// remaining time while a timed unlimited booster of that kind runs. A tap
// toggles the selection, asks to buy when none is owned, or explains the
// lock. The panel gathers the selection as a mask with bit 1 << kind per
// booster, which the popup sends with the start.
#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "framework/app/core/opal_component.h"
#include "framework/app/resources/opal_resource.h"
#include "framework/foundation/delegates.h"
#include "game/shell/passive_item_manager.h"
#include "game/shell/user_enums.h"
#include "game/shell/user_point_container.h"
#include "platform/content/asset_reference.h"
#include "platform/content/assets.h"
#include "platform/object/reflection.h"
#include "platform/routine/routine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

class TownMatchBoosterPiece_UICtrl : public OpalComponent, public IPassiveItemListener {
 public:
  platform::Ref<platform::Button> SelectBtn;
  platform::Ref<platform::GameObject> LockPanel;
  platform::Ref<platform::GameObject> InfoLockPanel;
  platform::Ref<platform::GameObject> ActivationPanel;
  platform::Ref<platform::Image> activationImage;
  glm::vec4 ActiveCountColor{1.0f, 1.0f, 1.0f, 1.0f};
  platform::Ref<platform::GameObject> DeactivatePanel;
  platform::Ref<platform::Image> deactivationImage;
  glm::vec4 DeactiveCountColor{1.0f, 1.0f, 1.0f, 1.0f};
  platform::Ref<platform::GameObject> InfoPanel;
  platform::Ref<platform::Text> ItemCountText;
  platform::Ref<platform::Text> m_passiveTimeText;
  platform::Ref<platform::GameObject> ItemEmptyImg;
  platform::Ref<platform::GameObject> SelectedItemImg;
  std::string StrLockKey;
  FIELDS(SelectBtn, LockPanel, InfoLockPanel, ActivationPanel, activationImage, ActiveCountColor, DeactivatePanel,
         deactivationImage, DeactiveCountColor, InfoPanel, ItemCountText, m_passiveTimeText, ItemEmptyImg,
         SelectedItemImg, StrLockKey)

  void Setup(PointKind kind, platform::Sprite* activeSprite, platform::Sprite* deactiveSprite);
  void AddOnClicked(const VoidDelegate<>& listener) { m_onClicked += listener; }
  void AddOnChangeBooster(const VoidDelegate<PointKind, bool>& listener) { m_onChangeBooster += listener; }
  void changeSelect(bool selected);
  void unlockUI();

  bool IsPlayingTutorial() const { return m_isPlayingTutorial; }
  bool IsLocked() const;
  bool IsPassive() const { return m_passive; }
  bool IsSelected() const;
  PointKind Kind() const { return m_kind; }

  void OnActivate() override;
  void OnDeactivate() override;

  // The last message a tap showed ("#" and its key), for tests.
  static inline std::string __lastMessage;

 protected:
  void initialize() override;
  void enable() override;
  void disable() override;
  void onDestroy() override;

 private:
  void onClicked();
  void onChangedPoint(std::uint32_t previous, std::uint32_t current);
  void subscribePoint();
  void unsubscribePoint();
  void subscribeTime();
  void unsubscribeTime();
  void report(bool selected);

  PointKind m_kind = PointKind::NONE;
  VoidDelegate<> m_onClicked;
  VoidDelegate<PointKind, bool> m_onChangeBooster;
  bool m_passive = false;
  bool m_isPlayingTutorial = false;
  bool m_pointBound = false;
  bool m_timeBound = false;
  bool m_registered = false;
  UserPointContainer::ChangedListener m_pointListener;
  VoidDelegate<std::string> m_timeListener;
};

class TownMatchBoosterPanel_UICtrl : public OpalComponent {
 public:
  std::vector<platform::Ref<TownMatchBoosterPiece_UICtrl>> Pieces;
  std::vector<PointKind> PassivesType;
  std::vector<platform::AssetReference> m_passiveActiveImage;
  std::vector<platform::AssetReference> m_passiveDeactiveImage;
  FIELDS(Pieces, PassivesType, m_passiveActiveImage, m_passiveDeactiveImage)

  // Loads the pictures and wires the slots; once per popup instance.
  platform::Routine LoadRes();
  void AddOnClicked(const VoidDelegate<>& listener) { m_onClicked += listener; }
  void AddOnChangedBooster(const VoidDelegate<std::uint32_t>& listener) { m_onChangedBooster += listener; }
  std::uint32_t GetBoosterBit() const { return m_boosterBits; }
  bool IsTutorial() const { return m_isTutorial; }

 protected:
  void setup() override;
  void onCleanup() override;

 private:
  void onClicked();
  void onChangeBooster(PointKind kind, bool on);

  UserPointContainer* m_myPoints = nullptr;
  std::uint32_t m_boosterBits = 0;
  VoidDelegate<> m_onClicked;
  VoidDelegate<std::uint32_t> m_onChangedBooster;
  std::vector<std::shared_ptr<COpalAssetT<platform::Sprite>>> m_activeAssets;
  std::vector<std::shared_ptr<COpalAssetT<platform::Sprite>>> m_deactiveAssets;
  int m_remainJobCount = 0;
  bool m_isTutorial = false;
};
