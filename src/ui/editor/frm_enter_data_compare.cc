// The editor's comparison with a file, the unit or a backup, and its backups window. The
// editor's own image and pages are never what is compared into: the pages are stored into a
// scratch image, and the other side is read into one of its own.

#include "core/editor/compare/compare_texts.h"
#include "core/editor/form/form_script.h"
#include "ui/app/qt_prompter.h"
#include "ui/editor/frm_backups.h"
#include "ui/editor/frm_compare.h"
#include "ui/editor/frm_enter_data.h"
#include "ui/editor/transfer_progress.h"

namespace vyn::ui {

// The pages are stored into a copy of the editor's image, so data_ stays untouched whatever the
// store does. When the store fails, its message is shown, and the empty result makes every caller
// stop before comparing.
std::optional<ComparedImage> TfrmEnterData::StoredPages() {
  VynData scratch = data_;
  const StoreResult stored = StoreControls(scratch);
  if (stored != StoreResult::kOk) {
    ShowStoreError(*prompter_, strings_, stored);
    return std::nullopt;
  }
  return ComparedImage{scratch.WorkingImage, false};
}

// Both the unit read and CompareConfigurations get these same strings, settings, current access
// level and decimal separator, so the two sides are read and compared under the same level.
ComparisonSetup TfrmEnterData::CompareSetup() const {
  return {strings_, settings_, session_.AccessLevel, state_.decimal_separator};
}

void TfrmEnterData::mnuToolsCompareClick() {
  if (!Idle()) return;
  const std::optional<ComparedImage> pages = StoredPages();
  if (!pages) return;
  if (const std::optional<ComparedSource> other = ChooseComparedFile(FileContext()))
    ShowComparison(*pages, *other);
}

void TfrmEnterData::mnuToolsCompareUnitClick() {
  if (!Idle()) return;
  const std::optional<ComparedImage> pages = StoredPages();
  if (!pages) return;
  std::optional<ComparedSource> other;
  // The unit is read into a fresh scratch image inside RunTransfer, so Idle refuses every other
  // command meanwhile. `other` stays empty when the read yields nothing, and then no comparison is
  // shown.
  RunTransfer([&] {
    QtEventPump pump;
    TransferPrompter prompter(*prompter_, *progress_);
    VynData scratch;
    other = ReadUnitForComparison({scratch, session_, *link_, prompter, pump, clock_, strings_},
                                  CompareSetup(), pages->image);
  });
  if (other) ShowComparison(*pages, *other);
}

void TfrmEnterData::mnuToolsBackupsClick() {
  if (!Idle()) return;
  // The backups dialog is made once and kept. At each opening it lists the backup folder again for
  // the serial number now in the box or the image.
  if (!frmBackups_) frmBackups_ = new TfrmBackups(strings_, this);
  frmBackups_->SetBackups(session_.BackupFolder, SerialOfText(SerialNumberText()));
  if (frmBackups_->exec() != QDialog::Accepted) return;
  const std::string path = frmBackups_->ChosenPath();
  // Opening a backup loads it into the editor and compares nothing.
  if (frmBackups_->choice() == TfrmBackups::Choice::kOpen) {
    OpenBackup(FileContext(), Hooks(), path);
    return;
  }
  // The pages are stored only after a backup has been chosen for comparison, so a cancelled dialog
  // never shows a store error.
  const std::optional<ComparedImage> pages = StoredPages();
  if (!pages) return;
  if (const std::optional<ComparedSource> other = ReadComparedFile(*prompter_, strings_, path))
    ShowComparison(*pages, *other);
}

void TfrmEnterData::ShowComparison(const ComparedImage& pages, const ComparedSource& other) {
  std::vector<Difference> rows = CompareConfigurations(CompareSetup(), pages, other.side);
  // When there are no differences, an information box is shown and the comparison dialog is never
  // opened.
  if (rows.empty()) {
    prompter_->ShowMessage(MessageKind::kInformation, strings_.Text(compare_text::kNoDifferences),
                           MessageButtons::kOk);
    return;
  }
  if (!frmCompare_) frmCompare_ = new TfrmCompare(strings_, *prompter_, this);
  frmCompare_->SetRows(std::move(rows), strings_.Text(compare_text::kEditorSide), other.title);
  // A row is followed only when the dialog closed with OK and has a chosen row; otherwise the
  // focus stays where it was.
  if (frmCompare_->exec() != QDialog::Accepted || !frmCompare_->ChosenRow()) return;
  FocusDifference(*frmCompare_->ChosenRow());
}

void TfrmEnterData::FocusDifference(const Difference& row) {
  // Whether the user can see the control now: its page, its group boxes and itself shown.
  const std::vector<FormEntry> entries = FormEntries(form_);
  const auto entry = std::find_if(entries.begin(), entries.end(),
                                  [&row](const FormEntry& e) { return e.name == row.control; });
  // A control that no form entry names, or that is hidden at the current level, cannot take the
  // focus; its caption is shown with the hint instead.
  if (entry == entries.end() || !entry->visible) {
    prompter_->ShowMessage(MessageKind::kInformation,
                           strings_.Text(compare_text::kHiddenAtLevel) + "\n" + row.caption,
                           MessageButtons::kOk);
    return;
  }
  // The binder is given a successful store result that names the control and grid row, so it moves
  // the focus there.
  binder_->Focus({StoreResult::kOk, row.control, row.grid_row, {}});
}

}  // namespace vyn::ui
