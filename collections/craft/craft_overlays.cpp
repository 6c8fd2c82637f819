/*
 * Drives the workshop's two overlays by routines. The lock bubble copies its anchor's position
 * frame by frame and switches itself off when its time is up; the probability panel builds a line
 * per entry, plays its opening timeline, and on closing plays the other one and destroys the
 * lines. The panel counts the input locks it holds, so that they can be given back if it is
 * switched off halfway.
 */
#include "collections/craft/craft_overlays.h"

#include "framework/app/spawn/opal_auto_core.h"
#include "framework/foundation/localization/loc_args.h"
#include "platform/core/clock.h"
#include "platform/object/component_registry.h"
#include "platform/object/world.h"
#include "platform/routine/scheduler.h"
#include "platform/text/format.h"
#include "ui/common/screen_ops.h"

using namespace pomelo_screen;
using platform::Routine;

namespace {

Routine Play(platform::PlayableDirector* director) {
  if (director == nullptr) co_return;
  // Held as a Ref because the director may be destroyed between frames; the loop below then ends
  // instead of reading it.
  const platform::Ref<platform::PlayableDirector> ref(director);
  director->SetTime(0.0);
  director->Play();
  while (Live(ref) != nullptr && ref->IsPlaying()) co_yield platform::WaitNextFrame{};
}

}  // namespace

// ---- lock message -----------------------------------------------------------------------

void TownCraftLockMsg_UICtrl::ShowUI(int unlockStage, platform::RectTransform* anchor) {
  GetGameObject().SetActive(true);
  m_parentRT = anchor;
  SetLabel(Live(m_msgText), "#ID_CRAFT_UI_LOCK_GUIDE", LocArgs{unlockStage});
  // A second call while the bubble shows stops the old routine first; left running, it would hide
  // the new message when its own two seconds end.
  stopFollowing();
  const platform::RoutineHandle co = platform::StartRoutine(*this, co_attach());
  if (!co.IsDone()) m_attachCO = co;
}

void TownCraftLockMsg_UICtrl::HideUI() {
  stopFollowing();
  GetGameObject().SetActive(false);
}

void TownCraftLockMsg_UICtrl::stopFollowing() {
  if (m_attachCO) platform::StopRoutine(*m_attachCO);
  m_attachCO.reset();
}

Routine TownCraftLockMsg_UICtrl::co_attach() {
  double elapsed = 0.0;
  for (;;) {
    elapsed += platform::Time::DeltaTime();
    platform::RectTransform* self = platform::FindRectTransform(GetGameObject());
    if (const platform::RectTransform* anchor = m_parentRT.Get(); anchor != nullptr && self != nullptr) {
      self->SetWorldPosition(anchor->WorldPosition());
    }
    co_yield platform::WaitNextFrame{};
    // Tested after the yield, with the frame's time added before it: at 0.5 seconds a frame the
    // sums are 0.5, 1.0, 1.5 and 2.0, and the bubble goes after the fourth yield. A lost anchor
    // leaves it where it was, still timed.
    if (elapsed >= kShowSeconds) break;
  }
  m_attachCO.reset();
  GetGameObject().SetActive(false);
}

// ---- probability information -------------------------------------------------------------

void TownCraftProbabilityInfoPiece_UICtrl::SetUI(const std::string& name, float weight) {
  // The table names the key with or without its leading '#'.
  SetLabel(Live(m_nameText), !name.empty() && name.front() == '#' ? name : "#" + name);
  // The weight is printed as it stands, not as a share of the total: two entries of 30 each read
  // as 30 percent, not 50.
  if (platform::Text* text = Live(m_weightText)) text->SetText(platform::Format("{0}%", weight));
}

void TownCraftProbabilityInfo_UICtrl::initialize() {
  const platform::Ref<TownCraftProbabilityInfo_UICtrl> self(this);
  if (platform::Button* close = Live(m_closeBtn)) close->OnClick().AddListener([self] {
      if (TownCraftProbabilityInfo_UICtrl* panel = Live(self)) platform::StartRoutine(*panel, panel->co_close());
    });
}

void TownCraftProbabilityInfo_UICtrl::OpenUI(const std::vector<CProbabilityInfo>* probabilityInfos) {
  if (probabilityInfos == nullptr || probabilityInfos->empty()) return;
  m_probabilityInfos = *probabilityInfos;
  GetGameObject().SetActive(true);
  if (platform::PlayableDirector* pd = Live(m_openPD)) {
    pd->SetTime(0.0);
    pd->Evaluate();
  }
  platform::StartRoutine(*this, co_open());
}

Routine TownCraftProbabilityInfo_UICtrl::co_open() {
  LockInput();
  ++m_inputLocks;
  const TownCraftProbabilityInfoPiece_UICtrl* prefab = m_piecePrefab.Get();
  platform::GameObject* root = m_pieceRoot.Get();
  for (const CProbabilityInfo& info : m_probabilityInfos) {
    if (prefab == nullptr || root == nullptr) break;
    TownCraftProbabilityInfoPiece_UICtrl* line = OpalAuto::SpawnT(prefab, *root);
    if (line == nullptr) continue;
    line->GetGameObject().SetActive(true);
    // The index is the number of lines made so far, 0 for the first, so an entry whose line could
    // not be spawned leaves no gap.
    StackBelow(*line, m_pieces.size());
    line->SetUI(info.m_name, info.m_weight);
    m_pieces.emplace_back(line);
  }
  co_yield Play(Live(m_openPD));
  --m_inputLocks;
  UnlockInput();
}

Routine TownCraftProbabilityInfo_UICtrl::co_close() {
  LockInput();
  ++m_inputLocks;
  co_yield Play(Live(m_closePD));
  // The lines are destroyed only after the closing timeline, so they stay in view while it plays.
  for (const auto& line : m_pieces) {
    if (TownCraftProbabilityInfoPiece_UICtrl* l = Live(line)) platform::World::Current()->Destroy(l->GetGameObject());
  }
  m_pieces.clear();
  --m_inputLocks;
  UnlockInput();
  // Comes last: the switch-off leads to disable, and by now this routine's own lock is given back
  // and counted down, so it is not released twice.
  GetGameObject().SetActive(false);
}

void TownCraftProbabilityInfo_UICtrl::disable() {
  // A routine cut off by the switch-off leaves no lock behind.
  for (; m_inputLocks > 0; --m_inputLocks) UnlockInput();
}

void RegisterCraftOverlayTypes() {
  platform::ComponentRegistry::Register<TownCraftLockMsg_UICtrl>("TownCraftLockMsg_UICtrl");
  platform::ComponentRegistry::Register<TownCraftProbabilityInfo_UICtrl>("TownCraftProbabilityInfo_UICtrl");
  platform::ComponentRegistry::Register<TownCraftProbabilityInfoPiece_UICtrl>("TownCraftProbabilityInfoPiece_UICtrl");
}
