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

QtFirmwareUpdateView::QtFirmwareUpdateView(QWidget* window)
    : window_(window),
      prompter_(window,
                window ? window->findChild<QStatusBar*>(QStringLiteral("sbStatus")) : nullptr) {}

QtFirmwareUpdateView::~QtFirmwareUpdateView() {
  if (busy_) prompter_.SetBusy(false);
}

QWidget* QtFirmwareUpdateView::Control(UpdateControl control) const {
  if (!window_) return nullptr;
  return window_->findChild<QWidget*>(QString::fromLatin1(UpdateControlName(control)));
}

void QtFirmwareUpdateView::SetText(UpdateControl control, const std::string& text) {
  QWidget* widget = Control(control);
  const QString value = QString::fromStdString(text);
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    label->setText(value);
  } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    edit->setText(value);
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    button->setText(value);
  }
}

void QtFirmwareUpdateView::SetVisible(UpdateControl control, bool visible) {
  if (QWidget* widget = Control(control)) widget->setVisible(visible);
}

void QtFirmwareUpdateView::SetChecked(UpdateControl control, bool checked) {
  if (auto* box = qobject_cast<QAbstractButton*>(Control(control))) box->setChecked(checked);
}

void QtFirmwareUpdateView::SetStatus(const std::string& text) { prompter_.SetStatus(text); }

void QtFirmwareUpdateView::SetBusy(bool busy) {
  if (busy == busy_) return;
  busy_ = busy;
  prompter_.SetBusy(busy);
}

void QtFirmwareUpdateView::ProcessPendingEvents() { pump_.ProcessPendingEvents(); }

FirmwareUpdateOutcome RunFirmwareUpdate(const EditorFirmwareUpdate& update) {
  QtFirmwareUpdateView view(update.window);
  QtFileChooser chooser(update.window);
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
        return ChooseFirmwareHostAddress({}, settings, [] { return LanIpv4Address(); });
      },
      server ? server->host : std::string(kDefaultServerHost),
      [] { return std::make_unique<UdpSocket>(); },
      kFirmwarePort,
      update.read_from_unit,
  };
  return UpdateFirmware(context);
}

}  // namespace vyn::ui
