#pragma once
// Combo counting of regular stages in the BASIC view: the matching combo
// (a numbered popup at each match, growing until the board has rested for
// a while) and the break combo (bricks broken in one burst; four
// thresholds play a banner and tell the mode).
#include <functional>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/core/opal_component.h"
#include "match/logic/match_game.h"
#include "match/logic/match_sprites.h"
#include "platform/object/ref.h"

class CMatchComboControl;

// The numbered popup of a match: shows its count where the match happened
// for the length of its timeline, then gives itself back.
class MatchMatchingCombo_UICtrl : public OpalComponent {
 public:
  float m_length = 0.6f;
  // Shows the count's sprite, when the popup's template has one.
  platform::Ref<MatchSprite> m_countSprite;
  FIELDS(m_length, m_countSprite)

  void SetData(int count, const glm::vec3& position, VoidDelegate<MatchMatchingCombo_UICtrl*> release);
  int Count() const { return m_count; }
  // The atlas sprite the popup shows: "match/combo_<count>", capped at 9.
  const std::string& SpriteName() const { return m_spriteName; }

 private:
  platform::Routine co_play();
  int m_count = 0;
  std::string m_spriteName;
  VoidDelegate<MatchMatchingCombo_UICtrl*> m_release;
  platform::RoutineHandle m_playCO;
};

// The banner of one break combo.
class MatchBreakCombo_UICtrl : public OpalComponent {
 public:
  float m_length = 1.0f;
  FIELDS(m_length)

  void SetData(CMatchComboControl* ctrl);
  void Play();
  int Plays() const { return m_plays; }

 private:
  platform::Routine co_play();
  CMatchComboControl* m_ctrl = nullptr;  // owned by the stage controller, which outlives its banners
  platform::RoutineHandle m_playCO;
  int m_plays = 0;
};

class CMatchComboControl {
 public:
  CMatchComboControl();

  void Init(platform::GameObject* owner);
  void Setup();
  void AddMatchingCombo(const glm::vec3& position);
  void AddBreakCombo();
  void OnStoppedBreakCombo();
  void Run();
  void Stop();
  void ReleaseMatchingCombo(MatchMatchingCombo_UICtrl* popup);
  void AddOnChangedComboGauge(const VoidDelegate<float, std::uint32_t>& listener);
  void RemoveOnChangedComboGauge(const VoidDelegate<float, std::uint32_t>& listener);

  bool IsAvailable() const { return m_isAvailable; }
  bool IsActive() const { return m_activate; }
  int Matching() const { return m_matching; }
  int Break() const { return m_break; }
  int BreakIndex() const { return m_breakIdx; }
  int QueuedBreakCombos() const { return static_cast<int>(m_breakQueue.size()); }
  float MatchingResetTime() const { return m_matchingResetTime; }
  int PopupsMade() const { return m_popupsMade; }
  int PopupsWaiting() const { return static_cast<int>(m_matchingUIPool.size()); }

 private:
  void onTurn();
  void onStabilized_Matching();
  void onStabilized_Break();
  void playBanner(int index);
  MatchMatchingCombo_UICtrl* assignPopup();
  template <void (CMatchComboControl::*Handler)()>
  std::function<void()> whenStable();

  int m_matching = 0;
  float m_matchingResetTime = 0.0f;
  bool m_pendingMatching = false;
  int m_break = 0;
  int m_breakIdx = 0;
  float m_breakResetTime = 0.0f;
  bool m_pendingBreak = false;
  float m_matchingResetDelay = 0.5f;
  float m_breakResetDelay = 0.5f;
  std::array<CMatchBreakComboInfo, kBreakComboCount> m_breakList{};
  platform::Ref<platform::GameObject> m_owner;
  std::vector<platform::Ref<MatchMatchingCombo_UICtrl>> m_matchingUIPool;
  // Few and short (one per threshold reached): kept in a vector whose room
  // is made once.
  std::vector<int> m_breakQueue;
  int m_maxComboGauge = 100;
  int m_comboGauge = 0;
  VoidDelegate<float, std::uint32_t> m_onChangedComboGauge;
  bool m_activate = false;
  bool m_isAvailable = false;
  int m_popupsMade = 0;
  std::shared_ptr<int> m_alive = std::make_shared<int>(0);
  VoidDelegate<MatchMatchingCombo_UICtrl*> m_releasePopup;
};
