/*
 * Keeps the alarm type grid as one byte per row of kAlarmTypeRows, read from the working image at
 * each row's catalogue address and written back whole. ConfigureAlarmTypes fixes the order: the
 * pages are stored, the grid is built from the image, the dialog edits a copy, then
 * WriteAlarmTypes mirrors the 0x80 column into the editor's boxes and copies every byte into the
 * image. SetBox maps a check box name back to its row and mask through the same name builder the
 * dialog uses.
 */
#include "core/editor/small_editors/alarm_type_editor.h"

#include <algorithm>
#include <vector>

#include "core/image/codecs.h"
#include "core/image/field_catalogue.h"

namespace vyn {

namespace {

// at() throws std::out_of_range for an index outside 0 to 27.
const AlarmTypeRow& RowAt(int index) { return kAlarmTypeRows.at(static_cast<std::size_t>(index)); }

std::size_t AddressOf(int index) {
  return static_cast<std::size_t>(AlarmTypeAddress(RowAt(index)));
}

}  // namespace

std::string AlarmTypeBoxName(std::string_view row, std::uint8_t mask) {
  return "cb" + std::string(row) + "_" + HexPairText(mask);
}

std::string AlarmTypeRowLabelName(std::string_view row) {
  return "lblAlarmType_" + std::string(row);
}

// Every row's field must be in the field catalogue, as the result is dereferenced directly.
int AlarmTypeAddress(const AlarmTypeRow& row) { return FindField(row.field)->address; }

// Linear, case-sensitive search over the 28 names: "9C" finds its row, "9c" gives -1.
int AlarmTypeRowIndex(std::string_view row) {
  for (int i = 0; i < kAlarmTypeRowCount; ++i) {
    if (RowAt(i).name == row) return i;
  }
  return -1;
}

AlarmTypeGrid AlarmTypeGrid::FromImage(const ParameterImage& image) {
  AlarmTypeGrid grid;
  for (int i = 0; i < kAlarmTypeRowCount; ++i) {
    grid.bytes_[static_cast<std::size_t>(i)] = image[AddressOf(i)];
  }
  return grid;
}

bool AlarmTypeGrid::Checked(int row, std::uint8_t mask) const {
  return (bytes_.at(static_cast<std::size_t>(row)) & mask) != 0;
}

void AlarmTypeGrid::SetChecked(int row, std::uint8_t mask, bool checked) {
  std::uint8_t& byte = bytes_.at(static_cast<std::size_t>(row));
  // Only the masked bits change. Example: byte 0xA0, mask 0x20, unchecked gives 0xA0 & ~0x20 =
  // 0x80; checked again gives 0x80 | 0x20 = 0xA0.
  byte = static_cast<std::uint8_t>(checked ? byte | mask : byte & ~mask);
}

std::uint8_t AlarmTypeGrid::Byte(int row) const { return bytes_.at(static_cast<std::size_t>(row)); }

bool AlarmTypeGrid::SetBox(std::string_view box_name, bool checked) {
  // "cb" + two hex digits + "_" + two hex digits.
  if (box_name.size() != 7 || !box_name.starts_with("cb") || box_name[4] != '_') return false;
  // For "cb9C_20" the row name is "9C"; an unknown row gives false before any column is tried.
  const int row = AlarmTypeRowIndex(box_name.substr(2, 2));
  if (row < 0) return false;
  for (const AlarmTypeColumn& column : kAlarmTypeColumns) {
    // Each column's name is rebuilt and compared whole, so the hex digits must match HexPairText's
    // form exactly; "cb9C_20" matches only the 0x20 column.
    if (AlarmTypeBoxName(box_name.substr(2, 2), column.mask) != box_name) continue;
    SetChecked(row, column.mask, checked);
    return true;
  }
  return false;
}

void WriteAlarmTypes(const AlarmTypeGrid& grid, ParameterImage& image, EditorForm& form) {
  // 1. The editor's active boxes from the 0x80 column.
  for (std::string_view name : kAlarmTypeMirrorOrder) {
    const int row = AlarmTypeRowIndex(name);
    // Every name in kAlarmTypeMirrorOrder is a row with a non-empty editor box, so row is never -1
    // here.
    form.Get(RowAt(row).editor_box).SetChecked(grid.Checked(row, 0x80));
  }
  // 2. Every row's byte, all eight bits, in address order.
  std::vector<int> rows(kAlarmTypeRowCount);
  for (int i = 0; i < kAlarmTypeRowCount; ++i) rows[static_cast<std::size_t>(i)] = i;
  // AddressOf as the projection orders the row indices by image address, so the writes run in
  // rising address order whatever the table order.
  std::ranges::sort(rows, {}, AddressOf);
  for (const int row : rows) image[AddressOf(row)] = grid.Byte(row);
}

bool ConfigureAlarmTypes(
    VynData& data, EditorForm& form, const std::function<void()>& store,
    const std::function<std::optional<AlarmTypeGrid>(const AlarmTypeGrid&)>& show) {
  // The pages first, so that edits not yet stored are part of what the grid shows.
  store();
  const std::optional<AlarmTypeGrid> chosen = show(AlarmTypeGrid::FromImage(data.WorkingImage));
  // On Cancel neither the image nor the form is changed.
  if (!chosen) return false;
  WriteAlarmTypes(*chosen, data.WorkingImage, form);
  return true;
}

}  // namespace vyn
