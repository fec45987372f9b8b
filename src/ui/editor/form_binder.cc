/*
 * Makes a widget for each control of the editor's form and keeps the form and those widgets in
 * step. Bind collects the named widgets under a root, pairs each form control with the widget of
 * the same object name, connects that widget's user signal to the matching handler in core, and
 * then shows the form. Every user action goes through UserAction, which runs the handler and then
 * Mirror. Mirror redraws only the controls whose revision changed since they were last shown.
 * While Mirror writes into the widgets, the mirroring_ flag drops the signals they emit. Grid rows
 * are offset by one because row 0 of the form is the header.
 */
#include "ui/editor/form_binder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include "core/editor/form/advanced_grid.h"
#include "core/editor/form/handlers.h"
#include "ui/editor/up_down_arrows.h"

namespace vyn::ui {
namespace {

// fromStdString reads the form's text as UTF-8.
QString Q(const std::string& text) { return QString::fromStdString(text); }

// The in-place editor of a grid: only the cells the form lets edit, with their mask ("0" a
// digit) as a validator.
class GridCellEditor : public QStyledItemDelegate {
 public:
  // Keeps a reference to the binder's context, so that context must outlive the delegate.
  GridCellEditor(const EditorContext& context, std::string grid, QObject* parent)
      : QStyledItemDelegate(parent), context_(context), grid_(std::move(grid)) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    const int row = index.row() + 1;  // row 0 of the form is the header
    // Returning no editor keeps a refused cell read-only even when an edit trigger fires.
    if (!UserSelectedCell(context_, grid_, row, index.column())) return nullptr;
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    const std::string mask = CellEditMask(grid_, row, index.column());
    if (auto* line = qobject_cast<QLineEdit*>(editor); line && !mask.empty()) {
      // The mask's digits, and the decimal separator where it has one.
      const qsizetype point =
          mask.find('.') == std::string::npos ? -1 : static_cast<qsizetype>(mask.find('.'));
      // With the mask "000.00" and the separator ',', point is 3, so the pattern is
      // "[0-9]{0,3}(,[0-9]{0,2})?": 6 - 3 - 1 gives two decimals. With "0000" it is "[0-9]{0,4}".
      // Every mask character counts as a digit place, not only '0'.
      QString pattern = QString("[0-9]{0,%1}").arg(point < 0 ? mask.size() : point);
      if (point >= 0) {
        pattern += QString("(%1[0-9]{0,%2})?")
                       .arg(QRegularExpression::escape(QString(context_.state.decimal_separator)))
                       .arg(static_cast<qsizetype>(mask.size()) - point - 1);
      }
      // The validator is parented to the box, so it is deleted with the editor.
      line->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), line));
    }
    return editor;
  }

 private:
  const EditorContext& context_;
  std::string grid_;
};

// A table gets these triggers only while its current cell is editable (see Connect); at all other
// times it has NoEditTriggers.
constexpr auto kGridEditTriggers = QAbstractItemView::DoubleClicked |
                                   QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::AnyKeyPressed;

}  // namespace

// The widget class follows the control's kind. The object name set at the end is what Bind finds
// the widget by, so a layout must not rename it.
QWidget* ControlFactory::Make(std::string_view name) const {
  const Control& control = form_.Get(name);
  QWidget* widget = nullptr;
  switch (control.kind()) {
    case ControlKind::kGroup:
      widget = new QGroupBox;
      break;
    case ControlKind::kLabel:
      widget = new QLabel;
      break;
    case ControlKind::kEdit:
      widget = new QLineEdit;
      break;
    case ControlKind::kCheckBox:
      widget = new QCheckBox;
      break;
    case ControlKind::kComboBox:
      widget = new QComboBox;
      break;
    case ControlKind::kRadioButton: {
      // The form decides which button of a group is checked; the widget only shows it.
      auto* radio = new QRadioButton;
      // Without this, Qt would uncheck the sibling buttons by itself, and the widgets could differ
      // from the form.
      radio->setAutoExclusive(false);
      widget = radio;
      break;
    }
    case ControlKind::kUpDown:
      widget = new UpDownArrows;
      break;
    case ControlKind::kButton:
      if (name.starts_with("bbtn")) {
        // The bitmap buttons carry a picture instead of a caption.
        auto* button = new QToolButton;
        // Every bitmap button gets the style's information icon; Show gives tool buttons no
        // caption text.
        button->setIcon(button->style()->standardIcon(QStyle::SP_MessageBoxInformation));
        widget = button;
      } else {
        widget = new QPushButton;
      }
      break;
    case ControlKind::kPage:
      widget = new QWidget;
      break;
    case ControlKind::kGrid: {
      auto* table = new QTableWidget;
      table->verticalHeader()->hide();
      table->setSelectionMode(QAbstractItemView::SingleSelection);
      // Editing starts off; the currentCellChanged handler in Connect turns it on cell by cell.
      table->setEditTriggers(QAbstractItemView::NoEditTriggers);
      widget = table;
      break;
    }
  }
  // The name is a string_view that need not end in a null, so its size is passed along with its
  // data.
  widget->setObjectName(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
  return widget;
}

// The context is copied into context_; the delegates and lambdas made in Connect refer to this
// member.
FormBinder::FormBinder(EditorContext context, QObject* parent)
    : QObject(parent), context_(context) {}

void FormBinder::Bind(QWidget* root) {
  QHash<QString, QWidget*> widgets;
  // findChildren searches the whole tree below root. If two widgets share a name, insert keeps the
  // later one.
  for (QWidget* widget : root->findChildren<QWidget*>()) {
    if (!widget->objectName().isEmpty()) widgets.insert(widget->objectName(), widget);
  }
  const EditorForm& form = context_.form;
  for (int i = 0; i < form.size(); ++i) {
    const Control& control = form.at(i);
    const auto it = widgets.find(Q(control.name()));
    if (it == widgets.end()) {
      // A control with no widget is still part of the form; it is only listed for Unresolved and
      // never shown.
      unresolved_.push_back(control.name());
      continue;
    }
    // emplace keeps the first entry when two controls share a name.
    by_name_.emplace(control.name(), bound_.size());
    bound_.push_back({i, it.value()});
    Connect(control, it.value());
  }
  // Bound::shown starts at the largest value, so this first Mirror shows each bound control.
  Mirror();
}

template <typename Action>
void FormBinder::UserAction(Action action) {
  if (mirroring_) return;  // the form's own change coming back from a widget
  // The handler may change other controls too; Mirror shows all of them, not only this widget.
  action();
  Mirror();
}

void FormBinder::Connect(const Control& control, QWidget* widget) {
  const std::string name = control.name();
  // The widget types are tried in this order. Check boxes and radio buttons are matched as buttons
  // by their control's kind.
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    connect(edit, &QLineEdit::textEdited, this, [this, name](const QString& text) {
      UserAction([&] { UserEditedText(context_, name, text.toStdString()); });
    });
    // The filter goes only on boxes whose control has a key filter; eventFilter finds that control
    // again by the box's object name.
    if (control.key_filter() != KeyFilter::kNone) edit->installEventFilter(this);
  } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    // activated fires only on the user's choice, not when Show sets the index.
    connect(combo, &QComboBox::activated, this, [this, name](int index) {
      UserAction([&] { UserSelectedItem(context_, name, index); });
    });
  } else if (auto* arrows = qobject_cast<UpDownArrows*>(widget)) {
    connect(arrows, &UpDownArrows::stepped, this, [this, name](int steps) {
      UserAction([&] { UserSteppedUpDown(context_, name, steps); });
    });
  } else if (auto* table = qobject_cast<QTableWidget*>(widget)) {
    table->setItemDelegate(new GridCellEditor(context_, name, table));
    // itemChanged also fires when ShowGrid writes the items; those calls arrive while mirroring_
    // is set and are dropped.
    connect(table, &QTableWidget::itemChanged, this, [this, name](QTableWidgetItem* item) {
      UserAction([&] {
        UserEditedCell(context_, name, item->row() + 1, item->column(), item->text().toStdString());
      });
    });
    connect(
        table, &QTableWidget::currentCellChanged, this, [this, name, table](int row, int column) {
          // When the table has no current cell, Qt passes -1, which reaches the form as row 0, the
          // header.
          const bool editable = UserSelectedCell(context_, name, row + 1, column);
          table->setEditTriggers(editable ? kGridEditTriggers : QAbstractItemView::NoEditTriggers);
        });
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget);
             button && (control.kind() == ControlKind::kCheckBox ||
                        control.kind() == ControlKind::kRadioButton)) {
    // clicked is not emitted by setChecked, so neither Show nor the correction below loops back
    // here.
    connect(button, &QAbstractButton::clicked, this, [this, name, button](bool checked) {
      UserAction([&] { UserClickedCheckBox(context_, name, checked); });
      // The form may keep a state the click did not ask for (a checked radio button stays
      // checked); the button shows the form's.
      const bool kept = context_.form.Get(name).checked();
      if (button->isChecked() != kept) button->setChecked(kept);
    });
  } else if (button && control.kind() == ControlKind::kButton) {
    connect(button, &QAbstractButton::clicked, this, [this, name] {
      UserAction([&] { UserClickedButton(context_, name); });
      // Without a command target, only the form's handler runs.
      if (!command_target_) return;
      const QByteArray slot = QByteArray::fromStdString(name) + "Click";
      // indexOfSlot finds only methods declared as slots of the target, with a normalized
      // signature such as "btnOpenClick()".
      if (command_target_->metaObject()->indexOfSlot(slot + "()") >= 0) {
        QMetaObject::invokeMethod(command_target_, slot.constData());
        return;
      }
      // One slot serves a family of like buttons: "btnReceive3" with tag 3 runs
      // btnReceiveClick(3) when there is no btnReceive3Click().
      const int tag = context_.form.Get(name).tag();
      const QByteArray number = QByteArray::number(tag);
      if (tag <= 0 || !slot.endsWith(number + "Click")) return;
      // "btnReceive3Click" has 16 bytes. Taking 16 - 1 - 5 = 10 of them gives "btnReceive", and
      // the lookup is then "btnReceiveClick(int)". A tag that does not match the name's trailing
      // number stops the dispatch.
      const QByteArray family = slot.left(slot.size() - number.size() - 5) + "Click";
      if (command_target_->metaObject()->indexOfSlot(family + "(int)") >= 0)
        QMetaObject::invokeMethod(command_target_, family.constData(), Q_ARG(int, tag));
    });
  }
}

void FormBinder::Mirror() {
  // Set before any widget is written, so that input signals emitted along the way do not reach
  // UserAction.
  mirroring_ = true;
  for (Bound& bound : bound_) {
    const Control& control = context_.form.at(bound.control);
    // The revision comparison is the only change check, so a widget stays as it is until its
    // control's revision moves.
    if (control.revision() == bound.shown) continue;
    Show(control, bound.widget);
    bound.shown = control.revision();
  }
  mirroring_ = false;
}

void FormBinder::Show(const Control& control, QWidget* widget) {
  if (control.kind() == ControlKind::kPage) {
    // A page lives in the window's tab strip, which shows it when its tab is chosen.
    if (page_shower_) page_shower_(widget, control.visible());
    widget->setEnabled(control.enabled());
    return;
  }
  // When isHidden() equals visible(), the two disagree: for example, the widget is hidden while
  // the form wants it shown. Only then is it written.
  if (widget->isHidden() == control.visible()) widget->setVisible(control.visible());
  if (widget->testAttribute(Qt::WA_Disabled) == control.enabled())
    widget->setEnabled(control.enabled());
  if (widget->toolTip() != Q(control.hint())) widget->setToolTip(Q(control.hint()));

  if (auto* label = qobject_cast<QLabel*>(widget)) {
    label->setText(Q(control.caption()));
  } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
    group->setTitle(Q(control.caption()));
  } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    // The length limits typing only: a longer text the form holds (a loaded number of the pool)
    // is shown whole, never cut to the limit.
    const int text_length = static_cast<int>(Q(control.text()).size());
    const int max_length =
        control.max_length() > 0 ? std::max(control.max_length(), text_length) : 32767;
    if (edit->maxLength() != max_length) edit->setMaxLength(max_length);
    if (edit->isReadOnly() != control.read_only()) edit->setReadOnly(control.read_only());
    // setText moves the cursor to the end, so it is skipped when the box already holds the form's
    // text, as it does right after the user typed it.
    if (edit->text() != Q(control.text())) edit->setText(Q(control.text()));
  } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    const std::vector<ChoiceList::Item>& items = control.list().Items();
    bool same = combo->count() == static_cast<int>(items.size());
    // The list is rebuilt only when its texts differ in count or in any entry.
    for (int i = 0; same && i < combo->count(); ++i) same = combo->itemText(i) == Q(items[i].text);
    if (!same) {
      QStringList texts;
      texts.reserve(static_cast<qsizetype>(items.size()));
      for (const ChoiceList::Item& item : items) texts << Q(item.text);
      combo->clear();
      combo->addItems(texts);
    }
    combo->setMaxVisibleItems(control.drop_down_lines());
    // As in Qt, an item_index of -1 leaves no item selected.
    combo->setCurrentIndex(control.item_index());
  } else if (auto* table = qobject_cast<QTableWidget*>(widget)) {
    ShowGrid(control, table);
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    if (!qobject_cast<QToolButton*>(button)) button->setText(Q(control.caption()));
    // Only checkable buttons take the form's checked state.
    if (button->isCheckable() && button->isChecked() != control.checked())
      button->setChecked(control.checked());
  }
}

void FormBinder::ShowGrid(const Control& control, QTableWidget* table) {
  const int columns = control.column_count();
  // Column widths are applied only when the column count changes. Columns beyond the width list
  // keep Qt's default width.
  if (table->columnCount() != columns) {
    table->setColumnCount(columns);
    for (int c = 0; c < columns; ++c) {
      if (c < static_cast<int>(control.column_widths().size()))
        table->setColumnWidth(c, control.column_widths()[static_cast<std::size_t>(c)]);
    }
  }
  QStringList headings;
  for (int c = 0; c < columns; ++c) headings << Q(control.cell(0, c));
  table->setHorizontalHeaderLabels(headings);
  // The form's row 0 becomes the header labels. A form with only a header, or no rows at all,
  // gives an empty table.
  const int rows = std::max(0, control.row_count() - 1);
  if (table->rowCount() != rows) table->setRowCount(rows);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const QString text = Q(control.cell(r + 1, c));
      QTableWidgetItem* item = table->item(r, c);
      // Items are made on first use, and their text is written only when it differs.
      if (!item) {
        item = new QTableWidgetItem(text);
        table->setItem(r, c, item);
      } else if (item->text() != text) {
        item->setText(text);
      }
    }
  }
}

QWidget* FormBinder::Widget(std::string_view name) const {
  // NameHash with std::equal_to<> lets a string_view be looked up without building a string.
  const auto it = by_name_.find(name);
  return it == by_name_.end() ? nullptr : bound_[it->second].widget;
}

void FormBinder::Focus(const StoreOutcome& outcome) {
  QWidget* widget = Widget(outcome.control);
  if (!widget) return;
  // Bring the control's page to the front when its tab is shown.
  for (QWidget* page = widget; page && page->parentWidget(); page = page->parentWidget()) {
    auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    if (!tabs) continue;
    const int index = tabs->indexOf(page);
    if (index >= 0 && tabs->isTabVisible(index)) tabs->setCurrentIndex(index);
    break;
  }
  // Form row 5 is table row 4. A grid_row of 0 or less leaves the current cell as it is.
  if (auto* table = qobject_cast<QTableWidget*>(widget); table && outcome.grid_row > 0)
    table->setCurrentCell(outcome.grid_row - 1, kAdvancedValueColumn);
  widget->setFocus();
}

bool FormBinder::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
  const Control* control = context_.form.Find(watched->objectName().toStdString());
  const QString text = static_cast<QKeyEvent*>(event)->text();
  // Keys with no single character, such as the arrow keys, or boxes with no control, pass
  // unfiltered.
  if (!control || text.size() != 1) return false;
  const char16_t c = text.at(0).unicode();
  // Control characters are Qt's editing shortcuts (select all, undo ...), never typed text.
  if (c < 32 || c == 127) return false;
  // A refused character never reaches the box; characters outside ASCII pass no filter.
  const bool accepted = c < 128 && KeyAccepted(control->key_filter(), static_cast<char>(c));
  // Returning true swallows the key press.
  return !accepted;
}

}  // namespace vyn::ui
