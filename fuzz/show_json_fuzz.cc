// vynctl show --json over any image: the output is valid JSON, an object with every field of the
// catalogue once, in its order, each a number or a string; each value decodes to the field's
// text form exactly; and a text form that is meant to round-trip (every field with a raw form)
// stores back to the image's own bytes.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/image/field_catalogue.h"
#include "core/image/field_codec.h"
#include "core/image/field_values.h"
#include "core/image/image_json.h"
#include "fuzz_support.h"

namespace {

// A strict reader of the JSON this output may be: one object of string keys and string or
// number values. Strings decode to bytes: every \u escape must name a code point below 0x100
// (each stands for one byte of the image's text), other characters must be printable ASCII.
class JsonReader {
 public:
  explicit JsonReader(const std::string& text) : text_(text) {}

  using Members = std::vector<std::pair<std::string, std::string>>;
  // The members in their order, the value of a number as its text; nullopt for invalid JSON.
  std::optional<Members> Object() {
    Members members;
    if (!Take('{')) return std::nullopt;
    if (!Take('}')) {
      do {
        std::string key, value;
        if (!String(key) || !Take(':') || !Value(value)) return std::nullopt;
        members.emplace_back(std::move(key), std::move(value));
      } while (Take(','));
      if (!Take('}')) return std::nullopt;
    }
    Space();
    if (pos_ != text_.size()) return std::nullopt;
    return members;
  }

 private:
  void Space() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\n' ||
                                   text_[pos_] == '\t' || text_[pos_] == '\r')) {
      ++pos_;
    }
  }
  bool Take(char c) {
    Space();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  static int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }
  bool String(std::string& out) {
    if (!Take('"')) return false;
    while (pos_ < text_.size()) {
      const auto c = static_cast<unsigned char>(text_[pos_++]);
      if (c == '"') return true;
      if (c < 0x20 || c >= 0x7F) return false;  // raw bytes are never written
      if (c != '\\') {
        out += static_cast<char>(c);
        continue;
      }
      if (pos_ >= text_.size()) return false;
      const char e = text_[pos_++];
      const std::string simple = "\"\\/bfnrt";
      const std::string meaning = "\"\\/\b\f\n\r\t";
      if (const std::size_t at = simple.find(e); at != std::string::npos) {
        out += meaning[at];
        continue;
      }
      if (e != 'u' || pos_ + 4 > text_.size()) return false;
      int code = 0;
      for (int i = 0; i < 4; ++i) {
        const int digit = HexValue(text_[pos_++]);
        if (digit < 0) return false;
        code = code * 16 + digit;
      }
      if (code >= 0x100) return false;
      out += static_cast<char>(code);
    }
    return false;
  }
  // A JSON number: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
  bool Number(std::string& out) {
    const std::size_t start = pos_;
    const auto digits = [this] {
      const std::size_t from = pos_;
      while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) ++pos_;
      return pos_ - from;
    };
    if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
    const std::size_t first = pos_;
    const std::size_t whole = digits();
    if (whole == 0 || (whole > 1 && text_[first] == '0')) return false;
    if (pos_ < text_.size() && text_[pos_] == '.') {
      ++pos_;
      if (digits() == 0) return false;
    }
    if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
      ++pos_;
      if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
      if (digits() == 0) return false;
    }
    out = text_.substr(start, pos_ - start);
    return true;
  }
  bool Value(std::string& out) {
    Space();
    if (pos_ < text_.size() && text_[pos_] == '"') return String(out);
    return Number(out);
  }

  const std::string& text_;
  std::size_t pos_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyn;
  fuzz::Input input(data, size);
  const bool short_layout = input.Byte() & 1;
  const ParameterImage image = fuzz::ImageFromRest<ParameterImage>(input);

  const std::string json = ImageJson(image, short_layout);
  const std::optional<JsonReader::Members> members = JsonReader(json).Object();
  FUZZ_CHECK_THAT(members.has_value(), json.substr(0, 200));

  std::size_t index = 0;
  for (const FieldInfo& field : FieldCatalogue()) {
    if (field.alternate) continue;
    FUZZ_CHECK(index < members->size());
    const auto& [key, value] = (*members)[index++];
    FUZZ_CHECK_THAT(key == field.name, key + " instead of " + field.name);
    const std::string text_form = FieldTextForm(image, field, short_layout);
    FUZZ_CHECK_THAT(value == text_form, field.name + ": '" + value + "'");

    // Where the text form is meant to round-trip (every field with a raw form), it is the
    // field's bytes, whatever they were. Texts and numbers are shown as they read (a text that
    // fills its field without its 0 byte does not fit back).
    if (!CodecOf(field).raw_form || field.never_written) continue;
    ParameterImage stored = image;
    FUZZ_CHECK_THAT(ParseFieldValue(stored, field, value) == FieldParseResult::kOk,
                    field.name + ": '" + value + "'");
    FUZZ_CHECK_THAT(std::equal(stored.begin() + field.address, stored.begin() + field.last() + 1,
                               image.begin() + field.address),
                    field.name + ": '" + value + "' stores other bytes");
  }
  FUZZ_CHECK(index == members->size());
  return 0;
}
