#include "game/shell/match_stage_contract.h"

#include <utility>

namespace {

StageDataMaker& RegularMaker() {
  static StageDataMaker maker;
  return maker;
}

StageDataMaker& TimeScoreMaker() {
  static StageDataMaker maker;
  return maker;
}

template <class TData>
void MakeWith(const StageDataMaker& maker, const CPersistentMatchStageData& row,
              const VoidDelegate<CMatchStageDataPtr>& onMade) {
  if (maker) return maker(row, onMade);
  if (onMade) onMade(std::make_shared<TData>(row));
}

}  // namespace

void CMatchRegularStageData::Make(const CPersistentMatchStageData& row,
                                  const VoidDelegate<CMatchStageDataPtr>& onMade) {
  MakeWith<CMatchRegularStageData>(RegularMaker(), row, onMade);
}

void CMatchRegularStageData::__SetMaker(StageDataMaker maker) { RegularMaker() = std::move(maker); }

void CMatchTimeScoreStageData::Make(const CPersistentMatchStageData& row,
                                    const VoidDelegate<CMatchStageDataPtr>& onMade) {
  MakeWith<CMatchTimeScoreStageData>(TimeScoreMaker(), row, onMade);
}

void CMatchTimeScoreStageData::__SetMaker(StageDataMaker maker) { TimeScoreMaker() = std::move(maker); }
