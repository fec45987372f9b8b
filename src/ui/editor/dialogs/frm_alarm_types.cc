/*
 * Builds the alarm type dialog as one grid layout inside a group box. Each half has a caption
 * column and eight box columns, with a spare column between the halves, the headings on two
 * staggered rows and the alarm type rows below them. The constructor keeps each check box in
 * boxes_ by table row and column, so SetGrid and Grid move values between the boxes and an
 * AlarmTypeGrid through the column masks of kAlarmTypeColumns. The dialog only edits boxes; the
 * caller reads Grid back after OK.
 */
#include "ui/editor/dialogs/frm_alarm_types.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "ui/app/dialog_parts.h"
#include "ui/app/window_placement.h"

namespace vyn::ui {

namespace {

// Grid columns of a half: the row captions, then the eight boxes.
constexpr int kBoxColumns = 8;
// Nine columns per half, so the right half starts at column 10 and leaves column 9 as the gap:
// left captions in 0 and boxes in 1 to 8, right captions in 10 and boxes in 11 to 18.
constexpr int kHalfColumns = 1 + kBoxColumns;
// The headings take two rows, alternately, so that their texts do not overlap.
constexpr int kHeadingRows = 2;

// A caption as a label shows it: "&&" is one ampersand.
QString LabelText(const StringTable& strings, int id) {
  // The reduced text is also the start of each box's accessible name, so the box names show a
  // single ampersand too.
  return UiText(strings, id).replace(QStringLiteral("&&"), QStringLiteral("&"));
}

QTextEdit* MakeExplanation(const StringTable& strings, int id, const char* name, QWidget* parent) {
  auto* memo = new QTextEdit(parent);
  memo->setObjectName(name);
  memo->setReadOnly(true);
  memo->setFocusPolicy(Qt::NoFocus);
  memo->setPlainText(UiText(strings, id).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  // Room for the longer of the two texts (four lines) without a scroll bar.
  const QFontMetrics metrics(memo->font());
  // The height is four line spacings, plus the frame and the document margin on both sides, plus
  // two pixels; with a spacing of 16, a frame of 1 and a margin of 4 that is 64 + 2 + 8 + 2 = 76.
  memo->setFixedHeight(metrics.lineSpacing() * 4 + 2 * memo->frameWidth() +
                       static_cast<int>(2 * memo->document()->documentMargin()) + 2);
  memo->setLineWrapMode(QTextEdit::NoWrap);
  memo->setAcceptRichText(false);
  return memo;
}

}  // namespace

TfrmAlarmTypes::TfrmAlarmTypes(const StringTable& strings, QWidget* parent) : QDialog(parent) {
  setObjectName("frmAlarmTypes");
  setWindowTitle(UiText(strings, kAlarmTypesCaption));

  auto* group = new QGroupBox(UiText(strings, kAlarmTypesGroup), this);
  group->setObjectName("gbxAlarmTypes");
  auto* grid = new QGridLayout(group);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(2);
  for (const GridHalf half : {GridHalf::kLeft, GridHalf::kRight}) {
    // The right half begins after the gap column.
    const int first_column = half == GridHalf::kLeft ? 0 : kHalfColumns + 1;
    const char* side = half == GridHalf::kLeft ? "L" : "R";
    for (int c = 0; c < kBoxColumns; ++c) {
      const AlarmTypeColumn& column = kAlarmTypeColumns[static_cast<std::size_t>(c)];
      auto* heading = new QLabel(UiText(strings, column.heading_id), group);
      heading->setObjectName(QStringLiteral("lbl%1%2").arg(
          QString::fromUtf8(column.heading_stem.data(),
                            static_cast<qsizetype>(column.heading_stem.size())),
          side));
      // Headings alternate between rows 0 and 1 (c % 2), each standing over its own box column at
      // first_column + 1 + c.
      grid->addWidget(heading, c % kHeadingRows, first_column + 1 + c, Qt::AlignCenter);
    }
  }
  // A gap between the halves.
  grid->setColumnMinimumWidth(kHalfColumns, 24);

  // Each half counts its own rows, so the first row of either half lands on grid row 2, under the
  // headings; a left, a right and a left row in kAlarmTypeRows go to rows 2, 2 and 3.
  int shown_in_half[2] = {0, 0};
  for (int r = 0; r < kAlarmTypeRowCount; ++r) {
    const AlarmTypeRow& row = kAlarmTypeRows[static_cast<std::size_t>(r)];
    const int half = row.half == GridHalf::kLeft ? 0 : 1;
    const int grid_row = kHeadingRows + shown_in_half[half]++;
    const int first_column = half == 0 ? 0 : kHalfColumns + 1;
    auto* caption = new QLabel(LabelText(strings, row.label_id), group);
    caption->setObjectName(QString::fromStdString(AlarmTypeRowLabelName(row.name)));
    grid->addWidget(caption, grid_row, first_column);
    for (int c = 0; c < kBoxColumns; ++c) {
      auto* box = new QCheckBox(group);
      box->setObjectName(QString::fromStdString(
          AlarmTypeBoxName(row.name, kAlarmTypeColumns[static_cast<std::size_t>(c)].mask)));
      // The caption and the column heading together name the box, so each box is identified by its
      // row and its column.
      box->setAccessibleName(
          caption->text() + " " +
          UiText(strings, kAlarmTypeColumns[static_cast<std::size_t>(c)].heading_id));
      grid->addWidget(box, grid_row, first_column + 1 + c, Qt::AlignCenter);
      // Indexed by table row r, not by grid row, so SetGrid and Grid use the same row index as
      // AlarmTypeGrid.
      boxes_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = box;
    }
  }

  auto* explanations = new QHBoxLayout;
  explanations->addWidget(
      MakeExplanation(strings, kAlarmTypesExplanationLeft, "mmExplanationLeft", this));
  explanations->addWidget(
      MakeExplanation(strings, kAlarmTypesExplanationRight, "mmExplanationRight", this));

  const OkCancelRow buttons = MakeOkCancelRow(strings, "btnOK", this);
  btnOK_ = buttons.ok;
  btnCancel_ = buttons.cancel;
  btnOK_->setDefault(true);
  connect(btnOK_, &QPushButton::clicked, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addLayout(explanations);
  layout->addLayout(buttons.row);
}

void TfrmAlarmTypes::SetGrid(const AlarmTypeGrid& grid) {
  for (int r = 0; r < kAlarmTypeRowCount; ++r) {
    for (int c = 0; c < kBoxColumns; ++c) {
      // Checked when the row's bit for this column's mask is set.
      boxes_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]->setChecked(
          grid.Checked(r, kAlarmTypeColumns[static_cast<std::size_t>(c)].mask));
    }
  }
}

AlarmTypeGrid TfrmAlarmTypes::Grid() const {
  // Starts from a default grid, and every box then sets its own bit.
  AlarmTypeGrid grid;
  for (int r = 0; r < kAlarmTypeRowCount; ++r) {
    for (int c = 0; c < kBoxColumns; ++c) {
      grid.SetChecked(
          r, kAlarmTypeColumns[static_cast<std::size_t>(c)].mask,
          boxes_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]->isChecked());
    }
  }
  return grid;
}

void TfrmAlarmTypes::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Runs on every show, so the dialog is placed over its parent each time it opens.
  CentreOver(this, parentWidget());
  btnOK_->setFocus();
}

}  // namespace vyn::ui
