// The editor's comparison with a file, the unit and a backup, and its backups window: the rows
// of the dialog, the control a chosen row focuses, and that the editor's own configuration never
// changes by a comparison.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#include <functional>

#include "core/backup/unit_backups.h"
#include "core/editor/form/form_script.h"
#include "ui/editor/frm_backups.h"
#include "ui/editor/frm_compare.h"
#include "ui/support/programmer_fixture.h"

namespace vyn::testing {
namespace {

namespace fs = std::filesystem;

// Acts on the modal window of the object name once it is shown, while a command runs.
class OnModal {
 public:
  // Polls every 5 ms and acts only once the active modal widget is a visible QDialog with the
  // given object name. The timer fires inside the modal's own event loop, which the command's
  // Click started, so the OnModal must be built before that Click. The lambda captures this, so
  // the object must outlive the dialog.
  OnModal(const char* name, std::function<void(QDialog&)> action, bool close_after = true)
      : close_after_(close_after) {
    poll_.setInterval(5);
    QObject::connect(&poll_, &QTimer::timeout, [this, name, action = std::move(action)] {
      auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      // Other modals are passed over, so two pollers can wait side by side: in
      // TheBackupsWindowComparesWithABackup the frmCompare poller ignores frmBackups while that
      // window is the active modal.
      if (!modal || !modal->isVisible() || modal->objectName() != name) return;
      // Stopped before the action, because the action may open nested modals or event loops in
      // which this timer would fire again and run the action twice.
      poll_.stop();
      // The keyboard's shortcuts reach the active window only.
      modal->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(modal));
      action(*modal);
      // A dialog the action should have closed and did not cannot hold the test.
      if (modal->isVisible() && close_after_) {
        ADD_FAILURE() << name << " is still open";
        modal->reject();
      }
    });
    poll_.start();
  }

 private:
  // Read inside the timeout lambda through the captured this.
  bool close_after_;
  // A member, so it stops with the OnModal: a poller whose dialog never appears polls only until
  // its test's scope ends.
  QTimer poll_;
};

// One entry per top-level item of the dialog's first QTreeWidget, holding the text of every
// column. For frmCompare the columns are page, field, editor value, compared value and address,
// e.g. {"Zeiten und Signale", "Testalarmintervall", "24", "48", "0x0C2"}.
std::vector<std::vector<std::string>> Rows(QDialog& dialog) {
  std::vector<std::vector<std::string>> rows;
  auto* list = dialog.findChild<QTreeWidget*>();
  // A dialog without a tree gives no rows rather than a crash.
  for (int i = 0; list && i < list->topLevelItemCount(); ++i) {
    std::vector<std::string> row;
    for (int c = 0; c < list->columnCount(); ++c)
      row.push_back(list->topLevelItem(i)->text(c).toStdString());
    rows.push_back(row);
  }
  return rows;
}

class CompareTest : public ProgrammerFixture {
 protected:
  // The order matters: the level is applied before File/New, so the new configuration meets that
  // level's pages. TakeBoxes then discards the boxes of startup, so a later TakeBoxes sees only
  // the test's own boxes.
  void StartAt(int level) {
    Start();
    Editor().ApplyAccessLevel(level);
    Editor().mnuFileNewClick();
    Editor().show();
    TakeBoxes();
  }
  // The editor's configuration with other bytes, as a file.
  std::string FileWith(std::initializer_list<std::pair<int, std::uint8_t>> bytes) {
    ParameterImage image = Editor().data().WorkingImage;
    for (const auto& [address, value] : bytes) image[static_cast<std::size_t>(address)] = value;
    return root_.Write("other.Rodid",
                       std::string(reinterpret_cast<const char*>(image.data()), image.size()));
  }
  // What the user sees of the editor: the image and every control's value.
  std::vector<std::string> EditorState() {
    std::vector<std::string> state;
    for (const FormEntry& entry : FormEntries(Editor().form()))
      state.push_back(entry.name + "=" + entry.value + (entry.checked ? "+" : ""));
    const ParameterImage& image = Editor().data().WorkingImage;
    state.emplace_back(image.begin(), image.end());
    state.push_back(Editor().windowTitle().toStdString());
    return state;
  }
  // nullptr when the dialog has no tree.
  QTreeWidget* List(QDialog& dialog) { return dialog.findChild<QTreeWidget*>(); }
};

// Two changed bytes make two rows. Return on the first row closes the dialog and moves the editor
// to that row's control, while the editor's state stays unchanged.
TEST_F(CompareTest, RowsOfAFileAndTheControlARowFocuses) {
  StartAt(6);
  chooser_.answers = {FileWith({{0x0C2, 48}, {0x094, 0x81}})};
  const std::vector<std::string> before = EditorState();
  std::vector<std::vector<std::string>> rows;
  std::string title;
  bool centred = false;
  OnModal dialog("frmCompare", [&](QDialog& shown) {
    rows = Rows(shown);
    title = shown.windowTitle().toStdString();
    // Centred within a tolerance: the two centres may differ by less than 4 pixels, x and y
    // summed.
    centred = (shown.geometry().center() - Editor().geometry().center()).manhattanLength() < 4;
    QTest::keyClick(List(shown), Qt::Key_Return);  // the first row
  });
  Click("mnuToolsCompare");
  EXPECT_EQ(title, "Vergleich mit other.Rodid");
  EXPECT_TRUE(centred);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"Zeiten und Signale", "Testalarmintervall", "24",
                                               "48", "0x0C2"}));
  EXPECT_EQ(rows[1][0], "");  // no page shows the alarm type definitions
  EXPECT_EQ(rows[1][4], "0x094");
  // The row's control has the focus, on its page.
  EXPECT_EQ(Editor().pages()->currentWidget()->objectName(), "tbshtTimersAndIndications");
  ASSERT_NE(Editor().focusWidget(), nullptr);
  EXPECT_EQ(Editor().focusWidget()->objectName(), "edtTestAlarmInterval");
  EXPECT_EQ(EditorState(), before);
  EXPECT_TRUE(TakeBoxes().empty());
}

// 0x0E0 has no control of its own: its row focuses row 0 of the sgAdvanced grid on the Advanced
// page.
TEST_F(CompareTest, ARowOfTheGridIsFocusedByDoubleClick) {
  StartAt(6);
  chooser_.answers = {FileWith({{0x0E0, 90}})};
  OnModal dialog("frmCompare", [&](QDialog& shown) {
    QTreeWidget* list = List(shown);
    // The layout is forced so that visualItemRect has real geometry before the mouse is aimed at
    // it.
    list->doItemsLayout();
    const QRect rect = list->visualItemRect(list->topLevelItem(0));
    // The single click selects the item first, so the double click acts on the current row.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
  });
  Click("mnuToolsCompare");
  EXPECT_EQ(Editor().pages()->currentWidget()->objectName(), "tbshtAdvanced");
  auto* grid = Editor().findChild<QTableWidget*>("sgAdvanced");
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->currentRow(), 0);  // the grid's first value row
}

// At level 2 a row can fail in two ways. A row with an empty page column leaves the dialog open
// and shows one box. A row on a hidden page (Misc) closes it and names the field in its box.
TEST_F(CompareTest, RowsTheEditorCannotGoTo) {
  StartAt(2);
  // The Misc page is hidden at level 2; the alarm type definitions are on no page.
  chooser_.answers = {FileWith({{0x094, 0x81}, {0x14A, 33}})};
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> boxes_while_open;
  OnModal dialog("frmCompare", [&](QDialog& shown) {
    rows = Rows(shown);
    QTreeWidget* list = List(shown);
    // Bytes no page shows: the dialog says so and stays.
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
      // Only the page-less rows are tried here; row 0, which has a page, is kept for the end.
      if (!list->topLevelItem(i)->text(0).isEmpty()) continue;
      list->setCurrentItem(list->topLevelItem(i));
      QTest::keyClick(list, Qt::Key_Return);
    }
    // Taken inside the action, so the boxes shown while the dialog is open stay apart from the box
    // that follows closing it.
    boxes_while_open = TakeBoxes();
    EXPECT_TRUE(shown.isVisible());
    list->setCurrentItem(list->topLevelItem(0));
    // Enter is accepted as well as Return.
    QTest::keyClick(list, Qt::Key_Enter);
  });
  Click("mnuToolsCompare");
  EXPECT_EQ(boxes_while_open,
            std::vector<std::string>{"Diese Bytes zeigt keine Seite des Editors."});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][0], "Misc");
  const std::vector<std::string> boxes = TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0],
            "Dieses Feld ist auf dieser Zugangsstufe oder bei diesen Einstellungen "
            "ausgeblendet:\n" +
                rows[0][1]);
}

TEST_F(CompareTest, CopyPrintAndEscape) {
  StartAt(4);
  chooser_.answers = {FileWith({{0x0C2, 48}})};
  std::string printed;
  int result = -1;
  ui::TfrmCompare* compare = nullptr;
  OnModal dialog("frmCompare", [&](QDialog& shown) {
    compare = static_cast<ui::TfrmCompare*>(&shown);
    // Replaced so that Print hands its document to the test instead of presenting it.
    compare->present_print = [&](QTextDocument& document) {
      printed = document.toPlainText().toStdString();
    };
    // From the list, Tab reaches Kopieren, which Space presses.
    ASSERT_EQ(QApplication::focusWidget(), List(shown));
    QTest::keyClick(List(shown), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget()->objectName(), "btnCopy");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    shown.findChild<QPushButton*>("btnPrint")->click();
    QTest::keyClick(&shown, Qt::Key_Escape);
  });
  Click("mnuToolsCompare");
  ASSERT_NE(compare, nullptr);
  // Escape rejects the dialog, so it reports no chosen row.
  result = compare->result();
  EXPECT_EQ(result, QDialog::Rejected);
  EXPECT_FALSE(compare->ChosenRow());
  // Copy puts a header line and one line per row on the clipboard, tab-separated and each ending
  // in a newline.
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
            "Seite\tFeld\tEditor\tother.Rodid\tAdresse\n"
            "Zeiten und Signale\tTestalarmintervall\t24\t48\t0x0C2\n");
  EXPECT_NE(printed.find("Testalarmintervall"), std::string::npos) << printed;
  EXPECT_NE(printed.find("1 Unterschied"), std::string::npos) << printed;
}

// An identical file gives a box, not the dialog. The 600-byte file cannot be loaded, and its
// message starts with the load error and states the size it found.
TEST_F(CompareTest, NoDifferenceAndAFileThatCannotBeRead) {
  StartAt(4);
  chooser_.answers = {FileWith({})};
  Click("mnuToolsCompare");
  EXPECT_EQ(TakeBoxes(),
            std::vector<std::string>{"Keine Unterschiede: die Konfiguration im Editor "
                                     "und die verglichene Konfiguration sind gleich."});
  // The state is taken only after the first comparison, so the check covers the failed load alone.
  const std::vector<std::string> before = EditorState();
  chooser_.answers = {root_.Write("short.Rodid", std::string(600, '\x01'))};
  Click("mnuToolsCompare");
  const std::vector<std::string> boxes = TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  // rfind from position 0 returning 0 tests that the box starts with this text.
  EXPECT_EQ(boxes[0].rfind("Kann ausgewählte Konfiguration nicht laden.", 0), 0u);
  EXPECT_NE(boxes[0].find("600 bytes"), std::string::npos) << boxes[0];
  EXPECT_EQ(EditorState(), before);
}

// One changed byte at 0x300 appears as a single row whose address is the range 0x300-0x33F.
// Reading the unit keeps the editor's origin, FromDefault, and saves exactly one backup.
TEST_F(CompareTest, TheUnitIsReadWithoutReplacingTheEditorsConfiguration) {
  StartAt(4);
  const std::vector<std::string> before = EditorState();
  std::vector<std::vector<std::string>> rows;
  OnModal dialog("frmCompare", [&](QDialog& shown) {
    rows = Rows(shown);
    shown.reject();
  });
  Click("mnuToolsCompareUnit");
  // The unit holds the default configuration with the byte at 0x300 changed.
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], "IP");
  EXPECT_EQ(rows[0][4], "0x300-0x33F");
  EXPECT_EQ(EditorState(), before);
  EXPECT_EQ(Editor().data().Origin, ImageOrigin::FromDefault);
  // The read is kept in the backups, as every read is; no "read complete" box before the list.
  EXPECT_EQ(ListBackups(session_.BackupFolder).size(), 1u);
  EXPECT_TRUE(TakeBoxes().empty());
  EXPECT_FALSE(Editor().transferRunning());
}

TEST_F(CompareTest, AUnitThatDoesNotAnswerLeavesTheEditorAsItWas) {
  // The unit does not get ready within the test, so the connection fails before any data, and no
  // backup is written.
  unit_options_.ready_after = 1000;
  StartAt(4);
  const std::vector<std::string> before = EditorState();
  Click("mnuToolsCompareUnit");
  const std::vector<std::string> boxes = TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].rfind("Keine Verbindung mit VYN IP/GSM.", 0), 0u) << boxes[0];
  EXPECT_EQ(EditorState(), before);
  EXPECT_TRUE(ListBackups(session_.BackupFolder).empty());
}

// Two backups: a read one an hour old with 0x0C2 = 48, and a newer written one whose 0x0FF
// differs. With cbOnlySerial set, only the read backup is listed. Unset, both are listed, newest
// first. The box is set again before Return opens the read backup.
TEST_F(CompareTest, TheBackupsWindowOpensABackupAsReadFromTheUnit) {
  StartAt(4);
  ParameterImage image = Editor().data().WorkingImage;
  image[0x0C2] = 48;
  const auto now = std::chrono::system_clock::now();
  SaveBackup(session_.BackupFolder, image, BackupKind::kRead, now - std::chrono::hours(1));
  ParameterImage other_unit = image;
  other_unit[0x0FF] ^= 0x01;  // another serial number
  SaveBackup(session_.BackupFolder, other_unit, BackupKind::kWritten, now);
  std::vector<std::vector<std::string>> listed, all;
  OnModal dialog("frmBackups", [&](QDialog& shown) {
    listed = Rows(shown);
    shown.findChild<QCheckBox*>("cbOnlySerial")->click();
    all = Rows(shown);
    shown.findChild<QCheckBox*>("cbOnlySerial")->click();
    QTest::keyClick(shown.findChild<QTreeWidget*>(), Qt::Key_Return);  // Öffnen
  });
  Click("mnuToolsBackups");
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0][3], "gelesen");
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0][3], "geschrieben");  // newest first
  EXPECT_EQ(Editor().data().WorkingImage, image);
  EXPECT_EQ(Editor().data().Origin, ImageOrigin::ReadFromUnit);
  EXPECT_EQ(Editor().windowTitle().toStdString(),
            "aus VYN IP/GSM ausgelesen - VYN IP/GSM Programmiergerät");
  EXPECT_EQ(Editor().form().Get("edtTestAlarmInterval").text(), "48");
  // Save asks for a name: the backup is never written over.
  const std::string backup = ListBackups(session_.BackupFolder, BackupSerialNumber(image))[0].path;
  const std::string content = TempFolder::Read(backup);
  // Cancelling the file chooser: a single request shows that Save asked for a name, and the
  // backup's bytes stay as they were.
  chooser_.answers = {std::nullopt};
  Click("mnuFileSave");
  EXPECT_EQ(chooser_.requests.size(), 1u);
  EXPECT_EQ(TempFolder::Read(backup), content);
}

TEST_F(CompareTest, TheBackupsWindowComparesWithABackup) {
  StartAt(4);
  ParameterImage image = Editor().data().WorkingImage;
  image[0x0C2] = 48;
  SaveBackup(session_.BackupFolder, image, BackupKind::kRead, std::chrono::system_clock::now());
  const std::vector<std::string> before = EditorState();
  std::vector<std::vector<std::string>> rows;
  // The button runs the whole comparison, whose poller rejects it. Once the click returns,
  // frmBackups must be closed, or its poller records a failure.
  OnModal backups("frmBackups",
                  [](QDialog& shown) { shown.findChild<QPushButton*>("btnCompare")->click(); });
  OnModal compare("frmCompare", [&](QDialog& shown) {
    rows = Rows(shown);
    shown.reject();
  });
  Click("mnuToolsBackups");
  ASSERT_EQ(rows.size(), 1u);
  // Column 3 holds the backup's value, 48 against the editor's own.
  EXPECT_EQ(rows[0][3], "48");
  EXPECT_EQ(EditorState(), before);
}

TEST_F(CompareTest, TheMenuItemsAtEveryLevel) {
  Start();
  // All three items must be visible at every level from 2 to 6, with the one window walked through
  // the levels in turn.
  for (const int level : {2, 3, 4, 5, 6}) {
    Editor().ApplyAccessLevel(level);
    for (const char* item : {"mnuToolsCompare", "mnuToolsCompareUnit", "mnuToolsBackups"}) {
      QAction* action = Editor().findChild<QAction*>(item);
      ASSERT_NE(action, nullptr) << item;
      EXPECT_TRUE(action->isVisible()) << item << " at " << level;
    }
  }
  EXPECT_EQ(Editor().findChild<QAction*>("mnuToolsCompare")->text().toStdString(),
            "Vergleichen mit &Datei...");
}

}  // namespace
}  // namespace vyn::testing
