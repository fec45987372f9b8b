/*
 * Finds the list that feeds a field, using the field's separator mode, and tests whether the code
 * has a position in it.
 */
#include "core/image/list_tables.h"

namespace vyn {

bool ListTables::Contains(const FieldInfo& field, std::uint8_t code) {
  const bool stop = field.list_mode == ListMode::kStopAtSeparator;
  return lists_.Get(field.list_section, stop).PositionOfCode(code) >= 0;
}

}  // namespace vyn
