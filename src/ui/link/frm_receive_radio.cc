/*
 * Builds the modal waiting dialog, which shows a transmitter picture, a bold prompt, a note and an
 * abort button, and runs it under a caller's timer. QtTransmitterWait::Run sets the caption and
 * the prompt, connects the timer's timeout to the caller's tick, starts the timer and then enters
 * the dialog's modal loop. A tick that returns kEndOk or kEndAbort ends the loop, and so do the
 * abort button and Escape. Each show sets the group title and the note again, then sizes both
 * labels to a share of the group's width.
 */
#include "ui/link/frm_receive_radio.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "core/strings/message_ids.h"
#include "ui/app/dialog_parts.h"
#include "ui/app/window_placement.h"
#include "ui/link/transmitter_picture.h"

namespace vyn::ui {
namespace {

// The prompt and the note take this share of the group box's width; the picture the rest.
constexpr int kTextWidthPercent = 58;
// Device-independent size; the pixmap is drawn at this size times the dialog's pixel ratio.
constexpr int kPictureSize = 96;

}  // namespace

TfrmReceiveRadio::TfrmReceiveRadio(const StringTable& strings, QWidget* parent)
    : QDialog(parent), strings_(strings) {
  setObjectName("frmReceiveRadio");
  setModal(true);
  setWindowTitle(UiText(strings, msg::kReceivingTransmitterCode));

  gbxReceiveRadio_ = new QGroupBox(this);
  gbxReceiveRadio_->setObjectName("gbxReceiveRadio");
  imgTransmitter_ = new QLabel(gbxReceiveRadio_);
  imgTransmitter_->setObjectName("imgTransmitter");
  imgTransmitter_->setPixmap(TransmitterPicture(kPictureSize, devicePixelRatioF()));
  imgTransmitter_->setAlignment(Qt::AlignCenter);
  lblAction_ = new QLabel(gbxReceiveRadio_);
  lblAction_->setObjectName("lblAction");
  lblAction_->setWordWrap(true);
  QFont prompt_font = lblAction_->font();
  prompt_font.setBold(true);
  lblAction_->setFont(prompt_font);
  lblNote_ = new QLabel(gbxReceiveRadio_);
  lblNote_->setObjectName("lblNote");
  lblNote_->setWordWrap(true);

  auto* texts = new QVBoxLayout;
  texts->addWidget(lblAction_);
  texts->addSpacing(12);
  texts->addWidget(lblNote_);
  texts->addStretch(1);
  auto* group = new QHBoxLayout(gbxReceiveRadio_);
  // Stretch 1 gives the picture the width that is left, since the text labels get fixed widths in
  // showEvent.
  group->addWidget(imgTransmitter_, 1);
  group->addLayout(texts);

  btbtnAbort_ = new QPushButton(UiText(strings, kCancelButtonText), this);
  btbtnAbort_->setObjectName("btbtnAbort");
  // Without auto-default the button does not become the default when it takes focus, so Enter does
  // not abort.
  btbtnAbort_->setAutoDefault(false);
  connect(btbtnAbort_, &QPushButton::clicked, this, &TfrmReceiveRadio::btbtnAbortClick);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btbtnAbort_);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(gbxReceiveRadio_, 1);
  layout->addLayout(buttons);
  // A fixed size keeps the label widths computed in showEvent valid for as long as the dialog
  // stays open.
  setFixedSize(480, 250);
}

void TfrmReceiveRadio::SetPrompt(const std::string& prompt) {
  lblAction_->setText(LabelText(prompt));
}

void TfrmReceiveRadio::btbtnAbortClick() { done(kResultAbort); }

void TfrmReceiveRadio::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CentreOnScreen(this);
  gbxReceiveRadio_->setTitle(UiText(strings_, msg::kWaitingForTransmitter));
  lblNote_->setText(LabelText(strings_.Text(msg::kWaitingDialogNote)));
  // Runs after QDialog::showEvent, so the group has its laid-out width. For example, a group 456
  // wide gives 456 * 58 / 100 = 264 with integer division.
  const int width = gbxReceiveRadio_->width() * kTextWidthPercent / 100;
  lblAction_->setFixedWidth(width);
  lblNote_->setFixedWidth(width);
}

void TfrmReceiveRadio::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // The event is accepted and handled here, so QDialog's own Escape handling, which would reject
    // with Rejected, never runs and the result is kResultAbort.
    event->accept();
    btbtnAbortClick();
    return;
  }
  QDialog::keyPressEvent(event);
}

WaitEnd QtTransmitterWait::Run(const std::string& caption, const std::string& prompt,
                               const std::function<TickDecision()>& tick) {
  dialog_.setWindowTitle(QString::fromStdString(caption));
  dialog_.SetPrompt(prompt);
  // The guard stops reentry: a tick that spins the event loop (a message box, for example) can let
  // the timer fire again before it returns.
  bool ticking = false;
  const QMetaObject::Connection connection =
      QObject::connect(&timer_, &QTimer::timeout, &dialog_, [this, &tick, &ticking] {
        // The timer starts before exec shows the dialog, so any timeout that comes before it is
        // visible is skipped.
        if (ticking || !dialog_.isVisible()) return;
        ticking = true;
        const TickDecision decision = tick();
        ticking = false;
        // Any other decision leaves the dialog open for the next timeout.
        if (decision == TickDecision::kEndOk) dialog_.done(TfrmReceiveRadio::kResultOk);
        if (decision == TickDecision::kEndAbort) dialog_.done(TfrmReceiveRadio::kResultAbort);
      });
  timer_.setInterval(static_cast<int>(kTransmitterPollMs));
  timer_.start();
  const int result = dialog_.exec();
  // The timer is shared with its window. Stopping and disconnecting it keeps later timeouts from
  // calling a tick that no longer exists.
  timer_.stop();
  QObject::disconnect(connection);
  if (result == TfrmReceiveRadio::kResultOk) return WaitEnd::kOk;
  if (result == TfrmReceiveRadio::kResultAbort) return WaitEnd::kAbort;
  // Any other result, such as Rejected from the close box, ends as kClosed.
  return WaitEnd::kClosed;
}

}  // namespace vyn::ui
