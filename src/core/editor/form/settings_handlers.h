#pragma once

// The change and click handlers of the timers, call parameters, extended functions, IP and
// Misc pages: the checks that correct a box as it is typed, the serial number with the MAC
// address it gives, the production date, the SIP account switch and the production aids.

#include <string>

#include "core/editor/form/binding.h"

namespace vyn {

// The test alarm interval: a character that is not a digit gives "0", a number below 1 gives
// "1" and one above 255 gives "255", each after message 15034; the corrected text is checked
// again.
void edtTestAlarmIntervalChange(EditorContext& context, const ControlBinding& row);
// The serial number: a text that is not a plain number of 0 to 16777215 gives message 15029
// and "0"; the MAC address boxes show 00-22-17 and the serial number's three bytes.
void edtSerialNumberChange(EditorContext& context, const ControlBinding& row);
// ProductionDateChange: the assembly date as "YYYY-MM-DD", or "---" when it is not a date.
void edtProductionDateChange(EditorContext& context, const ControlBinding& row);
void ProductionDateChange(EditorForm& form);
// The port boxes: a number of 65536 or more gives message 15028 and "65535". The SIP server
// port's handler checks the box of the account shown.
void edtPortChange(EditorContext& context, const ControlBinding& row);
void edtSipServerPortChange(EditorContext& context, const ControlBinding& row);
// The expiry of the account shown: a text that does not read back as the same unsigned 32-bit
// number gives message 15030 and "4294967295".
void edtSipExpireChange(EditorContext& context, const ControlBinding& row);
// The account switch: the other SIP account is shown, and the button says which one is.
void btnSecondSipAccountClick(EditorContext& context, const ControlBinding& row);
// Auto fill: the next free entry of the SIP number list fills the account shown; the list's
// successor marks it used with the serial number.
void btnAutoFillSipClick(EditorContext& context, const ControlBinding& row);
// Clear: the account shown loses its number, server, user name and password.
void btnClearSipClick(EditorContext& context, const ControlBinding& row);

// One free entry of a SIP number list line ("|" first): the number and the password.
struct SipListEntry {
  std::string number;
  std::string password;
};
SipListEntry ParseSipListEntry(const std::string& line);

}  // namespace vyn
