#pragma once

// The PC's IPv4 address on the LAN, as a firmware update tells it to the unit: the address of
// the interface that carries the default route, else the first IPv4 address of an interface
// that is up and not the loopback.

#include <optional>
#include <string>
#include <string_view>

namespace vyn {

// The interface of the first default route (destination 0, flag "up") of a routing table in the
// form of /proc/net/route; nullopt when it has none.
std::optional<std::string> DefaultRouteInterface(std::string_view route_table);

// The address in dotted form; nullopt when the computer has no usable IPv4 address.
// `route_file` is the routing table read.
std::optional<std::string> LanIpv4Address(const std::string& route_file = "/proc/net/route");

}  // namespace vyn
