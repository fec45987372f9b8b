/*
 * Corrects boxes as they are typed, keeps the six MAC boxes in step with the serial number, shows
 * the production date, and switches, fills and clears the SIP accounts. Every handler reaches its
 * controls by name through context.form. The SIP handlers read context.state.shown_sip_account on
 * each call, so once btnSecondSipAccountClick flips it they act on the other account's boxes.
 */
#include "core/editor/form/settings_handlers.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "core/editor/form/adapters.h"
#include "core/editor/form/control_names.h"
#include "core/editor/form/numbers.h"
#include "core/files/replace_file.h"
#include "core/image/codecs.h"
#include "core/link/device_flows.h"
#include "core/strings/message_ids.h"

namespace vyn {
namespace {

// Each list line is cut to this length before it is parsed or copied. The used-entry line can end
// up longer, because its marker and serial number are added after the cut.
constexpr int kLongestSipListLine = 100;
constexpr int kAccountCaption1 = 13503;
constexpr int kAccountCaption2 = 13504;

// A message id the string table lacks shows nothing, but the caller still rewrites the box.
void ShowError(EditorContext& context, int message) {
  if (!context.strings.Has(message)) return;
  context.prompter.ShowMessage(MessageKind::kError, context.strings.Text(message),
                               MessageButtons::kOk);
}

bool AllDigits(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The name of a control of the account shown (`first` for account 1, `second` for 2).
const char* Shown(const EditorContext& context, const char* first, const char* second) {
  return context.state.shown_sip_account == 2 ? second : first;
}

void CheckPortBox(EditorContext& context, const char* name) {
  Control& box = context.form.Get(name);
  if (IntegerOrZero(box.text()) < 65536) return;
  ShowError(context, msg::kValueRange0To65535);
  box.SetText("65535");
}

bool IsLowerLetter(char c) { return c >= 'a' && c <= 'z'; }
bool IsLetterOrDigit(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

}  // namespace

void edtTestAlarmIntervalChange(EditorContext& context, const ControlBinding& row) {
  Control& box = context.form.Get(row.name);
  // Each correction changes the text, which is checked again; the second check always passes.
  for (int check = 0; check < 3; ++check) {
    const std::string& text = box.text();
    std::string corrected;
    // Traced: "7a" becomes "0", the next check turns "0" into "1" and the third check passes, so
    // that text shows the message twice. An empty box reads as 0 and becomes "1".
    if (!AllDigits(text)) {
      corrected = "0";
    } else {
      long long value = 0;  // held just above 255, so that any number of digits compares
      // "0300" steps through 0, 3 and 30, then 300 is capped to 256, which gives "255". The cap
      // keeps a long run of digits from overflowing.
      for (const char c : text) value = std::min(value * 10 + (c - '0'), 256LL);
      if (value < 1) corrected = "1";
      if (value > 255) corrected = "255";
    }
    if (corrected.empty()) return;
    ShowError(context, msg::kTestAlarmIntervalRange1To255);
    box.SetText(corrected);
  }
}

void edtSerialNumberChange(EditorContext& context, const ControlBinding&) {
  Control& box = context.form.Get(kSerialNumberBox);
  std::uint32_t serial = 0;
  if (!box.text().empty()) {
    // The mask keeps the low 24 bits, and the round trip through to_string rejects any text the
    // mask changed or that was not written plainly. "16777216" masks to 0 and "007" reads back as
    // "7", so both give "0".
    serial = ReadUnsigned32(box.text()) & 0xFFFFFF;
    if (std::to_string(serial) != box.text()) {
      ShowError(context, msg::kValueRange0To16777215);
      box.SetText("0");
      serial = 0;
    }
  }
  // Example: serial 1193046 (0x123456) gives the bytes 00 22 17 12 34 56 in edtMac1 to edtMac6. An
  // empty box gives 00 for the last three.
  const std::uint8_t mac[] = {0x00,
                              0x22,
                              0x17,
                              static_cast<std::uint8_t>(serial >> 16),
                              static_cast<std::uint8_t>(serial >> 8),
                              static_cast<std::uint8_t>(serial)};
  for (int i = 0; i < 6; ++i)
    context.form.Get("edtMac" + std::to_string(i + 1)).SetText(HexPairText(mac[i]));
}

void ProductionDateChange(EditorForm& form) {
  const long long year = IntegerOrZero(form.Get("edtAssemblyYear").text());
  const long long month = IntegerOrZero(form.Get("edtAssemblyMonth").text());
  const long long day = IntegerOrZero(form.Get("edtAssemblyDay").text());
  std::string text = "---";
  // Each part is checked only against its own range. 2015, 3, 7 gives "2015-03-07"; a year of 1999
  // gives "---".
  if (year >= 2000 && month >= 1 && month <= 12 && day >= 1 && day <= 31) {
    char date[32];
    std::snprintf(date, sizeof date, "%lld-%02lld-%02lld", year, month, day);
    text = date;
  }
  form.Get("edtProductionDate").SetText(text);
}

void edtProductionDateChange(EditorContext& context, const ControlBinding&) {
  ProductionDateChange(context.form);
}

void edtPortChange(EditorContext& context, const ControlBinding& row) {
  CheckPortBox(context, row.name.c_str());
}

void edtSipServerPortChange(EditorContext& context, const ControlBinding&) {
  CheckPortBox(context, Shown(context, "edtSipServerPort", "edtSip2ServerPort"));
}

void edtSipExpireChange(EditorContext& context, const ControlBinding&) {
  Control& box = context.form.Get(Shown(context, "edtSipExpire", "edtSip2Expire"));
  // An empty box is accepted. "0060" can never match, because to_string writes no leading zeros,
  // and the box then holds the largest value instead of being cleared.
  if (box.text().empty() || std::to_string(ReadUnsigned32(box.text())) == box.text()) return;
  ShowError(context, msg::kValueRange0To4294967295);
  box.SetText("4294967295");
}

void btnSecondSipAccountClick(EditorContext& context, const ControlBinding& row) {
  // Only 1 turns into 2; 2 or any other value turns into 1.
  context.state.shown_sip_account = context.state.shown_sip_account == 1 ? 2 : 1;
  context.form.Get(row.name).SetCaption(context.strings.Text(
      context.state.shown_sip_account == 2 ? kAccountCaption2 : kAccountCaption1));
}

SipListEntry ParseSipListEntry(const std::string& line) {
  SipListEntry entry;
  // Starts at 1 to pass the leading "|". The number is the first run of digits, and the password
  // is the run of letters and digits that starts at the next lowercase letter. Example: "| 5551234
  // | abc9Z" gives "5551234" and "abc9Z". A line with no digits gives an empty number.
  std::size_t at = 1;
  while (at < line.size() && !std::isdigit(static_cast<unsigned char>(line[at]))) ++at;
  while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at])))
    entry.number += line[at++];
  while (at < line.size() && !IsLowerLetter(line[at])) ++at;
  while (at < line.size() && IsLetterOrDigit(line[at])) entry.password += line[at++];
  return entry;
}

void btnAutoFillSipClick(EditorContext& context, const ControlBinding&) {
  const std::filesystem::path folder = context.state.sip_list_folder;
  std::ifstream list(folder / kSipNumbersFile, std::ios::binary);
  if (!list) return;
  std::string successor;
  std::optional<SipListEntry> taken;
  std::string line;
  // Lines before the first free entry must be used ("x") or free ("|"). Any other line, an empty
  // one included, stops the fill with no file written. After the taken entry, every line is copied
  // as it is.
  while (std::getline(list, line)) {
    const bool crlf = !line.empty() && line.back() == '\r';
    if (crlf) line.pop_back();
    const std::string end = crlf ? "\r\n" : "\n";
    if (line.size() > kLongestSipListLine) line.resize(kLongestSipListLine);
    if (taken) {
      successor += line + end;
    } else if (line.starts_with('x')) {
      successor += line + end;
    } else if (line.starts_with('|')) {
      taken = ParseSipListEntry(line);
      const std::string serial = context.form.Get(kSerialNumberBox).text();
      // The taken entry gets "x " in front and the serial number behind, so the next fill skips
      // it.
      successor += "x " + line + " " + serial + end;
    } else {
      return;  // not a list of the production's form: nothing is filled
    }
  }
  if (!taken) return;
  // The boxes are filled only after ReplaceFileContent reports kOk, so a failed write leaves the
  // form as it was.
  if (ReplaceFileContent((folder / kSipNumbersNewFile).string(), successor) !=
      ReplaceFileResult::kOk) {
    return;
  }
  const bool second = context.state.shown_sip_account == 2;
  context.form.Get(second ? "edtSip2Number" : "edtSipNumber").SetText(taken->number);
  // The user name takes the number too. The server comes from the session state, not from the
  // list.
  context.form.Get(second ? "edtSip2UserName" : "edtSipUserName").SetText(taken->number);
  context.form.Get(second ? "edtSip2Server" : "edtSipServer").SetText(context.state.sip_server);
  context.form.Get(second ? "edtSip2Password" : "edtSipPassword").SetText(taken->password);
  context.form.Get(second ? "edtSip2Password2" : "edtSipPassword2")
      .SetText(MaskedText(taken->password));
}

void btnClearSipClick(EditorContext& context, const ControlBinding&) {
  const bool second = context.state.shown_sip_account == 2;
  for (const char* name : {"Number", "Server", "UserName", "Password"})
    context.form.Get(std::string(second ? "edtSip2" : "edtSip") + name).SetText("");
}

}  // namespace vyn
