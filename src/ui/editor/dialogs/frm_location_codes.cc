/*
 * Shows one location code table in a read-only, single-selection two-column QTableWidget, with an
 * OK button below. The constructor fixes the column widths and the dialog's width once. FillTable,
 * called before each exec, replaces the caption, the row count and every cell. showEvent then
 * places the dialog at the parent's right edge.
 */
#include "ui/editor/dialogs/frm_location_codes.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/app/dialog_parts.h"
#include "ui/app/window_placement.h"

namespace vyn::ui {

namespace {
constexpr int kCodeColumnWidth = 89;
constexpr int kMeaningColumnWidth = 235;
// Rows of the grid as created, the heading row included.
constexpr int kCreatedRows = 255;
}  // namespace

TfrmLocationCodes::TfrmLocationCodes(const StringTable& strings, QWidget* parent)
    : QDialog(parent) {
  setObjectName("frmLocationCodes");
  // The heading row is the horizontal header, so the table starts with 254 data rows; FillTable
  // sets the real count.
  sgLocationCodes_ = new QTableWidget(kCreatedRows - 1, 2, this);
  sgLocationCodes_->setObjectName("sgLocationCodes");
  sgLocationCodes_->verticalHeader()->hide();
  sgLocationCodes_->setHorizontalHeaderLabels(
      {UiText(strings, kLocationCodeHeading), UiText(strings, kLocationMeaningHeading)});
  sgLocationCodes_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // The columns' widths, or more where a heading needs more room.
  QHeaderView* headings = sgLocationCodes_->horizontalHeader();
  // A heading wider than the fixed width widens its column: a heading that needs 120 pixels makes
  // the code column 120 instead of 89.
  sgLocationCodes_->setColumnWidth(0, std::max(kCodeColumnWidth, headings->sectionSizeHint(0)));
  sgLocationCodes_->setColumnWidth(1, std::max(kMeaningColumnWidth, headings->sectionSizeHint(1)));
  sgLocationCodes_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  sgLocationCodes_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  sgLocationCodes_->setSelectionBehavior(QAbstractItemView::SelectRows);
  sgLocationCodes_->setSelectionMode(QAbstractItemView::SingleSelection);
  // The vertical scroll bar is always shown, so the width reserved for it below is always in use
  // and the grid never needs a horizontal one.
  sgLocationCodes_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  sgLocationCodes_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Room for the two columns and the scroll bar, without a horizontal scroll bar.
  sgLocationCodes_->setMinimumWidth(sgLocationCodes_->columnWidth(0) +
                                    sgLocationCodes_->columnWidth(1) +
                                    sgLocationCodes_->verticalScrollBar()->sizeHint().width() +
                                    2 * sgLocationCodes_->frameWidth());

  btnOK_ = MakeOkButton("btnOK", this);
  btnOK_->setDefault(true);
  connect(btnOK_, &QPushButton::clicked, this, &QDialog::accept);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(btnOK_);
  row->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(sgLocationCodes_);
  layout->addLayout(row);
  // The width is the layout's minimum; the height is a fixed 420 pixels.
  resize(minimumSizeHint().width(), 420);
}

void TfrmLocationCodes::FillTable(const LocationCodeTable& table) {
  setWindowTitle(QString::fromStdString(table.title));
  // The old items go before the rows are counted again; each new item belongs to the grid.
  sgLocationCodes_->clearContents();
  sgLocationCodes_->setRowCount(static_cast<int>(table.rows.size()));
  for (int r = 0; r < static_cast<int>(table.rows.size()); ++r) {
    for (int c = 0; c < 2; ++c) {
      sgLocationCodes_->setItem(
          r, c,
          new QTableWidgetItem(QString::fromStdString(
              table.rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)])));
    }
  }
  // A table without codes shows its headings only and has no current row.
  if (table.rows.empty()) return;
  // Each opening starts at the first code, even after the previous table was scrolled or another
  // row was selected.
  sgLocationCodes_->setCurrentCell(0, 0);
  sgLocationCodes_->scrollToTop();
}

void TfrmLocationCodes::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Placement uses the frame size the dialog has once shown.
  PlaceAtRightEdgeOf(this, parentWidget());
  btnOK_->setFocus();
}

}  // namespace vyn::ui
