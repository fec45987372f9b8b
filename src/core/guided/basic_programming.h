#pragma once

// Basic programming: a prepared configuration file, the client's ID number, a write to the
// unit. TfrmBasicProg offers the write through the Zix alone; TfrmBasicProgPlus adds the GSM
// PIN, the handling of the learned transmitter positions, reading the unit for its printed
// record, and the same write and read through the configuration server. These are the windows'
// button handlers without the windows; vynctl basic-write and basic-read run them too.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/image/field_values.h"
#include "core/image/list_tables.h"
#include "core/image/vyn_data.h"
#include "core/link/device_flows.h"
#include "core/server/server_exchange.h"
#include "core/server/web_commands.h"
#include "core/session/prompter.h"
#include "core/session/session.h"
#include "core/settings/vyn_ini.h"
#include "core/strings/string_table.h"

namespace vyn {

// The ID number box (edtAlarmCode) and the GSM PIN box (edtBasicProgPlusGsmPinCode).
inline constexpr std::size_t kIdNumberMaxLength = 16;
inline constexpr std::size_t kGsmPinMaxLength = 4;

// Whether `text` can stand in the ID number box: at most 16 characters, each one that the box's
// key filter lets through (digits, "#", "*", "A", "T", "W" in either case).
bool IsIdNumberText(std::string_view text);
// Whether `text` can stand in the PIN box: at most four digits, or nothing.
bool IsGsmPinText(std::string_view text);
// The PIN the box holds: nullopt when it is empty (the unit keeps its PIN), else its number.
// Text that is not a PIN counts as empty, so no unintended PIN ever reaches the SIM.
std::optional<std::uint16_t> EnteredGsmPin(std::string_view text);

// rgRadioCodes: what happens to the eight learned transmitter positions.
enum class RadioCodes : int {
  kKeepAll = 0,              // written from 0x010; the unit keeps all eight codes
  kDeletePositions2To8 = 1,  // the default: the unit keeps position 1 only
  kDeleteAll = 2,
};

// The names of the configuration files in `directory` ("*.Rodid", the extension in any case,
// folders left out), in the order of their names without regard to case: the order in which
// the file system of the installers' first machines listed them. Empty when the folder cannot
// be read.
std::vector<std::string> ConfigurationNames(const std::string& directory);

// Reads the configuration file at `path` into data.WorkingImage. An old 512-byte file moves to
// the full layout (its telephone numbers into the pool), as everything the program writes.
// A file that cannot be read (missing, unreadable, wrong size) leaves `data` as it was and shows
// message 15010 with the file and the cause as an error box; false then.
bool LoadConfiguration(const std::string& path, VynData& data, Prompter& prompter,
                       const StringTable& strings);

// What the window holds when a write starts.
struct BasicWriteInputs {
  std::string configuration;  // the selected file; the extended window reads it for every write
  std::string id_number;      // edtAlarmCode
  std::optional<std::uint16_t> gsm_pin;  // nullopt: the PIN box is empty
  RadioCodes radio_codes = RadioCodes::kDeletePositions2To8;
};

enum class BasicResult {
  kDone,                    // written and verified, or read
  kIdNumberMissing,         // 12011
  kConfigurationNotLoaded,  // 15010
  kZixNotFound,             // 15009
  kUnsupportedMemory,       // 15570
  kWriteFailed,             // 15006 in the status line, 15007 in the box
  kVerifyFailed,            // 15005
  kReadFailed,              // 13806
  kServerExchangeFailed,    // the server read or write did not succeed; the exchange said why
};

// TfrmBasicProg.btnWriteToVynClick: the ID number into the six alarm codes of the image loaded
// when the configuration was selected (`configuration_loaded` false: none could be, 15010), then
// written to the unit except transmitter position 1 (0x000-0x001) and the product data
// (0x0F7-0x102), and verified over what was written. Above a 512-byte memory nothing is
// written.
BasicResult WriteBasic(const DeviceFlowContext& context, const std::string& id_number,
                       bool configuration_loaded);

// TfrmBasicProgPlus.btnWriteToVynClick: the configuration read again, the ID number, the GSM
// PIN (or PinNotEntered), 0x1B1 = 1 and the transmitter positions, written from the first
// address the radio code handling leaves to the unit and verified from there.
BasicResult WriteBasicPlus(const DeviceFlowContext& context, const BasicWriteInputs& inputs);

// btnReadAndPrintClick up to the print: the unit's memory into data.WorkingImage (a failed read
// leaves the blocks that did arrive). The caller prints the record of a kDone read.
BasicResult ReadUnitForRecord(const DeviceFlowContext& context);

// What the server variants run with.
struct BasicWebContext {
  VynData& data;
  Session& session;
  ServerExchange& exchange;
  Prompter& prompter;
  const StringTable& strings;
  // The lists the server read checks the unit's image against (message 15023).
  ListMembership in_list;
};

// The lists a unit's image read through the server is checked against: those of the settings
// file, or none at all (every value valid) when there is no settings file to say otherwise.
class UnitImageLists {
 public:
  explicit UnitImageLists(const std::string& settings_file)
      : settings_(settings_file), tables_(settings_) {}
  UnitImageLists(const UnitImageLists&) = delete;
  UnitImageLists& operator=(const UnitImageLists&) = delete;
  ListMembership Membership();

 private:
  VynIni settings_;
  ListTables tables_;
};

// btnWriteToVynWebClick: the unit's image read through the server (`read_dialog`: the exchange
// dialog shown for a reading exchange), the configuration prepared as for the local write with
// the unit's PIN and transmitter codes where they are kept, then written through the server with
// the same entries (`run_exchange`: the exchange run without its dialog).
// The unit's product data, password and the other ranges that the write through the Zix keeps
// at the session's access level are taken from the unit's image too, so both ways of writing
// leave the same bytes of the unit alone. Nothing is written when the read did not succeed.
BasicResult WriteBasicPlusWeb(const BasicWebContext& context, const BasicWriteInputs& inputs,
                              const ExchangeDialog& read_dialog,
                              const ExchangeDialog& run_exchange);

// btnReadAndPrintWebClick up to the print: the unit's image read through the server into
// data.WorkingImage. kServerExchangeFailed leaves the image as it was and prints nothing.
BasicResult ReadUnitForRecordWeb(const BasicWebContext& context, const ExchangeDialog& read_dialog);

}  // namespace vyn
