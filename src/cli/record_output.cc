#include "cli/record_output.h"

#include <QByteArray>
#include <QGuiApplication>
#include <cstdio>

#include "ui/reports/canvas/record_pdf.h"

namespace vyn::cli {
namespace {

// The command whose messages Qt's handler writes.
std::string g_command;

// Qt's notes about its environment (no runtime folder, no session) say nothing to the user of
// a command-line tool; its errors still reach stderr.
void QtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) {
    std::fprintf(stderr, "vynctl %s: %s\n", g_command.c_str(), message.toLocal8Bit().constData());
  }
}

}  // namespace

std::string RenderRecordPdf(const std::string& command, VynPrint& print, const VynData& data) {
  g_command = command;
  qInstallMessageHandler(QtMessages);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int argc = 1;
  char name[] = "vynctl";
  char* argv[] = {name, nullptr};
  QGuiApplication application(argc, argv);
  return ui::RecordPdf(print, data);
}

}  // namespace vyn::cli
