#pragma once

// The location code table (TfrmLocationCodes): the codes of one receiver protocol and their
// default meanings in a read-only two-column grid under a heading row, captioned with the
// table's title; shown at the right edge of the editor.

#include <QDialog>

#include "core/editor/small_editors/location_code_table.h"
#include "core/strings/string_table.h"

class QPushButton;
class QTableWidget;

namespace vyn::ui {

class TfrmLocationCodes : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmLocationCodes(const StringTable& strings, QWidget* parent = nullptr);

  // The caption and the grid from `table`: one row per code, the first code the current row.
  void FillTable(const LocationCodeTable& table);

 protected:
  // FormShow: at the right edge of the editor, centred on it from top to bottom; focus on OK.
  void showEvent(QShowEvent* event) override;

 private:
  QTableWidget* sgLocationCodes_ = nullptr;
  QPushButton* btnOK_ = nullptr;
};

}  // namespace vyn::ui
