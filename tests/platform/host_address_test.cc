#include "platform/host_address.h"

#include <gtest/gtest.h>

#include "core/server/firmware_host.h"
#include "support/temp_folder.h"

namespace vyn {
namespace {

constexpr char kHeading[] =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

TEST(HostAddressTest, TheInterfaceOfTheDefaultRoute) {
  const struct {
    std::string table;
    std::optional<std::string> interface;
  } cases[] = {
      {std::string(kHeading) + "docker0\t000011AC\t00000000\t0001\t0\t0\t0\t0000FFFF\t0\t0\t0\n"
                               "wlp2s0\t00000000\t0101A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n",
       "wlp2s0"},
      // A default route that is down does not count.
      {std::string(kHeading) + "eth1\t00000000\t0101A8C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n",
       std::nullopt},
      {std::string(kHeading), std::nullopt},
      {"", std::nullopt},
      {std::string(kHeading) + "eth0 00000000 garbage\nx\n", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(DefaultRouteInterface(c.table), c.interface) << c.table;
}

TEST(HostAddressTest, NeverTheLoopback) {
  // Without a routing table the first interface's address serves; none is the loopback's.
  testing::TempFolder folder;
  for (const std::string& route_file : {std::string("/proc/net/route"), folder.File("no-routes")}) {
    const std::optional<std::string> address = LanIpv4Address(route_file);
    if (!address) continue;  // a machine without a network
    const std::optional<Ipv4Address> parsed = ParseIpv4(*address);
    ASSERT_TRUE(parsed.has_value()) << *address;
    EXPECT_NE((*parsed)[0], 127) << *address;
  }
}

}  // namespace
}  // namespace vyn
