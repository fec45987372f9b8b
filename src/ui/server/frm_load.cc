/*
 * Implements the configuration server's exchange dialog: entry boxes for serial number, password
 * and country, OK and Cancel, and a status bar split into two parts. The constructor binds the UDP
 * socket, and a socket notifier hands arriving datagrams to the ServerExchange. btnOKClick checks
 * the serial number, makes sure the endpoint is bound, disables the entries and runs the exchange
 * synchronously. While the exchange waits, the nested Pump processes the window's events; replies
 * and Cancel count as events and end each wait early. The dialog closes Accepted only when the
 * exchange succeeded, and RunWithoutDialog drives the same path with the entries left in the
 * boxes.
 */
#include "ui/server/frm_load.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>

#include "core/server/server_settings.h"
#include "core/settings/text_encoding.h"
#include "core/settings/vyn_ini.h"
#include "core/strings/edition.h"
#include "core/strings/message_ids.h"
#include "ui/app/dialog_parts.h"
#include "ui/app/qt_prompter.h"
#include "ui/app/window_placement.h"

namespace vyn::ui {

namespace {
constexpr int kCaption = 10020;
constexpr int kSerialNumber = 10021;
constexpr int kPassword = 10022;
constexpr int kInstruction = 10023;
constexpr int kCountry = 13298;
// Maximum length of both the serial number box and the password box.
constexpr int kMaxEntryLength = 32;
// How long the dialog sleeps between two looks at its events while an exchange waits.
constexpr std::uint32_t kEventSliceMs = 20;
}  // namespace

// The exchange's view of the window: paints without handing out datagrams, and waits for
// replies and the Cancel button by processing the window's events in short slices of the clock.
class TfrmLoad::Pump : public ExchangeEventPump {
 public:
  explicit Pump(TfrmLoad& dialog) : dialog_(dialog) {}

  // Excluding user input and socket notifiers keeps the window painting, while no datagram is
  // delivered and no click starts another command.
  void ProcessPendingEvents() override {
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                QEventLoop::ExcludeSocketNotifiers);
  }

  void WaitForEvents(std::uint32_t max_ms) override {
    // For example, NowMs 1000 and max_ms 150 give a deadline of 1150. The loop then runs in slices
    // of at most 20 ms until an event is counted or the deadline passes.
    const std::uint64_t until = dialog_.clock_.NowMs() + max_ms;
    const int before = dialog_.events_handled_;
    while (true) {
      QApplication::processEvents(QEventLoop::AllEvents);
      // Also what no descriptor announces (an endpoint without one).
      dialog_.NMUDP1DataReceived();
      // Any reply delivered or any Cancel counted since entry ends the wait at once.
      if (dialog_.events_handled_ != before) return;
      const std::uint64_t now = dialog_.clock_.NowMs();
      if (now >= until) return;
      // Sleeps for what is left, up to one slice: 7 ms remaining gives 7, and 300 gives 20.
      dialog_.clock_.SleepMs(
          static_cast<std::uint32_t>(std::min<std::uint64_t>(until - now, kEventSliceMs)));
    }
  }

 private:
  TfrmLoad& dialog_;
};

TfrmLoad::TfrmLoad(const StringTable& strings, const Session& session,
                   std::unique_ptr<DatagramSocket> socket, Clock& clock,
                   LoadServerSettings settings, Prompter* prompter, QWidget* parent)
    : QDialog(parent),
      strings_(strings),
      socket_(std::move(socket)),
      clock_(clock),
      settings_(std::move(settings)),
      exchange_(
          std::make_unique<ServerExchange>(*socket_, clock, strings, session.MessageCounterStart)),
      prompter_(prompter) {
  setObjectName("frmLoad");
  setModal(true);
  setWindowTitle(UiText(strings, kCaption));

  lblEnterSerialNumber_ = new QLabel(UiText(strings, kSerialNumber), this);
  lblEnterSerialNumber_->setObjectName("lblEnterSerialNumber");
  edtLoadSerial_ = new QLineEdit(this);
  edtLoadSerial_->setObjectName("edtLoadSerial");
  edtLoadSerial_->setMaxLength(kMaxEntryLength);
  lblEnterPassword_ = new QLabel(UiText(strings, kPassword), this);
  lblEnterPassword_->setObjectName("lblEnterPassword");
  edtLoadPassword_ = new QLineEdit(this);
  edtLoadPassword_->setObjectName("edtLoadPassword");
  edtLoadPassword_->setMaxLength(kMaxEntryLength);
  lblLoadCountry_ = new QLabel(UiText(strings, kCountry), this);
  lblLoadCountry_->setObjectName("lblLoadCountry");
  cbbxLoadCountry_ = new QComboBox(this);
  cbbxLoadCountry_->setObjectName("cbbxLoadCountry");
  lblLoadInstruction_ = new QLabel(UiText(strings, kInstruction), this);
  lblLoadInstruction_->setObjectName("lblLoadInstruction");
  lblLoadInstruction_->setWordWrap(true);
  lblEnterSerialNumber_->setBuddy(edtLoadSerial_);
  lblEnterPassword_->setBuddy(edtLoadPassword_);
  lblLoadCountry_->setBuddy(cbbxLoadCountry_);

  const OkCancelRow buttons = MakeOkCancelRow(strings, "btnOK", this);
  btnOK_ = buttons.ok;
  btnCancel_ = buttons.cancel;

  // The status bar: the text at the left, the time left at the right, as the tabs of the
  // status formats place them.
  sbStatus_ = new QStatusBar(this);
  sbStatus_->setObjectName("sbStatus");
  sbStatus_->setSizeGripEnabled(false);
  auto* status_text = new QLabel(sbStatus_);
  status_text->setObjectName("lblStatusText");
  auto* status_timeout = new QLabel(sbStatus_);
  status_timeout->setObjectName("lblStatusTimeout");
  // The text label stretches at the left, and the time-left label stays fixed at the right edge.
  sbStatus_->addWidget(status_text, 1);
  sbStatus_->addPermanentWidget(status_timeout);

  auto* grid = new QGridLayout;
  grid->addWidget(lblEnterSerialNumber_, 0, 0);
  grid->addWidget(edtLoadSerial_, 0, 1);
  grid->addWidget(lblEnterPassword_, 1, 0);
  grid->addWidget(edtLoadPassword_, 1, 1);
  grid->addWidget(lblLoadCountry_, 2, 0);
  grid->addWidget(cbbxLoadCountry_, 2, 1);
  grid->setColumnStretch(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(lblLoadInstruction_);
  layout->addLayout(buttons.row);
  layout->addWidget(sbStatus_);
  // A zero bottom margin puts the status bar flush with the dialog's bottom edge.
  layout->setContentsMargins(11, 11, 11, 0);
  resize(460, sizeHint().height());

  if (!prompter_) {
    // The dialog's own prompter has no status bar; status texts reach sbStatus through ShowStatus
    // instead.
    own_prompter_ = std::make_unique<QtPrompter>(this, nullptr);
    prompter_ = own_prompter_.get();
  }
  connect(btnOK_, &QPushButton::clicked, this, &TfrmLoad::btnOKClick);
  // edtLoadSerialKeyPress serves both boxes: Enter acts as OK.
  connect(edtLoadSerial_, &QLineEdit::returnPressed, this, &TfrmLoad::btnOKClick);
  connect(edtLoadPassword_, &QLineEdit::returnPressed, this, &TfrmLoad::btnOKClick);

  // A failed bind is tolerated here; EnsureEndpoint tries again when OK is pressed.
  if (socket_->Bind(kExchangeLocalPort)) Watch();
}

TfrmLoad::~TfrmLoad() = default;

void TfrmLoad::Watch() {
  // The old notifier is dropped first, so that after a rebind no notifier is left on a descriptor
  // that is no longer used.
  notifier_.reset();
  // A socket with no descriptor gets no notifier; its datagrams are picked up only by the pump's
  // polling.
  if (socket_->Descriptor() < 0) return;
  notifier_ = std::make_unique<QSocketNotifier>(socket_->Descriptor(), QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, &TfrmLoad::NMUDP1DataReceived);
}

bool TfrmLoad::EnsureEndpoint() {
  if (socket_->IsBound()) return true;
  if (!socket_->Bind(kExchangeLocalPort)) return false;
  Watch();
  return true;
}

std::string TfrmLoad::PortInUseText() const {
  return Format(kLocalPortInUseText, {std::to_string(kExchangeLocalPort)});
}

void TfrmLoad::ClearEntries() {
  edtLoadSerial_->clear();
  edtLoadPassword_->clear();
}

void TfrmLoad::ShowStatus(const std::string& text) {
  // Left of the first tab, and right of the last one.
  const std::size_t tab = text.find('\t');
  // With no tab, substr(0, npos) takes the whole text and the right part stays empty.
  QString left = QString::fromStdString(text.substr(0, tab)).trimmed();
  QString right;
  // rfind keeps only the text after the last tab. For example, "a\tb\tc" shows "a" at the left and
  // "c" at the right, and drops "b".
  if (tab != std::string::npos) right = QString::fromStdString(text.substr(text.rfind('\t') + 1));
  sbStatus_->findChild<QLabel*>("lblStatusText")->setText(left);
  sbStatus_->findChild<QLabel*>("lblStatusTimeout")->setText(right);
}

void TfrmLoad::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CentreOnScreen(this);
  btnOK_->setEnabled(true);
  edtLoadSerial_->setEnabled(true);
  edtLoadPassword_->setEnabled(true);
  // Cleared first so that showing the dialog again does not list the countries twice.
  cbbxLoadCountry_->clear();
  for (const std::string_view entry : kCountryEntries)
    cbbxLoadCountry_->addItem(QString::fromUtf8(entry.data(), static_cast<int>(entry.size())));
  cbbxLoadCountry_->setCurrentIndex(DefaultCountryEntry(EditionName(strings_)));
  ShowStatus(strings_.Text(msg::kServerWaitingForSerialNumber));
  edtLoadSerial_->setFocus();
}

void TfrmLoad::btnOKClick() {
  // Pump::WaitForEvents processes all events, so Enter or a click could re-enter this slot while
  // an exchange is running.
  if (running_) return;
  // Text that is no number names unit 0 as it always did; a number too large for the
  // identifier would do so silently, so it is refused and the dialog stays open for a
  // correction.
  const std::string serial = edtLoadSerial_->text().toStdString();
  if (SerialNumberOutOfRange(serial)) {
    // Reset so that a RunWithoutDialog refused at this point reports no success.
    last_end_.reset();
    prompter_->ShowMessage(MessageKind::kError, Format(kSerialNumberTooLargeText, {serial}),
                           MessageButtons::kOk);
    edtLoadSerial_->setFocus();
    return;
  }
  if (!EnsureEndpoint()) {
    prompter_->ShowMessage(MessageKind::kError, PortInUseText(), MessageButtons::kOk);
    // last_end_ is left as it was; RunWithoutDialog has already reset it, so it reports failure.
    QDialog::done(Rejected);
    return;
  }
  running_ = true;
  btnOK_->setEnabled(false);
  edtLoadSerial_->setEnabled(false);
  edtLoadPassword_->setEnabled(false);
  setResult(Accepted);

  const ExchangeEntries entries{serial, Utf8ToWindows1252(edtLoadPassword_->text().toStdString()),
                                std::max(0, cbbxLoadCountry_->currentIndex())};
  // The server is looked up afresh for every exchange; a text that is no address is tried as a
  // name, and reported as not found.
  const std::optional<ServerAddress> configured =
      ConfiguredServer(VynIni(settings_.settings_file), settings_.server_override);
  const ServerAddress server =
      configured ? *configured : ServerAddress{settings_.server_override, kServerPort};

  // Status texts go to the dialog's bar as well as to a replaced prompter.
  class StatusPrompter : public Prompter {
   public:
    StatusPrompter(TfrmLoad& dialog, Prompter& target, bool forward_status)
        : dialog_(dialog), target_(target), forward_status_(forward_status) {}
    MessageButton ShowMessage(MessageKind kind, const std::string& text,
                              MessageButtons buttons) override {
      return target_.ShowMessage(kind, text, buttons);
    }
    void SetStatus(const std::string& text) override {
      dialog_.ShowStatus(text);
      // Only a prompter supplied by the caller gets status texts, because the dialog's own
      // prompter has no status bar.
      if (forward_status_) target_.SetStatus(text);
      // A follower that is the target itself is skipped, so it never gets the same text twice.
      if (Prompter* follower = dialog_.status_follower_; follower && follower != &target_) {
        follower->SetStatus(text);
      }
    }
    void SetBusy(bool busy) override { target_.SetBusy(busy); }

   private:
    TfrmLoad& dialog_;
    Prompter& target_;
    bool forward_status_;
  } prompter(*this, *prompter_, own_prompter_ == nullptr);

  Pump pump(*this);
  // Returns only when the exchange ends. Datagrams and Cancel arrive through the pump's nested
  // event processing during this call.
  last_end_ = exchange_->Run(entries, server, prompter, pump);
  running_ = false;
  QDialog::done(last_end_ == ExchangeEnd::kSucceeded ? Accepted : Rejected);
}

bool TfrmLoad::RunWithoutDialog(Prompter& status) {
  // The follower is set only for the length of this one exchange.
  status_follower_ = &status;
  last_end_.reset();
  btnOKClick();
  status_follower_ = nullptr;
  return last_end_ == ExchangeEnd::kSucceeded;
}

void TfrmLoad::btnCancelClick() {
  if (running_) {
    exchange_->RequestCancel();
    // Counting the Cancel as an event makes a pending WaitForEvents return at once, so the
    // exchange sees the request quickly.
    ++events_handled_;
    return;
  }
  QDialog::reject();
}

// Escape and the close box go through Cancel, so they stop a running exchange instead of closing
// the dialog in the middle of it.
void TfrmLoad::reject() { btnCancelClick(); }

void TfrmLoad::NMUDP1DataReceived() {
  // Counts an event only when at least one datagram was actually delivered.
  if (exchange_->DeliverReceived() > 0) ++events_handled_;
}

}  // namespace vyn::ui
