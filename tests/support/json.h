/*
 * Parses test output as strict JSON into a JsonValue tree. Parse reads exactly one value, and
 * trailing blanks are allowed. Value dispatches on the first character: it recurses for objects
 * and arrays, and calls String for strings. Take skips blanks before it matches a single
 * character. The parser only borrows the text, and it moves through it with one cursor, at_.
 */
#pragma once

// A small, strict JSON reader for tests of the programs' JSON output: objects, arrays, strings
// (with \uXXXX escapes below 0x80 and the short escapes), numbers, true, false and null. Nullopt
// for anything that is not exactly one JSON value.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vyn::testing_support {

// Which fields hold data depends on kind. A number keeps its digits as text and is never
// converted.
struct JsonValue {
  enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject } kind = Kind::kNull;
  bool boolean = false;
  std::string text;  // a string's value, a number's digits
  std::vector<JsonValue> items;
  std::map<std::string, JsonValue> members;

  // A missing key throws std::out_of_range from map::at.
  const JsonValue& operator[](const std::string& key) const { return members.at(key); }
};

class JsonParser {
 public:
  static std::optional<JsonValue> Parse(const std::string& text) {
    JsonParser parser(text);
    JsonValue value;
    if (!parser.Value(value)) return std::nullopt;
    parser.Blanks();
    if (parser.at_ != text.size()) return std::nullopt;
    return value;
  }

 private:
  explicit JsonParser(const std::string& text) : text_(text) {}

  void Blanks() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t'))
      ++at_;
  }
  bool Take(char c) {
    Blanks();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  bool Word(const char* word) {
    const std::string w(word);
    if (text_.compare(at_, w.size(), w) != 0) return false;
    at_ += w.size();
    return true;
  }
  bool String(std::string& out) {
    if (!Take('"')) return false;
    while (at_ < text_.size() && text_[at_] != '"') {
      char c = text_[at_++];
      // Raw control characters inside a string are rejected, as JSON requires.
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c == '\\') {
        if (at_ >= text_.size()) return false;
        const char e = text_[at_++];
        if (e == 'u') {
          if (at_ + 4 > text_.size()) return false;
          const int code = std::stoi(text_.substr(at_, 4), nullptr, 16);
          at_ += 4;
          // Only ASCII escapes are accepted, so each one becomes a single char.
          if (code >= 0x80) return false;
          c = static_cast<char>(code);
        } else {
          // Short escapes map by position: for 'n', find gives 5, and to[5] is '\n'.
          const std::string from = "\"\\/bfnrt", to = "\"\\/\b\f\n\r\t";
          const std::size_t i = from.find(e);
          if (i == std::string::npos) return false;
          c = to[i];
        }
      }
      out += c;
    }
    return Take('"');
  }
  bool Value(JsonValue& value) {
    Blanks();
    if (at_ >= text_.size()) return false;
    const char c = text_[at_];
    if (c == '{') {
      value.kind = JsonValue::Kind::kObject;
      ++at_;
      if (Take('}')) return true;
      do {
        std::string key;
        JsonValue member;
        if (!String(key) || !Take(':') || !Value(member)) return false;
        // emplace keeps the first of any duplicate keys.
        value.members.emplace(std::move(key), std::move(member));
      } while (Take(','));
      return Take('}');
    }
    if (c == '[') {
      value.kind = JsonValue::Kind::kArray;
      ++at_;
      if (Take(']')) return true;
      do {
        value.items.emplace_back();
        if (!Value(value.items.back())) return false;
      } while (Take(','));
      return Take(']');
    }
    if (c == '"') {
      value.kind = JsonValue::Kind::kString;
      return String(value.text);
    }
    if (Word("true") || Word("false")) {
      value.kind = JsonValue::Kind::kBool;
      // "true" ends in "ue" and "false" ends in "se", so this tells them apart after Word has
      // advanced at_.
      value.boolean = text_[at_ - 1] == 'e' && text_[at_ - 2] == 'u';
      return true;
    }
    // null keeps the default kind, kNull.
    if (Word("null")) return true;
    value.kind = JsonValue::Kind::kNumber;
    const std::size_t start = at_;
    // Any run of these characters counts as a number, and its form is not checked. An empty run
    // means no value matched, so parsing fails.
    while (at_ < text_.size() &&
           std::string("+-0123456789.eE").find(text_[at_]) != std::string::npos)
      ++at_;
    value.text = text_.substr(start, at_ - start);
    return !value.text.empty();
  }

  // A reference: the parser must not outlive the string, which Parse guarantees by keeping the
  // parser local.
  const std::string& text_;
  std::size_t at_ = 0;
};

}  // namespace vyn::testing_support
