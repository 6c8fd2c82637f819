/*
 * Formats points and rectangles as text and holds one shared constant rotation.
 */
#include "match_engine/board/match_point.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/text/format.h"

std::string CPoint::ToString() const { return platform::Format("Row[{0}],Col[{1}]", m_row, m_col); }

std::string CRect::ToString() const {
  return platform::Format("Row={0},Col={1},Width={2},Height={3} ", m_row, m_col, m_width, m_height);
}

const glm::quat& CMatchConstant::__XROT_90() {
  // Euler angles in radians, 1.5707964 being half of pi; built on the first call.
  static const glm::quat rotation(glm::vec3(1.5707964f, 0.0f, 0.0f));
  return rotation;
}
