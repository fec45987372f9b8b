#include "ui/editor/pages/alarm_sources_page.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <map>
#include <string>

namespace vyn::ui {
namespace {

// The position a transmitter row's control belongs to: the number its name ends in.
int PositionOf(const std::string& name) {
  const std::size_t digits = name.find_last_not_of("0123456789") + 1;
  return digits < name.size() ? std::stoi(name.substr(digits)) : 0;
}

}  // namespace

AlarmSourcesPage::AlarmSourcesPage(const EditorPageContext& context, QWidget* parent)
    : EditorPage("tbshtAlarmSources", context, parent) {
  // Transmitters: a grid line per position, each control after its label in row order; a
  // column heading stands over the boxes that are stored only while it is shown.
  auto* radio = Make<QGroupBox>("gbxRadioAlarms");
  auto* rows = new QGridLayout(radio);
  rows->setHorizontalSpacing(6);
  std::map<int, int> next_column;  // per position
  std::map<std::string, int> heading_column;
  std::vector<const ControlBinding*> headings;
  for (const ControlBinding* row : RowsInGroup("gbxRadioAlarms")) {
    const int position = PositionOf(row->name);
    if (position == 0) {
      headings.push_back(row);
      continue;
    }
    int& column = next_column[position];
    if (!row->label.empty()) rows->addWidget(Make(row->label), position, column++);
    QWidget* control = Make(row->name);
    if (row->kind == ControlKind::kEdit) SizeEditBox(control, *row);
    if (row->kind == ControlKind::kButton) control->setMaximumWidth(32);
    const bool box = row->kind == ControlKind::kCheckBox;
    rows->addWidget(control, position, column, box ? Qt::AlignHCenter : Qt::Alignment());
    if (row->kind == ControlKind::kComboBox) rows->setColumnStretch(column, 1);
    if (!row->store_when_visible.empty()) heading_column[row->store_when_visible] = column;
    ++column;
  }
  for (const ControlBinding* heading : headings)
    rows->addWidget(Make(heading->name), 0, heading_column[heading->name], Qt::AlignHCenter);
  rows->setRowStretch(kTransmitterPositions + 1, 1);

  auto* left = new QVBoxLayout;
  left->addWidget(radio);
  left->addWidget(Group("gbxButtons"));
  left->addStretch(1);
  auto* right = new QVBoxLayout;
  right->addWidget(Group("gbxInternal"));
  right->addWidget(Group("gbxAdditional"));
  right->addStretch(1);
  auto* page = new QHBoxLayout(Content());
  page->addLayout(left, 3);
  page->addLayout(right, 1);
}

}  // namespace vyn::ui
