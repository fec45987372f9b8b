/*
 * Entry point of the command-line tool. It takes the common options out of the arguments, answers
 * --version and bare help requests, then looks up the command by name in the fixed table kCommands
 * and hands it the remaining words. Each table entry carries both its help texts and its function,
 * so the general usage listing, the per-command help and the dispatch all come from the same
 * entry; adding a command means adding one entry. main checks in a set order: a bad common option,
 * then --version, then a missing command or "help", then the lookup. A known command given with
 * --help prints its help instead of running.
 */
#include <cctype>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/common_options.h"
#include "core/app/startup.h"
#include "core/files/path_text.h"

namespace {

using vyn::cli::CommandContext;

// One row of the command table. All fields point to string literals or functions with static
// lifetime, so the table needs no ownership handling.
struct Command {
  // Compared exactly, and case-sensitively, with the first word left after the common options are
  // removed.
  const char* name;
  const char* usage;    // after "vynctl "
  const char* summary;  // one line
  const char* options;  // the command's own options, one per line; may be empty
  // Called with the context, the words after the command name, stdout and stderr. What it returns
  // becomes the process's exit status unchanged.
  vyn::cli::CommandFunction* run;
};

// The order here is the order of the usage listing. The lookup in main takes the first entry whose
// name matches, so a later entry with the same name would never run. Each options text ends its
// lines with "\n" because it is printed as is, and every summary must be non-empty because
// PrintCommandHelp changes its first character.
const Command kCommands[] = {
    {"show", "show FILE [--json] [--values FILE]", "every named field with address and value",
     "  --json            the fields as one JSON object\n"
     "  --values FILE     the settings file whose lists the values are checked against\n"
     "                    (default Values.ini of the data folder)\n",
     vyn::cli::RunShow},
    {"convert", "convert IN -o OUT", "write a 2048- or 512-byte file in the full layout",
     "  -o OUT            the file written\n", vyn::cli::RunConvert},
    {"diff", "diff A B|A --unit|A --backup latest|NAME [--bytes|--form]",
     "the named fields and bytes that differ",
     "  --unit            B is the unit's image, read through the Zix as read reads it (its\n"
     "                    backup kept); --port as for read\n"
     "  --backup latest|NAME\n"
     "                    B is a backup of the data folder: the newest one of A's serial\n"
     "                    number, or NAME as backups lists it (its path or file name)\n"
     "  --bytes           compare byte for byte: every byte that differs, by address and\n"
     "                    with its field where it has one (exit 3 on any difference)\n"
     "  --form            compare as the editor's Compare does: A opened in the editor and\n"
     "                    stored again, against B; a line per difference with page, caption,\n"
     "                    both values as the editor shows them and the address, tab-separated\n"
     "  --level L         with --form: the access level of the editor (2 to 6, default 6)\n"
     "  --values FILE     the settings file of --form and of the unit's read (default\n"
     "                    Values.ini of the data folder)\n"
     "Without --bytes or --form, telephone numbers are compared as numbers, so a 512-byte file\n"
     "and its 2048-byte form are equal; bytes that differ but no field reads are counted last.\n",
     vyn::cli::RunDiff},
    {"strings", "strings [ID...]", "texts of the string table", "", vyn::cli::RunStrings},
    {"textlist", "textlist FILE [-o OUT]", "the text list of every parameter (FILE.txt)",
     "  -o OUT            the list's file (default FILE.txt beside FILE)\n", vyn::cli::RunTextList},
    {"record", "record FILE -o OUT.pdf [--id-number TEXT] [--source TEXT] [--copies N]",
     "the printed record of FILE as an A4 PDF file",
     "  -o OUT.pdf        the PDF file, written whole or not at all\n"
     "  --id-number TEXT  the ID number of the header and the title (default alarm code A)\n"
     "  --source TEXT     the text under \"Dateiname\" (default FILE's name)\n"
     "  --copies N        copies, one after the other in the file (1 to 999, default 1)\n"
     "The list values and the header's layout come from Values.ini of the data folder, the\n"
     "logo from the installation; the file date is FILE's.\n",
     vyn::cli::RunRecord},
    {"form", "form FILE [--level L] [--json] [--values FILE]",
     "every control of the editor as it shows FILE",
     "  --level L         the access level the editor is entered with (2 to 6, default 6)\n"
     "  --json            an array of objects with the keys page, name, caption, value,\n"
     "                    enabled and visible\n"
     "  --values FILE     the settings file of the editor's lists and advanced table\n"
     "                    (default Values.ini of the data folder)\n"
     "Each control a user can set: its page, name, caption (its own, else its label's), the\n"
     "value it shows (a box's text, a list's item, on/off, the grid's value cells), and\n"
     "whether it is enabled and visible (not when its page or group is hidden) at the level.\n"
     "Exit 4 after message 15023 when FILE holds a value the editor cannot show.\n",
     vyn::cli::RunForm},
    {"set", "set FILE -o OUT ACTION... [--level L] [OPTIONS]",
     "change FILE through the editor's controls, into OUT",
     "  -o OUT            the configuration file written, only when every action ran\n"
     "  --level L         the access level the editor is entered with (2 to 6, default 6)\n"
     "  --values FILE     as for form\n"
     "  --sip-dir DIR     the folder of the SIP number list of Auto fill (default the data\n"
     "                    folder)\n"
     "  --sip-server HOST the SIP server Auto fill fills in (default SipServer of section\n"
     "                    [Server] in Values.ini)\n"
     "Actions, run in order as a user would (key filters, checks, handlers and rules run;\n"
     "their messages go to stderr):\n"
     "  NAME=VALUE        type VALUE into a box\n"
     "  NAME=on|off       set a check box or radio button (a click when the state changes)\n"
     "  NAME=TEXT         choose a list's item by its text, NAME=#CODE by its code\n"
     "  sgAdvanced=ROW:VALUE\n"
     "                    type into the advanced table's value cell of row ROW (from 1)\n"
     "  NAME              press a button (btnSecondSipAccount shows the other SIP account)\n"
     "A control that is hidden or disabled at that moment refuses its action: exit 1 and\n"
     "OUT untouched; so does a store that fails, after its message.\n"
     "Example: vynctl set unit.Rodid -o new.Rodid edtTimeToReminder=15 cbGsmEnable=on\n",
     vyn::cli::RunSet},
    {"alarm-types", "alarm-types FILE [-o OUT BOX=on|off...] [--level L] [--values FILE]",
     "the alarm type definitions as the alarm type editor shows them, or changed through it",
     "  -o OUT            the configuration file written with the boxes set; without it the\n"
     "                    grid is printed: per row its name, address, byte, boxes (x checked)\n"
     "                    and caption\n"
     "  BOX=on|off        check or clear a box: cb, the row, _ and the bit's mask in hex\n"
     "                    (cb9C_20=off: bit 0x20 of the byte at 0x09C; row E0 is at 0x5B0)\n"
     "  --level L         the access level the editor is entered with (2 to 6, default 6);\n"
     "                    the editor offers the alarm types at 3 (KEMB GmbH only) and above\n"
     "  --values FILE     as for form\n"
     "The pages are stored first, as the menu item stores them; the active column (mask 80)\n"
     "reaches the editor's alarm source boxes.\n",
     vyn::cli::RunAlarmTypes},
    {"home-away", "home-away FILE -o OUT MODE [--level L] [--values FILE]",
     "the day button's mode set as the day-button configuration sets it",
     "  -o OUT            the configuration file written\n"
     "  MODE              the dialog's item, 1 to 4 (vynctl strings 13753 13754 13755 13756)\n"
     "  --level L         the access level the editor is entered with (2 to 6, default 6)\n"
     "  --values FILE     as for form\n"
     "The mode sets the home and away indications, the passive alarm, the burglar alarm's\n"
     "active bit and the extra button's alarm type.\n",
     vyn::cli::RunHomeAway},
    {"zix-version", "zix-version", "the firmware version of the Zix", "", vyn::cli::RunZixVersion},
    {"read", "read -o OUT [--values FILE]", "the image read from the unit, into a file",
     "  -o OUT            the configuration file written\n"
     "  --values FILE     the settings file whose lists the values are checked against\n"
     "                    (default Values.ini of the data folder)\n",
     vyn::cli::RunRead},
    {"write",
     "write FILE [--password TEXT] [--confirm-password-change] [--sip-dir DIR] [--values FILE]",
     "write a file to the unit and verify it",
     "  --password TEXT   the access level the password grants (from VynLng.tbl of the data\n"
     "                    folder); without it the level is 0\n"
     "  --confirm-password-change\n"
     "                    answer OK when the write would change the unit's password\n"
     "  --sip-dir DIR     the folder of the SIP number lists (default the data folder)\n"
     "  --values FILE     the settings file of the editor's lists and advanced table, through\n"
     "                    which the file is loaded and stored as the editor would send it\n"
     "                    (default Values.ini of the data folder)\n",
     vyn::cli::RunWrite},
    {"learn", "learn [--timeout S]", "the code of a transmitter triggered now, through the Zix",
     "  --timeout S       how long to wait for the transmitter (seconds, default 60)\n"
     "The Zix listens until a transmitter is triggered and its code is printed. Without one\n"
     "within the time, or on Ctrl+C, the command ends with exit 1; the Zix's receiver is\n"
     "switched off again in any case.\n",
     vyn::cli::RunLearn},
    {"tx-info", "tx-info CODE [--json] [--set CHANGES] [--timeout S]",
     "a transmitter's information, read or written through the Zix",
     "  --json            the fields as one JSON object\n"
     "  --set CHANGES     write the information back with these changes, each key at most once:\n"
     "                    interval=H,limit=N,test-alarm=on|off,power-save=on|off\n"
     "  --timeout S       how long each step waits for the transmitter (seconds, default 60)\n"
     "CODE is the transmitter's four hexadecimal digits. Trigger the transmitter when asked:\n"
     "it answers only then. The fields are printed one a line as 'name: value': interval\n"
     "(hours between test alarms), limit (test alarms without acknowledgement, 0 unlimited),\n"
     "test-alarm and power-save (on/off; power-save only for versions that have it),\n"
     "user-alarms and version. --set reads the information first and changes only the keys\n"
     "given, as the information dialog does: the interval must be 1 to 255 and the limit 0\n"
     "to 255, and the interval, limit and power save change only with the test alarm on.\n",
     vyn::cli::RunTxInfo},
    {"web-read", "web-read -o OUT --serial N --password P [OPTIONS]",
     "the image read through the configuration server, into a file",
     "  -o OUT            the configuration file written, only after a complete image\n"
     "  --serial N        the unit's serial number\n"
     "  --password P      the password the server asks for\n"
     "  --country 0..5    how the serial number names the unit: 0 IP, IP/GSM; 1 (empty);\n"
     "                    2 GSM (SE); 3 GSM (UK); 4 GSM (ES); 5 GSM (DE) (default the\n"
     "                    edition's: 5)\n"
     "  --server HOST[:PORT]\n"
     "                    the configuration server (default $VYN_SERVER, else Host of\n"
     "                    section [Server] in Values.ini; port 46000)\n"
     "  --local-port N    the local UDP port (default 45010)\n"
     "  --values FILE     the settings file whose lists the values are checked against\n"
     "                    (default Values.ini of the data folder)\n"
     "  The status texts go to stderr as they change; Ctrl+C cancels the exchange.\n",
     vyn::cli::RunWebRead},
    {"web-write", "web-write FILE --serial N --password P [OPTIONS]",
     "write a file to the unit through the configuration server",
     "  --serial, --password, --country, --server, --local-port as for web-read\n"
     "  --sip-dir DIR     the folder of the SIP number lists (default the data folder)\n"
     "  The status texts go to stderr as they change; Ctrl+C cancels the exchange.\n",
     vyn::cli::RunWebWrite},
    {"firmware", "firmware HEXFILE [--host-ip A.B.C.D] [--password TEXT]",
     "update the unit's firmware over the LAN from an Intel HEX file",
     "  --password TEXT   the access level the password grants (from VynLng.tbl of the data\n"
     "                    folder); the update needs level 3 or higher\n"
     "  --host-ip A.B.C.D this computer's address as the unit reaches it on the LAN (default\n"
     "                    FirmwareHostAddress of [Server] in Values.ini, else the address of\n"
     "                    the interface of the default route)\n"
     "  --transfer-port N the UDP port the transfer listens on (default 45000, the port the\n"
     "                    unit calls; another only for a simulator)\n"
     "The file is checked whole before the unit is touched. The Zix writes this computer's\n"
     "address and the update flag into the unit; switch the unit off and on when step 9 says\n"
     "so. Each step's text goes to stderr as it starts; the unit's configuration is read\n"
     "back at the end and kept in the backups. From the first change to the unit on, Ctrl+C\n"
     "waits until the unit's own settings are back; a second one stops at once.\n",
     vyn::cli::RunFirmware},
    {"basic-write", "basic-write FILE --id-number N [OPTIONS]",
     "write a prepared configuration with an ID number",
     "  --id-number N     the client's ID number, into the six alarm codes: at most 16 of\n"
     "                    0-9 # * A T W (either case); an empty one is refused (exit 1)\n"
     "  --pin PIN         the SIM's PIN, at most four digits; without it the unit keeps its PIN\n"
     "  --radio-codes keep|delete-2-8|delete-all\n"
     "                    the learned transmitters: all kept, only position 1 kept (default),\n"
     "                    or none kept\n"
     "  --simple          the simple window's write: no PIN, no transmitter choice; the unit\n"
     "                    keeps transmitter position 1 and its product data\n"
     "  --web             through the configuration server: the unit is read first (its PIN,\n"
     "                    transmitters and product data are kept from it), then written;\n"
     "                    --serial, --password, --country, --server, --local-port as for\n"
     "                    web-read; not with --simple\n"
     "Exit 0 only when the unit holds the configuration (verified through the Zix). Through\n"
     "the Zix, Ctrl+C waits from the first block written until the write is verified.\n",
     vyn::cli::RunBasicWrite},
    {"basic-read", "basic-read -o OUT [--record OUT.pdf] [OPTIONS]",
     "the unit read for its printed record",
     "  -o OUT            the configuration file written, only after a whole read\n"
     "  --record OUT.pdf  also the printed record as an A4 PDF file, titled with the ID number\n"
     "                    and marked as read from the unit\n"
     "  --web             through the configuration server; --serial, --password, --country,\n"
     "                    --server, --local-port as for web-read\n",
     vyn::cli::RunBasicRead},
    {"wizard", "wizard ANSWERS -o OUT [--program] [--default-dir DIR] [--timeout S]",
     "a configuration built by the step-by-step wizard from a file of answers",
     "  -o OUT            the configuration the wizard ends with, the transmitter codes and\n"
     "                    the ID number included; written only when every page took its\n"
     "                    answers (and, with --program, the unit was written)\n"
     "  --program         also write it to the unit as the last page does: a unit of the\n"
     "                    normal 2048-byte memory, 0x000-0x0F6 and 0x100-0x7FF, verified\n"
     "  --default-dir DIR the folder page 80 saves into (default the programmer's default\n"
     "                    directory)\n"
     "  --timeout S       how long a learning waits for its transmitter (seconds, default 60)\n"
     "The wizard starts from Default.bin of the data folder and shows its pages in order;\n"
     "each page takes its answers, then Next. ANSWERS holds one answer a line,\n"
     "  STATE.CONTROL = VALUE\n"
     "a line whose first character is # is a comment, blank lines are ignored. Boxes take\n"
     "their text as typed, check boxes on or off, radio buttons on, lists the item's text or\n"
     "#CODE; a control without an answer keeps what the page shows. The messages of the pages\n"
     "go to stderr. A page that refuses its answers ends the command (exit 1, OUT not\n"
     "written), and so does an answer for a page that was not shown. An empty or unreadable\n"
     "file, or one with a line that is not an answer, is refused before anything is done.\n"
     "The pages and their controls:\n"
     "  11-16   transmitters of categories 1-6 (vynctl strings 11331 to 11336):\n"
     "          edtHowManyRadioAlarms, one digit (shown: 3 1 1 1 1 1; 8 in all at most)\n"
     "  20      test alarm: cbTestAlarm, rbTestAlarmHours or rbTestAlarmDays,\n"
     "          edtTestAlarmValue (1 to 100)\n"
     "  21-31   the internal alarms: cbInternalAlarms; edtInternalAlarms on 21, 24, 25, 27\n"
     "          and 31; on 29 cbbxAlarmTypeExtraButton instead of the box\n"
     "  32      pre-call signal: cbbxPrecallType, edtPrecallDuration (seconds)\n"
     "  40      rbOneReceiverList (page 60 next) or rbSeveralReceiverLists (pages 50-58)\n"
     "  50-53   the alarm-type groups of receiver list 1-4: cbAlarmTypeGroup1 to 10\n"
     "  55-58   the numbers of receiver list 1-4, and 60 those of the one list:\n"
     "          edtPhone1 to 4, cbbxProtocol1 to 4, edtCallAttempts1 to 4\n"
     "  70      night mode: cbActivateNightMode, edtNightModePhone, cbbxNightModeProtocol,\n"
     "          edtNightModeCallAttempts\n"
     "  80      save: cbSaveConfigAs (on unless answered off), edtSaveConfigAs (the file's\n"
     "          name; .Rodid is added); 80.overwrite = yes|no answers the question when the\n"
     "          file exists (default no, which stays on the page)\n"
     "  90      transmitter codes: edtRadioCode1 to 8 = the four hexadecimal digits the\n"
     "          learning would receive, or btnLearnRadioCode1 to 8 = learn (through the Zix:\n"
     "          trigger the transmitter when asked)\n"
     "  100     edtAlarmCode: the ID number\n"
     "Example (two hand transmitters, one list of two numbers, a weekly test alarm):\n"
     "  11.edtHowManyRadioAlarms = 2\n"
     "  20.rbTestAlarmDays = on\n"
     "  20.edtTestAlarmValue = 7\n"
     "  60.edtPhone1 = 040123456\n"
     "  60.edtPhone2 = 040654321\n"
     "  60.cbbxProtocol2 = #22\n"
     "  80.edtSaveConfigAs = client\n"
     "  90.edtRadioCode1 = 1A2B\n"
     "  90.btnLearnRadioCode2 = learn\n"
     "  100.edtAlarmCode = 123\n",
     vyn::cli::RunWizard},
    {"backups", "backups [--serial N]",
     "the backups of every unit read and verified write, newest first",
     "  --serial N        only the backups of the unit with this serial number\n"
     "Each line: date and time, serial number, read or written, the file.\n",
     vyn::cli::RunBackups},
};

// Shared by the general usage and by each command's help, so both list the same codes.
void PrintExitCodes(std::ostream& out) {
  out << "exit codes: 0 success, 1 failure, 2 usage error, 3 diff found differences,\n"
         "            4 show found a list value outside its list\n";
}

// Prints the full listing: the program line, one line per command (or two when the synopsis is
// long), the common options, the exit codes and a pointer to per-command help.
void PrintUsage(std::ostream& out) {
  out << "vynctl - command-line companion of the VYN IP/GSM programmer\n\n"
         "usage: vynctl [OPTIONS] COMMAND [ARGS] [OPTIONS]\n\ncommands:\n";
  // Width of the synopsis column. With the two-space indent and one separating space, every
  // summary starts at column 39.
  constexpr std::size_t kColumn = 36;
  for (const Command& c : kCommands) {
    std::string usage = c.usage;
    // A long synopsis has its summary on the next line, in the summaries' column.
    if (usage.size() >= kColumn) usage += "\n  ";
    // A short synopsis is padded to 36 characters. "strings [ID...]" (15 characters) gets 21
    // spaces. A long one of n characters already ends in "\n  " (n+3 characters) and is resized to
    // n+3+36. That leaves 36 spaces after the line break, so its summary lands in the same column
    // 39 on the next line.
    usage.resize(usage.size() < kColumn ? kColumn : usage.size() + kColumn, ' ');
    out << "  " << usage << " " << c.summary << "\n";
  }
  out << "\n";
  // The common options' help comes from common_options, so it matches what SplitCommonOptions
  // accepts.
  vyn::cli::PrintCommonOptionsHelp(out);
  out << "\n";
  PrintExitCodes(out);
  out << "\n'vynctl COMMAND --help' describes one command.\n";
}

// Help for one command: the synopsis, the summary as a sentence, the command's own options when it
// has any, then the common options and the exit codes. Everything goes to the given stream.
void PrintCommandHelp(const Command& c, std::ostream& out) {
  std::string summary = c.summary;
  summary.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(summary.front())));
  out << "usage: vynctl " << c.usage << "\n\n" << summary << ".\n";
  // An empty options text means the command has no options of its own, so the "options:" heading
  // is left out entirely.
  if (c.options[0] != '\0') out << "\noptions:\n" << c.options;
  out << "\n";
  vyn::cli::PrintCommonOptionsHelp(out);
  out << "\n";
  PrintExitCodes(out);
}

}  // namespace

// Returns the exit code of the command run, or the usage or success code for the cases main
// answers itself.
int main(int argc, char** argv) {
  CommandContext context;
  std::vector<std::string> words;
  std::string error;
  // argv + 1 skips the program name. SplitCommonOptions scans every word, so common options are
  // found before or after the command. All other words, including the command name, keep their
  // order in `words`.
  if (!vyn::cli::SplitCommonOptions(std::vector<std::string>(argv + 1, argv + argc),
                                    context.options, words, error)) {
    // A missing value or a repeated option stops here, before any command is looked up. The
    // message and the usage go to stderr with the usage exit code.
    std::cerr << "vynctl: " << error << "\n";
    PrintUsage(std::cerr);
    return vyn::cli::kExitUsage;
  }
  // Checked before help and before the lookup: "vynctl show --version" prints the version and runs
  // nothing.
  if (context.options.version) {
    std::cout << "vynctl (" << VYN_DESCRIPTION << ") " << vyn::ProgramFileVersion() << "\n";
    return vyn::cli::kExitOk;
  }
  // Covers a command line with no command, and a first word of "help". Any words after "help" are
  // ignored, so "vynctl help show" prints the general listing, not show's help.
  if (words.empty() || words.front() == "help") {
    // "vynctl -h" and "vynctl help" are requests: the usage goes to stdout with exit 0. A bare
    // "vynctl" is a usage error: the usage goes to stderr with the usage exit code.
    const bool asked = context.options.help || !words.empty();
    PrintUsage(asked ? std::cout : std::cerr);
    return asked ? vyn::cli::kExitOk : vyn::cli::kExitUsage;
  }
  // The first remaining word is the command. The common options were already taken out, so "--port
  // X show" still finds show.
  const std::string& name = words.front();
  for (const Command& c : kCommands) {
    if (name != c.name) continue;
    // --help anywhere on the line, together with a known command name, prints that command's help
    // and exits 0 without running it.
    if (context.options.help) {
      PrintCommandHelp(c, std::cout);
      return vyn::cli::kExitOk;
    }
    // Both fields are pointers into kCommands, so they stay valid for the whole run. They give the
    // command its own name and synopsis through the context.
    context.command = c.name;
    context.usage = c.usage;
    // The command receives only the words after its name; the common options are already out of
    // them and held in context.options. Its return value is returned from main as is.
    return c.run(context, vyn::cli::Args(words.begin() + 1, words.end()), std::cout, std::cerr);
  }
  // Reached only when no entry's name matched. The word is passed through PrintablePath before it
  // is printed, then the full usage follows on stderr with the usage exit code.
  std::cerr << "vynctl: unknown command '" << vyn::PrintablePath(name) << "'\n";
  PrintUsage(std::cerr);
  return vyn::cli::kExitUsage;
}
