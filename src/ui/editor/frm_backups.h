#pragma once

// The backups window: the backups of the data folder, newest first, with date, time, serial
// number and direction, only those of the editor's configuration's serial number while that box
// is ticked. Öffnen (also Enter or a double-click on a row) loads the chosen backup into the
// editor, Vergleichen compares the editor's configuration with it; the editor runs both once the
// window has closed. Escape and Schließen close it without a choice.

#include <QDialog>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/backup/unit_backups.h"
#include "core/strings/string_table.h"

class QCheckBox;
class QPushButton;
class QTreeWidget;

namespace vyn::ui {

class TfrmBackups : public QDialog {
  Q_OBJECT

 public:
  enum class Choice { kNone, kOpen, kCompare };

  explicit TfrmBackups(const StringTable& strings, QWidget* parent = nullptr);

  // The backups of `folder`; the filter offered for `serial` (ticked) where there is one.
  void SetBackups(const std::string& folder, std::optional<std::uint32_t> serial);
  Choice choice() const { return choice_; }
  // The backup chosen with Öffnen or Vergleichen.
  const std::string& ChosenPath() const { return chosen_path_; }
  // The backups listed, in their order.
  const std::vector<BackupEntry>& Listed() const { return listed_; }

 public slots:
  void btnOpenClick();
  void btnCompareClick();

 protected:
  // Centred over the editor, the list focused.
  void showEvent(QShowEvent* event) override;

 private:
  void Fill();
  void Finish(Choice choice);

  const StringTable& strings_;
  std::string folder_;
  std::optional<std::uint32_t> serial_;
  std::vector<BackupEntry> listed_;
  Choice choice_ = Choice::kNone;
  std::string chosen_path_;
  QCheckBox* cbOnlySerial_;
  QTreeWidget* lvBackups_;
  QPushButton* btnOpen_;
  QPushButton* btnCompare_;
  QPushButton* btnClose_;
};

}  // namespace vyn::ui
