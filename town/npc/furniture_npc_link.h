#pragma once
// Answers the shop-interior furniture slots' hooks from the population:
// town characters sit at and leave items, and the balloon manager gives
// the slots their choice balloons.
class TownFurnitureNpcLink {
 public:
  static void Install();
};
