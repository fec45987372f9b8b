#pragma once

// What the comparison and backups dialogs share: a list of rows that Enter and a double-click
// activate, and push buttons that Enter on the list does not press.

#include <QDialog>
#include <QPushButton>
#include <QTreeWidget>
#include <initializer_list>

#include "core/strings/string_table.h"

namespace vyn::ui {

// A push button captioned with string `id`; never a default button.
QPushButton* MakeDialogButton(const StringTable& strings, int id, const char* name,
                              QWidget* parent);

// A flat list of `columns` columns, one row selected at a time.
QTreeWidget* MakeRowList(const char* name, int columns, QWidget* parent);

// Each column as wide as its widest text.
void FitColumns(QTreeWidget* list);

// The dialog's layout: `above` over the list, below them `buttons` at the left and Schließen,
// which rejects the dialog, at the right; Tab goes from the list to `above` and on through the
// buttons. Returns Schließen ("btnClose").
QPushButton* LayOutListDialog(const StringTable& strings, QDialog* dialog, QWidget* above,
                              QTreeWidget* list, std::initializer_list<QPushButton*> buttons);

}  // namespace vyn::ui
