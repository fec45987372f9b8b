// The editor's comparison of any two images (a file, a backup or the unit's, each possibly of
// the short layout) at any access level: every byte that differs belongs to a row, every row
// lies in the image and shows two values that differ where a control shows them, an image
// compared with itself has no row, and both directions have as many rows.

#include <cstdint>
#include <string>
#include <vector>

#include "core/editor/compare/configuration_comparison.h"
#include "core/image/number_pool.h"
#include "core/settings/vyn_ini.h"
#include "core/strings/string_table.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyn;
  fuzz::Input input(data, size);
  static const VynIni settings(std::string(VYN_SOURCE_DIR) + "/data/Values.ini");
  const int level = 2 + static_cast<int>(input.Below(5));
  const std::uint8_t layouts = input.Byte();
  // The first 2048 bytes are A; B is A with the next 2048 bytes laid over it by exclusive or,
  // so that a short input compares two images that differ in a few bytes.
  const std::string rest = input.Rest();
  ComparedImage a{{}, (layouts & 1) != 0};
  ComparedImage b{{}, (layouts & 2) != 0};
  for (std::size_t i = 0; i < kImageSize; ++i) {
    a.image[i] = i < rest.size() ? static_cast<std::uint8_t>(rest[i]) : 0;
    const std::size_t over = kImageSize + i;
    b.image[i] = a.image[i] ^ (over < rest.size() ? static_cast<std::uint8_t>(rest[over]) : 0);
  }
  const ComparisonSetup setup{StringTable::Builtin(), settings, level, '.'};
  const std::vector<Difference> rows = CompareConfigurations(setup, a, b);

  // What is compared: the images with their numbers in the pool.
  ParameterImage full_a = a.image;
  ParameterImage full_b = b.image;
  if (a.short_layout) MoveNumbersIntoPool(full_a);
  if (b.short_layout) MoveNumbersIntoPool(full_b);
  for (int address = 0; address < static_cast<int>(kImageSize); ++address) {
    if (full_a[address] == full_b[address]) continue;
    bool in_row = false;
    for (const Difference& row : rows)
      in_row = in_row || (row.first_address <= address && address <= row.last_address);
    FUZZ_CHECK_THAT(in_row, "address " + std::to_string(address));
  }
  for (const Difference& row : rows) {
    const std::string what = row.caption + " " + DifferenceAddressText(row);
    FUZZ_CHECK_THAT(0 <= row.first_address && row.first_address <= row.last_address &&
                        row.last_address < static_cast<int>(kImageSize),
                    what);
    if (row.kind == DifferenceKind::kControl || row.kind == DifferenceKind::kGridRow) {
      FUZZ_CHECK_THAT(!row.control.empty() && !row.page.empty(), what);
    }
    if (row.kind == DifferenceKind::kGridRow) FUZZ_CHECK_THAT(row.value_a != row.value_b, what);
  }
  FUZZ_CHECK(CompareConfigurations(setup, a, a).empty());
  FUZZ_CHECK(CompareConfigurations(setup, b, a).size() == rows.size());
  return 0;
}
