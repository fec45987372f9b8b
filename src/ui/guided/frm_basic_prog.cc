/*
 * Implements the simple and extended basic programming windows on top of BasicProgWindow. Each
 * button slot passes its flow to RunTransfer, which keeps every control disabled while it runs.
 * The device flows get a FlowContext built from TransferBoxes and a Qt event pump; the server
 * flows get a WebContext over the exchange dialog load_. The read-and-print slots print only after
 * their flow returns kDone, and they print from a copy of data_. The server slots do nothing until
 * SetExchangeDialog has set load_, and CancelTransfer forwards to that dialog's cancel only while
 * its exchange runs.
 */
#include "ui/guided/frm_basic_prog.h"

#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/image/codecs.h"
#include "ui/app/dialog_parts.h"
#include "ui/app/qt_prompter.h"
#include "ui/editor/transfer_progress.h"
#include "ui/reports/record_presenter.h"
#include "ui/server/frm_load.h"

namespace vyn::ui {

namespace {

// Text numbers given to UiText: the PIN label, the three radio items in button id order 0 to 2,
// and the extended window's three extra buttons.
constexpr int kGsmPinCode = 13195;
constexpr int kRadioCodeItems[] = {12004, 12005, 12006};
constexpr int kWriteToVynWeb = 12008;
constexpr int kReadAndPrint = 12009;
constexpr int kReadAndPrintWeb = 12010;
// In the simple window the two labels take this share of the group's width.
constexpr int kSimpleLabelPercent = 80;

// The exchange's status texts in the window's status line. Their tabs place the time left at
// the right of the dialog's bar; here a gap stands for them.
class ExchangeStatusLine : public Prompter {
 public:
  // Passes messages and the busy state straight to the window's prompter; only the status texts
  // are changed.
  explicit ExchangeStatusLine(Prompter& window) : window_(window) {}
  MessageButton ShowMessage(MessageKind kind, const std::string& text,
                            MessageButtons buttons) override {
    return window_.ShowMessage(kind, text, buttons);
  }
  // Each run of tabs becomes one three-space gap. For example "Sent\t\t5 s": the first tab follows
  // 't' and adds the gap, and the second follows a tab and adds nothing, giving "Sent   5 s". A
  // leading tab also gives a gap.
  void SetStatus(const std::string& text) override {
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] != '\t') {
        line += text[i];
      } else if (i == 0 || text[i - 1] != '\t') {
        line += "   ";
      }
    }
    window_.SetStatus(line);
  }
  void SetBusy(bool busy) override { window_.SetBusy(busy); }

 private:
  Prompter& window_;
};

}  // namespace

// ---- TfrmBasicProg

TfrmBasicProg::TfrmBasicProg(const BasicProgEnvironment& environment, QWidget* parent)
    : BasicProgWindow(environment, "frmBasicProg", parent) {}

// Sets the group's minimum width so the wider label fits in 80 percent of it. For example, a
// widest text of 159 px plus 1 gives 160 * 100 / 80 = 200, plus the left and right margins of the
// fields layout.
void TfrmBasicProg::SetTexts() {
  BasicProgWindow::SetTexts();
  // The group is wide enough for each of the two labels on one line in its share.
  int widest = 0;
  for (const QLabel* label : {lblSelectConfiguration_, lblWhatAlarmCode_})
    widest = std::max(widest, label->fontMetrics().horizontalAdvance(label->text()) + 1);
  const QMargins margins = fields_->contentsMargins();
  gbxBasicProg_->setMinimumWidth(widest * 100 / kSimpleLabelPercent + margins.left() +
                                 margins.right());
}

void TfrmBasicProg::showEvent(QShowEvent* event) {
  BasicProgWindow::showEvent(event);
  // Runs after the base show has laid the window out. Both labels get 80 percent of the group's
  // content width, for example 250 * 80 / 100 = 200 px.
  const int width = gbxBasicProg_->contentsRect().width() * kSimpleLabelPercent / 100;
  lblSelectConfiguration_->setFixedWidth(width);
  lblWhatAlarmCode_->setFixedWidth(width);
}

void TfrmBasicProg::btnWriteToVynClick() {
  RunTransfer([this] {
    QtEventPump pump;
    // The flow is told whether the selection was loaded into the image, because it writes that
    // image rather than reading the configuration again.
    WriteBasic(FlowContext(TransferBoxes(), pump), IdNumber(), configurationLoaded());
  });
}

// ---- TfrmBasicProgPlus

TfrmBasicProgPlus::TfrmBasicProgPlus(const BasicProgEnvironment& environment, QWidget* parent)
    : BasicProgWindow(environment, "frmBasicProgPlus", parent),
      vyn_print_(environment.strings, environment.folders.SettingsFile, environment.logo_folder,
                 dates_),
      record_presenter_(environment.record_presenter) {
  // Without a presenter from the environment, the window owns a print-preview presenter and
  // record_presenter_ points at it.
  if (!record_presenter_) {
    own_record_presenter_ = std::make_unique<PreviewRecordPresenter>(this);
    record_presenter_ = own_record_presenter_.get();
  }
  // The drop-down list of the extended window; the PIN box and the radio group below the ID.
  lblGsmPinCode_ = new QLabel(gbxBasicProg_);
  lblGsmPinCode_->setObjectName("lblGsmPinCode");
  edtBasicProgPlusGsmPinCode_ = new QLineEdit(gbxBasicProg_);
  edtBasicProgPlusGsmPinCode_->setObjectName("edtBasicProgPlusGsmPinCode");
  edtBasicProgPlusGsmPinCode_->setMaxLength(static_cast<int>(kGsmPinMaxLength));
  // A PIN is digits: anything else would reach the SIM as PIN 0.
  edtBasicProgPlusGsmPinCode_->setValidator(new KeyFilterValidator(
      [](char c) { return c >= '0' && c <= '9'; }, edtBasicProgPlusGsmPinCode_));
  lblGsmPinCode_->setBuddy(edtBasicProgPlusGsmPinCode_);
  fields_->addWidget(lblGsmPinCode_, 4, 0);
  fields_->addWidget(edtBasicProgPlusGsmPinCode_, 4, 1, Qt::AlignLeft);
  // Wide enough for about twelve digits in the box's own font.
  edtBasicProgPlusGsmPinCode_->setFixedWidth(
      edtBasicProgPlusGsmPinCode_->fontMetrics().horizontalAdvance("0000") * 3);

  rgRadioCodes_ = new QGroupBox(gbxBasicProg_);
  rgRadioCodes_->setObjectName("rgRadioCodes");
  radio_items_ = new QButtonGroup(rgRadioCodes_);
  auto* items = new QVBoxLayout(rgRadioCodes_);
  // The button ids 0 to 2 are the values radioCodes() casts to RadioCodes, and the index into
  // kRadioCodeItems.
  for (int i = 0; i < 3; ++i) {
    auto* item = new QRadioButton(rgRadioCodes_);
    item->setObjectName(QString("rgRadioCodesItem%1").arg(i));
    radio_items_->addButton(item, i);
    items->addWidget(item);
  }
  fields_->addWidget(rgRadioCodes_, 5, 0, 1, 2);

  btnReadAndPrint_ = AddButton("btnReadAndPrint");
  btnWriteToVynWeb_ = AddButton("btnWriteToVynWeb");
  btnReadAndPrintWeb_ = AddButton("btnReadAndPrintWeb");
  // The extended buttons take cells (0,1), (1,0) and (1,1) of the buttons grid, so both server
  // buttons share the second row.
  buttons_->addWidget(btnReadAndPrint_, 0, 1);
  buttons_->addWidget(btnWriteToVynWeb_, 1, 0);
  buttons_->addWidget(btnReadAndPrintWeb_, 1, 1);
  connect(btnReadAndPrint_, &QPushButton::clicked, this, &TfrmBasicProgPlus::btnReadAndPrintClick);
  connect(btnWriteToVynWeb_, &QPushButton::clicked, this,
          &TfrmBasicProgPlus::btnWriteToVynWebClick);
  connect(btnReadAndPrintWeb_, &QPushButton::clicked, this,
          &TfrmBasicProgPlus::btnReadAndPrintWebClick);
}

TfrmBasicProgPlus::~TfrmBasicProgPlus() = default;

void TfrmBasicProgPlus::SetTexts() {
  BasicProgWindow::SetTexts();
  lblGsmPinCode_->setText(UiText(strings_, kGsmPinCode));
  for (int i = 0; i < 3; ++i)
    radio_items_->button(i)->setText(UiText(strings_, kRadioCodeItems[i]));
  // SetTexts runs on each show, so every show resets the selection to deleting positions 2 to 8.
  radio_items_->button(static_cast<int>(RadioCodes::kDeletePositions2To8))->setChecked(true);
  btnWriteToVynWeb_->setText(UiText(strings_, kWriteToVynWeb));
  btnReadAndPrint_->setText(UiText(strings_, kReadAndPrint));
  btnReadAndPrintWeb_->setText(UiText(strings_, kReadAndPrintWeb));
}

RadioCodes TfrmBasicProgPlus::radioCodes() const {
  const int item = radio_items_->checkedId();
  // checkedId is -1 when no button is checked; that case falls back to the same default as
  // SetTexts.
  return item < 0 ? RadioCodes::kDeletePositions2To8 : static_cast<RadioCodes>(item);
}

BasicWriteInputs TfrmBasicProgPlus::Inputs() const {
  return {SelectedConfiguration(), IdNumber(),
          EnteredGsmPin(edtBasicProgPlusGsmPinCode_->text().toStdString()), radioCodes()};
}

void TfrmBasicProgPlus::btnWriteToVynClick() {
  RunTransfer([this] {
    QtEventPump pump;
    WriteBasicPlus(FlowContext(TransferBoxes(), pump), Inputs());
  });
}

void TfrmBasicProgPlus::btnReadAndPrintClick() {
  bool read = false;
  // read is captured by reference so that printing can happen after RunTransfer returns, outside
  // the disabled-controls flow.
  RunTransfer([this, &read] {
    QtEventPump pump;
    read = ReadUnitForRecord(FlowContext(TransferBoxes(), pump)) == BasicResult::kDone;
  });
  if (read) PrintReadRecord();
}

void TfrmBasicProgPlus::PrintReadRecord() {
  // The record of a copy: nothing the printout does reaches the window's image.
  const VynData copy = data_;
  PresentRecord(*record_presenter_, vyn_print_, UnitRecordInputs(copy.WorkingImage, strings_),
                copy);
}

bool TfrmBasicProgPlus::ShowExchangeDialog() {
  if (!load_->EnsureEndpoint()) {
    // When the exchange endpoint cannot be set up, the port-in-use text is shown and the dialog
    // never opens, so the flow sees a refusal.
    prompter_->ShowMessage(MessageKind::kError, load_->PortInUseText(), MessageButtons::kOk);
    return false;
  }
  load_->ClearEntries();
  return run_modal(*load_) == QDialog::Accepted;
}

BasicWebContext TfrmBasicProgPlus::WebContext(const ListMembership& in_list) {
  // Uses prompter_ directly, not TransferBoxes.
  return {data_, session_, load_->exchange(), *prompter_, strings_, in_list};
}

bool TfrmBasicProgPlus::CancelTransfer() {
  // With no exchange dialog, or no exchange running, the base window has nothing to cancel.
  if (!load_ || !load_->exchangeRunning()) return false;
  load_->btnCancelClick();
  return true;
}

void TfrmBasicProgPlus::btnWriteToVynWebClick() {
  if (!load_) return;
  RunTransfer([this] {
    // The membership comes from the settings file on each click and lives only as long as the
    // transfer.
    UnitImageLists lists(folders_.SettingsFile);
    ExchangeStatusLine status(*prompter_);
    // The flow chooses between two callbacks: the modal exchange dialog, or an exchange run
    // without the dialog that reports through the tab-free status line.
    WriteBasicPlusWeb(
        WebContext(lists.Membership()), Inputs(), [this] { return ShowExchangeDialog(); },
        [this, &status] { return load_->RunWithoutDialog(status); });
  });
}

void TfrmBasicProgPlus::btnReadAndPrintWebClick() {
  if (!load_) return;
  bool read = false;
  RunTransfer([this, &read] {
    UnitImageLists lists(folders_.SettingsFile);
    // Only the dialog callback is offered here; a reading exchange always goes through
    // ShowExchangeDialog.
    read = ReadUnitForRecordWeb(WebContext(lists.Membership()),
                                [this] { return ShowExchangeDialog(); }) == BasicResult::kDone;
  });
  if (read) PrintReadRecord();
}

}  // namespace vyn::ui
