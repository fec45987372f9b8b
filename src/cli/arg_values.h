#pragma once

// The values of the commands' options as the command line gives them: each is taken whole or
// refused (a usage error), never read partly or wrapped around.

#include <cstdint>
#include <optional>
#include <string_view>

namespace vyn::cli {

// --serial of the web commands: decimal digits (at most 32, as the dialog's box takes them) of a
// number the messages can name, 0 to 2147483647; a larger one would name unit 0.
std::optional<std::int32_t> WebSerialArg(std::string_view text);
// --serial of backups: the serial number a unit stores, 0 to 16777215.
std::optional<std::uint32_t> BackupSerialArg(std::string_view text);
// --country: one digit 0 to 5.
std::optional<int> CountryArg(std::string_view text);
// --copies: 1 to kMostCopies.
inline constexpr int kMostCopies = 999;
std::optional<int> CopiesArg(std::string_view text);
// A UDP port (--local-port, --transfer-port): at most five digits, 1 to 65535.
std::optional<std::uint16_t> PortArg(std::string_view text);

}  // namespace vyn::cli
