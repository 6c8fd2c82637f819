/*
 * Turns the actions of single obstacles into clips on separate animation layers, so that a flinch
 * or a damage flash has its own track beside a move. Shared actions use fixed clip indices, while
 * those that differ by family come from layout(). PlayMove and ChangeMoving store the landing clip
 * in m_animMoveEnd and PlayMoveEnd uses it up, so a move has to come before its landing.
 */
#include "match/units/single_anim_controllers.h"

#include "framework/foundation/opal_log.h"
#include "match/units/pomelo_anim_player.h"

namespace {
using Form = void (CMatchAnimPlayerCore::*)(int, const std::string&);
}

std::unique_ptr<CMatchAnimPlayerCore> MatchSingleAnimControlBase::instanceAnimPlayer() {
  return std::make_unique<CPomeloAnimPlayer<MatchBlockAnimLayer>>();
}

// A negative index, an empty table entry or a missing player ends the call before anything is
// played, so callers can pass the -1 of an absent clip.
void MatchSingleAnimControlBase::play(int layer, int index, Form form) {
  const std::string* name = index >= 0 ? clip(index) : nullptr;
  CMatchAnimPlayerCore* player = AnimPlayer();
  if (name == nullptr || player == nullptr) return;
  (player->*form)(layer, *name);
}

void MatchSingleAnimControlBase::Clear() {
  if (CMatchAnimPlayerCore* player = AnimPlayer()) player->Clear();
}

void MatchSingleAnimControlBase::PlayCreate() { play(LAYER_LIFE, 3, &CMatchAnimPlayerCore::PlayMix); }

void MatchSingleAnimControlBase::PlaySpawn() {
  play(LAYER_LIFE, 7, &CMatchAnimPlayerCore::PlayMix);
  if (CMatchAnimPlayerCore* player = AnimPlayer()) player->PlayEmpty(LAYER_DEFAULT);
}

void MatchSingleAnimControlBase::PlayIdle() {
  if (CMatchAnimPlayerCore* player = AnimPlayer()) player->PlayEmpty(LAYER_DEFAULT);
}

void MatchSingleAnimControlBase::PlayTouch(bool /*isHint*/) { play(LAYER_DEFAULT, 0, &CMatchAnimPlayerCore::PlayOnPrev); }

void MatchSingleAnimControlBase::PlayRejectMoving() {
  play(LAYER_FLINCH, layout().rejectMoving, &CMatchAnimPlayerCore::PlayMix);
}

void MatchSingleAnimControlBase::PlayMove(MatchDirection dir) {
  if (dir == MatchDirection::NONE) return;
  const int index = static_cast<int>(dir);
  // Direction 4 (left) plays clip 4 and stores 14, LEFT_MOVE_END.
  m_animMoveEnd = index + MOVE_END_OFFSET;
  play(LAYER_MOVEMENT, index, &CMatchAnimPlayerCore::PlayKeep);
}

void MatchSingleAnimControlBase::ChangeMoving(MatchDirection dir) {
  if (dir == MatchDirection::NONE) return;
  const int index = static_cast<int>(dir);
  m_animMoveEnd = index + MOVE_END_OFFSET;
  CMatchAnimPlayerCore* player = AnimPlayer();
  if (player == nullptr) return;
  // Emptying the track and giving the new clip no mix time switches direction without a blend.
  player->SetEmptyAnimation(LAYER_MOVEMENT, 0.0f);
  if (const std::string* name = clip(index)) {
    if (CMatchAnimPlayerCore::Entry entry = player->AddAnimation(LAYER_MOVEMENT, *name, false, 0.0f)) {
      entry->SetMixDuration(0.0f);
    }
  }
}

void MatchSingleAnimControlBase::PlayMoveEnd(bool /*isHint*/) {
  const std::string* landing = m_animMoveEnd >= 0 ? clip(m_animMoveEnd) : nullptr;
  // Reset before the player check, so a stored landing is used at most once even when there is no
  // player.
  m_animMoveEnd = -1;
  CMatchAnimPlayerCore* player = AnimPlayer();
  if (player == nullptr) return;
  float length = 0.0f;
  if (landing != nullptr) {
    player->SetEmptyAnimation(LAYER_MOVEMENT, 0.0f);
    if (CMatchAnimPlayerCore::Entry entry = player->AddAnimation(LAYER_MOVEMENT, *landing, false, 0.0f)) {
      entry->SetMixDuration(0.2f);
      length = entry->CompleteTime();
    }
    // The landing's length is the delay for emptying both tracks: a complete time of 0.3 gives 0.3
    // here and again for the default layer below. Without a landing the default layer gets 0.
    if (CMatchAnimPlayerCore::Entry empty = player->AddEmptyAnimation(LAYER_MOVEMENT, 0.2f, length)) {
      empty->SetMixDuration(0.0f);
    }
  }
  player->AddEmptyAnimation(LAYER_DEFAULT, 0.0f, length);
}

void MatchSingleAnimControlBase::PlayDie() {
  if (layout().breakClip < 0) {
    OpalLog::Error("[Match] " + GetGameObject().Name() + ".PlayDie(): Reject, not implemented!");
    return;
  }
  play(LAYER_LIFE, layout().breakClip, &CMatchAnimPlayerCore::PlayKeepAfterClear);
}

void MatchSingleAnimControlBase::PlayGesture(int /*gesture*/) {
  play(LAYER_FLINCH, layout().gesture, &CMatchAnimPlayerCore::PlayMix);
}

void MatchSingleAnimControlBase::PlayEnable() { play(LAYER_DEFAULT, layout().enable, &CMatchAnimPlayerCore::PlayAfterClear); }

void MatchSingleAnimControlBase::PlayDisable() {
  play(LAYER_DEFAULT, layout().disable, &CMatchAnimPlayerCore::PlayKeepAfterClear);
}

void MatchSingleAnimControlBase::PlayDamageFX(int gesture) {
  // Gestures count from 1: the cookie's offset 28 gives clip 28 for gesture 1 and clip 35 for
  // gesture 8.
  const std::string* name = clip(layout().dmgFxOffset - 1 + gesture);
  CMatchAnimPlayerCore* player = AnimPlayer();
  if (name == nullptr || player == nullptr) return;
  CMatchAnimPlayerCore::Entry entry = player->SetAnimation(LAYER_DAMAGE_FX, *name, false);
  player->AddEmptyAnimation(LAYER_DAMAGE_FX, player->MixDuration(), entry ? entry->CompleteTime() : 0.0f);
}

const CSingleAnimLayout& MatchSingleCookieAnimController::layout() const {
  // The numbers follow the field order of CSingleAnimLayout and have to match
  // MatchSingleCookieAnimType. The object is static because the caller receives a reference to it.
  static constexpr CSingleAnimLayout kLayout{13, 17, 21, 22, 23, 28};
  return kLayout;
}

const CSingleAnimLayout& MatchSinglePaprikaAnimController::layout() const {
  static constexpr CSingleAnimLayout kLayout{13, 17, 21, 22, 23, 26};
  return kLayout;
}

const CSingleAnimLayout& MatchSingleAshAnimController::layout() const {
  static constexpr CSingleAnimLayout kLayout{13, 17, 21, 22, 23, 24};
  return kLayout;
}

const CSingleAnimLayout& MatchSingleNoteAnimController::layout() const {
  // With no break clip, index 13 holds the rejected move, and the -1 makes PlayDie refuse.
  static constexpr CSingleAnimLayout kLayout{-1, 13, 17, 21, 22, 23};
  return kLayout;
}
