// The editor as an installer meets it: what a box shows is what is stored or refused, page keys
// never change a value, the status line is never stale, long numbers stay whole, and a small
// window scrolls.

#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>
#include <filesystem>

#include "core/image/number_pool.h"
#include "ui/support/programmer_fixture.h"

namespace vyn::testing {
namespace {

class EditorFaultsTest : public ProgrammerFixture {
 protected:
  // (Showing the editor brings its first page to the front: the page is chosen after.)
  void ShowPage(const char* page) {
    Editor().show();
    Editor().pages()->setCurrentWidget(W(page));
  }
  QString CurrentPage() { return Editor().pages()->currentWidget()->objectName(); }
};

TEST_F(EditorFaultsTest, ANumberBeyondItsByteIsRefusedWithItsMessageAndFocus) {
  Start();
  ShowPage("tbshtCallNumbers");
  QLineEdit* attempts = W<QLineEdit>("edtCallAttemptsA");
  attempts->selectAll();
  QTest::keyClicks(attempts, "300");
  // The call attempts check says so and leaves the text.
  EXPECT_EQ(attempts->text(), "300");
  EXPECT_EQ(TakeBoxes(),
            std::vector<std::string>{"Eingegebener Wert muss zwischen 0 und 255 liegen."});
  ShowPage("tbshtSequences");
  chooser_.answers = {root_.File("kunde")};
  Click("mnuFileSaveAs");
  EXPECT_EQ(TakeBoxes(),
            std::vector<std::string>{"Eingegebener Wert muss zwischen 0 und 255 liegen."});
  EXPECT_FALSE(std::filesystem::exists(root_.File("kunde.Rodid")));
  EXPECT_EQ(CurrentPage(), "tbshtCallNumbers");
  EXPECT_EQ(Editor().focusWidget(), attempts);
  // The title names the file the next Save writes to.
  EXPECT_NE(Editor().windowTitle().indexOf("kunde.Rodid"), -1);
}

TEST_F(EditorFaultsTest, PageKeysSwitchPagesFromAListAndNeverChangeIt) {
  Start();
  ShowPage("tbshtSequences");
  auto* list = W<QComboBox>("cbbxPowerAlarms");
  list->setFocus();
  const int before = list->currentIndex();
  QTest::keyClick(list, Qt::Key_PageDown, Qt::ControlModifier);
  EXPECT_EQ(CurrentPage(), "tbshtTimersAndIndications");
  QTest::keyClick(W("tbshtTimersAndIndications"), Qt::Key_PageUp, Qt::ControlModifier);
  EXPECT_EQ(CurrentPage(), "tbshtSequences");
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(CurrentPage(), "tbshtTimersAndIndications");
  ShowPage("tbshtSequences");
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(CurrentPage(), "tbshtCallNumbers");
  EXPECT_EQ(list->currentIndex(), before);
  EXPECT_EQ(Editor().form().Get("cbbxPowerAlarms").item_index(), before);
}

TEST_F(EditorFaultsTest, EveryCommandStartsWithACleanStatusLine) {
  Start();
  prompter_.SetStatus("Überprüfung fehlgeschlagen");
  Click("mnuFileNew");
  ASSERT_FALSE(prompter_.Statuses().empty());
  EXPECT_NE(prompter_.Statuses().back(), "Überprüfung fehlgeschlagen");
}

TEST_F(EditorFaultsTest, ALongNumberIsShownAndStoredWhole) {
  Start();
  const std::string number(150, '7');
  ParameterImage image = Editor().data().WorkingImage;
  StoreNumbers(image, {number, "", "", "", "", ""}, FetchAlarmCodes(image));
  Editor().data().WorkingImage = image;
  Editor().LoadControls();
  EXPECT_EQ(W<QLineEdit>("edtTelephoneNoA")->text().toStdString(), number);
  ASSERT_EQ(Editor().StoreControls(Editor().data()), StoreResult::kOk);
  EXPECT_EQ(FetchNumbers(Editor().data().WorkingImage, false)[0], number);
}

TEST_F(EditorFaultsTest, ASmallWindowScrollsItsPages) {
  Start();
  Editor().show();
  EXPECT_LE(Editor().width(), 1366);
  EXPECT_LE(Editor().height(), 700);
  EXPECT_LE(Editor().minimumSizeHint().height(), 480);
  Editor().resize(640, 420);
  EXPECT_EQ(Editor().size(), QSize(640, 420));
  EXPECT_NE(W("edtTelephoneNoA")->parentWidget()->parentWidget(), nullptr);
  bool scrolls = false;
  for (QWidget* w = W("edtCallAttemptsV"); w; w = w->parentWidget())
    scrolls = scrolls || qobject_cast<QScrollArea*>(w) != nullptr;
  EXPECT_TRUE(scrolls);
}

}  // namespace
}  // namespace vyn::testing
