#pragma once
// The chat's stack list: the stack list with insertion at any index, a
// recomputation of every record from index 0, and a way to hide every
// visible piece. Older messages go in front without moving the view:
//
//   b = detectViewportBottomIndex();  HideAllVisible();
//   for each message of the page, newest first: Insert(message, 0);
//   recalculateItem();  moveToAlignOnBottom(b + n);  RefreshContent();
//
// Its errors are thrown without a log line.
#include "ui/lists/simple_stack_scroll_control.h"

class PomeloStackScrollControlBase : public StackScrollCore<CPomeloStackList<CItem>> {
 public:
  // Puts every record in sequence from index 0; the next refresh, update
  // or move validates and tells the scroll view the length.
  void recalculateItem() {
    if (m_itemTable.IsEmpty()) return;
    float position = 0.0f;
    for (int i = 0; i <= m_itemTable.LastIndex(); ++i) {
      CItem& r = m_itemTable[i];
      r.m_minPosition = position;
      r.m_maxPosition = position + r.m_length;
      position = r.m_maxPosition;
    }
  }

 protected:
  // A record with an appended one's provisional extent, at `index`.
  void InsertItem(float itemLength, int index) {
    m_dirty = true;
    CItem r;
    r.m_minPosition = m_totalLength;
    r.m_length = itemLength + m_itemSpacing;
    r.m_maxPosition = r.m_minPosition + r.m_length;
    m_itemTable.Insert(r, index);
    m_modifiedStartIndex = std::min(m_modifiedStartIndex, m_itemTable.LastIndex());
  }
  void HideAllVisible() { hideAllVisible(); }
};

template <class TDATA>
class PomeloStackScrollControl
    : public StackScrollData<PomeloStackScrollControlBase, CPomeloStackList<TDATA>, TDATA, false> {
 public:
  // Shows nothing by itself. An index outside 0..count is refused with a
  // log line: nothing is inserted.
  void Insert(const TDATA& data, int index) {
    if (index < 0 || index > this->m_dataTable.Length()) {
      this->_ERR(platform::Format(".Insert({0}): Reject, Invalid index.", index));
      return;
    }
    this->m_dataTable.Insert(data, index);
    this->InsertItem(this->simulateHeight(data), index);
  }
};

template <class TDATA>
class VerticalPomeloStackScrollControl : public VerticalScrollLayer<PomeloStackScrollControl<TDATA>> {};
