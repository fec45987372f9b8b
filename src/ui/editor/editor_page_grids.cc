// The two group boxes of the editor whose rows form a grid rather than lines: the transmitter
// positions and the call rows. Both iterate their group's rows; no control is named here.

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/editor/form/call_numbers.h"
#include "ui/editor/editor_page.h"

namespace vyn::ui {
namespace {

// The position a transmitter row's control belongs to: the number its name ends in.
int PositionOf(const std::string& name) {
  const std::size_t digits = name.find_last_not_of("0123456789") + 1;
  return digits < name.size() ? std::stoi(name.substr(digits)) : 0;
}

}  // namespace

QGroupBox* EditorPage::TransmitterGrid(std::string_view name) const {
  // A grid line per position, each control after its label in row order; a column heading
  // stands over the boxes that are stored only while it is shown.
  auto* radio = Make<QGroupBox>(name);
  auto* rows = new QGridLayout(radio);
  rows->setHorizontalSpacing(6);
  std::map<int, int> next_column;  // per position
  std::map<std::string, int> heading_column;
  std::vector<const ControlBinding*> headings;
  for (const ControlBinding* row : RowsInGroup(name)) {
    const int position = PositionOf(row->name);
    if (position == 0) {
      headings.push_back(row);
      continue;
    }
    int& column = next_column[position];
    if (!row->label.empty()) rows->addWidget(Make(row->label), position, column++);
    QWidget* control = MakeSized(*row);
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
  return radio;
}

QGroupBox* EditorPage::CallGrid(std::string_view name) const {
  // Each call row is a line of captions over a line of boxes; the number column shows either
  // the whole number or its two parts, as the row's protocol decides. A label of the group
  // that belongs to no call row is the heading of the call-back column.
  enum Column { kNumber, kAlarmCode, kProtocol, kAttempts, kCallBack, kAccount };
  auto* group = Make<QGroupBox>(name);
  auto* grid = new QGridLayout(group);
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(2);
  std::set<std::string> in_rows;
  for (int i = 0; i < kCallRows; ++i) {
    const CallRowNames names = CallRow(i);
    in_rows.insert({names.number_label, names.description, names.number, names.part1, names.part2,
                    names.alarm_code_label, names.alarm_code, names.protocol_label, names.protocol,
                    names.attempts_label, names.attempts, names.attempts_updown, names.call_back,
                    names.account_label, names.account});
    const int captions = 3 * i;
    const int boxes = captions + 1;
    auto* number_caption = new QHBoxLayout;
    number_caption->setSpacing(6);
    number_caption->addWidget(Make(names.number_label));
    number_caption->addWidget(Make(names.description));
    number_caption->addStretch(1);
    grid->addLayout(number_caption, captions, kNumber);
    auto* number = new QHBoxLayout;
    number->setSpacing(6);
    number->addWidget(Make(names.number), 2);
    number->addWidget(Make(names.part1), 1);
    number->addWidget(Make(names.part2), 1);
    grid->addLayout(number, boxes, kNumber);

    grid->addWidget(Make(names.alarm_code_label), captions, kAlarmCode);
    auto* code = Make<QLineEdit>(names.alarm_code);
    code->setMinimumWidth(130);
    grid->addWidget(code, boxes, kAlarmCode);
    grid->addWidget(Make(names.protocol_label), captions, kProtocol);
    grid->addWidget(Make(names.protocol), boxes, kProtocol);
    grid->addWidget(Make(names.attempts_label), captions, kAttempts);
    auto* attempts = new QHBoxLayout;
    attempts->setSpacing(0);
    auto* attempts_box = Make<QLineEdit>(names.attempts);
    attempts_box->setFixedWidth(44);
    attempts->addWidget(attempts_box);
    attempts->addWidget(Make(names.attempts_updown));
    attempts->addStretch(1);
    grid->addLayout(attempts, boxes, kAttempts);
    grid->addWidget(Make(names.call_back), boxes, kCallBack, Qt::AlignHCenter);
    grid->addWidget(Make(names.account_label), captions, kAccount);
    auto* account = Make(names.account);
    account->setMinimumWidth(120);
    grid->addWidget(account, boxes, kAccount);
    grid->setRowMinimumHeight(boxes + 1, 10);  // space between the call rows
  }
  for (const ControlBinding* row : RowsInGroup(name)) {
    if (row->kind == ControlKind::kLabel && !in_rows.count(row->name))
      grid->addWidget(Make(row->name), 0, kCallBack, Qt::AlignHCenter);
  }
  grid->setColumnStretch(kNumber, 1);
  return group;
}

}  // namespace vyn::ui
