/*
 * Offers the four day-button modes as radio buttons in one exclusive QButtonGroup, whose ids are
 * the indexes 0 to 3 that SetItemIndex and ItemIndex use. Each show disables OK; a click on any
 * item enables it again, and btnOkClick accepts only while an item is checked.
 */
#include "ui/editor/dialogs/frm_select_home_away.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/editor/small_editors/day_button.h"
#include "ui/app/dialog_parts.h"
#include "ui/app/window_placement.h"

namespace vyn::ui {

TfrmSelectHomeAway::TfrmSelectHomeAway(const StringTable& strings, QWidget* parent)
    : QDialog(parent) {
  setObjectName("frmSelectHomeAway");
  setWindowTitle(UiText(strings, kDayButtonCaption));

  rgSelectHomeAway_ = new QGroupBox(UiText(strings, kDayButtonGroup), this);
  rgSelectHomeAway_->setObjectName("rgSelectHomeAway");
  items_ = new QButtonGroup(this);
  auto* group = new QVBoxLayout(rgSelectHomeAway_);
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    auto* button =
        new QRadioButton(UiText(strings, kDayButtonModes[i].caption_id), rgSelectHomeAway_);
    button->setObjectName(QStringLiteral("rgSelectHomeAwayItem%1").arg(i));
    // The id is the mode's index, so checkedId gives the selected index directly.
    items_->addButton(button, static_cast<int>(i));
    group->addWidget(button);
    buttons_[i] = button;
  }
  connect(items_, &QButtonGroup::idClicked, this, &TfrmSelectHomeAway::rgSelectHomeAwayClick);

  const OkCancelRow buttons = MakeOkCancelRow(strings, "btnOk", this);
  btnOk_ = buttons.ok;
  btnCancel_ = buttons.cancel;
  btnOk_->setDefault(true);
  connect(btnOk_, &QPushButton::clicked, this, &TfrmSelectHomeAway::btnOkClick);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(rgSelectHomeAway_);
  layout->addLayout(buttons.row);
}

void TfrmSelectHomeAway::SetItemIndex(int index) {
  if (index >= 0 && index < static_cast<int>(buttons_.size())) {
    buttons_[static_cast<std::size_t>(index)]->setChecked(true);
    return;
  }
  // An exclusive group keeps one button checked; none is checked only with the rule off.
  items_->setExclusive(false);
  for (QRadioButton* button : buttons_) button->setChecked(false);
  items_->setExclusive(true);
}

// Gives -1 when no button is checked.
int TfrmSelectHomeAway::ItemIndex() const { return items_->checkedId(); }

void TfrmSelectHomeAway::rgSelectHomeAwayClick() { btnOk_->setEnabled(true); }

void TfrmSelectHomeAway::btnOkClick() {
  // An OK without a checked item leaves the dialog open.
  if (ItemIndex() >= 0) accept();
}

void TfrmSelectHomeAway::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CentreOver(this, parentWidget());
  // OK is disabled on every show, so even an item that is already checked needs a click first.
  btnOk_->setEnabled(false);
}

}  // namespace vyn::ui
