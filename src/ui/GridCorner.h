#pragma once
// A table view whose first row and column are shown as its fixed headings has
// the model's cell (0, 0) left over: this shows that cell's text in the view's
// top-left corner button, painted like a heading and repainted when the model's
// data change.

class QTableView;

namespace orbenza {

void ShowCornerCell(QTableView* view);

}  // namespace orbenza
