#include "ui/editor/editor_page.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <string>
#include <vector>

namespace vyn::ui {
namespace {

// The boxes of at most this many characters take the width of their text, longer ones the
// width of their column.
constexpr int kNarrowBoxLength = 11;
// Set on a group box that takes the height its column has (one with a grid).
constexpr char kGrowsProperty[] = "vynGrows";

// One line of a group box: its label, its controls (with their arrows) and its unit.
struct Line {
  std::string key;  // the label's name, else the control's
  QWidget* label = nullptr;
  std::vector<QWidget*> controls;
  QWidget* unit = nullptr;
  bool span = false;  // a check box, a grid, a heading or a group: across label and control
  bool wide = false;  // a control that takes its column's width
};

}  // namespace

EditorPage::EditorPage(const PageBinding& page, const EditorPageContext& context, QWidget* parent)
    : QWidget(parent), factory_(context.form), content_(new QWidget) {
  setObjectName(QString::fromStdString(page.name));
  // A window smaller than the page scrolls the page instead of cutting it off or refusing to
  // become smaller.
  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setWidget(content_);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(scroll);
  PlaceColumns(page);
}

QWidget* EditorPage::MakeSized(const ControlBinding& row) const {
  QWidget* control = Make(row.name);
  if (row.kind == ControlKind::kEdit && row.max_length > 0 && row.max_length <= kNarrowBoxLength) {
    const QFontMetrics metrics(control->font());
    control->setFixedWidth(
        metrics.horizontalAdvance(QString(row.max_length + 1, QLatin1Char('0'))) + 16);
  }
  if (auto* grid = qobject_cast<QTableWidget*>(control)) {
    // A grid takes the room its group has, its last column the rest of the width.
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->setMinimumSize(520, 300);
  }
  return control;
}

QGroupBox* EditorPage::Group(std::string_view name) const {
  const ControlBinding* own = FindBinding(name);
  switch (own ? own->layout : GroupLayout::kLines) {
    case GroupLayout::kTransmitterGrid:
      return TransmitterGrid(name);
    case GroupLayout::kCallGrid:
      return CallGrid(name);
    case GroupLayout::kLines:
      break;
  }
  return LinesGroup(name);
}

QGroupBox* EditorPage::LinesGroup(std::string_view name) const {
  auto* box = Make<QGroupBox>(name);
  std::vector<Line> lines;
  auto line_of = [&lines](const std::string& key) -> Line* {
    for (Line& line : lines) {
      if (line.key == key) return &line;
    }
    return nullptr;
  };
  int columns = 1;
  for (const ControlBinding* row : RowsInGroup(name)) {
    switch (row->kind) {
      case ControlKind::kGroup:
        lines.push_back({row->name, nullptr, {Group(row->name)}, nullptr, true, true});
        continue;
      case ControlKind::kUpDown:
        // The arrows stand right beside their box.
        if (const ControlBinding* box = FindBinding(row->associate);
            Line* line = line_of(box->label.empty() ? box->name : box->label)) {
          line->controls.push_back(Make(row->name));
          continue;
        }
        break;
      case ControlKind::kLabel:
      case ControlKind::kGrid:
      case ControlKind::kCheckBox:
      case ControlKind::kRadioButton:
        if (row->label.empty()) {
          lines.push_back({row->name,
                           nullptr,
                           {MakeSized(*row)},
                           nullptr,
                           true,
                           row->kind == ControlKind::kGrid});
          continue;
        }
        break;
      default:
        break;
    }
    const std::string key = row->label.empty() ? row->name : row->label;
    Line* line = line_of(key);
    if (!line) {
      lines.emplace_back();
      line = &lines.back();
      line->key = key;
      if (!row->label.empty()) line->label = Make(row->label);
    }
    QWidget* control = MakeSized(*row);
    line->wide = line->wide || (row->kind == ControlKind::kEdit &&
                                (row->max_length == 0 || row->max_length > kNarrowBoxLength));
    line->controls.push_back(control);
    if (!row->unit.empty() && !line->unit) line->unit = Make(row->unit);
  }
  if (const ControlBinding* own = FindBinding(name)) columns = std::max(1, own->columns);

  auto* grid = new QGridLayout(box);
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(4);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Line& line = lines[i];
    const int r = static_cast<int>(i) / columns;
    const int c = 3 * (static_cast<int>(i) % columns);
    QWidget* single = line.controls.size() == 1 ? line.controls.front() : nullptr;
    if (line.span && single) {
      grid->addWidget(single, r, c, 1, line.wide ? 3 : 2);
      continue;
    }
    if (line.label) grid->addWidget(line.label, r, c);
    if (single && line.wide) {
      grid->addWidget(single, r, c + 1);
    } else {
      auto* controls = new QHBoxLayout;
      controls->setSpacing(single ? 0 : 4);
      for (QWidget* control : line.controls) controls->addWidget(control, line.wide ? 1 : 0);
      // A short box's unit follows it; a wide box's stands in the unit column.
      if (!line.wide && line.unit) {
        controls->addSpacing(6);
        controls->addWidget(line.unit);
      }
      if (!line.wide) controls->addStretch(1);
      grid->addLayout(controls, r, c + 1);
    }
    if (line.unit && line.wide) grid->addWidget(line.unit, r, c + 2);
  }
  for (int c = 0; c < columns; ++c) grid->setColumnStretch(3 * c + 1, 1);
  // A grid takes the height there is; other lines keep theirs.
  int growing = static_cast<int>((lines.size() + columns - 1) / columns);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (FindBinding(lines[i].key) && FindBinding(lines[i].key)->kind == ControlKind::kGrid)
      growing = static_cast<int>(i) / columns;
  }
  grid->setRowStretch(growing, 1);
  box->setProperty(kGrowsProperty,
                   growing < static_cast<int>((lines.size() + columns - 1) / columns));
  return box;
}

void EditorPage::PlaceColumns(const PageBinding& page_rows) {
  std::vector<std::vector<const ControlBinding*>> columns;
  for (const ControlBinding* group : GroupsOnPage(page_rows)) {
    const auto column = static_cast<std::size_t>(std::max(0, group->page_column));
    if (columns.size() <= column) columns.resize(column + 1);
    columns[column].push_back(group);
  }
  auto* page = new QHBoxLayout(Content());
  for (std::size_t c = 0; c < columns.size(); ++c) {
    auto* column = new QVBoxLayout;
    bool grows = false;
    for (const ControlBinding* group : columns[c]) {
      QGroupBox* box = Group(group->name);
      grows = grows || box->property(kGrowsProperty).toBool();
      column->addWidget(box, box->property(kGrowsProperty).toBool() ? 1 : 0);
    }
    if (!grows) column->addStretch(1);
    page->addLayout(column, c < page_rows.column_widths.size() ? page_rows.column_widths[c] : 1);
  }
}

}  // namespace vyn::ui
