/*
 * Turns a single touch into board actions: a swap by drag or by two taps, a double click on a
 * skill, the pick of an assistant's target, or a booster hit on a cell. MatchInput owns one logic
 * for swaps and one for item boosters; SetMode chooses the current one and Update runs it. The
 * swap logic keeps the touched block and the selected block across frames: begin records the
 * touch, moved may turn it into a swap, and end treats the release as a tap. Screen points become
 * cells through CMatchScreenSpace, so its mapping must be brought up to date before the logic
 * runs.
 */
#include "match/logic/match_input.h"

#include <algorithm>
#include <cmath>

#include "framework/app/spawn/opal_auto_core.h"
#include "match/logic/match_assist.h"
#include "match/logic/match_config.h"
#include "match/logic/match_game.h"
#include "match_engine/flow/block/match_brick.h"
#include "match_engine/board/barrier_helpers.h"
#include "match_engine/board/grid.h"
#include "match_engine/board/match_directions.h"
#include "match_engine/flow/block/match_block.h"
#include "match_engine/flow/block/match_skill.h"
#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/stage/logic_core.h"
#include "match_engine/flow/stage/match_mode.h"
#include "match_engine/flow/turns/match_camera.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/routine/scheduler.h"
#include "platform/ui/event_system.h"
#include "platform/world/camera.h"

// Screen y maps to world z on the plane y = 0. With 100 pixels per unit and Origin (-5, -8), the
// screen point (300, 200) becomes (-2, 0, -6). PixelsPerUnit must not be zero.
glm::vec3 CMatchScreenSpace::ScreenToWorld(const glm::vec2& screen) {
  return {screen.x / PixelsPerUnit + Origin.x, 0.0f, screen.y / PixelsPerUnit + Origin.y};
}

glm::vec2 CMatchScreenSpace::WorldToScreen(const glm::vec3& world) {
  return {(world.x - Origin.x) * PixelsPerUnit, (world.z - Origin.y) * PixelsPerUnit};
}

// Recomputes scale and origin from the main camera. If there is no usable orthographic camera or
// the screen has no size, the previous mapping stays in force.
void CMatchScreenSpace::FollowMainCamera() {
  const platform::Camera* camera = platform::Camera::Main();
  const float width = static_cast<float>(platform::Screen::Width());
  const float height = static_cast<float>(platform::Screen::Height());
  if (camera == nullptr || !camera->Orthographic() || camera->OrthographicSize() <= 0.0f || width <= 0.0f ||
      height <= 0.0f) {
    return;
  }
  const platform::ViewportRect vp = camera->Viewport();
  const float viewHeight = vp.height * height;
  if (viewHeight <= 0.0f) return;
  // The orthographic size is half the visible height. A view 1920 pixels high with size 8 shows 16
  // units, which gives 120 pixels per unit.
  PixelsPerUnit = viewHeight / (2.0f * camera->OrthographicSize());
  // The view's centre is the camera's point on the board.
  const glm::vec3 eye = camera->GetGameObject().WorldPosition();
  const glm::vec2 centre((vp.x + vp.width * 0.5f) * width, (vp.y + vp.height * 0.5f) * height);
  // Chosen so that the view's centre maps back to the camera's point. With the camera at x = 0,
  // the centre at pixel 540 and 120 pixels per unit, Origin.x is -4.5.
  Origin = {eye.x - centre.x / PixelsPerUnit, eye.z - centre.y / PixelsPerUnit};
}

// Gives the unsigned angle from screen up, 0 to 180 degrees: the delta (3, 4) has length 5 and
// yields acos(0.8), about 36.9. Left and right both give 90, which is why SwipeDirection also
// takes deltaX.
float SwipeAngle(const glm::vec2& delta) {
  const float length = std::sqrt(delta.x * delta.x + delta.y * delta.y);
  // Avoids dividing by zero. The 0 returned here would read as UP, so callers should filter out
  // very short deltas first, as moved does.
  if (length < 0.00001f) return 0.0f;
  const float dot = delta.y / length;
  // Rounding can push the ratio slightly past 1, where acos would return NaN.
  return std::acos(std::clamp(dot, -1.0f, 1.0f)) * 57.29578f;
}

// The tests run in order, so an angle on a shared limit goes to the earlier one: with up and left
// both 45, exactly 45 is UP. An angle in a gap between the sectors returns END, meaning no
// direction yet.
MatchMilepost SwipeDirection(float angle, float deltaX, float up, float left, float right, float down) {
  if (angle <= up) return MatchMilepost::UP;
  if (angle >= left && angle <= right) return deltaX <= 0.0f ? MatchMilepost::LEFT : MatchMilepost::RIGHT;
  if (angle >= down) return MatchMilepost::DOWN;
  return MatchMilepost::END;
}

namespace {
bool touchStartsGesture(const platform::Touch& touch) {
  if (touch.phase != platform::TouchPhase::Began) return false;
  // When this hook is set it replaces the raycast below entirely.
  if (MatchInput::IsOverInterface) return !MatchInput::IsOverInterface(touch.position);
  // A graphic that takes touches there (a popup, a tutorial overlay
  // outside its cut-out) covers the board.
  return platform::UiEvents::Raycast(touch.position) == nullptr;
}

// A block can still exist after it has left its grid, so a non-null pointer alone is not enough to
// act on it.
bool onBoard(const MatchBlock* block) { return block != nullptr && block->Grid() != nullptr; }

IMatchMode* mode() { return __LOGIC_::Mode(); }

MatchLogicCore* logic() { return MatchLogicCore::IsExist() ? MatchLogicCore::Inst() : nullptr; }
}  // namespace

// ---- swap logic -------------------------------------------------------------------------------

MatchInputSwapLogic::MatchInputSwapLogic(MatchInput& owner, float sqrDetectLength, float up, float left, float right,
                                         float down, bool enablePendingSwap)
    : m_owner(owner), m_sqrDetectLength(sqrDetectLength), m_up(up), m_left(left), m_Right(right), m_down(down),
      m_enablePendingSwap(enablePendingSwap) {}

// Without a logic core this yields Invalid, which blockAt turns into a null block.
CPoint MatchInputSwapLogic::cellOf(const glm::vec2& screen) const {
  MatchLogicCore* core = logic();
  return core != nullptr ? core->WorldToPoint(CMatchScreenSpace::ScreenToWorld(screen)) : CPoint::Invalid;
}

MatchBlock* MatchInputSwapLogic::blockAt(const CPoint& cell) const {
  IMatchBoard* board = __LOGIC_::Board();
  CGrid* grid = board != nullptr && cell.IsValid() ? board->Area(cell) : nullptr;
  return grid != nullptr ? grid->Block<MatchBlock>() : nullptr;
}

// Abandons the gesture in progress but keeps the selected block, so a second tap can still
// complete a swap after the pause.
void MatchInputSwapLogic::OnPause() {
  m_currentdBlock = nullptr;
  m_isBegin = false;
}

// The checks run from broad to narrow: input lock, pending swap, stale selection, number of
// touches, and then the gesture itself.
void MatchInputSwapLogic::OnRun() {
  if (__LOGIC_::LockUserInput.IsON()) {
    // While input is locked, a new touch on the board only shakes the camera, and any selection is
    // dropped.
    if (platform::Input::TouchCount() == 1 && touchStartsGesture(platform::Input::GetTouch(0))) {
      if (MatchCameraCore::IsExist()) MatchCameraCore::Inst()->DoShake(0);
    }
    unmark();
    return;
  }
  if (m_enablePendingSwap && m_owner.IsPendingSwap()) return;
  // Between two taps the selected block may leave the grid or stop being swappable, so it is
  // tested again before a second tap can use it.
  if (MatchBlock* selected = m_selectedBlock.Get(); selected != nullptr && (!onBoard(selected) || !selected->IsAvailableSwap())) {
    unmark();
  }
  if (platform::Input::TouchCount() != 1) {
    // A second finger cancels the gesture. Lifting it does not resume the first one, because a new
    // gesture needs a touch in its Began phase.
    if (m_isBegin) {
      m_currentdBlock = nullptr;
      m_isBegin = false;
    }
    return;
  }
  const platform::Touch touch = platform::Input::GetTouch(0);
  if (touchStartsGesture(touch)) {
    m_owner.OnUserInput();
    m_isBegin = true;
    begin(touch.position);
  } else if ((touch.phase == platform::TouchPhase::Ended || touch.phase == platform::TouchPhase::Canceled) && m_isBegin) {
    // Requiring m_isBegin keeps a touch that started over the interface from counting as a tap on
    // release. After a drag swap the flag is still set, but both blocks are already cleared, so
    // outside target picking end finds nothing to select.
    m_isBegin = false;
    end();
    return;
  }
  if (MatchBlock* current = m_currentdBlock.Get()) {
    // The block under the finger can change during the touch, so it is dropped rather than dragged
    // once it is off the grid or not swappable.
    if (onBoard(current) && current->IsAvailableSwap()) {
      moved(*current, touch.position);
    } else {
      m_currentdBlock = nullptr;
    }
  }
}

void MatchInputSwapLogic::begin(const glm::vec2& position) {
  m_currentdBlock = nullptr;
  // Kept for the whole touch: moved measures the drag from here, and end uses this cell rather
  // than the one under the release.
  m_beginPos = {position.x, position.y, 0.0f};
  m_currentdBlock = blockAt(cellOf(position));
}

namespace {
// The Basic assistant waiting for the brick its skill converts, in the
// regular rules; none otherwise.
MatchRegularAssist_Basic* PickingAssist() {
  const IMatchMode* mode = __LOGIC_::Mode();
  if (mode == nullptr || mode->Type() != 0) return nullptr;
  MatchRegularAssist_Basic* assist = MatchRegularAssist_Basic::Ext();
  return assist != nullptr && assist->isActivating ? assist : nullptr;
}
}  // namespace

void MatchInputSwapLogic::end() {
  if (MatchRegularAssist_Basic* assist = PickingAssist()) {
    // The tap picks the assistant's target; it never starts a swap.
    unmark();
    // The cast gives null both for an empty cell and for a block that is not a brick, so both take
    // the invalid-mark branch. The assistant is then called with null.
    auto* brick = dynamic_cast<MatchBrick*>(m_currentdBlock.Get());
    m_currentdBlock = nullptr;
    if (brick != nullptr) {
      // Remembered as the selection with the mark left hidden.
      brick->SetFocus();
      m_selectedBlock = brick;
    } else {
      showInvalidMark(cellOf({m_beginPos.x, m_beginPos.y}));
    }
    assist->SetActiveAssistSkillBrick(brick);
    return;
  }
  const CPoint cell = cellOf({m_beginPos.x, m_beginPos.y});
  // An existing selection makes this the second tap; otherwise the tap tries to make the first
  // selection.
  if (MatchBlock* selected = m_selectedBlock.Get()) {
    selectSecond(cell, *selected);
  } else {
    selectFirst();
  }
  m_currentdBlock = nullptr;
}

// Either mark may be null. Those given are hidden until they are needed.
void MatchInputSwapLogic::SetMarks(platform::GameObject* markObj, platform::GameObject* invalidMarkObj) {
  m_markObj = markObj;
  m_assistSkillInvalidMarkObj = invalidMarkObj;
  for (platform::GameObject* o : {markObj, invalidMarkObj}) {
    if (o != nullptr) o->SetActive(false);
  }
}

void MatchInputSwapLogic::unmark() {
  if (platform::GameObject* markObj = m_markObj.Get()) {
    markObj->SetActive(false);
    const glm::vec3 at = markObj->WorldPosition();
    // Only x and z are cleared. The height must survive, because mark and showInvalidMark read it
    // back from this object.
    markObj->SetWorldPosition({0.0f, at.y, 0.0f});
  }
  m_selectedBlock = nullptr;
}

// The block is recorded as selected even when there is no mark object to show.
void MatchInputSwapLogic::mark(MatchBlock& block) {
  if (platform::GameObject* markObj = m_markObj.Get()) {
    const glm::vec3 on = block.GetGameObject().WorldPosition();
    markObj->SetWorldPosition({on.x, markObj->WorldPosition().y, on.z});
    markObj->SetActive(true);
  }
  m_selectedBlock = &block;
}

namespace {
platform::Routine ShowForASecond(platform::Ref<platform::GameObject> object) {
  if (platform::GameObject* o = object.Get()) o->SetActive(true);
  co_yield platform::WaitForSeconds{1.0f};
  // The reference is read again after the wait, since the object may have been destroyed during
  // that second.
  if (platform::GameObject* o = object.Get()) o->SetActive(false);
}
}  // namespace

// Does nothing when the cell has no playground unit or no invalid mark was supplied.
void MatchInputSwapLogic::showInvalidMark(const CPoint& cell) {
  IMatchBoard* board = __LOGIC_::Board();
  CGrid* grid = board != nullptr && cell.IsValid() ? board->Item(cell) : nullptr;
  MatchGridUnit* unit = grid != nullptr ? grid->Item(MatchUnitLayer::PLAYGROUND) : nullptr;
  platform::GameObject* invalid = m_assistSkillInvalidMarkObj.Get();
  if (unit == nullptr || invalid == nullptr) return;
  const glm::vec3 on = unit->GetGameObject().WorldPosition();
  const platform::GameObject* markObj = m_markObj.Get();
  // Uses the selection mark's height when there is one, so both marks lie at the same level.
  const float height = markObj != nullptr ? markObj->WorldPosition().y : invalid->WorldPosition().y;
  invalid->SetWorldPosition({on.x, height, on.z});
  // Without this stop, a tap 0.6 seconds after the last would have its mark hidden by the older
  // routine after only 0.4 seconds.
  platform::StopRoutine(m_invalidMarkCO);
  m_invalidMarkCO = platform::StartRoutine(m_owner, ShowForASecond(platform::Ref<platform::GameObject>(invalid)));
}

// A tap that hits nothing swappable clears any mark left over.
void MatchInputSwapLogic::selectFirst() {
  MatchBlock* current = m_currentdBlock.Get();
  if (current != nullptr && current->IsAvailableSwap()) {
    current->SetFocus();
    mark(*current);
    return;
  }
  unmark();
}

void MatchInputSwapLogic::selectSecond(const CPoint& cell, MatchBlock& selected) {
  MatchBlock* b = blockAt(cell);
  // A null second block is allowed through, because an empty cell can still take part in a swap by
  // way of a dummy block further down.
  if (!selected.IsAvailableSwap() || (b != nullptr && !b->IsAvailableSwap())) {
    unmark();
    return;
  }
  if (b == &selected) {
    // kPointKindCount stands for no booster here. Tapping the selected block again never swaps,
    // and this branch leaves the selection in place.
    if (m_boosterKind == kPointKindCount && selected.UnitKind() == MatchUnitKind::SKILL && selected.IsValidInputDoubleClick()) {
      if (IMatchMode* m = mode()) m->OnDoubleClickedSkill(&selected);
    }
    return;
  }
  const CPoint s = selected.Point();
  const int dr = cell.m_row - s.m_row;
  const int dc = cell.m_col - s.m_col;
  // A step of (0, 1) passes. (1, 1) fails because neither part is zero, and (2, 0) fails because
  // it is too far.
  const bool neighbour = (dr == 0 || dc == 0) && std::abs(dr) <= 1 && std::abs(dc) <= 1;
  if (!neighbour) {
    // A tap on a distant block moves the selection there, so the player can start again without
    // deselecting.
    if (b != nullptr) {
      b->SetFocus();
      mark(*b);
    } else {
      unmark();
    }
    return;
  }
  // Rows grow downward: going from row 4 to row 3 is UP.
  const MatchMilepost d = dr == 0 ? (cell.m_col <= s.m_col ? MatchMilepost::LEFT : MatchMilepost::RIGHT)
                                  : (cell.m_row <= s.m_row ? MatchMilepost::UP : MatchMilepost::DOWN);
  CGrid* from = selected.Grid();
  // The barrier test uses the flags of the cell being left. A refused move plays the reject
  // animation and costs the player the selection.
  if (from == nullptr || !CBarrierHelper::OUT(from->FullBarrierFlags(), d) || !selected.IsVaildInputForMilepost(d)) {
    if (IMatchBlockAnimController* anim = selected.BlockAnimCTRL()) anim->PlayRejectMoving();
    unmark();
    return;
  }
  if (b == nullptr) {
    IMatchBoard* board = __LOGIC_::Board();
    CGrid* target = board != nullptr ? board->Area(cell) : nullptr;
    MatchLogicCore* core = logic();
    // The target is tested before the dummy is made, so a refused swap leaves no dummy behind.
    if (target == nullptr || !target->IsSwapable() || core == nullptr) {
      unmark();
      return;
    }
    b = core->CreateDummyBlock(cell);
  }
  // The pending routine starts by yielding until the end of the frame, so its first look at the
  // block comes after the request below has been made.
  if (m_enablePendingSwap) m_owner.StartPendingSwap(selected);
  request(&selected, b);
  unmark();
}

// Called each frame while a block is held. A drag that is too short, or that points into a gap
// between sectors, leaves the block held and is measured again next frame; a swap or a rejection
// clears it, so one touch makes at most one swap.
void MatchInputSwapLogic::moved(MatchBlock& k, const glm::vec2& position) {
  if (PickingAssist() != nullptr) return;  // no swap while a target is being picked
  const glm::vec2 delta{position.x - m_beginPos.x, position.y - m_beginPos.y};
  // Both sides are squared lengths, which saves a square root.
  if (delta.x * delta.x + delta.y * delta.y < m_sqrDetectLength) return;
  const MatchMilepost d = SwipeDirection(SwipeAngle(delta), delta.x, m_up, m_left, m_Right, m_down);
  if (d == MatchMilepost::END) return;
  // Starts from the block's present cell, not from the cell where the touch began.
  const CPoint t = MatchPointHelper::Navigate(k.Point(), d);
  IMatchBoard* board = __LOGIC_::Board();
  CGrid* target = board != nullptr ? board->Area(t) : nullptr;
  CGrid* from = k.Grid();
  auto reject = [&] {
    if (IMatchBlockAnimController* anim = k.BlockAnimCTRL()) anim->PlayRejectMoving();
    m_currentdBlock = nullptr;
    unmark();
  };
  if (target == nullptr || !target->IsSwapable() || !k.IsVaildInputForMilepost(d) || from == nullptr ||
      !CBarrierHelper::OUT(from->FullBarrierFlags(), d)) {
    reject();
    return;
  }
  MatchBlock* b = target->Block<MatchBlock>();
  // An empty but swappable cell gets a dummy block, so the mode receives two blocks here too.
  if (b == nullptr) {
    MatchLogicCore* core = logic();
    b = core != nullptr ? core->CreateDummyBlock(t) : nullptr;
  }
  if (b == nullptr || !b->IsAvailableSwap()) {
    reject();
    return;
  }
  if (m_enablePendingSwap) m_owner.StartPendingSwap(k);
  request(&k, b);
  m_currentdBlock = nullptr;
  unmark();
}

// Both ways of swapping end here. Without a booster the mode performs a plain swap; otherwise the
// same pair is sent as a booster action carrying its kind.
void MatchInputSwapLogic::request(MatchBlock* first, MatchBlock* second) {
  IMatchMode* m = mode();
  if (m == nullptr) return;
  if (m_boosterKind == kPointKindCount) {
    m->SwapTo(first, second);
    return;
  }
  m->OnBoosterAction(CMatchBoosterSwapActionInfo(m_boosterKind, first, second));
}

// ---- item-action logic ------------------------------------------------------------------------

void MatchInputItemActionLogic::OnRun() {
  if (__LOGIC_::LockUserInput.IsON() || platform::Input::TouchCount() != 1) return;
  const platform::Touch touch = platform::Input::GetTouch(0);
  // The booster acts when the touch begins, not on release, so holding or dragging the finger does
  // not repeat it.
  if (!touchStartsGesture(touch)) return;
  m_owner.OnUserInput();
  MatchLogicCore* core = logic();
  if (core == nullptr) return;
  const CPoint cell = core->WorldToPoint(CMatchScreenSpace::ScreenToWorld(touch.position));
  if (IMatchMode* m = mode()) m->OnBoosterAction(CMatchBoosterItemActionInfo(m_boosterKind, cell));
}

// ---- the component ----------------------------------------------------------------------------

float MatchInput::MeasureSwipeLength() {
  const float dpi = platform::Screen::Dpi();
  if (dpi > 0.0f) {
    // TouchSensitivity is in millimetres, and 25.4 of them make an inch: 254 dpi with 6 mm gives
    // 60 pixels, returned as 3600.
    const float length = dpi * MatchGame::TouchSensitivity / 25.4f;
    return length * length;
  }
  // No screen density: 0.8 of a cell as the main camera shows it (the
  // board's screen space, which follows the camera once it is deployed).
  MatchLogicCore* core = logic();
  const float width = core != nullptr ? core->BlockWidth : 1.0f;
  const glm::vec2 a = CMatchScreenSpace::WorldToScreen({0.0f, 0.0f, 0.0f});
  const glm::vec2 b = CMatchScreenSpace::WorldToScreen({0.8f * width, 0.0f, 0.0f});
  // The origin cancels out in the subtraction, so only the scale matters: 120 pixels per unit and
  // a block width of 1 give 96 pixels, returned as 9216.
  return (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
}

void MatchInput::RemeasureSwipe() {
  // The swap logic holds a copy of the length, so a change of sensitivity or camera scale takes
  // effect only through this call.
  if (MatchInputSwapLogic* swap = SwapLogic()) swap->SetSqrDetectLength(MeasureSwipeLength());
}

void MatchInput::initialize() {
  const float sqr = MeasureSwipeLength();
  // Half the width of the up and down sectors. An offset of 90 gives the limits 45, 45, 135 and
  // 135 with no gaps; 60 gives 30, 60, 120 and 150, so an angle of 40 has no direction.
  const float h = MatchGame::TouchOffsetAngle / 2.0f;
  auto swap = std::make_unique<MatchInputSwapLogic>(*this, sqr, h, 90.0f - h, 90.0f + h, 180.0f - h,
                                                    m_EnablePendingSwap);
  const MatchConfig* config = MatchGame::CFG();
  const auto spawn = [this](const platform::Ref<platform::GameObject>& origin) {
    // A mark missing from the config comes back as null, which SetMarks accepts.
    return origin.Get() != nullptr ? OpalAuto::Spawn(origin.Get(), GetGameObject()) : nullptr;
  };
  if (config != nullptr) swap->SetMarks(spawn(config->SelectedMark), spawn(config->AssistSkillInvalidMark));
  m_logicTable[0] = std::move(swap);
  m_logicTable[1] = std::make_unique<MatchInputItemActionLogic>(*this);
  // Comes last because SetMode picks its logic from the table filled just above.
  SetMode(kPointKindCount);
}

MatchInputSwapLogic* MatchInput::SwapLogic() const { return dynamic_cast<MatchInputSwapLogic*>(m_logicTable[0].get()); }

void MatchInput::SetMode(int boosterKind) {
  // The outgoing logic is cancelled before the switch, so it can let go of its state while it is
  // still current.
  if (m_curLogic != nullptr) m_curLogic->OnCancel();
  OnUserInput();
  if (boosterKind == kBoosterOneHit || boosterKind == kBoosterSSphereHit) {
    m_curLogic = m_logicTable[1].get();
  } else {
    m_curLogic = m_logicTable[0].get();
    // Kinds the swap logic has no special handling for are folded into kPointKindCount, the value
    // that selectSecond and request test for plain play.
    if (boosterKind != kBoosterSwap) boosterKind = kPointKindCount;
  }
  if (m_curLogic != nullptr) m_curLogic->SetBoosterType(boosterKind);
}

void MatchInput::Reset() {
  if (m_curLogic != nullptr) m_curLogic->Reset();
}

// Tells the mode first and the optional listener second.
void MatchInput::OnUserInput() {
  if (IMatchMode* m = mode()) m->OnUserInput();
  if (m_onUserInput) m_onUserInput();
}

void MatchInput::Update() {
  // The window may have changed size since the last touch.
  if (platform::Input::TouchCount() > 0) CMatchScreenSpace::FollowMainCamera();
  // Runs after the mapping has been refreshed, so this frame's touch is converted with the current
  // camera.
  if (m_curLogic != nullptr) m_curLogic->OnRun();
}

void MatchInput::OnApplicationPause(bool paused) {
  if (paused && m_curLogic != nullptr) m_curLogic->OnPause();
}

void MatchInput::StartPendingSwap(MatchBlock& block) {
  // Stops the earlier watcher, so the handle refers to the latest swap alone.
  platform::StopRoutine(m_pendingSwap);
  m_pendingSwap = platform::StartRoutine(*this, co_pendingSwap(platform::Ref<MatchBlock>(&block)));
}

// Waits until the block is swappable again, has left the grid or is gone. It holds a Ref rather
// than a raw pointer because the block may be destroyed between frames.
platform::Routine MatchInput::co_pendingSwap(platform::Ref<MatchBlock> block) {
  for (;;) {
    co_yield platform::WaitForEndOfFrame{};
    MatchBlock* b = block.Get();
    if (b == nullptr || !onBoard(b) || b->IsAvailableSwap()) break;
  }
  m_pendingSwap = {};
}
