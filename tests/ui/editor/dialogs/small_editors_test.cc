// The small editors through their windows: a click in the alarm type grid, the day-button
// modes and the location code tables, opened from the editor as the user opens them.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>

#include "core/image/field_catalogue.h"
#include "core/settings/vyn_ini.h"
#include "ui/editor/dialogs/frm_alarm_types.h"
#include "ui/editor/dialogs/frm_location_codes.h"
#include "ui/editor/dialogs/frm_select_home_away.h"
#include "ui/support/programmer_fixture.h"

namespace vyn::testing {
namespace {

// Adds helpers that find widgets by name, run checks while a modal dialog is open, and snapshot
// the stored image, so each test drives the dialogs as the user does.
class SmallEditorsTest : public ProgrammerFixture {
 protected:
  // Finds a child of type T by object name; a missing widget or one of another type records a
  // non-fatal failure naming it and returns null, so the test carries on.
  template <typename T = QWidget>
  T* W(QWidget& window, const char* name) {
    T* widget = window.findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  // Runs `inside` once `dialog` is shown modally by `open`.
  void WhileShown(QDialog& dialog, const std::function<void()>& inside,
                  const std::function<void()>& open) {
    bool ran = false;
    // A zero-delay single shot runs only once control returns to an event loop, which here is the
    // dialog's modal loop entered by open(); the dialog as context drops the call if the dialog is
    // destroyed first.
    QTimer::singleShot(0, &dialog, [&] {
      EXPECT_TRUE(dialog.isVisible());
      ran = true;
      inside();
      // If inside() left the dialog open, rejecting it ends the modal loop so open() returns
      // instead of waiting for a user.
      if (dialog.isVisible()) dialog.reject();
    });
    open();
    // Stays false if open() returned without entering an event loop, i.e. the command never showed
    // the dialog modally.
    EXPECT_TRUE(ran);
  }
  // The pages stored as the commands store them before they open their dialogs.
  ParameterImage Stored() {
    // Writes the controls into the editor data first, so the returned copy of the working image
    // includes whatever the boxes currently show.
    Editor().StoreControls(Editor().data());
    return Editor().data().WorkingImage;
  }
  // The editor shown at `level` with the user's edit of the repeat box, not yet stored.
  void EnterWithUnstoredEdit(int level) {
    Editor().ApplyAccessLevel(level);
    Editor().show();
    Editor().pages()->setCurrentWidget(W(Editor(), "tbshtSequences"));
    // Selecting all and typing "7" replaces the box's text through key events, changing the widget
    // and form but not the stored image.
    QLineEdit* repeat = W<QLineEdit>(Editor(), "edtRepeatSequence");
    repeat->selectAll();
    QTest::keyClicks(repeat, "7");
  }
  void ExpectUnstoredEditKept() {
    EXPECT_EQ(W<QLineEdit>(Editor(), "edtRepeatSequence")->text(), "7");
    EXPECT_EQ(Editor().form().Get("edtRepeatSequence").text(), "7");
  }
};

// Halves and rounds toward minus infinity, as a centring offset needs when the dialog is larger
// than the editor: 7 gives 3, -7 gives -(8/2) = -4, -1 gives -1.
int HalfDown(int difference) { return difference >= 0 ? difference / 2 : -((1 - difference) / 2); }

TEST_F(SmallEditorsTest, OneClickInTheAlarmTypeGridChangesExactlyItsBit) {
  Start();
  EnterWithUnstoredEdit(4);
  ui::TfrmAlarmTypes& dialog = windows_->alarmTypes();
  // Cancel runs first, so the OK pass starts from an unchanged image; `before` is taken again on
  // each pass.
  for (const bool ok : {false, true}) {
    const ParameterImage before = Stored();
    WhileShown(
        dialog,
        [&] {
          // Centred over the editor, the grid showing the image.
          const QRect editor = Editor().frameGeometry();
          // Example: an editor 800 wide and a dialog frame 501 wide give an offset of
          // HalfDown(299) = 149.
          EXPECT_EQ(dialog.x(), editor.x() + HalfDown(editor.width() - dialog.frameSize().width()));
          EXPECT_EQ(dialog.y(),
                    editor.y() + HalfDown(editor.height() - dialog.frameSize().height()));
          // Each box shows one bit of the image: checked exactly when that bit is set in the
          // stored bytes.
          EXPECT_EQ(W<QCheckBox>(dialog, "cb9C_20")->isChecked(), (before[0x09C] & 0x20) != 0);
          EXPECT_EQ(W<QCheckBox>(dialog, "cbE0_80")->isChecked(), (before[0x5B0] & 0x80) != 0);
          EXPECT_EQ(dialog.focusWidget(), W(dialog, "btnOK"));
          // Only one box is toggled, so any other byte or bit that differs afterwards is caught by
          // the comparison below.
          QTest::mouseClick(W<QCheckBox>(dialog, "cb9C_20"), Qt::LeftButton);
          QTest::mouseClick(W<QPushButton>(dialog, ok ? "btnOK" : "btnCancel"), Qt::LeftButton);
        },
        [this] { Click("mnuToolsConfigureAlarmTypes"); });
    ParameterImage expected = before;
    // With OK only bit 0x20 of byte 0x09C flips, e.g. 0x25 becomes 0x05; with Cancel the whole
    // image must equal `before`.
    if (ok) expected[0x09C] ^= 0x20;
    EXPECT_EQ(Editor().data().WorkingImage, expected) << (ok ? "OK" : "Cancel");
    // Opening and closing the dialog must neither discard nor store the pending "7" in the repeat
    // box.
    ExpectUnstoredEditKept();
  }
}

// The active column reaches the editor's boxes, where the next store keeps it.
TEST_F(SmallEditorsTest, ActiveColumnReachesTheEditorsBoxes) {
  Start();
  EnterWithUnstoredEdit(4);
  // Precondition: the box starts checked, so clearing cb97_80 in the grid must be visible as a
  // change here.
  ASSERT_TRUE(W<QCheckBox>(Editor(), "cbMainsFailure")->isChecked());
  ui::TfrmAlarmTypes& dialog = windows_->alarmTypes();
  WhileShown(
      dialog,
      [&] {
        W<QCheckBox>(dialog, "cb97_80")->click();
        W<QPushButton>(dialog, "btnOK")->click();
      },
      [this] { Click("mnuToolsConfigureAlarmTypes"); });
  EXPECT_FALSE(W<QCheckBox>(Editor(), "cbMainsFailure")->isChecked());
  EXPECT_EQ(Editor().data().WorkingImage[0x097] & 0x80, 0);
  // Storing the controls again keeps the bit clear, which holds only if the editor's box now
  // carries the cleared value.
  EXPECT_EQ(Stored()[0x097] & 0x80, 0);
  ExpectUnstoredEditKept();
}

TEST_F(SmallEditorsTest, AlarmTypeGridTexts) {
  Start();
  ui::TfrmAlarmTypes& dialog = windows_->alarmTypes();
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Alarmtypen konfigurieren");
  EXPECT_EQ(W<QGroupBox>(dialog, "gbxAlarmTypes")->title().toStdString(), "Alarmtypen");
  EXPECT_EQ(W<QLabel>(dialog, "lblAlarmType_A5")->text().toStdString(),
            "Anwender/Handsender & Batterie");
  EXPECT_EQ(W<QLabel>(dialog, "lblAlarmType_E0")->text().toStdString(), "Network alarm");
  for (const char* side : {"L", "R"}) {
    EXPECT_EQ(W<QLabel>(dialog, (std::string("lblOn") + side).c_str())->text(), "Ein");
    EXPECT_EQ(W<QLabel>(dialog, (std::string("lblMeetMe") + side).c_str())->text(), "....");
  }
  EXPECT_TRUE(W<QTextEdit>(dialog, "mmExplanationLeft")->isReadOnly());
  EXPECT_EQ(W<QTextEdit>(dialog, "mmExplanationRight")->toPlainText().split('\n').size(), 3);
  // 28 rows of 8 bit boxes, 224 check boxes in all.
  EXPECT_EQ(dialog.findChildren<QCheckBox*>().size(), 28 * 8);
}

TEST_F(SmallEditorsTest, DayButtonChoiceReachesTheEditorsControls) {
  Start();
  EnterWithUnstoredEdit(2);
  ui::TfrmSelectHomeAway& dialog = windows_->selectHomeAway();
  const ParameterImage before = Stored();
  WhileShown(
      dialog,
      [&] {
        QPushButton* ok = W<QPushButton>(dialog, "btnOk");
        // An index of -1 means no radio button is chosen, and OK stays disabled until one is.
        EXPECT_EQ(dialog.ItemIndex(), -1);
        EXPECT_FALSE(ok->isEnabled());
        // OK without a choice closes nothing.
        dialog.btnOkClick();
        EXPECT_TRUE(dialog.isVisible());
        W<QRadioButton>(dialog, "rgSelectHomeAwayItem3")->click();
        EXPECT_TRUE(ok->isEnabled());
        ok->click();
      },
      [this] { Click("mnuToolsConfigureHomeAway"); });
  for (const char* box : {"cbCarpetAlarm", "cbInactivity", "cbPassive", "cbAssaultAlarm"})
    EXPECT_FALSE(W<QCheckBox>(Editor(), box)->isChecked()) << box;
  QComboBox* extra = W<QComboBox>(Editor(), "cbbxAlarmTypeExtraButton");
  EXPECT_EQ(extra->currentIndex(),
            Editor().form().Get("cbbxAlarmTypeExtraButton").list().PositionOfCode(0));
  EXPECT_EQ(extra->currentText().toStdString(), "Keine Funktion");
  ExpectUnstoredEditKept();
  ParameterImage expected = before;
  // Mode 3 writes 0x74 into both 0x096 and 0x0DF, 0x76 into 0x093, clears the top bit of 0x09C and
  // zeroes 0x0B2; every other byte stays as stored.
  expected[0x096] = expected[0x0DF] = 0x74;
  expected[0x093] = 0x76;
  expected[0x09C] &= 0x7F;
  expected[0x0B2] = 0;
  EXPECT_EQ(Editor().data().WorkingImage, expected);

  // The dialog opens again without a choice; Cancel changes nothing.
  WhileShown(
      dialog,
      [&] {
        // The previous choice is not remembered: each opening starts with nothing selected.
        EXPECT_EQ(dialog.ItemIndex(), -1);
        W<QRadioButton>(dialog, "rgSelectHomeAwayItem1")->click();
        W<QPushButton>(dialog, "btnCancel")->click();
      },
      [this] { Click("mnuToolsConfigureHomeAway"); });
  // Cancel after picking item 1 leaves the image and the editor's boxes as mode 3 left them.
  EXPECT_EQ(Editor().data().WorkingImage, expected);
  EXPECT_FALSE(W<QCheckBox>(Editor(), "cbPassive")->isChecked());
}

TEST_F(SmallEditorsTest, LocationCodeTablesFromTheSettingsFile) {
  Start();
  Editor().show();
  ui::TfrmLocationCodes& dialog = windows_->locationCodes();
  const VynIni settings(ProgramData() + "Values.ini");
  // Each case pairs a settings section, the expected title and a pointer to the editor command
  // that opens that table, called as (Editor().*open)().
  for (const auto& [section, title, open] :
       {std::tuple{kLocationCodesBS8521Section, "Location codes BS 8521",
                   &ui::TfrmEnterData::mnuHelpBS8521LocationCodesClick},
        std::tuple{kLocationCodesTT92Section, "Location codes TT92",
                   &ui::TfrmEnterData::mnuHelpTT92LocationCodesClick}}) {
    const std::vector<LocationCodeEntry> codes = settings.LocationCodes(section);
    // An empty table would make the row checks pass vacuously, so it stops the test.
    ASSERT_FALSE(codes.empty());
    WhileShown(
        dialog,
        [&] {
          EXPECT_EQ(dialog.windowTitle().toStdString(), title);
          QTableWidget* grid = W<QTableWidget>(dialog, "sgLocationCodes");
          EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "Location code");
          EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), "Default meaning");
          ASSERT_EQ(grid->rowCount(), static_cast<int>(codes.size()));
          for (int r = 0; r < grid->rowCount(); ++r) {
            // toInt() yields 0 for text that is not a number, which then fails against any nonzero
            // code.
            EXPECT_EQ(grid->item(r, 0)->text().toInt(), codes[static_cast<std::size_t>(r)].code);
            EXPECT_EQ(grid->item(r, 1)->text().toStdString(),
                      codes[static_cast<std::size_t>(r)].meaning);
          }
          EXPECT_EQ(grid->currentRow(), 0);
          // 89 and 235 pixels, or the room their headings need.
          for (const auto& [column, width] : {std::pair{0, 89}, std::pair{1, 235}}) {
            // A column keeps its set width unless its heading needs more room, in which case the
            // header's size hint wins.
            EXPECT_EQ(grid->columnWidth(column),
                      std::max(width, grid->horizontalHeader()->sectionSizeHint(column)));
          }
          // At the editor's right edge, centred on it from top to bottom.
          const QRect editor = Editor().frameGeometry();
          // The dialog's right frame edge lines up with the editor's; vertically it is centred
          // with the same rounding as the alarm type grid.
          EXPECT_EQ(dialog.frameGeometry().right(), editor.right());
          EXPECT_EQ(dialog.y(),
                    editor.y() + HalfDown(editor.height() - dialog.frameSize().height()));
          EXPECT_EQ(dialog.focusWidget(), W(dialog, "btnOK"));
          W<QPushButton>(dialog, "btnOK")->click();
          // OK closes the dialog itself, so WhileShown finds it hidden and skips its reject.
          EXPECT_FALSE(dialog.isVisible());
        },
        [&] { (Editor().*open)(); });
  }
}

}  // namespace
}  // namespace vyn::testing
