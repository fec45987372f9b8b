/*
 * Runs the configuration editor window. The constructor takes its services from the environment
 * and makes its own prompter, file chooser, file opener and record presenter where none are given;
 * FormCreate then builds the menus, the tab pages, the status bar with its progress bar, the link
 * and the form binder, in the numbered steps of its comments. Menu items reach their *Click slots
 * by object name, and the commands go through Idle, directly or through RunTransfer, and then
 * through FileContext and Hooks, which wrap data_ and the form. While a transfer runs,
 * transfer_running_ and a disabled menu bar keep the window open and stop other commands. Closing
 * checks for unsaved changes against the reference image and the last written one.
 */
#include "ui/editor/frm_enter_data.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMetaMethod>
#include <QTableWidget>
#include <QVBoxLayout>
#include <map>

#include "core/editor/editor_layout.h"
#include "core/editor/editor_menus.h"
#include "core/editor/form/advanced_grid.h"
#include "core/editor/form/control_names.h"
#include "core/image/field_catalogue.h"
#include "core/image/field_values.h"
#include "core/image/number_pool.h"
#include "core/link/device_flows.h"
#include "core/link/transmitter_flows.h"
#include "core/reports/text_list.h"
#include "core/server/diagnostic_exchange.h"
#include "core/server/server_settings.h"
#include "core/server/web_commands.h"
#include "core/strings/edition.h"
#include "core/strings/message_ids.h"
#include "ui/access/frm_change_passwords.h"
#include "ui/app/dialog_parts.h"
#include "ui/app/frm_about.h"
#include "ui/app/qt_file_chooser.h"
#include "ui/app/qt_prompter.h"
#include "ui/app/window_placement.h"
#include "ui/editor/dialogs/small_editor_commands.h"
#include "ui/editor/editor_page.h"
#include "ui/editor/transfer_progress.h"
#include "ui/image/frm_select_directory.h"
#include "ui/image/frm_view_default.h"
#include "ui/link/frm_info_radio.h"
#include "ui/link/frm_receive_radio.h"
#include "ui/reports/record_presenter.h"
#include "ui/server/diagnostic_wait.h"
#include "ui/server/firmware_update_view.h"
#include "ui/server/frm_load.h"

namespace vyn::ui {

TfrmEnterData::TfrmEnterData(EditorEnvironment environment, QWidget* parent)
    : QDialog(parent),
      strings_(environment.strings),
      session_(environment.session),
      folders_(environment.folders),
      port_(std::move(environment.port)),
      clock_(environment.clock),
      trace_(environment.trace),
      sip_list_folder_(environment.sip_list_folder.empty() ? environment.folders.ProgramDataFolder
                                                           : environment.sip_list_folder),
      settings_(environment.folders.SettingsFile),
      prompter_(environment.prompter),
      chooser_(environment.chooser),
      open_file_(environment.open_file
                     ? std::move(environment.open_file)
                     : FileOpener([this](const std::string& path, OpenedCallback done) {
                         OpenWithDesktopProgram(path, this, std::move(done));
                       })),
      page_context_{environment.strings, settings_, environment.session, form_},
      vyn_print_(environment.strings, environment.folders.SettingsFile, environment.logo_folder,
                 dates_),
      record_presenter_(environment.record_presenter) {
  // The window owns the presenter only when it made it; everything else uses the raw pointer.
  if (!record_presenter_) {
    own_record_presenter_ = std::make_unique<PreviewRecordPresenter>(this);
    record_presenter_ = own_record_presenter_.get();
  }
  FormCreate();
}

TfrmEnterData::~TfrmEnterData() = default;

void TfrmEnterData::FormCreate() {
  setObjectName("frmEnterData");
  setModal(true);
  setSizeGripEnabled(true);
  // Fits a 1366x768 laptop screen with a task bar; smaller windows scroll their pages.
  resize(980, 620);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  mnuEnterData_ = new QMenuBar(this);
  mnuEnterData_->setObjectName("mnuEnterData");
  layout->setMenuBar(mnuEnterData_);
  pcEnterData_ = new QTabWidget(this);
  pcEnterData_->setObjectName("pcEnterData");
  layout->addWidget(pcEnterData_, 1);
  sbStatus_ = new QStatusBar(this);
  sbStatus_->setObjectName("sbStatus");
  sbStatus_->setSizeGripEnabled(false);
  // The progress bar sits in the status bar, hidden until a transfer shows it; RunTransfer hides
  // it again afterwards.
  pbTransfer_ = new QProgressBar(sbStatus_);
  pbTransfer_->setObjectName("pbTransfer");
  pbTransfer_->setMaximumWidth(200);
  pbTransfer_->setTextVisible(false);
  pbTransfer_->hide();
  sbStatus_->addPermanentWidget(pbTransfer_);
  layout->addWidget(sbStatus_);
  tmrPollZix_ = new QTimer(this);
  tmrPollZix_->setObjectName("tmrPollZix");
  // Polled while a transmitter is learnt (see btnReceiveClick).
  tmrPollZix_->setInterval(500);

  // The default prompter writes to sbStatus_, so it has to be made after the status bar.
  if (!prompter_) {
    own_prompter_ = std::make_unique<QtPrompter>(this, sbStatus_, strings_);
    prompter_ = own_prompter_.get();
  }
  if (!chooser_) {
    own_chooser_ = std::make_unique<QtFileChooser>(this);
    chooser_ = own_chooser_.get();
  }
  link_ = std::make_unique<ZixLink>(*port_, clock_);
  progress_ = std::make_unique<TransferProgress>(pbTransfer_, trace_);
  // The link reports its progress to progress_, which drives pbTransfer_.
  link_->SetTrace(progress_.get());

  // 1. The settings file: without it the choice lists and the advanced grid stay empty.
  if (!settings_.Exists()) {
    // Only a message: the window is still built, with the empty lists the comment above describes.
    prompter_->ShowMessage(MessageKind::kError, strings_.Text(msg::kValuesIniMissing),
                           MessageButtons::kOk);
  }
  // 2. Menus with their captions.
  BuildMenus();
  // 4, 7, 8, 10. The controls with their captions, filled choice lists, the advanced grid and
  // the hints, as the form; the pages lay out their widgets, and the binder shows the form.
  form_ = BuildEditorForm(strings_, settings_);
  state_.edition_name = EditionName(strings_);
  state_.sip_list_folder = sip_list_folder_;
  state_.sip_server = SipAutoFillServer(settings_);
  // Only a single ASCII character is taken: ',' from a German locale becomes the separator, while
  // a separator outside ASCII leaves state_'s own value.
  const QString separator = QLocale().decimalPoint();
  if (separator.size() == 1 && separator[0].unicode() < 128)
    state_.decimal_separator = static_cast<char>(separator[0].unicode());
  // page_list_ holds every page in tab order, including those later hidden; ShowPage uses that
  // order to place a page again.
  for (const PageBinding* page : PagesInTabOrder())
    page_list_.push_back(new EditorPage(*page, page_context_));
  for (EditorPage* page : page_list_) pcEnterData_->addTab(page, PageCaption(page));
  binder_ = new FormBinder(Context(), this);
  // Pages the binder shows or hides go through ShowPage, which removes and inserts tabs.
  binder_->SetPageShower(
      [this](QWidget* page, bool shown) { ShowPage(static_cast<EditorPage*>(page), shown); });
  binder_->SetCommandTarget(this);
  // Filters the whole application's events; eventFilter itself narrows them to key presses inside
  // this window.
  qApp->installEventFilter(this);
  binder_->Bind(pcEnterData_);
  // Of like-named objects the first in the window's order comes first, as findChild has it.
  const QList<QObject*> objects = findChildren<QObject*>();
  // Walked from the end, so for a repeated name the object earliest in findChildren's order is
  // inserted last.
  for (auto it = objects.crbegin(); it != objects.crend(); ++it) {
    if (!(*it)->objectName().isEmpty()) named_.insert((*it)->objectName(), *it);
  }
  // 3, 5, 6. Edition rules of menus and pages; controls whose string is absent are hidden.
  ApplyItemStates(EditorLayoutRules(strings_));
  for (const OptionalControl& control : OptionalControls()) {
    // The form's controls have their captions from their rows.
    if (control.caption_id == 0 || !strings_.Has(control.string_id) || form_.Find(control.name))
      continue;
    QWidget* widget = Named<QWidget>(control.name);
    if (auto* label = qobject_cast<QLabel*>(widget))
      label->setText(UiText(strings_, control.caption_id));
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
      button->setText(UiText(strings_, control.caption_id));
  }
  // The menu items the access view names start every entry as they were created.
  for (const std::string& item : AccessViewItems()) {
    // Recorded only for actions that exist, so ApplyAccessLevel finds each of them again.
    if (auto* action = Named<QAction>(QString::fromStdString(item)))
      created_actions_[item] = {action->isVisible(), action->isEnabled()};
  }
  // 9. A new editor shows the default configuration.
  data_.Origin = ImageOrigin::FromDefault;
  RefreshTitle();
  // 11.
  mnuFileNewClick();
}

void TfrmEnterData::BuildMenus() {
  // Each item starts the slot named after it ("mnuFileNewClick"), where the window has one.
  std::map<std::string_view, QMenu*> menus;
  for (const EditorMenuItem& item : EditorMenuItems()) {
    const QString name =
        QString::fromUtf8(item.name.data(), static_cast<qsizetype>(item.name.size()));
    if (item.menu.empty()) {
      QMenu* menu = mnuEnterData_->addMenu(UiText(strings_, item.caption_id));
      menu->setObjectName(name);
      menu->menuAction()->setObjectName(name + "Item");
      menus[item.name] = menu;
      continue;
    }
    QMenu* menu = menus.at(item.menu);
    QAction* action =
        item.separator ? menu->addSeparator() : menu->addAction(UiText(strings_, item.caption_id));
    if (!name.isEmpty()) action->setObjectName(name);
    action->setEnabled(item.enabled);
    if (item.separator) continue;
    // A non-zero shortcut is Ctrl plus that key.
    if (item.shortcut != 0) action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(item.shortcut)));
    // For an item named "mnuFileNewClick" without the suffix this looks up "mnuFileNewClick()"; an
    // item with no such slot stays in the menu without a handler.
    const int slot = metaObject()->indexOfSlot(QByteArray(name.toLatin1() + "Click()").constData());
    if (slot < 0) continue;
    // Every command starts with a clean status line: no message of an earlier one stays.
    connect(action, &QAction::triggered, this, [this] {
      if (Idle()) prompter_->SetStatus("");
    });
    connect(action, QMetaMethod::fromSignal(&QAction::triggered), this, metaObject()->method(slot));
  }
}

void TfrmEnterData::ApplyItemStates(const std::vector<ItemState>& all_states) {
  // The form's controls take their states there; pages, menu items and the rest here.
  const std::vector<ItemState> states = vyn::ApplyItemStates(form_, all_states);
  binder_->Mirror();
  // Only the parts a state sets (visible, enabled, checked) are applied. A name is tried as a
  // page, then as an action, then as a widget.
  for (const ItemState& state : states) {
    const QString name = QString::fromStdString(state.name);
    bool found = false;
    for (EditorPage* page : page_list_) {
      if (page->objectName() != name) continue;
      if (state.visible) ShowPage(page, *state.visible);
      if (state.enabled) page->setEnabled(*state.enabled);
      found = true;
    }
    if (found) continue;
    if (auto* action = Named<QAction>(name)) {
      if (state.visible) action->setVisible(*state.visible);
      if (state.enabled) action->setEnabled(*state.enabled);
      continue;
    }
    if (auto* widget = Named<QWidget>(name)) {
      if (state.visible) widget->setVisible(*state.visible);
      if (state.enabled) widget->setEnabled(*state.enabled);
      // Only buttons take a checked state.
      if (auto* box = qobject_cast<QAbstractButton*>(widget); box && state.checked)
        box->setChecked(*state.checked);
    }
  }
}

void TfrmEnterData::ShowPage(EditorPage* page, bool shown) {
  // A hidden page leaves the tab widget altogether: a tab that is only made invisible can still
  // be reached with Ctrl+Tab and keeps its width. The page stays a child of the window, so its
  // controls are still found by name and still load and store.
  const int index = pcEnterData_->indexOf(page);
  if (!shown) {
    if (index >= 0) pcEnterData_->removeTab(index);
    return;
  }
  if (index >= 0) return;
  // Counts the shown pages ahead of it: with the list A, B, C and A hidden, showing C inserts it
  // at 1, after B.
  int position = 0;  // among the shown pages, in the order of the page list
  for (const EditorPage* other : page_list_) {
    if (other == page) break;
    if (pcEnterData_->indexOf(other) >= 0) ++position;
  }
  pcEnterData_->insertTab(position, page, PageCaption(page));
}

QString TfrmEnterData::PageCaption(const EditorPage* page) const {
  return QString::fromStdString(form_.Get(page->objectName().toStdString()).caption());
}

void TfrmEnterData::ApplyAccessLevel(int level) {
  // Each level starts from the states the actions were created with, so hiding done for an earlier
  // level does not stay.
  for (const auto& [item, state] : created_actions_) {
    auto* action = Named<QAction>(QString::fromStdString(item));
    action->setVisible(state.first);
    action->setEnabled(state.second);
  }
  // Set before Context() is built, so that the context carries the new level.
  session_.AccessLevel = level;
  EditorContext context = Context();
  ApplyItemStates(vyn::ApplyAccessLevel(context, level));
}

int TfrmEnterData::LoadControls() { return Hooks().LoadControls(); }

StoreResult TfrmEnterData::StoreControls(VynData& target) {
  EditorContext context = Context();
  return FormEditorHooks(context, target, FormCallbacks()).StoreControls();
}

FormHookCallbacks TfrmEnterData::FormCallbacks() {
  FormHookCallbacks callbacks;
  // A load changes the form; Mirror shows it in the widgets.
  callbacks.after_load = [this] { binder_->Mirror(); };
  // The store may set texts (a joined number); a failing control gets the focus.
  callbacks.after_store = [this](const StoreOutcome& outcome) {
    binder_->Mirror();
    if (outcome.result != StoreResult::kOk) binder_->Focus(outcome);
  };
  return callbacks;
}

void TfrmEnterData::RefreshTitle() {
  setWindowTitle(QString::fromStdString(EditorTitle(data_, strings_)));
}

FileCommandContext TfrmEnterData::FileContext() {
  return {data_,
          *prompter_,
          *chooser_,
          strings_,
          folders_.ProgramDataFolder,
          folders_.DefaultDirectory};
}

EditorHooks TfrmEnterData::Hooks() {
  EditorContext context = Context();
  EditorHooks hooks = FormEditorHooks(context, data_, FormCallbacks());
  // Commands that change the file's name or origin refresh the window's caption through this hook.
  hooks.UpdateCaption = [this] { RefreshTitle(); };
  return hooks;
}

void TfrmEnterData::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CentreOnScreen(this);
  pcEnterData_->setCurrentIndex(0);
  // The advanced grid starts on its first row's address cell, where nothing is edited.
  if (auto* grid = Named<QTableWidget>(kAdvancedGrid)) grid->setCurrentCell(0, 0);
  // A new visit starts without the last visit's messages.
  prompter_->SetStatus("");
}

bool TfrmEnterData::HoldsUnsavedChanges() {
  // Stores into a copy, so data_ stays as it is.
  VynData stored = data_;
  // Values the pages cannot store are changes no file holds. The store only looks: it shows
  // no message and moves no focus.
  EditorContext context = Context();
  const StoreResult result = vyn::StoreControls(context, stored).result;
  binder_->Mirror();
  // A value the pages cannot store counts as an unsaved change.
  if (result != StoreResult::kOk) return true;
  ParameterImage reference = data_.ReferenceImage;
  // A 512-byte file's image is compared in the full layout the store gives.
  if (data_.ShortLayout) MoveNumbersIntoPool(reference);
  // Unsaved only where the working image differs from the file's image and from the last verified
  // write: right after a write, stored equals written_image_ and no question is asked.
  return stored.WorkingImage != reference &&
         (!written_image_ || stored.WorkingImage != *written_image_);
}

void TfrmEnterData::closeEvent(QCloseEvent* event) {
  // FileExit is asked only when there are changes; any answer other than kClose keeps the window
  // open.
  if (transfer_running_ ||
      (HoldsUnsavedChanges() && FileExit(FileContext(), Hooks()) != ExitDecision::kClose)) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

bool TfrmEnterData::eventFilter(QObject* watched, QEvent* event) {
  const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
  auto* widget = qobject_cast<QWidget*>(watched);
  // Events for widgets outside this window, and events while it is hidden, go to the base class.
  if (!key || !widget || !isAncestorOf(widget) || !isVisible())
    return QDialog::eventFilter(watched, event);
  const auto* press = static_cast<QKeyEvent*>(event);
  // Only Ctrl combinations are taken; other keys go on unfiltered.
  if (!(press->modifiers() & Qt::ControlModifier)) return false;
  int step = 0;
  switch (press->key()) {
    case Qt::Key_Tab:
    case Qt::Key_PageDown:
      // Ctrl+Shift+Tab may arrive as Key_Backtab instead, which the next case takes.
      step = press->modifiers() & Qt::ShiftModifier ? -1 : 1;
      break;
    case Qt::Key_Backtab:
    case Qt::Key_PageUp:
      step = -1;
      break;
    default:
      return false;
  }
  if (event->type() == QEvent::ShortcutOverride) {
    // Claimed here, so that no shortcut and no control's own key handling sees it.
    event->accept();
    return true;
  }
  const int count = pcEnterData_->count();
  if (count > 0)
    pcEnterData_->setCurrentIndex((pcEnterData_->currentIndex() + step + count) % count);
  return true;
}

void TfrmEnterData::keyPressEvent(QKeyEvent* event) {
  // Escape is swallowed, so the dialog is not rejected by it; the window closes only through Exit
  // or its close button.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TfrmEnterData::mnuFileNewClick() {
  if (Idle()) FileNew(FileContext(), Hooks());
}

void TfrmEnterData::mnuFileOpenClick() {
  if (Idle()) FileOpen(FileContext(), Hooks());
}

void TfrmEnterData::mnuFileSaveClick() {
  if (Idle()) FileSave(FileContext(), Hooks());
}

void TfrmEnterData::mnuFileSaveAsClick() {
  if (Idle()) FileSaveAs(FileContext(), Hooks());
}

void TfrmEnterData::mnuFileSelectDefaultDirectoryClick() {
  // A dialog that was not supplied makes the command do nothing.
  if (!Idle() || !dialogs_.select_directory) return;
  TfrmSelectDirectory& dialog = *dialogs_.select_directory;
  // The dialog gives and takes the folder without trailing separator.
  dialog.SetDirectory(QString::fromStdString(folders_.DefaultDirectory));
  if (dialog.exec() != QDialog::Accepted) return;
  // Taken over and written to the settings file only when the dialog is accepted.
  folders_.DefaultDirectory = dialog.Directory().toStdString();
  SaveDefaultDirectory(folders_.SettingsFile, folders_.DefaultDirectory);
}

void TfrmEnterData::mnuFileChangeDefaultConfigClick() {
  if (!Idle() || !dialogs_.view_default) return;
  if (!CheckPreparedDefaultsExist(FileContext())) return;
  TfrmViewDefault& dialog = *dialogs_.view_default;
  dialog.SetConfigurations(PreparedDefaultConfigurations(folders_.ProgramDataFolder));
  if (dialog.exec() != QDialog::Accepted) return;
  const std::string chosen = dialog.ChosenConfiguration();
  // An empty choice changes nothing.
  if (!chosen.empty()) MakeDefaultConfiguration(folders_.ProgramDataFolder, chosen);
}

// The record is shown in the print preview first, from which the user prints it (printer and
// copies in the print dialog) or leaves without printing.
void TfrmEnterData::mnuFilePrintClick() {
  if (!Idle()) return;
  // The record is printed from what the pages show, so a failing store stops the command with its
  // message.
  const StoreResult stored = StoreControls(data_);
  if (stored != StoreResult::kOk) {
    ShowStoreError(FileContext(), stored);
    return;
  }
  const RecordInputs inputs = EditorRecordInputs(data_, strings_, dates_);
  const VynData copy = data_;
  // The painter uses inputs and copy by reference, so it relies on Present painting before this
  // method returns.
  record_presenter_->Present(QString::fromStdString(inputs.RecordTitle),
                             [this, &inputs, &copy](Canvas& canvas, int copies) {
                               vyn_print_.SetInputs(inputs);
                               vyn_print_.Copies = copies;
                               vyn_print_.PrintRecord(copy, canvas);
                             });
}

void TfrmEnterData::mnuFileExitClick() {
  if (!Idle()) return;
  if (FileExit(FileContext(), Hooks()) != ExitDecision::kClose) return;
  // The link is closed before accept(), which passes through done() and CloseEditor.
  link_->Close();
  accept();
}

void TfrmEnterData::done(int result) {
  // No window may close under a running transfer; the close handler runs once per closing.
  if (transfer_running_ || closing_) return;
  closing_ = true;
  CloseEditor(FileContext(), Hooks());
  // The next visit starts without a written image, so a verified write of this visit does not
  // count as saved.
  written_image_.reset();
  closing_ = false;
  QDialog::done(result);
}

void TfrmEnterData::RunTransfer(const std::function<void()>& transfer) {
  if (!Idle()) return;
  // The flag and the disabled menu bar make done() and closeEvent refuse to close and keep menu
  // commands out until the transfer returns.
  transfer_running_ = true;
  mnuEnterData_->setEnabled(false);
  transfer();
  progress_->Hide();
  mnuEnterData_->setEnabled(true);
  transfer_running_ = false;
}

void TfrmEnterData::mnuCommReadClick() {
  RunTransfer([this] { ReadFromUnit(); });
}

void TfrmEnterData::ReadFromUnit() {
  QtEventPump pump;
  TransferPrompter prompter(*prompter_, *progress_);
  CommRead({data_, session_, *link_, prompter, pump, clock_, strings_}, Hooks());
}

void TfrmEnterData::mnuCommWriteClick() {
  RunTransfer([this] {
    QtEventPump pump;
    // What the pages stored for the write; the unit holds it once the write is verified.
    ParameterImage stored{};
    EditorHooks hooks = Hooks();
    hooks.StoreControls = [this, &stored] {
      const StoreResult result = StoreControls(data_);
      stored = data_.WorkingImage;
      return result;
    };
    TransferPrompter prompter(*prompter_, *progress_);
    if (CommWrite({data_, session_, *link_, prompter, pump, clock_, strings_}, hooks,
                  sip_list_folder_) == DeviceFlowResult::kDone) {
      written_image_ = stored;
    }
  });
}

bool TfrmEnterData::ShowExchangeDialog() {
  TfrmLoad& dialog = *dialogs_.load;
  // Without an endpoint the dialog is not shown and the exchange gets false.
  if (!dialog.EnsureEndpoint()) {
    prompter_->ShowMessage(MessageKind::kError, dialog.PortInUseText(), MessageButtons::kOk);
    return false;
  }
  // Each exchange starts with an empty list of entries.
  dialog.ClearEntries();
  return dialog.exec() == QDialog::Accepted;
}

void TfrmEnterData::mnuCommReadWebClick() {
  if (!dialogs_.load) return;
  RunTransfer([this] {
    CommReadWeb({data_, dialogs_.load->exchange(), *prompter_, strings_, &session_}, Hooks(),
                [this] { return ShowExchangeDialog(); });
  });
}

void TfrmEnterData::mnuCommWriteWebClick() {
  if (!dialogs_.load) return;
  RunTransfer([this] {
    CommWriteWeb({data_, dialogs_.load->exchange(), *prompter_, strings_, &session_}, Hooks(),
                 sip_list_folder_, [this] { return ShowExchangeDialog(); });
  });
}

std::string TfrmEnterData::SerialNumberText() const { return form_.Get(kSerialNumberBox).text(); }

void TfrmEnterData::RunDiagnostic(int caption_id,
                                  const std::function<void(const DiagnosticContext&)>& command) {
  // The lambda runs inside RunTransfer before this method returns, so capturing caption_id and
  // command by reference stays within their lifetime.
  RunTransfer([&] {
    const std::string folder = DiagnosticFolder(settings_, folders_.ProgramDataFolder);
    DiagnosticWait wait(this, clock_, UiText(strings_, caption_id), QString::fromStdString(folder),
                        UiText(strings_, kCancelButtonText));
    // The command pauses through the wait dialog, which can show a cancel button.
    command({data_, *prompter_, strings_, folder,
             [&wait](std::uint32_t ms) { return wait.Pause(ms); }});
  });
}

void TfrmEnterData::mnuCommDebugReadWebClick() {
  RunDiagnostic(13015, [this](const DiagnosticContext& context) {
    DiagnosticRead(context, Hooks(), SerialNumberText(), data_.FileName);
  });
}

void TfrmEnterData::mnuCommDebugWriteWebClick() {
  RunDiagnostic(13016, [this](const DiagnosticContext& context) {
    DiagnosticWrite(context, Hooks(), sip_list_folder_, SerialNumberText(), data_.FileName);
  });
}

void TfrmEnterData::mnuToolsCreateTextFileClick() {
  if (!Idle()) return;
  const FileCommandContext context = FileContext();
  const StoreResult stored = StoreControls(data_);
  if (stored != StoreResult::kOk) {
    ShowStoreError(context, stored);
    return;
  }
  const TextListResult written = WriteTextList(data_, strings_, folders_.ProgramDataFolder);
  // Any status other than kWritten ends the command without a message here.
  if (written.status != TextListStatus::kWritten) return;
  prompter_->ShowMessage(MessageKind::kInformation,
                         strings_.Text(msg::kTextFileCreated) + UnbrokenPath(written.path),
                         MessageButtons::kOk);
  // The opener's failure may only be known once it has ended; the window does not wait.
  open_file_(written.path, [this](bool opened) {
    if (!opened) {
      prompter_->ShowMessage(MessageKind::kInformation, strings_.Text(msg::kCannotOpenTextFile),
                             MessageButtons::kOk);
    }
  });
}

std::string TfrmEnterData::ReadZixVersion() {
  std::string version;
  // An empty string means a transfer is running, the port did not open or the read failed; the
  // link is closed again after each read.
  if (transfer_running_ || link_->Open() != OpenResult::kOpened) return version;
  if (link_->ReadZixVersion(version) != LinkResult::kSuccess) version.clear();
  link_->Close();
  return version;
}

// Basic programming over the editor, at the editor's access level.
void TfrmEnterData::mnuToolsBasicClick() {
  if (Idle() && dialogs_.basic_programming) dialogs_.basic_programming->exec();
}

void TfrmEnterData::mnuToolsGuideClick() {
  if (Idle() && dialogs_.wizard) dialogs_.wizard->exec();
}

void TfrmEnterData::mnuToolsChangePasswordsClick() {
  if (Idle() && dialogs_.change_passwords) dialogs_.change_passwords->exec();
}

void TfrmEnterData::mnuToolsConfigureAlarmTypesClick() {
  if (!Idle() || !dialogs_.alarm_types) return;
  // The store's result does not stop the command: the grid shows what the pages stored.
  RunAlarmTypeEditor(*dialogs_.alarm_types, data_, form_, [this] { StoreControls(data_); });
  binder_->Mirror();
}

void TfrmEnterData::mnuToolsConfigureHomeAwayClick() {
  if (!Idle() || !dialogs_.select_home_away) return;
  RunDayButtonConfiguration(*dialogs_.select_home_away, data_, form_);
  binder_->Mirror();
}

void TfrmEnterData::mnuHelpBS8521LocationCodesClick() {
  // The first location code source; the TT92 command below uses the second.
  if (Idle() && dialogs_.location_codes)
    ShowLocationCodes(*dialogs_.location_codes, settings_, kLocationCodeSources[0], strings_);
}

void TfrmEnterData::mnuHelpTT92LocationCodesClick() {
  if (Idle() && dialogs_.location_codes)
    ShowLocationCodes(*dialogs_.location_codes, settings_, kLocationCodeSources[1], strings_);
}

void TfrmEnterData::btnUpdateSwClick() {
  RunTransfer([this] {
    // The update can read the unit again through ReadFromUnit and changes the form, which the
    // Mirror callback shows.
    RunFirmwareUpdate({this, session_, *link_, clock_, strings_, settings_,
                       folders_.ProgramDataFolder, folders_.DefaultDirectory,
                       [this] { ReadFromUnit(); }, &form_, [this] { binder_->Mirror(); },
                       chooser_});
  });
}

void TfrmEnterData::btnReceiveClick(int position) {
  if (!dialogs_.receive_radio) return;
  RunTransfer([this, position] {
    QtTransmitterWait wait(*dialogs_.receive_radio, *tmrPollZix_);
    const LearnOutcome outcome = LearnTransmitter({*link_, *prompter_, strings_, wait},
                                                  EditorLearnPrompt(strings_, position));
    // No text means nothing was learnt, and the box keeps its code.
    if (!outcome.box_text) return;
    // Through the form, so that the next store takes what the box shows.
    form_.Get(TransmitterCodeBoxName(position)).SetText(*outcome.box_text);
    binder_->Mirror();
  });
}

void TfrmEnterData::bbtnInfoRadioPosClick(int position) {
  if (!dialogs_.info_radio) return;
  RunTransfer([this, position] {
    // The code is taken from the form's box for that position.
    dialogs_.info_radio->ReadAndShow(*link_, form_.Get(TransmitterCodeBoxName(position)).text(),
                                     position);
  });
}

void TfrmEnterData::mnuHelpAboutClick() {
  if (Idle() && dialogs_.about) dialogs_.about->exec();
}

}  // namespace vyn::ui
