/*
 * Prints every field of a configuration image, either as JSON or as one aligned line per field,
 * then reports each byte that the list tables do not accept. The tables come from the --values
 * file or, without it, from the settings file of the prepared data folder, and that file must
 * first pass CheckedSettingsFile. Invalid bytes go to stderr and make the exit status
 * kExitInvalidList, even though the listing has already been printed.
 */
#include "cli/args.h"
#include "cli/commands.h"
#include "cli/image_source.h"
#include "core/app/startup.h"
#include "core/image/field_catalogue.h"
#include "core/image/field_values.h"
#include "core/image/image_json.h"
#include "core/image/list_tables.h"
#include "core/settings/text_encoding.h"
#include "core/settings/vyn_ini.h"

namespace vyn::cli {

int RunShow(const CommandContext& context, const Args& args, std::ostream& out, std::ostream& err) {
  std::string error;
  const std::optional<ParsedArgs> parsed = ParseArgs(args, {"--values"}, {"--json"}, error);
  if (!parsed || parsed->positional.size() != 1) return UsageError(context, err, error);
  ParameterImage image{};
  bool short_layout = false;
  if (!LoadImage("show", parsed->positional[0], image, short_layout, err)) return kExitFailure;
  std::string values_file = parsed->Option("--values");
  if (values_file.empty()) {
    const std::optional<std::filesystem::path> data_folder = PreparedDataFolder(context, err);
    if (!data_folder) return kExitFailure;
    values_file = (*data_folder / kSettingsFileName).string();
  }
  const std::optional<VynIni> checked = CheckedSettingsFile("show", values_file, err);
  if (!checked) return kExitFailure;
  const VynIni& ini = *checked;

  if (parsed->Has("--json")) {
    out << ImageJson(image, short_layout);
  } else {
    for (const FieldInfo& field : FieldCatalogue()) {
      // Alternate fields are skipped in the text listing only; the JSON is built from the whole
      // image.
      if (field.alternate) continue;
      const std::string value = FieldTextForm(image, field, short_layout);
      std::string address = AddressText(field);
      // The address column is always 13 characters wide: resize pads a short address and cuts a
      // longer one.
      address.resize(13, ' ');
      std::string name = field.name;
      // Names shorter than 40 characters are padded to 40. Longer names are kept whole, which
      // moves that line's value to the right.
      if (name.size() < 40) name.resize(40, ' ');
      // A control character of a damaged image never reaches the terminal.
      out << address << name << " " << WithoutControlCharacters(value) << "\n";
    }
  }

  ListTables lists(ini);
  const std::vector<InvalidByte> invalid = ValidateImage(image, lists.Membership());
  for (const InvalidByte& bad : invalid) {
    err << "vynctl show: byte " << int{bad.value} << " at address " << AddressText(bad.address)
        << " (" << bad.address << ") is not valid for " << bad.field->name << "\n";
  }
  return invalid.empty() ? kExitOk : kExitInvalidList;
}

}  // namespace vyn::cli
