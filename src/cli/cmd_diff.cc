// vynctl diff: two configurations by their named fields, byte for byte, or as the editor compares
// them; the second one a file, a backup of the data folder or the unit itself.

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/device_session.h"
#include "cli/scripted_editor.h"
#include "cli/image_source.h"
#include "core/app/startup.h"
#include "core/backup/unit_backups.h"
#include "core/editor/compare/compare_commands.h"
#include "core/editor/file_commands.h"
#include "core/editor/form/headless_editor.h"
#include "core/files/path_text.h"
#include "core/image/field_catalogue.h"
#include "core/image/field_values.h"
#include "core/settings/text_encoding.h"
#include "core/strings/string_table.h"

namespace vyn::cli {
namespace {

namespace fs = std::filesystem;

struct Side {
  ParameterImage image{};
  bool short_layout = false;
  std::string title;  // the column's heading of --form
};

bool SameBytes(const Side& a, const Side& b, const FieldInfo& field) {
  return std::equal(a.image.begin() + field.address, a.image.begin() + field.last() + 1,
                    b.image.begin() + field.address);
}

bool LoadSide(const std::string& path, Side& side, std::ostream& err) {
  side.title = fs::path(path).filename().string();
  return LoadImage("diff", path, side.image, side.short_layout, err);
}

// Byte for byte, as the files hold them: every byte that differs, with its field.
int DiffBytes(const Side& a, const Side& b, std::ostream& out) {
  int differences = 0;
  for (int address = 0; address < static_cast<int>(kImageSize); ++address) {
    if (a.image[address] == b.image[address]) continue;
    const FieldInfo* field = FieldAt(address);
    out << AddressText(address) << (field ? " " + std::string(field->name) : std::string()) << ": "
        << int{a.image[address]} << " -> " << int{b.image[address]} << "\n";
    ++differences;
  }
  return differences == 0 ? kExitOk : kExitDifferent;
}

// By the catalogue's fields, then the bytes no field names.
int DiffFields(const Side& a, const Side& b, std::ostream& out) {
  int differences = 0;
  // The bytes that a reported difference accounts for.
  std::array<bool, kImageSize> reported{};
  for (const FieldInfo& field : FieldCatalogue()) {
    // The numbers are compared as texts through their slots, whatever the layout and the
    // arrangement of the pool.
    if (field.alternate || field.encoding == FieldEncoding::kNumberPool) continue;
    const std::string value_a = FieldValueText(a.image, field, a.short_layout);
    const std::string value_b = FieldValueText(b.image, field, b.short_layout);
    const bool same = field.encoding == FieldEncoding::kTelephoneSlot ? value_a == value_b
                                                                      : SameBytes(a, b, field);
    if (same) continue;
    out << AddressText(field) << " " << field.name << ": " << WithoutControlCharacters(value_a)
        << " -> " << WithoutControlCharacters(value_b) << "\n";
    std::fill(reported.begin() + field.address, reported.begin() + field.last() + 1, true);
    ++differences;
  }
  for (int address = 0; address < static_cast<int>(kImageSize); ++address) {
    if (FieldAt(address) || a.image[address] == b.image[address]) continue;
    out << AddressText(address) << ": " << int{a.image[address]} << " -> " << int{b.image[address]}
        << "\n";
    reported[static_cast<std::size_t>(address)] = true;
    ++differences;
  }
  // Bytes no field reads (a pool byte no slot uses, a slot's filler) may still differ; they are
  // counted where both files have the same layout (a short file and its full form differ in
  // every moved number, and are still the same configuration).
  if (a.short_layout == b.short_layout) {
    int unread = 0;
    for (std::size_t address = 0; address < kImageSize; ++address) {
      if (!reported[address] && a.image[address] != b.image[address]) ++unread;
    }
    if (unread > 0) {
      out << unread << (unread == 1 ? " byte differs" : " bytes differ")
          << " that no field reads (--bytes shows them)\n";
    }
  }
  return differences == 0 ? kExitOk : kExitDifferent;
}

// After a read that failed because the Zix went away: why, after the flow's own message.
void ReportDeviceGone(ZixLink& link, std::ostream& err) {
  if (!link.DeviceGone()) return;
  err << "vynctl diff: the Zix stopped answering: " << link.PortProblem() << "\n";
}

// What the command needs besides the two sides.
struct DiffSetup {
  const CommandContext& context;
  const ParsedArgs& parsed;
  int level = kDefaultEditorLevel;
  std::optional<fs::path> data_folder;
  std::unique_ptr<VynIni> settings;  // of --form and --unit
  bool settings_serve = false;       // the settings file can serve the lists
};

bool PrepareSettings(DiffSetup& setup, std::ostream& err) {
  const std::string path = setup.parsed.Option(
      "--values", setup.data_folder ? (*setup.data_folder / kSettingsFileName).string() : "");
  // The editor's comparison needs the lists; the unit's read only checks values against them.
  if (setup.parsed.Has("--form")) {
    if (!CheckedSettingsFile("diff", path, err)) return false;
  } else if (const std::string problem = VynIni(path).Problem(); !problem.empty()) {
    err << "vynctl diff: settings file " << PrintablePath(path) << ": " << problem
        << "; list values are not checked\n";
  }
  setup.settings = std::make_unique<VynIni>(path);
  setup.settings_serve = setup.settings->Problem().empty();
  return true;
}

// The unit's image, read as vynctl read reads it (its backup kept), into side B; bytes beyond a
// smaller unit memory are A's.
bool ReadUnitSide(DiffSetup& setup, const Side& a, Side& b, std::ostream& err) {
  std::unique_ptr<DeviceLink> device = DeviceLink::Make(setup.context, err);
  if (!device) return false;
  Session session;
  session.BackupFolder = (*setup.data_folder / kBackupFolderName).string();
  StderrPrompter prompter("diff", err, device->shows_status(), device->progress());
  NoEventPump pump;
  VynData scratch;
  const DeviceFlowContext flow{scratch, session,         device->link(),        prompter,
                               pump,    device->clock(), StringTable::Builtin()};
  const ComparisonSetup comparison{StringTable::Builtin(), *setup.settings, setup.level, '.'};
  const std::optional<ComparedSource> read =
      ReadUnitForComparison(flow, comparison, a.image, setup.settings_serve);
  if (!read) {
    ReportDeviceGone(device->link(), err);
    return false;
  }
  b.image = read->side.image;
  b.short_layout = false;
  b.title = read->title;
  return true;
}

// The backup --backup names: "latest" of A's serial number, else the name `vynctl backups`
// lists.
bool LoadBackupSide(const DiffSetup& setup, const Side& a, Side& b, std::ostream& err) {
  const std::string folder = (*setup.data_folder / kBackupFolderName).string();
  const std::string name = setup.parsed.Option("--backup");
  std::optional<BackupEntry> entry;
  if (name == "latest") {
    const std::uint32_t serial = BackupSerialNumber(a.image);
    entry = LatestBackup(folder, serial);
    if (!entry) {
      err << "vynctl diff: " << PrintablePath(folder) << " holds no backup of serial number "
          << serial << "\n";
      return false;
    }
    if (!setup.context.options.quiet)
      err << "vynctl diff: the latest backup is " << PrintablePath(entry->path) << "\n";
  } else {
    entry = BackupNamed(folder, name);
    if (!entry) {
      err << "vynctl diff: " << PrintablePath(folder) << " holds no backup " << PrintablePath(name)
          << " (vynctl backups lists them)\n";
      return false;
    }
  }
  return LoadSide(entry->path, b, err);
}

// A as the editor holds it once opened: loaded into the pages and stored again.
bool StoredByTheEditor(const DiffSetup& setup, Side& a, std::ostream& err) {
  StderrPrompter prompter("diff", err, true);
  HeadlessEditor editor(StringTable::Builtin(), *setup.settings, prompter, setup.level);
  VynData data;
  data.WorkingImage = a.image;
  data.ShortLayout = a.short_layout;
  editor.Load(data);
  const StoreResult stored = editor.Hooks(data).StoreControls();
  if (stored != StoreResult::kOk) {
    ShowStoreError(prompter, StringTable::Builtin(), stored);
    return false;
  }
  a.image = data.WorkingImage;
  a.short_layout = false;
  return true;
}

int DiffAsTheEditor(const DiffSetup& setup, Side a, const Side& b, std::ostream& out,
                    std::ostream& err) {
  if (!StoredByTheEditor(setup, a, err)) return kExitFailure;
  const ComparisonSetup comparison{StringTable::Builtin(), *setup.settings, setup.level, '.'};
  const std::vector<Difference> rows =
      CompareConfigurations(comparison, {a.image, a.short_layout}, {b.image, b.short_layout});
  if (rows.empty()) return kExitOk;
  out << ComparisonText(rows, StringTable::Builtin(), a.title, b.title);
  return kExitDifferent;
}

}  // namespace

int RunDiff(const CommandContext& context, const Args& args, std::ostream& out, std::ostream& err) {
  std::string error;
  const std::optional<ParsedArgs> parsed =
      ParseArgs(args, {"--backup", "--level", "--values"}, {"--bytes", "--form", "--unit"}, error);
  if (!parsed) return UsageError(context, err, error);
  const bool unit = parsed->Has("--unit");
  const bool backup = parsed->Has("--backup");
  if (parsed->positional.size() != (unit || backup ? 1u : 2u))
    return UsageError(context, err, error);
  if (unit && backup) return UsageError(context, err, "--unit and --backup: give one of them");
  if (parsed->Has("--bytes") && parsed->Has("--form"))
    return UsageError(context, err, "--bytes and --form: give one of them");
  if (parsed->Has("--level") && !parsed->Has("--form"))
    return UsageError(context, err, "--level goes with --form");
  DiffSetup setup{context, *parsed, kDefaultEditorLevel, std::nullopt, nullptr, false};
  if (parsed->Has("--form")) {
    const std::optional<int> level = LevelOption(context, *parsed, err);
    if (!level) return kExitUsage;
    setup.level = *level;
  }

  Side a, b;
  if (!LoadSide(parsed->positional[0], a, err)) return kExitFailure;
  if (unit || backup || parsed->Has("--form")) {
    setup.data_folder = PreparedDataFolder(context, err);
    if (!setup.data_folder) return kExitFailure;
  }
  if ((unit || parsed->Has("--form")) && !PrepareSettings(setup, err)) return kExitFailure;
  if (unit) {
    if (!ReadUnitSide(setup, a, b, err)) return kExitFailure;
  } else if (backup) {
    if (!LoadBackupSide(setup, a, b, err)) return kExitFailure;
  } else if (!LoadSide(parsed->positional[1], b, err)) {
    return kExitFailure;
  }

  if (parsed->Has("--form")) return DiffAsTheEditor(setup, a, b, out, err);
  if (parsed->Has("--bytes")) return DiffBytes(a, b, out);
  return DiffFields(a, b, out);
}

}  // namespace vyn::cli
