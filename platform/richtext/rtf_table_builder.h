#pragma once

// Lays RTF table rows onto one QTextTable. RTF gives each row its own cell edges (\cellx);
// a QTextTable has one column grid. The grid here is the union of the edges of all rows,
// and a cell that covers several grid columns becomes a merged cell, so that a header cell
// over two columns stays one cell, as the word processor that wrote it showed it.

#include <QTextCursor>
#include <vector>

#include "platform/richtext/rtf_document_builder.h"

class QTextTable;

namespace velmora::richtext {

class RtfTableBuilder {
 public:
  // Inserts the table at the cursor with the first row laid out by `row`.
  RtfTableBuilder(QTextCursor& cursor, const RtfRowDef& row);

  bool rowOpen() const { return rowOpen_; }
  // Starts the next row, laid out by `row`.
  void StartRow(const RtfRowDef& row);
  // A cursor at the end of the cell with this index in the open row; cells beyond the row's
  // definition get columns of their own.
  QTextCursor CellCursor(int cell);
  // Applies the row's borders, shading, alignment and merged cells and closes the row.
  void EndRow(const RtfRowDef& row);
  // The first position after the table.
  QTextCursor CursorAfter() const;

 private:
  void AddEdges(const RtfRowDef& row);
  void InsertEdge(int edge);
  void LayOutRow(const RtfRowDef& row);
  void UpdateWidths();

  QTextTable* table_ = nullptr;
  int row_ = 0;
  bool rowOpen_ = false;
  int left_ = 0;            // left edge of the grid, twips
  std::vector<int> edges_;  // right edges of the grid's columns, ascending, twips
  bool measured_ = false;   // the edges came from \cellx, so the widths are known
  struct Span {
    int start = 0;
    int count = 1;
  };
  std::vector<Span> spans_;       // grid columns of each cell of the open row
  std::vector<int> vmergeStart_;  // per grid column: row where an open vertical merge began
};

}  // namespace velmora::richtext
