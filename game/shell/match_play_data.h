#pragma once
// The statistics of one play. The match's modes fill it, the stage result
// carries it to the server, and the offline server counts missions from it,
// so it stands in the shell, below both.
#include <cstdint>
#include <map>
#include <memory>

// Statistics of one play, sent with the stage result.
struct CMatchPlayData {
  int RemainLimit = 0;
  int m_score = 0;
  int ActivatedAssistCount = 0;
  std::uint32_t m_gainGoldPoint = 0;
  std::uint32_t m_gainStoryPoint = 0;
  std::uint32_t AddedAssistGold = 0;
  std::uint32_t m_consumedMagicSpheres = 0;
  std::map<int, int> m_consumeBooster;
  int m_madeSkillAirplane = 0;
  int m_madeSkillBomb = 0;
  int m_madeSkillMissile = 0;
  int m_madeSkillMirrorBall = 0;
  int m_madeSkillFusion = 0;
  int m_brokenBrickPink = 0;
  int m_brokenBrickOrange = 0;
  int m_brokenBrickBlue = 0;
  int m_brokenBrickRed = 0;
  int m_brokenBrickPurple = 0;
  int m_brokenSkillAirplane = 0;
  int m_brokenSkillMissile = 0;
  int m_brokenSkillPomelo = 0;
  int m_brokenSkillTirsa = 0;
  int m_brokenSkillBelva = 0;
  int m_brokenSkillQuiba = 0;
  int m_brokenSkillKesti = 0;
  int m_brokenFusionMissile_Missile = 0;
  int m_brokenFusionBomb_Missile = 0;
  int m_brokenFusionAirplane_Airplane = 0;
  int m_brokenFusionMissile_Airplane = 0;
  int m_brokenFusionBomb_Airplane = 0;
};

// The running stage's record. The match's own record (`MatchGame.PlayData`)
// names this same slot, so the protocol's stage results, which stand below
// the match, read the play the modes are filling.
struct CRunningMatchPlay {
  static inline std::shared_ptr<CMatchPlayData> Record;
};
