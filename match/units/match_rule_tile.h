#pragma once
// The floor tiles' rule tile: its same-tile conditions also accept rule
// tiles of the same sibling kind, so tiles of different kinds that share a
// tilemap (bubble and super bubble skins) join into one drawn outline.
#include "platform/object/reflection.h"
#include "platform/world/tilemap.h"

// The two neighbour conditions a match rule tile may name; the numbers are
// the plain rule tile's own `This` and `NotThis`.
class CMatchSiblingNeighbor {
 public:
  static constexpr int ThisAndSibling = 1;
  static constexpr int NoThisAndNoSibling = 2;
};

class MatchRuleTile : public platform::RuleTile {
 public:
  enum class SiblingKind : int { NO_SIBLING = 0, TYPE_1 = 1, TYPE_2 = 2, TYPE_3 = 3, TYPE_4 = 4, TYPE_5 = 5 };

  SiblingKind m_SiblingKind = SiblingKind::NO_SIBLING;

  bool RuleMatch(int neighbor, const platform::RuleTile* other) const override;
  // Another match rule tile of this tile's sibling kind; never for NO_SIBLING.
  bool isSibling(const platform::RuleTile* other) const;

  FIELDS(m_DefaultSprite, m_TilingRules, m_SiblingKind)
};
