#pragma once
// The single obstacles' presentation: one skeletal-animation controller
// per family over the block layers. Each family's clip table is indexed so
// that a movement direction is the index of its moving clip and direction
// + 10 the index of its landing; the damage flashes follow the family's
// own clips. The cookie and paprika controllers also show the lives left
// as skins (skin index = lives - 1).
#include <memory>
#include <string>

#include "match_engine/flow/features/unit_anim.h"


enum class MatchSingleCookieAnimType : int {
  TOUCH = 0, UP_MOVING = 1, DOWN_MOVING = 2, CREATE = 3, LEFT_MOVING = 4, LEFT_UP_MOVING = 5,
  LEFT_DOWN_MOVING = 6, SPAWN = 7, RIGHT_MOVING = 8, RIGHT_UP_MOVING = 9, RIGHT_DOWN_MOVING = 10, UP_MOVE_END = 11,
  DOWN_MOVE_END = 12, LEFT_MOVE_END = 14, LEFT_UP_MOVE_END = 15, LEFT_DOWN_MOVE_END = 16, RIGHT_MOVE_END = 18,
  RIGHT_UP_MOVE_END = 19, RIGHT_DOWN_MOVE_END = 20, BREAK = 13, REJECT_MOVING = 17, GESTURE = 21, ENABLE = 22, DISABLE = 23, DAMAGE_02 = 24,
  DAMAGE_03 = 25, DAMAGE_04 = 26, DAMAGE_05 = 27, DAMAGE_FX_UP = 28, DAMAGE_FX_UP_LEFT = 29, DAMAGE_FX_LEFT = 30,
  DAMAGE_FX_LEFT_DOWN = 31, DAMAGE_FX_DOWN = 32, DAMAGE_FX_RIGHT_DOWN = 33, DAMAGE_FX_RIGHT = 34, DAMAGE_FX_UP_RIGHT = 35
};
enum class MatchSinglePaprikaAnimType : int {
  TOUCH = 0, UP_MOVING = 1, DOWN_MOVING = 2, CREATE = 3, LEFT_MOVING = 4, LEFT_UP_MOVING = 5,
  LEFT_DOWN_MOVING = 6, SPAWN = 7, RIGHT_MOVING = 8, RIGHT_UP_MOVING = 9, RIGHT_DOWN_MOVING = 10, UP_MOVE_END = 11,
  DOWN_MOVE_END = 12, LEFT_MOVE_END = 14, LEFT_UP_MOVE_END = 15, LEFT_DOWN_MOVE_END = 16, RIGHT_MOVE_END = 18,
  RIGHT_UP_MOVE_END = 19, RIGHT_DOWN_MOVE_END = 20, BREAK = 13, REJECT_MOVING = 17, GESTURE = 21, ENABLE = 22, DISABLE = 23, DAMAGE_02 = 24,
  DAMAGE_03 = 25, DAMAGE_FX_UP = 26, DAMAGE_FX_UP_LEFT = 27, DAMAGE_FX_LEFT = 28, DAMAGE_FX_LEFT_DOWN = 29,
  DAMAGE_FX_DOWN = 30, DAMAGE_FX_RIGHT_DOWN = 31, DAMAGE_FX_RIGHT = 32, DAMAGE_FX_UP_RIGHT = 33
};
enum class MatchSingleAshAnimType : int {
  TOUCH = 0, UP_MOVING = 1, DOWN_MOVING = 2, CREATE = 3, LEFT_MOVING = 4, LEFT_UP_MOVING = 5,
  LEFT_DOWN_MOVING = 6, SPAWN = 7, RIGHT_MOVING = 8, RIGHT_UP_MOVING = 9, RIGHT_DOWN_MOVING = 10, UP_MOVE_END = 11,
  DOWN_MOVE_END = 12, LEFT_MOVE_END = 14, LEFT_UP_MOVE_END = 15, LEFT_DOWN_MOVE_END = 16, RIGHT_MOVE_END = 18,
  RIGHT_UP_MOVE_END = 19, RIGHT_DOWN_MOVE_END = 20, BREAK = 13, REJECT_MOVING = 17, GESTURE = 21, ENABLE = 22, DISABLE = 23, DAMAGE_FX_UP = 24,
  DAMAGE_FX_UP_LEFT = 25, DAMAGE_FX_LEFT = 26, DAMAGE_FX_LEFT_DOWN = 27, DAMAGE_FX_DOWN = 28,
  DAMAGE_FX_RIGHT_DOWN = 29, DAMAGE_FX_RIGHT = 30, DAMAGE_FX_UP_RIGHT = 31
};
enum class MatchSingleNoteAnimType : int {
  TOUCH = 0, UP_MOVING = 1, DOWN_MOVING = 2, CREATE = 3, LEFT_MOVING = 4, LEFT_UP_MOVING = 5,
  LEFT_DOWN_MOVING = 6, SPAWN = 7, RIGHT_MOVING = 8, RIGHT_UP_MOVING = 9, RIGHT_DOWN_MOVING = 10, UP_MOVE_END = 11,
  DOWN_MOVE_END = 12, LEFT_MOVE_END = 14, LEFT_UP_MOVE_END = 15, LEFT_DOWN_MOVE_END = 16, RIGHT_MOVE_END = 18,
  RIGHT_UP_MOVE_END = 19, RIGHT_DOWN_MOVE_END = 20, REJECT_MOVING = 13, GESTURE = 17, ENABLE = 21, DISABLE = 22, DAMAGE_FX_UP = 23,
  DAMAGE_FX_UP_LEFT = 24, DAMAGE_FX_LEFT = 25, DAMAGE_FX_LEFT_DOWN = 26, DAMAGE_FX_DOWN = 27,
  DAMAGE_FX_RIGHT_DOWN = 28, DAMAGE_FX_RIGHT = 29, DAMAGE_FX_UP_RIGHT = 30
};

enum class MatchSingleCookieSkinType : int { LIFE_1 = 0, LIFE_2 = 1, LIFE_3 = 2, LIFE_4 = 3, LIFE_5 = 4 };
enum class MatchSinglePaprikaSkinType : int { LIFE_1 = 0, LIFE_2 = 1, LIFE_3 = 2 };

class MatchSingleCookieAnimConfig final : public MatchAnimConfig<MatchSingleCookieAnimType> {};
class MatchSinglePaprikaAnimConfig final : public MatchAnimConfig<MatchSinglePaprikaAnimType> {};
class MatchSingleAshAnimConfig final : public MatchAnimConfig<MatchSingleAshAnimType> {};
class MatchSingleNoteAnimConfig final : public MatchAnimConfig<MatchSingleNoteAnimType> {};
class MatchSingleCookieSkinData final : public MatchSkinData<MatchSingleCookieSkinType> {};
class MatchSinglePaprikaSkinData final : public MatchSkinData<MatchSinglePaprikaSkinType> {};

// Where a family's clips sit in its table; -1 for a clip it has not.
struct CSingleAnimLayout {
  int breakClip;
  int rejectMoving;
  int gesture;
  int enable;
  int disable;
  int dmgFxOffset;
};

class MatchSingleAnimControlBase : public MatchAnimController<MatchBlockAnimLayer>, public IMatchBlockAnimController {
 public:
  static constexpr int LAYER_DEFAULT = 0;
  static constexpr int LAYER_FLINCH = 1;
  static constexpr int LAYER_DAMAGE_FX = 2;
  static constexpr int LAYER_MOVEMENT = 3;
  static constexpr int LAYER_LIFE = 4;
  static constexpr int MOVE_END_OFFSET = 10;

  void Clear() override;
  void Reset() override { Clear(); }
  void PlayCreate() override;
  void PlaySpawn() override;
  void PlayIdle() override;
  void PlayTouch(bool isHint) override;
  void PlayRejectMoving() override;
  void ChangeMoving(MatchDirection dir) override;
  void PlayMove(MatchDirection dir) override;
  void PlayMoveEnd(bool isHint) override;
  void PlayDie() override;
  void PlayGesture(int gesture) override;
  void PlayEnable() override;
  void PlayDisable() override;
  void PlayDamageFX(int gesture) override;

  // The lives of a multi-life single (cookie and paprika only).
  virtual void OnDynamicSpawned(int /*life*/) {}
  virtual void DecreaseLife(int /*livesLeft*/) {}

  // The landing the last move chose, or -1.
  int MoveEndEntry() const { return m_animMoveEnd; }

 protected:
  std::unique_ptr<CMatchAnimPlayerCore> instanceAnimPlayer() override;
  virtual const CSingleAnimLayout& layout() const = 0;
  // The family's clip at an index; none outside its table or for an empty entry.
  virtual const std::string* clip(int index) const = 0;
  void play(int layer, int index, void (CMatchAnimPlayerCore::*form)(int, const std::string&));

  int m_animMoveEnd = -1;
};

template <class TCONFIG>
class MatchSingleAnimController : public MatchSingleAnimControlBase {
 public:
  platform::Ref<TCONFIG> m_animConfig;
  FIELDS(m_skeletonAnim, m_animConfig)

 protected:
  const std::string* clip(int index) const override {
    const TCONFIG* config = m_animConfig.Get();
    const std::string* name = config != nullptr ? config->Item(index) : nullptr;
    return name != nullptr && !name->empty() ? name : nullptr;
  }
};

// Shows lives by skin and plays the clip of each life lost.
template <class TCONFIG, class TSKIN>
class MatchSingleLifeAnimController : public MatchSingleAnimController<TCONFIG> {
 public:
  static constexpr int DAMAGE_CLIP_OFFSET = 23;

  void OnDynamicSpawned(int life) override {
    setSkin(life - 1);
    this->Clear();
  }
  // Plays the clip of `livesLeft` + 23 (DAMAGE_02 for one life left), then
  // shows the skin of the lives left.
  void DecreaseLife(int livesLeft) override {
    const std::string* name = this->clip(livesLeft + DAMAGE_CLIP_OFFSET);
    CMatchAnimPlayerCore* player = this->AnimPlayer();
    if (name == nullptr || player == nullptr) {
      setSkin(livesLeft - 1);
      return;
    }
    platform::Ref<MatchSingleLifeAnimController> self(this);
    player->PlayForSkin(MatchSingleAnimControlBase::LAYER_LIFE, *name, [self, livesLeft] {
      if (MatchSingleLifeAnimController* ctrl = self.Get()) ctrl->setSkin(livesLeft - 1);
    });
  }
  int SkinIndex() const { return m_skinIndex; }

 protected:
  void initialize() override {
    MatchSingleAnimController<TCONFIG>::initialize();
    m_skinCtrl = std::make_unique<CMatchSkinCtrl<TSKIN>>(*this);
  }
  void setSkin(int index) {
    m_skinIndex = index;
    if (m_skinCtrl) m_skinCtrl->SetSkin(index);
  }

 private:
  std::unique_ptr<CMatchSkinCtrl<TSKIN>> m_skinCtrl;
  int m_skinIndex = -1;
};

class MatchSingleCookieAnimController final
    : public MatchSingleLifeAnimController<MatchSingleCookieAnimConfig, MatchSingleCookieSkinType> {
 protected:
  const CSingleAnimLayout& layout() const override;
};

class MatchSinglePaprikaAnimController final
    : public MatchSingleLifeAnimController<MatchSinglePaprikaAnimConfig, MatchSinglePaprikaSkinType> {
 protected:
  const CSingleAnimLayout& layout() const override;
};

class MatchSingleAshAnimController final : public MatchSingleAnimController<MatchSingleAshAnimConfig> {
 protected:
  const CSingleAnimLayout& layout() const override;
};

// Notes and bats have no break clip: they only leave through a black hole,
// which skips the die animation; asking for one is refused with a log line.
class MatchSingleNoteAnimController final : public MatchSingleAnimController<MatchSingleNoteAnimConfig> {
 protected:
  const CSingleAnimLayout& layout() const override;
};
