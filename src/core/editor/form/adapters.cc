/*
 * Moves each binding row's value between its form control and the parameter image, choosing the
 * conversion by the row's adapter. LoadRow fills the control and returns kLoadOk or the field's
 * address to report. StoreRow writes the control back and returns kStored (0) or a range message
 * id, writing nothing on a range failure. Text and check loads record a loaded value, which
 * StoreRow's kFlag case compares against to keep bytes the user left alone. Radio rows of one
 * field are handled as a group, and masked boxes work through the clear box named by the row's
 * associate.
 */
#include "core/editor/form/adapters.h"

#include <span>

#include "core/editor/form/numbers.h"
#include "core/image/codecs.h"
#include "core/image/field_codec.h"
#include "core/session/session.h"
#include "core/settings/text_encoding.h"
#include "core/strings/message_ids.h"

namespace vyn {
namespace {

// The byte of a bit-field or definition field as the codec reads it.
int Byte(const FieldCodec& codec, const ParameterImage& image, const FieldInfo& field) {
  // The codec's value cast to int, so the bit tests and WithBit in LoadRow and StoreRow work on
  // the codec's view of the field.
  return static_cast<int>(codec.read(image, field));
}

// For example, byte 0x05 with bit 7 on gives 0x85, and with bit 0 off gives 0x04.
long long WithBit(int byte, int bit, bool on) {
  const int mask = 1 << bit;
  return on ? (byte | mask) : (byte & ~mask);
}

std::span<std::uint8_t> Bytes(ParameterImage& image, const FieldInfo& field) {
  // The field's own width from its address; callers that take first<N> rely on that width being at
  // least N.
  return std::span(image).subspan(field.address, field.width);
}

// A control character of a damaged image shows as "?" (and is stored so when saved).
void LoadText(Control& control, std::string raw) {
  // The loaded value is the cleaned text, so it equals what the box shows right after loading.
  std::string text = WithoutControlCharacters(std::move(raw));
  control.SetText(text);
  control.SetLoaded(LoadedValue{std::move(text)});
}

// The loaded-value text of a check box, so its checked state can be compared with the state it was
// loaded with.
std::string CheckText(bool checked) { return checked ? "1" : "0"; }

void LoadCheck(Control& control, bool checked) {
  control.SetChecked(checked);
  control.SetLoaded(LoadedValue{CheckText(checked)});
}

// False when the control has no loaded value, so a control never loaded always counts as touched.
bool Untouched(const Control& control, const std::string& shown) {
  return control.loaded() && control.loaded()->text == shown;
}

// The radio rows of the same field, in table order.
std::vector<const ControlBinding*> RadioSiblings(const ControlBinding& row) {
  // Filters the group box's rows to radio rows of the same field, so radios of another field in
  // the same box are left out.
  std::vector<const ControlBinding*> siblings;
  for (const ControlBinding* other : RowsInGroup(row.group)) {
    if (other->adapter == Adapter::kRadioValue && other->field == row.field)
      siblings.push_back(other);
  }
  return siblings;
}

// A 32-bit number in the field's byte order.
void WriteWord32Field(ParameterImage& image, const FieldInfo& field, std::uint32_t value) {
  // kSerial32Le writes little-endian through WriteWord32Le; every other encoding goes through
  // WriteWord32.
  const auto bytes = Bytes(image, field).first<4>();
  if (field.encoding == FieldEncoding::kSerial32Le) {
    WriteWord32Le(bytes, value);
  } else {
    WriteWord32(bytes, value);
  }
}

void WriteByte(ParameterImage& image, const FieldInfo& field, long long value) {
  // Only the low 8 bits are kept: -5 from kSigned8 becomes 0xFB.
  image[field.address] = static_cast<std::uint8_t>(value & 0xFF);
}

// Codes 0-1 give group 0, 2-6 group 1 and 7-13 group 2; 14 and above return the code itself, and
// negatives give 0.
int TimeZoneGroupFor(int code) {
  if (code < 2) return 0;
  if (code <= 6) return 1;
  if (code <= 13) return 2;
  return code;
}

constexpr int kTimeZoneOutOfRangePosition = 14;

// The group byte is read signed, so 0xFF counts as -1 against the catalogue range. Out of range,
// the list shows position 14 and the group's address is returned for reporting.
int LoadTimeZone(Control& control, const ParameterImage& image, const FieldInfo& index) {
  const FieldInfo& group = *FindField("TimeZoneGroup");
  const auto signed_group = static_cast<std::int8_t>(image[group.address]);
  if (signed_group < group.min_value || signed_group > group.max_value) {
    control.SetItemIndex(kTimeZoneOutOfRangePosition);
    return group.address;
  }
  // The index byte is a position in the list, not a code.
  control.SetItemIndex(image[index.address]);
  return kLoadOk;
}

// A masked box starting with '*' is taken as still showing the stars, so the clear box's text is
// stored instead.
void StoreMaskedText(EditorContext& context, const ControlBinding& row, const FieldInfo& field,
                     ParameterImage& image) {
  Control& masked = context.form.Get(row.name);
  Control& clear = context.form.Get(row.associate);
  if (masked.text().starts_with('*')) {
    WriteImageText(Bytes(image, field), clear.text());
    return;
  }
  // Copied, because the masked box's text is replaced below.
  const std::string text = masked.text();
  WriteImageText(Bytes(image, field), text);
  clear.SetText(text);
  if (!text.empty()) masked.SetText(MaskedText(text));
}

constexpr int kStored = 0;

// The GSM PIN: 0, or the range message of a number beyond its two bytes.
int StoreMaskedPin(EditorContext& context, const ControlBinding& row, const FieldInfo& field,
                   ParameterImage& image) {
  Control& masked = context.form.Get(row.name);
  Control& clear = context.form.Get(row.associate);
  // Without a session the flag is not set, but the PIN is still written.
  auto set_pin_not_entered = [&](bool value) {
    if (context.session) context.session->PinNotEntered = value;
  };
  if (masked.text().empty()) {
    // Nothing entered: the write keeps the unit's PIN.
    set_pin_not_entered(true);
    return kStored;
  }
  // While the stars are shown, the clear box holds the number.
  const std::string number = masked.text().starts_with('*') ? clear.text() : masked.text();
  // A text that is not a number gives 0, so PIN 0 is stored.
  const long long value = IntegerOrZero(number);
  // Returns before any write, box change or flag change, so a refused PIN leaves everything as it
  // was.
  if (value < 0 || value > 0xFFFF) return msg::kValueRange0To65535;
  if (!masked.text().starts_with('*')) {
    clear.SetText(number);
    masked.SetText(MaskedText(number));
  }
  WriteWord16(Bytes(image, field).first<2>(), static_cast<std::uint16_t>(value));
  set_pin_not_entered(false);
  return kStored;
}

}  // namespace

// "abc" gives "***"; an empty text gives an empty text.
std::string MaskedText(const std::string& clear) { return std::string(clear.size(), '*'); }

bool AdapterHasField(Adapter adapter) {
  // Every adapter except these two takes a field, kTelephoneNumber included.
  return adapter != Adapter::kNone && adapter != Adapter::kAdvancedGrid;
}

int LoadRow(EditorContext& context, const ControlBinding& row, const FieldInfo& field,
            const ParameterImage& image) {
  Control& control = context.form.Get(row.name);
  const FieldCodec& codec = CodecOf(field);
  switch (row.adapter) {
    case Adapter::kNone:
    case Adapter::kTelephoneNumber:
    case Adapter::kAdvancedGrid:
      return kLoadOk;
    case Adapter::kDecimalByte:
      // The text is loaded even when out of range; the address is only returned when the field
      // asks for a load check.
      LoadText(control, std::to_string(image[field.address]));
      // A value the field never holds (a test alarm interval of 0) is reported.
      if (field.load_checks_range &&
          (image[field.address] < field.min_value || image[field.address] > field.max_value))
        return field.address;
      return kLoadOk;
    case Adapter::kWord16:
    case Adapter::kWord24:
    case Adapter::kSigned8:
    case Adapter::kYear2000:
    case Adapter::kTransmitterCode:
    case Adapter::kAlarmCodeDigits:
    case Adapter::kVersionText:
    case Adapter::kText:
    case Adapter::kLoadOnlyText:
      LoadText(control, codec.text(image, field, false));
      return kLoadOk;
    case Adapter::kWord32:
    case Adapter::kSigned32: {
      // Always four bytes from the address, whatever the field's width.
      const auto bytes = std::span(image).subspan(field.address).first<4>();
      const std::uint32_t value =
          field.encoding == FieldEncoding::kSerial32Le ? ReadWord32Le(bytes) : ReadWord32(bytes);
      // For example, the bytes of 0xFFFFFFFF show "4294967295" as kWord32 and "-1" as kSigned32.
      LoadText(control, row.adapter == Adapter::kWord32
                            ? std::to_string(value)
                            : std::to_string(static_cast<std::int32_t>(value)));
      return kLoadOk;
    }
    case Adapter::kSerialFilter:
      // Keeps the last six decimal digits: 123456789 shows "456789".
      LoadText(control, std::to_string(static_cast<long long>(codec.read(image, field)) % 1000000));
      return kLoadOk;
    case Adapter::kTensOfSeconds: {
      const int byte = image[field.address];
      // A byte of 5 shows "50"; 0 shows "0" rather than "00".
      LoadText(control, byte == 0 ? "0" : std::to_string(byte) + "0");
      return kLoadOk;
    }
    case Adapter::kIpPart:
      LoadText(control, std::to_string(image[field.address + row.part]));
      return kLoadOk;
    case Adapter::kMacPart:
      LoadText(control, HexPairText(image[field.address + row.part]));
      return kLoadOk;
    case Adapter::kMaskedText:
    case Adapter::kMaskedPin: {
      // The clear box has the value; the masked one shows a star per character of it.
      const std::string clear = codec.text(image, field, false);
      // An empty clear value leaves the masked box's text as it was. No loaded value is recorded
      // here.
      if (!clear.empty()) control.SetText(MaskedText(clear));
      return kLoadOk;
    }
    case Adapter::kFlag:
      LoadCheck(control, codec.read(image, field) == 1);
      return kLoadOk;
    case Adapter::kActiveBit7:
      LoadCheck(control, ((Byte(codec, image, field) >> 7) & 1) != 0);
      return kLoadOk;
    case Adapter::kBit:
      LoadCheck(control, ((Byte(codec, image, field) >> row.bit) & 1) != 0);
      return kLoadOk;
    case Adapter::kRadioValue: {
      // A value no button stands for leaves them all unchecked, so that the store keeps the
      // byte instead of writing what an earlier image had.
      const std::vector<const ControlBinding*> siblings = RadioSiblings(row);
      // Only the field's first button sets every sibling, so the group is set once per load.
      if (siblings.front() != &row) return kLoadOk;
      for (const ControlBinding* sibling : siblings)
        context.form.Get(sibling->name).SetChecked(image[field.address] == sibling->value);
      return kLoadOk;
    }
    case Adapter::kList: {
      control.SetItemIndex(
          control.list().PositionOfCode(static_cast<int>(codec.read(image, field))));
      // A list the settings file did not fill cannot tell a valid byte from an invalid one.
      const bool shown = control.item_index() >= 0 || control.list().Count() == 0;
      // A byte with no item leaves the index negative; it is reported only when the list has items
      // and the row reports such bytes.
      return shown || !ListReported(row) ? kLoadOk : field.address;
    }
    case Adapter::kListOnOff:
      // Any non-zero byte selects the item of code 1.
      control.SetItemIndex(control.list().PositionOfCode(image[field.address] != 0 ? 1 : 0));
      return kLoadOk;
    case Adapter::kTimeZone:
      return LoadTimeZone(control, image, field);
  }
  return kLoadOk;
}

int StoreRow(EditorContext& context, const ControlBinding& row, const FieldInfo& field,
             ParameterImage& image) {
  const Control& control = context.form.Get(row.name);
  const FieldCodec& codec = CodecOf(field);
  // Writes through the field's codec, which decides the byte layout.
  const auto write = [&](long long value) {
    codec.write(image, field, static_cast<double>(value));
  };
  const std::string& text = control.text();
  switch (row.adapter) {
    case Adapter::kNone:
    case Adapter::kTelephoneNumber:
    case Adapter::kAdvancedGrid:
    case Adapter::kVersionText:
    case Adapter::kLoadOnlyText:
    case Adapter::kSerialFilter:
      // Load-only and page-algorithm adapters leave the image as it is.
      return kStored;
    case Adapter::kDecimalByte: {
      long long value = IntegerOrZero(text);
      if (value < 0 || value > 255) return msg::kValueRange0To255;
      // With a cap of 254, "255" passes the range check and stores 254.
      if (row.store_cap > 0 && value > row.store_cap) value = row.store_cap;
      WriteByte(image, field, value);
      return kStored;
    }
    case Adapter::kSigned8: {
      const long long value = IntegerOrZero(text);
      // -128 through 255 are accepted; a negative value is stored as its two's complement byte.
      if (value < -128 || value > 255) return msg::kValueRange0To255;
      WriteByte(image, field, value);
      return kStored;
    }
    case Adapter::kYear2000: {
      // An empty box or a text that is not a number stores 0, as every number box does.
      const std::optional<long long> year = ParseInteger(text);
      // "2024" stores 24; "1999" gives -1 and returns the range message.
      const long long value = year ? *year - 2000 : 0;
      if (value < 0 || value > 255) return msg::kValueRange0To255;
      WriteByte(image, field, value);
      return kStored;
    }
    case Adapter::kTensOfSeconds: {
      // Integer division truncates: "125" stores 12, "-5" stores 0, and "2560" gives 256, which
      // returns the message.
      const long long value = IntegerOrZero(text) / 10;
      if (value < 0 || value > 255) return msg::kValueRange0To2550;
      WriteByte(image, field, value);
      return kStored;
    }
    case Adapter::kIpPart: {
      const long long value = IntegerOrZero(text);
      if (value < 0 || value > 255) return msg::kValueRange0To255;
      image[field.address + row.part] = static_cast<std::uint8_t>(value);
      return kStored;
    }
    case Adapter::kMacPart:
      image[field.address + row.part] = HexPairValue(text);
      return kStored;
    case Adapter::kWord16: {
      const long long value = IntegerOrZero(text);
      if (value < 0 || value > 0xFFFF) return msg::kValueRange0To65535;
      WriteWord16(Bytes(image, field).first<2>(), static_cast<std::uint16_t>(value));
      return kStored;
    }
    case Adapter::kWord24: {
      // A value above 0xFFFFFF returns the message before anything is written.
      const std::uint32_t value = ReadUnsigned32(text);
      if (value > 0xFFFFFF) return msg::kValueRange0To16777215;
      WriteWord24(Bytes(image, field).first<3>(), value);
      return kStored;
    }
    case Adapter::kWord32:
    case Adapter::kSigned32:
      // No range check: both adapters store the unsigned 32-bit reading of the text.
      WriteWord32Field(image, field, ReadUnsigned32(text));
      return kStored;
    case Adapter::kText: {
      std::string stored = field.keep_spaces ? text : RemoveSpaces(text);
      if (field.max_chars > 0 && static_cast<int>(stored.size()) > field.max_chars)
        stored.resize(static_cast<std::size_t>(field.max_chars));
      WriteImageText(Bytes(image, field), stored);
      return kStored;
    }
    case Adapter::kMaskedText:
      StoreMaskedText(context, row, field, image);
      return kStored;
    case Adapter::kMaskedPin:
      return StoreMaskedPin(context, row, field, image);
    case Adapter::kFlag:
      // Bytes other than 0 and 1 show as unchecked; they stay unless the user clicks the box.
      if (!Untouched(control, CheckText(control.checked()))) write(control.checked() ? 1 : 0);
      return kStored;
    case Adapter::kActiveBit7:
      // Reads the current byte first, so bits 0-6 are kept.
      write(WithBit(Byte(codec, image, field), 7, control.checked()));
      return kStored;
    case Adapter::kBit:
      write(WithBit(Byte(codec, image, field), row.bit, control.checked()));
      return kStored;
    case Adapter::kRadioValue:
      // Any checked button ends the loop, so only the first checked button writes, and with none
      // checked the byte is kept.
      for (const ControlBinding* sibling : RadioSiblings(row)) {
        if (!context.form.Get(sibling->name).checked()) continue;
        // The first checked button of the group writes its value.
        if (sibling == &row) image[field.address] = static_cast<std::uint8_t>(row.value);
        return kStored;
      }
      return kStored;
    case Adapter::kList:
      // A list left without a selection (its byte had no item) keeps the byte.
      if (const std::optional<int> code = control.list().SelectedCode()) write(*code);
      return kStored;
    case Adapter::kListOnOff:
      if (const std::optional<int> code = control.list().SelectedCode())
        image[field.address] = static_cast<std::uint8_t>(*code != 0 ? row.value : 0);
      return kStored;
    case Adapter::kTimeZone:
      if (const std::optional<int> code = control.list().SelectedCode()) {
        image[field.address] = static_cast<std::uint8_t>(*code);
        // The index and the group are written together, with the group derived from the code by
        // TimeZoneGroupFor.
        image[FindField("TimeZoneGroup")->address] =
            static_cast<std::uint8_t>(TimeZoneGroupFor(*code));
      }
      return kStored;
    // The boxes' texts convert by the editor's rule, which takes any text (a character that is
    // no digit counts as 0), where the codec's parse refuses what is not of the field's form.
    case Adapter::kTransmitterCode: {
      const std::array<std::uint8_t, 2> code = EncodeTransmitterCode(text);
      // Copies both encoded bytes from the field's address.
      std::copy(code.begin(), code.end(), image.begin() + field.address);
      return kStored;
    }
    case Adapter::kAlarmCodeDigits: {
      const DialField digits = EncodeDialDigits(text, DialKind::kAlarmCode);
      // Copies every dial-digit byte from the field's address.
      std::copy(digits.begin(), digits.end(), image.begin() + field.address);
      return kStored;
    }
  }
  // Reached only for a value outside the listed adapters, which then writes nothing.
  return kStored;
}

}  // namespace vyn
