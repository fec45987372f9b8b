#pragma once

// The editor's comparison of two configurations, field by field and with the editor's own names
// and values: each image is loaded into a scratch editor of its own (the editor's settings file,
// string table and access level), and every control that shows another value on the two sides is
// a row with its page, its caption, both values as the editor shows them and the address of its
// field. What no control shows is compared byte for byte: the fields no page shows, the number
// pool, the bytes no field names. Every byte that differs belongs to some row.

#include <string>
#include <string_view>
#include <vector>

#include "core/image/parameter_image.h"
#include "core/settings/vyn_ini.h"
#include "core/strings/string_table.h"

namespace vyn {

// One side: an image and whether it came from a 512-byte file (its numbers in the slots).
struct ComparedImage {
  ParameterImage image{};
  bool short_layout = false;
};

// What the scratch editors are built from: the editor's own.
struct ComparisonSetup {
  const StringTable& strings;
  const VynIni& settings;
  int access_level = 6;
  char decimal_separator = '.';
};

enum class DifferenceKind {
  kControl,     // a control shows another value (radio buttons and address boxes as one)
  kGridRow,     // a value cell of the advanced grid
  kShownAlike,  // the field's controls show the same on both sides, but its bytes differ
  kField,       // a field that no control shows
  kNumberPool,  // the numbers the pool holds, in the pool's order
  kBytes,       // bytes no field names, or the pool's bytes after its numbers
};

struct Difference {
  DifferenceKind kind = DifferenceKind::kControl;
  std::string page;  // the tab sheet that shows it; empty where no page does
  std::string page_caption;
  std::string control;  // the control that shows it; empty for rows of bytes
  int grid_row = 0;     // the advanced grid's row (from 1)
  std::string caption;
  std::string field;  // the catalogue's name, where it has one
  std::string value_a;
  std::string value_b;
  int first_address = 0;
  int last_address = -1;  // below first_address: no address (a value no byte holds)
};

// The rows in the order of the editor's tabs and of the controls on them, then the rows that no
// page shows, by address. Empty when the two configurations are the same for the editor and in
// every byte.
std::vector<Difference> CompareConfigurations(const ComparisonSetup& setup, const ComparedImage& a,
                                              const ComparedImage& b);

// Where the editor shows a catalogue field: the controls whose rows name it, the controls that
// show it converted (the two parts of a number, the production date), the advanced grid's row.
struct FieldPlace {
  std::string control;
  std::string page;
  int grid_row = 0;
};
std::vector<FieldPlace> PlacesOfField(std::string_view field);

// "0x0C2", "0x010-0x017", or empty for a row without an address.
std::string DifferenceAddressText(const Difference& row);

// The rows as text to copy or print: a heading line and a line a row, the columns page, caption,
// the two values and the address separated by tabs.
std::string ComparisonText(const std::vector<Difference>& rows, const StringTable& strings,
                           const std::string& title_a, const std::string& title_b);

}  // namespace vyn
