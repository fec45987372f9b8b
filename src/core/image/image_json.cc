/*
 * Turns an image into one JSON object. Quoted escapes a byte string, and the two public wrappers
 * decide whether bytes above 0x7F are escaped. ImageJson walks the field catalogue, skips
 * alternate fields, and writes each field's text form as a JSON number or a string.
 */
#include "core/image/image_json.h"

#include "core/image/field_catalogue.h"
#include "core/image/field_values.h"

namespace vyn {

namespace {

std::string Quoted(std::string_view text, bool escape_above_ascii) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (const unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7F || (c > 0x7F && escape_above_ascii)) {
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

}  // namespace

std::string JsonString(std::string_view text) { return Quoted(text, true); }

std::string JsonUtf8String(std::string_view utf8) { return Quoted(utf8, false); }

std::string ImageJson(const ParameterImage& image, bool short_layout) {
  std::string out = "{";
  bool first = true;
  for (const FieldInfo& field : FieldCatalogue()) {
    if (field.alternate) continue;
    const std::string value = FieldTextForm(image, field, short_layout);
    out += first ? "\n  " : ",\n  ";
    out += JsonString(field.name);
    out += ": ";
    out += FieldTextFormIsNumber(field, value) ? value : JsonString(value);
    first = false;
  }
  return out + "\n}\n";
}

}  // namespace vyn
