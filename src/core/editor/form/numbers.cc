/*
 * Reads typed text as numbers, one character at a time, with a separate rule for each reader.
 * ParseInteger rejects the text on any stray character. ReadUnsigned32 stops at the first
 * non-digit and caps the result. ParseDecimal checks the shape itself and then passes a copy with
 * "." as the separator to from_chars. TrimBlanks strips only spaces and tabs.
 */
#include "core/editor/form/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

namespace vyn {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::uint32_t ReadUnsigned32(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  std::uint64_t value = 0;
  for (const char c : text) {
    if (!IsDigit(c)) break;
    // Capping at 2^32 keeps the 64-bit sum small on long runs of digits, since at most 2^32 * 10 +
    // 9 is ever computed; any capped value then comes back as 0xFFFFFFFF.
    value = std::min<std::uint64_t>(value * 10 + static_cast<std::uint64_t>(c - '0'),
                                    std::uint64_t{0xFFFFFFFF} + 1);
  }
  if (value > 0xFFFFFFFF) return 0xFFFFFFFF;
  const auto result = static_cast<std::uint32_t>(value);
  // Negation wraps modulo 2^32, so "-1" gives 0xFFFFFFFF and "-0" gives 0.
  return negative ? static_cast<std::uint32_t>(0u - result) : result;
}

std::optional<long long> ParseInteger(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // A lone sign or an empty text is not a number.
  if (text.empty()) return std::nullopt;
  long long value = 0;
  for (const char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
    // The limit is 2^31 rather than 2^31 - 1 so that "-2147483648" survives the loop; the check
    // after negation then rejects "2147483648" without a minus sign.
    if (value > static_cast<long long>(std::numeric_limits<std::int32_t>::max()) + 1)
      return std::nullopt;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return value;
}

long long IntegerOrZero(std::string_view text) { return ParseInteger(text).value_or(0); }

std::optional<double> ParseDecimal(std::string_view text, char separator) {
  // Rewritten with "." for from_chars (which ignores the C locale), after checking the shape
  // ourselves so that no hexadecimal or "inf" reading slips in.
  std::string plain;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) plain += text[i++];
  int digits = 0;
  while (i < text.size() && IsDigit(text[i])) {
    plain += text[i++];
    ++digits;
  }
  if (i < text.size() && text[i] == separator) {
    plain += '.';
    ++i;
    while (i < text.size() && IsDigit(text[i])) {
      plain += text[i++];
      ++digits;
    }
  }
  // A digit is needed on at least one side of the separator: ".5" and "5." pass, while "." and "+"
  // fail.
  if (digits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    plain += 'e';
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) plain += text[i++];
    int exponent_digits = 0;
    while (i < text.size() && IsDigit(text[i])) {
      plain += text[i++];
      ++exponent_digits;
    }
    if (exponent_digits == 0) return std::nullopt;
  }
  // Any leftover character, such as a second separator or a trailing blank, rejects the whole
  // text.
  if (i != text.size()) return std::nullopt;
  double value = 0.0;
  const char* first = plain.data();
  if (*first == '+') ++first;  // from_chars takes no plus sign
  const auto [end, error] = std::from_chars(first, plain.data() + plain.size(), value);
  // An overflowing value such as "1e999" makes from_chars report an error, and a result that is
  // not finite is also refused.
  if (error != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

}  // namespace vyn
