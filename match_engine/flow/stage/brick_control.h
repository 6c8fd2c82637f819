#pragma once
// The opening colours. Brick templates register their cells in the stage's
// first frame, either with a fixed colour or with a set of allowed colours
// to choose from; the control then colours every open cell in one pass so
// that the first board holds no ready line: each open cell takes a colour
// none of its four neighbours has, except that now and then (one chance in
// 25) it repeats a neighbour to make a pair, so that the player finds
// moves. It also rolls once per play which colours are main types.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "match_engine/board/match_point.h"

class IBrickControl {
 public:
  virtual ~IBrickControl() = default;
  // The cell's selected type; -1 outside the board or for a cell no
  // template registered.
  virtual int Item(const CPoint& point) const = 0;
  // That colour's main-type flag.
  virtual bool Item(int brickType) const = 0;
  virtual void Set(const CPoint& point, std::uint32_t brickFlags, bool rnd, int selectedType) = 0;
};

class CBrickInfo {
 public:
  std::uint32_t m_brickFlags = 0;
  bool m_rnd = false;
  int m_selectedType = -1;
  bool m_among = false;
};

class CBrickControl final : public IBrickControl {
 public:
  static constexpr int kPairChance = 25;
  static constexpr std::uint32_t kAllBricks = 0x7F;

  bool IsValid() const { return !m_infoTable.empty(); }
  int RowNum() const { return m_rowNum; }
  int ColNum() const { return m_colNum; }

  // Probabilities: none, or seven values N (colour j is a main type with a
  // chance of one in N; N of 0 or less never).
  void Init(int rowNum, int colNum, const std::optional<std::vector<int>>& probabilities);
  void Shuffle();

  CBrickInfo* getInfo(int row, int col);
  const CBrickInfo* getInfo(int row, int col) const;

  int Item(const CPoint& point) const override;
  bool Item(int brickType) const override;
  void Set(const CPoint& point, std::uint32_t brickFlags, bool rnd, int selectedType) override;

 private:
  std::optional<std::size_t> indexOf(int row, int col) const;
  void colour(int row, int col, CBrickInfo& info);

  std::vector<CBrickInfo> m_infoTable;  // rows x columns, row-major
  int m_rowNum = -1;
  int m_colNum = -1;
  std::array<bool, 7> m_useMainTypeTable{};
};
