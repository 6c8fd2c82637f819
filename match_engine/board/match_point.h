#pragma once
// Cell coordinates and rectangles of cells. Plain values: the board checks
// bounds, these only carry the numbers.
#include <cstdint>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "platform/object/reflection.h"

class CPoint {
 public:
  static constexpr std::int32_t INF_POS = 99999;
  static const CPoint Invalid;

  constexpr CPoint() = default;
  constexpr CPoint(std::int32_t row, std::int32_t col) : m_row(row), m_col(col) {}

  void Set(std::int32_t row, std::int32_t col) {
    m_row = row;
    m_col = col;
  }
  void Set(const CPoint& other) { *this = other; }
  void Clear() { Set(INF_POS, INF_POS); }

  // Negative parts are valid points; whether a point lies on the board is
  // the board's question.
  constexpr bool IsValid() const { return m_row != INF_POS && m_col != INF_POS; }

  std::string ToString() const;

  // Stored form: the two fields, in this order.
  std::int32_t m_row = INF_POS;
  std::int32_t m_col = INF_POS;

  FIELDS(m_row, m_col)
};

inline constexpr CPoint CPoint::Invalid{CPoint::INF_POS, CPoint::INF_POS};

class CRect {
 public:
  constexpr CRect() = default;
  constexpr CRect(std::int32_t row, std::int32_t col, std::int32_t width, std::int32_t height)
      : m_row(row), m_col(col), m_width(width), m_height(height) {}

  std::string ToString() const;

  std::int32_t m_row = 0;
  std::int32_t m_col = 0;
  std::int32_t m_width = 0;
  std::int32_t m_height = 0;
};

class CMatchConstant {
 public:
  // +90 degrees about world X: flat effects lie in the board's plane.
  static const glm::quat& __XROT_90();
};
