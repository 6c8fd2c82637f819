#pragma once
// The assistant's figure of the ready popups. It is made from the
// assistant's inventory template in the skin the player wears, under the
// popup's model view; when the popup shows it appears and greets, then
// idles and acts now and then, and after `kIdleMaxTime` seconds without a
// touch it thinks until the next touch. Each clip is a state of the
// figure's animators, played to its end. A skin change of its own assistant
// in the inventory marks it to be made again at the next opening.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/app/resources/opal_resource.h"
#include "framework/foundation/opal_async.h"
#include "game/shell/match_assist_info.h"
#include "game/shell/match_stage_contract.h"
#include "match/screens/ready/assistant_model_ctrl.h"
#include "platform/object/object.h"
#include "platform/object/reflection.h"
#include "platform/object/ref.h"
#include "platform/routine/routine.h"

// The assistant table every ready popup reads its figure's row from:
// starts its load into `handle` and reads it into `rows` when it arrives,
// while `host` (whose member `rows` is) lives; a table that does not read
// is one error line starting with `logTag`. Answers the load to wait for.
IOpalAsyncPtr LoadAssistInfoTable(const platform::Component& host,
                                  std::shared_ptr<COpalAssetT<platform::TextAsset>>& handle,
                                  std::optional<MatchAssistInfoData>& rows, const char* logTag);

class CReadyFigureSlot {
 public:
  static constexpr float kIdleMaxTime = 60.0f;

  // Makes the figure of `assistant` under `parent` for the popup `host`
  // (the figure's routines run on it); nothing to wait for when the
  // assistant is none of the five or has no template. `logTag` starts the
  // warning of a figure that could not be made.
  IOpalAsyncPtr Spawn(platform::Component& host, platform::GameObject* parent, MatchAssistant assistant,
                      const char* logTag);
  // The popup shows: the figure appears and greets, then idles.
  void Appear();
  // The popup closes: the figure is hidden and stops acting.
  void Hide();
  // Any touch of the popup.
  void ResetIdleTime();
  // The inventory opens: a new skin of this figure's assistant marks it.
  void WatchInventory();

  bool Dirty() const { return m_dirty; }
  AssistantModelCtrl* Figure() const { return m_figure.Get(); }
  int Spawns() const { return m_spawns; }
  float IdleTime() const { return m_idleTime; }

 private:
  void play(platform::Routine routine);
  // The figure while it shows; none while it or its popup is hidden.
  AssistantModelCtrl* shownFigure() const;
  platform::Routine co_appear();
  platform::Routine co_random();
  platform::Routine co_think();

  platform::Ref<platform::Component> m_host;
  platform::Ref<platform::GameObject> m_view;
  platform::Ref<AssistantModelCtrl> m_figure;
  platform::RoutineHandle m_playCO;
  bool m_dirty = true;
  MatchAssistant m_kind = MatchAssistant::POMELO;
  std::uint32_t m_skinUID = 0;
  int m_spawns = 0;
  float m_idleTime = 0.0f;
};
