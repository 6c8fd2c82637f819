/*
 * Runs the roulette popup from spawn to close: preparation loads the prize table and the atlases
 * and fills the slices, a tap asks the server for a prize, and the wheel then turns to the slice
 * the server named. Slices, step track, probability list and spin share the one table loaded per
 * popup. Waiting happens in routines on the popup or the list, and each records its input lock or
 * busy sign in a member, so that disable() can give it back if a deactivation stops the routine
 * halfway. Spinning and presenting are separate routines, whose handles and m_turning decide what
 * a tap means.
 */
#include "ui/common/roulette_popup.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "framework/app/core/opal_app.h"
#include "framework/app/spawn/opal_auto_core.h"
#include "framework/app/ui/modal/modal_system.h"
#include "framework/foundation/localization/localized_text.h"
#include "game/shell/pomelo_game.h"
#include "net/protocol/pomelo_rpc.h"
#include "ui/common/event_rules.h"
#include "ui/common/screen_ops.h"
#include "ui/common/ui_helper.h"

using namespace pomelo_screen;
using platform::Routine;

namespace {

// An unset reference is skipped, so callers need no null check of their own.
void SetActive(const platform::Ref<platform::GameObject>& object, bool active) {
  if (platform::GameObject* o = object.Get()) o->SetActive(active);
}

// The call is qualified because ordinary lookup would stop at this overload and not reach the one
// that takes a pointer.
void SetLabel(const platform::Ref<platform::Text>& label, const std::string& text, LocArgs args = {}) {
  pomelo_screen::SetLabel(label.Get(), text, std::move(args));
}

// The listener keeps a reference instead of a raw pointer and checks it at the click, so a button
// that outlives the popup does nothing.
template <class F>
void Bind(const platform::Ref<platform::Button>& button, PomeloRouletteUI_Ctrl& popup, F handler) {
  platform::Button* b = button.Get();
  if (b == nullptr) return;
  const platform::Ref<PomeloRouletteUI_Ctrl> self(&popup);
  b->OnClick().AddListener([self, handler] {
    if (PomeloRouletteUI_Ctrl* p = Live(self)) (p->*handler)();
  });
}

// Lasts as long as the animation; a null director ends it at once. The reference is tested again
// each frame, because the director may be destroyed while this waits.
Routine Play(platform::PlayableDirector* director) {
  if (director == nullptr) co_return;
  const platform::Ref<platform::PlayableDirector> ref(director);
  director->Play();
  while (Live(ref) != nullptr && ref->IsPlaying()) co_yield platform::WaitNextFrame{};
}

}  // namespace

// --- slice and probability list -------------------------------------------------

void PomeloRoulettePieceUI_Ctrl::SetData(const CPersistentRouletteEventRewardData& prize,
                                         const platform::SpriteAtlas* pointAtlas,
                                         const platform::SpriteAtlas* itemAtlas) {
  platform::Image* icon = m_iconImg.Get();
  platform::Text* text = m_text.Get();
  // A slice shows one kind of reward even if the prize holds several: an item goes before points,
  // and points before free rubies. showRewardUI() hands over all three.
  if (prize.m_item.Count != 0) {
    const bool passive = IsPassiveItem(prize.m_item.UID);
    if (icon != nullptr) {
      icon->SetSprite(itemAtlas != nullptr ? CPomeloUIHelper::__GetIconData(*itemAtlas, prize.m_item).first : nullptr);
    }
    // Only passive items carry a label. For other items the text object is switched off, so text
    // left in it does not show.
    if (text != nullptr) {
      text->GetGameObject().SetActive(passive);
      if (passive && itemAtlas != nullptr) text->SetText(CPomeloUIHelper::__GetIconData(*itemAtlas, prize.m_item).second);
    }
    return;
  }
  if (prize.m_point.Count != 0) {
    if (icon != nullptr) {
      icon->SetSprite(pointAtlas != nullptr ? CPomeloUIHelper::GetPointIconSprite(*pointAtlas, prize.m_point.Kind)
                                            : nullptr);
    }
    if (text != nullptr) {
      text->GetGameObject().SetActive(true);
      text->SetText(CPomeloUIHelper::PointCountText(prize.m_point.Count));
    }
    return;
  }
  // Reached without a test of its own, so a prize with neither item nor points is shown as rubies,
  // even when the amount is 0.
  if (icon != nullptr) {
    icon->SetSprite(pointAtlas != nullptr ? CPomeloUIHelper::GetRubyVolumeSprite(*pointAtlas, prize.m_freeRuby)
                                          : nullptr);
  }
  if (text != nullptr) {
    text->GetGameObject().SetActive(true);
    text->SetText(CPomeloUIHelper::PointCountText(prize.m_freeRuby));
  }
}

// The total must be positive; OpenUI() checks that before any line is filled.
void PomeloRouletteProbabilbityPieceUI_Ctrl::SetUI(const std::string& name, int weight, int totalWeight) {
  SetLabel(m_nameText, name);
  if (platform::Text* t = m_weightText.Get()) t->SetText(CRouletteRules::ChanceText(weight, totalWeight));
}

void PomeloRouletteProbabilbityUI_Ctrl::initialize() {
  platform::Button* close = m_closeBtn.Get();
  if (close == nullptr) return;
  const platform::Ref<PomeloRouletteProbabilbityUI_Ctrl> self(this);
  close->OnClick().AddListener([self] {
    // Closing goes through a routine, because the animation has to play before the lines are
    // destroyed and the object is hidden.
    if (PomeloRouletteProbabilbityUI_Ctrl* list = Live(self)) platform::StartRoutine(*list, list->co_close());
  });
}

void PomeloRouletteProbabilbityUI_Ctrl::OpenUI(const PersistentRouletteEventTable* table) {
  if (table == nullptr || table->m_totalWeight <= 0 || table->m_rewards.empty()) return;
  GetGameObject().SetActive(true);
  // Applies the pose at time 0 right away, so the list does not appear in the pose it was closed
  // in before co_open() plays the animation.
  if (platform::PlayableDirector* pd = Live(m_openPD)) {
    pd->SetTime(0.0);
    pd->Evaluate();
  }
  platform::StartRoutine(*this, co_open(*table));
}

// Takes the table by value: a coroutine keeps its own copy of such a parameter, so the lines do
// not depend on the caller's table staying alive.
Routine PomeloRouletteProbabilbityUI_Ctrl::co_open(PersistentRouletteEventTable table) {
  LockInput();
  m_inputLocked = true;
  const PomeloRouletteProbabilbityPieceUI_Ctrl* prefab = m_piecePrefab.Get();
  platform::GameObject* root = m_pieceRoot.Get();
  for (const CPersistentRouletteEventRewardData& prize : table.m_rewards) {
    if (prefab == nullptr || root == nullptr) break;
    PomeloRouletteProbabilbityPieceUI_Ctrl* line = OpalAuto::SpawnT(prefab, *root);
    if (line == nullptr) continue;
    line->GetGameObject().SetActive(true);
    // The number of lines so far is this line's place: the first gets 0, the third gets 2. A line
    // that failed to spawn is not counted and leaves no gap.
    StackBelow(*line, m_pieces.size());
    line->SetUI(prize.m_name, prize.m_weight, table.m_totalWeight);
    m_pieces.emplace_back(line);
  }
  co_yield Play(Live(m_openPD));
  m_inputLocked = false;
  UnlockInput();
}

Routine PomeloRouletteProbabilbityUI_Ctrl::co_close() {
  LockInput();
  m_inputLocked = true;
  co_yield Play(Live(m_closePD));
  for (const auto& line : m_pieces) {
    if (PomeloRouletteProbabilbityPieceUI_Ctrl* l = Live(line)) platform::World::Current()->Destroy(l->GetGameObject());
  }
  m_pieces.clear();
  // The flag is cleared before the object is deactivated, because disable() unlocks whenever it is
  // still set and would then release a lock that is no longer held.
  m_inputLocked = false;
  UnlockInput();
  GetGameObject().SetActive(false);
}

void PomeloRouletteProbabilbityUI_Ctrl::disable() {
  // A routine stopped by the deactivation leaves no lock behind.
  if (m_inputLocked) UnlockInput();
  m_inputLocked = false;
}

// --- popup ----------------------------------------------------------------------

bool PomeloRouletteUI_Ctrl::__IsOpenUI() {
  // Without a running game there is no event data to read, so the event counts as closed.
  if (!PomeloGame::__IsExist()) return false;
  const CRouletteEventInfo& info = PomeloGame::RouletteEventInfo();
  return CRouletteRules::IsOpen(CPomeloHelper::UtcNow(), info.m_startStamp, info.m_endStamp);
}

void PomeloRouletteUI_Ctrl::__OpenUI() {
  OpalApp::RunCo(SpawnBehindLock<PomeloRouletteUI_Ctrl>(
      kTemplate, VoidDelegate<PomeloRouletteUI_Ctrl*>([](PomeloRouletteUI_Ctrl* popup) {
        // Hidden until PreOpenImpl() has filled it, so the player does not see an empty wheel
        // while the table loads.
        popup->GetGameObject().SetActive(false);
        popup->OpenUI();
      })));
}

void PomeloRouletteUI_Ctrl::initialize() {
  Bind(m_closeBtn, *this, &PomeloRouletteUI_Ctrl::onClickedClose);
  Bind(m_probabilityBtn, *this, &PomeloRouletteUI_Ctrl::onClickedProbability);
  Bind(m_missionBtn, *this, &PomeloRouletteUI_Ctrl::onClickedMission);
  Bind(m_accPointBtn, *this, &PomeloRouletteUI_Ctrl::onClickedAccPoint);
  Bind(m_tabBtn, *this, &PomeloRouletteUI_Ctrl::onTab);
  // Between prizes the effect rests hidden under the popup itself; showRewardUI() moves it onto
  // the wheel and brings it back here.
  if (platform::GameObject* effect = m_effectObj.Get()) {
    platform::World::Current()->SetParent(*effect, &GetGameObject());
    effect->SetActive(false);
  }
  // Shown by its own opening only.
  if (PomeloRouletteProbabilbityUI_Ctrl* list = Live(m_probabilityUI)) list->GetGameObject().SetActive(false);
}

Routine PomeloRouletteUI_Ctrl::PreOpenImpl() {
  // Loading and filling are done once per popup; a later opening goes straight to showing it. The
  // flag is set before the first wait.
  if (!m_init) {
    m_init = true;
    auto table = std::make_shared<std::optional<PersistentRouletteEventTable>>();
    // The point atlas joins the chain now, the item atlases only after the table has named them.
    // The single wait on the chain further down covers them all.
    const std::shared_ptr<IAsyncChain> chain = OpalAsync::MakeChain();
    m_pointAtlas = CRewardAtlasLease::Take(CPomeloUIHelper::_POINT_SPRITE_ATLAS);
    chain->SetAsync(m_pointAtlas->Load());
    platform::Routine load = LoadTable<PersistentRouletteEventTable>(PersistentRouletteEventTable::_TABLE_ASSET, table);
    co_yield std::move(load);
    if (!*table) {
      // Nothing to show: the popup closes itself once its opening ends.
      m_vanish = true;
      CloseUI();
      co_return;
    }
    m_table = std::move(*table);
    for (const std::string& address : m_table->m_itemAtlases) {
      auto lease = CRewardAtlasLease::Take(address);
      chain->SetAsync(lease->Load());
      m_itemAtlases.push_back(std::move(lease));
    }
    co_yield std::static_pointer_cast<IOpalAsync>(chain);
    // A wheel without prizes has no slices to turn to.
    m_degOfSlice = CRouletteRules::DegOfSlice(m_table->m_rewards.size()).value_or(360.0f);
    const platform::SpriteAtlas* pointAtlas = m_pointAtlas->Atlas();
    for (std::size_t i = 0; i < m_roulettePieces.size(); ++i) {
      PomeloRoulettePieceUI_Ctrl* slice = Live(m_roulettePieces[i]);
      if (slice == nullptr) continue;
      // A layout has room for more prizes than a table may hold.
      slice->GetGameObject().SetActive(i < m_table->m_rewards.size());
      // With 10 slices in the layout and 8 prizes, slices 8 and 9 have just been hidden and are
      // skipped here, as the table has no entry for them.
      if (i >= m_table->m_rewards.size()) continue;
      const CPersistentRouletteEventRewardData& prize = m_table->m_rewards[i];
      slice->SetData(prize, pointAtlas, itemAtlasFor(prize.m_item.UID));
    }
    if (PomeloGame::__IsExist()) {
      const CRouletteEventInfo& info = PomeloGame::RouletteEventInfo();
      SetLabel(m_scheduleText, "#ID_EVENT_ROULETTE_POPUP_DATETIME",
               LocArgs{LocalStampText(info.m_startStamp), LocalStampText(info.m_endStamp)});
    }
  }
  // Comes after loading because activation runs enable(), and the step track drawn there needs
  // m_table.
  GetGameObject().SetActive(true);
  if (ModalPanel* modal = GetGameObject().GetComponent<ModalPanel>()) modal->Show();
}

// Null when the table did not list the item's atlas; the slice then gets an empty icon. It is
// called for point and ruby prizes too, where SetData() ignores the result.
const platform::SpriteAtlas* PomeloRouletteUI_Ctrl::itemAtlasFor(std::uint32_t itemUID) const {
  const std::string address = CPomeloUIHelper::GetItemSpriteAtlas(itemUID);
  for (const auto& lease : m_itemAtlases) {
    if (lease->Address() == address) return lease->Atlas();
  }
  return nullptr;
}

Routine PomeloRouletteUI_Ctrl::co_play(platform::PlayableDirector* director) {
  // Tested before locking, so a popup without this animation takes no lock.
  if (director == nullptr) co_return;
  LockInput();
  ++m_inputLocks;
  co_yield Play(director);
  releaseLocks();
}

Routine PomeloRouletteUI_Ctrl::OpenImpl() { return co_play(Live(m_openPD)); }
Routine PomeloRouletteUI_Ctrl::CloseImpl() { return co_play(Live(m_closePD)); }

// Closing alone does not destroy the popup; m_vanish must have been set first, by the close button
// or by a failed table load.
void PomeloRouletteUI_Ctrl::DestroyImpl() {
  if (m_vanish) platform::World::Current()->Destroy(GetGameObject());
}

// Pays back one UnlockInput() for each counted lock and leaves the count at 0, so calling it again
// does nothing.
void PomeloRouletteUI_Ctrl::releaseLocks() {
  for (; m_inputLocks > 0; --m_inputLocks) UnlockInput();
}

void PomeloRouletteUI_Ctrl::enable() {
  const platform::Ref<PomeloRouletteUI_Ctrl> self(this);
  // Kept in a member because disable() must hand the same delegate back to remove it.
  m_pointListener = [self](std::uint32_t, std::uint32_t now) {
    if (PomeloRouletteUI_Ctrl* p = Live(self)) p->onPointChanged(now);
  };
  if (PomeloGame::__IsExist()) {
    PomeloGame::MyPoints().AddOnChanged(PointKind::ROULETTE, m_pointListener);
    SetLabel(m_accPointText, "#ID_EVENT_ROULETTE_TOTAL_AMOUNT", LocArgs{PomeloGame::RouletteEventInfo().m_accPoint});
  }
  updateAccPointUI();
  updateMissionRedDot();
  if (platform::PlayableDirector* pd = Live(m_openPD)) {
    pd->SetTime(0.0);
    pd->Evaluate();
  }
}

void PomeloRouletteUI_Ctrl::disable() {
  if (PomeloGame::__IsExist() && m_pointListener) {
    // Without this, point changes would go on reaching the inactive popup, and the next enable()
    // would add a second listener.
    PomeloGame::MyPoints().RemoveOnChanged(PointKind::ROULETTE, m_pointListener);
  }
  m_pointListener = nullptr;
  // Routines on the popup stop with it: what they hold goes with them.
  m_turning = false;
  releaseLocks();
  if (m_busyShown) HideBusy();
  m_busyShown = false;
}

void PomeloRouletteUI_Ctrl::onCleanup() {
  // The leases are held until here because the slices keep showing sprites from these atlases.
  m_itemAtlases.clear();
  m_pointAtlas.reset();
}

void PomeloRouletteUI_Ctrl::onPointChanged(std::uint32_t points) {
  if (platform::Text* t = m_pointText.Get()) t->SetText(CRouletteRules::PointText(points));
}

void PomeloRouletteUI_Ctrl::updateAccPointUI() {
  if (!m_table || !PomeloGame::__IsExist()) return;
  const CRouletteEventInfo& info = PomeloGame::RouletteEventInfo();
  // Stops at the shorter of table and layout. The flag lists may be shorter still; a step without
  // a flag reads as not reached or not received.
  for (std::size_t i = 0; i < m_table->m_accPoints.size() && i < m_accPointUI.size(); ++i) {
    const CPersistentRouletteEventAccPointData& step = m_table->m_accPoints[i];
    const CAccPointUIInfo& ui = m_accPointUI[i];
    if (platform::Text* t = ui.m_accPointText.Get()) t->SetText(std::to_string(step.m_accPoint));
    SetLabel(ui.m_addPointText, "#ID_EVENT_ROULETTE_POPUP_AMOUNT", LocArgs{step.m_roulettePoint});
    SetActive(ui.m_gaugeObj, i < info.m_isReached.size() && info.m_isReached[i]);
    SetActive(ui.m_receivedObj, i < info.m_isReceived.size() && info.m_isReceived[i]);
  }
  platform::Button* pay = m_accPointBtn.Get();
  // With 5 steps, a last index of 3 keeps the button visible, but it can be pressed only if a
  // request is pending. An index of 5 with nothing pending shows the completed sign. The size is
  // cast to int so that a negative index still compares as smaller.
  if (info.m_isRequest || info.m_lastIndex < static_cast<int>(m_table->m_accPoints.size())) {
    SetActive(m_accPointCompletedObj, false);
    if (pay != nullptr) {
      pay->GetGameObject().SetActive(true);
      pay->SetInteractable(info.m_isRequest);
    }
    SetActive(m_accPointActiveObj, info.m_isRequest);
  } else {
    SetActive(m_accPointCompletedObj, true);
    if (pay != nullptr) pay->GetGameObject().SetActive(false);
  }
}

void PomeloRouletteUI_Ctrl::onClickedClose() {
  // Set before closing, since DestroyImpl() reads it at the end of the close.
  m_vanish = true;
  CloseUI();
}

void PomeloRouletteUI_Ctrl::onClickedProbability() {
  // Table() is null until loading is done, and OpenUI() refuses null.
  if (PomeloRouletteProbabilbityUI_Ctrl* list = Live(m_probabilityUI)) list->OpenUI(Table());
}

void PomeloRouletteUI_Ctrl::onClickedMission() {
  if (!s_missionHooks.openList) {
    _WARN(".onClickedMission(): Not found the event's mission list.");
    return;
  }
  const platform::Ref<PomeloRouletteUI_Ctrl> self(this);
  // The red dot is read again when the list closes, because missions may have been claimed in it.
  s_missionHooks.openList(GetGameObject(), [self] {
    if (PomeloRouletteUI_Ctrl* p = Live(self)) p->updateMissionRedDot();
  });
}

void PomeloRouletteUI_Ctrl::updateMissionRedDot() {
  // A hook that was not set counts as nothing to claim; it is tested first because calling an
  // empty std::function throws.
  SetActive(m_missionRedDot, s_missionHooks.hasClaimable && s_missionHooks.hasClaimable());
}

float PomeloRouletteUI_Ctrl::WheelAngle() const {
  const platform::GameObject* wheel = m_rouletteImg.Get();
  if (wheel == nullptr) return 0.0f;
  // The angle is found by turning the x axis and measuring where it points. At 270 degrees it
  // points to (0, -1), atan2 gives -90, and adding 360 restores 270. This holds because
  // setWheelAngle() turns about z only.
  const glm::vec3 x = wheel->GetTransform().localRotation * glm::vec3(1.0f, 0.0f, 0.0f);
  float deg = glm::degrees(std::atan2(x.y, x.x));
  if (deg < 0.0f) deg += 360.0f;
  // Round-off just below a whole turn reads as 0.
  if (deg >= 360.0f - 1e-3f) deg = 0.0f;
  return deg;
}

// Whole turns drop out of the pose: 3690 degrees looks the same as 90. The spin can therefore pass
// angles far above 360.
void PomeloRouletteUI_Ctrl::setWheelAngle(float degrees) {
  if (platform::GameObject* wheel = m_rouletteImg.Get()) {
    wheel->GetTransform().localRotation = glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f));
  }
}

void PomeloRouletteUI_Ctrl::onTab() {
  // True only while the wheel moves, when m_targetDeg and m_rewardData are already set. Stopping
  // the spin routine also keeps it from starting showRewardUI() itself, so the prize is presented
  // once.
  if (m_turning) {
    // The skip: the wheel stands at once where the spin would end.
    platform::StopRoutine(m_rouletteCO);
    m_rouletteCO = {};
    m_turning = false;
    setWheelAngle(m_targetDeg);
    m_presentCO = platform::StartRoutine(*this, showRewardUI());
    return;
  }
  // Waiting for the server or presenting a prize: the tap is not a spin.
  if (!m_rouletteCO.IsNull() && !m_rouletteCO.IsDone()) return;
  // Presenting has its own handle, since the spin routine is already over by then.
  if (!m_presentCO.IsNull() && !m_presentCO.IsDone()) return;
  // Without a point no request is sent. The popup does not lower the count itself; the label
  // follows what the point listener reports.
  if (!PomeloGame::__IsExist() || PomeloGame::MyPoints().Get(PointKind::ROULETTE) < 1) return;
  m_rouletteCO = platform::StartRoutine(*this, co_procRoulette());
}

Routine PomeloRouletteUI_Ctrl::co_procRoulette() {
  IPomeloProtocol* req = PomeloRPC::REQ();
  if (req == nullptr || !m_table) co_return;
  struct Answer {
    PomeloREQError error = PomeloREQError::Unknown;
    std::uint32_t rewardUID = 0;
  };
  // The flag tells "no answer came" from "the answer was an error". Both objects are shared with
  // the callback, so it has somewhere to write even if this routine has been stopped.
  auto answered = std::make_shared<bool>(false);
  auto answer = std::make_shared<Answer>();
  ShowBusy();
  m_busyShown = true;
  {
    platform::Routine op = req->TakeRouletteReward([answered, answer](PomeloREQError e, std::uint32_t uid) {
    *answered = true;
    answer->error = e;
    answer->rewardUID = uid;
  });
    platform::Routine waiting = AwaitOperation(std::move(op), answered);
    co_yield std::move(waiting);
  }
  // Taken down before the results are examined, so each early return below leaves no busy sign.
  HideBusy();
  m_busyShown = false;
  if (!*answered) co_return;  // the protocol layer has shown why
  if (answer->error != PomeloREQError::NONE) {
    SystemErrorBox(answer->error);
    co_return;
  }
  // An id beyond the int range becomes 0, because the plain cast would turn 3000000000 into
  // -1294967296. The log below still prints the id as received.
  const int id = answer->rewardUID > static_cast<std::uint32_t>(INT32_MAX) ? 0 : static_cast<int>(answer->rewardUID);
  const CPersistentRouletteEventRewardData* prize = CRouletteRules::Prize(*m_table, id);
  if (prize == nullptr) {
    _ERR(platform::Format(".co_procRoulette(): Reject, prize {0} is not on a wheel of {1}", answer->rewardUID,
                          m_table->m_rewards.size()));
    SystemErrorBox(PomeloREQError::Unknown);
    co_return;
  }
  // Copied before the wheel moves, because showRewardUI() runs later as a separate routine and
  // finds the prize only here.
  m_rewardData = *prize;
  m_targetDeg = CRouletteRules::TargetDeg(m_degOfSlice, id);
  // The time of the curve's last key is the length of the spin, so editing the curve changes it.
  // Without keys it is 0, and the loop still makes its first pass.
  const float duration = m_rouletteCurve.keys.empty() ? 0.0f : m_rouletteCurve.keys.back().time;
  // Read back from the wheel, so a spin starts wherever the last one left it.
  const float start = WheelAngle();
  const float delta = CRouletteRules::SpinDelta(start, m_targetDeg);
  m_turning = true;
  float elapsed = 0.0f;
  while (elapsed <= duration) {
    setWheelAngle(CRouletteRules::SpinAngle(start, delta, m_rouletteCurve.Evaluate(elapsed)));
    co_yield platform::WaitNextFrame{};
    elapsed += static_cast<float>(platform::Time::DeltaTime());
  }
  // The pose the spin ends in, whatever the curve's last value.
  setWheelAngle(m_targetDeg);
  // Lowered before the presentation starts; otherwise a tap would count as a skip and start a
  // second showRewardUI().
  m_turning = false;
  m_rouletteCO = {};
  m_presentCO = platform::StartRoutine(*this, showRewardUI());
}

Routine PomeloRouletteUI_Ctrl::showRewardUI() {
  LockInput();
  ++m_inputLocks;
  platform::World& world = *platform::World::Current();
  if (platform::GameObject* effect = m_effectObj.Get()) {
    if (platform::GameObject* wheel = m_rouletteImg.Get()) {
      world.SetParent(*effect, wheel);
      world.SetSiblingIndex(*effect, 0);
    }
    effect->SetActive(true);
  }
  co_yield platform::WaitForSeconds{1.0};
  // Looked up again, because the object may have gone during the second of waiting.
  if (platform::GameObject* effect = m_effectObj.Get()) {
    world.SetParent(*effect, &GetGameObject());
    effect->SetActive(false);
  }
  // Input is freed before the reward popup is spawned, so that this lock does not block it.
  releaseLocks();
  if (m_rewardData) {
    if (PomeloMultiReward_UICtrl* reward = PomeloRewardUI::Spawn()) {
      reward->AddReward(m_rewardData->m_item);
      reward->AddReward(m_rewardData->m_point);
      reward->AddReward(m_rewardData->m_freeRuby);
      reward->OpenUI();
    }
  }
  m_rewardData.reset();
}

void PomeloRouletteUI_Ctrl::onClickedAccPoint() { platform::StartRoutine(*this, co_requestAccPoint()); }

Routine PomeloRouletteUI_Ctrl::co_requestAccPoint() {
  IPomeloProtocol* req = PomeloRPC::REQ();
  if (req == nullptr || !m_table || !PomeloGame::__IsExist()) co_return;
  // Noted before the request, because the event info may have moved on when the answer arrives.
  // PaidSteps() needs the old and the new index to tell which steps this request paid.
  const int oldLast = PomeloGame::RouletteEventInfo().m_lastIndex;
  struct Answer {
    PomeloREQError error = PomeloREQError::Unknown;
    int lastIndex = 0;
  };
  auto answered = std::make_shared<bool>(false);
  auto answer = std::make_shared<Answer>();
  ShowBusy();
  m_busyShown = true;
  {
    platform::Routine op = req->TakeRouletteAccPoint([answered, answer](PomeloREQError e, int last) {
    *answered = true;
    answer->error = e;
    answer->lastIndex = last;
  });
    platform::Routine waiting = AwaitOperation(std::move(op), answered);
    co_yield std::move(waiting);
  }
  HideBusy();
  m_busyShown = false;
  // Without an answer, or with an error, the track stays as drawn and no reward is shown.
  if (!*answered) co_return;
  if (answer->error != PomeloREQError::NONE) {
    SystemErrorBox(answer->error);
    co_return;
  }
  if (PomeloMultiReward_UICtrl* reward = PomeloRewardUI::Spawn()) {
    reward->AddReward(CRouletteRules::PaidSteps(*m_table, oldLast, answer->lastIndex));
    reward->OpenUI();
  }
  // Redraws gauges, received marks and button from the event info; this routine does not change
  // that info itself.
  updateAccPointUI();
}
