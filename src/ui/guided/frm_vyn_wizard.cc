/*
 * The Qt face of VynWizard. The constructor builds one page of controls for each wizard sheet,
 * making every control by its name from the wizard control table and recording it in widgets_.
 * Every user action is forwarded to wizard_ by that name. Mirror then copies the wizard's form
 * back into the widgets: shown_ holds the revision last displayed for each control, so only
 * changed controls are touched. The tags of the form's pgcWizard and imgWizard entries choose the
 * visible page and the picture. Learning a radio code and programming the unit run over link_ to
 * the Zix and end with a Mirror.
 */
#include "ui/guided/frm_vyn_wizard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <initializer_list>

#include "core/strings/message_ids.h"
#include "ui/app/dialog_parts.h"
#include "ui/app/qt_prompter.h"
#include "ui/app/window_placement.h"
#include "ui/editor/up_down_arrows.h"
#include "ui/guided/wizard_pictures.h"
#include "ui/link/frm_receive_radio.h"

namespace vyn::ui {
namespace {

// Text number of the window title, set on every show.
constexpr int kCaption = 11001;
// Size of the picture label; WizardPicture also scales to it.
constexpr QSize kPictureSize(150, 210);
// The sheets are as wide as this many average characters and as high as this many lines, so
// that every page's texts fit the same window.
constexpr int kSheetCharacters = 68;
constexpr int kSheetLines = 26;

// Paints what the programming's status label says before the write blocks the window.
class MirroringPump : public EventPump {
 public:
  explicit MirroringPump(TfrmVynWizard& window) : window_(window) {}
  // Copies the wizard's current state into the widgets before the pending events run, so a status
  // text set during programming is painted while the flow still holds the window.
  void ProcessPendingEvents() override {
    window_.Mirror();
    QtEventPump().ProcessPendingEvents();
  }

 private:
  TfrmVynWizard& window_;
};

}  // namespace

// The wizard is given a function that reads DefaultDirectory each time it is asked, not once here.
// The link traces to environment.trace, and a Qt prompter is made when none is given.
TfrmVynWizard::TfrmVynWizard(const WizardWindowEnvironment& environment, QWidget* parent)
    : QDialog(parent),
      strings_(environment.strings),
      session_(environment.session),
      clock_(environment.clock),
      receive_radio_(environment.receive_radio),
      link_(std::make_unique<ZixLink>(environment.port, environment.clock)),
      prompter_(environment.prompter) {
  setObjectName("frmVynWizard");
  setModal(true);
  link_->SetTrace(environment.trace);
  if (!prompter_) {
    own_prompter_ = std::make_unique<QtPrompter>(this, nullptr, strings_);
    prompter_ = own_prompter_.get();
  }
  const StartupResult& folders = environment.folders;
  wizard_ = std::make_unique<VynWizard>(
      WizardEnvironment{strings_, *prompter_, VynIni(folders.SettingsFile),
                        DefaultConfigurationPath(folders.ProgramDataFolder),
                        [&folders] { return folders.DefaultDirectory; }});
  FormCreate();
}

TfrmVynWizard::~TfrmVynWizard() = default;

QWidget* TfrmVynWizard::control(const std::string& name) const {
  const auto it = widgets_.find(name);
  // Returns null for a name that was never made; Mirror skips such controls.
  return it == widgets_.end() ? nullptr : it->second;
}

void TfrmVynWizard::FormCreate() {
  // Polls during radio code learning; btnRadioCodeClick passes it to QtTransmitterWait.
  tmrPollZix_ = new QTimer(this);
  tmrPollZix_->setObjectName("tmrPollZix");

  imgWizard_ = new QLabel(this);
  imgWizard_->setObjectName("imgWizard");
  imgWizard_->setFixedSize(kPictureSize);
  imgWizard_->setFrameShape(QFrame::StyledPanel);
  widgets_["imgWizard"] = imgWizard_;

  pgcWizard_ = new QStackedWidget(this);
  pgcWizard_->setObjectName("pgcWizard");
  // For example, an average character width of 7 px and a line spacing of 16 px give a minimum of
  // 476 by 416 px.
  pgcWizard_->setMinimumSize(fontMetrics().averageCharWidth() * kSheetCharacters,
                             fontMetrics().lineSpacing() * kSheetLines);
  widgets_["pgcWizard"] = pgcWizard_;
  // One page per sheet from 0 up to the programming sheet, so a page index equals its sheet
  // number, which is what Mirror's tag lookup relies on.
  for (int sheet = 0; sheet <= WizardSheet(wizard_state::kProgram); ++sheet)
    pgcWizard_->addWidget(Sheet(sheet));

  auto* top = new QHBoxLayout;
  top->addWidget(imgWizard_, 0, Qt::AlignTop);
  top->addSpacing(8);
  top->addWidget(pgcWizard_, 1);

  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(Make("lblStep", this));
  bottom->addStretch(1);
  for (const char* name : {"btnBack", "btnNext"}) bottom->addWidget(Make(name, this));
  bottom->addSpacing(12);
  bottom->addWidget(Make("btnCancel", this));

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addWidget(line);
  layout->addLayout(bottom);
  // Enter triggers Next; Make turns autoDefault off on every push button, so no other button takes
  // Enter.
  static_cast<QPushButton*>(control("btnNext"))->setDefault(true);
}

QWidget* TfrmVynWizard::Sheet(int sheet) {
  auto* page = new QWidget;
  page->setObjectName(QString::fromStdString(WizardSheetName(sheet)));
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  // A control on a line of its own; its text wraps at the sheet's width.
  const auto add = [&](const std::string& name) {
    QWidget* widget = Make(name, page);
    if (auto* label = qobject_cast<QLabel*>(widget)) label->setWordWrap(true);
    layout->addWidget(widget);
    return widget;
  };
  const auto title = [&](const std::string& name) {
    QWidget* label = add(name);
    QFont font = label->font();
    // For example, a 9 pt font becomes 11.7 pt.
    font.setPointSizeF(font.pointSizeF() * 1.3);
    font.setBold(true);
    label->setFont(font);
    layout->addSpacing(6);
  };
  // Puts controls side by side with the spare width pushed to the right; labels here are not set
  // to wrap.
  const auto row = [&](std::initializer_list<std::string> names) {
    auto* line = new QHBoxLayout;
    for (const std::string& name : names) line->addWidget(Make(name, page));
    line->addStretch(1);
    layout->addLayout(line);
  };
  const auto grid = [&]() {
    auto* g = new QGridLayout;
    layout->addLayout(g);
    return g;
  };
  // A box with its up-down arrows beside it, as one cell.
  const auto with_arrows = [&](const std::string& box, const std::string& arrows) {
    auto* cell = new QHBoxLayout;
    cell->setSpacing(0);
    cell->addWidget(Make(box, page));
    cell->addWidget(Make(arrows, page));
    cell->addStretch(1);
    return cell;
  };

  switch (sheet) {
    case 0:
      title("lblStartTitle");
      add("lblStartText");
      layout->addStretch(1);
      add("lblStartNext");
      break;
    case 1:
      title("lblRadioAlarmsTitle");
      add("lblRadioAlarmsText");
      layout->addSpacing(8);
      add("lblHowManyRadioAlarms");
      row({"lblRadioAlarmsCount", "edtHowManyRadioAlarms"});
      layout->addSpacing(8);
      add("lblRadioAlarmsNote");
      layout->addStretch(1);
      add("lblRadioAlarmsNext");
      break;
    case 2:
      title("lblTestAlarmTitle");
      add("lblTestAlarmText");
      layout->addSpacing(8);
      add("cbTestAlarm");
      row({"lblTestAlarmValue", "edtTestAlarmValue", "rbTestAlarmHours", "rbTestAlarmDays"});
      layout->addStretch(1);
      break;
    case 3:
      title("lblInternalAlarmsTitle");
      add("lblInternalAlarmsText");
      layout->addSpacing(8);
      add("cbInternalAlarms");
      row({"lblAlarmTypeExtraButton", "cbbxAlarmTypeExtraButton"});
      row({"lblInternalAlarmsValue", "edtInternalAlarms", "lblInternalAlarmsUnit"});
      layout->addStretch(1);
      break;
    case 4:
      title("lblPrecallTitle");
      add("lblPrecallText");
      layout->addSpacing(8);
      row({"lblPrecallType", "cbbxPrecallType"});
      row({"lblPrecallDuration", "edtPrecallDuration", "lblPrecallDurationUnit"});
      add("lblPrecallNote");
      layout->addStretch(1);
      break;
    case 5:
      title("lblReceiversTitle");
      add("lblReceiversText");
      layout->addSpacing(8);
      add("rbOneReceiverList");
      add("rbSeveralReceiverLists");
      layout->addSpacing(8);
      add("lblReceiversNote");
      layout->addStretch(1);
      break;
    case 6: {
      title("lblGroupsTitle");
      add("lblGroupsText");
      // Two columns of groups, each box with what it holds below it in grey.
      QGridLayout* groups = grid();
      for (int g = 1; g <= kWizardGroups; ++g) {
        auto* cell = new QVBoxLayout;
        cell->setSpacing(0);
        cell->addWidget(Make(GroupBoxName(g), page));
        auto* description = static_cast<QLabel*>(Make(GroupDescriptionName(g), page));
        description->setWordWrap(true);
        QPalette grey = description->palette();
        grey.setColor(QPalette::WindowText, grey.color(QPalette::Disabled, QPalette::WindowText));
        description->setPalette(grey);
        // Indents the grey text by 22 px under its box and leaves 4 px below it.
        description->setContentsMargins(22, 0, 0, 4);
        cell->addWidget(description);
        cell->addStretch(1);
        // Groups 1 to 5 fill column 0 on rows 0 to 4, and the later groups fill column 1. For
        // example, group 7 goes to row 1, column 1.
        groups->addLayout(cell, (g - 1) % 5, (g - 1) / 5);
      }
      groups->setColumnStretch(0, 1);
      groups->setColumnStretch(1, 1);
      add("lblGroupsNote");
      layout->addStretch(1);
      break;
    }
    case 7: {
      title("lblNumbersTitle");
      add("lblNumbersText");
      add("mmoReceiverGroups");
      add("lblNumbersOrder");
      QGridLayout* rows = grid();
      rows->addWidget(Make("lblPhone", page), 0, 1);
      rows->addWidget(Make("lblProtocol", page), 0, 2);
      rows->addWidget(Make("lblCallAttempts", page), 0, 3);
      // Row 0 holds the headings, so call attempt r goes on grid row r. Column 0 is its label, and
      // column 3 is its count with arrows.
      for (int r = 1; r <= kWizardAttempts; ++r) {
        rows->addWidget(Make(PhoneLabelName(r), page), r, 0);
        rows->addWidget(Make(PhoneBoxName(r), page), r, 1);
        rows->addWidget(Make(ProtocolListName(r), page), r, 2);
        rows->addLayout(with_arrows(AttemptsBoxName(r), AttemptsUpDownName(r)), r, 3);
      }
      rows->setColumnStretch(1, 1);
      layout->addStretch(1);
      break;
    }
    case 8: {
      title("lblNightModeTitle");
      add("lblNightModeText");
      layout->addSpacing(8);
      add("cbActivateNightMode");
      add("lblNightModeNumber");
      QGridLayout* rows = grid();
      rows->addWidget(Make("lblNightModePhone", page), 0, 0);
      rows->addWidget(Make("edtNightModePhone", page), 0, 1);
      rows->addWidget(Make("lblNightModeProtocol", page), 1, 0);
      rows->addWidget(Make("cbbxNightModeProtocol", page), 1, 1, Qt::AlignLeft);
      rows->addWidget(Make("lblNightModeCallAttempts", page), 2, 0);
      rows->addLayout(with_arrows("edtNightModeCallAttempts", "udNightModeCallAttempts"), 2, 1);
      rows->setColumnStretch(1, 1);
      layout->addStretch(1);
      break;
    }
    case 9:
      title("lblSaveConfigTitle");
      add("lblSaveConfigText");
      layout->addSpacing(8);
      add("cbSaveConfigAs");
      row({"lblSaveConfigAs", "edtSaveConfigAs"});
      layout->addStretch(1);
      break;
    case 10: {
      title("lblLearnTitle");
      add("lblLearnText");
      QGridLayout* positions = grid();
      positions->addWidget(Make("lblRadioPosition", page), 0, 0);
      positions->addWidget(Make("lblRadioCode", page), 0, 1);
      for (int p = 1; p <= kWizardPositions; ++p) {
        positions->addWidget(Make(LearnButtonName(p), page), p, 0);
        positions->addWidget(Make(CodeBoxName(p), page), p, 1, Qt::AlignLeft);
      }
      // The empty third column takes the spare width, so the buttons and code boxes stay at their
      // natural width.
      positions->setColumnStretch(2, 1);
      layout->addStretch(1);
      break;
    }
    // Every sheet number above 10 builds the programming page, which is the last page added.
    default:
      title("lblProgramVynTitle");
      add("lblProgramVynText");
      layout->addSpacing(8);
      row({"lblAlarmCode", "edtAlarmCode", "btnProgramVyn"});
      add("lblProgramVynNote");
      layout->addSpacing(8);
      row({"lblProgramVynStatus", "lblProgramVynNowStatus"});
      layout->addStretch(1);
      break;
  }
  return page;
}

QWidget* TfrmVynWizard::Make(const std::string& name, QWidget* parent) {
  // The name must be in the wizard control table, because the lookup result is dereferenced
  // without a check.
  const WizardControl& row = *FindWizardControl(name);
  QWidget* widget = nullptr;
  switch (row.kind) {
    case ControlKind::kEdit: {
      auto* box = new QLineEdit(parent);
      box->setMaxLength(row.max_length);
      box->setReadOnly(row.read_only);
      // The box's key filter, typed or pasted alike; every box takes printable ASCII only.
      std::function<bool(char)> accepts = [row](char c) { return WizardBoxAccepts(row, c); };
      box->setValidator(new KeyFilterValidator(accepts, box));
      // Short boxes get a fixed width of max_length plus four average characters, for example 8
      // characters for a length of 4. Longer boxes take the width the layout gives them.
      if (row.max_length <= 16) {
        box->setFixedWidth(box->fontMetrics().averageCharWidth() * (row.max_length + 4));
      }
      widget = box;
      break;
    }
    case ControlKind::kCheckBox:
      widget = new QCheckBox(parent);
      break;
    case ControlKind::kRadioButton: {
      auto* button = new QRadioButton(parent);
      button->setAutoExclusive(false);  // the wizard decides which one is on
      widget = button;
      break;
    }
    case ControlKind::kComboBox:
      widget = new QComboBox(parent);
      break;
    case ControlKind::kUpDown:
      widget = new UpDownArrows(parent);
      break;
    case ControlKind::kButton: {
      auto* button = new QPushButton(parent);
      // Keeps Enter on btnNext instead of the focused button.
      button->setAutoDefault(false);
      widget = button;
      break;
    }
    default:
      // A control whose name starts with "mmo" becomes a read-only memo about three lines high;
      // MirrorControl fills it from the control's caption.
      if (name.rfind("mmo", 0) == 0) {
        auto* memo = new QPlainTextEdit(parent);
        memo->setReadOnly(true);
        memo->setMaximumHeight(memo->fontMetrics().lineSpacing() * 3 + 12);
        widget = memo;
      } else {
        // Labels beside other controls keep to one line; those on a line of their own wrap.
        widget = new QLabel(parent);
      }
      break;
  }
  widget->setObjectName(QString::fromStdString(name));
  // Making the same name again would replace the earlier entry in widgets_.
  widgets_[name] = widget;
  Connect(name, widget);
  return widget;
}

void TfrmVynWizard::Connect(const std::string& name, QWidget* widget) {
  // Edits are forwarded without a Mirror, so typing does not redraw the box; the other kinds
  // mirror after each change.
  if (auto* box = qobject_cast<QLineEdit*>(widget)) {
    connect(box, &QLineEdit::textEdited, this,
            [this, name](const QString& text) { wizard_->EditText(name, text.toStdString()); });
  } else if (auto* check = qobject_cast<QCheckBox*>(widget)) {
    connect(check, &QCheckBox::clicked, this, [this, name](bool checked) {
      wizard_->ClickCheckBox(name, checked);
      Mirror();
    });
  } else if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
    connect(radio, &QRadioButton::clicked, this, [this, name] {
      wizard_->ClickRadioButton(name);
      Mirror();
    });
  } else if (auto* list = qobject_cast<QComboBox*>(widget)) {
    connect(list, &QComboBox::activated, this, [this, name](int index) {
      wizard_->SelectItem(name, index);
      Mirror();
    });
  } else if (auto* arrows = qobject_cast<UpDownArrows*>(widget)) {
    connect(arrows, &UpDownArrows::stepped, this, [this, name](int steps) {
      wizard_->StepUpDown(name, steps);
      Mirror();
    });
  } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
    // Only the four named buttons and the learn buttons are connected. Each learn button passes
    // its position number p.
    if (name == "btnNext")
      connect(button, &QPushButton::clicked, this, &TfrmVynWizard::btnNextClick);
    if (name == "btnBack")
      connect(button, &QPushButton::clicked, this, &TfrmVynWizard::btnBackClick);
    if (name == "btnCancel")
      connect(button, &QPushButton::clicked, this, &TfrmVynWizard::btnCancelClick);
    if (name == "btnProgramVyn")
      connect(button, &QPushButton::clicked, this, &TfrmVynWizard::btnProgramVynClick);
    for (int p = 1; p <= kWizardPositions; ++p) {
      if (name == LearnButtonName(p))
        connect(button, &QPushButton::clicked, this, [this, p] { btnRadioCodeClick(p); });
    }
  }
}

void TfrmVynWizard::Mirror() {
  // A control with no recorded revision is always copied the first time. Page-kind controls and
  // names without a widget are skipped.
  for (const Control& control : wizard_->form().controls()) {
    QWidget* widget = this->control(control.name());
    if (!widget || control.kind() == ControlKind::kPage) continue;
    const auto shown = shown_.find(control.name());
    if (shown != shown_.end() && shown->second == control.revision()) continue;
    shown_[control.name()] = control.revision();
    MirrorControl(control, widget);
  }
  const EditorForm& form = wizard_->form();
  // The page and the picture are read from the form on every call; the picture is rebuilt only
  // when its tag changes.
  pgcWizard_->setCurrentIndex(form.Get("pgcWizard").tag());
  const int picture = form.Get("imgWizard").tag();
  if (picture != shown_picture_) {
    imgWizard_->setPixmap(WizardPicture(picture, kPictureSize));
    shown_picture_ = picture;
  }
}

void TfrmVynWizard::MirrorControl(const Control& control, QWidget* widget) {
  // These two are driven by their tags in Mirror, not by their properties.
  if (control.name() == "pgcWizard" || control.name() == "imgWizard") return;
  widget->setVisible(control.visible());
  widget->setEnabled(control.enabled());
  widget->setToolTip(LabelText(control.hint()));
  switch (control.kind()) {
    case ControlKind::kEdit: {
      auto* box = static_cast<QLineEdit*>(widget);
      // The text is replaced only when it differs, so an unchanged box keeps its cursor.
      if (box->text().toStdString() != control.text()) box->setText(LabelText(control.text()));
      break;
    }
    case ControlKind::kCheckBox:
    case ControlKind::kRadioButton: {
      auto* button = static_cast<QAbstractButton*>(widget);
      button->setText(LabelText(control.caption()));
      button->setChecked(control.checked());
      break;
    }
    case ControlKind::kComboBox: {
      auto* list = static_cast<QComboBox*>(widget);
      const ChoiceList& items = control.list();
      // The items are rebuilt only when their count or any text differs; the current index is set
      // every time.
      bool same = list->count() == items.Count();
      for (int i = 0; same && i < items.Count(); ++i)
        same = list->itemText(i).toStdString() == items.Text(i);
      if (!same) {
        list->clear();
        for (const ChoiceList::Item& item : items.Items()) list->addItem(LabelText(item.text));
      }
      list->setCurrentIndex(control.item_index());
      break;
    }
    case ControlKind::kButton:
      static_cast<QPushButton*>(widget)->setText(LabelText(control.caption()));
      break;
    case ControlKind::kLabel:
      if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) {
        memo->setPlainText(LabelText(control.caption()));
      } else {
        static_cast<QLabel*>(widget)->setText(LabelText(control.caption()));
      }
      break;
    default:
      break;
  }
}

// Each show restarts the wizard and fills the widgets before Qt shows them, then sizes the window
// to its contents and centres it.
void TfrmVynWizard::showEvent(QShowEvent* event) {
  setWindowTitle(UiText(strings_, kCaption));
  wizard_->Start();
  Mirror();
  QDialog::showEvent(event);
  adjustSize();
  CentreOnScreen(this);
}

void TfrmVynWizard::btnNextClick() {
  wizard_->Next();
  Mirror();
}

void TfrmVynWizard::btnBackClick() {
  wizard_->Back();
  Mirror();
}

// Cancel closes the window the same way as Escape.
void TfrmVynWizard::btnCancelClick() { reject(); }

void TfrmVynWizard::btnRadioCodeClick(int position) {
  // The wait lives only for this one learning call; it uses the receive-radio window and the poll
  // timer.
  QtTransmitterWait wait(receive_radio_, *tmrPollZix_);
  wizard_->LearnRadioCode(position, *link_, wait);
  Mirror();
}

void TfrmVynWizard::btnProgramVynClick() {
  // The pump mirrors the window whenever the programming processes events; the final Mirror shows
  // the result.
  MirroringPump pump(*this);
  wizard_->ProgramVyn({*link_, session_, pump, clock_});
  Mirror();
}

}  // namespace vyn::ui
