#pragma once
// The player's touches on the board: selecting a block and tapping or
// swiping it onto a neighbour (a swap request to the mode), double-tapping
// a skill, and aiming a one-cell booster. Two input logics, one current:
// the swap logic (plain swaps and the swap booster) and the item-action
// logic (boosters that hit one cell).
#include <array>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>

#include "framework/app/core/opal_component.h"
#include "match/logic/match_game.h"
#include "match_engine/board/match_grid_types.h"
#include "match_engine/board/match_point.h"
#include "match_engine/board/unit_templates.h"
#include "platform/object/ref.h"
#include "platform/routine/routine.h"

class MatchBlock;
class MatchInput;

// Screen pixels to the board's world plane and back: an orthographic view
// square on the board (+x to the right, +z up), `PixelsPerUnit` pixels per
// world unit, the world point `Origin` at the screen's (0, 0).
struct CMatchScreenSpace {
  static inline float PixelsPerUnit = 100.0f;
  static inline glm::vec2 Origin{0.0f, 0.0f};
  static glm::vec3 ScreenToWorld(const glm::vec2& screen);
  static glm::vec2 WorldToScreen(const glm::vec3& world);
  // Takes the scale and origin from the scene's camera when it is
  // orthographic and the screen has a size; leaves them otherwise.
  static void FollowMainCamera();
  static void __Reset() {
    PixelsPerUnit = 100.0f;
    Origin = {0.0f, 0.0f};
  }
};

class IMatchInput {
 public:
  virtual ~IMatchInput() = default;
  virtual void SetMode(int boosterKind) = 0;
  virtual void Reset() = 0;
  virtual void RegisterUserInput(const VoidDelegate<>& callback) = 0;
  virtual void UnregisterUserInput(const VoidDelegate<>& callback) = 0;
};

class IMatchInputLogic {
 public:
  virtual ~IMatchInputLogic() = default;
  virtual void SetBoosterType(int kind) = 0;
  virtual void OnRun() = 0;
  virtual void OnCancel() = 0;
  virtual void OnPause() = 0;
  virtual void Reset() = 0;
};

constexpr int kBoosterSwap = 5;
constexpr int kBoosterOneHit = 6;
constexpr int kBoosterSSphereHit = 7;

// The swipe's direction from its angle to the screen's up direction, in
// degrees; END in the dead zone between sectors.
MatchMilepost SwipeDirection(float angle, float deltaX, float up, float left, float right, float down);
// The angle between a screen delta and the screen's up direction.
float SwipeAngle(const glm::vec2& delta);

class CMatchBoosterSwapActionInfo final : public CMatchBoosterInfo {
 public:
  CMatchBoosterSwapActionInfo(int kind, MatchBlock* first, MatchBlock* second)
      : CMatchBoosterInfo(kind), FristBlock(first), SecondBlock(second) {}
  MatchBlock* FristBlock;
  MatchBlock* SecondBlock;
};

class CMatchBoosterItemActionInfo final : public CMatchBoosterInfo {
 public:
  CMatchBoosterItemActionInfo(int kind, const CPoint& point) : CMatchBoosterInfo(kind), Point(point) {}
  CPoint Point;
};

class MatchInputSwapLogic final : public IMatchInputLogic {
 public:
  MatchInputSwapLogic(MatchInput& owner, float sqrDetectLength, float up, float left, float right, float down,
                      bool enablePendingSwap);
  void SetBoosterType(int kind) override { m_boosterKind = kind; }
  int BoosterKind() const { return m_boosterKind; }
  void OnRun() override;
  void OnCancel() override { unmark(); }
  void OnPause() override;
  void Reset() override { unmark(); }
  void SetPendingSwap(bool on) { m_enablePendingSwap = on; }
  bool IsFirstBlock() const { return m_selectedBlock.Get() != nullptr; }
  MatchBlock* SelectedBlock() const { return m_selectedBlock.Get(); }
  float SqrDetectLength() const { return m_sqrDetectLength; }
  void SetSqrDetectLength(float sqr) { m_sqrDetectLength = sqr; }
  float Up() const { return m_up; }
  float Left() const { return m_left; }
  float Right() const { return m_Right; }
  float Down() const { return m_down; }
  // The selection mark and the assistant's invalid-cell mark, spawned hidden
  // from the match configuration; either may be missing.
  void SetMarks(platform::GameObject* markObj, platform::GameObject* invalidMarkObj);
  platform::GameObject* MarkObj() const { return m_markObj.Get(); }
  platform::GameObject* InvalidMarkObj() const { return m_assistSkillInvalidMarkObj.Get(); }

 private:
  void begin(const glm::vec2& position);
  void end();
  void moved(MatchBlock& block, const glm::vec2& position);
  void unmark();
  void mark(MatchBlock& block);
  void showInvalidMark(const CPoint& cell);
  void selectFirst();
  void selectSecond(const CPoint& cell, MatchBlock& selected);
  void request(MatchBlock* first, MatchBlock* second);
  void startPendingSwap(MatchBlock& block);
  MatchBlock* blockAt(const CPoint& cell) const;
  CPoint cellOf(const glm::vec2& screen) const;

  MatchInput& m_owner;
  platform::Ref<MatchBlock> m_selectedBlock;
  platform::Ref<MatchBlock> m_currentdBlock;
  platform::Ref<platform::GameObject> m_markObj;
  platform::Ref<platform::GameObject> m_assistSkillInvalidMarkObj;
  platform::RoutineHandle m_invalidMarkCO;
  glm::vec3 m_beginPos{0.0f};
  float m_sqrDetectLength;
  float m_up;
  float m_left;
  float m_Right;
  float m_down;
  bool m_enablePendingSwap;
  int m_boosterKind = kPointKindCount;
  bool m_isBegin = false;
};

class MatchInputItemActionLogic final : public IMatchInputLogic {
 public:
  explicit MatchInputItemActionLogic(MatchInput& owner) : m_owner(owner) {}
  void SetBoosterType(int kind) override { m_boosterKind = kind; }
  int BoosterKind() const { return m_boosterKind; }
  void OnRun() override;
  void OnCancel() override {}
  void OnPause() override {}
  void Reset() override {}

 private:
  MatchInput& m_owner;
  int m_boosterKind = kPointKindCount;
};

class MatchInput : public OpalComponent, public IMatchInput {
 public:
  enum class MILoicType : int { SWAP = 0, ITEM_ACTION = 1, COUNT = 2 };

  bool m_EnablePendingSwap = false;
  FIELDS(m_EnablePendingSwap)

  void SetMode(int boosterKind) override;
  void Reset() override;
  void RegisterUserInput(const VoidDelegate<>& callback) override { m_onUserInput += callback; }
  void UnregisterUserInput(const VoidDelegate<>& callback) override { m_onUserInput -= callback; }
  void OnUserInput();
  void Update() override;
  void OnApplicationPause(bool paused) override;

  IMatchInputLogic* CurrentLogic() const { return m_curLogic; }
  MatchInputSwapLogic* SwapLogic() const;
  bool IsPendingSwap() const { return IsRunning(m_pendingSwap); }
  void StartPendingSwap(MatchBlock& block);
  // The squared swipe length in screen pixels: from the screen's density,
  // else 0.8 of a cell projected on the screen.
  static float MeasureSwipeLength();
  // Measures again once the camera shows the board: at initialisation the
  // stage's camera is not yet followed, and its scale decides the length.
  void RemeasureSwipe();

  // Whether a screen point lies over an interface element; touches there
  // start no gesture. Unset, the interface's own touch test answers: a
  // graphic that takes touches at that point covers the board.
  static inline std::function<bool(const glm::vec2&)> IsOverInterface;

 protected:
  void initialize() override;

 private:
  platform::Routine co_pendingSwap(platform::Ref<MatchBlock> block);

  std::array<std::unique_ptr<IMatchInputLogic>, 2> m_logicTable;
  IMatchInputLogic* m_curLogic = nullptr;  // one of m_logicTable
  VoidDelegate<> m_onUserInput;
  platform::RoutineHandle m_pendingSwap;
};
