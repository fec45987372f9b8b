#pragma once

// The PC's own IPv4 address for a firmware update: written into the unit's server address and
// told to the unit in "File Info", so it must be one the unit can reach on the LAN. The first
// address of the host name is often 127.0.1.1 on Linux; the automatic choice is therefore the
// address of the interface of the default route (the platform finds it), and the user can name
// another: --host-ip on vynctl, FirmwareHostAddress of [Server] in the settings file for the
// window. The transfer's socket still listens on every local address.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/server/firmware_transfer.h"
#include "core/settings/vyn_ini.h"

namespace vyn {

inline constexpr std::string_view kFirmwareHostAddressKey = "FirmwareHostAddress";

// Four decimal numbers 0-255 of one to three digits, separated by dots.
std::optional<Ipv4Address> ParseIpv4(std::string_view text);
std::string Ipv4Text(const Ipv4Address& address);

// The address chosen, or why there is none.
struct HostAddressChoice {
  std::string address;  // dotted
  std::string problem;  // set when there is no usable address
};

// `override_text` when not empty, else the settings file's FirmwareHostAddress when not empty,
// else what `automatic` finds. A named address must be a dotted IPv4 address.
HostAddressChoice ChooseFirmwareHostAddress(
    std::string_view override_text, const VynIni& settings,
    const std::function<std::optional<std::string>()>& automatic);

}  // namespace vyn
