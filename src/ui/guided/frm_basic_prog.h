#pragma once

// The two basic programming windows. TfrmBasicProg writes the selected configuration with the
// ID number; TfrmBasicProgPlus, the window of the "Extended" variant, adds the GSM PIN, the
// handling of the transmitter positions, reading the unit and printing its record, and the
// write and read-and-print through the configuration server.

#include <QButtonGroup>
#include <memory>

#include "core/reports/record/record_dates.h"
#include "core/reports/record/vyn_print.h"
#include "ui/guided/basic_prog_window.h"

namespace vyn::ui {

class TfrmLoad;

class TfrmBasicProg : public BasicProgWindow {
  Q_OBJECT

 public:
  explicit TfrmBasicProg(const BasicProgEnvironment& environment, QWidget* parent = nullptr);

 public slots:
  // The ID number into the image loaded when the configuration was selected, written to the
  // unit without transmitter position 1 and the product data, and verified.
  void btnWriteToVynClick() override;

 protected:
  void SetTexts() override;
  void showEvent(QShowEvent* event) override;
};

class TfrmBasicProgPlus : public BasicProgWindow {
  Q_OBJECT

 public:
  explicit TfrmBasicProgPlus(const BasicProgEnvironment& environment, QWidget* parent = nullptr);
  ~TfrmBasicProgPlus() override;

  // The server exchange dialog, created after the window in the start order.
  void SetExchangeDialog(TfrmLoad* load) { load_ = load; }
  // How the exchange dialog is run; tests replace it to answer the dialog.
  std::function<int(QDialog&)> run_modal = [](QDialog& dialog) { return dialog.exec(); };

  RadioCodes radioCodes() const;

 public slots:
  // The configuration read again, the ID number, the PIN and the transmitter positions,
  // written from the first address the handling leaves to the unit, and verified.
  void btnWriteToVynClick() override;
  void btnReadAndPrintClick();
  void btnWriteToVynWebClick();
  void btnReadAndPrintWebClick();

 protected:
  void SetTexts() override;
  bool CancelTransfer() override;

 private:
  BasicWriteInputs Inputs() const;
  // The exchange dialog for a reading exchange, shown after its entries are cleared; true when
  // it closed with OK.
  bool ShowExchangeDialog();
  BasicWebContext WebContext(const ListMembership& in_list);
  // pdlgPrint and the printed record of the image read.
  void PrintReadRecord();

  TfrmLoad* load_ = nullptr;
  LocaleDateTexts dates_;
  VynPrint vyn_print_;
  std::unique_ptr<RecordPresenter> own_record_presenter_;
  RecordPresenter* record_presenter_;

  QLabel* lblGsmPinCode_ = nullptr;
  QLineEdit* edtBasicProgPlusGsmPinCode_ = nullptr;
  QGroupBox* rgRadioCodes_ = nullptr;
  QButtonGroup* radio_items_ = nullptr;
  QPushButton* btnReadAndPrint_ = nullptr;
  QPushButton* btnWriteToVynWeb_ = nullptr;
  QPushButton* btnReadAndPrintWeb_ = nullptr;
};

}  // namespace vyn::ui
