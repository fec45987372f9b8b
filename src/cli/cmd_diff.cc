#include <algorithm>
#include <array>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/image_source.h"
#include "core/image/field_catalogue.h"
#include "core/image/field_values.h"
#include "core/settings/text_encoding.h"

namespace vyn::cli {
namespace {

struct Side {
  ParameterImage image{};
  bool short_layout = false;
};

bool SameBytes(const Side& a, const Side& b, const FieldInfo& field) {
  return std::equal(a.image.begin() + field.address, a.image.begin() + field.last() + 1,
                    b.image.begin() + field.address);
}

}  // namespace

int RunDiff(const CommandContext& context, const Args& args, std::ostream& out, std::ostream& err) {
  std::string error;
  const std::optional<ParsedArgs> parsed = ParseArgs(args, {}, {"--bytes"}, error);
  if (!parsed || parsed->positional.size() != 2) return UsageError(context, err, error);
  Side a, b;
  if (!LoadImage("diff", parsed->positional[0], a.image, a.short_layout, err) ||
      !LoadImage("diff", parsed->positional[1], b.image, b.short_layout, err)) {
    return kExitFailure;
  }
  int differences = 0;
  if (parsed->Has("--bytes")) {
    // Byte for byte, as the files hold them: every byte that differs, with its field.
    for (int address = 0; address < static_cast<int>(kImageSize); ++address) {
      if (a.image[address] == b.image[address]) continue;
      const FieldInfo* field = FieldAt(address);
      out << AddressText(address) << (field ? " " + std::string(field->name) : std::string())
          << ": " << int{a.image[address]} << " -> " << int{b.image[address]} << "\n";
      ++differences;
    }
    return differences == 0 ? kExitOk : kExitDifferent;
  }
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

}  // namespace vyn::cli
