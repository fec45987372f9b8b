#include "core/guided/basic_programming.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "core/backup/unit_backups.h"
#include "core/editor/file_commands.h"
#include "core/image/codecs.h"
#include "core/image/field_catalogue.h"
#include "core/image/image_file.h"
#include "core/image/number_pool.h"
#include "core/link/image_editor_hooks.h"
#include "core/link/write_plan.h"
#include "core/settings/text_encoding.h"
#include "core/strings/message_ids.h"

namespace vyn {
namespace {

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool LessIgnoringCase(const std::string& a, const std::string& b) {
  const bool less = std::lexicographical_compare(
      a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return Lower(x) < Lower(y); });
  const bool greater = std::lexicographical_compare(
      b.begin(), b.end(), a.begin(), a.end(), [](char x, char y) { return Lower(x) < Lower(y); });
  // Names that differ only in case keep one fixed order.
  return less || (!greater && a < b);
}

// The product data (radio calibration, model, country, production date, serial number and the
// bytes after it) that the simple window never writes.
constexpr AddressRange kProductData{0x0F7, 0x102};

// The areas the basic writes name.
const FieldInfo& Field(std::string_view name) { return *FindField(name); }
AddressRange TransmitterCodes() {
  return {Field("TransmitterCode.1").address, Field("TransmitterCode.8").last()};
}
int SecondTransmitterCode() { return Field("TransmitterCode.2").address; }
// The extended window's first address when the unit keeps all eight codes: the number slots.
int FirstAfterTransmitterCodes() { return TransmitterCodes().last + 1; }

// The status line and a box with the same message.
void Report(const DeviceFlowContext& context, int message, MessageKind kind) {
  const std::string text = context.strings.Text(message);
  context.prompter.SetStatus(text);
  context.prompter.ShowMessage(kind, text, MessageButtons::kOk);
}

void Box(Prompter& prompter, const StringTable& strings, int message, MessageKind kind) {
  prompter.ShowMessage(kind, strings.Text(message), MessageButtons::kOk);
}

// A status text the window paints before it goes on.
void Painted(const DeviceFlowContext& context, int message) {
  context.prompter.SetStatus(context.strings.Text(message));
  context.pump.ProcessPendingEvents();
}

// The start of every write: a cleared status line and an ID number.
bool CommonStart(Prompter& prompter, const StringTable& strings, const std::string& id_number) {
  prompter.SetStatus("");
  if (!id_number.empty()) return true;
  Box(prompter, strings, msg::kIdNumberMissing, MessageKind::kInformation);
  return false;
}

// One button action on the link: the link is open only while it runs, and the hourglass, once
// shown, goes with it.
class LinkAction {
 public:
  explicit LinkAction(const DeviceFlowContext& context) : context_(context) {}
  ~LinkAction() { End(); }
  LinkAction(const LinkAction&) = delete;
  LinkAction& operator=(const LinkAction&) = delete;

  void Busy() {
    if (busy_) return;
    busy_ = true;
    context_.prompter.SetBusy(true);
  }
  // Opens the link; when the Zix is not there, the link is closed again (and the cursor
  // restored) before message 15009, in the status line too when `with_status`.
  bool Open(bool with_status) {
    if (context_.link.Open() == OpenResult::kOpened) return true;
    End();
    // With the port's cause, as the editor says it ("in use by another program").
    const std::string text = ZixNotFoundText(context_.strings, context_.link);
    if (with_status) context_.prompter.SetStatus(text);
    context_.prompter.ShowMessage(MessageKind::kError, text, MessageButtons::kOk);
    return false;
  }
  // "O" once; anything but ACK is reported, and the action goes on.
  void CheckReady() {
    if (context_.link.CheckReady() != LinkResult::kSuccess) {
      Report(context_, msg::kUnitNotReady, MessageKind::kError);
    }
  }
  // The memory mode selection: the memory size, or nullopt after the link was closed, the
  // cursor restored and 15570 shown in the status line and a box.
  std::optional<int> SelectMemoryMode() {
    const std::optional<int> size = vyn::SelectMemoryMode(context_.link);
    if (!size) {
      End();
      Report(context_, msg::kUnsupportedMemoryKind, MessageKind::kInformation);
    }
    return size;
  }
  void End() {
    if (ended_) return;
    ended_ = true;
    context_.link.Close();
    if (busy_) context_.prompter.SetBusy(false);
  }

 private:
  const DeviceFlowContext& context_;
  bool busy_ = false;
  bool ended_ = false;
};

// The write plan's question, when the image would change the unit's password.
ConfirmPasswordChange AskPasswordChange(Prompter& prompter) {
  return [&prompter] {
    return prompter.ShowMessage(MessageKind::kWarning, kPasswordChangeQuestion,
                                MessageButtons::kOkCancel) == MessageButton::kOk;
  };
}

// The ranges one write sends; the read-back verifies exactly these.
using WriteRanges = std::vector<AddressRange>;

// Writes the ranges with the write plan, reads the memory back and compares, with the messages
// of basic programming.
BasicResult WriteAndVerify(const DeviceFlowContext& context, const WriteRanges& ranges, int size) {
  VynData& data = context.data;
  const ConfirmPasswordChange confirm = AskPasswordChange(context.prompter);
  for (const AddressRange& range : ranges) {
    if (WriteRangeWithPlan(context.link, context.session, data.WorkingImage, range.first,
                           range.last, confirm) != LinkResult::kSuccess) {
      context.prompter.SetStatus(context.strings.Text(msg::kWriteFailed));
      Box(context.prompter, context.strings, msg::kProgrammingError, MessageKind::kError);
      return BasicResult::kWriteFailed;
    }
  }
  Painted(context, msg::kVerifying);
  bool equal = context.link.ReadRange(data.DeviceImage, 0, size - 1) == LinkResult::kSuccess;
  for (const AddressRange& range : ranges) {
    equal = equal && data.RangeMatches(range.first, range.last);
  }
  if (!equal) {
    Report(context, msg::kVerifyFailed, MessageKind::kError);
    return BasicResult::kVerifyFailed;
  }
  BackupUnitImage(context.session, context.prompter, context.strings, data.DeviceImage,
                  BackupKind::kWritten);
  context.prompter.SetStatus(context.strings.Text(msg::kWriteVerified));
  Box(context.prompter, context.strings, msg::kProgrammingComplete, MessageKind::kInformation);
  return BasicResult::kDone;
}

void EnterIdNumber(ParameterImage& image, const std::string& id_number) {
  NumberTexts codes;
  codes.fill(id_number);
  StoreAlarmCodes(image, codes);
}

void EnterGsmPin(ParameterImage& image, std::uint16_t pin) {
  const FieldInfo& field = Field("GsmPin");
  WriteWord16(std::span<std::uint8_t, 2>(image.data() + field.address, 2), pin);
}

// The transmitter codes the handling clears; the first address the write then sends.
int ClearRadioCodes(ParameterImage& image, RadioCodes handling) {
  const AddressRange codes = TransmitterCodes();
  int first = FirstAfterTransmitterCodes();
  if (handling == RadioCodes::kDeletePositions2To8) first = SecondTransmitterCode();
  if (handling == RadioCodes::kDeleteAll) first = codes.first;
  const std::array<std::uint8_t, 2> empty = EncodeTransmitterCode("");
  for (int address = std::max(first, codes.first); address <= codes.last; address += 2) {
    std::copy(empty.begin(), empty.end(), image.begin() + address);
  }
  return first;
}

// Steps 3 to 6 of both writes of the extended window: what the configuration becomes.
void PrepareBasicPlusImage(ParameterImage& image, const BasicWriteInputs& inputs) {
  EnterIdNumber(image, inputs.id_number);
  if (inputs.gsm_pin) EnterGsmPin(image, *inputs.gsm_pin);
  image[Field("ShowPinOnRecord").address] = 1;
}

}  // namespace

bool IsIdNumberText(std::string_view text) {
  return text.size() <= kIdNumberMaxLength && std::all_of(text.begin(), text.end(), [](char c) {
           return c >= ' ' && c < 127 && AcceptsAlarmCodeKey(c);
         });
}

bool IsGsmPinText(std::string_view text) {
  return text.size() <= kGsmPinMaxLength &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<std::uint16_t> EnteredGsmPin(std::string_view text) {
  if (text.empty() || !IsGsmPinText(text)) return std::nullopt;
  int value = 0;
  for (const char c : text) value = value * 10 + (c - '0');
  return static_cast<std::uint16_t>(value);
}

std::vector<std::string> ConfigurationNames(const std::string& directory) {
  std::vector<std::string> names;
  std::error_code error;
  std::filesystem::directory_iterator it(directory, error);
  for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    const std::string name = it->path().filename().string();
    const std::string_view extension = kConfigurationExtension;
    if (name.size() <= extension.size() ||
        !EqualsIgnoringAsciiCase(std::string_view(name).substr(name.size() - extension.size()),
                           extension)) {
      continue;
    }
    std::error_code kind_error;
    if (it->is_directory(kind_error)) continue;
    names.push_back(name);
  }
  std::sort(names.begin(), names.end(), LessIgnoringCase);
  return names;
}

bool LoadConfiguration(const std::string& path, VynData& data, Prompter& prompter,
                       const StringTable& strings) {
  VynData loaded = data;
  const ImageFileResult read = ReadImageFile(path, loaded);
  if (read != ImageFileResult::kOk) {
    prompter.ShowMessage(MessageKind::kError,
                         strings.Text(msg::kCannotLoadConfiguration) + "\n\n" + path + ": " +
                             ImageFileProblem(path, read),
                         MessageButtons::kOk);
    return false;
  }
  if (loaded.ShortLayout) MoveNumbersIntoPool(loaded.WorkingImage);
  loaded.ShortLayout = false;
  loaded.FileName = path;
  loaded.Origin = ImageOrigin::OpenedFile;
  data = loaded;
  return true;
}

BasicResult WriteBasic(const DeviceFlowContext& context, const std::string& id_number,
                       bool configuration_loaded) {
  if (!CommonStart(context.prompter, context.strings, id_number)) {
    return BasicResult::kIdNumberMissing;
  }
  // The image is the one loaded when the configuration was selected; without one nothing of
  // a file that could not be read reaches the unit.
  if (!configuration_loaded) {
    Box(context.prompter, context.strings, msg::kCannotLoadConfiguration, MessageKind::kError);
    return BasicResult::kConfigurationNotLoaded;
  }
  EnterIdNumber(context.data.WorkingImage, id_number);

  LinkAction action(context);
  if (!action.Open(false)) return BasicResult::kZixNotFound;
  action.Busy();
  action.CheckReady();
  const std::optional<int> size = action.SelectMemoryMode();
  if (!size) return BasicResult::kUnsupportedMemory;
  Painted(context, msg::kWritingToUnit);
  // Transmitter position 1 and the product data stay as the unit has them; a smaller memory
  // ends where the unit's does.
  const int product_first = kProductData.first;
  const int product_last = kProductData.last;
  WriteRanges ranges = {{SecondTransmitterCode(), product_first - 1}};
  if (product_last + 1 <= *size - 1) ranges.push_back({product_last + 1, *size - 1});
  return WriteAndVerify(context, ranges, *size);
}

BasicResult WriteBasicPlus(const DeviceFlowContext& context, const BasicWriteInputs& inputs) {
  if (!CommonStart(context.prompter, context.strings, inputs.id_number)) {
    return BasicResult::kIdNumberMissing;
  }
  VynData& data = context.data;
  if (!LoadConfiguration(inputs.configuration, data, context.prompter, context.strings)) {
    return BasicResult::kConfigurationNotLoaded;
  }
  PrepareBasicPlusImage(data.WorkingImage, inputs);
  context.session.PinNotEntered = !inputs.gsm_pin.has_value();
  const int first = ClearRadioCodes(data.WorkingImage, inputs.radio_codes);

  LinkAction action(context);
  if (!action.Open(false)) return BasicResult::kZixNotFound;
  action.Busy();
  action.CheckReady();
  Painted(context, msg::kWritingToUnit);
  const std::optional<int> size = action.SelectMemoryMode();
  if (!size) return BasicResult::kUnsupportedMemory;
  Painted(context, msg::kWritingToUnit);
  return WriteAndVerify(context, {{first, *size - 1}}, *size);
}

BasicResult ReadUnitForRecord(const DeviceFlowContext& context) {
  LinkAction action(context);
  action.Busy();
  if (!action.Open(true)) return BasicResult::kZixNotFound;
  action.CheckReady();
  const std::optional<int> size = action.SelectMemoryMode();
  if (!size) return BasicResult::kUnsupportedMemory;
  Painted(context, msg::kReadingFromUnit);
  VynData& data = context.data;
  if (context.link.ReadRange(data.WorkingImage, 0, *size - 1) != LinkResult::kSuccess) {
    Report(context, msg::kReadFailed, MessageKind::kError);
    return BasicResult::kReadFailed;
  }
  data.MarkReadFromUnit();
  BackupUnitImage(context.session, context.prompter, context.strings, data.WorkingImage,
                  BackupKind::kRead);
  context.prompter.SetStatus(context.strings.Text(msg::kReadComplete));
  return BasicResult::kDone;
}

namespace {

// The editor's server read, into `target`: whether it brought the unit's image.
bool ReadThroughServer(const BasicWebContext& context, VynData& target,
                       const ExchangeDialog& read_dialog) {
  const EditorHooks hooks = MakeImageEditorHooks(target, context.in_list);
  return CommReadWeb(
             {target, context.exchange, context.prompter, context.strings, &context.session}, hooks,
             read_dialog) == WebCommandResult::kDone;
}

}  // namespace

ListMembership UnitImageLists::Membership() {
  if (!settings_.Exists()) return [](const FieldInfo&, std::uint8_t) { return true; };
  return tables_.Membership();
}

BasicResult WriteBasicPlusWeb(const BasicWebContext& context, const BasicWriteInputs& inputs,
                              const ExchangeDialog& read_dialog,
                              const ExchangeDialog& run_exchange) {
  if (!CommonStart(context.prompter, context.strings, inputs.id_number)) {
    return BasicResult::kIdNumberMissing;
  }
  // Without the unit's image there is nothing to keep its PIN, transmitters and product data
  // from: the write does not start.
  VynData unit;
  if (!ReadThroughServer(context, unit, read_dialog)) return BasicResult::kServerExchangeFailed;
  VynData& data = context.data;
  if (!LoadConfiguration(inputs.configuration, data, context.prompter, context.strings)) {
    return BasicResult::kConfigurationNotLoaded;
  }
  ParameterImage& image = data.WorkingImage;
  const ParameterImage& from = unit.WorkingImage;
  PrepareBasicPlusImage(image, inputs);
  if (!inputs.gsm_pin) {
    const FieldInfo& pin = Field("GsmPin");
    std::copy_n(from.begin() + pin.address, pin.width, image.begin() + pin.address);
  }
  ClearRadioCodes(image, inputs.radio_codes);
  const AddressRange codes = TransmitterCodes();
  const int kept_until = inputs.radio_codes == RadioCodes::kKeepAll ? codes.last
                         : inputs.radio_codes == RadioCodes::kDeletePositions2To8
                             ? SecondTransmitterCode() - 1
                             : codes.first - 1;
  std::copy(from.begin() + codes.first, from.begin() + kept_until + 1, image.begin() + codes.first);
  // The ranges the Zix write keeps at this level; the PIN was decided above, whatever
  // PinNotEntered says.
  Session plan_session = context.session;
  plan_session.PinNotEntered = false;
  KeepProtectedRanges(from, plan_session, image, AskPasswordChange(context.prompter));
  context.session.PasswordChangeConfirmed = plan_session.PasswordChangeConfirmed;

  context.exchange.SetDirection(ExchangeDirection::kWrite);
  context.exchange.transfer_buffer() = image;
  return run_exchange() ? BasicResult::kDone : BasicResult::kServerExchangeFailed;
}

BasicResult ReadUnitForRecordWeb(const BasicWebContext& context,
                                 const ExchangeDialog& read_dialog) {
  if (!ReadThroughServer(context, context.data, read_dialog)) {
    return BasicResult::kServerExchangeFailed;
  }
  context.data.MarkReadFromUnit();
  return BasicResult::kDone;
}

}  // namespace vyn
