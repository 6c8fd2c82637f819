#pragma once
// The board framed in the stage's play area: the part of the window between
// the HUD's top bar and its booster bar, clear of the buttons that stand in
// it (the gear). The HUD's layout carries the area as an element of its own,
// laid out with the rest of the HUD at every window size; the logic frames
// its camera on the shown one before the intro plays, and again when the
// window changes size, so the board never lies under the HUD.
#include <optional>
#include <span>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/object/object.h"
#include "platform/object/ref.h"
#include "platform/ui/rect_transform.h"

class MatchPlayArea : public platform::Component {
 public:
  // What stands inside the area and must stay clear of the board.
  std::vector<platform::Ref<platform::RectTransform>> m_covers;
  FIELDS(m_covers)

  void OnEnable() override;
  void OnDisable() override;
  // The shown area of the stage's HUD, or none (a stage drawn without one).
  static MatchPlayArea* Current();

  // The area and what covers it, in screen pixels (origin lower left).
  platform::UiRect Area() const;
  // Fills `out` with the covers shown now; `out` keeps its room.
  void Covers(std::vector<platform::UiRect>& out) const;
};

// A board's drawn rectangle in the world's board plane: x to the right, z up.
struct CMatchBoardRect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  glm::vec2 Size() const { return max - min; }
  glm::vec2 Centre() const { return (min + max) * 0.5f; }
};

// An orthographic camera's framing: its half height in world units and its
// place (its height over the board kept).
struct CMatchFraming {
  float orthographicSize = 0.0f;
  glm::vec3 position{0.0f};
};

// The largest framing of `board` inside `area` of a `screen`-sized window,
// with a cell to spare at its sides and a quarter cell above and below,
// centred across the window, and drawn over none of `covers`: a cover is
// kept clear by lowering the area's top (or raising its bottom) past it, or
// by narrowing the area evenly on both sides, whichever leaves the board
// larger. None for an empty board, area or screen. `eye` is the camera's
// place now; its height is kept.
std::optional<CMatchFraming> FrameBoard(const CMatchBoardRect& board, glm::vec2 screen, const platform::UiRect& area,
                                        std::span<const platform::UiRect> covers, const glm::vec3& eye);

// Where the board's rectangle is drawn, in screen pixels (origin lower
// left), through that framing.
platform::UiRect DrawnBoardRect(const CMatchBoardRect& board, glm::vec2 screen, const CMatchFraming& framing);
