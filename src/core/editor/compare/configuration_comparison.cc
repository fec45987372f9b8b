#include "core/editor/compare/configuration_comparison.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <optional>
#include <tuple>
#include <unordered_map>

#include "core/editor/compare/compare_texts.h"
#include "core/editor/form/advanced_grid.h"
#include "core/editor/form/call_numbers.h"
#include "core/editor/form/form_script.h"
#include "core/editor/form/headless_editor.h"
#include "core/editor/form/numbers.h"
#include "core/image/codecs.h"
#include "core/image/field_catalogue.h"
#include "core/image/field_values.h"
#include "core/image/number_pool.h"
#include "core/settings/text_encoding.h"
#include "core/strings/edition.h"

namespace vyn {
namespace {

// Rows of no page come after every tab.
constexpr int kNoTab = std::numeric_limits<int>::max();

// A row of bytes shows at most this many.
constexpr int kBytesPerRow = 16;

// The page's place among the editor's tabs (the binding tables are in the load order).
int TabIndex(std::string_view page) {
  for (const PageBinding& binding : EditorPages()) {
    if (binding.name == page) return binding.tab_position;
  }
  return kNoTab;
}

// The position of every control in the binding tables.
int TablePosition(std::string_view name) {
  static const std::unordered_map<std::string_view, int> positions = [] {
    std::unordered_map<std::string_view, int> map;
    for (const PageBinding& page : EditorPages()) {
      for (const ControlBinding& row : page.rows)
        map.emplace(row.name, static_cast<int>(map.size()));
    }
    return map;
  }();
  const auto it = positions.find(name);
  return it == positions.end() ? 0 : it->second;
}

// A caption as a label shows it: "&x" is x, "&&" is "&".
std::string WithoutAccelerators(const std::string& caption) {
  std::string text;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    text += caption[i];
  }
  return text;
}

// The fields a control without a field of its own shows, converted.
std::vector<std::string> ShownFields(const ControlBinding& row) {
  if (!row.field.empty()) return {row.field};
  if (row.name == "edtProductionDate")
    return {"AssemblyDate.Year", "AssemblyDate.Month", "AssemblyDate.Day"};
  for (int i = 0; i < kCallRows; ++i) {
    const CallRowNames names = CallRow(i);
    if (row.name == names.part1 || row.name == names.part2)
      return {std::string("TelephoneNumber.") + kNumberLetters[i]};
  }
  return {};
}

std::string HexBytes(const ParameterImage& image, int first, int last) {
  std::string text;
  for (int address = first; address <= last && address < first + kBytesPerRow; ++address) {
    if (!text.empty()) text += ' ';
    text += HexPairText(image[address]);
  }
  if (last >= first + kBytesPerRow) text += " ...";
  return text;
}

bool SameBytes(const ParameterImage& a, const ParameterImage& b, int first, int last) {
  return std::equal(a.begin() + first, a.begin() + last + 1, b.begin() + first);
}

// An image loaded into an editor of its own, built as the editor is, at the editor's level.
// Its messages (a missing settings file, a value no list has) go nowhere: the rows show them.
class ScratchEditor {
 public:
  ScratchEditor(const ComparisonSetup& setup, const ComparedImage& side)
      : editor_(setup.strings, setup.settings, prompter_, setup.access_level) {
    data_.WorkingImage = side.image;
    // The numbers of a 512-byte file go into the pool, where the full layout keeps them.
    if (side.short_layout) MoveNumbersIntoPool(data_.WorkingImage);
    EditorContext context = editor_.Context();
    context.state.decimal_separator = setup.decimal_separator;
    LoadControls(context, data_);
    for (FormEntry& entry : FormEntries(editor_.form())) {
      std::string name = entry.name;
      entries_.emplace(std::move(name), std::move(entry));
    }
  }

  const ParameterImage& image() const { return data_.WorkingImage; }
  EditorForm& form() { return editor_.form(); }
  const FormEntry* Entry(const std::string& name) const {
    const auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
  }

 private:
  SilentPrompter prompter_;
  HeadlessEditor editor_;
  VynData data_;
  std::unordered_map<std::string, FormEntry> entries_;
};

// A control's difference before it is known whether it stays a row.
struct Candidate {
  Difference row;
  std::vector<const FieldInfo*> fields;
  std::optional<int> address;  // a grid row's address from the settings file
  int bit = -1;                // the one bit of its field a check box shows
  bool visible = false;        // in either editor
};

class Comparer {
 public:
  Comparer(const ComparisonSetup& setup, const ComparedImage& a, const ComparedImage& b)
      : strings_(setup.strings), edition_(EditionName(setup.strings)), a_(setup, a), b_(setup, b) {}

  std::vector<Difference> Run() {
    CompareControls();
    ComparePool();
    CompareFields();
    CompareUnnamedBytes();
    std::stable_sort(rows_.begin(), rows_.end(), [](const Difference& x, const Difference& y) {
      const auto key = [](const Difference& d) {
        return d.page.empty() ? std::tuple(kNoTab, 0, 0, d.first_address)
                              : std::tuple(TabIndex(d.page), TablePosition(d.control), d.grid_row,
                                           d.first_address);
      };
      return key(x) < key(y);
    });
    return std::move(rows_);
  }

 private:
  const ParameterImage& A() const { return a_.image(); }
  const ParameterImage& B() const { return b_.image(); }
  bool Differs(int address) const { return A()[address] != B()[address]; }

  std::string Text(int id) const { return strings_.Text(id); }

  // ---- controls

  void CompareControls() {
    std::vector<Candidate> candidates;
    for (const PageBinding& page : EditorPages()) {
      for (const ControlBinding& row : page.rows) {
        if (row.kind == ControlKind::kGrid) {
          CompareGrid(row, candidates);
        } else if (IsPartOfAGroup(row)) {
          if (FirstOfItsGroup(page, row)) CompareGroup(page, row, candidates);
        } else {
          CompareControl(row, candidates);
        }
      }
    }
    // A control that is hidden on both sides gives way to a shown one of the same field (the
    // number box to the two parts of a two-part number, the Misc page's dates to the production
    // date, the clear passwords to their masked boxes).
    for (const Candidate& candidate : candidates) {
      const bool gives_way =
          !candidate.visible &&
          std::any_of(candidates.begin(), candidates.end(), [&](const Candidate& other) {
            return other.visible && &other != &candidate && Overlap(candidate, other);
          });
      if (gives_way) continue;
      for (const FieldInfo* field : candidate.fields) Cover(field->address, field->last());
      if (candidate.address) Cover(*candidate.address, *candidate.address);
      rows_.push_back(candidate.row);
    }
  }

  static bool Overlap(const Candidate& x, const Candidate& y) {
    // The boxes of the single bits of one byte show different settings.
    if (x.bit >= 0 && y.bit >= 0 && x.bit != y.bit) return false;
    return std::any_of(x.fields.begin(), x.fields.end(), [&](const FieldInfo* field) {
      return std::find(y.fields.begin(), y.fields.end(), field) != y.fields.end();
    });
  }

  // Whether the bytes the control shows differ: a control can show another value for the same
  // bytes only through the state another control left it in (a box loaded only under a
  // condition), which is no difference of the configurations.
  bool BytesDiffer(const Candidate& candidate) const {
    if (candidate.address) return Differs(*candidate.address);
    return std::any_of(candidate.fields.begin(), candidate.fields.end(), [&](const FieldInfo* f) {
      if (f->encoding == FieldEncoding::kTelephoneSlot)
        return FieldValueText(A(), *f, false) != FieldValueText(B(), *f, false);
      return !SameBytes(A(), B(), f->address, f->last());
    });
  }

  void Add(std::vector<Candidate>& candidates, Candidate candidate) {
    if (candidate.fields.empty() && !candidate.address) return;
    if (!BytesDiffer(candidate)) return;
    Difference& row = candidate.row;
    row.page_caption = WithoutAccelerators(a_.form().Get(row.page).caption());
    if (candidate.address) {
      row.first_address = row.last_address = *candidate.address;
    } else {
      row.first_address = candidate.fields.front()->address;
      row.last_address = candidate.fields.front()->last();
      for (const FieldInfo* field : candidate.fields) {
        row.first_address = std::min(row.first_address, static_cast<int>(field->address));
        row.last_address = std::max(row.last_address, field->last());
      }
    }
    if (row.caption.empty() && !candidate.fields.empty())
      row.caption = FieldLabel(*candidate.fields.front(), edition_);
    if (row.caption.empty()) row.caption = row.control;
    candidates.push_back(std::move(candidate));
  }

  static std::vector<const FieldInfo*> FieldsOf(const ControlBinding& row) {
    std::vector<const FieldInfo*> fields;
    for (const std::string& name : ShownFields(row)) {
      if (const FieldInfo* field = FindField(name)) fields.push_back(field);
    }
    return fields;
  }

  std::string NoChoice(const ParameterImage& image, const ControlBinding& row) const {
    const FieldInfo* field = FindField(row.field);
    if (!field) return {};
    return Format(Text(compare_text::kNoChoice), {FieldValueText(image, *field, false)});
  }

  std::string Shown(ScratchEditor& side, const ControlBinding& row, const FormEntry& entry) const {
    switch (entry.kind) {
      case FormEntry::Kind::kCheck:
        return Text(entry.checked ? compare_text::kOn : compare_text::kOff);
      case FormEntry::Kind::kChoice:
        if (side.form().Get(row.name).item_index() < 0) return NoChoice(side.image(), row);
        return WithoutControlCharacters(entry.value);
      default:
        return WithoutControlCharacters(entry.value);
    }
  }

  void CompareControl(const ControlBinding& row, std::vector<Candidate>& candidates) {
    const FormEntry* a = a_.Entry(row.name);
    const FormEntry* b = b_.Entry(row.name);
    if (!a || !b) return;
    Candidate candidate;
    candidate.row.value_a = Shown(a_, row, *a);
    candidate.row.value_b = Shown(b_, row, *b);
    if (candidate.row.value_a == candidate.row.value_b) return;
    candidate.row.page = row.page;
    candidate.row.control = row.name;
    candidate.row.caption = WithoutAccelerators(a->caption);
    candidate.row.field = row.field;
    candidate.fields = FieldsOf(row);
    if (row.adapter == Adapter::kBit) candidate.bit = row.bit;
    candidate.visible = a->visible || b->visible;
    // A secret's clear box that this level hides shows its value as the masked box does; where
    // the masked box shows both alike, the row is the masked box's.
    if (const ControlBinding* mask = MaskOf(row.name); mask && !candidate.visible) {
      candidate.row.value_a = Masked(candidate.row.value_a);
      candidate.row.value_b = Masked(candidate.row.value_b);
      const FormEntry* mask_a = a_.Entry(mask->name);
      const FormEntry* mask_b = b_.Entry(mask->name);
      if (mask_a && mask_b && mask_a->value == mask_b->value) {
        candidate.row.page = mask->page;
        candidate.row.control = mask->name;
        candidate.row.caption = WithoutAccelerators(mask_a->caption);
        candidate.visible = mask_a->visible || mask_b->visible;
      }
    }
    Add(candidates, std::move(candidate));
  }

  // The masked box that shows the clear box `name` (the SIP passwords, the GSM PIN).
  static const ControlBinding* MaskOf(std::string_view name) {
    for (const PageBinding& page : EditorPages()) {
      for (const ControlBinding& row : page.rows) {
        if (row.associate == name &&
            (row.adapter == Adapter::kMaskedText || row.adapter == Adapter::kMaskedPin))
          return &row;
      }
    }
    return nullptr;
  }

  static std::string Masked(const std::string& value) { return std::string(value.size(), '*'); }

  // ---- radio buttons and the boxes of one address: one row for their field

  static bool IsPartOfAGroup(const ControlBinding& row) {
    return row.adapter == Adapter::kIpPart || row.adapter == Adapter::kMacPart ||
           row.adapter == Adapter::kRadioValue;
  }

  static std::vector<const ControlBinding*> GroupOf(const PageBinding& page,
                                                    const ControlBinding& member) {
    std::vector<const ControlBinding*> group;
    for (const ControlBinding& row : page.rows) {
      if (row.field == member.field && row.adapter == member.adapter) group.push_back(&row);
    }
    return group;
  }

  static bool FirstOfItsGroup(const PageBinding& page, const ControlBinding& row) {
    return GroupOf(page, row).front() == &row;
  }

  std::string GroupValue(ScratchEditor& side, const std::vector<const ControlBinding*>& group) {
    std::string value;
    bool all_empty = true;  // an address the page shows as empty boxes
    const ControlBinding& first = *group.front();
    for (const ControlBinding* member : group) {
      const FormEntry* entry = side.Entry(member->name);
      if (!entry) continue;
      if (first.adapter == Adapter::kRadioValue) {
        if (entry->checked) return WithoutAccelerators(entry->caption);
        continue;
      }
      if (member != group.front()) value += first.adapter == Adapter::kIpPart ? "." : "-";
      value += WithoutControlCharacters(entry->value);
      all_empty = all_empty && entry->value.empty();
    }
    if (first.adapter == Adapter::kRadioValue) return NoChoice(side.image(), first);
    return all_empty ? std::string() : value;
  }

  void CompareGroup(const PageBinding& page, const ControlBinding& first,
                    std::vector<Candidate>& candidates) {
    const std::vector<const ControlBinding*> group = GroupOf(page, first);
    Candidate candidate;
    candidate.row.value_a = GroupValue(a_, group);
    candidate.row.value_b = GroupValue(b_, group);
    if (candidate.row.value_a == candidate.row.value_b) return;
    candidate.row.page = page.name;
    candidate.row.field = first.field;
    candidate.fields = FieldsOf(first);
    for (const ControlBinding* member : group) {
      const FormEntry* a = a_.Entry(member->name);
      const FormEntry* b = b_.Entry(member->name);
      if (!a || !b) continue;
      candidate.visible = candidate.visible || a->visible || b->visible;
      // The focus goes to the first box that differs, or the button chosen on one side.
      const bool differs =
          first.adapter == Adapter::kRadioValue ? a->checked || b->checked : a->value != b->value;
      if (candidate.row.control.empty() && differs) candidate.row.control = member->name;
    }
    if (candidate.row.control.empty()) candidate.row.control = first.name;
    // Radio buttons are named by their group box, the boxes of an address by their label.
    const FormEntry* entry = a_.Entry(first.name);
    candidate.row.caption = first.adapter == Adapter::kRadioValue
                                ? WithoutAccelerators(a_.form().Get(first.group).caption())
                                : WithoutAccelerators(entry ? entry->caption : std::string());
    Add(candidates, std::move(candidate));
  }

  // ---- the advanced grid, a row for each value cell

  void CompareGrid(const ControlBinding& row, std::vector<Candidate>& candidates) {
    const Control& grid_a = a_.form().Get(row.name);
    const Control& grid_b = b_.form().Get(row.name);
    const FormEntry* entry_a = a_.Entry(row.name);
    const FormEntry* entry_b = b_.Entry(row.name);
    const std::vector<const FieldInfo*> fields = AdvancedRows();
    for (int r = 1; r < grid_a.row_count() && r <= static_cast<int>(fields.size()); ++r) {
      // A row takes part where the load showed a value in it.
      if (!grid_a.loaded_row(r) && !grid_b.loaded_row(r)) continue;
      Candidate candidate;
      candidate.row.value_a = WithoutControlCharacters(grid_a.cell(r, kAdvancedValueColumn));
      candidate.row.value_b = WithoutControlCharacters(grid_b.cell(r, kAdvancedValueColumn));
      if (candidate.row.value_a == candidate.row.value_b) continue;
      const FieldInfo& field = *fields[static_cast<std::size_t>(r - 1)];
      candidate.row.kind = DifferenceKind::kGridRow;
      candidate.row.page = row.page;
      candidate.row.control = row.name;
      candidate.row.grid_row = r;
      candidate.row.caption = WithoutControlCharacters(grid_a.cell(r, 1));
      candidate.row.field = field.name;
      if (field.advanced_address_in_settings) {
        candidate.address = static_cast<int>(IntegerOrZero(grid_a.cell(r, 0)));
      } else {
        candidate.fields = {&field};
      }
      candidate.visible = (entry_a && entry_a->visible) || (entry_b && entry_b->visible);
      Add(candidates, std::move(candidate));
    }
  }

  // ---- the number pool

  struct PoolContent {
    std::string numbers;               // the entries in the pool's order
    int end = kNumberPoolRange.first;  // the address of the 0 byte that ends it (or the pool's end)
  };

  static PoolContent ReadPool(const ParameterImage& image) {
    PoolContent pool;
    int position = kNumberPoolRange.first;
    while (position <= kNumberPoolRange.last && image[position] != 0) {
      const int last = std::min(position + image[position], kNumberPoolRange.last);
      if (position != kNumberPoolRange.first) pool.numbers += " | ";
      pool.numbers += WithoutControlCharacters(
          std::string(image.begin() + position + 1, image.begin() + last + 1));
      position += image[position] + 1;
    }
    pool.end = std::min(position, kNumberPoolRange.last);
    return pool;
  }

  void ComparePool() {
    const PoolContent a = ReadPool(A());
    const PoolContent b = ReadPool(B());
    const int end = std::max(a.end, b.end);
    if (SameBytes(A(), B(), kNumberPoolRange.first, end)) return;
    Difference row;
    row.kind = DifferenceKind::kNumberPool;
    row.caption = Text(compare_text::kNumberPool);
    row.field = "NumberPool";
    row.value_a = a.numbers;
    row.value_b = b.numbers;
    row.first_address = kNumberPoolRange.first;
    row.last_address = end;
    Cover(row.first_address, row.last_address);
    rows_.push_back(std::move(row));
  }

  // ---- fields whose differing bytes no control row accounts for

  // The places that show the field on either side; a grid row shows it only where it took part.
  std::vector<FieldPlace> ShownPlaces(const FieldInfo& field) {
    std::vector<FieldPlace> places = PlacesOfField(field.name);
    std::erase_if(places, [&](const FieldPlace& place) {
      if (place.grid_row == 0) return !a_.Entry(place.control);
      return !a_.form().Get(place.control).loaded_row(place.grid_row) &&
             !b_.form().Get(place.control).loaded_row(place.grid_row);
    });
    // A shown place first.
    std::stable_partition(places.begin(), places.end(), [&](const FieldPlace& place) {
      const FormEntry* entry = a_.Entry(place.control);
      return entry && entry->visible;
    });
    return places;
  }

  void CompareFields() {
    for (const FieldInfo& field : FieldCatalogue()) {
      if (field.alternate || field.encoding == FieldEncoding::kNumberPool) continue;
      int first = -1;
      int last = -1;
      for (int address = field.address; address <= field.last(); ++address) {
        if (covered_[static_cast<std::size_t>(address)] || !Differs(address)) continue;
        if (first < 0) first = address;
        last = address;
      }
      if (first < 0) continue;
      Difference row;
      row.field = field.name;
      const std::vector<FieldPlace> places = ShownPlaces(field);
      if (places.empty()) {
        row.kind = DifferenceKind::kField;
        row.caption = FieldLabel(field, edition_);
        row.value_a = WithoutControlCharacters(FieldValueText(A(), field, false));
        row.value_b = WithoutControlCharacters(FieldValueText(B(), field, false));
        row.first_address = field.address;
        row.last_address = field.last();
      } else {
        const FieldPlace& place = places.front();
        row.kind = DifferenceKind::kShownAlike;
        row.page = place.page;
        row.page_caption = WithoutAccelerators(a_.form().Get(place.page).caption());
        row.control = place.control;
        row.grid_row = place.grid_row;
        std::string caption = PlaceCaption(place);
        if (caption.empty()) caption = FieldLabel(field, edition_);
        row.caption = Format(Text(compare_text::kBytesOf), {caption});
      }
      // Where the texts are the same (bytes after a text's end), the bytes themselves.
      if (row.kind == DifferenceKind::kShownAlike || row.value_a == row.value_b) {
        row.value_a = HexBytes(A(), first, last);
        row.value_b = HexBytes(B(), first, last);
        row.first_address = first;
        row.last_address = last;
      }
      Cover(field.address, field.last());
      rows_.push_back(std::move(row));
    }
  }

  std::string PlaceCaption(const FieldPlace& place) {
    if (place.grid_row > 0) return a_.form().Get(place.control).cell(place.grid_row, 1);
    const FormEntry* entry = a_.Entry(place.control);
    return entry ? WithoutAccelerators(entry->caption) : std::string();
  }

  // ---- bytes no field names, and the pool's bytes after its numbers

  void CompareUnnamedBytes() {
    for (int address = 0; address < static_cast<int>(kImageSize); ++address) {
      if (covered_[static_cast<std::size_t>(address)] || !Differs(address)) continue;
      const bool in_pool = kNumberPoolRange.Contains(address);
      if (FieldAt(address) && !in_pool) continue;  // its field's row has it
      const int first = address;
      while (address + 1 < static_cast<int>(kImageSize) && address + 1 - first < kBytesPerRow &&
             !covered_[static_cast<std::size_t>(address) + 1] && Differs(address + 1) &&
             kNumberPoolRange.Contains(address + 1) == in_pool &&
             (in_pool || !FieldAt(address + 1))) {
        ++address;
      }
      Difference row;
      row.kind = DifferenceKind::kBytes;
      row.caption = Text(in_pool ? compare_text::kPoolUnused : compare_text::kUnnamedBytes);
      if (in_pool) row.field = "NumberPool";
      row.value_a = HexBytes(A(), first, address);
      row.value_b = HexBytes(B(), first, address);
      row.first_address = first;
      row.last_address = address;
      Cover(first, address);
      rows_.push_back(std::move(row));
    }
  }

  void Cover(int first, int last) {
    for (int address = std::max(first, 0);
         address <= last && address < static_cast<int>(kImageSize); ++address) {
      covered_[static_cast<std::size_t>(address)] = true;
    }
  }

  const StringTable& strings_;
  const std::string edition_;
  ScratchEditor a_;
  ScratchEditor b_;
  std::array<bool, kImageSize> covered_{};
  std::vector<Difference> rows_;
};

}  // namespace

std::vector<Difference> CompareConfigurations(const ComparisonSetup& setup, const ComparedImage& a,
                                              const ComparedImage& b) {
  return Comparer(setup, a, b).Run();
}

std::vector<FieldPlace> PlacesOfField(std::string_view field) {
  std::vector<FieldPlace> places;
  for (const PageBinding& page : EditorPages()) {
    for (const ControlBinding& row : page.rows) {
      const std::vector<std::string> shown = ShownFields(row);
      if (std::find(shown.begin(), shown.end(), field) != shown.end() &&
          row.kind != ControlKind::kUpDown) {
        places.push_back({row.name, row.page, 0});
      }
    }
  }
  if (const FieldInfo* info = FindField(field); info && info->advanced_row > 0) {
    const ControlBinding* grid = FindBinding(kAdvancedGrid);
    places.push_back({kAdvancedGrid, grid ? grid->page : std::string(), info->advanced_row});
  }
  return places;
}

std::string DifferenceAddressText(const Difference& row) {
  if (row.last_address < row.first_address) return {};
  char text[16];
  if (row.last_address == row.first_address) {
    std::snprintf(text, sizeof text, "0x%03X", static_cast<unsigned>(row.first_address));
  } else {
    std::snprintf(text, sizeof text, "0x%03X-0x%03X", static_cast<unsigned>(row.first_address),
                  static_cast<unsigned>(row.last_address));
  }
  return text;
}

std::string ComparisonText(const std::vector<Difference>& rows, const StringTable& strings,
                           const std::string& title_a, const std::string& title_b) {
  const auto line = [](std::initializer_list<std::string> columns) {
    std::string text;
    for (const std::string& column : columns) {
      if (!text.empty()) text += '\t';
      text += column;
    }
    return text + "\n";
  };
  std::string text =
      line({strings.Text(compare_text::kColumnPage), strings.Text(compare_text::kColumnField),
            title_a, title_b, strings.Text(compare_text::kColumnAddress)});
  for (const Difference& row : rows) {
    text +=
        line({row.page_caption, row.caption, row.value_a, row.value_b, DifferenceAddressText(row)});
  }
  return text;
}

}  // namespace vyn
