/*
 * Widens the neighbour test from the same tile to the same sibling kind; the two conditions are
 * exact opposites, so a neighbour meets just one of them, and other condition numbers accept
 * anything.
 */
#include "match/units/match_rule_tile.h"

bool MatchRuleTile::RuleMatch(int neighbor, const platform::RuleTile* other) const {
  switch (neighbor) {
    case CMatchSiblingNeighbor::ThisAndSibling:
      return other == this || isSibling(other);
    case CMatchSiblingNeighbor::NoThisAndNoSibling:
      return other != this && !isSibling(other);
    default:
      return true;
  }
}

bool MatchRuleTile::isSibling(const platform::RuleTile* other) const {
  if (m_SiblingKind == SiblingKind::NO_SIBLING) return false;
  // The cast also makes an empty (null) neighbour a non-sibling.
  const auto* tile = dynamic_cast<const MatchRuleTile*>(other);
  return tile != nullptr && tile->m_SiblingKind == m_SiblingKind;
}
