#pragma once

// The binding tables of the detailed editor: one declarative row per control, page by page.
// A row names the control, its kind, its captions and hint by string id, its field by the
// catalogue's name, the conversion as one of a few named adapters, its choice list, its
// change or click handler and its key filter. What does not fit a row (the number pool, the
// advanced grid) is a page algorithm named after its handler.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/editor/editor_hooks.h"
#include "core/editor/form/editor_context.h"
#include "core/editor/rules.h"
#include "core/image/vyn_data.h"
#include "core/settings/vyn_ini.h"

namespace vyn {

// How a control's value and its field convert into each other. Every conversion goes through
// the field catalogue and the codecs.
enum class Adapter {
  kNone,             // no field (labels, buttons, groups) or a page algorithm's
  kDecimalByte,      // edit box: the byte in decimal; store: the text as a number (0 when it is
                     // not one), its low 8 bits
  kWord16,           // edit box: 16-bit, high byte first; store: the number's low 16 bits
  kWord24,           // edit box: 24-bit, high byte first; store: the number's low 24 bits
  kWord32,           // edit box: 32-bit unsigned; store: the text as an unsigned 32-bit number
                     // ("%lu": a minus sign gives the two's complement, an empty box 0)
  kSigned32,         // edit box: 32-bit shown signed; store as kWord32
  kSigned8,          // edit box: -128..127; store: the number's low 8 bits
  kYear2000,         // edit box: the byte + 2000; store: the number - 2000, its low 8 bits
  kTensOfSeconds,    // edit box: the byte's decimal text followed by "0" (0 gives "0");
                     // store: the number divided by 10
  kText,             // edit box: the text; store: as entered, or with its spaces removed where
                     // the field says so, cut to the field's room
  kIpPart,           // edit box: one byte of a four-byte address (`part` 0-3), decimal
  kMacPart,          // edit box: one byte of the MAC address (`part` 0-5), two hex digits
  kMaskedText,       // edit box showing one "*" per character of the clear box `associate`
  kMaskedPin,        // the GSM PIN's masked box over the clear box `associate`; an empty box
                     // sets PinNotEntered, so the write keeps the unit's PIN
  kFlag,             // check box: checked when the byte is 1; store 1 or 0
  kActiveBit7,       // check box: bit 7 of an alarm type definition; bits 0-6 kept
  kBit,              // check box: bit `bit` of the byte; the other bits kept
  kRadioValue,       // radio button: checked when the byte is `value`; store: `value` when
                     // it is the first checked button of its group box
  kList,             // drop-down list: the item with the byte's code; whether a byte no item
                     // has is reported comes from the field, or the row's `list_reported`
  kListOnOff,        // drop-down list over a byte read as on/off (any non-zero byte selects
                     // the item of code 1); store: `value` when the code is not 0, else 0
  kTimeZone,         // the time zone list over TimeZoneIndex and TimeZoneGroup
  kTransmitterCode,  // four hexadecimal digits, the first pair in the lower byte
  kAlarmCodeDigits,  // 16 dial digits with the ID-number letters
  kVersionText,      // load only: the version record as text
  kLoadOnlyText,     // load only: the text as the field holds it
  kSerialFilter,     // load only: the serial number's last six decimal digits
  kTelephoneNumber,  // the number pool: the call numbers page's algorithm
  kAdvancedGrid,     // the advanced grid's algorithm
};

// How a group box lays out the rows that sit in it.
enum class GroupLayout {
  kLines,            // a line each: "label | control | unit"
  kTransmitterGrid,  // a grid line per transmitter position, the number its names end in
  kCallGrid,         // the call rows, captions over boxes
};

struct ControlBinding;
// A change, selection or click handler of a control (or of a family of like controls).
using ControlHandler = void (*)(EditorContext& context, const ControlBinding& row);

struct ControlBinding {
  std::string name;
  std::string page;   // the tab sheet
  std::string group;  // the group box it sits in; the page's layout places it there
  ControlKind kind = ControlKind::kLabel;
  // The control's own caption (labels, check boxes, buttons, group boxes): the string, a
  // suffix after it (" 1" in "Funk pos. 1"), or the form's own text where no string exists.
  int caption_id = 0;
  std::string caption_suffix;
  std::string caption_text;
  // The label beside the control, made with it; rows that name the same label share its line.
  std::string label;
  int label_id = 0;
  std::string label_suffix;
  std::string label_text;
  // The unit label after the control.
  std::string unit;
  int unit_id = 0;
  std::string unit_text;
  int hint_id = 0;
  // As the form is created; the access view and the rules change them later.
  bool visible = true;
  bool enabled = true;
  bool read_only = false;

  std::string field;  // catalogue name
  Adapter adapter = Adapter::kNone;
  int bit = 0;    // kBit
  int part = 0;   // kIpPart, kMacPart
  int value = 0;  // kRadioValue, kListOnOff
  // Stored only while this control is visible (the supervision boxes and their heading).
  std::string store_when_visible;
  // Loaded only while the condition holds (the CIP PING boxes keep their state otherwise).
  std::optional<Condition> load_when;
  // A decimal box's store writes this for a larger value (255 becomes 254); 0: none.
  int store_cap = 0;

  // Drop-down lists: the settings-file section that fills them (the field's own unless the
  // row says otherwise) and whether a byte no item has is reported (likewise).
  std::string list_section;
  std::optional<bool> list_reported;
  int drop_down_lines = 8;

  ControlHandler handler = nullptr;
  // The rule sets its change or click runs after the handler, in order.
  std::vector<std::string_view> rule_sets;
  KeyFilter key_filter = KeyFilter::kNone;
  int max_length = 0;
  int tag = 0;
  // Up-down controls: the edit box they step and their range. Masked boxes: the clear box.
  std::string associate;
  int min = 0;
  int max = 0;
  // Group boxes: how many columns their lines take, side by side, and how they lay them out.
  int columns = 1;
  GroupLayout layout = GroupLayout::kLines;
  // Group boxes on the page itself: the page's column they stand in, from the left (0); a
  // column holds its group boxes from top to bottom in table order.
  int page_column = 0;
};

struct LoadReport {
  int last_invalid = kLoadOk;  // the address of the last invalid value met
};

// The result of StoreControls and where it came from, so the window can focus the control.
struct StoreOutcome {
  StoreResult result = StoreResult::kOk;  // the last failure (1-3), or the conversion error
  std::string control;                    // the control of that failure
  int grid_row = 0;                       // its grid row, for the advanced grid
  std::string error_text;                 // the conversion error's message
};

// One page of the tables, with its algorithms around the rows: `build` at creation (after the
// rows' controls exist), `after_rows_load` once the rows are loaded, `before_rows_store` before
// the rows are stored.
struct PageBinding {
  std::string name;
  int caption_id = 0;  // the tab's caption
  std::vector<ControlBinding> rows;
  void (*build)(EditorForm& form, const VynIni& settings) = nullptr;
  void (*after_rows_load)(EditorContext& context, const VynData& data,
                          LoadReport& report) = nullptr;
  void (*before_rows_store)(EditorContext& context, VynData& target,
                            StoreOutcome& outcome) = nullptr;
  int tab_position = 0;            // among the editor's tabs, from the left
  std::vector<int> column_widths;  // the stretch of the page's columns; equal when empty
};

// The pages in the order LoadControls and StoreControls run through them (not the tab order).
const std::vector<PageBinding>& EditorPages();
// The pages in the order of the editor's tabs.
std::vector<const PageBinding*> PagesInTabOrder();
// Every row of every page; nullptr for a name no row has.
const ControlBinding* FindBinding(std::string_view name);
// The rows that sit in the group box, in table order.
std::vector<const ControlBinding*> RowsInGroup(std::string_view group);
// The group boxes that stand on the page itself (not inside another), in table order.
std::vector<const ControlBinding*> GroupsOnPage(const PageBinding& page);
// The list section and reporting of a list row, from its field unless the row says otherwise.
std::string ListSectionOf(const ControlBinding& row);
bool ListReported(const ControlBinding& row);

// Controls that the access view and the layout rules name on pages whose rows are not in the
// tables yet, with the page that will hold them. Every other name must resolve.
struct PendingControl {
  std::string_view name;
  std::string_view page;
};
std::span<const PendingControl> PendingControls();

// Fields of the bound pages that no control binds on purpose, with the reason.
struct UnboundField {
  std::string_view field;
  std::string_view reason;
};
std::span<const UnboundField> DeliberatelyUnboundFields();

}  // namespace vyn
