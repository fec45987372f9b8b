// The Qt side of the firmware update: the sequence's texts, counters and results reach the S/W
// update group's controls by their object names, with the cursor given back.

#include "ui/server/firmware_update_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QVBoxLayout>

#include "core/link/scripted_port.h"
#include "core/strings/message_ids.h"

namespace vyn::ui {
namespace {

// Looks up a message id in the built-in string table, so the expectations below follow the table's
// wording rather than fixed strings.
std::string Text(int id) { return StringTable::Builtin().Text(id); }

// A window with the controls the update shows in, as the editor's pages name them.
class FirmwareWindow : public QWidget {
 public:
  // Each control is parented to the window, which owns it, and gets an object name. That name is
  // what the view and Child() look it up by.
  FirmwareWindow() {
    auto* layout = new QVBoxLayout(this);
    for (const char* name : {"lblSwUpdateDescription", "lblSwUpdateDescriptionWarning",
                             "lblNewVersion", "lblNewVersionLoaded"}) {
      Add(new QLabel(this), name, layout);
    }
    for (const char* name :
         {"edtTotPackets", "edtUploadedPackets", "edtKembServer", "edtApplicationVersion"}) {
      Add(new QLineEdit(this), name, layout);
    }
    for (const char* name : {"cbNetworkEnable", "cbGsmEnable"})
      Add(new QCheckBox(this), name, layout);
    Add(new QStatusBar(this), "sbStatus", layout);
  }
  // findChild returns null when no child has this type and name. LabelText, EditText and the tests
  // dereference the result unchecked, so only names the constructor created may be passed.
  template <typename T>
  T* Child(const char* name) const {
    return findChild<T*>(QString::fromLatin1(name));
  }
  std::string LabelText(const char* name) const {
    return Child<QLabel>(name)->text().toStdString();
  }
  std::string EditText(const char* name) const {
    return Child<QLineEdit>(name)->text().toStdString();
  }

 private:
  void Add(QWidget* widget, const char* name, QVBoxLayout* layout) {
    widget->setObjectName(QString::fromLatin1(name));
    layout->addWidget(widget);
  }
};

// Both dialogs return an empty optional, so any file the update asks for is never chosen.
class NoFile : public FileChooser {
 public:
  std::optional<std::string> ChooseFileToOpen(const FileDialogRequest&) override { return {}; }
  std::optional<std::string> ChooseFileToSave(const FileDialogRequest&) override { return {}; }
};

// Every setter of the view is checked against the control carrying the matching object name. A
// renamed control or a setter reaching the wrong control fails one of these expectations.
TEST(FirmwareUpdateViewTest, EveryControlByItsName) {
  FirmwareWindow window;
  QtFirmwareUpdateView view(&window);
  view.SetText(UpdateControl::kDescription, "5. Neue Ziel IP schreiben");
  view.SetText(UpdateControl::kWarning, "Fehler (5)");
  view.SetText(UpdateControl::kNewVersion, "Neue version:");
  view.SetText(UpdateControl::kNewVersionLoaded, "02.01");
  view.SetText(UpdateControl::kTotalPackets, "4");
  view.SetText(UpdateControl::kUploadedPackets, "3");
  view.SetText(UpdateControl::kServerAddress, "192.168.1.20");
  view.SetText(UpdateControl::kApplicationVersion, "02.01");
  view.SetChecked(UpdateControl::kNetworkEnable, true);
  view.SetChecked(UpdateControl::kGsmEnable, false);
  view.SetStatus("Aktualisiere");
  EXPECT_EQ(window.LabelText("lblSwUpdateDescription"), "5. Neue Ziel IP schreiben");
  EXPECT_EQ(window.LabelText("lblSwUpdateDescriptionWarning"), "Fehler (5)");
  EXPECT_EQ(window.LabelText("lblNewVersion"), "Neue version:");
  EXPECT_EQ(window.LabelText("lblNewVersionLoaded"), "02.01");
  EXPECT_EQ(window.EditText("edtTotPackets"), "4");
  EXPECT_EQ(window.EditText("edtUploadedPackets"), "3");
  EXPECT_EQ(window.EditText("edtKembServer"), "192.168.1.20");
  EXPECT_EQ(window.EditText("edtApplicationVersion"), "02.01");
  EXPECT_TRUE(window.Child<QCheckBox>("cbNetworkEnable")->isChecked());
  EXPECT_FALSE(window.Child<QCheckBox>("cbGsmEnable")->isChecked());
  EXPECT_EQ(window.Child<QStatusBar>("sbStatus")->currentMessage().toStdString(), "Aktualisiere");

  // isVisible is only true once the top-level window is shown, so the window must be shown first.
  // Otherwise both visibility checks would read false regardless of SetVisible.
  window.show();
  view.SetVisible(UpdateControl::kNewVersion, false);
  EXPECT_FALSE(window.Child<QLabel>("lblNewVersion")->isVisible());
  view.SetVisible(UpdateControl::kNewVersion, true);
  EXPECT_TRUE(window.Child<QLabel>("lblNewVersion")->isVisible());

  // SetBusy(true) must leave a wait cursor as the application's override cursor. SetBusy(false)
  // must take it off again, so that no override cursor remains for later tests.
  view.SetBusy(true);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  view.SetBusy(false);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A bare widget has none of the named controls. The test passes as long as none of these calls
// crashes, so a missing control is simply skipped.
TEST(FirmwareUpdateViewTest, AWindowWithoutTheControlsIsLeftAlone) {
  QWidget empty;
  QtFirmwareUpdateView view(&empty);
  view.SetText(UpdateControl::kDescription, "x");
  view.SetVisible(UpdateControl::kWarning, true);
  view.SetChecked(UpdateControl::kGsmEnable, true);
  view.SetStatus("x");
  SUCCEED();
}

// With the file dialog answered by NoFile, the update sequence has no file to send and ends with
// result 1.
TEST(FirmwareUpdateViewTest, ACancelledDialogEndsOnTheGroup) {
  FirmwareWindow window;
  window.show();
  QtFirmwareUpdateView view(&window);
  FakeClock clock;
  testing::ScriptedPort port(clock);
  ZixLink link(port, clock);
  Session session;
  session.AccessLevel = 3;
  NoFile chooser;
  const FirmwareUpdateContext context{
      session, link,   clock, view,          chooser, StringTable::Builtin(), "/tmp/", "/tmp",
      {},      "host", {},    kFirmwarePort, {}};
  const FirmwareUpdateOutcome outcome = UpdateFirmware(context);
  // The result appears in both texts: after " - " in the description and in parentheses in the
  // warning, e.g. "<failed> - 1" and "<no file> (1)".
  EXPECT_EQ(outcome.result, 1);
  EXPECT_EQ(window.LabelText("lblSwUpdateDescription"), Text(msg::kFirmwareUpdateFailed) + " - 1");
  EXPECT_EQ(window.LabelText("lblSwUpdateDescriptionWarning"), Text(msg::kFirmwareNoFile) + " (1)");
  // On this failure the new-version label is hidden and the warning label is shown.
  EXPECT_FALSE(window.Child<QLabel>("lblNewVersion")->isVisible());
  EXPECT_TRUE(window.Child<QLabel>("lblSwUpdateDescriptionWarning")->isVisible());
  // The status bar still reports the done text, even though the update failed.
  EXPECT_EQ(window.Child<QStatusBar>("sbStatus")->currentMessage().toStdString(),
            Text(msg::kFirmwareUpdateDone));
  // Even on this failing path the wait cursor is gone and the session's access level stays 3. With
  // opens at 0, the port was never opened.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(session.AccessLevel, 3);
  EXPECT_EQ(port.opens, 0);
}

}  // namespace
}  // namespace vyn::ui
