#pragma once
// The sample screen's list: a thousand numbered rows of a fixed height,
// laid out when the screen starts. It shows the lists at work in the window
// (wheel, drag, fling, clipping by the viewport's mask).
#include <string>

#include "platform/ui/graphic.h"
#include "ui/lists/fixed_rows.h"

struct SampleRow {
  int number = 0;
  bool operator==(const SampleRow&) const = default;
};

class SampleRowPiece : public FixedSizePieceCtrl<SampleRow> {
 public:
  platform::Ref<platform::Text> m_label;

 protected:
  void onSetupData() override;
  void onUpdateData() override;

 public:
  FIELDS(m_label)
};

class SampleFixedList : public SimpleVerticalFixedScrollControl<SampleRow> {
 public:
  std::int32_t m_rowCount = 1000;

 protected:
  void setup() override;

 public:
  FIELDS(m_scrollView, m_piecePrefab, m_fixedSize, m_itemSpacing, m_viewportGap, m_scrollSpeedSec, m_snap,
         m_snapThreshold, m_snapSpeedSec, m_rowCount)
};
