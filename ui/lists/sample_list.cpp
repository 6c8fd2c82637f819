/*
 * Fills a list with rows numbered from 1 up to the row count, and writes each row's number into
 * its piece's label on setup and on update.
 */
#include "ui/lists/sample_list.h"

#include <algorithm>
#include <memory>
#include <vector>

void SampleRowPiece::onSetupData() { onUpdateData(); }

void SampleRowPiece::onUpdateData() {
  platform::Text* label = m_label.Get();
  if (label == nullptr || !Data()) return;
  label->SetText("Row " + std::to_string(Data()->number));
}

void SampleFixedList::setup() {
  auto rows = std::make_shared<std::vector<SampleRow>>();
  rows->reserve(static_cast<std::size_t>(std::max(0, m_rowCount)));
  for (int i = 1; i <= m_rowCount; ++i) rows->push_back({i});
  BindTo(rows);
  ResetContent(0);
}
