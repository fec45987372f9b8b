// The wizard's window: its sheets selected by the state, the user's input handed to the page
// machine with the boxes' key filters, the learning through the waiting dialog and the
// programming against the simulator's unit in process, and its two ways in.

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>

#include "core/image/codecs.h"
#include "core/strings/message_ids.h"
#include "ui/guided/frm_vyn_wizard.h"
#include "ui/link/frm_receive_radio.h"
#include "ui/support/programmer_fixture.h"

namespace vyn::testing {
namespace {

namespace ws = wizard_state;

std::string Text(int id) { return StringTable::Builtin().Text(id); }

class WizardWindowTest : public ProgrammerFixture {
 protected:
  // The wizard window is taken from the shared window set.
  ui::TfrmVynWizard& Wizard() { return windows_->wizard(); }
  template <typename T = QWidget>
  T* W(const char* name) {
    T* widget = Wizard().findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  // The page shown is identified by the current widget of the stacked sheet.
  std::string Sheet() {
    return W<QStackedWidget>("pgcWizard")->currentWidget()->objectName().toStdString();
  }
  // Clicks a button near its left edge: a check box's text may end before the middle of its
  // widget, which takes the width of its sheet.
  void Click(const char* name) {
    QAbstractButton* button = W<QAbstractButton>(name);
    // The click is made 8 pixels from the left edge, at half the button's height.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
  }
  // Next clicked until the page of `state`, with what the pages need to let the user on.
  void GoTo(int state) {
    // The guard caps the loop at 40 clicks, so a page that keeps refusing ends in the failed
    // assertion rather than looping forever.
    for (int guard = 0; Wizard().wizard().state() != state && guard < 40; ++guard) {
      if (Wizard().wizard().state() == ws::kSingleList) Type("edtPhone1", "0401");
      if (Wizard().wizard().state() == ws::kSave) Click("cbSaveConfigAs");
      Click("btnNext");
    }
    // On failure, the pending boxes are printed because they say why a page refused.
    ASSERT_EQ(Wizard().wizard().state(), state) << ::testing::PrintToString(TakeBoxes());
  }
  void Type(const char* name, const char* keys) {
    auto* box = W<QLineEdit>(name);
    // The box is cleared with a real Delete key, so the key filter sees the new text exactly as
    // typed.
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, keys);
  }
  // Runs `step` once `window` is the active modal window; a window that never comes fails.
  void WhenModal(QWidget* window, std::function<void()> step, int turns = 200) {
    // The lambda re-queues itself once per event-loop turn, up to `turns` times. The step runs
    // inside the modal loop of the dialog that the caller's next action opens, so it must be
    // queued before that action.
    QTimer::singleShot(0, window, [this, window, step, turns] {
      if (QApplication::activeModalWidget() == window) {
        step();
      } else if (turns > 0) {
        WhenModal(window, step, turns - 1);
      } else {
        ADD_FAILURE() << window->objectName().toStdString() << " was never shown";
      }
    });
  }
};

TEST_F(WizardWindowTest, TheStateSelectsTheSheetNeverATab) {
  Start();
  Wizard().show();
  EXPECT_EQ(Wizard().windowTitle().toStdString(), Text(11001));
  // The sheets are switched by the state alone; no tab bar exists.
  EXPECT_EQ(Wizard().findChild<QTabBar*>(), nullptr);
  EXPECT_EQ(Sheet(), "tbs0");
  // On the first sheet Back is disabled and the step label is hidden.
  EXPECT_FALSE(W<QPushButton>("btnBack")->isEnabled());
  EXPECT_FALSE(W<QLabel>("lblStep")->isVisible());
  EXPECT_FALSE(W<QLabel>("imgWizard")->pixmap().isNull());
  EXPECT_EQ(W<QLabel>("lblStartTitle")->text().toStdString(), Text(11002));
  EXPECT_EQ(W<QPushButton>("btnCancel")->text().toStdString(), Text(14003));
  Click("btnNext");
  EXPECT_EQ(Sheet(), "tbs1");
  EXPECT_TRUE(W<QPushButton>("btnBack")->isEnabled());
  EXPECT_EQ(W<QLabel>("lblStep")->text().toStdString(), Text(11003) + " 1");
  EXPECT_EQ(W<QLabel>("lblHowManyRadioAlarms")->text().toStdString(),
            Format(Text(11020), {Text(11331), "3"}));
  Click("btnBack");
  EXPECT_EQ(Sheet(), "tbs0");
  GoTo(ws::kProgram);
  EXPECT_EQ(Sheet(), "tbs11");
  // On the programming page Next is disabled, and Cancel carries a different caption.
  EXPECT_FALSE(W<QPushButton>("btnNext")->isEnabled());
  EXPECT_EQ(W<QPushButton>("btnCancel")->text().toStdString(), Text(11353));
  // Each showing starts afresh.
  Click("btnCancel");
  EXPECT_FALSE(Wizard().isVisible());
  Wizard().show();
  EXPECT_EQ(Sheet(), "tbs0");
  // Showing the window again resets both the sheet and the step counter.
  EXPECT_EQ(Wizard().wizard().step(), 0);
}

TEST_F(WizardWindowTest, TheBoxesTakeWhatTheirKeyFilterLetsThrough) {
  Start();
  Wizard().show();
  GoTo(ws::kFirstCategory);
  // 'x' is refused, and the box keeps a single character, so "25" becomes "2"; Next hands that 2
  // to the page machine.
  Type("edtHowManyRadioAlarms", "x25");
  EXPECT_EQ(W<QLineEdit>("edtHowManyRadioAlarms")->text(), "2");
  Click("btnNext");
  EXPECT_EQ(Wizard().wizard().Count(1), 2);
  GoTo(ws::kProgram);
  // Lowercase 'b' is refused, while '#' is accepted.
  Type("edtAlarmCode", "12b3#");
  EXPECT_EQ(W<QLineEdit>("edtAlarmCode")->text(), "123#");
  // The radio-code boxes are read-only; they are filled only by learning.
  EXPECT_TRUE(W<QLineEdit>("edtRadioCode1")->isReadOnly());
}

TEST_F(WizardWindowTest, CheckBoxesAndRadioButtonsRunTheirHandlers) {
  Start();
  Wizard().show();
  GoTo(ws::kTestAlarm);
  EXPECT_TRUE(W<QLineEdit>("edtTestAlarmValue")->isEnabled());
  // Unticking the test alarm disables its value and its unit buttons; the second click ticks it
  // again.
  Click("cbTestAlarm");
  EXPECT_FALSE(W<QLineEdit>("edtTestAlarmValue")->isEnabled());
  EXPECT_FALSE(W<QRadioButton>("rbTestAlarmDays")->isEnabled());
  Click("cbTestAlarm");
  Click("rbTestAlarmDays");
  EXPECT_TRUE(W<QRadioButton>("rbTestAlarmDays")->isChecked());
  EXPECT_FALSE(W<QRadioButton>("rbTestAlarmHours")->isChecked());
  // The click reaches the page machine's form, not only the widget.
  EXPECT_TRUE(Wizard().wizard().form().Get("rbTestAlarmDays").checked());
  Type("edtTestAlarmValue", "7");
  Click("btnNext");
  EXPECT_EQ(Wizard().wizard().data().WorkingImage[0x0C2], 107);
}

TEST_F(WizardWindowTest, ARefusedPageSaysWhyAndStays) {
  Start();
  Wizard().show();
  GoTo(ws::kSingleList);
  TakeBoxes();
  Click("btnNext");
  // Without a first phone number, Next shows the reason and stays on sheet tbs7.
  EXPECT_EQ(TakeBoxes(), std::vector<std::string>{Text(msg::kWizardFirstNumberMissing)});
  EXPECT_EQ(Sheet(), "tbs7");
  EXPECT_EQ(W<QLabel>("lblPhone1")->text().toStdString(), Text(11247));
}

TEST_F(WizardWindowTest, LearningGoesThroughTheWaitingDialog) {
  unit_options_.radio_code = "1A2B";
  unit_options_.radio_after = 1;
  Start();
  Wizard().show();
  GoTo(ws::kLearn);
  EXPECT_EQ(W<QPushButton>("btnLearnRadioCode8")->text().toStdString(), Text(11336));
  ui::TfrmReceiveRadio& waiting = windows_->receiveRadio();
  std::string prompt;
  // The poll timer is fired by hand, up to 10 times, while the waiting dialog is visible, so
  // learning runs without real waiting.
  WhenModal(&waiting, [&] {
    prompt = waiting.prompt().toStdString();
    auto* timer = Wizard().findChild<QTimer*>("tmrPollZix");
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    for (int tick = 0; waiting.isVisible() && tick < 10; ++tick)
      QMetaObject::invokeMethod(timer, "timeout");
  });
  Click("btnLearnRadioCode2");
  // The prompt joins the learn text, the transmitter word and the position number.
  EXPECT_EQ(prompt, Text(11286) + " " + Text(11331) + " 2");
  EXPECT_EQ(W<QLineEdit>("edtRadioCode2")->text(), "1A2B");
  EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(WizardWindowTest, ProgrammingWritesTheUnitAndSaysSo) {
  Start();
  Wizard().show();
  GoTo(ws::kProgram);
  Type("edtAlarmCode", "123");
  TakeBoxes();
  Click("btnProgramVyn");
  EXPECT_EQ(TakeBoxes(), std::vector<std::string>{Text(msg::kProgrammingComplete)});
  EXPECT_EQ(W<QLabel>("lblProgramVynNowStatus")->text().toStdString(), Text(15003));
  // The ID field has the same layout as in the basic window: "123" padded with A nibbles.
  const std::vector<std::uint8_t> field(unit_memory_.begin() + 0x040, unit_memory_.begin() + 0x048);
  EXPECT_EQ(field, (std::vector<std::uint8_t>{0x12, 0x3A, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA}));
  // Byte 0x300 of the wizard's working image is written to the unit.
  EXPECT_EQ(unit_memory_[0x300], Wizard().wizard().data().WorkingImage[0x300]);
}

TEST_F(WizardWindowTest, BothWaysInShowTheWizardModallyAtTheSameLevel) {
  Start(StringTable::Builtin().WithText(15555, "Velkstrom"));
  ui::TfrmMain& main = windows_->main();
  main.show();
  session_.AccessLevel = 4;
  bool main_hidden = false;
  // From the main window the modal run is replaced; the hook only checks that the main window is
  // hidden and that the dialog is the wizard.
  main.run_modal = [&](QDialog& dialog) {
    main_hidden = !main.isVisible();
    EXPECT_EQ(&dialog, &Wizard());
    return static_cast<int>(QDialog::Rejected);
  };
  main.btnProgrammingGuideClick();
  EXPECT_TRUE(main_hidden);
  EXPECT_TRUE(main.isVisible());
  bool shown = false;
  // The editor's menu really runs the wizard modally, so the queued step closes it. The access
  // level must still be 4 afterwards.
  WhenModal(&Wizard(), [&] {
    shown = true;
    Wizard().reject();
  });
  Editor().mnuToolsGuideClick();
  EXPECT_TRUE(shown);
  EXPECT_EQ(session_.AccessLevel, 4);
}

}  // namespace
}  // namespace vyn::testing
