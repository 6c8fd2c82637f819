#pragma once
// The town scene's behaviour until the town itself lands: it stands the
// player at the entry point and runs the enter-town sequence, the day
// change when its stamp has passed and the mail, then gives back the input
// hold the town loader took, so the player has the town.
#include <string>
#include <vector>

#include "platform/object/object.h"
#include "platform/object/ref.h"
#include "platform/routine/routine.h"

class TownLogic : public platform::Component {
 public:
  platform::Ref<platform::GameObject> m_player;
  FIELDS(m_player)

  void Start() override;
  bool Finished() const { return m_finished; }
  // The steps of the sequence in the order they ran.
  const std::vector<std::string>& Steps() const { return m_steps; }

 private:
  platform::Routine co_enterTown();
  bool m_finished = false;
  std::vector<std::string> m_steps;
};
