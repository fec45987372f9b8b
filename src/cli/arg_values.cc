/*
 * Turns command-line texts into checked numbers. Each parser accepts only plain decimal digits
 * forming the whole text, within its own range, and returns nullopt otherwise, so signs, spaces
 * and empty texts are refused.
 */
#include "cli/arg_values.h"

#include <charconv>

#include "core/server/exchange_protocol.h"

namespace vyn::cli {
namespace {

constexpr std::size_t kMaxSerialLength = 32;

// Decimal digits only, the whole text, within [low, high].
template <typename T>
std::optional<T> WholeNumber(std::string_view text, T low, T high) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars also reports values too large for T, so a digit string such as 99999999999 for
  // int32 fails here rather than wrapping.
  if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<std::int32_t> WebSerialArg(std::string_view text) {
  if (text.size() > kMaxSerialLength) return std::nullopt;
  return WholeNumber<std::int32_t>(text, 0, kLargestSerial);
}

std::optional<std::uint32_t> BackupSerialArg(std::string_view text) {
  return WholeNumber<std::uint32_t>(text, 0, 0xFFFFFF);
}

std::optional<int> CountryArg(std::string_view text) {
  // One character only, so a leading zero like 03 is refused even though it names 3.
  if (text.size() != 1) return std::nullopt;
  return WholeNumber<int>(text, 0, 5);
}

std::optional<int> CopiesArg(std::string_view text) {
  return WholeNumber<int>(text, 1, kMostCopies);
}

std::optional<std::uint16_t> PortArg(std::string_view text) {
  if (text.size() > 5) return std::nullopt;
  const std::optional<int> port = WholeNumber<int>(text, 1, 65535);
  if (!port) return std::nullopt;
  return static_cast<std::uint16_t>(*port);
}

}  // namespace vyn::cli
