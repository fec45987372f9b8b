#pragma once

// The alarm type editor (TfrmAlarmTypes): the 28 alarm type definition bytes as rows of eight
// check boxes, in two halves side by side, with the column headings above each half and the
// explanation of the columns below. The editor gives it the grid to show and takes the grid
// back after OK; the dialog itself changes nothing.

#include <QDialog>
#include <array>

#include "core/editor/small_editors/alarm_type_editor.h"
#include "core/strings/string_table.h"

class QCheckBox;
class QPushButton;

namespace vyn::ui {

class TfrmAlarmTypes : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmAlarmTypes(const StringTable& strings, QWidget* parent = nullptr);

  // Every box from the grid: checked exactly when its bit is set.
  void SetGrid(const AlarmTypeGrid& grid);
  // The boxes as they are checked now.
  AlarmTypeGrid Grid() const;

 protected:
  // FormShow: centred over the editor, the focus on OK.
  void showEvent(QShowEvent* event) override;

 private:
  // By row (kAlarmTypeRows order) and column (kAlarmTypeColumns order).
  std::array<std::array<QCheckBox*, 8>, kAlarmTypeRowCount> boxes_{};
  QPushButton* btnOK_ = nullptr;
  QPushButton* btnCancel_ = nullptr;
};

}  // namespace vyn::ui
