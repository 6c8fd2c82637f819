#pragma once
// The catch game the player may play while the remote content downloads on
// the patch screen: blocks fall, a character dragged left and right catches
// them, good kinds score and the one bad kind costs points. The last game's
// score is kept in the device's preferences and shown as the high score the
// next time. Everything is in the interface's anchored units: x from -540
// to 540, y upwards.
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/anim/animation_curve.h"
#include "platform/object/object.h"
#include "platform/object/ref.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

struct MiniGameConst {
  static constexpr float BEGIN_Y = 600.0f;
  static constexpr float MIN_X = -540.0f;
  static constexpr float MAX_X = 540.0f;
};

// One authored effect: a curve over normalised time, its length in seconds.
class AnimCurve {
 public:
  platform::AnimationCurve curve;
  float time = 0.3f;
  float tick = 0.0f;
  bool isPlaying = false;
  FIELDS(curve, time)

  void Play() {
    tick = 0.0f;
    isPlaying = true;
  }
  void Stop() { isPlaying = false; }
  void Advance(float deltaTime) { tick += deltaTime; }
  // The curve at tick / time, the time clamped to 0..1 (a zero length
  // answers the curve's end).
  float GetValue() const;
  glm::vec3 GetScale() const { return glm::vec3(GetValue()); }
  bool IsEnd() const { return time <= tick; }
};

// Recycled copies of one template: a copy waits switched off under the
// container until it is taken again.
template <class T>
class ObjectPool {
 public:
  void SetTemplate(T* origin) { m_origin = origin; }
  void SetContainer(platform::GameObject* container) { m_container = container; }
  // The last recycled copy, or a new one; switched on under `parent`.
  T* Get(platform::GameObject* parent);
  void Recycle(T* item);
  std::size_t Pooled() const { return m_pool.size(); }

 private:
  platform::Ref<T> m_origin;
  platform::Ref<platform::GameObject> m_container;
  std::vector<platform::Ref<T>> m_pool;
};

class MiniGameBlock : public platform::Component {
 public:
  static constexpr float shrinkY = -300.0f;
  static constexpr float minY = -420.0f;

  platform::Ref<platform::Image> image;
  float fallSpeed = -400.0f;
  std::vector<platform::Ref<platform::Sprite>> blockSprties;
  // Where a layout gives the kinds' sprites: images (one per kind) whose
  // atlas binders put the sprite in; a layout names no sprite asset itself.
  // A kind without a sprite in `blockSprties` draws its look's.
  std::vector<platform::Ref<platform::Image>> blockLooks;
  AnimCurve shrinkCurve;
  AnimCurve endAnimCurve;
  int BlockIndex = 0;
  FIELDS(image, fallSpeed, blockSprties, blockLooks, shrinkCurve, endAnimCurve)

  void SetBlockIndex(int kind);
  void PlayEnd() { endAnimCurve.Play(); }
  platform::RectTransform* Rect() const { return GetGameObject().GetComponent<platform::RectTransform>(); }

  void OnEnable() override;
  void Start() override;
  void Update() override;
};

class MiniGamePlayer : public platform::Component {
 public:
  platform::Ref<platform::Image> image;
  platform::Ref<platform::RectTransform> collTrans;
  platform::Ref<platform::Sprite> happySprite;
  platform::Ref<platform::Sprite> sadSprite;
  // The layout's bound images of the two faces, as the blocks' looks.
  platform::Ref<platform::Image> happyLook;
  platform::Ref<platform::Image> sadLook;
  AnimCurve showAnimCurve;
  AnimCurve sadAnimCurve;
  AnimCurve happyAnimCurve;
  AnimCurve endAnimCurve;
  float moveSpeed = 800.0f;
  bool isMouseDown = false;
  glm::vec2 lastPressPos{0.0f};
  FIELDS(image, collTrans, happySprite, sadSprite, happyLook, sadLook, showAnimCurve, sadAnimCurve, happyAnimCurve,
         endAnimCurve, moveSpeed)

  void PlayBegin() { showAnimCurve.Play(); }
  void PlayEnd() { endAnimCurve.Play(); }
  void PlayHappy();
  void PlaySad();
  platform::RectTransform* GetCollRect() const { return collTrans.Get(); }
  platform::Sprite* HappyFace() const;
  platform::Sprite* SadFace() const;

  void Awake() override;
  void Update() override;

 private:
  void follow(float deltaTime);
};

class MiniGameScoreUI : public platform::Component {
 public:
  platform::Ref<platform::GameObject> scoreBG;
  platform::Ref<platform::Text> scoreTxt;
  platform::Ref<platform::Text> highScoreTxt;
  AnimCurve showAnimCurve;
  AnimCurve hideAnimCurve;
  FIELDS(scoreBG, scoreTxt, highScoreTxt, showAnimCurve, hideAnimCurve)

  void SetScore(int score);
  void SetHighScore(int score);
  void PlayBegin() { showAnimCurve.Play(); }
  void PlayEnd() { hideAnimCurve.Play(); }

  void Update() override;
};

class MiniGameSmoke : public platform::Component {
 public:
  float lifeTick = 0.0f;
  float lifeTime = 0.3f;
  bool IsDead = false;
  FIELDS(lifeTime)

  void OnEnable() override {
    lifeTick = 0.0f;
    IsDead = false;
  }
  void Update() override;
};

class MiniGame : public platform::Component {
 public:
  static constexpr int BLOCK_COUNT = 4;  // kind 0 is the bad one
  static constexpr const char* LOADING_MINIGAME_SCORE = "LOADING_MINIGAME_SCORE";

  float createRateMin = 0.3f;
  float createRateMax = 0.5f;
  platform::Ref<MiniGameBlock> blockTemplate;
  platform::Ref<platform::GameObject> blockContainer;
  platform::Ref<MiniGameSmoke> smokeTemplate;
  platform::Ref<MiniGameScoreUI> scoreUI;
  FIELDS(createRateMin, createRateMax, blockTemplate, blockContainer, smokeTemplate, scoreUI)

  void PlayGame();
  void EndGame();

  bool IsPlaying() const { return isPlaying; }
  int Score() const { return score; }
  const std::vector<platform::Ref<MiniGameBlock>>& ActiveBlocks() const { return activeBlocks; }
  const std::vector<platform::Ref<MiniGameSmoke>>& Smokes() const { return smokes; }
  MiniGamePlayer* Player() const { return player.Get(); }
  platform::GameObject* PoolTrans() const { return poolTrans.Get(); }

  void Awake() override;
  void Update() override;

 private:
  void createBlock();
  void catchBlock(MiniGameBlock& block);

  platform::Ref<platform::GameObject> poolTrans;
  platform::Ref<MiniGamePlayer> player;
  float createBlockTick = 0.5f;
  ObjectPool<MiniGameBlock> blockPool;
  std::vector<platform::Ref<MiniGameBlock>> activeBlocks;
  ObjectPool<MiniGameSmoke> smokePool;
  std::vector<platform::Ref<MiniGameSmoke>> smokes;
  int score = 0;
  bool isPlaying = false;
};

void RegisterMiniGameTypes();
