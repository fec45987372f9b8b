/*
 * Builds the pieces the comparison and backups dialogs share: captioned buttons that never become
 * the default, a flat list with one row selected at a time, column fitting, and the layout that
 * puts a widget over the list with the caller's buttons and a closing button below it, and sets
 * the Tab order through them.
 */
#include "ui/editor/list_dialog_parts.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/editor/compare/compare_texts.h"
#include "ui/app/dialog_parts.h"

namespace vyn::ui {

QPushButton* MakeDialogButton(const StringTable& strings, int id, const char* name,
                              QWidget* parent) {
  auto* button = new QPushButton(UiText(strings, id), parent);
  button->setObjectName(name);
  // Enter on the list activates a row; it presses no button of its own accord.
  button->setAutoDefault(false);
  return button;
}

QTreeWidget* MakeRowList(const char* name, int columns, QWidget* parent) {
  auto* list = new QTreeWidget(parent);
  list->setObjectName(name);
  list->setRootIsDecorated(false);
  list->setUniformRowHeights(true);
  list->setAlternatingRowColors(true);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setColumnCount(columns);
  return list;
}

void FitColumns(QTreeWidget* list) {
  for (int column = 0; column < list->columnCount(); ++column) list->resizeColumnToContents(column);
}

QPushButton* LayOutListDialog(const StringTable& strings, QDialog* dialog, QWidget* above,
                              QTreeWidget* list, std::initializer_list<QPushButton*> buttons) {
  // The closing button is always added, always last in the row and in the Tab order, and rejects
  // the dialog, so a caller connects only its own buttons.
  QPushButton* close = MakeDialogButton(strings, compare_text::kClose, "btnClose", dialog);
  QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
  auto* row = new QHBoxLayout;
  for (QPushButton* button : buttons) row->addWidget(button);
  row->addStretch();
  row->addWidget(close);
  auto* layout = new QVBoxLayout(dialog);
  layout->addWidget(above);
  layout->addWidget(list, 1);
  layout->addLayout(row);
  // Tab runs from the list to `above`, then through the buttons in the order given, then to the
  // closing button; with no buttons, `above` goes straight to it.
  QWidget::setTabOrder(list, above);
  QWidget* previous = above;
  for (QPushButton* button : buttons) {
    QWidget::setTabOrder(previous, button);
    previous = button;
  }
  QWidget::setTabOrder(previous, close);
  return close;
}

}  // namespace vyn::ui
