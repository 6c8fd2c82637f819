#include "match/logic/match_board_frame.h"

#include <algorithm>

namespace {

using platform::UiRect;

platform::Ref<MatchPlayArea>& Shown() {
  static platform::Ref<MatchPlayArea> shown;
  return shown;
}

// A cell to spare at each side, a quarter cell above and below.
constexpr glm::vec2 kSpare{2.0f, 0.5f};

bool Overlaps(const UiRect& a, const UiRect& b) {
  return a.min.x < b.Max().x && b.min.x < a.Max().x && a.min.y < b.Max().y && b.min.y < a.Max().y;
}

struct CPlacement {
  float pixelsPerUnit = 0.0f;
  UiRect drawn;
};

// The board as large as it fits in `r` with its spare, centred in it.
CPlacement PlaceIn(const CMatchBoardRect& board, const UiRect& r) {
  const glm::vec2 need = board.Size() + kSpare;
  CPlacement p;
  p.pixelsPerUnit = std::max(0.0f, std::min(r.size.x / need.x, r.size.y / need.y));
  p.drawn.size = board.Size() * p.pixelsPerUnit;
  p.drawn.min = r.min + (r.size - p.drawn.size) * 0.5f;
  return p;
}

// The largest placement in `r` that draws over no cover: a cover in the
// way is cleared by the area's top lowered under it, its bottom raised over
// it, or its sides drawn in evenly past it; each way is tried, `depth`
// covers deep.
std::optional<CPlacement> Best(const CMatchBoardRect& board, const UiRect& r, std::span<const UiRect> covers,
                               int depth) {
  if (r.size.x <= 0.0f || r.size.y <= 0.0f) return std::nullopt;
  const CPlacement here = PlaceIn(board, r);
  const auto hit = std::find_if(covers.begin(), covers.end(), [&](const UiRect& c) { return Overlaps(here.drawn, c); });
  if (hit == covers.end()) return here;
  if (depth <= 0) return std::nullopt;
  const UiRect& c = *hit;
  UiRect below = r;
  below.size.y = c.min.y - r.min.y;
  UiRect above = r;
  above.min.y = c.Max().y;
  above.size.y = r.Max().y - c.Max().y;
  const float inset = std::min(r.Max().x - c.min.x, c.Max().x - r.min.x);
  UiRect narrowed = r;
  narrowed.min.x += inset;
  narrowed.size.x -= 2.0f * inset;
  std::optional<CPlacement> best;
  for (const UiRect& next : {below, above, narrowed}) {
    const std::optional<CPlacement> p = Best(board, next, covers, depth - 1);
    if (p && (!best || p->pixelsPerUnit > best->pixelsPerUnit)) best = p;
  }
  return best;
}

}  // namespace

void MatchPlayArea::OnEnable() { Shown() = platform::Ref<MatchPlayArea>(this); }

void MatchPlayArea::OnDisable() {
  if (Shown().Get() == this) Shown() = platform::Ref<MatchPlayArea>();
}

MatchPlayArea* MatchPlayArea::Current() { return Shown().Get(); }

platform::UiRect MatchPlayArea::Area() const {
  const platform::RectTransform* rect = platform::FindRectTransform(GetGameObject());
  return rect != nullptr ? rect->WorldRect() : platform::UiRect{};
}

void MatchPlayArea::Covers(std::vector<platform::UiRect>& out) const {
  out.clear();
  for (const auto& cover : m_covers) {
    const platform::RectTransform* rect = cover.Get();
    if (rect != nullptr && rect->GetGameObject().ActiveInHierarchy()) out.push_back(rect->WorldRect());
  }
}

std::optional<CMatchFraming> FrameBoard(const CMatchBoardRect& board, glm::vec2 screen, const platform::UiRect& area,
                                        std::span<const platform::UiRect> covers, const glm::vec3& eye) {
  if (board.Size().x <= 0.0f || board.Size().y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f) return std::nullopt;
  const std::optional<CPlacement> placed = Best(board, area, covers, static_cast<int>(covers.size()));
  if (!placed || placed->pixelsPerUnit <= 0.0f) return std::nullopt;
  const float ppu = placed->pixelsPerUnit;
  // The camera's point on the board is drawn at the window's centre.
  const glm::vec2 drawnCentre = placed->drawn.min + placed->drawn.size * 0.5f;
  const glm::vec2 eyeOnBoard = board.Centre() - (drawnCentre - screen * 0.5f) / ppu;
  return CMatchFraming{screen.y / (2.0f * ppu), glm::vec3(eyeOnBoard.x, eye.y, eyeOnBoard.y)};
}

platform::UiRect DrawnBoardRect(const CMatchBoardRect& board, glm::vec2 screen, const CMatchFraming& framing) {
  const float ppu = screen.y / (2.0f * framing.orthographicSize);
  const glm::vec2 eye(framing.position.x, framing.position.z);
  platform::UiRect r;
  r.min = (board.min - eye) * ppu + screen * 0.5f;
  r.size = board.Size() * ppu;
  return r;
}
