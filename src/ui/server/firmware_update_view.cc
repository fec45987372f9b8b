/*
 * Carries out the firmware update's view calls on the editor's Qt window and starts the update
 * sequence. Each control change goes first to the editor form's control of that name, and the
 * mirror callback then shows it. Only when the form lacks that control is the widget found by
 * object name below the window and changed directly. Status text and the busy cursor go through a
 * prompter tied to the window's sbStatus bar. RunFirmwareUpdate assembles the context, with the
 * server, the host address lookup, the socket factory and the file chooser, then runs
 * UpdateFirmware with a view that lives on its stack.
 */
#include "ui/server/firmware_update_view.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <cstdlib>

#include "core/server/server_settings.h"
#include "platform/host_address.h"
#include "platform/udp_socket.h"
#include "ui/app/qt_file_chooser.h"

namespace vyn::ui {

QtFirmwareUpdateView::QtFirmwareUpdateView(QWidget* window, EditorForm* form,
                                           std::function<void()> mirror)
    : window_(window),
      form_(form),
      mirror_(std::move(mirror)),
      prompter_(window,
                window ? window->findChild<QStatusBar*>(QStringLiteral("sbStatus")) : nullptr) {}

QtFirmwareUpdateView::~QtFirmwareUpdateView() {
  // Restores the cursor if the view is destroyed while still busy, for example after an early
  // return from the sequence.
  if (busy_) prompter_.SetBusy(false);
}

QWidget* QtFirmwareUpdateView::Control(UpdateControl control) const {
  // window_ is a QPointer, so a destroyed window reads as null and no control is found.
  if (!window_) return nullptr;
  return window_->findChild<QWidget*>(QString::fromLatin1(UpdateControlName(control)));
}

vyn::Control* QtFirmwareUpdateView::FormControl(UpdateControl control) const {
  return form_ ? form_->Find(UpdateControlName(control)) : nullptr;
}

void QtFirmwareUpdateView::SetText(UpdateControl control, const std::string& text) {
  if (vyn::Control* shown = FormControl(control)) {
    // An edit box takes the value as its text; every other control kind takes it as its caption.
    if (shown->kind() == ControlKind::kEdit) {
      shown->SetText(text);
    } else {
      shown->SetCaption(text);
    }
    if (mirror_) mirror_();
    return;
  }
  QWidget* widget = Control(control);
  const QString value = QString::fromStdString(text);
  // A missing widget gives null from qobject_cast, and so does a widget of any other type; in both
  // cases nothing happens.
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    label->setText(value);
  } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    edit->setText(value);
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    button->setText(value);
  }
}

void QtFirmwareUpdateView::SetVisible(UpdateControl control, bool visible) {
  if (vyn::Control* shown = FormControl(control)) {
    shown->SetVisible(visible);
    if (mirror_) mirror_();
    return;
  }
  if (QWidget* widget = Control(control)) widget->setVisible(visible);
}

void QtFirmwareUpdateView::SetChecked(UpdateControl control, bool checked) {
  if (vyn::Control* shown = FormControl(control)) {
    shown->SetChecked(checked);
    if (mirror_) mirror_();
    return;
  }
  if (auto* box = qobject_cast<QAbstractButton*>(Control(control))) box->setChecked(checked);
}

void QtFirmwareUpdateView::SetStatus(const std::string& text) { prompter_.SetStatus(text); }

void QtFirmwareUpdateView::SetBusy(bool busy) {
  // Repeated calls with the same state are dropped, so the prompter's busy state changes only on a
  // real transition.
  if (busy == busy_) return;
  busy_ = busy;
  prompter_.SetBusy(busy);
}

void QtFirmwareUpdateView::ProcessPendingEvents() { pump_.ProcessPendingEvents(); }

FirmwareUpdateOutcome RunFirmwareUpdate(const EditorFirmwareUpdate& update) {
  QtFirmwareUpdateView view(update.window, update.form, update.mirror);
  QtFileChooser own_chooser(update.window);
  // A chooser supplied by the caller wins, which lets tests answer the open dialog.
  FileChooser& chooser = update.chooser ? *update.chooser : own_chooser;
  const char* environment = std::getenv(kServerEnvironmentVariable);
  const std::optional<ServerAddress> server =
      ConfiguredServer(update.settings, environment != nullptr ? environment : "");
  const VynIni& settings = update.settings;
  const FirmwareUpdateContext context{
      update.session,
      update.link,
      update.clock,
      view,
      chooser,
      update.strings,
      update.program_data_folder,
      update.default_directory,
      [&settings] {
        // The sequence calls this later. settings is captured by reference, which holds only while
        // UpdateFirmware runs.
        return ChooseFirmwareHostAddress({}, settings, [] { return LanIpv4Address(); });
      },
      server ? server->host : std::string(kDefaultServerHost),
      [] { return std::make_unique<UdpSocket>(); },
      kFirmwarePort,
      update.read_from_unit,
  };
  // The context refers to view and own_chooser on this frame, so it is only used within this call.
  return UpdateFirmware(context);
}

}  // namespace vyn::ui
