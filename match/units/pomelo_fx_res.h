#pragma once
// The pattern of every unit kind's effect resource: the particles and clips
// of its animation events, by id. `TSelf` is the class itself, so that each
// class has its own pool table: one pool per particle id, shared by every
// unit of the class, built from the first instance set up (later instances'
// particle lists are ignored until the stage's clean-up drops the table).
// Particle and sound ids count `PCount` and `SCount`; both lists start
// that long, so an event whose entry is empty plays nothing and logs
// nothing.
#include <string>
#include <vector>

#include "match/logic/pomelo_fx_controller.h"
#include "match_engine/flow/features/match_effects.h"
#include "platform/audio/audio.h"
#include "platform/core/type_name.h"

// "_Pool" + the class name without its "Match" + "Agent".
inline std::string FXResAgentName(const std::string& className) {
  const std::string kind = className.rfind("Match", 0) == 0 ? className.substr(5) : className;
  return "_Pool" + kind + "Agent";
}

template <class TSelf, int PCount, int SCount = PCount>
class CPomeloFXResT : public MatchUnitFXResBase {
 public:
  static constexpr int kParticleCount = PCount;
  static constexpr int kSoundCount = SCount;

  CPomeloFXResT() : m_particles(PCount), m_audioClips(SCount) {}

  std::vector<platform::Ref<PomeloFXController>> m_particles;
  std::vector<platform::Ref<platform::AudioClip>> m_audioClips;
  FIELDS(m_particles, m_audioClips)

  // The class's pool table (unbuilt before the first set-up and after the
  // clean-up).
  static CPomeloFXPoolTable& Pools() {
    static CPomeloFXPoolTable s_table(agentName());
    return s_table;
  }
  static void __Cleanup() { Pools().Cleanup(); }

 protected:
  // A class may name its agent itself (`kAgentName`).
  static std::string agentName() {
    if constexpr (requires { TSelf::kAgentName; }) {
      return TSelf::kAgentName;
    } else {
      return FXResAgentName(platform::TypeName<TSelf>());
    }
  }
  void setup() override { Pools().Build(m_particles); }
  const std::vector<platform::Ref<platform::AudioClip>>& audioClips() const override { return m_audioClips; }
  MatchFXControlBase* assignParticle(int index) override { return Pools().Assign(index); }
};
