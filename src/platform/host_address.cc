/*
 * Finds the default route's interface in a routing table given as text, then walks the system's
 * interface list and prefers an IPv4 address of that interface over the first usable one.
 */
#include "platform/host_address.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace vyn {
namespace {

constexpr unsigned kRouteUp = 0x0001;  // RTF_UP

}  // namespace

std::optional<std::string> DefaultRouteInterface(std::string_view route_table) {
  std::istringstream lines{std::string(route_table)};
  std::string line;
  std::getline(lines, line);  // the heading
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string interface, destination, gateway, flags;
    // Lines with fewer than four fields, such as a trailing blank line, are skipped rather than
    // ending the scan.
    if (!(fields >> interface >> destination >> gateway >> flags)) continue;
    unsigned flag_bits = 0;
    try {
      // The table writes flags in hexadecimal, so "0003" reads as 3, whose lowest bit marks the
      // route as up.
      flag_bits = static_cast<unsigned>(std::stoul(flags, nullptr, 16));
    } catch (const std::exception&) {
      continue;
    }
    if (destination == "00000000" && (flag_bits & kRouteUp) != 0) return interface;
  }
  return std::nullopt;
}

std::optional<std::string> LanIpv4Address(const std::string& route_file) {
  // A missing or unreadable file gives an empty table, so no route interface is found and the
  // first usable address is returned.
  std::ifstream in(route_file);
  const std::string table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::optional<std::string> route_interface = DefaultRouteInterface(table);

  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) return std::nullopt;
  std::optional<std::string> on_route;
  std::optional<std::string> first;
  for (const ifaddrs* i = interfaces; i != nullptr; i = i->ifa_next) {
    if (i->ifa_addr == nullptr || i->ifa_addr->sa_family != AF_INET) continue;
    if ((i->ifa_flags & IFF_UP) == 0 || (i->ifa_flags & IFF_LOOPBACK) != 0) continue;
    const auto* address = reinterpret_cast<const sockaddr_in*>(i->ifa_addr);
    char text[INET_ADDRSTRLEN] = {};
    if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) == nullptr) continue;
    if (!first) first = text;
    // When the route's interface carries several IPv4 addresses, only the first one listed is
    // kept.
    if (!on_route && route_interface && *route_interface == i->ifa_name) on_route = text;
  }
  freeifaddrs(interfaces);
  return on_route ? on_route : first;
}

}  // namespace vyn
