#pragma once

// The day-button configuration (TfrmSelectHomeAway): one of the four prepared modes in a radio
// group. OK is enabled once an item is clicked and closes the dialog only with an item
// selected; the editor then writes the mode.

#include <QDialog>
#include <array>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;

#include "core/strings/string_table.h"

namespace vyn::ui {

class TfrmSelectHomeAway : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmSelectHomeAway(const StringTable& strings, QWidget* parent = nullptr);

  // The selected item, 0 to 3; -1 selects none.
  void SetItemIndex(int index);
  int ItemIndex() const;

 public slots:
  void rgSelectHomeAwayClick();
  void btnOkClick();

 protected:
  // FormShow: centred over the editor, OK disabled until an item is clicked.
  void showEvent(QShowEvent* event) override;

 private:
  QGroupBox* rgSelectHomeAway_ = nullptr;
  QButtonGroup* items_ = nullptr;
  std::array<QRadioButton*, 4> buttons_{};
  QPushButton* btnOk_ = nullptr;
  QPushButton* btnCancel_ = nullptr;
};

}  // namespace vyn::ui
