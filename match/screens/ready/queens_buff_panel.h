#pragma once
// The queen's buff on the ready popups of regular and weekly stages: a
// badge with one mark per reached tier and the time left, counted down by
// the minute and read anew after the town's day change, and the info panel
// a tap on the badge opens (the buff's title and text, the skill pieces of
// all three tiers, a marker on the current tier). Everything waits on
// `PomeloGame::IsAvailableQueensBuff`: the badge's `Show` does nothing
// while the buff is off.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/core/opal_component.h"
#include "framework/app/resources/opal_resource.h"
#include "framework/foundation/opal_async.h"
#include "platform/anim/playable_director.h"
#include "platform/content/assets.h"
#include "platform/object/reflection.h"
#include "platform/routine/routine.h"
#include "platform/routine/scheduler.h"
#include "platform/text/stamp.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

// Whole minutes from `now` to `end`, rounded up (0 or less once passed).
long long QueensBuffRemainMinutes(platform::UtcStamp now, platform::UtcStamp end);
// "HH:MM" below a day, "Dd HH:MM" from a day on.
std::string QueensBuffRemainText(long long minutes);

// One tier's row of the info panel.
struct CTierUI {
  platform::Ref<platform::RectTransform> m_rectTrasnform;
  std::vector<platform::Ref<platform::Image>> m_icons;
  FIELDS(m_rectTrasnform, m_icons)
};

class TownMatchReadyQueensBuffInfo_UICtrl : public OpalComponent {
 public:
  static constexpr std::size_t kTiers = 3;

  platform::Ref<platform::Text> m_titleText;
  platform::Ref<platform::Text> m_descText;
  platform::Ref<platform::Button> m_closeBtn;
  platform::Ref<platform::GameObject> m_selectedPanel;
  std::vector<CTierUI> m_tierUI = std::vector<CTierUI>(kTiers);
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  FIELDS(m_titleText, m_descText, m_closeBtn, m_selectedPanel, m_tierUI, m_openPD, m_closePD)

  IOpalAsyncPtr LoadRes();
  void Cleanup();
  void Show();
  bool IsShown() const { return GetGameObject().ActiveSelf(); }

 protected:
  void initialize() override;
  void onDestroy() override { Cleanup(); }

 private:
  void onClickedClose();
  void setBuffList(const CTierUI& row, const std::vector<int>& skills) const;
  void placeMarker();
  platform::Routine co_playDirector(platform::Ref<platform::PlayableDirector> director, std::function<void()> done);

  std::shared_ptr<COpalAssetT<platform::SpriteAtlas>> m_atlasAsset;
};

class TownMatchReadyQueensBuff_UICtrl : public OpalComponent {
 public:
  platform::Ref<platform::Button> m_button;
  platform::Ref<platform::Text> m_timeText;
  std::vector<platform::Ref<platform::GameObject>> m_tierPanel =
      std::vector<platform::Ref<platform::GameObject>>(TownMatchReadyQueensBuffInfo_UICtrl::kTiers);
  platform::Ref<TownMatchReadyQueensBuffInfo_UICtrl> m_infoUI;
  FIELDS(m_button, m_timeText, m_tierPanel, m_infoUI)

  IOpalAsyncPtr LoadRes();
  void Cleanup();
  void Show();
  void Hide();
  // The marks and the countdown for the user's buff as it stands now.
  void setBuffInfo();
  bool IsCountingDown() const;
  bool IsSubscribed() const { return m_dateListener != 0; }

 protected:
  void initialize() override;
  void disable() override;

 private:
  void onClicked();
  void onChangedDate();
  void setRemainTimeText(long long minutes);
  platform::Routine co_procRemainTime(platform::UtcStamp end);

  platform::RoutineHandle m_procRemainTimeCO;
  std::uint32_t m_dateListener = 0;
};
