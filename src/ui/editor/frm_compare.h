#pragma once

// The comparison dialog: every difference between the editor's configuration and another one,
// a row each with page, caption, both values and address. Enter or a double-click on a row
// closes it with that row chosen (the editor then focuses its control); a row of bytes that no
// page shows says so and the dialog stays. The rows can be copied as text and printed through
// Qt's print preview. Escape and Schließen close it without a choice.

#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/editor/compare/configuration_comparison.h"
#include "core/session/prompter.h"
#include "core/strings/string_table.h"

class QLabel;
class QPushButton;
class QTextDocument;
class QTreeWidget;
class QTreeWidgetItem;

namespace vyn::ui {

class TfrmCompare : public QDialog {
  Q_OBJECT

 public:
  TfrmCompare(const StringTable& strings, Prompter& prompter, QWidget* parent = nullptr);

  // The rows, with the headings of the editor's side and the other one; the first row current.
  void SetRows(std::vector<Difference> rows, const std::string& title_a,
               const std::string& title_b);
  // The row chosen by Enter or a double-click; nullopt when the dialog was closed without one.
  const std::optional<Difference>& ChosenRow() const { return chosen_; }
  // The rows as text, as Kopieren puts them on the clipboard.
  std::string Text() const;

  // Shows the document to print; Qt's print preview unless replaced (tests).
  std::function<void(QTextDocument& document)> present_print;

 public slots:
  void btnCopyClick();
  void btnPrintClick();

 protected:
  // Centred over the editor, the list focused.
  void showEvent(QShowEvent* event) override;

 private:
  void Choose(QTreeWidgetItem* item);
  // The rows as an HTML table for the printed page.
  QString Html() const;

  const StringTable& strings_;
  Prompter& prompter_;
  std::vector<Difference> rows_;
  std::string title_a_;
  std::string title_b_;
  std::optional<Difference> chosen_;
  QLabel* lblCount_;
  QTreeWidget* lvDifferences_;
  QPushButton* btnCopy_;
  QPushButton* btnPrint_;
  QPushButton* btnClose_;
};

}  // namespace vyn::ui
