/*
 * Parses and formats dotted IPv4 addresses, and picks the address the PC tells the unit for a
 * firmware update. ChooseFirmwareHostAddress takes the given text first, then the settings file's
 * value, then what the `automatic` callback finds. It returns either a dotted address or a problem
 * text, never both.
 */
#include "core/server/firmware_host.h"

#include "core/server/server_settings.h"

namespace vyn {

std::optional<Ipv4Address> ParseIpv4(std::string_view text) {
  Ipv4Address address{};
  for (std::size_t part = 0; part < address.size(); ++part) {
    if (part > 0) {
      if (text.empty() || text.front() != '.') return std::nullopt;
      text.remove_prefix(1);
    }
    std::size_t digits = 0;
    unsigned value = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
      value = value * 10 + static_cast<unsigned>(text[digits] - '0');
      // A fourth digit ends the parse, so "0255" fails even though its value fits. "010" passes as
      // 10.
      if (++digits > 3) return std::nullopt;
    }
    // An empty part such as "1..2.3" fails here, and so does "256".
    if (digits == 0 || value > 255) return std::nullopt;
    address[part] = static_cast<std::uint8_t>(value);
    text.remove_prefix(digits);
  }
  // Anything after the fourth number fails, as in "1.2.3.4.5" or a trailing blank.
  if (!text.empty()) return std::nullopt;
  return address;
}

std::string Ipv4Text(const Ipv4Address& address) {
  return std::to_string(address[0]) + "." + std::to_string(address[1]) + "." +
         std::to_string(address[2]) + "." + std::to_string(address[3]);
}

HostAddressChoice ChooseFirmwareHostAddress(
    std::string_view override_text, const VynIni& settings,
    const std::function<std::optional<std::string>()>& automatic) {
  std::string named(override_text);
  std::string origin = "the address given";
  if (named.empty()) {
    named = settings.ReadText(kServerSection, kFirmwareHostAddressKey);
    origin = std::string(kFirmwareHostAddressKey) + " of the settings file";
  }
  if (!named.empty()) {
    const std::optional<Ipv4Address> address = ParseIpv4(named);
    // `origin` names where the bad text came from, so the problem points the user at the flag or
    // at the settings file.
    if (!address) return {{}, origin + " (" + named + ") is not an IPv4 address"};
    return {Ipv4Text(*address), {}};
  }
  // With no callback this is the same as finding nothing. The found text must still parse as IPv4
  // before it is returned as it is.
  const std::optional<std::string> found = automatic ? automatic() : std::nullopt;
  if (!found || !ParseIpv4(*found)) {
    return {{}, "this computer has no IPv4 address on a network (no default route, no interface)"};
  }
  return {*found, {}};
}

}  // namespace vyn
