/*
 * Turns string-table texts into QStrings and builds the shared dialog pieces: buttons, label
 * texts, one-line paths, an OK/Cancel row, a group dialog's layout and a character-dropping
 * validator. MakeOkCancelRow is the base that LayOutGroupDialog builds on. Its buttons are
 * parented to the dialog, and its row layout is returned for the caller to place.
 */
#include "ui/app/dialog_parts.h"

#include <QVBoxLayout>

namespace vyn::ui {

namespace {

QPushButton* MakeButton(const QString& text, const char* object_name, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(object_name);
  // With autoDefault off, a focused button does not take Enter for itself, so a dialog's Enter
  // goes only where the dialog sets a default.
  button->setAutoDefault(false);
  return button;
}

QPushButton* MakeCancelButton(const StringTable& strings, const char* object_name,
                              QWidget* parent) {
  return MakeButton(QString::fromStdString(strings.Text(kCancelButtonText)), object_name, parent);
}

}  // namespace

QString UiText(const StringTable& strings, int id) {
  return QString::fromStdString(strings.Text(id));
}

QString LabelText(const std::string& text) {
  QString shown = QString::fromStdString(text);
  // Dropping only CR turns each CR LF into a plain LF, which the label shows as a line break.
  shown.remove(QChar('\r'));
  return shown;
}

std::string UnbrokenPath(const std::string& path) {
  const QString text = QString::fromStdString(path);
  QString kept;
  for (qsizetype i = 0; i < text.size(); ++i) {
    // For example, "a b" becomes a, word joiner, no-break space, word joiner, b: five characters.
    kept += text[i] == u' ' ? QChar(0x00A0) : text[i];  // no-break space
    // A word joiner between any two characters (not inside a surrogate pair) forbids a break.
    if (i + 1 < text.size() && !text[i].isHighSurrogate()) kept += QChar(0x2060);
  }
  return kept.toStdString();
}

QPushButton* MakeOkButton(const char* object_name, QWidget* parent) {
  // The platform's standard OK text; the string table has none of its own.
  return MakeButton(QStringLiteral("&OK"), object_name, parent);
}

OkCancelRow MakeOkCancelRow(const StringTable& strings, const char* ok_name, QDialog* dialog) {
  OkCancelRow buttons{MakeOkButton(ok_name, dialog), MakeCancelButton(strings, "btnCancel", dialog),
                      new QHBoxLayout};
  QObject::connect(buttons.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  buttons.row->addStretch();
  buttons.row->addWidget(buttons.ok);
  buttons.row->addWidget(buttons.cancel);
  return buttons;
}

OkCancelRow LayOutGroupDialog(const StringTable& strings, QWidget* group, QDialog* dialog) {
  const OkCancelRow buttons = MakeOkCancelRow(strings, "btnOK", dialog);
  // No button here is auto-default, so this explicit default is what Enter presses.
  buttons.ok->setDefault(true);
  QObject::connect(buttons.ok, &QPushButton::clicked, dialog, &QDialog::accept);
  auto* layout = new QVBoxLayout(dialog);
  layout->addWidget(group);
  layout->addLayout(buttons.row);
  return buttons;
}

QLabel* MakeGroupInfoLabel(const QString& text, const char* object_name, QWidget* group) {
  auto* label = new QLabel(text, group);
  label->setObjectName(object_name);
  label->setWordWrap(true);
  return label;
}

void FitInfoLabelToGroup(QLabel* label, const QWidget* group) {
  // Integer arithmetic: a 301-pixel group gives a 270-pixel label.
  label->setFixedWidth(group->width() * 9 / 10);
}

QValidator::State KeyFilterValidator::validate(QString& input, int& position) const {
  QString kept;
  kept.reserve(input.size());
  for (int i = 0; i < input.size(); ++i) {
    const char16_t c = input.at(i).unicode();
    // Characters outside ASCII pass no filter; control characters are no text of a box.
    if (c >= 32 && c < 127 && accepts_(static_cast<char>(c))) {
      kept.append(input.at(i));
    } else if (i < position) {
      --position;
    }
  }
  input = kept;
  // Always Acceptable, because every refused character has already been removed.
  return Acceptable;
}

}  // namespace vyn::ui
