/*
 * Places the rows of an RTF table in a QTextTable, keeping a grid of column edges in twips that
 * grows as rows bring new ones. The constructor inserts the table and opens its first row;
 * CellCursor then says where each cell's content goes, EndRow formats and merges the cells, and
 * StartRow widens the grid before it appends the next row. While a row is open, spans_ maps its
 * cell indexes to grid columns, so it is rebuilt after the row's edges have joined the grid.
 * vmergeStart_ carries open vertical merges from row to row and must keep one entry per grid
 * column.
 */
#include "platform/richtext/rtf_table_builder.h"

#include <QTextTable>
#include <algorithm>

#include "platform/richtext/rtf_units.h"

namespace velmora::richtext {
namespace {

// Tables wider than this are nonsense; keeps hostile \cellx values from huge layouts.
constexpr int kMaxTwips = 31680;
constexpr int kMaxColumns = 63;  // Word's own limit
constexpr int kExtraColumnTwips = 1440;

// The cell edges of a row, clipped and strictly ascending.
std::vector<int> EdgesOf(const RtfRowDef& row) {
  // An edge that does not pass the one before it moves one twip beyond it: from left 0, the edges
  // 1000, 500, 2000 become 1000, 1001, 2000. Each cell taken yields one edge, so an edge's index
  // is also its cell's index.
  std::vector<int> edges;
  int previous = std::clamp(row.leftTwips, -kMaxTwips, kMaxTwips);
  for (const RtfCellDef& cell : row.cells) {
    if (static_cast<int>(edges.size()) >= kMaxColumns)
      break;
    const int edge = std::max(std::clamp(cell.rightTwips, -kMaxTwips, kMaxTwips), previous + 1);
    edges.push_back(edge);
    previous = edge;
  }
  return edges;
}

void SetBorder(QTextTableCellFormat& format, const RtfBorder& border, int side) {
  if (!border.present)
    return;
  // Thin lines are widened to one pixel, since 10 twips would come to only 0.67.
  const double width = std::max(1.0, TwipsToPixels(std::clamp(border.widthTwips, 0, 1440)));
  const QBrush brush(border.color.isValid() ? border.color : QColor(Qt::black));
  switch (side) {
    case 0:
      format.setTopBorder(width);
      format.setTopBorderStyle(QTextFrameFormat::BorderStyle_Solid);
      format.setTopBorderBrush(brush);
      break;
    case 1:
      format.setLeftBorder(width);
      format.setLeftBorderStyle(QTextFrameFormat::BorderStyle_Solid);
      format.setLeftBorderBrush(brush);
      break;
    case 2:
      format.setBottomBorder(width);
      format.setBottomBorderStyle(QTextFrameFormat::BorderStyle_Solid);
      format.setBottomBorderBrush(brush);
      break;
    default:
      format.setRightBorder(width);
      format.setRightBorderStyle(QTextFrameFormat::BorderStyle_Solid);
      format.setRightBorderBrush(brush);
      break;
  }
}

}  // namespace

RtfTableBuilder::RtfTableBuilder(QTextCursor& cursor, const RtfRowDef& row) {
  edges_ = EdgesOf(row);
  // Has to be noted before the default column is added below, after which edges_ is no longer
  // empty.
  measured_ = !edges_.empty();
  left_ = std::clamp(row.leftTwips, -kMaxTwips, kMaxTwips);
  if (edges_.empty())
    edges_.push_back(left_ + kExtraColumnTwips);
  QTextTableFormat format;
  format.setBorderCollapse(true);
  format.setBorder(0);
  format.setCellSpacing(0);
  format.setCellPadding(TwipsToPixels(std::clamp(row.gapTwips, 0, 1440)));
  // The row's left edge lies one gap to the left of its text, so the gap is added back: -108 with
  // a gap of 108 gives a margin of 0.
  format.setLeftMargin(TwipsToPixels(std::clamp(row.leftTwips + row.gapTwips, 0, 1440)));
  format.setAlignment(row.alignment);
  table_ = cursor.insertTable(1, static_cast<int>(edges_.size()), format);
  vmergeStart_.assign(edges_.size(), -1);
  UpdateWidths();
  LayOutRow(row);
  rowOpen_ = true;
}

void RtfTableBuilder::UpdateWidths() {
  if (!measured_)
    return;
  QTextTableFormat format = table_->format();
  QList<QTextLength> widths;
  // Each width is the distance from the edge before: left -108 with edges 2000 and 5000 gives
  // columns of 2108 and 3000 twips.
  int previous = left_;
  for (int edge : edges_) {
    widths.append(QTextLength(QTextLength::FixedLength, TwipsToPixels(edge - previous)));
    previous = edge;
  }
  format.setColumnWidthConstraints(widths);
  table_->setFormat(format);
}

void RtfTableBuilder::InsertEdge(int edge) {
  // With edges 3000 and 6000, a new edge 4500 finds 6000 at index 1, so column 1 is split and the
  // grid becomes 3000, 4500, 6000.
  const auto at = std::lower_bound(edges_.begin(), edges_.end(), edge);
  if (at != edges_.end() && *at == edge)
    return;
  if (static_cast<int>(edges_.size()) >= kMaxColumns)
    return;
  if (at == edges_.end()) {
    // Beyond the grid: a new last column that earlier rows leave empty.
    table_->appendColumns(1);
    edges_.push_back(edge);
    vmergeStart_.push_back(-1);
    return;
  }
  // Split the grid column that holds the edge; earlier rows' cells keep covering both parts.
  const int column = static_cast<int>(at - edges_.begin());
  table_->insertColumns(column + 1, 1);
  edges_.insert(at, edge);
  // Both halves inherit the open vertical merge, so a later row can continue it from either one.
  vmergeStart_.insert(vmergeStart_.begin() + column, vmergeStart_[static_cast<size_t>(column)]);
  for (int r = 0; r < table_->rows(); ++r) {
    const QTextTableCell left = table_->cellAt(r, column);
    const QTextTableCell right = table_->cellAt(r, column + 1);
    // Skips rows where the cell hangs down from above, already handled at its first row, and cells
    // that spanned the split and grew with it.
    if (left.row() != r || left == right)
      continue;
    table_->mergeCells(left.row(), left.column(), left.rowSpan(), left.columnSpan() + 1);
  }
}

void RtfTableBuilder::AddEdges(const RtfRowDef& row) {
  // A table begun without edges keeps one column per cell.
  if (!measured_)
    return;
  for (int edge : EdgesOf(row))
    InsertEdge(edge);
  UpdateWidths();
}

void RtfTableBuilder::LayOutRow(const RtfRowDef& row) {
  spans_.clear();
  if (!measured_) {
    for (size_t c = 0; c < row.cells.size() && c < edges_.size(); ++c) {
      spans_.push_back(Span{static_cast<int>(c), 1});
    }
    return;
  }
  // Each cell runs from the first free column to the one that ends at its edge: in a grid of 2000,
  // 4000, 6000, a row with edges 4000 and 6000 gets spans of two columns and one. An edge the full
  // grid refused falls to the next larger one, or to the last column.
  int next = 0;
  for (int edge : EdgesOf(row)) {
    const int end = std::clamp(
        static_cast<int>(std::lower_bound(edges_.begin(), edges_.end(), edge) - edges_.begin()), 0,
        static_cast<int>(edges_.size()) - 1);
    if (next >= static_cast<int>(edges_.size()))
      break;
    spans_.push_back(Span{next, std::max(1, end - next + 1)});
    next = std::max(next + 1, end + 1);
  }
}

void RtfTableBuilder::StartRow(const RtfRowDef& row) {
  // The grid grows while the new row does not exist yet, so the merges in InsertEdge touch earlier
  // rows only.
  AddEdges(row);
  table_->appendRows(1);
  row_ = table_->rows() - 1;
  LayOutRow(row);
  rowOpen_ = true;
}

QTextCursor RtfTableBuilder::CellCursor(int cell) {
  int column = 0;
  if (cell < static_cast<int>(spans_.size())) {
    column = spans_[static_cast<size_t>(cell)].start;
  } else {
    const int last = spans_.empty() ? -1 : spans_.back().start + spans_.back().count - 1;
    // With two cells that end at column 2, cell index 2 goes to column 3 and index 3 to column 4.
    column = last + 1 + (cell - static_cast<int>(spans_.size()));
  }
  while (column >= table_->columns() && table_->columns() < kMaxColumns) {
    table_->appendColumns(1);
    edges_.push_back(edges_.back() + kExtraColumnTwips);
    vmergeStart_.push_back(-1);
  }
  column = std::min(column, table_->columns() - 1);  // surplus cells share the last one
  return table_->cellAt(row_, column).lastCursorPosition();
}

void RtfTableBuilder::EndRow(const RtfRowDef& row) {
  if (!rowOpen_)
    return;
  rowOpen_ = false;
  // Cells that found no free grid column have no span and are left out of formatting and merging.
  const int defined = std::min(static_cast<int>(row.cells.size()), static_cast<int>(spans_.size()));
  for (int c = 0; c < defined; ++c) {
    const RtfCellDef& def = row.cells[static_cast<size_t>(c)];
    QTextTableCell cell = table_->cellAt(row_, spans_[static_cast<size_t>(c)].start);
    if (!cell.isValid())
      continue;
    QTextTableCellFormat format = cell.format().toTableCellFormat();
    SetBorder(format, def.top, 0);
    SetBorder(format, def.left, 1);
    SetBorder(format, def.bottom, 2);
    SetBorder(format, def.right, 3);
    if (def.shading.isValid())
      format.setBackground(def.shading);
    if (def.verticalAlignment & Qt::AlignVCenter) {
      format.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    } else if (def.verticalAlignment & Qt::AlignBottom) {
      format.setVerticalAlignment(QTextCharFormat::AlignBottom);
    }
    cell.setFormat(format);
  }
  // Horizontal merges: a cell over several grid columns, or \clmgf followed by \clmrg cells.
  for (int c = 0; c < defined;) {
    int last = c;
    if (row.cells[static_cast<size_t>(c)].mergeFirst) {
      while (last + 1 < defined && row.cells[static_cast<size_t>(last + 1)].mergeContinue)
        ++last;
    }
    const int start = spans_[static_cast<size_t>(c)].start;
    // Cells with spans {0,1} and {1,2} joined by a merge give start 0 and end 3, so three grid
    // columns become one cell.
    const int end =
        spans_[static_cast<size_t>(last)].start + spans_[static_cast<size_t>(last)].count;
    if (end - start > 1)
      table_->mergeCells(row_, start, 1, end - start);
    c = last + 1;
  }
  // Vertical merges end in the row whose cell continues them.
  for (int c = 0; c < defined; ++c) {
    const RtfCellDef& def = row.cells[static_cast<size_t>(c)];
    const Span span = spans_[static_cast<size_t>(c)];
    // A reference into vmergeStart_, so the assignments below last into the following rows. A
    // merge begun in row 2 and continued in row 4 covers 4 - 2 + 1 = 3 rows; a cell that does
    // neither ends it. This pass follows the horizontal merges because it takes the column span of
    // the top cell.
    int& start = vmergeStart_[static_cast<size_t>(span.start)];
    if (def.vmergeFirst) {
      start = row_;
    } else if (def.vmergeContinue && start >= 0) {
      const QTextTableCell top = table_->cellAt(start, span.start);
      table_->mergeCells(start, span.start, row_ - start + 1, top.columnSpan());
    } else {
      start = -1;
    }
  }
}

QTextCursor RtfTableBuilder::CursorAfter() const {
  QTextCursor cursor = table_->lastCursorPosition();
  cursor.movePosition(QTextCursor::NextBlock);
  return cursor;
}

}  // namespace velmora::richtext
