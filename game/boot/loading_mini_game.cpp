/*
 * Runs a small catching game: blocks fall, the player drags a catcher sideways, good blocks add to
 * the score and the bad kind takes from it. MiniGame leads the round: its Update makes blocks,
 * tests them against the catcher and gives used blocks and finished smokes back to two pools.
 * Blocks, player, score panel and smoke each advance their own movement or timer in their own
 * Update. Awake has to fill in the pools before PlayGame opens the round; EndGame closes it,
 * stores the score and starts the closing animations.
 */
#include "game/boot/loading_mini_game.h"

#include <algorithm>

#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/object/clone.h"
#include "platform/object/component_registry.h"
#include "platform/object/world.h"
#include "platform/storage/preferences.h"

namespace {

float Dt() { return static_cast<float>(platform::Time::DeltaTime()); }

platform::World& TheWorld() { return *platform::World::Current(); }

// The shipped patch scene has no art for the game: a kind without a sprite
// is told apart by its colour (kind 0, the bad one, is dark).
constexpr glm::vec4 kKindColours[MiniGame::BLOCK_COUNT] = {
    {0.25f, 0.12f, 0.16f, 1.0f}, {0.95f, 0.42f, 0.45f, 1.0f}, {0.45f, 0.8f, 0.45f, 1.0f}, {0.45f, 0.6f, 0.98f, 1.0f}};

// Edges that merely touch count as an overlap: spans 0..10 and 10..20 meet at 10.
bool Overlaps(const platform::UiRect& a, const platform::UiRect& b) {
  return a.min.x <= b.Max().x && b.min.x <= a.Max().x && a.min.y <= b.Max().y && b.min.y <= a.Max().y;
}

void SetScale(platform::GameObject& object, glm::vec3 scale) { object.GetTransform().localScale = scale; }

}  // namespace

float AnimCurve::GetValue() const {
  // Progress is the share of the running time, held within 0..1: tick 0.5 of time 2 reads the
  // curve at 0.25. A time of zero or less reads the curve's end and avoids a division by zero.
  const float t = time > 0.0f ? std::clamp(tick / time, 0.0f, 1.0f) : 1.0f;
  return curve.Evaluate(t);
}

template <class T>
T* ObjectPool<T>::Get(platform::GameObject* parent) {
  platform::World& world = TheWorld();
  // The item given back last is reused first. Entries whose object has been destroyed are dropped
  // on the way, and a copy of the template is made only when none is left.
  while (!m_pool.empty()) {
    platform::Ref<T> ref = m_pool.back();
    m_pool.pop_back();
    T* item = ref.Get();
    if (item == nullptr) continue;  // went with its scene
    world.SetParent(item->GetGameObject(), parent, false);
    world.SetActive(item->GetGameObject(), true);
    return item;
  }
  T* origin = m_origin.Get();
  if (origin == nullptr) return nullptr;
  platform::GameObject& copy = platform::CloneTree(world, origin->GetGameObject(), parent);
  // The template may be switched off in the scene, so the copy is switched on explicitly.
  world.SetActive(copy, true);
  return copy.GetComponent<T>();
}

template <class T>
void ObjectPool<T>::Recycle(T* item) {
  // MiniGame::Update passes null for items that no longer exist, so null has to be accepted.
  if (item == nullptr) return;
  // An item must be given back only once per use: twice in the list, it could be handed to two
  // users at the same time.
  m_pool.emplace_back(item);
  platform::World& world = TheWorld();
  world.SetActive(item->GetGameObject(), false);
  world.SetParent(item->GetGameObject(), m_container.Get(), false);
}

// The pool's member bodies are in this source file, so a further pooled type needs its own line
// here for other source files to link against it.
template class ObjectPool<MiniGameBlock>;
template class ObjectPool<MiniGameSmoke>;

// --- block -------------------------------------------------------------------

void MiniGameBlock::SetBlockIndex(int kind) {
  // Stored before the image is looked up, because scoring depends on the kind even when the block
  // has no image.
  BlockIndex = kind;
  platform::Image* img = image.Get();
  if (img == nullptr) return;
  const auto at = static_cast<std::size_t>(kind);
  // A kind outside the list gives no sprite instead of reading past its end; the image at the same
  // place in blockLooks is tried next.
  platform::Sprite* sprite = kind >= 0 && at < blockSprties.size() ? blockSprties[at].Get() : nullptr;
  if (sprite == nullptr && kind >= 0 && at < blockLooks.size() && blockLooks[at].Get() != nullptr) {
    sprite = blockLooks[at]->GetSprite();
  }
  img->SetSprite(sprite);
  if (sprite == nullptr && kind >= 0 && kind < MiniGame::BLOCK_COUNT) img->SetColor(kKindColours[kind]);
}

// A pooled block returns with the scale and end animation of its last use, so both are reset each
// time it is switched on.
void MiniGameBlock::OnEnable() {
  SetScale(GetGameObject(), glm::vec3(1.0f));
  endAnimCurve.Stop();
  endAnimCurve.tick = 0.0f;
}

void MiniGameBlock::Start() { SetScale(GetGameObject(), glm::vec3(1.0f)); }

void MiniGameBlock::Update() {
  // The end curve is not stopped when it runs out: playing and ended together mark a finished
  // block, which then keeps its place and scale. Stopping the curve here would let the block fall
  // again.
  if (endAnimCurve.isPlaying && endAnimCurve.IsEnd()) return;
  platform::RectTransform* rect = Rect();
  if (rect == nullptr) return;
  const float dt = Dt();
  glm::vec2 at = rect->AnchoredPosition();
  // The speed is added, so it has to be negative for a block to come down towards shrinkY and
  // minY.
  at.y += fallSpeed * dt;
  rect->SetAnchoredPosition(at);
  if (endAnimCurve.isPlaying) {
    endAnimCurve.Advance(dt);
    SetScale(GetGameObject(), endAnimCurve.GetScale());
  } else if (at.y < shrinkY) {
    // Goes from 0 at shrinkY to 1 at minY, so halfway between them the shrink curve is read at
    // 0.5. Below minY the value stays at 1 until MiniGame takes the block away.
    const float t = std::clamp((at.y - shrinkY) / (minY - shrinkY), 0.0f, 1.0f);
    SetScale(GetGameObject(), glm::vec3(shrinkCurve.curve.Evaluate(t)));
  }
}

// --- player ------------------------------------------------------------------

void MiniGamePlayer::Awake() { SetScale(GetGameObject(), glm::vec3(0.0f)); }

namespace {
// The sprite set directly wins; without one the sprite of the look image is used, and with neither
// the face is null.
platform::Sprite* FaceOf(const platform::Ref<platform::Sprite>& sprite, const platform::Ref<platform::Image>& look) {
  if (sprite.Get() != nullptr) return sprite.Get();
  return look.Get() != nullptr ? look->GetSprite() : nullptr;
}
}  // namespace

platform::Sprite* MiniGamePlayer::HappyFace() const { return FaceOf(happySprite, happyLook); }
platform::Sprite* MiniGamePlayer::SadFace() const { return FaceOf(sadSprite, sadLook); }

// Happy and sad exclude each other: each stops the other's curve, or Update would advance both at
// once.
void MiniGamePlayer::PlayHappy() {
  sadAnimCurve.Stop();
  happyAnimCurve.Play();
  if (platform::Image* img = image.Get()) img->SetSprite(HappyFace());
}

void MiniGamePlayer::PlaySad() {
  happyAnimCurve.Stop();
  sadAnimCurve.Play();
  if (platform::Image* img = image.Get()) img->SetSprite(SadFace());
}

void MiniGamePlayer::Update() {
  const float dt = Dt();
  // The entrance comes before everything else: while it plays, the player cannot be steered and no
  // other curve advances.
  if (showAnimCurve.isPlaying) {
    showAnimCurve.Advance(dt);
    SetScale(GetGameObject(), showAnimCurve.GetScale());
    if (showAnimCurve.IsEnd()) showAnimCurve.Stop();
    return;
  }
  // The end curve is not stopped here, so once it has begun this branch is taken frame after frame
  // and the player no longer follows the pointer.
  if (endAnimCurve.isPlaying) {
    endAnimCurve.Advance(dt);
    SetScale(GetGameObject(), endAnimCurve.GetScale());
    return;
  }
  follow(dt);
  if (happyAnimCurve.isPlaying) {
    happyAnimCurve.Advance(dt);
    if (happyAnimCurve.IsEnd()) {
      happyAnimCurve.Stop();
    } else {
      SetScale(GetGameObject(), happyAnimCurve.GetScale());
    }
  }
  // The sad curve serves as a timer: it sets no scale, and when it ends the happy face comes back
  // as the resting one.
  if (sadAnimCurve.isPlaying) {
    sadAnimCurve.Advance(dt);
    if (sadAnimCurve.IsEnd()) {
      if (platform::Image* img = image.Get()) img->SetSprite(HappyFace());
      sadAnimCurve.Stop();
    }
  }
}

void MiniGamePlayer::follow(float deltaTime) {
  // The primary pointer is the first touch (the window feeds the mouse as one).
  const std::vector<platform::Touch>& touches = platform::Input::Touches();
  if (touches.empty()) {
    isMouseDown = false;
    return;
  }
  const platform::Touch& touch = touches.front();
  if (touch.phase == platform::TouchPhase::Began) {
    isMouseDown = true;
    // Starting from the touch's own position makes the first movement zero, so the player does not
    // jump to the finger.
    lastPressPos = touch.position;
  } else if (touch.phase == platform::TouchPhase::Ended || touch.phase == platform::TouchPhase::Canceled) {
    isMouseDown = false;
  }
  // A touch whose beginning was not seen here moves nothing until a new press.
  if (!isMouseDown) return;
  const int width = std::max(1, platform::Screen::Width());
  // Turns window pixels into units of a screen 1920 wide: a drag of 96 pixels in a window 960 wide
  // gives 192. The width is at least 1, so the division is always defined.
  const float dx = (touch.position.x - lastPressPos.x) / static_cast<float>(width) * 1920.0f;
  // Moved along each frame, so the next difference covers one frame's drag and not the whole way
  // since the press.
  lastPressPos = touch.position;
  platform::RectTransform* rect = GetGameObject().GetComponent<platform::RectTransform>();
  if (rect == nullptr) return;
  glm::vec2 at = rect->AnchoredPosition();
  // The limits are the same ones createBlock places blocks between.
  at.x = std::clamp(at.x + dx * moveSpeed * deltaTime, MiniGameConst::MIN_X, MiniGameConst::MAX_X);
  rect->SetAnchoredPosition(at);
}

// --- score panel -------------------------------------------------------------

void MiniGameScoreUI::SetScore(int score) {
  if (platform::Text* text = scoreTxt.Get()) text->SetText(std::to_string(score));
}

void MiniGameScoreUI::SetHighScore(int score) {
  platform::Text* text = highScoreTxt.Get();
  if (text == nullptr) return;
  // Zero, which is also what Awake reads when nothing is stored, hides the line.
  TheWorld().SetActive(text->GetGameObject(), score != 0);
  if (score != 0) text->SetText(std::to_string(score));
}

void MiniGameScoreUI::Update() {
  // One curve runs at a time, and showing goes before hiding.
  AnimCurve* playing = showAnimCurve.isPlaying ? &showAnimCurve : hideAnimCurve.isPlaying ? &hideAnimCurve : nullptr;
  if (playing == nullptr) return;
  playing->Advance(Dt());
  if (platform::RectTransform* rect = GetGameObject().GetComponent<platform::RectTransform>()) {
    glm::vec2 at = rect->AnchoredPosition();
    // A curve value of 0 puts the panel at x 300, 0.5 at 150 and 1 at its resting place 0. The
    // hide curve shares this formula, so its value has to fall for the panel to leave.
    at.x = 300.0f * (1.0f - playing->GetValue());
    rect->SetAnchoredPosition(at);
  }
  if (playing->IsEnd()) playing->Stop();
}

// --- smoke -------------------------------------------------------------------

void MiniGameSmoke::Update() {
  lifeTick += Dt();
  if (lifeTime <= lifeTick) IsDead = true;
}

// --- the game ----------------------------------------------------------------

void MiniGame::Awake() {
  platform::World& world = TheWorld();
  platform::GameObject& self = GetGameObject();
  std::vector<MiniGamePlayer*> players = self.GetComponentsInChildren<MiniGamePlayer>();
  // Only the first player found among the children is used.
  if (!players.empty()) player = players.front();
  // Recycled items are kept under this inactive object, a child of the game, so they go when the
  // game goes.
  platform::GameObject& pool = world.CreateInactiveObject("Pool", &self);
  poolTrans = &pool;
  // First among its siblings; the order cannot change inside the
  // activation walk that runs this hook.
  const platform::Ref<platform::GameObject> made(&pool);
  // The callback holds a reference and looks the object up again, because the pool may be gone by
  // the time it runs.
  world.RunWhenWalkEnds([made] {
    if (platform::GameObject* p = made.Get()) platform::World::Current()->SetSiblingIndex(*p, 0);
  });
  blockPool.SetTemplate(blockTemplate.Get());
  blockPool.SetContainer(&pool);
  smokePool.SetTemplate(smokeTemplate.Get());
  smokePool.SetContainer(&pool);
  // The first block comes half a second into the round, as the count runs only while the game is
  // playing.
  createBlockTick = 0.5f;
  if (MiniGameScoreUI* ui = scoreUI.Get()) {
    ui->SetHighScore(platform::Preferences::GetInt(LOADING_MINIGAME_SCORE, 0));
    ui->SetScore(0);
  }
}

void MiniGame::PlayGame() {
  if (MiniGamePlayer* p = player.Get()) p->PlayBegin();
  if (MiniGameScoreUI* ui = scoreUI.Get()) ui->PlayBegin();
  isPlaying = true;
}

void MiniGame::EndGame() {
  // A second call does nothing, so the score is stored and the closing animations are started once
  // per round.
  if (!isPlaying) return;
  isPlaying = false;
  platform::Preferences::SetInt(LOADING_MINIGAME_SCORE, score);
  if (MiniGamePlayer* p = player.Get()) p->PlayEnd();
  // Update no longer runs its round after this, so the remaining blocks are not recycled: they
  // play their end where they are.
  for (const auto& ref : activeBlocks) {
    if (MiniGameBlock* block = ref.Get()) block->PlayEnd();
  }
  if (MiniGameScoreUI* ui = scoreUI.Get()) ui->PlayEnd();
}

void MiniGame::Update() {
  if (!isPlaying) return;
  createBlockTick -= Dt();
  if (createBlockTick <= 0.0f) {
    createBlock();
    // The wait is set afresh and not added to the remainder, so even a very long frame makes just
    // one block.
    createBlockTick = platform::Random::Looks().Range(createRateMin, createRateMax);
  }
  MiniGamePlayer* p = player.Get();
  platform::RectTransform* coll = p != nullptr ? p->GetCollRect() : nullptr;
  // Without a collision rectangle this one is a mere placeholder; the test of coll below keeps
  // blocks from being caught by it.
  const platform::UiRect catcher = coll != nullptr ? coll->WorldRect() : platform::UiRect{};
  // Runs backwards because erasing moves the later entries down: with three blocks, erasing entry
  // 1 moves the old entry 2, already handled, into its place, and the loop goes on with 0.
  for (std::size_t i = activeBlocks.size(); i-- > 0;) {
    MiniGameBlock* block = activeBlocks[i].Get();
    platform::RectTransform* rect = block != nullptr ? block->Rect() : nullptr;
    // A block that was destroyed, or has no rectangle, leaves the list as well.
    bool gone = rect == nullptr;
    if (!gone && coll != nullptr && Overlaps(rect->WorldRect(), catcher)) {
      catchBlock(*block);
      gone = true;
    } else if (!gone && rect->AnchoredPosition().y < MiniGameBlock::minY) {
      gone = true;  // a missed block costs nothing
    }
    if (!gone) continue;
    activeBlocks.erase(activeBlocks.begin() + static_cast<std::ptrdiff_t>(i));
    blockPool.Recycle(block);
  }
  for (std::size_t i = smokes.size(); i-- > 0;) {
    MiniGameSmoke* smoke = smokes[i].Get();
    // A smoke stays until it marks itself dead; one destroyed elsewhere is removed from the list
    // too.
    if (smoke != nullptr && !smoke->IsDead) continue;
    smokes.erase(smokes.begin() + static_cast<std::ptrdiff_t>(i));
    smokePool.Recycle(smoke);
  }
}

void MiniGame::createBlock() {
  MiniGameBlock* block = blockPool.Get(blockContainer.Get());
  if (block == nullptr) return;
  // At most one bad block falls at a time.
  const bool badFalling = std::any_of(activeBlocks.begin(), activeBlocks.end(), [](const auto& ref) {
    const MiniGameBlock* b = ref.Get();
    return b != nullptr && b->BlockIndex == 0;
  });
  // Starting the draw at 1 leaves out kind 0, the bad one. The new block is not in activeBlocks
  // yet, so the kind it kept from an earlier use does not count as a falling one.
  block->SetBlockIndex(platform::Random::Looks().Range(badFalling ? 1 : 0, BLOCK_COUNT));
  if (platform::RectTransform* rect = block->Rect()) {
    rect->SetAnchoredPosition({platform::Random::Looks().Range(MiniGameConst::MIN_X, MiniGameConst::MAX_X),
                               MiniGameConst::BEGIN_Y});
  }
  // From here on Update tests the block, so its kind and starting place are set before this.
  activeBlocks.emplace_back(block);
}

void MiniGame::catchBlock(MiniGameBlock& block) {
  MiniGamePlayer* p = player.Get();
  // A good block gives 20 points and a bad one takes 100, with no lower limit: 40 points and one
  // bad catch leave -60.
  if (block.BlockIndex != 0) {
    score += 20;
    if (MiniGameScoreUI* ui = scoreUI.Get()) ui->SetScore(score);
    if (p != nullptr) p->PlayHappy();
    return;
  }
  score -= 100;
  if (MiniGameScoreUI* ui = scoreUI.Get()) ui->SetScore(score);
  // Without a smoke template there is no smoke, but the points and the sad face still follow.
  if (MiniGameSmoke* smoke = smokePool.Get(&GetGameObject())) {
    platform::RectTransform* from = block.Rect();
    platform::RectTransform* to = smoke->GetGameObject().GetComponent<platform::RectTransform>();
    // The place is read now, since Update recycles the block right after this call.
    if (from != nullptr && to != nullptr) to->SetAnchoredPosition(from->AnchoredPosition());
    smokes.emplace_back(smoke);
  }
  if (p != nullptr) p->PlaySad();
}

// Called from RegisterBootTypes, so these names become known together with those of the boot
// screens.
void RegisterMiniGameTypes() {
  platform::ComponentRegistry::Register<MiniGame>("MiniGame");
  platform::ComponentRegistry::Register<MiniGameBlock>("MiniGameBlock");
  platform::ComponentRegistry::Register<MiniGamePlayer>("MiniGamePlayer");
  platform::ComponentRegistry::Register<MiniGameScoreUI>("MiniGameScoreUI");
  platform::ComponentRegistry::Register<MiniGameSmoke>("MiniGameSmoke");
}
