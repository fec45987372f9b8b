/*
 * Builds the comparison dialog: a list of difference rows plus copy and print buttons, laid out by
 * the shared list-dialog helpers. SetRows keeps the rows and both titles, clears any earlier
 * choice and adds one list item per row, each tagged with its index into rows_. Choose, reached
 * through itemActivated, maps an item back to its row and accepts, except for rows without a
 * control. Text renders rows_ for the clipboard, while Html reads the list widget back, so the
 * printed table shows exactly what SetRows put in it. present_print starts as a print preview and
 * can be replaced.
 */
#include "ui/editor/frm_compare.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextDocument>
#include <QTreeWidget>

#include "core/editor/compare/compare_commands.h"
#include "core/editor/compare/compare_texts.h"
#include "ui/app/dialog_parts.h"
#include "ui/app/window_placement.h"
#include "ui/editor/list_dialog_parts.h"

namespace vyn::ui {
namespace {

namespace text = compare_text;

// The row's index in the dialog's list of rows.
constexpr int kRowRole = Qt::UserRole;

// Qt's print preview of the document, on A4.
void ShowPrintPreview(QTextDocument& document, QWidget* parent) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setDocName(parent ? parent->windowTitle() : QString());
  QPrintPreviewDialog preview(&printer, parent);
  preview.setObjectName("pdlgPrintComparison");
  // The preview asks for its pages through paintRequested whenever it redraws, for example after a
  // page setup change. The document captured by reference lives until this function returns, which
  // exec() does not do before the preview closes.
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                   [&document](QPrinter* target) { document.print(target); });
  // One and a half times the parent's size: an 860x480 dialog gives a 1290x720 preview.
  if (parent) preview.resize(parent->size() * 3 / 2);
  preview.exec();
}

}  // namespace

TfrmCompare::TfrmCompare(const StringTable& strings, Prompter& prompter, QWidget* parent)
    : QDialog(parent), strings_(strings), prompter_(prompter) {
  setObjectName("frmCompare");
  setSizeGripEnabled(true);
  resize(860, 480);
  // The default; assigning another function sends btnPrintClick's document elsewhere without
  // opening a preview.
  present_print = [this](QTextDocument& document) { ShowPrintPreview(document, this); };

  lblCount_ = new QLabel(this);
  lblCount_->setObjectName("lblCount");
  lvDifferences_ = MakeRowList("lvDifferences", 5, this);
  // The label's mnemonic then moves the focus to the list.
  lblCount_->setBuddy(lvDifferences_);
  // Enter and a double-click activate a row.
  connect(lvDifferences_, &QTreeWidget::itemActivated, this,
          [this](QTreeWidgetItem* item) { Choose(item); });

  btnCopy_ = MakeDialogButton(strings_, text::kCopy, "btnCopy", this);
  btnPrint_ = MakeDialogButton(strings_, text::kPrint, "btnPrint", this);
  connect(btnCopy_, &QPushButton::clicked, this, &TfrmCompare::btnCopyClick);
  connect(btnPrint_, &QPushButton::clicked, this, &TfrmCompare::btnPrintClick);
  // The shared layout places the copy and print buttons next to its own close button and returns
  // that button.
  btnClose_ = LayOutListDialog(strings_, this, lblCount_, lvDifferences_, {btnCopy_, btnPrint_});
}

void TfrmCompare::SetRows(std::vector<Difference> rows, const std::string& title_a,
                          const std::string& title_b) {
  rows_ = std::move(rows);
  title_a_ = title_a;
  title_b_ = title_b;
  // A dialog that is used again must not report the choice made on its last showing.
  chosen_.reset();
  // The caption names only the other configuration, title_b.
  setWindowTitle(QString::fromStdString(Format(strings_.Text(text::kCompareCaption), {title_b})));
  lblCount_->setText(QString::fromStdString(DifferenceCountText(strings_, rows_.size())));
  lvDifferences_->clear();
  // The two value columns are headed by the titles of their sides, so the printout and the list
  // show the same headings.
  lvDifferences_->setHeaderLabels({UiText(strings_, text::kColumnPage),
                                   UiText(strings_, text::kColumnField),
                                   QString::fromStdString(title_a), QString::fromStdString(title_b),
                                   UiText(strings_, text::kColumnAddress)});
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const Difference& row = rows_[i];
    auto* item = new QTreeWidgetItem(
        lvDifferences_,
        {QString::fromStdString(row.page_caption), QString::fromStdString(row.caption),
         QString::fromStdString(row.value_a), QString::fromStdString(row.value_b),
         QString::fromStdString(DifferenceAddressText(row))});
    // Choose reads this index from the item rather than from the item's position in the list.
    item->setData(0, kRowRole, static_cast<int>(i));
    // A value wider than its column is read whole where the pointer rests on it.
    item->setToolTip(2, item->text(2));
    item->setToolTip(3, item->text(3));
  }
  FitColumns(lvDifferences_);
  // With no rows topLevelItem(0) is null and no item becomes current.
  if (QTreeWidgetItem* first = lvDifferences_->topLevelItem(0))
    lvDifferences_->setCurrentItem(first);
  // An empty comparison has nothing to copy or print.
  btnCopy_->setEnabled(!rows_.empty());
  btnPrint_->setEnabled(!rows_.empty());
}

std::string TfrmCompare::Text() const {
  return ComparisonText(rows_, strings_, title_a_, title_b_);
}

void TfrmCompare::Choose(QTreeWidgetItem* item) {
  if (!item) return;
  const int index = item->data(0, kRowRole).toInt();
  // An index outside rows_ chooses nothing.
  if (index < 0 || static_cast<std::size_t>(index) >= rows_.size()) return;
  const Difference& row = rows_[static_cast<std::size_t>(index)];
  if (row.control.empty()) {
    // Bytes no page shows: there is nothing to go to.
    prompter_.ShowMessage(MessageKind::kInformation, strings_.Text(text::kNotOnAnyPage),
                          MessageButtons::kOk);
    return;
  }
  // The dialog keeps its own copy of the row; accept() closes it as Accepted.
  chosen_ = row;
  accept();
}

void TfrmCompare::btnCopyClick() {
  QApplication::clipboard()->setText(QString::fromStdString(Text()));
}

QString TfrmCompare::Html() const {
  // Every text is HTML-escaped, so a value containing '<' or '&' shows as it is and does not
  // become markup.
  QString html = "<h3>" + windowTitle().toHtmlEscaped() + "</h3><p>" +
                 lblCount_->text().toHtmlEscaped() +
                 "</p><table border='1' cellspacing='0' cellpadding='3' width='100%'><tr>";
  for (int column = 0; column < lvDifferences_->columnCount(); ++column)
    html +=
        "<th align='left'>" + lvDifferences_->headerItem()->text(column).toHtmlEscaped() + "</th>";
  html += "</tr>";
  for (int i = 0; i < lvDifferences_->topLevelItemCount(); ++i) {
    html += "<tr>";
    const QTreeWidgetItem* item = lvDifferences_->topLevelItem(i);
    for (int column = 0; column < lvDifferences_->columnCount(); ++column)
      html += "<td>" + item->text(column).toHtmlEscaped() + "</td>";
    html += "</tr>";
  }
  return html + "</table>";
}

void TfrmCompare::btnPrintClick() {
  // The document is local, so present_print has to finish with it before this method returns.
  QTextDocument document;
  document.setHtml(Html());
  present_print(document);
}

void TfrmCompare::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CentreOver(this, parentWidget());
  lvDifferences_->setFocus();
}

}  // namespace vyn::ui
