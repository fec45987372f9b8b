/*
 * These are the web read and write commands built around the exchange dialog. A read sets the
 * direction, runs the dialog and takes the transfer buffer as both the working and the reference
 * image. A write first checks and stores the editor's controls, then copies the working image into
 * the transfer buffer and runs the dialog. Either command backs up the unit image only when a
 * session is present.
 */
#include "core/server/web_commands.h"

#include "core/backup/unit_backups.h"
#include "core/editor/file_commands.h"
#include "core/link/device_flows.h"
#include "core/strings/message_ids.h"

namespace vyn {

WebCommandResult CommReadWeb(const WebCommandContext& context, const EditorHooks& hooks,
                             const ExchangeDialog& dialog) {
  // The direction must be set before dialog() runs, because the exchange uses it when it starts.
  context.exchange.SetDirection(ExchangeDirection::kRead);
  if (!dialog()) return WebCommandResult::kCancelled;
  VynData& data = context.data;
  data.WorkingImage = context.exchange.transfer_buffer();
  // After a read, the working and reference images start out equal.
  data.ReferenceImage = data.WorkingImage;
  if (context.session) {
    BackupUnitImage(*context.session, context.prompter, context.strings, data.WorkingImage,
                    BackupKind::kRead);
  }
  // The server carries the full layout, whatever file was open before.
  data.ShortLayout = false;
  // Without a LoadControls hook, the load counts as kLoadOk and no error is shown.
  const int invalid = hooks.LoadControls ? hooks.LoadControls() : kLoadOk;
  if (invalid != kLoadOk) ShowLoadError(context.prompter, context.strings, data, invalid);
  return WebCommandResult::kDone;
}

bool PrepareServerWrite(const std::filesystem::path& sip_list_folder, const EditorHooks& hooks,
                        Prompter& prompter, const StringTable& strings) {
  // The SIP list is promoted before the duplicate check, so it happens even when the write stops
  // there. Without the hook, the write goes on.
  PromoteSipNumberList(sip_list_folder);
  if (!hooks.HasDuplicateTransmitters || !hooks.HasDuplicateTransmitters()) return true;
  prompter.ShowMessage(MessageKind::kError, strings.Text(msg::kDuplicateTransmitterIds),
                       MessageButtons::kOk);
  return false;
}

bool StoreControlsOrReport(const EditorHooks& hooks, Prompter& prompter,
                           const StringTable& strings) {
  const StoreResult stored = hooks.StoreControls ? hooks.StoreControls() : StoreResult::kOk;
  // The result is passed on whatever it is. Only kOk lets the write continue, and a missing hook
  // counts as kOk.
  ShowStoreError(prompter, strings, stored);
  return stored == StoreResult::kOk;
}

WebCommandResult CommWriteWeb(const WebCommandContext& context, const EditorHooks& hooks,
                              const std::filesystem::path& sip_list_folder,
                              const ExchangeDialog& dialog) {
  if (!PrepareServerWrite(sip_list_folder, hooks, context.prompter, context.strings)) {
    return WebCommandResult::kDuplicateTransmitters;
  }
  if (!StoreControlsOrReport(hooks, context.prompter, context.strings)) {
    return WebCommandResult::kStoreFailed;
  }
  context.exchange.transfer_buffer() = context.data.WorkingImage;
  // The reference takes the working image even when the dialog is then cancelled.
  context.data.ReferenceImage = context.data.WorkingImage;
  context.exchange.SetDirection(ExchangeDirection::kWrite);
  if (!dialog()) return WebCommandResult::kCancelled;
  // What the unit took is kept as a verified Zix write is, marked as sent: the server reports it
  // taken, nobody read it back.
  if (context.session) {
    // The backup is taken from the transfer buffer, which is what the exchange sent.
    BackupUnitImage(*context.session, context.prompter, context.strings,
                    context.exchange.transfer_buffer(), BackupKind::kSent);
  }
  return WebCommandResult::kDone;
}

}  // namespace vyn
