#pragma once
// The end of a favour mission. Time up with a score of at least the first
// threshold: the success view reports the clear and the score, shows the
// result popup (score, top-score mark, the mission character with its
// name) and the clay rewards, and goes back to the town when the player
// closes it. Below it: the fail view shows the fail popup, reports the
// failure on a tap and goes back to the town; an abort reports at once and
// goes back without a popup. Favour missions offer no retry.
#include <memory>
#include <optional>
#include <vector>

#include "framework/app/core/opal_singleton.h"
#include "framework/app/resources/opal_resource.h"
#include "game/shell/user_enums.h"
#include "game/shell/user_point_container.h"
#include "match/modes/match_mode_views.h"
#include "platform/content/assets.h"
#include "platform/routine/routine.h"
#include "platform/routine/scheduler.h"

class MatchTimeScoreMode;
class MatchTimeScoreView_FM_Main;

class MatchTimeScoreView_FM_Success final : public OpalSingletonBehaviour<MatchTimeScoreView_FM_Success>,
                                            public IMatchModeViewSuccess {
 public:
  static constexpr const char* kPointAtlas = "Assets/Contents/Remote/Preload/UI/PointIcon/Atlas_PointIcon";

  void SucceedMatch() override;
  void onClickedResultUI_Close();
  // The error box's retry: a new request with the same play record.
  void RetryClearReport();

  // The rewards of a good clear answer; none until then.
  const std::optional<std::vector<PointInfo>>& Rewards() const { return m_rewards; }
  int Requests() const { return m_requests; }
  int AtlasRequests() const { return m_atlasRequests; }

 protected:
  void setup() override;
  void onCleanup() override;

 private:
  void onPrepareUI();
  void calculateResult();
  platform::Routine co_requestClear();
  void setupResultUI();
  platform::Routine co_showResultUI();
  static platform::Routine co_closeResultUI(platform::Ref<MatchTimeScoreView_FM_Success> self);
  void disposeAtlas();

  platform::Ref<MatchTimeScoreMode> m_mode;
  platform::Ref<MatchTimeScoreView_FM_Main> m_mainView;
  std::optional<std::vector<PointInfo>> m_rewards;
  std::shared_ptr<COpalAssetT<platform::SpriteAtlas>> m_pointAtlasAsset;
  bool m_succeeded = false;
  bool m_closing = false;
  int m_requests = 0;
  int m_atlasRequests = 0;
};

class MatchTimeScoreView_FM_Fail final : public OpalSingletonBehaviour<MatchTimeScoreView_FM_Fail>,
                                         public IMatchModeViewFail {
 public:
  void FailedMatch() override;
  void Abort() override;
  void onClickedFailUI_Close();
  bool IsBusy() const { return m_busy; }

 protected:
  void setup() override;

 private:
  void onPrepareUI();
  platform::Routine co_showFailUI();
  platform::Routine co_fail();
  platform::Routine co_closeFailUI();
  platform::Routine co_abort();
  void leave();

  platform::Ref<MatchTimeScoreMode> m_mode;
  platform::Ref<MatchTimeScoreView_FM_Main> m_mainView;
  bool m_busy = false;
};
