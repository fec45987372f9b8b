/*
 * A dialog that lists the backups in a folder, optionally only those of one serial number, and
 * lets the user open one or compare with it. SetBackups sets the folder and serial, clears the
 * previous choice and fills the list. Open, Compare, Enter or a double-click all end in Finish.
 * Finish records the choice and the chosen file's path, then accepts. The caller reads these after
 * the dialog closes.
 */
#include "ui/editor/frm_backups.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTreeWidget>

#include "core/editor/compare/compare_texts.h"
#include "ui/app/dialog_parts.h"
#include "ui/app/window_placement.h"
#include "ui/editor/list_dialog_parts.h"

namespace vyn::ui {
namespace {

namespace text = compare_text;

// Holds the row's index into listed_, or -1 on the "no backups" row.
constexpr int kIndexRole = Qt::UserRole;

int KindText(BackupKind kind) {
  switch (kind) {
    case BackupKind::kRead:
      return text::kKindRead;
    case BackupKind::kWritten:
      return text::kKindWritten;
    case BackupKind::kSent:
      return text::kKindSent;
  }
  // Reached only for a value outside the three kinds.
  return text::kKindRead;
}

}  // namespace

TfrmBackups::TfrmBackups(const StringTable& strings, QWidget* parent)
    : QDialog(parent), strings_(strings) {
  setObjectName("frmBackups");
  setWindowTitle(UiText(strings, text::kBackupsCaption));
  setSizeGripEnabled(true);
  resize(560, 400);

  cbOnlySerial_ = new QCheckBox(this);
  cbOnlySerial_->setObjectName("cbOnlySerial");
  // Toggling the check box lists the folder again, filtered or not.
  connect(cbOnlySerial_, &QCheckBox::toggled, this, [this] { Fill(); });
  lvBackups_ = MakeRowList("lvBackups", 4, this);
  lvBackups_->setHeaderLabels(
      {UiText(strings, text::kColumnDate), UiText(strings, text::kColumnTime),
       UiText(strings, text::kColumnSerial), UiText(strings, text::kColumnKind)});
  // Enter and a double-click open the backup.
  connect(lvBackups_, &QTreeWidget::itemActivated, this, [this] { btnOpenClick(); });

  btnOpen_ = MakeDialogButton(strings, text::kOpen, "btnOpen", this);
  btnCompare_ = MakeDialogButton(strings, text::kCompare, "btnCompare", this);
  connect(btnOpen_, &QPushButton::clicked, this, &TfrmBackups::btnOpenClick);
  connect(btnCompare_, &QPushButton::clicked, this, &TfrmBackups::btnCompareClick);
  btnClose_ = LayOutListDialog(strings, this, cbOnlySerial_, lvBackups_, {btnOpen_, btnCompare_});
}

void TfrmBackups::SetBackups(const std::string& folder, std::optional<std::uint32_t> serial) {
  folder_ = folder;
  serial_ = serial;
  choice_ = Choice::kNone;
  chosen_path_.clear();
  // Blocks toggled, so the setChecked below does not fill the list before Fill runs once at the
  // end.
  const QSignalBlocker quiet(cbOnlySerial_);
  cbOnlySerial_->setVisible(serial.has_value());
  // When a serial is given, the list starts filtered to it.
  cbOnlySerial_->setChecked(serial.has_value());
  if (serial) {
    cbOnlySerial_->setText(QString::fromStdString(
        Format(strings_.Text(text::kOnlySerial), {std::to_string(*serial)})));
  }
  Fill();
}

void TfrmBackups::Fill() {
  // Only a checked box passes the serial; otherwise every backup in the folder is listed.
  listed_ = ListBackups(folder_, cbOnlySerial_->isChecked() ? serial_ : std::nullopt);
  lvBackups_->clear();
  for (std::size_t i = 0; i < listed_.size(); ++i) {
    const BackupEntry& entry = listed_[i];
    // "2024-05-01 12:30:05": the date and the time in columns of their own.
    const QString when = QString::fromStdString(entry.when);
    auto* item = new QTreeWidgetItem(
        lvBackups_, {when.section(' ', 0, 0), when.section(' ', 1, 1),
                     QString::number(entry.serial), UiText(strings_, KindText(entry.kind))});
    item->setData(0, kIndexRole, static_cast<int>(i));
    item->setToolTip(0, QString::fromStdString(entry.path));
  }
  // Fitted before the placeholder row is added, so its long text does not widen the date column.
  FitColumns(lvBackups_);
  if (listed_.empty()) {
    auto* item = new QTreeWidgetItem(lvBackups_, {UiText(strings_, text::kNoBackups)});
    item->setData(0, kIndexRole, -1);
    // Without flags, the placeholder can't be selected. Its -1 index makes Finish ignore it
    // anyway.
    item->setFlags(Qt::NoItemFlags);
    item->setFirstColumnSpanned(true);
  } else {
    // The first entry is made current, so Open works without choosing a row first.
    lvBackups_->setCurrentItem(lvBackups_->topLevelItem(0));
  }
  btnOpen_->setEnabled(!listed_.empty());
  btnCompare_->setEnabled(!listed_.empty());
}

void TfrmBackups::Finish(Choice choice) {
  const QTreeWidgetItem* item = lvBackups_->currentItem();
  const int index = item ? item->data(0, kIndexRole).toInt() : -1;
  // Nothing happens without a current row, or on the placeholder.
  if (index < 0 || static_cast<std::size_t>(index) >= listed_.size()) return;
  choice_ = choice;
  chosen_path_ = listed_[static_cast<std::size_t>(index)].path;
  accept();
}

void TfrmBackups::btnOpenClick() { Finish(Choice::kOpen); }

void TfrmBackups::btnCompareClick() { Finish(Choice::kCompare); }

void TfrmBackups::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CentreOver(this, parentWidget());
  // Focus on the list lets Enter open the current backup at once.
  lvBackups_->setFocus();
}

}  // namespace vyn::ui
